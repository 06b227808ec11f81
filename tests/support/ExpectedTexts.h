/*
 * Holds the exact user-facing messages as text constants. Being C++17 inline variables, each is
 * one object shared by every test file that includes this header. A test matches a message only if
 * every character agrees, punctuation and spacing included. Only deleteComponent is built per
 * call, because its text carries the component.
 */
#pragma once

#include <QString>

/// The program's own messages as a user reads them, written out here rather than taken from the
/// code, so that a changed text fails the tests that expect it.
namespace tidewell::test::expected {

// Adjacent string literals are joined with nothing between them, so the trailing space in each
// piece belongs to the message; dropping one runs two words together and every comparison with
// this text fails.
inline const QString refusal = QStringLiteral(
    "You do not have the right (according to user settings) to perform this operation. Please "
    "contact you companies administrator to get access to this functionality.");
inline const QString revived =
    QStringLiteral("The component was previously deleted. The existing component will now be "
                   "recreated and highlighted in the component list.");
/// The delete question names the component by its number and name.
inline QString deleteComponent(const QString& numberAndName) {
    // Example: deleteComponent("101 Main engine") yields a text with the component "101 Main
    // engine" set in escaped double quotes inside the sentence. The caller joins number and name
    // beforehand, so the separator between them must match what the program writes.
    return QStringLiteral("Are you sure you want to delete the component \"") + numberAndName +
           QStringLiteral("\" and loose all data related to the component such as jobs and other "
                          "data?");
}
inline const QString notABackup =
    QStringLiteral("The file that you have selected is not a valid bakup file, please contact the "
                   "author of this program and report the error.");
inline const QString couldNotRestore = QStringLiteral(
    "Could not restore backup. Make sure you only have one instance of the program running at a "
    "time, and that the backup file is valid Tidewell backup file.");
inline const QString missingSendInput =
    QStringLiteral("Please enter username, password and ip address!");
// The sample format in the text is spelled lowercase, dd.mm.yyyy, and must stay that way to match.
inline const QString wrongExpireDate =
    QStringLiteral("The expire date that you have entered is reported to be the wrong format! "
                   "Please type a valid date (e.g dd.mm.yyyy) in this field!");
// This text and badHourInterval differ only in their subject, "date interval" against "interval
// running hours", so a test can tell which field was refused.
inline const QString badDateInterval =
    QStringLiteral("The date interval that you have entered is not a valid number. Please enter a "
                   "valid number in the field.");
inline const QString badHourInterval =
    QStringLiteral("The interval running hours that you have entered is not a valid number. Please "
                   "enter a valid number in the field.");
inline const QString newVersion = QStringLiteral(
    "A new version of the program was found. Do you want to update to this version now?");
inline const QString adminNotice = QStringLiteral(
    "Admin is a special user in the system. Admin should have all the rights. You are only "
    "allowed to set and change password, in addition to change admin initials for this user.");
inline const QString missingVessel = QStringLiteral(
    "Please enter vessel name and IMO Number, before pressing the OK button. If IMO number is not "
    "applicable enter the - letter or similar.");
inline const QString loginMismatch = QStringLiteral(
    "The compination of username and password does not match what is in defined in the "
    "database. Please try again.");
inline const QString recovery = QStringLiteral(
    "A fatal error happened when trying to run the program. Do you want to try to recreate the "
    "last backup?");
inline const QString recovered =
    QStringLiteral("The last safety copy was put back as the register.");
inline const QString savingSafetyCopy = QStringLiteral("Saving safety copy\u2026");
inline const QString futureSignOut =
    QStringLiteral("Cannot complete a job that is into the future. Please postpone job if the job "
                   "cannot be completed on or before expire date.");
inline const QString counterInList =
    QStringLiteral("A component is already in the list with that component number. The component "
                   "will now be select in the list. Please edit (update) the value on that entry.");
// Unlike deleteComponent, this question names no supplier, so it is a fixed text rather than a
// function.
inline const QString deleteSupplier = QStringLiteral(
    "Are you sure you want to delete this supplier? It will be removed from all spare parts.");

} // namespace tidewell::test::expected
