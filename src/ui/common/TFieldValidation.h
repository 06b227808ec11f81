#pragma once

#include <QString>

class QLineEdit;

namespace tidewell {

class Prompter;
class Clock;

/// Checks of edit fields: on a bad value the message is shown, the field gets the focus and
/// the check answers false.
class TFieldValidation {
public:
    /// Passes when the edit is hidden, disabled or blank, or holds a whole number.
    static bool ValidateInteger(QLineEdit* edit, const QString& message, Prompter& prompter);
    /// Passes when the edit is hidden or blank, or holds a date in the short date format. On a
    /// bad date today's date is put into the edit. A disabled edit is still checked.
    static bool ValidateDate(QLineEdit* edit, const QString& message, Prompter& prompter,
                             const Clock& clock);
    static bool ValidateDateDefault(QLineEdit* edit, Prompter& prompter, const Clock& clock);

    /// The message of a wrongly typed date, with the date format of the user's locale.
    static QString defaultDateMessage();
};

} // namespace tidewell
