#pragma once
// Saving a document file so that no failure destroys what was there.
//
// SaveFileSafely(target, write, backup):
//   1. The file to replace is the target, or the file a symbolic link at the
//      target leads to (the link itself is kept and afterwards leads to the
//      saved file).
//   2. write(temp) writes the whole new file at temp, a new file in that
//      file's folder; it raises on any failure.
//   3. The new file gets the mode of the file it replaces (a new file the
//      usual mode under the process's umask) and is flushed to the disk.
//   4. Only then, when the file existed, backup() runs (the numbered
//      backups); its result is reported, and a failed backup does not stop
//      the save.
//   5. The new file is renamed over the old one and the folder is flushed.
// Contract: afterwards the file is byte-identical either to what it was
// (when any step raised; the exception passes to the caller) or to the new
// data; no temporary file is left behind; the file's mode is kept; the
// backups change only once the new data is complete on disk, and never lose
// one beyond what the backup rotation itself drops.
#include <filesystem>
#include <functional>

namespace vialtro {

struct TSafeSaveResult {
    bool BackupMade = false;    // backup() ran and succeeded
    bool BackupFailed = false;  // backup() ran and failed
};

TSafeSaveResult SaveFileSafely(const std::filesystem::path& target,
                               const std::function<void(const std::filesystem::path& temp)>& write,
                               const std::function<bool()>& backup);

// The file a path leads to through any symbolic links (the path itself when
// it is none); a relative link is taken from the link's folder.
std::filesystem::path ResolveLinks(const std::filesystem::path& path);

}  // namespace vialtro
