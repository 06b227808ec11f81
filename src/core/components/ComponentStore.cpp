#include "ComponentStore.h"

#include "core/db/Database.h"
#include "core/db/SqlValues.h"

namespace tidewell {

namespace {
// "the number itself or a number below it"
QString numberOrBelow(const char* column) {
    return QStringLiteral("(%1 = ? OR %1 LIKE ? ESCAPE '\\')").arg(QLatin1String(column));
}
} // namespace

void ComponentStore::deleteMainComponent(const QString& mainNumber) {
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
    db_.exec(QStringLiteral("UPDATE Jobber SET IsDeleted = 1 WHERE CompNr = ?"), {main});
    db_.exec(
        QStringLiteral("UPDATE UnderComp SET IsDeleted = 1 WHERE UnderKompNr LIKE ? ESCAPE '\\'"),
        {below});
    db_.exec(QStringLiteral("UPDATE Historikk SET IsDeleted = 1 WHERE CompNr = ?"), {main});
    t.commit();
}

void ComponentStore::deleteSubComponent(const QString& number) {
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
