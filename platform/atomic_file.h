#pragma once
// Writing a file so that a failure never destroys what was there: the data
// goes to a temporary file in the same folder, is flushed to the disk, and
// only then renamed over the target. Afterwards the target holds either its
// earlier bytes or the new ones, never a mixture.
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace vialtro::platform {

// Writes data to target as above. Returns an error code on failure, when the
// target is as it was and no temporary file is left behind.
std::error_code WriteFileAtomically(const std::filesystem::path& target, std::string_view data);

// The same for writers that produce their data in pieces: Write appends,
// Commit flushes and renames, and a writer destroyed without Commit removes
// its temporary file and leaves the target untouched.
class TAtomicFileWriter {
public:
    explicit TAtomicFileWriter(const std::filesystem::path& target);
    ~TAtomicFileWriter();
    TAtomicFileWriter(const TAtomicFileWriter&) = delete;
    TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;

    // The error of opening, or of the first failed write.
    std::error_code Error() const { return FError; }
    bool Write(const void* data, size_t size);
    std::error_code Commit();
    const std::filesystem::path& TempPath() const { return FTempPath; }

private:
    std::filesystem::path FTarget;
    std::filesystem::path FTempPath;
    int FFd = -1;
    std::error_code FError;
};

}  // namespace vialtro::platform
