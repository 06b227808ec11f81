/*
 * Drives the main window's search dialogs from start to finish: the expired-jobs search with its
 * validation and result list, the task list with its counters, filter and job actions, and the
 * general search that jumps to a hit. Each test builds the same register with vessel, opens the
 * window as a chosen user, queues one step per expected dialog on f.dialogs.steps, and then runs
 * the command whose dialog takes the first step. Nested dialogs take the following steps, so each
 * step is queued before the click that opens its dialog. Results are checked in the widgets, in
 * the prompter's recorded messages and in the database afterwards.
 */
#include "DialogControls.h"
#include "ExpectedTexts.h"
#include "StatementTrace.h"
#include "UiFixture.h"
#include "UiTestMain.h"
#include "core/common/AppLocale.h"
#include "ui/search/TfrmTaskList.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>

using namespace tidewell;
using test::click;
using test::edit;
using test::MainWindowFixture;

namespace {

// Shared register: component 101 with sub-component 101.01 and a counter, and 105 without a
// counter. Job IDs follow the order of the four job calls, so the numbered comments below are also
// the IDs later checks use: job 1 by ForfDato, and job 2 as the jobs grid's current ID.
void vessel(MainWindowFixture& f) {
    f.build()
        .main(101, QStringLiteral("Main engine"))
        .sub(QStringLiteral("101.01"), QStringLiteral("Turbo"))
        .main(105, QStringLiteral("Deck crane"));
    // For the hour jobs the third value is compared with the counter reading of 10000. Job 3's
    // value of 10000 equals the reading, so it counts as expired. Job 4's value of 11440 is
    // expected in the 31-60 group.
    f.build()
        .counter(QStringLiteral("101"), 10000)
        // 1: expired today
        .dateJob(QStringLiteral("105"), QStringLiteral("Grease wire"), QDate(2026, 12, 13))
        // 2: due in 30 days
        .dateJob(QStringLiteral("101.01"), QStringLiteral("Clean filter"), QDate(2027, 1, 12))
        // 3: expired at the reading
        .hourJob(QStringLiteral("101"), QStringLiteral("Oil sample"), 10000, 500)
        // 4: 31-60
        .hourJob(QStringLiteral("101"), QStringLiteral("Overhaul"), 11440, 500);
}

} // namespace

class SearchUiTest : public QObject {
    Q_OBJECT

private slots:
    // Sets one locale for every test; typed and shown dates in the dialogs use the day.month.year
    // form the tests expect.
    void initTestCase() { AppLocale::set(QLocale(QLocale::NorwegianBokmal, QLocale::Norway)); }

