/*
 * A dialog that collects the new main component's number and name, which sub components to copy
 * and which extra data to copy. SetTree fills the list; each row stores its index into items_, and
 * the rows are renumbered at once when a number was suggested. The number is checked through
 * TreeDuplicator::checkNewMain when the field is left, except when the focus moves to Add or
 * Cancel or a check is already running, and again on Add. A valid number rewrites the row numbers.
 * A check change goes through setDuplicateItemChecked, and then every row is redrawn from items_.
 */
#include "TfrmDuplicateComponentTree.h"
#include "ui/common/AppContext.h"

#include "core/common/Prompter.h"
#include "core/db/DbError.h"
#include "ui/common/ColumnFit.h"
#include "ui/common/FormHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QScopedValueRollback>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tidewell {

TfrmDuplicateComponentTree::TfrmDuplicateComponentTree(AppContext& ctx, QWidget* parent)
    : QDialog(parent), duplicator_(ctx.db, ctx.clock), prompter_(ctx.prompter) {
    setObjectName(QStringLiteral("TfrmDuplicateComponentTree"));
    setWindowTitle(QStringLiteral("Duplicate component tree"));

    auto* mainGroup = new QGroupBox(QStringLiteral("Create new main component:"), this);
    editMainComNr_ = namedEdit(mainGroup, "editMainComNr");
    edtMainCompName_ = namedEdit(mainGroup, "edtMainCompName");
    auto* mainForm = new QFormLayout(mainGroup);
    mainForm->addRow(QStringLiteral("Main component number:"), editMainComNr_);
    mainForm->addRow(QStringLiteral("Main component name:"), edtMainCompName_);

    auto* subGroup = new QGroupBox(QStringLiteral("Create new subcomponents:"), this);
    SubComponentList_ = new QTreeWidget(subGroup);
    SubComponentList_->setObjectName(QStringLiteral("SubComponentList"));
    SubComponentList_->setRootIsDecorated(false);
    SubComponentList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    SubComponentList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SubComponentList_->setHeaderLabels(
        {QStringLiteral("Subcomponent number"), QStringLiteral("Subcomponent name")});
    auto* subLayout = new QVBoxLayout(subGroup);
    subLayout->addWidget(SubComponentList_);

    auto* optionGroup = new QGroupBox(QStringLiteral("Additional options:"), this);
    cbxDuplicateSpecs_ = new QCheckBox(QStringLiteral("Copy spesifications"), optionGroup);
    cbxDuplicateSpecs_->setObjectName(QStringLiteral("cbxDuplicateSpecs"));
    cbxDuplicateJobs_ = new QCheckBox(QStringLiteral("Copy jobs"), optionGroup);
    cbxDuplicateJobs_->setObjectName(QStringLiteral("cbxDuplicateJobs"));
    cbxDuplicateSpares_ = new QCheckBox(QStringLiteral("Copy spare parts"), optionGroup);
    cbxDuplicateSpares_->setObjectName(QStringLiteral("cbxDuplicateSpares"));
    auto* optionLayout = new QHBoxLayout(optionGroup);
    for (QCheckBox* c : {cbxDuplicateSpecs_, cbxDuplicateJobs_, cbxDuplicateSpares_})
        optionLayout->addWidget(c);

    btnAdd_ = namedButton(this, "btnAdd", QStringLiteral("Add components"));
    btnAdd_->setDefault(true);
    cancel_ = namedButton(this, "Button1", QStringLiteral("Cancel"));
    connect(btnAdd_, &QPushButton::clicked, this, &TfrmDuplicateComponentTree::btnAddClick);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(editMainComNr_, &QLineEdit::editingFinished, this, [this] {
        // The message box of a refused number takes the focus from the field while it is up;
        // that is no new leaving of the field. Add validates by itself, and Cancel needs no
        // valid number.
        QWidget* next = QApplication::focusWidget();
        // checkingNumber_ is true while validateNumber is running, which covers the time its
        // message box is open.
        if (!checkingNumber_ && next != btnAdd_ && next != cancel_)
            editMainComNrExit();
    });
    connect(SubComponentList_, &QTreeWidget::itemChanged, this,
            &TfrmDuplicateComponentTree::SubComponentListChanged);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mainGroup);
    layout->addWidget(subGroup, 1);
    layout->addWidget(optionGroup);
    layout->addLayout(buttonRow({btnAdd_, cancel_}));
    resize(460, 480);
}

