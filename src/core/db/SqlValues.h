#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace tidewell {

/// How values are stored: dates as ISO-8601 text ("YYYY-MM-DD", with " HH:MM:SS" only where a
/// time of day is kept), an empty text as null.
inline QVariant dateValue(const QDate& d) {
    return d.isValid() ? QVariant(d.toString(Qt::ISODate))
                       : QVariant(QMetaType(QMetaType::QString));
}
inline QVariant dateTimeValue(const QDateTime& d) {
    return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                       : QVariant(QMetaType(QMetaType::QString));
}
/// A stored date or date-time read back as a date; invalid when null or unreadable.
inline QDate dateFrom(const QVariant& v) {
    const QString text = v.toString();
    if (text.size() < 10 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-'))
        return {};
    // Read by hand: lists of tens of thousands of rows read one date each.
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                return {};
            parts[p] = parts[p] * 10 + (c - u'0');
        }
    }
    return QDate(parts[0], parts[1], parts[2]);
}
inline QVariant textOrNull(const QString& text) {
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}
inline QVariant nullInt() {
    return QVariant(QMetaType(QMetaType::Int));
}
/// An optional value as it is bound: the value, or a null of its type.
template <typename T> QVariant optionalValue(const std::optional<T>& v) {
    return v ? QVariant::fromValue(*v) : QVariant(QMetaType::fromType<T>());
}
/// A stored value read back as an optional: none when the column is null.
template <typename T> std::optional<T> optionalFrom(const QVariant& v) {
    if (v.isNull())
        return std::nullopt;
    return v.value<T>();
}

} // namespace tidewell

namespace tidewell {

/// A LIKE pattern (with ESCAPE '\') matching the numbers below a component number: n + ".%",
/// with any % or _ in n matched literally.
inline QString belowNumberPattern(const QString& number) {
    QString escaped = number;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return escaped + QStringLiteral(".%");
}

} // namespace tidewell
