// The rules of the user administration: the checks and their order, what is written for a new
// user, an edited user and the special user "Admin", and deleting users.
#include "core/users/UserAdmin.h"
#include "TempDir.h"
#include "core/db/DbError.h"
#include "core/users/Login.h"
#include "core/users/PasswordHash.h"
#include "core/users/UserStore.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tidewell;

namespace {

// Each test gets its own temporary register, with a UserStore and a UserAdmin over the same
// database. The tests rely on the register starting with exactly one user: ID 1, user name Admin,
// real name Administrator, and no password.
class UserAdminTest : public ::testing::Test {
protected:
    /// Kari, with the rights given, as the editor loads her.
    UserEdit kariLoaded(std::vector<int> rights) {
        // Writes Kari straight into the tables and keeps her ID in kari. Every loaded field
        // matches the current one and password and repeat stay empty, so an untouched copy saves
        // as an unchanged user.
        kari = addUser(QStringLiteral("Kari"), QStringLiteral("KN"), rights);
        UserEdit e;
        e.id = kari;
        e.realName = QStringLiteral("Kari Nordmann");
        e.initials = QStringLiteral("KN");
        e.userName = QStringLiteral("Kari");
        e.loadedUserName = e.userName;
        e.loadedInitials = e.initials;
        e.rights = rights;
        e.loadedRights = rights;
        return e;
    }
    // Inserts rows directly, bypassing every check in UserAdmin, so tests can create collisions
    // and edge cases. The stored real name gets " Nordmann" appended. An empty password stores a
    // null value instead of a hash. The default "secret" is the password that later tests expect
    // to stop working.
    qint64 addUser(const QString& name, const QString& initials, const std::vector<int>& rights,
                   const QString& password = QStringLiteral("secret")) {
        reg.db->exec(
            QStringLiteral(
                "INSERT INTO UserAdm (RealName, Initials, UserName, PassWrd) VALUES (?, ?, ?, ?)"),
            {name + QStringLiteral(" Nordmann"), initials, name,
             password.isEmpty() ? QString() : PasswordHash::hash(password)});
        // Read before the rights are inserted, because each of those inserts would replace the
        // last insert ID.
        const qint64 id = reg.db->lastInsertId();
        for (int r : rights)
            reg.db->exec(QStringLiteral("INSERT INTO UserRights (UserID, RightsID) VALUES (?, ?)"),
                         {id, r});
        return id;
    }
    // Ordered by row ID, so the list shows the order in which the rights were written, not a
    // sorted set.
    QVariantList rightRows(qint64 user) {
        QVariantList out;
        QSqlQuery q = reg.db->query(
            QStringLiteral("SELECT RightsID FROM UserRights WHERE UserID = ? ORDER BY ID"), {user});
        while (q.next())
            out << q.value(0).toInt();
        return out;
    }
    // Returns one string of all row IDs, which a test compares before and after a save to see
    // whether the same rows are still there.
    QVariant rightRowIds(qint64 user) {
        return reg.db->scalar(
            QStringLiteral("SELECT group_concat(ID) FROM UserRights WHERE UserID = ?"), {user});
    }
    // The user-name and real-name fields are filled with "ignored" so a test can show that an
    // admin-mode save leaves Admin's name and real name as they were.
    UserEdit admin() {
        UserEdit e;
        e.id = 1;
        e.adminMode = true;
        e.initials = QStringLiteral("Adm");
        e.realName = QStringLiteral("ignored");
        e.userName = QStringLiteral("ignored");
        e.loadedUserName = QStringLiteral("Admin");
        e.loadedInitials = QStringLiteral("Admin");
        return e;
    }

