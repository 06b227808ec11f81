/*
 * Drives the backup, restore and send-data commands of the main window end to end through
 * MainWindowFixture. Dialogs are answered by steps queued on f.dialogs, and message boxes are
 * recorded and answered by f.prompter. Each test builds a register, queues a step before the
 * runCommand that shows its dialog, lets that step act on the dialog, and then checks the recorded
 * prompt texts, the files on disk and the register afterwards. Send tests talk to a local
 * test::FtpServer, plain or over TLS, and sendAndWait keeps the event loop running until a send
 * reports that it has finished.
 */
#include "ExpectedTexts.h"
#include "FileBytes.h"
#include "FtpServer.h"
#include "HistoricalRegister.h"
#include "UiFixture.h"
#include "UiTestMain.h"
#include "archive/TBackupFile.h"
#include "core/backup/RegisterBackup.h"
#include "core/backup/RegisterRestore.h"
#include "core/common/AppLocale.h"
#include "core/db/MetaStore.h"
#include "core/db/Schema.h"
#include "ui/backup/TBackupDirSelectFrm.h"
#include "ui/backup/TRestoreBckFrm.h"
#include "ui/backup/TSendDataFrm.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTimer>
#include <QtTest>

using namespace tidewell;
using test::MainWindowFixture;

namespace {

// Finds the button among the dialog's children by its object name and clicks it, so the dialog's
// own handler runs as if the user had pressed it.
void click(QDialog& dialog, const char* button) {
    dialog.findChild<QPushButton*>(QLatin1String(button))->click();
}

// Collects the column-0 text of each top-level item in order; the tests use it to read what the
// component tree shows after a command.
QStringList topCaptions(QTreeWidget* tree) {
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << tree->topLevelItem(i)->text(0);
    return out;
}

/// Presses "Send" and waits, with the event loop running, until the send has ended.
void sendAndWait(TSendDataFrm& form) {
    // The loop ends on sendFinished or when the 120-second timer fires, whichever comes first.
    QEventLoop loop;
    QObject::connect(&form, &TSendDataFrm::sendFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit); // a hung send fails the test
    form.sendClick();
    // A send can end inside sendClick, for example on refused input, and emit sendFinished before
    // the loop runs, so quit would be lost; checking isSending avoids then waiting out the whole
    // timer.
    if (form.isSending())
        loop.exec();
}

} // namespace

// QtTest runs the private slots in declaration order. Each test makes its own MainWindowFixture,
// so registers, dialogs and prompts do not carry over between tests. The test-mode paths and the
// locale set in initTestCase hold for all of them.
class BackupTest : public QObject {
    Q_OBJECT
private slots:
    // Test mode points QStandardPaths at test locations so real user paths are left alone; the
    // locale fixes how AppLocale formats dates, which expected texts such as the restore question
    // rely on.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        AppLocale::set(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    }

    // For each command, a user whose rights lack the case's right is refused with the refusal text
    // and sees no dialog. A user holding only that right gets the named dialog, with no prompt.
    void commandsAreGuardedByTheirRights() {
        struct Case {
            CommandId command;
            int right;
            const char* dialog;
        };
        for (const Case& c : {Case{CommandId::CreateBackup, 8, "TBackupDirSelectFrm"},
                              Case{CommandId::RestoreBackup, 13, "TRestoreBckFrm"},
                              Case{CommandId::SendData, 9, "TSendDataFrm"}}) {
            MainWindowFixture f;
            const qint64 clerk = f.addUser(QStringLiteral("Clerk"), {1, 2, 3});
            const qint64 holder = f.addUser(QStringLiteral("Holder"), {c.right});
            f.open(clerk);
            // The button stays enabled and the command stays available for a user without the
            // right, so refusal happens only when the command runs.
            QVERIFY(f.window->findChild<QPushButton*>(QStringLiteral("BackupBtn"))->isEnabled());
            QVERIFY(f.window->isCommandAvailable(c.command));
            f.window->runCommand(c.command);
            QCOMPARE(f.prompter.texts(), QStringList{test::expected::refusal});
            QVERIFY(f.dialogs.shown.isEmpty());

            // Cleared so the holder's run is checked against an empty prompt list.
            f.prompter.asked.clear();
            f.open(holder);
            // The step rejects at once; the only thing checked is that the dialog was shown, under
            // its class name.
            f.dialogs.steps.push_back([](QDialog& d) { d.reject(); });
            f.window->runCommand(c.command);
            QCOMPARE(f.dialogs.shown, QStringList{QLatin1String(c.dialog)});
            QCOMPARE(f.prompter.texts(), QStringList());
        }
    }

