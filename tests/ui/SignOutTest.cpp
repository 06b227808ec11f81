/*
 * Exercises job sign-out from the main window: date and running-hour jobs with their accept,
 * confirm and refuse rules, sign-out across several missed periods with spare consumption and
 * rollback, unscheduled events, history items and the running-hour main list. Every test starts
 * from the register built by vessel, opens the window as admin or an added user, selects a
 * component and queues one step per expected dialog before running the command. Prompter answers
 * are queued before the click that asks. Each test then checks the recorded prompts and the Jobber
 * and Historikk rows left behind, using the job and history helpers.
 */
#include "DialogControls.h"
#include "ExpectedTexts.h"
#include "UiFixture.h"
#include "UiTestMain.h"
#include "core/common/AppLocale.h"
#include "ui/common/FormHelpers.h"
#include "ui/signout/TNyHistorikkFKomp.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>
#include <tuple>

using namespace tidewell;
using test::click;
using test::edit;
using test::MainWindowFixture;
using test::memo;

namespace {

// The counter on 101 reads 12100, already 100 past job 2's due point, so job 2 is overdue from the
// start.
void vessel(MainWindowFixture& f) {
    // Job 1: monthly date job due 15.12.2026 on 105; job 2: running-hour job due at 12000 on 101.
    f.build()
        .main(101, QStringLiteral("Main engine"))
        .main(105, QStringLiteral("Deck crane"))
        .counter(QStringLiteral("101"), 12100)
        .dateJob(QStringLiteral("105"), QStringLiteral("Monthly check"), QDate(2026, 12, 15))
        .hourJob(QStringLiteral("101"), QStringLiteral("Oil change"), 12000, 500)
        .set(QStringLiteral("AarMnd"), QStringLiteral("Mnds"));
}

// Reads one column of a Jobber row as text. The column name is pasted into the SQL while the ID is
// bound, so callers pass only fixed column names.
QString job(Database& db, const char* column, int id) {
    return db
        .scalar(QStringLiteral("SELECT %1 FROM Jobber WHERE ID = ?").arg(QLatin1String(column)),
                {id})
        .toString();
}
// Counts Historikk rows whose IsLogItem is 0; a refused or rolled-back sign-out leaves this count
// at 0.
int history(Database& db) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM Historikk WHERE IsLogItem = 0")).toInt();
}

} // namespace

class SignOutTest : public QObject {
    Q_OBJECT

private slots:
    // Uses the same locale as the search tests; the dd.mm.yyyy texts below depend on it.
    void initTestCase() { AppLocale::set(QLocale(QLocale::NorwegianBokmal, QLocale::Norway)); }

    // One row per performed date typed for job 1, which is due on the 15th while the clock stands
    // on the 20th. Each row gives the prompter answer to queue, the first expected message (empty
    // for none) and the resulting ForfDato. Accepted dates move the due date one month past the
    // performed date; refused or declined dates leave it on the 15th.
    void dateJobCases_data() {
        QTest::addColumn<QString>("performed");
        QTest::addColumn<int>("answer"); // 0: none asked, 1: Yes, 2: No
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("newDue");
        QTest::newRow("on its due date") << "15.12.2026" << 0 << ""
                                         << "2027-01-15";
        // Five days early asks for confirmation; Yes counts from the performed date, so the new
        // due date is the 10th of the next month.
        QTest::newRow("early, confirmed")
            << "10.12.2026" << 1
            << "The expire date that you have entered, is lower then the expire date. Are you sure "
               "you want to sign out this job with the selected expire date?"
            << "2027-01-10";
        QTest::newRow("early, declined")
            << "10.12.2026" << 2
            << "The expire date that you have entered, is lower then the expire date. Are you sure "
               "you want to sign out this job with the selected expire date?"
            << "2026-12-15";
        // More than a month before the due date is over one interval early and is refused
        // outright.
        QTest::newRow("more than one interval early")
            << "14.11.2026" << 0
            << "Cannot complete a job that is further back in time then one expire interval."
            << "2026-12-15";
        // One day past the clock's day lies in the future and is refused.
        QTest::newRow("in the future")
            << "21.12.2026" << 0
            << "Cannot complete a job that is into the future. Please postpone job if the job "
               "cannot be completed on or before expire date."
            << "2026-12-15";
        // Five days late but within one interval is accepted without asking, and counting restarts
        // from the performed date.
        QTest::newRow("late within one interval") << "20.12.2026" << 0 << ""
                                                  << "2027-01-20";
        // Day 32 fails date parsing before any range rule is applied.
        QTest::newRow("bad date")
            << "32.12.2026" << 0
            << "The date performed that you have entered is reported to be the wrong format! "
               "Please type a valid date (e.g dd.mm.yyyy) in this field!"
            << "2026-12-15";
    }

