#include "RegisterRestore.h"

#include "archive/TBackupFile.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace tidewell {

namespace {

const QLatin1String kRegisterName("tidewell.mdb");
/// Tables every register has had since the first release.
const char* const kRegisterTables[] = {"HovedComp", "UnderComp", "Jobber", "Meta"};

std::string native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString wal(const QString& path) {
    return path + QStringLiteral("-wal");
}
QString shm(const QString& path) {
    return path + QStringLiteral("-shm");
}

bool renameIfThere(const QString& from, const QString& to, QString& error) {
    if (!QFileInfo::exists(from))
        return true;
    try {
        FileOps::replaceFile(from, to);
        return true;
    } catch (const DbError& e) {
        error = e.driverText();
        return false;
    }
}

} // namespace

const QString RegisterRestore::kErrorFound =
    QStringLiteral("An error was found, contact the author of report the error!");
const QString RegisterRestore::kCouldNotRestore = QStringLiteral(
    "Could not restore backup. Make sure you only have one instance of the program running at a "
    "time, and that the backup file is valid Tidewell backup file.");

QString RegisterRestore::message(RestoreOutcome outcome, const QString& errorText) {
    switch (outcome) {
    case RestoreOutcome::Restored:
        return QStringLiteral("Restore done.");
    case RestoreOutcome::Cancelled:
        return {};
    case RestoreOutcome::Missing:
    case RestoreOutcome::Failed:
        return kErrorFound;
    case RestoreOutcome::Damaged:
    case RestoreOutcome::NotARegister:
        return kCouldNotRestore;
    case RestoreOutcome::ReplaceFailed:
    case RestoreOutcome::ReopenFailed:
        break;
    }
    return QStringLiteral("The restored register could not be put in place (%1). The register "
                          "as it was before the restore is kept.")
        .arg(errorText);
}

RegisterRestore::RegisterRestore(DataFolder folder) : folder_(std::move(folder)) {}

RegisterRestore::~RegisterRestore() = default;

RestoreOutcome RegisterRestore::fail(RestoreOutcome outcome, const QString& text) {
    errorText_ = text;
    return outcome;
}

RestoreOutcome RegisterRestore::extract(const QString& archivePath, const WorkHooks& hooks) {
    if (!QFileInfo(archivePath).isFile())
        return fail(RestoreOutcome::Missing,
                    QStringLiteral("The file %1 does not exist").arg(archivePath));
    // Unpacked inside the data folder, so that the verified register is renamed into place on
    // the same disk; the folder goes with everything left in it.
    staging_ = std::make_unique<QTemporaryDir>(
        QDir(folder_.dir()).filePath(QStringLiteral(".restore-XXXXXX")));
    if (!staging_->isValid())
        return fail(RestoreOutcome::Failed, staging_->errorString());

    archive::TBackupFile reader;
    reader.RestoreMode = archive::TRestoreMode::rmAll;
    reader.OnProgress = [&](const std::string& file, int percent, bool& cont) {
        if (hooks.progress &&
            !hooks.progress(QFileInfo(QString::fromLocal8Bit(file.c_str())).fileName(), percent))
            cont = false;
    };
    if (hooks.needDisk) {
        reader.OnNeedDisk = [&](std::uint16_t volume, bool& cont) {
            cont = hooks.needDisk(volume);
        };
    }
    reader.OnError = [](int, const std::string&) {
        // Reported once through the outcome.
    };
    // Into the staging folder every entry goes under its file name alone, never outside it.
    if (!reader.Restore(native(archivePath), native(staging_->path() + QLatin1Char('/')))) {
        const int error = reader.LastError();
        if (error == 0)
            return fail(RestoreOutcome::Cancelled, {});
        QString text = QString::fromStdString(reader.LastErrorText());
        if (!reader.LastErrorDetail().empty())
            text += QStringLiteral(" (%1)").arg(
                QString::fromLocal8Bit(reader.LastErrorDetail().c_str()));
        if (error == archive::TBackupFile::errCannotReadArchive ||
            error == archive::TBackupFile::errInvalidArchiveType)
            return fail(RestoreOutcome::Damaged, text);
        return fail(RestoreOutcome::Failed, text);
    }

    const QDir staged(staging_->path());
    for (const QString& name : staged.entryList(QDir::Files | QDir::Hidden)) {
        if (name.compare(kRegisterName, Qt::CaseInsensitive) == 0)
            stagedRegister_ = staged.filePath(name);
        else
            stagedOthers_ << staged.filePath(name);
    }
    if (stagedRegister_.isEmpty())
        return fail(RestoreOutcome::NotARegister,
                    QStringLiteral("The archive holds no Tidewell.mdb"));
    if (!verify(stagedRegister_))
        return RestoreOutcome::NotARegister;
    return RestoreOutcome::Restored;
}

