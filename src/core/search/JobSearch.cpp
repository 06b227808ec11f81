/*
 * Finds jobs that are due by date or by running hours, and builds the task list: pages of expired
 * jobs, jobs due within 30 days or 720 hours, jobs due in 31–60 days or 721–1440 hours, and
 * history completed in the last 30 days. Each query binds its values by position. So the expiry
 * values are appended first, then filterSql's, in the order their placeholders appear in where().
 * Names loads the code-list names once per call, and readJob depends on kJobColumns' column order.
 * Sorting is done in C++ with dueOrder, componentOrder or a completion-date order.
 */
#include "JobSearch.h"

#include "core/db/Database.h"
#include "core/db/SqlValues.h"
#include "core/signout/HistoryJobIds.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <algorithm>

namespace tidewell {

namespace {

// A date job: due on or before the limit date. A due date with a time of day lies after the
// start of its day, as it always has.
const QString kDateCondition =
    QStringLiteral("(jobb.ForfDato <= ? AND coalesce(jobb.GangTForfall, 0) = 0 AND jobb.IsDateJob "
                   "= 1 AND jobb.IsDeleted = 0)");

// Code-list names and counter readings come from small lookups instead of a sub-select per
// row, and lists are sorted here rather than by the engine: lists of thousands of jobs.
const QString kJobColumns =
    QStringLiteral("SELECT jobb.ID, jobb.UNDERCOMPN, jobb.CompNr, jobb.Jobbordre, jobb.JobTypeId, "
                   "jobb.DepartmentId, jobb.IsDateJob, "
                   "jobb.ForfDato, jobb.GangTForfall, jobb.HListGTID, g.Reading FROM Jobber jobb "
                   "LEFT JOIN (SELECT CompNr, max(Idag) AS "
                   "Reading FROM Gangtimer GROUP BY CompNr) g ON g.CompNr = jobb.HListGTID ");

// Holds the whole ID→name maps of JobTypes and Departments. An ID missing from a map reads as an
// empty name through QHash::value.
struct Names {
    QHash<qint64, QString> jobTypes;
    QHash<qint64, QString> departments;
    explicit Names(Database& db) {
        for (auto [table, map] :
             {std::pair{"JobTypes", &jobTypes}, std::pair{"Departments", &departments}}) {
            QSqlQuery q =
                db.query(QStringLiteral("SELECT ID, Name FROM %1").arg(QLatin1String(table)));
            while (q.next())
                map->insert(q.value(0).toLongLong(), q.value(1).toString());
        }
    }
};

int compareText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive);
}

/// Due order: due date (none first), due hours, component number.
bool dueOrder(const FoundJob& a, const FoundJob& b) {
    // A missing due date sorts before any date. For example, (invalid, 2026-01-05) puts the
    // invalid one first.
    if (a.dueDate != b.dueDate)
        return !a.dueDate.isValid() || (b.dueDate.isValid() && a.dueDate < b.dueDate);
    if (a.dueTime != b.dueTime)
        return !a.dueTime.isValid() || (b.dueTime.isValid() && a.dueTime < b.dueTime);
    if (a.dueHours != b.dueHours)
        return a.dueHours < b.dueHours;
    if (const int c = compareText(a.component, b.component))
        return c < 0;
    // The id breaks every remaining tie, so two distinct jobs never compare equal and the sort is
    // repeatable.
    return a.id < b.id;
}

/// Component order: component number, then due date (none first), due hours.
bool componentOrder(const FoundJob& a, const FoundJob& b) {
    if (const int c = compareText(a.component, b.component))
        return c < 0;
    return dueOrder(a, b);
}

/// The filter part: type and department of the job, the range on the main number of `range`.
QString filterSql(const JobFilter& f, const QString& job, const QString& range,
                  QVariantList& values) {
    // Each condition's values are appended in the same order as its placeholders. The main-number
    // range is used only when both ends are given; one end alone is ignored.
    QStringList parts;
    if (f.jobTypeId) {
        parts << QStringLiteral("(%1.JobTypeId = ?)").arg(job);
        values << *f.jobTypeId;
    }
    if (f.departmentId) {
        parts << QStringLiteral("(%1.DepartmentId = ?)").arg(job);
        values << *f.departmentId;
    }
    if (f.mainFrom && f.mainTo) {
        parts << QStringLiteral("((%1.CompNr >= ?) AND (%1.CompNr <= ?))").arg(range);
        values << *f.mainFrom << *f.mainTo;
    }
    return parts.join(QStringLiteral(" AND "));
}

