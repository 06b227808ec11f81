/*
 * Edits, in place, the caller's vector of TSpareConsumeData for one sign-out; the grid shows one
 * row per entry. Ticking column 0 sets an entry's consume flag and recomputes the total. Add and
 * Edit open TFrmEditSpareConsumption with Result::KeptByCaller, so nothing is written to the
 * database, and copy the dialog's values into the list. Changes reach the list as they happen, so
 * the caller sees them however the dialog closes.
 */
#include "TFrmOverrideSparePartConsumption.h"
#include "ui/common/AppContext.h"

#include "TFrmEditSpareConsumption.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/common/TMiscUtils.h"
#include "core/db/DbError.h"
#include "ui/common/ColumnFit.h"
#include "ui/common/FormHelpers.h"
#include "ui/common/TickColumnDelegate.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tidewell {

TFrmOverrideSparePartConsumption::TFrmOverrideSparePartConsumption(
    AppContext& ctx, qint64 jobId, const QString& componentNumber,
    std::vector<TSpareConsumeData>& list, QWidget* parent)
    : QDialog(parent), ctx_(ctx), db_(ctx.db), prompter_(ctx.prompter), dialogs_(ctx.dialogs),
      jobId_(jobId), componentNumber_(componentNumber), list_(list) {
    setObjectName(QStringLiteral("TFrmOverrideSparePartConsumption"));
    setWindowTitle(QStringLiteral("Override spare part consumption"));
    auto* title =
        new QLabel(QStringLiteral("Spare parts to consume when this job is signed out."), this);
    title->setObjectName(QStringLiteral("lblJobName"));
    grid_ = new QTableWidget(0, 4, this);
    grid_->setObjectName(QStringLiteral("OverrideSparePartConsumptionAdvStringGrid"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Consume"), QStringLiteral("Spare part name"),
                                      QStringLiteral("Units to consume "),
                                      QStringLiteral("Price")});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->setItemDelegateForColumn(0, new TickColumnDelegate(grid_));

    lblTotalPrice_ = new QLabel(QStringLiteral("Total price: 0"), this);
    lblTotalPrice_->setObjectName(QStringLiteral("lblTotalPrice"));
    QPushButton* done = namedButton(this, "btnComplete", QStringLiteral("Done"));
    QPushButton* add = namedButton(this, "btnAddSpare", QStringLiteral("Add spare.."));
    QPushButton* edit = namedButton(this, "btnEditSpare", QStringLiteral("Edit spare.."));
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    connect(add, &QPushButton::clicked, this, &TFrmOverrideSparePartConsumption::addSpare);
    connect(edit, &QPushButton::clicked, this, &TFrmOverrideSparePartConsumption::editSpare);
    connect(grid_, &QTableWidget::cellDoubleClicked, this,
            &TFrmOverrideSparePartConsumption::editSpare);
    // Each user tick updates the entry's consume flag and the total together.
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() != 0 || item->row() >= static_cast<int>(list_.size()))
            return;
        list_[static_cast<size_t>(item->row())].consume = item->checkState() == Qt::Checked;
        showTotal();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttonRow({add, edit}, {lblTotalPrice_, done}));
    resize(560, 320);
    fill();
}

void TFrmOverrideSparePartConsumption::setRow(int row) {
    const TSpareConsumeData& d = list_[static_cast<size_t>(row)];
    // Signals are blocked so building the items does not write back to list_ through the
    // itemChanged handler.
    grid_->blockSignals(true);
    auto* tick = new QTableWidgetItem;
    tick->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    tick->setCheckState(d.consume ? Qt::Checked : Qt::Unchecked);
    grid_->setItem(row, 0, tick);
    grid_->setItem(row, 1, new QTableWidgetItem(d.name));
    grid_->setItem(row, 2, new QTableWidgetItem(QString::number(d.amount)));
    // The price column shows the line total, not the unit price. For example, 3 units at 12.50
    // show as 37.50, formatted by FormatCurrency.
    grid_->setItem(row, 3,
                   new QTableWidgetItem(TMiscUtils::FormatCurrency(d.amount * d.unitPrice)));
    grid_->blockSignals(false);
}

