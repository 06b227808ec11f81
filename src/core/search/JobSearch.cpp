#include "JobSearch.h"

#include "core/db/Database.h"
#include "core/db/SqlValues.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

namespace tidewell {

namespace {

// A date job: due on or before the limit date. A due date with a time of day lies after the
// start of its day, as it always has.
const QString kDateCondition = QStringLiteral(
    "(jobb.ForfDato <= ? AND coalesce(jobb.GangTForfall, 0) = 0 AND jobb.IsDateJob = 1 AND jobb.IsDeleted = 0)");

const QString kJobColumns = QStringLiteral(
    "SELECT jobb.ID, jobb.UNDERCOMPN, jobb.CompNr, jobb.Jobbordre, (SELECT Name FROM JobTypes WHERE ID = jobb.JobTypeId), "
    "(SELECT Name FROM Departments WHERE ID = jobb.DepartmentId), jobb.IsDateJob, jobb.ForfDato, jobb.GangTForfall, "
    "jobb.HListGTID, (SELECT max(Idag) FROM Gangtimer gt WHERE gt.CompNr = jobb.HListGTID) FROM Jobber jobb ");

/// The filter part: type and department of the job, the range on the main number of `range`.
QString filterSql(const JobFilter& f, const QString& job, const QString& range, QVariantList& values) {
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
    return filter.isEmpty() ? QStringLiteral("(%1)").arg(expiry) : QStringLiteral("(%1) AND (%2)").arg(expiry, filter);
}

FoundJob readJob(const QSqlQuery& q) {
    FoundJob j;
    j.id = q.value(0).toLongLong();
    j.component = q.value(1).toString();
    j.mainNumber = q.value(2).toLongLong();
    j.name = q.value(3).toString();
    j.type = q.value(4).toString();
    j.department = q.value(5).toString();
    j.dateJob = q.value(6).toInt() != 0;
    const QString due = q.value(7).toString();
    j.due = due.size() > 10 ? QDateTime::fromString(due.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                            : QDateTime(dateFrom(q.value(7)), QTime(0, 0));
    j.dueHours = q.value(8).toInt();
    j.runningHourEntry = q.value(9).toString();
    j.currentHours = q.value(10).toLongLong();
    return j;
}

} // namespace

std::vector<FoundJob> findExpiredJobs(Database& db, const ExpiryCriteria& c, const JobFilter& filter, const QDate& today) {
    QVariantList values;
    QString expiry;
    if (c.now) {
        expiry = kDateCondition + QStringLiteral(
                                      " OR (jobb.GangTForfall <= (SELECT max(Idag) FROM Gangtimer gt WHERE gt.CompNr = "
                                      "jobb.HListGTID) AND jobb.IsDateJob = 0 AND jobb.GangTForfall > 0 AND jobb.IsDeleted = 0)");
        values << dateValue(today);
    } else {
        QStringList parts;
        if (c.date.isValid()) {
            parts << kDateCondition;
            values << dateValue(c.date);
        }
        if (c.hours) {
            parts << QStringLiteral("(jobb.GangTForfall <= ? AND jobb.IsDateJob = 0 AND jobb.GangTForfall > 0 AND jobb.IsDeleted = 0)");
            values << *c.hours;
        }
        if (parts.isEmpty())
            return {};
        expiry = parts.join(QStringLiteral(" OR "));
    }
    const QString f = filterSql(filter, QStringLiteral("jobb"), QStringLiteral("jobb"), values);
    QSqlQuery q = db.query(kJobColumns + QStringLiteral("WHERE ") + where(expiry, f) +
                               QStringLiteral(" ORDER BY jobb.ForfDato, jobb.GangTForfall, jobb.UNDERCOMPN, jobb.ID"),
                           values);
    std::vector<FoundJob> out;
    while (q.next())
        out.push_back(readJob(q));
    return out;
}

TaskList loadTaskList(Database& db, const JobFilter& filter, const QDateTime& now) {
    TaskList list;
    const QDate today = now.date();
    QVariantList values{dateValue(today.addDays(60))};
    const QString expiry = kDateCondition + QStringLiteral(
                                                " OR (jobb.GangTForfall <= (SELECT max(Idag) + 1440 FROM Gangtimer gt WHERE "
                                                "gt.CompNr = jobb.HListGTID) AND jobb.IsDateJob = 0 AND jobb.GangTForfall > 0 "
                                                "AND jobb.IsDeleted = 0)");
    const QString f = filterSql(filter, QStringLiteral("jobb"), QStringLiteral("jobb"), values);
    QSqlQuery q = db.query(kJobColumns + QStringLiteral("WHERE ") + where(expiry, f) +
                               QStringLiteral(" ORDER BY jobb.UNDERCOMPN, jobb.ForfDato, jobb.GangTForfall, jobb.ID"),
                           values);
    const QDateTime midnight(today, QTime(0, 0));
    while (q.next()) {
        const FoundJob j = readJob(q);
        if (j.dateJob) {
            if (now >= j.due)
                list.expired.push_back(j);
            else if (j.due >= midnight.addDays(31) && j.due <= midnight.addDays(60))
                list.due31to60.push_back(j);
            else if (j.due <= midnight.addDays(30))
                list.due30.push_back(j);
            // A due point with a time of day between day 30 and day 31 falls on no page.
        } else {
            const qint64 c = j.currentHours;
            if (j.dueHours <= c)
                list.expired.push_back(j);
            else if (j.dueHours >= c + 721 && j.dueHours <= c + 1440)
                list.due31to60.push_back(j);
            else if (j.dueHours <= c + 720)
                list.due30.push_back(j);
        }
    }

    QVariantList hv{dateValue(today.addDays(-30)), dateValue(today)};
    const QString hf = filterSql(filter, QStringLiteral("j"), QStringLiteral("h"), hv);
    const QString completed = QStringLiteral("h.DatoUFRT >= ? AND h.DatoUFRT <= ? AND h.IsDeleted = 0 AND h.IsLogItem = 0");
    QSqlQuery h = db.query(
        QStringLiteral("SELECT h.ID, h.JobbID, h.UNDERCOMPN, (SELECT Name FROM JobTypes WHERE ID = j.JobTypeId), j.Jobbordre, "
                       "(SELECT Name FROM Departments WHERE ID = j.DepartmentId), h.InfoHBleG, h.DatoUFRT FROM Historikk h "
                       "LEFT OUTER JOIN Jobber j ON j.ID = h.JobbID WHERE ") +
            where(completed, hf) + QStringLiteral(" ORDER BY h.UNDERCOMPN ASC, h.DatoUFRT DESC, h.ID DESC"),
        hv);
    while (h.next()) {
        CompletedItem c;
        c.historyId = h.value(0).toLongLong();
        c.jobId = h.value(1).toLongLong();
        c.component = h.value(2).toString();
        if (c.jobId == -1) {
            c.type = QStringLiteral("SRP");
            c.name = QStringLiteral("Unscheduled event (service report)");
        } else if (c.jobId == -2) {
            c.type = QStringLiteral("CRH");
            c.name = QStringLiteral("Change in runnning hour mainlist");
        } else {
            c.type = h.value(3).toString();
            c.name = h.value(4).toString();
        }
        c.department = h.value(5).toString();
        c.whatWasDone = h.value(6).toString();
        c.dateCompleted = dateFrom(h.value(7));
        list.completed30.push_back(c);
    }
    return list;
}

} // namespace tidewell
