/*
 * Drives the job dialogs of the main window end to end and checks both what the dialogs show and
 * what lands in the database. Each test builds a small vessel with `vessel`, opens the window,
 * selects a component, queues one lambda per expected modal dialog on `f.dialogs.steps`, and then
 * runs a command that opens the first dialog. A step must be queued before the click or command
 * that opens its dialog, because that dialog runs its step while it is modal. Prompts go to
 * `f.prompter`, which records each message and replies from the `answers` queued ahead.
 */
#include "DialogControls.h"
#include "ExpectedTexts.h"
#include "UiFixture.h"
#include "UiTestMain.h"
#include "core/common/AppLocale.h"
#include "ui/common/FormHelpers.h"
#include "ui/jobs/TEditJobFrm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

using namespace tidewell;
using test::click;
using test::combo;
using test::edit;
using test::MainWindowFixture;

namespace {

/// 101 has a counter at 12000 that serves 101.01; 105 has none.
void vessel(MainWindowFixture& f) {
    // Each `set` applies to the item added just before it. So Filter costs 12.5, Seal costs 4, and
    // Gasket has no unit price; the spare-list test depends on that gap. Component 112 only exists
    // to be selected by the certificate test.
    f.build()
        .main(101, QStringLiteral("Main engine"))
        .sub(QStringLiteral("101.01"), QStringLiteral("Turbo"))
        .main(105, QStringLiteral("Deck crane"))
        .main(112, QStringLiteral("Certificates"))
        .counter(QStringLiteral("101"), 12000)
        .spare(QStringLiteral("101.01"), QStringLiteral("Filter"))
        .set(QStringLiteral("UnitPrice"), 12.5)
        .spare(QStringLiteral("101.01"), QStringLiteral("Gasket"))
        .spare(QStringLiteral("101.01"), QStringLiteral("Seal"))
        .set(QStringLiteral("UnitPrice"), 4);
}

// Splices the column name into the SQL text and passes only the id as a bound value, so `column`
// must be a literal column name. A NULL cell comes back as an empty QString, which is how a
// missing due date is checked.
QString jobColumn(Database& db, const char* column, qint64 id) {
    return db
        .scalar(QStringLiteral("SELECT %1 FROM Jobber WHERE ID = ?").arg(QLatin1String(column)),
                {id})
        .toString();
}

// Counts only rows with IsLogItem = 1: the change-log entries written when a job is edited.
// Ordinary history rows and postpone entries are not counted.
int logCount(Database& db) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM Historikk WHERE IsLogItem = 1")).toInt();
}

} // namespace

// Every slot builds its own fixture and database, so the tests do not depend on each other's
// order. The one shared step is the locale set in `initTestCase`.
class JobsTest : public QObject {
    Q_OBJECT

private slots:
    // Sets the locale once, before any fixture exists. Expected dates are written as
    // day.month.year, for example 28.02.2027, and assume this locale formats and parses the date
    // edits.
    void initTestCase() { AppLocale::set(QLocale(QLocale::NorwegianBokmal, QLocale::Norway)); }

