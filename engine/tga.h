#pragma once
// TTGA, the engine's reader and writer of TGA images. It reads uncompressed
// (types 2, 3) and run-length (types 10, 11) images of 8 (grey), 16 (5-5-5),
// 24 and 32 bits, without colour map, into Pixels with row 0 at the top and
// column 0 at the left; 8, 16 and 24-bit pixels are opaque. It writes
// uncompressed true-colour images of 24 or 32 bits with a bottom-left origin,
// the rows in array order, so a caller holding a top-down image flips it
// vertically first. Refusals raise "Format not supported".
//
// Damaged files: an image larger than the data that follows its header could
// describe, or than a 32-bit surface can hold, is refused before anything is
// allocated, a file that ends inside
// the pixel data raises "Stream read error", and a run-length packet that
// runs past the end of its row is cut there.
#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {
class TStream;
}

namespace polyra {

class TTGA {
public:
    int32_t BytesPerPixel = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t BitsPerPixel = 0;
    // Height rows of Width packed $AARRGGBB pixels, [row][column].
    std::vector<std::vector<uint32_t>> Pixels;

    void LoadFromStream(vialtro::TStream& Stream);
    void LoadFromFile(const std::string& FileName);
    void SaveToStream(vialtro::TStream& Stream);
    void SaveToFile(const std::string& FileName);
    // Horizontal first when both are asked.
    void Flip(bool Horizontal, bool Vertical);
};

}  // namespace polyra
