/*
 * Checks that the background upkeep makes a safety copy of the register and builds the search
 * index off the calling thread. Each check swaps in its own copier or index builder with setCopier
 * or setIndexBuilder, and often gates it on a promise so the check decides when the work proceeds.
 * It then calls start and collects the outcome through waitForCopy, finish, or callbacks that
 * arrive only once QCoreApplication::processEvents runs the window's event loop.
 */
#include "core/db/BackgroundUpkeep.h"
#include "TempDir.h"
#include "core/db/DbError.h"
#include "core/db/RegisterCheck.h"
#include "core/db/SearchIndex.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <future>

using namespace tidewell;

namespace {

// Returns an empty array when the file cannot be opened, so a missing safety copy compares as
// empty bytes.
QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The table name goes into the SQL text as is, not as a bound value, so only plain table names
// belong here.
qint64 count(Database& db, const char* table) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)))
        .toLongLong();
}

TEST(BackgroundUpkeepTest, TheCopyIsTakenWhileTheRegisterIsWrittenAndWaitingFinishesIt) {
    test::TempRegister reg;
    const DataFolder folder(reg.folder());
    reg.db->exec(QStringLiteral("INSERT INTO HovedComp (CompNr) VALUES (101)"));

    // The copy waits until the window's connection has written a row: it must not hold the
    // register up meanwhile, and copies one consistent moment of it.
    std::promise<void> written;
    // Shared so the copier lambda can hold its own copy; the copier blocks on it until row 102 has
    // been inserted.
    std::shared_future<void> go = written.get_future().share();
    BackgroundUpkeep upkeep(folder, nullptr);
    upkeep.setCopier([go](const QString& registerPath, const QString& target) {
        go.wait();
        BackgroundUpkeep::copyRegister(registerPath, target);
    });
    // start returns while the copier is still blocked, which is why copyRunning reads true
    // straight after.
    upkeep.start(BackgroundUpkeep::Index::Keep);
    EXPECT_TRUE(upkeep.copyRunning());
    reg.db->exec(QStringLiteral("INSERT INTO HovedComp (CompNr) VALUES (102)"));
    written.set_value();
    // Row 102 was inserted before the copier was released, so the finished copy holds both rows
    // and the count below is 2.
    const BackgroundUpkeep::CopyResult result = upkeep.waitForCopy();
    EXPECT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_FALSE(upkeep.copyRunning());

    Database copy(folder.safetyCopy(), Database::Access::Snapshot);
    EXPECT_TRUE(RegisterCheck::run(copy).ok());
    EXPECT_EQ(count(copy, "HovedComp"), 2);
    // Once the copy completes, only the finished safety copy remains and its ".tmp" sibling is
    // gone.
    EXPECT_FALSE(QFileInfo::exists(folder.safetyCopy() + QStringLiteral(".tmp")));
}

TEST(BackgroundUpkeepTest, AFailedCopyKeepsThePreviousOneAndTellsWhy) {
    test::TempRegister reg;
    const DataFolder folder(reg.folder());
    {
        // Makes a good safety copy first, so there is an earlier file whose bytes the failed run
        // must leave as they were.
        BackgroundUpkeep first(folder, nullptr);
        first.start(BackgroundUpkeep::Index::Keep);
        ASSERT_TRUE(first.waitForCopy().ok);
    }
    const QByteArray previous = bytes(folder.safetyCopy());
    reg.db->exec(QStringLiteral("INSERT INTO HovedComp (CompNr) VALUES (101)"));

    QObject window;
    std::vector<BackgroundUpkeep::CopyResult> told;
    BackgroundUpkeep upkeep(folder, &window);
    upkeep.setCopier([](const QString&, const QString&) {
        // The thrown DbError's message reaches result.error and the callback word for word.
        throw DbError(QStringLiteral("disk I/O error"), {});
    });
    upkeep.onCopyFinished([&told](const BackgroundUpkeep::CopyResult& r) { told.push_back(r); });
    upkeep.start(BackgroundUpkeep::Index::Keep);
    const BackgroundUpkeep::CopyResult result = upkeep.waitForCopy();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, QStringLiteral("disk I/O error"));
    // The finished callback goes through the window's event loop, so told stays empty until events
    // are processed.
    QCoreApplication::processEvents();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].error, QStringLiteral("disk I/O error"));
    EXPECT_EQ(bytes(folder.safetyCopy()), previous);
}

TEST(BackgroundUpkeepTest, TheIndexIsBuiltAfterTheCopyAndAClosingProgramStopsTheBuild) {
    test::TempRegister reg;
    const DataFolder folder(reg.folder());
    reg.db->exec(QStringLiteral("INSERT INTO Historikk (UNDERCOMPN, InfoHBleG) VALUES ('101', "
                                "'Gasket renewed')"));
    {
        QObject window;
        bool built = false;
        std::promise<void> done;
        BackgroundUpkeep upkeep(folder, &window);
        // Runs the real build, then fulfils done, so the check can wait for the build without
        // sleeping.
        upkeep.setIndexBuilder([&done](const QString& path, const std::atomic<bool>* cancel) {
            SearchIndex::build(path, cancel);
            done.set_value();
        });
        upkeep.onIndexBuilt([&built](bool ok) { built = ok; });
        upkeep.start(BackgroundUpkeep::Index::Build);
        done.get_future().wait();
        // onIndexBuilt is delivered through the window's event loop, so built is read only after
        // processEvents.
        upkeep.finish();
        // The callback is delivered by the window's event loop.
        QCoreApplication::processEvents();
        EXPECT_TRUE(built);
        EXPECT_EQ(SearchIndex::adopt(*reg.db), SearchIndex::State::Current);
    }
    // Removes the index built above, so the second half starts with no index file.
    SearchIndex::discard(*reg.db);
    ASSERT_FALSE(QFileInfo::exists(folder.searchIndex()));

    // A build that is still running when the program closes stops, and leaves no file.
    std::promise<void> building;
    BackgroundUpkeep upkeep(folder, nullptr);
    upkeep.setIndexBuilder([&building](const QString& path, const std::atomic<bool>* cancel) {
        building.set_value();
        // The builder spins until the cancel flag is raised, which here only finish can do, so the
        // build call below starts already cancelled and must leave neither the index nor its
        // ".tmp" file.
        while (!*cancel)
            std::this_thread::yield();
        SearchIndex::build(path, cancel);
    });
    upkeep.start(BackgroundUpkeep::Index::Build);
    building.get_future().wait();
    upkeep.finish();
    EXPECT_FALSE(QFileInfo::exists(folder.searchIndex()));
    EXPECT_FALSE(QFileInfo::exists(folder.searchIndex() + QStringLiteral(".tmp")));
}

} // namespace
