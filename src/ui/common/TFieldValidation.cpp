#include "TFieldValidation.h"

#include "core/common/AppLocale.h"
#include "core/common/Clock.h"
#include "core/common/Prompter.h"

#include <QLineEdit>

namespace tidewell {

QString TFieldValidation::defaultDateMessage() {
    // The format the field reads, as a user writes it: dd.mm.yyyy, m/d/yyyy...
    return QStringLiteral("The date that you have entered is reported to be the wrong format! "
                          "Please type a valid date (") +
           AppLocale::shortDateFormat().toLower() +
           QStringLiteral(") in this field! You can also double click field to select date.");
}

namespace {
// Hidden means not shown by its form: isHidden() asks the widget itself, so a field of a
// dialog that is not on screen yet still counts as visible.
bool hidden(const QLineEdit* edit) {
    return edit->isHidden();
}
} // namespace

bool TFieldValidation::ValidateInteger(QLineEdit* edit, const QString& message,
                                       Prompter& prompter) {
    if (hidden(edit) || !edit->isEnabled())
        return true;
    const QString text = edit->text().trimmed();
    if (text.isEmpty())
        return true;
    bool ok = false;
    text.toInt(&ok);
    if (ok)
        return true;
    prompter.information(message);
    edit->setFocus();
    return false;
}

bool TFieldValidation::ValidateDate(QLineEdit* edit, const QString& message, Prompter& prompter,
                                    const Clock& clock) {
    if (hidden(edit))
        return true;
    const QString text = edit->text().trimmed();
    if (text.isEmpty() || AppLocale::textToDate(text).isValid())
        return true;
    prompter.information(message);
    edit->setText(AppLocale::dateToText(clock.today()));
    edit->setFocus();
    return false;
}

bool TFieldValidation::ValidateDateDefault(QLineEdit* edit, Prompter& prompter,
                                           const Clock& clock) {
    return ValidateDate(edit, defaultDateMessage(), prompter, clock);
}

} // namespace tidewell
