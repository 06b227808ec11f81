/*
 * Keeps the spare parts a job consumes as JobSpareConsume rows, loads them in two shapes, and at
 * sign-out logs the consumption and lowers stock. ConsumeJobSpares writes the log rows and then
 * the stock updates in one transaction, and records which step failed so failureMessage can tell
 * the user.
 */
#include "TDbUpdateHelper.h"

#include "core/common/AppSettings.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/SqlValues.h"

#include <QSqlQuery>
#include <cmath>

namespace tidewell {

// These edits open no transaction of their own; they join whatever the caller has open.
void TDbUpdateHelper::AddJobSpareConsume(Database& db, int units, qint64 spareId, qint64 jobId) {
    db.exec(QStringLiteral("INSERT INTO JobSpareConsume (JobId, SpareId, Amount) VALUES (?, ?, ?)"),
            {jobId, spareId, units});
}

void TDbUpdateHelper::ChangeJobSpareConsume(Database& db, int units, qint64 spareId, qint64 jobId,
                                            qint64 oldSpareId) {
    // Rows are matched by old spare id and job, so every row of this job with that spare changes.
    db.exec(QStringLiteral("UPDATE JobSpareConsume SET SpareId = ?, Amount = ? WHERE SpareId = ? "
                           "AND JobId = ?"),
            {spareId, units, oldSpareId, jobId});
}

void TDbUpdateHelper::DeleteJobSpareConsume(Database& db, qint64 rowId) {
    db.exec(QStringLiteral("DELETE FROM JobSpareConsume WHERE ID = ?"), {rowId});
}

std::vector<TSpareConsumeData> TDbUpdateHelper::LoadJobSpareRows(Database& db, qint64 jobId) {
    // Every row is kept, including those of deleted spares; a spare with no ResDeler row gives an
    // empty name.
    QSqlQuery q = db.query(
        QStringLiteral(
            "SELECT c.ID, c.SpareId, (SELECT Navn FROM ResDeler WHERE ID = c.SpareId), c.Amount "
            "FROM JobSpareConsume c WHERE c.JobId = ? ORDER BY c.ID"),
        {jobId});
    std::vector<TSpareConsumeData> out;
    while (q.next()) {
        TSpareConsumeData d;
        d.rowId = q.value(0).toLongLong();
        d.spareId = q.value(1).toLongLong();
        d.name = q.value(2).toString();
        d.amount = q.value(3).toInt();
        out.push_back(d);
    }
    return out;
}

std::vector<TSpareConsumeData> TDbUpdateHelper::LoadJobConsumption(Database& db, qint64 jobId) {
    QSqlQuery q = db.query(
        QStringLiteral("SELECT r.IsDeleted, r.Navn, r.UnitPrice, c.SpareId, c.Amount, c.ID FROM "
                       "JobSpareConsume c LEFT OUTER JOIN ResDeler r ON r.ID = c.SpareId "
                       "WHERE c.JobId = ? ORDER BY c.ID"),
        {jobId});
    std::vector<TSpareConsumeData> out;
    while (q.next()) {
        TSpareConsumeData d;
        // A spare marked deleted is skipped; a spare with no ResDeler row has a null IsDeleted,
        // reads as 0 and stays, with price 0.
        d.deleted = q.value(0).toInt() != 0;
        if (d.deleted)
            continue;
        d.name = q.value(1).toString();
        d.unitPrice = q.value(2).toDouble();
        d.spareId = q.value(3).toLongLong();
        d.amount = q.value(4).toInt();
        d.rowId = q.value(5).toLongLong();
        // Only priced spares are ticked for consumption by default.
        d.consume = d.unitPrice > 0;
        out.push_back(d);
    }
    return out;
}

void TDbUpdateHelper::WriteConsumeLog(Database& db, const std::vector<TSpareConsumeData>& list,
                                      const QDate& date, qint64 jobId) {
    for (const TSpareConsumeData& d : list) {
        // The log skips unticked and unpriced rows but still logs an amount of 0; the stock loop
        // also skips amounts of 0 or less.
        if (!d.consume || d.unitPrice <= 0)
            continue;
        // The price at this moment, to the cent, as the log has always kept it.
        const double price = std::round(d.unitPrice * 100.0) / 100.0;
        db.exec(QStringLiteral("INSERT INTO SpareConsumeLogg (JobId, SpareId, AmountConsumed, "
                               "CreatedDate, CurrentUnitPrice) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {jobId, d.spareId, d.amount, dateValue(date), price});
    }
}

std::optional<SpareConsumption::Failure>
SpareConsumption::ConsumeJobSpares(Database& db, const std::vector<TSpareConsumeData>& list,
                                   const QDate& datePerformed, qint64 jobId) {
    // step moves to Stock after the log writes, so a DbError reports the step that was running.
    Step step = Step::Log;
    try {
        Transaction t(db);
        TDbUpdateHelper::WriteConsumeLog(db, list, datePerformed, jobId);
        step = Step::Stock;
        for (const TSpareConsumeData& d : list) {
            if (!d.consume || d.unitPrice <= 0 || d.amount <= 0)
                continue;
            // Stock never goes below 0.
            db.exec(QStringLiteral("UPDATE ResDeler SET CurrentStock = CASE WHEN "
                                   "coalesce(CurrentStock, 0) < ? THEN 0 "
                                   "ELSE coalesce(CurrentStock, 0) - ? END WHERE ID = ?"),
                    {d.amount, d.amount, d.spareId});
        }
        t.commit();
    } catch (const DbError& e) {
        // The transaction is left without commit, and the failure is returned to the caller.
        return Failure{step, e.driverText()};
    }
    return std::nullopt;
}

QString SpareConsumption::failureMessage(const Failure& f) {
    // The support email from the settings is joined with a lead chosen by the failed step and the
    // driver text.
    const QString email = AppSettings::current().supportEmail;
    const QString lead =
        f.step == Step::Stock
            ? QStringLiteral("Could not reduce stock for one or more consumed spareparts. Please "
                             "contact the software vendor at ")
            : QStringLiteral(
                  "Could not auto consume spare items. Please contact the software vendor at ");
    return lead + email + QStringLiteral(", and report the issue. Error message: ") + f.error;
}

} // namespace tidewell
