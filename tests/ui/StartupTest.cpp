/*
 * Drives the application start (Startup::run) end to end against a fresh temporary data folder for
 * each test, checking what it creates, asks, refuses or repairs. A RecordingPrompter stands in for
 * message boxes: it records each caption, text and button set and hands back queued answers. A
 * ScriptedDialogRunner stands in for modal dialogs: it runs one scripted step on each dialog shown
 * and records the dialog's class name. Each test builds a register on disk through the helpers,
 * runs one or more starts, then reads the files or the database back to check the result. faultfs
 * injects file-system faults and is reset before the case and after every test.
 */
#include "ui/app/Startup.h"
#include "DialogControls.h"
#include "ExpectedTexts.h"
#include "FaultFs.h"
#include "HistoricalRegister.h"
#include "RecordingPrompter.h"
#include "RegisterBuilder.h"
#include "ScriptedDialogRunner.h"
#include "UiTestMain.h"
#include "core/common/AppLocale.h"
#include "core/common/Clock.h"
#include "core/db/DataFolder.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/InstanceLock.h"
#include "core/db/MetaStore.h"
#include "core/db/SafetyCopy.h"
#include "core/users/PasswordHash.h"
#include "core/users/TMSysUserSettings.h"
#include "ui/app/TMainForm.h"
#include "ui/app/TVesselNameWndFrm.h"
#include "ui/users/TLoginFrm.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <future>

using namespace tidewell;
using test::click;
using test::edit;
using test::RecordingPrompter;
using test::ScriptedDialogRunner;

namespace {
// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one; tests use it for byte-for-byte checks of registers and copies.
QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate makes shorter data fully replace a larger register instead of overwriting only its
// start. A failing QVERIFY here returns from this helper only, so the calling test goes on.
void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

/// The files of a folder with their contents, to show that a start changed nothing.
QMap<QString, QByteArray> snapshot(const QString& folder) {
    // Keyed by file name, so comparing two snapshots catches any file added, removed or changed.
    // Hidden files are included, but folders are not, since only QDir::Files is listed.
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, bytes(QDir(folder).filePath(name)));
    return files;
}

// Read and write for the owner and current user only; the exact comparison in the tests fails on
// any group or other bit.
const QFile::Permissions kOwnOnly =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

} // namespace

// Holds the per-test folder, prompter, dialog runner and clock; every Startup in a test is built
// from these same four objects, so answers and scripted steps set on them reach the start.
class StartupTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    // Gives the paths of the register, its safety copy, lock, journal and set-aside copies inside
    // dir_; rebuilt in init() for each test.
    std::unique_ptr<DataFolder> folder_;
    // Replaced before a start whenever only that start's boxes should be counted, since texts()
    // and asked accumulate.
    RecordingPrompter prompter_;
    // Each pushed step handles one shown dialog in order; a test that expects no dialog leaves
    // steps empty and checks shown.
    ScriptedDialogRunner dialogs_;
    // Passed to every Startup so the start reads this fixed date rather than the system clock.
    FixedClock clock_{QDate(2026, 12, 13)};

    /// A register with the given identity and, when asked, extra users.
    void makeRegister(const QString& name, const QString& imo) {
        // Creates the register file and stores the identity; the handle lives only in this scope,
        // so Startup opens the file itself afterwards.
        auto db = Database::createNew(folder_->database());
        MetaStore(*db).saveVesselIdentity({name, imo});
    }
    void withDb(const std::function<void(Database&)>& f) {
        // Opens its own connection on each call, so a check after a start reads what the start
        // wrote to disk.
        auto db = Database::openExisting(folder_->database());
        f(*db);
    }
    // Initials are the first two characters of the name; an empty password is stored as an empty
    // string, and any other is stored as a hash.
    void addUser(const QString& name, const QString& password) {
        withDb([&](Database& db) {
            test::RegisterBuilder(db).user(name, name.left(2), {},
                                           password.isEmpty() ? QString(QLatin1String(""))
                                                              : PasswordHash::hash(password));
        });
    }
    // Reads the first Meta row by rowid. The column name is pasted into the SQL text, so callers
    // pass only literal column names.
    QString metaText(const char* column) {
        QString out;
        withDb([&](Database& db) {
            out = db.scalar(QStringLiteral("SELECT %1 FROM Meta ORDER BY rowid LIMIT 1")
                                .arg(QLatin1String(column)))
                      .toString();
        });
        return out;
    }

    /// A register with a safety copy, as after one good start.
    void makeStartedRegister() {
        // A name and a non-blank IMO, so the start shows no vessel dialog; with one password-less
        // user it shows no login either.
        makeRegister(QStringLiteral("MV Demo"), QStringLiteral("1"));
        // After this good start the folder holds a safety copy;
        // aRegisterMissingATableIsDamageAndKeepsItsSafetyCopy reads it right after this returns.
        Startup first(*folder_, prompter_, dialogs_, clock_);
        QCOMPARE(first.run(), Startup::Outcome::Run);
    }
    /// Runs a start that must end at once with one error box, and returns its text.
    QString failedStartMessage() {
        // A fresh prompter so only the boxes of this start are checked.
        prompter_ = RecordingPrompter();
        Startup s(*folder_, prompter_, dialogs_, clock_);
        // On any other result the recorded texts are returned joined with '|' after "unexpected:
        // ", so a QCOMPARE on the message shows what was actually said.
        if (s.run() != Startup::Outcome::Exit || prompter_.asked.size() != 1 ||
            prompter_.asked[0].caption != QLatin1String("Error"))
            return QStringLiteral("unexpected: ") + prompter_.texts().join(QLatin1Char('|'));
        return prompter_.asked[0].text;
    }