    test::TempRegister reg;
    UserStore users{*reg.db};
    UserAdmin adminOps{*reg.db};
    qint64 kari = 0;
};

// Admin gets a password first, because while Admin has none, saving a new user returns
// AdminPasswordFirst.
TEST_F(UserAdminTest, NewUserIsStoredTrimmedWithAHashedPasswordAndAllThirteenRights) {
    ASSERT_EQ(adminOps.setPassword(1, QStringLiteral("boss")), UserAdmin::PasswordStatus::Changed);
    UserEdit e;
    e.realName = QStringLiteral("  Ola Nordmann ");
    e.initials = QStringLiteral(" ON ");
    // The apostrophe checks that the quote reaches the database as part of the name.
    e.userName = QStringLiteral(" O'Neill ");
    // The password is trimmed before comparing and hashing: " pw1 " matches the repeat "pw1", and
    // the login below succeeds with "pw1".
    e.password = QStringLiteral(" pw1 ");
    e.repeat = QStringLiteral("pw1");
    e.rights = UserAdmin::allRights();
    const UserSaveResult r = adminOps.save(e);
    ASSERT_EQ(r.status, UserSaveStatus::Saved);

    const auto stored = users.userById(r.id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->realName, QStringLiteral("Ola Nordmann"));
    EXPECT_EQ(stored->initials, QStringLiteral("ON"));
    EXPECT_EQ(stored->userName, QStringLiteral("O'Neill"));
    EXPECT_TRUE(PasswordHash::isHash(stored->passwordHash));
    EXPECT_TRUE(verifyLogin(users, QStringLiteral("O'Neill"), QStringLiteral("pw1")));
    // The order is that of UserAdmin::allRights(), where 13 comes after 8, not a sorted order.
    EXPECT_EQ(rightRows(r.id), (QVariantList{1, 2, 3, 4, 5, 6, 7, 8, 13, 9, 10, 11, 12}))
        << "one row per right, in the editor's order";
}

// A named change to a base edit and the status that save must return after it. The name is printed
// when the check fails.
struct CheckCase {
    const char* name;
    std::function<void(UserEdit&)> change;
    UserSaveStatus expected;
};

// Each case changes a fresh copy of Kari, so changes never add up. Cases that return Saved still
// write to the database. The pairs below fix the order of the checks: missing fields come before
// the password match, which comes before a taken user name, which comes before taken initials.
TEST_F(UserAdminTest, ChecksRunInTheirOrderOnAnExistingUser) {
    // Other users whose name and initials the cases collide with.
    addUser(QStringLiteral("Per"), QStringLiteral("PH"), {});
    addUser(QStringLiteral("O'Brien"), QStringLiteral("OB"), {});
    const std::vector<CheckCase> cases = {
        {"blank real name", [](UserEdit& e) { e.realName = QStringLiteral("  "); },
         UserSaveStatus::FieldsMissing},
        {"blank initials before a taken name",
         [](UserEdit& e) {
             e.initials.clear();
             e.userName = QStringLiteral("Per");
         },
         UserSaveStatus::FieldsMissing},
        {"password without its repeat", [](UserEdit& e) { e.password = QStringLiteral("x"); },
         UserSaveStatus::FieldsMissing},
        {"passwords differ before a taken name",
         [](UserEdit& e) {
             e.password = QStringLiteral("x");
             e.repeat = QStringLiteral("y");
             e.userName = QStringLiteral("Per");
         },
         UserSaveStatus::PasswordMismatch},
        {"name of another user, other case",
         [](UserEdit& e) { e.userName = QStringLiteral("per"); }, UserSaveStatus::UserNameTaken},
        {"name with an apostrophe taken",
         [](UserEdit& e) { e.userName = QStringLiteral(" O'Brien "); },
         UserSaveStatus::UserNameTaken},
        {"initials of another user", [](UserEdit& e) { e.initials = QStringLiteral("PH"); },
         UserSaveStatus::InitialsTaken},
        {"unchanged, passwords left empty", [](UserEdit&) {}, UserSaveStatus::Saved},
        {"own name in another case", [](UserEdit& e) { e.userName = QStringLiteral("KARI"); },
         UserSaveStatus::Saved},
        {"new password, blanks around the repeat",
         [](UserEdit& e) {
             e.password = QStringLiteral("new");
             e.repeat = QStringLiteral(" new ");
         },
         UserSaveStatus::Saved},
    };
    const UserEdit loaded = kariLoaded({1});
    for (const CheckCase& c : cases) {
        UserEdit e = loaded;
        c.change(e);
        // The case name is printed when a status differs.
        EXPECT_EQ(adminOps.save(e).status, c.expected) << c.name;
    }
    // The message for a taken user name is compared word for word.
    EXPECT_EQ(UserAdmin::checkMessage(UserSaveStatus::UserNameTaken),
              QStringLiteral("The user name that you have entered allready exists. You cannot use "
                             "the same username for more then one user. Please enter a different "
                             "username."));
}

TEST_F(UserAdminTest, AnExistingUserKeepsItsPasswordUntilOneIsTyped) {
    UserEdit e = kariLoaded({1, 2});
    // The hash written by addUser for "secret", kept to show that a save with empty password
    // fields does not touch it.
    const QString before = users.userById(kari)->passwordHash;
    e.realName = QStringLiteral("Kari Hansen");
    ASSERT_EQ(adminOps.save(e).status, UserSaveStatus::Saved);
    EXPECT_EQ(users.userById(kari)->passwordHash, before);
    EXPECT_EQ(users.userById(kari)->realName, QStringLiteral("Kari Hansen"));

    // A typed pair now replaces the hash, so "secret" stops working.
    e.password = e.repeat = QStringLiteral("changed");
    ASSERT_EQ(adminOps.save(e).status, UserSaveStatus::Saved);
    EXPECT_TRUE(verifyLogin(users, QStringLiteral("Kari"), QStringLiteral("changed")));
    EXPECT_FALSE(verifyLogin(users, QStringLiteral("Kari"), QStringLiteral("secret")));

    UserEdit fresh;
    // Admin has no password at this point, yet the status is FieldsMissing, so the
    // missing-password check comes before the check for Admin's password.
    fresh.realName = fresh.initials = fresh.userName = QStringLiteral("New");
    EXPECT_EQ(adminOps.save(fresh).status, UserSaveStatus::FieldsMissing)
        << "a new user needs a password";
}

TEST_F(UserAdminTest, RightsAreRewrittenOnlyWhenChanged) {
    UserEdit e = kariLoaded({1, 5, 8});
    // A snapshot of Kari's right rows, taken before saving with rights equal to loadedRights.
    const QVariant ids = rightRowIds(kari);
    ASSERT_EQ(adminOps.save(e).status, UserSaveStatus::Saved);
    EXPECT_EQ(rightRowIds(kari), ids) << "unchanged rights keep their rows";

    // Differs from loadedRights {1, 5, 8}, so the rows are replaced and follow the new list's
    // order.
    e.rights = {1, 8, 9};
    ASSERT_EQ(adminOps.save(e).status, UserSaveStatus::Saved);
    EXPECT_EQ(rightRows(kari), (QVariantList{1, 8, 9}));

    // Copies the saved rights into loadedRights, as the editor would after reloading, so the next
    // save compares against {1, 8, 9}.
    e.loadedRights = e.rights;
    e.rights.clear();
    ASSERT_EQ(adminOps.save(e).status, UserSaveStatus::Saved);
    EXPECT_TRUE(rightRows(kari).isEmpty()) << "unchecking all deletes every row";
}

TEST_F(UserAdminTest, AdminModeWritesOnlyInitialsAndPassword) {
    // Admin's right rows before the save; an admin-mode save must leave them unchanged even though
    // e.rights is empty.
    const QVariantList rightsBefore = rightRows(1);
    UserEdit e = admin();
    e.rights = {};
    // The name fields hold "ignored" and no password is typed, yet the save passes, because admin
    // mode skips the field checks.
    ASSERT_EQ(adminOps.save(e).status, UserSaveStatus::Saved) << "no checks on the fields";
    auto stored = users.userById(1);
    EXPECT_EQ(stored->initials, QStringLiteral("Adm"));
    EXPECT_EQ(stored->userName, QStringLiteral("Admin"));
    EXPECT_EQ(stored->realName, QStringLiteral("Administrator"));
    EXPECT_TRUE(stored->passwordHash.isEmpty()) << "an empty pair keeps (no) password";
    EXPECT_EQ(rightRows(1), rightsBefore);
    // A single Admin without a password means no login is asked for at start.
    EXPECT_FALSE(decideLoginGate(users).loginRequired) << "one Admin without password";

    e.password = QStringLiteral("boss");
    // The pair must still match in admin mode. Otherwise a mistyped password would become Admin's
    // only password.
    e.repeat = QStringLiteral("bos");
    EXPECT_EQ(adminOps.save(e).status, UserSaveStatus::PasswordMismatch)
        << "a typing error would lock the administrator out";
    e.repeat = e.password;
    ASSERT_EQ(adminOps.save(e).status, UserSaveStatus::Saved);
    EXPECT_TRUE(decideLoginGate(users).loginRequired) << "a password makes the next start ask";
    EXPECT_TRUE(verifyLogin(users, QStringLiteral("Admin"), QStringLiteral("boss")));

    // An empty pair keeps the current hash instead of clearing it.
    e.password = e.repeat = QString();
    ASSERT_EQ(adminOps.save(e).status, UserSaveStatus::Saved);
    EXPECT_TRUE(decideLoginGate(users).loginRequired) << "empty fields keep it";
    // removePassword takes precedence over the typed password and clears the hash.
    e.removePassword = true;
    e.password = QStringLiteral("ignored when removing");
    ASSERT_EQ(adminOps.save(e).status, UserSaveStatus::Saved);
    EXPECT_TRUE(users.userById(1)->passwordHash.isEmpty());
    EXPECT_FALSE(decideLoginGate(users).loginRequired);
}

TEST_F(UserAdminTest, AFailedRightsWriteLeavesNoUserBehind) {
    // Admin needs a password, so the save reaches the rights write instead of stopping at
    // AdminPasswordFirst.
    ASSERT_EQ(adminOps.setPassword(1, QStringLiteral("boss")), UserAdmin::PasswordStatus::Changed);
    // The trigger aborts every insert into UserRights and reports the text 'disk full', which save
    // passes on in r.error.
    reg.db->exec(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON UserRights BEGIN SELECT "
                                "RAISE(ABORT, 'disk full'); END"));
    UserEdit e;
    e.realName = e.initials = e.userName = QStringLiteral("Ola");
    e.password = e.repeat = QStringLiteral("pw");
    e.rights = UserAdmin::allRights();
    const UserSaveResult r = adminOps.save(e);
    EXPECT_EQ(r.status, UserSaveStatus::RightsFailed);
    EXPECT_EQ(r.error, QStringLiteral("disk full"));
    // Only Admin remains, so the user row written before the failed rights insert was undone as
    // well.
    EXPECT_EQ(users.userCount(), 1);
}

