#pragma once

#include "core/search/JobSearch.h"

#include <QGroupBox>

class QComboBox;
class QFormLayout;
class QLineEdit;

namespace tidewell {

class Database;

/// The filter of the job searches: job type, department and a range of main components.
class JobFilterGroup : public QGroupBox {
    Q_OBJECT
public:
    /// The order of the fields: the expired search puts the choices first, the task list the
    /// component range.
    enum class Order { ChoicesFirst, RangeFirst };

    JobFilterGroup(const QString& title, Order order, QWidget* parent = nullptr);

    /// Fills the job type and department choices from the register; a list that cannot be
    /// read stays empty and the search runs without it.
    void fillChoices(Database& db);
    /// The choices and the component range as a filter; the range fields are checked already.
    JobFilter filter() const;
    QLineEdit* mainFrom() const { return edtMainCompFrom_; }
    QLineEdit* mainTo() const { return edtMainCompTo_; }
    /// The form's rows, for a form that adds its own below them.
    QFormLayout* form() const { return form_; }

private:
    QComboBox* cbxType_;
    QComboBox* cbxDepartment_;
    QLineEdit* edtMainCompFrom_;
    QLineEdit* edtMainCompTo_;
    QFormLayout* form_;
};

} // namespace tidewell