    // One dialog, two presses of OK: the root folder is refused with a message and the dialog
    // stays open, then a temporary folder is accepted and the backup is written there.
    void createBackupRefusesAnInvalidFolderAndArchivesTheRegister() {
        MainWindowFixture f;
        f.build().main(101, QStringLiteral("Main engine"));
        f.open();
        QTemporaryDir target;
        f.dialogs.steps.push_back([&](QDialog& d) {
            auto& folders = static_cast<TBackupDirSelectFrm&>(d);
            folders.setSelectedPath(QStringLiteral("/"));
            click(d, "btnOK");
            QVERIFY(d.isVisible()); // stays open
            folders.setSelectedPath(target.path());
            click(d, "btnOK");
        });
        f.window->runCommand(CommandId::CreateBackup);
        const QString name = QStringLiteral("MV Test_13-12-2026_Tidewell.bak");
        QCOMPARE(f.prompter.texts(),
                 (QStringList{QStringLiteral("You have selected the invalid path \"/\". Please "
                                             "select a different path."),
                              QStringLiteral("Backup done. No problems found. The file ") + name +
                                  QStringLiteral(" was placed under \"") + target.path() +
                                  QStringLiteral("/\".")}));
        // The archive is unpacked into a fresh folder and the copied register opened, which shows
        // the backup holds the component built above and not just a file.
        const QString archive = QDir(target.path()).filePath(name);
        QTemporaryDir unpacked;
        archive::TBackupFile reader;
        QVERIFY(reader.Restore(QFile::encodeName(archive).toStdString(),
                               QFile::encodeName(unpacked.path() + "/").toStdString()));
        auto copy = Database::openExisting(QDir(unpacked.path()).filePath("tidewell.mdb"));
        QCOMPARE(copy->scalar("SELECT Navnet FROM HovedComp WHERE CompNr = 101").toString(),
                 QStringLiteral("Main engine"));
    }

