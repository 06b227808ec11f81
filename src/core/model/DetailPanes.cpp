/*
 * Read-only queries behind a component's detail panes, keyed by the component number or by one row
 * id. Each method turns its rows into view structs of display text: dates through AppLocale, flags
 * as Yes or No, and '-' or a bracketed placeholder where a value is missing. History can be read
 * whole with history, or in pages. historyIds gives the ordered ids, and historyPages hands them
 * to IdPages with historyRows as the loader.
 */
#include "DetailPanes.h"

#include "core/common/AppLocale.h"
#include "core/db/Database.h"
#include "core/db/SqlValues.h"
#include "core/signout/HistoryJobIds.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

namespace tidewell {

namespace {
QString yesNo(const QVariant& bit) {
    return bit.toInt() != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
}
// Only an all-blank text is replaced; other text is kept untrimmed.
QString orPlaceholder(const QString& text, const char* placeholder) {
    return text.trimmed().isEmpty() ? QString::fromLatin1(placeholder) : text;
}
} // namespace

SpecificationView DetailPanes::specification(const QString& number) {
    QSqlQuery q =
        db_.query(QStringLiteral("SELECT SerieNr, Fabrikat, KriftiskFSikkerhet, DivInfo FROM "
                                 "Spesifikasjoner WHERE UnderKompNr = ? LIMIT 1"),
                  {number});
    SpecificationView v;
    // With no specification row, every field of the view stays empty.
    if (q.next())
        v = {q.value(0).toString(), q.value(1).toString(), yesNo(q.value(2)),
             q.value(3).toString()};
    return v;
}

std::vector<JobRowView> DetailPanes::jobs(const QString& number, const QDate& today,
                                          qint64 currentHours) {
    QSqlQuery q = db_.query(
        QStringLiteral(
            "SELECT j.ID, (SELECT Name FROM JobTypes WHERE ID = j.JobTypeId), j.Jobbordre, "
            "j.IsDateJob, j.ForfDato, j.GangTForfall, j.IntrvGangTimer, j.IntrvDato, j.AarMnd "
            "FROM Jobber j WHERE j.IsDeleted = 0 AND j.UNDERCOMPN = ? ORDER BY j.ID"),
        {number});
    std::vector<JobRowView> rows;
    while (q.next()) {
        JobRowView r;
        r.id = q.value(0).toLongLong();
        r.jobType = q.value(1).toString();
        r.name = q.value(2).toString();
        const QDate due = dateFrom(q.value(4));
        // A NULL GangTForfall reads as 0 here, so it falls to the date columns.
        const qint64 dueHours = q.value(5).toLongLong();
        r.state = JobDueState({q.value(3).toInt() != 0, due, dueHours}, today, currentHours);
        // The columns follow the due hours, the state follows the kind: a date job with due
        // hours 0 shows its date; a running-hour job with due hours 0 shows a date column too.
        if (dueHours != 0) {
            r.expireDate = QStringLiteral("-");
            r.expireHours = QString::number(dueHours);
            r.interval = q.value(6).toString();
        } else {
            r.expireDate = AppLocale::dateToText(due);
            r.expireHours = QStringLiteral("-");
            // For example, IntrvDato 6 and AarMnd Mnds give "6 mnds".
            r.interval = q.value(7).toString() + QLatin1Char(' ') + q.value(8).toString().toLower();
        }
        rows.push_back(r);
    }
    return rows;
}

namespace {

// Shared by history and historyRows, which append their WHERE clause, hence the trailing blank.
// The outer join keeps history rows whose JobbID matches no job, with empty type and name.
const char* const kHistoryColumns =
    "SELECT h.ID, h.JobbID, h.InfoHBleG, h.HvemGJ, h.DatoUFRT, h.GTUtfoert, "
    "(SELECT Name FROM JobTypes WHERE ID = j.JobTypeId), j.Jobbordre, h.IsLogItem, "
    "h.IsDeleted FROM Historikk h LEFT OUTER JOIN Jobber j ON j.ID = h.JobbID ";

std::vector<HistoryRowView> readHistory(QSqlQuery& q) {
    std::vector<HistoryRowView> rows;
    while (q.next()) {
        HistoryRowView r;
        r.id = q.value(0).toLongLong();
        r.jobId = q.value(1).toLongLong();
        r.whatWasDone = q.value(2).toString();
        r.completedBy = q.value(3).toString();
        r.dateCompleted = AppLocale::dateToText(dateFrom(q.value(4)));
        const QString hours = q.value(5).toString();
        r.hoursCompleted = hours.trimmed().isEmpty() ? QStringLiteral("-") : hours;
        // Unscheduled-event rows get a fixed type and name in place of the joined job's, and are
        // shown grey like log entries.
        const bool unscheduled = r.jobId == HistoryJobId::kUnscheduledEvent;
        if (unscheduled) {
            r.jobType = QStringLiteral("SRP");
            r.jobName = unscheduledEventName();
        } else {
            r.jobType = q.value(6).toString();
            r.jobName = q.value(7).toString();
        }
        r.grey = unscheduled || q.value(8).toInt() != 0;
        r.deleted = q.value(9).toInt() != 0;
        rows.push_back(r);
    }
    return rows;
}

} // namespace

std::vector<HistoryRowView> DetailPanes::history(const QString& number) {
    QSqlQuery q = db_.query(QLatin1String(kHistoryColumns) +
                                QStringLiteral("WHERE h.UNDERCOMPN = ? ORDER BY h.DatoUFRT DESC, "
                                               "h.ID DESC"),
                            {number});
    return readHistory(q);
}

std::vector<qint64> DetailPanes::historyIds(const QString& number) {
    // The component's index gives the rows; only their date is read to order them.
    QSqlQuery q = db_.query(QStringLiteral("SELECT h.ID FROM Historikk h WHERE h.UNDERCOMPN = ? "
                                           "ORDER BY h.DatoUFRT DESC, h.ID DESC"),
                            {number});
    std::vector<qint64> ids;
    while (q.next())
        ids.push_back(q.value(0).toLongLong());
    return ids;
}

std::vector<HistoryRowView> DetailPanes::historyRows(const std::vector<qint64>& ids) {
    // An empty id list returns at once instead of sending an IN with nothing in it.
    if (ids.empty())
        return {};
    QVariantList values;
    values.reserve(static_cast<qsizetype>(ids.size()));
    for (qint64 id : ids)
        values << id;
    QStringList marks;
    // One placeholder per id: ids 7, 9 and 12 give IN (?,?,?) bound to those three values.
    marks.fill(QStringLiteral("?"), values.size());
    QSqlQuery q =
        db_.query(QLatin1String(kHistoryColumns) +
                      QStringLiteral("WHERE h.ID IN (%1)").arg(marks.join(QLatin1Char(','))),
                  values);
    return readHistory(q);
}

IdPages<HistoryRowView> DetailPanes::historyPages(const QString& number) {
    // Copied into a local so the loader captures the Database rather than this DetailPanes. Each
    // page builds a fresh DetailPanes on it, so the Database must outlive the pages. The ids are
    // read once, here.
    Database& db = db_;
    return IdPages<HistoryRowView>(historyIds(number), [&db](const std::vector<qint64>& ids) {
        return DetailPanes(db).historyRows(ids);
    });
}

std::vector<SpareRowView> DetailPanes::spareParts(const QString& number) {
    QSqlQuery q =
        db_.query(QStringLiteral(
                      "SELECT r.ID, r.Navn, r.SerieNr, (SELECT Name FROM SparesCategory WHERE ID = "
                      "r.SparesCategoryId), r.Fabrikat, r.KFSikkerhet FROM ResDeler r WHERE "
                      "r.UnderCompN = ? AND r.IsDeleted = 0 ORDER BY r.ID"),
                  {number});
    std::vector<SpareRowView> rows;
    while (q.next()) {
        rows.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                        q.value(3).toString(), q.value(4).toString(), yesNo(q.value(5))});
    }
    return rows;
}

