// large_vessel DIR: makes DIR/Tidewell.mdb, the register of a large ship, unless it is there.
#include "LargeVessel.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: large_vessel DIR\n";
        return 2;
    }
    QTextStream(stdout) << tidewell::bench::largeVesselPath(args[1], QDate(2026, 12, 13),
                                                            QStringLiteral("Tidewell.mdb"))
                        << "\n";
    return 0;
}