    // A backup of a historical register is restored over the current one, after a truncated copy
    // of it has first failed without harm.
    void restoreOfAnOlderArchiveUpgradesAndRebuildsTheTree() {
        MainWindowFixture f;
        f.build().main(101, QStringLiteral("Main engine"));
        f.open();
        QTemporaryDir source;
        const QString oldRegister = QDir(source.path()).filePath("Tidewell.mdb");
        {
            // The inner scope ends the old register's handle before it is archived.
            auto old = test::HistoricalRegister::create(oldRegister, 0);
            test::RegisterBuilder(*old).main(301, QStringLiteral("Old boiler"));
        }
        const QString archive = QDir(source.path()).filePath("MV Old Timer_1-2-2012_Tidewell.bak");
        QCOMPARE(RegisterBackup::run(oldRegister, archive).outcome, BackupOutcome::Done);
        // A second archive is cut to half its size so it cannot be read; the folder now holds two
        // .bak files.
        QFile::copy(archive, QDir(source.path()).filePath("broken_Tidewell.bak"));
        QFile broken(QDir(source.path()).filePath("broken_Tidewell.bak"));
        QVERIFY(broken.resize(broken.size() / 2));

        f.dialogs.steps.push_back([&](QDialog& d) {
            auto& form = static_cast<TRestoreBckFrm&>(d);
            form.setDirectory(source.path());
            auto* files = d.findChild<QListWidget*>(QStringLiteral("FileListBox1"));
            QCOMPARE(files->count(), 2);
            // Pressing OK with no file chosen gives the not-a-backup message, and the step goes on
            // to choose a file in the same dialog.
            click(d, "btnOK"); // nothing chosen
            QVERIFY(form.selectFile(QStringLiteral("broken_Tidewell.bak")));
            click(d, "btnOK");
        });
        f.window->runCommand(CommandId::RestoreBackup);
        // Only two prompts appear, so no replace question is asked for an archive that cannot be
        // read. The tree still shows the current register's single component.
        QCOMPARE(f.prompter.texts().size(), 2);
        QCOMPARE(f.prompter.texts().value(0), test::expected::notABackup);
        // The advice, then what was wrong with the archive.
        QVERIFY(f.prompter.texts().value(1).startsWith(test::expected::couldNotRestore +
                                                       QStringLiteral("\n\nCannot read archive")));
        QCOMPARE(topCaptions(f.tree()).size(), 1);
        QVERIFY(topCaptions(f.tree()).first().contains(QStringLiteral("Main engine")));

        f.prompter.asked.clear();
        // Yes answers the replace question, which is the first prompt; the second prompt is the
        // success text.
        f.prompter.answers = {Prompter::Answer::Yes};
        f.dialogs.steps.push_back([&](QDialog& d) {
            auto& form = static_cast<TRestoreBckFrm&>(d);
            form.setDirectory(source.path());
            QVERIFY(form.selectFile(QStringLiteral("MV Old Timer_1-2-2012_Tidewell.bak")));
            click(d, "btnOK");
        });
        f.window->runCommand(CommandId::RestoreBackup);
        QCOMPARE(f.prompter.texts().value(1), QStringLiteral("Restore done."));
        QVERIFY(!f.prompter.texts().contains(QStringLiteral(
            "Could not updates tables, please restart program to apply changes (you should run "
            "program as administrator).")));
        // The register now is the restored one, at the current schema, and the tree shows it.
        QCOMPARE(Schema::compare(*f.db), QStringList());
        QCOMPARE(f.db->scalar("SELECT count(*) FROM HovedComp").toInt(), 1);
        QVERIFY(topCaptions(f.tree()).first().contains(QStringLiteral("Old boiler")));
        QCOMPARE(f.window->vesselName(), QStringLiteral("MV Old Timer"));
        // The register that was replaced is kept in the register folder under the prerestore name.
        QVERIFY(QFileInfo::exists(QDir(f.dir.path()).filePath("Tidewell.prerestore_mdb")));
    }