private slots:
    // The locale is set once for the whole case, before any start reads it.
    void initTestCase() {
        AppLocale::set(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        faultfs_reset();
    }
    // Runs after every test, also one that failed early, so an injected read-only or disk-full
    // fault never reaches the next test.
    void cleanup() { faultfs_reset(); }

    // Each test gets a new empty temporary folder, and a new prompter and dialog runner so no
    // queued answers or steps carry over.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        folder_ = std::make_unique<DataFolder>(dir_->path());
        prompter_ = RecordingPrompter();
        dialogs_ = ScriptedDialogRunner();
    }

    // With no register file the start creates one and shows only the vessel dialog, with the name
    // field enabled.
    void newInstallAsksForTheVesselAndStartsAsAdmin() {
        dialogs_.steps.push_back([](QDialog& d) {
            QVERIFY(edit(d, "Edit1")->isEnabled());
            // The surrounding spaces are trimmed: the label below shows "MV O'Hara", and the
            // apostrophe survives as typed.
            edit(d, "Edit1")->setText(QStringLiteral("  MV O'Hara "));
            edit(d, "Edit2")->setText(QStringLiteral("9387421"));
            // Button2 accepts the dialog; Button1 cancels it, as in
            // cancellingTheVesselDialogEndsWithoutASafetyCopy.
            click(d, "Button2");
        });
        Startup s(*folder_, prompter_, dialogs_, clock_);
        QCOMPARE(s.run(), Startup::Outcome::Run);
        QCOMPARE(dialogs_.shown, QStringList{QStringLiteral("TVesselNameWndFrm")});
        QVERIFY(prompter_.asked.empty());
        // The title carries no user name here, as a fresh register starts as Admin without a
        // login.
        QCOMPARE(s.mainWindow()->windowTitle(), QStringLiteral("Tidewell - v5.7"));
        QCOMPARE(s.mainWindow()->findChild<QLabel*>(QStringLiteral("VslNameShape"))->text(),
                 QStringLiteral("MV O'Hara"));
        QCOMPARE(s.mainWindow()->findChild<QLabel*>(QStringLiteral("ImoNoLbl"))->text(),
                 QStringLiteral("9387421"));
        QCOMPARE(s.userSettings()->UserName(), QStringLiteral("Admin"));
        // The safety copy is made in the background; waiting first keeps the exists check from
        // racing it.
        s.waitForSafetyCopy();
        QVERIFY(QFile::exists(folder_->safetyCopy()));
        // The register holds password hashes: it, its copy and the lock are the user's own.
        for (const QString& file :
             {folder_->database(), folder_->safetyCopy(), folder_->lockFile()})
            QCOMPARE(QFileInfo(file).permissions(), kOwnOnly);
        s.mainWindow()->FormActivate();
        QCOMPARE(s.mainWindow()->windowTitle(),
                 QStringLiteral("Tidewell - v5.7")); // no user name for admin

        // The copy already holds the name typed in the dialog, so it is taken after the identity
        // is saved.
        auto copy = Database::openExisting(folder_->safetyCopy());
        QCOMPARE(MetaStore(*copy).vesselIdentity().name, QStringLiteral("MV O'Hara"));
    }

    // A stored name with a blank IMO: the name field is locked and shows the stored name, focus
    // goes to the IMO field, and on accept both values are written.
    void storedNameIsKeptAndBothAreWrittenWhenImoWasBlank() {
        makeRegister(QStringLiteral("MV Demo"), QString());
        dialogs_.steps.push_back([this](QDialog& d) {
            QVERIFY(!edit(d, "Edit1")->isEnabled());
            QCOMPARE(edit(d, "Edit1")->text(), QStringLiteral("MV Demo"));
            QCOMPARE(d.focusWidget(), edit(d, "Edit2"));
            // Accepting with the IMO blank gives one Information box, and the dialog stays open
            // for another try.
            click(d, "Button2"); // IMO still blank: refused, the dialog stays
            QCOMPARE(prompter_.texts(), QStringList{test::expected::missingVessel});
            QCOMPARE(prompter_.asked[0].caption, QStringLiteral("Information"));
            QVERIFY(d.isVisible());
            // "-" counts as a given IMO and is stored as typed.
            edit(d, "Edit2")->setText(QStringLiteral("-"));
            click(d, "Button2");
        });
        {
            // The block ends this Startup before Meta is read back with withDb.
            Startup s(*folder_, prompter_, dialogs_, clock_);
            QCOMPARE(s.run(), Startup::Outcome::Run);
        }
        QCOMPARE(metaText("Name"), QStringLiteral("MV Demo"));
        QCOMPARE(metaText("IMONo"), QStringLiteral("-"));
    }

    // With an IMO already stored, the typed name is used for this session only: Meta keeps its
    // blank name and its IMO, and the typed IMO 1234567 is not stored.
    void blankNameIsAskedForButNotStoredWhenImoWasThere() {
        makeRegister(QString(), QStringLiteral("9387421"));
        dialogs_.steps.push_back([](QDialog& d) {
            QVERIFY(edit(d, "Edit1")->isEnabled());
            edit(d, "Edit1")->setText(QStringLiteral("MV Later"));
            edit(d, "Edit2")->setText(QStringLiteral("1234567"));
            click(d, "Button2");
        });
        {
            Startup s(*folder_, prompter_, dialogs_, clock_);
            QCOMPARE(s.run(), Startup::Outcome::Run);
            QCOMPARE(s.mainWindow()->vesselName(), QStringLiteral("MV Later"));
        }
        QCOMPARE(metaText("Name"), QString());
        QCOMPARE(metaText("IMONo"), QStringLiteral("9387421"));
    }

    // Cancelling the vessel dialog ends the start with Exit, no message and no safety copy.
    void cancellingTheVesselDialogEndsWithoutASafetyCopy() {
        makeRegister(QString(), QString());
        dialogs_.steps.push_back([](QDialog& d) { click(d, "Button1"); });
        Startup s(*folder_, prompter_, dialogs_, clock_);
        QCOMPARE(s.run(), Startup::Outcome::Exit);
        QVERIFY(!QFile::exists(folder_->safetyCopy()));
        QVERIFY(prompter_.asked.empty());
    }

    // Renames the only user, who has no password; the start then shows no dialog at all and runs
    // as that user.
    void singleUserWithoutPasswordStartsWithoutLogin() {
        makeRegister(QStringLiteral("MV Demo"), QStringLiteral("1"));
        withDb([](Database& db) {
            db.exec(QStringLiteral("UPDATE UserAdm SET UserName = 'Kari', RealName = 'Kari Nord'"));
        });
        Startup s(*folder_, prompter_, dialogs_, clock_);
        QCOMPARE(s.run(), Startup::Outcome::Run);
        QVERIFY(dialogs_.shown.isEmpty());
        QCOMPARE(s.userSettings()->RealName(), QStringLiteral("Kari Nord"));
        // Activated twice, the title still names the user once, so activation does not append to
        // the title each time.
        s.mainWindow()->FormActivate();
        s.mainWindow()->FormActivate();
        QCOMPARE(s.mainWindow()->windowTitle(), QStringLiteral("Tidewell - v5.7, User: Kari"));
    }

    // The start sets each job's main number from its sub-number: '1001.01' filed under 100 moves
    // to 1001, while '100.01' stays at 100, giving "1001,100" in ID order.
    void jobsFiledUnderACutMainNumberAreRepairedAtStart() {
        makeRegister(QStringLiteral("MV Demo"), QStringLiteral("1"));
        withDb([](Database& db) {
            // As a version that kept three characters of the main number left it (by hand: the
            // builder files a job under its true main number).
            db.exec(QStringLiteral("INSERT INTO Jobber (CompNr, UNDERCOMPN) VALUES (100, "
                                   "'1001.01'), (100, '100.01')"));
            // The repair is expected on a register whose SQLite user_version is 0.
            db.exec(QStringLiteral("PRAGMA user_version = 0"));
        });
        Startup s(*folder_, prompter_, dialogs_, clock_);
        QCOMPARE(s.run(), Startup::Outcome::Run);
        QString mains;
        withDb([&](Database& db) {
            mains = db.scalar(QStringLiteral("SELECT group_concat(CompNr, ',') FROM (SELECT CompNr "
                                             "FROM Jobber ORDER BY ID)"))
                        .toString();
        });
        QCOMPARE(mains, QStringLiteral("1001,100"));
    }

    // One user with a password gets the login dialog. The typed "admin" matches the stored
    // "Admin", and the plain stored password is replaced by a hash after the login.
    void singleUserWithPasswordMustLogIn() {
        makeRegister(QStringLiteral("MV Demo"), QStringLiteral("1"));
        withDb(
            [](Database& db) { db.exec(QStringLiteral("UPDATE UserAdm SET PassWrd = 'plain'")); });
        dialogs_.steps.push_back([](QDialog& d) {
            edit(d, "UserNameTxt")->setText(QStringLiteral("admin"));
            edit(d, "PasswordTxt")->setText(QStringLiteral("plain"));
            click(d, "LoginBtn");
        });
        Startup s(*folder_, prompter_, dialogs_, clock_);
        QCOMPARE(s.run(), Startup::Outcome::Run);
        QCOMPARE(dialogs_.shown, QStringList{QStringLiteral("TLoginFrm")});
        QCOMPARE(metaText("LastLoginUserName"),
                 QStringLiteral("Admin")); // stored as in UserAdm, not as typed
        QString stored;
        withDb([&](Database& db) {
            stored = db.scalar(QStringLiteral("SELECT PassWrd FROM UserAdm")).toString();
        });
        QVERIFY(PasswordHash::isHash(stored));
    }

    // With two users, the name field is prefilled from Meta.LastLoginUserName and focus goes to
    // the masked password field.
    void twoUsersLoginPrefilledAndWrongPasswordRefused() {
        makeRegister(QStringLiteral("MV Demo"), QStringLiteral("1"));
        addUser(QStringLiteral("Kari"), QStringLiteral("s3cret"));
        withDb([](Database& db) {
            db.exec(QStringLiteral("UPDATE Meta SET LastLoginUserName = 'Kari'"));
        });
        dialogs_.steps.push_back([this](QDialog& d) {
            QCOMPARE(edit(d, "UserNameTxt")->text(), QStringLiteral("Kari"));
            QCOMPARE(d.focusWidget(), edit(d, "PasswordTxt"));
            QCOMPARE(edit(d, "PasswordTxt")->echoMode(), QLineEdit::Password);
            edit(d, "PasswordTxt")->setText(QStringLiteral("wrong"));
            click(d, "LoginBtn");
            QCOMPARE(prompter_.texts(), QStringList{test::expected::loginMismatch});
            QVERIFY(d.isVisible());
            // The spaces around the right password are ignored, so this second try logs in.
            edit(d, "PasswordTxt")->setText(QStringLiteral(" s3cret "));
            click(d, "LoginBtn");
        });
        Startup s(*folder_, prompter_, dialogs_, clock_);
        QCOMPARE(s.run(), Startup::Outcome::Run);
        QCOMPARE(s.userSettings()->UserName(), QStringLiteral("Kari"));
        // Kari was added with an empty rights list, so right 5 is refused.
        QVERIFY(!s.userSettings()->HasRight(5)); // Kari holds no rights
    }

    // A cancelled login ends with Exit before any safety copy is taken: the existing copy keeps
    // its bytes, even though they are not a register, and no last login name is stored.
    void cancellingTheLoginLeavesTheSafetyCopyAsItWas() {
        makeRegister(QStringLiteral("MV Demo"), QStringLiteral("1"));
        addUser(QStringLiteral("Kari"), QString());
        QFile f(folder_->safetyCopy());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old copy");
        f.close();
        dialogs_.steps.push_back([](QDialog& d) { click(d, "CancelBtn"); });
        Startup s(*folder_, prompter_, dialogs_, clock_);
        QCOMPARE(s.run(), Startup::Outcome::Exit);
        QCOMPARE(bytes(folder_->safetyCopy()), QByteArray("old copy"));
        QCOMPARE(metaText("LastLoginUserName"), QString());
    }

    void brokenDatabaseIsRecoveredFromTheSafetyCopyOnYes() {
        makeStartedRegister();
        // 4096 bytes of one repeated value, which SQLite refuses to open as a database.
        const QByteArray broken(4096, '\x07');
        writeFile(folder_->database(), broken);

        // Yes to the recovery question; the start still ends with Exit, after saying what it did.
        prompter_.answers = {Prompter::Answer::Yes};
        {
            Startup s(*folder_, prompter_, dialogs_, clock_);
            QCOMPARE(s.run(), Startup::Outcome::Exit);
        }
        QCOMPARE(prompter_.texts(),
                 (QStringList{test::expected::recovery,
                              QStringLiteral("The last safety copy was put back as the "
                                             "register. The register that failed was set "
                                             "aside as %1.")
                                  .arg(folder_->brokenCopy())}));
        QCOMPARE(prompter_.asked[0].caption, QStringLiteral("Question"));
        QCOMPARE(prompter_.asked[0].buttons, Prompter::Buttons::YesNo);
        QVERIFY(prompter_.asked[1].text.contains(folder_->brokenCopy()));
        // The failed register is kept unchanged as brokenCopy, and the register becomes a
        // byte-for-byte copy of the safety copy.
        QCOMPARE(bytes(folder_->brokenCopy()), broken);
        QCOMPARE(bytes(folder_->database()), bytes(folder_->safetyCopy()));
        QCOMPARE(metaText("Name"), QStringLiteral("MV Demo"));

        // A second recovery keeps the first set-aside register and names its own.
        const QByteArray broken2(4096, '\x08');
        // A second damaged register; brokenCopy is taken, so this one goes to the file with the 2
        // in its suffix.
        writeFile(folder_->database(), broken2);
        prompter_ = RecordingPrompter();
        prompter_.answers = {Prompter::Answer::Yes};
        {
            Startup s(*folder_, prompter_, dialogs_, clock_);
            QCOMPARE(s.run(), Startup::Outcome::Exit);
        }
        const QString second = folder_->file(QStringLiteral("Tidewell.brc2_mdb"));
        QCOMPARE(prompter_.texts().value(1),
                 QStringLiteral("The last safety copy was put back as the register. The register "
                                "that failed was set aside as %1.")
                     .arg(second));
        QCOMPARE(bytes(folder_->brokenCopy()), broken);
        QCOMPARE(bytes(second), broken2);
    }

    // Answering No to the recovery question leaves every file in the folder as it was.
    void recoveryAnsweredNoChangesNothing() {
        makeStartedRegister();
        writeFile(folder_->database(), QByteArray(100, 'x'));
        const auto before = snapshot(folder_->dir());
        prompter_ = RecordingPrompter();
        prompter_.answers = {Prompter::Answer::No};
        {
            Startup s(*folder_, prompter_, dialogs_, clock_);
            QCOMPARE(s.run(), Startup::Outcome::Exit);
        }
        QCOMPARE(prompter_.texts(), QStringList{test::expected::recovery});
        QCOMPARE(snapshot(folder_->dir()), before);
    }

    // A missing safety copy and one that is not a register must give the same message.
    void damageWithoutASafetyCopyIsSaidOnceAndNothingIsTouched_data() {
        QTest::addColumn<QByteArray>("safetyCopy");
        QTest::newRow("no safety copy") << QByteArray();
        QTest::newRow("a safety copy that is no register") << QByteArray(8192, 'c');
    }
    // The 100-byte file is no database. Without a usable safety copy the start offers no recovery.
    void damageWithoutASafetyCopyIsSaidOnceAndNothingIsTouched() {
        QFETCH(QByteArray, safetyCopy);
        writeFile(folder_->database(), QByteArray(100, 'x'));
        // The empty row writes no safety copy file at all.
        if (!safetyCopy.isEmpty())
            writeFile(folder_->safetyCopy(), safetyCopy);
        const auto before = snapshot(folder_->dir());
        // Every start says the same once, asks nothing and adds no file.
        for (int start = 0; start < 2; ++start) {
            QCOMPARE(failedStartMessage(),
                     QStringLiteral("The register %1 is damaged (file is not a database), and "
                                    "there is no safety copy to go back to. The register was left "
                                    "as it is. Restore it from a backup archive, or move it out "
                                    "of the folder to start a new register.")
                         .arg(folder_->database()));
            QCOMPARE(snapshot(folder_->dir()), before);
        }
    }

    // A missing register beside a safety copy is treated like a damaged one: recovery is offered,
    // and Yes brings the register back from the copy.
    void missingDatabaseBesideASafetyCopyIsAFailedStart() {
        makeStartedRegister();
        QVERIFY(QFile::remove(folder_->database()));
        prompter_.answers = {Prompter::Answer::Yes};
        {
            Startup s(*folder_, prompter_, dialogs_, clock_);
            QCOMPARE(s.run(), Startup::Outcome::Exit);
        }
        QCOMPARE(prompter_.texts(),
                 (QStringList{test::expected::recovery, test::expected::recovered}));
        QCOMPARE(metaText("Name"), QStringLiteral("MV Demo"));
    }

    // The journal's size line is the staged file's real size, so the start sees a complete staged
    // register. It then puts that register in place, says so once and removes the journal.
    void anInterruptedRestoreIsFinishedAtTheNextStart() {
        makeStartedRegister();
        // A kill between the restore's two renames: the register set aside, the restored one
        // waiting in its private folder, the journal naming both.
        QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral(".restore-Ab12Cd")));
        const QString staged = dir_->filePath(QStringLiteral(".restore-Ab12Cd/Tidewell.mdb"));
        {
            auto db = Database::createNew(staged);
            MetaStore(*db).saveVesselIdentity({QStringLiteral("MV Restored"), QStringLiteral("2")});
        }
        // The register set aside under the pre-restore name: the state after the first of the two
        // renames.
        QVERIFY(QFile::rename(folder_->database(), folder_->preRestoreCopy()));
        writeFile(folder_->restoreJournal(),
                  QStringLiteral("Tidewell restore journal 1\naside=Tidewell.prerestore_mdb\n"
                                 "staged=.restore-Ab12Cd/Tidewell.mdb\nsize=%1\n")
                      .arg(QFileInfo(staged).size())
                      .toUtf8());
        prompter_ = RecordingPrompter();
        Startup s(*folder_, prompter_, dialogs_, clock_);
        QCOMPARE(s.run(), Startup::Outcome::Run);
        QCOMPARE(prompter_.texts(),
                 QStringList{QStringLiteral(
                     "A restore that was interrupted has been finished: the register is the one "
                     "from the backup. The register as it was before is kept as "
                     "Tidewell.prerestore_mdb.")});
        QCOMPARE(s.mainWindow()->vesselName(), QStringLiteral("MV Restored"));
        QVERIFY(!QFileInfo::exists(folder_->restoreJournal()));
    }

    // A set-aside register with no register and no safety copy ends the start, with a message
    // naming the set-aside file, and no new register is created.
    void noNewRegisterIsMadeBesideASetAsideOne() {
        makeStartedRegister();
        QVERIFY(QFile::remove(folder_->safetyCopy()));
        QVERIFY(QFile::rename(folder_->database(), folder_->preRestoreCopy()));
        const QString said = failedStartMessage();
        QVERIFY2(said.contains(QStringLiteral("Tidewell.prerestore_mdb")) &&
                     said.contains(QStringLiteral("No new register was made")),
                 qPrintable(said));
        QVERIFY(!QFileInfo::exists(folder_->database()));
    }

    // A dropped table counts as damage and leads to the recovery question. With No the start ends
    // without a main window, and the safety copy keeps the bytes of the good start.
    void aRegisterMissingATableIsDamageAndKeepsItsSafetyCopy() {
        makeStartedRegister();
        const QByteArray copy = bytes(folder_->safetyCopy());
        withDb([](Database& db) { db.exec(QStringLiteral("DROP TABLE Spesifikasjoner")); });
        prompter_ = RecordingPrompter();
        prompter_.answers = {Prompter::Answer::No};
        {
            Startup s(*folder_, prompter_, dialogs_, clock_);
            QCOMPARE(s.run(), Startup::Outcome::Exit);
            QVERIFY(!s.mainWindow());
        }
        QCOMPARE(prompter_.texts(), QStringList{test::expected::recovery});
        QCOMPARE(bytes(folder_->safetyCopy()), copy);
    }

    // Lock contents the start must treat as stale: empty, unreadable, cut short, or naming a
    // process the row calls gone.
    void aStaleLockIsTakenOver_data() {
        QTest::addColumn<QByteArray>("lock");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbled") << QByteArray("\x01\xff\nnot a lock");
        QTest::newRow("half written") << QByteArray("12");
        QTest::newRow("owner gone") << QByteArray("2147483646\ntidewell\nship-pc\n");
    }
    // The stale lock is replaced silently; the new lock begins with this process's pid and a
    // newline.
    void aStaleLockIsTakenOver() {
        QFETCH(QByteArray, lock);
        makeRegister(QStringLiteral("MV Demo"), QStringLiteral("1"));
        writeFile(folder_->lockFile(), lock);
        Startup s(*folder_, prompter_, dialogs_, clock_);
        QCOMPARE(s.run(), Startup::Outcome::Run);
        QVERIFY(prompter_.asked.empty());
        QVERIFY(bytes(folder_->lockFile())
                    .startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
    }

    // The lock is held from this same process, so the message names this test's own pid and
    // executable.
    void aSecondInstanceIsRefusedWithoutTouchingTheRegister() {
        makeRegister(QStringLiteral("MV Demo"), QStringLiteral("1"));
        InstanceLock running(folder_->lockFile());
        QVERIFY(running.acquire().acquired());
        const QByteArray before = bytes(folder_->database());
        const QString text = failedStartMessage();
        // The folder is shown with native separators.
        QVERIFY2(text.startsWith(QStringLiteral("Tidewell is already running on the register in ") +
                                 QDir::toNativeSeparators(folder_->dir())),
                 qPrintable(text));
        const QString process =
            QStringLiteral("process %1 (%2)")
                .arg(QCoreApplication::applicationPid())
                .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        QVERIFY2(text.contains(process), qPrintable(text));
        // A refused second start makes no safety copy and leaves the register's bytes as they
        // were.
        QVERIFY(!QFile::exists(folder_->safetyCopy()));
        QCOMPARE(bytes(folder_->database()), before);
    }

    void aFolderThatCannotBeWrittenIsNamed() {
        makeStartedRegister();
        const auto before = snapshot(folder_->dir());
        // From here on, faultfs refuses writes in the folder until faultfs_reset().
        faultfs_read_only(qPrintable(folder_->dir()));
        const QString text = failedStartMessage();
        QVERIFY2(text.startsWith(QStringLiteral("Tidewell cannot write to the folder ") +
                                 QDir::toNativeSeparators(folder_->dir())),
                 qPrintable(text));
        faultfs_reset();
        QCOMPARE(snapshot(folder_->dir()), before);
    }

    void aFullDiskIsNamedAndNeverLeadsToRecovery() {
        makeStartedRegister();
        const auto before = snapshot(folder_->dir());
        // A disk-full fault on the folder; the start must name it and not treat the register as
        // damaged.
        faultfs_disk_full(qPrintable(folder_->dir()), 0);
        const QString text = failedStartMessage();
        faultfs_reset();
        // Unlike the other messages, the folder here is compared without native separators.
        QCOMPARE(text, QStringLiteral("The disk that holds the folder %1 is full. Free some space "
                                      "on it and start the program again. No file was changed.")
                           .arg(folder_->dir()));
        QCOMPARE(snapshot(folder_->dir()), before);
    }

    // A folder sitting where the register or its WAL file belongs.
    void aFaultOfTheSurroundingsNeverOffersRecovery_data() {
        QTest::addColumn<QString>("inTheWay");
        QTest::newRow("log is a folder") << QStringLiteral("Tidewell.mdb-wal");
        QTest::newRow("register is a folder") << QStringLiteral("Tidewell.mdb");
    }
    void aFaultOfTheSurroundingsNeverOffersRecovery() {
        QFETCH(QString, inTheWay);
        makeStartedRegister();
        const QString path = folder_->file(inTheWay);
        // Any file at that path is removed first so mkdir can put a folder there.
        QFile::remove(path);
        QVERIFY(QDir().mkdir(path));
        const auto before = snapshot(folder_->dir());
        // Two starts give the same message and change nothing; the folder is still there at the
        // end.
        for (int start = 0; start < 2; ++start) {
            QCOMPARE(failedStartMessage(),
                     QStringLiteral("%1 is a folder or other object where the register keeps a "
                                    "file. Move it out of the way and start the program again. No "
                                    "file was changed.")
                         .arg(path));
            QCOMPARE(snapshot(folder_->dir()), before);
        }
        QVERIFY(QFileInfo(path).isDir());
    }

    // An external SQLite connection holds an exclusive lock on the register while the start runs.
    // The start must report the lock and must not treat it as damage.
    void aRegisterLockedByAnotherProgramIsLeftAlone() {
        makeStartedRegister();
        // Another program holds the register's file lock for as long as it runs.
        QProcess holder;
        holder.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sqlite3, sys\n"
                                     "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                     "c.execute('PRAGMA locking_mode=EXCLUSIVE')\n"
                                     "c.execute('BEGIN EXCLUSIVE')\n"
                                     "c.execute('UPDATE Meta SET ServerIP = ServerIP')\n"
                                     "print('locked', flush=True)\n"
                                     "sys.stdin.read()\n"),
                      folder_->database()});
        // The start is not run until the holder prints "locked", so the lock is held for certain;
        // the holder then blocks on stdin.
        QVERIFY(holder.waitForReadyRead(20000));
        QCOMPARE(holder.readAllStandardOutput().trimmed(), QByteArray("locked"));
        const auto before = snapshot(folder_->dir());
        const QString text = failedStartMessage();
        // Closing stdin ends the holder's read, so it exits and lets go of the lock.
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(20000));
        QVERIFY2(text.startsWith(QStringLiteral("Another program holds a lock on the register ") +
                                 QDir::toNativeSeparators(folder_->database())),
                 qPrintable(text));
        // Only the Tidewell._mdb entry of the snapshots is compared; the missing broken copy shows
        // no recovery ran.
        QCOMPARE(snapshot(folder_->dir()).value(QStringLiteral("Tidewell._mdb")),
                 before.value(QStringLiteral("Tidewell._mdb")));
        QVERIFY(!QFile::exists(folder_->brokenCopy()));
    }

    // Puts a plain password into both the register and its safety copy. By the time the login
    // dialog shows, the start must have removed it from the register, its WAL file and the copy.
    void plainPasswordsLeaveNoTraceInTheRegisterOrItsCopy() {
        makeStartedRegister();
        const QByteArray secret("Plain-Secret-4711");
        withDb([&](Database& db) {
            db.exec(QStringLiteral("UPDATE UserAdm SET PassWrd = ?"),
                    {QString::fromLatin1(secret)});
            SafetyCopy::refresh(db, *folder_); // the copy of the last start holds it too
        });
        QVERIFY(bytes(folder_->safetyCopy()).contains(secret));
        const QStringList files{folder_->database(), folder_->database() + QStringLiteral("-wal"),
                                folder_->safetyCopy()};
        // Looked at while the program waits for the login: the register is open and in use.
        dialogs_.steps.push_back([&](QDialog& d) {
            for (const QString& file : files)
                QVERIFY2(!bytes(file).contains(secret), qPrintable(file));
            click(d, "CancelBtn");
        });
        Startup s(*folder_, prompter_, dialogs_, clock_);
        QCOMPARE(s.run(), Startup::Outcome::Exit);
        QCOMPARE(dialogs_.shown, QStringList{QStringLiteral("TLoginFrm")});
    }

    // A register of the oldest layout is upgraded at the start, before the safety copy is taken.
    // The vessel name comes from the historical register, and a copy of the register before the
    // upgrade is kept.
    void anOlderRegisterIsUpgradedBeforeTheSafetyCopyIsTaken() {
        {
            auto db = test::HistoricalRegister::create(folder_->database(), 0);
            test::RegisterBuilder(*db).main(101, QStringLiteral("Main engine"));
            // By hand: a job of the oldest layout, with columns the builder no longer writes.
            db->exec(QStringLiteral(
                "INSERT INTO Jobber (CompNr, UNDERCOMPN, Jobbordre, Department, HListGTID) VALUES "
                "(101, '101', 'Change oil\nDrain the sump', ' m ', 0)"));
        }
        // The oldest layout has no IMO number yet: the vessel dialog asks for it.
        dialogs_.steps.push_back([](QDialog& d) {
            edit(d, "Edit2")->setText(QStringLiteral("9387421"));
            click(d, "Button2");
        });
        Startup s(*folder_, prompter_, dialogs_, clock_);
        QCOMPARE(s.run(), Startup::Outcome::Run);
        // Said once, at this start.
        QCOMPARE(prompter_.texts(),
                 QStringList{QStringLiteral("The register was brought up to date. A copy of it "
                                            "as it was is kept as Tidewell.preupgrade_mdb.")});
        QCOMPARE(s.mainWindow()->vesselName(), QStringLiteral("MV Old Timer"));
        const auto* tree =
            s.mainWindow()->findChild<QTreeWidget*>(QStringLiteral("MaintenanceSysTreeView"));
        QVERIFY(tree);
        QVERIFY(!tree->findItems(QStringLiteral("101"), Qt::MatchContains | Qt::MatchRecursive)
                     .isEmpty());

        s.waitForSafetyCopy();
        // The safety copy matches the current schema. The second line of the old Jobbordre becomes
        // Jobbdescr, and ' m ' becomes department 2.
        auto copy = Database::openExisting(folder_->safetyCopy());
        QCOMPARE(Schema::compare(*copy), QStringList());
        QCOMPARE(copy->scalar(QStringLiteral("SELECT Jobbdescr || '/' || DepartmentId FROM "
                                             "Jobber"))
                     .toString(),
                 QStringLiteral("Drain the sump/2"));
        auto before = Database::openExisting(folder_->preUpgradeCopy());
        // The pre-upgrade copy still has the old layout, so it differs from the schema.
        QVERIFY(!Schema::compare(*before).isEmpty());
    }

    // The copier blocks until the promise is set, so the window is up and the register takes
    // changes before any copy exists.
    void theSafetyCopyIsTakenAfterTheStartAndClosingWaitsForItWithANote() {
        makeRegister(QStringLiteral("MV Demo"), QStringLiteral("1"));
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        Startup s(*folder_, prompter_, dialogs_, clock_);
        // Installed before run so the start's copy goes through this blocked copier; the copy
        // itself is still made by BackgroundUpkeep::copyRegister.
        s.setSafetyCopier([released](const QString& source, const QString& target) {
            released.wait();
            BackgroundUpkeep::copyRegister(source, target);
        });
        QCOMPARE(s.run(), Startup::Outcome::Run);
        // The window is there and the register takes changes while the copy is not yet made.
        QVERIFY(!QFile::exists(folder_->safetyCopy()));
        test::RegisterBuilder(*s.database()).main(101, QStringLiteral("Main engine"));
        QString noted;
        // Runs once waitForSafetyCopy processes events: it records the label of the visible
        // SafetyCopyNote, then releases the copier.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* note = qobject_cast<QProgressDialog*>(w);
                if (note && note->objectName() == QLatin1String("SafetyCopyNote") &&
                    note->isVisible())
                    noted = note->labelText();
            }
            release.set_value();
        });
        s.waitForSafetyCopy();
        QCOMPARE(noted, test::expected::savingSafetyCopy);
        auto copy = Database::openExisting(folder_->safetyCopy());
        // The copy holds the main component added after the start, so it reflects the register as
        // it was when the copy was made.
        QCOMPARE(copy->scalar(QStringLiteral("SELECT Navnet FROM HovedComp")).toString(),
                 QStringLiteral("Main engine"));
        QVERIFY(prompter_.asked.empty());
    }

    void aFailedSafetyCopyKeepsThePreviousOneAndIsToldOnce() {
        makeStartedRegister();
        const QByteArray previous = bytes(folder_->safetyCopy());
        QVERIFY(!previous.isEmpty());
        Startup s(*folder_, prompter_, dialogs_, clock_);
        // Every copy attempt throws, as a failing disk would.
        s.setSafetyCopier([](const QString&, const QString&) {
            throw DbError(QStringLiteral("disk I/O error"), {});
        });
        QCOMPARE(s.run(), Startup::Outcome::Run);
        // The copy runs in the background, so QTRY_COMPARE polls until the error box has come.
        QTRY_COMPARE(prompter_.texts(),
                     QStringList{QStringLiteral("The safety copy could not be saved (disk I/O "
                                                "error). The previous safety copy was kept.")});
        QCOMPARE(prompter_.asked[0].caption, QStringLiteral("Error"));
        s.waitForSafetyCopy();
        // Waiting for the copy adds no second box, and the previous copy keeps its bytes.
        QCOMPARE(prompter_.asked.size(), size_t(1));
        QCOMPARE(bytes(folder_->safetyCopy()), previous);
    }

    void aFailedUpgradeStepIsShownOnceAndTheProgramStillStarts() {
        {
            // The pre-created rebuild table makes one upgrade step fail with "already exists".
            auto db = test::HistoricalRegister::create(folder_->database(), 2);
            // Leaves the counter numbers unconverted this time.
            db->exec(QStringLiteral("CREATE TABLE tw_rebuild_Gangtimer (x)"));
        }
        dialogs_.steps.push_back([](QDialog& d) {
            edit(d, "Edit2")->setText(QStringLiteral("9387421"));
            click(d, "Button2");
        });
        Startup s(*folder_, prompter_, dialogs_, clock_);
        QCOMPARE(s.run(), Startup::Outcome::Run);
        // The failed step is shown once, with caption "Info", and the start still runs.
        QCOMPARE(prompter_.texts(), QStringList{QStringLiteral(
                                        "Error: table \"tw_rebuild_Gangtimer\" already exists")});
        QCOMPARE(prompter_.asked[0].caption, QStringLiteral("Info"));
        s.waitForSafetyCopy();
        auto copy = Database::openExisting(folder_->safetyCopy());
        // The copy has the Departments table, so the upgrade went on after the failed step.
        QVERIFY(copy->hasTable(QStringLiteral("Departments")));
    }

    void exitAsksBeforeClosing() {
        makeRegister(QStringLiteral("MV Demo"), QStringLiteral("1"));
        Startup s(*folder_, prompter_, dialogs_, clock_);
        QCOMPARE(s.run(), Startup::Outcome::Run);
        s.mainWindow()->show();
        // Answers are used in order: No to the first exit click, Yes to the second.
        prompter_.answers = {Prompter::Answer::No, Prompter::Answer::Yes};
        s.mainWindow()->findChild<QPushButton*>(QStringLiteral("ExitBtn"))->click();
        // After No the window stays open; after Yes it is hidden, and the same question was asked
        // both times.
        QVERIFY(s.mainWindow()->isVisible());
        s.mainWindow()->findChild<QPushButton*>(QStringLiteral("ExitBtn"))->click();
        QVERIFY(!s.mainWindow()->isVisible());
        QCOMPARE(prompter_.texts(),
                 (QStringList{QStringLiteral("Are you sure you want to close the application?"),
                              QStringLiteral("Are you sure you want to close the application?")}));
    }
};

// Supplies main() for this test case.
TIDEWELL_UI_TEST_MAIN(StartupTest)
#include "StartupTest.moc"
