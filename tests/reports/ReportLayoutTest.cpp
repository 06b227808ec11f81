// Layout: pages, page breaks, the frame of every page, and the PDF read back as text.
#include "ReportRegister.h"
#include "TempDir.h"
#include "reports/definitions/TfrmComponentListReport.h"
#include "reports/definitions/TfrmJoborderReportUnit.h"
#include "reports/definitions/TfrmSparePartsReport.h"
#include "reports/definitions/TfrmSupplierListReport.h"
#include "reports/engine/ReportDocument.h"
#include "reports/engine/ReportOutput.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tidewell;

namespace {

// Shared print context for every document here: the first text is expected verbatim on each page,
// and the date shows in the footer as 13.12.2026.
const ReportContext kContext{QStringLiteral("Tidewell - v5.7 (MV Test)"), QDate(2026, 12, 13),
                             QStringLiteral("Kari")};

// Runs a program and returns its standard output as UTF-8, waiting at most 60000 ms; if the
// program never starts or runs out of time, callers get whatever output was read, possibly an
// empty string, and no error.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

/// The text of each page of a PDF file.
QStringList pdfPages(const QString& path) {
    // With -layout, pdftotext keeps text in its columns; the "-" sends the text to standard
    // output, where pages are split by form feeds, so splitting on '\f' gives one string per page.
    QStringList pages =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
            .split(QLatin1Char('\f'));
    // The form feed after the last page leaves a blank last piece; dropping it makes the list
    // length equal the page count that the tests compare against.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString pdfPageSize(const QString& path) {
    for (const QString& line : run(QStringLiteral("pdfinfo"), {path}).split(QLatin1Char('\n'))) {
        // mid(10) skips exactly the ten characters of "Page size:", leaving a value such as "595 x
        // 842 pts (A4)"; with no such line the result is an empty string.
        if (line.startsWith(QLatin1String("Page size:")))
            return line.mid(10).trimmed();
    }
    return {};
}

/// Bands from a list, for layouts made in the test.
class ListSource final : public BandSource {
public:
    explicit ListSource(std::vector<Band> bands) : bands_(std::move(bands)) {}
    // Restarts from the first band and counts each call, so a test can see how often a document
    // re-read its source.
    void rewind() override {
        position_ = 0;
        ++rewinds;
    }
    // Hands out copies in list order and returns false after the last band until rewind is called.
    bool next(Band& band) override {
        if (position_ >= bands_.size())
            return false;
        band = bands_[position_++];
        return true;
    }
    // Public so a test can read it after the document has taken ownership of the source.
    int rewinds = 0;

private:
    std::vector<Band> bands_;
    size_t position_ = 0;
};

/// A header that keeps with its rows, and one-line rows.
ReportLayout groupedLayout() {
    ReportLayout l;
    l.title = QStringLiteral("Grouped");
    // The row cells below sit under these headings: 0 to 40, and 40 to 190 (40 + 150), the same
    // width as the header cell.
    l.headings = {{QStringLiteral("Number"), 0, 40}, {QStringLiteral("Text"), 40, 150}};
    BandFormat header;
    header.rows = {{{fieldCell(0, 190, 0, FontRole::BoldUnderline)}}};
    // Marks the header to stay on the page of the band after it;
    // GroupHeaderMovesToTheNextPageWithItsFirstRow depends on this.
    header.keepWithNext = true;
    BandFormat row;
    row.rows = {{{fieldCell(0, 40, 0), fieldCell(40, 150, 1)}}};
    // A band's format is its index in this list: Band(0, ...) is a header and Band(1, ...) a
    // two-field row.
    l.bands = {header, row};
    return l;
}

// Texts of the runs that compose lays out for one zero-based page, in run order, for checks that
// do not need a PDF.
QStringList pageTexts(ReportDocument& doc, int page) {
    QStringList out;
    for (const TextRun& r : doc.compose(page).runs)
        out << r.text;
    return out;
}

class ReportLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { test::fillReportRegister(*reg.db); }
    // Failures are recorded with EXPECT rather than an abort, so a path is always returned; every
    // call writes the same report.pdf, so a path must be used before the next call.
    QString pdf(Report report, int* pages = nullptr) {
        ReportDocument doc(std::move(report), kContext);
        EXPECT_TRUE(doc.paginate());
        if (pages)
            *pages = doc.pageCount();
        const QString path = QDir(out.path()).filePath(QStringLiteral("report.pdf"));
        EXPECT_TRUE(savePdf(doc, path).ok());
        return path;
    }
    test::TempRegister reg;
    QTemporaryDir out;
};

