#pragma once

#include "core/db/Database.h"
#include "reports/engine/Band.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

namespace tidewell {

/// A report's bands made from the rows of one query, read as they are printed: the query runs
/// again when the report is read again, and nothing but the current group is kept.
class QueryBandSource : public QueuedBandSource {
public:
    QueryBandSource(Database& db, QString sql, QVariantList values)
        : db_(db), sql_(std::move(sql)), values_(std::move(values)) {}

protected:
    /// Group state back to the start.
    virtual void reset() {}
    /// Queues the bands of one row.
    virtual void row(const QSqlQuery& q) = 0;
    /// Queues what follows the last row: the last group footer, the summary.
    virtual void finish() {}

private:
    void restart() final;
    bool produce() final;

    Database& db_;
    QString sql_;
    QVariantList values_;
    std::optional<QSqlQuery> query_;
};

/// Whether a row's key opens a new group (numbers compared without regard to case, as the
/// register compares them); the key is remembered.
bool opensGroup(std::optional<QString>& current, const QString& key);
/// The header of a component group: its number and name, an entry of the outline.
Band componentHeader(int format, const QString& number, const QString& name);

/// Texts of the values reports print.
namespace reporttext {

/// "Yes" or "No".
QString yesNo(const QVariant& flag);
/// A stored date in the short date format; empty when there is none.
QString date(const QVariant& stored);
/// A stored date with its time of day when it has one other than midnight.
QString dateTime(const QVariant& stored);
/// A whole number; empty when null.
QString number(const QVariant& value);
/// An interval with its unit ("3 Mnds").
QString interval(const QVariant& count, const QVariant& unit);
/// The sub component's name when it has one, else the main component's.
QString componentName(const QString& subName, const QString& mainName);

} // namespace reporttext

/// Whether the trimmed text is a whole number (of main components, running hours).
bool isWholeNumber(const QString& text);

/// The upper limit of a date range: the date at midnight, matching dates stored with or without
/// a time of day.
QVariant atMidnight(const QDate& date);

} // namespace tidewell
