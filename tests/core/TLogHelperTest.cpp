/*
 * Checks TLogHelper, which remembers a job's values, compares a later edit against them and writes
 * log entries to Historikk, dated by the injected FixedClock. The fixture remembers a baseline
 * date job in SetUp, so each test's HasJobChanged, BuildIntervalChangeText and LogJobChanges calls
 * are measured against it. entries() reads back the texts of rows flagged IsLogItem in insertion
 * order. The tests cover what counts as a change, the wording and order of entries, which columns
 * become NULL instead of 0, and the Failed result when the database refuses a row.
 */
#include "core/model/TLogHelper.h"
#include "TempDir.h"
#include "core/common/Clock.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace tidewell;

namespace {

/// A job's schedule as the editor shows it.
JobRecord job(const char* name, const char* unit, QDate due, std::optional<int> dateInterval,
              std::optional<int> hourInterval, std::optional<int> dueHours, bool isDateJob) {
    // The fixed id 7, main number 101 and component 101.01 are what the log rows are expected to
    // carry in JobbID, CompNr and UNDERCOMPN.
    JobRecord j;
    j.id = 7;
    j.mainNumber = 101;
    j.componentNumber = QStringLiteral("101.01");
    j.name = QString::fromLatin1(name);
    j.unit = QString::fromLatin1(unit);
    j.dueDate = due;
    j.dateInterval = dateInterval;
    j.hourInterval = hourInterval;
    j.dueHours = dueHours;
    j.isDateJob = isDateJob;
    return j;
}

const QDate kMarch(2027, 3, 1);

class TLogHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A monthly date job due 01.03.2027 on 101.01, job id 7.
        log.RememberJobValues(same());
    }
    QStringList entries() {
        QStringList out;
        QSqlQuery q = reg.db->query(
            QStringLiteral("SELECT InfoHBleG FROM Historikk WHERE IsLogItem = 1 ORDER BY ID"));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // The baseline: interval 1 in months, both running-hour fields 0, as a date job. Cases that
    // start from an hours job remember a different record first.
    static JobRecord same() { return job("Change filter", "Mnds", kMarch, 1, 0, 0, true); }

    test::TempRegister reg;
    // A fixed clock makes the written DatoUFRT predictable.
    FixedClock clock{QDate(2026, 12, 13)};
    TLogHelper log{*reg.db, clock};
};

// Names and units are compared after trimming, and the date/hours kind alone is no change.
// LogJobChanges still answers Written when it has nothing to write, yet adds no row.
TEST_F(TLogHelperTest, UnchangedOrBlanksOnlyWritesNothing) {
    EXPECT_FALSE(log.HasJobChanged(same()));
    EXPECT_EQ(log.LogJobChanges(same(), QStringLiteral("JH")), LogWrite::Written);
    JobRecord padded = same();
    padded.name = QStringLiteral("  Change filter ");
    padded.unit = QStringLiteral(" Mnds");
    EXPECT_FALSE(log.HasJobChanged(padded));
    log.LogJobChanges(padded, QStringLiteral("JH"));
    JobRecord kindOnly = same();
    kindOnly.isDateJob = false;
    EXPECT_FALSE(log.HasJobChanged(kindOnly)) << "the kind alone is not compared";
    log.LogJobChanges(kindOnly, QStringLiteral("JH"));
    EXPECT_EQ(entries(), QStringList());
}

TEST_F(TLogHelperTest, RenameAndIntervalChangeWriteTwoEntriesInOrder) {
    JobRecord now = same();
    now.name = QStringLiteral("Renew filter");
    now.dateInterval = 3;
    now.dueDate = QDate(2027, 6, 1);
    EXPECT_TRUE(log.HasJobChanged(now));
    EXPECT_EQ(log.LogJobChanges(now, QStringLiteral("JH")), LogWrite::Written);
    // The rename entry comes before the interval entry, and dates inside the texts are written as
    // day.month.year.
    EXPECT_EQ(entries(), (QStringList{
                             "Job name changed from 'Change filter' to 'Renew filter'.",
                             "Interval changed for date or its interval and changed from "
                             "'Interval: 1 Mnds, Expire: 01.03.2027' "
                             "to 'Interval: 3 Mnds, Expire: 01.06.2027'.",
                         }));
    // The first row carries the job's id, component and main number, the initials passed in and
    // the clock's date; GTUtfoert stays NULL.
    QSqlQuery q =
        reg.db->query(QStringLiteral("SELECT JobbID, UNDERCOMPN, HvemGJ, DatoUFRT, IsLogItem, "
                                     "ForvDtoUtf, GTUtfoert, CompNr, ForvGtUtf "
                                     "FROM Historikk ORDER BY ID"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 7);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("101.01"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("JH"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("2026-12-13"));
    EXPECT_EQ(q.value(4).toInt(), 1);
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("2027-03-01"))
        << "the name change carries the old due date";
    EXPECT_TRUE(q.value(6).isNull());
    EXPECT_EQ(q.value(7).toInt(), 101);
    EXPECT_TRUE(q.value(8).isNull()) << "expire hours 0 are not stored";
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(5).isNull()) << "the interval change has no expected date";
}

