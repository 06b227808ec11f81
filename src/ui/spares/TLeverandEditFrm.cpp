/*
 * Edits one supplier. The six fields are prefilled from the given Supplier, and the "Edit.."
 * button writes them back through SupplierStore::update under the same id. supplier_ is replaced
 * and the dialog accepted only after a successful write, so an opener that sees Accepted can read
 * supplier() as the stored record. On a DbError the message is shown and the dialog stays open
 * with the typed text.
 */
#include "TLeverandEditFrm.h"

#include "core/common/Prompter.h"
#include "core/db/DbError.h"
#include "ui/common/AppContext.h"
#include "ui/common/FormHelpers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace tidewell {

QString supplierSaveFailed(const DbError& e) {
    // Builds the failure text from this fixed action phrase and the driver's own error text.
    return vendorFailureMessage(QStringLiteral("Saving the supplier data"), e.driverText());
}

TLeverandEditFrm::TLeverandEditFrm(AppContext& ctx, const Supplier& supplier, QWidget* parent)
    : QDialog(parent), db_(ctx.db), prompter_(ctx.prompter), supplier_(supplier) {
    setObjectName(QStringLiteral("TLeverandEditFrm"));
    setWindowTitle(QStringLiteral("Edit supplier"));
    auto* group = new QGroupBox(QStringLiteral("Options:"), this);
    auto* form = new QFormLayout(group);
    // Fields and labels are paired by index, so both arrays must keep the same order and length as
    // the loop bound of 6.
    const std::pair<const char*, QLineEdit**> fields[] = {
        {"edtName", &edtName_}, {"edtAddress", &edtAddress_}, {"edtTelephone", &edtTelephone_},
        {"edtFax", &edtFax_},   {"edtEmail", &edtEmail_},     {"edtOtherInfo", &edtOtherInfo_}};
    const char* labels[] = {"Name:", "Address:", "Telephone:", "Fax:", "Email:", "Other info:"};
    for (int i = 0; i < 6; ++i) {
        *fields[i].second = namedEdit(group, fields[i].first);
        form->addRow(QString::fromLatin1(labels[i]), *fields[i].second);
    }
    edtName_->setText(supplier.name);
    edtAddress_->setText(supplier.address);
    edtTelephone_->setText(supplier.telephone);
    edtFax_->setText(supplier.fax);
    edtEmail_->setText(supplier.email);
    edtOtherInfo_->setText(supplier.otherInfo);
    QPushButton* ok = namedButton(this, "Button1", QStringLiteral("Edit.."));
    QPushButton* cancel = namedButton(this, "Button2", QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &TLeverandEditFrm::editClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttonRow({ok, cancel}));
    setMinimumWidth(420);
}

void TLeverandEditFrm::editClick() {
    // The id comes from the supplier handed in, so the update targets the same row; the texts go
    // in untrimmed, and an empty name is not refused.
    Supplier s{supplier_.id,    edtName_->text(),  edtAddress_->text(),  edtTelephone_->text(),
               edtFax_->text(), edtEmail_->text(), edtOtherInfo_->text()};
    try {
        SupplierStore(db_).update(s);
    } catch (const DbError& e) {
        prompter_.error(supplierSaveFailed(e));
        return;
    }
    // Assigned only after the update succeeded, so a failed write leaves supplier() as loaded.
    supplier_ = s;
    accept();
}

} // namespace tidewell
