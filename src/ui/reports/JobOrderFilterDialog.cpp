/*
 * Builds the job order filter form: a choice between jobs expired now and a specified expiry
 * limit, by date and running hours, plus optional job type, department and main-component range.
 * The two limit edits are enabled only while the specified option is checked. input() reads every
 * field, TfrmJoborderReportUnit judges it, and check maps each failure to the field that receives
 * focus. criteria() passes the clock's current time along with the input.
 */
#include "JobOrderFilterDialog.h"

#include "core/common/AppLocale.h"
#include "core/common/Clock.h"
#include "ui/common/FormHelpers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tidewell {

JobOrderFilterDialog::JobOrderFilterDialog(AppContext& ctx, QWidget* parent)
    : ReportFilterDialog(ReportKind::JobOrders, ctx, parent) {
    setObjectName(QStringLiteral("JobOrderFilterDialog"));
    setWindowTitle(QStringLiteral("Joborder report"));
    auto* expire = new QGroupBox(QStringLiteral("Expire jobs info:"), this);
    rbTodaysExpiredJobs_ = new QRadioButton(QStringLiteral("Jobs expired now"), expire);
    rbTodaysExpiredJobs_->setObjectName(QStringLiteral("rbTodaysExpiredJobs"));
    // "Jobs expired now" is the default. setSpecified(false) at the end of the constructor
    // disables the limit edits to match.
    rbTodaysExpiredJobs_->setChecked(true);
    rbSpecifiedExpiredJobs_ = new QRadioButton(QStringLiteral("Specified expired jobs"), expire);
    rbSpecifiedExpiredJobs_->setObjectName(QStringLiteral("rbSpecifiedExpiredJobs"));
    edtDateExpiresFilter_ = namedEdit(expire, "edtDateExpiresFilter");
    edtRunningHoursFilter_ = namedEdit(expire, "edtRunningHoursFilter");
    auto* ef = new QFormLayout(expire);
    ef->addRow(rbTodaysExpiredJobs_);
    ef->addRow(rbSpecifiedExpiredJobs_);
    ef->addRow(QStringLiteral("Date expires before:"), edtDateExpiresFilter_);
    ef->addRow(QStringLiteral("Running h. expires:"), edtRunningHoursFilter_);

    auto* filter = new QGroupBox(QStringLiteral("Filter (optional):"), this);
    cbJobType_ = codeCombo(filter, "cbJobType", CodeList::JobTypes);
    cbDepartment_ = codeCombo(filter, "cbDepartment", CodeList::Departments);
    edtMainCompFrom_ = namedEdit(filter, "edtMainCompFrom");
    edtMainCompTo_ = namedEdit(filter, "edtMainCompTo");
    auto* ff = new QFormLayout(filter);
    ff->addRow(QStringLiteral("Job type:"), cbJobType_);
    ff->addRow(QStringLiteral("Department:"), cbDepartment_);
    ff->addRow(QStringLiteral("Main component from:"), edtMainCompFrom_);
    ff->addRow(QStringLiteral("Main component to:"), edtMainCompTo_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(expire);
    layout->addWidget(filter);
    addButtons(layout);
    // toggled fires both when the option is checked and when it is unchecked, so the limit edits
    // follow the radio choice either way.
    connect(rbSpecifiedExpiredJobs_, &QRadioButton::toggled, this,
            &JobOrderFilterDialog::setSpecified);
    setSpecified(false);
    setMinimumWidth(380);
}

void JobOrderFilterDialog::setSpecified(bool on) {
    edtDateExpiresFilter_->setEnabled(on);
    edtRunningHoursFilter_->setEnabled(on);
    // Today's date is filled in only when the field is blank, so a date the user typed survives
    // toggling back and forth.
    if (on && edtDateExpiresFilter_->text().trimmed().isEmpty())
        edtDateExpiresFilter_->setText(AppLocale::dateToText(clock_.today()));
}

JobOrderInput JobOrderFilterDialog::input() const {
    JobOrderInput in;
    // The date and hours texts are passed whatever the radio choice; the specified flag travels
    // with them.
    in.specified = rbSpecifiedExpiredJobs_->isChecked();
    in.date = edtDateExpiresFilter_->text();
    in.hours = edtRunningHoursFilter_->text();
    in.mainFrom = edtMainCompFrom_->text();
    in.mainTo = edtMainCompTo_->text();
    in.jobTypeId = chosenId(cbJobType_);
    in.departmentId = chosenId(cbDepartment_);
    return in;
}

bool JobOrderFilterDialog::check() {
    const JobOrderCheck result = TfrmJoborderReportUnit::Check(input());
    QWidget* focus = nullptr;
    switch (result) {
    case JobOrderCheck::Ok:
        return true;
    // A missing expiry limit and a bad date both send focus to the date edit.
    case JobOrderCheck::NoExpiryLimit:
    case JobOrderCheck::DateNotDate:
        focus = edtDateExpiresFilter_;
        break;
    case JobOrderCheck::HoursNotNumber:
        focus = edtRunningHoursFilter_;
        break;
    case JobOrderCheck::ToNotNumber:
        focus = edtMainCompTo_;
        break;
    case JobOrderCheck::FromNotNumber:
    // A failed "from" number and the one-component-only case both send focus to the "from" edit.
    case JobOrderCheck::OneComponentOnly:
        focus = edtMainCompFrom_;
        break;
    }
    refuse(TfrmJoborderReportUnit::Message(result), focus);
    return false;
}

ReportCriteria JobOrderFilterDialog::criteria() const {
    // The current time, not only today's date, goes into the criteria.
    return TfrmJoborderReportUnit::Criteria(input(), clock_.now());
}

} // namespace tidewell
