#include "JobStore.h"

#include "core/db/Database.h"
#include "core/model/TLogHelper.h"

#include <QSqlQuery>

namespace tidewell {

bool JobStore::deleteJob(qint64 jobId, const QString& initials, const QDate& today) {
    Transaction t(db_);
    QSqlQuery q = db_.query(
        QStringLiteral("SELECT UNDERCOMPN, Jobbordre, CompNr FROM Jobber WHERE ID = ?"), {jobId});
    if (!q.next())
        return false;
    const QString component = q.value(0).toString();
    const QString name = q.value(1).toString();
    const QString main = q.value(2).toString();
    db_.exec(QStringLiteral("UPDATE Jobber SET IsDeleted = 1 WHERE ID = ?"), {jobId});
    db_.exec(QStringLiteral("DELETE FROM JobSpareConsume WHERE JobId = ?"), {jobId});
    db_.exec(QStringLiteral("UPDATE Historikk SET IsDeleted = 1 WHERE JobbID = ?"), {jobId});
    insertLogItem(db_, {component, QStringLiteral("Deleted job '") + name + QLatin1Char('\''),
                        initials, QString(), main, QString(), QString::number(jobId), today});
    t.commit();
    return true;
}

} // namespace tidewell
