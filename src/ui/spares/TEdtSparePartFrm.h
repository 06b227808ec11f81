#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tidewell {

class AppContext;
class Database;
class DialogRunner;
class Prompter;

/// "Edit spare part" / "Add spare part": one part with its stock, price and code lists.
class TEdtSparePartFrm : public QDialog {
    Q_OBJECT
public:
    /// spareId 0 adds a part to the component; otherwise the part is loaded for editing.
    TEdtSparePartFrm(AppContext& ctx, const QString& componentNumber, qint64 spareId,
                     QWidget* parent = nullptr);
    void SetSupplierRight(bool allowed) { supplierRight_ = allowed; }
    qint64 savedId() const { return savedId_; }

    // Field checks on leaving a field: warnings that do not block saving.
    bool checkUnitPrice();
    bool checkMinStock();
    bool checkCurrentStock();

private:
    void fillCombos(qint64 category, qint64 department, qint64 supplier);
    qint64 chosenId(const QComboBox* combo) const;
    void btnOKClick();

    AppContext& ctx_;
    Database& db_;
    Prompter& prompter_;
    DialogRunner& dialogs_;
    QString componentNumber_;
    qint64 spareId_;
    qint64 savedId_ = 0;
    bool supplierRight_ = false;
    QLineEdit *edtPartName_, *edtMake_, *edtSerialNr_, *edtUnitPrice_, *edtMinStock_,
        *edtCurrentStock_;
    QPlainTextEdit* memoMiscInfo_;
    QCheckBox* cbCriticalForSafety_;
    QComboBox *cbxCategory_, *cbxDepartment_, *cbxSupplier_;
    QLabel* lblCurrencyStr_;
};

} // namespace tidewell
