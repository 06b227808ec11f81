#include "AppSettings.h"

#include <QProcessEnvironment>

namespace tidewell {

AppSettings AppSettings::load() {
    const auto env = QProcessEnvironment::systemEnvironment();
    AppSettings s;
    s.supportEmail = env.value("TIDEWELL_SUPPORT_EMAIL", "support@tidewell-pms.example");
    s.homepageUrl = env.value("TIDEWELL_HOMEPAGE_URL", "https://tidewell-pms.example/");
    s.videoTutorialUrl =
        env.value("TIDEWELL_VIDEO_URL", "https://tidewell-pms.example/video-tutorial/");
    s.updateDescriptionUrl =
        env.value("TIDEWELL_UPDATE_URL", "https://tidewell-pms.example/update/version.json");
    // The password the old database file format was written with; it is needed only to read
    // such a file and is kept here rather than in the code that reads it.
    s.legacyDatabasePassword = env.value("TIDEWELL_LEGACY_DB_PASSWORD", "vireo7264");
    bool ok = false;
    const int busy = env.value("TIDEWELL_BUSY_TIMEOUT_MS").toInt(&ok);
    if (ok && busy >= 0)
        s.busyTimeoutMs = busy;
    return s;
}

const AppSettings& AppSettings::current() {
    static const AppSettings settings = load();
    return settings;
}

} // namespace tidewell