    // The clock is set five days after job 1's due date, so both the early and the late cases fit.
    void dateJobCases() {
        QFETCH(QString, performed);
        QFETCH(int, answer);
        QFETCH(QString, message);
        QFETCH(QString, newDue);
        MainWindowFixture f;
        vessel(f);
        f.clock.set(QDateTime(QDate(2026, 12, 20), QTime(10, 0)));
        // Right 5 lets this user sign out, and the performer field is prefilled with the user's
        // initials.
        const qint64 kari = f.addUser(QStringLiteral("Kari"), {5});
        f.open(kari);
        QVERIFY(f.select(QStringLiteral("105")));
        // Only the confirmation rows queue an answer: Yes for 1 and No for 2.
        if (answer)
            f.prompter.answers = {answer == 1 ? Prompter::Answer::Yes : Prompter::Answer::No};
        f.dialogs.steps.push_back([&](QDialog& d) {
            QCOMPARE(edit(d, "Edit1")->text(), QStringLiteral("KA"));
            QCOMPARE(edit(d, "Edit4")->text(), QStringLiteral("20.12.2026"));
            // The running-hours field is disabled for a date job. The performed date defaults to
            // the clock's day, and the due date and interval are shown as labels.
            QVERIFY(!edit(d, "Edit2")->isEnabled());
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("lblExpiredAt"))->text(),
                     QStringLiteral("15.12.2026"));
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("lblInterval"))->text(),
                     QStringLiteral("1 Mnds"));
            edit(d, "Edit4")->setText(performed);
            memo(d, "Memo1")->setPlainText(QStringLiteral("Checked all"));
            click(d, "Button1");
        });
        f.window->runCommand(CommandId::SignOutJob);
        // Rows with an empty message expect no prompt at all. For the other rows the first prompt
        // is compared, and for confirmation rows that is the question itself.
        if (message.isEmpty())
            QVERIFY(f.prompter.asked.empty());
        else
            QCOMPARE(f.prompter.asked.front().text, message);
        QCOMPARE(job(*f.db, "ForfDato", 1), newDue);
        // A history row is written exactly when ForfDato moved, so the declined and refused rows
        // expect none.
        const bool written = newDue != QLatin1String("2026-12-15");
        QCOMPARE(history(*f.db), written ? 1 : 0);
        if (written) {
            // The history row keeps the old due date, the performer's initials and the memo, and
            // the history grid shows it at once.
            QCOMPARE(
                f.db
                    ->scalar(QStringLiteral(
                        "SELECT ForvDtoUtf || '/' || HvemGJ || '/' || InfoHBleG FROM Historikk"))
                    .toString(),
                QStringLiteral("2026-12-15/KA/Checked all"));
            QCOMPARE(f.grid("HistoryAdvStringGrid")->rowCount(), 1);
        }
    }

    // Tests running-hour job 2 (due at 12000, interval 500) against a counter of 12100: too early,
    // then not a number, then lower than the due point with confirmation.
    void runningHourCases() {
        MainWindowFixture f;
        vessel(f);
        f.open(); // Admin: initials "Admin" give an empty performer
        QVERIFY(f.select(QStringLiteral("101")));
        f.dialogs.steps.push_back([&f](QDialog& d) {
            QCOMPARE(edit(d, "Edit1")->text(), QString());
            QCOMPARE(edit(d, "Edit2")->text(), QStringLiteral("12100")); // the counter now
            edit(d, "Edit1")->setText(QStringLiteral("JH"));
            memo(d, "Memo1")->setPlainText(QStringLiteral("Oil changed"));
            // 11499 is below 12000 - 500 = 11500, more than one interval before the due point, so
            // it is refused.
            edit(d, "Edit2")->setText(QStringLiteral("11499"));
            click(d, "Button1");
            QCOMPARE(f.prompter.asked.back().text,
                     QStringLiteral("Cannot complete a job that is further back in running hours "
                                    "then one expire interval."));
            // A non-number gets its own message.
            edit(d, "Edit2")->setText(QStringLiteral("12x"));
            click(d, "Button1");
            QCOMPARE(f.prompter.asked.back().text,
                     QStringLiteral("The running hours performed field is not a valid number."));
            // 11950 is within one interval but under 12000, so the dialog asks; the queued Yes
            // lets it through and the dialog closes.
            f.prompter.answers = {Prompter::Answer::Yes};
            edit(d, "Edit2")->setText(QStringLiteral("11950"));
            click(d, "Button1");
            QVERIFY(f.prompter.asked.back().text.startsWith(QStringLiteral(
                "The amount for running hours performed that you have entered, is lower")));
        });
        f.window->runCommand(CommandId::SignOutJob);
        // The next due point counts from the performed hours: 11950 + 500 = 12450. The history
        // keeps both the performed 11950 and the old due point 12000.
        QCOMPARE(job(*f.db, "GangTForfall", 2), QStringLiteral("12450"));
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT GTUtfoert || '/' || ForvGtUtf FROM Historikk"))
                     .toString(),
                 QStringLiteral("11950/12000"));
    }

    // A unit that is only a space, and the shown unit written in lower case, are both treated as
    // having no interval type.
    void missingOrUnknownUnitIsRefused_data() {
        QTest::addColumn<QString>("unit");
        QTest::newRow("blank") << " ";
        QTest::newRow("unknown") << "mnds";
    }

    // Job 1's unit is overwritten before the window opens. Confirming is refused, the dialog stays
    // open, and Button2 leaves it with nothing written.
    void missingOrUnknownUnitIsRefused() {
        QFETCH(QString, unit);
        MainWindowFixture f;
        vessel(f);
        f.db->exec(QStringLiteral("UPDATE Jobber SET AarMnd = ? WHERE ID = 1"), {unit});
        f.open();
        QVERIFY(f.select(QStringLiteral("105")));
        f.dialogs.steps.push_back([](QDialog& d) {
            edit(d, "Edit1")->setText(QStringLiteral("JH"));
            memo(d, "Memo1")->setPlainText(QStringLiteral("x"));
            click(d, "Button1");
            QVERIFY(d.isVisible());
            click(d, "Button2");
        });
        f.window->runCommand(CommandId::SignOutJob);
        // The refusal is the first prompt; its text goes on past the compared start.
        QVERIFY(f.prompter.asked.front().text.startsWith(
            QStringLiteral("Cannot sign out job. This job does not have a interval type")));
        QCOMPARE(history(*f.db), 0);
    }

    // Job 1 is moved back to three months before the clock, so signing out offers the missed
    // periods. Three spares are attached to it with one unit each.
    void multiPeriodSignOutTickingAllRows() {
        MainWindowFixture f;
        vessel(f);
        f.db->exec(QStringLiteral("UPDATE Jobber SET ForfDato = '2026-01-10' WHERE ID = 1"));
        test::RegisterBuilder build = f.build();
        // Each entry is name, unit price and stock: Rag has no price, and Wire has only 2 in
        // stock.
        const std::tuple<const char*, QVariant, int> spares[] = {
            {"Grease", 5, 10}, {"Rag", QVariant(), 10}, {"Wire", 80, 2}};
        for (const auto& [name, price, stock] : spares) {
            const qint64 spare = build.spare(QStringLiteral("105"), QLatin1String(name))
                                     .set(QStringLiteral("UnitPrice"), price)
                                     .set(QStringLiteral("CurrentStock"), stock)
                                     .id();
            build.jobSpare(1, spare, 1);
        }
        f.clock.set(QDateTime(QDate(2026, 4, 12), QTime(10, 0)));
        f.open();
        QVERIFY(f.select(QStringLiteral("105")));
        f.dialogs.steps.push_back([&f](QDialog& d) {
            // Only two of the three attached spares are counted as consumed; the final stocks show
            // Rag, the one without a price, untouched.
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("lblAutoConsumeSpares"))->text(),
                     QStringLiteral("2 spare parts will be consumed"));
            edit(d, "Edit1")->setText(QStringLiteral("JH"));
            memo(d, "Memo1")->setPlainText(QStringLiteral("Greased"));
            // The periods dialog opens from the sign-out's confirm click and takes this step.
            f.dialogs.steps.push_back([&f](QDialog& m) {
                QCOMPARE(m.windowTitle(), QStringLiteral("Multiple job interval complete"));
                QCOMPARE(m.findChild<QLabel*>(QStringLiteral("lblJobName"))->text(),
                         QStringLiteral("Date period: 10.01.2026 - 12.04.2026, Interval: 1 Mnds"));
                QVERIFY(m.findChild<QLabel*>(QStringLiteral("lblInfoText"))
                            ->text()
                            .contains(QStringLiteral("on other dates then")));
                auto* grid = m.findChild<QTableWidget*>(
                    QStringLiteral("MultiJobIntervalComplateAdvStringGrid"));
                // The rows are the three missed monthly dates counted from the old due date, plus
                // the clock's day.
                QCOMPARE(grid->rowCount(), 4);
                grid->item(0, 0)->setCheckState(Qt::Checked);
                // Row 0 is ticked without its own details, so completing is refused until each
                // checked row has them.
                click(m, "btnComplete");
                QVERIFY(f.prompter.asked.back().text.startsWith(
                    QStringLiteral("All the checked completed jobs need to have")));
                // Editing rows 0 to 2 opens an info dialog per row, prefilled with the sign-out's
                // performer; after this all four rows are written.
                for (int row = 0; row < 3; ++row) {
                    grid->selectRow(row);
                    f.dialogs.steps.push_back([](QDialog& info) {
                        QCOMPARE(
                            info.findChild<QLineEdit*>(QStringLiteral("edtCompletedBy"))->text(),
                            QStringLiteral("JH"));
                        info.findChild<QPlainTextEdit*>(QStringLiteral("memoWhatWasDone"))
                            ->setPlainText(QStringLiteral("Greased then"));
                        info.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
                    });
                    click(m, "btnEdit");
                }
                click(m, "btnComplete");
            });
            click(d, "Button1");
        });
        f.window->runCommand(CommandId::SignOutJob);
        // One history row is written per period, in order. The new ForfDato is one month after the
        // last one, the clock's day.
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT group_concat(DatoUFRT) FROM (SELECT DatoUFRT "
                                             "FROM Historikk ORDER BY ID)"))
                     .toString(),
                 QStringLiteral("2026-01-10,2026-02-10,2026-03-10,2026-04-12"));
        QCOMPARE(job(*f.db, "ForfDato", 1), QStringLiteral("2026-05-12"));
        // 8 = 4 periods × 2 consumed spares. Grease goes from 10 to 10 - 4 = 6, Rag stays at 10,
        // and Wire stops at 0 although four units were logged.
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT count(*) FROM SpareConsumeLogg")).toInt(), 8);
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT group_concat(CurrentStock) FROM ResDeler"))
                     .toString(),
                 QStringLiteral("6,10,0"));
    }

    // The counter and job 2's due point are set just under the 32-bit signed maximum of
    // 2147483647, and adding the 1000 interval would pass it. Sign-out is refused, the dialog
    // stays open, and neither the job nor the history changes.
    void runningHourDuePointPastTheStorableRange() {
        MainWindowFixture f;
        vessel(f);
        f.db->exec(QStringLiteral("UPDATE Gangtimer SET Idag = 2147483000"));
        f.db->exec(QStringLiteral(
            "UPDATE Jobber SET GangTForfall = 2147483000, IntrvGangTimer = 1000 WHERE ID = 2"));
        f.open();
        QVERIFY(f.select(QStringLiteral("101")));
        f.dialogs.steps.push_back([](QDialog& d) {
            edit(d, "Edit1")->setText(QStringLiteral("JH"));
            memo(d, "Memo1")->setPlainText(QStringLiteral("Oil changed"));
            click(d, "Button1");
            QVERIFY(d.isVisible());
            click(d, "Button2");
        });
        f.window->runCommand(CommandId::SignOutJob);
        QCOMPARE(f.prompter.texts(), QStringList{kNextDueHoursOutOfRange});
        QCOMPARE(job(*f.db, "GangTForfall", 2), QStringLiteral("2147483000"));
        QCOMPARE(history(*f.db), 0);
    }

    // A trigger lets the first Historikk insert through and aborts every later one, so a two-row
    // completion fails halfway.
    void multiPeriodSignOutStopsAtTheFirstFailureAndKeepsNothing() {
        MainWindowFixture f;
        vessel(f);
        f.db->exec(QStringLiteral("UPDATE Jobber SET ForfDato = '2026-01-10' WHERE ID = 1"));
        // The second history row cannot be written.
        f.db->exec(QStringLiteral("CREATE TRIGGER full BEFORE INSERT ON Historikk WHEN (SELECT "
                                  "count(*) FROM Historikk) > 0 BEGIN SELECT RAISE(ABORT, 'disk "
                                  "full'); END"));
        f.clock.set(QDateTime(QDate(2026, 4, 12), QTime(10, 0)));
        f.open();
        QVERIFY(f.select(QStringLiteral("105")));
        f.dialogs.steps.push_back([&f](QDialog& d) {
            edit(d, "Edit1")->setText(QStringLiteral("JH"));
            memo(d, "Memo1")->setPlainText(QStringLiteral("Greased"));
            f.dialogs.steps.push_back([&f](QDialog& m) {
                // Editing row 0 adds it to the completion alongside row 3, so two history rows are
                // attempted.
                m.findChild<QTableWidget*>(QStringLiteral("MultiJobIntervalComplateAdvStringGrid"))
                    ->selectRow(0);
                f.dialogs.steps.push_back([](QDialog& info) {
                    info.findChild<QPlainTextEdit*>(QStringLiteral("memoWhatWasDone"))
                        ->setPlainText(QStringLiteral("Greased then"));
                    click(info, "btnOK");
                });
                click(m, "btnEdit");
                click(m, "btnComplete"); // 10.01 and 12.04
            });
            click(d, "Button1");
            QVERIFY(d.isVisible()); // not done: back to the sign-out
            click(d, "Button2");
        });
        f.window->runCommand(CommandId::SignOutJob);
        // Exactly one prompt is shown, and it carries the database's abort text. The first row's
        // insert is undone too, and ForfDato keeps the old due date.
        QCOMPARE(f.prompter.texts().size(), 1);
        QVERIFY(
            f.prompter.asked[0].text.startsWith(QStringLiteral("Saving the history data failed.")));
        QVERIFY(f.prompter.asked[0].text.endsWith(QStringLiteral("disk full")));
        QCOMPARE(history(*f.db), 0);
        QCOMPARE(job(*f.db, "ForfDato", 1), QStringLiteral("2026-01-10"));
    }

    // Row 3, the clock's day, is the only row ticked when the dialog opens; unticking it leaves
    // none, and completing is then refused.
    void multiPeriodNeedsATickedRow() {
        MainWindowFixture f;
        vessel(f);
        f.db->exec(QStringLiteral("UPDATE Jobber SET ForfDato = '2026-01-10' WHERE ID = 1"));
        f.clock.set(QDateTime(QDate(2026, 4, 12), QTime(10, 0)));
        f.open();
        QVERIFY(f.select(QStringLiteral("105")));
        f.dialogs.steps.push_back([&f](QDialog& d) {
            edit(d, "Edit1")->setText(QStringLiteral("JH"));
            memo(d, "Memo1")->setPlainText(QStringLiteral("x"));
            f.dialogs.steps.push_back([&f, &d](QDialog& m) {
                QVERIFY(!d.isVisible()); // the periods take the sign-out's place
                auto* grid = m.findChild<QTableWidget*>(
                    QStringLiteral("MultiJobIntervalComplateAdvStringGrid"));
                // Unticks the only pre-ticked row.
                grid->item(3, 0)->setCheckState(Qt::Unchecked);
                click(m, "btnComplete");
                QCOMPARE(
                    f.prompter.asked.back().text,
                    QStringLiteral(
                        "You have to have at least one item checked to ble able to complete."));
                // Cancel returns to the sign-out dialog, which is then closed with nothing
                // written.
                click(m, "btnCancel");
            });
            click(d, "Button1");
            QVERIFY(d.isVisible()); // back to the sign-out
            click(d, "Button2");
        });
        f.window->runCommand(CommandId::SignOutJob);
        QCOMPARE(history(*f.db), 0);
    }

    // Adds an unscheduled event on 105, then opens history items for it and for an earlier
    // sign-out of job 1.
    void unscheduledEventAndHistoryItems() {
        MainWindowFixture f;
        vessel(f);
        // The history item later shows job 1's name for this entry, and its ForvDtoUtf is what it
        // shows as the expected date.
        f.build()
            .history(QStringLiteral("105"), QDate(2026, 11, 15), QStringLiteral("Signed out"),
                     QStringLiteral("JH"), 1)
            .set(QStringLiteral("ForvDtoUtf"), QStringLiteral("2026-11-15"));
        f.open();
        QVERIFY(f.select(QStringLiteral("105")));
        f.dialogs.steps.push_back([&f](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Add unscheduled event (service report)"));
            QVERIFY(!edit(d, "RHEdit")->isEnabled()); // 105 has no counter
            // The performed date defaults to the fixture's day; the next day is refused as being
            // in the future, and the dialog stays open.
            QCOMPARE(edit(d, "DatePerformedEdit")->text(), QStringLiteral("13.12.2026"));
            click(d, "Button1");
            QCOMPARE(
                f.prompter.asked.back().text,
                QStringLiteral("The performed by and description fields are required fields!"));
            edit(d, "Edit1")->setText(QStringLiteral("OK"));
            memo(d, "Memo1")->setPlainText(QStringLiteral("Hook replaced"));
            edit(d, "DatePerformedEdit")->setText(QStringLiteral("14.12.2026"));
            click(d, "Button1");
            QCOMPARE(f.prompter.asked.back().text, test::expected::futureSignOut);
            QVERIFY(d.isVisible());
            edit(d, "DatePerformedEdit")->setText(QStringLiteral("13.12.2026"));
            click(d, "Button1");
        });
        f.window->runCommand(CommandId::NewUnscheduledEvent);
        // An unscheduled event is stored with JobbID -1, the component, no running hours (null)
        // and the typed date.
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT JobbID || '/' || CompNr || '/' || "
                                             "coalesce(GTUtfoert, 'null') || '/' || DatoUFRT "
                                             "FROM Historikk WHERE InfoHBleG = 'Hook replaced'"))
                     .toString(),
                 QStringLiteral("-1/105/null/2026-12-13"));
        RowGrid* grid = f.grid("HistoryAdvStringGrid");
        // The new event is row 0 and shows SRP in column 4; the earlier sign-out is row 1.
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->text(0, 4), QStringLiteral("SRP"));

        // With row 0 current, the unscheduled event opens with a '-' date interval that is
        // disabled.
        f.dialogs.steps.push_back([](QDialog& h) {
            QCOMPARE(h.findChild<QLabel*>(QStringLiteral("JobDescrLbl"))->text(),
                     QStringLiteral("Unscheduled event (service report)"));
            QCOMPARE(h.findChild<QLabel*>(QStringLiteral("lblDateInterval"))->text(),
                     QStringLiteral("-"));
            QVERIFY(!h.findChild<QLabel*>(QStringLiteral("lblDateInterval"))->isEnabled());
            click(h, "Button1");
        });
        f.window->runCommand(CommandId::HistoryItem);
        grid->selectRow(1);
        // For row 1 the job's date interval is shown and enabled, while the running-hour interval
        // is disabled.
        f.dialogs.steps.push_back([](QDialog& h) {
            QCOMPARE(h.findChild<QLabel*>(QStringLiteral("JobDescrLbl"))->text(),
                     QStringLiteral("Monthly check"));
            QCOMPARE(h.findChild<QLabel*>(QStringLiteral("lblDateInterval"))->text(),
                     QStringLiteral("1 Mnds"));
            QVERIFY(h.findChild<QLabel*>(QStringLiteral("lblDateInterval"))->isEnabled());
            QVERIFY(!h.findChild<QLabel*>(QStringLiteral("lblRHInterval"))->isEnabled());
            QCOMPARE(h.findChild<QLabel*>(QStringLiteral("DateExpectedLbl"))->text(),
                     QStringLiteral("15.11.2026"));
            click(h, "Button1");
        });
        f.window->runCommand(CommandId::HistoryItem);
        QCOMPARE(f.dialogs.shown.count(QStringLiteral("THistorikkFrm")), 2);
    }

    // Running-hour main list: refused for a user without rights, then, as user 1, counters are
    // added, edited, lowered and deleted. Each change is logged in Historikk with JobbID -2.
    void runningHourMainList() {
        MainWindowFixture f;
        vessel(f);
        f.build()
            .main(112, QStringLiteral("Certificates"))
            .sub(QStringLiteral("112.01"), QStringLiteral("Boat davit"));
        // This user has no rights, so adding with Button1 is refused.
        const qint64 kari = f.addUser(QStringLiteral("Kari"), {});
        f.open(kari);
        QVERIFY(f.select(QStringLiteral("101")));
        f.dialogs.steps.push_back([&f](QDialog& d) {
            click(d, "Button1");
            QCOMPARE(f.prompter.texts(), QStringList{test::expected::refusal});
            click(d, "Button2");
        });
        f.window->runCommand(CommandId::RunningHourMainList);

        // Switches the settings to user 1 through a UserStore on the same database; the log rows
        // below name Administrator as the performer. Clearing the recorded prompts makes back()
        // refer only to the prompts that follow.
        f.settings->LoadUser(QStringLiteral("1"), *std::make_unique<UserStore>(*f.db));
        f.prompter.asked.clear();
        f.dialogs.steps.push_back([&f](QDialog& d) {
            auto* choice = d.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
            auto* list = d.findChild<QTreeWidget*>(QStringLiteral("RHListView"));
            // Only 101 has a counter at this point.
            QCOMPARE(list->topLevelItemCount(), 1);
            choice->setCurrentText(QStringLiteral("101 Main engine"));
            edit(d, "Edit2")->setText(QStringLiteral("13000"));
            // 101 already has a counter, so adding it again is refused and the list moves to its
            // row.
            click(d, "Button1");
            QCOMPARE(f.prompter.asked.back().text, test::expected::counterInList);
            QCOMPARE(list->currentItem()->text(0), QStringLiteral("101"));

            choice->setCurrentText(QStringLiteral("112 Certificates"));
            click(d, "Button1");
            QCOMPARE(f.prompter.asked.back().text,
                     QStringLiteral("Can't add running hours on this component!\rIts a certificate "
                                    "component and has to be entered by date expired!"));
            // 112 is a certificate component and is refused. After RadioButton2 is chosen the
            // choice offers 112.01, which takes a counter of 40.
            d.findChild<QRadioButton*>(QStringLiteral("RadioButton2"))->click();
            choice->setCurrentText(QStringLiteral("112.01 Boat davit"));
            edit(d, "Edit2")->setText(QStringLiteral("40"));
            click(d, "Button1");
            QCOMPARE(list->topLevelItemCount(), 2);
            // Each counter names its machine.
            for (const auto& [row, number, name] :
                 {std::tuple{0, "101", "Main engine"}, std::tuple{1, "112.01", "Boat davit"}}) {
                QCOMPARE(list->topLevelItem(row)->text(0), QLatin1String(number));
                QCOMPARE(list->topLevelItem(row)->text(1), QLatin1String(name));
            }

            // Button4 edits the selected counter, and the edit dialog shows its current reading of
            // 12100.
            list->setCurrentItem(list->topLevelItem(0)); // 101
            f.dialogs.steps.push_back([](QDialog& u) {
                QCOMPARE(u.windowTitle(), QStringLiteral("Running hours \u2014 101 Main engine"));
                QCOMPARE(u.findChild<QLabel*>(QStringLiteral("Label3"))->text(),
                         QStringLiteral("12100"));
                u.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("12600"));
                u.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
            });
            click(d, "Button4");
            QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("12600"));

            // A lower reading is saved only when the user says so; No is the default.
            f.dialogs.steps.push_back([&f](QDialog& u) {
                edit(u, "Edit1")->setText(QStringLiteral("1260"));
                f.prompter.answers = {Prompter::Answer::No};
                click(u, "Button1");
                // The question defaults to No. Answering No keeps the edit dialog open; the queued
                // Yes then saves the lower value.
                const auto& asked = f.prompter.asked.back();
                QCOMPARE(asked.text, QStringLiteral("The new running hours are lower than the "
                                                    "current value. Save anyway?"));
                QCOMPARE(asked.caption, QStringLiteral("Question"));
                QCOMPARE(asked.buttons, Prompter::Buttons::YesNoDefaultNo);
                QVERIFY(u.isVisible());
                f.prompter.answers = {Prompter::Answer::Yes};
                click(u, "Button1");
            });
            click(d, "Button4");
            QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("1260"));
            click(d, "Button2");
        });
        f.window->runCommand(CommandId::RunningHourMainList);
        // The main window's model now reads the lowered 1260 for the selected 101.
        QCOMPARE(f.model().currentRunningHours(), std::optional<qint64>(1260));
        // The three changes are logged in order, with the old and new readings in the text.
        QCOMPARE(
            f.db->scalar(QStringLiteral("SELECT group_concat(InfoHBleG, '|') FROM (SELECT "
                                        "InfoHBleG FROM Historikk WHERE JobbID = -2 ORDER BY ID)"))
                .toString(),
            QStringLiteral("Insert running hour mainlist at 40 hours.|Change running hour mainlist "
                           "from 12100 to 12600 hours.|Change running hour mainlist from 12600 "
                           "to 1260 hours."));
        QCOMPARE(
            f.db->scalar(QStringLiteral("SELECT HvemGJ FROM Historikk WHERE JobbID = -2 LIMIT 1"))
                .toString(),
            QStringLiteral("Administrator"));

        f.dialogs.steps.push_back([&f](QDialog& d) {
            auto* list = d.findChild<QTreeWidget*>(QStringLiteral("RHListView"));
            // After confirming, deleting 101's counter removes its row, and job 2, which used that
            // counter, is left with HListGTID 0.
            list->setCurrentItem(list->topLevelItem(0));
            f.prompter.answers = {Prompter::Answer::Yes};
            click(d, "Button3");
            QVERIFY(f.prompter.asked.back().text.startsWith(QStringLiteral(
                "Are you sure you want to delete running hours for this component?")));
            QCOMPARE(list->topLevelItemCount(), 1);
            click(d, "Button2");
        });
        f.window->runCommand(CommandId::RunningHourMainList);
        QCOMPARE(job(*f.db, "HListGTID", 2), QStringLiteral("0")); // its counter is gone
    }
};

TIDEWELL_UI_TEST_MAIN(SignOutTest)
#include "SignOutTest.moc"
