/*
 * Backs files up and then restores or lists them again, checking that contents, sizes, dates and
 * names come back across chunk and volume boundaries, compression levels, thread counts, restore
 * modes, target-folder rules, cancellation and wildcard file lists. Each test builds its inputs in
 * its own TempFolder, writes an archive with one TBackupFile and reads it with another, so nothing
 * carries from writer to reader but the archive files.
 */
#include "ArchiveTestUtil.h"
#include "archive/FileList.h"
#include "archive/TBackupFile.h"

#include <gtest/gtest.h>

using namespace tidewell::archive;
using namespace tidewell::archive::test;

namespace {

// Three DOS dates with time zero that differ only in the year field, so kOld is before kStored and
// kNew after it.
constexpr std::uint32_t kOld = ((2025u - 1980u) << 9 | 1u << 5 | 1u) << 16;
constexpr std::uint32_t kStored = ((2026u - 1980u) << 9 | 6u << 5 | 1u) << 16;
constexpr std::uint32_t kNew = ((2027u - 1980u) << 9 | 1u << 5 | 1u) << 16;

TEST(RoundTrip, SizesAroundTheChunkAndVolumeBoundaries) {
    // Sizes around one and two 16384-byte chunks, plus zero, one byte and a file spanning several
    // chunks.
    const std::size_t sizes[] = {0, 1, 16383, 16384, 16385, 32768, 32769, 70000};
    // 0 means no volume limit; every other limit is small enough to spread the 16 files over
    // several volumes.
    const std::int32_t maxSizes[] = {0, 16484 + 1, 20000, 40000, 16484 + 16388 + 200};
    for (std::int32_t maxSize : maxSizes) {
        TempFolder dir;
        std::vector<std::string> files;
        int n = 0;
        for (std::size_t size : sizes) {
            // Random bytes end up as raw chunks and text as compressed ones, so both chunk kinds
            // meet each boundary.
            for (bool random : {true, false}) {
                const std::string path = dir / ("in/f" + std::to_string(n++) + ".bin");
                writeFile(path, random ? randomBytes(size, static_cast<unsigned>(size))
                                       : textBytes(size));
                files.push_back(path);
            }
        }
        TBackupFile b;
        b.MaxSize = maxSize;
        ASSERT_TRUE(b.Backup(files, dir / "rt.bak")) << "MaxSize " << maxSize;
        // With any nonzero limit these files need a second volume; with 0 none is made.
        EXPECT_EQ(fs::exists(dir / "rt.002"), maxSize != 0)
            << "volumes only with a MaxSize: " << maxSize;
        TBackupFile r;
        ASSERT_TRUE(r.Restore(dir / "rt.bak", dir / "out"))
            << r.LastErrorText() << " MaxSize " << maxSize;
        // Restoring into a folder uses file names alone, so out/fN.bin must match each input.
        for (const std::string& f : files)
            EXPECT_EQ(readFile(dir / ("out/" + fs::path(f).filename().string())), readFile(f))
                << f << " MaxSize " << maxSize;
        ArchiveListing listing;
        ASSERT_TRUE(TBackupFile().List(dir / "rt.bak", listing));
        ASSERT_EQ(listing.entries.size(), files.size());
        // Listing entries come in the order the files were given and carry each file's original
        // size.
        for (std::size_t i = 0; i < files.size(); ++i)
            EXPECT_EQ(listing.entries[i].size, static_cast<std::int64_t>(fs::file_size(files[i])));
    }
}

TEST(RoundTrip, CompressionLevelsAndThreadCountsAgree) {
    TempFolder dir;
    const std::string data = textBytes(300000) + randomBytes(100000) + textBytes(50000);
    writeFile(dir / "mixed.bin", data);
    for (auto level : {TCompressionLevel::clNone, TCompressionLevel::clFastest,
                       TCompressionLevel::clDefault, TCompressionLevel::clMax}) {
        std::string first;
        // For each level, 1, 2 and 5 threads must give identical archives; first holds the bytes
        // of the one-thread run.
        for (unsigned threads : {1u, 2u, 5u}) {
            TBackupFile b;
            b.CompressionLevel = level;
            b.Threads = threads;
            ASSERT_TRUE(b.Backup({dir / "mixed.bin"}, dir / "m.bak"));
            const std::string bytes = readFile(dir / "m.bak");
            if (first.empty())
                first = bytes;
            EXPECT_EQ(bytes, first) << "threads " << threads;
        }
        TBackupFile r;
        // Restoring with 3 threads must still give the data back.
        r.Threads = 3;
        ASSERT_TRUE(r.Restore(dir / "m.bak", dir / "out"));
        EXPECT_EQ(readFile(dir / "out/mixed.bin"), data);
    }
}

// Which of four files a restore mode writes: one absent from the target, and three present with a
// date older than, equal to and newer than the stored one.
struct ModeCase {
    TRestoreMode mode;
    bool restoresMissing;
    bool restoresOlder;
    bool restoresSameDate;
    bool restoresNewer;
};

TEST(RoundTrip, RestoreModesByExistenceAndDate) {
    // An equal date counts as not newer: rmNewer and rmExistingNewer replace only the older file,
    // while rmExisting replaces every present file and skips the absent one.
    const ModeCase cases[] = {
        {TRestoreMode::rmAll, true, true, true, true},
        {TRestoreMode::rmNoOverwrite, true, false, false, false},
        {TRestoreMode::rmNewer, true, true, false, false},
        {TRestoreMode::rmExisting, false, true, true, true},
        {TRestoreMode::rmExistingNewer, false, true, false, false},
    };
    for (const ModeCase& c : cases) {
        TempFolder dir;
        std::vector<std::string> files;
        for (const char* name : {"missing", "older", "same", "newer"}) {
            const std::string path = dir / (std::string("in/") + name + ".txt");
            writeFile(path, std::string("archived ") + name);
            setDosDate(path, kStored);
            files.push_back(path);
        }
        TBackupFile b;
        ASSERT_TRUE(b.Backup(files, dir / "m.bak"));
        const std::pair<const char*, std::uint32_t> existing[] = {
            {"older", kOld}, {"same", kStored}, {"newer", kNew}};
        for (const auto& [name, date] : existing) {
            // The existing copies hold other text, so restored() can tell replaced files from kept
            // ones.
            writeFile(dir / (std::string("out/") + name + ".txt"), "on board");
            setDosDate(dir / (std::string("out/") + name + ".txt"), date);
        }
        TBackupFile r;
        r.RestoreMode = c.mode;
        ASSERT_TRUE(r.Restore(dir / "m.bak", dir / "out"));
        const auto restored = [&](const char* name) {
            return readFile(dir / (std::string("out/") + name + ".txt")) ==
                   std::string("archived ") + name;
        };
        const int mode = static_cast<int>(c.mode);
        EXPECT_EQ(restored("missing"), c.restoresMissing) << "mode " << mode;
        EXPECT_EQ(restored("older"), c.restoresOlder) << "mode " << mode;
        EXPECT_EQ(restored("same"), c.restoresSameDate) << "mode " << mode;
        EXPECT_EQ(restored("newer"), c.restoresNewer) << "mode " << mode;
        if (c.restoresMissing) {
            // A restored file gets the archived DOS date back.
            EXPECT_EQ(dosDateOf(dir / "out/missing.txt"), kStored) << "the stored date is put back";
        }
    }
}

// Stored names are lowercase full paths; the three ways a restore places them are checked in turn.
TEST(RoundTrip, TargetFolderFullPathAndCase) {
    TempFolder dir;
    writeFile(dir / "Ship/Data/Tidewell.mdb", "register");
    TBackupFile b;
    ASSERT_TRUE(b.Backup({dir / "Ship/Data/Tidewell.mdb"}, dir / "x.bak"));

    // Into a folder: the file name alone, landing on the existing file whatever its case.
    writeFile(dir / "Live/Tidewell.mdb", "old register");
    TBackupFile r;
    ASSERT_TRUE(r.Restore(dir / "x.bak", dir / "Live"));
    EXPECT_EQ(readFile(dir / "Live/Tidewell.mdb"), "register");
    // Exactly one file in Live: the lowercase stored name must land on the existing mixed-case
    // file rather than beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "Live"), fs::directory_iterator()), 1)
        << "no second file in another case";

    // With RestoreFullPath the stored path is kept below the folder.
    TBackupFile full;
    full.RestoreFullPath = true;
    ASSERT_TRUE(full.Restore(dir / "x.bak", dir / "Full"));
    const std::string storedPath = lowerAscii(dir / "Ship/Data/Tidewell.mdb");
    // operator/ returns a string, so the lowercase stored path, which begins with /, is appended
    // directly after Full.
    EXPECT_EQ(readFile(dir / "Full" + storedPath), "register");

    // Without a folder the file goes back to its stored path, found without regard to case.
    writeFile(dir / "Ship/Data/Tidewell.mdb", "changed since");
    TBackupFile back;
    ASSERT_TRUE(back.Restore(dir / "x.bak", ""));
    // The file's real path is mixed-case while the stored one is lowercase, yet the changed file
    // must be overwritten.
    EXPECT_EQ(readFile(dir / "Ship/Data/Tidewell.mdb"), "register");
}

TEST(RoundTrip, CancelThroughProgress) {
    TempFolder dir;
    writeFile(dir / "big.bin", textBytes(200000));
    TBackupFile b;
    int calls = 0;
    // The third progress report cancels the backup.
    b.OnProgress = [&calls](const std::string&, int, bool& cont) {
        if (++calls == 3)
            cont = false;
    };
    int errors = 0;
    b.OnError = [&errors](int, const std::string&) { ++errors; };
    EXPECT_FALSE(b.Backup({dir / "big.bin"}, dir / "c.bak"));
    // A cancel calls no OnError and leaves LastError at 0.
    EXPECT_EQ(errors, 0) << "a cancel is no error";
    EXPECT_EQ(b.LastError(), 0);
    EXPECT_FALSE(fs::exists(dir / "c.bak")) << "no unfinished archive is left";
    EXPECT_FALSE(fs::exists(dir / "c.bak.twnew"));

    TBackupFile whole;
    ASSERT_TRUE(whole.Backup({dir / "big.bin"}, dir / "w.bak"));
    TBackupFile r;
    r.OnProgress = [](const std::string& name, int percent, bool& cont) {
        // Cancels once progress within a named file passes 20 percent.
        if (!name.empty() && percent > 20)
            cont = false;
    };
    EXPECT_FALSE(r.Restore(dir / "w.bak", dir / "out"));
    EXPECT_FALSE(fs::exists(dir / "out/big.bin")) << "a cancelled file is not left half written";
    // The output folder exists after the cancel but holds no file.
    EXPECT_TRUE(fs::is_empty(dir / "out"));
}

TEST(RoundTrip, FileListExpansion) {
    TempFolder dir;
    writeFile(dir / "data/A.MDB", "a");
    writeFile(dir / "data/b.mdb", "b");
    writeFile(dir / "data/notes.txt", "n");
    writeFile(dir / "data/sub/C.mdb", "c");
    writeFile(dir / "data/sub/deeper/d.Mdb", "d");
    ArchiveListing listing;
    TBackupFile flat;
    // The pattern matches A.MDB and b.mdb in any case but not subfolders; self.mdb matches too,
    // yet it is the archive being written, so 2 entries result.
    ASSERT_TRUE(flat.Backup({dir / "data/*.mdb"}, dir / "data/self.mdb"));
    ASSERT_TRUE(TBackupFile().List(dir / "data/self.mdb", listing));
    ASSERT_EQ(listing.entries.size(), 2u);
    EXPECT_EQ(listing.entries[0].storedName, lowerAscii(dir / "data/A.MDB"));
    TBackupFile deep;
    // The /s suffix searches subfolders as well; the missing nothing.txt is skipped without
    // failing the backup.
    ASSERT_TRUE(
        deep.Backup({dir / "data/*.mdb /s", dir / "data/notes.txt", dir / "data/nothing.txt"},
                    dir / "data/self.mdb"));
    // The same listing object is filled again; the exact comparison below shows that List replaces
    // earlier entries.
    ASSERT_TRUE(TBackupFile().List(dir / "data/self.mdb", listing));
    std::vector<std::string> names;
    for (const ArchiveEntry& e : listing.entries)
        names.push_back(e.storedName.substr(lowerAscii(dir.path.string()).size()));
    EXPECT_EQ(names, (std::vector<std::string>{"/data/a.mdb", "/data/b.mdb", "/data/sub/c.mdb",
                                               "/data/sub/deeper/d.mdb", "/data/notes.txt"}))
        << "the archive itself is left out";
    EXPECT_EQ(listing.fileCount, 5);
    // Matching ignores case, ? stands for one character, * must cover the whole name, and brackets
    // are ordinary characters.
    EXPECT_TRUE(wildcardMatch("*.MDB", "x.mdb"));
    EXPECT_TRUE(wildcardMatch("t?dewell.*", "Tidewell._mdb"));
    EXPECT_FALSE(wildcardMatch("*.mdb", "x.mdb.bak"));
    EXPECT_FALSE(wildcardMatch("[ab].mdb", "a.mdb")) << "brackets are plain characters";
}

} // namespace
