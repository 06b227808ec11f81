// Takes the screenshots of the manual and the README: the real program on a demonstration
// register, driven through the same seams as the tests (every dialog runs through a
// DialogRunner that photographs it), drawn off screen.
//   take_screenshots --data-dir DIR --today YYYY-MM-DD --out DIR [--backups DIR]
// DIR holds a register made by `tidewell-cli --today YYYY-MM-DD init --demo`; the same date
// makes the same pictures.
#include "core/common/AppLocale.h"
#include "core/common/Clock.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/components/Classification.h"
#include "core/db/DataFolder.h"
#include "ui/app/Startup.h"
#include "ui/app/TMainForm.h"
#include "ui/backup/TRestoreBckFrm.h"
#include "ui/common/RowGrid.h"
#include "ui/model/TMaintenanceSystem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QImageWriter>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTextStream>
#include <QTreeWidget>

#include <deque>
#include <functional>
#include <stdexcept>

namespace {

QTextStream err(stderr);
// Set once from --out in main before any picture is taken; save writes every PNG into it.
QString outDir;

// Three passes over pending events let the layouts, repaints and posted work queued by each pass
// run before a widget is grabbed. Work done in the background is waited for separately by the
// steps that need it.
void settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void save(QWidget& widget, const QString& name) {
    settle();
    // Converting to RGB32 drops the alpha channel, so the PNG carries no transparency from the
    // grab.
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImageWriter writer(QDir(outDir).filePath(name + QStringLiteral(".png")), "png");
    writer.setQuality(0); // the smallest file: PNG stays lossless
    // A failed write throws. main catches it, prints the message and exits with 1.
    if (!writer.write(image))
        throw std::runtime_error("cannot write " + name.toStdString() + ": " +
                                 writer.errorString().toStdString());
    err << "  " << name << ".png " << image.width() << "x" << image.height() << "\n";
}

// Finds a control by object name anywhere below parent. It throws instead of returning null, so a
// renamed control stops the run and names both the control and the parent on stderr.
template <typename T> T* child(QWidget& parent, const char* name) {
    T* w = parent.findChild<T*>(QLatin1String(name));
    if (!w)
        throw std::runtime_error(std::string("no control ") + name + " in " +
                                 parent.objectName().toStdString());
    return w;
}

/// Every message box is answered No (or OK) and told on stderr: a picture run asks nothing.
class TellingPrompter final : public tidewell::Prompter {
public:
    // Each question is logged with its caption, so the run shows what the program would have
    // asked.
    Answer ask(const QString& caption, const QString& text, Icon, Buttons buttons) override {
        err << "  asked: " << caption << ": " << text << "\n";
        // Yes/No questions get No, and every other button set gets Cancel.
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
};

/// Runs each dialog through the next step; a dialog with no step left is closed at once.
class PictureRunner final : public tidewell::DialogRunner {
public:
    using Step = std::function<int(QDialog&)>;
    // Steps are used in order, one for each dialog the current command opens. The command lambda
    // in main loads the queue before each command and clears it after.
    int run(QDialog& dialog) override {
        if (steps.empty()) {
            err << "  closed " << dialog.objectName() << "\n";
            return QDialog::Rejected;
        }
        Step step = std::move(steps.front());
        steps.pop_front();
        dialog.setResult(-1);
        // The dialog is shown and given time to lay out before the step touches or photographs it.
        // Afterwards it is hidden, and the step's return value becomes what run returns for that
        // dialog.
        dialog.show();
        settle();
        const int result = step(dialog);
        dialog.hide();
        return result;
    }
    // The front is the step for the next dialog to open. An empty queue closes every further
    // dialog as rejected.
    std::deque<Step> steps;
};

/// A step that photographs the dialog as it opens (after an optional preparation) and closes
/// it, or hands it on to `then`.
PictureRunner::Step photo(const QString& name, std::function<void(QDialog&)> prepare = {},
                          QSize size = {}) {
    // Name, preparation and size are captured by value because the step runs later, inside a
    // command, after photo has returned. Resizing comes before the preparation, so the preparation
    // sees the final size, and the step always answers Rejected.
    return [=](QDialog& d) {
        if (size.isValid())
            d.resize(size);
        if (prepare)
            prepare(d);
        save(d, name);
        return int(QDialog::Rejected);
    };
}

} // namespace

// Exit codes: 2 for bad usage, 1 when the program does not start or any picture fails, 0
// otherwise. A dialog step left unused only prints a warning.
int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tidewell"));
    QApplication::setOrganizationName(QStringLiteral("Tidewell"));
    // A fixed style and font, together with the fixed locale and clock below, keep the pictures
    // independent of the desktop settings of the machine that takes them.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));

