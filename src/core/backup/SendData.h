#pragma once

#include "FtpUpload.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace tidewell {

class Database;

enum class SendOutcome { Sent, PackageFailed, ConnectFailed, UploadFailed, Cancelled };

struct SendResult {
    SendOutcome outcome = SendOutcome::PackageFailed;
    QString errorText;
    /// The server answered and took the login: its address is worth remembering.
    bool serverReached = false;
};

/// "Send data": packs a consistent snapshot of the register into a dated package in the data
/// folder, uploads it as "Tidewell.bak" and removes it, however the send ends. The log lines are
/// the dialog's, in its order; a failure's message and closing lines come from the result.
class SendData {
public:
    struct Hooks {
        std::function<void(const QString& line)> log;
        /// Bytes of the package sent so far and its size; false cancels.
        std::function<bool(qint64 sent, qint64 total)> progress;
        /// Asked while the package is made; true cancels.
        std::function<bool()> cancelled;
    };

    static const QString kRemoteName;

    /// Runs the whole send; may run on a worker thread (it opens its own connection to the
    /// register for the snapshot).
    static SendResult run(const QString& registerPath, const QDate& today, const FtpTarget& ftp,
                          const Hooks& hooks);
    /// The message box text of a failure (empty for success or a cancel).
    static QString failureMessage(const SendResult& result);
    /// The log lines that follow the failure's message box.
    static QStringList failureLines(const SendResult& result);
    /// Keeps the server address as typed, after a send that reached the server.
    static void rememberServer(Database& db, const QString& typedServer, const SendResult& result);
};

} // namespace tidewell
