// tidewell-cli users, duplicate and classification: the same operations as the dialogs, with
// JSON out and the dialogs' messages on stderr.
#include "core/db/Database.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tidewell;

namespace {

// Outcome of one run of the program: its exit code and everything it wrote to stdout and stderr.
// json() parses stdout, and output that is not JSON gives a null document whose array() and
// object() are empty, so the checks fail instead of crashing.
struct CliResult {
    // Stays -1 only when a run never fills it in; each run overwrites it with the process's exit
    // code.
    int code = -1;
    QByteArray out;
    QByteArray err;
    QJsonDocument json() const { return QJsonDocument::fromJson(out); }
};

// Each test gets a fresh temporary folder, and SetUp runs init there first, so every test starts
// from a new register whose only user is Admin without a password.
class CliAdminTest : public ::testing::Test {
protected:
    // An ASSERT in SetUp stops the test before its body runs if init fails.
    void SetUp() override { ASSERT_EQ(cli({"init"}).code, 0); }

    /// Runs the program on the test's register, with stdin when given; logged in as Admin with
    /// its password once it has one.
    CliResult cli(const QStringList& args, const QByteArray& input = {}) {
        QProcess p;
        p.setProgram(QStringLiteral(TIDEWELL_CLI_PATH));
        // --login-stdin is added only once the test has given Admin a password; until then runs go
        // without a login.
        const QStringList login =
            adminPassword.isNull() ? QStringList() : QStringList{QStringLiteral("--login-stdin")};
        p.setArguments(QStringList{QStringLiteral("--data-dir"), dir.path()} + login + args);
        p.start();
        // The login password goes first, as a line of its own, ahead of the command's own input.
        // For example, after "boss" is set, a users add run sends "boss\nHemmelig 1\n".
        p.write(adminPassword.isNull() ? input : adminPassword + "\n" + input);
        // Closing stdin gives the program end of input, so a command that wants one more line
        // finds none instead of waiting. The case "read no line from standard input" depends on
        // this.
        p.closeWriteChannel();
        // Waits at most 120000 ms, two minutes, for the program to end.
        p.waitForFinished(120000);
        return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    }
    // Opens the register file in the test's folder directly, bypassing the program, to seed tables
    // or read them back.
    std::unique_ptr<Database> open() {
        return Database::openExisting(QDir(dir.path()).filePath(QStringLiteral("Tidewell.mdb")));
    }

