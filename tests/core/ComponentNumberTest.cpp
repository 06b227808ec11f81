/*
 * Checks how component numbers are read. The main number is the integer before the first point,
 * 112 marks certificates, and typed main numbers get a plain form. A new sub number must extend
 * its parent by one non-empty part without blanks. The last test runs the repair that resets
 * CompNr in Jobber and Historikk from each row's UNDERCOMPN and then marks the register so the
 * repair is not repeated.
 */
#include "core/common/ComponentNumber.h"
#include "TempDir.h"
#include "core/db/RegisterRepair.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace tidewell;

namespace {

using Sub = ComponentNumber::SubCheck;

TEST(ComponentNumber, MainNumberIsTheWholeTextBeforeTheFirstPoint) {
    const std::pair<const char*, std::optional<qint64>> cases[] = {
        {"7", 7},           {"100.01", 100},   {"1001.01.02", 1001},
        {" 1120.5 ", 1120}, {"112", 112},      {"2147483647.01", 2147483647LL},
        {"-5.01", -5},      {"101.01 B", 101}, {"A.01", std::nullopt},
        {"", std::nullopt}};
    for (const auto& [number, main] : cases)
        EXPECT_EQ(ComponentNumber::mainNumber(QString::fromLatin1(number)), main) << number;
}

// The whole main part must be 112; 1120 and 11 are other components.
TEST(ComponentNumber, CertificatesAreExactly112) {
    for (const char* yes : {"112", "112.01", " 112.1.2"})
        EXPECT_TRUE(ComponentNumber::isCertificateComponent(QString::fromLatin1(yes))) << yes;
    for (const char* no : {"1120", "1129.01", "11", "0112x", ""})
        EXPECT_FALSE(ComponentNumber::isCertificateComponent(QString::fromLatin1(no))) << no;
}

TEST(ComponentNumber, MainNumbersAsTypedInTheirPlainForm) {
    const std::pair<const char*, const char*> cases[] = {
        {"007", "7"}, {"+7", "7"}, {" 12 ", "12"}, {"-0", "0"}, {"2147483647", "2147483647"}};
    for (const auto& [typed, plain] : cases)
        EXPECT_EQ(ComponentNumber::normalizedMainNumber(QString::fromLatin1(typed)).toStdString(),
                  plain);
    // 2147483648 is one past the largest 32-bit int, so a main number must fit an int.
    for (const char* bad : {"2147483648", "1 01", "1a", "7.", ""})
        EXPECT_FALSE(ComponentNumber::parseMainNumber(QString::fromLatin1(bad))) << bad;
}

// The parent is given with its trailing point and must open the number. 9101.01 holds "101." but
// not at the start, 1011 has no point, and "101." adds nothing.
TEST(ComponentNumber, NewSubNumbers) {
    const std::tuple<const char*, const char*, Sub> cases[] = {
        {"101.01", "101.", Sub::Ok},
        {" 101.A ", "101.", Sub::Ok},
        {"101.01.05", "101.01.", Sub::Ok},
        {"101.01 B", "101.", Sub::HasBlank},
        {"101.0\t1", "101.", Sub::HasBlank},
        {"9101.01", "101.", Sub::MissingParentPart},
        {"102.01", "101.", Sub::MissingParentPart},
        {"1011", "101.", Sub::MissingParentPart},
        {"101.", "101.", Sub::NoNewPart}};
    for (const auto& [number, parent, result] : cases)
        EXPECT_EQ(ComponentNumber::checkSubNumber(QString::fromLatin1(number),
                                                  QString::fromLatin1(parent)),
                  result)
            << number;
}

TEST(RegisterRepair, MainNumbersOfJobsAndHistoryFollowTheirComponentNumber) {
    test::TempRegister reg;
    Database& db = *reg.db;
    // As an earlier version wrote them: main numbers cut to three characters.
    db.exec(QStringLiteral(
        "INSERT INTO Jobber (CompNr, UNDERCOMPN) VALUES (7, '7'), (100, '100.01'), "
        "(100, '1001.01'), (112, '1120.03'), (214, '2147483647'), (55, 'X.01'), (9, NULL)"));
    db.exec(QStringLiteral("INSERT INTO Historikk (CompNr, UNDERCOMPN, JobbID) VALUES "
                           "(100, '1001.01', 3), (0, '1001', -2), (101, '101.01 B', -1)"));
    db.exec(QStringLiteral("PRAGMA user_version = 4")); // other bits stay as they are

    // 5 counts the changed rows. Jobber has three (100 to 1001, 112 to 1120, 214 to 2147483647)
    // and Historikk two (100 and 0 to 1001); "101.01 B" already gives 101.
    EXPECT_EQ(RegisterRepair::repairMainNumbers(db), 5);
    const auto column = [&db](const char* table) {
        return db
            .scalar(QStringLiteral("SELECT group_concat(CompNr, ',') FROM (SELECT CompNr FROM %1 "
                                   "ORDER BY ID)")
                        .arg(QLatin1String(table)))
            .toString()
            .toStdString();
    };
    EXPECT_EQ(column("Jobber"), "7,100,1001,1120,2147483647,55,9")
        << "a component number without a readable main number is left alone";
    EXPECT_EQ(column("Historikk"), "1001,1001,101");
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 5);

    // Once repaired, a register is not read through again at the next start.
    db.exec(QStringLiteral("UPDATE Jobber SET CompNr = 100 WHERE UNDERCOMPN = '1001.01'"));
    // The row broken on purpose stays broken: the mark in user_version, not a new scan, decides
    // that the repair does nothing.
    EXPECT_EQ(RegisterRepair::repairMainNumbers(db), 0);
    EXPECT_EQ(column("Jobber"), "7,100,100,1120,2147483647,55,9");
}

} // namespace
