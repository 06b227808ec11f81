// What the user sees of grids, lists and detail panels: columns sized to what they hold, a
// divider between a grid and its details that is kept between runs, scroll bars on long texts.
#include "DialogControls.h"
#include "UiFixture.h"
#include "UiTestMain.h"
#include "core/common/AppLocale.h"
#include "core/demo/DemoVessel.h"
#include "core/users/TMSysUserSettings.h"
#include "ui/runninghours/TNyeGTimerPHListeFrm.h"
#include "ui/search/TSoekResFrm.h"
#include "ui/signout/TFrmMultiPeriodSignOut.h"
#include "ui/signout/TFrmOverrideSparePartConsumption.h"
#include "ui/spares/TEnNyAdresse.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QTreeView>
#include <QtTest>

using namespace tidewell;
using test::MainWindowFixture;

namespace {

QHeaderView* columnHeader(QAbstractItemView* view) {
    if (auto* table = qobject_cast<QTableView*>(view))
        return table->horizontalHeader();
    return qobject_cast<QTreeView*>(view)->header();
}

/// What a column needs to show its header and the rows in view in full.
int needed(QAbstractItemView* view, int column) {
    return std::max(columnHeader(view)->sectionSizeHint(column), view->sizeHintForColumn(column));
}

/// Each listed column shows its header and rows in full.
void showInFull(QAbstractItemView* view, std::initializer_list<int> columns) {
    for (int c : columns)
        QVERIFY2(
            columnHeader(view)->sectionSize(c) >= needed(view, c),
            qPrintable(QStringLiteral("column %1 of %2 is cut").arg(c).arg(view->objectName())));
}

/// The main column takes the room the others leave: together they fill the view.
void mainTakesTheRest(QAbstractItemView* view, int main) {
    QHeaderView* h = columnHeader(view);
    QCOMPARE(h->length(), view->viewport()->width());
    for (int c = 0; c < h->count(); ++c)
        if (c != main)
            QVERIFY2(h->sectionSize(c) <= needed(view, c),
                     qPrintable(QStringLiteral("column %1 of %2 takes more room than it needs")
                                    .arg(c)
                                    .arg(view->objectName())));
}

/// How many colours the right half of a grid's current cell shows.
int coloursInTheRightHalfOfTheCurrentCell(QTableView* grid) {
    const QImage shown = grid->viewport()->grab().toImage();
    const QRect cell = grid->visualRect(grid->currentIndex());
    QSet<QRgb> colours;
    for (int x = cell.center().x(); x <= cell.right(); ++x)
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            colours.insert(shown.pixel(x, y));
    return static_cast<int>(colours.size());
}

/// The user drags from a point of a widget by so many pixels.
void drag(QWidget* widget, const QPoint& from, const QPoint& by) {
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    QTest::mouseMove(widget, from + by);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, from + by);
}

/// A window that shows its jobs tab with the jobs of 101.
void showJobsOf101(MainWindowFixture& f) {
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QVERIFY(f.select(QStringLiteral("101")));
    f.window->findChild<QTabWidget*>(QStringLiteral("pcMaintenanceTabs"))->setCurrentIndex(1);
}

