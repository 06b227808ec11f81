#include "RowGrid.h"

#include "ColumnFit.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

namespace tidewell {

RowGrid::RowGrid(const QStringList& headers, QWidget* parent)
    : QTableView(parent), model_(new RowTableModel(headers, this)) {
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    // Every row is one line high: the view need not measure the rows it has not shown.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setResizeContentsPrecision(RowTableModel::kMeasuredRows);
    setAlternatingRowColors(false);
    setShowGrid(true);
    setWordWrap(false);
    setStyleSheet(QStringLiteral(
        "QTableView { background: #F2F4F4; gridline-color: #D8DCDC; }"
        "QTableView::item:selected { background: #316AC5; color: white; }"
        "QHeaderView::section { background: #EBEBEB; border: none; border-bottom: 1px solid silver;"
        " border-right: 1px solid #D8D8D8; padding: 3px; }"));
    // Every header stays readable before the user widens anything.
    fitColumns();
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.row() < model_->dataRows())
            emit rowActivated();
    });
    hideSelection();
}

void RowGrid::allowSelection() {
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void RowGrid::hideSelection() {
    clearSelection();
    setSelectionMode(QAbstractItemView::NoSelection);
    setCurrentIndex({});
}

bool RowGrid::showRows(RowTableModel::Fetch fetch) {
    model_->reset(std::move(fetch));
    return showFirst();
}

bool RowGrid::showRows(std::vector<GridRow> rows) {
    model_->reset(std::move(rows));
    return showFirst();
}

bool RowGrid::showFirst() {
    if (!hasRows()) {
        hideSelection();
        return false;
    }
    allowSelection();
    fitColumns();
    selectRow(0);
    return true;
}

int RowGrid::currentDataRow() const {
    if (!hasRows())
        return -1;
    const int r = currentRow();
    return r < 0 || r >= model_->dataRows() ? 0 : r;
}

qint64 RowGrid::currentId() const {
    const int r = currentDataRow();
    return r < 0 ? 0 : model_->row(r).id;
}

std::vector<qint64> RowGrid::ids() const {
    std::vector<qint64> out;
    out.reserve(static_cast<size_t>(model_->dataRows()));
    for (int r = 0; r < model_->dataRows(); ++r)
        out.push_back(model_->row(r).id);
    return out;
}

QString RowGrid::text(int row, int column) const {
    return cell(row, column, Qt::DisplayRole).toString();
}

QVariant RowGrid::cell(int row, int column, int role) const {
    return model_->index(row, column).data(role);
}

void RowGrid::setMainColumn(int column) {
    mainColumn_ = column;
    // At once, seen or not: the refit on show takes the main column from this fit.
    fitted_ = true;
    tidewell::fitColumns(this, mainColumn_);
}

void RowGrid::fitColumns() {
    // A grid out of sight (another tab, a dialog not shown yet) is fitted when it is shown:
    // the fit refits on show. Only the first fit, which sets that up, is made at once.
    if (fitted_ && !isVisible())
        return;
    fitted_ = true;
    tidewell::fitColumns(this, mainColumn_);
}

bool RowGrid::selectId(qint64 id) {
    const int r = model_->rowOfId(id);
    if (r < 0)
        return false;
    selectRow(r);
    setCurrentIndex(model_->index(r, 0));
    scrollTo(model_->index(r, 0));
    emit rowActivated();
    return true;
}

void RowGrid::DeleteCurrentRow() {
    const int r = currentDataRow();
    if (r < 0)
        return;
    model_->removeDataRow(r);
    if (!hasRows()) {
        hideSelection();
        return;
    }
    selectRow(std::min(r, model_->dataRows() - 1));
}

void RowGrid::keyReleaseEvent(QKeyEvent* event) {
    QTableView::keyReleaseEvent(event);
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        emit rowActivated();
}

} // namespace tidewell
