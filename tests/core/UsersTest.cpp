/*
 * Tests the user register and its rights rules by writing users and rights straight into the
 * UserAdm and UserRights tables of a temporary register, then checking what TMSysUserSettings,
 * decideLoginGate, verifyLogin, logInUnattended and UserStore's password upkeep make of those
 * rows. Each test starts from the seeded register, whose one user "Admin" (id 1) has no password;
 * the login tests build on that. A settings object reads the rows at LoadUser and again only at
 * ReloadUser, so rows changed in between show only after a reload. The last two tests cover the
 * last-login name kept in Meta and the names and display order of the rights.
 */
#include "ExpectedTexts.h"
#include "TempDir.h"
#include "core/db/MetaStore.h"
#include "core/users/Login.h"
#include "core/users/PasswordHash.h"
#include "core/users/TMSysUserSettings.h"
#include "core/users/UserStore.h"

#include <gtest/gtest.h>

using namespace tidewell;

namespace {

class UsersTest : public ::testing::Test {
protected:
    // Inserts a UserAdm row with RealName "Real " plus the name and one UserRights row per listed
    // id, duplicates included, and returns the new user's id. The password is stored as given, so
    // a plain text stands for what an older file holds and a PasswordHash::hash result for what a
    // current one holds.
    qint64 addUser(const QString& name, const QString& password, std::initializer_list<int> rights,
                   const QString& initials = QStringLiteral("XX")) {
        reg.db->exec(
            QStringLiteral(
                "INSERT INTO UserAdm (RealName, Initials, UserName, PassWrd) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("Real ") + name, initials, name, password});
        // Read before the rights inserts, while the last insert is still the UserAdm row.
        const qint64 id = reg.db->lastInsertId();
        for (int r : rights)
            reg.db->exec(QStringLiteral("INSERT INTO UserRights (UserID, RightsID) VALUES (?, ?)"),
                         {id, r});
        return id;
    }

    // Declared before users, so it is built first and users can bind to its database.
    test::TempRegister reg;
    UserStore users{*reg.db};
};

TEST_F(UsersTest, RightsCheckHonoursFlagsAdminRuleAndUnknownIds) {
    // 5 is listed twice to show a duplicate rights row does no harm, and 20 lies outside the ids 1
    // to 13 that are checked against rows.
    const qint64 id = addUser(QStringLiteral("Kari"), {}, {5, 8, 20, 5});
    TMSysUserSettings s;
    s.LoadUser(QString::number(id), users);
    EXPECT_EQ(s.UserName(), QStringLiteral("Kari"));
    EXPECT_EQ(s.RealName(), QStringLiteral("Real Kari"));

    EXPECT_TRUE(s.HasRight(5));
    EXPECT_TRUE(s.HasRight(Right::CreateBackup));
    EXPECT_TRUE(s.HasRight(0)) << "ids outside 1 to 13 are granted";
    EXPECT_TRUE(s.HasRight(14));
    EXPECT_TRUE(s.HasRight(-3));
    // Holding 20 does not spill over: 13 has no row for this user and stays refused.
    EXPECT_FALSE(s.HasRight(13)) << "a right id of 20 grants nothing else";
    EXPECT_FALSE(s.HasRight(Right::EditJobs));
    // The refusal is told by the window and the command line, in these words.
    EXPECT_EQ(TMSysUserSettings::kRefusalMessage, test::expected::refusal);
    EXPECT_TRUE(TMSysUserSettings::kRefusalMessage.startsWith(
        QStringLiteral("You do not have the right (according to user settings)")));
}

TEST_F(UsersTest, AdminInAnyCaseHoldsEveryRight) {
    // Every pass clears UserAdm, the seeded Admin included, so the rights can only come from the
    // name rule for the user just added, who has no rights rows.
    for (const char* name : {"ADMIN", "admin", "aDmIn"}) {
        reg.db->exec(QStringLiteral("DELETE FROM UserAdm"));
        const qint64 id = addUser(QString::fromLatin1(name), {}, {});
        TMSysUserSettings s;
        s.LoadUser(QString::number(id), users);
        for (int right = 1; right <= 13; ++right)
            EXPECT_TRUE(s.HasRight(right)) << name << " right " << right;
    }
}

TEST_F(UsersTest, UnknownOrEmptyUserIsRefusedEverything) {
    TMSysUserSettings s;
    // Neither an empty id nor one with no row finds a user; unlike a loaded user, an empty
    // settings object refuses every id from 1 to 13.
    s.LoadUser(QString(), users);
    s.LoadUser(QStringLiteral("999"), users);
    EXPECT_TRUE(s.ID().isEmpty());
    for (int right = 1; right <= 13; ++right)
        EXPECT_FALSE(s.HasRight(right));
}

TEST_F(UsersTest, ReloadPicksUpChangedRightsAndInitials) {
    const qint64 id = addUser(QStringLiteral("Ola"), {}, {8});
    TMSysUserSettings s;
    s.LoadUser(QString::number(id), users);
    ASSERT_TRUE(s.HasRight(8));
    // The row and the initials change behind the settings object; only ReloadUser picks them up.
    reg.db->exec(QStringLiteral("DELETE FROM UserRights WHERE UserID = ? AND RightsID = 8"), {id});
    reg.db->exec(QStringLiteral("UPDATE UserAdm SET Initials = 'OO' WHERE ID = ?"), {id});
    s.ReloadUser(users);
    EXPECT_FALSE(s.HasRight(8));
    EXPECT_EQ(s.Initials(), QStringLiteral("OO"));
}

TEST_F(UsersTest, LoginGateByUserCountAndPassword) {
    // The seeded register: one user "Admin" without a password, taken without a login.
    LoginGate gate = decideLoginGate(users);
    EXPECT_FALSE(gate.loginRequired);
    EXPECT_EQ(gate.currentUserId, QStringLiteral("1"));

    // Once the single user has a password, a login is asked for.
    reg.db->exec(QStringLiteral("UPDATE UserAdm SET PassWrd = ?"),
                 {PasswordHash::hash(QStringLiteral("pw"))});
    gate = decideLoginGate(users);
    EXPECT_TRUE(gate.loginRequired);

    reg.db->exec(QStringLiteral("UPDATE UserAdm SET PassWrd = ''"));
    // With Admin's password cleared again, a second user without a password still asks for a
    // login: two users are enough.
    addUser(QStringLiteral("Kari"), {}, {});
    EXPECT_TRUE(decideLoginGate(users).loginRequired);

    // An empty register asks for no login and has no current user.
    reg.db->exec(QStringLiteral("DELETE FROM UserAdm"));
    gate = decideLoginGate(users);
    EXPECT_FALSE(gate.loginRequired);
    EXPECT_TRUE(gate.currentUserId.isEmpty());
}

TEST_F(UsersTest, LoginTrimsNameAndPasswordAndGivesOneAnswerForBothMistakes) {
    // The name holds an apostrophe so the lookup is run with a quote in it.
    const qint64 id =
        addUser(QStringLiteral("O'Neill"), PasswordHash::hash(QStringLiteral("Secret")), {});
    const auto ok = verifyLogin(users, QStringLiteral("  O'Neill "), QStringLiteral(" Secret  "));
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(ok->id, id);
    EXPECT_EQ(ok->userName, QStringLiteral("O'Neill"));
    EXPECT_TRUE(verifyLogin(users, QStringLiteral("o'neill"), QStringLiteral("Secret")).has_value())
        << "user names compare without regard to case";
    EXPECT_FALSE(
        verifyLogin(users, QStringLiteral("O'Neill"), QStringLiteral("secret")).has_value())
        << "passwords compare exactly";
    EXPECT_FALSE(
        verifyLogin(users, QStringLiteral("Nobody"), QStringLiteral("Secret")).has_value());
    // The seeded Admin has no password, so only the empty password is taken.
    EXPECT_TRUE(verifyLogin(users, QStringLiteral("Admin"), QString()).has_value())
        << "no password set: an empty password logs in";
    EXPECT_FALSE(verifyLogin(users, QStringLiteral("Admin"), QStringLiteral("x")).has_value());
}

TEST_F(UsersTest, PlainPasswordsOfAnOlderFileAreHashedOnce) {
    const qint64 id = addUser(QStringLiteral("Kari"), QStringLiteral("hemmelig"), {});
    // One: Kari's plain text. Admin's empty password is not counted.
    EXPECT_EQ(users.hashPlainPasswords(), 1);
    const QString stored = users.userById(id)->passwordHash;
    EXPECT_TRUE(PasswordHash::isHash(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("hemmelig")));
    EXPECT_TRUE(verifyLogin(users, QStringLiteral("Kari"), QStringLiteral("hemmelig")).has_value());
    EXPECT_EQ(users.hashPlainPasswords(), 0) << "hashes are not hashed again";
    EXPECT_EQ(users.userById(1)->passwordHash, QString()) << "an empty password stays empty";
}

TEST_F(UsersTest, BlanksAreNoPasswordAndAPlainTextThatLooksLikeAHashIsHashed) {
    // Texts an older file may hold: blanks, and a typed password that starts like a hash.
    reg.db->exec(QStringLiteral("UPDATE UserAdm SET PassWrd = '   ' WHERE ID = 1"));
    EXPECT_FALSE(users.userById(1)->hasPassword());
    EXPECT_FALSE(decideLoginGate(users).loginRequired) << "one user without a password";
    EXPECT_TRUE(verifyLogin(users, QStringLiteral("Admin"), QString()).has_value());

    // Starts like an argon2id hash but isHash refuses it, so it is treated as a typed password.
    const QString lookalike = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$pw");
    EXPECT_FALSE(PasswordHash::isHash(lookalike));
    EXPECT_TRUE(PasswordHash::isHash(PasswordHash::hash(lookalike)));
    const qint64 kari = addUser(QStringLiteral("Kari"), lookalike, {});
    // Two: Admin's blanks cleared to no password, and Kari's look-alike text hashed.
    EXPECT_EQ(users.hashPlainPasswords(), 2);
    EXPECT_EQ(users.userById(1)->passwordHash, QString()) << "blanks become no password";
    EXPECT_NE(users.userById(kari)->passwordHash, lookalike);
    EXPECT_TRUE(verifyLogin(users, QStringLiteral("Kari"), lookalike).has_value());
    EXPECT_EQ(users.hashPlainPasswords(), 0);
}

TEST_F(UsersTest, LoginWithoutTheDialogTakesTheSameGateAndCheck) {
    // An empty user means no name was given, which logs in as Admin; loggedInAs is the expected
    // user name.
    struct Case {
        const char* name;
        std::optional<QString> user;
        std::optional<QString> password;
        const char* loggedInAs; ///< nullptr: refused
    };
    const auto run = [&](const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            const UnattendedLogin login = logInUnattended(users, c.user, c.password);
            EXPECT_EQ(login.loggedIn, c.loggedInAs != nullptr) << c.name;
            // The user name is looked up only after a login, when userId names a row.
            if (c.loggedInAs && login.loggedIn) {
                EXPECT_EQ(users.userById(login.userId.toLongLong())->userName,
                          QLatin1String(c.loggedInAs))
                    << c.name;
            }
        }
    };
    // The seeded register: no login asked for.
    run({{"nothing given", {}, {}, "Admin"},
         {"an empty password given", {}, QString(), "Admin"},
         {"a password Admin does not have", {}, QStringLiteral("x"), nullptr},
         {"a user who is not there", QStringLiteral("Kari"), {}, nullptr}});

    reg.db->exec(QStringLiteral("UPDATE UserAdm SET PassWrd = ? WHERE ID = 1"),
                 {PasswordHash::hash(QStringLiteral("boss"))});
    addUser(QStringLiteral("Kari"), PasswordHash::hash(QStringLiteral("kpw")), {});
    // With both users holding passwords the gate asks for a login, so giving nothing is refused.
    run({{"nothing given", {}, {}, nullptr},
         {"Admin unless named", {}, QStringLiteral("boss"), "Admin"},
         {"trimmed as the dialog", QStringLiteral(" kari "), QStringLiteral(" kpw "), "Kari"},
         {"another user's password", QStringLiteral("Kari"), QStringLiteral("boss"), nullptr},
         {"no password given", QStringLiteral("Kari"), {}, nullptr}});
}

TEST_F(UsersTest, LastLoginUserNameIsKeptInTheFirstMetaRow) {
    MetaStore meta(*reg.db);
    EXPECT_EQ(TMSysUserSettings::GetLastLoginUserName(meta), QString());
    // The register already holds one Meta row with no name; this adds a later row so that first
    // and last differ.
    reg.db->exec(QStringLiteral("INSERT INTO Meta (EnableAutoUpdate) VALUES (0)"));
    TMSysUserSettings::SaveLastLoginUserName(QStringLiteral("Kari"), meta);
    EXPECT_EQ(TMSysUserSettings::GetLastLoginUserName(meta), QStringLiteral("Kari"));
    EXPECT_EQ(reg.db
                  ->scalar(QStringLiteral(
                      "SELECT LastLoginUserName FROM Meta ORDER BY rowid DESC LIMIT 1"))
                  .toString(),
              QString());
    // The second row was inserted with EnableAutoUpdate 0.
    EXPECT_FALSE(meta.isAutoUpdateEnabled()) << "the auto-update option comes from the last row";
}

// Ids 1 to 13 have names and 14 has none; position 8 of the display order holds 13.
TEST(RightsTest, NamesAndDisplayOrder) {
    EXPECT_EQ(rightName(1), QStringLiteral("Add, edit and delete component"));
    EXPECT_EQ(rightName(13), QStringLiteral("Restore backup"));
    EXPECT_EQ(rightName(14), QString());
    EXPECT_EQ(kRightsDisplayOrder[8], 13) << "Restore backup directly under Create backup";
}

} // namespace
