/*
 * Reads and writes one row of Jobber as a JobRecord and keeps the tables that belong to a job in
 * step with it. Each write method opens a Transaction on the shared Database, runs its statements
 * and commits last. The job row, its JobSpareConsume rows and any log entries from insertLogItem
 * therefore go in together. load maps the columns back into a JobRecord, rows marked deleted
 * included.
 */
#include "JobStore.h"

#include "core/db/Database.h"
#include "core/db/SqlValues.h"
#include "core/model/TLogHelper.h"

#include <QSqlQuery>

namespace tidewell {

// The value indices below follow the column order of this SELECT, so a column added or moved here
// must be renumbered there. There is no IsDeleted filter: a deleted job still loads, with deleted
// set.
std::optional<JobRecord> JobStore::load(qint64 jobId) {
    QSqlQuery q = db_.query(
        QStringLiteral(
            "SELECT ID, CompNr, UNDERCOMPN, Jobbordre, Jobbdescr, JobTypeId, DepartmentId, "
            "IsDateJob, "
            "ForfDato, IntrvDato, AarMnd, IntrvGangTimer, GangTForfall, HListGTID, SUtstDato, "
            "Myndighet, JobCreatedDate, IsDeleted FROM Jobber WHERE ID = ?"),
        {jobId});
    if (!q.next())
        return std::nullopt;
    JobRecord j;
    j.id = q.value(0).toLongLong();
    j.mainNumber = q.value(1).toLongLong();
    j.componentNumber = q.value(2).toString();
    j.name = q.value(3).toString();
    j.description = q.value(4).toString();
    j.jobTypeId = optionalFrom<qint64>(q.value(5));
    j.departmentId = optionalFrom<qint64>(q.value(6));
    j.isDateJob = q.value(7).toInt() != 0;
    j.dueDate = dateFrom(q.value(8));
    j.dateInterval = optionalFrom<int>(q.value(9));
    j.unit = q.value(10).toString();
    j.hourInterval = optionalFrom<int>(q.value(11));
    j.dueHours = optionalFrom<int>(q.value(12));
    j.runningHourEntry = q.value(13).toString();
    j.certificateIssued = dateFrom(q.value(14));
    j.authority = q.value(15).toString();
    j.created = dateFrom(q.value(16));
    j.deleted = q.value(17).toInt() != 0;
    return j;
}

qint64 JobStore::insert(const JobRecord& j, const std::vector<PendingSpare>& spares) {
    Transaction t(db_);
    // Sixteen placeholders are bound in the same order as the column list; ID and IsDeleted are
    // not named.
    db_.exec(QStringLiteral("INSERT INTO Jobber (JobCreatedDate, HListGTID, CompNr, UNDERCOMPN, "
                            "IsDateJob, JobTypeId, "
                            "Jobbordre, Jobbdescr, IntrvGangTimer, GangTForfall, ForfDato, "
                            "IntrvDato, DepartmentId, "
                            "AarMnd, SUtstDato, Myndighet) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                            "?, ?, ?, ?, ?, ?)"),
             {dateValue(j.created), j.runningHourEntry, j.mainNumber, j.componentNumber,
              j.isDateJob ? 1 : 0, optionalValue(j.jobTypeId), j.name, j.description,
              optionalValue(j.hourInterval), optionalValue(j.dueHours), dateValue(j.dueDate),
              optionalValue(j.dateInterval), optionalValue(j.departmentId), j.unit,
              dateValue(j.certificateIssued), textOrNull(j.authority)});
    // The new id is read right after the job insert and before the spare inserts, which need it as
    // their JobId.
    const qint64 id = db_.lastInsertId();
    for (const PendingSpare& s : spares)
        db_.exec(
            QStringLiteral("INSERT INTO JobSpareConsume (JobId, SpareId, Amount) VALUES (?, ?, ?)"),
            {id, s.spareId, s.amount});
    t.commit();
    return id;
}

void JobStore::update(const JobRecord& j, const std::vector<LogItem>& changeLog) {
    Transaction t(db_);
    // coalesce keeps the stored IntrvGangTimer, GangTForfall, SUtstDato and Myndighet when the
    // bound value is NULL. Every other column takes what is bound, so the due date and date
    // interval are written even for a running-hour job. JobCreatedDate is not touched.
    db_.exec(
        QStringLiteral(
            "UPDATE Jobber SET HListGTID = ?, CompNr = ?, UNDERCOMPN = ?, IsDateJob = ?, JobTypeId "
            "= ?, "
            "Jobbordre = ?, Jobbdescr = ?, IntrvGangTimer = coalesce(?, IntrvGangTimer), "
            "GangTForfall = coalesce(?, GangTForfall), ForfDato = ?, IntrvDato = ?, DepartmentId = "
            "?, "
            "AarMnd = ?, SUtstDato = coalesce(?, SUtstDato), Myndighet = coalesce(?, Myndighet) "
            "WHERE ID = ?"),
        {j.runningHourEntry, j.mainNumber, j.componentNumber, j.isDateJob ? 1 : 0,
         optionalValue(j.jobTypeId), j.name, j.description, optionalValue(j.hourInterval),
         optionalValue(j.dueHours), dateValue(j.dueDate), optionalValue(j.dateInterval),
         optionalValue(j.departmentId), j.unit, dateValue(j.certificateIssued),
         textOrNull(j.authority), j.id});
    // The entries go in before commit, so an entry that fails leaves the edit unsaved as well.
    for (const LogItem& item : changeLog)
        insertLogItem(db_, item);
    t.commit();
}

void JobStore::postpone(qint64 jobId, const JobSchedule& newDue, const LogItem& log) {
    Transaction t(db_);
    // Only the due point of the job's kind moves, ForfDato for a date job and GangTForfall
    // otherwise; the other one keeps its stored value.
    if (newDue.isDateJob)
        db_.exec(QStringLiteral("UPDATE Jobber SET ForfDato = ? WHERE ID = ?"),
                 {dateValue(newDue.dueDate), jobId});
    else
        db_.exec(QStringLiteral("UPDATE Jobber SET GangTForfall = ? WHERE ID = ?"),
                 {newDue.dueHours, jobId});
    insertLogItem(db_, log);
    t.commit();
}

bool JobStore::deleteJob(qint64 jobId, const QString& initials, const QDate& today) {
    Transaction t(db_);
    // The name and numbers are read first because the log entry is written after the row is marked
    // deleted and needs them.
    QSqlQuery q = db_.query(
        QStringLiteral("SELECT UNDERCOMPN, Jobbordre, CompNr FROM Jobber WHERE ID = ?"), {jobId});
    if (!q.next())
        return false;
    const QString component = q.value(0).toString();
    const QString name = q.value(1).toString();
    const qint64 main = q.value(2).toLongLong();
    // Job and history rows are only marked IsDeleted = 1, while the spare-list rows are removed
    // outright.
    db_.exec(QStringLiteral("UPDATE Jobber SET IsDeleted = 1 WHERE ID = ?"), {jobId});
    db_.exec(QStringLiteral("DELETE FROM JobSpareConsume WHERE JobId = ?"), {jobId});
    db_.exec(QStringLiteral("UPDATE Historikk SET IsDeleted = 1 WHERE JobbID = ?"), {jobId});
    // The entry carries no due date or due hours, unlike a postponement entry.
    insertLogItem(db_, {component, QStringLiteral("Deleted job '") + name + QLatin1Char('\''),
                        initials, QDate(), main, std::nullopt, jobId, today});
    t.commit();
    return true;
}

} // namespace tidewell
