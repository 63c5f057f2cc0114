// Arbitrary bytes as a project file: opened and read block by block as the
// program opens a document, and what was read saved and opened again.
#include "core/folders.h"
#include "document/project.h"
#include "fuzz_temp_file.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

// A portable installation of its own, so that the log, backups and copies
// stay in a temporary folder and no thumbnail cache is written.
const fs::path& Installation()
{
    static const fs::path root = [] {
        std::string pattern = (fs::temp_directory_path() / "vialtro-fuzz-project-XXXXXX").string();
        fs::path p = fuzz::RemoveAtExit(::mkdtemp(pattern.data()));
        fs::create_directories(p / "Development");
        TFolderSources sources;
        sources.ExecutablePath = p / "vialtro";
        BuildProgramFolders(sources);
        return p;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fs::path& root = Installation();
    const fs::path& file = fuzz::WriteTempFile("project.qzw", data, size);
    try {
        TProject project;
        project.ReadDocument(file);
        const fs::path copy = root / "copy.qzw";
        project.SaveToFile(copy, true, nullptr);
        TProject again;
        again.ReadDocument(copy);
    } catch (const std::exception&) {
        // A refused document is a result, not a failure.
    }
    return 0;
}