TEST_F(UserAdminTest, DeletingProtectsOnlyAdminAndKeepsRightRows) {
    // The protected name is matched after trimming but with its case kept, so "admin" is an
    // ordinary user.
    EXPECT_TRUE(UserAdmin::isProtectedAdmin(QStringLiteral(" Admin ")));
    EXPECT_FALSE(UserAdmin::isProtectedAdmin(QStringLiteral("admin")));
    EXPECT_EQ(adminOps.deleteUser(1), UserAdmin::DeleteStatus::ProtectedAdmin);
    const qint64 lower = addUser(QStringLiteral("admin"), QStringLiteral("ad"), {4});
    EXPECT_EQ(adminOps.deleteUser(lower), UserAdmin::DeleteStatus::Deleted);
    // The second delete finds no row.
    EXPECT_EQ(adminOps.deleteUser(lower), UserAdmin::DeleteStatus::NotFound);
    EXPECT_EQ(users.userCount(), 1);
    // Deleting a user leaves that user's right rows in place.
    EXPECT_EQ(rightRows(lower), QVariantList{4});
}

TEST_F(UserAdminTest, SettingAPasswordAndRemovingOneOnlyForAdmin) {
    // Only the side effect is needed: Kari exists and kari holds her ID.
    kariLoaded({});
    // A password of only blanks counts as none, and a trimmed " neu " is stored as "neu".
    EXPECT_EQ(adminOps.setPassword(kari, QStringLiteral("  ")),
              UserAdmin::PasswordStatus::PasswordRequired);
    EXPECT_EQ(adminOps.setPassword(kari, QStringLiteral(" neu ")),
              UserAdmin::PasswordStatus::Changed);
    EXPECT_TRUE(verifyLogin(users, QStringLiteral("Kari"), QStringLiteral("neu")));
    EXPECT_EQ(adminOps.setPassword(1, QStringLiteral("x")), UserAdmin::PasswordStatus::Changed);
    // Admin's password cannot be removed while another user exists.
    EXPECT_EQ(adminOps.setPassword(1, QString()), UserAdmin::PasswordStatus::AdminPasswordKept)
        << "not while Kari is there too";
    EXPECT_TRUE(verifyLogin(users, QStringLiteral("Admin"), QStringLiteral("x")));
    ASSERT_EQ(adminOps.deleteUser(kari), UserAdmin::DeleteStatus::Deleted);
    // With Kari deleted, Admin is the only user again, so the empty password removes the hash.
    EXPECT_EQ(adminOps.setPassword(1, QString()), UserAdmin::PasswordStatus::Removed);
    EXPECT_TRUE(users.userById(1)->passwordHash.isEmpty());
    EXPECT_EQ(adminOps.setPassword(999, QStringLiteral("x")), UserAdmin::PasswordStatus::NotFound);
}

