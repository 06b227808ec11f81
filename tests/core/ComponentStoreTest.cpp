#include "core/components/ComponentStore.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace tidewell;

namespace {

using Check = ComponentStore::AddCheck;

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
    EXPECT_EQ(store.componentCaptions(true), QStringList{QStringLiteral("101.10 Part")});
}

} // namespace
