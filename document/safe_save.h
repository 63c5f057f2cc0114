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
//   4. When the file existed, its earlier bytes get a second, hidden name
//      beside it (a hard link), so that they outlive the next step.
//   5. The new file is renamed over the old one and the folder is flushed.
//   6. Only then backup(earlier) runs (the numbered backups), earlier being
//      the hidden name of the earlier bytes, which is removed afterwards;
//      its result is reported, and a failed backup does not undo the save.
//      Where the folder allows no hard link, backup(file) runs before step
//      5 instead.
// Contract: afterwards the file is byte-identical either to what it was
// (when a step up to the rename raised; the exception passes to the caller)
// or to the new data; no temporary file is left behind; the file's mode is
// kept; the backups change only once the new data is in place, and never
// lose one beyond what the backup rotation itself drops.
// A failed flush of the folder after the rename raises too: the new bytes
// are then in place, but the save is not reported as done, since they may
// not survive a power cut.
// A file with more than one name (a hard link) is replaced under the name
// saved only; its other names keep the earlier bytes.
//
// The write, flush, rename and folder flush go through the seam of
// platform/file_faults.h, through which tests make them fail.
#include <filesystem>
#include <functional>

namespace vialtro {

struct TSafeSaveResult {
    bool BackupMade = false;    // backup() ran and succeeded
    bool BackupFailed = false;  // backup() ran and failed
};

// backup(earlier) makes the backups of the earlier bytes, found at earlier;
// true when it did.
using TSafeSaveBackup = std::function<bool(const std::filesystem::path& earlier)>;

TSafeSaveResult SaveFileSafely(const std::filesystem::path& target,
                               const std::function<void(const std::filesystem::path& temp)>& write,
                               const TSafeSaveBackup& backup);

}  // namespace vialtro
