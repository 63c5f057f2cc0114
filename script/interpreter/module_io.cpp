/*
 * Gives scripts text files read and written by line, and folder searches with wildcards. The
 * module owns the native streams and searches in two lists, and the script values only point at
 * them. A constructor procedure adds the object and binds a value to it, the methods find it again
 * through argument 0, and the finalizer of the value removes it. Types must be bound before a
 * constructor runs, because it makes its value from the remembered type. Failures reach the script
 * as run-time errors.
 */
#include "script/interpreter/module_io.h"
#include "core/codepage.h"
#include "core/file_error_text.h"

#include "script/interpreter/lang_error.h"
#include "script/interpreter/link.h"
#include "script/interpreter/value.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fnmatch.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vialtro {

namespace {

constexpr size_t BufferSize = 64 * 1024;

}  // namespace

// ---- file streams ----

namespace {

// A file that cannot be used, told in the script's own text: the program's
// words (UTF-8) in the code page of the script's texts, which the name is
// given in.
[[noreturn]] void RaiseFileError(TFileStep step, const std::string& fileName, int error)
{
    RaiseLangRuntimeErrorText(Utf8ToCp1253(FileErrorText(step, Cp1253ToUtf8(fileName), error)));
}

}  // namespace

TLibIOFileStream::TLibIOFileStream(const std::string& fileName, const std::string& mode)
    : FileName(fileName), Mode(mode)
{
    // Only "c" creates a file, and it empties one that exists; the other modes need the file to be
    // there. "c" also allows reading.
    int flags = 0;
    if (mode == "c")
        flags = O_RDWR | O_CREAT | O_TRUNC;
    else if (mode == "r")
        flags = O_RDONLY;
    else if (mode == "w")
        flags = O_WRONLY;
    else if (mode == "rw")
        flags = O_RDWR;
    else
        RaiseLangRuntimeErrorTextFmt("Invalid file mode '%s'", {mode});
    // The handle is not passed on to programs started with exec. The permission bits matter only
    // when the file is created.
    FHandle = ::open(fileName.c_str(), flags | O_CLOEXEC, 0644);
    if (FHandle < 0)
        RaiseFileError(TFileStep::OpenFile, fileName, errno);
    // The file is for this stream alone while it is open.
    if (::flock(FHandle, LOCK_EX | LOCK_NB) != 0) {
        ::close(FHandle);
        // The destructor does not run for an object whose constructor raises, so the handle has to
        // be closed here by hand.
        FHandle = -1;
        // The lock belongs to one opening of the file, so a second stream on the same file ends
        // here even within the same process. EBUSY is given outright because the close may have
        // changed errno.
        RaiseFileError(TFileStep::OpenFile, fileName, EBUSY);
    }
}

TLibIOFileStream::~TLibIOFileStream()
{
    // Closing the handle also gives up the lock.
    if (FHandle >= 0)
        ::close(FHandle);
}

bool TLibIOFileStream::NextByte(unsigned char& c)
{
    // The buffer covers the bytes from FBufferStart up to its size. With a full buffer from 0,
    // position 65536 is the first outside and starts a new one; an empty buffer covers nothing and
    // is always refilled.
    if (FPosition < FBufferStart || FPosition >= FBufferStart + static_cast<int64_t>(FBuffer.size())) {
        FBuffer.resize(BufferSize);
        // The offset is passed with the call, so FPosition alone decides where reading goes on and
        // the system's own file position plays no part.
        const ssize_t n = ::pread(FHandle, FBuffer.data(), BufferSize, FPosition);
        FBufferStart = FPosition;
        FBuffer.resize(n > 0 ? static_cast<size_t>(n) : 0);
        // The end of the file and a read error look the same to the caller. The buffer is left
        // empty, so the next call asks the file again.
        if (n <= 0)
            return false;
    }
    c = FBuffer[static_cast<size_t>(FPosition - FBufferStart)];
    ++FPosition;
    return true;
}

// Only CR LF ends a line; a lone LF stays in the text. The bytes "ab", LF, "cd", CR, LF give one
// line with the LF inside. An empty result can be an empty line or the end of the file, which Eof
// tells apart.
std::string TLibIOFileStream::ReadLine()
{
    std::string line;
    unsigned char c = 0;
    while (NextByte(c)) {
        if (c == '\r') {
            unsigned char next = 0;
            // A CR that is the last byte of the file belongs to the text.
            if (!NextByte(next)) {
                line.push_back('\r');
                break;
            }
            if (next == '\n')
                break;
            line.push_back('\r');
            line.push_back(static_cast<char>(next));
            continue;
        }
        line.push_back(static_cast<char>(c));
    }
    return line;
}

