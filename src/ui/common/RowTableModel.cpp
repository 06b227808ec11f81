/*
 * Holds a grid's rows in one vector that a fetch function fills page by page. reset() installs the
 * fetch and reads the first page, and fetchMore() and rowOfId() read further pages. The fetch is
 * dropped once a page comes back short, which is what makes canFetchMore() answer false. An empty
 * model can still report one blank row, which data() leaves empty and flags() makes unselectable.
 * After sort() has run with an order set, each later reset() reads the whole result and sorts it
 * in the same direction, and persistent indexes are kept on the same records by id.
 */
#include "RowTableModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <algorithm>

namespace tidewell {

RowTableModel::RowTableModel(QStringList headers, QObject* parent)
    : QAbstractTableModel(parent), headers_(std::move(headers)) {}

// The old rows are dropped inside one model reset, so views forget every index before the new
// fetch is installed. Only then is the first page read, which is announced as an insert, or as a
// reset when it replaces the blank row.
void RowTableModel::reset(Fetch fetch) {
    beginResetModel();
    rows_.clear();
    fetch_ = std::move(fetch);
    endResetModel();
    if (sorted_ && less_) {
        // A sorted grid needs every row to put the first ones first.
        sort(0, order_);
        // sort() has already read every row through fetchAll(), so there is no first page left to
        // read.
        return;
    }
    readPage(kPageRows);
}

// Ready rows go through the same paging as a query result. The vector and a cursor live in shared
// pointers captured by the lambda, and each call moves out the next n rows and advances the
// cursor. Example: 600 rows read in pages of 256 come as 256, 256, then 88, and the short last
// page ends the fetch.
void RowTableModel::reset(std::vector<GridRow> rows) {
    auto all = std::make_shared<std::vector<GridRow>>(std::move(rows));
    auto at = std::make_shared<size_t>(0);
    reset([all, at](int n) {
        // end is clamped to the size, so a call at the end yields an empty page.
        const size_t end = std::min(all->size(), *at + static_cast<size_t>(n));
        std::vector<GridRow> out(std::make_move_iterator(all->begin() + static_cast<long>(*at)),
                                 std::make_move_iterator(all->begin() + static_cast<long>(end)));
        *at = end;
        return out;
    });
}

// A page shorter than the n asked for means the result is exhausted, so fetch_ is cleared and
// canFetchMore() answers false from then on. An empty page adds nothing and returns false, which
// ends the loops in fetchAll() and rowOfId().
bool RowTableModel::readPage(int n) {
    if (!fetch_)
        return false;
    std::vector<GridRow> page = fetch_(n);
    if (static_cast<int>(page.size()) < n)
        fetch_ = nullptr; // the last rows were read
    if (page.empty())
        return false;
    const int first = dataRows();
    const int last = first + static_cast<int>(page.size()) - 1;
    // The blank row of an empty grid becomes the first data row.
    const bool replaceBlank = blankRow_ && first == 0;
    // While the blank row shows, rowCount() is 1 with no data row, so an insert at row 0 would
    // announce one row too many. A reset swaps the blank row for the page in one step. Example: a
    // page of 10 rows takes the count from 1 to 10, not to 11.
    if (replaceBlank)
        beginResetModel();
    else
        beginInsertRows({}, first, last);
    rows_.insert(rows_.end(), std::make_move_iterator(page.begin()),
                 std::make_move_iterator(page.end()));
    if (replaceBlank)
        endResetModel();
    else
        endInsertRows();
    return true;
}

// Rows already read are scanned first. When the scan reaches the end, a page four times the usual
// size (1024 rows) is read and the scan goes on. It returns -1 only once the fetch gives nothing
// more.
int RowTableModel::rowOfId(qint64 id) {
    for (int r = 0;; ++r) {
        if (r == dataRows() && !readPage(kPageRows * 4))
            return -1;
        if (rows_[static_cast<size_t>(r)].id == id)
            return r;
    }
}

void RowTableModel::removeDataRow(int r) {
    if (r < 0 || r >= dataRows())
        return;
    // Removing the last data row brings the blank row back, so rowCount() stays 1; a row removal
    // would announce a count of 0, so a reset is used instead.
    if (dataRows() == 1 && blankRow_) {
        beginResetModel();
        rows_.clear();
        endResetModel();
        return;
    }
    beginRemoveRows({}, r, r);
    rows_.erase(rows_.begin() + r);
    endRemoveRows();
}

// Reads pages of 4096 rows until a read adds nothing. A short page clears the fetch, so the loop
// ends by the next call at the latest.
void RowTableModel::fetchAll() {
    while (readPage(kPageRows * 16)) {
    }
}

int RowTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    // Example: with no data rows, the count is 1 while blankRow_ is set and 0 after
    // setNoRowWhenEmpty().
    return rows_.empty() && blankRow_ ? 1 : dataRows();
}

int RowTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant RowTableModel::data(const QModelIndex& index, int role) const {
    // The blank row, row 0 of an empty grid, gets no value for any role.
    if (!index.isValid() || index.row() >= dataRows())
        return {};
    const GridRow& r = rows_[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        // A row with fewer texts than there are headers shows empty strings in the columns beyond
        // its texts.
        return index.column() < r.cells.size() ? r.cells[index.column()] : QString();
    case Qt::ForegroundRole:
        if (r.style == RowStyle::Grey)
            return QBrush(QColor(0xA7, 0xA7, 0xA7));
        if (r.style == RowStyle::Struck)
            return QBrush(QColor(0x80, 0x80, 0x80));
        return {};
    case Qt::FontRole:
        if (r.style == RowStyle::Struck) {
            QFont f;
            f.setStrikeOut(true);
            return f;
        }
        return {};
    case Qt::UserRole:
        // The image index is given only in the image column and only when the row has one (image
        // >= 0). With imageColumn_ at -1, no column carries it.
        return index.column() == imageColumn_ && r.image >= 0 ? QVariant(r.image) : QVariant();
    default:
        return {};
    }
}

QVariant RowTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < headers_.size())
        return headers_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RowTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.row() >= dataRows())
        return Qt::ItemIsEnabled; // the blank row of an empty grid: a double click still asks
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool RowTableModel::canFetchMore(const QModelIndex& parent) const {
    // Stays true until readPage() clears fetch_ on a short page.
    return !parent.isValid() && fetch_ != nullptr;
}

void RowTableModel::fetchMore(const QModelIndex& parent) {
    if (!parent.isValid())
        readPage(kPageRows);
}

// Sorting needs every row, so the rest of the result is read first. Each persistent index's record
// id is noted before the stable sort and looked up again afterwards; the blank row is noted as 0.
// An index whose id is no longer found becomes invalid.
void RowTableModel::sort(int /*column*/, Qt::SortOrder order) {
    // The rows keep one order whichever header is clicked; the header chooses its direction.
    if (!less_)
        return;
    // sorted_ and order_ make each later reset() sort the new rows the same way.
    sorted_ = true;
    order_ = order;
    fetchAll();
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<qint64> idsBefore;
    for (const QModelIndex& i : before)
        idsBefore.push_back(i.row() < dataRows() ? row(i.row()).id : 0);
    // Descending swaps the arguments of less_ instead of reversing the result, so rows that less_
    // counts as equal keep their read order in both directions.
    if (order == Qt::AscendingOrder)
        std::stable_sort(rows_.begin(), rows_.end(), less_);
    else
        std::stable_sort(rows_.begin(), rows_.end(),
                         [this](const GridRow& a, const GridRow& b) { return less_(b, a); });
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i) {
        const auto found = std::find_if(rows_.begin(), rows_.end(), [&](const GridRow& r) {
            return r.id == idsBefore[static_cast<size_t>(i)];
        });
        after << (found == rows_.end()
                      ? QModelIndex()
                      : index(static_cast<int>(found - rows_.begin()), before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace tidewell
