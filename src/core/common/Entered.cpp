/*
 * Turns a field's text into an Entered value, telling apart blank, read and unreadable input.
 */
#include "Entered.h"

#include "AppLocale.h"
#include "TMiscUtils.h"

namespace tidewell {

Entered<int> enteredWholeNumber(const QString& text) {
    // Testing for blank before reading keeps "  " Blank rather than Unreadable.
    if (text.trimmed().isEmpty())
        return {};
    const std::optional<int> n = TMiscUtils::ParseInt(text);
    // "12" is Read as 12, while "x" or "3000000000" is Unreadable.
    return n ? Entered<int>::of(*n) : Entered<int>::unreadable();
}

Entered<QDate> enteredDate(const QString& text) {
    if (text.trimmed().isEmpty())
        return {};
    const QDate d = AppLocale::textToDate(text);
    return d.isValid() ? Entered<QDate>::of(d) : Entered<QDate>::unreadable();
}

} // namespace tidewell
