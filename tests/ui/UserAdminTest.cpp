// The user administration from the main window: the user list, the user editor with its
// messages and admin mode, deleting, and the current user's rights after closing.
#include "DialogControls.h"
#include "ExpectedTexts.h"
#include "UiFixture.h"
#include "UiTestMain.h"
#include "core/users/Login.h"
#include "core/users/PasswordHash.h"
#include "core/users/Rights.h"
#include "ui/users/TUserAdminFrm.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace tidewell;
using test::click;
using test::edit;
using test::MainWindowFixture;
using test::tree;

namespace {

// Flattens each top-level row into its cells joined by '|' in column order, so a whole row
// compares as one string, e.g. "Admin|Administrator|Admin|Yes"; an empty tree gives an empty list.
QStringList rows(QTreeWidget* t) {
    QStringList out;
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < t->columnCount(); ++c)
            cells << t->topLevelItem(i)->text(c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Selects the first row whose column 0 equals the name. When nothing matches, QVERIFY records the
// failure and returns from this helper only, so the calling step goes on without a selection.
void selectRow(QDialog& d, const QString& userName) {
    QTreeWidget* users = tree(d, "UsersLst");
    const auto found = users->findItems(userName, Qt::MatchExactly, 0);
    QVERIFY(!found.isEmpty());
    users->setCurrentItem(found.first());
}

// The texts go in exactly as given, surrounding spaces included, so callers can check what the
// editor trims before it compares or saves.
void fillUser(QDialog& d, const char* real, const char* initials, const char* user,
              const char* password, const char* repeat) {
    edit(d, "RealnameTxt")->setText(QLatin1String(real));
    edit(d, "InitialsTxt")->setText(QLatin1String(initials));
    edit(d, "UserNameTxt")->setText(QLatin1String(user));
    edit(d, "PasswordTxt")->setText(QLatin1String(password));
    edit(d, "RepeatPwdTxt")->setText(QLatin1String(repeat));
}

/// The window asks for a login from then on; the fixture opens the window as Admin all the same.
void giveAdminAPassword(MainWindowFixture& f) {
    // Stores a hash rather than the plain text, as the login check expects. Tests that add users
    // call this first because, as aNewUserWaitsUntilAdminHasAPassword shows, a new user is
    // otherwise held back by a question about Admin's missing password.
    f.db->exec(QStringLiteral("UPDATE UserAdm SET PassWrd = ? WHERE UserName = 'Admin'"),
               {PasswordHash::hash(QStringLiteral("boss"))});
}

// Returns the RightsID values of one user in ID order; the tests only count them or check that
// there are none.
QVariantList rightRows(Database& db, qint64 user) {
    QVariantList out;
    QSqlQuery q = db.query(
        QStringLiteral("SELECT RightsID FROM UserRights WHERE UserID = ? ORDER BY ID"), {user});
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

} // namespace

// Each slot builds its own fixture. Steps are queued one per dialog, in the order the dialogs
// appear. A click that opens the editor runs the editor's step before the click returns, so a list
// step can check the list again after the editor has closed.
class UserAdminTest : public QObject {
    Q_OBJECT

private slots:
    // Kari has rights 1 to 3 but not 11. The command stays enabled, yet running it shows only the
    // refusal text and opens no dialog.
    void withoutRight11TheDialogDoesNotOpen() {
        MainWindowFixture f;
        f.open(f.addUser(QStringLiteral("Kari"), {1, 2, 3}));
        QVERIFY(f.window->command(CommandId::UserAdmin)->isEnabled());
        f.window->runCommand(CommandId::UserAdmin);
        QCOMPARE(f.prompter.texts(), QStringList{test::expected::refusal});
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    void newUserStartsWithAllRightsAndIsListed() {
        MainWindowFixture f;
        giveAdminAPassword(f);
        f.open();
        // Captures f by reference, which is safe because all steps run inside runCommand below,
        // while f is still alive.
        f.dialogs.steps.push_back([&](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("User admin settings"));
            QCOMPARE(rows(tree(d, "UsersLst")),
                     QStringList{QStringLiteral("Admin|Administrator|Admin|Yes")});
            // The editor's step below runs inside this click.
            click(d, "NewUserBtn");
            QVERIFY(d.isVisible()); // back once the editor is done
            // After saving, the list selects the new user and shows the trimmed name and real
            // name.
            QCOMPARE(tree(d, "UsersLst")->currentItem()->text(0), QStringLiteral("O'Neill"));
            QCOMPARE(rows(tree(d, "UsersLst")).last(),
                     QStringLiteral("O'Neill|Ola Nordmann|ON|Yes"));
            click(d, "OKBtn");
        });
        f.dialogs.steps.push_back([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("User admin"));
            QVERIFY(!d.parentWidget()->isVisible()); // the user list steps aside
            QTreeWidget* rights = tree(d, "UserRightsLst");
            // A new user has all 13 rights checked. Item 8 holds right 13, so the list is not in
            // right-ID order.
            QCOMPARE(rights->topLevelItemCount(), 13);
            QCOMPARE(rights->topLevelItem(8)->text(0), rightName(13));
            for (int i = 0; i < 13; ++i)
                QCOMPARE(rights->topLevelItem(i)->checkState(0), Qt::Checked);
            // The remove-password button only appears in Admin's editor.
            QVERIFY(d.findChild<QPushButton*>(QStringLiteral("RemovePasswordBtn"))->isHidden());
            // " pw " and "pw" raise no mismatch message, and login with "pw" works afterwards, so
            // the password is trimmed before it is compared and hashed. The apostrophe has to
            // survive both the save and the lookup by name.
            fillUser(d, " Ola Nordmann ", "ON", " O'Neill ", " pw ", "pw");
            click(d, "OKBtn");
        });
        f.window->runCommand(CommandId::UserAdmin);
        // No message at all may appear on this path, not even the question about Admin's password.
        QVERIFY(f.prompter.asked.empty());
        UserStore users(*f.db);
        const auto ola = users.userByName(QStringLiteral("O'Neill"));
        QVERIFY(ola.has_value());
        QCOMPARE(rightRows(*f.db, ola->id).size(), 13);
        QVERIFY(verifyLogin(users, QStringLiteral("O'Neill"), QStringLiteral("pw")).has_value());
    }

    // Each row is one input the editor refuses. The message column holds only the start of the
    // expected text, which is matched with startsWith. "per" clashes with the existing "Per", so
    // the user-name check ignores case. " " counts as blank initials.
    void editorMessagesKeepItOpenWithItsInput_data() {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("initials");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("blank initials") << "Kari"
                                        << " "
                                        << ""
                                        << ""
                                        << "Not all fields are filled "
                                        << "InitialsTxt";
        QTest::newRow("mismatch") << "Kari"
                                  << "KN"
                                  << "a"
                                  << "b"
                                  << "The password field and "
                                  << "PasswordTxt";
        QTest::newRow("name taken") << "per"
                                    << "KN"
                                    << ""
                                    << ""
                                    << "The user name that you have"
                                    << "UserNameTxt";
        QTest::newRow("initials taken") << "Kari"
                                        << "PH"
                                        << ""
                                        << ""
                                        << "The initials that you"
                                        << "InitialsTxt";
    }

    void editorMessagesKeepItOpenWithItsInput() {
        QFETCH(QString, userName);
        QFETCH(QString, initials);
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        MainWindowFixture f;
        // Per gets no rights. His initials are set by hand to PH so that the "initials taken" row
        // has something to clash with.
        f.addUser(QStringLiteral("Per"), {});
        f.db->exec(QStringLiteral("UPDATE UserAdm SET Initials = 'PH' WHERE UserName = 'Per'"));
        // addUser gives Kari the initials KA, as the last check of this test expects.
        f.addUser(QStringLiteral("Kari"), {1});
        f.open();
        f.dialogs.steps.push_back([&](QDialog& d) {
            selectRow(d, QStringLiteral("Kari"));
            click(d, "EditUserBtn");
        });
        f.dialogs.steps.push_back([&](QDialog& d) {
            // When an existing user is edited, the password field starts empty and the placeholder
            // says "unchanged".
            QCOMPARE(edit(d, "PasswordTxt")->text(), QString());
            QCOMPARE(edit(d, "PasswordTxt")->placeholderText(), QStringLiteral("unchanged"));
            edit(d, "UserNameTxt")->setText(userName);
            edit(d, "InitialsTxt")->setText(initials);
            edit(d, "PasswordTxt")->setText(password);
            edit(d, "RepeatPwdTxt")->setText(repeat);
            click(d, "OKBtn");
            // After the message, the editor stays open with the typed text kept and focus on the
            // field at fault.
            QVERIFY(d.isVisible()); // still open
            QCOMPARE(edit(d, "UserNameTxt")->text(), userName);
            // When nothing has focus this compares an empty name, so a missing focus fails against
            // any expected field.
            QCOMPARE(d.focusWidget() ? d.focusWidget()->objectName() : QString(), focus);
        });
        f.window->runCommand(CommandId::UserAdmin);
        // Exactly one message is shown, and its caption is Information.
        QCOMPARE(f.prompter.asked.size(), size_t(1));
        QCOMPARE(f.prompter.asked[0].caption, QStringLiteral("Information"));
        QVERIFY2(f.prompter.asked[0].text.startsWith(message),
                 qPrintable(f.prompter.asked[0].text));
        // KA is still stored, so a refused input writes nothing to the database.
        QCOMPARE(
            f.db->scalar(QStringLiteral("SELECT Initials FROM UserAdm WHERE UserName = 'Kari'"))
                .toString(),
            QStringLiteral("KA"));
    }

    void aFailedSaveIsReportedAndKeepsTheEditorOpen() {
        MainWindowFixture f;
        giveAdminAPassword(f);
        f.open();
        // The trigger aborts every insert into UserAdm. It is created only after open(), so
        // opening the window is not affected.
        f.db->exec(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON UserAdm BEGIN SELECT "
                                  "RAISE(ABORT, 'disk full'); END"));
        f.dialogs.steps.push_back([](QDialog& d) {
            click(d, "NewUserBtn");
            // This check runs after the editor's step has cancelled, so the failed insert left the
            // list at the single Admin row.
            QCOMPARE(tree(d, "UsersLst")->topLevelItemCount(), 1);
            click(d, "OKBtn");
        });
        f.dialogs.steps.push_back([](QDialog& d) {
            fillUser(d, "Ola", "ON", "Ola", "pw", "pw");
            click(d, "OKBtn");
            // Besides the error message, the editor keeps its input, which lets the user retry or
            // cancel.
            QVERIFY(d.isVisible()); // still open
            QCOMPARE(edit(d, "UserNameTxt")->text(), QStringLiteral("Ola"));
            click(d, "CancelBtn");
        });
        f.window->runCommand(CommandId::UserAdmin);
        QCOMPARE(f.prompter.asked.size(), size_t(1));
        QCOMPARE(f.prompter.asked[0].caption, QStringLiteral("Error"));
        QVERIFY(f.prompter.asked[0].text.startsWith(
            QStringLiteral("Saving the user data failed. Please contact the software vendor at ")));
        // The text ends with the database's own message, the one the trigger raised.
        QVERIFY(f.prompter.asked[0].text.endsWith(QStringLiteral("Error message: disk full")));
    }

