// Duplicating a component tree: the suggested number, the checks of the new number, which
// rows the check boxes take along, and the copy itself.
#include "RegisterBuilder.h"
#include "TempDir.h"
#include "core/common/Clock.h"
#include "core/components/TreeDuplicator.h"
#include "core/db/DbError.h"

#include <gtest/gtest.h>

using namespace tidewell;

namespace {

// Helpers forward to the builder and optionally mark the new row deleted, so a case can pass its
// deleted flag inline. The fixed clock makes the dates stamped on copies predictable: 2026-12-13
// shows up as SistEndret and JobCreatedDate.
class DuplicateTreeTest : public ::testing::Test {
protected:
    void main(int number, const QString& name, bool deleted = false) {
        build.main(number, name);
        if (deleted)
            build.deleted();
    }
    void sub(const QString& number, const QString& name, bool deleted = false) {
        build.sub(number, name);
        if (deleted)
            build.deleted();
    }
    // Wraps the query as a subquery and joins its column x with '|', so every query passed in must
    // name its output column x. With no rows the NULL result becomes an empty string.
    QString rows(const QString& sql) {
        return reg.db
            ->scalar(QStringLiteral("SELECT group_concat(x, '|') FROM (") + sql +
                     QStringLiteral(")"))
            .toString();
    }
    // Item numbers in vector order, optionally only the checked ones.
    QStringList numbers(const std::vector<DuplicateItem>& items, bool onlyChecked = false) {
        QStringList out;
        for (const DuplicateItem& i : items)
            if (!onlyChecked || i.checked)
                out << i.number;
        return out;
    }

