#pragma once

#include "core/common/ComponentNumber.h"
#include "core/db/Database.h"
#include "core/db/SqlValues.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <initializer_list>

namespace tidewell::test {

/// Fills a register in a few fluent calls:
///
///     RegisterBuilder(db).main(101, "Main engine").sub("101.01", "Turbo")
///         .dateJob("101.01", "Change oil", QDate(2027, 1, 1), 6).type(1)
///         .counter("101", 12000).hourJob("101", "Overhaul", 16000, 8000)
///         .history("101.01", QDate(2026, 12, 1), "Oil changed").deleted();
///
/// Each call writes its row at once; the modifiers after it (`deleted`, `type`, …) change the
/// row written last, and `id()` is that row's id. Rows are written as the program stores them,
/// with nothing checked, so a test can also set up what only an older or damaged register holds.
class RegisterBuilder {
public:
    explicit RegisterBuilder(Database& db) : db_(db) {}

    RegisterBuilder& main(qint64 number, const QString& name) {
        db_.exec(QStringLiteral("INSERT INTO HovedComp (CompNr, Navnet) VALUES (?, ?)"),
                 {number, name});
        return wrote(QStringLiteral("HovedComp"), QStringLiteral("CompNr"), number);
    }
    /// A sub component under the number its own number ends below ("101.01.02" under "101.01").
    RegisterBuilder& sub(const QString& number, const QString& name) {
        db_.exec(QStringLiteral("INSERT INTO UnderComp (CompNr, UnderKompNr, Teksten, "
                                "ParentNodeNr) VALUES (?, ?, ?, ?)"),
                 {mainOf(number), number, name, number.left(number.lastIndexOf(QLatin1Char('.')))});
        return wrote(QStringLiteral("UnderComp"));
    }
    /// A job due on `due`, every `interval` `unit` ("Mnds", "Weeks", "Days", "Years").
    RegisterBuilder& dateJob(const QString& component, const QString& name, const QDate& due,
                             int interval = 1, const QString& unit = QStringLiteral("Mnds")) {
        db_.exec(QStringLiteral("INSERT INTO Jobber (CompNr, UNDERCOMPN, Jobbordre, IsDateJob, "
                                "ForfDato, IntrvDato, AarMnd, HListGTID) "
                                "VALUES (?, ?, ?, 1, ?, ?, ?, '0')"),
                 {mainOf(component), component, name, dateValue(due), interval, unit});
        return wrote(QStringLiteral("Jobber"));
    }
    /// A job due at `dueHours` on the running hours of `counter` (the component's main number
    /// when not given), every `interval` hours.
    RegisterBuilder& hourJob(const QString& component, const QString& name, qint64 dueHours,
                             int interval = 1000, const QString& counter = {}) {
        db_.exec(QStringLiteral("INSERT INTO Jobber (CompNr, UNDERCOMPN, Jobbordre, IsDateJob, "
                                "GangTForfall, IntrvGangTimer, HListGTID) "
                                "VALUES (?, ?, ?, 0, ?, ?, ?)"),
                 {mainOf(component), component, name, dueHours, interval,
                  counter.isEmpty() ? QString::number(mainOf(component)) : counter});
        return wrote(QStringLiteral("Jobber"));
    }
    /// The running hours read on a component's counter.
    RegisterBuilder& counter(const QString& component, qint64 hours,
                             const QDate& changed = QDate(2026, 1, 1)) {
        db_.exec(
            QStringLiteral("INSERT INTO Gangtimer (CompNr, Idag, SistEndret) VALUES (?, ?, ?)"),
            {component, hours, dateValue(changed)});
        return wrote(QStringLiteral("Gangtimer"), QStringLiteral("Id"));
    }
    /// A sign-out of the job written last, on its component.
    RegisterBuilder& signedOut(const QDate& date, const QString& whatWasDone,
                               const QString& by = QStringLiteral("AD")) {
        const QString component =
            db_.scalar(QStringLiteral("SELECT UNDERCOMPN FROM Jobber WHERE ID = ?"), {lastJob_})
                .toString();
        return history(component, date, whatWasDone, by, lastJob_);
    }
    /// A history row; `jobId` -1 is an unscheduled event, -2 a change of the running-hour list.
    RegisterBuilder& history(const QString& component, const QDate& date,
                             const QString& whatWasDone, const QString& by = QStringLiteral("AD"),
                             qint64 jobId = -1) {
        db_.exec(QStringLiteral("INSERT INTO Historikk (CompNr, UNDERCOMPN, JobbID, DatoUFRT, "
                                "HvemGJ, InfoHBleG) VALUES (?, ?, ?, ?, ?, ?)"),
                 {mainOf(component), component, jobId, dateValue(date), by, whatWasDone});
        return wrote(QStringLiteral("Historikk"));
    }
    RegisterBuilder& spare(const QString& component, const QString& name) {
        db_.exec(QStringLiteral("INSERT INTO ResDeler (UnderCompN, Navn) VALUES (?, ?)"),
                 {component, name});
        return wrote(QStringLiteral("ResDeler"));
    }
    /// A date job with only its component and name (no due date, interval or counter); `set`
    /// adds what a test needs.
    RegisterBuilder& job(const QString& component, const QString& name) {
        db_.exec(QStringLiteral("INSERT INTO Jobber (CompNr, UNDERCOMPN, Jobbordre, IsDateJob) "
                                "VALUES (?, ?, ?, 1)"),
                 {mainOf(component), component, name});
        return wrote(QStringLiteral("Jobber"));
    }
    /// `amount` of a spare on the spare list of a job.
    RegisterBuilder& jobSpare(qint64 jobId, qint64 spareId, int amount = 1) {
        db_.exec(
            QStringLiteral("INSERT INTO JobSpareConsume (JobId, SpareId, Amount) VALUES (?, ?, ?)"),
            {jobId, spareId, amount});
        return wrote(QStringLiteral("JobSpareConsume"));
    }
    /// What a sign-out took of a spare, at the price it had then.
    RegisterBuilder& spareConsumed(qint64 spareId, qint64 jobId, const QDate& date, int amount,
                                   const QVariant& unitPrice = {}) {
        db_.exec(QStringLiteral("INSERT INTO SpareConsumeLogg (SpareId, JobId, CreatedDate, "
                                "AmountConsumed, CurrentUnitPrice) VALUES (?, ?, ?, ?, ?)"),
                 {spareId, jobId, dateValue(date), amount, unitPrice});
        return wrote(QStringLiteral("SpareConsumeLogg"));
    }
    /// The specification of a component (serial number, make, notes, critical).
    RegisterBuilder& specification(const QString& component, const QString& serial = {},
                                   const QString& make = {}, const QString& misc = {},
                                   bool critical = false) {
        db_.exec(QStringLiteral("INSERT INTO Spesifikasjoner (UnderKompNr, SerieNr, Fabrikat, "
                                "DivInfo, KriftiskFSikkerhet) VALUES (?, ?, ?, ?, ?)"),
                 {component, nullIfEmpty(serial), nullIfEmpty(make), nullIfEmpty(misc),
                  critical ? 1 : 0});
        // The table has no key column of its own.
        return wrote(QStringLiteral("Spesifikasjoner"), QStringLiteral("rowid"));
    }
    /// A user with the password as stored (a hash; empty for none) and the given rights.
    RegisterBuilder& user(const QString& name, const QString& initials,
                          std::initializer_list<int> rights = {},
                          const QString& storedPassword = QString(QLatin1String(""))) {
        db_.exec(QStringLiteral("INSERT INTO UserAdm (RealName, Initials, UserName, PassWrd) "
                                "VALUES (?, ?, ?, ?)"),
                 {name, initials, name, storedPassword});
        const qint64 id = db_.lastInsertId();
        for (int right : rights)
            db_.exec(QStringLiteral("INSERT INTO UserRights (UserID, RightsID) VALUES (?, ?)"),
                     {id, right});
        return wrote(QStringLiteral("UserAdm"), QStringLiteral("ID"), id);
    }
    RegisterBuilder& supplier(const QString& name) {
        db_.exec(QStringLiteral("INSERT INTO Leverandoer (Navn) VALUES (?)"), {name});
        return wrote(QStringLiteral("Leverandoer"));
    }
    RegisterBuilder& spareCategory(const QString& name) {
        db_.exec(QStringLiteral("INSERT INTO SparesCategory (Name) VALUES (?)"), {name});
        return wrote(QStringLiteral("SparesCategory"));
    }