    void editingKeepsPasswordAndUncheckingAllRemovesRights() {
        MainWindowFixture f;
        const qint64 kari = f.addUser(QStringLiteral("Kari"), {1, 4, 8});
        f.db->exec(QStringLiteral("UPDATE UserAdm SET PassWrd = ? WHERE ID = ?"),
                   {PasswordHash::hash(QStringLiteral("secret")), kari});
        f.open();
        f.dialogs.steps.push_back([&](QDialog& d) {
            QCOMPARE(rows(tree(d, "UsersLst")).last(), QStringLiteral("Kari|Kari|KA|Yes"));
            selectRow(d, QStringLiteral("Kari"));
            // A double click on a row opens the same editor as the Edit button.
            emit tree(d, "UsersLst")->itemDoubleClicked(tree(d, "UsersLst")->currentItem(), 0);
            // The editor's OK has already saved by this point, so Cancel on the list does not undo
            // it; the checks after runCommand still find the changes stored.
            click(d, "CancelBtn");
        });
        f.dialogs.steps.push_back([](QDialog& d) {
            QVERIFY(!d.parentWidget()->isVisible()); // the user list steps aside
            QTreeWidget* rights = tree(d, "UserRightsLst");
            QStringList checked;
            for (int i = 0; i < rights->topLevelItemCount(); ++i)
                if (rights->topLevelItem(i)->checkState(0) == Qt::Checked)
                    checked << rights->topLevelItem(i)->text(0);
            // Exactly the rights stored for Kari are checked, in list order.
            QCOMPARE(checked, (QStringList{rightName(1), rightName(4), rightName(8)}));
            edit(d, "RealnameTxt")->setText(QStringLiteral("Kari Nordmann"));
            // With no right checked, saving leaves no UserRights rows for Kari while the user
            // itself remains.
            click(d, "DeselectAllBtn");
            click(d, "OKBtn");
        });
        f.window->runCommand(CommandId::UserAdmin);
        QVERIFY(f.prompter.asked.empty());
        QVERIFY(rightRows(*f.db, kari).isEmpty());
        UserStore users(*f.db);
        QCOMPARE(users.userById(kari)->realName, QStringLiteral("Kari Nordmann"));
        // The password field was left empty, so the old hash stays and "secret" still logs in.
        QVERIFY(verifyLogin(users, QStringLiteral("Kari"), QStringLiteral("secret")).has_value());
    }

