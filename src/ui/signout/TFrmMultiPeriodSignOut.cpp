/*
 * Lists the missed periods of a late job, by date or by running hours, so each can be ticked and
 * described. The member Prepare methods set dateMode_, the heading and the explanation, then fill
 * rows_ from the namespace-level functions of the same name. rows_ is the model and the grid
 * mirrors it. A user tick in column 0 writes back through itemChanged. Edit opens
 * TFrmMultiJobCompletedInfo and ticks the row. Complete accepts only when at least one row is
 * ticked and every ticked row has both texts, after which the caller reads periods().
 */
#include "TFrmMultiPeriodSignOut.h"
#include "TFrmMultiJobCompletedInfo.h"

#include "core/common/AppLocale.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "ui/common/ColumnFit.h"
#include "ui/common/FormHelpers.h"
#include "ui/common/TickColumnDelegate.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tidewell {

TFrmMultiPeriodSignOut::TFrmMultiPeriodSignOut(Prompter& prompter, DialogRunner& dialogs,
                                               QWidget* parent)
    : QDialog(parent), prompter_(prompter), dialogs_(dialogs) {
    setObjectName(QStringLiteral("TFrmMultiPeriodSignOut"));
    setWindowTitle(QStringLiteral("Multiple job interval complete"));
    lblJobName_ = new QLabel(this);
    lblJobName_->setObjectName(QStringLiteral("lblJobName"));
    lblJobName_->setStyleSheet(QStringLiteral("font-weight: bold;"));
    lblInfoText_ = new QLabel(this);
    lblInfoText_->setObjectName(QStringLiteral("lblInfoText"));
    lblInfoText_->setWordWrap(true);
    // Column 0 holds the tick, column 1 the date or hours, columns 2 and 3 the two texts.
    grid_ = new QTableWidget(0, 4, this);
    grid_->setObjectName(QStringLiteral("MultiJobIntervalComplateAdvStringGrid"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Is done"), QStringLiteral("Completed at"),
                                      QStringLiteral("Completed by"),
                                      QStringLiteral("What was done")});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Text cells cannot be typed into. Completed by and what was done change only through the Edit
    // dialog.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->setItemDelegateForColumn(0, new TickColumnDelegate(grid_));
    grid_->horizontalHeader()->setStretchLastSection(true);
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Only column 0 updates rows_. Signals are blocked during programmatic changes, so this
        // sees only user ticks.
        if (item->column() == 0 && item->row() < static_cast<int>(rows_.size()))
            rows_[static_cast<size_t>(item->row())].ticked = item->checkState() == Qt::Checked;
    });
    // A double-click acts like the Edit button; the row and column arguments are dropped.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, &TFrmMultiPeriodSignOut::btnEditClick);
    QPushButton* edit = namedButton(this, "btnEdit", QStringLiteral("Edit.."));
    QPushButton* complete = namedButton(this, "btnComplete", QStringLiteral("Complete"));
    QPushButton* cancel = namedButton(this, "btnCancel", QStringLiteral("Cancel"));
    connect(edit, &QPushButton::clicked, this, &TFrmMultiPeriodSignOut::btnEditClick);
    connect(complete, &QPushButton::clicked, this, &TFrmMultiPeriodSignOut::btnCompleteClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblJobName_);
    layout->addWidget(lblInfoText_);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttonRow({edit}, {complete, cancel}));
    resize(640, 420);
}

void TFrmMultiPeriodSignOut::showInfoText() {
    const bool dates = dateMode_;
    QString text = QStringLiteral("There are multiple intervals not signed out since last time job "
                                  "was completed. Sign out individual jobs by checking "
                                  "the checkmark on the proposed interval. If jobs were completed "
                                  "on other [DatesRHs] then the ones in the list, please "
                                  "sign out each individual job manually from the sign out window, "
                                  "for each completed [DateOrRH] interval, starting "
                                  "with the first interval after the current expire [DateOrRHs].");
    // Each placeholder keeps its closing bracket, so "[DateOrRH]" cannot match inside
    // "[DateOrRHs]" and the replacement order does not matter. In hours mode, "[DateOrRH]
    // interval" becomes "running hour interval".
    const std::pair<const char*, QString> words[] = {
        {"[DatesRHs]", dates ? QStringLiteral("dates") : QStringLiteral("running hours")},
        {"[DateOrRH]", dates ? QStringLiteral("date") : QStringLiteral("running hour")},
        {"[DateOrRHs]", dates ? QStringLiteral("date") : QStringLiteral("running hours")}};
    for (const auto& [placeholder, word] : words)
        text.replace(QLatin1String(placeholder), word, Qt::CaseInsensitive);
    lblInfoText_->setText(text);
}

