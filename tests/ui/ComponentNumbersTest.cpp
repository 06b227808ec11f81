// Component numbers through the dialogs: the main number of jobs and history rows, deletes that
// stay on their own component, the certificate rule, and numbers typed with blanks, leading
// zeros or a foreign parent.
#include "DialogControls.h"
#include "UiFixture.h"
#include "UiTestMain.h"
#include "core/common/AppLocale.h"
#include "core/search/JobSearch.h"

#include <QPlainTextEdit>
#include <QtTest>

using namespace tidewell;
using test::click;
using test::edit;
using test::MainWindowFixture;
using test::memo;

namespace {

/// Adds a monthly date job on the selected component through the job editor; records whether
/// the editor offered the certificate data.
void addJob(MainWindowFixture& f, const QString& name, bool* certificate = nullptr) {
    // The step is queued before `runCommand` so that it is in place when the command opens the job
    // editor.
    f.dialogs.steps.push_back([name, certificate](QDialog& d) {
        // `certificate` may be null when the caller does not care. The button's state is read
        // before anything is typed into the editor.
        if (certificate)
            *certificate =
                d.findChild<QPushButton*>(QStringLiteral("btnCertificateInfo"))->isEnabled();
        edit(d, "JobNameEdt")->setText(name);
        edit(d, "IntervalDateEdt")->setText(QStringLiteral("1"));
        click(d, "btnOK");
    });
    f.window->runCommand(CommandId::AddJob);
}

// Treats the largest ID in Jobber as the job just added. This holds only while each new job gets
// an ID above every earlier one.
qint64 lastJob(Database& db) {
    return db.scalar(QStringLiteral("SELECT max(ID) FROM Jobber")).toLongLong();
}

// Runs a query with one `?` bound to `id` and returns its single value.
QVariant value(Database& db, const QString& sql, qint64 id) {
    return db.scalar(sql, {id});
}

} // namespace

class ComponentNumbersTest : public QObject {
    Q_OBJECT

private slots:
    // Fixes the locale once for all tests, so number parsing and formatting do not depend on the
    // machine.
    void initTestCase() { AppLocale::set(QLocale(QLocale::NorwegianBokmal, QLocale::Norway)); }

    // The rows cover one- to four-digit mains, 112, and 2147483647, the largest signed 32-bit
    // value. Each row is named after its number.
    void mainNumberOfJobsAndHistory_data() {
        QTest::addColumn<qint64>("main");
        for (qint64 n : {7LL, 100LL, 1001LL, 1120LL, 112LL, 2147483647LL})
            QTest::newRow(QByteArray::number(n).constData()) << n;
    }

    // For a main N, the job goes on sub "N.01" and must store N as `CompNr`. The certificate
    // button must be enabled only for 112; with 1120 it stays disabled, even though "1120" begins
    // with "112".
    void mainNumberOfJobsAndHistory() {
        QFETCH(qint64, main);
        MainWindowFixture f;
        const QString sub = QString::number(main) + QStringLiteral(".01");
        f.build().main(main, QStringLiteral("Main")).sub(sub, QStringLiteral("Sub"));
        f.open();
        QVERIFY(f.select(sub));
        bool certificate = false;
        addJob(f, QStringLiteral("Inspect"), &certificate);
        QCOMPARE(certificate, main == 112);
        const qint64 job = lastJob(*f.db);
        QCOMPARE(value(*f.db, QStringLiteral("SELECT CompNr FROM Jobber WHERE ID = ?"), job)
                     .toLongLong(),
                 main);

        // Signed out a month early (confirmed), the history row names the same main component.
        f.prompter.answers = {Prompter::Answer::Yes};
        f.dialogs.steps.push_back([](QDialog& d) {
            edit(d, "Edit1")->setText(QStringLiteral("KA"));
            memo(d, "Memo1")->setPlainText(QStringLiteral("Done"));
            click(d, "Button1");
        });
        f.window->runCommand(CommandId::SignOutJob);
        // `IsLogItem = 0` picks the sign-out row itself, so the check reads the component stored
        // with the completed job.
        QCOMPARE(value(*f.db,
                       QStringLiteral("SELECT CompNr FROM Historikk WHERE JobbID = ? AND "
                                      "IsLogItem = 0"),
                       job)
                     .toLongLong(),
                 main);
    }