    /// Marks the row written last deleted.
    RegisterBuilder& deleted() { return set(QStringLiteral("IsDeleted"), 1); }
    /// Sets one column of the row written last.
    RegisterBuilder& set(const QString& column, const QVariant& value) {
        db_.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table_, column, key_),
                 {value, id_});
        return *this;
    }
    /// Marks the history row written last a log entry of the program, not work done.
    RegisterBuilder& logItem() { return set(QStringLiteral("IsLogItem"), 1); }
    RegisterBuilder& type(qint64 jobTypeId) { return set(QStringLiteral("JobTypeId"), jobTypeId); }
    RegisterBuilder& department(qint64 id) { return set(QStringLiteral("DepartmentId"), id); }
    RegisterBuilder& description(const QString& text) {
        return set(table_ == QLatin1String("ResDeler") ? QStringLiteral("DivInfo")
                                                       : QStringLiteral("Jobbdescr"),
                   text);
    }

    /// The id of the row written last (a main component's number).
    qint64 id() const { return id_; }

private:
    static QVariant nullIfEmpty(const QString& text) {
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    static qint64 mainOf(const QString& component) {
        return ComponentNumber::mainNumber(component).value_or(0);
    }
    RegisterBuilder& wrote(const QString& table, const QString& key = QStringLiteral("ID"),
                           qint64 id = 0) {
        table_ = table;
        key_ = key;
        id_ = id != 0 ? id : db_.lastInsertId();
        if (table == QLatin1String("Jobber"))
            lastJob_ = id_;
        return *this;
    }

    Database& db_;
    QString table_;
    QString key_;
    qint64 id_ = 0;
    qint64 lastJob_ = 0;
};

} // namespace tidewell::test
