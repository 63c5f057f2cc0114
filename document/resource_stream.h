#pragma once
// The packed resource file ("KVRF"): many named files back to back behind a
// directory, and two folder modes in which the same calls read or write loose
// files below a folder.
//
// Layout (all integers 32-bit signed little-endian, no gaps):
//   0   "KVRF"
//   4   Version
//   8   D, the directory's size in bytes
//   12  N, the data block's size in bytes
//   16  directory: entries back to back, each name length L, L bytes of name
//       (8-bit ANSI text, no terminator), offset into the data block, size
//   16+D  data block; bytes after 16 + D + N are ignored.
// An empty pack is exactly 16 bytes. Names are relative paths with '\'
// between folders and are compared ignoring the case of A-Z only; the first
// of two equal names wins a lookup.
//
// A pack being read is held whole in memory. Every size and offset is checked
// against what the file holds, so a damaged pack fails with an
// EResourceStreamError and never reads outside its bytes.
//
// Names cross this interface as UTF-8; the pack stores them in the ANSI code
// page.
#include "core/error.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

class TMemoryStream;
class TStream;

class EResourceStreamError : public EVialtroError {
public:
    using EVialtroError::EVialtroError;
};

enum class TFileMode { fmRead, fmReadFromFileSystem, fmWrite, fmWriteToFileSystem };

struct TResourceStreamFileEntry {
    std::string Name;
    int32_t Position = 0;
    int32_t Size = 0;
};

class TResourceStream {
public:
    // Open. In fmRead the whole file is read and its header checked; the
    // other modes read nothing. In the folder modes entry names are appended
    // to FileName directly, so a folder name ends with a separator.
    TResourceStream(const std::filesystem::path& fileName, TFileMode mode);
    // Releases everything without writing: a pack in fmWrite reaches the disk
    // only through Close, so a build that fails half way leaves no pack.
    ~TResourceStream();
    TResourceStream(const TResourceStream&) = delete;
    TResourceStream& operator=(const TResourceStream&) = delete;

    // In fmWrite writes the pack in one piece (safely: the old file stays
    // whole until the new one is complete); then, in every mode, fails with
    // "Stream stack is not empty" while pushed streams remain.
    void Close();

    // fmWrite, fmWriteToFileSystem: appends the stream's whole content
    // (read from its start) under the name. In the folder mode the name may
    // not be absolute nor contain "..", and missing folders are made.
    void Store(TStream& stream, std::string_view name);
    // fmRead, fmReadFromFileSystem: every entry, in stored (or folder) order.
    std::vector<TResourceStreamFileEntry> GetFiles();
    // fmRead, fmReadFromFileSystem: the stream's own current entry stream,
    // refilled with the named entry's bytes and positioned at 0.
    TMemoryStream& GetMemoryStream(std::string_view name);
    // fmRead, fmReadFromFileSystem: keep the current entry stream aside and
    // start a new one; Pop (any mode) brings the kept one back.
    void Push();
    void Pop();

    const std::string& FileName() const { return FFileName; }
    TFileMode FileMode() const { return FFileMode; }

    // The version read (fmRead) or to be written (fmWrite).
    int32_t Version = 0;

private:
    void RequireMode(bool allowed) const;
    void GetFilesFromFileSystem(const std::string& path, std::vector<TResourceStreamFileEntry>& list) const;
    // Decoding of one directory entry at FDirPos, checked against the blocks.
    int32_t LoadInteger();
    std::string LoadString();
    void StoreInteger(int32_t value);
    void StoreString(std::string_view ansi);
    std::string FolderPath(std::string_view name, bool forWriting) const;

    std::string FFileName;
    TFileMode FFileMode;
    std::vector<std::unique_ptr<TMemoryStream>> FFileStreams;
    std::string FDirectory;
    size_t FDirPos = 0;
    std::string FData;
    std::unique_ptr<TMemoryStream> FFileStream;
    bool FClosed = false;
};

}  // namespace vialtro