TEST_F(ReportLayoutTest, TitleOnPageOneHeadingsAndFooterOnEveryPage) {
    // Adds 150 sub components under 102, numbered 102.001 to 102.150 with three zero-padded
    // digits, which is enough for at least three pages.
    for (int i = 1; i <= 150; ++i)
        reg.db->exec(QStringLiteral("INSERT INTO UnderComp (CompNr, UnderKompNr, Teksten) "
                                    "VALUES (102, ?, ?)"),
                     {QStringLiteral("102.%1").arg(i, 3, 10, QLatin1Char('0')),
                      QStringLiteral("Pipe section %1").arg(i)});
    int count = 0;
    const QString path = pdf(TfrmComponentListReport::Build(*reg.db), &count);
    const QStringList pages = pdfPages(path);
    ASSERT_GE(pages.size(), 3);
    // The page count from pagination must equal the number of pages that pdftotext finds in the
    // file.
    EXPECT_EQ(pages.size(), count);
    // The title is only on page 1; page 2 must show the headings and the footer but no title.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Component list")));
    EXPECT_FALSE(pages[1].contains(QStringLiteral("Component list")));
    for (int p = 0; p < count; ++p) {
        const QString& text = pages[p];
        for (const char* heading : {"Comp.nr", "Component name", "Critical for safety"})
            EXPECT_TRUE(text.contains(QLatin1String(heading)))
                << "page " << p + 1 << " " << heading;
        EXPECT_TRUE(text.contains(QStringLiteral("Tidewell - v5.7 (MV Test)")));
        // For example, the second of five pages must read "Page 2 of 5, Printed: 13.12.2026".
        EXPECT_TRUE(text.contains(
            QStringLiteral("Page %1 of %2, Printed: 13.12.2026").arg(p + 1).arg(count)))
            << text.toStdString();
    }
    // Every row once, in order across the pages.
    const QString all = pages.join(QString());
    qsizetype at = 0;
    for (int i = 1; i <= 150; ++i) {
        // The trailing space stops "Pipe section 1 " from matching inside "Pipe section 10"; each
        // row must be found after the one before it, which proves the order.
        const qsizetype next = all.indexOf(QStringLiteral("Pipe section %1 ").arg(i), at);
        ASSERT_GT(next, at) << i;
        // A count of exactly one means no row was printed twice around a page break.
        EXPECT_EQ(all.count(QStringLiteral("Pipe section %1 ").arg(i)), 1);
        at = next;
    }
    // Portrait A4 in points; the landscape test below expects the two numbers swapped.
    EXPECT_EQ(pdfPageSize(path), QStringLiteral("595 x 842 pts (A4)"));
}

TEST_F(ReportLayoutTest, LandscapeReportsAndAnEmptyReportOfOnePage) {
    EXPECT_EQ(pdfPageSize(pdf(TfrmSupplierListReport::Build(*reg.db))),
              QStringLiteral("842 x 595 pts (A4)"));
    // With no suppliers left, the report must still give one page with its title, headings and
    // footer.
    reg.db->exec(QStringLiteral("DELETE FROM Leverandoer"));
    int count = 0;
    const QStringList pages = pdfPages(pdf(TfrmSupplierListReport::Build(*reg.db), &count));
    EXPECT_EQ(count, 1);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Supplier list")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Adress")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Page 1 of 1, Printed: 13.12.2026")));
}

TEST_F(ReportLayoutTest, StockBelowItsMinimumIsRed) {
    ReportDocument doc(TfrmSparePartsReport::Build(*reg.db, {}), kContext);
    ASSERT_TRUE(doc.paginate());
    QStringList red, black;
    // Sorts each run's text by colour; only the stock of the part below its minimum (minimum 5,
    // stock 3 in the register) may be red, while the stock 4 of a part whose minimum is 2 stays
    // black.
    for (const TextRun& r : doc.compose(0).runs)
        (r.red ? red : black) << r.text;
    EXPECT_EQ(red, QStringList{QStringLiteral("3")});
    EXPECT_TRUE(black.contains(QStringLiteral("4")));
}

