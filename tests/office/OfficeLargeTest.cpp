// The register of a large ship, made by the benchmarks' generator, through tidewell-office.
#include "LargeVessel.h"
#include "OfficeFixture.h"

namespace tidewell::test {
namespace {

TEST(OfficeImport, TheRegisterOfALargeShipIsImportedWhole) {
    OfficeFixture f;
    const QString path = QDir(f.dir.path()).filePath("Tidewell.mdb");
    {
        // The inner scope closes the register before it is packaged.
        auto db = Database::createNew(path);
        bench::generateLargeVessel(*db, QDate(2026, 12, 13));
        MetaStore(*db).saveVesselIdentity({QStringLiteral("MV Large"), QStringLiteral("9000011")});
    }
    // The package name carries the vessel name and a day, in the form the ship uses.
    const OfficeRun run = f.import({f.package(path, "MV Large_13-12-2026_Tidewell.bak")});
    ASSERT_EQ(run.code, 0) << run.out.toStdString() << run.err.toStdString();
    const QJsonObject line = run.lines().value(0);
    EXPECT_EQ(line["result"].toString(), "imported");
    auto ship = Database::openReadOnly(path);
    // For each large table, both the count the import reports and the count stored in the office
    // must equal the ship's own count.
    for (const char* table : {"Historikk", "Jobber", "UnderComp", "ResDeler"}) {
        const qint64 held =
            ship->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong();
        EXPECT_EQ(line["rows"][QString::fromLatin1(table).toLower()].toInteger(), held) << table;
        EXPECT_EQ(f.value(QStringLiteral("SELECT count(*) FROM %1").arg(table)),
                  QString::number(held))
            << table;
    }
    // The fixed figures the large-vessel generator produces: one million history rows and 40000
    // jobs.
    EXPECT_EQ(line["rows"]["historikk"].toInteger(), 1000000);
    EXPECT_EQ(line["rows"]["jobber"].toInteger(), 40000);
    // The busiest component's history, as the office's pages will read it.
    EXPECT_EQ(
        f.value("SELECT count(*) FROM historikk WHERE vessel_id = 1 AND undercompn LIKE "
                "'101%'"),
        ship->scalar("SELECT count(*) FROM Historikk WHERE UNDERCOMPN LIKE '101%'").toString());
    // The vessels listing reports the same row count as the import line.
    const QJsonArray vessels = f.office({"vessels"}).json().array();
    ASSERT_EQ(vessels.size(), 1);
    EXPECT_EQ(vessels[0]["rows"]["historikk"].toInteger(), 1000000);
}

} // namespace
} // namespace tidewell::test
