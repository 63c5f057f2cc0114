#pragma once
// The failures of the video reading and writing, each its own class with a
// fixed English message (the pages show a translated text for each class,
// with the reason of the system's error when there is one),
// and the folder helpers of the video code.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace vialtro {

class EVideoException : public std::runtime_error {
public:
    explicit EVideoException(const std::string& Message, int ASystemError = 0)
        : std::runtime_error(Message), FSystemError(ASystemError)
    {
    }
    // The errno value of the failed system call, 0 when none is known.
    int SystemError() const { return FSystemError; }

private:
    int FSystemError;
};

#define VIALTRO_VIDEO_EXCEPTION(Name)                          \
    class Name : public EVideoException {                      \
    public:                                                    \
        using EVideoException::EVideoException;                \
    };
VIALTRO_VIDEO_EXCEPTION(EVideoFailedToOpenFile)
VIALTRO_VIDEO_EXCEPTION(EVideoFailedToGetFileInfo)
VIALTRO_VIDEO_EXCEPTION(EVideoFailedToGetStream)
VIALTRO_VIDEO_EXCEPTION(EVideoFailedToGetStreamInfo)
VIALTRO_VIDEO_EXCEPTION(EVideoFailedToOpenStream)
VIALTRO_VIDEO_EXCEPTION(EVideoFailedToGetFrame)
VIALTRO_VIDEO_EXCEPTION(EVideoFailedToCreateFile)
VIALTRO_VIDEO_EXCEPTION(EVideoFailedToCreateStream)
VIALTRO_VIDEO_EXCEPTION(EVideoFailedToFindCodec)
VIALTRO_VIDEO_EXCEPTION(EVideoFailedToMakeCompressedStream)
VIALTRO_VIDEO_EXCEPTION(EVideoFailedToSetStreamFormat)
VIALTRO_VIDEO_EXCEPTION(EVideoFailedToWriteKeyFrame)
#undef VIALTRO_VIDEO_EXCEPTION

// The sum of the sizes of the files of the folder; with Recursive, also of
// the folders below whose names do not begin with ".". Symbolic links are
// not followed (a link counts as nothing). 0 for a folder that is missing.
int64_t FolderSize(const std::filesystem::path& Path, bool Recursive);

// Deletes every file of the folder, the folders below whose names do not
// begin with "." in the same way, then the folder itself. Symbolic links are
// removed as links, never followed. Raises std::filesystem::filesystem_error
// when the folder cannot be removed (for example a "." folder is left in it).
void DeleteFolder(const std::filesystem::path& Path);

// What a writer put into a folder: the files it created there and whether it
// created the folder itself. Undo removes those files and nothing else, and
// the folder only when the writer made it and it is empty then; the user's
// own files in a folder they chose stay.
class TWrittenFiles {
public:
    void SetFolder(const std::filesystem::path& Folder, bool Created);
    void Add(const std::filesystem::path& File) { FFiles.push_back(File); }
    const std::vector<std::filesystem::path>& Files() const { return FFiles; }
    const std::filesystem::path& Folder() const { return FFolder; }
    bool FolderCreated() const { return FCreated; }
    // Removes the files written (missing ones are passed over) and the
    // folder when it was created here and nothing else is left in it.
    void Undo();
    void Clear();

private:
    std::filesystem::path FFolder;
    bool FCreated = false;
    std::vector<std::filesystem::path> FFiles;
};

}  // namespace vialtro