TEST_F(ReportLayoutTest, ABlockTallerThanAPageContinuesLineByLine) {
    QStringList lines;
    for (int i = 1; i <= 300; ++i)
        lines << QStringLiteral("Step %1 of the procedure").arg(i);
    // A description of 300 lines on job 1 makes one block taller than a page, so the block must be
    // split line by line and not clipped or dropped.
    reg.db->exec(QStringLiteral("UPDATE Jobber SET Jobbdescr = ? WHERE ID = 1"),
                 {lines.join(QLatin1Char('\n'))});
    ReportDocument doc(TfrmJoborderReportUnit::Build(
                           *reg.db, TfrmJoborderReportUnit::Criteria(
                                        {}, QDateTime(QDate(2026, 12, 13), QTime(12, 0)))),
                       kContext);
    ASSERT_TRUE(doc.paginate());
    // At least four pages, so the block crosses several page breaks.
    ASSERT_GE(doc.pageCount(), 4);
    QStringList printed;
    for (int p = 0; p < doc.pageCount(); ++p) {
        for (const QString& t : pageTexts(doc, p)) {
            if (t.startsWith(QLatin1String("Step ")))
                printed << t;
        }
    }
    // The printed lines equal the source lines in order, so no line is lost or repeated at a
    // break.
    EXPECT_EQ(printed, lines);
    // The block of the first job (101, Overhaul) is whole on page 1; the long one starts under
    // it rather than on a page of its own.
    EXPECT_TRUE(pageTexts(doc, 0).contains(QStringLiteral("Overhaul")));
    EXPECT_TRUE(pageTexts(doc, 0).contains(QStringLiteral("Step 1 of the procedure")));
}

TEST(ReportEngine, GroupHeaderMovesToTheNextPageWithItsFirstRow) {
    // Enough rows to fill page 1 exactly up to one line, then a header and its rows.
    ReportDocument probe(
        {groupedLayout(), std::make_unique<ListSource>(std::vector<Band>(
                              400, Band(1, {QStringLiteral("1"), QStringLiteral("x")})))},
        kContext);
    // The probe has 400 rows, more than one page holds, so the number of "x" cells on its first
    // page is how many one-line rows fit there.
    ASSERT_TRUE(probe.paginate());
    const int firstPage = static_cast<int>(pageTexts(probe, 0).count(QStringLiteral("x")));
    // A count of more than 10 shows that the probe measured a real page and not an empty or broken
    // one.
    ASSERT_GT(firstPage, 10);
    // firstPage - 1 rows leave room for exactly one more line, e.g. 44 rows when 45 fit: the
    // header alone would fit, but keeping it with its row must move both to page 2.
    std::vector<Band> bands(static_cast<size_t>(firstPage - 1),
                            Band(1, {QStringLiteral("1"), QStringLiteral("x")}));
    bands.push_back(Band(0, {QStringLiteral("Group B")}));
    bands.push_back(Band(1, {QStringLiteral("2"), QStringLiteral("y")}));
    ReportDocument doc({groupedLayout(), std::make_unique<ListSource>(bands)}, kContext);
    ASSERT_TRUE(doc.paginate());
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_FALSE(pageTexts(doc, 0).contains(QStringLiteral("Group B")));
    EXPECT_TRUE(pageTexts(doc, 1).contains(QStringLiteral("Group B")));
    EXPECT_TRUE(pageTexts(doc, 1).contains(QStringLiteral("y")));
}

TEST(ReportEngine, PaperWithNoRoomForItsMarginsStillEnds) {
    std::vector<Band> bands;
    for (int r = 0; r < 20; ++r)
        bands.push_back(Band(1, {QString::number(r), QStringLiteral("row %1").arg(r)}));
    ReportDocument doc({groupedLayout(), std::make_unique<ListSource>(bands)}, kContext);
    PageFormat tiny;
    // 60 by 30 mm paper with 10 mm margins leaves only 10 mm of height; pagination must still end
    // and place all 20 rows in order.
    tiny.size = QPageSize(QSizeF(60, 30), QPageSize::Millimeter);
    tiny.margins = QMarginsF(10, 10, 10, 10);
    doc.setPageFormat(tiny);
    ASSERT_TRUE(doc.paginate());
    QStringList printed;
    for (int p = 0; p < doc.pageCount(); ++p) {
        for (const QString& t : pageTexts(doc, p)) {
            if (t.startsWith(QLatin1String("row ")))
                printed << t;
        }
    }
    EXPECT_EQ(printed.size(), 20);
    EXPECT_EQ(printed.first(), QStringLiteral("row 0"));
    EXPECT_EQ(printed.last(), QStringLiteral("row 19"));
}

