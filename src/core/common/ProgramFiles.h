#pragma once

#include <QString>
#include <QStringList>

namespace tidewell {

/// The read-only files that come with the program (the classification file "c.dat", the
/// manual "TidewellManual.pdf") and where they are looked for.
class ProgramFiles {
public:
    static QString classificationFile() { return QStringLiteral("c.dat"); }
    static QString manual() { return QStringLiteral("TidewellManual.pdf"); }

    /// The folders looked in, in order: the program's own folder (a build tree keeps the files
    /// beside the program), the installation's share/tidewell beside the program's bin folder
    /// (/usr/share/tidewell for /usr/bin, and any other prefix alike), the register's folder.
    static QStringList folders(const QString& programDir, const QString& dataDir);
    /// The full names of the file in each of those folders, in the same order.
    static QStringList candidates(const QString& fileName, const QString& programDir,
                                  const QString& dataDir);
    /// The first of the candidates that is a file; empty when none is.
    static QString firstExisting(const QStringList& candidates);
};

} // namespace tidewell
