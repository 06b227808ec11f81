/*
 * Keeps the Gangtimer running-hour counters and the jobs linked to them in step. Reads join each
 * counter to its component's name through kEntryColumns. add, update and remove each open a
 * Transaction, change Gangtimer, write a Historikk log row through writeLog and commit only at the
 * end. add and remove also call relinkJobs. relinkJobs walks the entries of the same main
 * component level by level and sets each matching job's HListGTID to the number that
 * TRunningHourFinder returns.
 */
#include "RunningHourList.h"

#include "TRunningHourFinder.h"
#include "core/common/ComponentNumber.h"
#include "core/db/Database.h"
#include "core/db/SqlValues.h"
#include "core/signout/HistoryJobIds.h"

#include <QSqlQuery>

namespace tidewell {

namespace {
// A number without a readable main part maps to 0.
qint64 mainPart(const QString& number) {
    return ComponentNumber::mainNumber(number).value_or(0);
}

/// An entry with the name its component has in the tree: a main number names a main
/// component, a number with a point the latest row of that sub component.
const QString kEntryColumns = QStringLiteral(
    "SELECT g.Id, g.CompNr, g.Idag, g.SistEndret, CASE WHEN g.CompNr LIKE '%.%' THEN (SELECT "
    "u.Teksten FROM UnderComp u WHERE u.UnderKompNr = g.CompNr AND u.IsDeleted = 0 ORDER BY "
    "u.ID DESC LIMIT 1) ELSE (SELECT h.Navnet FROM HovedComp h WHERE h.CompNr = CAST(g.CompNr "
    "AS INTEGER) AND h.IsDeleted = 0 LIMIT 1) END FROM Gangtimer g ");

// The column order follows kEntryColumns: id, number, hours, last changed and name; a NULL name
// from the subqueries gives an empty string.
RunningHourEntry entryFrom(const QSqlQuery& q) {
    return {q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toInt(),
            dateFrom(q.value(3)), q.value(4).toString()};
}

} // namespace

QString RunningHourEntry::numberAndName() const {
    return name.isEmpty() ? number : number + QLatin1Char(' ') + name;
}

std::vector<RunningHourEntry> RunningHourList::entries() {
    std::vector<RunningHourEntry> out;
    // Entries with the same number come out in Id order.
    QSqlQuery q = db_.query(kEntryColumns + QStringLiteral("ORDER BY g.CompNr, g.Id"));
    while (q.next())
        out.push_back(entryFrom(q));
    return out;
}

std::optional<RunningHourEntry> RunningHourList::entry(qint64 id) {
    QSqlQuery q = db_.query(kEntryColumns + QStringLiteral("WHERE g.Id = ?"), {id});
    if (!q.next())
        return std::nullopt;
    return entryFrom(q);
}

std::optional<RunningHourEntry> RunningHourList::entryByNumber(const QString& number) {
    // The whole list is read and trimmed numbers are compared in memory, so a number stored with
    // blanks still matches; the first one in list order wins.
    for (const RunningHourEntry& e : entries()) {
        if (e.number.trimmed() == number.trimmed())
            return e;
    }
    return std::nullopt;
}

RunningHourList::ReadingCheck RunningHourList::checkNewReading(const QString& typed, int current) {
    bool ok = false;
    const int hours = typed.toInt(&ok);
    if (!ok)
        return ReadingCheck::NotANumber;
    // Any number is accepted, but one typo must not roll an engine counter back unasked.
    return hours < current ? ReadingCheck::Lower : ReadingCheck::Ok;
}

int RunningHourList::level(const QString& number) {
    // Example: "101" is level 1, "101.2" is level 2 and "101.2.3" is level 3.
    return 1 + static_cast<int>(number.count(QLatin1Char('.')));
}

void RunningHourList::writeLog(const QString& number, const QString& text, const QString& realName,
                               const QDate& today) {
    // JobbID is the fixed running-hour-change id and CompNr the main part, while UNDERCOMPN keeps
    // the full number.
    db_.exec(QStringLiteral("INSERT INTO Historikk (JobbID, CompNr, UNDERCOMPN, HvemGJ, DatoUFRT, "
                            "GTUtfoert, ForvGtUtf, "
                            "IsLogItem, InfoHBleG) VALUES (?, ?, ?, ?, ?, NULL, NULL, 1, ?)"),
             {HistoryJobId::kRunningHourChange, mainPart(number), number, realName,
              dateValue(today), text});
}

qint64 RunningHourList::add(const QString& number, int hours, const QString& realName,
                            const QDate& today) {
    Transaction t(db_);
    db_.exec(QStringLiteral("INSERT INTO Gangtimer (CompNr, Idag, SistEndret) VALUES (?, ?, ?)"),
             {number, hours, dateValue(today)});
    // lastInsertId is read before relinkJobs and writeLog run further statements, because the log
    // INSERT would replace it.
    const qint64 id = db_.lastInsertId();
    relinkJobs(number);
    writeLog(number, QStringLiteral("Insert running hour mainlist at %1 hours.").arg(hours),
             realName, today);
    t.commit();
    return id;
}

void RunningHourList::update(qint64 id, int hours, const QString& realName, const QDate& today) {
    Transaction t(db_);
    // The old entry is read inside the transaction for the log text; an unknown id returns before
    // commit and writes nothing. Only the reading changes, so no job is re-linked.
    const std::optional<RunningHourEntry> old = entry(id);
    if (!old)
        return;
    db_.exec(QStringLiteral("UPDATE Gangtimer SET Idag = ?, SistEndret = ? WHERE Id = ?"),
             {hours, dateValue(today), id});
    writeLog(old->number,
             QStringLiteral("Change running hour mainlist from %1 to %2 hours.")
                 .arg(old->hours)
                 .arg(hours),
             realName, today);
    t.commit();
}

void RunningHourList::remove(qint64 id, const QString& realName, const QDate& today) {
    Transaction t(db_);
    const std::optional<RunningHourEntry> old = entry(id);
    if (!old)
        return;
    // The log row is written before the DELETE, using the number and hours held in old; relinkJobs
    // then runs after the entry is gone.
    writeLog(old->number,
             QStringLiteral("Deleted running hour mainlist at %1 hours.").arg(old->hours), realName,
             today);
    db_.exec(QStringLiteral("DELETE FROM Gangtimer WHERE Id = ?"), {id});
    relinkJobs(old->number);
    t.commit();
}

void RunningHourList::relinkJobs(const QString& number) {
    const qint64 main = mainPart(number);
    const int own = level(number);
    // The list as shown: after an add it does not hold the new number yet.
    std::vector<RunningHourEntry> list;
    for (const RunningHourEntry& e : entries()) {
        if (e.number != number)
            list.push_back(e);
    }
    // Levels 1 to 10 are walked in order, so less specific counters are re-linked before more
    // specific ones. The number itself is re-linked at its own level even after a delete, when it
    // is no longer in the list. Entries deeper than level 10 are never visited.
    for (int i = 1; i <= 10; ++i) {
        if (i == own)
            relink(number, i);
        for (const RunningHourEntry& e : list) {
            if (level(e.number) == i && mainPart(e.number) == main)
                relink(e.number, i);
        }
    }
}

void RunningHourList::relink(const QString& number, int level) {
    // Both branches overwrite HListGTID with the number the finder returns.
    const QString source = TRunningHourFinder(db_).FindSourceNumber(number);
    if (level == 1) {
        bool numeric = false;
        // A main number matches jobs already linked to it or stored under that main component; a
        // non-numeric number binds NULL, which matches no CompNr, so only the HListGTID test
        // applies.
        const qint64 main = number.toLongLong(&numeric);
        db_.exec(
            QStringLiteral("UPDATE Jobber SET HListGTID = ? WHERE HListGTID = ? OR CompNr = ?"),
            {source, number, numeric ? QVariant(main) : nullInt()});
        return;
    }
    // A sub number matches itself and whatever the escaped belowNumberPattern LIKE matches, in
    // both the link column and the job's sub component number.
    const QString below = belowNumberPattern(number);
    db_.exec(QStringLiteral("UPDATE Jobber SET HListGTID = ? WHERE HListGTID = ? OR HListGTID LIKE "
                            "? ESCAPE '\\' OR "
                            "UNDERCOMPN = ? OR UNDERCOMPN LIKE ? ESCAPE '\\'"),
             {source, number, below, number, below});
}

} // namespace tidewell
