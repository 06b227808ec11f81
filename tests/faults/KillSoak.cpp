// Kill soak: the program is killed at random points of its start-up, a job insert, a delete and
// a sign-out, again and again, on one register. After every kill the register must pass the
// full check, every operation that was committed before the kill must still be there, and the
// safety copy must still be a sound register. The kills are real (SIGKILL) and land on a
// change to a file of the data folder, chosen at random (see FaultFs.h); some tear the write
// they land on in half first.
//
//   kill_soak [--cycles N] [--seed S] [--keep DIR]    runs the soak and prints a summary
//   kill_soak --child DIR JOURNAL                      one run of the program (used by the soak)
//   kill_soak --copy-kills                             kills that land in the safety copy
//   kill_soak --copy-child DIR                         a start that only takes its safety copy

#include "DialogControls.h"
#include "FaultFs.h"
#include "core/common/AppLocale.h"
#include "core/common/Clock.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/db/BackgroundUpkeep.h"
#include "core/db/DataFolder.h"
#include "core/db/Database.h"
#include "core/db/Leftovers.h"
#include "core/db/MetaStore.h"
#include "core/db/RegisterCheck.h"
#include "core/db/SearchIndex.h"
#include "core/demo/DemoVessel.h"
#include "core/jobs/JobStore.h"
#include "core/signout/SignOut.h"
#include "ui/app/Startup.h"
#include "ui/app/TVesselNameWndFrm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <map>
#include <random>

using namespace tidewell;

