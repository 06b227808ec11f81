#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

namespace tidewell::test {

/// One run of the built `tidewell-cli`: exit code and output.
struct CliRun {
    int code = -1;
    QByteArray out;
    QByteArray err;
    QJsonObject json() const { return QJsonDocument::fromJson(out).object(); }
};

inline CliRun runCli(const QStringList& args) {
    QProcess p;
    p.setProgram(QStringLiteral(TIDEWELL_CLI_PATH));
    p.setArguments(args);
    p.start();
    p.waitForFinished(120000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

} // namespace tidewell::test
