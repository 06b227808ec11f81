/*
 * Tolerant conversions between text and numbers or dates. Whole numbers are read with
 * QString::toInt, which fails outside the 32-bit range. Decimal numbers, money and dates follow
 * AppLocale's locale and currency.
 */
#include "TMiscUtils.h"

#include "AppLocale.h"

namespace tidewell {

int TMiscUtils::ToIntOrZero(const QString& text) {
    bool ok = false;
    // "3000000000" does not fit and gives 0.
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

double TMiscUtils::ToFloatOrZero(const QString& text) {
    bool ok = false;
    // Parsed in the user's locale, so "1,5" is 1.5 where the comma is the decimal mark.
    const double v = AppLocale::locale().toDouble(text.trimmed(), &ok);
    return ok ? v : 0.0;
}

QString TMiscUtils::ReplaceMainPart(const QString& number, const QString& newMain) {
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    if (point < 0)
        return number;
    // "101.01.02" with "205" gives "205.01.02".
    return newMain + number.mid(point);
}

QString TMiscUtils::ParentNumber(const QString& number) {
    const qsizetype point = number.lastIndexOf(QLatin1Char('.'));
    // Cuts at the last point: "101.01.02" gives "101.01".
    return point < 0 ? number : number.left(point);
}

QString TMiscUtils::GetCurrencySymbol() {
    return AppLocale::currencySymbol();
}

QString TMiscUtils::FormatMoney(double x) {
    QLocale l = AppLocale::locale();
    // The option is set on a copy, so the shared locale keeps its grouping; 1234.5 gives
    // "1234.50".
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(x, 'f', 2);
}

QString TMiscUtils::FormatCurrency(double x) {
    return AppLocale::locale().toCurrencyString(x, AppLocale::currencySymbol(), 2);
}

QDate TConvertData::ToDate(const QString& text) {
    return AppLocale::textToDate(text);
}

int TConvertData::ToInt(const QString& text) {
    return TMiscUtils::ToIntOrZero(text);
}

} // namespace tidewell
