#pragma once
// vcTFontManager, the engine's glyph fonts. Glyphs are rasterised through
// FreeType from font files that fontconfig finds by family name ("Arial"
// resolves to a metric-compatible face such as Liberation Sans where Arial
// itself is not installed) and are kept in three caches: fonts, single
// glyphs (vcTCharacter, the software text path) and glyph atlases
// (vcTCharacterSurface, the OpenGL text path, one atlas holding a whole set
// of characters). Text output sets the current font and glyph parameters,
// requests a glyph or an atlas for a 2 x 2 transform, draws it and discards
// it at once. Every request is paired with a discard.
//
// Sizes are points at 96 pixels per inch, the character (em) height in
// pixels being Size * 96 / 72 rounded. Transforms map glyph space (y up):
// (x, y) -> (m00 x + m01 y, m10 x + m11 y). Glyph and atlas positions are
// pixels with y up for Origin and CellInc, and coverage rows run top down.
//
// Nothing is raised: failures go to vcDebugOutput ("Failed to create font",
// "State stack empty", "Format not supported" for 1-bit atlases).
#include "engine/cache.h"
#include "engine/character_set.h"
#include "engine/state.h"
#include "engine/vector_types.h"
#include "engine/vectors.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct _FcConfig;

namespace polyra {

class vcTFontManager;

// The fontconfig configuration of the engine, its own rather than the
// library's default, loaded on first use and freed at exit.
_FcConfig* vcEngineFontconfig();
class vcTFont;
class vcTTextureManager;
class vcTSurface;

enum vcTCharacterFormat : uint8_t { vccfAlpha1, vccfAlpha8, vccfAlpha8Color24 };
enum vcTFontAntialiasing : uint8_t {
    vcfaNone,
    vcfaSuperSampling2x2,
    vcfaSuperSampling4x4,
    vcfaSuperSampling8x8
};

struct vcTFontKey {
    std::string Name;
    vcTFontStyles Styles;
    int32_t Size = 0;
    vcTFontAntialiasing Antialiasing = vcfaNone;
};

struct vcTCharacterKey {
    vcTCharacterFormat Format = vccfAlpha8;
    double Gamma = 1.0;
    vcTMatrix2 Transform{};
};

struct vcTCharacterSurfaceKey {
    vcTCharacterSet CharacterSet;
    vcTCharacterFormat Format = vccfAlpha8;
    double Gamma = 1.0;
    vcTMatrix2 Transform{};
};

struct vcTFontManagerState {
    vcTFont* Font = nullptr;
    vcTCharacterFormat CharacterFormat = vccfAlpha8;
    double CharacterGamma = 1.0;
    vcTVector2i CharacterMaxSize = vcVector2i(256, 256);
    double Tolerance = 0.8;
};

// Entry i is the coverage that coverage i becomes.
using vcTFontManagerGammaRamp = std::array<uint8_t, 256>;

// The ramp (i / 255) ^ (1 / Gamma) * 255, rounded (halves to even).
vcTFontManagerGammaRamp vcFontGammaRamp(double Gamma);
// A grey level 0..Levels of a super-sampled glyph as coverage 0..255:
// ceil(Level * 255 / Levels).
uint8_t vcGrayLevelToCoverage(int32_t Level, int32_t Levels);
// The atlas grid for Count codes: Columns = 2^j and Rows = 2^i (i, j in
// 0..7) holding Count cells, minimising the unused cells plus |i - j|.
// False for more than 16384 codes, for which there is no grid.
bool vcCharacterCellGrid(int32_t Count, int32_t& Columns, int32_t& Rows);

class vcTFontCache : public vcTCache {
public:
    explicit vcTFontCache(vcTFontManager* AOwner);
    ~vcTFontCache() override;
    vcTFont* RequestFont(const std::string& Name, vcTFontStyles Styles, int32_t Size,
                         vcTFontAntialiasing Antialiasing);

