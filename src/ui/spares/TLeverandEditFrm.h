#pragma once

#include "core/spares/SupplierStore.h"

#include <QDialog>

class QLineEdit;

namespace tidewell {

class AppContext;
class Database;
class DbError;
class Prompter;

/// The failure text of a supplier that could not be written.
QString supplierSaveFailed(const DbError& e);

/// "Edit supplier": the six fields of one supplier.
class TLeverandEditFrm : public QDialog {
    Q_OBJECT
public:
    TLeverandEditFrm(AppContext& ctx, const Supplier& supplier, QWidget* parent = nullptr);
    const Supplier& supplier() const { return supplier_; }

private:
    void editClick();
    Database& db_;
    Prompter& prompter_;
    Supplier supplier_;
    QLineEdit *edtName_, *edtAddress_, *edtTelephone_, *edtFax_, *edtEmail_, *edtOtherInfo_;
};

} // namespace tidewell