void vessel(MainWindowFixture& f) {
    f.build()
        .main(101, QStringLiteral("Main engine"))
        .dateJob(QStringLiteral("101"), QStringLiteral("Overhaul fuel injectors and pumps"),
                 QDate(2027, 11, 22), 12)
        .description(QStringLiteral("Pull the injectors. ").repeated(60))
        .type(1)
        .supplier(QStringLiteral("Hamburg Ship Supply GmbH"))
        .set(QStringLiteral("ADRESSE"), QStringLiteral("Am Sandtorkai 40, 20457 Hamburg"))
        .set(QStringLiteral("TELEFON"), QStringLiteral("+49 40 36 15 20 00"))
        .set(QStringLiteral("E_POST"), QStringLiteral("sales@hhshipsupply.example"));
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppLocale::set(QLocale(QLocale::NorwegianBokmal, QLocale::Norway)); }

    void theJobsGridGivesItsRoomToTheJobName() {
        MainWindowFixture f;
        vessel(f);
        f.open();
        f.window->show();
        QVERIFY(f.select(QStringLiteral("101")));
        f.window->findChild<QTabWidget*>(QStringLiteral("pcMaintenanceTabs"))->setCurrentIndex(1);
        RowGrid* jobs = f.grid("JobsAdvStringGrid");
        showInFull(jobs, {0, 2, 3, 4, 5});
        mainTakesTheRest(jobs, 1);
    }

    void theDetailPanelIsDividedFromItsGridAndScrolls() {
        QList<int> dragged;
        {
            MainWindowFixture f;
            vessel(f);
            f.open();
            showJobsOf101(f);
            auto* memo = f.window->findChild<QPlainTextEdit*>(QStringLiteral("JobDescriptionMemo"));
            QVERIFY(memo->isVisible());
            QCoreApplication::processEvents(); // the pending layout of the shown text
            QVERIFY(memo->verticalScrollBar()->maximum() > 0); // one long paragraph
            QVERIFY(memo->verticalScrollBar()->isVisible());

            // The user drags the divider up: the details get more room.
            auto* split =
                f.window->findChild<QSplitter*>(QStringLiteral("JobDetailsPanelSplitter"));
            QVERIFY(split);
            const int detailsBefore = split->sizes().at(1);
            drag(split->handle(1), split->handle(1)->rect().center(), QPoint(0, -80));
            QVERIFY(split->sizes().at(1) > detailsBefore);
            dragged = split->sizes();
        }
        // The next run opens with the same division.
        MainWindowFixture again;
        vessel(again);
        again.open();
        showJobsOf101(again);
        QCOMPARE(
            again.window->findChild<QSplitter*>(QStringLiteral("JobDetailsPanelSplitter"))->sizes(),
            dragged);
    }

    void theDividersAndTheColumnWidthsAreKeptBetweenRuns() {
        QList<int> divided;
        int jobType = 0;
        {
            MainWindowFixture f;
            vessel(f);
            f.open();
            showJobsOf101(f);
            auto* split = f.window->findChild<QSplitter*>(QStringLiteral("AdvSplitter1"));
            drag(split->handle(1), split->handle(1)->rect().center(), QPoint(60, 0));
            divided = split->sizes();
            QHeaderView* columns = f.grid("JobsAdvStringGrid")->horizontalHeader();
            const int border = columns->sectionViewportPosition(0) + columns->sectionSize(0) - 1;
            drag(columns->viewport(), QPoint(border, columns->height() / 2), QPoint(40, 0));
            jobType = columns->sectionSize(0);
            // The jobs are read again: the width given by hand stays.
            f.model().LoadJobs();
            QCOMPARE(columns->sectionSize(0), jobType);
        }
        MainWindowFixture again;
        vessel(again);
        again.open();
        showJobsOf101(again);
        QCOMPARE(again.window->findChild<QSplitter*>(QStringLiteral("AdvSplitter1"))->sizes(),
                 divided);
        QCOMPARE(again.grid("JobsAdvStringGrid")->horizontalHeader()->sectionSize(0), jobType);
    }

    void theTreeShowsTheDemoVesselsCaptionsInFullAtFirstStart() {
        QSettings(QSettings::UserScope, QStringLiteral("Tidewell"), QStringLiteral("Tidewell"))
            .clear(); // a first start: nothing kept from a run before
        MainWindowFixture f;
        DemoVessel::fill(*f.db, f.clock.today());
        f.open();
        f.window->show(); // at its design size, the smallest it opens at
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QTreeWidget* tree = f.tree();
        tree->expandAll();
        QCoreApplication::processEvents();
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const QModelIndex caption = tree->indexFromItem(*it);
            QVERIFY2(tree->visualRect(caption).x() + tree->sizeHintForIndex(caption).width() <=
                         tree->viewport()->width(),
                     qPrintable((*it)->text(0)));
        }
    }

    void searchResultsShowDatesAndNamesInFull() {
        MainWindowFixture f;
        vessel(f);
        f.open();
        const JobActions actions(f.ctx(), {});
        const auto search = [&f] {
            return findExpiredJobs(*f.db, {false, QDate(2030, 1, 1), {}}, {}, f.clock.today());
        };
        TSoekResFrm results(actions, search(), search, {.signOut = true, .postpone = true});
        results.show();
        QCOMPARE(results.list()->model()->rowCount(), 1);
        showInFull(results.list(), {0, 1, 3, 4, 5});
        mainTakesTheRest(results.list(), 2);
    }

    void smallTextsShowInFull() {
        MainWindowFixture f;
        vessel(f);
        f.open();
        TEnNyAdresse suppliers(f.ctx());
        suppliers.show();
        auto* list = suppliers.findChild<QTreeView*>(QStringLiteral("ListView1"));
        showInFull(list, {0, 2}); // name and telephone

        std::vector<TSpareConsumeData> spares{{true, false, 0, QStringLiteral("Filter"), 1, 2, 4}};
        TFrmOverrideSparePartConsumption override(f.ctx(), 1, QStringLiteral("101"), spares);
        override.show();
        auto* grid = override.findChild<QTableView*>(
            QStringLiteral("OverrideSparePartConsumptionAdvStringGrid"));
        showInFull(grid, {0, 2, 3}); // "Units to consume " among them

        TNyeGTimerPHListeFrm update(f.ctx(), {1, QStringLiteral("101"), 12000, {}, {}}, QString());
        update.show();
        QVERIFY(update.width() > update.fontMetrics().horizontalAdvance(update.windowTitle()));
    }

    void aTickCellShowsTheTickAlone() {
        // A framed empty room beside the tick of the current cell read as a narrow column
        // without a header.
        MainWindowFixture f;
        f.open();
        std::vector<TSpareConsumeData> spares{{true, false, 0, QStringLiteral("Filter"), 1, 2, 4}};
        TFrmOverrideSparePartConsumption override(f.ctx(), 1, QStringLiteral("101"), spares);
        TFrmMultiPeriodSignOut multi(f.prompter, f.dialogs);
        multi.PrepareDatePeriods(QStringLiteral("Mnds"), QStringLiteral("JH"), QDate(2026, 1, 10),
                                 QDate(2026, 4, 12), QStringLiteral("Greased"), 1);
        for (QDialog* d : std::initializer_list<QDialog*>{&override, &multi}) {
            d->show();
            QVERIFY(QTest::qWaitForWindowActive(d));
            auto* grid = d->findChild<QTableWidget*>();
            grid->setFocus();
            grid->setCurrentCell(0, 0);
            QCOMPARE(coloursInTheRightHalfOfTheCurrentCell(grid), 1);
            d->hide();
        }
    }
};

TIDEWELL_UI_TEST_MAIN(LayoutTest)
#include "LayoutTest.moc"
