/*
 * Takes a new reading for one running hour entry. The stored value is shown as the old value. OK
 * checks the typed hours against it, asks before saving a lower reading, writes the update with
 * the user's name and today's date, and accepts only when the save succeeded.
 */
#include "TNyeGTimerPHListeFrm.h"
#include "ui/common/AppContext.h"

#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/db/DbError.h"
#include "core/runninghours/RunningHourList.h"
#include "ui/common/FormHelpers.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tidewell {

TNyeGTimerPHListeFrm::TNyeGTimerPHListeFrm(AppContext& ctx, const RunningHourEntry& entry,
                                           const QString& realName, QWidget* parent)
    : QDialog(parent), db_(ctx.db), prompter_(ctx.prompter), clock_(ctx.clock), entryId_(entry.id),
      oldValue_(entry.hours), realName_(realName) {
    setObjectName(QStringLiteral("TNyeGTimerPHListeFrm"));
    setWindowTitle(QStringLiteral("Running hours \u2014 ") + entry.numberAndName());
    auto* old = new QLabel(QString::number(oldValue_), this);
    old->setObjectName(QStringLiteral("Label3"));
    hoursEdit_ = namedEdit(this, "Edit1");
    QPushButton* ok = namedButton(this, "Button1", QStringLiteral("OK"));
    ok->setDefault(true);
    QPushButton* cancel = namedButton(this, "Button2", QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &TNyeGTimerPHListeFrm::okClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Old value:"), old);
    form->addRow(QStringLiteral("Running hours today:"), hoursEdit_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({ok, cancel}));
    // Wide enough for its title and the title bar's buttons.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 140);
}

void TNyeGTimerPHListeFrm::okClick() {
    // checkNewReading sorts the text into a valid reading, something that is not a number, or a
    // reading lower than oldValue_. Only a valid reading or a lower one the user confirms goes on
    // to be saved.
    switch (RunningHourList::checkNewReading(hoursEdit_->text(), oldValue_)) {
    case RunningHourList::ReadingCheck::Ok:
        break;
    case RunningHourList::ReadingCheck::NotANumber:
        prompter_.error(QStringLiteral("The number you have entered in the field \"Running hours "
                                       "today\" is not a valid number."));
        hoursEdit_->setFocus();
        return;
    case RunningHourList::ReadingCheck::Lower:
        if (prompter_.ask(QStringLiteral("Question"), kLowerReadingQuestion,
                          Prompter::Icon::Question,
                          Prompter::Buttons::YesNoDefaultNo) != Prompter::Answer::Yes) {
            hoursEdit_->setFocus();
            return;
        }
        break;
    }
    // This line is reached only after the text was accepted as a number, so the conversion gives
    // the value that was checked.
    const int hours = hoursEdit_->text().toInt();
    try {
        RunningHourList(db_).update(entryId_, hours, realName_, clock_.today());
    } catch (const DbError& e) {
        prompter_.error(
            vendorFailureMessage(QStringLiteral("Saving the running hour data"), e.driverText()));
        // The dialog stays open after a failed save, so the typed value is not lost and the caller
        // sees no change.
        return;
    }
    accept();
}

const QString TNyeGTimerPHListeFrm::kLowerReadingQuestion =
    QStringLiteral("The new running hours are lower than the current value. Save anyway?");

} // namespace tidewell
