#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace tidewell {

/// The user's locale for dates, numbers and money. Dates travel between dialogs, labels and
/// the user as text in the locale's short date format, always with a four-digit year so that
/// no date is read into the wrong century.
class AppLocale {
public:
    static QLocale locale();
    /// Pins the locale (tests pin one whose short date format is dd.MM.yyyy).
    static void set(const QLocale& locale);

    /// The short date format with a two-digit year widened to four.
    static QString shortDateFormat();
    static QString dateToText(const QDate& date);
    /// Reads a date typed in the short date format; leading zeros may be left out.
    /// Returns an invalid date when the text is not one.
    static QDate textToDate(const QString& text);

    /// Money is shown in the currency of the register that is open (its ISO 4217 code, such as
    /// "NOK"), so that the same register shows the same money on every PC; empty: the
    /// locale's own.
    static void setCurrency(const QString& isoCode);
    /// The currency money is shown in.
    static QString currencyCode();
    /// Its symbol: the locale's own when the locale uses that currency ("kr"), else the code.
    static QString currencySymbol();
    /// The currency of the locale, the default of a new register; empty for a locale without
    /// one.
    static QString localeCurrencyCode();
    /// Every currency code the locales know, sorted.
    static QStringList currencyCodes();
};

/// The date an unknown interval unit yields (the old engine's day zero).
inline QDate zeroDate() {
    return QDate(1899, 12, 30);
}

} // namespace tidewell
