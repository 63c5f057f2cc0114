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

    bool HasBlock() const { return Handle != nullptr; }
    TKesFile& Arc;
    TBlockHandlePtr Handle;

protected:
    // The block's directory entry, nullptr for none.
    const RBlockHeader* Entry() const;
};

// What a reader does with a block it cannot use: when the stream is a block
// of a container, the container is marked corrupt; what was read stays.
inline void MarkBlockCorrupt(TStream& St)
{
    if (auto* block = dynamic_cast<TBlockStream*>(&St))
        block->Arc.SetCorrupt();
}

}  // namespace vialtro
