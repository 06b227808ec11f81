#pragma once

#include "ReportFilterDialog.h"

class QLineEdit;
class QRadioButton;

namespace tidewell {

class AppContext;
/// "Joborder report": the jobs expired now or by a date and/or running hours, narrowed by job
/// type, department and a range of main components.
class JobOrderFilterDialog final : public ReportFilterDialog {
    Q_OBJECT
public:
    JobOrderFilterDialog(AppContext& ctx, QWidget* parent);
    ReportCriteria criteria() const override;

private:
    bool check() override;
    JobOrderInput input() const;
    void setSpecified(bool on);

    QRadioButton* rbTodaysExpiredJobs_;
    QRadioButton* rbSpecifiedExpiredJobs_;
    QLineEdit* edtDateExpiresFilter_;
    QLineEdit* edtRunningHoursFilter_;
    QComboBox* cbJobType_;
    QComboBox* cbDepartment_;
    QLineEdit* edtMainCompFrom_;
    QLineEdit* edtMainCompTo_;
};

} // namespace tidewell
