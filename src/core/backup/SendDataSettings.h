#pragma once

#include <QString>

class QSettings;

namespace tidewell {

/// The user's own options of "Send data", kept in the user's settings (not in the register,
/// which travels ashore): passive mode and encryption. Off by default, as the office server
/// has always been reached.
struct SendDataSettings {
    bool passive = false;
    bool encrypt = false;
    /// Certificates to check the office server against instead of the system's store (for an
    /// office with its own certificate authority); no control shows it.
    QString caFile;

    static SendDataSettings load(QSettings& settings);
    void save(QSettings& settings) const;
};

} // namespace tidewell
