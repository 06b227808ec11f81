#pragma once

#include <QDialog>

class QFileSystemModel;
class QTreeView;

namespace tidewell {

class Prompter;

/// "Select backup directory": the folders of this computer as a tree; a right click selects
/// too. OK takes only an existing, writable folder below the root.
class TBackupDirSelectFrm : public QDialog {
    Q_OBJECT
public:
    TBackupDirSelectFrm(Prompter& prompter, QWidget* parent = nullptr);

    /// The folder selected in the tree; empty when the computer itself is selected.
    QString selectedPath() const;
    /// Selects a folder in the tree, as a click on it would.
    void setSelectedPath(const QString& path);

    void btnOKClick();

private:
    void ShellTreeView1MouseDown(const QPoint& pos);

    Prompter& prompter_;
    QFileSystemModel* model_;
    QTreeView* folderTree_;
};

} // namespace tidewell