    // "100" is a prefix of "1001". Deleting main 100 must mark only its own job, leaving 1001's
    // job, its history row and its place in the expired-job search untouched. Deleting 1001
    // afterwards must then remove that job too.
    void deletingAMainComponentKeepsToItsOwnJobs() {
        MainWindowFixture f;
        f.build()
            .main(100, QStringLiteral("Hundred"))
            .sub(QStringLiteral("100.01"), QStringLiteral("Sub"))
            .main(1001, QStringLiteral("Thousand and one"))
            .sub(QStringLiteral("1001.01"), QStringLiteral("Sub"));
        f.open();
        QVERIFY(f.select(QStringLiteral("100.01")));
        addJob(f, QStringLiteral("Job of 100"));
        const qint64 job100 = lastJob(*f.db);
        QVERIFY(f.select(QStringLiteral("1001.01")));
        addJob(f, QStringLiteral("Job of 1001"));
        const qint64 job1001 = lastJob(*f.db);
        // A history row on 1001's job lets the test check that deleting 100 marks no history as
        // deleted.
        f.build().history(QStringLiteral("1001.01"), QDate(), QString(), QStringLiteral("KA"),
                          job1001);

        const auto deleted = [&f](qint64 id) {
            return value(*f.db, QStringLiteral("SELECT IsDeleted FROM Jobber WHERE ID = ?"), id)
                .toInt();
        };
        // Collects the IDs returned by the expired-job search with the options shown. Deleted jobs
        // are expected to drop out of this list.
        const auto expired = [&f] {
            QList<qint64> ids;
            for (const FoundJob& j :
                 findExpiredJobs(*f.db, {false, QDate(2030, 1, 1), {}}, {}, f.clock.today()))
                ids << j.id;
            return ids;
        };
        QVERIFY(f.select(QStringLiteral("100")));
        f.prompter.answers = {Prompter::Answer::Yes};
        f.window->runCommand(CommandId::DeleteComponent);
        QCOMPARE(deleted(job100), 1);
        QCOMPARE(deleted(job1001), 0);
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT count(*) FROM Historikk WHERE IsDeleted = 1"))
                     .toInt(),
                 0);
        QCOMPARE(expired(), QList<qint64>{job1001});

        QVERIFY(f.select(QStringLiteral("1001")));
        f.prompter.answers = {Prompter::Answer::Yes};
        f.window->runCommand(CommandId::DeleteComponent);
        QCOMPARE(deleted(job1001), 1);
        QCOMPARE(expired(), QList<qint64>{});
    }

    // "101.01" and "101.01 B" are siblings. Selecting B must report the full number with its
    // blank, show only B's job, and store that full number on a new job.
    void aNumberWithABlankIsItsOwnComponent() {
        MainWindowFixture f;
        f.build()
            .main(101, QStringLiteral("Main engine"))
            .sub(QStringLiteral("101.01"), QStringLiteral("Turbo"))
            .sub(QStringLiteral("101.01 B"), QStringLiteral("Turbo B"));
        f.build()
            .dateJob(QStringLiteral("101.01"), QStringLiteral("Of A"), QDate(2027, 1, 1))
            .dateJob(QStringLiteral("101.01 B"), QStringLiteral("Of B"), QDate(2027, 1, 1));
        f.open();
        QVERIFY(f.select(QStringLiteral("101.01 B")));
        QCOMPARE(f.model().GetSelectedComponentNumber(), QStringLiteral("101.01 B"));
        RowGrid* jobs = f.grid("JobsAdvStringGrid");
        QCOMPARE(jobs->rowCount(), 1);
        QCOMPARE(jobs->text(0, 1), QStringLiteral("Of B"));
        addJob(f, QStringLiteral("New on B"));
        QCOMPARE(value(*f.db, QStringLiteral("SELECT UNDERCOMPN FROM Jobber WHERE ID = ?"),
                       lastJob(*f.db))
                     .toString(),
                 QStringLiteral("101.01 B"));
    }

    void mainNumbersAreKeptInTheirPlainForm_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("leading zeros") << "007";
        QTest::newRow("plus sign") << "+7";
    }

    // Both "007" and "+7" must be stored and shown as plain "7". After the tree is reloaded, the
    // job is still found under 7, and both `UNDERCOMPN` and `CompNr` read "7". The unfiltered
    // query expects this to be the only job in the table.
    void mainNumbersAreKeptInTheirPlainForm() {
        QFETCH(QString, typed);
        MainWindowFixture f;
        f.open();
        f.dialogs.steps.push_back([typed](QDialog& d) {
            edit(d, "edtCompNr")->setText(typed);
            edit(d, "edtCompName")->setText(QStringLiteral("Seven"));
            click(d, "btnAdd");
        });
        f.window->runCommand(CommandId::AddMainComponent);
        QCOMPARE(f.tree()->topLevelItem(0)->text(0), QStringLiteral("7  Seven"));
        QCOMPARE(f.model().GetSelectedComponentNumber(), QStringLiteral("7"));
        addJob(f, QStringLiteral("Check"));

        // After a restart the job is still on its component.
        f.model().LoadComponentTree();
        QVERIFY(f.select(QStringLiteral("7")));
        QCOMPARE(f.grid("JobsAdvStringGrid")->text(0, 1), QStringLiteral("Check"));
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT UNDERCOMPN || '/' || CompNr FROM Jobber"))
                     .toString(),
                 QStringLiteral("7/7"));
    }
};

// Expands to the test program's `main` for this test class.
TIDEWELL_UI_TEST_MAIN(ComponentNumbersTest)
#include "ComponentNumbersTest.moc"