DetailsView DetailPanes::jobDetails(qint64 jobId) {
    QSqlQuery q =
        db_.query(QStringLiteral("SELECT Jobbordre, Jobbdescr FROM Jobber WHERE ID = ?"), {jobId});
    DetailsView v;
    // A job that is not found gives an empty label and the placeholder text.
    if (q.next()) {
        v.label = q.value(0).toString();
        v.text = q.value(1).toString();
    }
    v.text = orPlaceholder(v.text, "[No job description added yet]");
    return v;
}

DetailsView DetailPanes::sparePartDetails(qint64 spareId) {
    QSqlQuery q =
        db_.query(QStringLiteral("SELECT (SELECT Navn FROM Leverandoer WHERE ID = r.SupplierId), "
                                 "r.DivInfo FROM ResDeler r WHERE r.ID = ?"),
                  {spareId});
    DetailsView v;
    if (q.next()) {
        v.label = q.value(0).toString();
        v.text = q.value(1).toString();
    }
    // The supplier label is replaced only when empty, not when blank, while the text is replaced
    // when blank.
    if (v.label.isEmpty())
        v.label = QStringLiteral("[No supplier info added yet]");
    v.text = orPlaceholder(v.text, "[No misc. info added yet]");
    return v;
}

DetailsView DetailPanes::historyDetails(qint64 historyId) {
    QSqlQuery q =
        db_.query(QStringLiteral("SELECT h.JobbID, j.Jobbordre, h.InfoHBleG FROM Historikk h LEFT "
                                 "OUTER JOIN Jobber j ON j.ID = h.JobbID WHERE h.ID = ?"),
                  {historyId});
    DetailsView v;
    if (q.next()) {
        const qint64 jobId = q.value(0).toLongLong();
        // Two reserved job ids get fixed labels in place of the joined job name.
        if (jobId == HistoryJobId::kUnscheduledEvent)
            v.label = unscheduledEventName();
        else if (jobId == HistoryJobId::kRunningHourChange)
            v.label = QStringLiteral("Change in running hour mainlist");
        else
            v.label = q.value(1).toString();
        v.text = q.value(2).toString();
    }
    v.text = orPlaceholder(v.text, "[No info found about what was done]");
    return v;
}

} // namespace tidewell
