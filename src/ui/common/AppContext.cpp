/*
 * Implements the current user's rights check and opens the user's own settings.
 */
#include "AppContext.h"

#include "core/common/Prompter.h"

#include <QSettings>

namespace tidewell {

bool AppContext::hasRight(Right right, Refusal refusal) const {
    if (!user)
        return false; // before the login
    if (user->HasRight(right))
        return true;
    // Silent lets a caller test a right without showing any message box.
    if (refusal == Refusal::Shown)
        prompter.information(TMSysUserSettings::kRefusalMessage);
    return false;
}

std::unique_ptr<QSettings> AppContext::openUserSettings() const {
    // With an empty file name, a default QSettings is returned.
    if (userSettingsFile.isEmpty())
        return std::make_unique<QSettings>();
    return std::make_unique<QSettings>(userSettingsFile, QSettings::IniFormat);
}

} // namespace tidewell
