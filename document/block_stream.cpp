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
    if (Handle)
        Arc.CloseBlock(Handle);
}

const RBlockHeader* TBlockStream::Entry() const
{
    if (!Handle || Handle->BlockEntry < 0 || Handle->BlockEntry >= static_cast<int32_t>(Arc.Directory().size()))
        return nullptr;
    return &Arc.Directory()[Handle->BlockEntry];
}

int32_t TBlockStream::Read(void* buffer, int32_t count)
{
    if (count <= 0)
        return 0;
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
    if (!Handle || !Arc.HasWriteAccess())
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
    if (position >= 0 && position <= INT32_MAX)
        Arc.SeekBlock(Handle.get(), static_cast<int32_t>(position));
    return Handle->BlockPos;
}

void TBlockStream::GiveBack(int32_t count)
{
    if (!Handle || count <= 0)
        return;
    const int64_t before = Handle->BlockPos;
    const int64_t after = Seek(-static_cast<int64_t>(count), TSeekOrigin::soCurrent);
    Arc.BytesRead -= std::min(before - after, Arc.BytesRead);
}

void TBlockStream::SetSize(int64_t newSize)
{
    if (!Handle || !Arc.HasWriteAccess())
        throw EWriteError("Cannot write to this stream");
    if (newSize < 0 || newSize > INT32_MAX)
        return;
    Arc.SeekBlock(Handle.get(), static_cast<int32_t>(newSize));
    Arc.TruncateBlock(Handle.get());
}

}  // namespace vialtro
