/*
 * Finds fonts through Fontconfig and turns their characters into coverage maps, packed sheets of
 * glyphs and polygon outlines with FreeType, caching all but the outlines. A request goes from the
 * manager, whose State holds the current font, format, gamma and tolerance, to a cache that writes
 * its Key and asks its storage for an entity; MatchesKey compares an entity with that Key, and
 * Compose builds one from it. Sheets get their glyphs through the character cache. A font must be
 * set before characters are requested, and the faces must be closed before the FreeType library
 * they belong to.
 */
#include "engine/font_manager.h"

#include "engine/rounding.h"
#include "engine/surface.h"
#include "engine/texture_manager.h"
#include "engine/utils.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace polyra {

// Loads the configuration and font list on the first call and keeps them until the program ends.
// The result is null when loading failed, which vcTFont::Compose tests for.
FcConfig* vcEngineFontconfig()
{
    struct THolder {
        FcConfig* Config = FcInitLoadConfigAndFonts();
        ~THolder()
        {
            if (Config)
                FcConfigDestroy(Config);
        }
    };
    static THolder holder;
    return holder.Config;
}

namespace {

// The screen's vertical pixels per inch that point sizes convert with.
constexpr int32_t PixelsPerInch = 96;
// The slant of a synthetic italic, as the shear x += Slant * y.
constexpr double Slant = 0.2;

// Adds 3 and clears the two low bits: 5 becomes 8 and 8 stays 8.
int64_t RoundUp4(int64_t V) { return (V + 3) & ~int64_t(3); }

// MulDiv: A * B / C rounded half away from zero.
int32_t MulDiv(int32_t A, int32_t B, int32_t C)
{
    // The product is taken in 64 bits so it cannot overflow. Half the divisor is added away from
    // zero because integer division cuts towards it: 11 * 96 / 72 gives (1056 + 36) / 72 = 15. C
    // has to be positive.
    const int64_t p = int64_t(A) * B;
    return static_cast<int32_t>((p >= 0 ? p + C / 2 : p - C / 2) / C);
}

// Compares the matrices row by row, taking the length of each difference. The tolerance is divided
// by the font's size, since the same difference moves a large glyph's points further: a tolerance
// of 0.5 at size 20 allows 0.025.
bool SameTransform(const vcTMatrix2& A, const vcTMatrix2& B, double Tolerance, const vcTFont* Font)
{
    const double size = Font && Font->Key.Size != 0 ? Font->Key.Size : 1;
    const double t = Tolerance / size;
    for (int r = 0; r < 2; ++r) {
        const double dx = A[size_t(r)][0] - B[size_t(r)][0], dy = A[size_t(r)][1] - B[size_t(r)][1];
        if (dx * dx + dy * dy > t * t)
            return false;
    }
    return true;
}

// The number of samples in a pixel, which is the number of grey steps above zero. 0 tells Compose
// to keep the raster's own greys.
int32_t Levels(vcTFontAntialiasing A)
{
    switch (A) {
    case vcfaSuperSampling2x2: return 4;
    case vcfaSuperSampling4x4: return 16;
    case vcfaSuperSampling8x8: return 64;
    default: return 0;
    }
}

// Loads the code's glyph into the face's slot through Transform (null: the
// identity), with the font's synthetic styles; false when there is none.
bool LoadGlyph(vcTFont& Font, int32_t Code, const vcTMatrix2* Transform)
{
    FT_Face face = Font.HandleFont;
    if (!face)
        return false;
    double m[2][2] = {{1, 0}, {0, 1}};
    if (Transform)
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                m[r][c] = (*Transform)[size_t(r)][size_t(c)];
    if (Font.SyntheticItalic) {
        // The shear acts first: x' = x + Slant * y.
        m[0][1] += m[0][0] * Slant;
        // The shear multiplies the matrix from the right, so the second column gains Slant times
        // the first: the identity becomes 1, 0.2 over 0, 1.
        m[1][1] += m[1][0] * Slant;
    }
    FT_Matrix matrix;
    matrix.xx = vcToFixed16(m[0][0]);
    matrix.xy = vcToFixed16(m[0][1]);
    matrix.yx = vcToFixed16(m[1][0]);
    matrix.yy = vcToFixed16(m[1][1]);
    // The face keeps its transform between loads, so the identity is set as well; otherwise the
    // glyph would be drawn through the transform of the one before.
    FT_Set_Transform(face, &matrix, nullptr);
    const bool mono = Font.Key.Antialiasing == vcfaNone;
    // Embedded bitmaps are left out because the transform and the outline walk need outlines.
    const FT_Int32 flags = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
    if (FT_Load_Char(face, FT_ULong(Code), flags) != 0)
        return false;
    // Works on the glyph in the slot, so it has to follow the load. The next load on this face
    // overwrites the slot, so callers take what they need before that.
    if (Font.SyntheticBold)
        FT_GlyphSlot_Embolden(face->glyph);
    return true;
}

}  // namespace

