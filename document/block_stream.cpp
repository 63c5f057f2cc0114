/*
 * Reads and writes one container block as a stream, from either of two sources. With FMemory null,
 * calls go through Handle to Arc, while Read and Write keep Arc's byte counts and call its
 * progress hooks. With FMemory set, Handle only records size and position, and reading copies from
 * the caller's bytes. ReadWhole links the two: it takes a block out in the form the memory
 * constructor accepts.
 */
#include "document/block_stream.h"

#include "core/log.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace vialtro {

TBlockStream::TBlockStream(TKesFile& aArchive) : Arc(aArchive) {}

TBlockStream::TBlockStream(TKesFile& aArchive, int32_t index)
    : Arc(aArchive), Handle(aArchive.OpenBlock(aArchive.FileEntry(index)))
{
}

TBlockStream::TBlockStream(TKesFile& aArchive, std::string_view name) : Arc(aArchive), Handle(aArchive.OpenBlock(name))
{
}

TBlockStream::TBlockStream(TKesFile& aArchive, std::string_view name, int32_t index)
    : Arc(aArchive), Handle(aArchive.OpenBlock(name, index))
{
}

TBlockStream::TBlockStream(TKesFile& aArchive, TBlockHandlePtr handle) : Arc(aArchive), Handle(std::move(handle)) {}

TBlockStream::TBlockStream(TKesFile& aArchive, const TBlockBytes& bytes) : Arc(aArchive)
{
    if (!bytes.Present)
        return;
    Handle = std::make_unique<RBlockHandle>();
    Handle->BlockSize = bytes.Data ? std::max(bytes.Size, 0) : 0;
    // A non-null FMemory is what marks a memory stream, so a block without bytes points at this
    // byte; its BlockSize of 0 keeps Read from copying it.
    static const char NoBytes = 0;
    FMemory = bytes.Data ? bytes.Data : &NoBytes;
    FMemoryFileVersion = bytes.FileVersion;
    FMemoryBlockVersion = bytes.BlockVersion;
}

int32_t TBlockStream::WholeSize() const
{
    // A directory entry that claims 5000 bytes in a file of 1200 gives 1200; a negative size gives
    // 0.
    return static_cast<int32_t>(std::clamp<int64_t>(Handle ? Handle->BlockSize : 0, 0, Arc.FileSize()));
}

TBlockBytes TBlockStream::ReadWhole(char* into)
{
    TBlockBytes bytes;
    if (!Handle)
        return bytes;
    bytes.Present = true;
    if (const RBlockHeader* entry = Entry()) {
        bytes.FileVersion = entry->FileVersion;
        bytes.BlockVersion = entry->BlockVersion;
    }
    const int32_t size = WholeSize();
    Seek(0, TSeekOrigin::soBeginning);
    bytes.Data = into;
    bytes.Size = size > 0 ? std::max(0, Read(into, size)) : 0;
    return bytes;
}

void TBlockStream::MarkCorrupt()
{
    if (FMemory)
        FDamaged = true;
    else
        Arc.SetCorrupt();
}

void TBlockStream::SeekTo(int32_t position)
{
    if (!Handle || position < 0)
        return;
    if (FMemory)
        Handle->BlockPos = position;
    else
        Arc.SeekBlock(Handle.get(), position);
}

TBlockStream::~TBlockStream()
{
    try {
        Close();
    } catch (const std::exception& e) {
        LogLine(std::string("Closing a block: ") + e.what());
    }
}

TBlockStream TBlockStream::CreateNew(TKesFile& aArchive, std::string_view name)
{
    // Copying is deleted, so the stream has to be built in the return statement itself; a named
    // local would not compile.
    return TBlockStream(aArchive, aArchive.RewriteOrNewBlock(name));
}

TBlockStream TBlockStream::CreateNewMulti(TKesFile& aArchive, std::string_view name)
{
    return TBlockStream(aArchive, aArchive.NewBlock(name));
}