// Writes at FPosition, which the reads move too, and so overwrites what stands there instead of
// inserting. The text "abc" moves the position on by 5.
void TLibIOFileStream::WriteLine(const std::string& text)
{
    const std::string bytes = text + "\r\n";
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(FHandle, bytes.data() + done, bytes.size() - done, FPosition);
        // A write may take only part of the bytes, in which case the loop goes on with the rest. A
        // result of 0 sets no errno, so it is reported as a full disk.
        if (n <= 0)
            RaiseFileError(TFileStep::WriteFile, FileName, n < 0 ? errno : ENOSPC);
        done += static_cast<size_t>(n);
        FPosition += n;
    }
    // The buffer may hold bytes that were just overwritten; dropping it makes the next read fetch
    // them again.
    FBuffer.clear();
}

bool TLibIOFileStream::Eof()
{
    struct stat info {};
    // The size is asked for at each call, so growth by writing counts. If it cannot be had the
    // answer is true, which lets a script's reading loop end.
    if (::fstat(FHandle, &info) != 0)
        return true;
    return FPosition >= info.st_size;
}

// ---- searches ----

int TFileSearch::GetNext()
{
    namespace fs = std::filesystem;
    if (State == fsClosed)
        RaiseLangRuntimeErrorText("FileSearch is closed");
    // The first call reads the whole folder into FEntries and later calls only hand the entries
    // out, so files made in the meantime do not appear.
    if (State == fsFirst) {
        State = fsNext;
        const fs::path path(Path);
        const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
        const std::string pattern = path.filename().string();
        std::error_code error;
        // An error in opening or stepping through the folder just ends the listing, so a missing
        // folder behaves like one without matches.
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            const std::string name = it->path().filename().string();
            // An entry is passed over only if both tests fail. The second lets a wildcard match a
            // leading dot, so hidden names get through and are judged by the attributes below.
            if (fnmatch(pattern.c_str(), name.c_str(), FNM_PERIOD) != 0 &&
                fnmatch(pattern.c_str(), name.c_str(), 0) != 0)
                continue;
            std::error_code e;
            const bool folderEntry = it->is_directory(e);
            const bool hidden = !name.empty() && name[0] == '.';
            RFileSearchRec rec;
            rec.Name = name;
            // A folder has 16 and anything else 32, and a leading dot adds 2: a folder named
            // ".cache" gets 18.
            rec.Attr = (folderEntry ? 16 : 32) | (hidden ? 2 : 0);
            // Hidden entries and folders must be asked for by their bit; a hidden folder needs
            // both bits.
            if (hidden && (Attributes & 2) == 0)
                continue;
            if (folderEntry && (Attributes & 16) == 0)
                continue;
            // Only the low 32 bits are kept. A size that cannot be read becomes -1, and a folder
            // keeps the default.
            if (!folderEntry)
                rec.Size = static_cast<int32_t>(static_cast<uint32_t>(it->file_size(e)));
            struct stat info {};
            // If the entry cannot be examined, its Time keeps the default and the entry is still
            // listed.
            if (::stat(it->path().c_str(), &info) == 0) {
                std::tm local {};
                localtime_r(&info.st_mtime, &local);
                // The year since 1980 starts at bit 9, the month at bit 5 and the day at bit 0. As
                // tm_year counts from 1900 and tm_mon from 0, the values 121, 2 and 15 give 41 *
                // 512 + 3 * 32 + 15 = 21103.
                const uint32_t date = static_cast<uint32_t>(((local.tm_year - 80) & 0x7F) << 9 |
                                                            (local.tm_mon + 1) << 5 | local.tm_mday);
                // Seconds are stored in steps of two to fit five bits: 13:45:30 gives 13 * 2048 +
                // 45 * 32 + 15 = 28079.
                const uint32_t time = static_cast<uint32_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
                // With the date in the upper half, later times compare as greater numbers, up to
                // the year 2043; from 2044 the sign bit is set.
                rec.Time = static_cast<int32_t>(date << 16 | time);
            }
            FEntries.push_back(std::move(rec));
        }
    }
    if (FNext >= FEntries.size())
        return 18;  // no more entries
    SearchRec = FEntries[FNext++];
    return 0;
}

