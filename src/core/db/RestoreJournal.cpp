#include "RestoreJournal.h"

#include "DbError.h"
#include "FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace tidewell {

namespace {

const QByteArray kHeading("Tidewell restore journal 1");
/// A journal is a few lines; anything longer is not one of ours.
constexpr qint64 kMaxJournalSize = 4096;

QString wal(const QString& path) {
    return path + QStringLiteral("-wal");
}
QString shm(const QString& path) {
    return path + QStringLiteral("-shm");
}

/// A name in the folder, also a dangling link.
bool present(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

const QRegularExpression& asideName() {
    static const QRegularExpression re(QStringLiteral("^Tidewell\\.prerestore[0-9]*_mdb$"));
    return re;
}

const QRegularExpression& stagedName() {
    static const QRegularExpression re(QStringLiteral("^\\.restore-[A-Za-z0-9]+/Tidewell\\.mdb$"));
    return re;
}

} // namespace

void RestoreJournal::write(const DataFolder& folder, const Entry& entry) {
    const QDir dir(folder.dir());
    QByteArray text = kHeading + '\n';
    text += "aside=" + QFileInfo(entry.aside).fileName().toUtf8() + '\n';
    text += "staged=" + dir.relativeFilePath(entry.staged).toUtf8() + '\n';
    text += "size=" + QByteArray::number(entry.size) + '\n';
    FileOps::writeFile(folder.restoreJournal(), text);
}

std::optional<RestoreJournal::Entry> RestoreJournal::read(const DataFolder& folder) {
    QFile file(folder.restoreJournal());
    if (file.size() > kMaxJournalSize || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || lines.first() != kHeading)
        return std::nullopt;
    QString aside, staged;
    qint64 size = -1;
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype eq = line.indexOf('=');
        const QByteArray key = line.left(eq);
        const QString value = QString::fromUtf8(line.mid(eq + 1));
        if (key == "aside")
            aside = value;
        else if (key == "staged")
            staged = value;
        else if (key == "size")
            size = value.toLongLong();
    }
    // Only the names a restore of this program makes, inside the folder: a journal can never
    // make the start move any other file.
    if (!asideName().match(aside).hasMatch() || !stagedName().match(staged).hasMatch() || size < 0)
        return std::nullopt;
    return Entry{folder.file(aside), folder.file(staged), size};
}

void RestoreJournal::swap(const DataFolder& folder, const Entry& entry) {
    write(folder, entry);
    try {
        finish(folder, entry);
    } catch (const DbError&) {
        // Back as it was, when the restored register did not get into place; when even that
        // fails, the journal stays and the next start settles the folder.
        try {
            if (!present(folder.database()))
                putBack(folder, entry.aside);
            close(folder, entry);
        } catch (const DbError&) {
        }
        throw;
    }
    try {
        close(folder, entry);
    } catch (const DbError&) {
        // The restored register is in place; a journal left behind only says so again at the
        // next start.
    }
}

void RestoreJournal::finish(const DataFolder& folder, const Entry& entry) {
    const QString live = folder.database();
    // The journal named an aside that did not exist when it was written: when it exists now,
    // the live register has already been set aside. Both there beside a whole staged register
    // is no state a swap leaves: nothing is moved then.
    if (present(live) && present(entry.aside))
        throw DbError(QStringLiteral("Both %1 and %2 exist").arg(live, entry.aside), {});
    if (present(live))
        FileOps::replaceFile(live, entry.aside);
    // A log without its register belongs to the register just set aside.
    if (!present(live) && present(wal(live))) {
        if (present(wal(entry.aside)))
            throw DbError(QStringLiteral("Both %1 and %2 exist").arg(wal(live), wal(entry.aside)),
                          {});
        FileOps::replaceFile(wal(live), wal(entry.aside));
    }
    FileOps::removeFile(shm(live));
    if (!present(live))
        FileOps::replaceFile(entry.staged, live);
}

void RestoreJournal::putBack(const DataFolder& folder, const QString& aside) {
    const QString live = folder.database();
    if (!present(aside))
        return;
    // A register in place is the restored one: its own log goes with it. Without one, a log
    // at the register's name still belongs to the set-aside register.
    if (present(live) && !FileOps::removeFile(wal(live)))
        throw DbError(QStringLiteral("Cannot remove %1").arg(wal(live)), {});
    FileOps::removeFile(shm(live));
    if (present(wal(aside)) && present(wal(live)))
        throw DbError(QStringLiteral("Both %1 and %2 exist").arg(wal(live), wal(aside)), {});
    FileOps::replaceFile(aside, live);
    if (present(wal(aside)))
        FileOps::replaceFile(wal(aside), wal(live));
}

void RestoreJournal::close(const DataFolder& folder, const Entry& entry) {
    if (!FileOps::removeFile(folder.restoreJournal()))
        throw DbError(QStringLiteral("Cannot remove %1").arg(folder.restoreJournal()), {});
    FileOps::syncFolder(folder.dir());
    // The private folder holds nothing of value once the journal is gone; a leftover of it is
    // removed by the next start.
    QDir(QFileInfo(entry.staged).path()).removeRecursively();
}

RestoreJournal::Settled RestoreJournal::settle(const DataFolder& folder) {
    using Outcome = Settled::Outcome;
    if (!present(folder.restoreJournal()))
        return {};
    const std::optional<Entry> entry = read(folder);
    if (!entry) {
        // Not a journal this program wrote: it describes nothing to finish.
        FileOps::removeFile(folder.restoreJournal());
        return {};
    }
    const QString live = folder.database();
    const QFileInfo staged(entry->staged);
    const bool stagedWhole = staged.isFile() && !staged.isSymLink() && staged.size() == entry->size;
    try {
        Settled settled;
        if (stagedWhole) {
            finish(folder, *entry);
            settled.outcome = Outcome::Finished;
        } else if (!present(live)) {
            putBack(folder, entry->aside);
            settled.outcome = Outcome::Undone;
        } else {
            // The swap went through (the staged register is in place) or never began.
            settled.outcome = present(entry->aside) ? Outcome::Finished : Outcome::Undone;
        }
        if (settled.outcome == Outcome::Finished && present(entry->aside))
            settled.setAside = entry->aside;
        close(folder, *entry);
        return settled;
    } catch (const DbError& e) {
        return {Outcome::Failed, {}, e.driverText()};
    }
}

QString RestoreJournal::message(const Settled& settled, const DataFolder& folder) {
    switch (settled.outcome) {
    case Settled::Outcome::Nothing:
        return {};
    case Settled::Outcome::Finished:
        if (settled.setAside.isEmpty())
            return QStringLiteral("A restore that was interrupted has been finished: the register "
                                  "is the one from the backup.");
        return QStringLiteral("A restore that was interrupted has been finished: the register is "
                              "the one from the backup. The register as it was before is kept "
                              "as %1.")
            .arg(QFileInfo(settled.setAside).fileName());
    case Settled::Outcome::Undone:
        return QStringLiteral("A restore that was interrupted has been undone: the register is as "
                              "it was before the restore.");
    case Settled::Outcome::Failed:
        break;
    }
    return QStringLiteral("A restore that was interrupted could not be finished or undone (%1). "
                          "The files in %2 were left as they are.")
        .arg(settled.error, QDir::toNativeSeparators(folder.dir()));
}

} // namespace tidewell