QString where(const QString& expiry, const QString& filter) {
    // The expiry is wrapped in parentheses because it holds OR. Without them, the AND filter would
    // bind only to the last OR branch.
    return filter.isEmpty() ? QStringLiteral("(%1)").arg(expiry)
                            : QStringLiteral("(%1) AND (%2)").arg(expiry, filter);
}

FoundJob readJob(const QSqlQuery& q, const Names& names) {
    FoundJob j;
    j.id = q.value(0).toLongLong();
    j.component = q.value(1).toString();
    j.mainNumber = q.value(2).toLongLong();
    j.name = q.value(3).toString();
    j.type = names.jobTypes.value(q.value(4).toLongLong());
    j.department = names.departments.value(q.value(5).toLongLong());
    j.dateJob = q.value(6).toInt() != 0;
    const QVariant due = q.value(7);
    j.dueDate = dateFrom(due);
    const QString text = due.toString();
    // The time of day is taken from characters 11–18 of a text such as "2026-12-13 08:30:00".
    // Shorter text, such as a plain date, leaves dueTime invalid.
    if (text.size() >= 19)
        j.dueTime = QTime::fromString(text.mid(11, 8), QStringLiteral("HH:mm:ss"));
    j.dueHours = q.value(8).toInt();
    j.runningHourEntry = q.value(9).toString();
    // A job with no Gangtimer reading gets a NULL Reading, which gives 0 here.
    j.currentHours = q.value(10).toLongLong();
    return j;
}

} // namespace

std::vector<FoundJob> findExpiredJobs(Database& db, const ExpiryCriteria& c,
                                      const JobFilter& filter, const QDate& today) {
    QVariantList values;
    QString expiry;
    // With c.now, date jobs are compared to today and hour jobs to the highest reading of their
    // HListGTID entry. A NULL reading makes that comparison NULL, so such hour jobs are not
    // selected.
    if (c.now) {
        expiry = kDateCondition + QStringLiteral(" OR (jobb.GangTForfall <= g.Reading AND "
                                                 "jobb.IsDateJob = 0 AND jobb.GangTForfall > 0 "
                                                 "AND jobb.IsDeleted = 0)");
        values << dateValue(today);
    } else {
        QStringList parts;
        if (c.date.isValid()) {
            parts << kDateCondition;
            values << dateValue(c.date);
        }
        if (c.hours) {
            parts << QStringLiteral("(jobb.GangTForfall <= ? AND jobb.IsDateJob = 0 AND "
                                    "jobb.GangTForfall > 0 AND jobb.IsDeleted = 0)");
            values << *c.hours;
        }
        // Neither a limit date nor a limit on hours was given, so the query is not run.
        if (parts.isEmpty())
            return {};
        expiry = parts.join(QStringLiteral(" OR "));
    }
    const QString f = filterSql(filter, QStringLiteral("jobb"), QStringLiteral("jobb"), values);
    const Names names(db);
    QSqlQuery q = db.query(kJobColumns + QStringLiteral("WHERE ") + where(expiry, f), values);
    std::vector<FoundJob> out;
    while (q.next())
        out.push_back(readJob(q, names));
    std::sort(out.begin(), out.end(), dueOrder);
    return out;
}

