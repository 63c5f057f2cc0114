// Image files: the choice of type by name, raw pixels, the TGA codec, and
// BMP, JPEG and PNG through the surface, with damaged files.
#include "engine/image_codecs.h"
#include "engine/image_files.h"
#include "engine/tga.h"

#include "core/error.h"
#include "core/memory_stream.h"
#include "engine/surface.h"
#include "engine_test_support.h"
#include "image_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

#include <zlib.h>

namespace polyra {
namespace {

using testing::MakeSurface;
using testing::PixelsOf;
using testing::ReadBytes;
using testing::TDebugCapture;
using testing::TTempFolder;
using testing::WriteBytes;

// Runs F and gives back the text of its exception, so that a test can compare the exact message.
// Exceptions not derived from std::exception pass through and fail the test by themselves.
std::string MessageOf(const std::function<void()>& F)
{
    try {
        F();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// Joins a header and pixel data into the bytes of one file. The header is taken by value, so the
// caller's vector stays as it was.
std::vector<uint8_t> Raw(std::vector<uint8_t> Header, const std::vector<uint8_t>& Data)
{
    Header.insert(Header.end(), Data.begin(), Data.end());
    return Header;
}

// An 18-byte TGA header.
std::vector<uint8_t> TgaHeader(int Type, int Width, int Height, int Depth, int Descriptor)
{
    // Width and height stand at bytes 12 to 15, low byte first: 40000, which is $9C40, becomes
    // $40, $9C. The depth is byte 16 and the descriptor byte 17.
    return {0, 0, uint8_t(Type), 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(Width), uint8_t(Width >> 8),
            uint8_t(Height), uint8_t(Height >> 8), uint8_t(Depth), uint8_t(Descriptor)};
}

// Decodes a TGA held in memory. Writing leaves the stream at its end, so it is moved back to 0
// before loading. Errors pass on to the caller, where the tests expect them.
TTGA LoadTga(const std::vector<uint8_t>& Bytes)
{
    vialtro::TMemoryStream s;
    s.WriteBuffer(Bytes.data(), int32_t(Bytes.size()));
    s.SetPosition(0);
    TTGA tga;
    tga.LoadFromStream(s);
    return tga;
}

TEST(ImageFileNames, ResolveCompletesInOrderAndNeverLooksForPng)
{
    TTempFolder dir;
    // One byte is enough, since resolving a name does not decode the file.
    WriteBytes(dir / "tree.bmp", {1});
    WriteBytes(dir / "tree.jpg", {1});
    WriteBytes(dir / "leaf.jpg", {1});
    WriteBytes(dir / "bush.png", {1});
    std::string name = dir / "tree";
    // Both tree.bmp and tree.jpg exist and the bitmap wins. The name is completed in place, so the
    // caller sees which file was chosen.
    EXPECT_EQ(vcResolveImageFileName(name, true), 3);
    EXPECT_EQ(name, dir / "tree.bmp");
    name = dir / "leaf";
    EXPECT_EQ(vcResolveImageFileName(name, true), 4);
    EXPECT_EQ(name, dir / "leaf.jpg");
    name = dir / "bush";
    // bush.png exists, but a PNG is found only when its extension is given.
    EXPECT_EQ(MessageOf([&] { vcResolveImageFileName(name, true); }),
              "File " + dir / "bush" + " does not exist or does not have a recognized extension");
}

TEST(ImageFileNames, ExtensionsMapIgnoringCaseAndJpegOnlyWhenLoading)
{
    // The codes are 1 raw, 2 TGA, 3 BMP, 4 JPEG and 5 PNG, the same numbers as the Tag of the save
    // options and the type passed when loading.
    const std::pair<const char*, int> cases[] = {{"a.RAW", 1}, {"a.tga", 2}, {"a.Bmp", 3},
                                                 {"a.jpg", 4}, {"a.JPEG", 4}, {"a.png", 5}};
    for (const auto& [n, code] : cases) {
        std::string name = n;
        EXPECT_EQ(vcResolveImageFileName(name, true), code) << n;
    }
    std::string gif = "x.gif";
    EXPECT_EQ(MessageOf([&] { vcResolveImageFileName(gif, false); }), "Can not recognize file extension (.gif)");
    // The dot belongs to the folder, so the name has no extension and the message shows empty
    // brackets.
    std::string none = "folder.d/x";
    EXPECT_EQ(MessageOf([&] { vcResolveImageFileName(none, false); }), "Can not recognize file extension ()");

    EXPECT_EQ(vcSurfaceSaveOptionsFromFileName("a.RAW").Tag, 1);
    const vcTSurfaceSaveOptions raw = vcSurfaceSaveOptionsFromFileName("a.raw");
    EXPECT_EQ(raw.AsRaw.BitsPerPixel, 24);
    EXPECT_TRUE(raw.AsRaw.WriteDimensions && raw.AsRaw.WriteBitsPerPixel && !raw.AsRaw.InvertRGBOrder);
    EXPECT_EQ(vcSurfaceSaveOptionsFromFileName("a.tga").AsTGA.BitsPerPixel, 32);
    EXPECT_EQ(vcSurfaceSaveOptionsFromFileName("a.bmp").AsBitmap.BitsPerPixel, 24);
    EXPECT_EQ(vcSurfaceSaveOptionsFromFileName("a.jpg").AsJPEG.Quality, 100);
    EXPECT_EQ(vcSurfaceSaveOptionsFromFileName("a.png").AsPNG.BitsPerPixel, 32);
    // .jpeg is accepted for loading, as above, but not for choosing save options.
    EXPECT_EQ(MessageOf([] { vcSurfaceSaveOptionsFromFileName("a.jpeg"); }),
              "Can not recognize file extension (.jpeg)");
}

TEST(RawFiles, SaveWritesHeaderAndBlueFirstPixelsAndLoadGivesAlphaZero)
{
    TTempFolder dir;
    auto s = MakeSurface(2, 1, {0xFF0000FF, 0x8000FF00});
    s->SaveToFileRaw(dir / "a.raw");
    // The header is three 32-bit numbers, low byte first: width 2, height 1 and 24 bits. The blue
    // pixel $FF0000FF then becomes FF 00 00. The alpha is dropped and the row has no padding.
    EXPECT_EQ(ReadBytes(dir / "a.raw"),
              Raw({2, 0, 0, 0, 1, 0, 0, 0, 24, 0, 0, 0}, {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00}));
    // Without dimensions and depth only the pixels are written, and the inverted order puts red
    // first: the same blue pixel is now 00 00 FF.
    s->SaveToFileRaw(dir / "b.raw", vcSurfaceSaveOptionsRaw(24, false, false, true));
    EXPECT_EQ(ReadBytes(dir / "b.raw"), (std::vector<uint8_t>{0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00}));

    auto loaded = vcTSurface::LoadFromFile(dir / "a.raw", 0);
    // Raw data of 24 bits carries no alpha, and the loader leaves it at 0 instead of making the
    // pixels opaque.
    EXPECT_EQ(PixelsOf(*loaded), (std::vector<uint32_t>{0x000000FF, 0x0000FF00}));

    auto pattern = MakeSurface(5, 3, testing::TestPattern(5, 3));
    pattern->SaveToFileRaw(dir / "c.raw", vcSurfaceSaveOptionsRaw(32, true, true, false));
    // At 32 bits the alpha survives, so the whole pattern must come back unchanged.
    EXPECT_EQ(PixelsOf(*vcTSurface::LoadFromFile(dir / "c.raw", 1)), testing::TestPattern(5, 3));
}

TEST(RawFiles, ShortOrOddFilesAreRefusedBeforeTheSurfaceIsSized)
{
    TTempFolder dir;
    TDebugCapture debug;
    // 65535 x 65535 pixels announced by a 14-byte file.
    WriteBytes(dir / "big.raw", Raw({0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 32, 0, 0, 0}, {1, 2}));
    // At 4 bytes a pixel the header asks for about 17 GB, so the data length has to be checked
    // before anything is allocated.
    EXPECT_THROW(vcTSurface::LoadFromFile(dir / "big.raw", 0), vialtro::EReadError);
    // Read as a signed number, the width is -1.
    WriteBytes(dir / "neg.raw", Raw({0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 24, 0, 0, 0}, {}));
    EXPECT_THROW(vcTSurface::LoadFromFile(dir / "neg.raw", 0), vialtro::EVialtroError);
    // Three bytes of a 12-byte header.
    WriteBytes(dir / "head.raw", {1, 0, 0});
    EXPECT_THROW(vcTSurface::LoadFromFile(dir / "head.raw", 0), vialtro::EReadError);
    WriteBytes(dir / "depth.raw", Raw({1, 0, 0, 0, 1, 0, 0, 0, 16, 0, 0, 0}, {1, 2}));
    // A depth that is not supported is reported as debug text instead of an exception, and the
    // caller still gets a surface.
    auto s = vcTSurface::LoadFromFile(dir / "depth.raw", 0);
    EXPECT_TRUE(debug.Saw("Format not supported"));
    EXPECT_EQ(s->Width, 1);
}

TEST(SurfaceFiles, UnknownTypesAndTagsReportAndDoNothing)
{
    TTempFolder dir;
    TDebugCapture debug;
    WriteBytes(dir / "a.raw", Raw({1, 0, 0, 0, 1, 0, 0, 0, 24, 0, 0, 0}, {1, 2, 3}));
    // The type 7 is used in place of the one the extension would give; a type of 0 goes by the
    // name.
    auto s = vcTSurface::LoadFromFile(dir / "a.raw", 7);
    EXPECT_TRUE(debug.Saw("Unknown file format"));
    EXPECT_EQ(s->Width, 1);
    EXPECT_EQ(s->Height, 1);
    EXPECT_EQ(MessageOf([&] { s->SaveToFile(dir / "x.jpeg"); }), "Can not recognize file extension (.jpeg)");
    // The extension is refused before a file is created.
    EXPECT_FALSE(std::filesystem::exists(dir / "x.jpeg"));

    vialtro::TMemoryStream stream;
    vcTSurfaceSaveOptions png;
    png.Tag = 5;
    // The earlier load left the same text in the capture, which would satisfy the check below
    // without a new report.
    debug.Texts.clear();
    s->SaveToStream(stream, png);
    // PNG is written to files only; asked for in a stream, it reports and leaves the stream empty.
    EXPECT_EQ(stream.DataSize(), 0);
    EXPECT_TRUE(debug.Saw("Unknown file format"));
}

TEST(SurfaceFiles, ANameWithoutExtensionLoadsTheFirstExistingFormat)
{
    TTempFolder dir;
    MakeSurface(1, 1, {0xFF102030})->SaveToFileJPEG(dir / "pic.jpg");
    // Only the JPEG exists so far. Once pic.bmp is saved beside it, the same name loads the
    // bitmap, because that is tried first.
    auto jpeg = vcTSurface::LoadFromFile(dir / "pic", 0);
    EXPECT_EQ(jpeg->GetPixel(0, 0) >> 24, 0xFFu);
    MakeSurface(2, 1, {0x00FF0000, 0x0000FF00})->SaveToFileBitmap(dir / "pic.bmp");
    auto bmp = vcTSurface::LoadFromFile(dir / "pic", 0);
    // The pixels were saved with alpha 0, and a bitmap loads as opaque whatever was stored.
    EXPECT_EQ(PixelsOf(*bmp), (std::vector<uint32_t>{0xFFFF0000, 0xFF00FF00}));
    // The name as completed is the one loaded: .jpeg loads as JPEG.
    std::filesystem::copy_file(dir / "pic.jpg", dir / "other.JPEG");
    EXPECT_EQ(vcTSurface::LoadFromFile(dir / "other.JPEG", 0)->Width, 1);
}

TEST(TgaCodec, PixelDepthsDecodeAsSpecified)
{
    // 16 bits: $7FFF white, $001F blue, bit 15 ignored; 8 bits grey.
    TTGA t16 = LoadTga(Raw(TgaHeader(2, 3, 1, 16, 0x20), {0xFF, 0x7F, 0x1F, 0x00, 0x1F, 0x80}));
    // A 5-bit channel of 31 widens to the full 255. $801F differs from $001F only in bit 15 and
    // gives the same blue.
    EXPECT_EQ(t16.Pixels[0], (std::vector<uint32_t>{0xFFFFFFFF, 0xFF0000FF, 0xFF0000FF}));
    TTGA t8 = LoadTga(Raw(TgaHeader(3, 1, 1, 8, 0x20), {128}));
    EXPECT_EQ(t8.Pixels[0][0], 0xFF808080u);
    TTGA t32 = LoadTga(Raw(TgaHeader(2, 1, 1, 32, 0x28), {1, 2, 3, 4}));
    // The bytes are blue, green, red, alpha, so 1, 2, 3, 4 read as $04030201. With 24 bits, as
    // below, the alpha is filled with $FF.
    EXPECT_EQ(t32.Pixels[0][0], 0x04030201u);
    TTGA t24 = LoadTga(Raw(TgaHeader(2, 1, 1, 24, 0), {1, 2, 3}));
    EXPECT_EQ(t24.Pixels[0][0], 0xFF030201u);
}

TEST(TgaCodec, OriginBitsTurnRowsAndColumns)
{
    const std::vector<uint8_t> px = {1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0};  // 2 x 2, blue 1..4
    TTGA bottomUp = LoadTga(Raw(TgaHeader(2, 2, 2, 24, 0), px));
    // Without bit $20 the first stored row is the bottom one, so the top row of the array is the
    // second stored, 3 and 4.
    EXPECT_EQ(bottomUp.Pixels[0], (std::vector<uint32_t>{0xFF000003, 0xFF000004}));
    TTGA topDown = LoadTga(Raw(TgaHeader(2, 2, 2, 24, 0x20), px));
    EXPECT_EQ(topDown.Pixels[0], (std::vector<uint32_t>{0xFF000001, 0xFF000002}));
    // Bit $10 also turns each row right to left, giving 2, 1.
    TTGA mirrored = LoadTga(Raw(TgaHeader(2, 2, 2, 24, 0x30), px));
    EXPECT_EQ(mirrored.Pixels[0], (std::vector<uint32_t>{0xFF000002, 0xFF000001}));
}

TEST(TgaCodec, RunLengthPacketsRepeatOrListPixels)
{
    // $83: one pixel four times; $03: four pixels in order.
    TTGA t = LoadTga(Raw(TgaHeader(10, 4, 2, 8, 0x20), {0x83, 9, 0x03, 1, 2, 3, 4}));
    // The low seven bits hold the count less one: $83 has 3 there and so stands for 4 pixels,
    // exactly one row.
    EXPECT_EQ(t.Pixels[0], (std::vector<uint32_t>(4, 0xFF090909)));
    EXPECT_EQ(t.Pixels[1], (std::vector<uint32_t>{0xFF010101, 0xFF020202, 0xFF030303, 0xFF040404}));
}

TEST(TgaCodec, RunPastTheRowEndIsCutAtTheRow)
{
    // A run of 8 in a row of 3: the next row starts with its own packet.
    TTGA t = LoadTga(Raw(TgaHeader(10, 3, 2, 8, 0x20), {0x87, 5, 0x82, 6}));
    // $87 announces 8 pixels. Three fill the row and the other five are dropped, not carried into
    // the next row, which would otherwise begin with 5s.
    EXPECT_EQ(t.Pixels[0], (std::vector<uint32_t>(3, 0xFF050505)));
    EXPECT_EQ(t.Pixels[1], (std::vector<uint32_t>(3, 0xFF060606)));
}

TEST(TgaCodec, RefusalsAndDamagedFilesRaise)
{
    // Type 1 is an image with a colour map, which the codec does not read.
    EXPECT_EQ(MessageOf([] { LoadTga(Raw(TgaHeader(1, 1, 1, 8, 0), {0})); }), "Format not supported");
    std::vector<uint8_t> mapped = Raw(TgaHeader(2, 1, 1, 24, 0), {1, 2, 3});
    // Byte 1 announces a colour map; that alone is enough for a refusal, even though the type is
    // plain true colour.
    mapped[1] = 1;
    EXPECT_EQ(MessageOf([&] { LoadTga(mapped); }), "Format not supported");
    EXPECT_EQ(MessageOf([] { LoadTga(Raw(TgaHeader(2, 1, 1, 15, 0), {1, 2})); }), "Format not supported");
    // 65535 x 65535 announced, a few bytes there: refused before sizing.
    EXPECT_THROW(LoadTga(Raw(TgaHeader(2, 65535, 65535, 32, 0), {1, 2, 3, 4})), vialtro::EReadError);
    // A packet covers at most 128 pixels, so this size needs over 33 million packets, and the data
    // holds one.
    EXPECT_THROW(LoadTga(Raw(TgaHeader(10, 65535, 65535, 32, 0), {0xFF, 1, 2, 3, 4})), vialtro::EReadError);
    // Ends inside the pixels, and a run-length file whose packets run out.
    EXPECT_THROW(LoadTga(Raw(TgaHeader(2, 2, 1, 24, 0), {1, 2, 3, 4})), vialtro::EReadError);
    // Two packets of 128 cover the first row of 200, with the rest of the second cut, and nothing
    // is left for the second row.
    EXPECT_THROW(LoadTga(Raw(TgaHeader(10, 200, 2, 8, 0), {0xFF, 1, 0xFF, 1})), vialtro::EReadError);
    // The file ends inside the 18-byte header.
    EXPECT_THROW(LoadTga({0, 0, 2}), vialtro::EReadError);
}

TEST(TgaCodec, SaveWritesHeaderAndRowsInArrayOrder)
{
    TTGA t;
    t.Width = 2;
    t.Height = 1;
    t.BitsPerPixel = 32;
    t.Pixels = {{0x80112233, 0xFF445566}};
    vialtro::TMemoryStream s;
    t.SaveToStream(s);
    // 18 bytes of header and two pixels of 4 bytes.
    ASSERT_EQ(s.DataSize(), 26);
    std::vector<uint8_t> bytes(s.Memory(), s.Memory() + 26);
    // Descriptor 8 states 8 alpha bits and leaves the origin bits clear. Each pixel is written low
    // byte first, so $80112233 becomes 33 22 11 80.
    EXPECT_EQ(bytes, Raw(TgaHeader(2, 2, 1, 32, 8), {0x33, 0x22, 0x11, 0x80, 0x66, 0x55, 0x44, 0xFF}));
    t.BitsPerPixel = 16;
    EXPECT_EQ(MessageOf([&] { t.SaveToStream(s); }), "Format not supported");
    TTempFolder dir;
    EXPECT_EQ(MessageOf([&] { t.SaveToFile(dir / "x.tga"); }), "Format not supported");
    // The depth must be checked before the file is opened, or a refused save would leave an empty
    // file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "x.tga"));
}

TEST(SurfaceFiles, TgaRoundTripsTopRowFirst)
{
    TTempFolder dir;
    const auto pattern = testing::TestPattern(7, 5);
    auto s = MakeSurface(7, 5, pattern);
    s->SaveToFile(dir / "a.tga");
    // Byte 17 is the descriptor. Without bit $20 the rows are stored bottom up, yet the pattern
    // must come back with its top row first.
    EXPECT_EQ(ReadBytes(dir / "a.tga")[17], 8);
    EXPECT_EQ(PixelsOf(*vcTSurface::LoadFromFile(dir / "a.tga", 0)), pattern);
    s->SaveToFileTGA(dir / "b.tga", vcSurfaceSaveOptionsTGA(24));
    // At 24 bits the alpha is lost and comes back as $FF; the colours must match exactly.
    std::vector<uint32_t> opaque = pattern;
    for (uint32_t& p : opaque)
        p |= 0xFF000000u;
    EXPECT_EQ(PixelsOf(*vcTSurface::LoadFromFile(dir / "b.tga", 0)), opaque);
}

TEST(SurfaceFiles, PngKeepsAlphaBmpAndJpegLoadOpaque)
{
    TTempFolder dir;
    const auto pattern = testing::TestPattern(9, 4);
    auto s = MakeSurface(9, 4, pattern);
    std::vector<uint32_t> opaque = pattern;
    for (uint32_t& p : opaque)
        p |= 0xFF000000u;
    s->SaveToFilePNG(dir / "a.png");
    EXPECT_EQ(PixelsOf(*vcTSurface::LoadFromFile(dir / "a.png", 0)), pattern);
    s->SaveToFilePNG(dir / "b.png", vcSurfaceSaveOptionsPNG(24));
    EXPECT_EQ(PixelsOf(*vcTSurface::LoadFromFile(dir / "b.png", 0)), opaque);
    // Even a bitmap saved with 32 bits loads as opaque.
    for (int bits : {24, 32}) {
        s->SaveToFileBitmap(dir / "c.bmp", vcSurfaceSaveOptionsBitmap(bits));
        EXPECT_EQ(PixelsOf(*vcTSurface::LoadFromFile(dir / "c.bmp", 0)), opaque) << bits;
    }
    // JPEG is lossy: opaque, and near the colours at quality 100.
    auto flat = MakeSurface(16, 16, std::vector<uint32_t>(256, 0x20406080));
    flat->SaveToFile(dir / "d.jpg");
    auto jpeg = vcTSurface::LoadFromFile(dir / "d.jpg", 0);
    // One flat colour leaves the lossy codec little more than rounding errors, so a margin of 2 is
    // enough. The alpha of $20 is not kept.
    for (uint32_t p : PixelsOf(*jpeg)) {
        EXPECT_EQ(p >> 24, 0xFFu);
        EXPECT_NEAR(int((p >> 16) & 255), 0x40, 2);
        EXPECT_NEAR(int(p & 255), 0x80, 2);
    }
}

TEST(SurfaceFiles, StreamsCarryEveryFormatButPng)
{
    const auto pattern = testing::TestPattern(6, 3);
    auto s = MakeSurface(6, 3, pattern);
    // Tag 5, PNG, is left out because streams do not take it.
    for (int tag : {1, 2, 3, 4}) {
        vcTSurfaceSaveOptions o;
        o.Tag = tag;
        // Raw data has to be written at 32 bits here, or the comparison below would miss the
        // alpha.
        o.AsRaw.BitsPerPixel = 32;
        vialtro::TMemoryStream stream;
        s->SaveToStream(stream, o);
        stream.SetPosition(0);
        auto back = vcTSurface::LoadFromStream(stream, tag);
        EXPECT_EQ(back->Width, 6) << tag;
        EXPECT_EQ(back->Height, 3) << tag;
        // Raw and TGA keep every bit. Bitmaps lose the alpha and JPEG is lossy, so for those only
        // the size is compared.
        if (tag <= 2) {
            EXPECT_EQ(PixelsOf(*back), pattern) << tag;
        }
    }
}

TEST(SurfaceFiles, BitmapCreatesMissingFoldersOthersFail)
{
    TTempFolder dir;
    auto s = MakeSurface(1, 1, {0xFFFFFFFF});
    // Two levels of folders are missing, and both are created. The other formats raise a stream
    // error for a missing folder.
    s->SaveToFileBitmap(dir / "new/deeper/a.bmp");
    EXPECT_TRUE(std::filesystem::exists(dir / "new/deeper/a.bmp"));
    for (const char* name : {"no/a.png", "no/a.jpg", "no/a.tga", "no/a.raw"})
        EXPECT_THROW(s->SaveToFile(dir / name), vialtro::EStreamError) << name;
}

TEST(SurfaceFiles, DamagedFilesRaiseAndLeaveTheSurface)
{
    TTempFolder dir;
    auto s = MakeSurface(3, 2, testing::TestPattern(3, 2));
    s->SaveToFilePNG(dir / "a.png");
    s->SaveToFileJPEG(dir / "a.jpg");
    s->SaveToFileBitmap(dir / "a.bmp");
    for (const char* name : {"a.png", "a.jpg", "a.bmp"}) {
        std::vector<uint8_t> bytes = ReadBytes(dir / name);
        // Half the file keeps its start, so the decoder gets past the signature before the data
        // runs out.
        bytes.resize(bytes.size() / 2);
        WriteBytes(dir / (std::string("cut_") + name), bytes);
        auto target = MakeSurface(2, 2, {1, 2, 3, 4});
        EXPECT_THROW(target->LoadFromFilePNG(dir / "cut_a.png"), vialtro::EVialtroError);
        EXPECT_THROW(target->LoadFromFileJPEG(dir / "cut_a.jpg"), vialtro::EVialtroError);
        EXPECT_THROW(target->LoadFromFileBitmap(dir / "cut_a.bmp"), vialtro::EVialtroError);
        // A failed load must not touch the size or the pixels, so decoding has to finish before
        // the surface is replaced.
        EXPECT_EQ(PixelsOf(*target), (std::vector<uint32_t>{1, 2, 3, 4}));
    }
    EXPECT_THROW(vcTSurface::LoadFromFile(dir / "missing.png", 0), vialtro::EStreamError);
}

TEST(ImageCodecs, HeadersAnnouncingMoreThanTheDataCanHoldAreRefused)
{
    // A PNG whose header says 65536 x 65536 with a few bytes of data.
    std::vector<uint8_t> png = vcEncodePNG(1, 1, std::vector<uint32_t>{0xFF000000}.data(), 4, 32);
    // PNG stores its numbers high byte first, so 0, 1, 0, 0 is 65536.
    png[16] = 0, png[17] = 1, png[18] = 0, png[19] = 0;  // width 65536
    png[20] = 0, png[21] = 1, png[22] = 0, png[23] = 0;  // height 65536
    EXPECT_THROW(vcDecodePNG(png), vialtro::EVialtroError);
    // A BMP claiming 60000 x 60000 pixels of 32 bits in 60 bytes.
    std::vector<uint8_t> bmp = vcEncodeBitmap(1, 1, std::vector<uint32_t>{0}.data(), 4, 32);
    // Low byte first, $60, $EA is $EA60, which is 60000. The upper two bytes of each side are
    // still 0 from the 1 x 1 image.
    bmp[18] = 0x60, bmp[19] = 0xEA, bmp[22] = 0x60, bmp[23] = 0xEA;
    EXPECT_THROW(vcDecodeBitmap(bmp), vialtro::EVialtroError);
    std::vector<uint8_t> jpeg = vcEncodeJPEG(8, 8, std::vector<uint32_t>(64, 0).data(), 32, 90);
    // The frame header's height and width (after FF C0, length, precision).
    for (size_t i = 0; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            // Both sides become $FFF0, which is 65520.
            jpeg[i + 5] = 0xFF, jpeg[i + 6] = 0xF0, jpeg[i + 7] = 0xFF, jpeg[i + 8] = 0xF0;
            break;
        }
    EXPECT_THROW(vcDecodeJPEG(jpeg), vialtro::EVialtroError);
}

// Headers of 40000 x 40000 pixels (more than a 32-bit surface holds) with as
// much data as the format could pack that many pixels into: each must be
// refused before its pixels are allocated, not decoded into gigabytes.
TEST(ImageCodecs, ImagesLargerThanASurfaceAreRefusedBeforeTheirPixels)
{
    const uint8_t side[4] = {0x40, 0x9C, 0, 0};  // 40000, little-endian
    // PNG: 1-bit grey, which deflate packs into 200 kB.
    std::vector<uint8_t> png = vcEncodePNG(1, 1, std::vector<uint32_t>{0xFF000000}.data(), 4, 32);
    // side is stored low byte first and PNG wants the high byte first, so the bytes are copied in
    // reverse.
    for (int i = 0; i < 4; ++i)
        png[size_t(16 + i)] = png[size_t(20 + i)] = side[3 - i];
    // Bit depth 1 and colour type 0, which is grey.
    png[24] = 1, png[25] = 0;
    // The checksum covers the chunk type and its 13 data bytes, 17 from byte 12 on, and is stored
    // right after them at byte 29. It has to match the altered header so that the size is what
    // gets the file refused.
    const uLong crc = crc32(0, png.data() + 12, 17);
    for (int i = 0; i < 4; ++i)
        png[size_t(29 + i)] = uint8_t(crc >> (24 - 8 * i));
    // The added zeros make the data long enough for the announced size, so a check of the length
    // alone would let it pass.
    png.resize(png.size() + 200'000);
    // JPEG: 1.6 MB, a bit for each 8 x 8 block.
    std::vector<uint8_t> jpeg = vcEncodeJPEG(8, 8, std::vector<uint32_t>(64, 0).data(), 32, 90);
    for (size_t i = 0; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            // $9C40 is 40000, for both height and width.
            jpeg[i + 5] = jpeg[i + 7] = 0x9C, jpeg[i + 6] = jpeg[i + 8] = 0x40;
            break;
        }
    jpeg.resize(jpeg.size() + 1'600'000);
    // BMP: 8 bits run-length, two bytes for up to 255 pixels.
    std::vector<uint8_t> bmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                1, 0, 8, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
                                0x10, 0x20, 0x30, 0, 0xA0, 0xB0, 0xC0, 0};
    std::memcpy(&bmp[18], side, 4);
    std::memcpy(&bmp[22], side, 4);
    bmp.resize(bmp.size() + 6'400'000);
    // TGA: 8 bits run-length, 2 bytes for 128 pixels of a row.
    std::vector<uint8_t> tga = TgaHeader(11, 40000, 40000, 8, 0x20);
    // A row of 40000 needs 313 packets of 2 bytes, so all rows need 25,040,000 bytes and the file
    // is long enough.
    tga.resize(tga.size() + 25'100'000);

    EXPECT_EQ(MessageOf([&] { vcDecodePNG(png); }), "Invalid PNG image: image too large");
    EXPECT_THROW(vcDecodeJPEG(jpeg), vialtro::EVialtroError);
    EXPECT_THROW(vcDecodeBitmap(bmp), vialtro::EVialtroError);
    // A file that is merely too short raises a read error; this message shows that the size itself
    // was refused.
    EXPECT_EQ(MessageOf([&] { LoadTga(tga); }), "Format not supported");
}

TEST(ImageCodecs, BitmapPalettesBitFieldsAndRunLengths)
{
    // 4 x 2, 8 bits, run-length: a run of 4 index 1 on the bottom row, then
    // an absolute run of 3 with padding on the top row, then the end.
    std::vector<uint8_t> bmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0, 40, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0,
                                1, 0, 8, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
                                0x10, 0x20, 0x30, 0, 0xA0, 0xB0, 0xC0, 0,
                                4, 1, 0, 0, 0, 3, 1, 0, 1, 0, 0, 1};
    vcTDecodedImage image = vcDecodeBitmap(bmp);
    // Palette entries are stored blue first, so index 1, A0 B0 C0, becomes $FFC0B0A0. The rows
    // come bottom up in the file and top row first in the result.
    EXPECT_EQ(image.Pixels, (std::vector<uint32_t>{0xFFC0B0A0, 0xFF302010, 0xFFC0B0A0, 0xFF302010, 0xFFC0B0A0,
                                                   0xFFC0B0A0, 0xFFC0B0A0, 0xFFC0B0A0}));
    // The absolute run sets only three pixels of the top row; the fourth is never written and
    // keeps index 0.
    EXPECT_EQ(image.Indices, (std::vector<uint8_t>{1, 0, 1, 0, 1, 1, 1, 1}));
    // 16 bits 5-6-5 by bit fields, top-down.
    std::vector<uint8_t> bf = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 66, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF,
                               0xFF, 0xFF, 1, 0, 16, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                               0, 0, 0, 0, 0, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0, 0x1F, 0xF8, 0, 0};
    // The masks are $F800, $07E0 and $001F, and a height of -1 marks the rows as top-down. The
    // pixel $F81F has red and blue at 31 and green at 0, which widens to opaque magenta.
    EXPECT_EQ(vcDecodeBitmap(bf).Pixels, (std::vector<uint32_t>{0xFFFF00FF}));
}

}  // namespace
}  // namespace polyra
