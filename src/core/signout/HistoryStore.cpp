/*
 * Writes unscheduled events into the history table and reads one history row back, joined to its
 * job, as the display strings of the history item window. An unscheduled event is stored with the
 * JobbID marker kUnscheduledEvent, so it belongs to no job; historyItem turns that marker and
 * kRunningHourChange into fixed job names. The left outer join keeps rows whose JobbID matches no
 * job, such as the negative markers, and their job columns then come back null.
 */
#include "HistoryStore.h"

#include "HistoryJobIds.h"
#include "core/common/AppLocale.h"
#include "core/common/ComponentNumber.h"
#include "core/db/Database.h"
#include "core/db/SqlValues.h"

#include <QSqlQuery>

namespace tidewell {

void HistoryStore::insertUnscheduledEvent(const QString& component,
                                          std::optional<int> hoursPerformed,
                                          const QString& performedBy, const QDate& date,
                                          const QString& description) {
    // ForvGtUtf is NULL because an event has no due point; CompNr is the main number parsed from
    // the component, or 0 when none parses.
    db_.exec(QStringLiteral("INSERT INTO Historikk (CompNr, GTUtfoert, ForvGtUtf, UNDERCOMPN, "
                            "HvemGJ, DatoUFRT, InfoHBleG, "
                            "JobbID) VALUES (?, ?, NULL, ?, ?, ?, ?, ?)"),
             {ComponentNumber::mainNumber(component).value_or(0), optionalValue(hoursPerformed),
              component, performedBy, dateValue(date), description,
              HistoryJobId::kUnscheduledEvent});
}

std::optional<HistoryItemView> HistoryStore::historyItem(qint64 historyId) {
    // The columns are read by position below: 0 to 7 from the history row, 8 is the joined job's
    // ID, and 9 to 16 are job columns, with the two subselects giving the department and job type
    // names.
    QSqlQuery q = db_.query(QStringLiteral("SELECT h.JobbID, h.UNDERCOMPN, h.DatoUFRT, "
                                           "h.GTUtfoert, h.HvemGJ, h.InfoHBleG, h.ForvDtoUtf, "
                                           "h.ForvGtUtf, j.ID, j.Jobbordre, (SELECT Name FROM "
                                           "Departments WHERE ID = j.DepartmentId), "
                                           "(SELECT Name FROM JobTypes WHERE ID = j.JobTypeId), "
                                           "j.ForfDato, j.GangTForfall, j.IntrvDato, "
                                           "j.AarMnd, j.IntrvGangTimer FROM Historikk h LEFT OUTER "
                                           "JOIN Jobber j ON j.ID = h.JobbID "
                                           "WHERE h.ID = ?"),
                            {historyId});
    // An unknown history id gives nullopt.
    if (!q.next())
        return std::nullopt;
    // Blank or whitespace-only text shows as "-"; whatWasDone skips this and is kept as stored,
    // even when empty.
    const auto orDash = [](const QString& s) {
        return s.trimmed().isEmpty() ? QStringLiteral("-") : s;
    };
    HistoryItemView v;
    v.jobId = q.value(0).toLongLong();
    v.component = orDash(q.value(1).toString());
    v.dateCompleted = orDash(AppLocale::dateToText(dateFrom(q.value(2))));
    v.hoursCompleted = orDash(q.value(3).toString());
    v.performedBy = orDash(q.value(4).toString());
    v.whatWasDone = q.value(5).toString();
    v.dateExpired = orDash(AppLocale::dateToText(dateFrom(q.value(6))));
    v.hoursExpired = orDash(q.value(7).toString());
    // The negative markers join no job, so they take fixed names; any other id shows the job's
    // Jobbordre text.
    if (v.jobId == HistoryJobId::kUnscheduledEvent)
        v.jobName = unscheduledEventName();
    else if (v.jobId == HistoryJobId::kRunningHourChange)
        v.jobName = QStringLiteral("Change in runnning hour mainlist");
    else
        v.jobName = orDash(q.value(9).toString());
    // A null j.ID means no job row matched, so the due point and interval fields stay "-".
    const bool hasJob = !q.value(8).isNull();
    v.department = orDash(q.value(10).toString());
    v.jobType = orDash(q.value(11).toString());
    v.nextDate = orDash(AppLocale::dateToText(dateFrom(q.value(12))));
    v.nextHours = v.dateInterval = v.hoursInterval = QStringLiteral("-");
    if (hasJob) {
        // GangTForfall below 1 is read as a date job: the interval shows as count and unit only
        // when the count is positive, e.g. 6 and "Mnds" give "6 Mnds". Otherwise the job's due
        // hours and hour interval are shown.
        if (q.value(13).toInt() < 1) {
            if (q.value(14).toInt() > 0)
                v.dateInterval = q.value(14).toString() + QLatin1Char(' ') + q.value(15).toString();
        } else {
            v.nextHours = q.value(13).toString();
            v.hoursInterval = orDash(q.value(16).toString());
        }
    }
    return v;
}

} // namespace tidewell