    // A No to the replace question leaves the register byte for byte as it was and keeps the
    // dialog open. A Yes replaces the register, and the next restore dialog opens in the folder
    // last used.
    void restoreAsksBeforeItReplacesAndNoChangesNothing() {
        MainWindowFixture f;
        f.build().main(101, QStringLiteral("Main engine"));
        f.open();
        QTemporaryDir settingsDir;
        // Settings go to a temporary file so the remembered restore folder starts empty and stays
        // out of real settings.
        f.window->context().userSettingsFile = QDir(settingsDir.path()).filePath("user.ini");
        QTemporaryDir source;
        const QString other = QDir(source.path()).filePath("Tidewell.mdb");
        {
            auto db = Database::createNew(other);
            MetaStore(*db).saveVesselIdentity({QStringLiteral("MV Sister"), QStringLiteral("7")});
            test::RegisterBuilder(*db).main(202, QStringLiteral("Sister engine"));
        }
        const QString archive = QDir(source.path()).filePath("MV Sister_3-4-2026_Tidewell.bak");
        QCOMPARE(RegisterBackup::run(other, archive).outcome, BackupOutcome::Done);
        // A TRUNCATE checkpoint moves the write-ahead log into the main database file, so the byte
        // snapshot below covers the whole register.
        f.db->exec("PRAGMA wal_checkpoint(TRUNCATE)");
        const QByteArray before = test::fileBytes(f.db->path());
        // The question names the archive's vessel and today's date in the locale's format, and
        // where the current register will be kept.
        const QString question =
            QStringLiteral("Replace the register with the backup of MV Sister, %1? The register "
                           "as it is now is kept as Tidewell.prerestore_mdb.")
                .arg(AppLocale::dateToText(QDate::currentDate()));

        // No: the dialog stays open and nothing is replaced; Enter in the folder list opens a
        // folder and never presses OK.
        f.prompter.answers = {Prompter::Answer::No};
        f.dialogs.steps.push_back([&](QDialog& d) {
            auto& form = static_cast<TRestoreBckFrm&>(d);
            // With no folder remembered yet, the dialog starts at the home folder.
            QCOMPARE(form.directory(), QDir::homePath()); // nothing used yet
            // Starting in the parent folder means the source folder has to be entered through the
            // folder list.
            form.setDirectory(QFileInfo(source.path()).path());
            auto* folders = d.findChild<QListWidget*>(QStringLiteral("DirectoryListBox1"));
            const QList<QListWidgetItem*> sourceItem =
                folders->findItems(QFileInfo(source.path()).fileName(), Qt::MatchExactly);
            QCOMPARE(sourceItem.size(), 1);
            folders->setCurrentItem(sourceItem.first());
            // Return on a folder item enters that folder; the empty prompt list afterwards shows
            // OK was not pressed.
            QTest::keyClick(folders, Qt::Key_Return);
            QCOMPARE(form.directory(), source.path());
            QVERIFY(f.prompter.asked.empty());
            QVERIFY(form.selectFile(QFileInfo(archive).fileName()));
            click(d, "btnOK");
            QCOMPARE(f.prompter.texts(), QStringList{question});
            // The question defaults to No, so pressing Enter on it cannot replace the register.
            QCOMPARE(f.prompter.asked.back().buttons, Prompter::Buttons::YesNoDefaultNo);
            QVERIFY(d.isVisible());
            click(d, "btnCancel");
        });
        f.window->runCommand(CommandId::RestoreBackup);
        // Nothing changed: the register has the same bytes and no prerestore copy was made.
        QCOMPARE(test::fileBytes(f.db->path()), before);
        QVERIFY(!QFileInfo::exists(QDir(f.dir.path()).filePath("Tidewell.prerestore_mdb")));

        // Yes: the register is replaced, and the next restore starts where this one was.
        f.prompter.asked.clear();
        f.prompter.answers = {Prompter::Answer::Yes};
        f.dialogs.steps.push_back([&](QDialog& d) {
            auto& form = static_cast<TRestoreBckFrm&>(d);
            form.setDirectory(source.path());
            QVERIFY(form.selectFile(QFileInfo(archive).fileName()));
            click(d, "btnOK");
        });
        f.window->runCommand(CommandId::RestoreBackup);
        QCOMPARE(f.prompter.texts(), (QStringList{question, QStringLiteral("Restore done.")}));
        QVERIFY(topCaptions(f.tree()).first().contains(QStringLiteral("Sister engine")));
        // The third run only checks that the dialog starts in the folder of the last restore, then
        // rejects.
        f.dialogs.steps.push_back([&](QDialog& d) {
            QCOMPARE(static_cast<TRestoreBckFrm&>(d).directory(), source.path());
            d.reject();
        });
        f.window->runCommand(CommandId::RestoreBackup);
    }

