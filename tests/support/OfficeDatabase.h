#pragma once

#include "office/PgConnection.h"
#include "office/PgError.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QUuid>
#include <stdexcept>

namespace tidewell::test {

/// A database of the test's own on the PostgreSQL server that the CTest fixture "postgres"
/// started (tests/support/postgres_server.sh); dropped again when the test ends.
class OfficeDatabase {
public:
    OfficeDatabase() {
        name_ = QStringLiteral("t_%1").arg(QUuid::createUuid().toString(QUuid::Id128));
        office::PgConnection(server()).exec(QStringLiteral("CREATE DATABASE %1").arg(name_));
        connection_ =
            server().replace(QStringLiteral("dbname=postgres"), QStringLiteral("dbname=") + name_);
    }
    ~OfficeDatabase() {
        try {
            office::PgConnection(server()).exec(
                QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
        } catch (const office::PgError&) {
            // The server is stopped with its folder after the tests anyway.
        }
    }
    OfficeDatabase(const OfficeDatabase&) = delete;
    OfficeDatabase& operator=(const OfficeDatabase&) = delete;

    /// The libpq connection string of this database.
    const QString& connection() const { return connection_; }

    /// The server's connection string, from the state file the fixture wrote.
    static QString server() {
        QFile state(qEnvironmentVariable("TIDEWELL_TEST_POSTGRES_STATE"));
        if (!state.open(QIODevice::ReadOnly))
            throw std::runtime_error("no PostgreSQL of the tests: TIDEWELL_TEST_POSTGRES_STATE "
                                     "names no state file (run the tests through ctest)");
        const QList<QByteArray> lines = state.readAll().split('\n');
        if (lines.size() < 2 || lines[1].isEmpty())
            throw std::runtime_error("the PostgreSQL of the tests did not start");
        return QString::fromUtf8(lines[1]);
    }

private:
    QString name_;
    QString connection_;
};

} // namespace tidewell::test
