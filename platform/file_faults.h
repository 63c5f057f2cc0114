#pragma once
// The system calls of the save path, and the seam through which a test
// makes one of them fail. Writing a temporary file, flushing it, renaming it
// over the target and flushing the folder go through these calls; a test
// sets a seam that is asked before each call and answers 0 (go on) or an
// error number (ENOSPC, EIO, ...) the call then fails with, as the system
// would. Without a seam each call costs one predictable branch.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <sys/types.h>

namespace vialtro::platform {

enum class TFileOperation { Write, Sync, Rename, SyncFolder };

// operation, and the file written, flushed or renamed (the source of a
// rename, the folder of a folder flush).
using TFileFaultSeam = std::function<int(TFileOperation operation, const std::filesystem::path& path)>;

// Sets the seam (nullptr removes it). For tests, on one thread.
void SetFileFaultSeam(TFileFaultSeam seam);

// The error the seam injects into an operation, 0 when none.
int InjectedFileFault(TFileOperation operation, const std::filesystem::path& path);

// As write, pwrite, fsync and rename: -1 with errno set on failure. path
// names the file for the seam.
ssize_t SysWrite(int fd, const void* data, size_t size, const std::filesystem::path& path);
ssize_t SysWriteAt(int fd, const void* data, size_t size, int64_t offset, const std::filesystem::path& path);
int SysSync(int fd, const std::filesystem::path& path);
int SysRename(const std::filesystem::path& from, const std::filesystem::path& to);
// Makes the entries of a folder durable (after a rename into it): 0, or -1
// with errno set.
int SysSyncFolder(const std::filesystem::path& folder);

// The file a path leads to through any symbolic links (the path itself when
// it is none); a relative link is taken from the link's folder. Links that
// go round in a circle, or more than 40 deep, end at the last one followed.
std::filesystem::path ResolveLinks(const std::filesystem::path& path);

}  // namespace vialtro::platform