    // Removed with its contents when the fixture is destroyed, so no register outlives its test.
    QTemporaryDir dir;
    QByteArray adminPassword; ///< null: no login given
};

// Linear search by exact user name. It returns an empty object when no user matches, so a check on
// a deleted user sees empty values and isEmpty() holds.
QJsonObject userNamed(const QJsonArray& users, const QString& name) {
    for (const QJsonValue& u : users)
        if (u.toObject().value("userName").toString() == name)
            return u.toObject();
    return {};
}

TEST_F(CliAdminTest, UsersAddListPasswdDelete) {
    const QStringList addOla = {"users",      "add",         "--user",
                                "O'Neill",    "--real-name", "Ola Nordmann",
                                "--initials", "ON",          "--password-stdin"};
    // The first add is refused while Admin still has no password; the expected message tells the
    // user how to set one.
    const CliResult early = cli(addOla, "Hemmelig 1\n");
    EXPECT_EQ(early.code, 1) << "Admin without a password would let anyone in with every right";
    EXPECT_TRUE(early.err.contains("Admin has no password: give it one first with 'tidewell-cli "
                                   "users passwd Admin --password-stdin'."))
        << early.err.toStdString();
    // The refused add left the register unchanged: Admin is still its only user. The list also
    // runs without a login, because Admin has no password yet.
    EXPECT_EQ(cli({"users", "list"}).json().array().size(), 1);
    // From this point every run must log in, so the fixture is given the password to send as its
    // first line.
    ASSERT_EQ(cli({"users", "passwd", "Admin", "--password-stdin"}, "boss\n").code, 0);
    adminPassword = "boss";

    const CliResult add = cli(addOla, "Hemmelig 1\n");
    ASSERT_EQ(add.code, 0) << add.err.toStdString();
    EXPECT_FALSE(add.out.contains("Hemmelig")) << "a password is never printed";
    // The password line ends in "\r\n" and is still accepted. Rights given as "5,1" are listed
    // sorted, as [1, 5].
    ASSERT_EQ(cli({"users", "add", "--user", "Per", "--real-name", "Per Hansen", "--initials", "PH",
                   "--rights", "5,1", "--password-stdin"},
                  "pw\r\n")
                  .code,
              0);

    QJsonArray users = cli({"users", "list"}).json().array();
    // The three users are Admin, O'Neill and Per.
    ASSERT_EQ(users.size(), 3);
    const QJsonObject ola = userNamed(users, "O'Neill");
    EXPECT_EQ(ola.value("realName").toString(), QStringLiteral("Ola Nordmann"));
    EXPECT_TRUE(ola.value("passwordSet").toBool());
    // A user added without --rights is listed with 13 rights.
    EXPECT_EQ(ola.value("rights").toArray().size(), 13);
    EXPECT_EQ(userNamed(users, "Per").value("rights").toArray(), (QJsonArray{1, 5}));
    EXPECT_TRUE(userNamed(users, "Admin").value("passwordSet").toBool());

    // One invocation that must be refused: its stdin, its expected exit code and a piece of its
    // stderr. An empty message accepts any stderr.
    struct Refusal {
        QStringList args;
        QByteArray input;
        int code;
        const char* message;
    };
    // Each length is one over its limit: 26 against 25 for the user name, 101 against 100 for the
    // real name. The initials "KNKNKNKNKNK" below are 11 against 10.
    const QString longName(26, QLatin1Char('n'));
    const QString longRealName(101, QLatin1Char('r'));
    // "per" clashes with "Per", so name clashes ignore case. Initials "PH" are already Per's. An
    // empty password line counts as an unfilled field. Leaving out --password-stdin, or asking for
    // right 14, is a usage error with code 2 rather than a refusal with code 1.
    const std::vector<Refusal> refusals = {
        {{"users", "add", "--user", "per", "--real-name", "P", "--initials", "XX",
          "--password-stdin"},
         "x\n",
         1,
         "The user name that you have entered allready exists."},
        {{"users", "add", "--user", "Kari", "--real-name", "K", "--initials", "PH",
          "--password-stdin"},
         "x\n",
         1,
         "The initials that you have entered is allready used by another user."},
        {{"users", "add", "--user", "Kari", "--real-name", "K", "--initials", "KN",
          "--password-stdin"},
         "\n",
         1,
         "Not all fields are filled out."},
        {{"users", "add", "--user", longName, "--real-name", "K", "--initials", "KN",
          "--password-stdin"},
         "x\n",
         1,
         "The user name can be at most 25 characters long."},
        {{"users", "add", "--user", "Kari", "--real-name", longRealName, "--initials", "KN",
          "--password-stdin"},
         "x\n",
         1,
         "The real name can be at most 100 characters long."},
        {{"users", "add", "--user", "Kari", "--real-name", "K", "--initials", "KNKNKNKNKNK",
          "--password-stdin"},
         "x\n",
         1,
         "The initials can be at most 10 characters long."},
        {{"users", "passwd", "Per", "--password-stdin"}, "\n", 1, "Not all fields are filled out."},
        {{"users", "passwd", "Admin", "--password-stdin"},
         {},
         1,
         "users passwd read no line from standard input; the password is left as it was"},
        {{"users", "passwd", "Admin", "--password-stdin"},
         "\n",
         1,
         "Admin keeps a password while there are other users"},
        {{"users", "delete", "Admin"}, {}, 1, "Cannot delete the admin user."},
        {{"users", "delete", "Nobody"}, {}, 1, "There is no user named 'Nobody'."},
        {{"users", "add", "--user", "Kari", "--real-name", "K", "--initials", "KN"}, {}, 2, ""},
        {{"users", "add", "--user", "Kari", "--real-name", "K", "--initials", "KN", "--rights",
          "1,14", "--password-stdin"},
         "x\n",
         2,
         ""},
    };
    // Every case is run, even after one fails, and the joined arguments name the case that failed.
    for (const Refusal& r : refusals) {
        const CliResult run = cli(r.args, r.input);
        EXPECT_EQ(run.code, r.code) << r.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(r.message)) << run.err.toStdString();
    }
    // No refusal changed anything. There are still three users, and Admin's empty line while
    // others exist left its password in place.
    users = cli({"users", "list"}).json().array();
    EXPECT_EQ(users.size(), 3);
    EXPECT_TRUE(userNamed(users, "Admin").value("passwordSet").toBool());

