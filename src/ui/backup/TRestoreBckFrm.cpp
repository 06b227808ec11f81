#include "TRestoreBckFrm.h"
#include "ui/common/AppContext.h"

#include "BackgroundWork.h"
#include "core/backup/BackupNames.h"
#include "core/backup/RegisterRestore.h"
#include "core/common/Prompter.h"
#include "core/db/DataFolder.h"
#include "core/db/Database.h"
#include "ui/common/FormHelpers.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace tidewell {

const QString TRestoreBckFrm::kNotABackup =
    QStringLiteral("The file that you have selected is not a valid bakup file, please contact the "
                   "author of this program and report the error.");

TRestoreBckFrm::TRestoreBckFrm(AppContext& ctx, QWidget* parent)
    : QDialog(parent), db_(ctx.db), prompter_(ctx.prompter) {
    setObjectName(QStringLiteral("TRestoreBckFrm"));
    setWindowTitle(QStringLiteral("Restore backup from file"));

    auto* group = new QGroupBox(QStringLiteral("Options:"), this);
    DriveComboBox1_ = new QComboBox(group);
    DriveComboBox1_->setObjectName(QStringLiteral("DriveComboBox1"));
    QStringList drives{QDir::homePath()};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && !drives.contains(volume.rootPath()))
            drives << volume.rootPath();
    DriveComboBox1_->addItems(drives);
    DirLabel_ = new QLabel(group);
    DirLabel_->setObjectName(QStringLiteral("DirLabel"));
    DirectoryListBox1_ = new QListWidget(group);
    DirectoryListBox1_->setObjectName(QStringLiteral("DirectoryListBox1"));
    FileListBox1_ = new QListWidget(group);
    FileListBox1_->setObjectName(QStringLiteral("FileListBox1"));

    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(new QLabel(QStringLiteral("Select disc drive:"), group));
    groupLayout->addWidget(DriveComboBox1_);
    groupLayout->addWidget(new QLabel(QStringLiteral("Select directory:"), group));
    groupLayout->addWidget(DirLabel_);
    groupLayout->addWidget(DirectoryListBox1_, 2);
    groupLayout->addWidget(new QLabel(QStringLiteral("Select file:"), group));
    groupLayout->addWidget(FileListBox1_, 1);

    auto* ok = namedButton(this, "btnOK", QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = namedButton(this, "btnCancel", QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &TRestoreBckFrm::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(DriveComboBox1_, &QComboBox::activated, this, &TRestoreBckFrm::DriveComboBox1Change);
    connect(DirectoryListBox1_, &QListWidget::itemActivated, this,
            &TRestoreBckFrm::DirectoryListBox1Change);
    connect(FileListBox1_, &QListWidget::itemActivated, this, &TRestoreBckFrm::btnOKClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttonRow({ok, cancel}));
    resize(460, 520);
    setDirectory(drives.first());
}

void TRestoreBckFrm::DriveComboBox1Change(int index) {
    setDirectory(DriveComboBox1_->itemText(index));
}

void TRestoreBckFrm::DirectoryListBox1Change(QListWidgetItem* item) {
    if (item)
        setDirectory(item->data(Qt::UserRole).toString());
}

void TRestoreBckFrm::setDirectory(const QString& path) {
    QDir dir(path);
    if (!dir.exists())
        return;
    directory_ = dir.absolutePath();
    DirLabel_->setText(QDir::toNativeSeparators(directory_));
    DirectoryListBox1_->clear();
    if (!dir.isRoot()) {
        auto* up = new QListWidgetItem(QStringLiteral(".."), DirectoryListBox1_);
        up->setData(Qt::UserRole, QFileInfo(directory_).absolutePath());
    }
    for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        auto* item = new QListWidgetItem(sub.fileName(), DirectoryListBox1_);
        item->setData(Qt::UserRole, sub.absoluteFilePath());
    }
    FileListBox1_->clear();
    // The file list shows the archives this program names, whatever the case of the letters.
    FileListBox1_->addItems(
        dir.entryList({BackupNames::restorePattern()}, QDir::Files | QDir::Readable, QDir::Name));
}

QString TRestoreBckFrm::selectedFile() const {
    const QListWidgetItem* item = FileListBox1_->currentItem();
    return item ? QDir(directory_).filePath(item->text()) : QString();
}

bool TRestoreBckFrm::selectFile(const QString& name) {
    const QList<QListWidgetItem*> found = FileListBox1_->findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    FileListBox1_->setCurrentItem(found.first());
    return true;
}

void TRestoreBckFrm::btnOKClick() {
    const QString path = selectedFile();
    if (!BackupNames::looksLikeBackup(path)) {
        prompter_.information(kNotABackup);
        return;
    }
    const RestoreOutcome outcome = restore(path);
    if (outcome == RestoreOutcome::Restored)
        accept();
    else if (outcome != RestoreOutcome::Cancelled)
        reject();
}

RestoreOutcome TRestoreBckFrm::restore(const QString& path) {
    const DataFolder folder(QFileInfo(db_.path()).absolutePath());
    RegisterRestore restore(folder);
    RestoreOutcome outcome = RestoreOutcome::Cancelled;
    {
        BackgroundWork work(prompter_, this, QStringLiteral("Restore backup from file"));
        const WorkHooks hooks = work.hooks();
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        work.run([&] { outcome = restore.extract(path, hooks); });
        if (outcome == RestoreOutcome::Restored)
            outcome = restore.install(&db_);
        QGuiApplication::restoreOverrideCursor();
    }
    const QString message = RegisterRestore::message(outcome, restore.errorText());
    switch (outcome) {
    case RestoreOutcome::Restored:
        prompter_.information(message);
        break;
    case RestoreOutcome::Cancelled:
        break;
    case RestoreOutcome::Failed:
        // The archive's own error first, then what the restore as a whole says.
        prompter_.error(restore.errorText());
        [[fallthrough]];
    case RestoreOutcome::Missing:
        prompter_.ask(QStringLiteral("Information"), message, Prompter::Icon::Warning,
                      Prompter::Buttons::Ok);
        break;
    case RestoreOutcome::Damaged:
    case RestoreOutcome::NotARegister:
    case RestoreOutcome::ReplaceFailed:
    case RestoreOutcome::ReopenFailed:
        prompter_.error(message);
        break;
    }
    return outcome;
}

} // namespace tidewell