// Selects date jobs due within 60 days and hour jobs due within 1440 hours of their reading. These
// are sorted into component order and then dealt out to the pages, so each page stays in component
// order.
TaskList loadTaskList(Database& db, const JobFilter& filter, const QDateTime& now) {
    TaskList list;
    const QDate today = now.date();
    QVariantList values{dateValue(today.addDays(60))};
    const QString expiry =
        kDateCondition +
        QStringLiteral(" OR (jobb.GangTForfall <= g.Reading + 1440 AND jobb.IsDateJob = 0 AND "
                       "jobb.GangTForfall > 0 AND jobb.IsDeleted = 0)");
    const QString f = filterSql(filter, QStringLiteral("jobb"), QStringLiteral("jobb"), values);
    const Names names(db);
    QSqlQuery q = db.query(kJobColumns + QStringLiteral("WHERE ") + where(expiry, f), values);
    const QTime nowTime = now.time();
    // Due points compare as (date, time of day); a due date without a time is due at midnight.
    const auto atOrBefore = [](const FoundJob& j, const QDate& d, const QTime& t) {
        if (j.dueDate != d)
            return j.dueDate < d;
        return !j.dueTime.isValid() || j.dueTime <= t;
    };
    const QTime midnight(0, 0);
    std::vector<FoundJob> pending;
    while (q.next())
        pending.push_back(readJob(q, names));
    std::sort(pending.begin(), pending.end(), componentOrder);
    for (FoundJob& j : pending) {
        std::vector<FoundJob>* page = nullptr;
        if (j.dateJob) {
            // Example: with today 2026-01-01, a due date of 2026-02-15 is not expired, is at or
            // after 2026-02-01 and no later than 2026-03-02, so it lands on due31to60. A due date
            // of 2026-01-31 at 10:00 is after midnight of day 30, so it gets no page.
            const bool fromDay31 = j.dueDate >= today.addDays(31);
            // A date job whose due date did not parse counts as expired.
            if (!j.dueDate.isValid() || atOrBefore(j, today, nowTime))
                page = &list.expired;
            else if (fromDay31 && atOrBefore(j, today.addDays(60), midnight))
                page = &list.due31to60;
            else if (atOrBefore(j, today.addDays(30), midnight))
                page = &list.due30;
            // A due point with a time of day between day 30 and day 31 falls on no page.
        } else {
            // Example with a reading of 1000: 1000 is expired, 1500 is due30 (up to 1720), and
            // 1800 is due31to60 (1721–2440). An hour job beyond 2440 gets no page.
            const qint64 c = j.currentHours;
            if (j.dueHours <= c)
                page = &list.expired;
            else if (j.dueHours >= c + 721 && j.dueHours <= c + 1440)
                page = &list.due31to60;
            else if (j.dueHours <= c + 720)
                page = &list.due30;
        }
        if (page)
            page->push_back(std::move(j));
    }

    // The completion window runs from 30 days ago through today. It is bound before the filter
    // values, matching where(completed, hf).
    QVariantList hv{dateValue(today.addDays(-30)), dateValue(today)};
    // Type and department are filtered on the joined job j, while the main-number range is
    // filtered on the history row's own CompNr.
    const QString hf = filterSql(filter, QStringLiteral("j"), QStringLiteral("h"), hv);
    const QString completed = QStringLiteral(
        "h.DatoUFRT >= ? AND h.DatoUFRT <= ? AND h.IsDeleted = 0 AND h.IsLogItem = 0");
    QSqlQuery h = db.query(
        QStringLiteral(
            "SELECT h.ID, h.JobbID, h.UNDERCOMPN, j.JobTypeId, j.Jobbordre, j.DepartmentId, "
            "h.InfoHBleG, h.DatoUFRT FROM Historikk h LEFT OUTER JOIN Jobber j ON j.ID = h.JobbID "
            "WHERE ") +
            where(completed, hf),
        hv);
    while (h.next()) {
        CompletedItem c;
        c.historyId = h.value(0).toLongLong();
        c.jobId = h.value(1).toLongLong();
        c.component = h.value(2).toString();
        // These two job ids get a fixed type and name instead of those of the joined job.
        if (c.jobId == HistoryJobId::kUnscheduledEvent) {
            c.type = QStringLiteral("SRP");
            c.name = unscheduledEventName();
        } else if (c.jobId == HistoryJobId::kRunningHourChange) {
            c.type = QStringLiteral("CRH");
            c.name = QStringLiteral("Change in runnning hour mainlist");
        } else {
            c.type = names.jobTypes.value(h.value(3).toLongLong());
            c.name = h.value(4).toString();
        }
        c.department = names.departments.value(h.value(5).toLongLong());
        c.whatWasDone = h.value(6).toString();
        c.dateCompleted = dateFrom(h.value(7));
        list.completed30.push_back(std::move(c));
    }
    // Component number, then the newest first.
    std::sort(list.completed30.begin(), list.completed30.end(),
              [](const CompletedItem& a, const CompletedItem& b) {
                  // Rows sort by component, then the newest completion date first, then the higher
                  // history id first when dates are equal.
                  if (const int c = compareText(a.component, b.component))
                      return c < 0;
                  if (a.dateCompleted != b.dateCompleted)
                      return a.dateCompleted > b.dateCompleted;
                  return a.historyId > b.historyId;
              });
    return list;
}

} // namespace tidewell
