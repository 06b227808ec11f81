// tidewell-cli report: PDF files written, and the refusals of the reports' filter dialogs.
#include "CliProcess.h"
#include "FileBytes.h"
#include "HistoricalRegister.h"
#include "PdfInfo.h"
#include "core/db/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tidewell;
using test::CliRun;
using test::pdfInfo;

namespace {

// Runs pdftotext with -layout and "-" as the output file, so the text of every page comes back on
// standard output with its columns kept. It waits up to 60 seconds and returns whatever was
// printed, which is empty if the tool could not run.
QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each test gets a fresh data folder holding the demo register of vessel "MV Report", plus a
// separate output folder for the PDFs. Both temporary folders are removed when the fixture is
// destroyed.
class CliReportTest : public ::testing::Test {
protected:
    // A fatal assertion in SetUp skips the test body, so no report runs against a folder that has
    // no register.
    void SetUp() override { ASSERT_EQ(cli({"init", "--demo", "--vessel", "MV Report"}).code, 0); }
    // Puts --data-dir and --today 2026-12-13 before the caller's arguments, because the program's
    // options must come before the verb. The fixed day keeps due dates and report contents the
    // same on every run.
    CliRun cli(QStringList args, const QByteArray& input = {}) const {
        return test::runCli(QStringList{QStringLiteral("--data-dir"), data.path(),
                                        QStringLiteral("--today"), QStringLiteral("2026-12-13")} +
                                args,
                            input);
    }
    // The same name always gives the same path, so the loop below overwrites report.pdf on each
    // round instead of piling up files.
    QString file(const char* name) const { return QDir(out.path()).filePath(QLatin1String(name)); }
    QTemporaryDir data;
    QTemporaryDir out;
};

// Each report must exit 0 and echo its name in the JSON. The JSON must also give the PDF's
// absolute path. The PDF's text must hold the report's title, the header with the version and
// vessel name, and a footer that matches the page count.
TEST_F(CliReportTest, EveryReportWritesItsPdf) {
    // Each row pairs the report name given on the command line with a title that must appear in
    // its PDF.
    const char* reports[][2] = {{"joborders", "Joborders"},
                                {"components", "Component list"},
                                {"spares", "Spare parts"},
                                {"certificates", "Certificate list"},
                                {"rh-mainlist", "Running hour mainlist"},
                                {"suppliers", "Supplier list"},
                                {"completed-jobs", "Completed job (history)"}};
    for (const auto& [name, title] : reports) {
        const QString pdf = file("report.pdf");
        const CliRun r = cli({"report", name, "--pdf", pdf});
        ASSERT_EQ(r.code, 0) << name << ": " << r.err.toStdString();
        EXPECT_EQ(r.json().value("report").toString(), QLatin1String(name));
        EXPECT_EQ(r.json().value("pdf").toString(), QFileInfo(pdf).absoluteFilePath());
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains(QLatin1String(title))) << name;
        EXPECT_TRUE(text.contains(QStringLiteral("Tidewell - v5.7 (MV Report)"))) << name;
        // The last page's footer repeats the JSON page count twice; for example, "pages": 3 must
        // produce "Page 3 of 3" in the text.
        EXPECT_TRUE(
            text.contains(QStringLiteral("Page %1 of %1").arg(r.json().value("pages").toInt())))
            << name;
    }
    // A filter narrows the report.
    const CliRun all = cli({"report", "joborders", "--pdf", file("all.pdf")});
    // Narrows the report to main component 101 only and to job type Kon. It must then print fewer
    // "Component No." headings than the unfiltered all.pdf, and no line may begin with component
    // 102.
    const CliRun few = cli({"report", "joborders", "--from", "101", "--to", "101", "--type", "Kon",
                            "--pdf", file("few.pdf")});
    ASSERT_EQ(few.code, 0) << few.err.toStdString();
    EXPECT_LT(pdfText(file("few.pdf")).count(QStringLiteral("Component No.")),
              pdfText(file("all.pdf")).count(QStringLiteral("Component No.")));
    EXPECT_FALSE(pdfText(file("few.pdf")).contains(QStringLiteral("\n102.")));
}

