#include "thumbnail/placeholder.h"

#include "core/codepage.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <string>

namespace vialtro {

namespace {

constexpr uint8_t Silver = 192;
constexpr uint8_t Grey = 128;
constexpr int TextX = 8, TextY = 8;
constexpr int TextPixelSize = 11;

void FillRect(TRgbImage& image, int left, int top, int right, int bottom, uint8_t value)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, image.Width);
    bottom = std::min(bottom, image.Height);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            uint8_t* p = &image.Pixels[(static_cast<size_t>(y) * image.Width + x) * 3];
            p[0] = p[1] = p[2] = value;
        }
}

// The file of the placeholder's font, empty when fontconfig finds none.
std::string FontFile()
{
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return {};
    std::string file;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &name) == FcResultMatch)
            file = reinterpret_cast<const char*>(name);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return file;
}

// The characters of a UTF-8 text; invalid sequences become U+FFFD.
std::u32string CodePoints(std::string_view text)
{
    const std::u16string units = Utf8ToUtf16(text);
    std::u32string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            out.push_back(0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
            ++i;
        } else {
            out.push_back(u);
        }
    }
    return out;
}

// Black text whose cell (the advance of the text by the font's height) is
// filled with the background first, as a canvas writes text on its brush.
void DrawText(TRgbImage& image, std::string_view text)
{
    if (text.empty())
        return;
    const std::string file = FontFile();
    if (file.empty())
        return;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face) == 0 && FT_Set_Pixel_Sizes(face, 0, TextPixelSize) == 0) {
        const std::u32string chars = CodePoints(text);
        const int ascent = static_cast<int>((face->size->metrics.ascender + 32) >> 6);
        const int descent = static_cast<int>((-face->size->metrics.descender + 32) >> 6);
        int64_t advance = 0;  // 26.6 pixels
        for (const char32_t c : chars)
            if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0)
                advance += face->glyph->advance.x;
        const int64_t cellRight = std::min<int64_t>(TextX + ((advance + 32) >> 6), image.Width);
        FillRect(image, TextX, TextY, static_cast<int>(cellRight), TextY + ascent + descent, Grey);

        const int baseline = TextY + ascent;
        int64_t pen = int64_t(TextX) << 6;
        for (const char32_t c : chars) {
            if ((pen >> 6) >= image.Width)
                break;
            if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0)
                continue;
            const FT_GlyphSlot g = face->glyph;
            const FT_Bitmap& bitmap = g->bitmap;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                const int64_t left = ((pen + 32) >> 6) + g->bitmap_left;
                const int64_t top = baseline - g->bitmap_top;
                for (unsigned row = 0; row < bitmap.rows; ++row) {
                    const int64_t y = top + row;
                    if (y < 0 || y >= image.Height)
                        continue;
                    const unsigned char* coverage = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
                    for (unsigned col = 0; col < bitmap.width; ++col) {
                        const int64_t x = left + col;
                        if (x < 0 || x >= image.Width || coverage[col] == 0)
                            continue;
                        uint8_t* p = &image.Pixels[(static_cast<size_t>(y) * image.Width + static_cast<size_t>(x)) * 3];
                        for (int k = 0; k < 3; ++k)
                            p[k] = static_cast<uint8_t>((p[k] * (255 - coverage[col]) + 127) / 255);
                    }
                }
            }
            pen += g->advance.x;
        }
    }
    if (face)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
}

}  // namespace

TRgbImage DrawPlaceholder(std::string_view fileName, int size)
{
    TRgbImage image;
    image.Width = image.Height = size;
    image.Pixels.assign(static_cast<size_t>(size) * size * 3, Silver);
    // The rectangle (0, 0)-(size, size), right and bottom edges excluded:
    // a black frame of one pixel around a grey fill.
    FillRect(image, 0, 0, size, size, 0);
    FillRect(image, 1, 1, size - 1, size - 1, Grey);
    DrawText(image, fileName);
    return image;
}

}  // namespace vialtro
