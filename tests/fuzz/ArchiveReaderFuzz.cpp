// libFuzzer target for the archive reader: any bytes, read as an archive, must end in a result
// or an error code, never a crash, a hang, or a file outside the target folder.
#include "archive/TBackupFile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
const fs::path& workFolder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "twfuzzXXXXXX").string();
        return fs::path(::mkdtemp(pattern.data()));
    }();
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path archive = workFolder() / "in.bak";
    const fs::path target = workFolder() / "target";
    {
        std::ofstream out(archive, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    tidewell::archive::TBackupFile reader;
    reader.Threads = 1;
    tidewell::archive::ArchiveListing listing;
    reader.List(archive.string(), listing);
    reader.RestoreFullPath = size % 2 == 0;
    reader.Restore(archive.string(), target.string());
    // Nothing may appear beside the target folder but the input itself.
    for (const auto& entry : fs::directory_iterator(workFolder())) {
        if (entry.path() != archive && entry.path() != target)
            std::abort();
    }
    std::error_code ec;
    fs::remove_all(target, ec);
    return 0;
}
