#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace tidewell::test {

/// One run of the built `tidewell-cli`: exit code and output.
struct CliRun {
    int code = -1;
    QByteArray out;
    QByteArray err;
    QJsonObject json() const { return QJsonDocument::fromJson(out).object(); }
};

/// One run of the test build of the command line with a fault of faultfs (see FaultFs.h) set
/// up; a run the fault killed has the code -1.
inline CliRun runCliWithFault(const QString& fault, const QStringList& args,
                              const QByteArray& input = {}) {
    QProcess p;
    p.setProgram(QStringLiteral(TIDEWELL_CLI_FAULTFS_PATH));
    p.setArguments(args);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TIDEWELL_FAULTFS"), fault);
    p.setProcessEnvironment(env);
    p.start();
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    const int code = p.exitStatus() == QProcess::CrashExit ? -1 : p.exitCode();
    return {code, p.readAllStandardOutput(), p.readAllStandardError()};
}

inline CliRun runCli(const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    p.setProgram(QStringLiteral(TIDEWELL_CLI_PATH));
    p.setArguments(args);
    p.start();
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

} // namespace tidewell::test
