#pragma once

#include "ReportFilterDialog.h"

namespace tidewell {

class AppContext;
/// "Spare part cost": spare parts consumed in a date range, of a supplier, a category, a
/// department.
class SparesCostFilterDialog final : public ReportFilterDialog {
    Q_OBJECT
public:
    SparesCostFilterDialog(AppContext& ctx, QWidget* parent);
    ReportCriteria criteria() const override;

private:
    QDateEdit* deFromDate_;
    QDateEdit* deToDate_;
    QComboBox* cbSuppliers_;
    QComboBox* cbCategories_;
    QComboBox* cbDepartments_;
};

} // namespace tidewell
