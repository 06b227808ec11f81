// tidewell-office: the fleet office, which takes the ships' packages into PostgreSQL.
#include "office/OfficeCli.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    return tidewell::office::OfficeCli::runApplication();
}