    // Checks each refusal of the expired-jobs dialog in the order the search validates its input,
    // then lists today's expired jobs and signs one out from the results.
    void expiredSearchValidationAndResults() {
        MainWindowFixture f;
        vessel(f);
        // The added user holds right 5 only. With it the results dialog refuses postponing but
        // lets signing out go through.
        const qint64 kari = f.addUser(QStringLiteral("Kari"), {5});
        f.open(kari);
        f.dialogs.steps.push_back([&f](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Search for expired jobs"));
            // The expire-date field is enabled only while the specified-jobs option is chosen.
            QVERIFY(!edit(d, "edtExpireDate")->isEnabled());
            d.findChild<QRadioButton*>(QStringLiteral("rbSpecifiedExpiredJobs"))->click();
            QVERIFY(edit(d, "edtExpireDate")->isEnabled());
            // With neither running hours nor a date filled in, the search is refused before any
            // other check.
            click(d, "btnSearch");
            QCOMPARE(f.prompter.asked.back().text,
                     QStringLiteral("You have to enter either running hours or date expire info."));
            // A non-number and a value one past the largest 32-bit signed integer are both refused
            // with the same message.
            for (const char* bad : {"12x", "2147483648"}) {
                edit(d, "edtRunningHours")->setText(QLatin1String(bad));
                click(d, "btnSearch");
                QCOMPARE(f.prompter.asked.back().text,
                         QStringLiteral(
                             "The entered expire running hours value is not a valid number."));
            }
            edit(d, "edtRunningHours")->setText(QStringLiteral("1"));
            // Only one of the two main-component bounds is set, so the pair check fires.
            edit(d, "edtMainCompFrom")->setText(QStringLiteral("100"));
            click(d, "btnSearch");
            QCOMPARE(f.prompter.asked.back().text,
                     QStringLiteral("When filling out main components, you have to fill out both "
                                    "to and from component."));
            edit(d, "edtMainCompTo")->setText(QStringLiteral("200"));
            // With both bounds filled the search runs; an empty result is reported by a message,
            // and the dialog stays open for another try.
            click(d, "btnSearch");
            QCOMPARE(f.prompter.asked.back().text, QStringLiteral("No expired jobs found!"));
            QVERIFY(d.isVisible());

            // The results step is queued here because the next search click opens the results
            // dialog and blocks until that step closes it.
            d.findChild<QRadioButton*>(QStringLiteral("rbTodaysExpiredJobs"))->click();
            f.dialogs.steps.push_back([&f](QDialog& r) {
                QCOMPARE(r.windowTitle(), QStringLiteral("Searchresults"));
                auto* list = r.findChild<QTreeView*>(QStringLiteral("JobsListView"));
                QAbstractItemModel* rows = list->model();
                // Only jobs 1 and 3 are expired on the fixture's day. 101 sorts before 105, so the
                // date job on 105 is row 1.
                QCOMPARE(rows->rowCount(), 2);
                QCOMPARE(rows->index(0, 0).data().toString(),
                         QStringLiteral("101")); // sorted by component
                QCOMPARE(rows->index(1, 2).data().toString(), QStringLiteral("Grease wire"));
                list->setCurrentIndex(rows->index(1, 0));
                // Postponing needs a right this user lacks, so only the refusal text is recorded
                // and no dialog opens.
                click(r, "btnPostpone");
                QCOMPARE(f.prompter.asked.back().text, test::expected::refusal);
                // The sign-out dialog opened by btnSignOut takes this step: it fills the memo and
                // confirms.
                f.dialogs.steps.push_back([](QDialog& s) {
                    s.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))
                        ->setPlainText(QStringLiteral("Greased"));
                    click(s, "Button1");
                });
                click(r, "btnSignOut");
                // The signed-out job leaves the list at once, and the sign-out button stays usable
                // for the remaining row.
                QCOMPARE(rows->rowCount(), 1); // no longer expired
                QVERIFY(r.findChild<QPushButton*>(QStringLiteral("btnSignOut"))->isEnabled());
                click(r, "btnClose");
            });
            click(d, "btnSearch");
        });
        f.window->runCommand(CommandId::ExpiredJobs);
        // Signing out moved job 1's ForfDato to one month after the fixture's day, which is the
        // day it was signed out.
        QCOMPARE(
            f.db->scalar(QStringLiteral("SELECT ForfDato FROM Jobber WHERE ID = 1")).toString(),
            QStringLiteral("2027-01-13"));
    }

    // Task list for a user with no rights. The four counters come from vessel's jobs plus one
    // history row; then the filter narrows the counters and grids to component 105.
    void taskListPagesCountsAndActions() {
        MainWindowFixture f;
        vessel(f);
        // A history entry on 105 within the last 30 days supplies the completed count of 1.
        f.build().history(QStringLiteral("105"), QDate(2026, 12, 1), QStringLiteral("Hook"),
                          QString());
        const qint64 per = f.addUser(QStringLiteral("Per"), {});
        f.open(per);
        f.dialogs.steps.push_back([&f](QDialog& d) {
            auto& t = static_cast<TfrmTaskList&>(d);
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("lblTotalExpired"))->text(),
                     QStringLiteral("2"));
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("lblTotalDueNext30Days"))->text(),
                     QStringLiteral("1"));
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("lblDueNext31To60Days"))->text(),
                     QStringLiteral("1"));
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("lblCompletedLast30Days"))->text(),
                     QStringLiteral("1"));
            // Grid 0 holds expired jobs. Its first row is the hour job on 101, which shows '-' in
            // column 4 and its due hours of 10000 in column 5.
            QCOMPARE(t.grid(0)->text(0, 0),
                     QStringLiteral("101")); // ordered by component number
            QCOMPARE(t.grid(0)->text(0, 4), QStringLiteral("-"));
            QCOMPARE(t.grid(0)->text(0, 5), QStringLiteral("10000"));
            // Grid 3 lists completed work; its one row is the history entry added above.
            QCOMPARE(t.grid(3)->text(0, 1), QStringLiteral("SRP"));
            t.postponeJob();
            QCOMPARE(f.prompter.texts(), QStringList{test::expected::refusal});
            // Signing out adds a second recorded prompt for the missing right; only the count of
            // prompts is checked here.
            t.signOutJob(); // right 5 is asked with its message
            QCOMPARE(f.prompter.asked.size(), size_t(2));

            // One bound on its own fails the same pair check as in the expired search.
            edit(d, "edtMainCompFrom")->setText(QStringLiteral("105"));
            click(d, "btnFilter");
            QCOMPARE(f.prompter.asked.back().text,
                     QStringLiteral("When filling out main components, you have to fill out both "
                                    "to and from component."));
            edit(d, "edtMainCompTo")->setText(QStringLiteral("105"));
            click(d, "btnFilter");
            // Filtered to 105, only job 1 stays expired and nothing is due within 30 days, so grid
            // 1 has no rows.
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("lblTotalExpired"))->text(),
                     QStringLiteral("1"));
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("lblTotalDueNext30Days"))->text(),
                     QStringLiteral("0"));
            QVERIFY(!t.grid(1)->hasRows());
            // With the empty tab current there is no selected job, so job info is refused.
            d.findChild<QTabWidget*>(QStringLiteral("pcJobList"))->setCurrentIndex(1);
            t.moreJobInfo();
            QCOMPARE(f.prompter.asked.back().text,
                     QStringLiteral("Please select a job to get more information about!"));
            d.findChild<QTabWidget*>(QStringLiteral("pcJobList"))->setCurrentIndex(0);
            // Back on the expired tab the first row is job 1, a date job, so its info shows the
            // date expire type.
            f.dialogs.steps.push_back([](QDialog& info) {
                QCOMPARE(info.findChild<QLabel*>(QStringLiteral("lblExpireType"))->text(),
                         QStringLiteral("Date"));
                click(info, "Button1");
            });
            t.moreJobInfo();
            click(d, "btnClose");
        });
        f.window->runCommand(CommandId::TaskList);
        // Exactly two dialogs opened, in this order; the refusals came through the prompter, not
        // as dialogs.
        QCOMPARE(f.dialogs.shown, (QStringList{"TfrmTaskList", "TJobInfoFrm"}));
    }

    // A job hit can be jumped to, and the jump still holds after other searches are run and the
    // dialog is closed.
    void generalSearchJumpsToTheHit() {
        MainWindowFixture f;
        vessel(f);
        f.open();
        f.window->show();
        f.dialogs.steps.push_back([&f](QDialog& d) {
            d.findChild<QRadioButton*>(QStringLiteral("rbJobs"))->click();
            // The chosen search option is shown in bold.
            QVERIFY(d.findChild<QRadioButton*>(QStringLiteral("rbJobs"))->font().bold());
            // Matching ignores case: 'FILTER' finds only job 2, 'Clean filter' on 101.01.
            edit(d, "edtSearchFor")->setText(QStringLiteral("FILTER"));
            click(d, "btnSearch");
            auto* jobs = d.findChild<RowGrid*>(QStringLiteral("JobsAdvStringGrid"));
            QCOMPARE(jobs->rowCount(), 1);
            QCOMPARE(jobs->text(0, 0), QStringLiteral("101.01"));
            click(d, "btnGoto");
            d.findChild<QRadioButton*>(QStringLiteral("rbSuppliers"))->click();
            // The goto panel is hidden while suppliers are searched.
            QVERIFY(d.findChild<QWidget*>(QStringLiteral("pnlGotoBtn"))->isHidden());
            // No component name contains the search text, so the component grid stays empty.
            d.findChild<QRadioButton*>(QStringLiteral("rbComponents"))
                ->click(); // searches again at once
            QCOMPARE(d.findChild<RowGrid*>(QStringLiteral("ComponentsAdvStringGrid"))->hasRows(),
                     false);

            // A search the register cannot answer says so instead of showing no matches.
            f.db->exec(QStringLiteral("ALTER TABLE Jobber RENAME TO JobberAway"));
            // Renaming the table makes the jobs query fail. The database's error text is shown
            // once under the caption Info, and the grid is cleared rather than left with old rows.
            d.findChild<QRadioButton*>(QStringLiteral("rbJobs"))->click();
            QCOMPARE(f.prompter.asked.size(), size_t(1));
            QCOMPARE(f.prompter.asked[0].caption, QStringLiteral("Info"));
            QCOMPARE(f.prompter.asked[0].text, QStringLiteral("Error: no such table: Jobber"));
            QVERIFY(!d.findChild<RowGrid*>(QStringLiteral("JobsAdvStringGrid"))->hasRows());
            // The table is restored before closing, so the checks after the dialog read a complete
            // register.
            f.db->exec(QStringLiteral("ALTER TABLE JobberAway RENAME TO Jobber"));
            click(d, "Button3");
        });
        f.window->runCommand(CommandId::GeneralSearch);
        // What remains is the goto from the first search: component 101.01 selected, the jobs tab
        // at index 1 current, and job 2 current in its grid.
        QCOMPARE(f.model().GetSelectedComponentNumber(), QStringLiteral("101.01"));
        QCOMPARE(
            f.window->findChild<QTabWidget*>(QStringLiteral("pcMaintenanceTabs"))->currentIndex(),
            1);
        QCOMPARE(f.grid("JobsAdvStringGrid")->currentId(), 2);
    }

    // Counts executed statements to show that the expired search queries only once per search, and
    // that header clicks only flip the component order.
    void expiredSearchRunsOnceAndSortsByComponent() {
        MainWindowFixture f;
        vessel(f);
        f.open();
        // StatementTrace records the statements run on this database from here on; the test stops
        // if tracing is unavailable.
        test::StatementTrace trace(*f.db);
        QVERIFY(trace.tracing());
        // The condition only the expired search has.
        const QString expiredQuery = QStringLiteral("jobb.GangTForfall <= g.Reading");
        f.dialogs.steps.push_back([&](QDialog& d) {
            f.dialogs.steps.push_back([&](QDialog& r) {
                // The result tested for emptiness is the one shown: one search.
                QCOMPARE(trace.count(expiredQuery), 1);
                auto* list = r.findChild<QTreeView*>(QStringLiteral("JobsListView"));
                // Collects column 0, the component number, of each row in view order.
                const auto components = [list] {
                    QStringList out;
                    for (int row = 0; row < list->model()->rowCount(); ++row)
                        out << list->model()->index(row, 0).data().toString();
                    return out;
                };
                QCOMPARE(components(), (QStringList{"101", "105"}));
                // Any header turns the order; the rows stay ordered by component.
                list->sortByColumn(2, Qt::DescendingOrder);
                // Sorting the name column in descending order gives 105 before 101. Sorting by
                // name would put 101 first, since 'Oil sample' sorts after 'Grease wire', so the
                // header click only flipped the component order.
                QCOMPARE(components(), (QStringList{"105", "101"}));
                QCOMPARE(list->model()->index(0, 2).data().toString(),
                         QStringLiteral("Grease wire"));
                click(r, "btnClose");
            });
            click(d, "btnSearch");
        });
        f.window->runCommand(CommandId::ExpiredJobs);
        QCOMPARE(f.dialogs.shown, (QStringList{"TForfalltFrm", "TSoekResFrm"}));
        // After both dialogs close the count is still 1, so closing the results did not run the
        // search again.
        QCOMPARE(trace.count(expiredQuery), 1);
    }
};

TIDEWELL_UI_TEST_MAIN(SearchUiTest)
#include "SearchTest.moc"
