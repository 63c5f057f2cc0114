/*
 * Packs named resources into one file, a 16-byte header followed by a directory block and a data
 * block, or reads and writes them as loose files under a folder; the mode fixed at construction
 * decides which. When reading a pack, the constructor loads both blocks into memory, and lookups
 * walk the directory from its start through a shared cursor. When writing a pack, Store appends to
 * the two blocks and nothing reaches the disk until Close. Lookups fill one reusable memory
 * stream, which Push and Pop set aside and bring back for nested reads.
 */
#include "document/resource_stream.h"

#include "core/case_fold.h"
#include "core/codepage.h"
#include "core/file_error_text.h"
#include "core/memory_stream.h"
#include "core/stream.h"
#include "platform/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace vialtro {

namespace {

constexpr char Signature[4] = {'K', 'V', 'R', 'F'};
constexpr size_t HeaderSize = 16;

int32_t GetLE32(const char* p)
{
    // Going through unsigned char keeps bytes from 0x80 up from sign-extending over the higher
    // ones. The bytes 10 01 00 00 (hex) give 0x110, which is 272.
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
}

void PutLE32(std::string& out, int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    const char bytes[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                           static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
    out.append(bytes, 4);
}

std::string ReadFileBytes(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        // Saved at once, because building the message may itself change errno.
        const int err = errno;
        throw EStreamError(FileErrorText(TFileStep::OpenFile, fileName, err), err);
    }
    std::string bytes;
    char buffer[65536];
    // The last short read sets the fail state yet still delivers bytes, so gcount has to be tested
    // too. A file of 70000 bytes arrives as 65536, then 4464, and the third read yields 0 and ends
    // the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<size_t>(in.gcount()));
        // A pack's sizes are 32-bit: anything beyond 16 + 2 x 2 GiB cannot be part of it.
        if (bytes.size() > HeaderSize + (size_t{2} << 31))
            break;
    }
    if (in.bad())
        throw EStreamError("Cannot read file \"" + fileName + "\"");
    return bytes;
}

std::string Damaged(const std::string& fileName, const char* what)
{
    return "Damaged resource file \"" + fileName + "\": " + what;
}

// Entry names use '\' between folders; the file system wants '/'.
std::string ToFileSystemName(std::string_view name)
{
    std::string out(name);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

}  // namespace

TResourceStream::TResourceStream(const std::filesystem::path& fileName, TFileMode mode)
    : FFileMode(mode), FFileStream(std::make_unique<TMemoryStream>())
{
    // The error_code overload does not throw for a path that cannot be resolved; the name is then
    // kept as given.
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(fileName, ec);
    FFileName = (ec ? fileName : absolute).string();
    // absolute() keeps a trailing separator, which the folder modes rely on.
    if (mode != TFileMode::fmRead)
        return;

    std::string bytes = ReadFileBytes(FFileName);
    // Tested before the header length, so a file that is too short to hold the signature, or
    // starts differently, is reported as foreign, while a pack cut off after its signature is
    // reported as damaged.
    if (bytes.size() < sizeof Signature || std::memcmp(bytes.data(), Signature, sizeof Signature) != 0)
        throw EResourceStreamError("Not a valid Kestomar Vialtro resource file");
    if (bytes.size() < HeaderSize)
        throw EResourceStreamError(Damaged(FFileName, "the header is cut short"));
    Version = GetLE32(bytes.data() + 4);
    const int32_t d = GetLE32(bytes.data() + 8);
    const int32_t n = GetLE32(bytes.data() + 12);
    if (d < 0 || n < 0)
        throw EResourceStreamError(Damaged(FFileName, "negative block size"));
    // The sum is taken in 64 bits because two large int32 sizes would overflow. The subtraction
    // cannot wrap, as the header length was checked above. With d = 30 and n = 100 the file needs
    // at least 146 bytes; extra bytes at the end are ignored.
    if (static_cast<uint64_t>(d) + static_cast<uint64_t>(n) > bytes.size() - HeaderSize)
        throw EResourceStreamError(Damaged(FFileName, "the file is shorter than its blocks"));
    FDirectory.assign(bytes, HeaderSize, static_cast<size_t>(d));
    FData.assign(bytes, HeaderSize + static_cast<size_t>(d), static_cast<size_t>(n));
}

TResourceStream::~TResourceStream() = default;

void TResourceStream::RequireMode(bool allowed) const
{
    if (!allowed)
        throw EResourceStreamError("Cannot perform operation in current file mode");
}

int32_t TResourceStream::LoadInteger()
{
    // The cursor never passes the end of the directory, since it moves on only after a check like
    // this one, so the unsigned subtraction cannot wrap.
    if (FDirectory.size() - FDirPos < 4)
        throw EResourceStreamError(Damaged(FFileName, "a directory entry runs past the directory"));
    const int32_t value = GetLE32(FDirectory.data() + FDirPos);
    FDirPos += 4;
    return value;
}

