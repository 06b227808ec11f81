// tidewell-cli: every verb but those that draw or go on the network, which it hands on to
// tidewell-cli-full. It links Qt's core and SQL only, so that a command starts at once.
#include "cli/Cli.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    return tidewell::Cli::runApplication();
}
