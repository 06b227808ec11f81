// tidewell-cli logs in as the window does: --user and --login-stdin before the command, the
// login dialog's answer to a wrong login, and the right of the window's command for each verb.
#include "FtpServer.h"
#include "core/db/DataFolder.h"
#include "core/db/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tidewell;

namespace {

// What stderr starts with after any failed login: the program's prefix, the dialog's message and a
// newline.
const QByteArray kMismatch = "tidewell-cli: The compination of username and password does not "
                             "match what is in defined in the database. Please try again.\n";
// What stderr starts with when a logged-in user lacks the right that the command needs.
const QByteArray kRefusal =
    "tidewell-cli: You do not have the right (according to user settings) to perform this "
    "operation. Please contact you companies administrator to get access to this "
    "functionality.\n";

struct CliResult {
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// Runs here add no login of their own; each case passes its own options, and the date is fixed.
class CliLoginTest : public ::testing::Test {
protected:
    CliResult cli(const QStringList& args, const QByteArray& input = {}) {
        QProcess p;
        p.setProgram(QStringLiteral(TIDEWELL_CLI_PATH));
        p.setArguments(QStringList{QStringLiteral("--data-dir"), data.path(),
                                   QStringLiteral("--today"), QStringLiteral("2026-12-13")} +
                       args);
        p.start();
        p.write(input);
        p.closeWriteChannel();
        p.waitForFinished(120000);
        return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    }
    void init() { ASSERT_EQ(cli({"init", "--vessel", "MV Test", "--imo", "1234567"}).code, 0); }
    /// The archive of a backup of the register as it is now.
    QString backup() {
        // Made before any password is set, so it needs no login.
        const CliResult made = cli({"backup", "--to", elsewhere.path()}, {});
        EXPECT_EQ(made.code, 0) << made.err.toStdString();
        return QJsonDocument::fromJson(made.out).object().value("archive").toString();
    }
    QString registerPath() const { return DataFolder(data.path()).database(); }