// Entry i is 255 * (i / 255) ^ (1 / Gamma), rounded. 0 and 255 map to themselves, and a gamma of 2
// lifts 64 to 128. Gamma has to be above zero.
vcTFontManagerGammaRamp vcFontGammaRamp(double Gamma)
{
    vcTFontManagerGammaRamp ramp;
    for (int i = 0; i < 256; ++i)
        ramp[size_t(i)] =
            static_cast<uint8_t>(std::clamp(vcRoundToInt32(std::pow(i / 255.0, 1.0 / Gamma) * 255), 0, 255));
    return ramp;
}

// Rounds up, so any level above zero leaves some coverage: level 1 of 4 gives 258 / 4 = 64, and
// level 4 gives 255.
uint8_t vcGrayLevelToCoverage(int32_t Level, int32_t Levels)
{
    return static_cast<uint8_t>(std::min(255, (Level * 255 + Levels - 1) / Levels));
}

// Tries all grids with sides of 1 to 128 in powers of two. The cost is the number of empty cells
// plus the difference of the exponents, which favours squarer grids, and the first of equal costs
// stays. Five characters give 2 rows of 4 columns at cost 3 + 1. Above 16384, which is 128 * 128,
// it returns false and leaves Columns and Rows untouched.
bool vcCharacterCellGrid(int32_t Count, int32_t& Columns, int32_t& Rows)
{
    if (Count > 16384)
        return false;
    int64_t best = -1;
    for (int32_t i = 0; i <= 7; ++i)
        for (int32_t j = 0; j <= 7; ++j) {
            const int64_t cells = int64_t(1) << (i + j);
            if (cells < Count)
                continue;
            const int64_t cost = cells - Count + std::abs(i - j);
            if (best < 0 || cost < best) {
                best = cost;
                Rows = 1 << i;
                Columns = 1 << j;
            }
        }
    return true;
}

// vcTFontCache

vcTFontCache::vcTFontCache(vcTFontManager* AOwner) : Owner(AOwner)
{
    // Fonts are requested from this storage directly, while the other two caches add a way for
    // each font below theirs.
    Storage = std::make_unique<vcTCacheWay>(this, nullptr, true);
}

// The storage is freed while this class is still whole, because vcTFont::Release casts its Owner
// back to it.
vcTFontCache::~vcTFontCache() { FreeStorage(); }

vcTFont* vcTFontCache::RequestFont(const std::string& Name, vcTFontStyles Styles, int32_t Size,
                                   vcTFontAntialiasing Antialiasing)
{
    // Set before the request, because MatchesKey and Compose take the wanted font from here and
    // not from arguments.
    Key = {Name, Styles, Size, Antialiasing};
    return static_cast<vcTFont*>(Storage->RequestEntity(vcCreateCacheEntity<vcTFont>));
}

// vcTFont

bool vcTFont::MatchesKey()
{
    const vcTFontKey& k = static_cast<vcTFontCache*>(Owner)->Key;
    // Folds ASCII letters only, so the result does not depend on the locale and other bytes must
    // match exactly.
    auto lower = [](const std::string& s) {
        std::string r = s;
        for (char& c : r)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return r;
    };
    return lower(Key.Name) == lower(k.Name) && Key.Styles == k.Styles && Key.Size == k.Size &&
           Key.Antialiasing == k.Antialiasing;
}

void vcTFont::Compose()
{
    auto* cache = static_cast<vcTFontCache*>(Owner);
    Key = cache->Key;
    Bytes = 0;
    // Points to pixels: a size of 12 gives 12 * 96 / 72 = 16.
    PixelHeight = MulDiv(Key.Size, PixelsPerInch, 72);
    const bool bold = Key.Styles.Contains(vcfsBold), italic = Key.Styles.Contains(vcfsItalics);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(Key.Name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfig* config = vcEngineFontconfig();
    // Fontconfig expects both substitutions on a pattern before it is matched. The match is the
    // nearest font installed, so its family may differ from the one asked for.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = config ? FcFontMatch(config, pattern, &result) : nullptr;
    FcPatternDestroy(pattern);
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        // The strings belong to the match, so they are copied before it is destroyed below.
        FileName = reinterpret_cast<const char*>(file);
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
            FamilyName = reinterpret_cast<const char*>(family);
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    }
    if (match)
        FcPatternDestroy(match);
    FT_Face face = nullptr;
    // Tested from left to right, so the face is opened only with a file name, a library and a
    // positive size. If just setting the size fails, the open face is closed again. HandleFont is
    // then not assigned, and LoadGlyph returns false for a font without a face.
    if (FileName.empty() || !cache->Owner->Library || Key.Size <= 0 ||
        FT_New_Face(cache->Owner->Library, FileName.c_str(), index, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(PixelHeight)) != 0) {
        if (face)
            FT_Done_Face(face);
        vcDebugOutput("Failed to create font");
        return;
    }
    HandleFont = face;
    // The nearest match may lack the style asked for, and LoadGlyph then makes it up: bold when
    // the file is lighter than demibold, a slant when the file is upright.
    SyntheticBold = bold && weight < FC_WEIGHT_DEMIBOLD;
    SyntheticItalic = italic && slant == FC_SLANT_ROMAN;
}

