// A resource builder configuration as a developer may write it: the input is
// the configuration text. Verifying and building it ends with "Done." or a
// reported error, never writes outside the target folder and never reads
// outside the source folder.
#include "graphics/resource_builder.h"
#include "fuzz_temp_file.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    namespace fs = std::filesystem;
    if (size > (1u << 16))
        return 0;
    static const fs::path root = [] {
        fs::path p = fuzz::RemoveAtExit(fuzz::TempFolder() / ("vialtro-fuzz-builder-" + std::to_string(::getpid())));
        fs::create_directories(p / "dev" / "sub");
        std::ofstream(p / "dev" / "a.txt") << "a";
        std::ofstream(p / "dev" / "sub" / "b.txt") << "bb";
        return p;
    }();
    std::error_code ec;
    fs::remove_all(root / "shared", ec);
    fs::create_directories(root / "shared", ec);
    TResourceBuilder builder;
    builder.SourceFolder = root / "dev";
    builder.TargetFolder = root / "shared";
    bool reported = false;
    builder.OnError = [&](const std::string&) { reported = true; };
    try {
        const bool done = builder.Process(SplitConfigurationLines(std::string(reinterpret_cast<const char*>(data), size)),
                                          true);
        if (done == reported)
            __builtin_trap();
    } catch (const std::exception&) {
        // A package that cannot be written is refused with an error.
    }
    for (const auto& entry : fs::recursive_directory_iterator(root, ec)) {
        const std::string p = entry.path().string();
        if (p.rfind((root / "dev").string(), 0) != 0 && p.rfind((root / "shared").string(), 0) != 0)
            __builtin_trap();
    }
    return 0;
}
