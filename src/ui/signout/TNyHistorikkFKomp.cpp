/*
 * Lets the user record that a job was done and moves the job on to its next due point. Callers
 * construct the dialog and may set the default performer. They then call InitSignOut, which loads
 * the job and its spare part consumption list before the dialog is shown; the first show fills in
 * the current running hours. OK reads the fields once and runs the checks with their questions. It
 * then signs out one period, or, when more than one interval has passed, hands the periods to the
 * multi-period dialog. The consumption list is shared by the override dialog, the count label and
 * every sign-out call.
 */
#include "TNyHistorikkFKomp.h"
#include "ui/common/AppContext.h"

#include "HistoryItemGroup.h"
#include "TFrmMultiPeriodSignOut.h"
#include "TFrmOverrideSparePartConsumption.h"
#include "core/common/AppLocale.h"
#include "core/common/AppSettings.h"
#include "core/common/Clock.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/db/DbError.h"
#include "core/model/Scheduling.h"
#include "ui/common/FormHelpers.h"
#include "ui/common/StandAside.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tidewell {

namespace {
// Shown both when the check finds no interval type and when advancing a date job's due point
// fails.
const QString kNoUnit =
    QStringLiteral("Cannot sign out job. This job does not have a interval type (day, month or "
                   "year). You have to set correct type in the "
                   "job window. Note: Month is default type when opening the job window, if this "
                   "is correct type just press edit to save "
                   "month type.");
// Also reported when advancing a running-hour job's due point fails.
const QString kBadHours =
    QStringLiteral("The running hours performed field is not a valid number.");
} // namespace

// Public so the service report dialog refuses future dates with the same words.
const QString TNyHistorikkFKomp::kFutureMessage =
    QStringLiteral("Cannot complete a job that is into the future. Please postpone job if the job "
                   "cannot be completed on or before expire date.");