    // The first press has no password, so the send ends at once, focus moves to the password field
    // and Send stays enabled. The second press, with passive mode on, uploads and logs each stage,
    // and afterwards Send is disabled.
    void sendDataUploadsTheRegisterAndRemembersServerAndOptions() {
        test::FtpServer server;
        QVERIFY2(server.running(), server.error.constData());
        MainWindowFixture f;
        f.build().main(101, QStringLiteral("Main engine"));
        f.open();
        QTemporaryDir settingsDir;
        f.window->context().userSettingsFile = QDir(settingsDir.path()).filePath("user.ini");

        f.dialogs.steps.push_back([&](QDialog& d) {
            auto& form = static_cast<TSendDataFrm&>(d);
            QCOMPARE(d.findChild<QLineEdit*>("UsernameEdt")->text(), QStringLiteral("MV Test"));
            d.findChild<QLineEdit*>("Edit3")->setText(server.address());
            sendAndWait(form); // no password
            QCOMPARE(d.focusWidget(), d.findChild<QLineEdit*>("Edit2"));
            QVERIFY(d.findChild<QPushButton*>("Button1")->isEnabled());
            d.findChild<QLineEdit*>("Edit2")->setText(QStringLiteral("secret"));
            d.findChild<QCheckBox*>("PassiveModeChk")->setChecked(true);
            sendAndWait(form);
            QCOMPARE(form.logLines(),
                     (QStringList{"Creating package please wait..", "Package done.",
                                  form.logLines().value(2),
                                  "Please wait.. Trying to connect to server..", "Connection OK",
                                  "Trying to send file to server, please wait..",
                                  "Data sent to server was OK."}));
            QVERIFY(!d.findChild<QPushButton*>("Button1")->isEnabled());
            click(d, "Button2");
        });
        f.window->runCommand(CommandId::SendData);
        // The only prompt in the whole run is the missing-input message from the first press; the
        // successful send asks nothing.
        QCOMPARE(f.prompter.texts(), QStringList{test::expected::missingSendInput});
        QVERIFY(QFileInfo(server.file("Tidewell.bak")).size() > 0);
        // The server address is remembered in the register's meta store.
        QCOMPARE(MetaStore(*f.db).serverIp(), server.address());
        // No local package file is left in the register folder after the send.
        QVERIFY(
            !QFileInfo::exists(QDir(f.dir.path()).filePath("13-12-2026_senddata_Tidewell.bak")));

        // The next send starts from what was remembered; a wrong password is told and logged.
        f.dialogs.steps.push_back([&](QDialog& d) {
            auto& form = static_cast<TSendDataFrm&>(d);
            // Server and passive mode come back as saved; encryption stays off because it was
            // never chosen.
            QCOMPARE(d.findChild<QLineEdit*>("Edit3")->text(), server.address());
            QVERIFY(d.findChild<QCheckBox*>("PassiveModeChk")->isChecked());
            QVERIFY(!d.findChild<QCheckBox*>("EncryptChk")->isChecked());
            d.findChild<QLineEdit*>("Edit2")->setText(QStringLiteral("wrong"));
            sendAndWait(form);
            QCOMPARE(form.logLines().value(4), QStringLiteral("Error connecting to server!"));
            QVERIFY(d.findChild<QPushButton*>("Button1")->isEnabled());
            click(d, "Button2");
        });
        f.prompter.asked.clear();
        f.window->runCommand(CommandId::SendData);
        QCOMPARE(f.prompter.texts().size(), 1);
        QVERIFY(f.prompter.texts().first().startsWith(
            QStringLiteral("Error connecing to server! The error is: \"")));
        // The error prompt must not repeat the password that was typed.
        QVERIFY(!f.prompter.texts().first().contains(QStringLiteral("wrong")));
    }

    // Choosing encryption forces the passive box on, disables it and shows a note. The upload then
    // replaces a file already on the server with a readable archive.
    void encryptionSendsPassiveAndTheDialogSaysSo() {
        test::TestCertificate certificate;
        QVERIFY(certificate.made);
        test::FtpServer::Tls tls{certificate.cert, certificate.key};
        test::FtpServer server(&tls);
        QVERIFY2(server.running(), server.error.constData());
        // The server already holds a file under the package's name; listing it as an archive
        // afterwards shows it was replaced by a real package.
        QVERIFY(test::writeBytes(server.file("Tidewell.bak"), "the last good package"));
        MainWindowFixture f;
        f.open();
        QTemporaryDir settingsDir;
        const QString settingsFile = QDir(settingsDir.path()).filePath("user.ini");
        f.window->context().userSettingsFile = settingsFile;
        // The certificate the office gave the ship, set up by hand: no control shows it.
        QSettings(settingsFile, QSettings::IniFormat)
            .setValue(QStringLiteral("SendData/CaFile"), certificate.cert);
        f.dialogs.steps.push_back([&](QDialog& d) {
            auto& form = static_cast<TSendDataFrm&>(d);
            auto* passive = d.findChild<QCheckBox*>("PassiveModeChk");
            auto* note = d.findChild<QLabel*>("EncryptedPassiveLbl");
            // Before encryption is chosen, passive mode is off and can be changed, and the note is
            // hidden.
            QVERIFY(!passive->isChecked() && passive->isEnabled() && note->isHidden());
            d.findChild<QCheckBox*>("EncryptChk")->setChecked(true);
            QVERIFY(passive->isChecked() && !passive->isEnabled() && !note->isHidden());
            QCOMPARE(note->text(), TSendDataFrm::kEncryptedIsPassive);
            d.findChild<QLineEdit*>("Edit2")->setText(QStringLiteral("secret"));
            d.findChild<QLineEdit*>("Edit3")->setText(server.address());
            sendAndWait(form);
            QCOMPARE(form.logLines().value(6), QStringLiteral("Data sent to server was OK."));
            click(d, "Button2");
        });
        f.window->runCommand(CommandId::SendData);
        QCOMPARE(f.prompter.texts(), QStringList());
        archive::ArchiveListing listing;
        QVERIFY(archive::TBackupFile().List(
            QFile::encodeName(server.file("Tidewell.bak")).toStdString(), listing));
    }

