/*
 * Loads the sign-out history of one job for display and works out how late each sign-out was.
 * loadJobHistory reads the rows, turns dates into locale text with a dash for blanks, and passes
 * the raw expected and completed values to overdueOf. overdueHeader and overdueText then label and
 * phrase the result: in days when both dates are present, and in running hours otherwise.
 */
#include "JobAnalysis.h"

#include "core/common/AppLocale.h"
#include "core/db/Database.h"
#include "core/db/SqlValues.h"

#include <QSqlQuery>

namespace tidewell {

// A day count needs both dates valid; otherwise hours are compared, and a null hour value counts
// as 0. For example, expected 8000 and completed 8030 give 30.
TOverdueInfo overdueOf(const QDate& expected, const QDate& completed, const QVariant& expectedHours,
                       const QVariant& completedHours) {
    TOverdueInfo info;
    if (expected.isValid() && completed.isValid()) {
        info.dateBased = true;
        // Positive when completed after the expected date: due on one day and done 40 days later
        // gives 40.
        info.overdue = static_cast<int>(expected.daysTo(completed));
    } else {
        info.dateBased = false;
        info.overdue = completedHours.toInt() - expectedHours.toInt();
    }
    return info;
}

QString overdueHeader(const TOverdueInfo& info) {
    return info.dateBased ? QStringLiteral("Days overdue (before completed):")
                          : QStringLiteral("Running hours overdue (before completed):");
}

// Hour results get no wording. For days, 45 gives about 1 month, 800 gives more than 2 years, -3
// notes completion before expiry, and 0 to 30 stay a bare number.
QString overdueText(const TOverdueInfo& info) {
    QString text = QString::number(info.overdue);
    if (!info.dateBased)
        return text;
    if (info.overdue >= 31 && info.overdue <= 364)
        text += QStringLiteral(" (about %1 month overdue)").arg(info.overdue / 30);
    else if (info.overdue > 365)
        text += QStringLiteral(" (more then %1 year overdue)").arg(info.overdue / 365);
    else if (info.overdue < 0)
        text += QStringLiteral(" (completed before expired)");
    return text;
}

std::vector<JobHistoryRow> loadJobHistory(Database& db, qint64 jobId, bool withLogItems) {
    // Without log items, only rows with IsLogItem 0 are read. Rows flagged deleted are returned
    // either way, with their flag set. Rows come newest completion first, with ties ordered by
    // descending ID.
    QSqlQuery q = db.query(
        QStringLiteral("SELECT ID, InfoHBleG, HvemGJ, ForvDtoUtf, DatoUFRT, ForvGtUtf, GTUtfoert, "
                       "IsLogItem, IsDeleted FROM Historikk WHERE JobbID = ? %1 "
                       "ORDER BY DatoUFRT DESC, ID DESC")
            .arg(withLogItems ? QString() : QStringLiteral("AND IsLogItem = 0")),
        {jobId});
    const auto orDash = [](const QString& s) {
        return s.trimmed().isEmpty() ? QStringLiteral("-") : s;
    };
    std::vector<JobHistoryRow> rows;
    while (q.next()) {
        JobHistoryRow r;
        r.id = q.value(0).toLongLong();
        r.whatWasDone = q.value(1).toString();
        r.completedBy = q.value(2).toString();
        const QDate expected = dateFrom(q.value(3));
        const QDate completed = dateFrom(q.value(4));
        r.expireDate = orDash(AppLocale::dateToText(expected));
        r.dateCompleted = orDash(AppLocale::dateToText(completed));
        r.expireHours = orDash(q.value(5).toString());
        r.hoursCompleted = orDash(q.value(6).toString());
        r.logItem = q.value(7).toInt() != 0;
        r.deleted = q.value(8).toInt() != 0;
        // Overdue is computed from the raw column values, not from the dashed display text.
        r.overdue = overdueOf(expected, completed, q.value(5), q.value(6));
        r.overdue.logItem = r.logItem;
        rows.push_back(r);
    }
    return rows;
}

} // namespace tidewell
