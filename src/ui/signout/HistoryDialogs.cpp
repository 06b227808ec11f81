/*
 * Two dialogs around component history. TServiceReportFrm records an unscheduled event for one
 * component. The caller gives it the component with SetupEvent (and may preset the performer)
 * before showing it. OK then checks running hours, required fields, the date format and that the
 * date is not in the future, saves through HistoryStore and accepts. THistorikkFrm is a read-only
 * view of one history row, loaded once in its constructor. Empty values show as "-", and the
 * schedule details are disabled when they are empty.
 */
#include "HistoryDialogs.h"
#include "ui/common/AppContext.h"

#include "HistoryItemGroup.h"
#include "TNyHistorikkFKomp.h"
#include "core/common/AppLocale.h"
#include "core/common/Clock.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/db/DbError.h"
#include "core/signout/HistoryStore.h"
#include "core/signout/SignOut.h"
#include "ui/common/FormHelpers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tidewell {

// The dialogs runner and clock are handed by reference to the item group, whose date picker keeps
// using them, so the context must outlive this dialog.
TServiceReportFrm::TServiceReportFrm(AppContext& ctx, QWidget* parent)
    : QDialog(parent), db_(ctx.db), prompter_(ctx.prompter), dialogs_(ctx.dialogs),
      clock_(ctx.clock) {
    setObjectName(QStringLiteral("TServiceReportFrm"));
    setWindowTitle(QStringLiteral("Add unscheduled event (service report)"));
    // These are, in order, the control names of the date edit, the running-hours caption and the
    // running-hours edit.
    item_ = new HistoryItemGroup(QStringLiteral("Service report item:"),
                                 {"DatePerformedEdit", "RHLbl", "RHEdit"}, dialogs_, clock_, this);
    auto* job = new QGroupBox(QStringLiteral("Job info:"), this);
    CompNrLbl_ = new QLabel(job);
    CompNrLbl_->setObjectName(QStringLiteral("CompNrLbl"));
    auto* f2 = new QFormLayout(job);
    f2->addRow(QStringLiteral("Component nr:"), CompNrLbl_);
    f2->addRow(QStringLiteral("Jobb name:"),
               new QLabel(QStringLiteral("Unscheduled event (service report)"), job));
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
    connect(ok, &QPushButton::clicked, this, &TServiceReportFrm::Button1Click);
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

// This must run before the dialog is shown. It also resets the date to today and enables running
// hours only for components that track them.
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

void TServiceReportFrm::Button1Click() {
    // Running hours are checked only when enabled and non-empty, so leaving them blank is allowed.
    // Text such as "12a", or a number beyond int's range, is refused.
    if (item_->hours->isEnabled() && !item_->hours->text().isEmpty()) {
        bool ok = false;
        item_->hours->text().toInt(&ok);
        if (!ok) {
            prompter_.information(
                QStringLiteral("The running hours performed field is not a valid number."));
            return;
        }
    }
    // Performer and description are checked before the date, so a blank performer is reported
    // first even when the date is also wrong.
    if (!item_->checkRequired(prompter_))
        return;
    const QDate date = AppLocale::textToDate(item_->date->text());
    if (!date.isValid()) {
        prompter_.information(QStringLiteral(
            "The expire date that you have entered is reported to be the wrong format! Please "
            "type a valid date (e.g dd.mm.yyyy) in this field!"));
        // An unreadable date is cleared so the user types it again from scratch.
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
        HistoryStore(db_).insertUnscheduledEvent(
            componentNumber_, item_->hours->isEnabled() ? item_->hours->text() : QString(),
            item_->performedBy->text(), date, item_->description->toPlainText());
    } catch (const DbError& e) {
        prompter_.error(
            vendorFailureMessage(QStringLiteral("Saving the service report data"), e.driverText()));
        // On a save failure the dialog stays open with its fields intact, so the user can try
        // again.
        return;
    }
    accept();
}

THistorikkFrm::THistorikkFrm(Database& db, qint64 historyId, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("THistorikkFrm"));
    setWindowTitle(QStringLiteral("Component history"));
    // An unknown history id falls back to a default-constructed view instead of failing, and each
    // label shows what that view holds.
    const HistoryItemView v = HistoryStore(db).historyItem(historyId).value_or(HistoryItemView{});
    // Every value label shows "-" for empty text and can be selected with the mouse for copying.
    auto value = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text.isEmpty() ? QStringLiteral("-") : text, this);
        l->setObjectName(QLatin1String(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    auto* one = new QGroupBox(this);
    auto* f1 = new QFormLayout(one);
    f1->addRow(QStringLiteral("Component:"), value("lblComponent", v.component));
    f1->addRow(QStringLiteral("Date completed:"), value("lblDateCompleted", v.dateCompleted));
    f1->addRow(QStringLiteral("Running hours completed:"),
               value("lblRHCompleted", v.hoursCompleted));
    f1->addRow(QStringLiteral("Performed by:"), value("lblPerformedBy", v.performedBy));
    // The memo bypasses value, so an empty "what was done" shows blank rather than "-".
    auto* memo = new QPlainTextEdit(v.whatWasDone, one);
    memo->setObjectName(QStringLiteral("memoWhatWasDone"));
    memo->setReadOnly(true);
    memo->setMaximumHeight(80);
    f1->addRow(QStringLiteral("What was done:"), memo);
    f1->addRow(QStringLiteral("Date expired:"), value("DateExpectedLbl", v.dateExpired));
    f1->addRow(QStringLiteral("Running hours expired:"), value("RHExpectedLbl", v.hoursExpired));
    auto* two = new QGroupBox(QStringLiteral("Job details:"), this);
    auto* f2 = new QFormLayout(two);
    f2->addRow(QStringLiteral("Job name:"), value("JobDescrLbl", v.jobName));
    f2->addRow(QStringLiteral("Department:"), value("DepLbl", v.department));
    f2->addRow(QStringLiteral("Job type:"), value("JobTypeLbl", v.jobType));
    // The four schedule details and their captions are enabled exactly when they hold a value.
    const std::tuple<const char*, const char*, QString> details[] = {
        {"Next expiration date:", "NextExpDateLbl", v.nextDate},
        {"Next expiration running hours:", "lblNextRunningHours", v.nextHours},
        {"Date interval:", "lblDateInterval", v.dateInterval},
        {"Running hours interval:", "lblRHInterval", v.hoursInterval}};
    for (const auto& [caption, name, text] : details) {
        auto* c = new QLabel(QString::fromLatin1(caption), two);
        QLabel* l = value(name, text);
        // The check reads the label's text, so a value that is literally "-" would also disable
        // its row.
        const bool has = l->text() != QLatin1String("-");
        c->setEnabled(has);
        l->setEnabled(has);
        f2->addRow(c, l);
    }
    QPushButton* close = namedButton(this, "Button1", QStringLiteral("Close window"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(one);
    layout->addWidget(two);
    layout->addLayout(buttonRow({close}));
    setMinimumWidth(440);
}

} // namespace tidewell
