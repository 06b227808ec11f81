/*
 * Adds or edits one spare part of a component: spare id 0 means add, and any other id loads that
 * part into the fields. The category, department and supplier combos are filled from their lists.
 * The user can edit those lists in their own dialogs, after which the combos are refilled with the
 * current choices kept. The three number fields are checked when editing finishes and again on OK.
 * OK then saves through SpareStore and records the saved id for the caller.
 */
#include "TEdtSparePartFrm.h"
#include "ui/common/AppContext.h"

#include "TEnNyAdresse.h"
#include "TfrmOptions.h"
#include "core/common/AppLocale.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/common/TMiscUtils.h"
#include "core/db/DbError.h"
#include "core/spares/CodeListStore.h"
#include "core/spares/SpareStore.h"
#include "core/spares/SupplierStore.h"
#include "ui/common/ComboFill.h"
#include "ui/common/FormHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tidewell {

namespace {

/// A checked number field's text as a value: blank is none.
template <typename T>
std::optional<T> fieldValue(const QString& text, bool (*parse)(const QString&, T&)) {
    // Blank or unreadable text both give none. btnOKClick runs the field checks first, so on save
    // only a blank field reaches here as none.
    T v{};
    if (text.trimmed().isEmpty() || !parse(text.trimmed(), v))
        return std::nullopt;
    return v;
}

bool parseMoney(const QString& t, double& v) {
    bool ok = false;
    // Money is read with the application's locale, so the decimal separator follows that locale.
    v = AppLocale::locale().toDouble(t, &ok);
    return ok;
}
bool parseWhole(const QString& t, int& v) {
    bool ok = false;
    // Whole numbers use plain toInt, so a decimal such as "2.5" fails.
    v = t.toInt(&ok);
    return ok;
}

} // namespace