    test::TempRegister reg;
    FixedClock clock{QDate(2026, 12, 13)};
    TreeDuplicator dup{*reg.db, clock};
    test::RegisterBuilder build{*reg.db};
};

// The suggestion is the first number above the source that is unused or belongs to a deleted main.
// Whitespace around the source is ignored. "0", "x" and "2147481648" give nothing, while
// "2147481647" still gives the next number. "-1" gives 1.
TEST_F(DuplicateTreeTest, SuggestsTheFirstFreeOrDeletedNumberAbove) {
    struct Case {
        const char* source;
        std::vector<std::pair<int, bool>> mains; // number, deleted
        std::optional<qint64> expected;
    };
    const std::vector<Case> cases = {
        {"101", {{101, false}, {102, false}, {103, false}}, 104},
        {"101", {{101, false}, {102, true}, {103, false}}, 102},
        {" 101 ", {{101, false}, {103, false}}, 102},
        {"0", {}, std::nullopt},
        {"x", {}, std::nullopt},
        {"2147481648", {}, std::nullopt},
        {"2147481647", {}, 2147481648},
        {"-1", {}, 1},
    };
    // HovedComp is cleared for each case so mains from the previous case cannot block a number.
    for (const Case& c : cases) {
        reg.db->exec(QStringLiteral("DELETE FROM HovedComp"));
        for (const auto& [n, deleted] : c.mains)
            main(n, QStringLiteral("M"), deleted);
        EXPECT_EQ(dup.suggestNumber(QLatin1String(c.source)), c.expected) << c.source;
    }

    reg.db->exec(QStringLiteral("DELETE FROM HovedComp"));
    // The 2001 mains 11 to 2011 are committed before the checks run.
    Transaction t(*reg.db);
    for (int n = 11; n <= 2011; ++n)
        main(n, QStringLiteral("M"));
    t.commit();
    // From 10 the 2001 candidates 11 to 2011 are all taken, so the search gives up. From 11 the
    // window is 12 to 2012, and 2012 is free.
    EXPECT_EQ(dup.suggestNumber(QStringLiteral("10")), std::nullopt) << "all 2001 taken";
    EXPECT_EQ(dup.suggestNumber(QStringLiteral("11")), 2012);
}

// A new main number must be a positive whole number within range, written without other
// characters, and surrounding spaces are ignored. An active main with that number is refused.
// Deleted main 102 and unused 205 are both accepted.
TEST_F(DuplicateTreeTest, NewNumberMustBeAWholeNumberThatIsNotTaken) {
    main(101, QStringLiteral("Main engine"));
    main(102, QStringLiteral("Old"), true);
    const std::vector<std::pair<const char*, DuplicateStatus>> cases = {
        {"", DuplicateStatus::InvalidNumber},     {"  ", DuplicateStatus::InvalidNumber},
        {"0", DuplicateStatus::InvalidNumber},    {"12a", DuplicateStatus::InvalidNumber},
        {"1.5", DuplicateStatus::InvalidNumber},  {"3000000000", DuplicateStatus::InvalidNumber},
        {" 101 ", DuplicateStatus::NumberExists}, {"102", DuplicateStatus::Done},
        {"205", DuplicateStatus::Done},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(dup.checkNewMain(QLatin1String(text)), expected) << text;
    // Pins the exact message text, spelling included.
    EXPECT_EQ(duplicateMessage(DuplicateStatus::NumberExists),
              QStringLiteral("The entered main component allready exists."));
}

// Only the text before the first dot is replaced; everything after it is kept as written, leading
// zeros included, so "101.01.02" with 205 gives "205.01.02".
TEST_F(DuplicateTreeTest, OnlyTheLeadingMainPartIsRenumbered) {
    EXPECT_EQ(duplicateNumber(QStringLiteral("1.01"), QStringLiteral("7")), QStringLiteral("7.01"));
    EXPECT_EQ(duplicateNumber(QStringLiteral("1.1.1"), QStringLiteral("7")),
              QStringLiteral("7.1.1"));
    EXPECT_EQ(duplicateNumber(QStringLiteral("101.01.02"), QStringLiteral("205")),
              QStringLiteral("205.01.02"));
}

// sourceItems lists the subs of the main in tree order and leaves out deleted ones. Unchecking an
// item also unchecks the items below it. Checking an item also checks the items above it, but not
// its siblings. "Below" means under the number followed by a dot, so 101.10 is not under 101.1.
TEST_F(DuplicateTreeTest, CheckBoxesTakeAncestorsAndDescendantsAlong) {
    main(101, QStringLiteral("Main engine"));
    for (const char* n :
         {"101.01", "101.01.01", "101.01.02", "101.02", "101.1", "101.10", "101.10.01"})
        sub(QLatin1String(n), QStringLiteral("S"));
    sub(QStringLiteral("101.03"), QStringLiteral("Gone"), true);
    std::vector<DuplicateItem> items = dup.sourceItems(QStringLiteral(" 101"));
    ASSERT_EQ(numbers(items), (QStringList{"101.01", "101.01.01", "101.01.02", "101.02", "101.1",
                                           "101.10", "101.10.01"}))
        << "tree order, deleted rows left out";
    const auto at = [&](const char* n) {
        return static_cast<size_t>(numbers(items).indexOf(QLatin1String(n)));
    };

    // Unchecks 101.01 together with 101.01.01 and 101.01.02.
    setDuplicateItemChecked(items, at("101.01"), false);
    EXPECT_EQ(numbers(items, true), (QStringList{"101.02", "101.1", "101.10", "101.10.01"}));
    // Checking 101.01.02 brings back its parent 101.01 but leaves its sibling 101.01.01 unchecked.
    setDuplicateItemChecked(items, at("101.01.02"), true);
    EXPECT_EQ(numbers(items, true),
              (QStringList{"101.01", "101.01.02", "101.02", "101.1", "101.10", "101.10.01"}));
    setDuplicateItemChecked(items, at("101.1"), false);
    EXPECT_EQ(numbers(items, true),
              (QStringList{"101.01", "101.01.02", "101.02", "101.10", "101.10.01"}))
        << "101.10 does not lie below 101.1";
    // Unchecking 101.10 also drops 101.10.01; checking 101.10.01 again brings 101.10 back with it.
    setDuplicateItemChecked(items, at("101.10"), false);
    setDuplicateItemChecked(items, at("101.10.01"), true);
    EXPECT_EQ(numbers(items, true),
              (QStringList{"101.01", "101.01.02", "101.02", "101.10", "101.10.01"}));

    // A main with no subs gives an empty list.
    main(102, QStringLiteral("Bare"));
    EXPECT_TRUE(dup.sourceItems(QStringLiteral("102")).empty());
}

// Main 1 with subs 1.01, 1.01.01 and 1.02 and counters of 500 on 1 and 70 on 1.01.01. There is a
// specification on 1.01 whose text holds a newline. Jobs: two type-2 hour jobs on 1.01, one
// deleted, an hour job on 1.01.01 tied to that sub's counter, and a date job on 1 tied to counter
// "1". Spares: a priced, stocked spare on 1.01 and a deleted one.
class DuplicateCopyTest : public DuplicateTreeTest {
protected:
    void SetUp() override {
        main(1, QStringLiteral("Generator"));
        sub(QStringLiteral("1.01"), QStringLiteral("Engine"));
        sub(QStringLiteral("1.01.01"), QStringLiteral("Turbo"));
        sub(QStringLiteral("1.02"), QStringLiteral("Alternator"));
        build.counter(QStringLiteral("1"), 500).counter(QStringLiteral("1.01.01"), 70);
        reg.db->exec(QStringLiteral("INSERT INTO Spesifikasjoner (UnderKompNr, SerieNr, Fabrikat, "
                                    "DivInfo, KriftiskFSikkerhet) VALUES ('1.01', 'SN1', 'MAN', "
                                    "'two lines\nof text', 1)"));
        build.hourJob(QStringLiteral("1.01"), QStringLiteral("Overhaul"), 9000, 8000)
            .type(2)
            .hourJob(QStringLiteral("1.01"), QStringLiteral("Old job"), 1, 1)
            .type(2)
            .deleted()
            .hourJob(QStringLiteral("1.01.01"), QStringLiteral("Clean turbo"), 1070, 1000,
                     QStringLiteral("1.01.01"))
            .dateJob(QStringLiteral("1"), QStringLiteral("Inspect"), QDate(2027, 3, 1), 6)
            .set(QStringLiteral("HListGTID"), QStringLiteral("1"))
            .spare(QStringLiteral("1.01"), QStringLiteral("Gasket"))
            .set(QStringLiteral("SerieNr"), QStringLiteral("G-1"))
            .set(QStringLiteral("UnitPrice"), 12.5)
            .set(QStringLiteral("MinStock"), 2)
            .set(QStringLiteral("CurrentStock"), 7)
            .set(QStringLiteral("SupplierId"), 3)
            .spare(QStringLiteral("1.01"), QStringLiteral("Scrapped"))
            .deleted();
    }
    // All subs of main 1, each returned checked.
    std::vector<DuplicateItem> allItems() { return dup.sourceItems(QStringLiteral("1")); }
};

// The three options set to true copy specifications, jobs and spares. " 7 " and " Generator 2 "
// are trimmed. Sub numbers and ParentNodeNr take the new main number. Counters keep their readings
// with SistEndret set to the clock date. Jobs keep their due values, get the clock date as
// JobCreatedDate and point HListGTID at the renumbered counter. The deleted job and the deleted
// spare are not copied. The source keeps all four of its jobs.
TEST_F(DuplicateCopyTest, CopiesTreeCountersAndChosenData) {
    const DuplicateResult r =
        dup.duplicate(QStringLiteral("1"), QStringLiteral(" 7 "), QStringLiteral(" Generator 2 "),
                      allItems(), {true, true, true});
    ASSERT_EQ(r.status, DuplicateStatus::Done);
    EXPECT_EQ(r.mainNumber, QStringLiteral("7"));
    EXPECT_FALSE(r.mainRevived);
    EXPECT_EQ(rows(QStringLiteral("SELECT CompNr || ' ' || Navnet AS x FROM HovedComp WHERE "
                                  "CompNr = 7")),
              QStringLiteral("7 Generator 2"));
    EXPECT_EQ(rows(QStringLiteral("SELECT CompNr || ' ' || UnderKompNr || ' ' || Teksten || ' ' "
                                  "|| ParentNodeNr AS x FROM UnderComp WHERE CompNr = 7 ORDER BY "
                                  "ID")),
              QStringLiteral("7 7.01 Engine 7|7 7.01.01 Turbo 7.01|7 7.02 Alternator 7"));
    EXPECT_EQ(rows(QStringLiteral("SELECT CompNr || ' ' || Idag || ' ' || SistEndret AS x FROM "
                                  "Gangtimer WHERE CompNr LIKE '7%' ORDER BY Id")),
              QStringLiteral("7 500 2026-12-13|7.01.01 70 2026-12-13"));
    EXPECT_EQ(rows(QStringLiteral("SELECT UnderKompNr || ' ' || SerieNr || ' ' || Fabrikat || ' ' "
                                  "|| DivInfo || ' ' || KriftiskFSikkerhet AS x FROM "
                                  "Spesifikasjoner WHERE UnderKompNr LIKE '7%'")),
              QStringLiteral("7.01 SN1 MAN two lines\nof text 1"));
    // Deleted jobs stay behind; the copies follow the counters of the new machine.
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT CompNr || ' ' || UNDERCOMPN || ' ' || Jobbordre || ' ' || HListGTID || "
                  "' ' || coalesce(GangTForfall, ForfDato) || ' ' || coalesce(JobTypeId, '-') || "
                  "' ' || JobCreatedDate AS x FROM Jobber WHERE CompNr = 7 ORDER BY ID")),
              QStringLiteral("7 7 Inspect 7 2027-03-01 - 2026-12-13|"
                             "7 7.01 Overhaul 7 9000 2 2026-12-13|"
                             "7 7.01.01 Clean turbo 7.01.01 1070 - 2026-12-13"));
    EXPECT_EQ(rows(QStringLiteral("SELECT UnderCompN || ' ' || Navn || ' ' || SerieNr || ' ' || "
                                  "UnitPrice || ' ' || SupplierId || ' ' || coalesce(MinStock, "
                                  "'-') || ' ' || coalesce(CurrentStock, '-') AS x FROM ResDeler "
                                  "WHERE UnderCompN LIKE '7%'")),
              QStringLiteral("7.01 Gasket G-1 12.5 3 - -"))
        << "stock levels are not copied";
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) AS x FROM Jobber WHERE CompNr = 1")),
              QStringLiteral("4"))
        << "the source is untouched";
}