    QStringList args = QApplication::arguments().mid(1);
    QString dataDir;
    QDate today;
    QString backups; // a folder with backup archives for the restore dialog
    // Options are read in pairs, and an unknown option is skipped together with its value. A
    // single leftover argument keeps args non-empty, which the check below rejects: "--out pics
    // extra" leaves "extra".
    while (args.size() >= 2) {
        const QString option = args.takeFirst();
        const QString value = args.takeFirst();
        if (option == QLatin1String("--data-dir"))
            dataDir = value;
        else if (option == QLatin1String("--today"))
            today = QDate::fromString(value, Qt::ISODate);
        else if (option == QLatin1String("--out"))
            outDir = value;
        else if (option == QLatin1String("--backups"))
            backups = value;
    }
    if (dataDir.isEmpty() || !today.isValid() || outDir.isEmpty() || !args.isEmpty()) {
        err << "usage: take_screenshots --data-dir DIR --today YYYY-MM-DD --out DIR [--backups "
               "DIR]\n";
        return 2;
    }
    // An output folder that cannot be made shows up as a write error from the first save.
    QDir().mkpath(outDir);
    tidewell::AppLocale::set(QLocale(QLocale::English, QLocale::UnitedKingdom));

    TellingPrompter prompter;
    PictureRunner dialogs;
    // The program's today is the --today date, so the same register and date give the same due and
    // late jobs in the pictures.
    tidewell::FixedClock clock(today);
    tidewell::Startup startup(tidewell::DataFolder(dataDir), prompter, dialogs, clock);
    // Startup runs with the logging prompter and the picture runner, so any question or dialog
    // during startup is answered or closed at once. Any outcome other than Run ends the tool with
    // 1.
    if (startup.run() != tidewell::Startup::Outcome::Run) {
        err << "take_screenshots: the program did not start on " << dataDir << "\n";
        return 1;
    }
    tidewell::TMainForm& window = *startup.mainWindow();
    window.resize(1060, 660);
    window.show();
    tidewell::TMaintenanceSystem& model = *window.model();
    // The classification file of the build, beside the program.
    model.SetClassificationPlaces(
        tidewell::ClassificationFile::locations(QStringLiteral(TIDEWELL_PROGRAM_DIR), dataDir));
    // select picks a component by number and switches the tab. For tabs 1 to 3 it also selects a
    // row in that tab's grid, and tab 0 has no grid. The tab must lie in 0..3 because it indexes
    // grids.
    auto* tabs = child<QTabWidget>(window, "pcMaintenanceTabs");
    auto select = [&](const QString& number, int tab, int row = 0) {
        if (!model.SelectComponentNode(number))
            throw std::runtime_error("no component " + number.toStdString());
        tabs->setCurrentIndex(tab);
        static const char* const grids[] = {nullptr, "JobsAdvStringGrid", "SparesAdvStringGrid",
                                            "HistoryAdvStringGrid"};
        if (grids[tab])
            child<tidewell::RowGrid>(window, grids[tab])->selectRow(row);
        settle();
    };
    // command loads the runner with the steps for the dialogs this command opens, in the order
    // they open, and then runs the command. Leftover steps mean an expected dialog never opened;
    // this is reported but not fatal. The queue is cleared so those steps cannot reach the next
    // command.
    auto command = [&](tidewell::CommandId id, std::initializer_list<PictureRunner::Step> steps) {
        dialogs.steps.assign(steps.begin(), steps.end());
        window.runCommand(id);
        if (!dialogs.steps.empty())
            err << "take_screenshots: " << window.commandName(id) << " left "
                << dialogs.steps.size() << " picture(s) untaken\n";
        dialogs.steps.clear();
    };

