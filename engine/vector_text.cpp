/*
 * Turns characters into cached outline glyphs and joins their line meshes into text. A request
 * goes through vcGetVectorGlyph, which looks up font, quality and character in the one module
 * state; on a miss MakeGlyph loads the outline, gathers its curves through the decomposition
 * callbacks, flattens them and builds a mesh. Flattening runs through the shared generator path,
 * so the points of one piece must be copied out before the next piece starts. The text height only
 * scales finished glyphs and takes no part in the cache.
 */
#include "engine/vector_text.h"

#include "core/case_fold.h"
#include "core/codepage.h"
#include "engine/font_manager.h"
#include "engine/generator_path.h"
#include "engine/matrices.h"
#include "engine/vectors.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <bit>
#include <cstring>
#include <unordered_map>

namespace polyra {

namespace {

constexpr int32_t PixelsPerInch = 96;
// The deepest split of one curve piece: far below a pixel for any glyph,
// and a bound on the work for a tolerance that is never met.
constexpr int MaxSplitDepth = 24;

// One requested name, style and size. Its position in Fonts is the font number used in glyph keys,
// so entries keep their place until vcDoneVectorText.
struct TVectorFont {
    std::string Name;
    vcTVectorFontStyle Style = 0;
    int32_t Size = 0;
    // Null when no face could be opened; the entry stays and its glyphs come out empty.
    FT_Face Handle = nullptr;
    // The face fontconfig found lacks the asked weight or slant: its
    // outlines are emboldened or slanted here, as a font mapper would.
    bool SyntheticBold = false;
    bool SyntheticItalic = false;
};

// Quality is held as the bits of the double, so that equality and hash agree on what the same
// quality is.
struct TGlyphKey {
    int32_t Font;
    uint64_t Quality;
    int32_t Character;
    bool operator==(const TGlyphKey&) const = default;
};

struct TGlyphKeyHash {
    size_t operator()(const TGlyphKey& K) const
    {
        // The casts through uint32_t stop a negative character from spreading its sign bits over
        // the font's upper half.
        uint64_t h = (uint64_t(uint32_t(K.Font)) << 32 | uint32_t(K.Character)) * 0x9E3779B97F4A7C15ull;
        return size_t(h ^ (K.Quality + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2)));
    }
};

// CurrentFont indexes Fonts, and GlyphIndex maps a key to a position in Glyphs. Glyphs is only
// appended to until everything is cleared, which keeps those positions right; the unique_ptr
// elements keep glyph addresses fixed while the vector grows.
struct TVectorTextState {
    FT_Library Library = nullptr;
    std::vector<TVectorFont> Fonts;
    std::vector<std::unique_ptr<TVectorGlyph>> Glyphs;
    std::unordered_map<TGlyphKey, size_t, TGlyphKeyHash> GlyphIndex;
    int32_t CurrentFont = -1;
    double Quality = 1;
    double Height = 0;
};

TVectorTextState& State()
{
    static TVectorTextState state;
    return state;
}

// MulDiv: A * B / C rounded half away from zero.
int32_t MulDiv(int32_t A, int32_t B, int32_t C)
{
    // The product is taken in 64 bits, as two int32_t factors can exceed 32.
    const int64_t p = int64_t(A) * B;
    // Half of C is added away from zero before the truncating division. A 32-point font gives 32 *
    // 96 = 3072, plus 36 is 3108, and / 72 yields 43 pixels. This holds for a positive C.
    return static_cast<int32_t>((p >= 0 ? p + C / 2 : p - C / 2) / C);
}

// The first TrueType face that fontconfig ranks for the family and style.
FT_Face OpenTrueTypeFace(FT_Library Library, const std::string& Name, vcTVectorFontStyle Style, int32_t Size)
{
    FcConfig* config = vcEngineFontconfig();
    if (!Library || Size <= 0 || !config)
        return nullptr;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(Name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT,
                        (Style & vcVectorFontStyle(vfsBold)) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT,
                        (Style & vcVectorFontStyle(vfsItalics)) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontSort expects a pattern that has been through both substitutions: the configured rules
    // first, then defaults for what is still unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFalse leaves the list untrimmed, so candidates that add no new characters still remain to
    // be tried.
    FcFontSet* set = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    FT_Face face = nullptr;
    // Takes candidates in rank order until one opens at the wanted size; face stays null when none
    // does. The strings read here belong to the set, which is therefore destroyed only after the
    // loop.
    for (int i = 0; set && i < set->nfont && !face; ++i) {
        FcChar8* format = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(set->fonts[i], FC_FONTFORMAT, 0, &format) != FcResultMatch ||
            std::strcmp(reinterpret_cast<const char*>(format), "TrueType") != 0 ||
            FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
            continue;
        FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
        if (FT_New_Face(Library, reinterpret_cast<const char*>(file), index, &face) != 0) {
            face = nullptr;
            continue;
        }
        // A face that opened but cannot be used is released here, and the null lets the loop go on
        // to the next candidate.
        if (!FT_IS_SCALABLE(face) ||
            FT_Set_Pixel_Sizes(face, 0, FT_UInt(MulDiv(Size, PixelsPerInch, 72))) != 0) {
            FT_Done_Face(face);
            face = nullptr;
        }
    }
    if (set)
        FcFontSetDestroy(set);
    return face;
}

// A quality of 0 or below becomes a tiny positive area, so curves are split very finely while
// straight pieces still stop at once.
double Tolerance() { return State().Quality > 0 ? State().Quality : 1e-12; }

vcTVector2 Mid(const vcTVector2& A, const vcTVector2& B) { return vcVector2((A.X + B.X) / 2, (A.Y + B.Y) / 2); }

// The absolute cross product of P1 - P0 and C - P0. For P0 (0, 0), C (4, 4), P1 (8, 0) it is 32;
// it is 0 when the three points lie on one line.
double TwiceArea(const vcTVector2& P0, const vcTVector2& C, const vcTVector2& P1)
{
    return std::abs((P1.X - P0.X) * (C.Y - P0.Y) - (C.X - P0.X) * (P1.Y - P0.Y));
}

// Halves the piece at its middle until it is flat enough, adding only the start of each final
// piece: the next piece supplies the joint, and vcPathQuadratic adds the very end. Each split
// divides the doubled area by 8, so 32 at tolerance 1 goes to 4, then 0.5, giving four pieces and
// five points in all.
void QuadraticStep(const vcTVector2& P0, const vcTVector2& C, const vcTVector2& P1, double Tol, int Depth)
{
    if (Depth >= MaxSplitDepth || TwiceArea(P0, C, P1) <= Tol) {
        vcPathAdd(P0.X, P0.Y);
        return;
    }
    const vcTVector2 a = Mid(P0, C), b = Mid(C, P1), m = Mid(a, b);
    QuadraticStep(P0, a, m, Tol, Depth + 1);
    QuadraticStep(m, b, P1, Tol, Depth + 1);
}

void CubicStep(const vcTVector2& P0, const vcTVector2& C1, const vcTVector2& C2, const vcTVector2& P1, double Tol,
               int Depth)
{
    // Both control points are tested, since either one can lie far from the chord while the other
    // is on it.
    if (Depth >= MaxSplitDepth || (TwiceArea(P0, C1, P1) <= Tol && TwiceArea(P0, C2, P1) <= Tol)) {
        vcPathAdd(P0.X, P0.Y);
        return;
    }
    // Repeated midpoints give the control points of both halves; m lies on the curve and is shared
    // by them.
    const vcTVector2 a = Mid(P0, C1), b = Mid(C1, C2), c = Mid(C2, P1);
    const vcTVector2 ab = Mid(a, b), bc = Mid(b, c), m = Mid(ab, bc);
    CubicStep(P0, a, ab, m, Tol, Depth + 1);
    CubicStep(m, bc, c, P1, Tol, Depth + 1);
}

// ---- outline decomposition ----

vcTVector2 FromOutline(const FT_Vector* V) { return vcVector2(double(V->x) / 64, double(V->y) / 64); }

// Needs an open contour in G. The reference returned is good only until another curve is added to
// that contour.
TVectorGlyphCurve& NewCurve(TVectorGlyph& G, TVectorGlyphCurveKind Kind)
{
    TVectorGlyphContour& c = G.Contours.back();
    c.Curves.emplace_back().Kind = Kind;
    c.CurveCount = int32_t(c.Curves.size());
    return c.Curves.back();
}

void AddPoint(TVectorGlyphCurve& C, const vcTVector2& P)
{
    C.Points.push_back(P);
    C.PointCount = int32_t(C.Points.size());
}

int MoveTo(const FT_Vector* To, void* User)
{
    auto& g = *static_cast<TVectorGlyph*>(User);
    g.Contours.emplace_back().Start = FromOutline(To);
    g.ContourCount = int32_t(g.Contours.size());
    return 0;
}

int LineTo(const FT_Vector* To, void* User)
{
    auto& g = *static_cast<TVectorGlyph*>(User);
    // A non-zero result makes FT_Outline_Decompose stop, and MakeGlyph then drops the contours
    // gathered so far.
    if (g.Contours.empty())
        return 1;
    auto& curves = g.Contours.back().Curves;
    // Consecutive lines share one ckLine curve, whereas ConicTo and CubicTo start a new curve for
    // each piece.
    TVectorGlyphCurve& c = !curves.empty() && curves.back().Kind == ckLine ? curves.back() : NewCurve(g, ckLine);
    AddPoint(c, FromOutline(To));
    return 0;
}

int ConicTo(const FT_Vector* Control, const FT_Vector* To, void* User)
{
    auto& g = *static_cast<TVectorGlyph*>(User);
    if (g.Contours.empty())
        return 1;
    TVectorGlyphCurve& c = NewCurve(g, ckQSpline);
    AddPoint(c, FromOutline(Control));
    AddPoint(c, FromOutline(To));
    return 0;
}

int CubicTo(const FT_Vector* Control1, const FT_Vector* Control2, const FT_Vector* To, void* User)
{
    auto& g = *static_cast<TVectorGlyph*>(User);
    if (g.Contours.empty())
        return 1;
    TVectorGlyphCurve& c = NewCurve(g, ckCSpline);
    AddPoint(c, FromOutline(Control1));
    AddPoint(c, FromOutline(Control2));
    AddPoint(c, FromOutline(To));
    return 0;
}

void AppendVertex(TVectorGlyphContour& C, const vcTVector2& P)
{
    C.Vertices.push_back(P);
    C.VertexCount = int32_t(C.Vertices.size());
}

// Copies the generator path out before the next flattening clears it. The path begins with the
// piece's own start, which is already the last vertex, so joints before curved pieces appear twice
// in Vertices.
void AppendPath(TVectorGlyphContour& C)
{
    for (int32_t k = 0; k < vcPathCount; ++k)
        AppendVertex(C, vcPathPoints[size_t(k)]);
}

void Flatten(TVectorGlyphContour& C)
{
    // Outlines close implicitly: a last straight point on the start is the
    // closing line itself.
    if (!C.Curves.empty() && C.Curves.back().Kind == ckLine) {
        TVectorGlyphCurve& last = C.Curves.back();
        // Exact comparison works because both points are converted from the same integer
        // coordinates.
        if (!last.Points.empty() && last.Points.back().X == C.Start.X && last.Points.back().Y == C.Start.Y) {
            last.Points.pop_back();
            last.PointCount = int32_t(last.Points.size());
            if (last.Points.empty()) {
                C.Curves.pop_back();
                C.CurveCount = int32_t(C.Curves.size());
            }
        }
    }
    // Must come first: the curve cases below take the last vertex as the start of their piece.
    AppendVertex(C, C.Start);
    for (const TVectorGlyphCurve& curve : C.Curves) {
        const auto& q = curve.Points;
        const size_t n = q.size();
        switch (curve.Kind) {
        case ckLine:
            for (const vcTVector2& p : q)
                AppendVertex(C, p);
            break;
        case ckQSpline:
            // Curves from ConicTo hold a control point and an end, so this runs once with end
            // q[1]. In a longer run of control points each inner piece would end midway between
            // two neighbours.
            for (size_t k = 0; k + 1 < n; ++k) {
                const vcTVector2 current = C.Vertices.back();
                const vcTVector2 end = k + 2 == n ? q[n - 1] : Mid(q[k], q[k + 1]);
                vcPathQuadratic(current, q[k], end);
                AppendPath(C);
            }
            break;
        case ckCSpline:
            for (size_t k = 0; k + 2 < n; k += 3) {
                const vcTVector2 current = C.Vertices.back();
                vcPathCubic(current, q[k], q[k + 1], q[k + 2]);
                AppendPath(C);
            }
            break;
        }
    }
    AppendVertex(C, C.Start);
}

// Returns a glyph with a mesh in every case; on failure both contours and mesh are empty. An
// advance already read is kept, so a glyph without an outline still moves the text on.
std::unique_ptr<TVectorGlyph> MakeGlyph(int32_t Font, double Quality, int32_t Character)
{
    auto g = std::make_unique<TVectorGlyph>();
    g->Font = Font;
    g->Quality = Quality;
    g->Character = Character;
    g->Mesh = std::make_unique<vcTLineMesh>();
    FT_Face face = Font >= 0 ? State().Fonts[size_t(Font)].Handle : nullptr;
    if (!face || Character < 0)
        return g;
    // A character the face lacks gives index 0, the face's missing-glyph shape, which is loaded
    // like any other.
    const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(Character));
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return g;
    const TVectorFont& font = State().Fonts[size_t(Font)];
    if (font.SyntheticItalic)
        FT_GlyphSlot_Oblique(face->glyph);
    if (font.SyntheticBold)
        FT_GlyphSlot_Embolden(face->glyph);
    // Read after emboldening, which can widen the advance.
    g->CellIncX = double(face->glyph->advance.x) / 64;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return g;
    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    if (FT_Outline_Decompose(&face->glyph->outline, &funcs, g.get()) != 0) {
        g->Contours.clear();
        g->ContourCount = 0;
        return g;
    }
    vcTLineMesh& mesh = *g->Mesh;
    for (TVectorGlyphContour& c : g->Contours) {
        Flatten(c);
        // Every flattened point but the closing one, joined in order, and
        // a last line back to the first.
        const int32_t first = mesh.VertexCount;
        mesh.AddVertex(c.Start.X, c.Start.Y, 0);
        // The closing vertex is left out. Vertices S, A, B, S add S, A, B to the mesh, with lines
        // S-A and A-B from this loop and B-S after it.
        for (int32_t k = 1; k + 1 < c.VertexCount; ++k) {
            mesh.AddVertex(c.Vertices[size_t(k)].X, c.Vertices[size_t(k)].Y, 0);
            mesh.AddLine(-2, -1);
        }
        mesh.AddLine(-1, first);
    }
    return g;
}

// Each glyph is scaled and shifted by the advances before it. With Scale 0.5 and advances 20 and
// 10, the third glyph starts at x = 15.
std::unique_ptr<vcTLineMesh> TextMesh(double Scale, std::string_view Text)
{
    auto mesh = std::make_unique<vcTLineMesh>();
    vcTMatrix4 m = vcMatrix4Scaling(Scale, Scale, Scale);
    double advance = 0;
    for (const int32_t c : vcVectorTextCharacters(Text)) {
        const TVectorGlyph* g = vcGetVectorGlyph(c);
        // A blank such as a space has nothing to merge but still adds its advance below.
        if (g->Mesh->VertexCount > 0)
            mesh->MergeWith(*g->Mesh, m);
        advance += g->CellIncX;
        // Set after the merge, so that it applies to the next glyph and the first one stays at the
        // origin.
        m[0][3] = Scale * advance;
    }
    mesh->CalculateBoundingBox();
    return mesh;
}

}  // namespace