TEdtSparePartFrm::TEdtSparePartFrm(AppContext& ctx, const QString& componentNumber, qint64 spareId,
                                   QWidget* parent)
    : QDialog(parent), ctx_(ctx), db_(ctx.db), prompter_(ctx.prompter), dialogs_(ctx.dialogs),
      componentNumber_(componentNumber), spareId_(spareId) {
    setObjectName(QStringLiteral("TEdtSparePartFrm"));
    // The title and the OK caption both follow the add or edit mode.
    setWindowTitle(spareId == 0 ? QStringLiteral("Add spare part")
                                : QStringLiteral("Edit spare part"));

    edtPartName_ = namedEdit(this, "edtPartName");
    edtMake_ = namedEdit(this, "edtMake");
    edtSerialNr_ = namedEdit(this, "edtSerialNr");
    memoMiscInfo_ = new QPlainTextEdit(this);
    memoMiscInfo_->setObjectName(QStringLiteral("memoMiscInfo"));
    memoMiscInfo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoMiscInfo_->setMaximumHeight(80);
    cbCriticalForSafety_ = new QCheckBox(QStringLiteral("Critical (for safety on board)"), this);
    cbCriticalForSafety_->setObjectName(QStringLiteral("cbCriticalForSafety"));
    auto combo = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    cbxCategory_ = combo("cbxCategory");
    cbxDepartment_ = combo("cbxDepartment");
    cbxSupplier_ = combo("cbxSupplier");
    QPushButton* btnCategory = namedButton(this, "btnCategory", QStringLiteral(".."));
    QPushButton* btnDepartment = namedButton(this, "btnDepartment", QStringLiteral(".."));
    QPushButton* btnSupplier = namedButton(this, "btnSupplier", QStringLiteral(".."));
    for (QPushButton* b : {btnCategory, btnDepartment, btnSupplier})
        b->setMaximumWidth(32);
    edtUnitPrice_ = namedEdit(this, "edtUnitPrice");
    // The currency symbol is set once, when the dialog is built.
    lblCurrencyStr_ = new QLabel(TMiscUtils::GetCurrencySymbol(), this);
    lblCurrencyStr_->setObjectName(QStringLiteral("lblCurrencyStr"));
    edtMinStock_ = namedEdit(this, "edtMinStock");
    edtCurrentStock_ = namedEdit(this, "edtCurrentStock");
    QPushButton* ok = namedButton(
        this, "btnOK", spareId == 0 ? QStringLiteral("Add..") : QStringLiteral("Edit.."));
    ok->setDefault(true);
    QPushButton* cancel = namedButton(this, "Button2", QStringLiteral("Cancel"));

    auto* grid = new QGridLayout;
    int row = 0;
    auto addRow = [&](const char* label, QWidget* field, QWidget* extra = nullptr) {
        grid->addWidget(new QLabel(QString::fromLatin1(label), this), row, 0);
        grid->addWidget(field, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };
    addRow("Part name:", edtPartName_);
    addRow("Make:", edtMake_);
    addRow("Serial nr:", edtSerialNr_);
    addRow("Misc. info:", memoMiscInfo_);
    // The checkbox takes a row of its own in the field column, without a caption.
    grid->addWidget(cbCriticalForSafety_, row++, 1);
    addRow("Category:", cbxCategory_, btnCategory);
    addRow("Department:", cbxDepartment_, btnDepartment);
    addRow("Supplier:", cbxSupplier_, btnSupplier);
    addRow("Unit price:", edtUnitPrice_, lblCurrencyStr_);
    addRow("Minimum stock:", edtMinStock_);
    addRow("Current stock:", edtCurrentStock_);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttonRow({ok, cancel}));
    setMinimumWidth(460);

    connect(ok, &QPushButton::clicked, this, &TEdtSparePartFrm::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(edtUnitPrice_, &QLineEdit::editingFinished, this, &TEdtSparePartFrm::checkUnitPrice);
    connect(edtMinStock_, &QLineEdit::editingFinished, this, &TEdtSparePartFrm::checkMinStock);
    connect(edtCurrentStock_, &QLineEdit::editingFinished, this,
            &TEdtSparePartFrm::checkCurrentStock);
    // The category choice is saved before the list dialog opens, and the other two are read after
    // it closes, so fillCombos can restore all three once the lists are refilled.
    connect(btnCategory, &QPushButton::clicked, this, [this] {
        const qint64 chosen = chosenId(cbxCategory_);
        TfrmOptions::ShowCodeList(ctx_, this, TfrmOptions::SpareCategoriesPage);
        fillCombos(chosen, chosenId(cbxDepartment_), chosenId(cbxSupplier_));
    });
    connect(btnDepartment, &QPushButton::clicked, this, [this] {
        const qint64 chosen = chosenId(cbxDepartment_);
        TfrmOptions::ShowCodeList(ctx_, this, TfrmOptions::DepartmentsPage);
        fillCombos(chosenId(cbxCategory_), chosen, chosenId(cbxSupplier_));
    });
    connect(btnSupplier, &QPushButton::clicked, this, [this] {
        const qint64 chosen = chosenId(cbxSupplier_);
        TEnNyAdresse suppliers(ctx_, this);
        // The supplier list opens with the same editing right this dialog was given through
        // SetSupplierRight.
        suppliers.SetSupplierRight(supplierRight_);
        dialogs_.run(suppliers);
        fillCombos(chosenId(cbxCategory_), chosenId(cbxDepartment_), chosen);
    });

    std::optional<SparePart> part;
    // Only an existing id is loaded. If nothing is found, the fields stay blank and the combos are
    // filled as for a new part.
    if (spareId != 0)
        part = SpareStore(db_).load(spareId);
    if (part) {
        edtPartName_->setText(part->name);
        edtMake_->setText(part->make);
        edtSerialNr_->setText(part->serialNumber);
        memoMiscInfo_->setPlainText(part->miscInfo);
        cbCriticalForSafety_->setChecked(part->critical);
        // Unset numbers leave their fields blank, and blank fields are saved back as none.
        if (part->unitPrice)
            edtUnitPrice_->setText(TMiscUtils::FormatMoney(*part->unitPrice));
        if (part->minStock)
            edtMinStock_->setText(QString::number(*part->minStock));
        if (part->currentStock)
            edtCurrentStock_->setText(QString::number(*part->currentStock));
        fillCombos(part->categoryId, part->departmentId, part->supplierId);
    } else {
        fillCombos(0, 0, 0);
    }
}

void TEdtSparePartFrm::fillCombos(qint64 category, qint64 department, qint64 supplier) {
    FillCodeCombo(cbxCategory_, db_, CodeList::SparesCategory, category);
    FillCodeCombo(cbxDepartment_, db_, CodeList::Departments, department);
    FillSupplierCombo(cbxSupplier_, db_, supplier);
}

qint64 TEdtSparePartFrm::chosenId(const QComboBox* combo) const {
    return GetComboId(combo).toLongLong();
}

bool TEdtSparePartFrm::checkUnitPrice() {
    const QString t = edtUnitPrice_->text().trimmed();
    double v = 0;
    // Blank text, the literal "0", or a value that parses to non-zero passes. Text such as "abc"
    // shows the message and puts the focus back on the field.
    if (t.isEmpty() || t == QLatin1String("0") || (parseMoney(t, v) && v != 0))
        return true;
    prompter_.information(QStringLiteral("Invalid value entered for unit price."));
    edtUnitPrice_->setFocus();
    return false;
}

bool TEdtSparePartFrm::checkMinStock() {
    const QString t = edtMinStock_->text().trimmed();
    int v = 0;
    // Same rule as the unit price, read as a whole number.
    if (t.isEmpty() || t == QLatin1String("0") || (parseWhole(t, v) && v != 0))
        return true;
    prompter_.information(QStringLiteral("Invalid value entered for minimum stock."));
    edtMinStock_->setFocus();
    return false;
}

bool TEdtSparePartFrm::checkCurrentStock() {
    const QString t = edtCurrentStock_->text().trimmed();
    int v = 0;
    if (t.isEmpty() || t == QLatin1String("0") || (parseWhole(t, v) && v != 0))
        return true;
    prompter_.information(QStringLiteral("Invalid value entered for current stock."));
    edtCurrentStock_->setFocus();
    return false;
}

void TEdtSparePartFrm::btnOKClick() {
    // The name is required only when adding; an edited part may keep a blank name.
    if (spareId_ == 0 && edtPartName_->text().trimmed().isEmpty()) {
        prompter_.ask(QStringLiteral("Information"),
                      QStringLiteral("Please enter spare part name."), Prompter::Icon::Information,
                      Prompter::Buttons::Ok);
        edtPartName_->setFocus();
        return;
    }
    // A number typed wrong is refused with its field's message, never stored as none.
    if (!checkUnitPrice() || !checkMinStock() || !checkCurrentStock())
        return;
    try {
        SparePart p;
        p.id = spareId_;
        p.component = componentNumber_;
        p.name = edtPartName_->text();
        p.make = edtMake_->text();
        p.serialNumber = edtSerialNr_->text();
        p.miscInfo = memoMiscInfo_->toPlainText();
        p.critical = cbCriticalForSafety_->isChecked();
        p.categoryId = chosenId(cbxCategory_);
        p.departmentId = chosenId(cbxDepartment_);
        p.supplierId = chosenId(cbxSupplier_);
        // The checks above have passed, so none here means the field was blank.
        p.unitPrice = fieldValue<double>(edtUnitPrice_->text(), parseMoney);
        p.minStock = fieldValue<int>(edtMinStock_->text(), parseWhole);
        p.currentStock = fieldValue<int>(edtCurrentStock_->text(), parseWhole);
        SpareStore store(db_);
        // Adding takes the new id from the store; editing keeps the given id, so savedId_ is set
        // either way before accept.
        if (spareId_ == 0) {
            savedId_ = store.insert(p);
        } else {
            store.update(p);
            savedId_ = spareId_;
        }
    } catch (const DbError& e) {
        // On failure nothing is accepted, and the dialog stays open with the entries.
        prompter_.error(
            vendorFailureMessage(QStringLiteral("Saving the user data"), e.driverText()));
        return;
    }
    accept();
}

} // namespace tidewell
