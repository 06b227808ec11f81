#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace tidewell {

/// Small conversions and number texts used everywhere. Every conversion catches its own
/// failure and returns the value named (0, empty) instead of failing.
class TMiscUtils {
public:
    /// The text as a whole number; 0 when it is not one.
    static int ToIntOrZero(const QString& text);
    /// The trimmed text as a whole number that fits 32 bits (what every number field and
    /// column holds); empty when it is not one.
    static std::optional<int> ParseInt(const QString& text);
    /// The text as a number in the user's number format; 0 when it is not one.
    static double ToFloatOrZero(const QString& text);

    /// A dotted number with its main part (before the first point) replaced; a number
    /// without a point comes back unchanged.
    static QString ReplaceMainPart(const QString& number, const QString& newMain);
    /// The text before the last point; the whole text when it has none.
    static QString ParentNumber(const QString& number);

    /// The symbol of the currency money is shown in (the register's, see AppLocale).
    static QString GetCurrencySymbol();
    /// x with two decimals and no grouping ("0.00"), in the locale's decimal point.
    static QString FormatMoney(double x);
    /// x in the locale's currency format with two decimals and the register's currency.
    static QString FormatCurrency(double x);
};

/// Tolerant text conversion for values read back from dialogs and the change log.
class TConvertData {
public:
    /// The date of the trimmed text, or an invalid date when empty or not a date.
    static QDate ToDate(const QString& text);
    /// The whole number of the trimmed text; 0 when empty or not a whole number.
    static int ToInt(const QString& text);
};

} // namespace tidewell