// Index 0 is 1.01 in tree order, so unchecking it also drops 1.01.01 and only 1.02 is copied, as
// 7.02. "007" is stored as 7, and sub numbers follow that. Of the counters only main 1's is
// copied, because 1.01.01 was not. With empty options, no specification, job or spare rows are
// written.
TEST_F(DuplicateCopyTest, WithoutOptionsOnlyTreeRowsAndCountersAndOnlyCheckedItems) {
    std::vector<DuplicateItem> items = allItems();
    setDuplicateItemChecked(items, 0, false); // 1.01 with 1.01.01
    const DuplicateResult r =
        dup.duplicate(QStringLiteral("1"), QStringLiteral("007"), QStringLiteral("G2"), items, {});
    ASSERT_EQ(r.status, DuplicateStatus::Done);
    EXPECT_EQ(r.mainNumber, QStringLiteral("7")) << "sub numbers follow the stored number";
    ASSERT_EQ(r.created.size(), 1u);
    EXPECT_EQ(r.created[0].number, QStringLiteral("7.02"));
    EXPECT_EQ(rows(QStringLiteral("SELECT UnderKompNr AS x FROM UnderComp WHERE CompNr = 7")),
              QStringLiteral("7.02"));
    EXPECT_EQ(rows(QStringLiteral("SELECT CompNr AS x FROM Gangtimer WHERE CompNr LIKE '7%'")),
              QStringLiteral("7"));
    for (const char* table : {"Spesifikasjoner WHERE UnderKompNr", "Jobber WHERE UNDERCOMPN",
                              "ResDeler WHERE UnderCompN"})
        EXPECT_EQ(
            reg.db
                ->scalar(
                    QStringLiteral("SELECT count(*) FROM %1 LIKE '7%'").arg(QLatin1String(table)))
                .toInt(),
            0)
            << table;
}

