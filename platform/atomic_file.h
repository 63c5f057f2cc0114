#pragma once
// Writing a file so that a failure never destroys what was there: the data
// goes to a temporary file in the same folder, is flushed to the disk, and
// only then renamed over the target. Afterwards the target holds either its
// earlier bytes or the new ones, never a mixture, and no temporary file is
// left.
//
// A target that is a symbolic link is saved through the link: the file it
// leads to is replaced (the temporary file lies beside that file) and the
// link stays as it was. The replaced file keeps its mode. A file with more
// than one name (a hard link) is replaced under the name written only: the
// new data gets a new inode, and the other names keep the earlier bytes.
//
// The write, flush, rename and folder flush go through the seam of
// platform/file_faults.h. A failure of the last step, the flush of the
// folder after the rename, is reported too: the target then holds the new
// bytes, but they may not survive a power cut.
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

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
    // Finish (flush and close the temporary file), then Rename it over the
    // target; Commit does both. A finished writer destroyed before its
    // rename still removes its temporary file.
    std::error_code Finish();
    std::error_code Rename();
    std::error_code Commit();
    const std::filesystem::path& TempPath() const { return FTempPath; }
    // The file replaced: the target through any links.
    const std::filesystem::path& Target() const { return FTarget; }
    bool Renamed() const { return FRenamed; }

private:
    std::filesystem::path FTarget;
    std::filesystem::path FTempPath;
    int FFd = -1;
    bool FFinished = false, FRenamed = false;
    std::error_code FError;
};

// Several files as one: afterwards every target holds its new data, or
// every target is as it was (an absent one absent again) and no temporary
// file is left. All the data is written and flushed beside the targets
// before the first rename; the renames follow in order, and a rename that
// fails takes the ones before it back (a replaced file returns from a link,
// or a copy, of its old bytes made before the renames). On failure Failed, when given,
// is the index of the file that failed.
std::error_code WriteFilesAtomically(const std::vector<std::pair<std::filesystem::path, std::string>>& files,
                                     size_t* Failed = nullptr);

}  // namespace vialtro::platform