    vcTFontManager* Owner;
    vcTFontKey Key;
};

class vcTCharacterFont;
class vcTCharacterSurfaceFont;

// A font: its FreeType face (null when none could be made) and its ways in
// the glyph and atlas caches (null until the first request). Fonts count no
// bytes and live as long as the manager.
class vcTFont : public vcTCacheEntity {
public:
    using vcTCacheEntity::vcTCacheEntity;
    bool MatchesKey() override;
    void Compose() override;
    void Release() override;

    FT_FaceRec_* HandleFont = nullptr;
    vcTCharacterFont* CharacterFont = nullptr;
    vcTCharacterSurfaceFont* CharacterSurfaceFont = nullptr;
    vcTFontKey Key;
    // The face fontconfig chose: its file and family.
    std::string FileName;
    std::string FamilyName;
    // Styles the face lacks, drawn by slanting or thickening its outlines.
    bool SyntheticBold = false;
    bool SyntheticItalic = false;
    int32_t PixelHeight = 0;
};

class vcTCharacterRow;

class vcTCharacterCache : public vcTCache {
public:
    explicit vcTCharacterCache(vcTFontManager* AOwner);
    ~vcTCharacterCache() override;
    void InsertFont(vcTFont* Font);
    void RemoveFont(vcTFont* Font);
    class vcTCharacter* RequestCharacter(int32_t Index, const vcTMatrix2& Transform);

    vcTFontManager* Owner;
    vcTCharacterKey Key;
};

// A font's way in the glyph cache: one row per code, made on its first
// request and found by direct index.
class vcTCharacterFont : public vcTCacheWay {
public:
    vcTCharacterFont(vcTCache* AOwner, vcTCacheWay* AParent, vcTFont* AFont);
    vcTCharacterRow* GetRow(int32_t Index);

    vcTFont* Font;

private:
    std::array<std::unique_ptr<std::array<vcTCharacterRow*, 256>>, 256> Pages;
};

class vcTCharacterRow : public vcTCacheWay {
public:
    vcTCharacterRow(vcTCache* AOwner, vcTCacheWay* AParent, int32_t AIndex);
    int32_t Index;
    bool Initialized = false;
    vcTVector2 CellInc = vcVector2(0, 0);  // the untransformed advance
};

// A glyph: its ink box, origin and advance, and its coverage map in the
// key's format (rows top down, Pitch bytes apart; see the table of formats).
class vcTCharacter : public vcTCacheEntity {
public:
    using vcTCacheEntity::vcTCacheEntity;
    bool MatchesKey() override;
    void Compose() override;
    void Release() override;
    // An opaque grey 32-bit surface of the coverage; the caller owns it.
    std::unique_ptr<vcTSurface> GetSurface() const;

    vcTCharacterKey Key;
    bool Printable = false;
    bool HasAlphaMap = false;
    vcTVector2i BlackBox = vcVector2i(0, 0);
    vcTVector2i Origin = vcVector2i(0, 0);
    vcTVector2 CellInc = vcVector2(0, 0);
    const uint8_t* Offset = nullptr;
    int64_t Pitch = 0;
    vcTFont* Font = nullptr;

private:
    std::unique_ptr<uint8_t[]> Map;
};

class vcTCharacterSurfaceCache : public vcTCache {
public:
    explicit vcTCharacterSurfaceCache(vcTFontManager* AOwner);
    ~vcTCharacterSurfaceCache() override;
    void InsertFont(vcTFont* Font);
    void RemoveFont(vcTFont* Font);
    class vcTCharacterSurface* RequestCharacterSurface(const vcTCharacterSet& CharacterSet,
                                                       const vcTMatrix2& Transform);

