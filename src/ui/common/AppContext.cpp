#include "AppContext.h"

#include <QSettings>

namespace tidewell {

std::unique_ptr<QSettings> AppContext::openUserSettings() const {
    if (userSettingsFile.isEmpty())
        return std::make_unique<QSettings>();
    return std::make_unique<QSettings>(userSettingsFile, QSettings::IniFormat);
}

} // namespace tidewell
