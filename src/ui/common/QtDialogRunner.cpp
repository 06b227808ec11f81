/*
 * Runs the dialog modally with exec and returns its result code.
 */
#include "QtDialogRunner.h"

#include <QDialog>

namespace tidewell {

int QtDialogRunner::run(QDialog& dialog) {
    return dialog.exec();
}

} // namespace tidewell