std::string TResourceStream::LoadString()
{
    const int32_t length = LoadInteger();
    // The length is compared with what remains after its own four bytes. Adding it to the cursor
    // is left until it has passed.
    if (length < 0 || static_cast<size_t>(length) > FDirectory.size() - FDirPos)
        throw EResourceStreamError(Damaged(FFileName, "a name runs past the directory"));
    std::string name = FDirectory.substr(FDirPos, static_cast<size_t>(length));
    FDirPos += static_cast<size_t>(length);
    return name;
}

void TResourceStream::StoreInteger(int32_t value) { PutLE32(FDirectory, value); }

// The prefix counts bytes of the converted name, not characters. A 7-byte name makes a directory
// entry of 4 + 7 + 4 + 4 = 19 bytes.
void TResourceStream::StoreString(std::string_view ansi)
{
    StoreInteger(static_cast<int32_t>(ansi.size()));
    FDirectory.append(ansi);
}

// Must be called to produce a pack, because the destructor writes nothing. A second call after
// success does nothing; if an exception leaves here, FClosed is still false and the blocks are
// intact, so the call can be repeated.
void TResourceStream::Close()
{
    if (FClosed)
        return;
    if (FFileMode == TFileMode::fmWrite) {
        // Store limits the data block as it grows, but the directory is measured here for the
        // first time. Both sizes must fit the signed 32-bit header fields.
        if (FDirectory.size() > INT32_MAX || FData.size() > INT32_MAX)
            throw EResourceStreamError("Resource file \"" + FFileName + "\" is too large");
        std::string out;
        out.reserve(HeaderSize + FDirectory.size() + FData.size());
        out.append(Signature, sizeof Signature);
        PutLE32(out, Version);
        PutLE32(out, static_cast<int32_t>(FDirectory.size()));
        PutLE32(out, static_cast<int32_t>(FData.size()));
        out += FDirectory;
        out += FData;
        if (const auto ec = platform::WriteFileAtomically(FFileName, out))
            throw EStreamError(FileErrorText(TFileStep::CreateFile, FFileName, ec), ec.value());
    }
    // Push is limited to the read modes, so this reports a reader that did not match each Push
    // with a Pop.
    if (!FFileStreams.empty())
        throw EResourceStreamError("Stream stack is not empty");
    FClosed = true;
    FDirectory.clear();
    FData.clear();
    FFileStream->Clear();
}

// Joins by plain concatenation, so FFileName must end in a separator: "/out/" and "img\a.png" give
// "/out/img/a.png", while "/out" would give "/outimg/a.png".
std::string TResourceStream::FolderPath(std::string_view name, bool forWriting) const
{
    const std::string relative = ToFileSystemName(name);
    if (forWriting) {
        const std::filesystem::path p(relative);
        bool parent = false;
        // Whole path components are compared, so "a\..\b" is refused when writing but "a..b" is
        // accepted.
        for (const auto& part : p)
            parent = parent || part == "..";
        if (relative.empty() || p.is_absolute() || p.has_root_name() || parent)
            throw EResourceStreamError("Invalid resource name \"" + std::string(name) + "\"");
    }
    return FFileName + relative;
}

// Copies the entire stream from position 0, wherever it stood before, and leaves its position
// changed.
void TResourceStream::Store(TStream& stream, std::string_view name)
{
    RequireMode(FFileMode == TFileMode::fmWrite || FFileMode == TFileMode::fmWriteToFileSystem);
    const int64_t size = stream.Size();
    if (size < 0 || size > INT32_MAX)
        throw EResourceStreamError("Resource \"" + std::string(name) + "\" is too large");
    std::string content(static_cast<size_t>(size), '\0');
    stream.SetPosition(0);
    if (size > 0)
        stream.ReadBuffer(content.data(), static_cast<int32_t>(size));

    if (FFileMode == TFileMode::fmWrite) {
        // Checked before either block is touched, so a refused resource leaves no half-written
        // entry.
        if (FData.size() + content.size() > INT32_MAX)
            throw EResourceStreamError("Resource file \"" + FFileName + "\" is too large");
        StoreString(Utf8ToAnsi(name));
        // The offset is the data size before the append, so this must precede adding the content.
        // Resources of 100 and 40 bytes get offsets 0 and 100. Duplicate names are not merged:
        // GetFiles lists both, and GetMemoryStream finds the first.
        StoreInteger(static_cast<int32_t>(FData.size()));
        StoreInteger(static_cast<int32_t>(content.size()));
        FData += content;
        return;
    }
    const std::filesystem::path target(FolderPath(name, true));
    std::error_code ec;
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), ec);
    if (ec)
        throw EStreamError(FileErrorText(TFileStep::CreateFolder, target.parent_path().string(), ec), ec.value());
    if (const auto err = platform::WriteFileAtomically(target, content))
        throw EStreamError(FileErrorText(TFileStep::CreateFile, target.string(), err), err.value());
}

