/*
 * Holds the shared refusal texts for next due points and the message boxes for database failures.
 * Both failure paths go through the Prompter, so the box shown depends on its implementation.
 */
#include "FormHelpers.h"

#include "core/common/AppSettings.h"
#include "core/common/Prompter.h"
#include "core/db/DbError.h"

namespace tidewell {

const QString kNextDueHoursOutOfRange = QStringLiteral(
    "The next expire running hours would be higher than 2147483647, the highest running hours "
    "that can be stored. Please check the running hours and the interval.");
const QString kNextDueDateOutOfRange =
    QStringLiteral("The next expire date would be later than the year 9999. Please check the "
                   "interval of the job.");

void showQueryError(Prompter& prompter, const QString& error) {
    prompter.ask(QStringLiteral("Info"), QStringLiteral("Error: ") + error, Prompter::Icon::Error,
                 Prompter::Buttons::Ok);
}

// Only the driver's own text of the error reaches the user.
void reportDbFailure(Prompter& prompter, const QString& operation, const DbError& e) {
    prompter.error(vendorFailureMessage(operation, e.driverText()));
}

// For example, "Save" gives "Save failed. Please contact the software vendor at " followed by the
// configured support address, then the report request and the error.
QString vendorFailureMessage(const QString& operation, const QString& error) {
    return operation + QStringLiteral(" failed. Please contact the software vendor at ") +
           AppSettings::current().supportEmail +
           QStringLiteral(", and report the issue. Error message: ") + error;
}

} // namespace tidewell
