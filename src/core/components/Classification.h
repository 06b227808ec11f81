#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace tidewell {

/// The ship equipment classification file "c.dat": categories, groups, main components with
/// whole numbers and sub components whose numbers begin with their main number and a point.
struct ClassificationSub {
    QString nr;
    QString name;
};
struct ClassificationMain {
    QString nr;
    QString name;
    std::vector<ClassificationSub> subComps;
};
struct ClassificationGroup {
    QString id;
    QString name;
    std::vector<ClassificationMain> mainComps;
};
struct ClassificationCategory {
    QString id;
    QString name;
    std::vector<ClassificationGroup> groups;
};

struct ClassificationFile {
    enum class Status { Read, Missing, Malformed };
    Status status = Status::Missing;
    QString path;    ///< the file read, or the places looked in when none was found
    QString problem; ///< what is wrong with a malformed file, naming the entry
    std::vector<ClassificationCategory> categories;

    /// Reads and checks a file. Safe to call off the user-interface thread.
    static ClassificationFile read(const QString& path);
    /// Reads the first of the places that holds the file; Missing, naming every place, when
    /// none does.
    static ClassificationFile readFirst(const QStringList& places);
    /// What the user is told when the file is missing (whom to contact and where it was looked
    /// for) or malformed (the file and what is wrong with it).
    QString failureMessage() const;
    /// Where the program looks for "c.dat", in order: beside the program, the shared data
    /// folder of an installation, the register's folder.
    static QStringList locations(const QString& programDir, const QString& dataDir);
    /// The first of the places that holds the file; empty when none does.
    static QString locate(const QStringList& places);
};

/// The first character in upper case and all others in lower case ("MAIN ENGINE" becomes
/// "Main engine"), as the picking tree shows categories, groups and main components.
QString capitalFirst(const QString& text);

} // namespace tidewell