    vcTFontManager* Owner;
    vcTCharacterSurfaceKey Key;
};

class vcTCharacterSurfaceFont : public vcTCacheWay {
public:
    vcTCharacterSurfaceFont(vcTCache* AOwner, vcTCacheWay* AParent, vcTFont* AFont)
        : vcTCacheWay(AOwner, AParent, true), Font(AFont)
    {
    }
    vcTFont* Font;
};

struct vcTCharacterCell {
    bool Printable = false;
    bool HasAlphaMap = false;
    vcTVector2i BlackBox = vcVector2i(0, 0);
    vcTVector2i Origin = vcVector2i(0, 0);
    vcTVector2 CellInc = vcVector2(0, 0);
    vcTVector2i Position = vcVector2i(0, 0);  // upper-left pixel of the cell in the atlas
    vcTVector2i Size = vcVector2i(0, 0);
};

// An atlas: one cell per included code, in ascending order along the rows of
// a grid of power-of-two cells; each glyph's ink at the upper-left corner of
// its cell. TextureId is the texture the OpenGL text output made from it (0
// while there is none); the atlas destroys it when it is freed.
class vcTCharacterSurface : public vcTCacheEntity {
public:
    using vcTCacheEntity::vcTCacheEntity;
    bool MatchesKey() override;
    void Compose() override;
    void Release() override;
    std::unique_ptr<vcTSurface> GetSurface() const;
    // The cell of an included code; null for any other.
    const vcTCharacterCell* CharacterCells(int32_t Code) const;

    vcTCharacterSurfaceKey Key;
    int32_t Width = 0;
    int32_t Height = 0;
    const uint8_t* Offset = nullptr;
    int64_t Pitch = 0;
    int32_t TextureId = 0;
    vcTFont* Font = nullptr;

private:
    std::vector<uint16_t> Codes;  // the included codes, ascending
    std::vector<vcTCharacterCell> Cells;
    std::unique_ptr<uint8_t[]> Pixels;
};

class vcTFontManager {
public:
    // The three caches without limits, format vccfAlpha8, gamma 1.0, largest
    // glyph map 255 x 255 (maximum size 256 x 256), tolerance 0.8, no font.
    // Atlas textures are destroyed through TextureManager when it is set.
    explicit vcTFontManager(vcTTextureManager* ATextureManager = nullptr);
    ~vcTFontManager();
    vcTFontManager(const vcTFontManager&) = delete;
    vcTFontManager& operator=(const vcTFontManager&) = delete;

    vcTFontManagerGammaRamp GammaRamp;
    vcTFontManagerState State;
    // Glyphs rasterised so far (a glyph far too large for a map is not).
    int64_t GlyphsRendered = 0;
    std::vector<vcTFontManagerState> StateStack;
    std::unique_ptr<vcTFontCache> FontCache;
    std::unique_ptr<vcTCharacterCache> CharacterCache;
    std::unique_ptr<vcTCharacterSurfaceCache> CharacterSurfaceCache;
    vcTTextureManager* TextureManager;
    FT_LibraryRec_* Library = nullptr;

    void PushState();
    void PopState();
    void SetFont(const std::string& Name, vcTFontStyles Styles, int32_t Size, vcTFontAntialiasing Antialiasing);
    void SetCharacterFormat(vcTCharacterFormat Format) { State.CharacterFormat = Format; }
    void SetCharacterGamma(double Gamma);
    void SetCharacterMaxSize(int32_t Width, int32_t Height) { State.CharacterMaxSize = vcVector2i(Width, Height); }
    void SetTolerance(double Tolerance) { State.Tolerance = Tolerance; }
    // The glyph of a code in the current font, format and gamma; null while
    // no font is set.
    vcTCharacter* RequestCharacter(int32_t Index, const vcTMatrix2& Transform);
    // An atlas holding at least the set; null while no font is set, and for
    // sets of more than 16384 codes (the caller then draws glyph by glyph).
    vcTCharacterSurface* RequestCharacterSurface(const vcTCharacterSet& CharacterSet, const vcTMatrix2& Transform);
    // The outline of a code's glyph through the transform, in pixels from
    // the pen position (y up), its curves flattened to within Tolerance
    // pixels: one closed polygon per contour, to be filled with the even-odd
    // rule. For glyphs too large for a map, which have no coverage. False
    // while no font is set and for a glyph without an outline.
    bool CharacterOutline(int32_t Index, const vcTMatrix2& Transform, double Tolerance,
                          std::vector<std::vector<vcTVector2>>& Contours);
    void DiscardCharacter(vcTCharacter* Character);
    void DiscardCharacterSurface(vcTCharacterSurface* CharacterSurface);
};

}  // namespace polyra