// A file already at the target path, made readable by others, is replaced. Afterwards its
// permissions must be exactly owner read and write, whatever they were before.
TEST_F(CliReportTest, APdfIsTheUsersOwnAndNamesItsAuthorAndSubject) {
    const QString pdf = file("suppliers.pdf");
    ASSERT_TRUE(test::writeBytes(pdf, "an older report"));
    ASSERT_TRUE(QFile::setPermissions(pdf, QFile::permissions(pdf) | QFile::ReadOther));
    const CliRun r = cli({"report", "suppliers", "--pdf", pdf});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(QFile::permissions(pdf),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    // pdfInfo reads the document's metadata fields; the title is the report's own name, and the
    // subject is the program's name.
    EXPECT_EQ(pdfInfo(pdf, "Title"), "Supplier list");
    EXPECT_EQ(pdfInfo(pdf, "Author"), "Admin");
    EXPECT_EQ(pdfInfo(pdf, "Subject"), "Tidewell");
    EXPECT_EQ(pdfInfo(pdf, "Pages"), "1");
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Supplier list")));

    // The author is the user the command logged in as.
    ASSERT_EQ(cli({"users", "passwd", "Admin", "--password-stdin"}, "admin-pw\n").code, 0);
    // With --login-stdin and no --user, the first line of input logs in with Admin's new password.
    // The second line is read by --password-stdin as the password for Kari.
    ASSERT_EQ(cli({"--login-stdin", "users", "add", "--user", "Kari", "--real-name", "Kari N",
                   "--initials", "KN", "--password-stdin"},
                  "admin-pw\nkari-pw\n")
                  .code,
              0);
    const CliRun kari =
        cli({"--user", "Kari", "--login-stdin", "report", "suppliers", "--pdf", file("kari.pdf")},
            "kari-pw\n");
    ASSERT_EQ(kari.code, 0) << kari.err.toStdString();
    // The author field holds the login name "Kari", not the real name "Kari N" given when the user
    // was added.
    EXPECT_EQ(pdfInfo(file("kari.pdf"), "Author"), "Kari");
}

// A symbolic link, a named pipe and a folder, all with a .pdf name, must each be refused with exit
// code 1 and a message saying why. The file the link points to keeps its bytes, the link stays a
// link, and nothing new appears in the folder.
TEST_F(CliReportTest, APdfIsNeverWrittenThroughALinkOrIntoAnythingButAFile) {
    const QString victim = file("victim.txt");
    ASSERT_TRUE(test::writeBytes(victim, "the user's own"));
    ASSERT_TRUE(QFile::link(victim, file("link.pdf")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file("pipe.pdf")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(out.path()).mkdir("folder.pdf"));
    struct Case {
        const char* name;
        const char* said;
    };
    for (const Case& c :
         {Case{"link.pdf", "is a symbolic link"}, Case{"pipe.pdf", "is not a regular file"},
          Case{"folder.pdf", "is not a regular file"}}) {
        const CliRun r = cli({"report", "suppliers", "--pdf", file(c.name)});
        EXPECT_EQ(r.code, 1) << c.name;
        EXPECT_TRUE(r.err.contains(c.said)) << c.name << ": " << r.err.toStdString();
    }
    EXPECT_EQ(test::fileBytes(victim), "the user's own");
    EXPECT_TRUE(QFileInfo(file("link.pdf")).isSymLink());
    // The listing includes hidden and system entries, so a temporary file left behind by a refused
    // run would make the list differ.
    EXPECT_EQ(QDir(out.path())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden),
              (QStringList{"folder.pdf", "link.pdf", "pipe.pdf", "victim.txt"}));
}

// Refusals quoted from the reports' filter dialogs, and empty results, exit 1. Badly formed
// options, an unknown report and an extra argument exit 2. In every case no PDF may exist
// afterwards.
TEST_F(CliReportTest, RefusalsEmptyResultsAndUsage) {
    struct Case {
        QStringList args;
        int code;
        const char* err;
        bool written;
    } cases[] = {
        {{"joborders", "--from", "100"},
         1,
         "When filling out main components, you have to fill out both to and from component.",
         false},
        {{"joborders", "--to", "1x0", "--from", "100"},
         1,
         "The main component to is not a valid number.",
         false},
        {{"joborders", "--hours", "12x"},
         1,
         "The entered expire running hours value is not a valid number.",
         false},
        {{"joborders", "--date", "13.12.2026"}, 2, "--date wants a date as YYYY-MM-DD", false},
        {{"joborders", "--date", "2026-12-13T08:00"},
         2,
         "--date wants a date as YYYY-MM-DD",
         false},
        {{"completed-jobs", "--from-date", "2020-01-01 00:00"},
         2,
         "--from-date wants a date as YYYY-MM-DD",
         false},
        {{"joborders", "--date", "1990-01-01"},
         1,
         "There are no records that match your search criteria",
         false},
        {{"joborders", "--type", "Galley"}, 1, "there is no job type named 'Galley'", false},
        {{"completed-jobs", "--to", "120"},
         1,
         "You have to fill in both main component from and to",
         false},
        {{"completed-jobs", "--from-date", "2030-01-01"},
         1,
         "There are no records that match your search criteria",
         false},
        {{"spares", "--critical", "maybe"}, 2, "--critical wants yes or no", false},
        {{"spares-cost", "--supplier", "Nobody"}, 1, "there is no supplier named 'Nobody'", false},
        {{"spares-cost", "--from-date", "2000-01-01", "--to-date", "2000-12-31"},
         1,
         "There are no records that match your search criteria",
         false},
        {{"minutes"}, 2, "there is no report named 'minutes'", false},
        {{"suppliers", "--extra"}, 2, "unexpected argument '--extra'", false},
    };
    for (const Case& c : cases) {
        const QString pdf = file("refused.pdf");
        // --pdf goes after each case's own arguments, so the filter options are parsed before it,
        // and the same refused.pdf path is checked on every round.
        const CliRun r = cli(QStringList{"report"} + c.args + QStringList{"--pdf", pdf});
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
        EXPECT_EQ(QFileInfo::exists(pdf), c.written) << c.args.join(' ').toStdString();
    }
    // Leaving out --pdf is a usage error, exit code 2.
    EXPECT_EQ(cli({"report", "components"}).code, 2); // no --pdf
}

// A plain init makes a register with no suppliers. The report still writes a one-page PDF with its
// title, exits 0, and puts its notice on standard error.
TEST_F(CliReportTest, AReportWithoutFilterStillWritesItsEmptyReport) {
    QTemporaryDir empty;
    const QStringList at{QStringLiteral("--data-dir"), empty.path()};
    ASSERT_EQ(test::runCli(at + QStringList{"init"}).code, 0);
    const QString pdf = file("suppliers.pdf");
    const CliRun r = test::runCli(at + QStringList{"report", "suppliers", "--pdf", pdf});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.err.contains("No suppliers found."));
    EXPECT_EQ(r.json().value("pages").toInt(), 1);
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Supplier list")));
}

// The register comes from the test helper HistoricalRegister. A report run on it must bring it to
// the current schema, so Schema::compare afterwards lists no difference.
TEST(CliReportUpgrade, ARegisterOfAnEarlierReleaseIsUpgradedBeforeItsReport) {
    QTemporaryDir data;
    const QString file = QDir(data.path()).filePath(QStringLiteral("Tidewell.mdb"));
    test::HistoricalRegister::create(file, 0);
    const QString pdf = QDir(data.path()).filePath(QStringLiteral("components.pdf"));
    const CliRun r =
        test::runCli({"--data-dir", data.path(), "report", "components", "--pdf", pdf});
    EXPECT_EQ(r.code, 0);
    // Only the report's own message: no upgrade error, no notice of the environment.
    EXPECT_EQ(r.err.trimmed().toStdString(),
              "tidewell-cli: No main or subcomponents found to create report.");
    auto db = Database::openExisting(file);
    EXPECT_EQ(Schema::compare(*db).join("; ").toStdString(), "");
}

} // namespace