TBlockStream TBlockStream::CreateNewMulti(TKesFile& aArchive, std::string_view name, int32_t index)
{
    return TBlockStream(aArchive, aArchive.NewBlock(name, index));
}

void TBlockStream::Close()
{
    // Read relies on Handle whenever FMemory is set, so the two are cleared together.
    if (FMemory) {
        Handle.reset();
        FMemory = nullptr;
    } else if (Handle) {
        Arc.CloseBlock(Handle);
    }
}

const RBlockHeader* TBlockStream::Entry() const
{
    if (!Handle || FMemory || Handle->BlockEntry < 0 || Handle->BlockEntry >= static_cast<int32_t>(Arc.Directory().size()))
        return nullptr;
    return &Arc.Directory()[Handle->BlockEntry];
}

int32_t TBlockStream::Read(void* buffer, int32_t count)
{
    if (count <= 0)
        return 0;
    if (FMemory) {
        // Counted in the container's bytes read when they were read.
        const int32_t n = std::min(count, std::max(0, Handle->BlockSize - Handle->BlockPos));
        // At position 8 of a 10-byte block a request for 4 copies 2, and the next one ends here,
        // as does a read after a seek past the end.
        if (n <= 0)
            return 0;
        std::memcpy(buffer, FMemory + Handle->BlockPos, static_cast<size_t>(n));
        Handle->BlockPos += n;
        return n;
    }
    // A file of 1000 bytes is served until the count exceeds 2000; zeroing the buffer leaves no
    // stale bytes to a caller that ignores the returned 0.
    if (Arc.BytesRead > 2 * Arc.FileSize()) {
        Arc.SetCorrupt();
        std::memset(buffer, 0, static_cast<size_t>(count));
        return 0;
    }
    const int32_t n = Arc.ReadBlock(Handle.get(), buffer, count);
    Arc.BytesRead += n;
    if (Arc.OnRead)
        Arc.OnRead(Arc, Arc.BytesRead, Arc.FileSize());
    return n;
}

int32_t TBlockStream::Write(const void* buffer, int32_t count)
{
    if (count <= 0)
        return 0;
    if (!Handle || FMemory || !Arc.HasWriteAccess())
        throw EWriteError("Cannot write to this stream");
    const int32_t n = Arc.WriteBlock(Handle.get(), buffer, count);
    Arc.BytesWritten += n;
    if (Arc.OnWrite)
        Arc.OnWrite(Arc, Arc.BytesWritten);
    return n;
}

int64_t TBlockStream::Seek(int64_t offset, TSeekOrigin origin)
{
    if (!Handle)
        return 0;
    int64_t position = offset;
    if (origin == TSeekOrigin::soCurrent)
        position = Handle->BlockPos + offset;
    else if (origin == TSeekOrigin::soEnd)
        position = Handle->BlockSize - offset;
    // A target outside this range leaves the position as it was, and the return value shows where
    // the stream stands.
    if (position >= 0 && position <= INT32_MAX)
        SeekTo(static_cast<int32_t>(position));
    return Handle->BlockPos;
}

void TBlockStream::GiveBack(int32_t count)
{
    if (!Handle || count <= 0)
        return;
    const int64_t before = Handle->BlockPos;
    // At position 30 a count of 50 asks for -20, which Seek refuses, so the difference is 0 and
    // nothing is taken off.
    const int64_t after = Seek(-static_cast<int64_t>(count), TSeekOrigin::soCurrent);
    if (!FMemory)
        Arc.BytesRead -= std::min(before - after, Arc.BytesRead);
}

void TBlockStream::SetSize(int64_t newSize)
{
    if (!Handle || FMemory || !Arc.HasWriteAccess())
        throw EWriteError("Cannot write to this stream");
    if (newSize < 0 || newSize > INT32_MAX)
        return;
    // TruncateBlock is given only the handle, so the position set here carries the new size.
    Arc.SeekBlock(Handle.get(), static_cast<int32_t>(newSize));
    Arc.TruncateBlock(Handle.get());
}

}  // namespace vialtro
