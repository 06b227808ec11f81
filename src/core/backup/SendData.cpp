/*
 * Makes a backup package of the register beside it, named from today's date, and uploads it over
 * FTP as Tidewell.bak, telling each step through an optional log hook. The package exists only for
 * this send: a guard removes it at every return. Packing failures stop the send before any
 * connection is tried, so a missing or stale file is never uploaded. failureMessage() and
 * failureLines() turn the result into a dialog text and log lines, and rememberServer() stores the
 * typed server only after a login succeeded.
 */
#include "SendData.h"

#include "BackupNames.h"
#include "RegisterBackup.h"
#include "core/db/FileOps.h"
#include "core/db/MetaStore.h"

#include <QDir>
#include <QFileInfo>

namespace tidewell {

const QString SendData::kRemoteName = QStringLiteral("Tidewell.bak");

SendResult SendData::run(const QString& registerPath, const QDate& today, const FtpTarget& ftp,
                         const Hooks& hooks) {
    const auto log = [&](const QString& line) {
        if (hooks.log)
            hooks.log(line);
    };
    SendResult result;
    const QString package =
        QDir(QFileInfo(registerPath).absolutePath()).filePath(BackupNames::sendPackageName(today));

    // The package is made for this one send: whatever the send's end, it does not stay in the
    // data folder (the next send makes it anew).
    const struct RemovePackage {
        // A reference to package, declared before the guard and so outliving it; the destructor
        // runs at every return below.
        const QString& path;
        ~RemovePackage() { FileOps::removeFile(path); }
    } removePackage{package};

    log(QStringLiteral("Creating package please wait.."));
    WorkHooks packing;
    // File and percent are ignored: each progress report only asks whether the user cancelled, and
    // a cancel makes the backup end as Cancelled.
    packing.progress = [&](const QString&, int) { return !(hooks.cancelled && hooks.cancelled()); };
    const BackupResult packed = RegisterBackup::run(registerPath, package, packing);
    log(QStringLiteral("Package done."));
    const QFileInfo packageInfo(package);
    // -1 stands for no package file at all.
    log(BackupNames::packageSizeLine(packageInfo.isFile() ? packageInfo.size() : -1));
    if (packed.outcome == BackupOutcome::Cancelled) {
        result.outcome = SendOutcome::Cancelled;
        return result;
    }
    if (packed.outcome != BackupOutcome::Done) {
        // Sending a package that could not be made would put nothing, or an old file, ashore.
        result.outcome = SendOutcome::PackageFailed;
        result.errorText = packed.errorText;
        return result;
    }

    log(QStringLiteral("Please wait.. Trying to connect to server.."));
    FtpUpload client(ftp);
    const FtpResult sent = client.upload(
        package, kRemoteName,
        [&] {
            log(QStringLiteral("Connection OK"));
            log(QStringLiteral("Trying to send file to server, please wait.."));
        },
        [&](qint64 done, qint64 total) { return !hooks.progress || hooks.progress(done, total); });
    result.serverReached = sent.loggedIn;
    result.errorText = sent.errorText;
    // Order decides: a cancel counts as Cancelled even after a login, and a failed login is
    // ConnectFailed before ok() is looked at.
    if (sent.outcome == FtpOutcome::Cancelled) {
        result.outcome = SendOutcome::Cancelled;
    } else if (!sent.loggedIn) {
        result.outcome = SendOutcome::ConnectFailed;
    } else if (sent.ok()) {
        result.outcome = SendOutcome::Sent;
        log(QStringLiteral("Data sent to server was OK."));
    } else {
        result.outcome = SendOutcome::UploadFailed;
    }
    return result;
}

QString SendData::failureMessage(const SendResult& result) {
    // Sent and Cancelled give an empty text.
    switch (result.outcome) {
    case SendOutcome::ConnectFailed:
        return QStringLiteral("Error connecing to server! The error is: \"%1\"")
            .arg(result.errorText);
    case SendOutcome::UploadFailed:
        return QStringLiteral("An error accured so that the data could not be sent! The error "
                              "was: ") +
               result.errorText;
    case SendOutcome::PackageFailed:
        return QStringLiteral("The package could not be created, nothing was sent. The error "
                              "was: ") +
               result.errorText;
    case SendOutcome::Sent:
    case SendOutcome::Cancelled:
        break;
    }
    return {};
}

QStringList SendData::failureLines(const SendResult& result) {
    // Unlike failureMessage(), a cancel gets a line here.
    switch (result.outcome) {
    case SendOutcome::ConnectFailed:
        return {QStringLiteral("Error connecting to server!"), result.errorText};
    case SendOutcome::UploadFailed:
        return {QStringLiteral("Error: ") + result.errorText.trimmed(),
                QStringLiteral("Error sending data to server!")};
    case SendOutcome::PackageFailed:
        return {QStringLiteral("Error: ") + result.errorText.trimmed()};
    case SendOutcome::Cancelled:
        return {QStringLiteral("Sending was cancelled.")};
    case SendOutcome::Sent:
        break;
    }
    return {};
}

void SendData::rememberServer(Database& db, const QString& typedServer, const SendResult& result) {
    // Only an address that accepted a login is saved.
    if (result.serverReached)
        MetaStore(db).saveServerIp(typedServer);
}

} // namespace tidewell
