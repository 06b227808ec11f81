// The schema upgrade on the register of a large ship: once through every step on a register of
// the oldest layout, and the look a current register gets at every start.
#include "HistoricalRegister.h"
#include "LargeVessel.h"
#include "core/db/Database.h"
#include "core/db/TUpdateDBForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

using namespace tidewell;

namespace {

const QDate kToday(2026, 12, 13);

QString benchFolder() {
    const QString folder = QDir::current().filePath(QStringLiteral("bench-data"));
    QDir().mkpath(folder);
    return folder;
}

// An oldest-layout register as large as the large ship's: 1,000 main and 9,000 sub components,
// 1,000 counters, 40,000 jobs (every tenth with a three-line text, departments and job types in
// mixed case and blanks), 1,000,000 history rows, 10,000 spare parts, 200 suppliers.
QString oldLargeVesselPath() {
    const QString path = QDir(benchFolder()).filePath(QStringLiteral("old-large-vessel.mdb"));
    if (QFileInfo::exists(path))
        return path;
    auto db = test::HistoricalRegister::create(path, 0);
    Transaction t(*db);
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + "
                                           "1 FROM n WHERE i < %1) ");
    db->exec(QStringLiteral("INSERT INTO HovedComp (CompNr, Navnet) ") + numbers.arg(1000) +
             QStringLiteral("SELECT 100 + i, 'Main component ' || i FROM n"));
    db->exec(
        QStringLiteral("INSERT INTO UnderComp (CompNr, UnderKompNr, Teksten, ParentNodeNr) ") +
        numbers.arg(9000) +
        QStringLiteral("SELECT 101 + i % 1000, (101 + i % 1000) || '.' || printf('%02d', i / "
                       "1000 + 1), 'Sub component ' || i, CAST(101 + i % 1000 AS TEXT) FROM n"));
    db->exec(QStringLiteral("INSERT INTO Gangtimer (CompNr, Idag) ") + numbers.arg(1000) +
             QStringLiteral("SELECT 100 + i, i * 10 FROM n"));
    db->exec(
        QStringLiteral("INSERT INTO Jobber (CompNr, UNDERCOMPN, Jobbordre, Department, JobbType, "
                       "IsDateJob, ForfDato, IntrvDato, AarMnd, HListGTID) ") +
        numbers.arg(40000) +
        QStringLiteral(
            "SELECT 101 + i % 1000, (101 + i % 1000) || '.' || printf('%02d', i % 9 + 1), "
            "CASE WHEN i % 10 = 0 THEN 'Job ' || i || char(13, 10) || 'First step' || char(13, 10) "
            "|| 'Second step' ELSE 'Job ' || i END, "
            "CASE i % 6 WHEN 0 THEN 'd' WHEN 1 THEN 'D' WHEN 2 THEN 'Deck' WHEN 3 THEN ' m ' WHEN "
            "4 THEN 'E' ELSE '' END, "
            "CASE i % 4 WHEN 0 THEN 'kla' WHEN 1 THEN ' Ser' WHEN 2 THEN 'Inspection' ELSE 'BES' "
            "END, 1, date('2026-01-01', '+' || (i % 700) || ' days'), 6, 'Mnds', 0 FROM n"));
    db->exec(QStringLiteral("INSERT INTO Historikk (CompNr, UNDERCOMPN, JobbID, DatoUFRT, HvemGJ, "
                            "InfoHBleG) ") +
             numbers.arg(1000000) +
             QStringLiteral("SELECT 101 + i % 1000, CAST(101 + i % 1000 AS TEXT), i % 40000 + 1, "
                            "date('2010-01-01', '+' || (i % 6000) || ' days'), 'Crew ' || i % 30, "
                            "'Normal service ' || i FROM n"));
    db->exec(QStringLiteral("INSERT INTO Leverandoer (Navn) ") + numbers.arg(200) +
             QStringLiteral("SELECT 'Supplier ' || i FROM n"));
    db->exec(QStringLiteral("INSERT INTO ResDeler (UnderCompN, Navn, Type, Leverandoer) ") +
             numbers.arg(10000) +
             QStringLiteral("SELECT CAST(101 + i % 1000 AS TEXT), 'Part ' || i, CASE i % 3 WHEN 0 "
                            "THEN 'Gaskets ' WHEN 1 THEN 'gaskets' ELSE 'Filters' END, ' SUPPLIER "
                            "' || (i % 250) FROM n"));
    t.commit();
    return path;
}

/// Every step on the oldest layout: a fresh copy of the old register for each run.
void UpgradeOldestLargeRegister(benchmark::State& state) {
    const QString source = oldLargeVesselPath();
    const QString work = QDir(benchFolder()).filePath(QStringLiteral("upgrade/Tidewell.mdb"));
    QDir().mkpath(QFileInfo(work).absolutePath());
    std::size_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(work);
        QFile::copy(source, work);
        auto db = Database::openExisting(work);
        TUpdateDBForm upgrade;
        upgrade.SetTables(*db);
        state.ResumeTiming();
        steps = static_cast<std::size_t>(upgrade.Run().steps.size());
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["steps"] = static_cast<double>(steps);
}

/// What every start costs on a current register: each step finds it has nothing to do.
void UpgradeCurrentLargeRegister(benchmark::State& state) {
    auto db = Database::openExisting(bench::largeVesselPath(benchFolder(), kToday));
    std::size_t steps = 0;
    for (auto _ : state) {
        TUpdateDBForm upgrade;
        upgrade.SetTables(*db);
        steps = static_cast<std::size_t>(upgrade.Run().steps.size());
    }
    state.counters["steps"] = static_cast<double>(steps);
}

BENCHMARK(UpgradeOldestLargeRegister)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(UpgradeCurrentLargeRegister)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
