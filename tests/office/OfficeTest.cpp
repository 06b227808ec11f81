// tidewell-office against a real PostgreSQL: the schema, snapshot packages of demonstration
// vessels, duplicates, stale snapshots, values that will not convert and every rejection.
#include "HistoricalRegister.h"
#include "OfficeFixture.h"
#include "RegisterBuilder.h"
#include "archive/TBackupFile.h"
#include "core/db/Database.h"

#include <QFile>

namespace tidewell::test {
namespace {

// Counts a table's rows in a ship register opened read-only. The table name is put straight into
// the SQL.
qint64 shipCount(const QString& registerPath, const QString& table) {
    auto db = Database::openReadOnly(registerPath);
    return db->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong();
}

TEST(OfficeSchema, InitMakesTheSchemaOnceWithTheOfficeTypes) {
    OfficeFixture f; // ran init once
    const OfficeRun again = f.office({"init"});
    EXPECT_EQ(again.code, 0) << again.err.toStdString();
    // A second init answers with schema version 1, and schema_version still holds one row, so init
    // does not add to it.
    EXPECT_EQ(again.json().object(), (QJsonObject{{"schemaVersion", 1}}));
    EXPECT_EQ(f.value("SELECT count(*) FROM schema_version"), "1");

    struct Column {
        const char* table;
        const char* column;
        const char* type;
    };
    // Each entry names a table, a column and the type PostgreSQL must report for it in
    // information_schema.
    const Column columns[] = {
        {"jobber", "id", "bigint"},
        {"jobber", "vessel_id", "integer"},
        {"jobber", "undercompn", "text"},
        {"jobber", "isdatejob", "boolean"},
        {"jobber", "forfdato", "timestamp without time zone"},
        {"jobber", "intrvdato", "integer"},
        {"historikk", "datoufrt", "date"},
        {"resdeler", "unitprice", "numeric"},
        {"meta", "currency", "text"},
        {"hovedcomp", "row_no", "bigint"},
        {"vessels", "imo", "text"},
        {"packages", "sha256", "text"},
    };
    for (const Column& c : columns)
        EXPECT_EQ(f.value(QStringLiteral("SELECT data_type FROM information_schema.columns WHERE "
                                         "table_name = '%1' AND column_name = '%2'")
                              .arg(c.table, c.column)),
                  c.type)
            << c.table << "." << c.column;
    // Keyed per vessel: the ship's id, or the row's place where the ship has no id.
    EXPECT_EQ(f.value("SELECT string_agg(a.attname, ',' ORDER BY a.attnum) FROM pg_index i JOIN "
                      "pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY(i.indkey) "
                      "WHERE i.indrelid = 'historikk'::regclass AND i.indisprimary"),
              "vessel_id,id");
    // Both named indexes must exist.
    EXPECT_EQ(f.value("SELECT count(*) FROM pg_indexes WHERE indexname IN ('jobber_due', "
                      "'historikk_component_date')"),
              "2");
}

TEST(OfficeImport, TwoVesselsAreImportedWithEveryRowAndListed) {
    OfficeFixture f;
    // Puts a tab, a newline, a backslash, doubled quotes and non-ASCII letters into one job
    // description, so the text's round trip can be checked below.
    const QString alpha = f.ship("MV Alpha", "9000001", QDate(2024, 3, 15),
                                 {"UPDATE Jobber SET Jobbdescr = 'Tab\there' || char(10) || "
                                  "'back\\slash ''quoted'' Ærø' WHERE ID = (SELECT max(ID) FROM "
                                  "Jobber)"});
    const QString alphaPackage = f.package(alpha, "15-3-2024_senddata_Tidewell.bak");
    // An empty IMO number: this vessel has only its name.
    const QString beta = f.ship("MV Beta", "", QDate(2024, 4, 2));
    const QString betaPackage = f.package(beta, "MV Beta_2-4-2024_Tidewell.bak");

    const OfficeRun run = f.import({alphaPackage, betaPackage});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QList<QJsonObject> lines = run.lines();
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
    // Output lines follow the order of the files on the command line.
    EXPECT_EQ(lines[0]["file"].toString(), alphaPackage);
    EXPECT_EQ(lines[0]["vessel"].toObject(),
              (QJsonObject{{"imo", "9000001"}, {"name", "MV Alpha"}}));
    EXPECT_EQ(lines[0]["kind"].toString(), "snapshot");
    EXPECT_EQ(lines[0]["result"].toString(), "imported");
    EXPECT_TRUE(lines[0]["reason"].isNull());
    // A vessel without an IMO number is known by its name.
    EXPECT_EQ(lines[1]["vessel"].toObject(),
              (QJsonObject{{"imo", QJsonValue()}, {"name", "MV Beta"}}));
    EXPECT_EQ(lines[1]["result"].toString(), "imported");

    // For each vessel, every schema table's count in the import line and in the office must equal
    // the ship's count.
    for (const auto& [line, path] : {std::pair{lines[0], alpha}, std::pair{lines[1], beta}}) {
        const QJsonObject rows = line["rows"].toObject();
        // The rows object has exactly one key per schema table, named in lower case.
        EXPECT_EQ(rows.size(), int(Schema::tables().size()));
        for (const TableDef& t : Schema::tables()) {
            const QString name = QString::fromLatin1(t.name).toLower();
            EXPECT_EQ(rows[name].toInteger(), shipCount(path, t.name)) << t.name;
            EXPECT_EQ(f.value(QStringLiteral("SELECT count(*) FROM %1 WHERE vessel_id = (SELECT "
                                             "id FROM vessels WHERE name = '%2')")
                                  .arg(name, line["vessel"]["name"].toString())),
                      QString::number(shipCount(path, t.name)))
                << t.name;
        }
    }
    // Text as the ship wrote it, dates as dates, flags as flags.
    auto ship = Database::openReadOnly(alpha);
    // vessel_id 1 is Alpha, the first vessel imported into the fresh database.
    EXPECT_EQ(f.value("SELECT jobbdescr FROM jobber WHERE vessel_id = 1 ORDER BY id DESC LIMIT 1"),
              ship->scalar("SELECT Jobbdescr FROM Jobber ORDER BY ID DESC LIMIT 1").toString());
    const qint64 dateJob =
        ship->scalar("SELECT min(ID) FROM Jobber WHERE IsDateJob = 1 AND ForfDato IS NOT NULL")
            .toLongLong();
    // Takes the first date job. Its due date must come over as the same calendar day and its flag
    // as a PostgreSQL boolean true.
    EXPECT_EQ(f.value(QStringLiteral("SELECT to_char(forfdato, 'YYYY-MM-DD') || ' ' || "
                                     "isdatejob::text FROM jobber WHERE vessel_id = 1 AND id = %1")
                          .arg(dateJob)),
              ship->scalar("SELECT substr(ForfDato, 1, 10) FROM Jobber WHERE ID = ?", {dateJob})
                      .toString() +
                  " true");

    const OfficeRun vessels = f.office({"vessels"});
    ASSERT_EQ(vessels.code, 0) << vessels.err.toStdString();
    const QJsonArray list = vessels.json().array();
    ASSERT_EQ(list.size(), 2);
    // The listing holds Alpha first, then Beta.
    EXPECT_EQ(list[0]["name"].toString(), "MV Alpha");
    EXPECT_EQ(list[0]["imo"].toString(), "9000001");
    EXPECT_EQ(list[0]["lastPackageKind"].toString(), "snapshot");
    EXPECT_FALSE(list[0]["lastPackage"].toString().isEmpty());
    EXPECT_FALSE(list[0]["lastSnapshot"].toString().isEmpty());
    // A register made by this build carries the build's version string.
    EXPECT_EQ(list[0]["registerVersion"].toString(), TIDEWELL_VERSION);
    EXPECT_EQ(list[0]["rows"]["jobber"].toInteger(), shipCount(alpha, "Jobber"));
    EXPECT_EQ(list[1]["name"].toString(), "MV Beta");
    EXPECT_TRUE(list[1]["imo"].isNull());
    EXPECT_EQ(list[1]["rows"]["historikk"].toInteger(), shipCount(beta, "Historikk"));
}

// Both registers carry the IMO number but no usable name: one has an empty name and the other
// NULL.
TEST(OfficeImport, AVesselNamedByItsImoNumberAloneIsImportedAndReplaced) {
    OfficeFixture f;
    const QString older =
        f.package(f.ship("MV Unnamed", "9000012", QDate(2024, 3, 1), {"UPDATE Meta SET Name = ''"}),
                  "older.bak");
    const QString newer = f.package(
        f.ship("MV Unnamed", "9000012", QDate(2024, 3, 15), {"UPDATE Meta SET Name = NULL"}),
        "newer.bak");
    // The second, newer register replaces the first rather than adding a vessel, so one vessel row
    // with that IMO remains.
    const OfficeRun run = f.import({older, newer});
    ASSERT_EQ(run.code, 0) << run.out.toStdString() << run.err.toStdString();
    for (const QJsonObject& line : run.lines()) {
        EXPECT_EQ(line["result"].toString(), "imported");
        EXPECT_EQ(line["vessel"].toObject(),
                  (QJsonObject{{"imo", "9000012"}, {"name", QJsonValue()}}));
    }
    EXPECT_EQ(f.value("SELECT count(*) || ' ' || min(imo) FROM vessels"), "1 9000012");
}

TEST(OfficeImport, ANewerSnapshotReplacesTheVesselAndOldOrRepeatedOnesChangeNothing) {
    OfficeFixture f;
    const QString older =
        f.package(f.ship("MV Gamma", "9000003", QDate(2024, 3, 1)), "old_Tidewell.bak");
    // The same day's register with another server address: other bytes, no newer change.
    const QString olderEdited = f.package(f.ship("MV Gamma", "9000003", QDate(2024, 3, 1),
                                                 {"UPDATE Meta SET ServerIP = '192.0.2.1'"}),
                                          "old-edited_Tidewell.bak");
    const QString newerRegister = f.ship("MV Gamma", "9000003", QDate(2024, 3, 15),
                                         {"DELETE FROM Historikk WHERE ID % 2 = 0"});
    const QString newer = f.package(newerRegister, "new_Tidewell.bak");

    // The older snapshot goes in first, then the newer one replaces it.
    ASSERT_EQ(f.import({older}).lines().value(0)["result"].toString(), "imported");
    const OfficeRun replaced = f.import({newer});
    ASSERT_EQ(replaced.lines().value(0)["result"].toString(), "imported")
        << replaced.out.toStdString();
    EXPECT_EQ(f.value("SELECT count(*) FROM vessels"), "1");
    // The office now holds the newer register's history, in which rows with even IDs were deleted.
    EXPECT_EQ(f.value("SELECT count(*) FROM historikk"),
              QString::number(shipCount(newerRegister, "Historikk")));
    // A digest of every table, taken so the next run can be shown to change nothing.
    const QStringList before = f.fingerprint();

    // The test expects the edited copy of the old day to be stale, because the office holds a
    // newer snapshot. The newer and the older package are expected to be duplicates, as both were
    // already imported, even though the older one is also out of date.
    const OfficeRun run = f.import({olderEdited, newer, older});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    const QList<QJsonObject> lines = run.lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0]["result"].toString(), "stale");
    EXPECT_TRUE(lines[0]["reason"].toString().startsWith("the office holds a newer snapshot"));
    EXPECT_EQ(lines[1]["result"].toString(), "duplicate");
    EXPECT_EQ(lines[2]["result"].toString(), "duplicate");
    for (const QJsonObject& line : lines)
        EXPECT_EQ(line["vessel"]["imo"].toString(), "9000003");
    // Stale and duplicate packages leave every table exactly as before.
    EXPECT_EQ(f.fingerprint(), before);
}

