/*
 * Holds the program-wide locale and the open register's currency in function-local statics, and
 * turns dates to and from text in the short date format. Every date goes through shortDateFormat,
 * which widens a two-digit year, so dateToText and textToDate agree on one format. The currency
 * falls back to the locale's own when no register currency was set. Nothing guards these statics,
 * so a set call racing with readers on other threads is not ordered.
 */
#include "AppLocale.h"

#include <QRegularExpression>

namespace tidewell {

namespace {
QLocale& current() {
    // Starts as the system locale on first use; set replaces it for the rest of the run.
    static QLocale locale = QLocale::system();
    return locale;
}
QString& registerCurrency() {
    // Empty until setCurrency is called, which makes currencyCode fall back to the locale's.
    static QString code;
    return code;
}
} // namespace

QLocale AppLocale::locale() {
    return current();
}

void AppLocale::set(const QLocale& locale) {
    current() = locale;
}

QString AppLocale::shortDateFormat() {
    QString format = current().dateFormat(QLocale::ShortFormat);
    // Matches only a lone "yy", so "dd.MM.yy" becomes "dd.MM.yyyy" while an existing "yyyy" is
    // left alone.
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    format.replace(twoDigitYear, QStringLiteral("yyyy"));
    return format;
}

QString AppLocale::dateToText(const QDate& date) {
    if (!date.isValid())
        return {};
    return current().toString(date, shortDateFormat());
}

void AppLocale::setCurrency(const QString& isoCode) {
    // Stored trimmed and upper-cased, so " nok" compares equal to "NOK".
    registerCurrency() = isoCode.trimmed().toUpper();
}

QString AppLocale::localeCurrencyCode() {
    return current().currencySymbol(QLocale::CurrencyIsoCode);
}

QString AppLocale::currencyCode() {
    return registerCurrency().isEmpty() ? localeCurrencyCode() : registerCurrency();
}

QString AppLocale::currencySymbol() {
    const QString code = currencyCode();
    // An empty code also takes this branch, so a locale without a currency gives whatever symbol
    // it has.
    if (code.isEmpty() || code == localeCurrencyCode())
        return current().currencySymbol(QLocale::CurrencySymbol);
    return code;
}

QStringList AppLocale::currencyCodes() {
    QStringList codes;
    for (const QLocale& l : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                     QLocale::AnyTerritory)) {
        const QString code = l.currencySymbol(QLocale::CurrencyIsoCode);
        // Keeps only three-letter codes and drops repeats, since many locales share one currency.
        if (code.size() == 3 && !codes.contains(code))
            codes << code;
    }
    codes.sort();
    return codes;
}

QDate AppLocale::textToDate(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QString format = shortDateFormat();
    QDate d = current().toDate(trimmed, format);
    if (d.isValid())
        return d;
    // Accept days and months typed without their leading zero (1.3.2011).
    QString relaxed = format;
    // With "dd.MM.yyyy" this gives "d.M.yyyy", so "1.3.2011" reads as 1 March 2011.
    relaxed.replace(QStringLiteral("dd"), QStringLiteral("d"));
    relaxed.replace(QStringLiteral("MM"), QStringLiteral("M"));
    return current().toDate(trimmed, relaxed);
}

} // namespace tidewell
