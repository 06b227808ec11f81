// The archive format byte for byte: hand-built fixtures are read back, and writing the same
// inputs gives the same bytes.
#include "ArchiveTestUtil.h"
#include "archive/TBackupFile.h"

#include <gtest/gtest.h>

using namespace tidewell::archive;
using namespace tidewell::archive::test;

namespace {

// A DOS date-time: date in the high 16 bits (year minus 1980, month, day) and time in the low 16
// bits (hour, minute, seconds halved), fixed so the dates in the fixtures are known.
constexpr std::uint32_t kDate =
    ((2026u - 1980u) << 9 | 3u << 5 | 15u) << 16 | (10u << 11 | 20u << 5 | 15u);

// Each test gets its own TempFolder; input files go under In/ with kDate as their time, so entries
// are predictable byte for byte.
class FormatTest : public ::testing::Test {
protected:
    TempFolder dir;
    std::string file(const std::string& name, const std::string& bytes) {
        const std::string path = dir / ("In/" + name);
        writeFile(path, bytes);
        setDosDate(path, kDate);
        return path;
    }
    // The writer stores each file's full path in lowercase ASCII, so fixtures build names the same
    // way.
    std::string stored(const std::string& path) const { return lowerAscii(path); }

    /// Writes the files with one thread and with four and checks both against the fixture.
    void expectWrites(const std::vector<std::string>& files, const std::string& expected,
                      bool fileList = false) {
        // The writer must give identical bytes with one thread and with four, so parallel
        // compression may not change chunk order or content.
        for (unsigned threads : {1u, 4u}) {
            TBackupFile b;
            b.Threads = threads;
            b.SaveFileID = fileList;
            const std::string archive = dir / ("out" + std::to_string(threads) + ".bak");
            ASSERT_TRUE(b.Backup(files, archive)) << b.LastErrorText();
            const std::string got = readFile(archive);
            // With the file ID list on, the list entry carries the moment its temporary file was
            // written, so only the length is compared.
            if (!fileList) {
                EXPECT_EQ(got, expected) << "threads " << threads;
            } else {
                EXPECT_EQ(got.size(), expected.size()) << "threads " << threads;
            }
        }
    }
    /// Restores the fixture into a folder and returns the folder.
    std::string restore(const std::string& bytes, const std::string& name = "fixture.bak") {
        // The fixture is restored into Restored by file name alone, and the caller checks the
        // files there.
        const std::string archive = dir / name;
        writeFile(archive, bytes);
        const std::string to = dir / "Restored";
        TBackupFile b;
        EXPECT_TRUE(b.Restore(archive, to)) << b.LastErrorText();
        return to;
    }
};

// A zero-byte file is one entry without chunks: header total 0 and count 1, then name, date,
// marker and end-of-data 0, then the archive's closing 0.
TEST_F(FormatTest, EmptyFile) {
    const std::string path = file("Empty.DAT", "");
    const std::string expected =
        headerBytes("", 0, 1) + entryBytes(stored(path), kDate, "") + i32(0);
    expectWrites({path}, expected);
    const std::string to = restore(expected);
    // The stored name is lowercase, so the restored file is empty.dat.
    EXPECT_EQ(readFile(to + "/empty.dat"), "");
    // The stored date is set back on the restored file.
    EXPECT_EQ(dosDateOf(to + "/empty.dat"), kDate);
}

// Random bytes do not shrink, so the chunk is stored raw: a negative length, here -16384, followed
// by the data as it is.
TEST_F(FormatTest, RawChunkForIncompressibleData) {
    const std::string data = randomBytes(16384);
    const std::string path = file("noise.bin", data);
    const std::string expected =
        headerBytes("", 16384, 1) + entryBytes(stored(path), kDate, i32(-16384) + data) + i32(0);
    expectWrites({path}, expected);
    EXPECT_EQ(readFile(restore(expected) + "/noise.bin"), data);
}

// The expected streams are zlib level 1, so the writer's default compression must produce exactly
// these streams.
TEST_F(FormatTest, CompressedChunks) {
    const std::string data = textBytes(20000); // one full chunk and one of 3616 bytes
    const std::string path = file("log.txt", data);
    const std::string c1 = zlibStream(data.substr(0, 16384), 1);
    const std::string c2 = zlibStream(data.substr(16384), 1);
    const std::string expected = headerBytes("", 20000, 1) +
                                 entryBytes(stored(path), kDate,
                                            i32(static_cast<std::int32_t>(c1.size())) + c1 +
                                                i32(static_cast<std::int32_t>(c2.size())) + c2) +
                                 i32(0);
    expectWrites({path}, expected);
    EXPECT_EQ(readFile(restore(expected) + "/log.txt"), data);
}

// The total counts both files' bytes, 5 plus 4 giving 9, and the count is 2 because a, listed
// twice, is stored only once.
TEST_F(FormatTest, TwoFilesAndATitle) {
    const std::string a = file("a.txt", "alpha");
    const std::string b = file("b.txt", "beta");
    const std::string ca = zlibStream("alpha", 1);
    const std::string cb = zlibStream("beta", 1);
    const std::string expected =
        headerBytes("Weekly", 9, 2) +
        entryBytes(stored(a), kDate, i32(static_cast<std::int32_t>(ca.size())) + ca) +
        entryBytes(stored(b), kDate, i32(static_cast<std::int32_t>(cb.size())) + cb) + i32(0);
    // One thread and three must both give exactly the fixture bytes.
    for (unsigned threads : {1u, 3u}) {
        TBackupFile backup;
        backup.BackupTitle = "Weekly";
        backup.Threads = threads;
        ASSERT_TRUE(backup.Backup({a, b, a}, dir / "t.bak")); // a listed twice is stored once
        EXPECT_EQ(readFile(dir / "t.bak"), expected);
    }
    const std::string to = restore(expected);
    EXPECT_EQ(readFile(to + "/a.txt"), "alpha");
    EXPECT_EQ(readFile(to + "/b.txt"), "beta");
}

// With SaveFileID the writer puts a FILE:LIST entry first, holding one line per file: stored name,
// tab, DOS date, = and size, then CRLF; for alpha the size is 5.
TEST_F(FormatTest, FileIdListComesFirstAndIsNeverRestored) {
    const std::string a = file("a.txt", "alpha");
    const std::string line = stored(a) + "\t" + std::to_string(kDate) + "=5\r\n";
    const std::string cl = zlibStream(line, 1);
    const std::string ca = zlibStream("alpha", 1);
    const std::string entries =
        entryBytes(stored(a), kDate, i32(static_cast<std::int32_t>(ca.size())) + ca) + i32(0);
    TBackupFile backup;
    backup.SaveFileID = true;
    ASSERT_TRUE(backup.Backup({a}, dir / "f.bak"));
    const std::string got = readFile(dir / "f.bak");
    // The list's own date is the moment its temporary file was written: compare around it.
    const std::string head =
        headerBytes("", static_cast<std::int32_t>(5 + line.size()), 1) + i32(9) + "FILE:LIST";
    ASSERT_EQ(got.substr(0, head.size()), head);
    const std::string afterDate =
        std::string("EC2\0", 4) + i32(static_cast<std::int32_t>(cl.size())) + cl + i32(0);
    // The 4 date bytes after the head are skipped; the list entry's marker and chunk, then the
    // file entries, must follow exactly.
    EXPECT_EQ(got.substr(head.size() + 4, afterDate.size()), afterDate);
    EXPECT_EQ(got.substr(head.size() + 4 + afterDate.size()), entries);

    TempFolder elsewhere;
    TBackupFile r;
    ASSERT_TRUE(r.Restore(dir / "f.bak", elsewhere.path.string()));
    // Only alpha is counted and no FILE:LIST file is made, so the list is read past and never
    // restored.
    EXPECT_EQ(r.FilesProcessed(), 1);
    EXPECT_FALSE(fs::exists(elsewhere.path / "FILE:LIST"));
}

// 3 × 16384 random bytes give three raw chunks; the limit lets volume 1 hold the header, the entry
// start and one chunk, then end-of-data and the NEXT:DISK002 marker.
TEST_F(FormatTest, TwoVolumesBreakingInsideAFile) {
    const std::string data = randomBytes(3 * 16384, 11);
    const std::string path = file("big.bin", data);
    const std::string name = stored(path);
    const std::string chunk = i32(-16384);
    const std::string volume1Head = headerBytes("", 3 * 16384, 1) +
                                    i32(static_cast<std::int32_t>(name.size())) + name +
                                    i32(static_cast<std::int32_t>(kDate)) + std::string("EC2\0", 4);
    const std::string volume1 =
        volume1Head + chunk + data.substr(0, 16384) + i32(0) + i32(12) + "NEXT:DISK002";
    // Volume 2 reopens the entry with the data marker, holds the other two chunks and ends with
    // end-of-data and the archive's closing 0.
    const std::string volume2 = std::string("EC2\0", 4) + chunk + data.substr(16384, 16384) +
                                chunk + data.substr(32768) + i32(0) + i32(0);
    // The volume breaks before the second chunk: the first volume then holds exactly this much.
    const auto maxSize = static_cast<std::int32_t>(volume1Head.size() + 4 + 16384 + 16484);
    for (unsigned threads : {1u, 4u}) {
        TBackupFile b;
        b.MaxSize = maxSize;
        b.Threads = threads;
        std::vector<int> asked;
        b.OnNeedDisk = [&asked](std::uint16_t disk, bool&) { asked.push_back(disk); };
        const std::string archive = dir / ("vol" + std::to_string(threads) + ".bak");
        ASSERT_TRUE(b.Backup({path}, archive)) << b.LastErrorText();
        EXPECT_EQ(readFile(archive), volume1);
        EXPECT_EQ(readFile(dir / ("vol" + std::to_string(threads) + ".002")), volume2);
        // Writing asks for disk 2 exactly once through OnNeedDisk, with one thread or four.
        EXPECT_EQ(asked, std::vector<int>{2});
    }
    // The continuation must sit beside the first volume as fixture.002 for the reader to find it.
    writeFile(dir / "fixture.002", volume2);
    std::vector<int> asked;
    TBackupFile r;
    r.OnNeedDisk = [&asked](std::uint16_t disk, bool&) { asked.push_back(disk); };
    writeFile(dir / "fixture.bak", volume1);
    ASSERT_TRUE(r.Restore(dir / "fixture.bak", dir / "Restored")) << r.LastErrorText();
    // Reading asks for disk 2 once as well and joins the chunks back into the original data.
    EXPECT_EQ(asked, std::vector<int>{2});
    EXPECT_EQ(readFile(dir / "Restored/big.bin"), data);
}

TEST(FormatHelpers, VolumeNamesAndDosDates) {
    // The volume number replaces the extension with three digits.
    EXPECT_EQ(volumeName("/x/MV Demo_2026-12-13_Tidewell.bak", 2),
              "/x/MV Demo_2026-12-13_Tidewell.002");
    // Without an extension the digits are appended; the dot in the folder name is not taken for
    // one.
    EXPECT_EQ(volumeName("/x.y/archive", 10), "/x.y/archive.010");
    EXPECT_EQ(volumeMarker(2), "NEXT:DISK002");
    // Only the last three digits of the number are kept, so 1234 gives 234.
    EXPECT_EQ(volumeMarker(1234), "NEXT:DISK234");
    EXPECT_EQ(toDosDateTime(fromDosDateTime(kDate)), kDate);
    // An all-ones DOS value is no valid time and maps to -1.
    EXPECT_EQ(fromDosDateTime(0xffffffffu), -1);
    EXPECT_EQ(TBackupFile::NeedDiskMessage(2), "Please insert disk 2 and click OK to continue.");
    const std::pair<int, const char*> texts[] = {
        {1, "Cannot read file"},
        {2, "Overwriting file failed"},
        {3, "Cannot read archive"},
        {4, "Cannot write to archive"},
        {5, "Invalid archive type"},
        {6, "Compression error"},
        {7, "Cannot create temporary file to save the file IDs"}};
    for (const auto& [code, text] : texts)
        EXPECT_EQ(TBackupFile::ErrorText(code), text);
    TBackupFile b;
    EXPECT_EQ(b.Version(), "5.10");
    // Both the incremental and the all mode set the archive flag.
    b.SetBackupMode(TBackupMode::bmIncremental);
    EXPECT_TRUE(b.SetArchiveFlag);
    b.SetBackupMode(TBackupMode::bmAll);
    EXPECT_TRUE(b.SetArchiveFlag);
}

} // namespace