bool RegisterRestore::verify(const QString& file) {
    try {
        Database db(file);
        QSqlQuery q = db.query(QStringLiteral("PRAGMA integrity_check"));
        QStringList problems;
        while (q.next())
            problems << q.value(0).toString();
        if (problems != QStringList{QStringLiteral("ok")}) {
            errorText_ = QStringLiteral("The register in the archive is damaged: %1")
                             .arg(problems.join(QStringLiteral("; ")));
            return false;
        }
        for (const char* table : kRegisterTables) {
            if (!db.hasTable(QLatin1String(table))) {
                errorText_ = QStringLiteral("The database in the archive is no Tidewell register "
                                            "(it has no table %1)")
                                 .arg(QLatin1String(table));
                return false;
            }
        }
    } catch (const DbError& e) {
        errorText_ = e.driverText();
        return false;
    }
    return true;
}

bool RegisterRestore::isOwnFile(const QString& name) const {
    // The register's copies, journals and lock all begin with "Tidewell."; an archive never
    // replaces them (the safety copies are not touched by a restore).
    return name.startsWith(QLatin1String("tidewell."), Qt::CaseInsensitive);
}

RestoreOutcome RegisterRestore::replace() {
    if (stagedRegister_.isEmpty())
        return fail(RestoreOutcome::ReplaceFailed, QStringLiteral("Nothing was extracted"));
    const QString live = folder_.database();
    const QString aside = setAsideCopy();
    QString error;
    // An older set-aside copy's journals must never pair with the register set aside now.
    FileOps::removeFile(wal(aside));
    FileOps::removeFile(shm(aside));
    if (QFileInfo::exists(live)) {
        // The register and its write-ahead log go aside together, so nothing committed is lost.
        if (!renameIfThere(live, aside, error))
            return fail(RestoreOutcome::ReplaceFailed, error);
        setAside_ = true;
        if (!renameIfThere(wal(live), wal(aside), error)) {
            undo();
            return fail(RestoreOutcome::ReplaceFailed, error);
        }
        FileOps::removeFile(shm(live));
    }
    try {
        FileOps::syncFile(stagedRegister_);
        FileOps::replaceFile(stagedRegister_, live);
    } catch (const DbError& e) {
        undo();
        return fail(RestoreOutcome::ReplaceFailed, e.driverText());
    }
    stagedRegister_.clear();

    for (const QString& staged : stagedOthers_) {
        const QString name = QFileInfo(staged).fileName();
        if (isOwnFile(name))
            continue;
        const QString target = folder_.file(name);
        if (renameIfThere(staged, target, error))
            otherFiles_ << target;
    }
    return RestoreOutcome::Restored;
}

RestoreOutcome RegisterRestore::install(Database* db) {
    if (db)
        db->close();
    // Whatever happens below, db ends open on a register: the restored one or the old one.
    const auto reopen = [&] {
        if (!db)
            return;
        try {
            db->reopen();
        } catch (const DbError& e) {
            errorText_ += QStringLiteral("; ") + e.driverText();
        }
    };
    const RestoreOutcome replaced = replace();
    if (replaced != RestoreOutcome::Restored) {
        reopen(); // replace() left the old register in its place
        return replaced;
    }
    try {
        if (db)
            db->reopen();
        else
            Database probe(folder_.database());
        return RestoreOutcome::Restored;
    } catch (const DbError& e) {
        errorText_ = e.driverText();
    }
    if (!undo())
        return RestoreOutcome::ReopenFailed;
    reopen();
    return RestoreOutcome::ReopenFailed;
}

bool RegisterRestore::undo() {
    if (!setAside_)
        return true;
    const QString live = folder_.database();
    const QString aside = setAsideCopy();
    FileOps::removeFile(wal(live));
    FileOps::removeFile(shm(live));
    QString error;
    if (!renameIfThere(aside, live, error) || !renameIfThere(wal(aside), wal(live), error)) {
        errorText_ = error;
        return false;
    }
    setAside_ = false;
    return true;
}

} // namespace tidewell