void TfrmDuplicateComponentTree::SetTree(std::vector<DuplicateItem> items,
                                         std::optional<qint64> suggestion) {
    // items_ owns the data; each row refers to its item only by index.
    items_ = std::move(items);
    suggested_ = suggestion.has_value();
    // Without a suggestion the field starts empty, and showEvent gives it the focus.
    editMainComNr_->setText(suggestion ? QString::number(*suggestion) : QString());
    syncing_ = true;
    SubComponentList_->clear();
    for (size_t i = 0; i < items_.size(); ++i) {
        const DuplicateItem& item = items_[i];
        auto* row = new QTreeWidgetItem(SubComponentList_, QStringList{item.number, item.name});
        // The stored index keeps the link from row to item even after renumber rewrites the row
        // text.
        row->setData(0, Qt::UserRole, static_cast<qulonglong>(i));
        row->setCheckState(0, item.checked ? Qt::Checked : Qt::Unchecked);
    }
    fitColumns(SubComponentList_); // numbers in full, the name takes the rest
    syncing_ = false;
    // Without a suggestion, the rows show the source numbers until a valid number is confirmed.
    if (suggested_)
        renumber();
}

QString TfrmDuplicateComponentTree::number() const {
    return editMainComNr_->text();
}

QString TfrmDuplicateComponentTree::name() const {
    return edtMainCompName_->text();
}

DuplicateOptions TfrmDuplicateComponentTree::options() const {
    return {cbxDuplicateSpecs_->isChecked(), cbxDuplicateJobs_->isChecked(),
            cbxDuplicateSpares_->isChecked()};
}

void TfrmDuplicateComponentTree::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    (suggested_ ? edtMainCompName_ : editMainComNr_)->setFocus();
}

bool TfrmDuplicateComponentTree::validateNumber() {
    // checkingNumber_ is set to true and put back to its old value on every return path.
    const QScopedValueRollback checking(checkingNumber_, true);
    DuplicateStatus status;
    try {
        // The untrimmed field text is checked, and every status other than Done is a refusal.
        status = duplicator_.checkNewMain(editMainComNr_->text());
    } catch (const DbError& e) {
        prompter_.error(
            vendorFailureMessage(QStringLiteral("Checking the main component"), e.driverText()));
        // A database failure counts as an invalid number, so Add does not accept the dialog.
        return false;
    }
    if (status == DuplicateStatus::Done)
        return true;
    prompter_.ask(QStringLiteral("Error"), duplicateMessage(status), Prompter::Icon::Information,
                  Prompter::Buttons::Ok);
    // Leaving the field by Tab or a click moves the focus on once this check is over; the
    // field takes it back after that move.
    QTimer::singleShot(0, editMainComNr_, [this] { editMainComNr_->setFocus(); });
    return false;
}

void TfrmDuplicateComponentTree::renumber() {
    // The number goes through toInt, so " 0042 " becomes "42" and text that is not a number
    // becomes "0".
    const QString main = QString::number(editMainComNr_->text().trimmed().toInt());
    for (int i = 0; i < SubComponentList_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = SubComponentList_->topLevelItem(i);
        // Each new number is built from the item's original number, not from the row text, so
        // renumbering twice does not stack.
        const DuplicateItem& item = items_[row->data(0, Qt::UserRole).toULongLong()];
        row->setText(0, duplicateNumber(item.number, main));
    }
    fitColumns(SubComponentList_);
}

// Public, so callers can run the same check; it renumbers only after a valid number.
bool TfrmDuplicateComponentTree::editMainComNrExit() {
    if (!validateNumber())
        return false;
    renumber();
    return true;
}

void TfrmDuplicateComponentTree::SubComponentListChanged(QTreeWidgetItem* changed) {
    if (syncing_)
        return;
    // The setText calls in renumber also emit itemChanged. Those signals find the checked state
    // unchanged and stop here.
    const size_t index = changed->data(0, Qt::UserRole).toULongLong();
    const bool checked = changed->checkState(0) == Qt::Checked;
    if (index >= items_.size() || items_[index].checked == checked)
        return;
    // Every row is redrawn from items_ afterwards, so any other entries that
    // setDuplicateItemChecked changed are shown too.
    setDuplicateItemChecked(items_, index, checked);
    syncing_ = true;
    for (int i = 0; i < SubComponentList_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = SubComponentList_->topLevelItem(i);
        row->setCheckState(0, items_[row->data(0, Qt::UserRole).toULongLong()].checked
                                  ? Qt::Checked
                                  : Qt::Unchecked);
    }
    syncing_ = false;
}

void TfrmDuplicateComponentTree::btnAddClick() {
    // Add runs the number check itself, because the editingFinished handler skips the case where
    // the focus moves to Add.
    if (!editMainComNrExit())
        return;
    if (edtMainCompName_->text().trimmed().isEmpty()) {
        // The name is checked only after the number has been accepted.
        prompter_.ask(QStringLiteral("Error"), duplicateMessage(DuplicateStatus::NameMissing),
                      Prompter::Icon::Information, Prompter::Buttons::Ok);
        edtMainCompName_->setFocus();
        return;
    }
    accept();
}

} // namespace tidewell
