#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <memory>

namespace tidewell {

class Database;

/// `tidewell-cli`: the same core without a window. JSON on stdout, errors on stderr with exit
/// code 1, usage errors 2.
///
/// Two programs are built on it. `tidewell-cli` itself links neither Qt's drawing nor the
/// network library, so that it starts in a few milliseconds; it hands `report` and `send` on
/// to `tidewell-cli-full`, which has every verb (CliHandOff.cpp against CliReport.cpp and
/// CliSend.cpp).
class Cli {
public:
    Cli(QTextStream& out, QTextStream& err) : out_(out), err_(err) {}
    int run(const QStringList& arguments, const QString& programDir);
    /// Runs the command line of the application made by main(), on stdout and stderr.
    static int runApplication();
    /// Whether the command draws text (a report), which needs a GUI application.
    static bool needsGui(const QStringList& arguments);

    static constexpr int kOk = 0;
    static constexpr int kError = 1;
    static constexpr int kUsage = 2;

private:
    int usage(const QString& problem);
    /// Reports a fault met while taking or making the register; returns the exit code.
    int fault(const struct StartFault& fault);
    int init(const QStringList& args);
    int info(const QStringList& args);
    int check(const QStringList& args);
    int archiveCommand(const QStringList& args);
    int expired(const QStringList& args);
    int tasklist(const QStringList& args);
    int upgrade(const QStringList& args);
    int backup(const QStringList& args);
    int restore(const QStringList& args);
    int send(const QStringList& args);
    /// Runs the same command line in `tidewell-cli-full` in this process's place; returns only
    /// when that program cannot be started (with the error exit code).
    int handOff();
    /// Opens the register of the data folder and brings it to the current schema first, as
    /// the program does at its start; the upgrade's errors go to stderr.
    std::unique_ptr<Database> openRegister();
    int report(const QStringList& args);
    bool readFilter(class CliOptions& opts, class Database& db, struct JobFilter& filter,
                    int& code);
    int users(const QStringList& args);
    int duplicate(const QStringList& args);
    int classification(const QStringList& args);
    /// Reports a refusal on stderr; returns the error exit code.
    int fail(const QString& message);
    /// The user the command runs as, named as the author of the files it writes. The command
    /// line does not log in yet: it runs as Admin.
    QString currentUser() const { return QStringLiteral("Admin"); }
    /// The register to change (brought to the current schema), under the folder's lock; null
    /// (with the message given) when another program holds it.
    std::unique_ptr<class Database> openForChange(std::unique_ptr<class InstanceLock>& lock);

    QTextStream& out_;
    QTextStream& err_;
    QStringList arguments_;
    QString dataDir_;
    QString programDir_;
    QDate today_;
    bool todayGiven_ = false;
};

} // namespace tidewell
