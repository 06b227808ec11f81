#pragma once

#include <QString>

namespace tidewell {

/// The program's typed settings with their defaults. Each can be overridden by an
/// environment variable (named beside it) so that an installation or a test can point the
/// program elsewhere without a configuration file.
struct AppSettings {
    QString supportEmail;           ///< TIDEWELL_SUPPORT_EMAIL
    QString homepageUrl;            ///< TIDEWELL_HOMEPAGE_URL
    QString videoTutorialUrl;       ///< TIDEWELL_VIDEO_URL
    QString updateDescriptionUrl;   ///< TIDEWELL_UPDATE_URL
    QString legacyDatabasePassword; ///< TIDEWELL_LEGACY_DB_PASSWORD; only for old-format files
    /// How long a statement waits for another program's lock on the register before it fails
    /// (TIDEWELL_BUSY_TIMEOUT_MS).
    int busyTimeoutMs = 10000;

    /// Defaults, then the environment.
    static AppSettings load();
    /// The settings of this run, loaded once.
    static const AppSettings& current();
};

} // namespace tidewell