TEST(ReportEngine, PagesReadFromTheSourceInAnyOrderMatchTheSpooledOnes) {
    std::vector<Band> bands;
    for (int g = 0; g < 30; ++g) {
        // Each of the 30 group headers gets an outline entry at level 0 with its own name; 17 rows
        // follow each header.
        bands.push_back(Band(0, {QStringLiteral("Group %1").arg(g)})
                            .outlined(0, QStringLiteral("Group %1").arg(g)));
        for (int r = 0; r < 17; ++r)
            bands.push_back(
                Band(1, {QString::number(r), QStringLiteral("row %1.%2").arg(g).arg(r)}));
    }
    auto streamed = std::make_unique<ListSource>(bands);
    // A raw pointer kept before ownership moves to the document, so the rewind counter can be read
    // later; the document keeps the source alive.
    ListSource* source = streamed.get();
    ReportDocument stream({groupedLayout(), std::move(streamed)}, kContext);
    // The same bands, wrapped in a BandSpool, give the reference pages that the directly streamed
    // document must match.
    ReportDocument spooled(
        {groupedLayout(), std::make_unique<BandSpool>(std::make_unique<ListSource>(bands))},
        kContext);
    ASSERT_TRUE(stream.paginate());
    ASSERT_TRUE(spooled.paginate());
    ASSERT_GT(stream.pageCount(), 5);
    ASSERT_EQ(stream.pageCount(), spooled.pageCount());
    // In order the source is read through once; backwards it starts over for each page.
    const int before = source->rewinds;
    for (int p = 0; p < stream.pageCount(); ++p)
        EXPECT_EQ(pageTexts(stream, p), pageTexts(spooled, p)) << p;
    EXPECT_LE(source->rewinds - before, 1);
    // Going backwards forces the streamed source to start over, but every page must still match
    // its spooled twin.
    for (int p = stream.pageCount() - 1; p >= 0; --p)
        EXPECT_EQ(pageTexts(stream, p), pageTexts(spooled, p)) << p;
    // The outline names every group with the page it starts on.
    ASSERT_EQ(spooled.outline().size(), 30u);
    // Each outline page must contain its group's name, so an entry cannot point at the page before
    // a header that moved.
    for (const OutlineEntry& e : spooled.outline())
        EXPECT_TRUE(pageTexts(spooled, e.page).contains(e.text)) << e.text.toStdString();
}

TEST(ReportEngine, FindGoesRoundTheReport) {
    std::vector<Band> bands;
    // Rows 5, 95 and 185 (r % 90 == 5) hold two matches each; with 200 rows these fall on
    // different pages.
    for (int r = 0; r < 200; ++r)
        bands.push_back(
            Band(1, {QString::number(r), r % 90 == 5 ? QStringLiteral("the Pump and a pump")
                                                     : QStringLiteral("valve")}));
    ReportDocument doc({groupedLayout(), std::make_unique<ListSource>(bands)}, kContext);
    ASSERT_TRUE(doc.paginate());
    ASSERT_GE(doc.pageCount(), 3);
    std::vector<TextHit> hits;
    std::optional<TextHit> hit;
    // Each search continues from the previous hit; the first call starts with no hit, and the
    // seventh call wraps round to the first match.
    for (int i = 0; i < 7; ++i) {
        hit = doc.find(QStringLiteral("pump"), Qt::CaseInsensitive,
                       ReportDocument::Direction::Forward, 0, hit);
        ASSERT_TRUE(hit);
        hits.push_back(*hit);
    }
    // Rows 5, 95 and 185, two places each, then round to the first again.
    EXPECT_EQ(hits[0].page, 0);
    EXPECT_EQ(hits[6].page, hits[0].page);
    EXPECT_EQ(hits[6].run, hits[0].run);
    EXPECT_EQ(hits[6].start, hits[0].start);
    // Within the row text "the Pump and a pump", "Pump" starts at index 4 and "pump" at index 15.
    EXPECT_LT(hits[0].start, hits[1].start);
    EXPECT_GT(hits[5].page, hits[1].page);
    // Searching backwards from the first hit wraps round to the last match, on the page of row
    // 185.
    const auto back = doc.find(QStringLiteral("pump"), Qt::CaseInsensitive,
                               ReportDocument::Direction::Backward, 0, hits[0]);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->page, hits[5].page);
    EXPECT_EQ(back->start, hits[5].start);
    // Case-sensitive searches tell the two spellings apart: "pump" is found only at 15 and "Pump"
    // only at 4.
    const auto lower = doc.find(QStringLiteral("pump"), Qt::CaseSensitive,
                                ReportDocument::Direction::Forward, 0, std::nullopt);
    const auto upper = doc.find(QStringLiteral("Pump"), Qt::CaseSensitive,
                                ReportDocument::Direction::Forward, 0, std::nullopt);
    ASSERT_TRUE(lower && upper);
    EXPECT_EQ(lower->start, 15);
    EXPECT_EQ(upper->start, 4);
    EXPECT_FALSE(doc.find(QStringLiteral("impeller"), Qt::CaseInsensitive,
                          ReportDocument::Direction::Forward, 0, std::nullopt));
    const PageContent page = doc.compose(hits[0].page);
    // The page of the first hit holds one run with two matches, so there are two rectangles.
    EXPECT_EQ(doc.matchRects(page, QStringLiteral("pump"), Qt::CaseInsensitive).size(), 2u);
}

} // namespace
