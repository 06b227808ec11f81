/*
 * Builds the completed-jobs filter form: two main-component edits and two expiry dates, prefilled
 * from TfrmCompletedJobsReport::defaults for the clock's current date. input() gathers the four
 * fields as they stand. Validation, its messages and the final criteria are all left to
 * TfrmCompletedJobsReport, and the dialog only chooses which field gets focus on refusal.
 */
#include "CompletedJobsFilterDialog.h"

#include "core/common/Clock.h"
#include "ui/common/FormHelpers.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QVBoxLayout>

namespace tidewell {

CompletedJobsFilterDialog::CompletedJobsFilterDialog(AppContext& ctx, QWidget* parent)
    : ReportFilterDialog(ReportKind::CompletedJobs, ctx, parent) {
    setObjectName(QStringLiteral("CompletedJobsFilterDialog"));
    setWindowTitle(QStringLiteral("Completed jobs filter"));
    const CompletedJobsInput defaults = TfrmCompletedJobsReport::defaults(clock_.today());
    edtMainComponentFrom_ = namedEdit(this, "edtMainComponentFrom");
    edtMainComponentTo_ = namedEdit(this, "edtMainComponentTo");
    dtExpireFromFilter_ = dateEdit(this, "dtExpireFromFilter", defaults.fromDate);
    dtExpireToFilter_ = dateEdit(this, "dtExpireToFilter", defaults.toDate);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Main component from:"), edtMainComponentFrom_);
    form->addRow(QStringLiteral("Main component to:"), edtMainComponentTo_);
    form->addRow(QStringLiteral("Expire from:"), dtExpireFromFilter_);
    form->addRow(QStringLiteral("Expire to:"), dtExpireToFilter_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    addButtons(layout);
    setMinimumWidth(320);
}

CompletedJobsInput CompletedJobsFilterDialog::input() const {
    return {edtMainComponentFrom_->text(), edtMainComponentTo_->text(), dtExpireFromFilter_->date(),
            dtExpireToFilter_->date()};
}

bool CompletedJobsFilterDialog::check() {
    const CompletedJobsCheck result = TfrmCompletedJobsReport::Check(input());
    if (result == CompletedJobsCheck::Ok)
        return true;
    // Only ToNotNumber focuses the "to" edit; every other failure focuses the "from" edit.
    refuse(TfrmCompletedJobsReport::Message(result),
           result == CompletedJobsCheck::ToNotNumber ? edtMainComponentTo_ : edtMainComponentFrom_);
    return false;
}

ReportCriteria CompletedJobsFilterDialog::criteria() const {
    return TfrmCompletedJobsReport::Criteria(input());
}

} // namespace tidewell
