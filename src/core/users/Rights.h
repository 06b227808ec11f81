#pragma once

#include <QString>
#include <array>

namespace tidewell {

/// The thirteen rights a user may hold; the id is what `UserRights.RightsID` stores and what
/// every guarded command asks for.
enum class Right {
    EditComponents = 1,
    AddUnscheduledEvent = 2,
    EditSpecification = 3,
    EditJobs = 4,
    SignOutJob = 5,
    PostponeJob = 6,
    EditSpareParts = 7,
    CreateBackup = 8,
    SendData = 9,
    EditSuppliers = 10,
    ChangeUserRights = 11,
    EditRunningHours = 12,
    RestoreBackup = 13,
};

inline constexpr int kRightCount = 13;

/// The name of a right as the user list shows it; empty for an id outside 1 to 13.
QString rightName(int id);

/// Whether the user of this name holds every right, whatever `UserRights` says: "admin" in any
/// case.
bool holdsEveryRight(const QString& userName);

/// The order of the rights in the user editor: "Restore backup" directly under "Create backup".
inline constexpr std::array<int, kRightCount> kRightsDisplayOrder = {1, 2,  3, 4,  5,  6, 7,
                                                                     8, 13, 9, 10, 11, 12};

} // namespace tidewell