void TFileSearch::Close()
{
    // Closing twice is an error, and GetNext refuses a closed search, so the emptied list is not
    // read again.
    if (State == fsClosed)
        RaiseLangRuntimeErrorText("FileSearch has already been closed");
    FEntries.clear();
    State = fsClosed;
}

// ---- the module ----

namespace {

// Finds the stream behind argument 0, the instance. It does not look at Closed, so that the close
// procedure can raise its own message; the reading and writing procedures go through OpenStreamOf,
// which does.
TLibIOFileStream* StreamOf(TLink& link)
{
    TValue* self = link.GetArgument(0)->Value;
    auto* stream = static_cast<TLibIOFileStream*>(self->Link.Exists() ? self->Link->AsObject : nullptr);
    if (stream == nullptr)
        RaiseLangRuntimeErrorText("FileStream is closed");
    return stream;
}

TLibIOFileStream* OpenStreamOf(TLink& link)
{
    TLibIOFileStream* stream = StreamOf(link);
    if (stream->Closed)
        RaiseLangRuntimeErrorText("FileStream is closed");
    return stream;
}

TFileSearch* SearchOf(TLink& link)
{
    TValue* self = link.GetArgument(0)->Value;
    auto* search = static_cast<TFileSearch*>(self->Link.Exists() ? self->Link->AsObject : nullptr);
    if (search == nullptr)
        RaiseLangRuntimeErrorText("FileSearch is closed");
    return search;
}

template <class T>
void RemoveObject(std::vector<std::unique_ptr<T>>& list, const void* object)
{
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == object) {
            // Erasing the owner destroys the object, and for a stream that closes the file. The
            // iterator is invalid afterwards, hence the immediate return.
            list.erase(it);
            return;
        }
}

}  // namespace

TModuleIO::~TModuleIO()
{
    // Destroys the objects whose values were not finalized before, which also closes their files.
    FileSearches.clear();
    FileStreams.clear();
}

void TModuleIO::BindType(TRunTimeServices&, const std::string& name, TType& form)
{
    // The addresses are kept, so the types must live as long as the module makes values of them.
    // Other names are ignored.
    if (name == "FileStream")
        CFileStream = &form;
    else if (name == "FileSearch")
        CFileSearch = &form;
    else if (name == "FileSearchResult")
        CFileSearchResult = &form;
}