// Besides closing the face, takes away the font's ways in the other two caches, whose glyphs and
// sheets refer to this font. Both caches must therefore still exist or be null when fonts are
// released.
void vcTFont::Release()
{
    if (HandleFont) {
        FT_Done_Face(HandleFont);
        HandleFont = nullptr;
    }
    vcTFontManager* manager = static_cast<vcTFontCache*>(Owner)->Owner;
    if (CharacterFont && manager->CharacterCache)
        manager->CharacterCache->RemoveFont(this);
    if (CharacterSurfaceFont && manager->CharacterSurfaceCache)
        manager->CharacterSurfaceCache->RemoveFont(this);
}

// vcTCharacterCache

vcTCharacterCache::vcTCharacterCache(vcTFontManager* AOwner) : Owner(AOwner)
{
    Storage = std::make_unique<vcTCacheWay>(this, nullptr, false);
}

vcTCharacterCache::~vcTCharacterCache() { FreeStorage(); }

void vcTCharacterCache::InsertFont(vcTFont* Font)
{
    // The storage owns the way; the font keeps a plain pointer to it, which RemoveFont must clear.
    Font->CharacterFont = static_cast<vcTCharacterFont*>(
        Storage->AddWay(std::make_unique<vcTCharacterFont>(this, Storage.get(), Font)));
}

void vcTCharacterCache::RemoveFont(vcTFont* Font)
{
    vcTCharacterFont* way = Font->CharacterFont;
    // Cleared before the way goes, so the font does not point to a removed way.
    Font->CharacterFont = nullptr;
    if (way && Storage)
        Storage->RemoveWay(way);
}

vcTCharacter* vcTCharacterCache::RequestCharacter(int32_t Index, const vcTMatrix2& Transform)
{
    vcTFont* font = Owner->State.Font;
    if (!font->CharacterFont)
        InsertFont(font);
    Key = {Owner->State.CharacterFormat, Owner->State.CharacterGamma, Transform};
    vcTCharacterRow* row = font->CharacterFont->GetRow(Index);
    // The untransformed advance is loaded once per character and shared by all its transforms.
    // FreeType gives it in 64ths of a pixel: 100 becomes (100 + 32) >> 6 = 2. This must come
    // before the request, as Compose reads CellInc from the row. A failed load is not repeated.
    if (!row->Initialized) {
        if (LoadGlyph(*font, Index, nullptr)) {
            const FT_Vector a = font->HandleFont->glyph->advance;
            row->CellInc = vcVector2(double((a.x + 32) >> 6), double((a.y + 32) >> 6));
        }
        row->Initialized = true;
    }
    return static_cast<vcTCharacter*>(row->RequestEntity(vcCreateCacheEntity<vcTCharacter>));
}

// vcTCharacterFont and vcTCharacterRow

vcTCharacterFont::vcTCharacterFont(vcTCache* AOwner, vcTCacheWay* AParent, vcTFont* AFont)
    : vcTCacheWay(AOwner, AParent, false), Font(AFont)
{
}

vcTCharacterRow* vcTCharacterFont::GetRow(int32_t Index)
{
    // The code's low 16 bits are used: the high byte picks a page and the low byte a row in it, so
    // 0x20AC is entry 0xAC of page 0x20. Pages and rows are made when first needed.
    const auto code = static_cast<uint32_t>(Index) & 0xFFFF;
    auto& page = Pages[code >> 8];
    if (!page)
        page = std::make_unique<std::array<vcTCharacterRow*, 256>>();
    vcTCharacterRow*& row = (*page)[code & 255];
    if (!row)
        row = static_cast<vcTCharacterRow*>(AddWay(std::make_unique<vcTCharacterRow>(Owner, this, int32_t(code))));
    return row;
}

vcTCharacterRow::vcTCharacterRow(vcTCache* AOwner, vcTCacheWay* AParent, int32_t AIndex)
    : vcTCacheWay(AOwner, AParent, true), Index(AIndex)
{
}

// vcTCharacter

bool vcTCharacter::MatchesKey()
{
    auto* cache = static_cast<vcTCharacterCache*>(Owner);
    const vcTCharacterKey& k = cache->Key;
    // Format and gamma must be equal, but transforms need only lie within the tolerance, so a
    // cached glyph may serve a slightly different matrix.
    return Key.Format == k.Format && Key.Gamma == k.Gamma &&
           SameTransform(Key.Transform, k.Transform, cache->Owner->State.Tolerance, Font);
}