    void adminModeSetsAndRemovesThePassword() {
        MainWindowFixture f;
        f.open();
        // Queues the list step and then the editor step, and runs the command once. The list
        // step's Edit click runs the editor step before the list's own OK closes the list.
        auto editAdmin = [&](std::function<void(QDialog&)> inEditor) {
            f.dialogs.steps.push_back([](QDialog& d) {
                selectRow(d, QStringLiteral("Admin"));
                click(d, "EditUserBtn");
                click(d, "OKBtn");
            });
            f.dialogs.steps.push_back(inEditor);
            f.window->runCommand(CommandId::UserAdmin);
        };
        editAdmin([](QDialog& d) {
            // In Admin's editor the real name, user name, rights list and select-all button are
            // locked; only the initials and password can change.
            for (const char* off : {"RealnameTxt", "UserNameTxt"})
                QVERIFY(!edit(d, off)->isEnabled());
            QVERIFY(!tree(d, "UserRightsLst")->isEnabled());
            QVERIFY(!d.findChild<QPushButton*>(QStringLiteral("SelectAllBtn"))->isEnabled());
            auto* remove = d.findChild<QPushButton*>(QStringLiteral("RemovePasswordBtn"));
            QVERIFY(remove->isVisible());
            // The fixture's Admin starts without a password, so there is nothing to remove yet.
            QVERIFY2(!remove->isEnabled(), "nothing to remove yet");
            edit(d, "InitialsTxt")->setText(QStringLiteral(" AD "));
            edit(d, "PasswordTxt")->setText(QStringLiteral("boss"));
            edit(d, "RepeatPwdTxt")->setText(QStringLiteral("boss"));
            click(d, "OKBtn");
        });
        // Saving Admin's editor shows the admin notice and no other message.
        QCOMPARE(f.prompter.texts(), QStringList{test::expected::adminNotice});
        UserStore users(*f.db);
        // " AD " is stored trimmed as "AD".
        QCOMPARE(users.userById(1)->initials, QStringLiteral("AD"));
        QVERIFY(decideLoginGate(users).loginRequired);
        // Admin keeps its 12 right rows; the all-rights default of a new user is not applied when
        // editing.
        QCOMPARE(rightRows(*f.db, 1).size(), 12); // the rights of Admin are not touched

        editAdmin([](QDialog& d) {
            auto* remove = d.findChild<QPushButton*>(QStringLiteral("RemovePasswordBtn"));
            QVERIFY(remove->isEnabled());
            edit(d, "PasswordTxt")->setText(QStringLiteral("typed"));
            // Remove clears even text typed before it, disables the field and shows "removed" as
            // the placeholder, so nothing typed can be saved alongside the removal.
            click(d, "RemovePasswordBtn");
            QCOMPARE(edit(d, "PasswordTxt")->text(), QString());
            QVERIFY(!edit(d, "PasswordTxt")->isEnabled());
            QCOMPARE(edit(d, "PasswordTxt")->placeholderText(), QStringLiteral("removed"));
            click(d, "OKBtn");
        });
        // The stored hash is now empty, and the login gate goes back to not requiring a login.
        QVERIFY(users.userById(1)->passwordHash.isEmpty());
        QVERIFY(!decideLoginGate(users).loginRequired);
    }

