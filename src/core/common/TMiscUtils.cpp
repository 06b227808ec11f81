#include "TMiscUtils.h"

#include "AppLocale.h"
#include "core/model/Scheduling.h"

namespace tidewell {

int TMiscUtils::ToIntOrZero(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

std::optional<int> TMiscUtils::ParseInt(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

QString TMiscUtils::IntToText(qint64 n) {
    return QString::number(n);
}

double TMiscUtils::ToFloatOrZero(const QString& text) {
    bool ok = false;
    const double v = AppLocale::locale().toDouble(text.trimmed(), &ok);
    return ok ? v : 0.0;
}

bool TMiscUtils::ListContainsText(const QStringList& list, const QString& text) {
    const QString wanted = text.trimmed().toLower();
    for (const QString& entry : list) {
        if (entry.trimmed().toLower() == wanted)
            return true;
    }
    return false;
}

QDate TMiscUtils::AddInterval(const QString& dateText, const QString& unit, int n) {
    return addInterval(AppLocale::textToDate(dateText), unit, n);
}

QDate TMiscUtils::SubtractInterval(const QString& dateText, const QString& unit, int n) {
    return subtractInterval(AppLocale::textToDate(dateText), unit, n);
}

QString TMiscUtils::ReplaceMainPart(const QString& number, const QString& newMain) {
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    if (point < 0)
        return number;
    return newMain + number.mid(point);
}

QString TMiscUtils::ParentNumber(const QString& number) {
    const qsizetype point = number.lastIndexOf(QLatin1Char('.'));
    return point < 0 ? number : number.left(point);
}

int TMiscUtils::CountOccurrences(const QString& part, const QString& text) {
    if (part.isEmpty())
        return 0;
    int count = 0;
    qsizetype from = 0;
    while ((from = text.indexOf(part, from)) >= 0) {
        ++count;
        from += part.size();
    }
    return count;
}

QString TMiscUtils::AppendAnd(const QString& condition, const QString& conditions) {
    if (conditions.trimmed().isEmpty())
        return condition;
    return conditions + QStringLiteral(" and ") + condition;
}

QString TMiscUtils::AppendOr(const QString& condition, const QString& conditions) {
    if (conditions.trimmed().isEmpty())
        return condition;
    return conditions + QStringLiteral(" or ") + condition;
}

QString TMiscUtils::GetCurrencySymbol() {
    return AppLocale::locale().currencySymbol(QLocale::CurrencySymbol);
}

QString TMiscUtils::FormatMoney(double x) {
    QLocale l = AppLocale::locale();
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(x, 'f', 2);
}

QString TMiscUtils::FormatCurrency(double x) {
    return AppLocale::locale().toCurrencyString(x, QString(), 2);
}

int TMiscUtils::PosEx(const QString& part, const QString& text, int start) {
    if (part.isEmpty() || start < 1)
        return 0;
    const qsizetype at = text.indexOf(part, start - 1);
    return at < 0 ? 0 : static_cast<int>(at) + 1;
}

QDate TConvertData::ToDate(const QString& text) {
    return AppLocale::textToDate(text);
}

int TConvertData::ToInt(const QString& text) {
    return TMiscUtils::ToIntOrZero(text);
}

} // namespace tidewell
