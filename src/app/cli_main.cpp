// tidewell-cli: every verb but those that draw or go on the network, which it hands on to
// tidewell-cli-full. It links Qt's core and SQL only, so that a command starts at once.
#include "cli/Cli.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tidewell"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    tidewell::Cli cli(out, err);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    const int rc = cli.run(args, QCoreApplication::applicationDirPath());
    out.flush();
    err.flush();
    return rc;
}
