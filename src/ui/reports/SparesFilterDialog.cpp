/*
 * Builds the filter for the spares report: a department and a spare category picked from code
 * lists, plus a three-way choice on critical parts. criteria() turns the current picks into
 * SparesCriteria.
 */
#include "SparesFilterDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace tidewell {

SparesFilterDialog::SparesFilterDialog(AppContext& ctx, QWidget* parent)
    : ReportFilterDialog(ReportKind::SpareParts, ctx, parent) {
    setObjectName(QStringLiteral("SparesFilterDialog"));
    setWindowTitle(QStringLiteral("Spares report"));
    auto* group = new QGroupBox(QStringLiteral("Filter options:"), this);
    cbDepartment_ = codeCombo(group, "cbDepartment", CodeList::Departments);
    cbSparesCategory_ = codeCombo(group, "cbSparesCategory", CodeList::SparesCategory);
    cbCritical_ = new QComboBox(group);
    cbCritical_->setObjectName(QStringLiteral("cbCritical"));
    // The blank first entry means no filter on critical parts, and criteria() depends on the order
    // of these three entries.
    cbCritical_->addItems(
        {QString(), QStringLiteral("Critical only"), QStringLiteral("Non critical only")});
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("Department:"), cbDepartment_);
    form->addRow(QStringLiteral("Spare category:"), cbSparesCategory_);
    form->addRow(QStringLiteral("Critical for safety:"), cbCritical_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    addButtons(layout);
    setMinimumWidth(340);
}

ReportCriteria SparesFilterDialog::criteria() const {
    SparesCriteria c;
    c.departmentId = chosenId(cbDepartment_);
    c.categoryId = chosenId(cbSparesCategory_);
    // Index 1 gives critical true and index 2 gives false; at index 0 the field is left at its
    // default.
    if (cbCritical_->currentIndex() > 0)
        c.critical = cbCritical_->currentIndex() == 1;
    return c;
}

} // namespace tidewell