void vcTCharacter::Compose()
{
    auto* cache = static_cast<vcTCharacterCache*>(Owner);
    vcTFontManager& manager = *cache->Owner;
    Key = cache->Key;
    Font = manager.State.Font;
    auto* row = static_cast<vcTCharacterRow*>(Parent);
    const vcTMatrix2& m = Key.Transform;
    // The row's whole-pixel advance goes through the matrix. It is set ahead of the early returns,
    // so a character without pixels, such as a space, still moves the pen.
    CellInc = vcVector2(m[0][0] * row->CellInc.X + m[0][1] * row->CellInc.Y,
                        m[1][0] * row->CellInc.X + m[1][1] * row->CellInc.Y);
    if (!LoadGlyph(*Font, row->Index, &Key.Transform))
        return;
    const FT_GlyphSlot slot = Font->HandleFont->glyph;
    // A glyph far beyond the largest map is measured on its outline and not
    // rasterised: at a high zoom one glyph would take hundreds of megabytes
    // only to be dropped. Near the limit the raster itself decides.
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points > 0) {
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        // The box is in 64ths of a pixel and is widened outwards: -70 becomes -2 at the left edge,
        // 70 becomes 2 at the right.
        auto floorPixel = [](FT_Pos v) { return int64_t(std::floor(double(v) / 64)); };
        auto ceilPixel = [](FT_Pos v) { return int64_t(std::ceil(double(v) / 64)); };
        const int64_t left = floorPixel(box.xMin), right = ceilPixel(box.xMax);
        const int64_t bottom = floorPixel(box.yMin), top = ceilPixel(box.yMax);
        const vcTVector2i& most = manager.State.CharacterMaxSize;
        if (right - left >= int64_t(most.X) + 2 || top - bottom >= int64_t(most.Y) + 2) {
            // Size and origin are given even though there is no map, here and for rasters over the
            // limit below. Users must test HasAlphaMap before touching the map.
            Printable = true;
            BlackBox = vcVector2i(int32_t(std::min<int64_t>(right - left, INT32_MAX)),
                                  int32_t(std::min<int64_t>(top - bottom, INT32_MAX)));
            Origin = vcVector2i(int32_t(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX)),
                                int32_t(std::clamp<int64_t>(top, INT32_MIN, INT32_MAX)));
            return;
        }
    }
    const bool mono = Font->Key.Antialiasing == vcfaNone;
    if (FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
        return;
    ++manager.GlyphsRendered;
    const FT_Bitmap& bitmap = slot->bitmap;
    // A blank glyph ends here without being marked printable.
    if (bitmap.width == 0 || bitmap.rows == 0 || !bitmap.buffer)
        return;
    Printable = true;
    BlackBox = vcVector2i(int32_t(bitmap.width), int32_t(bitmap.rows));
    Origin = vcVector2i(slot->bitmap_left, slot->bitmap_top);
    if (BlackBox.X >= manager.State.CharacterMaxSize.X || BlackBox.Y >= manager.State.CharacterMaxSize.Y)
        return;

    // 8-bit coverage, rows of BlackBox.X rounded up to 4 bytes, through the
    // gamma ramp.
    const int32_t w = BlackBox.X, h = BlackBox.Y;
    const int64_t coveragePitch = RoundUp4(w);
    std::vector<uint8_t> coverage(size_t(coveragePitch * h), 0);
    const int32_t levels = Levels(Font->Key.Antialiasing);
    for (int32_t y = 0; y < h; ++y) {
        // FreeType's rows have a pitch of their own, so source and target are stepped separately.
        const uint8_t* in = bitmap.buffer + int64_t(y) * bitmap.pitch;
        uint8_t* out = coverage.data() + y * coveragePitch;
        for (int32_t x = 0; x < w; ++x) {
            // One-bit rasters hold the leftmost pixel in the highest bit. Greys are first rounded
            // to the sample count of the antialiasing: with 4 levels a grey of 100 becomes level
            // 527 / 255 = 2 and then coverage 128.
            uint8_t c;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                c = (in[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
            else if (levels > 0)
                c = vcGrayLevelToCoverage((in[x] * levels + 127) / 255, levels);
            else
                c = in[x];
            out[x] = manager.GammaRamp[c];
        }
    }

    switch (Key.Format) {
    case vccfAlpha1: {
        // Eight pixels share a byte, leftmost in the highest bit: a width of 10 takes 2 bytes,
        // padded to 4. Any coverage above zero sets the bit.
        Pitch = RoundUp4((w + 7) / 8);
        Map = std::make_unique<uint8_t[]>(size_t(Pitch * h));
        std::memset(Map.get(), 0, size_t(Pitch * h));
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                if (coverage[size_t(y * coveragePitch + x)])
                    Map[size_t(y * Pitch + x / 8)] |= uint8_t(0x80 >> (x & 7));
        break;
    }
    case vccfAlpha8:
        Pitch = coveragePitch;
        Map = std::make_unique<uint8_t[]>(coverage.size());
        std::memcpy(Map.get(), coverage.data(), coverage.size());
        break;
    case vccfAlpha8Color24: {
        // The coverage goes into the top byte over white, so 0x80 is stored as 0x80FFFFFF.
        // CoverageAt reads it back as the fourth byte of the pixel, which is the top byte on a
        // little-endian machine.
        Pitch = int64_t(w) * 4;
        Map = std::make_unique<uint8_t[]>(size_t(Pitch * h));
        for (int32_t y = 0; y < h; ++y) {
            auto* out = reinterpret_cast<uint32_t*>(Map.get() + y * Pitch);
            for (int32_t x = 0; x < w; ++x)
                out[x] = (uint32_t(coverage[size_t(y * coveragePitch + x)]) << 24) | 0xFFFFFFu;
        }
        break;
    }
    }
    HasAlphaMap = true;
    Offset = Map.get();
    Bytes = static_cast<int32_t>(Pitch * h);
}

void vcTCharacter::Release()
{
    Map.reset();
    Offset = nullptr;
}

// The coverage of pixel (X, Y) of a map in Format.
static uint8_t CoverageAt(const uint8_t* Map, int64_t Pitch, vcTCharacterFormat Format, int32_t X, int32_t Y)
{
    // Must follow the layouts that Compose writes; sheets use the same ones, so both kinds of map
    // are read here.
    const uint8_t* row = Map + Y * Pitch;
    switch (Format) {
    case vccfAlpha1: return (row[X / 8] >> (7 - (X & 7))) & 1 ? 255 : 0;
    case vccfAlpha8: return row[X];
    default: return row[4 * X + 3];
    }
}

static std::unique_ptr<vcTSurface> CoverageSurface(const uint8_t* Map, int64_t Pitch, vcTCharacterFormat Format,
                                                   int32_t Width, int32_t Height)
{
    // An empty map still gives a surface of at least 1 by 1.
    auto s = std::make_unique<vcTSurface>(std::max(Width, 1), std::max(Height, 1), 32, true);
    if (!Map)
        return s;
    for (int32_t y = 0; y < Height; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(s->GetScanlineOffset(y));
        // Coverage is repeated in the three colour bytes with full alpha: 0x80 becomes 0xFF808080.
        for (int32_t x = 0; x < Width; ++x)
            out[x] = 0xFF000000u | (uint32_t(CoverageAt(Map, Pitch, Format, x, y)) * 0x010101u);
    }
    return s;
}

std::unique_ptr<vcTSurface> vcTCharacter::GetSurface() const
{
    return CoverageSurface(HasAlphaMap ? Offset : nullptr, Pitch, Key.Format, BlackBox.X, BlackBox.Y);
}

// vcTCharacterSurfaceCache

vcTCharacterSurfaceCache::vcTCharacterSurfaceCache(vcTFontManager* AOwner) : Owner(AOwner)
{
    Storage = std::make_unique<vcTCacheWay>(this, nullptr, false);
}

vcTCharacterSurfaceCache::~vcTCharacterSurfaceCache() { FreeStorage(); }

void vcTCharacterSurfaceCache::InsertFont(vcTFont* Font)
{
    Font->CharacterSurfaceFont = static_cast<vcTCharacterSurfaceFont*>(
        Storage->AddWay(std::make_unique<vcTCharacterSurfaceFont>(this, Storage.get(), Font)));
}

void vcTCharacterSurfaceCache::RemoveFont(vcTFont* Font)
{
    vcTCharacterSurfaceFont* way = Font->CharacterSurfaceFont;
    Font->CharacterSurfaceFont = nullptr;
    if (way && Storage)
        Storage->RemoveWay(way);
}

vcTCharacterSurface* vcTCharacterSurfaceCache::RequestCharacterSurface(const vcTCharacterSet& CharacterSet,
                                                                       const vcTMatrix2& Transform)
{
    vcTFont* font = Owner->State.Font;
    if (!font->CharacterSurfaceFont)
        InsertFont(font);
    // As with the other caches, the whole key is filled in before the request that compares
    // against it.
    Key.CharacterSet = CharacterSet;
    Key.Format = Owner->State.CharacterFormat;
    Key.Gamma = Owner->State.CharacterGamma;
    Key.Transform = Transform;
    return static_cast<vcTCharacterSurface*>(
        font->CharacterSurfaceFont->RequestEntity(vcCreateCacheEntity<vcTCharacterSurface>));
}

// vcTCharacterSurface

bool vcTCharacterSurface::MatchesKey()
{
    auto* cache = static_cast<vcTCharacterSurfaceCache*>(Owner);
    const vcTCharacterSurfaceKey& k = cache->Key;
    // A sheet also serves requests for fewer characters: one with A to Z answers for A and B.
    // Format and gamma must be equal, and the transforms must lie within the tolerance.
    return k.CharacterSet.IsSubsetOf(Key.CharacterSet) && Key.Format == k.Format && Key.Gamma == k.Gamma &&
           SameTransform(Key.Transform, k.Transform, cache->Owner->State.Tolerance, Font);
}

void vcTCharacterSurface::Compose()
{
    auto* cache = static_cast<vcTCharacterSurfaceCache*>(Owner);
    vcTFontManager& manager = *cache->Owner;
    Key = cache->Key;
    Font = manager.State.Font;
    vcTCharacterCache& glyphs = *manager.CharacterCache;
    // The changed cache behaviour is meant for this sheet alone, so the state is saved here and
    // given back by PopState once the glyphs are discarded.
    glyphs.PushState();
    glyphs.State.Operation.LookUp = true;
    glyphs.State.Operation.OnMiss = vcomComposeAndDiscard;

    std::vector<vcTCharacter*> requested;
    int32_t maxW = 0, maxH = 0;
    // Going through the codes in rising order leaves Codes sorted, which the binary search in
    // CharacterCells depends on. Cells and requested follow the same order.
    for (int32_t code = 0; code < 65536; ++code) {
        if (!Key.CharacterSet.Included[size_t(code)])
            continue;
        vcTCharacter* g = manager.RequestCharacter(code, Key.Transform);
        requested.push_back(g);
        Codes.push_back(static_cast<uint16_t>(code));
        if (g->HasAlphaMap) {
            maxW = std::max(maxW, g->BlackBox.X);
            maxH = std::max(maxH, g->BlackBox.Y);
        }
    }
    // All cells have one size, made from the widest and the highest glyph, each side raised to a
    // power of two: 17 becomes 32. 0 stays 0, so a sheet of blanks has no pixels.
    auto cellSide = [](int32_t V) { return V == 0 ? 0 : int32_t(std::bit_ceil(uint32_t(V))); };
    const int32_t cellW = cellSide(maxW), cellH = cellSide(maxH);
    int32_t columns = 1, rows = 1;
    // Cannot fail here, as RequestCharacterSurface turns away sets over the grid's limit.
    vcCharacterCellGrid(static_cast<int32_t>(Codes.size()), columns, rows);
    Width = columns * cellW;
    Height = rows * cellH;
    Cells.resize(Codes.size());
    for (size_t i = 0; i < Codes.size(); ++i) {
        const vcTCharacter& g = *requested[i];
        vcTCharacterCell& c = Cells[i];
        c.Printable = g.Printable;
        c.HasAlphaMap = g.HasAlphaMap;
        c.BlackBox = g.BlackBox;
        c.Origin = g.Origin;
        c.CellInc = g.CellInc;
        // Cells fill row by row: with 4 columns, character 5 sits in column 1 of row 1.
        c.Position = vcVector2i(int32_t(i % size_t(columns)) * cellW, int32_t(i / size_t(columns)) * cellH);
        c.Size = vcVector2i(cellW, cellH);
    }
    switch (Key.Format) {
    case vccfAlpha1: Pitch = RoundUp4((int64_t(Width) + 7) / 8); break;
    case vccfAlpha8: Pitch = RoundUp4(Width); break;
    default: Pitch = RoundUp4(int64_t(Width) * 4); break;
    }
    const size_t bytes = size_t(Pitch) * size_t(Height);
    // At least one byte is allocated, so Offset is not null even for a sheet without pixels.
    Pixels = std::make_unique<uint8_t[]>(std::max<size_t>(bytes, 1));
    std::memset(Pixels.get(), 0, std::max<size_t>(bytes, 1));
    for (size_t i = 0; i < Codes.size(); ++i) {
        const vcTCharacter& g = *requested[i];
        if (!g.HasAlphaMap)
            continue;
        if (Key.Format == vccfAlpha1) {
            vcDebugOutput("Format not supported");
            continue;
        }
        const int64_t pixelBytes = Key.Format == vccfAlpha8 ? 1 : 4;
        // Each glyph goes into the upper left corner of its cell, row by row because the pitches
        // differ; the rest of the cell keeps the zeros set above.
        const vcTVector2i p = Cells[i].Position;
        for (int32_t y = 0; y < g.BlackBox.Y; ++y)
            std::memcpy(Pixels.get() + (p.Y + y) * Pitch + p.X * pixelBytes, g.Offset + y * g.Pitch,
                        size_t(g.BlackBox.X * pixelBytes));
    }
    // The glyphs are given back only now, since the copying above still reads their maps.
    for (vcTCharacter* g : requested)
        manager.DiscardCharacter(g);
    glyphs.PopState();
    Offset = Pixels.get();
    // Bytes is a 32-bit count, so a larger sheet is entered at the highest value instead of
    // wrapping.
    Bytes = static_cast<int32_t>(std::min<size_t>(bytes, 2147483647));
}

void vcTCharacterSurface::Release()
{
    Cells.clear();
    Codes.clear();
    // The texture made from the sheet goes with it. Setting the id to 0 keeps a second release
    // from destroying it again.
    if (TextureId != 0) {
        vcTFontManager* manager = static_cast<vcTCharacterSurfaceCache*>(Owner)->Owner;
        if (manager->TextureManager)
            manager->TextureManager->DestroyTexture(TextureId);
        TextureId = 0;
    }
    Pixels.reset();
    Offset = nullptr;
}

// Returns null for a character the sheet does not hold. The pointer leads into Cells and ends with
// the sheet's release.
const vcTCharacterCell* vcTCharacterSurface::CharacterCells(int32_t Code) const
{
    auto it = std::lower_bound(Codes.begin(), Codes.end(), Code);
    if (it == Codes.end() || *it != Code)
        return nullptr;
    return &Cells[size_t(it - Codes.begin())];
}

std::unique_ptr<vcTSurface> vcTCharacterSurface::GetSurface() const
{
    return CoverageSurface(Offset, Pitch, Key.Format, Width, Height);
}

// vcTFontManager

vcTFontManager::vcTFontManager(vcTTextureManager* ATextureManager) : TextureManager(ATextureManager)
{
    FT_Library library = nullptr;
    // If FreeType cannot start, the manager is still built; fonts then fail in Compose, which
    // tests Library.
    if (FT_Init_FreeType(&library) == 0)
        Library = library;
    FontCache = std::make_unique<vcTFontCache>(this);
    CharacterCache = std::make_unique<vcTCharacterCache>(this);
    CharacterSurfaceCache = std::make_unique<vcTCharacterSurfaceCache>(this);
    GammaRamp = vcFontGammaRamp(State.CharacterGamma);
}

vcTFontManager::~vcTFontManager()
{
    StateStack.clear();
    // Fonts go first: their release closes the faces and reaches into the other two caches, which
    // must still be there. The library is closed last, when no face is left open.
    FontCache.reset();
    CharacterCache.reset();
    CharacterSurfaceCache.reset();
    if (Library)
        FT_Done_FreeType(Library);
}

void vcTFontManager::PushState() { StateStack.push_back(State); }

void vcTFontManager::PopState()
{
    if (StateStack.empty()) {
        vcDebugOutput("State stack empty");
        return;
    }
    // Remembered before State is overwritten, to tell below whether the ramp still fits.
    const double gamma = State.CharacterGamma;
    State = StateStack.back();
    StateStack.pop_back();
    // The ramp is remade only for another gamma: states are saved and
    // given back around every printed text.
    if (State.CharacterGamma != gamma)
        GammaRamp = vcFontGammaRamp(State.CharacterGamma);
}

void vcTFontManager::SetFont(const std::string& Name, vcTFontStyles Styles, int32_t Size,
                             vcTFontAntialiasing Antialiasing)
{
    State.Font = FontCache->RequestFont(Name, Styles, Size, Antialiasing);
}

void vcTFontManager::SetCharacterGamma(double Gamma)
{
    State.CharacterGamma = Gamma;
    // The ramp must follow State's gamma. Glyphs made with another gamma stay in the cache, but
    // their key keeps them from being used.
    GammaRamp = vcFontGammaRamp(Gamma);
}

vcTCharacter* vcTFontManager::RequestCharacter(int32_t Index, const vcTMatrix2& Transform)
{
    if (!State.Font)
        return nullptr;
    return CharacterCache->RequestCharacter(Index, Transform);
}

vcTCharacterSurface* vcTFontManager::RequestCharacterSurface(const vcTCharacterSet& CharacterSet,
                                                             const vcTMatrix2& Transform)
{
    // The limit is that of vcCharacterCellGrid. Together with the font test it ensures that
    // Compose has both a font and a grid.
    if (!State.Font || CharacterSet.Count > 16384)
        return nullptr;
    return CharacterSurfaceCache->RequestCharacterSurface(CharacterSet, Transform);
}

void vcTFontManager::DiscardCharacter(vcTCharacter* Character) { CharacterCache->DiscardEntity(Character); }

void vcTFontManager::DiscardCharacterSurface(vcTCharacterSurface* CharacterSurface)
{
    CharacterSurfaceCache->DiscardEntity(CharacterSurface);
}

}  // namespace polyra

namespace polyra {

namespace {

// FreeType's outline walk into closed polygons, each curve cut into chords
// that stay within the tolerance of it.
struct TOutlineWalk {
    // Contours ends with the polygon being built and Last is the pen's position, where the next
    // curve starts.
    std::vector<std::vector<vcTVector2>>* Contours;
    double Tolerance;
    vcTVector2 Last;

    // FreeType's coordinates are 64ths of a pixel: 96 becomes 1.5.
    static vcTVector2 Point(const FT_Vector* V) { return vcVector2(double(V->x) / 64, double(V->y) / 64); }
    void To(const vcTVector2& P)
    {
        Contours->back().push_back(P);
        Last = P;
    }
    // Chords for a curve whose control polygon is Length long and bends by
    // Bend (the distance of its control points from the chord): the error of
    // n chords falls with n squared.
    int32_t Pieces(double Bend) const
    {
        // A bend of 4 at a tolerance of 0.25 takes sqrt(16) = 4 chords. The clamp keeps at least
        // one chord and caps an extreme curve at 4096.
        const double n = std::ceil(std::sqrt(std::max(Bend, 0.0) / Tolerance));
        return int32_t(std::clamp(n, 1.0, 4096.0));
    }
    static int MoveTo(const FT_Vector* To, void* User)
    {
        auto* w = static_cast<TOutlineWalk*>(User);
        // A contour begins with a move, so the new polygon must be there before To appends to the
        // last one. Here as in the other callbacks, returning 0 lets FreeType go on.
        w->Contours->emplace_back();
        w->To(Point(To));
        return 0;
    }
    static int LineTo(const FT_Vector* To, void* User)
    {
        static_cast<TOutlineWalk*>(User)->To(Point(To));
        return 0;
    }
    static int ConicTo(const FT_Vector* Control, const FT_Vector* To, void* User)
    {
        auto* w = static_cast<TOutlineWalk*>(User);
        // Last is copied first, since each To in the loop changes it.
        const vcTVector2 p0 = w->Last, p1 = Point(Control), p2 = Point(To);
        // A quarter of the second difference is how far a quadratic curve strays from its chord.
        const double bend = std::hypot(p0.X - 2 * p1.X + p2.X, p0.Y - 2 * p1.Y + p2.Y) / 4;
        const int32_t n = w->Pieces(bend);
        for (int32_t i = 1; i <= n; ++i) {
            // Starts at i = 1, because the curve's first point is already in the polygon; t = 1
            // gives the end point.
            const double t = double(i) / n, u = 1 - t;
            w->To(vcVector2(u * u * p0.X + 2 * u * t * p1.X + t * t * p2.X, u * u * p0.Y + 2 * u * t * p1.Y + t * t * p2.Y));
        }
        return 0;
    }
    static int CubicTo(const FT_Vector* C1, const FT_Vector* C2, const FT_Vector* To, void* User)
    {
        auto* w = static_cast<TOutlineWalk*>(User);
        const vcTVector2 p0 = w->Last, p1 = Point(C1), p2 = Point(C2), p3 = Point(To);
        // Three quarters of the larger second difference is an upper bound for a cubic's distance
        // from its chord, so the chords may come out finer than needed but not coarser.
        const double bend = std::max(std::hypot(p0.X - 2 * p1.X + p2.X, p0.Y - 2 * p1.Y + p2.Y),
                                     std::hypot(p1.X - 2 * p2.X + p3.X, p1.Y - 2 * p2.Y + p3.Y)) * 0.75;
        const int32_t n = w->Pieces(bend);
        for (int32_t i = 1; i <= n; ++i) {
            const double t = double(i) / n, u = 1 - t;
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            w->To(vcVector2(a * p0.X + b * p1.X + c * p2.X + d * p3.X, a * p0.Y + b * p1.Y + c * p2.Y + d * p3.Y));
        }
        return 0;
    }
};

}  // namespace

// Builds the outline anew on each call, without the caches, gamma or the size limit of the maps.
// Contours is empty whenever the result is false, which includes blank glyphs.
bool vcTFontManager::CharacterOutline(int32_t Index, const vcTMatrix2& Transform, double Tolerance,
                                      std::vector<std::vector<vcTVector2>>& Contours)
{
    Contours.clear();
    if (!State.Font || !LoadGlyph(*State.Font, Index, &Transform))
        return false;
    const FT_GlyphSlot slot = State.Font->HandleFont->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0)
        return false;
    // The zeroed shift and delta make FreeType pass its coordinates on unchanged, as Point
    // expects.
    FT_Outline_Funcs funcs{};
    funcs.move_to = &TOutlineWalk::MoveTo;
    funcs.line_to = &TOutlineWalk::LineTo;
    funcs.conic_to = &TOutlineWalk::ConicTo;
    funcs.cubic_to = &TOutlineWalk::CubicTo;
    // A tolerance of zero or less would break the division in Pieces, so a quarter of a pixel is
    // used instead.
    TOutlineWalk walk{&Contours, Tolerance > 0 ? Tolerance : 0.25, vcVector2(0, 0)};
    if (FT_Outline_Decompose(&slot->outline, &funcs, &walk) != 0) {
        Contours.clear();
        return false;
    }
    // Fewer than three points enclose no area.
    std::erase_if(Contours, [](const std::vector<vcTVector2>& c) { return c.size() < 3; });
    return !Contours.empty();
}

}  // namespace polyra
