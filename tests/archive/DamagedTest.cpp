// Damaged and hostile archives: each ends with its error, never a crash, a hang or a write
// outside the target folder.
#include "ArchiveTestUtil.h"
#include "archive/TBackupFile.h"

#include <gtest/gtest.h>

using namespace tidewell::archive;
using namespace tidewell::archive::test;

namespace {

// Frames a zlib stream as a stored chunk: its byte length as a 32-bit prefix, then the stream
// itself; a positive length marks compressed data.
std::string chunk(const std::string& stream) {
    return i32(static_cast<std::int32_t>(stream.size())) + stream;
}

// One hostile archive: a label for failure messages, its complete bytes, and the LastError code
// the reader must end with (3 cannot read archive, 5 invalid archive type, 6 compression error).
struct DamageCase {
    const char* what;
    std::string bytes;
    int error;
};

std::vector<DamageCase> cases() {
    const std::string good = chunk(zlibStream("payload", 1));
    // Twenty thousand identical bytes compress to a short valid stream, but inflating it yields
    // more than one chunk may hold, so the reader must end with a compression error.
    const std::string over = zlibStream(std::string(20000, 'x'), 9); // inflates past 16384 bytes
    std::string corrupt = zlibStream(textBytes(3000), 1);
    // Flipping one byte in the middle of an otherwise valid stream makes inflation fail, which
    // must surface as error 6.
    corrupt[corrupt.size() / 2] ^= 0x55;
    return {
        {"empty file", "", 3},
        {"truncated header", i32(5) + "ab", 3},
        {"negative title length", i32(-1), 3},
        {"negative name length", headerBytes("", 7, 1) + i32(-5), 3},
        {"huge name length", headerBytes("", 7, 1) + i32(0x7fffffff), 3},
        {"name cut short", headerBytes("", 7, 1) + i32(10) + "abc", 3},
        {"no closing zero", headerBytes("", 7, 1) + entryBytes("f.txt", 0, good), 3},
        {"wrong data marker", // also while the entry is being written
         headerBytes("", 7, 1) + i32(5) + "f.txt" + i32(0) + "ECX" + std::string(1, '\0') + good +
             i32(0) + i32(0),
         5},
        {"data after the closing zero",
         headerBytes("", 7, 1) + entryBytes("f.txt", 0, good) + i32(0) + i32(0) + i32(0), 3},
        {"chunk longer than 16384",
         headerBytes("", 7, 1) + entryBytes("f.txt", 0, i32(16385) + std::string(16385, 'a')), 3},
        {"raw chunk longer than 16384",
         headerBytes("", 7, 1) + entryBytes("f.txt", 0, i32(-16385) + std::string(16385, 'a')), 3},
        {"chunk cut short",
         headerBytes("", 7, 1) + i32(5) + "f.txt" + i32(0) + std::string("EC2\0", 4) + i32(100) +
             "xyz",
         3},
        {"chunk inflating past 16384",
         headerBytes("", 7, 1) + entryBytes("f.txt", 0, chunk(over)) + i32(0), 6},
        {"corrupt zlib stream",
         headerBytes("", 7, 1) + entryBytes("f.txt", 0, chunk(corrupt)) + i32(0), 6},
        {"parent folder", headerBytes("", 7, 1) + entryBytes("..", 0, good) + i32(0), 3},
        {"empty name part", headerBytes("", 7, 1) + entryBytes("c:\\ship\\", 0, good) + i32(0), 3},
        {"volume marker without a file", headerBytes("", 7, 1) + i32(12) + "NEXT:DISK002", 3},
        {"missing continuation volume",
         headerBytes("", 7, 1) + i32(5) + "f.txt" + i32(0) + std::string("EC2\0", 4) + good +
             i32(0) + i32(12) + "NEXT:DISK002",
         3},
        {"bad volume number",
         headerBytes("", 7, 1) + i32(5) + "f.txt" + i32(0) + std::string("EC2\0", 4) + i32(0) +
             i32(12) + "NEXT:DISK0x2",
         3},
    };
}

// Each case gets its own folder, and the target is two levels deep and absent beforehand, so the
// walk below catches any file the reader creates outside it.
TEST(Damaged, EachEndsWithItsErrorInsideTheTarget) {
    for (const DamageCase& c : cases()) {
        TempFolder dir;
        writeFile(dir / "bad.bak", c.bytes);
        TBackupFile r;
        int reported = 0;
        r.OnError = [&reported](int, const std::string&) { ++reported; };
        EXPECT_FALSE(r.Restore(dir / "bad.bak", dir / "target/inner")) << c.what;
        EXPECT_EQ(r.LastError(), c.error) << c.what;
        // Only the target folder may have been written to, and no partial file is left there.
        for (const auto& entry : fs::recursive_directory_iterator(dir.path)) {
            const std::string p = entry.path().string();
            // rfind with position 0 is a prefix test, so anything under the target folder counts
            // as allowed.
            const bool allowed = p == dir / "bad.bak" || p.rfind(dir / "target", 0) == 0;
            EXPECT_TRUE(allowed) << c.what << ": wrote " << p;
            EXPECT_EQ(p.find(".twpart"), std::string::npos) << c.what << ": left " << p;
        }
        // Listing reads the same structure; names are only text to it.
        const bool nameOnly =
            std::string(c.what) == "parent folder" || std::string(c.what) == "empty name part";
        // List walks the same records but never turns a name into a path, so only the two cases
        // rejected for their names succeed here; every structural fault must fail listing too.
        ArchiveListing listing;
        EXPECT_EQ(TBackupFile().List(dir / "bad.bak", listing), nameOnly) << c.what;
    }
}

// Names from another system with RestoreFullPath set: a path containing .. must be refused, while
// a drive or a leading separator is only stripped so that the path lands below the target.
TEST(Damaged, HostileNamesStayInsideTheTargetFolder) {
    const std::string good = chunk(zlibStream("payload", 1));
    const std::pair<const char*, const char*> names[] = {
        {"c:\\windows\\..\\..\\escape.txt", nullptr},               // full path with ..: refused
        {"/etc/../../escape.txt", nullptr},                         // same with / separators
        {"c:\\ship\\data\\tidewell.mdb", "ship/data/tidewell.mdb"}, // drive removed
        {"/var/lib/x/file.txt", "var/lib/x/file.txt"},              // leading separator removed
    };
    for (const auto& [name, expected] : names) {
        TempFolder dir;
        writeFile(dir / "n.bak", headerBytes("", 7, 1) + entryBytes(name, 0, good) + i32(0));
        TBackupFile r;
        r.RestoreFullPath = true;
        const bool ok = r.Restore(dir / "n.bak", dir / "target");
        if (expected) {
            EXPECT_TRUE(ok) << name;
            EXPECT_EQ(readFile(dir / (std::string("target/") + expected)), "payload") << name;
        } else {
            EXPECT_FALSE(ok) << name;
            EXPECT_EQ(r.LastError(), 3) << name;
        }
        // Both the temporary folder's parent and the folder itself are checked, since two .. steps
        // from the target would reach them.
        EXPECT_FALSE(fs::exists(dir.path.parent_path() / "escape.txt")) << name;
        EXPECT_FALSE(fs::exists(dir / "escape.txt")) << name;
    }
    // Without a target folder a name of another system is refused rather than made relative.
    TempFolder dir;
    writeFile(dir / "w.bak",
              headerBytes("", 7, 1) + entryBytes("c:\\ship\\x.txt", 0, good) + i32(0));
    TBackupFile r;
    // An empty target means restoring to the stored path; a drive-letter path cannot be placed
    // there, so the restore ends with error 3.
    EXPECT_FALSE(r.Restore(dir / "w.bak", ""));
    EXPECT_EQ(r.LastError(), 3);
}

// A missing archive is told apart from a damaged one: Restore fails, but OnError is never called
// and LastError stays 0.
TEST(Damaged, MissingArchiveGivesFalseWithoutAMessage) {
    TempFolder dir;
    TBackupFile r;
    int reported = 0;
    r.OnError = [&reported](int, const std::string&) { ++reported; };
    EXPECT_FALSE(r.Restore(dir / "nothing.bak", dir / "t"));
    EXPECT_EQ(reported, 0);
    EXPECT_EQ(r.LastError(), 0);
}

// The archive's folder does not exist, so creating the archive fails; OnError must fire exactly
// once, with code 4.
TEST(Damaged, BackupErrorsAreReportedOnce) {
    TempFolder dir;
    writeFile(dir / "f.txt", "x");
    TBackupFile b;
    std::vector<int> reported;
    b.OnError = [&reported](int code, const std::string&) { reported.push_back(code); };
    EXPECT_FALSE(b.Backup({dir / "f.txt"}, dir / "no/such/folder/a.bak"));
    EXPECT_EQ(reported, std::vector<int>{4});
}

} // namespace
