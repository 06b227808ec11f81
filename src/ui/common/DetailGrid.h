#pragma once

#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <vector>

namespace tidewell {

/// A detail grid: a row-select table with one header row and the id of each data row. An
/// empty grid keeps one blank row and shows no selection.
class DetailGrid : public QTableWidget {
    Q_OBJECT
public:
    DetailGrid(const QStringList& headers, QWidget* parent = nullptr);

    /// n data rows with the selection shown; 0 gives one blank row without selection. Returns
    /// whether the grid has rows.
    bool PrepareRows(int n);
    /// Whether the grid shows data rows (and so a selection).
    bool hasRows() const { return !ids_.empty(); }
    /// The current data row, 0-based; -1 without rows.
    int currentDataRow() const;
    /// The id of the current data row; 0 without rows.
    qint64 currentId() const;
    const std::vector<qint64>& ids() const { return ids_; }

    void setRow(int row, qint64 id, const QStringList& cells);
    /// The column that takes the room the others leave; the last one unless set.
    void setMainColumn(int column);
    /// Sizes the columns to their header and the rows in view; call it once the rows are in.
    void fitColumns();
    /// Selects the row whose id equals id; false when there is none.
    bool selectId(qint64 id);
    /// Removes the current row; the last one leaves the grid empty.
    void DeleteCurrentRow();
    /// The style of a history row: log items and unscheduled events grey; otherwise deleted
    /// rows darker grey and struck out.
    void MarkHistoryRow(int row, bool grey, bool deleted);

signals:
    /// The user moved to another row (click, arrow keys) or a row was selected by the program.
    void rowActivated();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void showEmpty();
    std::vector<qint64> ids_;
    int mainColumn_ = -1;
};

} // namespace tidewell
