#pragma once
// Image files by extension: the file type codes of the surface loaders and
// savers, the save options with their defaults per extension, the choice of
// the type from a file name, and the whole-file reads and safe writes that
// every image reader and writer of the engine shares.
//
// Type codes: 0 decide from the name (loaders only), 1 raw pixels, 2 TGA,
// 3 BMP, 4 JPEG, 5 PNG. Extensions compare without regard to case; ".jpeg"
// is recognised when loading only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace polyra {

struct vcTSurfaceSaveOptionsRaw {
    int32_t BitsPerPixel;  // 24 or 32
    bool WriteDimensions;
    bool WriteBitsPerPixel;
    bool InvertRGBOrder;
};

struct vcTSurfaceSaveOptionsTGA {
    int32_t BitsPerPixel;  // 24 or 32
};

struct vcTSurfaceSaveOptionsBitmap {
    int32_t BitsPerPixel;  // 24 or 32
};

struct vcTSurfaceSaveOptionsJPEG {
    int32_t Quality;  // 1..100
};

struct vcTSurfaceSaveOptionsPNG {
    int32_t BitsPerPixel;  // 24 or 32
};

// Tag is the type code in force; only the record it names is meaningful.
struct vcTSurfaceSaveOptions {
    int32_t Tag = 0;
    vcTSurfaceSaveOptionsRaw AsRaw{24, true, true, false};
    vcTSurfaceSaveOptionsTGA AsTGA{32};
    vcTSurfaceSaveOptionsBitmap AsBitmap{24};
    vcTSurfaceSaveOptionsJPEG AsJPEG{100};
    vcTSurfaceSaveOptionsPNG AsPNG{32};
};

// The folder of the program's bitmap resources (BMP files named after the
// resource, NAME.bmp); the application sets it at start-up.
extern std::string vcResourceFolder;

constexpr int32_t vcImageFileRaw = 1;
constexpr int32_t vcImageFileTGA = 2;
constexpr int32_t vcImageFileBitmap = 3;
constexpr int32_t vcImageFileJPEG = 4;
constexpr int32_t vcImageFilePNG = 5;

vcTSurfaceSaveOptionsRaw vcSurfaceSaveOptionsRaw(int32_t BitsPerPixel, bool WriteDimensions, bool WriteBitsPerPixel,
                                                 bool InvertRGBOrder);
vcTSurfaceSaveOptionsTGA vcSurfaceSaveOptionsTGA(int32_t BitsPerPixel);
vcTSurfaceSaveOptionsBitmap vcSurfaceSaveOptionsBitmap(int32_t BitsPerPixel);
vcTSurfaceSaveOptionsJPEG vcSurfaceSaveOptionsJPEG(int32_t Quality);
vcTSurfaceSaveOptionsPNG vcSurfaceSaveOptionsPNG(int32_t BitsPerPixel);

// The type code of the name's extension (1..5). With Complete and a name
// without extension, the first of ".raw", ".tga", ".bmp", ".jpg", ".jpeg"
// for which a file exists is appended to FileName (PNG files are not looked
// for); none raises "File %s does not exist or does not have a recognized
// extension". Any other extension raises "Can not recognize file extension
// (%s)" with the extension, dot included.
int32_t vcResolveImageFileName(std::string& FileName, bool Complete);

// Tag and defaults by extension: ".raw" 1 (24 bits, both header fields, blue
// first), ".tga" 2 (32), ".bmp" 3 (24), ".jpg" 4 (quality 100), ".png" 5
// (32). Any other extension, ".jpeg" included, raises "Can not recognize
// file extension (%s)".
vcTSurfaceSaveOptions vcSurfaceSaveOptionsFromFileName(const std::string& FileName);

// A picture of the screen written under a name the user settled: in the
// format of the name's extension (".bmp", ".png", ".jpg", ".jpeg", ".tga",
// 24 bits, JPEG at quality 100), a Windows bitmap under any other name.
vcTSurfaceSaveOptions vcPictureSaveOptions(const std::string& FileName);
// Whether the name's extension is one of those, whose format a picture is
// written in; vcPictureFormats names them for the user.
bool vcPictureFormatWritable(const std::string& FileName);
inline constexpr const char* vcPictureFormats = "BMP (.bmp), PNG (.png), JPEG (.jpg, .jpeg), TGA (.tga)";

// The whole file; raises vialtro::EStreamError "Cannot open file ..." with
// the system's reason when it cannot be read.
std::vector<uint8_t> vcReadImageFile(const std::string& FileName);
// Writes the bytes so that a failure leaves any earlier file as it was;
// raises vialtro::EStreamError "Cannot create file ..." with the reason.
void vcWriteImageFile(const std::string& FileName, std::string_view Bytes);

}  // namespace polyra