std::vector<int32_t> vcVectorTextCharacters(std::string_view Text)
{
    std::vector<int32_t> result;
    const std::u16string units = vialtro::Utf8ToUtf16(Text);
    for (size_t i = 0; i < units.size(); ++i) {
        int32_t c = units[i];
        // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, and ++i consumes its second
        // unit. An unpaired surrogate is passed on as its own value.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        result.push_back(c);
    }
    return result;
}

void vcPathQuadratic(const vcTVector2& P0, const vcTVector2& C, const vcTVector2& P1)
{
    // The path is shared, so the result of an earlier flattening is lost here.
    vcPathClear();
    QuadraticStep(P0, C, P1, Tolerance(), 0);
    vcPathAdd(P1.X, P1.Y);
}

void vcPathCubic(const vcTVector2& P0, const vcTVector2& C1, const vcTVector2& C2, const vcTVector2& P1)
{
    vcPathClear();
    CubicStep(P0, C1, C2, P1, Tolerance(), 0);
    vcPathAdd(P1.X, P1.Y);
}

void vcSetVectorTextFont(const std::string& Name, vcTVectorFontStyle Style, int32_t Size)
{
    TVectorTextState& s = State();
    // Names match without regard to case, but Style is compared whole, so an underlined font gets
    // an entry and face of its own.
    for (size_t i = 0; i < s.Fonts.size(); ++i)
        if (vialtro::SameTextIgnoringCase(s.Fonts[i].Name, Name) && s.Fonts[i].Style == Style &&
            s.Fonts[i].Size == Size) {
            s.CurrentFont = int32_t(i);
            return;
        }
    if (!s.Library && FT_Init_FreeType(&s.Library) != 0)
        s.Library = nullptr;
    if (s.Fonts.size() == s.Fonts.capacity())
        s.Fonts.reserve(s.Fonts.size() + 256);
    // Underlining has no effect on outlines: the face is the one without it.
    TVectorFont& font = s.Fonts.emplace_back();
    font.Name = Name;
    font.Style = Style;
    font.Size = Size;
    // A failed search is stored like a success, so asking for the same font again does not repeat
    // it.
    font.Handle = OpenTrueTypeFace(s.Library, Name, vcTVectorFontStyle(Style & ~vcVectorFontStyle(vfsUnderlined)), Size);
    if (font.Handle) {
        font.SyntheticBold = (Style & vcVectorFontStyle(vfsBold)) && !(font.Handle->style_flags & FT_STYLE_FLAG_BOLD);
        font.SyntheticItalic =
            (Style & vcVectorFontStyle(vfsItalics)) && !(font.Handle->style_flags & FT_STYLE_FLAG_ITALIC);
    }
    s.CurrentFont = int32_t(s.Fonts.size() - 1);
}