    try {
        err << "Screenshots into " << outDir << "\n";
        // Expanding and then collapsing the whole tree leaves it collapsed before the first
        // picture, whatever state startup left it in.
        model.ExpandAll();
        model.CollapseAll();
        select(QStringLiteral("112"), 1);
        save(window, QStringLiteral("main-window"));
        select(QStringLiteral("101.01.01"), 1);
        save(window, QStringLiteral("jobs"));
        select(QStringLiteral("101"), 0);
        save(window, QStringLiteral("specifications"));
        select(QStringLiteral("118.03"), 2);
        save(window, QStringLiteral("spare-parts"));
        select(QStringLiteral("113"), 3);
        save(window, QStringLiteral("history"));

        // Row 0 of the jobs tab is selected again, so the edit, sign-out and postpone commands
        // below act on the first job of 101.01.01.
        select(QStringLiteral("101.01.01"), 1);
        command(tidewell::CommandId::EditComponent, {photo(QStringLiteral("component"))});
        command(tidewell::CommandId::EditJob, {photo(QStringLiteral("job-editor"))});
        command(tidewell::CommandId::SignOutJob, {photo(QStringLiteral("sign-out"))});
        command(tidewell::CommandId::PostponeJob, {photo(QStringLiteral("postpone"))});
        // A monthly job six weeks late ("Function test"): signing it out today proposes the
        // missed period.
        select(QStringLiteral("108.01"), 1);
        // selectId finds the job by its id, not by row position. A false result stops the run.
        if (!child<tidewell::RowGrid>(window, "JobsAdvStringGrid")->selectId(47))
            throw std::runtime_error("no job 47 on 108.01");
        // Two steps. The first fills in the initials and remark of the sign-out dialog, clicks
        // Button1 and returns Rejected. The second photographs the next dialog that opens during
        // the command, at 640x420.
        command(tidewell::CommandId::SignOutJob,
                {[](QDialog& d) {
                     child<QLineEdit>(d, "Edit1")->setText(QStringLiteral("JH"));
                     child<QPlainTextEdit>(d, "Memo1")
                         ->setPlainText(QStringLiteral("Function tested, all in order"));
                     child<QAbstractButton>(d, "Button1")->click();
                     return int(QDialog::Rejected);
                 },
                 photo(QStringLiteral("multi-period"), {}, QSize(640, 420))});
        select(QStringLiteral("101.01.01"), 1);
        command(tidewell::CommandId::JobAnalysis, {photo(QStringLiteral("job-analysis"))});
        select(QStringLiteral("118.03"), 2);
        command(tidewell::CommandId::EditSparePart, {photo(QStringLiteral("spare-part"))});
        command(tidewell::CommandId::RunningHourMainList,
                {photo(QStringLiteral("running-hours"), {}, QSize(900, 520))});
        command(tidewell::CommandId::TaskList,
                {photo(QStringLiteral("task-list"), {}, QSize(960, 560))});
        command(tidewell::CommandId::ExpiredJobs, {photo(QStringLiteral("expired-jobs"))});
        command(tidewell::CommandId::GeneralSearch,
                {photo(
                    QStringLiteral("general-search"),
                    [](QDialog& d) {
                        child<QAbstractButton>(d, "rbJobs")->click();
                        child<QLineEdit>(d, "edtSearchFor")->setText(QStringLiteral("lube oil"));
                        child<QAbstractButton>(d, "btnSearch")->click();
                        // The hits come in the background.
                        auto* hits = child<tidewell::RowGrid>(d, "JobsAdvStringGrid");
                        // Waits up to 30 seconds, handling events in slices of at most 100 ms,
                        // until row 0, column 2 of the hit grid holds text. On timeout the picture
                        // is taken as it stands.
                        QDeadlineTimer deadline(30000);
                        while (hits->text(0, 2).isEmpty() && !deadline.hasExpired())
                            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
                    },
                    QSize(900, 520))});
        command(tidewell::CommandId::Reports, {photo(QStringLiteral("reports"), [](QDialog& d) {
                    child<QListWidget>(d, "ListBox1")->setCurrentRow(0);
                })});
        command(tidewell::CommandId::UserAdmin, {photo(QStringLiteral("users"))});
        // Without --backups the restore picture is left out. With it, the dialog is pointed at
        // that folder and its first archive is selected before the picture.
        if (!backups.isEmpty()) {
            command(tidewell::CommandId::RestoreBackup,
                    {photo(QStringLiteral("restore"), [&](QDialog& d) {
                        static_cast<tidewell::TRestoreBckFrm&>(d).setDirectory(backups);
                        child<QListWidget>(d, "FileListBox1")->setCurrentRow(0);
                    })});
        }
        command(tidewell::CommandId::SendData, {photo(QStringLiteral("send-data"))});
        select(QStringLiteral("101"), 1);
        command(tidewell::CommandId::DuplicateComponentTree, {photo(QStringLiteral("duplicate"))});
        command(tidewell::CommandId::ImportClassificationComponents,
                {photo(QStringLiteral("import-sfi"), [](QDialog& d) {
                    // The list is read in the background; the picture waits for it.
                    auto* tree = child<QTreeWidget>(d, "ComponentsTree");
                    // Waits up to 30 seconds for at least two top-level items. If there are fewer
                    // afterwards, the step throws and the run ends with 1.
                    QDeadlineTimer deadline(30000);
                    while (tree->topLevelItemCount() < 2 && !deadline.hasExpired())
                        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
                    if (tree->topLevelItemCount() < 2)
                        throw std::runtime_error("the classification list did not load");
                    // Engine room systems, opened down to its first main components.
                    QTreeWidgetItem* category = tree->topLevelItem(3);
                    // The category, its first group and that group's first main component are
                    // opened, and the component's first child is ticked if it has one. Levels that
                    // are missing are skipped.
                    category->setExpanded(true);
                    if (QTreeWidgetItem* group = category->child(0)) {
                        group->setExpanded(true);
                        if (QTreeWidgetItem* main = group->child(0)) {
                            main->setExpanded(true);
                            if (main->childCount() > 0)
                                main->child(0)->setCheckState(0, Qt::Checked);
                        }
                    }
                })});
    } catch (const std::exception& e) {
        // Any failure thrown by save, child, select or a step ends here. Pictures already written
        // stay in the output folder.
        err << "take_screenshots: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
