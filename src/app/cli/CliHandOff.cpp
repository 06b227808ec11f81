// tidewell-cli report | send, in the quick-starting program: handed on to tidewell-cli-full
#include "Cli.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace tidewell {

namespace {

const char kFullProgram[] = "tidewell-cli-full";

/// Where the full program is: beside this one (a build tree), else in the installation's
/// libexec/tidewell beside its bin folder (/usr/libexec/tidewell for /usr/bin).
QStringList fullProgramCandidates(const QString& programDir) {
    const QDir program(programDir);
    return {program.absoluteFilePath(QLatin1String(kFullProgram)),
            QDir::cleanPath(program.absoluteFilePath(QStringLiteral("../libexec/tidewell/") +
                                                     QLatin1String(kFullProgram)))};
}

} // namespace

int Cli::report(const QStringList&) {
    return handOff();
}

int Cli::send(const QStringList&) {
    return handOff();
}

int Cli::handOff() {
    QString program;
    for (const QString& candidate : fullProgramCandidates(programDir_)) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable()) {
            program = candidate;
            break;
        }
    }
    if (program.isEmpty())
        return fail(QStringLiteral("the program for reports and sending (%1) is missing: "
                                   "looked for %2")
                        .arg(QLatin1String(kFullProgram),
                             fullProgramCandidates(programDir_).join(QStringLiteral(" and "))));
    // Nothing has been written yet, but whatever is buffered must not be lost by the exec.
    out_.flush();
    err_.flush();
    std::fflush(nullptr);
    std::vector<QByteArray> texts;
    texts.reserve(static_cast<std::size_t>(arguments_.size()) + 1);
    texts.push_back(QFile::encodeName(program));
    for (const QString& argument : arguments_)
        texts.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    ::execv(argv.front(), argv.data());
    const int error = errno;
    return fail(QStringLiteral("%1 could not be started: %2")
                    .arg(program, QString::fromLocal8Bit(std::strerror(error))));
}

} // namespace tidewell
