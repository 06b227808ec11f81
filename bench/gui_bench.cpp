// The desktop program on the register of a large ship, in this process and offscreen: the
// start to the main window with its tree, selecting the busiest component, the expired search,
// the task list and a general search of the history for a very common word. Each figure is the
// median of a few runs, printed beside the time of the core query alone, so that what the
// windows add (filling their grids) shows.
//
//   gui_bench [--runs N]        prints one line per figure: name, milliseconds, query ms, rows
#include "LargeVessel.h"
#include "core/common/Clock.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/db/DataFolder.h"
#include "core/db/Database.h"
#include "core/db/FileOps.h"
#include "core/db/RegisterCheck.h"
#include "core/model/DetailPanes.h"
#include "core/search/GeneralSearch.h"
#include "core/search/JobSearch.h"
#include "ui/app/Startup.h"
#include "ui/app/TMainForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableView>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

using namespace tidewell;

namespace {

const QDate kToday(2026, 12, 13);

class SilentPrompter final : public Prompter {
public:
    Answer ask(const QString& caption, const QString& text, Icon, Buttons) override {
        std::fprintf(stderr, "box %s: %s\n", qPrintable(caption), qPrintable(text));
        return Answer::Ok;
    }
};

/// Each dialog the program opens runs the step given for its name.
class BenchDialogs final : public DialogRunner {
public:
    int run(QDialog& dialog) override {
        const auto step = steps.find(dialog.objectName());
        if (step == steps.end()) {
            std::fprintf(stderr, "unexpected dialog %s\n", qPrintable(dialog.objectName()));
            return QDialog::Rejected;
        }
        dialog.show();
        step->second(dialog);
        dialog.hide();
        return QDialog::Rejected;
    }
    std::map<QString, std::function<void(QDialog&)>> steps;
};

/// Shows what was asked for and paints it: the time a user waits.
void settle() {
    QApplication::processEvents();
    QApplication::processEvents();
}

double ms(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

long rssKiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

struct Figure {
    const char* name;
    std::vector<double> gui;
    std::vector<double> query;
    long rows = 0;
    long memoryKiB = 0;
};

void print(const Figure& f) {
    std::printf("%-28s %9.1f ms  query %8.1f ms  rows %8ld  memory %+7ld KiB\n", f.name,
                median(f.gui), median(f.query), f.rows, f.memoryKiB);
}

/// The large register copied once into a folder of the program's own names.
QString programFolder() {
    const QString data = QDir::current().filePath(QStringLiteral("bench-data"));
    const QString source = bench::largeVesselPath(data, kToday);
    const QString folder = QDir(data).filePath(QStringLiteral("gui"));
    const DataFolder target(folder);
    if (!QFileInfo::exists(target.database())) {
        QDir().mkpath(folder);
        FileOps::copyFile(source, target.database());
        FileOps::copyFile(QDir(data).filePath(QStringLiteral("large-vessel.search")),
                          target.searchIndex());
    }
    return folder;
}

QAction* action(TMainForm& window, const char* name) {
    auto* a = window.findChild<QAction*>(QLatin1String(name));
    if (!a)
        qFatal("no action %s", name);
    return a;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int runs = 5;
    for (int i = 1; i + 1 < argc; ++i) {
        if (QLatin1String(argv[i]) == QLatin1String("--runs"))
            runs = std::max(1, QString::fromLocal8Bit(argv[i + 1]).toInt());
    }
    const DataFolder folder(programFolder());
    SilentPrompter prompter;
    BenchDialogs dialogs;
    FixedClock clock(kToday);

    Figure start{"start to window with tree", {}, {}};
    Figure copy{"safety copy (background)", {}, {}};
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        Startup startup(folder, prompter, dialogs, clock);
        if (startup.run() != Startup::Outcome::Run)
            qFatal("the start failed");
        startup.mainWindow()->show();
        settle();
        start.gui.push_back(ms(t));
        start.rows = startup.mainWindow()
                         ->findChild<QTreeWidget*>(QStringLiteral("MaintenanceSysTreeView"))
                         ->topLevelItemCount();
        startup.waitForSafetyCopy();
        copy.gui.push_back(ms(t));
    }
    // The part of the start that reads the whole register: the quick integrity check.
    Figure check{"  of which the quick check", {}, {}};
    for (int r = 0; r < runs; ++r) {
        Database db(folder.database(), Database::Access::ReadOnly);
        QElapsedTimer t;
        t.start();
        RegisterCheck::integrity(db, RegisterCheck::Depth::Quick);
        check.gui.push_back(ms(t));
    }
    print(start);
    print(check);
    print(copy);

    Startup startup(folder, prompter, dialogs, clock);
    if (startup.run() != Startup::Outcome::Run)
        qFatal("the start failed");
    TMainForm& window = *startup.mainWindow();
    window.show();
    settle();
    Database& db = *startup.database();

    // The busiest component: the most history rows.
    const QString busiest =
        db.scalar(QStringLiteral("SELECT UNDERCOMPN FROM Historikk GROUP BY UNDERCOMPN ORDER BY "
                                 "count(*) DESC LIMIT 1"))
            .toString();
    auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("MaintenanceSysTreeView"));
    const auto found =
        tree->findItems(busiest + QStringLiteral("  "), Qt::MatchStartsWith | Qt::MatchRecursive);
    if (found.isEmpty())
        qFatal("component %s not in the tree", qPrintable(busiest));
    QTreeWidgetItem* other = tree->topLevelItem(tree->topLevelItemCount() - 1);
    Figure select{"select busiest component", {}, {}};
    for (int r = 0; r < runs; ++r) {
        tree->setCurrentItem(other);
        settle();
        QElapsedTimer t;
        t.start();
        tree->setCurrentItem(found.first());
        settle();
        select.gui.push_back(ms(t));
        t.restart();
        DetailPanes panes(db);
        const auto jobs = panes.jobs(busiest, kToday, 0);
        // The history as the pane reads it: every id, the first page of rows.
        auto history = panes.historyPages(busiest);
        history.next(256);
        panes.spareParts(busiest);
        panes.specification(busiest);
        select.query.push_back(ms(t));
        select.rows = static_cast<long>(jobs.size() + history.size());
    }
    print(select);

