/*
 * Records an unscheduled event on one component in the history. SetupEvent must run before the
 * dialog is shown: it stores the component number, enables the running-hours field when asked and
 * sets today's date. OK checks the hours, the required fields, the date format and that the date
 * is not in the future, in that order. It then inserts the event through HistoryStore and accepts.
 * Any refusal or database failure leaves the dialog open with the entries.
 */
#include "TServiceReportFrm.h"
#include "ui/common/AppContext.h"

#include "HistoryItemGroup.h"
#include "TNyHistorikkFKomp.h"
#include "core/common/AppLocale.h"
#include "core/common/Clock.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/db/DbError.h"
#include "core/signout/HistoryJobIds.h"
#include "core/signout/HistoryStore.h"
#include "core/signout/SignOut.h"
#include "ui/common/FormHelpers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tidewell {

TServiceReportFrm::TServiceReportFrm(AppContext& ctx, QWidget* parent)
    : QDialog(parent), db_(ctx.db), prompter_(ctx.prompter), dialogs_(ctx.dialogs),
      clock_(ctx.clock) {
    setObjectName(QStringLiteral("TServiceReportFrm"));
    setWindowTitle(QStringLiteral("Add unscheduled event (service report)"));
    item_ = new HistoryItemGroup(QStringLiteral("Service report item:"),
                                 {"DatePerformedEdit", "RHLbl", "RHEdit"}, dialogs_, clock_, this);
    auto* job = new QGroupBox(QStringLiteral("Job info:"), this);
    CompNrLbl_ = new QLabel(job);
    CompNrLbl_->setObjectName(QStringLiteral("CompNrLbl"));
    auto* f2 = new QFormLayout(job);
    f2->addRow(QStringLiteral("Component nr:"), CompNrLbl_);
    // The job name is fixed: every event here is shown under the unscheduled event name.
    f2->addRow(QStringLiteral("Jobb name:"), new QLabel(unscheduledEventName(), job));
    auto* general = new QGroupBox(QStringLiteral("General info:"), this);
    auto* text = new QLabel(
        QStringLiteral(
            "An unscheduled event, is an event without expire information and that happen only "
            "once, such as replace the entire engine with a new one. The unplanned event "
            "functionality is used for recording the event, and will show up in the history "
            "only. "),
        general);
    text->setWordWrap(true);
    (new QVBoxLayout(general))->addWidget(text);
    QPushButton* ok = namedButton(this, "Button1", QStringLiteral("OK"));
    QPushButton* cancel = namedButton(this, "Button2", QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &TServiceReportFrm::okClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(item_);
    layout->addWidget(job);
    layout->addWidget(general);
    layout->addLayout(buttonRow({ok, cancel}));
    setMinimumWidth(460);
}

void TServiceReportFrm::SetPerformedBy(const QString& initials) {
    item_->setPerformedBy(initials);
}

void TServiceReportFrm::SetupEvent(const QString& componentNumber, bool runningHours) {
    componentNumber_ = componentNumber;
    CompNrLbl_->setText(componentNumber);
    item_->setHoursEnabled(runningHours);
    item_->date->setText(AppLocale::dateToText(clock_.today()));
}

void TServiceReportFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    item_->focusFirstField();
}

void TServiceReportFrm::okClick() {
    // Running hours are read once, where they are typed; blanks alone are no number.
    const QString hoursText = item_->hours->isEnabled() ? item_->hours->text() : QString();
    const Entered<int> hours = enteredWholeNumber(hoursText);
    // Only text that was typed but could not be read is refused; blank input passes on.
    if (!hoursText.isEmpty() && !hours.isRead()) {
        prompter_.information(
            QStringLiteral("The running hours performed field is not a valid number."));
        return;
    }
    if (!item_->checkRequired(prompter_))
        return;
    // The date format is checked here directly. A bad date clears the field and puts the focus
    // back for retyping.
    const QDate date = AppLocale::textToDate(item_->date->text());
    if (!date.isValid()) {
        prompter_.information(QStringLiteral(
            "The expire date that you have entered is reported to be the wrong format! Please "
            "type a valid date (e.g dd.mm.yyyy) in this field!"));
        item_->date->clear();
        item_->date->setFocus();
        return;
    }
    // An event is recorded when it has happened, as a sign-out is.
    if (SignOut::checkDatePerformed(nullptr, date, clock_.today()) ==
        DatePerformedCheck::InFuture) {
        prompter_.information(TNyHistorikkFKomp::kFutureMessage);
        item_->date->setFocus();
        return;
    }
    try {
        HistoryStore(db_).insertUnscheduledEvent(componentNumber_, hours.get(),
                                                 item_->performedBy->text(), date,
                                                 item_->description->toPlainText());
    } catch (const DbError& e) {
        // The failure is shown and the dialog stays open with the user's entries.
        prompter_.error(
            vendorFailureMessage(QStringLiteral("Saving the service report data"), e.driverText()));
        return;
    }
    accept();
}

} // namespace tidewell
