/*
 * Builds the filter group of the job searches: two code-list choices and a main component range.
 * It lays them out in one of two orders, fills the choices from the database and reads all of them
 * back as a JobFilter.
 */
#include "JobFilterGroup.h"

#include "core/db/DbError.h"
#include "ui/common/ComboFill.h"
#include "ui/common/FormHelpers.h"

#include <QComboBox>
#include <QFormLayout>

namespace tidewell {

JobFilterGroup::JobFilterGroup(const QString& title, Order order, QWidget* parent)
    : QGroupBox(title, parent) {
    cbxType_ = new QComboBox(this);
    cbxType_->setObjectName(QStringLiteral("cbxType"));
    cbxDepartment_ = new QComboBox(this);
    cbxDepartment_->setObjectName(QStringLiteral("cbxDepartment"));
    edtMainCompFrom_ = namedEdit(this, "edtMainCompFrom");
    edtMainCompTo_ = namedEdit(this, "edtMainCompTo");
    form_ = new QFormLayout(this);
    // Each widget is added exactly once. The branches differ only in whether the choices come
    // before or after the range, and in the order of the two choices.
    if (order == Order::ChoicesFirst) {
        form_->addRow(QStringLiteral("Job type:"), cbxType_);
        form_->addRow(QStringLiteral("Department:"), cbxDepartment_);
    }
    form_->addRow(QStringLiteral("Main component from:"), edtMainCompFrom_);
    form_->addRow(QStringLiteral("Main component to:"), edtMainCompTo_);
    if (order == Order::RangeFirst) {
        form_->addRow(QStringLiteral("Department:"), cbxDepartment_);
        form_->addRow(QStringLiteral("Job type:"), cbxType_);
    }
}

void JobFilterGroup::fillChoices(Database& db) {
    // Both lists are tried independently, so a failure reading job types does not stop the
    // departments from being filled.
    for (const auto& [combo, list] : {std::pair{cbxType_, CodeList::JobTypes},
                                      std::pair{cbxDepartment_, CodeList::Departments}}) {
        try {
            FillCodeCombo(combo, db, list);
        } catch (const DbError&) {
            // Deliberately quiet: a choice that cannot be read stays empty (no filter on it),
            // and the search itself reports the database's failure.
        }
    }
}

JobFilter JobFilterGroup::filter() const {
    JobFilter f;
    // An empty id leaves the job type unset, so the search does not filter on it; the same holds
    // for the department below.
    if (!GetComboId(cbxType_).isEmpty())
        f.jobTypeId = GetComboId(cbxType_).toLongLong();
    if (!GetComboId(cbxDepartment_).isEmpty())
        f.departmentId = GetComboId(cbxDepartment_).toLongLong();
    const QString from = edtMainCompFrom_->text().trimmed();
    const QString to = edtMainCompTo_->text().trimmed();
    // The range counts only when both ends are filled; with one end alone, neither bound is set.
    // The texts are trimmed, so " 12 " and "40" give 12 to 40.
    if (!from.isEmpty() && !to.isEmpty()) {
        f.mainFrom = from.toLongLong();
        f.mainTo = to.toLongLong();
    }
    return f;
}

} // namespace tidewell