    Figure expired{"expired search", {}, {}};
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        dialogs.steps[QStringLiteral("TForfalltFrm")] = [&](QDialog& d) {
            t.start();
            d.findChild<QAbstractButton*>(QStringLiteral("btnSearch"))->click();
        };
        dialogs.steps[QStringLiteral("TSoekResFrm")] = [&](QDialog& d) {
            settle();
            expired.gui.push_back(ms(t));
            expired.rows =
                d.findChild<QTreeView*>(QStringLiteral("JobsListView"))->model()->rowCount();
        };
        action(window, "Expiredjobs1")->trigger();
        t.restart();
        findExpiredJobs(db, {}, {}, kToday);
        expired.query.push_back(ms(t));
    }
    print(expired);

    Figure tasks{"task list", {}, {}};
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        dialogs.steps[QStringLiteral("TfrmTaskList")] = [&](QDialog& d) {
            settle();
            tasks.gui.push_back(ms(t));
            tasks.rows = 0;
            for (QTableView* g : d.findChildren<QTableView*>())
                tasks.rows += g->model()->rowCount();
        };
        t.start();
        action(window, "Tasklist1")->trigger();
        t.restart();
        loadTaskList(db, {}, QDateTime(kToday, QTime(0, 0)));
        tasks.query.push_back(ms(t));
    }
    print(tasks);

    Figure general{"general search \"gasket\"", {}, {}};
    for (int r = 0; r < runs; ++r) {
        dialogs.steps[QStringLiteral("TFrmGeneralSearch")] = [&](QDialog& d) {
            d.findChild<QAbstractButton*>(QStringLiteral("rbHistory"))->click();
            d.findChild<QLineEdit*>(QStringLiteral("edtSearchFor"))
                ->setText(QStringLiteral("gasket"));
            settle();
            const long before = rssKiB();
            QElapsedTimer t;
            t.start();
            d.findChild<QAbstractButton*>(QStringLiteral("btnSearch"))->click();
            settle();
            general.gui.push_back(ms(t));
            general.memoryKiB = rssKiB() - before;
            // The rows read so far: the first pages, not the hits.
            general.rows = d.findChild<QTableView*>(QStringLiteral("HistoryAdvStringGrid"))
                               ->model()
                               ->rowCount();
        };
        action(window, "Generalsearch1")->trigger();
        QElapsedTimer t;
        t.start();
        // The first page, as the window reads it.
        SearchHitPages(db, SearchKind::History, SearchCriterion::Contains, QStringLiteral("gasket"))
            .next(256);
        general.query.push_back(ms(t));
    }
    print(general);
    startup.waitForSafetyCopy();
    return 0;
}
