#include "thumbnail/thumbnail_reader.h"

#include "document/cached_file_stream.h"
#include "document/kes_file.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace vialtro {

namespace {

int32_t Le32(const unsigned char* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

// The container's blocks are closed on every way out, also when a read raises.
struct TOpenBlock {
    TKesFile& Archive;
    TBlockHandlePtr Handle;
    ~TOpenBlock() { Archive.CloseBlock(Handle); }
};

// The next length bytes of the block as a thumbnail of that kind, or a
// damaged one when they are not all there. length is already bounded.
TThumbnailBlock ReadBlockBytes(TKesFile& archive, PBlockHandle h, int32_t length, TThumbnailBlock::TKind kind)
{
    TThumbnailBlock block{TThumbnailBlock::TKind::Damaged, {}};
    if (length <= 0)
        return block;
    block.Bytes.resize(static_cast<size_t>(length));
    if (archive.ReadBlock(h, block.Bytes.data(), length) != length) {
        block.Bytes.clear();
        return block;
    }
    block.Kind = kind;
    return block;
}

TThumbnailBlock ReadJpegBlock(TKesFile& archive, PBlockHandle h)
{
    unsigned char count[4];
    if (archive.ReadBlock(h, count, 4) != 4)
        return {TThumbnailBlock::TKind::Damaged, {}};
    const int32_t length = Le32(count);
    // No block holds more than its own size or the file.
    const int64_t limit = std::min<int64_t>(int64_t(h->BlockSize) - 4, archive.FileSize());
    return ReadBlockBytes(archive, h, length <= limit ? length : 0, TThumbnailBlock::TKind::Jpeg);
}

TThumbnailBlock ReadBmpBlock(TKesFile& archive, PBlockHandle h)
{
    const int32_t size = h->BlockSize;
    return ReadBlockBytes(archive, h, size <= archive.FileSize() ? size : 0, TThumbnailBlock::TKind::Bmp);
}

}  // namespace

TThumbnailBlock ReadThumbnailBlock(TKesFile& archive)
{
    if (TOpenBlock jpeg{archive, archive.OpenBlock(ThumbnailBlockName)}; jpeg.Handle)
        return ReadJpegBlock(archive, jpeg.Handle.get());
    if (TOpenBlock bmp{archive, archive.OpenBlock(OldThumbnailBlockName)}; bmp.Handle)
        return ReadBmpBlock(archive, bmp.Handle.get());
    return {};
}

std::optional<TRgbImage> DecodeThumbnailBmp(std::string_view bytes)
{
    // A bitmap of no pixels is a valid file that holds an empty picture; the
    // decoder refuses it, having nothing to decode.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() >= 26 && p[0] == 'B' && p[1] == 'M' && Le32(p + 14) >= 40 &&
        14 + static_cast<uint64_t>(static_cast<uint32_t>(Le32(p + 14))) <= bytes.size() &&
        (Le32(p + 18) == 0 || Le32(p + 22) == 0))
        return TRgbImage{};
    return DecodeBmp(bytes);
}

TThumbnailPicture LoadThumbnailFromFile(const std::filesystem::path& path)
{
    // Only a regular file can be a container; anything else (a folder, a
    // pipe, a device) would block or never end.
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return {};
    TThumbnailBlock block;
    {
        std::unique_ptr<TKesFile> archive;
        try {
            archive = TKesFile::CreateRead(std::filesystem::absolute(path, ec), TReadLock::ProbeOnly);
        } catch (const EOldQZWOpenError&) {
            // Not a container, or a writer holds the file (the locked kind
            // derives from this one).
            return {};
        }
        block = ReadThumbnailBlock(*archive);
    }
    TThumbnailPicture result;
    std::optional<TRgbImage> picture;
    switch (block.Kind) {
    case TThumbnailBlock::TKind::None: return result;
    case TThumbnailBlock::TKind::Damaged: break;
    case TThumbnailBlock::TKind::Jpeg: picture = DecodeJpeg(block.Bytes); break;
    case TThumbnailBlock::TKind::Bmp: picture = DecodeThumbnailBmp(block.Bytes); break;
    }
    if (!picture) {
        result.Kind = TThumbnailPicture::TKind::Undecodable;
        return result;
    }
    result.Kind = TThumbnailPicture::TKind::Picture;
    result.Picture = std::move(*picture);
    return result;
}

}  // namespace vialtro
