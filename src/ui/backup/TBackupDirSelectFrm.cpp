/*
 * A modal folder picker for backups: a QFileSystemModel that lists only folders and drives feeds a
 * one-column tree, and the dialog's selection is simply the tree's current index. The constructor
 * starts at the home folder. setSelectedPath and a right click move the current index, and
 * selectedPath reads it back as a file path. OK accepts only when BackupNames::isValidBackupFolder
 * approves the trimmed path; otherwise the Prompter tells the user and the dialog stays open.
 */
#include "TBackupDirSelectFrm.h"

#include "core/backup/BackupNames.h"
#include "core/common/Prompter.h"
#include "ui/common/FormHelpers.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>
#include <QVBoxLayout>

namespace tidewell {

TBackupDirSelectFrm::TBackupDirSelectFrm(Prompter& prompter, QWidget* parent)
    : QDialog(parent), prompter_(prompter), model_(new QFileSystemModel(this)) {
    setObjectName(QStringLiteral("TBackupDirSelectFrm"));
    setWindowTitle(QStringLiteral("Select backup directory"));

    // Files are filtered out so only folders can be picked, hidden folders are listed too, and "."
    // and ".." are left out so they never become the chosen path.
    model_->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot | QDir::Hidden);
    model_->setRootPath(QString()); // the computer: every drive, or the root of the file system
    folderTree_ = new QTreeView(this);
    folderTree_->setObjectName(QStringLiteral("ShellTreeView1"));
    folderTree_->setModel(model_);
    // Column 0 is the name; the other columns the model adds (size, type, date) are hidden from
    // column 1 on.
    for (int column = 1; column < model_->columnCount(); ++column)
        folderTree_->hideColumn(column);
    folderTree_->header()->hide();
    // A right click goes to ShellTreeView1MouseDown instead of opening a menu, and there it
    // selects the folder under the pointer.
    folderTree_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(folderTree_, &QWidget::customContextMenuRequested, this,
            &TBackupDirSelectFrm::ShellTreeView1MouseDown);

    auto* ok = namedButton(this, "btnOK", QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = namedButton(this, "btnCancel", QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &TBackupDirSelectFrm::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(folderTree_);
    layout->addLayout(buttonRow({ok, cancel}));
    resize(420, 480);
    // The dialog opens on the home folder, so OK can succeed at once when that folder passes the
    // check.
    setSelectedPath(QDir::homePath());
}

QString TBackupDirSelectFrm::selectedPath() const {
    const QModelIndex current = folderTree_->currentIndex();
    // An invalid index, meaning nothing or the computer itself is selected, yields an empty path,
    // which btnOKClick passes on to the folder check.
    return current.isValid() ? model_->filePath(current) : QString();
}

void TBackupDirSelectFrm::setSelectedPath(const QString& path) {
    // An empty path clears the selection rather than asking the model for an index.
    const QModelIndex index = path.isEmpty() ? QModelIndex() : model_->index(path);
    folderTree_->setCurrentIndex(index);
    if (index.isValid())
        folderTree_->scrollTo(index);
}

void TBackupDirSelectFrm::ShellTreeView1MouseDown(const QPoint& pos) {
    const QModelIndex index = folderTree_->indexAt(pos);
    // A right click on empty space leaves the selection as it was.
    if (index.isValid())
        folderTree_->setCurrentIndex(index);
}

void TBackupDirSelectFrm::btnOKClick() {
    const QString path = selectedPath().trimmed();
    if (!BackupNames::isValidBackupFolder(path)) {
        prompter_.information(QStringLiteral("You have selected the invalid path \"") + path +
                              QStringLiteral("\". Please select a different path."));
        // The dialog stays open so the user can choose another folder.
        return;
    }
    accept();
}

} // namespace tidewell