    void aNewUserWaitsUntilAdminHasAPassword() {
        const QString question = QStringLiteral(
            "Admin has no password. Once there is another user the program asks for a login at "
            "every start, and anyone could log in as Admin, with every right, by leaving the "
            "password empty. Do you want to give Admin a password now?");
        MainWindowFixture f;
        f.open();
        // Answers are used one per question in order: No for the first question and Yes for the
        // second.
        f.prompter.answers = {Prompter::Answer::No, Prompter::Answer::Yes};
        f.dialogs.steps.push_back([](QDialog& d) {
            click(d, "NewUserBtn");
            // This check runs after both editors have closed, with Ola saved and listed after
            // Admin.
            QCOMPARE(rows(tree(d, "UsersLst")),
                     (QStringList{QStringLiteral("Admin|Administrator|Admin|Yes"),
                                  QStringLiteral("Ola|Ola Nordmann|ON|Yes")}));
            click(d, "OKBtn");
        });
        f.dialogs.steps.push_back([&](QDialog& d) {
            fillUser(d, "Ola Nordmann", "ON", "Ola", "pw", "pw");
            // After No, nothing is saved (there is still one user) and the editor keeps its input.
            click(d, "OKBtn"); // answered No: the editor stays with what was typed
            QVERIFY(d.isVisible());
            QCOMPARE(UserStore(*f.db).userCount(), 1);
            QCOMPARE(edit(d, "UserNameTxt")->text(), QStringLiteral("Ola"));
            // After Yes, Admin's editor opens inside this click. Ola is saved only after it
            // closes, which is why both logins work at the end.
            click(d, "OKBtn"); // answered Yes: Admin's own editor comes first
        });
        f.dialogs.steps.push_back([](QDialog& d) {
            QVERIFY(!edit(d, "UserNameTxt")->isEnabled()); // Admin's editor
            QCOMPARE(edit(d, "UserNameTxt")->text(), QStringLiteral("Admin"));
            edit(d, "PasswordTxt")->setText(QStringLiteral("boss"));
            edit(d, "RepeatPwdTxt")->setText(QStringLiteral("boss"));
            click(d, "OKBtn");
        });
        f.window->runCommand(CommandId::UserAdmin);
        // The two questions are the only messages on this path, both with the Question caption.
        QCOMPARE(f.prompter.texts(), (QStringList{question, question}));
        QCOMPARE(f.prompter.asked[0].caption, QStringLiteral("Question"));
        UserStore users(*f.db);
        QVERIFY(verifyLogin(users, QStringLiteral("Admin"), QStringLiteral("boss")).has_value());
        QVERIFY(verifyLogin(users, QStringLiteral("Ola"), QStringLiteral("pw")).has_value());

        // And with Ola there, Admin keeps its password.
        f.dialogs.steps.push_back([](QDialog& d) {
            selectRow(d, QStringLiteral("Admin"));
            click(d, "EditUserBtn");
            click(d, "OKBtn");
        });
        f.dialogs.steps.push_back([](QDialog& d) {
            // With Ola present, removing Admin's password is refused on OK. The editor stays open,
            // and the stored hash still accepts "boss".
            click(d, "RemovePasswordBtn");
            click(d, "OKBtn");
            QVERIFY(d.isVisible());
        });
        f.window->runCommand(CommandId::UserAdmin);
        // mid(2) skips the two questions from the first run; this run shows the admin notice and
        // then the refusal.
        QCOMPARE(f.prompter.texts().mid(2),
                 (QStringList{test::expected::adminNotice,
                              QStringLiteral("Admin keeps a password while there are other users: "
                                             "without one anyone could log in as Admin, with "
                                             "every right, by leaving the password empty.")}));
        QVERIFY(verifyLogin(users, QStringLiteral("Admin"), QStringLiteral("boss")).has_value());
    }

