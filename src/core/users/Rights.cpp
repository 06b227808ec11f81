/*
 * Names the rights by id, and applies the rule that a user named admin, in any case, holds them
 * all.
 */
#include "Rights.h"

namespace tidewell {

QString rightName(int id) {
    // The index is the id minus one, so the entries must follow the order of the Right enum.
    static const char* const names[kRightCount] = {
        "Add, edit and delete component",
        "Add unscheduled event",
        "Edit specification",
        "Add, edit and delete job",
        "Sign out job",
        "Postpone job",
        "Add, edit and delete spare part",
        "Create backup",
        "Send data to server",
        "Add, edit and delete supplier",
        "Change user rights",
        "Add, edit and delete running hours",
        "Restore backup",
    };
    if (id < 1 || id > kRightCount)
        return {};
    return QString::fromLatin1(names[id - 1]);
}

bool holdsEveryRight(const QString& userName) {
    return userName.toLower() == QLatin1String("admin");
}

} // namespace tidewell
