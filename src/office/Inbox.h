#pragma once

#include "ImportResult.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>

namespace tidewell::office {

class PgConnection;

/// The FTP server's upload folder: one subfolder per vessel (the FTP user is the vessel's
/// name). Each pass imports every package found and moves it to
/// `<vessel>/processed/<UTC time>_<name>`, or to `<vessel>/rejected/…` with a `.reason` file
/// beside it. A package that is still being written is left for a later pass, and so is one
/// the office failed to take (its database or its disk at fault).
class Inbox {
public:
    /// A package modified this recently may still be growing.
    static constexpr int kQuietSeconds = 5;

    struct Handled {
        ImportResult result;
        QString movedTo; ///< empty when the package stays for a later pass
    };

    Inbox(PgConnection& db, QString dir, QString workDir)
        : db_(db), dir_(std::move(dir)), workDir_(std::move(workDir)) {}

    /// One pass over every vessel's folder; report is told of each package as it is done, and
    /// stop is asked before each package whether to end the pass.
    void pass(const QDateTime& now, const std::function<void(const Handled&)>& report,
              const std::function<bool()>& stop = {});

    /// Names that uploads use while they are not complete.
    static bool isTemporaryName(const QString& name);

private:
    /// Whether the file is complete as far as can be told: not modified just now, and of the
    /// same size and time as at the previous pass when there was one.
    bool settled(const QString& path, const QDateTime& now);
    QString moveAway(const QString& path, const QString& folder, const QDateTime& now);

    PgConnection& db_;
    QString dir_;
    QString workDir_;
    /// Size and modification time of each package left at the previous pass.
    QHash<QString, std::pair<qint64, QDateTime>> seen_;
};

} // namespace tidewell::office
