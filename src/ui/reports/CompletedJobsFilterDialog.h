#pragma once

#include "ReportFilterDialog.h"

class QLineEdit;

namespace tidewell {

/// "Completed jobs filter": the history of a date range, of a range of main components.
class CompletedJobsFilterDialog final : public ReportFilterDialog {
    Q_OBJECT
public:
    CompletedJobsFilterDialog(Database& db, Prompter& prompter, const Clock& clock,
                              QWidget* parent);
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