TEST_F(UserAdminTest, FieldsLongerThanTheirColumnsAreRefused) {
    // Without Admin's password every new user would stop at AdminPasswordFirst before reaching the
    // length checks.
    ASSERT_EQ(adminOps.setPassword(1, QStringLiteral("boss")), UserAdmin::PasswordStatus::Changed);
    UserEdit fresh;
    fresh.realName = QStringLiteral("Ola Nordmann");
    fresh.initials = QStringLiteral("ON");
    fresh.userName = QStringLiteral("Ola");
    fresh.password = fresh.repeat = QStringLiteral("pw");
    // The column limits are 25 characters for the user name, 100 for the real name and 10 for the
    // initials.
    const std::vector<CheckCase> cases = {
        {"user name of 26", [](UserEdit& e) { e.userName = QString(26, QLatin1Char('u')); },
         UserSaveStatus::UserNameTooLong},
        {"real name of 101", [](UserEdit& e) { e.realName = QString(101, QLatin1Char('r')); },
         UserSaveStatus::RealNameTooLong},
        {"initials of 11", [](UserEdit& e) { e.initials = QString(11, QLatin1Char('i')); },
         UserSaveStatus::InitialsTooLong},
        {"Admin's initials of 11",
         [](UserEdit& e) {
             // Admin mode skips the other field checks but still enforces the initials' length.
             e.id = 1;
             e.adminMode = true;
             e.initials = QString(11, QLatin1Char('i'));
         },
         UserSaveStatus::InitialsTooLong},
        {"every field as wide as its column, blanks around",
         [](UserEdit& e) {
             // Length is measured after trimming: 25 'u' plus two blanks becomes 25 characters,
             // and 10 'i' after one blank becomes 10, so both fit.
             e.userName = QString(25, QLatin1Char('u')) + QStringLiteral("  ");
             e.realName = QString(100, QLatin1Char('r'));
             e.initials = QStringLiteral(" ") + QString(10, QLatin1Char('i'));
         },
         UserSaveStatus::Saved},
    };
    for (const CheckCase& c : cases) {
        UserEdit e = fresh;
        c.change(e);
        EXPECT_EQ(adminOps.save(e).status, c.expected) << c.name;
    }
    // Admin plus the one new user from the last case; every refused case wrote nothing.
    EXPECT_EQ(users.userCount(), 2) << "only the user that fits was added";
    // Admin's initials are unchanged because the admin save with 11 characters was refused.
    EXPECT_EQ(users.userById(1)->initials, QStringLiteral("Admin"));
    EXPECT_EQ(UserAdmin::checkMessage(UserSaveStatus::UserNameTooLong),
              QStringLiteral("The user name can be at most 25 characters long."));
}