void TFrmOverrideSparePartConsumption::fill() {
    grid_->setRowCount(static_cast<int>(list_.size()));
    for (int i = 0; i < static_cast<int>(list_.size()); ++i)
        setRow(i);
    fitColumns(grid_, 1); // the spare part name; "Units to consume " shows in full
    showTotal();
}

QString TFrmOverrideSparePartConsumption::totalText() const {
    return lblTotalPrice_->text();
}

void TFrmOverrideSparePartConsumption::showTotal() {
    double sum = 0;
    // Unticked entries are left out, and an empty list totals 0.
    for (const TSpareConsumeData& d : list_) {
        if (d.consume)
            sum += d.amount * d.unitPrice;
    }
    lblTotalPrice_->setText(QStringLiteral("Total price: ") + TMiscUtils::FormatCurrency(sum));
}

void TFrmOverrideSparePartConsumption::addSpare() {
    TFrmEditSpareConsumption d(ctx_, this);
    try {
        // Loading the choices from SpareStore can throw DbError. Units start at the dialog's
        // default "1" because the string is empty, and the price starts blank until a part is
        // chosen.
        d.InitSpareConsumption({SpareEntryOptions::Entry::New,
                                SpareEntryOptions::Result::KeptByCaller,
                                SpareEntryOptions::Price::Overridable},
                               componentNumber_, jobId_, QString(), QString(), 0);
    } catch (const DbError& e) {
        prompter_.error(e.driverText()); // no parts to offer; the list stays as it is
        return;
    }
    // This is set after InitSpareConsumption and compares spare ids, so a part already in the list
    // cannot be added twice.
    d.duplicateTest = [this](qint64 id) {
        return std::any_of(list_.begin(), list_.end(),
                           [id](const TSpareConsumeData& e) { return e.spareId == id; });
    };
    if (dialogs_.run(d) != QDialog::Accepted)
        return;
    TSpareConsumeData e;
    e.name = d.spareName();
    e.spareId = d.GetSelectedSpareId().toLongLong();
    // Blank or unparsable units or price become 0 here.
    e.amount = TMiscUtils::ToIntOrZero(d.units());
    e.unitPrice = TMiscUtils::ToFloatOrZero(d.price());
    e.consume = true;
    // A new entry starts ticked. Only its row is built; the existing rows stay as they are.
    list_.push_back(e);
    grid_->setRowCount(static_cast<int>(list_.size()));
    setRow(static_cast<int>(list_.size()) - 1);
    fitColumns(grid_, 1);
    showTotal();
}

void TFrmOverrideSparePartConsumption::editSpare() {
    const int row = grid_->currentRow();
    if (row < 0 || row >= static_cast<int>(list_.size()))
        return; // nothing selected: nothing to edit
    TSpareConsumeData& e = list_[static_cast<size_t>(row)];
    TFrmEditSpareConsumption d(ctx_, this);
    try {
        // Passing the entry's spareId selects its part in the combo, which Existing mode then
        // disables. No duplicateTest is set, because the part cannot change.
        d.InitSpareConsumption({SpareEntryOptions::Entry::Existing,
                                SpareEntryOptions::Result::KeptByCaller,
                                SpareEntryOptions::Price::Overridable},
                               componentNumber_, jobId_, QString::number(e.amount),
                               TMiscUtils::FormatMoney(e.unitPrice), e.spareId);
    } catch (const DbError& err) {
        prompter_.error(err.driverText());
        return;
    }
    if (dialogs_.run(d) != QDialog::Accepted)
        return;
    // Only amount and unit price are replaced; name, spare id and the consume flag are kept.
    e.amount = TMiscUtils::ToIntOrZero(d.units());
    e.unitPrice = TMiscUtils::ToFloatOrZero(d.price());
    setRow(row);
    fitColumns(grid_, 1);
    showTotal();
}

} // namespace tidewell
