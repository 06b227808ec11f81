/*
 * Checks how TRunningHourFinder picks the counter for a component number. It walks up the dotted
 * number to the nearest ancestor that has a Gangtimer row. The fixture stores counters for 101
 * (12000 hours) and 101.02 (800 hours).
 */
#include "TempDir.h"
#include "core/runninghours/TRunningHourFinder.h"

#include <gtest/gtest.h>

using namespace tidewell;

namespace {

class RunningHourFinderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [number, hours] : {std::pair{"101", 12000}, std::pair{"101.02", 800}})
            reg.db->exec(QStringLiteral("INSERT INTO Gangtimer (CompNr, Idag) VALUES (?, ?)"),
                         {QString::fromLatin1(number), hours});
    }
    test::TempRegister reg;
};

TEST_F(RunningHourFinderTest, NearestAncestorWithACounterServes) {
    TRunningHourFinder finder(*reg.db);
    // Ancestors are matched by whole dot-separated parts, not by text prefix: 1010.02 does not
    // fall back to 101. "0" means no ancestor has a counter.
    const std::pair<const char*, const char*> cases[] = {
        {"101", "101"},          {"101.01", "101"}, {"101.02", "101.02"}, {"101.02.05", "101.02"},
        {"101.01.02.03", "101"}, {"102.01", "0"},   {"102", "0"},         {"1010.02", "0"},
        {"101.0", "101"}};
    for (const auto& [number, source] : cases)
        EXPECT_EQ(finder.FindSourceNumber(QString::fromLatin1(number)), QString::fromLatin1(source))
            << number;
}

TEST_F(RunningHourFinderTest, HasEntryIsExactAndRunningHoursFollowTheSource) {
    TRunningHourFinder finder(*reg.db);
    EXPECT_TRUE(finder.HasEntry(QStringLiteral("101.02")));
    // HasEntry compares the text exactly, so 101.2 does not match the stored 101.02.
    EXPECT_FALSE(finder.HasEntry(QStringLiteral("101.2")));
    // Spaces around the number are trimmed. 101.01.07 has no counter of its own, so it reads 101's
    // 12000 hours.
    EXPECT_EQ(finder.GetRunningHours(QStringLiteral(" 101.01.07 ")), std::optional<qint64>(12000));
    EXPECT_EQ(finder.GetRunningHours(QStringLiteral("101.02.01")), std::optional<qint64>(800));
    // No counter on the number or any ancestor gives an empty optional, not zero.
    EXPECT_EQ(finder.GetRunningHours(QStringLiteral("205")), std::nullopt);
}

} // namespace