    // Setting Admin's password again to the same value is accepted.
    EXPECT_EQ(cli({"users", "passwd", "Admin", "--password-stdin"}, "boss\n").code, 0);
    EXPECT_TRUE(
        userNamed(cli({"users", "list"}).json().array(), "Admin").value("passwordSet").toBool());
    EXPECT_EQ(cli({"users", "delete", "Per"}).code, 0);
    EXPECT_EQ(cli({"users", "delete", "O'Neill"}).code, 0);
    // The lowercase "admin" finds Admin. With Per and O'Neill gone, an empty line now clears the
    // password instead of being refused.
    EXPECT_EQ(cli({"users", "passwd", "admin", "--password-stdin"}, "\n").code, 0)
        << "an empty line removes the password of Admin, once it is the only user";
    // Admin has no password now, so the following runs go without a login.
    adminPassword = QByteArray();
    users = cli({"users", "list"}).json().array();
    EXPECT_FALSE(userNamed(users, "Admin").value("passwordSet").toBool());
    EXPECT_TRUE(userNamed(users, "Per").isEmpty());
}

TEST_F(CliAdminTest, DuplicateSuggestsAndCopiesTheChosenSubComponents) {
    {
        // The rows are written straight into the register: main components 101 to 103, and a tree
        // under 101 whose parent is each number up to its last dot. For example, "101.01.02" gets
        // "101.01", and "101.01" gets "101".
        auto db = open();
        for (int main : {101, 102, 103})
            db->exec(QStringLiteral("INSERT INTO HovedComp (CompNr, Navnet) VALUES (?, 'M')"),
                     {main});
        for (const char* sub : {"101.01", "101.01.01", "101.01.02", "101.02"}) {
            const QString n = QLatin1String(sub);
            db->exec(QStringLiteral("INSERT INTO UnderComp (CompNr, UnderKompNr, Teksten, "
                                    "ParentNodeNr) VALUES (101, ?, 'S', ?)"),
                     {n, n.left(n.lastIndexOf(QLatin1Char('.')))});
        }
    }
    // With 101, 102 and 103 in use, the expected suggestion is 104.
    EXPECT_EQ(cli({"duplicate", "101", "--suggest"}).json().object().value("suggested").toString(),
              QStringLiteral("104"));

    // Only 101.01.02 is chosen. The copy still gets 104.01, its parent, but not 101.01.01 or
    // 101.02.
    const CliResult copy = cli({"--today", "2026-12-13", "duplicate", "101", "--to", "104",
                                "--name", "Second engine", "--only", "101.01.02"});
    ASSERT_EQ(copy.code, 0) << copy.err.toStdString();
    const QJsonObject made = copy.json().object();
    EXPECT_EQ(made.value("mainNumber").toString(), QStringLiteral("104"));
    EXPECT_EQ(made.value("subNumbers").toArray(), (QJsonArray{"104.01", "104.01.02"}))
        << "the ancestors of a chosen sub component come along";

    // 104 was made by the copy above, so a second copy to it is refused.
    const CliResult exists = cli({"duplicate", "101", "--to", "104", "--name", "Again"});
    EXPECT_EQ(exists.code, 1);
    EXPECT_TRUE(exists.err.contains("The entered main component allready exists."));
    // 102 has no rows in UnderComp.
    const CliResult noTree = cli({"duplicate", "102", "--to", "105", "--name", "X"});
    EXPECT_EQ(noTree.code, 1);
    EXPECT_TRUE(noTree.err.contains("There is no subcomponents. No tree structure to copy."));
    // A sub number that is not in 101's tree is refused with code 1. A missing --name is a usage
    // error with code 2.
    EXPECT_EQ(cli({"duplicate", "101", "--to", "106", "--name", "X", "--only", "101.09"}).code, 1);
    EXPECT_EQ(cli({"duplicate", "101", "--to", "106"}).code, 2);
    // Four main components remain: 101 to 103 and the one copy. No refused run added a row.
    EXPECT_EQ(open()->scalar(QStringLiteral("SELECT count(*) FROM HovedComp")).toInt(), 4);
}

