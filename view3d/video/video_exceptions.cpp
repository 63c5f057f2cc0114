/*
 * Adds up or deletes a folder tree, and takes back the files a writer made. Sizing swallows file
 * system errors and returns what it has summed so far, while DeleteFolder lets them pass on as
 * exceptions. TWrittenFiles only keeps a record: SetFolder and Add fill it, then Undo deletes what
 * it names or Clear forgets it.
 */
#include "view3d/video/video_exceptions.h"

#include <system_error>

namespace vialtro {

namespace fs = std::filesystem;

namespace {

bool HiddenName(const fs::path& p)
{
    const std::string name = p.filename().string();
    return !name.empty() && name[0] == '.';
}

}  // namespace

int64_t FolderSize(const fs::path& Path, bool Recursive)
{
    std::error_code ec;
    int64_t total = 0;
    fs::directory_iterator it(Path, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::file_status st = it->symlink_status(ec);
        if (ec)
            break;
        if (fs::is_regular_file(st)) {
            const auto size = it->file_size(ec);
            if (!ec)
                total += static_cast<int64_t>(size);
            // A size that cannot be read counts as 0; without the clear the loop would end here.
            ec.clear();
        } else if (Recursive && fs::is_directory(st) && !HiddenName(it->path())) {
            total += FolderSize(it->path(), true);
        }
    }
    return total;
}

void DeleteFolder(const fs::path& Path)
{
    // The entries are gathered first, since removing them during the walk would leave it
    // unspecified what the iterator still returns.
    std::vector<fs::path> files, folders;
    for (const fs::directory_entry& e : fs::directory_iterator(Path)) {
        const fs::file_status st = e.symlink_status();
        if (fs::is_directory(st)) {
            if (!HiddenName(e.path()))
                folders.push_back(e.path());
        } else {
            files.push_back(e.path());
        }
    }
    for (const fs::path& f : files)
        fs::remove(f);
    for (const fs::path& d : folders)
        DeleteFolder(d);
    fs::remove(Path);  // raises when the folder is not empty
}

void TWrittenFiles::SetFolder(const fs::path& Folder, bool Created)
{
    FFolder = Folder;
    FCreated = Created;
}

void TWrittenFiles::Undo()
{
    std::error_code ec;
    for (auto it = FFiles.rbegin(); it != FFiles.rend(); ++it)
        fs::remove(*it, ec);
    FFiles.clear();
    // The link status keeps a link standing in the folder's place from being removed.
    if (FCreated && !FFolder.empty() && fs::is_directory(fs::symlink_status(FFolder, ec)) &&
        fs::is_empty(FFolder, ec))
        fs::remove(FFolder, ec);
    FCreated = false;
}

void TWrittenFiles::Clear()
{
    FFiles.clear();
    FFolder.clear();
    FCreated = false;
}

}  // namespace vialtro