    QTemporaryDir data;
    QTemporaryDir elsewhere;
    QTemporaryDir later; ///< for a second backup of the same day
};

struct LoginCase {
    const char* name;
    QStringList login; ///< the options before the command
    // All of stdin: the login password line first, then any line the command itself reads.
    QByteArray input;
    QStringList command;
    int code;
    QByteArray err; ///< what stderr starts with; empty: anything
};

TEST_F(CliLoginTest, EachCommandNeedsTheLoginAndTheRightOfItsWindowCommand) {
    init();
    // The archive is taken while the register has no passwords, and is later used by the restore
    // and archive cases.
    const QString archive = backup();
    // Admin gets a password while alone, then two users: Kari may change components only, Per
    // may back up, send, restore and administer users, but not change components.
    ASSERT_EQ(cli({"users", "passwd", "Admin", "--password-stdin"}, "boss\n").code, 0);
    // These adds log in as Admin through --login-stdin with no --user. Initials are the name's
    // first two letters, "Ka" and "Pe".
    for (const auto& [name, rights, secret] :
         {std::tuple{"Kari", "1", "kpw"}, std::tuple{"Per", "8,9,11,13", "ppw"}}) {
        const CliResult add =
            cli({"--login-stdin", "users", "add", "--user", name, "--real-name", name, "--initials",
                 QString::fromLatin1(name).left(2), "--rights", rights, "--password-stdin"},
                QByteArray("boss\n") + secret + "\n");
        ASSERT_EQ(add.code, 0) << add.err.toStdString();
    }
    const QStringList kari{"--user", "Kari", "--login-stdin"};
    const QStringList per{"--user", "Per", "--login-stdin"};
    const QString pdf = elsewhere.filePath("components.pdf");
    // A case runs its login options ahead of its command. The expected stderr is matched against
    // its start, and an empty expectation matches any stderr.
    const std::vector<LoginCase> cases = {
        {"no login where one is asked for", {}, {}, {"expired"}, 1, kMismatch},
        {"wrong password", kari, "ppw\n", {"expired"}, 1, kMismatch},
        {"unknown user", {"--user", "Nobody", "--login-stdin"}, "kpw\n", {"expired"}, 1, kMismatch},
        {"no line for the password", kari, {}, {"tasklist"}, 1, kMismatch},
        {"searches need only the login", kari, "kpw\n", {"tasklist"}, 0, {}},
        {"name and password as the dialog trims them",
         {"--user", " kari ", "--login-stdin"},
         " kpw \n",
         {"expired"},
         0,
         {}},
        {"Admin unless a user is named", {"--login-stdin"}, "boss\n", {"users", "list"}, 0, {}},
        {"admin in any case holds every right",
         {"--user", "ADMIN", "--login-stdin"},
         "boss\n",
         {"duplicate", "101", "--suggest"},
         0,
         {}},
        {"backup needs right 8", kari, "kpw\n", {"backup", "--to", later.path()}, 1, kRefusal},
        {"backup with right 8", per, "ppw\n", {"backup", "--to", later.path()}, 0, {}},
        {"users need right 11", kari, "kpw\n", {"users", "list"}, 1, kRefusal},
        {"duplicate needs right 1", per, "ppw\n", {"duplicate", "101", "--suggest"}, 1, kRefusal},
        {"classification import with right 1",
         kari,
         "kpw\n",
         {"classification", "import", "721"},
         0,
         {}},
        {"restore needs right 13", kari, "kpw\n", {"restore", archive}, 1, kRefusal},
        {"send needs right 9",
         kari,
         "kpw\nsecret\n",
         {"send", "--host", "127.0.0.1:9", "--password-stdin"},
         1,
         kRefusal},
        {"a report needs a login", {}, {}, {"report", "components", "--pdf", pdf}, 1, kMismatch},
        {"a report with one", kari, "kpw\n", {"report", "components", "--pdf", pdf}, 0, {}},
        {"upgrade needs a login", {}, {}, {"upgrade"}, 1, kMismatch},
        {"upgrade with one", kari, "kpw\n", {"upgrade"}, 0, {}},
        {"info needs none", {}, {}, {"info"}, 0, {}},
        {"check needs none", {}, {}, {"check"}, 0, {}},
        {"the classification file alone needs none", {}, {}, {"classification", "list"}, 0, {}},
        {"archive needs none", {}, {}, {"archive", "list", archive}, 0, {}},
    };
    // Besides code and stderr, every run must keep all three passwords out of both stdout and
    // stderr.
    for (const LoginCase& c : cases) {
        const CliResult run = cli(c.login + c.command, c.input);
        EXPECT_EQ(run.code, c.code) << c.name << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith(c.err)) << c.name << ": " << run.err.toStdString();
        for (const char* secret : {"boss", "kpw", "ppw"})
            EXPECT_FALSE(run.out.contains(secret) || run.err.contains(secret))
                << c.name << ": a password is never printed";
    }
    // Kari's refused restore left no .prerestore_mdb in the data folder.
    EXPECT_FALSE(QFileInfo::exists(DataFolder(data.path()).file("Tidewell.prerestore_mdb")))
        << "the refused restore set nothing aside";
}

TEST_F(CliLoginTest, TheCommandsOwnSecretIsTheLineAfterTheLogin) {
    test::FtpServer server;
    ASSERT_TRUE(server.running()) << server.error.toStdString();
    init();
    ASSERT_EQ(cli({"users", "passwd", "Admin", "--password-stdin"}, "boss\n").code, 0);
    // users add has an option of its own called --user: the global one comes before the command.
    const CliResult add =
        cli({"--user", "Admin", "--login-stdin", "users", "add", "--user", "Ola", "--real-name",
             "Ola Nordmann", "--initials", "ON", "--rights", "9", "--password-stdin"},
            "boss\nola-pw\n");
    ASSERT_EQ(add.code, 0) << add.err.toStdString();
    // The new user logs in with the password from the add's second line.
    EXPECT_EQ(cli({"--user", "Ola", "--login-stdin", "expired"}, "ola-pw\n").code, 0);

    // send is run by tidewell-cli-full, which reads both lines.
    const CliResult sent = cli({"--user", "Ola", "--login-stdin", "send", "--host",
                                server.address(), "--password-stdin", "--passive"},
                               "ola-pw\nsecret\n");
    ASSERT_EQ(sent.code, 0) << sent.err.toStdString();
    EXPECT_GT(QFileInfo(server.file("Tidewell.bak")).size(), 0);

    // With no --user the login is Admin's. Its first line is Admin's password, and the second is
    // Ola's new one.
    ASSERT_EQ(
        cli({"--login-stdin", "users", "passwd", "Ola", "--password-stdin"}, "boss\nnew\n").code,
        0);
    // Only the new password logs in now; the old one gets code 1.
    EXPECT_EQ(cli({"--user", "Ola", "--login-stdin", "expired"}, "new\n").code, 0);
    EXPECT_EQ(cli({"--user", "Ola", "--login-stdin", "expired"}, "ola-pw\n").code, 1);
}

TEST_F(CliLoginTest, RegistersWithoutPasswordsRunEveryCommandWithoutTheOptions) {
    test::FtpServer server;
    ASSERT_TRUE(server.running()) << server.error.toStdString();
    init();
    const QString archive = backup();
    // Every command gets "secret\n" on stdin, which only send reads as its FTP password. The rest
    // must not treat it as a login.
    const QStringList commands[] = {
        {"info"},
        {"check"},
        {"upgrade"},
        {"expired"},
        {"tasklist"},
        {"duplicate", "101", "--suggest"},
        {"classification", "list"},
        {"classification", "import", "721"},
        {"users", "list"},
        {"backup", "--to", later.path()},
        {"restore", archive},
        {"report", "components", "--pdf", elsewhere.filePath("c.pdf")},
        {"send", "--host", server.address(), "--password-stdin", "--passive"},
        {"archive", "list", archive},
    };
    for (const QStringList& command : commands) {
        const CliResult run = cli(command, "secret\n");
        EXPECT_EQ(run.code, 0) << command.join(' ').toStdString() << ": " << run.err.toStdString();
    }

    // A register of an earlier release may hold users without any password: the login is
    // asked for, and Admin with an empty password is what the dialog takes at Enter.
    Database::openExisting(registerPath())
        ->exec(QStringLiteral("INSERT INTO UserAdm (RealName, Initials, UserName, PassWrd) "
                              "VALUES ('Kari', 'KN', 'Kari', '')"));
    // These runs write nothing to stdin and still must exit 0.
    for (const QStringList& command : {QStringList{"expired"}, QStringList{"users", "list"}}) {
        const CliResult run = cli(command);
        EXPECT_EQ(run.code, 0) << command.join(' ').toStdString() << ": " << run.err.toStdString();
    }
}

} // namespace
