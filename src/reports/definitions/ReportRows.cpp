/*
 * Shared helpers for report definitions. QueryBandSource drives a report's bands from one query:
 * it runs the query anew at each restart and calls the subclass's reset, row and finish hooks. The
 * grouping, header and reporttext functions give every report the same group tests and printed
 * texts.
 */
#include "ReportRows.h"

#include "core/common/AppLocale.h"
#include "core/db/SqlValues.h"

namespace tidewell {

// The old query is dropped before reset() and before the new statement runs, so a reread starts
// from the first row with clean group state.
void QueryBandSource::restart() {
    query_.reset();
    reset();
    query_ = db_.query(sql_, values_);
}

bool QueryBandSource::produce() {
    if (!query_)
        return false;
    // At the end the query is dropped before finish(). Later calls then return false at the check
    // above, so finish() runs once per run.
    if (!query_->next()) {
        query_.reset(); // the statement is done with
        finish();
        return false;
    }
    row(*query_);
    return true;
}

bool opensGroup(std::optional<QString>& current, const QString& key) {
    // Example: with current "12a", the key "12A" stays in the same group, while "13" opens a new
    // one. With no current key, the first row always opens a group.
    if (current && current->compare(key, Qt::CaseInsensitive) == 0)
        return false;
    current = key;
    return true;
}

Band componentHeader(int format, const QString& number, const QString& name) {
    return Band(format, {number, name}).outlined(0, number + QLatin1Char(' ') + name);
}

namespace reporttext {

QString yesNo(const QVariant& flag) {
    return flag.toInt() != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString date(const QVariant& stored) {
    const QDate d = dateFrom(stored);
    if (!d.isValid())
        return {};
    // A report prints thousands of dates: the format is worked out once per locale. Reports
    // run on one thread.
    static QLocale locale = AppLocale::locale();
    static QString format = AppLocale::shortDateFormat();
    const QLocale current = AppLocale::locale();
    // The cached format is rebuilt only when the application's locale has changed since the last
    // call.
    if (current != locale) {
        locale = current;
        format = AppLocale::shortDateFormat();
    }
    return locale.toString(d, format);
}

QString dateTime(const QVariant& stored) {
    const QString text = date(stored);
    const QString raw = stored.toString();
    // Characters 11 to 18 hold the time of day, as in a stored text ending 14:20:00. A shorter
    // value, or one reading 00:00:00, prints the date alone.
    if (raw.size() >= 19) {
        const QTime t = QTime::fromString(raw.mid(11, 8), QStringLiteral("HH:mm:ss"));
        if (t.isValid() && t != QTime(0, 0))
            return text + QLatin1Char(' ') + t.toString(QStringLiteral("HH:mm:ss"));
    }
    return text;
}

QString number(const QVariant& value) {
    return value.isNull() ? QString() : QString::number(value.toLongLong());
}

QString interval(const QVariant& count, const QVariant& unit) {
    // Trimming drops the joining space when either part is empty: a null count with the unit Mnds
    // prints just Mnds.
    return QStringList{number(count), unit.toString()}.join(QLatin1Char(' ')).trimmed();
}

QString componentName(const QString& subName, const QString& mainName) {
    return subName.isEmpty() ? mainName : subName;
}

} // namespace reporttext

bool isWholeNumber(const QString& text) {
    bool ok = false;
    // Example: " 12 " passes, while "12.5" and an empty text fail.
    text.trimmed().toLongLong(&ok);
    return ok;
}

QVariant atMidnight(const QDate& date) {
    // An invalid date gives a null value typed as a string, rather than an invalid variant.
    return date.isValid() ? QVariant(date.toString(Qt::ISODate) + QStringLiteral(" 00:00:00"))
                          : QVariant(QMetaType(QMetaType::QString));
}

} // namespace tidewell
