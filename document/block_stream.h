#pragma once
// TBlockStream: one block of a container (TKesFile) as a stream. The stream
// owns its block handle and closes it when it is closed or destroyed, which
// writes the block's directory entry.
//
// Callers test HasBlock() to learn whether a block exists. A stream without
// a block reads nothing; writing to it, or to a block of a container opened
// read-only, raises EWriteError "Cannot write to this stream" so that a save
// never reports success for bytes that went nowhere.
//
// Names are UTF-8 and stored as Windows-1253 bytes (see TKesFile).
#include "document/kes_file.h"
#include "core/stream.h"

#include <string_view>

namespace vialtro {

// A block's bytes read whole from its container (TBlockStream::ReadWhole),
// with its directory entry's versions: what a stream needs to read the
// block without the container, so that the blocks of many objects can be
// read on one thread, in order, and decoded on others at once. The bytes
// are the reader's: they must outlive the stream that reads them.
struct TBlockBytes {
    const char* Data = nullptr;
    int32_t Size = 0;
    int32_t FileVersion = KesFileVersion;
    int32_t BlockVersion = KesBlockVersion;
    bool Present = false;  // false: the container holds no such block
};

class TBlockStream : public TStream {
public:
    // No block.
    explicit TBlockStream(TKesFile& aArchive);
    // The index-th named block in directory order.
    TBlockStream(TKesFile& aArchive, int32_t index);
    // The first block of that name; none when there is none.
    TBlockStream(TKesFile& aArchive, std::string_view name);
    // Part index of a multi-block.
    TBlockStream(TKesFile& aArchive, std::string_view name, int32_t index);
    // A block handle opened by the caller, now owned by the stream.
    TBlockStream(TKesFile& aArchive, TBlockHandlePtr handle);
    // A block read before (ReadWhole): the stream reads from those bytes
    // and touches nothing of the container but its size, so that streams
    // of this kind may be read on several threads at once. Damage it finds
    // marks the stream (FoundDamage), not the container. No block when the
    // bytes are of none; it cannot be written.
    TBlockStream(TKesFile& aArchive, const TBlockBytes& bytes);
    ~TBlockStream() override;
    TBlockStream(const TBlockStream&) = delete;
    TBlockStream& operator=(const TBlockStream&) = delete;

    // The existing block of that name emptied, else a new block.
    static TBlockStream CreateNew(TKesFile& aArchive, std::string_view name);
    // A new part appended to the blocks of that name, or inserted at index.
    static TBlockStream CreateNewMulti(TKesFile& aArchive, std::string_view name);
    static TBlockStream CreateNewMulti(TKesFile& aArchive, std::string_view name, int32_t index);

    // After the container's reads passed twice the file's size, the
    // container is marked Corrupt and reads give zeros and 0.
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    // From the end the offset is subtracted: soEnd with 0 gives the size.
    // Without a block: 0.
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t newSize) override;
    int64_t Size() override { return Handle ? Handle->BlockSize : 0; }
    // Seeks back over the last count bytes read, for a reader that read
    // ahead of what it takes: they are taken off the container's count of
    // bytes read, so that they count once when they are read again (the
    // progress shown and the guard against reading a file over and over
    // see the file's bytes, not the reader's look-ahead).
    void GiveBack(int32_t count);

    // Closes the block (the directory entry is written); raises on a write
    // failure. The destructor closes a block left open but can only log.
    void Close();

    // The room the block's bytes take when read whole: its size, but no
    // more than the whole file holds (a damaged entry may claim more).
    int32_t WholeSize() const;
    // The block's bytes from its start, read into `into` (room for
    // WholeSize() bytes) as a reader of the block reads them: they count in
    // the container's bytes read and its progress, and a broken chain marks
    // it corrupt. Not Present for a stream without a block. Data is `into`.
    TBlockBytes ReadWhole(char* into);

    bool HasBlock() const { return Handle != nullptr; }
    // A block the container holds marks the container corrupt; a block read
    // from memory marks itself.
    void MarkCorrupt();
    // Whether a block read from memory found itself damaged.
    bool FoundDamage() const { return FDamaged; }
    TKesFile& Arc;
    TBlockHandlePtr Handle;

protected:
    // The block's directory entry, nullptr for none (and for a block read
    // from memory).
    const RBlockHeader* Entry() const;
    // A position in the block, as Seek from the start.
    void SeekTo(int32_t position);
    bool FromMemory() const { return FMemory != nullptr; }
    // The versions of a block read from memory.
    int32_t MemoryFileVersion() const { return FMemoryFileVersion; }
    int32_t MemoryBlockVersion() const { return FMemoryBlockVersion; }

private:
    const char* FMemory = nullptr;
    int32_t FMemoryFileVersion = KesFileVersion;
    int32_t FMemoryBlockVersion = KesBlockVersion;
    bool FDamaged = false;
};

// What a reader does with a block it cannot use: when the stream is a block
// of a container, the container is marked corrupt (or the block, when it is
// read from memory); what was read stays.
inline void MarkBlockCorrupt(TStream& St)
{
    if (auto* block = dynamic_cast<TBlockStream*>(&St))
        block->MarkCorrupt();
}

}  // namespace vialtro
