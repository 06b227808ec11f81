/*
 * Lets the user move a job's due point later and record a reason. RunPostponement loads the job,
 * SetupPostpone puts the current due point into both the "current" label and the "new" field and
 * disables the controls of the other kind, and then the dialog runs. OKBtnClick packs the reason
 * and the one field that matches the job's kind into a PostponeRequest and passes it to
 * Postponement::postpone, which judges and writes it. Each PostponeOutcome then becomes an accept,
 * a reject, or a message that keeps the dialog open for correction. The date picker refuses a date
 * earlier than the one already in the field.
 */
#include "TPostphoneFrm.h"
#include "ui/common/AppContext.h"

#include "core/common/AppLocale.h"
#include "core/common/Clock.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/db/DbError.h"
#include "core/jobs/JobStore.h"
#include "core/jobs/Postponement.h"
#include "ui/common/FormHelpers.h"
#include "ui/common/TDatoForm1.h"
#include "ui/common/TFieldValidation.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tidewell {

// The prompter, dialog runner and clock are taken from the context once; ctx_ itself is kept for
// the database and the initials that OKBtnClick needs.
TPostphoneFrm::TPostphoneFrm(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), prompter_(ctx.prompter), dialogs_(ctx.dialogs),
      clock_(ctx.clock) {
    setObjectName(QStringLiteral("TPostphoneFrm"));
    setWindowTitle(QStringLiteral("Postpone job"));
    auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto* intro = label("Label1", "Postpone this job until a later time, e.g.due to unforseen "
                                  "events. Spesify new expire date or "
                                  "running hours and reason for this postponing. ");
    intro->setWordWrap(true);
    CurrentRHLbl_ = label("CurrentRHLbl", "(Current running hours):");
    CurrentRHNumberLbl_ = label("CurrentRHNumberLbl", "");
    NewRHExpLbl_ = label("NewRHExpLbl", "New running hours expire :");
    NewRunningHrsTxt_ = namedEdit(this, "NewRunningHrsTxt");
    CurrentDateExpLbl_ = label("CurrentDateExpLbl", "(Current date expire):");
    CurrentExpDateNumberLbl_ = label("CurrentExpDateNumberLbl", "");
    NewExpDateLbl_ = label("NewExpDateLbl", "New date expire:");
    NewExpireDateTxt_ = namedEdit(this, "NewExpireDateTxt");
    SelectDateBtn_ = namedButton(this, "SelectDateBtn", QStringLiteral("..."));
    SelectDateBtn_->setMaximumWidth(32);
    ReasonForPostphoneMemo_ = new QPlainTextEdit(this);
    ReasonForPostphoneMemo_->setObjectName(QStringLiteral("ReasonForPostphoneMemo"));
    QPushButton* ok = namedButton(this, "OKBtn", QStringLiteral("OK"));
    QPushButton* cancel = namedButton(this, "CancelBtn", QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &TPostphoneFrm::OKBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(SelectDateBtn_, &QPushButton::clicked, this, &TPostphoneFrm::selectDate);
    // A double-click on the date field opens the same picker as the "..." button.
    TDatoForm1::pickOnDoubleClick(NewExpireDateTxt_, [this] { selectDate(); });
    // These checks run when the user leaves a field; OKBtnClick converts the text again on its own
    // and lets Postponement judge it.
    connect(NewRunningHrsTxt_, &QLineEdit::editingFinished, this, [this] {
        TFieldValidation::ValidateInteger(
            NewRunningHrsTxt_,
            QStringLiteral("The entered expire running hours value is not a valid number."),
            prompter_);
    });
    connect(NewExpireDateTxt_, &QLineEdit::editingFinished, this, [this] {
        TFieldValidation::ValidateDate(
            NewExpireDateTxt_,
            QStringLiteral(
                "The expire date that you have entered is reported to be the wrong format! "
                "Please type a valid date (e.g dd.mm.yyyy or whatever is set as dateformat in "
                "your computer) in this field!"),
            prompter_, clock_);
    });

    // Rows 0–3 pair a caption with its value or field; the picker button sits in column 2 of the
    // date row, and the reason box spans columns 1–2.
    auto* g = new QGridLayout;
    g->addWidget(CurrentRHLbl_, 0, 0);
    g->addWidget(CurrentRHNumberLbl_, 0, 1);
    g->addWidget(NewRHExpLbl_, 1, 0);
    g->addWidget(NewRunningHrsTxt_, 1, 1);
    g->addWidget(CurrentDateExpLbl_, 2, 0);
    g->addWidget(CurrentExpDateNumberLbl_, 2, 1);
    g->addWidget(NewExpDateLbl_, 3, 0);
    g->addWidget(NewExpireDateTxt_, 3, 1);
    g->addWidget(SelectDateBtn_, 3, 2);
    g->addWidget(label("Label8", "Reason for postponing:"), 4, 0, Qt::AlignTop);
    g->addWidget(ReasonForPostphoneMemo_, 4, 1, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(g);
    layout->addLayout(buttonRow({ok, cancel}));
    setMinimumWidth(460);
}

// jobId_ and dateJob_ keep their defaults (0, a date job) until this runs, and OKBtnClick reads
// both.
void TPostphoneFrm::SetupPostpone(const JobRecord& job) {
    jobId_ = job.id;
    dateJob_ = job.isDateJob;
    if (dateJob_) {
        // The new-date field starts as the current due date, so the user edits from the present
        // value.
        const QString currentDate = AppLocale::dateToText(job.dueDate);
        for (QWidget* w : std::initializer_list<QWidget*>{NewRHExpLbl_, NewRunningHrsTxt_,
                                                          CurrentRHLbl_, CurrentRHNumberLbl_})
            w->setEnabled(false);
        // The label for the unused kind shows a marker in place of a value.
        CurrentRHNumberLbl_->setText(QStringLiteral("[Date job]"));
        CurrentExpDateNumberLbl_->setText(currentDate);
        NewExpireDateTxt_->setText(currentDate);
    } else {
        // An hours job with no due hours shows empty text in both the label and the field.
        const QString currentHours = job.dueHours ? QString::number(*job.dueHours) : QString();
        for (QWidget* w :
             std::initializer_list<QWidget*>{NewExpDateLbl_, NewExpireDateTxt_, SelectDateBtn_,
                                             CurrentDateExpLbl_, CurrentExpDateNumberLbl_})
            w->setEnabled(false);
        CurrentRHNumberLbl_->setText(currentHours);
        NewRunningHrsTxt_->setText(currentHours);
        CurrentExpDateNumberLbl_->setText(QStringLiteral("[Running hours job]"));
    }
}

// The picker opens at the field's date when it parses, and at today otherwise. A date earlier than
// the field's date is refused: if the field holds 10 May, picking 1 May leaves it unchanged and
// shows the message, while 10 May or later replaces it. When the field does not parse, any picked
// date is taken.
void TPostphoneFrm::selectDate() {
    const QDate shown = AppLocale::textToDate(NewExpireDateTxt_->text());
    TDatoForm1 picker(shown.isValid() ? shown : clock_.today(), this);
    if (dialogs_.run(picker) != QDialog::Accepted)
        return;
    if (!shown.isValid() || picker.date() >= shown)
        NewExpireDateTxt_->setText(AppLocale::dateToText(picker.date()));
    else
        prompter_.information(QStringLiteral(
            "Cannot change expire date to a date that is lower then the current expire date."));
}

// The dialog stays open for every outcome except Postponed, NoSuchJob and a database failure.
void TPostphoneFrm::OKBtnClick() {
    // Only the field of the job's kind is read.
    PostponeRequest request;
    request.reason = ReasonForPostphoneMemo_->toPlainText();
    if (dateJob_)
        request.dueDate = enteredDate(NewExpireDateTxt_->text());
    else
        request.dueHours = enteredWholeNumber(NewRunningHrsTxt_->text());
    PostponeOutcome outcome;
    try {
        // The user's initials and today's date go with the request; Postponement decides the
        // outcome and does the writing.
        outcome = Postponement(ctx_.db).postpone(jobId_, request, ctx_.initials(), clock_.today());
    } catch (const DbError& e) {
        prompter_.error(
            vendorFailureMessage(QStringLiteral("Saving the job data"), e.driverText()));
        reject(); // nothing was written
        return;
    }
    // Postponed accepts and NoSuchJob rejects. The other outcomes show a message and return,
    // leaving the dialog open so the field or reason can be corrected. An outcome with no case
    // here would fall through and leave the dialog open with no message.
    switch (outcome) {
    case PostponeOutcome::Postponed:
        accept();
        return;
    case PostponeOutcome::NoSuchJob:
        reject();
        return;
    case PostponeOutcome::DateOrReasonMissing:
        prompter_.information(
            QStringLiteral("Not all required fields are filled out. Please make sure you fill out "
                           "expire date and postpone reason."));
        return;
    case PostponeOutcome::HoursOrReasonMissing:
        prompter_.information(
            QStringLiteral("Not all required fields are filled out. Please make sure you fill out "
                           "running hours and postpone reason."));
        return;
    case PostponeOutcome::NotADate:
        prompter_.information(QStringLiteral("The entered expire date is not valid."));
        return;
    case PostponeOutcome::DateNotLater:
        prompter_.information(QStringLiteral(
            "Cannot change expire date to a date that is lower then current expire date."));
        return;
    case PostponeOutcome::HoursNotHigher:
        prompter_.information(
            QStringLiteral("Cannot change expire running hours to a value that is lower then "
                           "current expire running hours."));
        return;
    }
}

// Returns false without showing anything when the job cannot be loaded. accept() is called only
// for the Postponed outcome, so true means the postponement was written.
bool TPostponeJobHelper::RunPostponement(AppContext& ctx, qint64 jobId) {
    const std::optional<JobRecord> job = JobStore(ctx.db).load(jobId);
    if (!job)
        return false;
    // The dialog is parented to the context's owner window and run through the context's dialog
    // runner.
    TPostphoneFrm dialog(ctx, ctx.owner);
    dialog.SetupPostpone(*job);
    return ctx.dialogs.run(dialog) == QDialog::Accepted;
}

} // namespace tidewell