    void deleteRefusesAdminAndAsksFirst() {
        MainWindowFixture f;
        // A separate user named "admin" in lower case. It can be deleted below, while "Admin"
        // cannot.
        f.addUser(QStringLiteral("admin"), {});
        f.open();
        // One answer per message in order, the information messages included: Ok, Ok, then No and
        // Yes for the two delete questions.
        f.prompter.answers = {Prompter::Answer::Ok, Prompter::Answer::Ok, Prompter::Answer::No,
                              Prompter::Answer::Yes};
        f.dialogs.steps.push_back([](QDialog& d) {
            tree(d, "UsersLst")->clearSelection();
            // With no row selected, the first click only asks the user to select a row first.
            click(d, "DeleteUserBtn");
            selectRow(d, QStringLiteral("Admin"));
            click(d, "DeleteUserBtn");
            selectRow(d, QStringLiteral("admin"));
            click(d, "DeleteUserBtn");
            // The No answer kept both rows.
            QCOMPARE(tree(d, "UsersLst")->topLevelItemCount(), 2);
            // "admin" is still selected, so this click asks again, and Yes deletes it.
            click(d, "DeleteUserBtn");
            QCOMPARE(rows(tree(d, "UsersLst")),
                     QStringList{QStringLiteral("Admin|Administrator|Admin|No")});
            click(d, "OKBtn");
        });
        f.window->runCommand(CommandId::UserAdmin);
        QCOMPARE(f.prompter.texts(),
                 (QStringList{"Please select user to delete from the user list first.",
                              "Cannot delete the admin user.",
                              "Are you sure you would like to delete this user?",
                              "Are you sure you would like to delete this user?"}));
        QCOMPARE(f.prompter.asked[2].caption, QStringLiteral("Question"));
        // Only Admin remains in the database.
        QCOMPARE(UserStore(*f.db).userCount(), 1);
    }