// Only 1.01.01 is set checked directly, bypassing setDuplicateItemChecked, yet its parent 1.01 is
// still created, so duplicate itself adds the missing ancestors.
TEST_F(DuplicateCopyTest, ACheckedComponentIsCopiedWithItsParents) {
    std::vector<DuplicateItem> items = allItems();
    for (DuplicateItem& i : items)
        i.checked = i.number == QLatin1String("1.01.01");
    const DuplicateResult r =
        dup.duplicate(QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("G2"), items, {});
    ASSERT_EQ(r.created.size(), 2u);
    EXPECT_EQ(rows(QStringLiteral("SELECT UnderKompNr || ' ' || ParentNodeNr AS x FROM UnderComp "
                                  "WHERE CompNr = 7 ORDER BY ID")),
              QStringLiteral("7.01 7|7.01.01 7.01"));
}

// The deleted main 7 and sub 7.01 are reused: their IsDeleted becomes 0 and their texts are
// overwritten with the source's. Only 7.01 is listed as revived, while 7.01.01 and 7.02 are
// inserted as new rows after it.
TEST_F(DuplicateCopyTest, DeletedRowsOfTheNewNumbersAreRevived) {
    main(7, QStringLiteral("Scrapped generator"), true);
    sub(QStringLiteral("7.01"), QStringLiteral("Scrapped engine"), true);
    const DuplicateResult r = dup.duplicate(QStringLiteral("1"), QStringLiteral("7"),
                                            QStringLiteral("Generator 2"), allItems(), {});
    ASSERT_EQ(r.status, DuplicateStatus::Done);
    EXPECT_TRUE(r.mainRevived);
    EXPECT_EQ(r.revived, QStringList{QStringLiteral("7.01")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Navnet || ' ' || IsDeleted AS x FROM HovedComp WHERE "
                                  "CompNr = 7")),
              QStringLiteral("Generator 2 0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT UnderKompNr || ' ' || Teksten || ' ' || IsDeleted AS x "
                                  "FROM UnderComp WHERE CompNr = 7 ORDER BY ID")),
              QStringLiteral("7.01 Engine 0|7.01.01 Turbo 0|7.02 Alternator 0"));
}

