#pragma once

#include "ReportFilterDialog.h"

namespace tidewell {

class AppContext;
/// "Spares report": spare parts of a department, a category, critical or not.
class SparesFilterDialog final : public ReportFilterDialog {
    Q_OBJECT
public:
    SparesFilterDialog(AppContext& ctx, QWidget* parent);
    ReportCriteria criteria() const override;

private:
    QComboBox* cbDepartment_;
    QComboBox* cbSparesCategory_;
    QComboBox* cbCritical_;
};

} // namespace tidewell
