#pragma once

#include "ReportFilterDialog.h"

class QLineEdit;

namespace tidewell {

class AppContext;
/// "Completed jobs filter": the history of a date range, of a range of main components.
class CompletedJobsFilterDialog final : public ReportFilterDialog {
    Q_OBJECT
public:
    CompletedJobsFilterDialog(AppContext& ctx, QWidget* parent);
    ReportCriteria criteria() const override;

private:
    bool check() override;
    CompletedJobsInput input() const;

    QLineEdit* edtMainComponentFrom_;
    QLineEdit* edtMainComponentTo_;
    QDateEdit* dtExpireFromFilter_;
    QDateEdit* dtExpireToFilter_;
};

} // namespace tidewell
