/*
 * Tests the component store over the HovedComp and UnderComp tables. Deleting only sets IsDeleted,
 * so a number is later found Present, Revive or New. A sub number must sit exactly one level below
 * its parent. Adding checks and writes as one step, and deleting a sub component takes its deeper
 * sub components along.
 */
#include "core/components/ComponentStore.h"
#include "TempDir.h"
#include "core/db/DbError.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace tidewell;

namespace {

using Check = ComponentStore::AddCheck;

// 102 and 101.02 were deleted, so their rows remain and report Revive rather than New.
TEST(ComponentStoreTest, ANewNumberIsNewRevivedPresentOrAtTheWrongDepth) {
    test::TempRegister reg;
    ComponentStore store(*reg.db);
    store.insertMain(101, QStringLiteral("Main engine"));
    store.insertMain(102, QStringLiteral("Aux engine"));
    store.insertSub(101, QStringLiteral("101.01"), QStringLiteral("Turbo"), QStringLiteral("101"));
    store.insertSub(101, QStringLiteral("101.02"), QStringLiteral("Pump"), QStringLiteral("101"));
    store.deleteMainComponent(QStringLiteral("102"));
    store.deleteSubComponent(QStringLiteral("101.02"));

    EXPECT_EQ(store.checkNewMain(101), Check::Present);
    EXPECT_EQ(store.checkNewMain(102), Check::Revive);
    EXPECT_EQ(store.checkNewMain(103), Check::New);

    const struct {
        const char* parent;
        const char* number;
        Check check;
    } subs[] = {
        {"101", "101.01", Check::Present},       {"101", "101.02", Check::Revive},
        {"101", "101.03", Check::New},           {"101.01", "101.01.01", Check::New},
        {"101", "101.01.01", Check::WrongDepth}, // two levels below
        {"101.01", "101.03", Check::WrongDepth}, // beside the parent, not below
        {"101", "10103", Check::WrongDepth},     // no level at all
    };
    for (const auto& s : subs)
        EXPECT_EQ(store.checkNewSub(QLatin1String(s.parent), QLatin1String(s.number)), s.check)
            << s.parent << " / " << s.number;
}

TEST(ComponentStoreTest, AddingChecksAndWritesInOneStep) {
    test::TempRegister reg;
    ComponentStore store(*reg.db);
    const auto rows = [&](const char* sql) {
        QStringList out;
        QSqlQuery q = reg.db->query(QLatin1String(sql));
        while (q.next())
            out << q.value(0).toString();
        return out;
    };
    // A second add of a live number reports Present; the one-row result below shows that no second
    // row was written.
    EXPECT_EQ(store.addMain(101, QStringLiteral("Main engine")), Check::New);
    EXPECT_EQ(store.addMain(101, QStringLiteral("Other")), Check::Present);
    EXPECT_EQ(
        store.addSub(101, QStringLiteral("101"), QStringLiteral("101.01"), QStringLiteral("Turbo")),
        Check::New);
    // WrongDepth writes nothing: the final sub table holds 101.01 alone.
    EXPECT_EQ(store.addSub(101, QStringLiteral("101"), QStringLiteral("101.01.01"),
                           QStringLiteral("Deep")),
              Check::WrongDepth);
    store.deleteSubComponent(QStringLiteral("101.01"));
    store.deleteMainComponent(QStringLiteral("101"));
    // A revived component keeps its row, under its new name and parent.
    EXPECT_EQ(store.addMain(101, QStringLiteral("Main engine 2")), Check::Revive);
    EXPECT_EQ(store.addSub(101, QStringLiteral("101"), QStringLiteral("101.01"),
                           QStringLiteral("Turbo 2")),
              Check::Revive);
    EXPECT_EQ(rows("SELECT CompNr || '|' || Navnet || '|' || IsDeleted FROM HovedComp"),
              QStringList{QStringLiteral("101|Main engine 2|0")});
    EXPECT_EQ(rows("SELECT UnderKompNr || '|' || Teksten || '|' || ParentNodeNr || '|' || "
                   "IsDeleted FROM UnderComp"),
              QStringList{QStringLiteral("101.01|Turbo 2|101|0")});

    // A write the register refuses leaves nothing behind.
    reg.db->exec(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON UnderComp BEGIN SELECT "
                                "RAISE(ABORT, 'full'); END"));
    // The trigger refuses the insert, and the state lookup afterwards finds no 101.02 at all, not
    // even a deleted row.
    EXPECT_THROW(
        store.addSub(101, QStringLiteral("101"), QStringLiteral("101.02"), QStringLiteral("Pump")),
        DbError);
    EXPECT_EQ(store.GetSubComponentState(QStringLiteral("101.02")), ComponentStore::State::Absent);
}

// Each parent is the text before the last point, so 101.1.1 sits under 101.1. Deleting 101.1 takes
// 101.1.1 along but not 101.10, which shares its first characters without being below it. The
// captions then list only live sub components as number and name.
TEST(ComponentStoreTest, DeletingASubComponentLeavesItsNeighboursAlone) {
    test::TempRegister reg;
    ComponentStore store(*reg.db);
    store.insertMain(101, QStringLiteral("Main engine"));
    for (const char* n : {"101.1", "101.1.1", "101.10"})
        store.insertSub(101, QLatin1String(n), QStringLiteral("Part"),
                        QLatin1String(n).left(QLatin1String(n).lastIndexOf(QLatin1Char('.'))));
    store.deleteSubComponent(QStringLiteral("101.1"));
    EXPECT_EQ(store.GetSubComponentState(QStringLiteral("101.1")), ComponentStore::State::Deleted);
    EXPECT_EQ(store.GetSubComponentState(QStringLiteral("101.1.1")),
              ComponentStore::State::Deleted);
    EXPECT_EQ(store.GetSubComponentState(QStringLiteral("101.10")), ComponentStore::State::Present);
    EXPECT_EQ(store.componentCaptions(ComponentStore::Level::Sub),
              QStringList{QStringLiteral("101.10 Part")});
}

} // namespace
