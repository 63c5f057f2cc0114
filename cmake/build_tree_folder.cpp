// Linked into the test and benchmark programs: before anything else runs,
// the program moves into the top folder of its build tree, the folder above
// its bin/, as ctest starts it, so that the paths it was built with, which
// are relative to that folder, hold wherever it is started from (see
// vialtro_path_definitions). A program outside a build tree stays where it
// was started.
#include <filesystem>
#include <system_error>

namespace {

__attribute__((constructor(101))) void EnterBuildTree()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return;
    const std::filesystem::path top = program.parent_path().parent_path();
    if (std::filesystem::exists(top / "CMakeCache.txt", error))
        std::filesystem::current_path(top, error);
}

}  // namespace
