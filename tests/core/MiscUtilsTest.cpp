/*
 * Tests number, money, component-number and date helpers in TMiscUtils, TConvertData and
 * AppLocale, plus the register currency kept by MetaStore. AppLocale is set through static calls,
 * so its state is shared by every test in the process. Tests that change it set it back to the
 * Norwegian locale and an empty currency, which the other checks expect as the default.
 */
#include "TempDir.h"
#include "core/common/AppLocale.h"
#include "core/common/TMiscUtils.h"
#include "core/db/MetaStore.h"

#include <gtest/gtest.h>

using namespace tidewell;

namespace {

TEST(MiscUtils, WholeNumberConversions) {
    // Both lenient readers trim spaces and turn anything that is not a whole number into 0. A 0
    // result therefore cannot tell the text 0 from bad text.
    const std::pair<const char*, int> cases[] = {{"12", 12}, {" 42 ", 42}, {"-7", -7}, {"12a", 0},
                                                 {"", 0},    {"1.5", 0},   {"abc", 0}};
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(TMiscUtils::ToIntOrZero(QString::fromLatin1(text)), expected) << text;
        EXPECT_EQ(TConvertData::ToInt(QString::fromLatin1(text)), expected) << text;
    }

    // ParseInt keeps the full 32-bit range and gives no value past it. The minimum is written as
    // -2147483647 - 1 because 2147483648 alone does not fit an int literal.
    const std::pair<const char*, std::optional<int>> fields[] = {{" 2147483647 ", 2147483647},
                                                                 {"-2147483648", -2147483647 - 1},
                                                                 {"2147483648", {}},
                                                                 {"3000000000", {}},
                                                                 {"12a", {}},
                                                                 {"", {}}};
    for (const auto& [text, expected] : fields)
        EXPECT_EQ(TMiscUtils::ParseInt(QString::fromLatin1(text)), expected) << text;
}

TEST(MiscUtils, FloatsFollowTheUserNumberFormat) {
    // The default locale reads and writes a decimal comma. FormatMoney keeps two decimals with no
    // thousands grouping.
    EXPECT_DOUBLE_EQ(TMiscUtils::ToFloatOrZero(QStringLiteral("12,50")), 12.5);
    EXPECT_DOUBLE_EQ(TMiscUtils::ToFloatOrZero(QStringLiteral("abc")), 0.0);
    EXPECT_EQ(TMiscUtils::FormatMoney(1234.5), QStringLiteral("1234,50"));
    EXPECT_EQ(TMiscUtils::GetCurrencySymbol(), QStringLiteral("kr"));
    EXPECT_TRUE(TMiscUtils::FormatCurrency(12.5).contains(QStringLiteral("12,50")));
}

TEST(MiscUtils, MoneyIsShownInTheRegistersCurrencyOnEveryPc) {
    struct Case {
        const char* registerCurrency;
        QLocale pc;
        const char* symbol;
    };
    // The native symbol appears only when the PC's locale uses the register's currency. Otherwise
    // the code is shown, upper-cased as the usd case shows.
    const Case cases[] = {
        {"", QLocale(QLocale::NorwegianBokmal, QLocale::Norway), "kr"}, // none chosen: the PC's
        {"NOK", QLocale(QLocale::NorwegianBokmal, QLocale::Norway), "kr"},
        {"NOK", QLocale(QLocale::English, QLocale::UnitedStates), "NOK"},
        {"usd", QLocale(QLocale::NorwegianBokmal, QLocale::Norway), "USD"},
        {"USD", QLocale(QLocale::English, QLocale::UnitedStates), "$"},
    };
    for (const Case& c : cases) {
        AppLocale::set(c.pc);
        AppLocale::setCurrency(QLatin1String(c.registerCurrency));
        EXPECT_EQ(TMiscUtils::GetCurrencySymbol(), QLatin1String(c.symbol)) << c.registerCurrency;
        EXPECT_TRUE(TMiscUtils::FormatCurrency(12.5).contains(QLatin1String(c.symbol)))
            << TMiscUtils::FormatCurrency(12.5).toStdString();
    }
    AppLocale::set(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    AppLocale::setCurrency({});

    // A new register keeps the currency of the PC it is made on; one from before there was a
    // currency is given the PC's at its first start.
    test::TempRegister reg;
    // The new register took NOK from the Norwegian PC. With the currency cleared, applyCurrency
    // fills it from the PC again, and a saved EUR is then used for the symbol.
    EXPECT_EQ(MetaStore(*reg.db).currency(), QStringLiteral("NOK"));
    reg.db->exec(QStringLiteral("UPDATE Meta SET Currency = NULL"));
    MetaStore(*reg.db).applyCurrency();
    EXPECT_EQ(MetaStore(*reg.db).currency(), QStringLiteral("NOK"));
    MetaStore(*reg.db).saveCurrency(QStringLiteral("EUR"));
    MetaStore(*reg.db).applyCurrency();
    EXPECT_EQ(TMiscUtils::GetCurrencySymbol(), QStringLiteral("EUR"));
    AppLocale::setCurrency({});
}

TEST(MiscUtils, ComponentNumberHelpers) {
    // ReplaceMainPart swaps only the part before the first dot, and a number without a dot comes
    // back unchanged. ParentNumber drops the last dotted part, and a top-level number comes back
    // as it is.
    EXPECT_EQ(TMiscUtils::ReplaceMainPart(QStringLiteral("1.1"), QStringLiteral("2")),
              QStringLiteral("2.1"));
    EXPECT_EQ(TMiscUtils::ReplaceMainPart(QStringLiteral("101"), QStringLiteral("205")),
              QStringLiteral("101"));
    EXPECT_EQ(TMiscUtils::ReplaceMainPart(QStringLiteral("101.01.02"), QStringLiteral("205")),
              QStringLiteral("205.01.02"));
    EXPECT_EQ(TMiscUtils::ParentNumber(QStringLiteral("101.01.02")), QStringLiteral("101.01"));
    EXPECT_EQ(TMiscUtils::ParentNumber(QStringLiteral("101")), QStringLiteral("101"));
}

TEST(AppLocaleTest, TwoDigitYearsAreWidenedToFour) {
    const QLocale saved = AppLocale::locale();
    AppLocale::set(QLocale(QLocale::English, QLocale::UnitedStates)); // short format M/d/yy
    // The two-digit year of that format is widened, so the 1999 date is written and read back with
    // all four digits.
    EXPECT_TRUE(AppLocale::shortDateFormat().contains(QStringLiteral("yyyy")));
    EXPECT_EQ(AppLocale::dateToText(QDate(1999, 3, 4)), QStringLiteral("3/4/1999"));
    EXPECT_EQ(AppLocale::textToDate(QStringLiteral("3/4/1999")), QDate(1999, 3, 4));
    AppLocale::set(saved);

    EXPECT_EQ(AppLocale::shortDateFormat(), QStringLiteral("dd.MM.yyyy"));
    // A single-digit day and month are accepted. A day that does not exist in its month gives an
    // invalid date, and so does blank text.
    EXPECT_EQ(AppLocale::textToDate(QStringLiteral("1.3.2011")), QDate(2011, 3, 1));
    EXPECT_FALSE(AppLocale::textToDate(QStringLiteral("31.02.2011")).isValid());
    EXPECT_FALSE(TConvertData::ToDate(QStringLiteral("  ")).isValid());
}

} // namespace
