/*
 * A restore dialog in which the user walks drives and folders, picks a backup archive and restores
 * it over the open register. The drive combo and the folder list both feed setDirectory, which
 * rebuilds both lists and records directory_. selectedFile joins directory_ with the chosen file
 * name. btnOKClick checks that name with BackupNames and hands the path to restore. restore
 * extracts the archive in a BackgroundWork, asks the user to confirm, installs it through
 * RegisterRestore and reports the outcome. The dialog accepts only on Restored, stays open on
 * Cancelled and rejects on every other outcome.
 */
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
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace tidewell {

// Shown by btnOKClick when the chosen path fails BackupNames::looksLikeBackup; the dialog then
// stays open.
const QString TRestoreBckFrm::kNotABackup =
    QStringLiteral("The file that you have selected is not a valid bakup file, please contact the "
                   "author of this program and report the error.");

TRestoreBckFrm::TRestoreBckFrm(AppContext& ctx, QWidget* parent)
    : QDialog(parent), db_(ctx.db), prompter_(ctx.prompter) {
    setObjectName(QStringLiteral("TRestoreBckFrm"));
    setWindowTitle(QStringLiteral("Restore backup from file"));

    auto* group = new QGroupBox(QStringLiteral("Options:"), this);
    driveCombo_ = new QComboBox(group);
    driveCombo_->setObjectName(QStringLiteral("DriveComboBox1"));
    // The home folder comes first and is the starting directory. Volume roots follow, skipping
    // invalid or unready volumes and any path already listed.
    QStringList drives{QDir::homePath()};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && !drives.contains(volume.rootPath()))
            drives << volume.rootPath();
    driveCombo_->addItems(drives);
    DirLabel_ = new QLabel(group);
    DirLabel_->setObjectName(QStringLiteral("DirLabel"));
    folderList_ = new QListWidget(group);
    folderList_->setObjectName(QStringLiteral("DirectoryListBox1"));
    fileList_ = new QListWidget(group);
    fileList_->setObjectName(QStringLiteral("FileListBox1"));

    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(new QLabel(QStringLiteral("Select disc drive:"), group));
    groupLayout->addWidget(driveCombo_);
    groupLayout->addWidget(new QLabel(QStringLiteral("Select directory:"), group));
    groupLayout->addWidget(DirLabel_);
    groupLayout->addWidget(folderList_, 2);
    groupLayout->addWidget(new QLabel(QStringLiteral("Select file:"), group));
    groupLayout->addWidget(fileList_, 1);

    auto* ok = namedButton(this, "btnOK", QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = namedButton(this, "btnCancel", QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &TRestoreBckFrm::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // activated fires only when the user picks an entry, not during addItems, so the constructor
    // has to show the first directory itself.
    connect(driveCombo_, &QComboBox::activated, this, &TRestoreBckFrm::driveChosen);
    // Each folder item carries its absolute path in Qt::UserRole, which setDirectory stores.
    connect(folderList_, &QListWidget::itemActivated, this, &TRestoreBckFrm::folderActivated);
    // Activating a file, by double click or by Enter through eventFilter, does the same as OK.
    connect(fileList_, &QListWidget::itemActivated, this, &TRestoreBckFrm::btnOKClick);
    // A list passes Enter on to the dialog after it activated its item, where it would press
    // OK as well: the lists keep it.
    folderList_->installEventFilter(this);
    fileList_->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttonRow({ok, cancel}));
    resize(460, 520);
    // drives is never empty, because the home folder is always its first entry.
    setDirectory(drives.first());
}

bool TRestoreBckFrm::eventFilter(QObject* watched, QEvent* event) {
    // Only Return and Enter are handled here; every other key, and every event on other objects,
    // gets the default handling.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == folderList_) {
                folderActivated(folderList_->currentItem());
                // Returning true stops the key from reaching the dialog's default button.
                return true;
            }
            if (watched == fileList_) {
                btnOKClick();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TRestoreBckFrm::driveChosen(int index) {
    // The item text is the full path: either the home folder or a volume's root path.
    setDirectory(driveCombo_->itemText(index));
}

void TRestoreBckFrm::folderActivated(QListWidgetItem* item) {
    // A null item, such as Enter with no current folder, is ignored.
    if (item)
        setDirectory(item->data(Qt::UserRole).toString());
}

void TRestoreBckFrm::setDirectory(const QString& path) {
    QDir dir(path);
    // A path that no longer exists leaves both lists and directory_ unchanged.
    if (!dir.exists())
        return;
    directory_ = dir.absolutePath();
    DirLabel_->setText(QDir::toNativeSeparators(directory_));
    folderList_->clear();
    // The root has no parent, so it gets no ".." entry. Elsewhere ".." carries the parent's path;
    // for example, /home/user gives /home.
    if (!dir.isRoot()) {
        auto* up = new QListWidgetItem(QStringLiteral(".."), folderList_);
        up->setData(Qt::UserRole, QFileInfo(directory_).absolutePath());
    }
    // Subfolders are sorted by name, and each stores its absolute path for folderActivated.
    for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        auto* item = new QListWidgetItem(sub.fileName(), folderList_);
        item->setData(Qt::UserRole, sub.absoluteFilePath());
    }
    // Files are listed by bare name, and selectedFile joins them back onto directory_.
    fileList_->clear();
    // The file list shows the archives this program names, whatever the case of the letters.
    fileList_->addItems(
        dir.entryList({BackupNames::restorePattern()}, QDir::Files | QDir::Readable, QDir::Name));
}

QString TRestoreBckFrm::selectedFile() const {
    const QListWidgetItem* item = fileList_->currentItem();
    // For example, a directory_ of /media/usb and an item named a.bak give /media/usb/a.bak.
    return item ? QDir(directory_).filePath(item->text()) : QString();
}

bool TRestoreBckFrm::selectFile(const QString& name) {
    const QList<QListWidgetItem*> found = fileList_->findItems(name, Qt::MatchExactly);
    // Returns false and leaves the current item as it is when no name matches.
    if (found.isEmpty())
        return false;
    fileList_->setCurrentItem(found.first());
    return true;
}

void TRestoreBckFrm::btnOKClick() {
    const QString path = selectedFile();
    // An empty path, meaning no file is chosen, goes through the same check; on failure the dialog
    // stays open.
    if (!BackupNames::looksLikeBackup(path)) {
        prompter_.information(kNotABackup);
        return;
    }
    // Restored accepts. Cancelled leaves the dialog open for another choice. Any other outcome
    // rejects, after restore has already shown its message.
    const RestoreOutcome outcome = restore(path);
    if (outcome == RestoreOutcome::Restored)
        accept();
    else if (outcome != RestoreOutcome::Cancelled)
        reject();
}

RestoreOutcome TRestoreBckFrm::restore(const QString& path) {
    // The data folder is the folder that holds the open register's file.
    const DataFolder folder(QFileInfo(db_.path()).absolutePath());
    RegisterRestore restore(folder);
    // Cancelled is the starting value, so if extract never sets outcome, nothing is installed and
    // nothing is reported.
    RestoreOutcome outcome = RestoreOutcome::Cancelled;
    {
        // The inner scope destroys the BackgroundWork before the confirmation box appears.
        BackgroundWork work(prompter_, this, QStringLiteral("Restore backup from file"));
        const WorkHooks hooks = work.hooks();
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // outcome is captured by reference and read only after run returns.
        work.run([&] { outcome = restore.extract(path, hooks); });
        QGuiApplication::restoreOverrideCursor();
    }
    // Nothing has been replaced yet: the user sees whose register and which day he is about to
    // put in place, and where the present one will be kept.
    if (outcome == RestoreOutcome::Restored &&
        prompter_.ask(QStringLiteral("Question"), restore.confirmation(), Prompter::Icon::Question,
                      Prompter::Buttons::YesNoDefaultNo) != Prompter::Answer::Yes)
        outcome = RestoreOutcome::Cancelled;
    // install runs only after a successful extract and a Yes; its result becomes the final
    // outcome.
    if (outcome == RestoreOutcome::Restored) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        outcome = restore.install(&db_);
        QGuiApplication::restoreOverrideCursor();
    }
    // One message text per outcome, built by RegisterRestore from the outcome and the error text.
    const QString message = RegisterRestore::message(outcome, restore.errorText());
    switch (outcome) {
    case RestoreOutcome::Restored:
        // Skipped archive files are appended. For example, two skipped files a and b add " These
        // files of the archive were not restored: a, b."
        prompter_.information(
            restore.skipped().isEmpty()
                ? message
                : message + QStringLiteral(" These files of the archive were not restored: %1.")
                                .arg(restore.skipped().join(QStringLiteral(", "))));
        break;
    case RestoreOutcome::Cancelled:
        // A cancel, whether by the user or in the extract, shows nothing here.
        break;
    case RestoreOutcome::Failed:
        // The archive's own error first, then what the restore as a whole says.
        prompter_.error(restore.errorText());
        [[fallthrough]];
    case RestoreOutcome::Missing:
        // Missing, and Failed after its own error box, get a warning box with only an OK button.
        prompter_.ask(QStringLiteral("Information"), message, Prompter::Icon::Warning,
                      Prompter::Buttons::Ok);
        break;
    case RestoreOutcome::Damaged:
    case RestoreOutcome::NotARegister:
        // What was wrong with the archive, below the general advice.
        prompter_.error(restore.errorText().isEmpty()
                            ? message
                            : message + QStringLiteral("\n\n") + restore.errorText());
        break;
    case RestoreOutcome::Refused:
    case RestoreOutcome::ReplaceFailed:
    case RestoreOutcome::ReopenFailed:
        // These outcomes show only the general message, without the archive's error text.
        prompter_.error(message);
        break;
    }
    return outcome;
}

} // namespace tidewell
