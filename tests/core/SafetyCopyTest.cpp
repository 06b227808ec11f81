/*
 * Tests SafetyCopy against a real register in a temporary folder. refresh writes a copy of the
 * open database to the folder's safety-copy path. recover replaces a damaged database with that
 * copy and first moves the damaged file aside under a broken-copy name. Each recovery test closes
 * the connection with reg.db.reset() before damaging or recovering files. DataFolder supplies
 * every path, so the tests never spell out the file names except the second set-aside name.
 */
#include "core/db/SafetyCopy.h"
#include "TempDir.h"
#include "core/db/DataFolder.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tidewell;

namespace {

// An unreadable or missing file yields an empty array, so comparisons against expected bytes fail
// rather than throw.
QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE inside a helper ends only this helper on failure, not the calling test.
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

    // 4096 filler bytes overwrite the register, so it can no longer be read as a database.
    const QByteArray broken(4096, 'z');
    write(folder.database(), broken);
    write(folder.database() + QStringLiteral("-wal"), QByteArray("stale log"));
    const SafetyCopy::RecoveryResult result = SafetyCopy::recover(folder);
    EXPECT_EQ(result.status, SafetyCopy::RecoveryResult::Status::Restored);
    EXPECT_EQ(result.setAside, folder.brokenCopy());

    EXPECT_EQ(bytes(folder.brokenCopy()), broken);
    EXPECT_EQ(bytes(folder.brokenCopy() + QStringLiteral("-wal")), QByteArray("stale log"));
    EXPECT_EQ(bytes(folder.database()), bytes(folder.safetyCopy()));
    EXPECT_FALSE(QFile::exists(folder.database() + QStringLiteral("-wal")))
        << "the broken file's log must not be replayed into the restored register";
    // Reopening the restored file shows that the row inserted before refresh came back with the
    // copy.
    auto db = Database::openExisting(folder.database());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT CompNr FROM HovedComp")).toInt(), 101);
}

// A second recovery must not overwrite the first set-aside file. It takes the next name,
// Tidewell.brc2_mdb.
TEST(SafetyCopyTest, EachRecoveryKeepsItsOwnSetAsideRegister) {
    test::TempRegister reg;
    const DataFolder folder(reg.folder());
    ASSERT_TRUE(SafetyCopy::refresh(*reg.db, folder));
    reg.db.reset();

    const QByteArray first(4096, '1');
    const QByteArray second(4096, '2');
    write(folder.database(), first);
    EXPECT_EQ(SafetyCopy::recover(folder).setAside, folder.brokenCopy());
    write(folder.database(), second);
    const SafetyCopy::RecoveryResult result = SafetyCopy::recover(folder);
    EXPECT_EQ(result.setAside, folder.file(QStringLiteral("Tidewell.brc2_mdb")));
    EXPECT_EQ(bytes(folder.brokenCopy()), first) << "an earlier set-aside register is kept";
    EXPECT_EQ(bytes(result.setAside), second);
}

TEST(SafetyCopyTest, WithoutAUsableSafetyCopyNothingIsTouched) {
    // Two cases: an empty array means no safety copy is written at all, and 8192 filler bytes give
    // a copy that is not a register. Both must report NoSafetyCopy and leave the database and
    // broken-copy path alone.
    for (const QByteArray& copy : {QByteArray(), QByteArray(8192, 'x')}) {
        test::TempRegister reg;
        const DataFolder folder(reg.folder());
        reg.db.reset();
        if (!copy.isEmpty())
            write(folder.safetyCopy(), copy); // a safety copy that is no register
        const QByteArray before = bytes(folder.database());
        EXPECT_EQ(SafetyCopy::recover(folder).status,
                  SafetyCopy::RecoveryResult::Status::NoSafetyCopy);
        EXPECT_EQ(bytes(folder.database()), before) << "the only register is never replaced";
        EXPECT_FALSE(QFile::exists(folder.brokenCopy()));
    }
}

TEST(SafetyCopyTest, FailedRefreshLeavesThePreviousCopy) {
    test::TempRegister reg;
    const DataFolder folder(reg.folder());
    write(folder.safetyCopy(), QByteArray("previous copy"));
    // With a transaction open, refresh returns false and the earlier copy's bytes stay as they
    // were.
    Transaction busy(*reg.db); // a copy cannot be taken inside a transaction
    EXPECT_FALSE(SafetyCopy::refresh(*reg.db, folder));
    EXPECT_EQ(bytes(folder.safetyCopy()), QByteArray("previous copy"));
}

TEST(SafetyCopyTest, TheRegisterAndItsCopiesAreTheUsersOwnFiles) {
    test::TempRegister reg;
    const DataFolder folder(reg.folder());
    ASSERT_TRUE(SafetyCopy::refresh(*reg.db, folder));
    reg.db.reset();
    write(folder.database(), QByteArray(4096, 'z'));
    // The damaged register is given group and other read bits. After recovery, all three files
    // must carry exactly owner read and write.
    QFile::setPermissions(folder.database(), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ReadGroup | QFile::ReadOther);
    ASSERT_EQ(SafetyCopy::recover(folder).status, SafetyCopy::RecoveryResult::Status::Restored);
    const QFile::Permissions own =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    for (const QString& file : {folder.database(), folder.safetyCopy(), folder.brokenCopy()})
        EXPECT_EQ(QFileInfo(file).permissions(), own) << file.toStdString();
}

} // namespace
