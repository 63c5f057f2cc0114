#pragma once
// Reading the thumbnail that every save of the program writes into a project
// file, without loading the project: the container is opened read-only, only
// its header, allocation table, directory and the thumbnail block are read,
// and it is closed before the picture is decoded.
//
// The blocks, the newer preferred:
//   "Thumbnail (2008-10-29)": a 32-bit little-endian byte count, then that
//     many bytes of a JPEG file;
//   "ThumbNail": a Windows bitmap file filling the block.
#include "document/rgb_image.h"

#include <filesystem>
#include <string>

namespace vialtro {

class TKesFile;

inline constexpr const char* ThumbnailBlockName = "Thumbnail (2008-10-29)";
inline constexpr const char* OldThumbnailBlockName = "ThumbNail";

// The bytes of a thumbnail block as they lie in the container.
struct TThumbnailBlock {
    enum class TKind {
        None,     // neither block is there
        Jpeg,     // Bytes: the JPEG file
        Bmp,      // Bytes: the bitmap file
        Damaged,  // a block is there but its bytes cannot be read whole
    };
    TKind Kind = TKind::None;
    std::string Bytes;
};

// The thumbnail block of an open container. Byte counts are bounded by the
// block and by the file, whatever the block claims.
TThumbnailBlock ReadThumbnailBlock(TKesFile& archive);

// What a project file gives for its thumbnail.
struct TThumbnailPicture {
    enum class TKind {
        Picture,      // Picture holds it; it may be empty (width or height 0)
        None,         // no file, not a container, held by a writer, no block
        Undecodable,  // a thumbnail block whose picture cannot be read
    };
    TKind Kind = TKind::None;
    TRgbImage Picture;
};

// A bitmap file's bytes as a picture: an empty picture for a bitmap whose
// header gives a width or height of 0, else the decoded one.
std::optional<TRgbImage> DecodeThumbnailBmp(std::string_view bytes);

TThumbnailPicture LoadThumbnailFromFile(const std::filesystem::path& path);

}  // namespace vialtro
