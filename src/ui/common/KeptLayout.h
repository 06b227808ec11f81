#pragma once

#include <QObject>
#include <QSettings>
#include <QString>

class QSplitter;
class QTableView;

namespace tidewell {

/// The user's own division of a window and the widths the user gave its grids' columns, kept
/// in the user's settings (not in the register), so that the next run opens as the user left
/// it. Each change is kept as it is made.
class KeptLayout : public QObject {
    Q_OBJECT
public:
    /// Keeps the layout under `group` ("MainWindow") of the user's settings.
    KeptLayout(const QString& group, QObject* parent);

    /// Puts the splitter where the user left it; false when the user never moved it.
    bool keepSplitter(QSplitter* splitter);
    /// Gives the grid's columns the widths the user gave them by hand; the others stay fitted
    /// to what they hold.
    void keepColumns(QTableView* grid);

private:
    QString key(const QObject* part, const QString& what = {}) const;

    QString group_;
    QSettings settings_;
};

} // namespace tidewell