// Glyphs made at another quality stay cached under their own keys, and pointers to them remain
// valid.
void vcSetVectorTextQuality(double Quality) { State().Quality = Quality; }
void vcSetVectorTextHeight(double Height) { State().Height = Height; }
double vcVectorTextQuality() { return State().Quality; }

const TVectorGlyph* vcGetVectorGlyph(int32_t Character)
{
    TVectorTextState& s = State();
    // Comes before the key is built because it sets both the current font and the quality; a
    // quality set while no font was chosen is replaced by 1.
    if (s.CurrentFont < 0)
        vcInitVectorText();
    // Adding 0.0 turns -0.0 into +0.0, so both zeros share one key.
    const TGlyphKey key{s.CurrentFont, std::bit_cast<uint64_t>(s.Quality + 0.0), Character};
    if (const auto it = s.GlyphIndex.find(key); it != s.GlyphIndex.end())
        return s.Glyphs[it->second].get();
    s.Glyphs.push_back(MakeGlyph(s.CurrentFont, s.Quality, Character));
    s.GlyphIndex.emplace(key, s.Glyphs.size() - 1);
    return s.Glyphs.back().get();
}

std::unique_ptr<vcTLineMesh> vcVectorTextMesh(std::string_view Text) { return TextMesh(State().Height, Text); }

std::unique_ptr<vcTLineMesh> vcVectorTextMeshHeight(double Height, std::string_view Text)
{
    return TextMesh(Height, Text);
}

std::unique_ptr<vcTLineMesh> vcVectorTextMeshF(double Height, std::string_view Format,
                                               std::span<const vialtro::TFormatArg> Args)
{
    const std::optional<std::string> text = vialtro::FormatText(Format, Args);
    if (!text)
        return std::make_unique<vcTLineMesh>();
    return TextMesh(Height, *text);
}

void vcInitVectorText()
{
    vcSetVectorTextFont("Arial", 0, 32);
    vcSetVectorTextQuality(1);
}

void vcDoneVectorText()
{
    TVectorTextState& s = State();
    s.Glyphs.clear();
    s.GlyphIndex.clear();
    // Faces go before the library, since FT_Done_FreeType destroys the faces it still owns and
    // their handles would then dangle.
    for (TVectorFont& f : s.Fonts)
        if (f.Handle)
            FT_Done_Face(f.Handle);
    s.Fonts.clear();
    // Makes the next glyph request choose the default font again.
    s.CurrentFont = -1;
    if (s.Library) {
        FT_Done_FreeType(s.Library);
        s.Library = nullptr;
    }
}

}  // namespace polyra
