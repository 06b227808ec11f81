/*
 * Builds the spare-part cost filter. The date range starts from SparesCostCriteria::defaults for
 * the clock's today. The supplier, category and department lists each have the empty entry that
 * means no filter. criteria() reads the widgets back, and an empty choice leaves that id unset.
 */
#include "SparesCostFilterDialog.h"

#include "core/common/Clock.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QVBoxLayout>

namespace tidewell {

SparesCostFilterDialog::SparesCostFilterDialog(AppContext& ctx, QWidget* parent)
    : ReportFilterDialog(ReportKind::SparePartsCost, ctx, parent) {
    setObjectName(QStringLiteral("SparesCostFilterDialog"));
    setWindowTitle(QStringLiteral("Spare part cost"));
    // The dates come from the injected clock, not the system date.
    const SparesCostCriteria defaults = SparesCostCriteria::defaults(clock_.today());
    deFromDate_ = dateEdit(this, "deFromDate", defaults.fromDate);
    deToDate_ = dateEdit(this, "deToDate", defaults.toDate);
    // The lists are filled from the database here; a failure shows an error and the combo still
    // appears.
    cbSuppliers_ = supplierCombo(this, "cbSuppliers");
    cbCategories_ = codeCombo(this, "cbCategories", CodeList::SparesCategory);
    cbDepartments_ = codeCombo(this, "cbDepartments", CodeList::Departments);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("From date:"), deFromDate_);
    form->addRow(QStringLiteral("To date:"), deToDate_);
    form->addRow(QStringLiteral("Supplier:"), cbSuppliers_);
    form->addRow(QStringLiteral("Category:"), cbCategories_);
    form->addRow(QStringLiteral("Department:"), cbDepartments_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    // The buttons are added after the form so they sit at the foot.
    addButtons(layout);
    setMinimumWidth(340);
}

ReportCriteria SparesCostFilterDialog::criteria() const {
    SparesCostCriteria c;
    c.fromDate = deFromDate_->date();
    c.toDate = deToDate_->date();
    c.supplierId = chosenId(cbSuppliers_);
    c.categoryId = chosenId(cbCategories_);
    c.departmentId = chosenId(cbDepartments_);
    return c;
}

} // namespace tidewell
