#pragma once

#include "core/backup/RegisterRestore.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;

namespace tidewell {

class AppContext;
class Database;
class Prompter;

/// "Restore backup from file": a drive (the mounted volumes and the home folder), a folder
/// and a "*Tidewell.bak" file. OK restores the chosen archive over the register: unpacked,
/// checked and brought up to date first, then, when the user confirms, put in place with the
/// old register set aside; accepted only when the restore succeeded. Enter in the folder list
/// opens the folder, in the file list it is OK.
class TRestoreBckFrm : public QDialog {
    Q_OBJECT
public:
    explicit TRestoreBckFrm(AppContext& ctx, QWidget* parent = nullptr);

    static const QString kNotABackup;

    /// Shows a folder in the directory and file lists, as choosing it would.
    void setDirectory(const QString& path);
    QString directory() const { return directory_; }
    /// The full path of the chosen file; empty when none is chosen.
    QString selectedFile() const;
    /// Chooses a file by name in the file list; false when the list does not hold it.
    bool selectFile(const QString& name);

    void btnOKClick();
    /// Restores the archive at path and tells the user how it went; on every outcome the
    /// register is open again afterwards.
    RestoreOutcome restore(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void driveChosen(int index);
    void folderActivated(QListWidgetItem* item);

    Database& db_;
    Prompter& prompter_;
    QString directory_;
    QComboBox* driveCombo_;
    QLabel* DirLabel_;
    QListWidget* folderList_;
    QListWidget* fileList_;
};

} // namespace tidewell