// Each case remembers either the baseline date job or an hours job with interval 500 and expire
// 12500, then builds the text for an edit. When the kind changes, both sides get a (Date) or (RH)
// prefix and the wording follows the new kind; within one kind there is no prefix.
TEST_F(TLogHelperTest, IntervalTextsForEveryKindOfChange) {
    struct Case {
        bool wasDate;
        JobRecord now;
        const char* detail;
    };
    const Case cases[] = {
        {true, job("Change filter", "Years", kMarch, 1, 0, 0, true),
         "date or its interval and changed from 'Interval: 1 Mnds, Expire: 01.03.2027' to "
         "'Interval: 1 Years, Expire: 01.03.2027'"},
        {true, job("Change filter", "Mnds", QDate(), {}, 500, 12500, false),
         "running hours or its interval and changed from '(Date): Interval: 1 Mnds, Expire: "
         "01.03.2027' to '(RH): Interval: 500, Expire: 12500'"},
        {false, job("Change filter", "Mnds", QDate(), {}, 1000, 13000, false),
         "running hours or its interval and changed from 'Interval: 500, Expire: 12500' to "
         "'Interval: 1000, Expire: 13000'"},
        {false, job("Change filter", "Days", QDate(2026, 12, 20), 14, 500, 12500, true),
         "date or its interval and changed from '(RH): Interval: 500, Expire: 12500' to '(Date): "
         "Interval: 14 Days, Expire: 20.12.2026'"},
        // Now a date job with its date fields unchanged, only the stored running-hour fields
        // differ.
        {true, job("Change filter", "Mnds", kMarch, 1, {}, 0, true), ""},
    };
    for (const Case& c : cases) {
        log.RememberJobValues(
            c.wasDate ? same() : job("Change filter", "Mnds", QDate(), {}, 500, 12500, false));
        EXPECT_EQ(log.BuildIntervalChangeText(c.now), QString::fromLatin1(c.detail));
    }
    // LogJobChanges still writes an interval entry for that last edit, and its detail is the empty
    // text built above.
    log.LogJobChanges(cases[4].now, QStringLiteral("JH"));
    EXPECT_EQ(entries().last(), QStringLiteral("Interval changed for ."));
}

// An invalid expected date and expected hours of 0 are stored as NULL, while a main number of 0 is
// stored as 0.
TEST_F(TLogHelperTest, WriteLogItemNullRulesAndFailure) {
    EXPECT_EQ(log.WriteLogItem({QStringLiteral("101"), QStringLiteral("Postponed"),
                                QStringLiteral("JH"), QDate(), 0, 12000, 9, QDate(2026, 12, 13)}),
              LogWrite::Written);
    EXPECT_EQ(log.WriteLogItem({QStringLiteral("101"), QStringLiteral("Postponed"),
                                QStringLiteral("JH"), kMarch, 101, 0, 9, QDate(2026, 12, 13)}),
              LogWrite::Written);
    QSqlQuery q = reg.db->query(
        QStringLiteral("SELECT ForvDtoUtf, CompNr, ForvGtUtf FROM Historikk ORDER BY ID"));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).isNull()) << "no expected date";
    EXPECT_EQ(q.value(1).toInt(), 0);
    EXPECT_EQ(q.value(2).toInt(), 12000);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("2027-03-01"));
    EXPECT_TRUE(q.value(2).isNull()) << "expected hours of 0 are not stored";

    // A trigger that aborts every insert into Historikk stands for a database error: WriteLogItem
    // returns Failed and no row is left behind.
    reg.db->exec(QStringLiteral(
        "CREATE TRIGGER fail BEFORE INSERT ON Historikk BEGIN SELECT RAISE(ABORT, 'full'); END"));
    EXPECT_EQ(log.WriteLogItem({QStringLiteral("101"),
                                QStringLiteral("x"),
                                QStringLiteral("JH"),
                                {},
                                0,
                                {},
                                9,
                                QDate(2026, 12, 13)}),
              LogWrite::Failed);
    EXPECT_EQ(entries().size(), 2) << "the failed entry is not there";
    // Only the start and end of the user message are fixed; the text between them is not asserted.
    EXPECT_TRUE(TLogHelper::loggingFailedMessage().startsWith(
        QStringLiteral("Logging of the last event could not be performed due to a database error. "
                       "Please contact ")));
    EXPECT_TRUE(
        TLogHelper::loggingFailedMessage().endsWith(QStringLiteral(" and report this issue.")));
}

} // namespace