TEST(OfficeImport, EveryRejectionNamesItsReasonAndChangesNothing) {
    OfficeFixture f;
    ASSERT_EQ(
        f.import({f.package(f.ship("MV Held", "9000004", QDate(2024, 3, 1)), "held.bak")}).code, 0);
    const QStringList before = f.fingerprint();

    // Writes raw bytes under a name in the temporary folder and returns the path.
    const auto file = [&](const QString& name, const QByteArray& bytes) {
        const QString path = QDir(f.dir.path()).filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    };
    // Packs one file, holding the given bytes under the stored name, into a well-formed archive
    // with TBackupFile. The archive then opens but its content is wrong.
    const auto archiveOf = [&](const QString& name, const QString& stored,
                               const QByteArray& bytes) {
        const QString content = file(stored, bytes);
        const QString path = QDir(f.dir.path()).filePath(name);
        archive::TBackupFile writer;
        EXPECT_TRUE(writer.Backup({QFile::encodeName(content).toStdString()},
                                  QFile::encodeName(path).toStdString()));
        return path;
    };
    // Bytes of a real package, used below to build a truncated copy.
    QFile good(f.package(f.ship("MV Cut", "9000005", QDate(2024, 3, 1)), "cut.bak"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray goodBytes = good.readAll();

    struct Case {
        QString package;
        QString reason; ///< how the reason begins
    };
    // One case per way of failing, ordered from unreadable bytes through a bad archive and bad
    // register to an unknown vessel. Each is paired with how its reason must begin.
    const Case cases[] = {
        {file("letter.bak", "Dear office,\nplease find the register attached.\n"),
         "not an archive"},
        {file("empty.bak", {}), "not an archive"},
        {file("truncated.bak", goodBytes.left(goodBytes.size() / 2)), "damaged archive: "},
        {archiveOf("notes.bak", "notes.txt", "no register here"), "no register inside: "},
        {archiveOf("garbage.bak", "Tidewell.mdb", QByteArray("no database").repeated(500)),
         "the register fails its checks: "},
        {f.package(f.ship("MV Odd", "9000006", QDate(2024, 3, 1),
                          {"CREATE TRIGGER Wipe AFTER INSERT ON UserAdm BEGIN DELETE FROM Jobber; "
                           "END"}),
                   "trigger.bak"),
         "the register fails its checks: The backup holds database objects this program did not "
         "make: trigger Wipe."},
        {f.package(f.ship("MV Later", "9000007", QDate(2024, 3, 1),
                          {"ALTER TABLE Jobber ADD COLUMN Priority INTEGER"}),
                   "later.bak"),
         "the register comes from a newer program version: "},
        {f.package(f.ship("MV Nobody", "9000008", QDate(2024, 3, 1),
                          {"UPDATE Meta SET Name = ' ', IMONo = NULL"}),
                   "nobody.bak"),
         "unknown vessel: the register names neither an IMO number nor a vessel name"},
    };
    // Each failure must exit 1, report rejected with its reason, and leave the fingerprint taken
    // after MV Held unchanged.
    for (const Case& c : cases) {
        const OfficeRun run = f.import({c.package});
        EXPECT_EQ(run.code, 1) << c.package.toStdString();
        const QJsonObject line = run.lines().value(0);
        EXPECT_EQ(line["result"].toString(), "rejected") << c.package.toStdString();
        EXPECT_TRUE(line["reason"].toString().startsWith(c.reason))
            << c.package.toStdString() << ": " << line["reason"].toString().toStdString();
        EXPECT_EQ(f.fingerprint(), before) << c.package.toStdString();
    }
    // One rejected package among good ones: the others are taken, the run ends in error.
    const OfficeRun mixed = f.import(
        {cases[0].package, f.package(f.ship("MV Fine", "9000009", QDate(2024, 3, 1)), "fine.bak")});
    EXPECT_EQ(mixed.code, 1);
    // The good package is still imported, on the second line, while the exit code reports the
    // failure.
    EXPECT_EQ(mixed.lines().value(1)["result"].toString(), "imported");
}

TEST(OfficeImport, ValuesThatWillNotConvertAreNullAndNamed) {
    OfficeFixture f;
    // Puts text into a date column and a numeric column of the lowest-ID job and spare part.
    const QString ship = f.ship(
        "MV Odd Values", "9000010", QDate(2024, 3, 1),
        {"UPDATE Jobber SET ForfDato = 'next week' WHERE ID = (SELECT min(ID) FROM Jobber)",
         "UPDATE ResDeler SET UnitPrice = 'cheap' WHERE ID = (SELECT min(ID) FROM ResDeler)"});
    auto db = Database::openReadOnly(ship);
    const QString job = db->scalar("SELECT min(ID) FROM Jobber").toString();
    const QString spare = db->scalar("SELECT min(ID) FROM ResDeler").toString();
    const OfficeRun run = f.import({f.package(ship, "odd.bak")});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QJsonObject line = run.lines().value(0);
    EXPECT_EQ(line["result"].toString(), "imported");
    // Both values are listed as "table.column id N: 'value'", and their count is 2.
    EXPECT_EQ(line["unconvertedCount"].toInt(), 2);
    EXPECT_EQ(line["unconverted"].toArray(),
              (QJsonArray{QStringLiteral("jobber.forfdato id %1: 'next week'").arg(job),
                          QStringLiteral("resdeler.unitprice id %1: 'cheap'").arg(spare)}));
    EXPECT_TRUE(line["reason"].toString().startsWith("2 value(s) would not convert"));
    // A value that would not convert is stored as NULL.
    EXPECT_EQ(f.value("SELECT forfdato FROM jobber WHERE id = " + job), "NULL");
    EXPECT_EQ(f.value("SELECT unitprice FROM resdeler WHERE id = " + spare), "NULL");
    // The package row keeps the same reason the output line reports.
    EXPECT_EQ(f.value("SELECT reason FROM packages"), line["reason"].toString());
    // The rest of those rows came over.
    EXPECT_EQ(f.value("SELECT jobbordre FROM jobber WHERE id = " + job),
              db->scalar("SELECT Jobbordre FROM Jobber WHERE ID = ?", {job}).toString());
}

TEST(OfficeImport, ARegisterOfAnOlderReleaseIsBroughtUpToDateFirst) {
    OfficeFixture f;
    const QString old = QDir(f.dir.path()).filePath("Tidewell.mdb");
    {
        // A register in an older release's layout, holding one main component 301 built with
        // RegisterBuilder.
        auto db = HistoricalRegister::create(old, 0);
        RegisterBuilder(*db).main(301, "Old boiler");
    }
    const OfficeRun run = f.import({f.package(old, "Old_5-3-2011_Tidewell.bak")});
    ASSERT_EQ(run.code, 0) << run.out.toStdString() << run.err.toStdString();
    // The vessel name here comes from the historical register.
    EXPECT_EQ(run.lines().value(0)["vessel"].toObject(),
              (QJsonObject{{"imo", QJsonValue()}, {"name", "MV Old Timer"}}));
    EXPECT_EQ(f.value("SELECT navnet FROM hovedcomp WHERE compnr = 301"), "Old boiler");
    // The office records the version of a register upgraded on import as earlier than this build.
    EXPECT_EQ(f.value("SELECT register_version FROM vessels"),
              QStringLiteral("earlier than %1").arg(TIDEWELL_VERSION));
    // The package row lists the upgrade steps that were run.
    EXPECT_TRUE(f.value("SELECT upgrade_steps FROM packages").contains("CreateUserTables"));
}

TEST(OfficeCommandLine, UsageAndAnUnpreparedDatabaseAreRefused) {
    OfficeDatabase bare;
    struct Case {
        QStringList args;
        int code;
        const char* saying;
    };
    // Usage errors exit with 2. A missing schema or an unreachable database exits with 1.
    const Case cases[] = {
        {{"vessels"}, 2, "no office database"},
        {{"--db", bare.connection(), "sail"}, 2, "unknown command sail"},
        {{"--db", bare.connection(), "import"}, 2, "import needs at least one FILE"},
        {{"--db", bare.connection(), "vessels"}, 1, "run tidewell-office init"},
        {{"--db", "host=/nonexistent-folder dbname=none", "init"}, 1, "the office database: "},
    };
    for (const Case& c : cases) {
        QProcess p;
        p.setProgram(TIDEWELL_OFFICE_PATH);
        p.setArguments(c.args);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without this variable in the environment, the first case has no database at all and must
        // be refused for that.
        env.remove("TIDEWELL_OFFICE_DB");
        p.setProcessEnvironment(env);
        p.start();
        p.waitForFinished(60000);
        EXPECT_EQ(p.exitCode(), c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(p.readAllStandardError().contains(c.saying)) << c.args.join(' ').toStdString();
    }
}

} // namespace
} // namespace tidewell::test
