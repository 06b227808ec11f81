#pragma once

#include "core/db/DbError.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace tidewell {

/// How a row is drawn: plain, grey (log items, unscheduled events) or darker grey and struck
/// out (deleted).
enum class RowStyle { Plain, Grey, Struck };

/// One row of a grid: the id of its record, the texts shown, and what the form keeps beside.
struct GridRow {
    GridRow() = default;
    GridRow(qint64 rowId, QStringList texts) : id(rowId), cells(std::move(texts)) {}

    qint64 id = 0;
    QStringList cells;
    QVariant key;   ///< a second key the form keeps (e.g. the job of a history row)
    int image = -1; ///< the due-state image of the model's image column
    RowStyle style = RowStyle::Plain;
};

/// The rows of a grid over a query's result: texts, styles and the due-state image come from
/// the model's roles, no item per cell. The rows are read a page at a time as the view asks
/// for them (canFetchMore / fetchMore), so a large result costs the rows in view, not the hits.
class RowTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    /// The next (at most) n rows of the result; fewer means the last were read.
    using Fetch = std::function<std::vector<GridRow>(int n)>;
    /// The order of sort(): whether a comes before b.
    using Less = std::function<bool(const GridRow& a, const GridRow& b)>;

    static constexpr int kPageRows = 256;
    /// The rows a column's width is measured on while the view is not on screen yet (then:
    /// the rows in view): enough for a fair width, few enough that a long result is not
    /// measured row by row each time its window is shown or resized.
    static constexpr int kMeasuredRows = 100;

    explicit RowTableModel(QStringList headers, QObject* parent = nullptr);

    /// Shows a new result: the first page is read now, the rest as the view scrolls.
    void reset(Fetch fetch);
    /// Shows rows read already.
    void reset(std::vector<GridRow> rows);
    /// An empty grid shows one blank row that cannot be selected.
    /// An empty model shows no row at all instead of one blank row.
    void setNoRowWhenEmpty() { blankRow_ = false; }
    /// The column whose Qt::UserRole is the row's image.
    void setImageColumn(int column) { imageColumn_ = column; }
    /// Lets sort() order the rows; without it, sort() leaves them as read.
    void setOrder(Less less) { less_ = std::move(less); }

    /// The rows read so far.
    int dataRows() const { return static_cast<int>(rows_.size()); }
    const GridRow& row(int r) const { return rows_[static_cast<size_t>(r)]; }
    /// The row of the record with this id, reading on until it comes; -1 when it does not.
    int rowOfId(qint64 id);
    void removeDataRow(int r);
    /// Reads the rest of the result.
    void fetchAll();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    /// Appends the next page; false at the end.
    bool readPage(int n);

    QStringList headers_;
    std::vector<GridRow> rows_;
    Fetch fetch_;
    Less less_;
    bool blankRow_ = true;
    int imageColumn_ = -1;
    bool sorted_ = false;
    Qt::SortOrder order_ = Qt::AscendingOrder;
};

/// A fetch over rows already in memory, turned into grid rows a page at a time.
template <typename T, typename Convert>
RowTableModel::Fetch pagesOf(std::vector<T> items, Convert convert) {
    auto all = std::make_shared<std::vector<T>>(std::move(items));
    auto at = std::make_shared<size_t>(0);
    return [all, at, convert](int n) {
        std::vector<GridRow> out;
        const size_t end = std::min(all->size(), *at + static_cast<size_t>(n));
        out.reserve(end - *at);
        for (; *at < end; ++*at)
            out.push_back(convert((*all)[*at]));
        return out;
    };
}

/// A fetch over a paged reader (next(n), atEnd()), turned into grid rows a page at a time.
template <typename Pages, typename Convert>
RowTableModel::Fetch pagesOf(std::shared_ptr<Pages> pages, Convert convert) {
    return [pages, convert](int n) {
        std::vector<GridRow> out;
        // Rows removed since the selection was read leave a page short; a short page must mean
        // the end.
        while (static_cast<int>(out.size()) < n && !pages->atEnd()) {
            for (auto& item : pages->next(n - static_cast<int>(out.size())))
                out.push_back(convert(item));
        }
        return out;
    };
}

/// A fetch whose pages end the result at the first one the register fails to give, after
/// handing its error to failed (which may say it; a grid cannot).
inline RowTableModel::Fetch endingAtFailure(RowTableModel::Fetch fetch,
                                            std::function<void(const DbError&)> failed) {
    return [fetch = std::move(fetch), failed = std::move(failed)](int n) {
        try {
            return fetch(n);
        } catch (const DbError& e) {
            if (failed)
                failed(e);
            return std::vector<GridRow>{};
        }
    };
}

} // namespace tidewell
