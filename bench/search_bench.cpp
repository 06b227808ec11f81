// Searches, task list and tree on the register of a large ship.
#include "LargeVessel.h"
#include "core/common/AppLocale.h"
#include "core/db/Database.h"
#include "core/db/RegisterRepair.h"
#include "core/db/SearchIndex.h"
#include "core/model/ComponentTree.h"
#include "core/search/GeneralSearch.h"
#include "core/search/JobSearch.h"

#include <QCoreApplication>
#include <QDir>
#include <benchmark/benchmark.h>

using namespace tidewell;

namespace {

// A fixed today keeps due states and the reused register the same from run to run.
const QDate kToday(2026, 12, 13);

// Built on the first call, then shared by every benchmark until the process ends. attach's result
// is ignored here because largeVesselPath has already made the index current.
Database& largeVessel() {
    static std::unique_ptr<Database> db = [] {
        const QString folder = QDir::current().filePath(QStringLiteral("bench-data"));
        auto db = Database::openExisting(bench::largeVesselPath(folder, kToday));
        SearchIndex::attach(*db);
        return db;
    }();
    return *db;
}

// Only the count of the last iteration is reported, as the jobs counter.
void JobsExpiredNow(benchmark::State& state) {
    Database& db = largeVessel();
    std::size_t n = 0;
    for (auto _ : state)
        n = findExpiredJobs(db, {}, {}, kToday).size();
    state.counters["jobs"] = static_cast<double>(n);
}

void TaskList(benchmark::State& state) {
    Database& db = largeVessel();
    std::size_t n = 0;
    for (auto _ : state) {
        // Loaded as of 08:00 on kToday, with no filter.
        const tidewell::TaskList t = loadTaskList(db, {}, QDateTime(kToday, QTime(8, 0)));
        // The size of the task list is the sum of its four lists.
        n = t.expired.size() + t.due30.size() + t.due31to60.size() + t.completed30.size();
    }
    state.counters["rows"] = static_cast<double>(n);
}

// Among the generated job texts, "item 3999" occurs in item 3999 and in items 39990 to 39999,
// which is eleven jobs.
void GeneralSearchJobs(benchmark::State& state) {
    Database& db = largeVessel();
    std::size_t n = 0;
    for (auto _ : state)
        n = generalSearch(db, SearchKind::Jobs, SearchCriterion::Contains,
                          QStringLiteral("item 3999"))
                .size();
    state.counters["hits"] = static_cast<double>(n);
}

// History texts end in i % 997, so "normal 996" occurs in about one row in 997, about 1,003 of
// 1,000,000.
void GeneralSearchHistory(benchmark::State& state) {
    Database& db = largeVessel();
    std::size_t n = 0;
    for (auto _ : state)
        n = generalSearch(db, SearchKind::History, SearchCriterion::Contains,
                          QStringLiteral("normal 996"))
                .size();
    state.counters["hits"] = static_cast<double>(n);
}

// A date as the grid shows it: the rows of that day, found through the date index.
void GeneralSearchHistoryByShownDate(benchmark::State& state) {
    // With the locale set in main, this reads as 13 December 2025. That day lies within the 3650
    // days of generated history, which spreads about 274 rows per day over 1,000,000.
    Database& db = largeVessel();
    std::size_t n = 0;
    for (auto _ : state)
        n = generalSearch(db, SearchKind::History, SearchCriterion::Contains,
                          QStringLiteral("13.12.2025"))
                .size();
    state.counters["hits"] = static_cast<double>(n);
}

// A very common word: one history row in six.
void GeneralSearchHistoryCommonWord(benchmark::State& state) {
    // One row in six, about 166,667 of 1,000,000.
    Database& db = largeVessel();
    std::size_t n = 0;
    for (auto _ : state)
        n = generalSearch(db, SearchKind::History, SearchCriterion::Contains,
                          QStringLiteral("gasket"))
                .size();
    state.counters["hits"] = static_cast<double>(n);
}

void ComponentTreeLoad(benchmark::State& state) {
    Database& db = largeVessel();
    std::size_t n = 0;
    for (auto _ : state)
        n = loadComponentTree(db).size();
    state.counters["mains"] = static_cast<double>(n);
}

// The repair of main numbers reads every job and history row once per register; afterwards a
// start only reads the register's header.
void MainNumberRepairFirstOpen(benchmark::State& state) {
    Database& db = largeVessel();
    for (auto _ : state) {
        state.PauseTiming();
        db.exec(QStringLiteral("PRAGMA user_version = 0"));
        state.ResumeTiming();
        RegisterRepair::repairMainNumbers(db);
    }
}

void MainNumberRepairLaterOpens(benchmark::State& state) {
    Database& db = largeVessel();
    // One untimed repair first, so every timed call sees a register that is already repaired,
    // whatever ran before.
    RegisterRepair::repairMainNumbers(db);
    for (auto _ : state)
        RegisterRepair::repairMainNumbers(db);
}

// Benchmarks run in the order they are registered here; Unit only sets how times are shown.
BENCHMARK(JobsExpiredNow)->Unit(benchmark::kMillisecond);
BENCHMARK(TaskList)->Unit(benchmark::kMillisecond);
BENCHMARK(GeneralSearchJobs)->Unit(benchmark::kMillisecond);
BENCHMARK(GeneralSearchHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(GeneralSearchHistoryCommonWord)->Unit(benchmark::kMillisecond);
BENCHMARK(GeneralSearchHistoryByShownDate)->Unit(benchmark::kMillisecond);
BENCHMARK(ComponentTreeLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(MainNumberRepairFirstOpen)->Unit(benchmark::kMillisecond);
// Reported in microseconds.
BENCHMARK(MainNumberRepairLaterOpens)->Unit(benchmark::kMicrosecond);

} // namespace

// The locale is set before any search, and the register is generated or opened before Initialize,
// so no benchmark's timing includes it.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Dates typed as the grid shows them in a dd.MM.yyyy locale.
    AppLocale::set(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    largeVessel(); // generate outside the timings
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
