#pragma once

#include "RowTableModel.h"

#include <QTableView>
#include <vector>

namespace tidewell {

/// A detail grid over a RowTableModel: a row-select table with one header row, the rows read a
/// page at a time as the user scrolls. An empty grid keeps one blank row and shows no
/// selection.
class RowGrid : public QTableView {
    Q_OBJECT
public:
    RowGrid(const QStringList& headers, QWidget* parent = nullptr);

    RowTableModel* rows() const { return model_; }
    /// Shows a new result, its first page at once, the columns sized to it and the first row
    /// selected; returns whether there are rows.
    bool showRows(RowTableModel::Fetch fetch);
    bool showRows(std::vector<GridRow> rows);
    /// Whether the grid shows data rows (and so a selection).
    bool hasRows() const { return model_->dataRows() > 0; }
    /// The rows shown, the blank row of an empty grid included.
    int rowCount() const { return model_->rowCount(); }
    int currentRow() const { return currentIndex().row(); }
    /// The current data row, 0-based; -1 without rows.
    int currentDataRow() const;
    /// The id of the current data row; 0 without rows.
    qint64 currentId() const;
    /// The current data row; only when hasRows().
    const GridRow& currentGridRow() const { return model_->row(currentDataRow()); }
    /// The ids of the rows read so far.
    std::vector<qint64> ids() const;
    /// The text of a cell; empty for the blank row.
    QString text(int row, int column) const;
    /// A value of a cell as the view reads it (a text, a colour, a font, the image).
    QVariant cell(int row, int column, int role) const;

    /// The column that takes the room the others leave; the last one unless set.
    void setMainColumn(int column);
    /// Sizes the columns to their header and the rows in view.
    void fitColumns();
    /// Selects the row whose id equals id, reading on until it comes; false when there is none.
    bool selectId(qint64 id);
    /// Removes the current row; the last one leaves the grid empty.
    void DeleteCurrentRow();

signals:
    /// The user moved to another row (click, arrow keys) or a row was selected by the program.
    void rowActivated();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    /// A grid with rows selects one; an empty one shows no selection at all.
    void allowSelection();
    void hideSelection();
    /// After a new result: the columns sized to it and its first row selected.
    bool showFirst();

    RowTableModel* model_;
    int mainColumn_ = -1;
    bool fitted_ = false;
};

} // namespace tidewell
