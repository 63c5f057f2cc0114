#pragma once
// Vector text: strings as line meshes of glyph outlines, for lettering in 3D
// scenes and on icons. Outlines come unhinted from TrueType faces through
// FreeType (fontconfig finds the face for a family name); lines stay lines,
// quadratic pieces are flattened until twice the area of a piece's control
// triangle is within the quality (an area in squared glyph units), and cubic
// pieces (from faces that have them) by the same rule over both control
// triangles. Glyph units are pixels of a Size-point font at 96 dpi: x right,
// y up, the origin on the baseline.
//
// Fonts and glyphs are cached until vcDoneVectorText; a glyph pointer stays
// valid until then. Module state, one user at a time on the drawing thread.
#include "core/text_format.h"
#include "engine/line_mesh.h"
#include "engine/vector_types.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace polyra {

enum vcTVectorFontStyles : uint8_t { vfsBold, vfsItalics, vfsUnderlined };
using vcTVectorFontStyle = uint8_t;  // bit n for ordinal n
constexpr vcTVectorFontStyle vcVectorFontStyle(vcTVectorFontStyles S) { return vcTVectorFontStyle(1u << S); }

enum TVectorGlyphCurveKind : uint8_t { ckLine, ckQSpline, ckCSpline };

struct TVectorGlyphCurve {
    TVectorGlyphCurveKind Kind = ckLine;
    std::vector<vcTVector2> Points;
    int32_t PointCount = 0;
};

struct TVectorGlyphContour {
    vcTVector2 Start{};
    std::vector<TVectorGlyphCurve> Curves;
    int32_t CurveCount = 0;
    std::vector<vcTVector2> Vertices;  // the flattened contour, closed (ends with Start)
    int32_t VertexCount = 0;
};

struct TVectorGlyph {
    int32_t Font = 0;
    double Quality = 0;
    int32_t Character = 0;
    std::vector<TVectorGlyphContour> Contours;
    int32_t ContourCount = 0;
    std::unique_ptr<vcTLineMesh> Mesh;  // the glyph as lines, owned by the cache
    double CellIncX = 0;
};

void vcSetVectorTextFont(const std::string& Name, vcTVectorFontStyle Style, int32_t Size);
void vcSetVectorTextQuality(double Quality);
void vcSetVectorTextHeight(double Height);
double vcVectorTextQuality();
// Meshes of Text (UTF-8) from the origin along +x, one glyph unit becoming
// the height (scale) in world units; owned by the caller, not finalized.
std::unique_ptr<vcTLineMesh> vcVectorTextMesh(std::string_view Text);
std::unique_ptr<vcTLineMesh> vcVectorTextMeshHeight(double Height, std::string_view Text);
// The formatted text; an empty mesh when the format does not fit the arguments.
std::unique_ptr<vcTLineMesh> vcVectorTextMeshF(double Height, std::string_view Format,
                                               std::span<const vialtro::TFormatArg> Args);
// The glyph of a character (a code point) in the current font and quality.
const TVectorGlyph* vcGetVectorGlyph(int32_t Character);
// The characters of a UTF-8 text: its UTF-16 code units, a surrogate pair
// taken as its code point.
std::vector<int32_t> vcVectorTextCharacters(std::string_view Text);
void vcInitVectorText();
void vcDoneVectorText();

// Flattens the quadratic piece P0, C, P1 into the generator path (P0 and the
// inner points, then P1) at the current quality.
void vcPathQuadratic(const vcTVector2& P0, const vcTVector2& C, const vcTVector2& P1);
// The same for the cubic piece P0, C1, C2, P1.
void vcPathCubic(const vcTVector2& P0, const vcTVector2& C1, const vcTVector2& C2, const vcTVector2& P1);

}  // namespace polyra