    void dateOnlyComponentProposesTheFirstDueDate() {
        MainWindowFixture f;
        vessel(f);
        // 31 August is picked so that adding months has to clamp to a shorter month. Six months
        // gives 28.02.2027, while one year keeps the 31st and gives 31.08.2027.
        f.clock.set(QDateTime(QDate(2026, 8, 31), QTime(9, 0)));
        f.open();
        QVERIFY(f.select(QStringLiteral("105")));
        // Component 105 has no counter, so the dialog offers only a date job. Both job-kind radio
        // buttons are hidden, the date-only label shows, and the running-hours interval is
        // disabled.
        f.dialogs.steps.push_back([&f](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Add job"));
            QCOMPARE(d.findChild<QPushButton*>(QStringLiteral("btnOK"))->text(),
                     QStringLiteral("Add"));
            QVERIFY(d.findChild<QRadioButton*>(QStringLiteral("RadioButton1"))->isHidden());
            QVERIFY(d.findChild<QRadioButton*>(QStringLiteral("RadioButton2"))->isHidden());
            QVERIFY(!d.findChild<QLabel*>(QStringLiteral("DateOnlyLbl"))->isHidden());
            QVERIFY(!edit(d, "IntervalRunningHrsEdt")->isEnabled());
            edit(d, "JobNameEdt")->setText(QStringLiteral("Inspect wire"));
            edit(d, "IntervalDateEdt")->setText(QStringLiteral("6"));
            // The proposed due date follows the interval as it is typed, counted from the fixture
            // clock: 31.08.2026 plus 6 months gives 28.02.2027.
            QCOMPARE(edit(d, "ExpireDateEdt")->text(), QStringLiteral("28.02.2027"));
            combo(d, "DayMonthYearEdt")->setCurrentText(QStringLiteral("Years"));
            edit(d, "IntervalDateEdt")->setText(QStringLiteral("1"));
            QCOMPARE(edit(d, "ExpireDateEdt")->text(), QStringLiteral("31.08.2027"));
            combo(d, "cbxJobType")->setCurrentIndex(2); // Kla
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("lblJobTypeDescription"))->text(),
                     QStringLiteral("Class related job"));
            // A non-numeric interval is reported as soon as the text changes, before OK is
            // pressed. Restoring "1" afterwards lets the save go through.
            edit(d, "IntervalDateEdt")->setText(QStringLiteral("1x"));
            QCOMPARE(
                f.prompter.asked.back().text,
                QStringLiteral("The date interval that you have entered is not a valid number. "
                               "Please enter a valid number in the field."));
            edit(d, "IntervalDateEdt")->setText(QStringLiteral("1"));
            click(d, "btnOK");
        });
        // Blocks until the queued step has clicked OK. Everything after it checks the saved row,
        // and the dialog is already closed at that point.
        f.window->runCommand(CommandId::AddJob);
        const qint64 id = f.db->scalar(QStringLiteral("SELECT max(ID) FROM Jobber")).toLongLong();
        QCOMPARE(jobColumn(*f.db, "IsDateJob", id), QStringLiteral("1"));
        QCOMPARE(jobColumn(*f.db, "ForfDato", id), QStringLiteral("2027-08-31"));
        QCOMPARE(jobColumn(*f.db, "IntrvDato", id), QStringLiteral("1"));
        QCOMPARE(jobColumn(*f.db, "AarMnd", id), QStringLiteral("Years"));
        // HListGTID is 0 because component 105 has no counter serving it.
        QCOMPARE(jobColumn(*f.db, "HListGTID", id), QStringLiteral("0"));
        QCOMPARE(jobColumn(*f.db, "CompNr", id), QStringLiteral("105"));
        QCOMPARE(jobColumn(*f.db, "JobCreatedDate", id), QStringLiteral("2026-08-31"));
        // The job type chosen at combo index 2 is stored as JobTypeId 1, so the combo index is not
        // the stored id.
        QCOMPARE(jobColumn(*f.db, "JobTypeId", id), QStringLiteral("1"));
        // No department was chosen, so DepartmentId stays NULL rather than 0; `jobColumn` cannot
        // tell NULL from empty, which is why this check uses `IS NULL`.
        QVERIFY(f.db->scalar(QStringLiteral("SELECT DepartmentId IS NULL FROM Jobber WHERE ID = ?"),
                             {id})
                    .toBool());
        // After the add, the new job becomes the current row in the jobs grid.
        QCOMPARE(f.grid("JobsAdvStringGrid")->currentId(), id);
    }

    // Covers component 101.01, which is served by the counter of its parent 101, so the
    // running-hours job kind is preselected. It also covers the spare list being kept in the
    // dialog and written only when the job is saved.
    void runningHourJobWithAPendingSpareList() {
        MainWindowFixture f;
        vessel(f);
        f.open();
        QVERIFY(f.select(QStringLiteral("101.01")));
        f.dialogs.steps.push_back([&f](QDialog& d) {
            QVERIFY(d.findChild<QRadioButton*>(QStringLiteral("RadioButton2"))->isChecked());
            QCOMPARE(edit(d, "IntervalRunningHrsEdt")->text(), QStringLiteral("0"));
            // Both running-hour fields start at 0 and the date fields are disabled and empty,
            // because a running-hour job keeps no due date.
            QCOMPARE(edit(d, "ExpireRunningHoursEdt")->text(), QStringLiteral("0"));
            QVERIFY(!edit(d, "ExpireDateEdt")->isEnabled());
            QCOMPARE(edit(d, "ExpireDateEdt")->text(), QString());
            edit(d, "JobNameEdt")->setText(QStringLiteral("Change oil filter"));
            // The first OK fails because the running-hours interval is still 0, which the dialog
            // treats as missing.
            click(d, "btnOK");
            QCOMPARE(f.prompter.asked.back().text,
                     QStringLiteral(
                         "The job name and running hours interval field are required fields!"));
            edit(d, "IntervalRunningHrsEdt")->setText(QStringLiteral("500"));
            // The due point is the counter reading plus the interval: 12000 + 500 = 12500.
            QCOMPARE(edit(d, "ExpireRunningHoursEdt")->text(), QStringLiteral("12500"));

            // The spare list: a part without price is refused, a duplicate too.
            f.dialogs.steps.push_back([&f](QDialog& s) {
                QCOMPARE(s.windowTitle(), QStringLiteral("Add spare consumption"));
                // The price field is hidden, so the unit price must come from the spare register.
                QVERIFY(s.findChild<QLineEdit*>(QStringLiteral("edtPrice"))->isHidden());
                combo(s, "cbxSpareParts")->setCurrentIndex(1); // Gasket, no price
                click(s, "btnOK");
                QCOMPARE(f.prompter.asked.back().text,
                         QStringLiteral("Cannot add this spare part. Unit price on the spare is "
                                        "not set. Please set spare part "
                                        "price on the spare part tab in main window."));
                combo(s, "cbxSpareParts")->setCurrentIndex(0); // Filter
                edit(s, "edtUnitsToConsume")->setText(QStringLiteral("2"));
                click(s, "btnOK");
            });
            click(d, "btnAddSpare");
            // The second spare dialog tries Filter again. It is refused because Filter is already
            // in the list, and Seal is added instead.
            f.dialogs.steps.push_back([&f](QDialog& s) {
                combo(s, "cbxSpareParts")->setCurrentIndex(0);
                click(s, "btnOK");
                QCOMPARE(f.prompter.asked.back().text,
                         QStringLiteral("The spare part allready exist. Please edit to update the "
                                        "existing entry."));
                combo(s, "cbxSpareParts")->setCurrentIndex(2); // Seal
                click(s, "btnOK");
            });
            click(d, "btnAddSpare");
            auto* grid = d.findChild<DetailGrid*>(QStringLiteral("ConsumptionGrid"));
            QCOMPARE(grid->rowCount(), 2);
            // Row 1 is Seal. The answer Yes is queued before the delete button, because the delete
            // asks for confirmation first.
            grid->selectRow(1);
            f.prompter.answers = {Prompter::Answer::Yes};
            click(d, "btnDeleteSpare");
            QCOMPARE(f.prompter.asked.back().text,
                     QStringLiteral("Are you sure you want to delete this autoconsume spare?"));
            QCOMPARE(grid->rowCount(), 1);
            // JobSpareConsume is still empty: spare rows wait in the dialog until the job itself
            // is saved.
            QCOMPARE(f.db->scalar(QStringLiteral("SELECT count(*) FROM JobSpareConsume")).toInt(),
                     0); // nothing written yet
            click(d, "btnOK");
        });
        f.window->runCommand(CommandId::AddJob);
        const qint64 id = f.db->scalar(QStringLiteral("SELECT max(ID) FROM Jobber")).toLongLong();
        QCOMPARE(jobColumn(*f.db, "IsDateJob", id), QStringLiteral("0"));
        QCOMPARE(jobColumn(*f.db, "GangTForfall", id), QStringLiteral("12500"));
        QCOMPARE(jobColumn(*f.db, "IntrvGangTimer", id), QStringLiteral("500"));
        // HListGTID records counter 101, the parent counter that serves 101.01.
        QCOMPARE(jobColumn(*f.db, "HListGTID", id), QStringLiteral("101"));
        QCOMPARE(jobColumn(*f.db, "ForfDato", id), QString());
        // Only Filter, with SpareId 1 and 2 units, is left after Seal was deleted. It is written
        // against the new job id.
        QCOMPARE(f.db
                     ->scalar(QStringLiteral(
                         "SELECT JobId || '/' || SpareId || '/' || Amount FROM JobSpareConsume"))
                     .toString(),
                 QStringLiteral("%1/1/2").arg(id));
    }

    // Each row shows that one missing or invalid field is reported. A name or interval of a single
    // space counts as blank, and 31.02.2027 is a date that does not exist.
    void refusals_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << " "
                                 << "3"
                                 << "01.01.2027"
                                 << "The job name and date interval field are required fields!";
        QTest::newRow("no interval") << "Job"
                                     << " "
                                     << "01.01.2027"
                                     << "The job name and date interval field are required fields!";
        QTest::newRow("blank due date") << "Job"
                                        << "3"
                                        << "" << test::expected::wrongExpireDate;
        QTest::newRow("bad due date") << "Job"
                                      << "3"
                                      << "31.02.2027" << test::expected::wrongExpireDate;
    }

    // After every refusal the dialog stays open on its first tab and no job row is written.
    void refusals() {
        QFETCH(QString, name);
        QFETCH(QString, interval);
        QFETCH(QString, due);
        QFETCH(QString, message);
        MainWindowFixture f;
        vessel(f);
        f.open();
        QVERIFY(f.select(QStringLiteral("105")));
        // The lambda captures by reference because the fetched values live in this slot's frame
        // until `runCommand` returns.
        f.dialogs.steps.push_back([&](QDialog& d) {
            edit(d, "JobNameEdt")->setText(name);
            edit(d, "IntervalDateEdt")->setText(interval);
            edit(d, "ExpireDateEdt")->setText(due);
            click(d, "btnOK");
            QCOMPARE(f.prompter.asked.back().text, message);
            QVERIFY(d.isVisible());
            QCOMPARE(d.findChild<QTabWidget*>(QStringLiteral("pcJobList"))->currentIndex(), 0);
        });
        f.window->runCommand(CommandId::AddJob);
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT count(*) FROM Jobber")).toInt(), 0);
    }

    // Covers intervals that never move the due point on (zero or negative) and intervals that push
    // it past what can be stored. Date rows use component 105 and hour rows use 101.01, whose
    // counter stands at 12000.
    void intervalsThatNeverMoveOnOrMovePastTheRegisterAreRefused_data() {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("message");
        const QString date = test::expected::badDateInterval;
        QTest::newRow("date 0") << "105"
                                << "IntervalDateEdt"
                                << "0"
                                << "Mnds" << date;
        QTest::newRow("date below 0") << "105"
                                      << "IntervalDateEdt"
                                      << "-1"
                                      << "Days" << date;
        // The row's due date is 13.12.2026, so 2026 + 7974 years lands on year 10000, one past
        // 9999.
        QTest::newRow("years past 9999") << "105"
                                         << "IntervalDateEdt"
                                         << "7974"
                                         << "Years" << date;
        QTest::newRow("years past any date") << "105"
                                             << "IntervalDateEdt"
                                             << "2147483647"
                                             << "Years" << date;
        QTest::newRow("hours below 0") << "101.01"
                                       << "IntervalRunningHrsEdt"
                                       << "-500"
                                       << "" << test::expected::badHourInterval;
        // 12000 + 2147471648 = 2147483648, one more than the largest 32-bit signed value,
        // 2147483647. So the next due point would not fit in 32 bits.
        QTest::newRow("hours past 32 bits") << "101.01"
                                            << "IntervalRunningHrsEdt"
                                            << "2147471648"
                                            << "" << kNextDueHoursOutOfRange;
    }

    void intervalsThatNeverMoveOnOrMovePastTheRegisterAreRefused() {
        QFETCH(QString, component);
        QFETCH(QString, field);
        QFETCH(QString, interval);
        QFETCH(QString, unit);
        QFETCH(QString, message);
        MainWindowFixture f;
        vessel(f); // the counter serving 101.01 stands at 12000
        f.open();
        QVERIFY(f.select(component));
        f.dialogs.steps.push_back([&](QDialog& d) {
            edit(d, "JobNameEdt")->setText(QStringLiteral("Job"));
            // Hour rows leave `unit` empty: the day/month/year combo applies only to date
            // intervals.
            if (!unit.isEmpty())
                combo(d, "DayMonthYearEdt")->setCurrentText(unit);
            edit(d, field.toLatin1().constData())->setText(interval);
            // Running-hour jobs have the due date disabled, so a valid date is entered only for
            // date jobs. That way the interval is the only field being judged.
            if (edit(d, "ExpireDateEdt")->isEnabled())
                edit(d, "ExpireDateEdt")->setText(QStringLiteral("13.12.2026"));
            click(d, "btnOK");
            QCOMPARE(f.prompter.asked.back().text, message);
            QVERIFY(d.isVisible());
            // Focus goes back to the rejected interval field so the user can correct it straight
            // away.
            QCOMPARE(d.focusWidget(), edit(d, field.toLatin1().constData()));
        });
        f.window->runCommand(CommandId::AddJob);
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT count(*) FROM Jobber")).toInt(), 0);
    }

    // Renaming tables makes single queries fail while the editor is open. The error is shown as
    // one prompt, and the dialog stays usable and can still save.
    void aDatabaseFailureInsideTheOpenEditorIsShownAndTheEditorGoesOn() {
        MainWindowFixture f;
        vessel(f);
        f.build().dateJob(QStringLiteral("101.01"), QStringLiteral("Clean turbo"),
                          QDate(2027, 1, 10), 3);
        f.open();
        QVERIFY(f.select(QStringLiteral("101.01")));
        // The spare list of the job cannot be read when the editor comes up.
        f.db->exec(QStringLiteral("ALTER TABLE JobSpareConsume RENAME TO JobSpareConsumeAway"));
        f.dialogs.steps.push_back([&f](QDialog& d) {
            // The error prompt appears while the editor loads, before this step runs, which is why
            // it is already recorded here.
            QCOMPARE(f.prompter.asked.size(), size_t(1));
            QCOMPARE(f.prompter.asked[0].caption, QStringLiteral("Error"));
            QCOMPARE(f.prompter.asked[0].icon, Prompter::Icon::Error);
            QCOMPARE(f.prompter.asked[0].text, QStringLiteral("no such table: JobSpareConsume"));
            QVERIFY(d.isVisible());
            // The user goes on with the same dialog and saves what was typed.
            edit(d, "JobNameEdt")->setText(QStringLiteral("Clean turbo side"));
            click(d, "btnOK");
        });
        f.window->runCommand(CommandId::EditJob);
        QCOMPARE(jobColumn(*f.db, "Jobbordre", 1), QStringLiteral("Clean turbo side"));
        // Saving adds no further prompt, so only the load error was reported.
        QCOMPARE(f.prompter.asked.size(), size_t(1));

        // Without the spare part register the editor still comes up, and "Add spare.." says
        // why it cannot offer any part.
        f.db->exec(QStringLiteral("ALTER TABLE JobSpareConsumeAway RENAME TO JobSpareConsume"));
        // Now the job's spare list can be read again but the spare register cannot.
        f.db->exec(QStringLiteral("ALTER TABLE ResDeler RENAME TO ResDelerAway"));
        f.dialogs.steps.push_back([&f](QDialog& d) {
            click(d, "btnAddSpare");
            // `mid(1)` skips the prompt from the first edit. Clicking Add spare reports the
            // missing register twice and opens no spare dialog.
            QCOMPARE(f.prompter.texts().mid(1),
                     (QStringList{"no such table: ResDeler", "no such table: ResDeler"}));
            QVERIFY(d.isVisible());
            click(d, "btnOK");
        });
        f.window->runCommand(CommandId::EditJob);
        // Only the two job editors were shown; the spare dialog never opened.
        QCOMPARE(f.dialogs.shown, (QStringList{"TEditJobFrm", "TEditJobFrm"}));
    }

    // A copy keeps type, department and due date, but starts with an empty name and description
    // and with no spares. Saving an edit with no changes writes no change log, while each changed
    // field writes its own log entry.
    void copyAndEditWithTheChangeLog() {
        MainWindowFixture f;
        vessel(f);
        // The source job gets type 4, shown as "Kon", and department 1, shown as "D". It has no
        // running-hour values and one spare row, which the copy must not take over.
        f.build()
            .dateJob(QStringLiteral("105"), QStringLiteral("Grease sheaves"), QDate(2027, 1, 10), 3)
            .description(QStringLiteral("All sheaves"))
            .type(4)
            .department(1)
            .set(QStringLiteral("GangTForfall"), 0)
            .set(QStringLiteral("IntrvGangTimer"), 0)
            .jobSpare(1, 1, 1);
        f.open();
        QVERIFY(f.select(QStringLiteral("105")));

        f.dialogs.steps.push_back([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Copy job"));
            QCOMPARE(edit(d, "JobNameEdt")->text(), QString());
            QCOMPARE(
                d.findChild<QPlainTextEdit*>(QStringLiteral("JobDescriptionEdt"))->toPlainText(),
                QString());
            QCOMPARE(combo(d, "cbxJobType")->currentText(), QStringLiteral("Kon"));
            QCOMPARE(combo(d, "cbxDepartments")->currentText(), QStringLiteral("D"));
            QCOMPARE(edit(d, "ExpireDateEdt")->text(), QStringLiteral("10.01.2027"));
            QVERIFY(!d.findChild<DetailGrid*>(QStringLiteral("ConsumptionGrid"))->hasRows());
            edit(d, "JobNameEdt")->setText(QStringLiteral("Grease sheaves (crane 2)"));
            click(d, "btnOK");
        });
        f.window->runCommand(CommandId::CopyJob);
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT count(*) FROM Jobber")).toInt(), 2);
        QCOMPARE(jobColumn(*f.db, "ForfDato", 2), QStringLiteral("2027-01-10"));
        QCOMPARE(jobColumn(*f.db, "DepartmentId", 2), QStringLiteral("1"));
        QCOMPARE(
            f.db->scalar(QStringLiteral("SELECT count(*) FROM JobSpareConsume WHERE JobId = 2"))
                .toInt(),
            0);
        // Copying writes no change-log entry.
        QCOMPARE(logCount(*f.db), 0);

        RowGrid* jobs = f.grid("JobsAdvStringGrid");
        jobs->selectId(1);
        f.dialogs.steps.push_back([](QDialog& d) {
            QCOMPARE(edit(d, "JobNameEdt")->text(), QStringLiteral("Grease sheaves"));
            QCOMPARE(d.findChild<DetailGrid*>(QStringLiteral("ConsumptionGrid"))->rowCount(), 1);
            click(d, "btnOK");
        });
        f.window->runCommand(CommandId::EditJob);
        QCOMPARE(logCount(*f.db), 0); // saved unchanged: no entry

        jobs->selectId(1);
        f.dialogs.steps.push_back([](QDialog& d) {
            edit(d, "JobNameEdt")->setText(QStringLiteral("Grease all sheaves"));
            edit(d, "IntervalDateEdt")->setText(QStringLiteral("6"));
            edit(d, "ExpireDateEdt")->setText(QStringLiteral("01.06.2027"));
            click(d, "btnOK");
        });
        f.window->runCommand(CommandId::EditJob);
        QSqlQuery q = f.db->query(QStringLiteral(
            "SELECT InfoHBleG, HvemGJ FROM Historikk WHERE IsLogItem = 1 ORDER BY ID"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(),
                 QStringLiteral("Job name changed from 'Grease sheaves' to 'Grease all sheaves'."));
        QCOMPARE(q.value(1).toString(), QStringLiteral("Admin")); // the initials of the user
        QVERIFY(q.next());
        QCOMPARE(
            q.value(0).toString(),
            QStringLiteral(
                "Interval changed for date or its interval and changed from 'Interval: 3 Mnds, "
                "Expire: 10.01.2027' to 'Interval: 6 Mnds, Expire: 01.06.2027'."));
        // The history grid of the main window shows both new log entries after the edit.
        QCOMPARE(f.grid("HistoryAdvStringGrid")->rowCount(), 2);
    }

    // Covers editing the interval of a job that is already overdue. The user is asked before
    // saving. Answering No keeps the dialog open and the database unchanged, and answering Yes
    // saves and logs the change.
    void anEditThatTakesAnOverdueJobOffTheOverdueListIsAskedFirst() {
        MainWindowFixture f;
        vessel(f);
        // Overdue since 01.11.2026, and since 11900 hours with the counter of 101 at 12000.
        f.build()
            .dateJob(QStringLiteral("105"), QStringLiteral("Grease sheaves"), QDate(2026, 11, 1), 3)
            .hourJob(QStringLiteral("101"), QStringLiteral("Change oil"), 11900, 500);
        f.open();
        const struct {
            const char* component;
            qint64 job;
            const char* intervalField;
            const char* interval;
            const char* dueColumn;
            const char* dueBefore;
            const char* dueAfter;
            QString question;
            QString log;
        } cases[] = {
            {"105", 1, "IntervalDateEdt", "6", "ForfDato", "2026-11-01", "2027-06-13",
             "This job is overdue since 01.11.2026. The new interval moves its due date to "
             "13.06.2027 without a sign-out. Continue?",
             "Interval changed for date or its interval and changed from 'Interval: 3 Mnds, "
             "Expire: 01.11.2026' to 'Interval: 6 Mnds, Expire: 13.06.2027'."},
            {"101", 2, "IntervalRunningHrsEdt", "600", "GangTForfall", "11900", "12600",
             "This job is overdue since 11900 running hours. The new interval moves its due "
             "point to 12600 running hours without a sign-out. Continue?",
             "Interval changed for running hours or its interval and changed from 'Interval: "
             "500, Expire: 11900' to 'Interval: 600, Expire: 12600'."},
        };
        for (const auto& c : cases) {
            QVERIFY(f.select(QLatin1String(c.component)));
            QVERIFY(f.grid("JobsAdvStringGrid")->selectId(c.job));
            // Prompts from the previous case are cleared so `texts()` holds only this case's two
            // questions.
            f.prompter.asked.clear();
            f.dialogs.steps.push_back([&f, &c](QDialog& d) {
                edit(d, c.intervalField)->setText(QLatin1String(c.interval));
                f.prompter.answers = {Prompter::Answer::No};
                click(d, "btnOK");
                QVERIFY(d.isVisible()); // nothing saved: the interval can be put right
                QCOMPARE(jobColumn(*f.db, c.dueColumn, c.job), QLatin1String(c.dueBefore));
                f.prompter.answers = {Prompter::Answer::Yes};
                click(d, "btnOK");
            });
            f.window->runCommand(CommandId::EditJob);
            // The same question is asked twice, once for each OK click. The No button is the
            // default.
            QCOMPARE(f.prompter.texts(), (QStringList{c.question, c.question}));
            QCOMPARE(f.prompter.asked[0].buttons, Prompter::Buttons::YesNoDefaultNo);
            QCOMPARE(jobColumn(*f.db, c.dueColumn, c.job), QLatin1String(c.dueAfter));
            QCOMPARE(f.db->scalar(QStringLiteral("SELECT InfoHBleG FROM Historikk WHERE "
                                                 "IsLogItem = 1 AND JobbID = ?"),
                                  {c.job})
                         .toString(),
                     c.log);
        }
    }

    // A trigger makes every insert into Historikk fail. The job update is refused with it, so the
    // job and its change log are saved together or not at all.
    void anEditWhoseChangeLogCannotBeWrittenIsNotSaved() {
        MainWindowFixture f;
        vessel(f);
        f.build().dateJob(QStringLiteral("101.01"), QStringLiteral("Clean turbo"),
                          QDate(2027, 1, 10), 3);
        f.open();
        QVERIFY(f.select(QStringLiteral("101.01")));
        f.db->exec(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON Historikk BEGIN SELECT "
                                  "RAISE(ABORT, 'disk full'); END"));
        f.dialogs.steps.push_back([&f](QDialog& d) {
            edit(d, "JobNameEdt")->setText(QStringLiteral("Clean turbo side"));
            click(d, "btnOK");
            QVERIFY(d.isVisible()); // what was typed is still there to save again
            QCOMPARE(edit(d, "JobNameEdt")->text(), QStringLiteral("Clean turbo side"));
            // The prompt ends with the database error text, here the trigger's message.
            QCOMPARE(f.prompter.texts(),
                     QStringList{QStringLiteral(
                         "Saving the job data failed. Please contact the software vendor at "
                         "support@tidewell-pms.example, and report the issue. Error message: disk "
                         "full")});
        });
        f.window->runCommand(CommandId::EditJob);
        QCOMPARE(jobColumn(*f.db, "Jobbordre", 1), QStringLiteral("Clean turbo"));
        QCOMPARE(logCount(*f.db), 0);
    }

    // Covers postponing a date job and a running-hour job. A reason is required, and a new due
    // value that is not later than the current one is refused. The old due value is stored in the
    // postpone history entry.
    void postponeBothKinds() {
        MainWindowFixture f;
        vessel(f);
        f.build()
            .dateJob(QStringLiteral("105"), QStringLiteral("Date job"), QDate(2027, 1, 10), 3)
            .hourJob(QStringLiteral("101"), QStringLiteral("Hour job"), 12000, 500);
        f.open();
        QVERIFY(f.select(QStringLiteral("105")));
        f.dialogs.steps.push_back([&f](QDialog& d) {
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("CurrentRHNumberLbl"))->text(),
                     QStringLiteral("[Date job]"));
            QCOMPARE(edit(d, "NewExpireDateTxt")->text(), QStringLiteral("10.01.2027"));
            d.findChild<QPlainTextEdit*>(QStringLiteral("ReasonForPostphoneMemo"))
                ->setPlainText(QStringLiteral("  "));
            // A reason made only of spaces counts as empty.
            click(d, "OKBtn");
            QVERIFY(f.prompter.asked.back().text.startsWith(
                QStringLiteral("Not all required fields are filled out.")));
            d.findChild<QPlainTextEdit*>(QStringLiteral("ReasonForPostphoneMemo"))
                ->setPlainText(QStringLiteral("In dock"));
            // The date still equals the current due date 10.01.2027, and an unchanged date is
            // refused just like an earlier one.
            click(d, "OKBtn");
            QCOMPARE(
                f.prompter.asked.back().text,
                QStringLiteral(
                    "Cannot change expire date to a date that is lower then current expire date."));
            edit(d, "NewExpireDateTxt")->setText(QStringLiteral("11.01.2027"));
            click(d, "OKBtn");
        });
        f.window->runCommand(CommandId::PostponeJob);
        QCOMPARE(jobColumn(*f.db, "ForfDato", 1), QStringLiteral("2027-01-11"));
        QSqlQuery log = f.db->query(QStringLiteral(
            "SELECT InfoHBleG, ForvDtoUtf, ForvGtUtf FROM Historikk WHERE JobbID = 1"));
        QVERIFY(log.next());
        QCOMPARE(
            log.value(0).toString(),
            QStringLiteral(
                "Postponed date job, changed from '10.01.2027' to '11.01.2027', Reason: In dock"));
        // ForvDtoUtf keeps the due date from before the postpone. ForvGtUtf stays NULL for a date
        // job.
        QCOMPARE(log.value(1).toString(), QStringLiteral("2027-01-10"));
        QVERIFY(log.value(2).isNull());

        QVERIFY(f.select(QStringLiteral("101")));
        f.dialogs.steps.push_back([&f](QDialog& d) {
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("CurrentExpDateNumberLbl"))->text(),
                     QStringLiteral("[Running hours job]"));
            d.findChild<QPlainTextEdit*>(QStringLiteral("ReasonForPostphoneMemo"))
                ->setPlainText(QStringLiteral("Waiting for parts"));
            // The new running hours start at the current due point 12000, and an equal value is
            // refused.
            click(d, "OKBtn"); // still 12000
            QCOMPARE(
                f.prompter.asked.back().text,
                QStringLiteral("Cannot change expire running hours to a value that is lower then "
                               "current expire running hours."));
            edit(d, "NewRunningHrsTxt")->setText(QStringLiteral("12001"));
            click(d, "OKBtn");
        });
        f.window->runCommand(CommandId::PostponeJob);
        QCOMPARE(jobColumn(*f.db, "GangTForfall", 2), QStringLiteral("12001"));
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT InfoHBleG || '|' || ForvGtUtf || '|' || "
                                             "coalesce(ForvDtoUtf, 'null') FROM Historikk "
                                             "WHERE JobbID = 2"))
                     .toString(),
                 QStringLiteral("Postponed running hour job, changed from '12000' to '12001', "
                                "Reason: Waiting for parts|12000|null"));
        // Postponing moves only the due point; the interval stays at 500.
        QCOMPARE(jobColumn(*f.db, "IntrvGangTimer", 2), QStringLiteral("500"));
    }

    // The analysis lists the job's sign-outs with the newest date first and shows how many days
    // each was late, relative to the due date stored with it. Log items stay hidden until the
    // checkbox asks for them, and the component history entry without a job never appears.
    void jobAnalysisShowsHowLate() {
        MainWindowFixture f;
        vessel(f);
        const QString crane = QStringLiteral("105");
        const QDate due(2026, 3, 1);
        f.build()
            .job(crane, QStringLiteral("Inspect"))
            .set(QStringLiteral("ForfDato"), QStringLiteral("2027-01-10"))
            .signedOut(QDate(2026, 5, 10), QStringLiteral("late"), QString())
            .set(QStringLiteral("ForvDtoUtf"), dateValue(due))
            .signedOut(QDate(2026, 2, 20), QStringLiteral("early"), QString())
            .set(QStringLiteral("ForvDtoUtf"), dateValue(due))
            .signedOut(QDate(2026, 6, 1), QStringLiteral("Job name changed"), QString())
            .logItem()
            .history(crane, QDate(2026, 7, 1), QStringLiteral("event"), QString());
        f.open();
        QVERIFY(f.select(QStringLiteral("105")));
        f.dialogs.steps.push_back([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Job analysis"));
            auto* grid = d.findChild<DetailGrid*>(QStringLiteral("HistoryAdvStringGrid"));
            QCOMPARE(grid->rowCount(), 2);
            QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("late"));
            // Due 01.03.2026 and signed out 10.05.2026: 31 days of March, 30 of April and 9 of May
            // make 70 days.
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("lblOverdue"))->text(),
                     QStringLiteral("70 (about 2 month overdue)"));
            grid->selectId(grid->ids()[1]);
            // Signed out 20.02.2026 with 2026 not a leap year: 8 days to 28 February plus 1 to 1
            // March gives -9.
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("lblOverdue"))->text(),
                     QStringLiteral("-9 (completed before expired)"));
            d.findChild<QCheckBox*>(QStringLiteral("cbShowLogItems"))->click();
            QCOMPARE(grid->rowCount(), 3);
            QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("Job name changed"));
            // The log item is dated 01.06.2026, so it is listed first. No lateness is shown for a
            // log item.
            QVERIFY(d.findChild<QLabel*>(QStringLiteral("lblOverdue"))->isHidden());
            click(d, "btnClose");
        });
        f.window->runCommand(CommandId::JobAnalysis);
        QCOMPARE(f.dialogs.shown, QStringList{QStringLiteral("TfrmJobHistory")});
    }

    // Certificate details entered in the sub-dialog are stored with the job even though that
    // dialog was cancelled. The due date is counted from the fixture clock, which stands at
    // 13.12.2026.
    void certificateInfoTakesItsTextsBackEvenOnCancel() {
        MainWindowFixture f;
        vessel(f);
        f.open();
        QVERIFY(f.select(QStringLiteral("112")));
        f.dialogs.steps.push_back([&f](QDialog& d) {
            QVERIFY(d.findChild<QPushButton*>(QStringLiteral("btnCertificateInfo"))->isEnabled());
            // This step is queued inside the outer step, just before `btnCertificateInfo` opens
            // the nested dialog.
            f.dialogs.steps.push_back([](QDialog& c) {
                QCOMPARE(c.windowTitle(), QStringLiteral("More info for sertificate"));
                QCOMPARE(edit(c, "Edit1")->text(),
                         QStringLiteral("13.12.2026")); // today on first showing
                edit(c, "Edit2")->setText(QStringLiteral("DNV"));
                click(c, "Button2"); // Cancel
            });
            click(d, "btnCertificateInfo");
            edit(d, "JobNameEdt")->setText(QStringLiteral("Safety Equipment Certificate"));
            edit(d, "IntervalDateEdt")->setText(QStringLiteral("5"));
            combo(d, "DayMonthYearEdt")->setCurrentText(QStringLiteral("Years"));
            click(d, "btnOK");
        });
        f.window->runCommand(CommandId::AddJob);
        QCOMPARE(jobColumn(*f.db, "SUtstDato", 1), QStringLiteral("2026-12-13"));
        QCOMPARE(jobColumn(*f.db, "Myndighet", 1), QStringLiteral("DNV"));
        // 13.12.2026 plus 5 years is 13.12.2031.
        QCOMPARE(jobColumn(*f.db, "ForfDato", 1), QStringLiteral("2031-12-13"));
    }
};

TIDEWELL_UI_TEST_MAIN(JobsTest)
#include "JobsTest.moc"