    void changedRightsOfTheCurrentUserApplyAtOnce() {
        MainWindowFixture f;
        // Kari holds rights 8 and 11 and opens the window as the current user.
        const qint64 kari = f.addUser(QStringLiteral("Kari"), {8, 11});
        f.open(kari);
        QVERIFY(f.settings->HasRight(Right::CreateBackup));
        f.dialogs.steps.push_back([](QDialog& d) {
            selectRow(d, QStringLiteral("Kari"));
            click(d, "EditUserBtn");
            // The editor has already saved by the time the list is cancelled.
            click(d, "CancelBtn");
        });
        f.dialogs.steps.push_back([](QDialog& d) {
            // Item 7 is the CreateBackup right; unchecking it leaves right 11 in place.
            tree(d, "UserRightsLst")->topLevelItem(7)->setCheckState(0, Qt::Unchecked);
            edit(d, "InitialsTxt")->setText(QStringLiteral("KN"));
            click(d, "OKBtn");
        });
        f.window->runCommand(CommandId::UserAdmin);
        // The current user's rights and initials in settings change as soon as the dialog closes,
        // with no new login.
        QVERIFY(!f.settings->HasRight(Right::CreateBackup));
        QVERIFY(f.settings->HasRight(Right::ChangeUserRights));
        QCOMPARE(f.settings->Initials(), QStringLiteral("KN"));
    }
};

TIDEWELL_UI_TEST_MAIN(UserAdminTest)
#include "UserAdminTest.moc"