std::vector<TResourceStreamFileEntry> TResourceStream::GetFiles()
{
    RequireMode(FFileMode == TFileMode::fmRead || FFileMode == TFileMode::fmReadFromFileSystem);
    std::vector<TResourceStreamFileEntry> list;
    if (FFileMode == TFileMode::fmReadFromFileSystem) {
        GetFilesFromFileSystem("", list);
        return list;
    }
    // The cursor is shared with GetMemoryStream, so each walk has to start by resetting it.
    FDirPos = 0;
    while (FDirPos < FDirectory.size()) {
        TResourceStreamFileEntry entry;
        entry.Name = AnsiToUtf8(LoadString());
        entry.Position = LoadInteger();
        entry.Size = LoadInteger();
        if (entry.Position < 0 || entry.Size < 0 ||
            static_cast<uint64_t>(entry.Position) + static_cast<uint64_t>(entry.Size) > FData.size())
            throw EResourceStreamError(Damaged(FFileName, "an entry runs past the data block"));
        list.push_back(std::move(entry));
    }
    return list;
}

// Recurses with a backslash-terminated prefix, so the names have the same form as in a pack, such
// as "img\a.png". Folders whose names begin with a dot are skipped, but files with such names are
// listed. Position and size stay 0 here and do not describe the file.
void TResourceStream::GetFilesFromFileSystem(const std::string& path,
                                             std::vector<TResourceStreamFileEntry>& list) const
{
    std::error_code ec;
    std::filesystem::directory_iterator it(FFileName + ToFileSystemName(path), ec), end;
    if (ec)
        throw EStreamError(FileErrorText(TFileStep::ReadFolder, FFileName + path, ec), ec.value());
    for (; it != end; it.increment(ec)) {
        if (ec)
            break;
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (it->is_directory(typeError)) {
            if (!name.empty() && name[0] != '.')
                GetFilesFromFileSystem(path + name + "\\", list);
        } else {
            list.push_back({path + name, 0, 0});
        }
    }
}

// Returns a reference to the stream this object owns. The next call overwrites its contents unless
// Push is called in between.
TMemoryStream& TResourceStream::GetMemoryStream(std::string_view name)
{
    RequireMode(FFileMode == TFileMode::fmRead || FFileMode == TFileMode::fmReadFromFileSystem);
    if (FFileMode == TFileMode::fmReadFromFileSystem) {
        const std::string bytes = ReadFileBytes(FolderPath(name, false));
        if (bytes.size() > INT32_MAX)
            throw EResourceStreamError("Resource \"" + std::string(name) + "\" is too large");
        FFileStream->Clear();
        FFileStream->WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
        FFileStream->SetPosition(0);
        return *FFileStream;
    }
    // Directory names are stored in the ANSI form that Store wrote, so the request is converted
    // once rather than every entry.
    const std::string wanted = Utf8ToAnsi(name);
    FDirPos = 0;
    while (FDirPos < FDirectory.size()) {
        const std::string entryName = LoadString();
        const int32_t position = LoadInteger();
        const int32_t size = LoadInteger();
        // All three fields are read before this test, which leaves the cursor at the next entry
        // when the name does not match. The range check below therefore covers just the entry
        // found, whereas GetFiles checks each one.
        if (!SameTextIgnoringAsciiCase(entryName, wanted))
            continue;
        if (position < 0 || size < 0 ||
            static_cast<uint64_t>(position) + static_cast<uint64_t>(size) > FData.size())
            throw EResourceStreamError(Damaged(FFileName, "an entry runs past the data block"));
        FFileStream->Clear();
        FFileStream->SetSize(size);
        if (size > 0)
            std::memcpy(FFileStream->Memory(), FData.data() + position, static_cast<size_t>(size));
        FFileStream->SetPosition(0);
        return *FFileStream;
    }
    throw EResourceStreamError("File " + std::string(name) + " not found");
}

// Moves ownership of the stream without moving the object itself, so a reference obtained earlier
// stays valid while nested lookups fill the new one.
void TResourceStream::Push()
{
    RequireMode(FFileMode == TFileMode::fmRead || FFileMode == TFileMode::fmReadFromFileSystem);
    FFileStreams.push_back(std::move(FFileStream));
    FFileStream = std::make_unique<TMemoryStream>();
}

void TResourceStream::Pop()
{
    if (FFileStreams.empty())
        throw EResourceStreamError("Stream stack is empty");
    // Destroys the current stream, so references to it end here; the restored one keeps its
    // contents and position.
    FFileStream = std::move(FFileStreams.back());
    FFileStreams.pop_back();
}

}  // namespace vialtro