// Number 1 already exists and a blank name is refused, each reported by its status. The trigger
// then aborts any insert into ResDeler, so with spares chosen the copy fails with DbError. None of
// the tree, counter, specification or job rows written for 7 may remain.
TEST_F(DuplicateCopyTest, RefusedNumbersAndAFailingInsertLeaveNothing) {
    EXPECT_EQ(
        dup.duplicate(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("X"), allItems(), {})
            .status,
        DuplicateStatus::NumberExists);
    EXPECT_EQ(dup.duplicate(QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("  "),
                            allItems(), {})
                  .status,
              DuplicateStatus::NameMissing);
    reg.db->exec(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON ResDeler BEGIN SELECT "
                                "RAISE(ABORT, 'disk full'); END"));
    EXPECT_THROW(dup.duplicate(QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("G2"),
                               allItems(), {true, true, true}),
                 DbError);
    for (const char* sql : {"SELECT count(*) FROM HovedComp WHERE CompNr = 7",
                            "SELECT count(*) FROM UnderComp WHERE CompNr = 7",
                            "SELECT count(*) FROM Gangtimer WHERE CompNr LIKE '7%'",
                            "SELECT count(*) FROM Spesifikasjoner WHERE UnderKompNr LIKE '7%'",
                            "SELECT count(*) FROM Jobber WHERE CompNr = 7"})
        EXPECT_EQ(reg.db->scalar(QLatin1String(sql)).toInt(), 0) << sql;
}

} // namespace