namespace {

const QDate kToday(2026, 12, 13);

// ---- the child: one run of the program -------------------------------------------------

/// Any box during the run is a failure of the soak: a killed register must start silently.
class SilentPrompter final : public Prompter {
public:
    Answer ask(const QString&, const QString& text, Icon, Buttons buttons) override {
        said << text;
        return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
    QStringList said;
};

/// A new register asks for the vessel; every other dialog is a failure.
class VesselDialogs final : public DialogRunner {
public:
    int run(QDialog& dialog) override {
        if (dialog.objectName() != QLatin1String("TVesselNameWndFrm"))
            return QDialog::Rejected;
        dialog.show();
        test::edit(dialog, "Edit1")->setText(QStringLiteral("MV Soak"));
        test::edit(dialog, "Edit2")->setText(QStringLiteral("9000001"));
        test::click(dialog, "Button2");
        dialog.hide();
        return dialog.result();
    }
};

/// Notes an operation once it is committed; the soak checks it is there after every kill.
void note(QFile& journal, const QString& line) {
    journal.write((line + QLatin1Char('\n')).toUtf8());
    journal.flush();
}

int child(const QString& dir, const QString& journalPath) {
    QFile journal(journalPath);
    if (!journal.open(QIODevice::Append))
        return 4;
    SilentPrompter prompter;
    VesselDialogs dialogs;
    FixedClock clock(kToday);
    int code = 0;
    {
        Startup startup{DataFolder(dir), prompter, dialogs, clock};
        if (startup.run() != Startup::Outcome::Run) {
            code = 3;
        } else {
            Database& db = *startup.database();
            if (db.scalar(QStringLiteral("SELECT count(*) FROM Jobber")).toInt() == 0) {
                Transaction t(db);
                DemoVessel::fill(db, kToday);
                t.commit();
                note(journal, QStringLiteral("seed"));
            }
            JobStore jobs(db);
            // A new job, the delete of the job the run before made, and a sign-out.
            const QVariant previous = db.scalar(QStringLiteral(
                "SELECT max(ID) FROM Jobber WHERE IsDeleted = 0 AND Jobbordre = 'Soak job'"));
            JobRecord job;
            job.mainNumber = 101;
            job.componentNumber = QStringLiteral("101");
            job.name = QStringLiteral("Soak job");
            job.dueDate = kToday.addDays(30);
            job.dateInterval = 1;
            job.created = kToday;
            note(journal, QStringLiteral("insert %1").arg(jobs.insert(job, {})));
            if (!previous.isNull() && jobs.deleteJob(previous.toLongLong(), "KS", kToday))
                note(journal, QStringLiteral("delete %1").arg(previous.toLongLong()));
            const qint64 target =
                db.scalar(QStringLiteral("SELECT min(ID) FROM Jobber WHERE IsDeleted = 0 AND "
                                         "IsDateJob = 1 AND AarMnd = 'Mnds' AND IntrvDato > 0"))
                    .toLongLong();
            const SignOutResult r =
                SignOut::SignOutPeriod(db, target, {std::nullopt, "KS", kToday, "Soak"}, {});
            if (r.status != SignOutResult::Status::Done) {
                prompter.said << QStringLiteral("sign-out failed: ") + r.error;
                code = 3;
            } else {
                const int count = db.scalar(QStringLiteral("SELECT count(*) FROM Historikk WHERE "
                                                           "JobbID = ? AND IsLogItem = 0"),
                                            {target})
                                      .toInt();
                note(journal, QStringLiteral("signout %1 %2").arg(target).arg(count));
            }
        }
    }
    for (const QString& text : prompter.said)
        std::fprintf(stderr, "said: %s\n", qPrintable(text));
    std::printf("changes %lld\n", faultfs_changes());
    return prompter.said.isEmpty() ? code : 3;
}

/// A start that does nothing but take its safety copy and close: the changes it makes to the
/// folder while copying are the copy's alone. Prints the count of changes when the copy begins
/// and when it is done.
int copyChild(const QString& dir) {
    SilentPrompter prompter;
    VesselDialogs dialogs;
    FixedClock clock(kToday);
    Startup startup{DataFolder(dir), prompter, dialogs, clock};
    startup.setSafetyCopier([](const QString& source, const QString& target) {
        std::printf("copy-from %lld\n", faultfs_changes());
        std::fflush(stdout);
        BackgroundUpkeep::copyRegister(source, target);
        std::printf("copy-to %lld\n", faultfs_changes());
        std::fflush(stdout);
    });
    if (startup.run() != Startup::Outcome::Run)
        return 3;
    startup.waitForSafetyCopy();
    return prompter.said.isEmpty() ? 0 : 3;
}

// ---- the soak ------------------------------------------------------------------------------

struct Totals {
    int cycles = 0;
    int killed = 0;
    int torn = 0;
    int completed = 0;
    int failures = 0;
    std::map<QString, int> operations;
};

/// Everything a kill must leave intact; the problems found, empty when all is well.
QStringList verify(const DataFolder& folder, const QString& journalPath) {
    QStringList problems;
    QFile journal(journalPath);
    journal.open(QIODevice::ReadOnly);
    const QStringList lines =
        QString::fromUtf8(journal.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!QFileInfo(folder.database()).isFile()) {
        if (!lines.isEmpty())
            problems << QStringLiteral("the register is gone after committed operations");
        return problems;
    }
    if (QFileInfo::exists(folder.brokenCopy()))
        problems << QStringLiteral("a register was set aside");
    try {
        auto db = Database::openReadOnly(folder.database());
        const RegisterCheckReport report = RegisterCheck::run(*db);
        if (!report.ok())
            problems << QStringLiteral("check: ") +
                            (report.integrity + report.schemaDifferences).join(QLatin1String("; "));
        for (const QString& line : lines) {
            const QStringList f = line.split(QLatin1Char(' '));
            bool there = true;
            if (f[0] == QLatin1String("seed"))
                there = db->scalar(QStringLiteral("SELECT count(*) FROM Jobber")).toInt() > 0;
            else if (f[0] == QLatin1String("insert"))
                there = db->scalar(QStringLiteral("SELECT count(*) FROM Jobber WHERE ID = ?"),
                                   {f[1].toLongLong()})
                            .toInt() == 1;
            else if (f[0] == QLatin1String("delete"))
                there = db->scalar(QStringLiteral("SELECT IsDeleted FROM Jobber WHERE ID = ?"),
                                   {f[1].toLongLong()})
                            .toInt() == 1;
            else if (f[0] == QLatin1String("signout"))
                there = db->scalar(QStringLiteral("SELECT count(*) FROM Historikk WHERE JobbID = ? "
                                                  "AND IsLogItem = 0"),
                                   {f[1].toLongLong()})
                            .toInt() >= f[2].toInt();
            if (!there)
                problems << QStringLiteral("lost: ") + line;
        }
    } catch (const std::exception& e) {
        problems << QStringLiteral("the register does not open: ") +
                        QString::fromLocal8Bit(e.what());
    }
    if (QFileInfo::exists(folder.safetyCopy())) {
        try {
            Database copy(folder.safetyCopy(), Database::Access::Snapshot);
            if (!RegisterCheck::run(copy).ok())
                problems << QStringLiteral("the safety copy fails the check");
        } catch (const std::exception& e) {
            problems << QStringLiteral("the safety copy does not open: ") +
                            QString::fromLocal8Bit(e.what());
        }
    }
    return problems;
}

struct ChildRun {
    bool killed = false;
    int code = 0;
    long long changes = 0;
    QString errors;
};

ChildRun runChild(const QString& dir, const QString& journal, const QString& fault) {
    QProcess p;
    p.setProgram(QCoreApplication::applicationFilePath());
    p.setArguments({QStringLiteral("--child"), dir, journal});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TIDEWELL_FAULTFS"), fault);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start();
    p.waitForFinished(120000);
    ChildRun run;
    run.killed = p.exitStatus() == QProcess::CrashExit;
    run.code = p.exitCode();
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const int at = out.lastIndexOf(QStringLiteral("changes "));
    if (at >= 0)
        run.changes = out.mid(at + 8).trimmed().toLongLong();
    run.errors = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return run;
}

int soak(int cycles, unsigned seed, const QString& keep) {
    QTemporaryDir temp;
    const QString root = keep.isEmpty() ? temp.path() : keep;
    QDir().mkpath(root);
    const QString dir = QDir(root).filePath(QStringLiteral("register"));
    const QString journal = QDir(root).filePath(QStringLiteral("journal.txt"));
    const DataFolder folder(dir);
    QTextStream out(stdout);
    std::mt19937 random(seed);
    Totals totals;
    long long perRun = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        // Every tenth run goes to its end and counts the changes a whole run makes.
        QString fault = QStringLiteral("kill-at:%1:0").arg(dir);
        bool tear = false;
        if (cycle % 10 != 0 && perRun > 0) {
            const long long at = std::uniform_int_distribution<long long>(1, perRun)(random);
            tear = std::uniform_int_distribution<int>(0, 2)(random) == 0;
            fault = QStringLiteral("kill-at:%1:%2%3")
                        .arg(dir)
                        .arg(at)
                        .arg(tear ? QStringLiteral(":tear") : QString());
        }
        const ChildRun run = runChild(dir, journal, fault);
        ++totals.cycles;
        if (run.killed) {
            ++totals.killed;
            totals.torn += tear ? 1 : 0;
        } else if (run.code == 0) {
            ++totals.completed;
            if (fault.endsWith(QLatin1String(":0")))
                perRun = run.changes;
        }
        QStringList problems = verify(folder, journal);
        if (!run.killed && run.code != 0)
            problems << QStringLiteral("the run ended with %1: %2").arg(run.code).arg(run.errors);
        if (!problems.isEmpty()) {
            ++totals.failures;
            out << "cycle " << cycle << " (" << fault << "):\n  " << problems.join("\n  ") << "\n";
            out.flush();
            break;
        }
    }
    QFile file(journal);
    file.open(QIODevice::ReadOnly);
    for (const QString& line :
         QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        ++totals.operations[line.section(QLatin1Char(' '), 0, 0)];
    out << "kill soak (seed " << seed << "): " << totals.cycles << " cycles, " << totals.killed
        << " killed (" << totals.torn << " in a torn write), " << totals.completed
        << " ran to their end; committed and found again: ";
    for (const auto& [kind, count] : totals.operations)
        out << count << " " << kind << " ";
    out << "\n" << (totals.failures == 0 ? "no row lost, every check passed" : "FAILED") << "\n";
    return totals.failures == 0 && totals.killed > 0 ? 0 : 1;
}

/// The copy's own changes, from a run that is not killed: (first, last).
std::pair<long long, long long> copySpan(const QString& dir) {
    QProcess p;
    p.setProgram(QCoreApplication::applicationFilePath());
    p.setArguments({QStringLiteral("--copy-child"), dir});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TIDEWELL_FAULTFS"), QStringLiteral("kill-at:%1:0").arg(dir));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start();
    p.waitForFinished(120000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    auto after = [&out](const QString& word) {
        const int at = out.indexOf(word);
        return at < 0 ? -1LL
                      : out.mid(at + word.size()).section(QLatin1Char('\n'), 0, 0).toLongLong();
    };
    return {after(QStringLiteral("copy-from ")), after(QStringLiteral("copy-to "))};
}

/// A start killed at each of several changes of its safety copy: the copy in place is always a
/// sound register, and before the new copy is renamed into place it is the previous one.
int copyKills() {
    QTemporaryDir temp;
    const QString dir = QDir(temp.path()).filePath(QStringLiteral("register"));
    const DataFolder folder(dir);
    QTextStream out(stdout);
    {
        QDir().mkpath(dir);
        auto db = Database::createNew(folder.database());
        DemoVessel::fill(*db, kToday);
        MetaStore(*db).saveVesselIdentity({QStringLiteral("MV Soak"), QStringLiteral("1")});
        // Every start finds its search index, so that each makes the same changes before its
        // copy; none builds one after it.
        SearchIndex::build(folder.database());
        if (SearchIndex::adopt(*db) != SearchIndex::State::Current) {
            out << "the search index could not be made\n";
            return 1;
        }
    }
    const auto [first, last] = copySpan(dir); // also the first safety copy
    if (first < 0 || last <= first) {
        out << "the copy's changes could not be counted (" << first << ", " << last << ")\n";
        return 1;
    }
    auto mains = [](const QString& path) {
        Database db(path, Database::Access::Snapshot);
        if (!RegisterCheck::run(db).ok())
            return -1LL;
        return db.scalar(QStringLiteral("SELECT count(*) FROM HovedComp")).toLongLong();
    };
    int failures = 0;
    int kills = 0;
    const long long span = last - first;
    for (long long k : {first + 1, first + 2, first + span / 3, first + span / 2,
                        first + 2 * span / 3, last - 1, last}) {
        const long long previous = mains(folder.safetyCopy());
        // What the last kill left of its copy goes now, not at the start: every start then
        // makes the same changes before its copy, and the kill lands where it was counted.
        Leftovers::remove(folder, QDateTime::currentDateTime().addSecs(1));
        {
            Database db(folder.database());
            db.exec(QStringLiteral("INSERT INTO HovedComp (CompNr, Navnet) VALUES ((SELECT "
                                   "max(CompNr) + 1 FROM HovedComp), 'Added before the start')"));
        }
        const long long current = mains(folder.database());
        const bool tear = k % 2 == 0;
        QProcess p;
        p.setProgram(QCoreApplication::applicationFilePath());
        p.setArguments({QStringLiteral("--copy-child"), dir});
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TIDEWELL_FAULTFS"),
                   QStringLiteral("kill-at:%1:%2%3").arg(dir).arg(k).arg(tear ? ":tear" : ""));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start();
        p.waitForFinished(120000);
        const QString said = QString::fromUtf8(p.readAllStandardOutput());
        const bool killed = p.exitStatus() == QProcess::CrashExit;
        const bool inCopy =
            said.contains(QStringLiteral("copy-from")) && !said.contains(QStringLiteral("copy-to"));
        const long long now = mains(folder.safetyCopy());
        QStringList problems;
        if (!killed || !inCopy)
            problems << QStringLiteral("the kill did not land in the copy");
        if (now < 0)
            problems << QStringLiteral("the safety copy is no sound register");
        else if (now != previous && now != current)
            // The copy is the one before this start or the register as this start found it.
            problems << QStringLiteral("the safety copy holds %1 main components").arg(now);
        // Until its last changes (the rename) the new copy is not in place.
        if (k <= first + span / 2 && now != previous)
            problems << QStringLiteral("the previous safety copy was replaced before the new one "
                                       "was complete");
        kills += killed ? 1 : 0;
        out << "kill at change " << k << (tear ? " (torn)" : "") << " of the copy's " << first + 1
            << ".." << last << ": copy holds " << now << " (previous " << previous << ")"
            << (problems.isEmpty() ? QString() : QStringLiteral(" - ") + problems.join("; "))
            << "\n";
        failures += problems.isEmpty() ? 0 : 1;
    }
    out << kills << " kills in the safety copy, " << (failures == 0 ? "every copy sound" : "FAILED")
        << "\n";
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 4 && QLatin1String(argv[1]) == QLatin1String("--child")) {
        QApplication app(argc, argv);
        AppLocale::set(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        return child(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    if (argc == 3 && QLatin1String(argv[1]) == QLatin1String("--copy-child")) {
        QApplication app(argc, argv);
        AppLocale::set(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        return copyChild(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    // The registers are made in the children's locale, so that no start has a currency to
    // store that the next one has not.
    AppLocale::set(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    if (argc == 2 && QLatin1String(argv[1]) == QLatin1String("--copy-kills"))
        return copyKills();
    int cycles = 40;
    unsigned seed = std::random_device{}();
    QString keep;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--cycles"))
            cycles = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--seed"))
            seed = args[i + 1].toUInt();
        else if (args[i] == QLatin1String("--keep"))
            keep = args[i + 1];
    }
    return soak(cycles, seed, keep);
}
