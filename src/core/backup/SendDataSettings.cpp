/*
 * Reads and writes the user's "Send data" options in a QSettings store under the SendData group;
 * load falls back to off and an empty file name, and save writes back only the two switches.
 */
#include "SendDataSettings.h"

#include <QSettings>

namespace tidewell {

namespace {
const QString kPassive = QStringLiteral("SendData/PassiveMode");
const QString kEncrypt = QStringLiteral("SendData/Encrypt");
const QString kCaFile = QStringLiteral("SendData/CaFile");
} // namespace

SendDataSettings SendDataSettings::load(QSettings& settings) {
    SendDataSettings s;
    s.passive = settings.value(kPassive, false).toBool();
    s.encrypt = settings.value(kEncrypt, false).toBool();
    // No default is given, so a missing key gives an empty name.
    s.caFile = settings.value(kCaFile).toString();
    return s;
}

// The certificate file is not written here, so whatever the store already holds for it stays as it
// is.
void SendDataSettings::save(QSettings& settings) const {
    settings.setValue(kPassive, passive);
    settings.setValue(kEncrypt, encrypt);
    settings.sync();
}

} // namespace tidewell