void TModuleIO::BindClassFunction(TRunTimeServices&, const std::string& className, const std::string& name,
                                  TType& form)
{
    // The fields of a result are answered by the getter that its search supplies, so there is no
    // procedure to bind.
    if (className == "FileSearchResult")
        return;
    if (className == "FileStream") {
        if (name == "_destroy") {
            form.FinalizeProc = [this](TValue& value) {
                // Only a value bound to a native object has something to remove.
                if (value.Imported && value.Link.Exists() && value.Link->AsObject != nullptr)
                    RemoveObject(FileStreams, value.Link->AsObject);
            };
        } else if (name == "FileStream") {
            form.ExecuteProc = [this](TLink& link) -> TValue* {
                // A constructor is called without an instance, so its own arguments start at 0,
                // unlike those of the methods.
                const std::string fileName = link.GetArgument(0)->Value->ToStringEx();
                const std::string mode = link.GetArgument(1)->Value->ToStringEx();
                // If opening fails the constructor raises before anything is added to the list.
                FileStreams.push_back(std::make_unique<TLibIOFileStream>(fileName, mode));
                TLibIOFileStream* stream = FileStreams.back().get();
                return link.CreateValue(
                    CFileStream, stream,
                    [](TLink& member) -> TValue* {
                        auto* s = static_cast<TLibIOFileStream*>(member.AsObject);
                        // An empty path asks for the value itself and not for a field, and there
                        // is nothing to fetch for that.
                        if (member.EndOfLink())
                            return nullptr;
                        const std::string field = member.PeekName();
                        if (field == "fileName")
                            return member.CreateString(s->FileName);
                        if (field == "mode")
                            return member.CreateString(s->Mode);
                        return nullptr;
                    },
                    {});
            };
        } else if (name == "close") {
            form.ExecuteProc = [](TLink& link) -> TValue* {
                TLibIOFileStream* stream = StreamOf(link);
                if (stream->Closed)
                    RaiseLangRuntimeErrorText("FileStream has already been closed");
                // Sets only the flag. The object stays in the module's list, so fileName and mode
                // can still be read, and the handle is closed when the object is destroyed.
                stream->Closed = true;
                return nullptr;
            };
        } else if (name == "read") {
            form.ExecuteProc = [](TLink& link) -> TValue* { return link.CreateString(OpenStreamOf(link)->ReadLine()); };
        } else if (name == "write") {
            form.ExecuteProc = [](TLink& link) -> TValue* {
                TLibIOFileStream* stream = OpenStreamOf(link);
                // Argument 0 is the stream itself, so the text is argument 1.
                stream->WriteLine(link.GetArgument(1)->Value->ToStringEx());
                return nullptr;
            };
        } else if (name == "eof") {
            form.ExecuteProc = [](TLink& link) -> TValue* { return link.CreateBoolean(OpenStreamOf(link)->Eof()); };
        } else {
            // A declared method without native code is refused at binding, before a script can
            // call it.
            RaiseLangRuntimeErrorFmt(43, {className + "." + name});
        }
        return;
    }
    if (className == "FileSearch") {
        if (name == "_destroy") {
            form.FinalizeProc = [this](TValue& value) {
                if (value.Imported && value.Link.Exists() && value.Link->AsObject != nullptr)
                    RemoveObject(FileSearches, value.Link->AsObject);
            };
        } else if (name == "FileSearch") {
            form.ExecuteProc = [this](TLink& link) -> TValue* {
                const std::string path = link.GetArgument(0)->Value->ToStringEx();
                const int32_t attributes = link.GetArgument(1)->Value->ToIntegerEx();
                FileSearches.push_back(std::make_unique<TFileSearch>(path, attributes));
                TFileSearch* search = FileSearches.back().get();
                return link.CreateValue(
                    CFileSearch, search,
                    [this](TLink& member) -> TValue* {
                        auto* s = static_cast<TFileSearch*>(member.AsObject);
                        if (member.EndOfLink())
                            return nullptr;
                        const std::string field = member.PeekName();
                        if (field == "path")
                            return member.CreateString(s->Path);
                        if (field == "attributes")
                            return member.CreateInteger(s->Attributes);
                        // The result value points at the search and holds no copy of the entry.
                        // After the next getNext, a result fetched earlier shows the new entry.
                        if (field == "result" && CFileSearchResult != nullptr)
                            return member.CreateValue(
                                CFileSearchResult, s,
                                [](TLink& result) -> TValue* {
                                    auto* r = static_cast<TFileSearch*>(result.AsObject);
                                    if (result.EndOfLink())
                                        return nullptr;
                                    const std::string f = result.PeekName();
                                    if (f == "time")
                                        return result.CreateInteger(r->SearchRec.Time);
                                    if (f == "size")
                                        return result.CreateInteger(r->SearchRec.Size);
                                    if (f == "attributes")
                                        return result.CreateInteger(r->SearchRec.Attr);
                                    if (f == "fileName")
                                        return result.CreateString(r->SearchRec.Name);
                                    return nullptr;
                                },
                                {});
                        return nullptr;
                    },
                    {});
            };
        } else if (name == "getNext") {
            form.ExecuteProc = [](TLink& link) -> TValue* {
                TFileSearch* search = SearchOf(link);
                // Passes over entries that share no bit with the requested attributes. With 16 a
                // plain file (32) is skipped and a folder returned; with 0 nothing is ever
                // returned.
                while (search->GetNext() == 0)
                    if ((search->SearchRec.Attr & search->Attributes) != 0)
                        return link.CreateBoolean(true);
                return link.CreateBoolean(false);
            };
        } else if (name == "close") {
            form.ExecuteProc = [](TLink& link) -> TValue* {
                // The search object remains until its value is finalized, so its path can still be
                // read, while a further getNext raises an error.
                SearchOf(link)->Close();
                return nullptr;
            };
        } else {
            RaiseLangRuntimeErrorFmt(43, {className + "." + name});
        }
        return;
    }
    RaiseLangRuntimeErrorFmt(43, {className});
}

}  // namespace vialtro