TEST_F(CliAdminTest, ClassificationFromTheFileBesideTheProgram) {
    const CliResult list = cli({"classification", "list"});
    ASSERT_EQ(list.code, 0) << list.err.toStdString();
    const QJsonObject tree = list.json().object();
    // With no --file, the file is c.dat in the program's own folder. cleanPath makes both paths
    // compare equal whatever separators or redundant parts they hold.
    EXPECT_EQ(QDir::cleanPath(tree.value("file").toString()),
              QDir::cleanPath(QFileInfo(QStringLiteral(TIDEWELL_CLI_PATH)).absolutePath() +
                              QStringLiteral("/c.dat")));
    // This count depends on the c.dat installed beside the program.
    EXPECT_GE(tree.value("categories").toArray().size(), 5);

    // Importing 211.02 also inserts 211, the main component above it, so three numbers come back,
    // in the order 211, 211.02, 721.
    const CliResult first = cli({"classification", "import", "211.02", "721"});
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    EXPECT_EQ(first.json().object().value("inserted").toArray(),
              (QJsonArray{"211", "211.02", "721"}));
    // 211 already exists from the first import, so it is listed under "renamed", not "inserted".
    // The register then holds the name from the file.
    const CliResult again = cli({"classification", "import", "211"});
    EXPECT_EQ(again.json().object().value("renamed").toArray(), QJsonArray{"211"});
    EXPECT_EQ(open()
                  ->scalar(QStringLiteral("SELECT Navnet FROM HovedComp WHERE CompNr = 211"))
                  .toString(),
              QStringLiteral("Main engine"));

    // A number that the file lacks is refused with code 1.
    const CliResult unknown = cli({"classification", "import", "999"});
    EXPECT_EQ(unknown.code, 1);
    // A --file that does not exist is refused with code 1, and stderr names the path that was
    // tried.
    const CliResult missing = cli({"classification", "list", "--file", dir.filePath("none.dat")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains("Could not find component file. Contact "));
    EXPECT_TRUE(missing.err.contains(dir.filePath("none.dat").toUtf8()));
    // The file holds valid JSON, "[1, 2]", but not the shape the program reads. It is refused with
    // code 1 and a message naming the file.
    QFile broken(dir.filePath("broken.dat"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("[1, 2]");
    broken.close();
    const CliResult malformed = cli({"classification", "list", "--file", broken.fileName()});
    EXPECT_EQ(malformed.code, 1);
    const QString said = QStringLiteral("The component file ") + broken.fileName() +
                         QStringLiteral(" cannot be read: there is no array");
    EXPECT_TRUE(malformed.err.contains(said.toUtf8())) << malformed.err.toStdString();
}

} // namespace
