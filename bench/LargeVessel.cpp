/*
 * Builds a register for a large ship and keeps one copy of it on disk for the benchmarks.
 * generateLargeVessel fills a fresh register with main and sub components, counters, jobs and
 * history rows. It uses five prepared inserts inside one transaction, and every random value comes
 * from a fixed-seed generator, so the same arguments give the same rows. largeVesselPath creates
 * the file only when it is absent. It then makes sure a current search index sits beside the file,
 * building and adopting one when attaching does not find it current.
 */
#include "LargeVessel.h"

#include "core/db/Database.h"
#include "core/db/MetaStore.h"
#include "core/db/SearchIndex.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <map>
#include <random>

namespace tidewell::bench {

namespace {
// Any failed insert ends the process through qFatal, so generation never continues past a bad row.
void run(QSqlQuery& q) {
    if (!q.exec())
        qFatal("generator statement failed");
}
} // namespace

void generateLargeVessel(Database& db, const QDate& today, int jobs, int historyRows) {
    // Fixed seed: the whole draw sequence, and with it every generated value, repeats for the same
    // jobs and historyRows.
    std::mt19937 rng(42);
    // Both bounds are inclusive, so pick(0, 3) has four outcomes and pick(0, 19) has twenty.
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Every insert below runs within t and is committed together at the end.
    Transaction t(db);
    // One prepared query per table, reused for every row, with values bound by addBindValue in
    // placeholder order.
    QSqlQuery main(db.connection()), sub(db.connection()), counter(db.connection()),
        job(db.connection()), hist(db.connection());
    main.prepare(QStringLiteral("INSERT INTO HovedComp (CompNr, Navnet) VALUES (?, ?)"));
    sub.prepare(QStringLiteral(
        "INSERT INTO UnderComp (CompNr, UnderKompNr, Teksten, ParentNodeNr) VALUES (?, ?, ?, ?)"));
    counter.prepare(
        QStringLiteral("INSERT INTO Gangtimer (CompNr, Idag, SistEndret) VALUES (?, ?, ?)"));
    // AarMnd is the literal 'Mnds' in the statement, so each job binds twelve values, not
    // thirteen.
    job.prepare(QStringLiteral("INSERT INTO Jobber (CompNr, UNDERCOMPN, Jobbordre, Jobbdescr, "
                               "JobTypeId, DepartmentId, IsDateJob, "
                               "ForfDato, IntrvDato, AarMnd, IntrvGangTimer, GangTForfall, "
                               "HListGTID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                               "'Mnds', ?, ?, ?)"));
    hist.prepare(QStringLiteral("INSERT INTO Historikk (CompNr, UNDERCOMPN, JobbID, DatoUFRT, "
                                "HvemGJ, InfoHBleG, GTUtfoert) VALUES "
                                "(?, ?, ?, ?, ?, ?, ?)"));
    QStringList components;
    // Keyed only by the main numbers that received a counter, so a lookup must use such a number.
    std::map<int, int> readings; // counter of main component -> running hours today
    // 1,000 mains numbered 100 to 1099, each with nine subs, fill components with 10,000 entries.
    for (int m = 0; m < 1000; ++m) {
        const int number = 100 + m;
        main.addBindValue(number);
        main.addBindValue(QStringLiteral("Main component %1").arg(number));
        run(main);
        components << QString::number(number);
        // Every tenth main (100, 110, …, 1090) gets a counter with a reading of 1,000 to 60,000
        // hours dated today.
        if (m % 10 == 0) {
            counter.addBindValue(QString::number(number));
            readings[number] = pick(1000, 60000);
            counter.addBindValue(readings[number]);
            counter.addBindValue(today.toString(Qt::ISODate));
            run(counter);
        }
        for (int s = 1; s <= 9; ++s) {
            // The sub index is padded to two digits: main 101 with s = 3 gives "101.03".
            const QString n = QStringLiteral("%1.%2").arg(number).arg(s, 2, 10, QLatin1Char('0'));
            sub.addBindValue(number);
            sub.addBindValue(n);
            sub.addBindValue(QStringLiteral("Pump seal housing %1").arg(n));
            // ParentNodeNr is the main number as text, tying each sub to its main.
            sub.addBindValue(QString::number(number));
            run(sub);
            components << n;
        }
    }
    // One main engine far busier than the rest: a couple of hundred jobs and about one history
    // row in a hundred.
    const QString busiest = QStringLiteral("101");
    // The first 218 jobs go to "101", the main itself rather than one of its subs; later jobs draw
    // any of the 10,000 components.
    const int busiestJobs = 218;
    // jobComponents[i] holds the component of job i, which the history loop reads back by job id.
    std::vector<QString> jobComponents;
    for (int i = 0; i < jobs; ++i) {
        const QString c = i < busiestJobs
                              ? busiest
                              : components[pick(0, static_cast<int>(components.size()) - 1)];
        jobComponents.push_back(c);
        // The part before the dot is the main number: "101.03" and "101" both give 101.
        const int m = c.section(QLatin1Char('.'), 0, 0).toInt();
        // Three draws in four make a date job; the rest count running hours.
        const bool dateJob = pick(0, 3) > 0;
        job.addBindValue(m);
        job.addBindValue(c);
        job.addBindValue(QStringLiteral("Inspect and overhaul item %1").arg(i));
        job.addBindValue(
            QStringLiteral("Follow the maker's instruction book, chapter %1").arg(i % 40));
        job.addBindValue(pick(1, 4));
        job.addBindValue(pick(1, 3));
        job.addBindValue(dateJob ? 1 : 0);
        // A ship kept in order: about one job in twenty overdue, the rest spread over two years.
        const int days = pick(0, 19) == 0 ? pick(-60, -1) : pick(0, 730);
        job.addBindValue(dateJob ? today.addDays(days).toString(Qt::ISODate)
                                 : QVariant(QMetaType(QMetaType::QString)));
        // Date jobs get interval 3 with 'Mnds' and no hour interval; hour jobs get no due date (a
        // null string), interval 0 and 1000 hours.
        job.addBindValue(dateJob ? 3 : 0);
        job.addBindValue(dateJob ? 0 : 1000);
        // Running-hour jobs mostly ahead of their counter, a few just past it.
        job.addBindValue(dateJob ? 0
                                 : readings[m - m % 10] +
                                       (pick(0, 19) == 0 ? pick(-100, 0) : pick(1, 8000)));
        // Hour jobs use the counter of their decade: main 127 reads counter 120. Their due hours
        // are that reading plus the drawn offset, so 5000 plus 300 gives 5300. Date jobs carry "0"
        // and hours 0.
        job.addBindValue(dateJob ? QStringLiteral("0") : QString::number(m - m % 10));
        run(job);
    }
    const QStringList people = {"JH", "OK", "AB", "PS"};
    for (int i = 0; i < historyRows; ++i) {
        // Every hundredth row (i = 0, 100, 200, …) is forced onto one of main 101's 218 jobs,
        // besides the rows the uniform draw lands there. The id is used as the job's position in
        // insertion order, counting from 1.
        const int jobId = i % 100 == 0 ? pick(1, busiestJobs) : pick(1, jobs);
        const QString& c = jobComponents[static_cast<size_t>(jobId - 1)];
        hist.addBindValue(c.section(QLatin1Char('.'), 0, 0).toInt());
        hist.addBindValue(c);
        hist.addBindValue(jobId);
        // Completion dates fall within the last 3650 days, today included.
        hist.addBindValue(today.addDays(-pick(0, 3650)).toString(Qt::ISODate));
        // The four initials repeat in a fixed cycle, row by row.
        hist.addBindValue(people[i % 4]);
        // One row in six names a gasket: a very common word of the history.
        hist.addBindValue(
            i % 6 == 0 ? QStringLiteral("Renewed gasket on cover, readings normal %1").arg(i % 997)
                       : QStringLiteral("Job done as planned, readings normal %1").arg(i % 997));
        // The number at the end of the text is i % 997, from 0 to 996, so each number recurs about
        // once per 997 rows. GTUtfoert is bound as a null integer on every row.
        hist.addBindValue(QVariant(QMetaType(QMetaType::Int)));
        run(hist);
    }
    // Nothing is committed before this point.
    t.commit();
}

// Returns the register's path in folder, generating it and its index first when needed.
QString largeVesselPath(const QString& folder, const QDate& today, const QString& fileName) {
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(fileName);
    // Only the file's presence is checked: an existing file is reused as it is, whatever today or
    // sizes it was made with.
    if (!QFileInfo::exists(path)) {
        auto db = Database::createNew(path);
        // Default sizes: 40,000 jobs and 1,000,000 history rows.
        generateLargeVessel(*db, today);
        MetaStore(*db).saveVesselIdentity({QStringLiteral("MV Large"), QStringLiteral("9000001")});
        // ANALYZE records table statistics for the query planner, so the timed queries are planned
        // with them.
        db->exec(QStringLiteral("ANALYZE"));
    }
    // The search index beside it, as the program keeps it.
    auto db = Database::openExisting(path);
    // Attach first; only when the index is not current is it built from the file and then adopted,
    // and a second failure is fatal.
    if (SearchIndex::attach(*db) != SearchIndex::State::Current) {
        SearchIndex::build(path);
        if (SearchIndex::adopt(*db) != SearchIndex::State::Current)
            qFatal("the search index of the large register could not be made");
    }
    // The database opened here is released on return; callers open the path themselves.
    return path;
}

} // namespace tidewell::bench