TEST_F(UserAdminTest, NoSecondUserWhileAdminHasNoPassword) {
    UserEdit ola;
    ola.realName = ola.initials = ola.userName = QStringLiteral("Ola");
    ola.password = ola.repeat = QStringLiteral("pw");
    ola.rights = UserAdmin::allRights();
    // The register starts with Admin having no password, so a new user has to wait.
    ASSERT_TRUE(adminOps.adminWithoutPassword().has_value());
    EXPECT_EQ(adminOps.save(ola).status, UserSaveStatus::AdminPasswordFirst);
    EXPECT_EQ(users.userCount(), 1) << "the new user waits";

    // A password of blanks is no password.
    reg.db->exec(QStringLiteral("UPDATE UserAdm SET PassWrd = '   ' WHERE ID = 1"));
    EXPECT_EQ(adminOps.save(ola).status, UserSaveStatus::AdminPasswordFirst);

    UserEdit adminEdit = admin();
    adminEdit.password = adminEdit.repeat = QStringLiteral("boss");
    // An admin-mode save with a matching pair gives Admin a password and lifts the block.
    ASSERT_EQ(adminOps.save(adminEdit).status, UserSaveStatus::Saved);
    EXPECT_FALSE(adminOps.adminWithoutPassword().has_value());
    EXPECT_EQ(adminOps.save(ola).status, UserSaveStatus::Saved);
    EXPECT_EQ(users.userCount(), 2);

    adminEdit.password = adminEdit.repeat = QString();
    adminEdit.removePassword = true;
    // Once a second user exists, Admin's password cannot be removed, and the old one still works.
    EXPECT_EQ(adminOps.save(adminEdit).status, UserSaveStatus::AdminPasswordKept);
    EXPECT_TRUE(verifyLogin(users, QStringLiteral("Admin"), QStringLiteral("boss")));
}

} // namespace
