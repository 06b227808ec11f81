#pragma once

#include "core/users/Rights.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <memory>
#include <optional>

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

    /// Where the command starts: the options before it are the program's own (--data-dir,
    /// --today, --user, --login-stdin); everything from the command on belongs to the command.
    static qsizetype commandIndex(const QStringList& arguments);

private:
    /// A login or a right refused; the message is on stderr, the run ends with kError.
    struct Refused {};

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
    /// How a verb uses the register it opens.
    enum class Use {
        Read,  ///< only reads: a current register is opened read-only (read-only media too)
        Write, ///< writes a row of its own beside a running program (send remembers its server)
    };
    /// Opens the register of the data folder at the current schema. A register that needs the
    /// upgrade is brought up to date first, as the program does at its start, under the
    /// folder's lock; null (with the message given) when another program holds the lock or the
    /// folder cannot be written. The upgrade's errors go to stderr.
    std::unique_ptr<Database> openRegister(Use use = Use::Read);
    /// Opens the register read-write and brings it to the current schema; the caller holds the
    /// folder's lock.
    std::unique_ptr<Database> openUpgraded();
    /// The register opened for the use and logged in to, when it needs no upgrade; null when
    /// it needs one.
    std::unique_ptr<Database> openIfCurrent(Use use);
    int report(const QStringList& args);
    bool readFilter(class CliOptions& opts, class Database& db, struct JobFilter& filter,
                    int& code);
    int users(const QStringList& args);
    int duplicate(const QStringList& args);
    int classification(const QStringList& args);
    /// Finishes or undoes a restore a kill interrupted, and removes what killed runs left in
    /// the data folder, when no other program holds it.
    void tidyFolder();
    /// Reports a refusal on stderr; returns the error exit code.
    int fail(const QString& message);
    /// Logs the user in to the open register and checks the right the command needs, once per
    /// run, as the program does at its start and before each command; throws Refused.
    void admit(class Database& db);
    /// The same, against the register a restore is about to replace, when there is one to read.
    void admitBeforeReplacing();
    /// The command's own secret from standard input: the line after the login's password when
    /// --login-stdin is given. Nothing when the input has no such line.
    std::optional<QString> readSecret();
    /// Takes the login's password off standard input, once, when --login-stdin is given.
    void takeLoginLine();
    /// The right a command needs: that of the window's command that does the same.
    static std::optional<Right> rightFor(const QString& command);
    /// The user the command runs as, named as the author of the files it writes: the one
    /// logged in, Admin before a login or where the register has no users.
    QString currentUser() const {
        return loggedInUser_.isEmpty() ? QStringLiteral("Admin") : loggedInUser_;
    }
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
    /// When this run began, by the system's clock that stamps the files.
    const QDateTime started_ = QDateTime::currentDateTime();
    std::optional<QString> loginUser_; ///< --user, when given
    bool loginStdin_ = false;
    bool loginLineTaken_ = false;
    std::optional<QString> loginPassword_; ///< the first line of stdin with --login-stdin
    std::optional<Right> neededRight_;     ///< the right of the command's window counterpart
    bool admitted_ = false;
    QString loggedInUser_; ///< the user name the login took, once admitted
};

} // namespace tidewell
