#include "ReportRows.h"

#include "core/common/AppLocale.h"
#include "core/db/SqlValues.h"

namespace tidewell {

void QueryBandSource::restart() {
    query_.reset();
    reset();
    query_ = db_.query(sql_, values_);
}

bool QueryBandSource::produce() {
    if (!query_)
        return false;
    if (!query_->next()) {
        query_.reset(); // the statement is done with
        finish();
        return false;
    }
    row(*query_);
    return true;
}

namespace reporttext {

QString yesNo(const QVariant& flag) {
    return flag.toInt() != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString date(const QVariant& stored) {
    return AppLocale::dateToText(dateFrom(stored));
}

QString dateTime(const QVariant& stored) {
    const QString text = date(stored);
    const QString raw = stored.toString();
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
    return QStringList{number(count), unit.toString()}.join(QLatin1Char(' ')).trimmed();
}

QString componentName(const QString& subName, const QString& mainName) {
    return subName.isEmpty() ? mainName : subName;
}

} // namespace reporttext

bool isWholeNumber(const QString& text) {
    bool ok = false;
    text.trimmed().toLongLong(&ok);
    return ok;
}

QVariant atMidnight(const QDate& date) {
    return date.isValid() ? QVariant(date.toString(Qt::ISODate) + QStringLiteral(" 00:00:00"))
                          : QVariant(QMetaType(QMetaType::QString));
}

} // namespace tidewell
