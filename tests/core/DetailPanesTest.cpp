/*
 * Tests the read side of the component view. loadComponentTree builds a nested, ordered tree, and
 * DetailPanes turns register rows into display rows for jobs, history, specification, spare parts
 * and detail texts. Each test fills a temporary register through RegisterBuilder, whose chained
 * calls such as deleted(), set() and type() act on the row added just before them. It then
 * flattens the returned view fields into pipe-joined strings and compares them with exact text.
 * This pins order, filtering, placeholders and formatting such as "-", "01.12.2026" and "6 mnds"
 * all at once.
 */
#include "core/model/DetailPanes.h"
#include "RegisterBuilder.h"
#include "TempDir.h"
#include "core/model/ComponentTree.h"

#include <gtest/gtest.h>

using namespace tidewell;

namespace {

// Walks the tree depth first, putting each node's caption before its children's. Each level adds
// two spaces of indent, so Pump under Main engine becomes "  101.10 Pump".
QStringList captions(const std::vector<ComponentNode>& nodes, const QString& indent = {}) {
    QStringList out;
    for (const ComponentNode& n : nodes)
        out << indent + n.data.caption() << captions(n.children, indent + QStringLiteral("  "));
    return out;
}

// Mains sort by number, so 101 comes before 1001, and subs sort as text, so 101.10 comes before
// 101.2. Deleted mains and subs drop out together with everything under them, as does a sub whose
// main does not exist. Main captions use two spaces after the number, and the trailing space of
// "Deck crane " is trimmed. Hook latch lands under 1001.A although its parent key is "1001.a", so
// the parent lookup ignores case.
TEST(ComponentTreeTest, MainsByNumberSubsByTheirNumberAsTextAndNothingUnderADeletedParent) {
    test::TempRegister reg;
    test::RegisterBuilder(*reg.db)
        .main(1001, QStringLiteral("Deck crane "))
        .main(101, QStringLiteral("Main engine"))
        .main(102, QStringLiteral("Scrapped"))
        .deleted()
        .sub(QStringLiteral("101.2"), QStringLiteral("Turbo"))
        .sub(QStringLiteral("101.10"), QStringLiteral("Pump"))
        .sub(QStringLiteral("101.2.1"), QStringLiteral("Rotor"))
        .sub(QStringLiteral("101.3"), QStringLiteral("Gone"))
        .deleted()
        .sub(QStringLiteral("101.3.1"), QStringLiteral("Under a deleted part"))
        .sub(QStringLiteral("102.1"), QStringLiteral("Under a deleted main"))
        .sub(QStringLiteral("103.1"), QStringLiteral("Under no main"))
        .sub(QStringLiteral("1001.A"), QStringLiteral("Hook"))
        .sub(QStringLiteral("1001.a.1"), QStringLiteral("Hook latch")) // parent key "1001.a"
        .set(QStringLiteral("ParentNodeNr"), QStringLiteral("1001.a"));
    EXPECT_EQ(captions(loadComponentTree(*reg.db)),
              (QStringList{QStringLiteral("101  Main engine"), QStringLiteral("  101.10 Pump"),
                           QStringLiteral("  101.2 Turbo"), QStringLiteral("    101.2.1 Rotor"),
                           QStringLiteral("1001  Deck crane"), QStringLiteral("  1001.A Hook"),
                           QStringLiteral("    1001.a.1 Hook latch")}));
}

// build and panes take *reg.db, so reg must stay declared first; members are constructed in
// declaration order.
class DetailPanesTest : public ::testing::Test {
protected:
    test::TempRegister reg;
    test::RegisterBuilder build{*reg.db};
    DetailPanes panes{*reg.db};
};

// Only jobs on exactly 101.1 appear, not those on 101.10 or 101.1.1, and the deleted one is left
// out. They come in id order, so Later follows Overhaul. With today 2026-12-13 and 12000 hours,
// Inspect, due 2026-12-01, gets state 2; Overhaul, 500 hours short of 12500, gets 1; Later gets 0.
// Date jobs show "-" for hours, hour jobs show "-" for date, and type 1 shows "Kla".
TEST_F(DetailPanesTest, JobsOfTheComponentOnlyInIdOrderWithStateAndColumnsOfTheirKind) {
    const QDate today(2026, 12, 13);
    build.dateJob(QStringLiteral("101.1"), QStringLiteral("Inspect"), QDate(2026, 12, 1), 6)
        .type(1)
        .dateJob(QStringLiteral("101.1"), QStringLiteral("Deleted"), today)
        .deleted()
        .hourJob(QStringLiteral("101.1"), QStringLiteral("Overhaul"), 12500, 8000)
        .dateJob(QStringLiteral("101.10"), QStringLiteral("Other part"), today)
        .dateJob(QStringLiteral("101.1.1"), QStringLiteral("Part below"), today)
        .dateJob(QStringLiteral("101.1"), QStringLiteral("Later"), QDate(2027, 6, 1), 1,
                 QStringLiteral("Years"));
    QStringList rows;
    for (const JobRowView& r : panes.jobs(QStringLiteral("101.1"), today, 12000))
        rows << QStringList{r.jobType,    r.name,        QString::number(int(r.state)),
                            r.expireDate, r.expireHours, r.interval}
                    .join(QLatin1Char('|'));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Kla|Inspect|2|01.12.2026|-|6 mnds"),
                                 QStringLiteral("|Overhaul|1|-|12500|8000"),
                                 QStringLiteral("|Later|0|01.06.2027|-|1 years")}));
}

