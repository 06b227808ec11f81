/*
 * Checks the job queries (expired jobs, the task list's pages, completed work) and the general
 * search over components, spare parts and history. Each test fills a fresh temporary register
 * through the builder or plain inserts. It then compares the names or cells returned with the
 * exact set expected, so each comparison rests on the boundary rows chosen. Every date-dependent
 * query is given kToday or a time on that day, so the results do not depend on the clock.
 */
#include "RegisterBuilder.h"
#include "TempDir.h"
#include "core/common/AppLocale.h"
#include "core/db/SearchIndex.h"
#include "core/db/SqlValues.h"
#include "core/search/GeneralSearch.h"
#include "core/search/JobSearch.h"

#include <gtest/gtest.h>

using namespace tidewell;

namespace {

// Passed as today to every query below; edges such as day 30 and day 31 of the task list are
// counted from this date.
const QDate kToday(2026, 12, 13);

class SearchTest : public ::testing::Test {
protected:
    /// A date job on a main component; `due` may hold a time of day or be null.
    qint64 dateJob(const QString& name, const QVariant& due, int main = 101, QVariant type = {},
                   QVariant dep = {}) {
        // The set calls write columns on the row the builder just made. The defaults pass a null
        // QVariant for type and department, which the filter test uses for a job with neither.
        return build.dateJob(QString::number(main), name, {})
            .set(QStringLiteral("ForfDato"), due)
            .set(QStringLiteral("JobTypeId"), type)
            .set(QStringLiteral("DepartmentId"), dep)
            .id();
    }
    qint64 hourJob(const QString& name, int dueHours,
                   const QString& counter = QStringLiteral("101")) {
        return build.hourJob(QStringLiteral("101"), name, dueHours, 1000, counter).id();
    }
    // Sorted so that each comparison ignores the order in which the query returns its rows.
    static QStringList names(const std::vector<FoundJob>& jobs) {
        QStringList out;
        for (const FoundJob& j : jobs)
            out << j.name;
        out.sort();
        return out;
    }
    test::TempRegister reg;
    test::RegisterBuilder build{*reg.db};
};

TEST_F(SearchTest, ExpiredNowAtTheBoundaries) {
    // Counter 101 reads 10000. An hour job at or below that reading is expired: 10000 is, 10001 is
    // not.
    build.counter(QStringLiteral("101"), 10000);
    dateJob("yesterday", dateValue(kToday.addDays(-1)));
    dateJob("today", dateValue(kToday));
    // A due time later on today's date is not yet expired, while today's bare date is.
    dateJob("today at ten", QStringLiteral("2026-12-13 10:00:00"));
    dateJob("tomorrow", dateValue(kToday.addDays(1)));
    dateJob("no due date", QVariant());
    hourJob("at reading", 10000);
    hourJob("above reading", 10001);
    // Zero due hours is not taken as expired, even though 0 lies below the reading.
    hourJob("due at 0", 0);
    // A job following a counter with no reading row is never expired by hours.
    hourJob("no counter row", 5, QStringLiteral("999"));
    dateJob("deleted", dateValue(kToday.addDays(-5)));
    // The job just built is marked deleted, and the expected list leaves it out although its date
    // is past.
    build.deleted();
    EXPECT_EQ(names(findExpiredJobs(*reg.db, {}, {}, kToday)),
              (QStringList{"at reading", "today", "yesterday"}));
}

TEST_F(SearchTest, SpecifiedExpiredJobs) {
    dateJob("jan", dateValue(QDate(2027, 1, 10)));
    dateJob("feb", dateValue(QDate(2027, 2, 10)));
    hourJob("h4000", 4000);
    hourJob("h5000", 5000);
    hourJob("h5001", 5001);
    // The hour limit is inclusive: 4000 and 5000 match, 5001 does not. With no date given, the
    // date jobs are left out.
    ExpiryCriteria hoursOnly{false, QDate(), 5000};
    EXPECT_EQ(names(findExpiredJobs(*reg.db, hoursOnly, {}, kToday)),
              (QStringList{"h4000", "h5000"}));
    // The date limit 10.01.2027 takes jan, due on that very day, and leaves out feb. No hour job
    // matches because no hour limit is given.
    ExpiryCriteria dateOnly{false, QDate(2027, 1, 10), std::nullopt};
    EXPECT_EQ(names(findExpiredJobs(*reg.db, dateOnly, {}, kToday)), (QStringList{"jan"}));
    ExpiryCriteria both{false, QDate(2027, 2, 10), 4000};
    // With both limits the result is the union: date jobs up to 10.02.2027 and hour jobs up to
    // 4000.
    EXPECT_EQ(names(findExpiredJobs(*reg.db, both, {}, kToday)),
              (QStringList{"feb", "h4000", "jan"}));
    // With the first field false and neither limit set, nothing matches.
    EXPECT_TRUE(findExpiredJobs(*reg.db, {false, QDate(), std::nullopt}, {}, kToday).empty());
}

TEST_F(SearchTest, FiltersAreInclusiveAndOptional) {
    const QVariant past = dateValue(kToday.addDays(-3));
    dateJob("100 kla deck", past, 100, 1, 1);
    dateJob("150 ser machine", past, 150, 2, 2);
    dateJob("200 kla machine", past, 200, 1, 2);
    dateJob("201 none", past, 201);
    JobFilter range;
    // Both ends of the main-number range are inclusive: 100 and 200 are in, 201 is out.
    range.mainFrom = 100;
    range.mainTo = 200;
    EXPECT_EQ(names(findExpiredJobs(*reg.db, {}, range, kToday)),
              (QStringList{"100 kla deck", "150 ser machine", "200 kla machine"}));
    JobFilter kla;
    kla.jobTypeId = 1;
    EXPECT_EQ(names(findExpiredJobs(*reg.db, {}, kla, kToday)),
              (QStringList{"100 kla deck", "200 kla machine"}));
    // Filters combine: type 1 together with department 2 leaves only the 200 job.
    kla.departmentId = 2;
    EXPECT_EQ(names(findExpiredJobs(*reg.db, {}, kla, kToday)), (QStringList{"200 kla machine"}));
    // Without a filter all four past jobs are listed, including the one with neither type nor
    // department.
    EXPECT_EQ(findExpiredJobs(*reg.db, {}, {}, kToday).size(), 4u);
}

TEST_F(SearchTest, TaskListPagesAtTheirBoundaries) {
    build.counter(QStringLiteral("101"), 10000);
    // Day offsets on each edge: day 0 is expired, days 1 to 30 fall in the first page, 31 to 60 in
    // the second, and 61 in none.
    const std::pair<const char*, int> dates[] = {{"d0", 0},   {"d1", 1},   {"d30", 30},
                                                 {"d31", 31}, {"d60", 60}, {"d61", 61}};
    for (const auto& [name, days] : dates)
        dateJob(QString::fromLatin1(name), dateValue(kToday.addDays(days)));
    dateJob("d30 at noon",
            QStringLiteral("2027-01-12 12:00:00")); // between day 30 and day 31: no page
    // With the reading at 10000, the hour edges lie at 10720 and 11440: 10000 is expired, 10720 is
    // the last in the first page, 11440 the last in the second, and 11441 is in none.
    for (int hours : {10000, 10720, 10721, 11440, 11441})
        hourJob(QStringLiteral("h%1").arg(hours), hours);
    // An hour job whose counter has no reading row appears on no page.
    hourJob("no counter", 500, QStringLiteral("777"));
    const TaskList t = loadTaskList(*reg.db, {}, QDateTime(kToday, QTime(8, 0)));
    EXPECT_EQ(names(t.expired), (QStringList{"d0", "h10000"}));
    EXPECT_EQ(names(t.due30), (QStringList{"d1", "d30", "h10720"}));
    EXPECT_EQ(names(t.due31to60), (QStringList{"d31", "d60", "h10721", "h11440"}));
}

TEST_F(SearchTest, CompletedPage) {
    // A job of type 1 in department 3, shown in the completed row as Kla and E.
    const qint64 job = dateJob("Inspect", dateValue(kToday.addDays(100)), 101, 1, 3);
    const QString h =
        QStringLiteral("INSERT INTO Historikk (CompNr, UNDERCOMPN, JobbID, DatoUFRT, InfoHBleG, "
                       "IsLogItem, IsDeleted) VALUES (101, '101', ?, ?, ?, ?, ?)");
    // Thirty days back is still inside completed30; thirty-one days back is not.
    reg.db->exec(h, {job, dateValue(kToday.addDays(-30)), QStringLiteral("30 days ago"), 0, 0});
    reg.db->exec(h, {job, dateValue(kToday.addDays(-31)), QStringLiteral("31 days ago"), 0, 0});
    // JobbID -1 is shown as an unscheduled event of type SRP, and -2 as a change in the
    // running-hour list of type CRH. Neither has a department.
    reg.db->exec(h, {-1, dateValue(kToday), QStringLiteral("event"), 0, 0});
    // A log item is left out even for -2, while the plain -2 row stays.
    reg.db->exec(h, {-2, dateValue(kToday), QStringLiteral("counter"), 1, 0});
    reg.db->exec(h, {-2, dateValue(kToday), QStringLiteral("counter entry"), 0, 0});
    reg.db->exec(h, {job, dateValue(kToday), QStringLiteral("log"), 1, 0});
    reg.db->exec(h, {job, dateValue(kToday), QStringLiteral("deleted"), 0, 1});
    const TaskList t = loadTaskList(*reg.db, {}, QDateTime(kToday, QTime(8, 0)));
    QStringList got;
    for (const CompletedItem& c : t.completed30)
        got << c.whatWasDone + "|" + c.type + "|" + c.name + "|" + c.department;
    got.sort();
    EXPECT_EQ(got, (QStringList{"30 days ago|Kla|Inspect|E",
                                "counter entry|CRH|Change in runnning hour mainlist|",
                                "event|SRP|Unscheduled event (service report)|"}));
}

TEST_F(SearchTest, GeneralSearchMatchesLiterally) {
    reg.db->exec(QStringLiteral("INSERT INTO HovedComp (CompNr, Navnet) VALUES (101, 'Bilge "
                                "PUMP'), (102, 'Ålesund crane'), (1010, 'Boiler')"));
    reg.db->exec(QStringLiteral("INSERT INTO UnderComp (CompNr, UnderKompNr, Teksten, "
                                "ParentNodeNr) VALUES (101, '101.01', 'Pump seal 50%', '101')"));
    reg.db->exec(QStringLiteral("INSERT INTO ResDeler (UnderCompN, Navn, SerieNr) VALUES ('101', "
                                "'O''Ring_x', 'A'), ('101', 'Oring', 'B'), "
                                "('101', 'gone pump', 'C')"));
    // The deleted part still holds 'pump' in its name; a later search checks that deleted parts
    // are never listed.
    reg.db->exec(QStringLiteral("UPDATE ResDeler SET IsDeleted = 1 WHERE Navn = 'gone pump'"));
    const auto cells = [](const std::vector<SearchHit>& hits, int column) {
        QStringList out;
        for (const SearchHit& h : hits)
            out << h.cells[column];
        return out;
    };
    // Contains ignores case and looks at both the number and the name: 'pump' finds the main's
    // name 'Bilge PUMP' and the sub's text.
    EXPECT_EQ(
        cells(generalSearch(*reg.db, SearchKind::Components, SearchCriterion::Contains, "pump"), 0),
        (QStringList{"101", "101.01"}));
    // Numbers match as text, so '101' also finds 1010 and 101.01. The expected order lists the
    // mains before the sub.
    EXPECT_EQ(
        cells(generalSearch(*reg.db, SearchKind::Components, SearchCriterion::Contains, "101"), 0),
        (QStringList{"101", "1010", "101.01"}));
    EXPECT_EQ(
        cells(generalSearch(*reg.db, SearchKind::Components, SearchCriterion::Contains, "ålesund"),
              1),
        (QStringList{"Ålesund crane"}))
        << "case is ignored beyond ASCII";
    // The % is taken literally, not as a LIKE wildcard: only the row holding '50%' matches.
    EXPECT_EQ(
        cells(generalSearch(*reg.db, SearchKind::Components, SearchCriterion::Contains, "50%"), 0),
        (QStringList{"101.01"}));
    EXPECT_TRUE(
        generalSearch(*reg.db, SearchKind::Components, SearchCriterion::Contains, "%").size() == 1)
        << "% is a plain character";
    // The quote and the underscore are literal too. Column 2 of a spare-part hit holds the part's
    // name.
    EXPECT_EQ(
        cells(generalSearch(*reg.db, SearchKind::SpareParts, SearchCriterion::Contains, "o'ring_"),
              2),
        (QStringList{"O'Ring_x"}));
    // Equals needs the whole text, ignoring case: 'oring' finds Oring but not O'Ring_x.
    EXPECT_EQ(
        cells(generalSearch(*reg.db, SearchKind::SpareParts, SearchCriterion::Equals, "oring"), 2),
        (QStringList{"Oring"}));
    EXPECT_EQ(
        cells(generalSearch(*reg.db, SearchKind::SpareParts, SearchCriterion::BeginsWith, "o"), 2),
        (QStringList{"O'Ring_x", "Oring"}));
    EXPECT_TRUE(
        generalSearch(*reg.db, SearchKind::SpareParts, SearchCriterion::Contains, "pump").empty())
        << "deleted parts are never listed";
    EXPECT_EQ(
        cells(generalSearch(*reg.db, SearchKind::Components, SearchCriterion::EndsWith, "CRANE"),
              0),
        (QStringList{"102"}));
    // A search text of spaces only finds nothing.
    EXPECT_TRUE(
        generalSearch(*reg.db, SearchKind::Components, SearchCriterion::Contains, "  ").empty());
    // The hit's id is the row's own id; Oring was the second part inserted.
    EXPECT_EQ(
        generalSearch(*reg.db, SearchKind::SpareParts, SearchCriterion::Equals, "oring")[0].id, 2);
}

TEST_F(SearchTest, HistorySearchThroughTheIndexAgreesWithTheScan) {
    const QString h =
        QStringLiteral("INSERT INTO Historikk (CompNr, UNDERCOMPN, JobbID, DatoUFRT, HvemGJ, "
                       "InfoHBleG, GTUtfoert) VALUES (101, '101', 1, ?, ?, ?, ?)");
    reg.db->exec(h, {QStringLiteral("2026-11-02"), QStringLiteral("JH"),
                     QStringLiteral("Replaced ÅLESUND \"gasket\" 50%"), 12150});
    reg.db->exec(h, {QStringLiteral("2026-11-03"), QStringLiteral("OK"),
                     QStringLiteral("gasket checked"), QVariant()});
    reg.db->exec(h, {QStringLiteral("2026-11-04"), QStringLiteral("AB"),
                     QStringLiteral("old entry"), QVariant()});
    // The index file is built from the register's path and then adopted. The update and delete
    // below must reach it without a rebuild.
    SearchIndex::build(reg.path());
    ASSERT_EQ(SearchIndex::adopt(*reg.db), SearchIndex::State::Current);
    // The index follows the edits.
    reg.db->exec(
        QStringLiteral("UPDATE Historikk SET InfoHBleG = 'nothing here' WHERE HvemGJ = 'AB'"));
    reg.db->exec(QStringLiteral("DELETE FROM Historikk WHERE HvemGJ = 'OK'"));
    // cells[1] holds the performer, so each result lists whose rows matched.
    const auto whoMatches = [&](SearchCriterion c, const char* text) {
        QStringList out;
        for (const SearchHit& hit :
             generalSearch(*reg.db, SearchKind::History, c, QString::fromUtf8(text)))
            out << hit.cells[1];
        return out;
    };
    EXPECT_EQ(whoMatches(SearchCriterion::Contains, "gasket"), QStringList{"JH"});
    // Non-ASCII case and a double quote inside the text still match through the index.
    EXPECT_EQ(whoMatches(SearchCriterion::Contains, "ålesund \"gas"), QStringList{"JH"});
    EXPECT_EQ(whoMatches(SearchCriterion::Contains, "50%"), QStringList{"JH"});
    EXPECT_EQ(whoMatches(SearchCriterion::Contains, "old"), QStringList{})
        << "the updated text is searched, not the old one";
    EXPECT_EQ(whoMatches(SearchCriterion::Contains, "here"), QStringList{"AB"});
    // The hours and the stored date are searched as text as well.
    EXPECT_EQ(whoMatches(SearchCriterion::Contains, "12150"), QStringList{"JH"});
    EXPECT_EQ(whoMatches(SearchCriterion::Contains, "11-04"), QStringList{"AB"});
    EXPECT_EQ(whoMatches(SearchCriterion::Equals, "nothing here"), QStringList{"AB"});
    // Equals on history needs the whole text, so a word from the text is not enough.
    EXPECT_EQ(whoMatches(SearchCriterion::Equals, "nothing"), QStringList{});
    EXPECT_EQ(whoMatches(SearchCriterion::Contains, "jh"), QStringList{"JH"})
        << "short texts are searched without the index";
}

TEST_F(SearchTest, HistoryDatesMatchAsTheGridShowsThem) {
    const QString h = QStringLiteral("INSERT INTO Historikk (CompNr, UNDERCOMPN, JobbID, DatoUFRT, "
                                     "HvemGJ, InfoHBleG) VALUES (101, '101', 1, ?, ?, 'done')");
    reg.db->exec(h, {QStringLiteral("2026-12-13"), QStringLiteral("JH")});
    reg.db->exec(h, {QStringLiteral("2026-11-02"), QStringLiteral("OK")});
    reg.db->exec(h, {QStringLiteral("2027-01-13"), QStringLiteral("AB")});
    const auto who = [&](SearchCriterion c, const char* text) {
        QStringList out;
        for (const SearchHit& hit :
             generalSearch(*reg.db, SearchKind::History, c, QString::fromLatin1(text)))
            out << hit.cells[1];
        return out.join(u',').toStdString();
    };
    // Dates match in the shown day.month.year form as well as in the stored year-month-day text.
    // BeginsWith '13.' takes both the 13th of December and the 13th of January.
    const std::tuple<SearchCriterion, const char*, const char*> cases[] = {
        {SearchCriterion::Contains, "13.12.2026", "JH"},
        {SearchCriterion::Equals, "13.12.2026", "JH"},
        {SearchCriterion::Contains, "12.2026", "JH"},
        {SearchCriterion::BeginsWith, "13.", "JH,AB"},
        {SearchCriterion::EndsWith, ".2027", "AB"},
        {SearchCriterion::Contains, "2026-12-13", "JH"}, // the stored text still matches
        {SearchCriterion::Equals, "13.12", ""}};
    for (const auto& [c, text, expected] : cases)
        EXPECT_EQ(who(c, text), expected) << text;

    // Under a US locale the shown form changes and is matched in that form. The locale is set back
    // afterwards because AppLocale is shared by the later tests.
    AppLocale::set(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(who(SearchCriterion::Equals, "12/13/2026"), "JH");
    AppLocale::set(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
}

} // namespace
