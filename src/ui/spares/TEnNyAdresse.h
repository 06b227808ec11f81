#pragma once

#include <QDialog>

class QLineEdit;
class QTreeWidget;

namespace tidewell {

class AppContext;
class Database;
class DialogRunner;
class Prompter;

/// "Add supplier": the supplier address book with add, edit, delete and more info. Changes
/// need right 10, handed in by the opener.
class TEnNyAdresse : public QDialog {
    Q_OBJECT
public:
    explicit TEnNyAdresse(AppContext& ctx, QWidget* parent = nullptr);
    void SetSupplierRight(bool allowed) { supplierRight_ = allowed; }

    static const QString kDeleteQuestion;

private:
    void fill();
    bool checkRight();
    qint64 selectedId() const;
    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnMoreInfoClick();

    AppContext& ctx_;
    Database& db_;
    Prompter& prompter_;
    DialogRunner& dialogs_;
    bool supplierRight_ = false;
    QString rememberedName_;
    QLineEdit *edtSupplierName_, *addressEdit_, *telephoneEdit_, *faxEdit_, *emailEdit_,
        *otherInfoEdit_;
    QTreeWidget* supplierList_;
};

} // namespace tidewell