TNyHistorikkFKomp::TNyHistorikkFKomp(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), db_(ctx.db), prompter_(ctx.prompter), dialogs_(ctx.dialogs),
      clock_(ctx.clock) {
    setObjectName(QStringLiteral("TNyHistorikkFKomp"));
    setWindowTitle(QStringLiteral("Sign out job"));
    // The group holds the performer, description, date and running-hour fields that okClick reads;
    // the three strings are object names handed to the group.
    item_ = new HistoryItemGroup(QStringLiteral("History item:"), {"Edit4", "Label4", "Edit2"},
                                 dialogs_, clock_, this);
    // Today's date is the default date performed until the user changes it.
    item_->date->setText(AppLocale::dateToText(clock_.today()));

    auto* info = new QGroupBox(QStringLiteral("Job info:"), this);
    auto label = [info](const char* name) {
        auto* l = new QLabel(info);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    lblComponentNr_ = label("lblComponentNr");
    memoJobName_ = new QPlainTextEdit(info);
    memoJobName_->setObjectName(QStringLiteral("memoJobName"));
    memoJobName_->setReadOnly(true);
    memoJobName_->setMaximumHeight(50);
    lblExpiredAt_ = label("lblExpiredAt");
    lblInterval_ = label("lblInterval");
    lblAutoConsumeSpares_ = label("lblAutoConsumeSpares");
    QPushButton* override = namedButton(info, "btnOverrideSparesToConsume", QStringLiteral(".."));
    override->setMaximumWidth(32);
    auto* consumeRow = new QHBoxLayout;
    consumeRow->addWidget(lblAutoConsumeSpares_, 1);
    consumeRow->addWidget(override);
    auto* f2 = new QFormLayout(info);
    f2->addRow(QStringLiteral("Component nr:"), lblComponentNr_);
    f2->addRow(QStringLiteral("Job name:"), memoJobName_);
    f2->addRow(QStringLiteral("Expired at:"), lblExpiredAt_);
    f2->addRow(QStringLiteral("Interval:"), lblInterval_);
    f2->addRow(QStringLiteral("Consume parts:"), consumeRow);

    QPushButton* ok = namedButton(this, "Button1", QStringLiteral("OK"));
    QPushButton* cancel = namedButton(this, "Button2", QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &TNyHistorikkFKomp::okClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Clicks before InitSignOut has loaded a job are ignored. After the override dialog closes,
    // the count label is rebuilt from consumption_, whatever the dialog's result.
    connect(override, &QPushButton::clicked, this, [this] {
        if (!job_)
            return;
        TFrmOverrideSparePartConsumption d(ctx_, job_->id, job_->componentNumber, consumption_,
                                           this);
        dialogs_.run(d);
        showConsumeCount();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(item_);
    layout->addWidget(info);
    layout->addLayout(buttonRow({ok, cancel}));
    setMinimumWidth(460);
}

void TNyHistorikkFKomp::SetPerformedBy(const QString& initials) {
    item_->setPerformedBy(initials);
}

QString TNyHistorikkFKomp::missingJobText(qint64 jobId) {
    return QStringLiteral("The job %1 no longer exists").arg(jobId);
}

// The callback is stored before the job is loaded. When the job is missing, job_ stays empty, and
// both showEvent and okClick then do nothing.
bool TNyHistorikkFKomp::InitSignOut(qint64 jobId, RunningHoursOf runningHours) {
    runningHours_ = std::move(runningHours);
    job_ = JobStore(db_).load(jobId);
    if (!job_)
        return false;
    lblComponentNr_->setText(job_->componentNumber);
    memoJobName_->setPlainText(job_->name);
    // Date jobs show the due date and the interval with its unit: interval 6 and unit "month" give
    // "6 month", and a missing interval leaves only a space and the unit. Running-hour jobs show
    // the due and interval hours, blank when unset.
    if (job_->isDateJob) {
        lblExpiredAt_->setText(AppLocale::dateToText(job_->dueDate));
        lblInterval_->setText(
            (job_->dateInterval ? QString::number(*job_->dateInterval) : QString()) +
            QLatin1Char(' ') + job_->unit);
    } else {
        lblExpiredAt_->setText(job_->dueHours ? QString::number(*job_->dueHours) : QString());
        lblInterval_->setText(job_->hourInterval ? QString::number(*job_->hourInterval)
                                                 : QString());
    }
    // The list is loaded for this job and later passed to every sign-out call, so choices made in
    // the override dialog apply to the sign-out.
    consumption_ = TDbUpdateHelper::LoadJobConsumption(db_, jobId);
    showConsumeCount();
    return true;
}

QString TNyHistorikkFKomp::consumeText() const {
    return lblAutoConsumeSpares_->text();
}

void TNyHistorikkFKomp::showConsumeCount() {
    // Counts only the entries marked to consume. Three entries with two marked give "2 spare parts
    // will be consumed".
    const auto n = std::count_if(consumption_.begin(), consumption_.end(),
                                 [](const TSpareConsumeData& d) { return d.consume; });
    if (n == 0)
        lblAutoConsumeSpares_->setText(QStringLiteral("No spare parts will be consumed"));
    else if (n == 1)
        lblAutoConsumeSpares_->setText(QStringLiteral("1 spare part will be consumed"));
    else
        lblAutoConsumeSpares_->setText(QString::number(n) +
                                       QStringLiteral(" spare parts will be consumed"));
}

void TNyHistorikkFKomp::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The hours are filled on the first show only, so a dialog hidden and shown again keeps what
    // the user typed; without a job nothing is set.
    if (shown_ || !job_)
        return;
    shown_ = true;
    // The running-hours field is enabled only for positive due hours; unset due hours count as 0
    // and disable it.
    const bool hours = job_->dueHours.value_or(0) > 0;
    item_->setHoursEnabled(hours);
    // The callback may be empty. A component with no known reading leaves the field blank rather
    // than 0.
    if (hours && runningHours_) {
        const std::optional<qint64> reached = runningHours_(job_->componentNumber);
        item_->hours->setText(reached ? QString::number(*reached) : QString());
    }
    item_->focusFirstField();
}

SignOutInput TNyHistorikkFKomp::inputFromFields() const {
    SignOutInput in;
    in.performedBy = item_->performedBy->text();
    in.description = item_->description->toPlainText();
    // Date and hours are parsed once here; SignOut::check judges whether they could be read and
    // returns BadDate or BadHours.
    in.datePerformed = enteredDate(item_->date->text());
    in.hoursPerformed = enteredWholeNumber(item_->hours->text());
    return in;
}

bool TNyHistorikkFKomp::validate(SignOutInput& input) {
    // Each question the user agrees to sets its flag in input, and the check is run again with
    // that flag. The loop ends on Ok, on a declined question or on any refusal.
    for (;;) {
        const SignOutCheck check = SignOut::check(*job_, input, clock_.today());
        switch (check) {
        case SignOutCheck::Ok:
            return true;
        case SignOutCheck::HoursBelowDue:
            if (!prompter_.question(QStringLiteral(
                    "The amount for running hours performed that you have entered, is lower then "
                    "the expire running hours. Are you sure you want to sign out this job with "
                    "the selected running hours?")))
                return false;
            input.agreed.hoursBelowDue = true;
            break;
        case SignOutCheck::DateBeforeDue:
            if (!prompter_.question(QStringLiteral(
                    "The expire date that you have entered, is lower then the expire "
                    "date. Are you sure "
                    "you want to sign out this job with the selected expire date?")))
                return false;
            input.agreed.dateBeforeDue = true;
            break;
        // Every other result stops the sign-out after its message.
        default:
            showRefusal(check);
            return false;
        }
    }
}

void TNyHistorikkFKomp::showRefusal(SignOutCheck check) {
    switch (check) {
    // validate handles these three itself before its default branch, so they need no message here.
    case SignOutCheck::Ok:
    case SignOutCheck::HoursBelowDue:
    case SignOutCheck::DateBeforeDue:
        return;
    case SignOutCheck::NoIntervalType:
        prompter_.information(kNoUnit);
        return;
    case SignOutCheck::BadHours:
        prompter_.information(kBadHours);
        return;
    case SignOutCheck::HoursBeforeOneInterval:
        prompter_.information(QStringLiteral("Cannot complete a job that is further back in "
                                             "running hours then one expire interval."));
        return;
    case SignOutCheck::PerformerMissing:
        item_->tellRequired(prompter_, item_->performedBy);
        return;
    case SignOutCheck::DescriptionMissing:
        item_->tellRequired(prompter_, item_->description);
        return;
    case SignOutCheck::BadDate:
        prompter_.information(QStringLiteral(
            "The date performed that you have entered is reported to be the wrong format! Please "
            "type a valid date (e.g dd.mm.yyyy) in this field!"));
        // A bad date is cleared and the focus put back on it for retyping.
        item_->date->clear();
        item_->date->setFocus();
        return;
    case SignOutCheck::DateBeforeOneInterval:
        prompter_.information(QStringLiteral(
            "Cannot complete a job that is further back in time then one expire interval."));
        return;
    case SignOutCheck::DateInFuture:
        prompter_.information(kFutureMessage);
        return;
    case SignOutCheck::NextDueOutOfRange:
        // The message follows the job kind: the next due date for a date job, the next due hours
        // for a running-hour job.
        prompter_.information(job_->isDateJob ? kNextDueDateOutOfRange : kNextDueHoursOutOfRange);
        return;
    }
}

bool TNyHistorikkFKomp::report(const SignOutResult& r) {
    switch (r.status) {
    case SignOutResult::Status::Done:
        // A consumption failure still counts as signed out: the failure is shown, but true is
        // returned.
        if (r.consumption)
            prompter_.error(SpareConsumption::failureMessage(*r.consumption));
        return true;
    case SignOutResult::Status::AdvanceFailed:
        // Nothing was written: the next due point could not be worked out.
        prompter_.information(job_->isDateJob ? kNoUnit : kBadHours);
        return false;
    case SignOutResult::Status::OutOfRange:
        prompter_.information(job_->isDateJob ? kNextDueDateOutOfRange : kNextDueHoursOutOfRange);
        return false;
    case SignOutResult::Status::JobMissing:
    // Both fall through to the vendor message; a missing job gets the job text in place of the
    // error text.
    case SignOutResult::Status::Failed:
        break;
    }
    prompter_.error(
        QStringLiteral("Saving the history data failed. Please contact the software vendor at ") +
        AppSettings::current().supportEmail +
        QStringLiteral(", and report the issue.Error message: ") +
        (r.status == SignOutResult::Status::JobMissing ? missingJobText(job_->id) : r.error));
    return false;
}

bool TNyHistorikkFKomp::SignOutPeriod(const SignOutEntry& entry) {
    return report(SignOut::SignOutPeriod(db_, job_->id, entry, consumption_));
}

bool TNyHistorikkFKomp::SignOutCheckedPeriods(const std::vector<Period>& periods) {
    // Running-hour periods all take their date from the date field, which validate has already
    // accepted.
    const QDate performed = enteredDate(item_->date->text()).value;
    std::vector<SignOutEntry> entries;
    for (const Period& p : periods) {
        // Unticked periods are skipped; the performer and the description text are trimmed before
        // use.
        if (!p.ticked)
            continue;
        // A date job's periods are dates; a running-hour job's are running hours, all done on
        // the date performed.
        if (job_->isDateJob)
            entries.push_back(
                {std::nullopt, p.completedBy.trimmed(), p.date, p.whatWasDone.trimmed()});
        else
            entries.push_back(
                {p.hours, p.completedBy.trimmed(), performed, p.whatWasDone.trimmed()});
    }
    // One operation: the first period that fails is reported and none of them is kept.
    bool done = true;
    // report is evaluated before the &&, so every result is shown even after one has failed; done
    // ends false if any report returned false.
    for (const SignOutResult& r : SignOut::SignOutPeriods(db_, job_->id, entries, consumption_))
        done = report(r) && done;
    return done;
}

void TNyHistorikkFKomp::okClick() {
    // There is nothing to sign out until InitSignOut has loaded a job.
    if (!job_)
        return;
    SignOutInput input = inputFromFields();
    if (!validate(input))
        return;
    const JobRecord& job = *job_;
    const QDate performed = input.datePerformed.value;
    const int hours = input.hoursPerformed.value;
    // Whether more than one interval has passed is judged by the date performed for date jobs and
    // by the hours entered for running-hour jobs.
    const bool many = job.isDateJob ? SignOut::moreThanOneDatePeriod(job, performed)
                                    : SignOut::moreThanOneHourPeriod(job, hours);
    if (many) {
        TFrmMultiPeriodSignOut multi(prompter_, dialogs_, parentWidget());
        // Unset intervals and due hours are passed as 0.
        if (job.isDateJob)
            multi.PrepareDatePeriods(job.unit.trimmed(), input.performedBy, job.dueDate, performed,
                                     input.description, job.dateInterval.value_or(0));
        else
            multi.PrepareRunningHourPeriods(job.dueHours.value_or(0), hours,
                                            job.hourInterval.value_or(0), input.performedBy,
                                            input.description);
        // The periods take this dialog's place; it comes back when they are cancelled.
        StandAside aside(*this);
        if (dialogs_.run(multi) != QDialog::Accepted)
            return; // back to the sign-out
        // Success closes this dialog as accepted through the StandAside object.
        if (SignOutCheckedPeriods(multi.periods()))
            aside.close(QDialog::Accepted);
        return; // a period failed and nothing was kept: back to the sign-out
    }
    // A single period is signed out from the same input; the dialog closes only when report says
    // it was done.
    if (SignOutPeriod(SignOut::entryOf(input)))
        accept();
}

} // namespace tidewell
