// Archives met under faults: looping volume chains, titles past the reader's limit, a create
// that stops over a good archive, part files left by a killed restore, and what is no archive.
#include "ArchiveTestUtil.h"
#include "archive/TBackupFile.h"

#include <gtest/gtest.h>

using namespace tidewell::archive;
using namespace tidewell::archive::test;

namespace {

// Prefixes a zlib stream with its length, giving one compressed chunk record.
std::string chunk(const std::string& stream) {
    return i32(static_cast<std::int32_t>(stream.size())) + stream;
}

// Builds a volume hand-over record: its 12-byte length, then NEXT:DISK and three digits naming the
// next volume.
std::string marker(const char* digits) {
    return i32(12) + "NEXT:DISK" + digits;
}

// The 4-byte data marker, including its NUL, that opens an entry's chunks and each continuation
// volume.
const std::string kEc2("EC2\0", 4);

// Each chain leads back to a volume already read; both Restore and List must end with
// errCannotReadArchive instead of following it.
TEST(Faults, AVolumeChainThatLoopsEnds) {
    const std::string good = chunk(zlibStream("payload", 1));
    struct Case {
        const char* what;
        std::string volume2; // the first volume hands over to volume 2
        const char* third;   // a third volume, when the chain names one
    };
    const Case cases[] = {
        {"volume 2 names itself", kEc2 + good + i32(0) + marker("002"), nullptr},
        {"volume 2 goes back to 1", kEc2 + good + i32(0) + marker("001"), nullptr},
        {"volume 3 goes back to 2", kEc2 + good + i32(0) + marker("003"), "003"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        writeFile(dir / "loop.bak", headerBytes("", 7, 1) + i32(5) + "f.txt" + i32(0) + kEc2 +
                                        good + i32(0) + marker("002"));
        // The same continuation is stored as volume 2 and as volume 1, so a chain pointing back to
        // 1 finds a readable file and only a check of the volume number can stop it.
        writeFile(dir / "loop.002", c.volume2);
        writeFile(dir / "loop.001", c.volume2);
        if (c.third)
            writeFile(dir / "loop.003", kEc2 + good + i32(0) + marker("002"));
        // Before volume numbers were checked the chain went round for ever; the handler cuts
        // it off so that such a reader fails here instead of hanging.
        int asked = 0;
        // Lets the reader ask for at most 19 further volumes; on the twentieth request cont
        // becomes false.
        const auto guard = [&asked](std::uint16_t, bool& cont) { cont = ++asked < 20; };

        TBackupFile r;
        r.OnNeedDisk = guard;
        EXPECT_FALSE(r.Restore(dir / "loop.bak", dir / "out")) << c.what;
        EXPECT_EQ(r.LastError(), TBackupFile::errCannotReadArchive) << c.what;
        // A failed restore may have created the output folder, but it must leave no file in it.
        EXPECT_TRUE(!fs::exists(dir / "out") || fs::is_empty(dir / "out")) << c.what;

        asked = 0;
        TBackupFile l;
        l.OnNeedDisk = guard;
        ArchiveListing listing;
        EXPECT_FALSE(l.List(dir / "loop.bak", listing)) << c.what;
        EXPECT_EQ(l.LastError(), TBackupFile::errCannotReadArchive) << c.what;
    }
}

// A title of exactly kMaxNameLength characters must be written and listed back unchanged; one
// character more must be refused by the writer.
TEST(Faults, WriterAndReaderShareTheTitleLimit) {
    TempFolder dir;
    writeFile(dir / "f.txt", "x");
    TBackupFile b;
    b.BackupTitle = std::string(kMaxNameLength, 't');
    ASSERT_TRUE(b.Backup({dir / "f.txt"}, dir / "longest.bak"));
    ArchiveListing listing;
    ASSERT_TRUE(TBackupFile().List(dir / "longest.bak", listing));
    EXPECT_EQ(listing.title, b.BackupTitle);

    std::vector<int> reported;
    b.OnError = [&reported](int code, const std::string&) { reported.push_back(code); };
    b.BackupTitle += "t";
    EXPECT_FALSE(b.Backup({dir / "f.txt"}, dir / "too-long.bak"));
    EXPECT_EQ(reported, std::vector<int>{TBackupFile::errCannotWriteArchive});
    // The error detail must contain the limit in digits, so the user learns the maximum.
    EXPECT_NE(b.LastErrorDetail().find(std::to_string(kMaxNameLength)), std::string::npos);
    // The refused archive is not created at all, not even as an empty file.
    EXPECT_FALSE(fs::exists(dir / "too-long.bak"));
}

// 120000 bytes with a 60000-byte volume limit give two volumes; the second run, over other
// content, is cancelled once progress within the file passes 70 percent.
TEST(Faults, ACreateThatStopsLeavesTheGoodArchiveAsItWas) {
    TempFolder dir;
    writeFile(dir / "ship.bin", randomBytes(120000, 3));
    TBackupFile good;
    good.MaxSize = 60000;
    ASSERT_TRUE(good.Backup({dir / "ship.bin"}, dir / "ship.bak"));
    const std::string volume1 = readFile(dir / "ship.bak");
    const std::string volume2 = readFile(dir / "ship.002");
    ASSERT_FALSE(volume2.empty());

    // The second run stops in its second volume.
    writeFile(dir / "ship.bin", randomBytes(120000, 4));
    TBackupFile stopped;
    stopped.MaxSize = 60000;
    stopped.OnProgress = [](const std::string& name, int percent, bool& cont) {
        // Reports with an empty name are skipped, so only progress within the file itself triggers
        // the cancel.
        if (!name.empty() && percent > 70 && percent < 100)
            cont = false;
    };
    std::vector<int> volumes;
    stopped.OnNeedDisk = [&volumes](std::uint16_t disk, bool&) { volumes.push_back(disk); };
    EXPECT_FALSE(stopped.Backup({dir / "ship.bin"}, dir / "ship.bak"));
    // Only disk 2 is requested, so the cancel falls in the second volume, after the new archive's
    // first volume was complete.
    EXPECT_EQ(volumes, std::vector<int>{2});
    // Both volumes must still hold the first run's bytes after the stop, and the loop below
    // requires that no .twnew file is left beside them.
    EXPECT_EQ(readFile(dir / "ship.bak"), volume1);
    EXPECT_EQ(readFile(dir / "ship.002"), volume2);
    for (const auto& entry : fs::directory_iterator(dir.path))
        EXPECT_EQ(entry.path().string().find(".twnew"), std::string::npos) << entry.path();
}

// Part files ending in .twpart in the target are removed whether the archive is good or fails at
// its first record (a negative title length); other files there stay untouched.
TEST(Faults, PartFilesOfAKilledRestoreAreRemoved) {
    TempFolder dir;
    writeFile(dir / "src/a.txt", "a");
    ASSERT_TRUE(TBackupFile().Backup({dir / "src/a.txt"}, dir / "good.bak"));
    writeFile(dir / "bad.bak", i32(-1));
    for (const char* archive : {"good.bak", "bad.bak"}) {
        writeFile(dir / "out/a.txt.twpart", "half");
        writeFile(dir / "out/other.mdb.twpart", "half");
        writeFile(dir / "out/keep.txt", "mine");
        TBackupFile r;
        // The result is not checked, since the clean-up must happen for both outcomes.
        r.Restore(dir / archive, dir / "out");
        EXPECT_FALSE(fs::exists(dir / "out/a.txt.twpart")) << archive;
        EXPECT_FALSE(fs::exists(dir / "out/other.mdb.twpart")) << archive;
        EXPECT_EQ(readFile(dir / "out/keep.txt"), "mine") << archive;
    }
}

// A character device is refused as no archive by both List and Restore, each ending with
// errCannotReadArchive.
TEST(Faults, ADeviceIsNoArchive) {
    TBackupFile r;
    ArchiveListing listing;
    EXPECT_FALSE(r.List("/dev/zero", listing));
    EXPECT_EQ(r.LastError(), TBackupFile::errCannotReadArchive);
    TempFolder dir;
    EXPECT_FALSE(r.Restore("/dev/zero", dir / "out"));
    EXPECT_EQ(r.LastError(), TBackupFile::errCannotReadArchive);
}

// The source file is 0644, yet both volumes and the restored file must come out 0600, readable and
// writable by the owner only.
TEST(Faults, ArchivesAndRestoredFilesAreTheUsersOwn) {
    TempFolder dir;
    writeFile(dir / "src/tidewell.mdb", randomBytes(50000, 5));
    ::chmod((dir / "src/tidewell.mdb").c_str(), 0644);
    TBackupFile b;
    b.MaxSize = 30000;
    ASSERT_TRUE(b.Backup({dir / "src/tidewell.mdb"}, dir / "a.bak"));
    ASSERT_TRUE(TBackupFile().Restore(dir / "a.bak", dir / "out"));
    for (const char* file : {"a.bak", "a.002", "out/tidewell.mdb"}) {
        struct stat st {};
        ASSERT_EQ(::stat((dir / file).c_str(), &st), 0) << file;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
    }
}

// A symbolic link planted where the writer or reader will create a file or folder must make the
// run fail with a detail naming the link, leaving the victim file, the link and the folder it
// points to as they were.
TEST(Faults, NoLinkPlantedBesideAnArchiveOrARestoredFileIsFollowed) {
    struct Case {
        const char* what;
        const char* link; // the link planted in out/, to the victim file; null: to a folder
        bool create;      // a backup into out/ship.bak, else a restore into out/
        int error;
    };
    const Case cases[] = {
        {"the archive's name", "ship.bak", true, TBackupFile::errCannotWriteArchive},
        {"the archive's temporary name", "ship.bak.twnew", true,
         TBackupFile::errCannotWriteArchive},
        {"the restored file's name", "ship.txt", false, TBackupFile::errCannotReadFile},
        {"the first folder of the stored path", nullptr, false, TBackupFile::errCannotReadFile},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        writeFile(dir / "src/ship.txt", "ship's data");
        writeFile(dir / "victim.txt", "the user's own");
        fs::create_directories(dir / "out");
        fs::create_directories(dir / "elsewhere");
        TBackupFile archive;
        ASSERT_TRUE(archive.Backup({dir / "src/ship.txt"}, dir / "good.bak")) << c.what;
        // The stored path is the file's own, in lower case; with the full path kept its first
        // folder comes first below out/.
        const std::string first = (++fs::path(lowerAscii(dir.path.string())).begin())->string();
        const std::string link = "out/" + (c.link ? std::string(c.link) : first);
        fs::create_symlink(c.link ? dir / "victim.txt" : dir / "elsewhere", dir / link);

        TBackupFile b;
        // Only the folder case keeps the full path, so the stored path's first folder would be
        // created right below out/, where the link stands.
        b.RestoreFullPath = c.link == nullptr;
        const bool ok = c.create ? b.Backup({dir / "src/ship.txt"}, dir / "out/ship.bak")
                                 : b.Restore(dir / "good.bak", dir / "out");
        EXPECT_FALSE(ok) << c.what;
        EXPECT_EQ(b.LastError(), c.error) << c.what;
        EXPECT_NE(b.LastErrorDetail().find("symbolic link"), std::string::npos)
            << c.what << ": " << b.LastErrorDetail();
        EXPECT_EQ(readFile(dir / "victim.txt"), "the user's own") << c.what;
        EXPECT_TRUE(fs::is_symlink(dir / link)) << c.what;
        EXPECT_TRUE(fs::is_empty(dir / "elsewhere")) << c.what;
    }
}

// A FIFO and a folder in the archive's place must both be refused with errCannotWriteArchive and a
// detail saying the target is not a regular file.
TEST(Faults, AnArchiveIsNeverWrittenIntoAPipeOrAFolder) {
    TempFolder dir;
    writeFile(dir / "ship.txt", "ship's data");
    ASSERT_EQ(::mkfifo((dir / "pipe.bak").c_str(), 0600), 0);
    fs::create_directories(dir / "folder.bak");
    for (const char* name : {"pipe.bak", "folder.bak"}) {
        TBackupFile b;
        EXPECT_FALSE(b.Backup({dir / "ship.txt"}, dir / name)) << name;
        EXPECT_EQ(b.LastError(), TBackupFile::errCannotWriteArchive) << name;
        EXPECT_NE(b.LastErrorDetail().find("not a regular file"), std::string::npos)
            << name << ": " << b.LastErrorDetail();
    }
    // Both objects are left as they were.
    EXPECT_TRUE(fs::is_fifo(dir / "pipe.bak"));
    EXPECT_TRUE(fs::is_directory(dir / "folder.bak"));
}

} // namespace