// Rows are newest first; the two 2026-09-01 rows come out with the later-added one first. The
// deleted sign-out stays, flagged. The unscheduled row and the log item are grey, and the row on
// 101.01 is excluded. Rows without a GTUtfoert show "-", type 4 shows "Kon", and unscheduled rows
// show "SRP" with a fixed job name.
TEST_F(DetailPanesTest, HistoryNewestFirstWithUnscheduledAndLogRowsGreyAndDeletedRowsKept) {
    build.dateJob(QStringLiteral("101"), QStringLiteral("Change oil"), QDate(2027, 1, 1))
        .type(4)
        .signedOut(QDate(2026, 6, 1), QStringLiteral("Oil changed"), QStringLiteral("KN"))
        .set(QStringLiteral("GTUtfoert"), 11500)
        .signedOut(QDate(2026, 12, 1), QStringLiteral("Wrong entry"))
        .deleted()
        .history(QStringLiteral("101"), QDate(2026, 9, 1), QStringLiteral("Leak fixed"))
        .history(QStringLiteral("101"), QDate(2026, 9, 1), QStringLiteral("Job edited"),
                 QStringLiteral("AD"), 1)
        .set(QStringLiteral("IsLogItem"), 1)
        .history(QStringLiteral("101.01"), QDate(2026, 10, 1), QStringLiteral("Elsewhere"));
    QStringList rows;
    for (const HistoryRowView& r : panes.history(QStringLiteral("101")))
        rows << QStringList{r.dateCompleted,
                            r.hoursCompleted,
                            r.completedBy,
                            r.jobType,
                            r.jobName,
                            r.whatWasDone,
                            r.grey ? QStringLiteral("grey") : QString(),
                            r.deleted ? QStringLiteral("deleted") : QString()}
                    .join(QLatin1Char('|'));
    EXPECT_EQ(
        rows,
        (QStringList{QStringLiteral("01.12.2026|-|AD|Kon|Change oil|Wrong entry||deleted"),
                     QStringLiteral("01.09.2026|-|AD|Kon|Change oil|Job edited|grey|"),
                     QStringLiteral(
                         "01.09.2026|-|AD|SRP|Unscheduled event (service report)|Leak fixed|grey|"),
                     QStringLiteral("01.06.2026|11500|KN|Kon|Change oil|Oil changed||")}));
}

TEST_F(DetailPanesTest, SpecificationSparesAndDetailsWithTheirPlaceholders) {
    // With no Spesifikasjoner row, criticalForSafety stays empty rather than "No".
    EXPECT_EQ(panes.specification(QStringLiteral("101")).criticalForSafety, QString());
    reg.db->exec(
        QStringLiteral("INSERT INTO Spesifikasjoner (UnderKompNr, SerieNr, Fabrikat, "
                       "DivInfo, KriftiskFSikkerhet) VALUES ('101', 'SN1', 'MAN', '', 1)"));
    const SpecificationView spec = panes.specification(QStringLiteral("101"));
    EXPECT_EQ(QStringList({spec.serialNumber, spec.make, spec.criticalForSafety}),
              (QStringList{QStringLiteral("SN1"), QStringLiteral("MAN"), QStringLiteral("Yes")}));

    // Spares are added with ids 1 (Gasket), 2 (Scrapped, deleted) and 3 (Seal). The list drops the
    // deleted one, shows "No" where nothing marks the spare critical, and leaves a missing serial
    // number empty. The details calls below look spares up by these ids.
    build.spare(QStringLiteral("101"), QStringLiteral("Gasket"))
        .set(QStringLiteral("SerieNr"), QStringLiteral("G-1"))
        .spare(QStringLiteral("101"), QStringLiteral("Scrapped"))
        .deleted()
        .spare(QStringLiteral("101"), QStringLiteral("Seal"))
        .description(QStringLiteral("Keep dry"));
    QStringList spares;
    for (const SpareRowView& s : panes.spareParts(QStringLiteral("101")))
        spares << s.name + QLatin1Char('|') + s.serialNumber + QLatin1Char('|') +
                      s.criticalForSafety;
    EXPECT_EQ(spares, (QStringList{QStringLiteral("Gasket|G-1|No"), QStringLiteral("Seal||No")}));
    EXPECT_EQ(panes.sparePartDetails(1).text, QStringLiteral("[No misc. info added yet]"));
    EXPECT_EQ(panes.sparePartDetails(3).text, QStringLiteral("Keep dry"));

    // A description of only spaces still yields the placeholder text. A history row with an empty
    // text and the value -2 gets the running-hour label and its own placeholder.
    build.dateJob(QStringLiteral("101"), QStringLiteral("Change oil"), QDate(2027, 1, 1))
        .description(QStringLiteral("   "))
        .history(QStringLiteral("101"), QDate(2026, 1, 1), QStringLiteral("Leak fixed"))
        .history(QStringLiteral("101"), QDate(2026, 1, 1), QString(), QStringLiteral("AD"), -2);
    EXPECT_EQ(panes.jobDetails(1).label, QStringLiteral("Change oil"));
    EXPECT_EQ(panes.jobDetails(1).text, QStringLiteral("[No job description added yet]"));
    const DetailsView unscheduled = panes.historyDetails(1);
    EXPECT_EQ(unscheduled.label, QStringLiteral("Unscheduled event (service report)"));
    EXPECT_EQ(unscheduled.text, QStringLiteral("Leak fixed"));
    const DetailsView hours = panes.historyDetails(2);
    EXPECT_EQ(hours.label, QStringLiteral("Change in running hour mainlist"));
    EXPECT_EQ(hours.text, QStringLiteral("[No info found about what was done]"));
}

} // namespace
