/*
 * Reads and writes component rows in HovedComp (mains) and UnderComp (subs), and deletes a
 * component together with the rows that hang on it. The state lookups turn the IsDeleted flag of
 * one chosen row into Absent, Present or Deleted. addMain and addSub run the check and the
 * matching insert or revive in one transaction. The insert, revive and rename calls open no
 * transaction of their own, so importClassification and TreeDuplicator group them inside theirs.
 * Deletions remove spare parts, counters and specifications outright, but only flag component, job
 * and history rows.
 */
#include "ComponentStore.h"

#include "core/db/Database.h"
#include "core/db/SqlValues.h"

#include <QSqlQuery>

namespace tidewell {

namespace {
// "the number itself or a number below it"
QString numberOrBelow(const char* column) {
    // The column is named twice, giving two placeholders: the exact number, then a LIKE pattern in
    // which a backslash escapes. Callers pass the number and belowNumberPattern of it.
    return QStringLiteral("(%1 = ? OR %1 LIKE ? ESCAPE '\\')").arg(QLatin1String(column));
}
} // namespace

ComponentStore::State ComponentStore::GetMainComponentState(qint64 mainNumber) {
    // An invalid result is taken as no row, i.e. Absent. Any non-zero IsDeleted counts as Deleted.
    const QVariant deleted = db_.scalar(
        QStringLiteral("SELECT IsDeleted FROM HovedComp WHERE CompNr = ? ORDER BY rowid LIMIT 1"),
        {mainNumber});
    if (!deleted.isValid())
        return State::Absent;
    return deleted.toInt() != 0 ? State::Deleted : State::Present;
}

ComponentStore::State ComponentStore::GetSubComponentState(const QString& number) {
    // The highest ID is read here, not the first rowid as for mains. That is the same row
    // reviveSub updates, so a lookup after a revive sees Present.
    const QVariant deleted = db_.scalar(
        QStringLiteral(
            "SELECT IsDeleted FROM UnderComp WHERE UnderKompNr = ? ORDER BY ID DESC LIMIT 1"),
        {number});
    if (!deleted.isValid())
        return State::Absent;
    return deleted.toInt() != 0 ? State::Deleted : State::Present;
}

namespace {
ComponentStore::AddCheck addCheck(ComponentStore::State state) {
    // Absent falls out of the switch to New; Deleted maps to Revive.
    switch (state) {
    case ComponentStore::State::Present:
        return ComponentStore::AddCheck::Present;
    case ComponentStore::State::Deleted:
        return ComponentStore::AddCheck::Revive;
    case ComponentStore::State::Absent:
        break;
    }
    return ComponentStore::AddCheck::New;
}
} // namespace

ComponentStore::AddCheck ComponentStore::checkNewMain(qint64 mainNumber) {
    return addCheck(GetMainComponentState(mainNumber));
}

ComponentStore::AddCheck ComponentStore::checkNewSub(const QString& parentNumber,
                                                     const QString& number) {
    if (number.count(QLatin1Char('.')) != parentNumber.count(QLatin1Char('.')) + 1)
        return AddCheck::WrongDepth;
    return addCheck(GetSubComponentState(number));
}

ComponentStore::AddCheck ComponentStore::addMain(qint64 mainNumber, const QString& name) {
    // The state check and the write it decides share one transaction. Present writes nothing but
    // still commits.
    Transaction t(db_);
    const AddCheck check = checkNewMain(mainNumber);
    if (check == AddCheck::New)
        insertMain(mainNumber, name);
    else if (check == AddCheck::Revive)
        reviveMain(mainNumber, name);
    t.commit();
    return check;
}

ComponentStore::AddCheck ComponentStore::addSub(qint64 mainNumber, const QString& parentNumber,
                                                const QString& number, const QString& name) {
    Transaction t(db_);
    const AddCheck check = checkNewSub(parentNumber, number);
    if (check == AddCheck::New)
        insertSub(mainNumber, number, name, parentNumber);
    else if (check == AddCheck::Revive)
        reviveSub(number, name, parentNumber);
    t.commit();
    return check;
}

void ComponentStore::insertMain(qint64 mainNumber, const QString& name) {
    db_.exec(QStringLiteral("INSERT INTO HovedComp (CompNr, Navnet) VALUES (?, ?)"),
             {mainNumber, name});
}

void ComponentStore::reviveMain(qint64 mainNumber, const QString& name) {
    // This updates every row with the number, live ones too. On a Present main it therefore acts
    // as a rename, which importClassification relies on.
    db_.exec(QStringLiteral("UPDATE HovedComp SET IsDeleted = 0, Navnet = ? WHERE CompNr = ?"),
             {name, mainNumber});
}

void ComponentStore::insertSub(qint64 mainNumber, const QString& number, const QString& name,
                               const QString& parentNumber) {
    db_.exec(QStringLiteral("INSERT INTO UnderComp (CompNr, UnderKompNr, Teksten, ParentNodeNr) "
                            "VALUES (?, ?, ?, ?)"),
             {mainNumber, number, name, parentNumber});
}

void ComponentStore::reviveSub(const QString& number, const QString& name,
                               const QString& parentNumber) {
    // Only the max(ID) row is changed, the one GetSubComponentState reads. Older rows of the
    // number keep their flag.
    db_.exec(QStringLiteral(
                 "UPDATE UnderComp SET IsDeleted = 0, Teksten = ?, ParentNodeNr = ? WHERE ID = "
                 "(SELECT max(ID) FROM UnderComp WHERE UnderKompNr = ?)"),
             {name, parentNumber, number});
}

void ComponentStore::renameMain(qint64 mainNumber, const QString& name) {
    // Deleted rows are left alone, so renaming never revives a component.
    db_.exec(QStringLiteral("UPDATE HovedComp SET Navnet = ? WHERE CompNr = ? AND IsDeleted = 0"),
             {name, mainNumber});
}

void ComponentStore::renameSub(const QString& number, const QString& name) {
    db_.exec(
        QStringLiteral("UPDATE UnderComp SET Teksten = ? WHERE UnderKompNr = ? AND IsDeleted = 0"),
        {name, number});
}

// Number and name are joined by one blank, which GetNumberPart and GetNamePart split at. Sorting
// is textual, so "10 x" comes before "9 y".
QStringList ComponentStore::componentCaptions(Level level) {
    QSqlQuery q = db_.query(
        level == Level::Sub
            ? QStringLiteral("SELECT UnderKompNr, Teksten FROM UnderComp WHERE IsDeleted = 0")
            : QStringLiteral("SELECT CompNr, Navnet FROM HovedComp WHERE IsDeleted = 0"));
    QStringList out;
    while (q.next())
        out << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
    out.sort();
    return out;
}

void ComponentStore::deleteMainComponent(const QString& mainNumber) {
    // The number is used as text against the number-or-below columns, and as an integer against
    // CompNr of HovedComp, Jobber and Historikk. UnderComp is matched by the pattern alone, so
    // only rows below the main are flagged.
    const QString below = belowNumberPattern(mainNumber);
    const QVariant main = mainNumber.toLongLong();
    Transaction t(db_);
    db_.exec(QStringLiteral("DELETE FROM ResDeler WHERE ") + numberOrBelow("UnderCompN"),
             {mainNumber, below});
    db_.exec(QStringLiteral("DELETE FROM Gangtimer WHERE ") + numberOrBelow("CompNr"),
             {mainNumber, below});
    db_.exec(QStringLiteral("DELETE FROM Spesifikasjoner WHERE ") + numberOrBelow("UnderKompNr"),
             {mainNumber, below});
    db_.exec(QStringLiteral("UPDATE HovedComp SET IsDeleted = 1 WHERE CompNr = ?"), {main});
    // Jobs and history are matched by CompNr, so those of the main and of all its subs are
    // flagged.
    db_.exec(QStringLiteral("UPDATE Jobber SET IsDeleted = 1 WHERE CompNr = ?"), {main});
    db_.exec(
        QStringLiteral("UPDATE UnderComp SET IsDeleted = 1 WHERE UnderKompNr LIKE ? ESCAPE '\\'"),
        {below});
    db_.exec(QStringLiteral("UPDATE Historikk SET IsDeleted = 1 WHERE CompNr = ?"), {main});
    t.commit();
}

void ComponentStore::deleteSubComponent(const QString& number) {
    // The same two values serve every statement. Jobs and history go by UNDERCOMPN, so only rows
    // of this sub and its descendants are flagged and the rest of the main is kept.
    const QVariantList values{number, belowNumberPattern(number)};
    Transaction t(db_);
    db_.exec(QStringLiteral("DELETE FROM ResDeler WHERE ") + numberOrBelow("UnderCompN"), values);
    db_.exec(QStringLiteral("DELETE FROM Gangtimer WHERE ") + numberOrBelow("CompNr"), values);
    db_.exec(QStringLiteral("DELETE FROM Spesifikasjoner WHERE ") + numberOrBelow("UnderKompNr"),
             values);
    db_.exec(QStringLiteral("UPDATE UnderComp SET IsDeleted = 1 WHERE ") +
                 numberOrBelow("UnderKompNr"),
             values);
    db_.exec(QStringLiteral("UPDATE Jobber SET IsDeleted = 1 WHERE ") + numberOrBelow("UNDERCOMPN"),
             values);
    db_.exec(QStringLiteral("UPDATE Historikk SET IsDeleted = 1 WHERE ") +
                 numberOrBelow("UNDERCOMPN"),
             values);
    t.commit();
}

} // namespace tidewell
