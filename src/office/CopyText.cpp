/*
 * Turns ship values into COPY text fields for a given office column type. appendValue sends nulls
 * and blank non-text values straight to \N, then converts by column type through readInteger or
 * readDateTime, writing \N and returning false for any value that does not convert; text goes
 * through appendEscaped.
 */
#include "CopyText.h"

#include <QDate>
#include <QTime>
#include <cmath>
#include <limits>

namespace tidewell::office {

namespace {

// Integer types convert directly; a double only when finite, whole and within 9.0e18, which keeps
// the cast inside qint64's range; anything else is read as trimmed text, so " 42 " gives 42 and
// "4.2" fails.
bool readInteger(const QVariant& value, qint64& n) {
    bool ok = false;
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        n = value.toLongLong(&ok);
        return ok;
    case QMetaType::Double: {
        const double d = value.toDouble();
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e18)
            return false;
        n = static_cast<qint64>(d);
        return true;
    }
    default:
        n = value.toString().trimmed().toLongLong(&ok);
        return ok;
    }
}

/// "YYYY-MM-DD", optionally followed by " HH:MM:SS" or "THH:MM:SS": the register's forms.
bool readDateTime(const QString& text, QDate& date, QTime& time) {
    const QString t = text.trimmed();
    date = QDate::fromString(t.left(10), Qt::ISODate);
    if (t.size() < 10 || !date.isValid())
        return false;
    // A date alone means midnight.
    if (t.size() == 10) {
        time = QTime(0, 0);
        return true;
    }
    if (t.at(10) != QLatin1Char(' ') && t.at(10) != QLatin1Char('T'))
        return false;
    // Characters 11 to 18 must be the time; after them only the end of the text or a '.' may
    // follow, and what follows the '.' is not read, so fractional seconds are dropped.
    time = QTime::fromString(t.mid(11, 8), QStringLiteral("HH:mm:ss"));
    return time.isValid() && (t.size() == 19 || t.at(19) == QLatin1Char('.'));
}

} // namespace

void CopyText::appendEscaped(QByteArray& out, const QByteArray& utf8) {
    // Only backslash, tab, line feed and carriage return are changed; every other byte, UTF-8
    // continuation bytes included, is copied as is.
    for (const char c : utf8) {
        switch (c) {
        case '\\':
            out.append("\\\\");
            break;
        case '\t':
            out.append("\\t");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        default:
            out.append(c);
        }
    }
}

bool CopyText::appendValue(QByteArray& out, const QVariant& value, const OfficeColumn& column) {
    if (value.isNull()) {
        appendNull(out);
        return true;
    }
    const bool isText = value.typeId() == QMetaType::QString;
    // Example: "  " for a date or number column becomes \N and counts as converted.
    if (column.type != OfficeType::Text && isText && value.toString().trimmed().isEmpty()) {
        appendNull(out);
        return true;
    }
    switch (column.type) {
    case OfficeType::BigInt:
    case OfficeType::Integer: {
        qint64 n = 0;
        if (!readInteger(value, n))
            break;
        // Example: 3000000000 fits BigInt but not Integer, so for Integer it is written as \N with
        // false.
        if (column.type == OfficeType::Integer &&
            (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max()))
            break;
        appendNumber(out, n);
        return true;
    }
    case OfficeType::Boolean: {
        qint64 n = 0;
        if (!readInteger(value, n))
            break;
        // Any non-zero integer is true; text such as "yes" does not read as an integer and ends as
        // \N.
        out.append(n != 0 ? 't' : 'f');
        return true;
    }
    case OfficeType::Numeric: {
        bool ok = false;
        const double d = isText ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            break;
        // The shortest text that reads back as the same double.
        out.append(QByteArray::number(d, 'g', std::numeric_limits<double>::max_digits10));
        return true;
    }
    case OfficeType::Text: {
        const QByteArray utf8 = value.typeId() == QMetaType::QByteArray ? value.toByteArray()
                                                                        : value.toString().toUtf8();
        // PostgreSQL keeps no NUL in a text, and takes no bytes that are not UTF-8.
        if (utf8.contains('\0') ||
            (value.typeId() == QMetaType::QByteArray && QString::fromUtf8(utf8).toUtf8() != utf8))
            break;
        appendEscaped(out, utf8);
        return true;
    }
    case OfficeType::Date:
    case OfficeType::Timestamp: {
        QDate date;
        QTime time;
        // Years 1 to 9999 only; a Date column drops the time part.
        if (!readDateTime(value.toString(), date, time) || date.year() < 1 || date.year() > 9999)
            break;
        out.append(date.toString(Qt::ISODate).toLatin1());
        if (column.type == OfficeType::Timestamp)
            out.append(' ').append(time.toString(QStringLiteral("HH:mm:ss")).toLatin1());
        return true;
    }
    }
    // Reached only through a break, after a conversion failed.
    appendNull(out);
    return false;
}

} // namespace tidewell::office
