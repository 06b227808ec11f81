/*
 * Lists where a shipped file may lie and picks the first that exists. folders gives the search
 * order, candidates joins the file name onto each folder, and firstExisting scans that list.
 */
#include "ProgramFiles.h"

#include <QDir>
#include <QFileInfo>

namespace tidewell {

QStringList ProgramFiles::folders(const QString& programDir, const QString& dataDir) {
    const QDir program(programDir);
    // For a program in /usr/bin this gives /usr/bin, /usr/share/tidewell and the data folder, each
    // cleaned so that equal folders compare equal.
    return {QDir::cleanPath(program.absolutePath()),
            QDir::cleanPath(program.absoluteFilePath(QStringLiteral("../share/tidewell"))),
            QDir::cleanPath(QDir(dataDir).absolutePath())};
}

QStringList ProgramFiles::candidates(const QString& fileName, const QString& programDir,
                                     const QString& dataDir) {
    QStringList files;
    for (const QString& folder : folders(programDir, dataDir)) {
        const QString file = QDir(folder).filePath(fileName);
        // The program's folder may be the register's folder too.
        if (!files.contains(file))
            files << file;
    }
    return files;
}

QString ProgramFiles::firstExisting(const QStringList& candidates) {
    for (const QString& file : candidates) {
        // isFile skips a folder bearing the file's name; an empty list gives an empty name.
        if (QFileInfo(file).isFile())
            return file;
    }
    return {};
}

} // namespace tidewell
