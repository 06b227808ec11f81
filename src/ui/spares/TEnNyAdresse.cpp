/*
 * Keeps the supplier address book: the upper group takes a new supplier's six fields and inserts
 * it, and the lower list shows every stored supplier with delete, edit and a read-only card. Add,
 * edit and delete each pass through checkRight first, so SetSupplierRight must be called before
 * the dialog runs, because the flag starts false. After an insert or an accepted edit, the
 * supplier's name goes into rememberedName_, and fill rebuilds the list from the store and
 * reselects that row. Database errors are shown through the prompter.
 */
#include "TEnNyAdresse.h"

#include "TLeverandEditFrm.h"
#include "TLeverandoerFrm.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/db/DbError.h"
#include "core/users/TMSysUserSettings.h"
#include "ui/common/AppContext.h"
#include "ui/common/ColumnFit.h"
#include "ui/common/FormHelpers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tidewell {

const QString TEnNyAdresse::kDeleteQuestion = QStringLiteral(
    "Are you sure you want to delete this supplier? It will be removed from all spare parts.");

// CustomizeWindowHint with only WindowTitleHint gives a title bar without title-bar buttons, so
// the window is closed through the "Close window" button, which accepts.
TEnNyAdresse::TEnNyAdresse(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ctx_(ctx),
      db_(ctx.db), prompter_(ctx.prompter), dialogs_(ctx.dialogs) {
    setObjectName(QStringLiteral("TEnNyAdresse"));
    setWindowTitle(QStringLiteral("Add supplier"));

    auto* upper = new QGroupBox(this);
    auto* form = new QFormLayout(upper);
    // Fields and labels are paired by index, so both arrays must keep the same order and length as
    // the loop bound of 6.
    const std::pair<const char*, QLineEdit**> fields[] = {{"edtSupplierName", &edtSupplierName_},
                                                          {"Edit2", &addressEdit_},
                                                          {"Edit5", &telephoneEdit_},
                                                          {"Edit6", &faxEdit_},
                                                          {"Edit7", &emailEdit_},
                                                          {"Edit3", &otherInfoEdit_}};
    const char* labels[] = {
        "Supplier name:", "Address:", "Telephone:", "Fax:", "E-mail:", "Other info:"};
    for (int i = 0; i < 6; ++i) {
        *fields[i].second = namedEdit(upper, fields[i].first);
        form->addRow(QString::fromLatin1(labels[i]), *fields[i].second);
    }
    QPushButton* add = namedButton(upper, "btnAdd", QStringLiteral("Add"));
    form->addRow(QString(), add);

    auto* lower = new QGroupBox(QStringLiteral("Existing suppliers:"), this);
    supplierList_ = new QTreeWidget(lower);
    supplierList_->setObjectName(QStringLiteral("ListView1"));
    supplierList_->setRootIsDecorated(false);
    supplierList_->setHeaderLabels({QStringLiteral("Supplier name"), QStringLiteral("Address"),
                                    QStringLiteral("Telephone"), QStringLiteral("E-Mail")});
    // Whole rows are selected and nothing is edited in place; selectedId reads the id from column
    // 0 of the first selected item.
    supplierList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    supplierList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPushButton* del = namedButton(lower, "btnDelete", QStringLiteral("Delete.."));
    QPushButton* edit = namedButton(lower, "btnEdit", QStringLiteral("Edit.."));
    QPushButton* info = namedButton(lower, "btnMoreInfo", QStringLiteral("More info.."));
    auto* ll = new QVBoxLayout(lower);
    ll->addWidget(supplierList_);
    ll->addLayout(buttonRow({del, edit, info}));

    QPushButton* close = namedButton(this, "Button2", QStringLiteral("Close window"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(add, &QPushButton::clicked, this, &TEnNyAdresse::btnAddClick);
    connect(edit, &QPushButton::clicked, this, &TEnNyAdresse::btnEditClick);
    connect(del, &QPushButton::clicked, this, &TEnNyAdresse::btnDeleteClick);
    connect(info, &QPushButton::clicked, this, &TEnNyAdresse::btnMoreInfoClick);
    // A double-click takes the same path as the Edit button, including the right check and the
    // no-selection message.
    connect(supplierList_, &QTreeWidget::itemDoubleClicked, this, &TEnNyAdresse::btnEditClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(upper);
    layout->addWidget(lower, 1);
    layout->addLayout(buttonRow({close}));
    resize(820, 560);
    // Filled at the end so the list shows on opening; rememberedName_ is still empty then, so no
    // row is selected.
    fill();
}

// Rebuilds the list from scratch on each call; on a DbError the message is shown and the list
// stays empty.
void TEnNyAdresse::fill() {
    supplierList_->clear();
    std::vector<Supplier> suppliers;
    try {
        suppliers = SupplierStore(db_).list();
    } catch (const DbError& e) {
        prompter_.error(supplierSaveFailed(e));
    }
    QTreeWidgetItem* select = nullptr;
    for (const Supplier& s : suppliers) {
        auto* item = new QTreeWidgetItem(supplierList_, {s.name, s.address, s.telephone, s.email});
        // The supplier id is kept under Qt::UserRole in column 0, where selectedId reads it back.
        item->setData(0, Qt::UserRole, s.id);
        // The match uses trimmed names and an empty remembered name matches nothing; with
        // duplicate names the last matching row wins because select is overwritten.
        if (!rememberedName_.trimmed().isEmpty() && s.name.trimmed() == rememberedName_.trimmed())
            select = item;
    }
    fitColumns(supplierList_); // names, addresses and phone numbers show in full
    // Focus moves to the list only when a row was reselected.
    if (select) {
        supplierList_->setCurrentItem(select);
        supplierList_->scrollToItem(select);
        supplierList_->setFocus();
    }
}

// Shows the refusal message when the right is missing and returns the flag, so each caller can
// return at once.
bool TEnNyAdresse::checkRight() {
    if (!supplierRight_)
        prompter_.information(TMSysUserSettings::kRefusalMessage);
    return supplierRight_;
}

// Returns 0 when nothing is selected, and every caller treats 0 as no selection.
qint64 TEnNyAdresse::selectedId() const {
    const QList<QTreeWidgetItem*> selected = supplierList_->selectedItems();
    return selected.isEmpty() ? 0 : selected.first()->data(0, Qt::UserRole).toLongLong();
}

void TEnNyAdresse::btnAddClick() {
    if (!checkRight())
        return;
    // The check is on trimmed text, so a name of only spaces is refused, but the stored name is
    // the text as typed.
    if (edtSupplierName_->text().trimmed().isEmpty()) {
        prompter_.information(
            QStringLiteral("Please specify supplier name before pressing the add button."));
        return;
    }
    try {
        SupplierStore(db_).insert({0, edtSupplierName_->text(), addressEdit_->text(),
                                   telephoneEdit_->text(), faxEdit_->text(), emailEdit_->text(),
                                   otherInfoEdit_->text()});
    } catch (const DbError& e) {
        prompter_.error(supplierSaveFailed(e));
        // On failure the fields keep their text, so the user can try again.
        return;
    }
    // The name is read before the edits are cleared; fill then selects the new supplier's row.
    rememberedName_ = edtSupplierName_->text();
    for (QLineEdit* e :
         {edtSupplierName_, addressEdit_, telephoneEdit_, faxEdit_, emailEdit_, otherInfoEdit_})
        e->clear();
    fill();
}

void TEnNyAdresse::btnEditClick() {
    if (!checkRight())
        return;
    const qint64 id = selectedId();
    if (id == 0) {
        prompter_.information(QStringLiteral("Please select supplier to edit info about."));
        return;
    }
    // Stays empty when load finds no supplier or throws, and then no edit dialog opens.
    std::optional<Supplier> s;
    try {
        s = SupplierStore(db_).load(id);
    } catch (const DbError& e) {
        prompter_.error(supplierSaveFailed(e));
    }
    if (s) {
        TLeverandEditFrm edit(ctx_, *s, this);
        // TLeverandEditFrm accepts only after its update succeeded, so the remembered name is the
        // one now stored.
        if (dialogs_.run(edit) == QDialog::Accepted) {
            rememberedName_ = edit.supplier().name;
            fill();
        }
    }
    supplierList_->setFocus();
}

void TEnNyAdresse::btnDeleteClick() {
    if (!checkRight())
        return;
    const qint64 id = selectedId();
    if (id == 0) {
        prompter_.information(QStringLiteral("Please select supplier to delete first."));
        return;
    }
    // Declining only returns focus to the list.
    if (!prompter_.question(kDeleteQuestion)) {
        supplierList_->setFocus();
        return;
    }
    try {
        SupplierStore(db_).remove(id);
    } catch (const DbError& e) {
        prompter_.error(
            vendorFailureMessage(QStringLiteral("Deleting the supplier"), e.driverText()));
        return;
    }
    // Only the selected row is removed from the list, rather than refilling it from the store.
    delete supplierList_->selectedItems().first();
}

// No right is checked here, since the card only reads the supplier.
void TEnNyAdresse::btnMoreInfoClick() {
    const qint64 id = selectedId();
    if (id == 0) {
        prompter_.information(
            QStringLiteral("Please select supplier to view more info about first."));
        return;
    }
    try {
        if (const auto s = SupplierStore(db_).load(id)) {
            TLeverandoerFrm card(*s, this);
            dialogs_.run(card);
        }
    } catch (const DbError& e) {
        prompter_.error(supplierSaveFailed(e));
    }
    supplierList_->setFocus();
}

} // namespace tidewell
