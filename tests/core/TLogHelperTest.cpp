#include "core/model/TLogHelper.h"
#include "RecordingPrompter.h"
#include "TempDir.h"
#include "core/common/Clock.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace tidewell;

namespace {

using JV = TLogHelper::JobValues;

class TLogHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A monthly date job due 01.03.2027 on 101.01, job id 7.
        log.RememberJobValues(QStringLiteral("101.01"), QStringLiteral("Change filter"),
                              QStringLiteral("Mnds"), QStringLiteral("01.03.2027"),
                              QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"),
                              QStringLiteral("101"), QStringLiteral("7"), true);
    }
    QStringList entries() {
        QStringList out;
        QSqlQuery q = reg.db->query(
            QStringLiteral("SELECT InfoHBleG FROM Historikk WHERE IsLogItem = 1 ORDER BY ID"));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    JV same() const {
        return {QStringLiteral("Change filter"),
                QStringLiteral("Mnds"),
                QStringLiteral("01.03.2027"),
                QStringLiteral("1"),
                QStringLiteral("0"),
                QStringLiteral("0"),
                true};
    }

    test::TempRegister reg;
    test::RecordingPrompter prompter;
    FixedClock clock{QDate(2026, 12, 13)};
    TLogHelper log{*reg.db, prompter, clock};
};

TEST_F(TLogHelperTest, UnchangedOrBlanksOnlyWritesNothing) {
    EXPECT_FALSE(log.HasJobChanged(same()));
    EXPECT_TRUE(log.LogJobChanges(same(), QStringLiteral("JH")));
    JV padded = same();
    padded.name = QStringLiteral("  Change filter ");
    padded.dateInterval = QStringLiteral(" 1");
    EXPECT_FALSE(log.HasJobChanged(padded));
    log.LogJobChanges(padded, QStringLiteral("JH"));
    JV kindOnly = same();
    kindOnly.isDateJob = false;
    EXPECT_FALSE(log.HasJobChanged(kindOnly)) << "the kind alone is not compared";
    log.LogJobChanges(kindOnly, QStringLiteral("JH"));
    EXPECT_EQ(entries(), QStringList());
}

TEST_F(TLogHelperTest, RenameAndIntervalChangeWriteTwoEntriesInOrder) {
    JV now = same();
    now.name = QStringLiteral("Renew filter");
    now.dateInterval = QStringLiteral("3");
    now.dueDate = QStringLiteral("01.06.2027");
    EXPECT_TRUE(log.HasJobChanged(now));
    EXPECT_TRUE(log.LogJobChanges(now, QStringLiteral("JH")));
    EXPECT_EQ(entries(), (QStringList{
                             "Job name changed from 'Change filter' to 'Renew filter'.",
                             "Interval changed for date or its interval and changed from "
                             "'Interval: 1 Mnds, Expire: 01.03.2027' "
                             "to 'Interval: 3 Mnds, Expire: 01.06.2027'.",
                         }));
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

TEST_F(TLogHelperTest, IntervalTextsForEveryKindOfChange) {
    struct Case {
        bool wasDate;
        JV now;
        const char* detail;
    };
    const Case cases[] = {
        {true,
         {"Change filter", "Years", "01.03.2027", "1", "0", "0", true},
         "date or its interval and changed from 'Interval: 1 Mnds, Expire: 01.03.2027' to "
         "'Interval: 1 Years, Expire: 01.03.2027'"},
        {true,
         {"Change filter", "Mnds", "", "", "500", "12500", false},
         "running hours or its interval and changed from '(Date): Interval: 1 Mnds, Expire: "
         "01.03.2027' to '(RH): Interval: 500, Expire: 12500'"},
        {false,
         {"Change filter", "Mnds", "", "", "1000", "13000", false},
         "running hours or its interval and changed from 'Interval: 500, Expire: 12500' to "
         "'Interval: 1000, Expire: 13000'"},
        {false,
         {"Change filter", "Days", "20.12.2026", "14", "500", "12500", true},
         "date or its interval and changed from '(RH): Interval: 500, Expire: 12500' to '(Date): "
         "Interval: 14 Days, Expire: 20.12.2026'"},
        // Now a date job with its date fields unchanged, only the stored running-hour fields
        // differ.
        {true, {"Change filter", "Mnds", "01.03.2027", "1", "", "0", true}, ""},
    };
    for (const Case& c : cases) {
        if (c.wasDate)
            log.RememberJobValues("101.01", "Change filter", "Mnds", "01.03.2027", "1", "0", "0",
                                  "101", "7", true);
        else
            log.RememberJobValues("101.01", "Change filter", "Mnds", "", "", "500", "12500", "101",
                                  "7", false);
        EXPECT_EQ(log.BuildIntervalChangeText(c.now), QString::fromLatin1(c.detail));
    }
    log.LogJobChanges(cases[4].now, QStringLiteral("JH"));
    EXPECT_EQ(entries().last(), QStringLiteral("Interval changed for ."));
}

TEST_F(TLogHelperTest, WriteLogItemNullRulesAndFailureNotice) {
    log.WriteLogItem({QStringLiteral("101"), QStringLiteral("Postponed"), QStringLiteral("JH"),
                      QStringLiteral("not a date"), QStringLiteral("x1"), QStringLiteral("12000"),
                      QStringLiteral("9"), QDate(2026, 12, 13)});
    QSqlQuery q =
        reg.db->query(QStringLiteral("SELECT ForvDtoUtf, CompNr, ForvGtUtf FROM Historikk"));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).isNull());
    EXPECT_EQ(q.value(1).toInt(), 0) << "a main number that is not a number is stored as 0";
    EXPECT_EQ(q.value(2).toInt(), 12000);

    reg.db->exec(QStringLiteral(
        "CREATE TRIGGER fail BEFORE INSERT ON Historikk BEGIN SELECT RAISE(ABORT, 'full'); END"));
    log.WriteLogItem({QStringLiteral("101"),
                      QStringLiteral("x"),
                      QStringLiteral("JH"),
                      {},
                      {},
                      {},
                      QStringLiteral("9"),
                      QDate(2026, 12, 13)});
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].caption, QStringLiteral("Information"));
    EXPECT_TRUE(prompter.asked[0].text.startsWith(
        QStringLiteral("Logging of the last event could not be performed due to a database error. "
                       "Please contact ")));
    EXPECT_TRUE(prompter.asked[0].text.endsWith(QStringLiteral(" and report this issue.")));
}

} // namespace
