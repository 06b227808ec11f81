// tidewell-cli send
#include "Cli.h"
#include "CliOptions.h"
#include "core/backup/SendData.h"
#include "core/db/Database.h"
#include "core/db/MetaStore.h"

namespace tidewell {

// Parses the send options, takes the password from standard input and the user name from the
// register's vessel identity, then runs SendData. Only the outcome Sent gives kOk; every other
// outcome prints its detail and gives kError.
int Cli::send(const QStringList& args) {
    CliOptions opts(args);
    FtpTarget target;
    QString problem;
    if (!opts.takeValue(QStringLiteral("--host"), target.server, problem) ||
        !opts.takeValue(QStringLiteral("--ca-file"), target.caFile, problem))
        return usage(problem);
    const bool passwordFromStdin = opts.takeFlag(QStringLiteral("--password-stdin"));
    target.passive = opts.takeFlag(QStringLiteral("--passive"));
    target.tls = opts.takeFlag(QStringLiteral("--tls"));
    if (!opts.remaining().isEmpty())
        return usage(QStringLiteral("unexpected argument '%1'").arg(opts.remaining().first()));
    // A password on the command line would show in the process list and the shell's history.
    if (!passwordFromStdin)
        return usage(QStringLiteral("send reads the password from standard input: give "
                                    "--password-stdin"));
    // When readSecret brings no line, the password is empty, and the check below then turns the
    // command down.
    target.password = readSecret().value_or(QString());
    // The server reached is remembered in the register.
    auto db = openRegister(Use::Write);
    if (!db)
        return kError;
    target.user = MetaStore(*db).vesselIdentity().name.trimmed();
    // rememberServer is given the server exactly as typed, while the connection itself uses the
    // trimmed text.
    const QString typedServer = target.server;
    target.server = target.server.trimmed();
    target.password = target.password.trimmed();
    if (target.user.isEmpty() || target.password.isEmpty() || target.server.isEmpty()) {
        err_ << "tidewell-cli: Please enter username, password and ip address!\n";
        return kError;
    }
    SendData::Hooks hooks;
    hooks.log = [this](const QString& line) {
        out_ << line << "\n";
        out_.flush();
    };
    const SendResult result = SendData::run(db->path(), today_, target, hooks);
    // This runs before the outcome is looked at, so the server and the result are handed on after
    // a failed send as well as a good one.
    SendData::rememberServer(*db, typedServer, result);
    if (result.outcome == SendOutcome::Sent)
        return kOk;
    // A failure writes its detail lines to standard output and only the summary message to
    // standard error.
    for (const QString& line : SendData::failureLines(result))
        out_ << line << "\n";
    out_.flush();
    err_ << "tidewell-cli: " << SendData::failureMessage(result) << "\n";
    return kError;
}

} // namespace tidewell
