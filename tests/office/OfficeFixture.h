#pragma once

#include "OfficeDatabase.h"
#include "core/backup/RegisterBackup.h"
#include "core/db/Database.h"
#include "core/db/FileOps.h"
#include "core/db/MetaStore.h"
#include "core/demo/DemoVessel.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tidewell::test {

/// One run of the built `tidewell-office` against the test's own database.
struct OfficeRun {
    int code = -1;
    QByteArray out;
    QByteArray err;
    /// The output's lines, each a JSON object (import and inbox print one per package).
    QList<QJsonObject> lines() const {
        QList<QJsonObject> objects;
        for (const QByteArray& line : out.split('\n')) {
            if (!line.trimmed().isEmpty())
                objects << QJsonDocument::fromJson(line).object();
        }
        return objects;
    }
    QJsonDocument json() const { return QJsonDocument::fromJson(out); }
};

/// An office database set up by `tidewell-office init`, the ships' registers and packages in a
/// temporary folder, and the office program run against them.
struct OfficeFixture {
    OfficeDatabase database;
    QTemporaryDir dir;

    OfficeFixture() { EXPECT_EQ(office({QStringLiteral("init")}).code, 0); }

    OfficeRun office(const QStringList& args) const {
        QProcess p;
        p.setProgram(QStringLiteral(TIDEWELL_OFFICE_PATH));
        p.setArguments(QStringList{QStringLiteral("--db"), database.connection()} + args);
        p.start();
        p.closeWriteChannel();
        p.waitForFinished(300000);
        return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    }
    OfficeRun import(const QStringList& files) const {
        return office(QStringList{QStringLiteral("import")} + files);
    }

    /// A register of a demonstration vessel made on the day, changed by the statements, in a
    /// folder of its own (the same vessel each time for the same name).
    QString ship(const QString& vessel, const QString& imo, const QDate& day,
                 const QStringList& statements = {}) const {
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("ship-") + vessel);
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(QStringLiteral("Tidewell.mdb"));
        FileOps::removeDatabaseFiles(path);
        auto db = Database::createNew(path, [&](Database& d) {
            DemoVessel::fill(d, day);
            MetaStore(d).saveVesselIdentity({vessel, imo});
        });
        for (const QString& sql : statements)
            db->exec(sql);
        return path;
    }
    /// The register packed as the ship packs it: a backup archive of a consistent snapshot.
    QString package(const QString& registerPath, const QString& name) const {
        const QString archive = QDir(dir.path()).filePath(name);
        EXPECT_EQ(RegisterBackup::run(registerPath, archive).outcome, BackupOutcome::Done);
        return archive;
    }

    /// Every row of every office table (vessels and packages too), as one digest per table:
    /// what "the database is as before" compares.
    QStringList fingerprint() const {
        office::PgConnection db(database.connection());
        const office::PgResult tables = db.exec(
            QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                           "current_schema() ORDER BY table_name"));
        QStringList out;
        for (int i = 0; i < tables.rows(); ++i) {
            const QString t = tables.text(i, 0);
            out << t + QLatin1Char(' ') +
                       db.scalar(QStringLiteral("SELECT coalesce(md5(string_agg(r::text, '|' "
                                                "ORDER BY r::text)), '-') FROM %1 r")
                                     .arg(t))
                           .value_or(QString());
        }
        return out;
    }
    /// The first column of the first row of a query on the office database; "NULL" for null.
    QString value(const QString& sql) const {
        office::PgConnection db(database.connection());
        return db.scalar(sql).value_or(QStringLiteral("NULL"));
    }
};

} // namespace tidewell::test
