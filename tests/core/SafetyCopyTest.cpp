#include "core/db/SafetyCopy.h"
#include "TempDir.h"
#include "core/db/DataFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tidewell;

namespace {

QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

TEST(SafetyCopyTest, RefreshThenRecoverPutsTheCopyBackAndKeepsTheBrokenFile) {
    test::TempRegister reg;
    const DataFolder folder(reg.folder());
    reg.db->exec(QStringLiteral("INSERT INTO HovedComp (CompNr) VALUES (101)"));
    ASSERT_TRUE(SafetyCopy::refresh(*reg.db, folder));
    reg.db.reset();

    const QByteArray broken(4096, 'z');
    write(folder.database(), broken);
    write(folder.database() + QStringLiteral("-wal"), QByteArray("stale log"));
    EXPECT_EQ(SafetyCopy::recover(folder), SafetyCopy::RecoveryResult::Restored);

    EXPECT_EQ(bytes(folder.brokenCopy()), broken);
    EXPECT_EQ(bytes(folder.database()), bytes(folder.safetyCopy()));
    EXPECT_FALSE(QFile::exists(folder.database() + QStringLiteral("-wal")))
        << "the broken file's log must not be replayed into the restored register";
    auto db = Database::openExisting(folder.database());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT CompNr FROM HovedComp")).toInt(), 101);
}

TEST(SafetyCopyTest, RecoverWithoutASafetyCopyKeepsTheDatabase) {
    test::TempRegister reg;
    const DataFolder folder(reg.folder());
    reg.db.reset();
    const QByteArray before = bytes(folder.database());
    EXPECT_EQ(SafetyCopy::recover(folder), SafetyCopy::RecoveryResult::NoSafetyCopy);
    EXPECT_EQ(bytes(folder.database()), before) << "the only register is never deleted";
    EXPECT_EQ(bytes(folder.brokenCopy()), before);
}

TEST(SafetyCopyTest, FailedRefreshLeavesThePreviousCopy) {
    test::TempRegister reg;
    const DataFolder folder(reg.folder());
    write(folder.safetyCopy(), QByteArray("previous copy"));
    Transaction busy(*reg.db); // a copy cannot be taken inside a transaction
    EXPECT_FALSE(SafetyCopy::refresh(*reg.db, folder));
    EXPECT_EQ(bytes(folder.safetyCopy()), QByteArray("previous copy"));
}

} // namespace
