/*
 * Keeps a QTableWidget and a parallel vector of row ids in step, one id per data row. PrepareRows
 * sizes both, setRow fills one row at a time, and the current row, selection and deletion all work
 * through that vector. An empty grid keeps one blank table row with an empty id vector and no
 * selection, and hasRows reads only the vector. Row changes are reported through rowActivated.
 */
#include "DetailGrid.h"

#include "ui/common/ColumnFit.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

namespace tidewell {

DetailGrid::DetailGrid(const QStringList& headers, QWidget* parent) : QTableWidget(parent) {
    setColumnCount(static_cast<int>(headers.size()));
    setHorizontalHeaderLabels(headers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    setAlternatingRowColors(false);
    setShowGrid(true);
    setStyleSheet(QStringLiteral(
        "QTableWidget { background: #F2F4F4; gridline-color: #D8DCDC; }"
        "QTableWidget::item:selected { background: #316AC5; color: white; }"
        "QHeaderView::section { background: #EBEBEB; border: none; border-bottom: 1px solid silver;"
        " border-right: 1px solid #D8D8D8; padding: 3px; }"));
    // Every header stays readable before the user widens anything.
    fitColumns();
    // A click on any cell counts as moving to its row.
    connect(this, &QTableWidget::cellClicked, this, [this] { emit rowActivated(); });
    showEmpty();
}

void DetailGrid::showEmpty() {
    // An empty ids_ is what makes hasRows false; the single blank row stays only so the grid is
    // not bare.
    ids_.clear();
    clearContents();
    setRowCount(1);
    clearSelection();
    setSelectionMode(QAbstractItemView::NoSelection);
    setCurrentCell(-1, -1);
}

bool DetailGrid::PrepareRows(int n) {
    if (n <= 0) {
        showEmpty();
        return false;
    }
    clearContents();
    // The ids start at 0 until setRow fills them; every row index passed to setRow must be below
    // n, since ids_ is indexed unchecked.
    ids_.assign(static_cast<size_t>(n), 0);
    setRowCount(n);
    setSelectionMode(QAbstractItemView::SingleSelection);
    return true;
}

void DetailGrid::setMainColumn(int column) {
    mainColumn_ = column;
    fitColumns();
}

void DetailGrid::fitColumns() {
    tidewell::fitColumns(this, mainColumn_);
}

void DetailGrid::setRow(int row, qint64 id, const QStringList& cells) {
    ids_[static_cast<size_t>(row)] = id;
    // Cells beyond the column count are dropped; missing trailing cells stay empty.
    for (int c = 0; c < cells.size() && c < columnCount(); ++c)
        setItem(row, c, new QTableWidgetItem(cells[c]));
}

int DetailGrid::currentDataRow() const {
    if (!hasRows())
        return -1;
    const int r = currentRow();
    // With rows but no current cell, the first row counts as current.
    return r < 0 ? 0 : r;
}

qint64 DetailGrid::currentId() const {
    const int r = currentDataRow();
    return r < 0 ? 0 : ids_[static_cast<size_t>(r)];
}

bool DetailGrid::selectId(qint64 id) {
    // On duplicate ids the first match wins.
    for (size_t i = 0; i < ids_.size(); ++i) {
        if (ids_[i] == id) {
            selectRow(static_cast<int>(i));
            setCurrentCell(static_cast<int>(i), 0);
            emit rowActivated();
            return true;
        }
    }
    return false;
}

void DetailGrid::DeleteCurrentRow() {
    const int r = currentDataRow();
    if (r < 0)
        return;
    // The last row is not removed: the grid goes back to its blank row without selection.
    if (ids_.size() == 1) {
        showEmpty();
        return;
    }
    ids_.erase(ids_.begin() + r);
    removeRow(r);
    // The row that moved up into the gap is selected, or the new last one: deleting row 2 of 3
    // leaves 2 rows and selects row 1.
    selectRow(std::min(r, rowCount() - 1));
}

void DetailGrid::MarkHistoryRow(int row, bool grey, bool deleted) {
    for (int c = 0; c < columnCount(); ++c) {
        QTableWidgetItem* cell = item(row, c);
        if (!cell)
            continue;
        // Grey takes precedence: a grey row is never struck out, even when deleted is true.
        if (grey) {
            cell->setForeground(QColor(0xA7, 0xA7, 0xA7));
        } else if (deleted) {
            cell->setForeground(QColor(0x80, 0x80, 0x80));
            QFont f = cell->font();
            f.setStrikeOut(true);
            cell->setFont(f);
        }
    }
}

void DetailGrid::keyReleaseEvent(QKeyEvent* event) {
    // The base class moves the current row first, so listeners see the new row; the signal fires
    // on every Up or Down release, even at the first or last row.
    QTableWidget::keyReleaseEvent(event);
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        emit rowActivated();
}

} // namespace tidewell