void TFrmMultiPeriodSignOut::fill(const std::vector<Period>& rows) {
    rows_ = rows;
    // Signals are blocked so building the items does not run the itemChanged handler.
    grid_->blockSignals(true);
    grid_->setRowCount(static_cast<int>(rows_.size()));
    int selected = -1;
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        const Period& p = rows_[static_cast<size_t>(i)];
        auto* tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        tick->setCheckState(p.ticked ? Qt::Checked : Qt::Unchecked);
        grid_->setItem(i, 0, tick);
        grid_->setItem(i, 1,
                       new QTableWidgetItem(dateMode_ ? AppLocale::dateToText(p.date)
                                                      : QString::number(p.hours)));
        grid_->setItem(i, 2, new QTableWidgetItem(p.completedBy));
        grid_->setItem(i, 3, new QTableWidgetItem(p.whatWasDone));
        // The last ticked row wins: if rows 0 and 2 are ticked, row 2 is selected.
        if (p.ticked)
            selected = i;
    }
    grid_->blockSignals(false);
    fitColumns(grid_); // what was done takes the room left
    if (selected >= 0)
        grid_->selectRow(selected);
}

void TFrmMultiPeriodSignOut::PrepareDatePeriods(const QString& unit, const QString& completedBy,
                                                const QDate& due, const QDate& performed,
                                                const QString& description, int interval) {
    // showInfoText and fill both read dateMode_, so it is set first.
    dateMode_ = true;
    lblJobName_->setText(QStringLiteral("Date period: ") + AppLocale::dateToText(due) +
                         QStringLiteral(" - ") + AppLocale::dateToText(performed) +
                         QStringLiteral(", Interval: ") + QString::number(interval) +
                         QLatin1Char(' ') + unit);
    showInfoText();
    fill(tidewell::PrepareDatePeriods(unit, completedBy, due, performed, description, interval));
}

void TFrmMultiPeriodSignOut::PrepareRunningHourPeriods(int due, int performed, int interval,
                                                       const QString& completedBy,
                                                       const QString& description) {
    dateMode_ = false;
    lblJobName_->setText(QStringLiteral("Running hours period: %1 - %2, Interval: %3")
                             .arg(due)
                             .arg(performed)
                             .arg(interval));
    // Only hours mode renames column 1; date mode keeps "Completed at".
    grid_->setHorizontalHeaderItem(1, new QTableWidgetItem(QStringLiteral("RH completed")));
    showInfoText();
    fill(tidewell::PrepareRunningHourPeriods(due, performed, interval, completedBy, description));
}

std::vector<Period> TFrmMultiPeriodSignOut::periods() const {
    return rows_;
}

void TFrmMultiPeriodSignOut::btnEditClick() {
    const int row = grid_->currentRow();
    // A current row can exist without a selection, so both are checked.
    if (row < 0 || row >= static_cast<int>(rows_.size()) || grid_->selectedItems().isEmpty()) {
        prompter_.information(QStringLiteral("Please select a line to complete!"));
        return;
    }
    Period& p = rows_[static_cast<size_t>(row)];
    TFrmMultiJobCompletedInfo info(p.completedBy, p.whatWasDone, this);
    if (dialogs_.run(info) != QDialog::Accepted)
        return;
    p.completedBy = info.completedBy();
    p.whatWasDone = info.whatWasDone();
    // Accepting the info dialog ticks the row even if a text was left empty. btnCompleteClick
    // catches that later.
    p.ticked = true;
    // rows_ already holds the new values, so the grid is updated with signals blocked.
    grid_->blockSignals(true);
    grid_->item(row, 0)->setCheckState(Qt::Checked);
    grid_->item(row, 2)->setText(p.completedBy);
    grid_->item(row, 3)->setText(p.whatWasDone);
    grid_->blockSignals(false);
}

void TFrmMultiPeriodSignOut::btnCompleteClick() {
    bool any = false;
    for (const Period& p : rows_) {
        if (!p.ticked)
            continue;
        any = true;
        // Unticked rows are skipped whatever their texts. Whitespace-only text counts as empty,
        // and the first incomplete ticked row stops the check.
        if (p.completedBy.trimmed().isEmpty() || p.whatWasDone.trimmed().isEmpty()) {
            prompter_.information(QStringLiteral(
                "All the checked completed jobs need to have both completed by and what was done "
                "info for each row. Click edit button on each row to fill out."));
            return;
        }
    }
    if (!any) {
        prompter_.information(
            QStringLiteral("You have to have at least one item checked to ble able to complete."));
        return;
    }
    accept();
}

} // namespace tidewell