    // While a send is running, Close asks kStopQuestion: No keeps both the dialog and the send,
    // and Yes stops the send and closes. Once a send has ended, Close asks nothing.
    void closingAsksAboutStoppingOnlyWhileASendRuns() {
        // A server that takes the connection and never answers: the send waits.
        QTcpServer silent;
        // Port 0 lets the system pick a free port, which serverPort reads back.
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        MainWindowFixture f;
        f.open();
        QTemporaryDir settingsDir;
        f.window->context().userSettingsFile = QDir(settingsDir.path()).filePath("user.ini");
        const QString package = QDir(f.dir.path()).filePath("13-12-2026_senddata_Tidewell.bak");
        f.dialogs.steps.push_back([&](QDialog& d) {
            auto& form = static_cast<TSendDataFrm&>(d);
            d.findChild<QLineEdit*>("Edit2")->setText(QStringLiteral("secret"));
            d.findChild<QLineEdit*>("Edit3")->setText(
                QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()));
            // sendClick is called directly instead of sendAndWait because the silent server never
            // lets the send finish; it must still be running when Close is pressed.
            form.sendClick();
            QVERIFY(form.isSending());
            // Each answer is queued just before its Close, so each stop question meets its own
            // answer.
            f.prompter.answers.push_back(Prompter::Answer::No);
            click(d, "Button2");
            QCOMPARE(f.prompter.texts(), QStringList{TSendDataFrm::kStopQuestion});
            QVERIFY(d.isVisible() && form.isSending());
            f.prompter.answers.push_back(Prompter::Answer::Yes);
            click(d, "Button2");
            QVERIFY(!d.isVisible() && !form.isSending());
        });
        f.window->runCommand(CommandId::SendData);
        // Two prompts: the stop question and one more raised by the stopped send.
        QCOMPARE(f.prompter.texts().size(), 2);
        QVERIFY(!QFileInfo::exists(package));

        // Once a send has ended, closing asks nothing; the failed send left no package.
        f.prompter.asked.clear();
        f.dialogs.steps.push_back([&](QDialog& d) {
            auto& form = static_cast<TSendDataFrm&>(d);
            d.findChild<QLineEdit*>("Edit2")->setText(QStringLiteral("secret"));
            d.findChild<QLineEdit*>("Edit3")->setText(
                QStringLiteral("127.0.0.1:%1").arg(test::FtpServer::closedPort()));
            sendAndWait(form);
            QVERIFY(!form.isSending());
            click(d, "Button2");
            QVERIFY(!d.isVisible());
        });
        f.window->runCommand(CommandId::SendData);
        // The only prompt is the connection error; Close added none.
        QCOMPARE(f.prompter.texts().size(), 1);
        QVERIFY(f.prompter.texts().first().startsWith(
            QStringLiteral("Error connecing to server! The error is: \"")));
        QVERIFY(!QFileInfo::exists(package));
    }
};

// The moc include that follows is needed because this .cpp declares a Q_OBJECT class.
TIDEWELL_UI_TEST_MAIN(BackupTest)
#include "BackupTest.moc"
