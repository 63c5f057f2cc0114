#include "engine/generator_path.h"
#include "engine/vector_font_outlines.h"
#include "engine/vector_text.h"
#include "engine/vectors.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace polyra;

namespace {

class VectorText : public ::testing::Test {
protected:
    void SetUp() override
    {
        vcDoneVectorText();
        vcInitVectorText();
    }
    void TearDown() override { vcDoneVectorText(); }
};

int32_t ContourVertices(const TVectorGlyph& G)
{
    int32_t n = 0;
    for (const TVectorGlyphContour& c : G.Contours)
        n += c.VertexCount;
    return n;
}

}  // namespace

TEST_F(VectorText, SpacesGiveAnEmptyMeshButTheirAdvancesAdd)
{
    const TVectorGlyph* space = vcGetVectorGlyph(' ');
    EXPECT_EQ(space->ContourCount, 0);
    EXPECT_GT(space->CellIncX, 0);
    const auto mesh = vcVectorTextMeshHeight(1, "  ");
    EXPECT_EQ(mesh->VertexCount, 0);
    EXPECT_DOUBLE_EQ(VectorTextWidth(1, "  "), 2 * space->CellIncX);
    // The x after two spaces: a letter there starts at twice the advance.
    const auto a = vcVectorTextMeshHeight(1, "I");
    const auto b = vcVectorTextMeshHeight(1, "  I");
    EXPECT_NEAR(b->BoundingBox.P1.X - a->BoundingBox.P1.X, 2 * space->CellIncX, 1e-9);
}

TEST_F(VectorText, StraightLetterHasOnlyLinesAndClosedContours)
{
    const TVectorGlyph* g = vcGetVectorGlyph('I');
    ASSERT_GE(g->ContourCount, 1);
    for (const TVectorGlyphContour& c : g->Contours) {
        for (const TVectorGlyphCurve& k : c.Curves)
            EXPECT_EQ(k.Kind, ckLine);
        ASSERT_GE(c.VertexCount, 4);
        EXPECT_EQ(c.Vertices.back().X, c.Start.X);
        EXPECT_EQ(c.Vertices.back().Y, c.Start.Y);
        // The closing point is not doubled by the outline's own closing line.
        EXPECT_FALSE(vcVector2Same(c.Vertices[size_t(c.VertexCount - 2)], c.Start, 0));
    }
    // The mesh: every vertex but the closing one, a closed loop of lines.
    EXPECT_EQ(g->Mesh->VertexCount, ContourVertices(*g) - g->ContourCount);
    EXPECT_EQ(g->Mesh->LineCount, g->Mesh->VertexCount);
    // 32 points at 96 dpi: a capital is some 30 pixels high.
    double lo = 1e9, hi = -1e9;
    for (int32_t k = 0; k < g->Mesh->VertexCount; ++k) {
        lo = std::min(lo, g->Mesh->Vertices[size_t(k)].Y);
        hi = std::max(hi, g->Mesh->Vertices[size_t(k)].Y);
    }
    EXPECT_NEAR(lo, 0, 0.5);  // on the baseline, y up
    EXPECT_GT(hi - lo, 20);
    EXPECT_LT(hi - lo, 43);
}

TEST_F(VectorText, CoarserQualityGivesFewerVertices)
{
    const int32_t fine = ContourVertices(*vcGetVectorGlyph('O'));
    vcSetVectorTextQuality(10);
    const TVectorGlyph* coarse = vcGetVectorGlyph('O');
    EXPECT_EQ(coarse->Quality, 10);
    EXPECT_LT(ContourVertices(*coarse), fine);
    bool splines = false;
    for (const TVectorGlyphContour& c : coarse->Contours)
        for (const TVectorGlyphCurve& k : c.Curves)
            splines |= k.Kind == ckQSpline;
    EXPECT_TRUE(splines);
}

TEST_F(VectorText, FontsAreSharedAcrossLetterCaseAndUnderlineDrawsTheSame)
{
    const TVectorGlyph* plain = vcGetVectorGlyph('B');
    const int32_t font = plain->Font;
    const int32_t vertices = ContourVertices(*plain);
    vcSetVectorTextFont("arial", 0, 32);
    EXPECT_EQ(vcGetVectorGlyph('B')->Font, font);
    vcSetVectorTextFont("Arial", vcVectorFontStyle(vfsUnderlined), 32);
    const TVectorGlyph* underlined = vcGetVectorGlyph('B');
    EXPECT_NE(underlined->Font, font);
    EXPECT_EQ(ContourVertices(*underlined), vertices);
}

TEST_F(VectorText, TextMeshScalesAndAdvances)
{
    const double advanceA = vcGetVectorGlyph('A')->CellIncX;
    const auto b = vcVectorTextMeshHeight(0.5, "B");
    const auto ab = vcVectorTextMeshHeight(0.5, "AB");
    const int32_t first = ab->VertexCount - b->VertexCount;
    ASSERT_GT(first, 0);
    EXPECT_NEAR(ab->Vertices[size_t(first)].X, b->Vertices[0].X + 0.5 * advanceA, 1e-9);
    // Height 0 (the start-up setting) collapses the text to the origin.
    const auto none = vcVectorTextMesh("B");
    EXPECT_EQ(none->Size.X, 0);
    vcSetVectorTextHeight(2);
    EXPECT_NEAR(vcVectorTextMesh("B")->Size.X, 4 * b->Size.X, 1e-9);
    const vialtro::TFormatArg args[] = {42};
    EXPECT_EQ(vcVectorTextMeshF(1, "%d", args)->VertexCount, vcVectorTextMeshHeight(1, "42")->VertexCount);
    EXPECT_EQ(vcVectorTextMeshF(1, "%s", args)->VertexCount, 0);
}

TEST_F(VectorText, GlyphContoursArePlaced)
{
    std::vector<TListOfVector2> contours(3);
    const TVectorGlyph* g = VectorGlyphContours('O', contours);
    ASSERT_EQ(int32_t(contours.size()), g->ContourCount);
    ASSERT_EQ(contours[0].Count(), g->Contours[0].VertexCount);
    const vcTVector2 p = g->Contours[0].Vertices[1];
    PlaceContours(100, 50, 2, 10, contours);
    EXPECT_EQ(contours[0][1].X, 110 + 2 * p.X);
    EXPECT_EQ(contours[0][1].Y, 50 + 2 * p.Y);
}

TEST_F(VectorText, QuadraticFlatteningByArea)
{
    vcSetVectorTextQuality(1);
    vcPathQuadratic(vcVector2(0, 0), vcVector2(1, 0.1), vcVector2(2, 0));  // twice the area 0.2
    EXPECT_EQ(vcPathCount, 2);
    vcPathQuadratic(vcVector2(0, 0), vcVector2(10, 10), vcVector2(20, 0));
    EXPECT_GT(vcPathCount, 4);
    EXPECT_EQ(vcPathPoints[size_t(vcPathCount - 1)].X, 20);
    // Quality 0 splits finely but ends; a negative quality is taken as 0.
    vcSetVectorTextQuality(-1);
    vcPathQuadratic(vcVector2(0, 0), vcVector2(10, 10), vcVector2(20, 0));
    EXPECT_GT(vcPathCount, 1000);
}

TEST_F(VectorText, CubicPiecesAreFlattenedNotDropped)
{
    vcSetVectorTextQuality(1);
    vcPathCubic(vcVector2(0, 0), vcVector2(0, 10), vcVector2(20, 10), vcVector2(20, 0));
    EXPECT_GT(vcPathCount, 4);
    EXPECT_EQ(vcPathPoints[0].X, 0);
    EXPECT_EQ(vcPathPoints[size_t(vcPathCount - 1)].X, 20);
    for (int32_t k = 0; k < vcPathCount; ++k)
        EXPECT_LE(vcPathPoints[size_t(k)].Y, 7.5 + 1e-9);  // within the hull, the top at 7.5
}

// A family installed only in its regular face: bold and italic asked of it
// are made from the regular outlines instead of coming out plain.
TEST_F(VectorText, BoldAndItalicOfARegularOnlyFamilyAreSynthesised)
{
    const char* family = "DejaVu Math TeX Gyre";
    // Width of the outline, and how far the middle of its top tenth lies
    // right of the middle of its bottom tenth.
    const auto box = [](const TVectorGlyph& G) {
        double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
        for (const TVectorGlyphContour& c : G.Contours)
            for (const vcTVector2& v : c.Vertices) {
                minX = std::min(minX, v.X);
                maxX = std::max(maxX, v.X);
                minY = std::min(minY, v.Y);
                maxY = std::max(maxY, v.Y);
            }
        const double band = (maxY - minY) / 10;
        double top = 0, bottom = 0;
        int topCount = 0, bottomCount = 0;
        for (const TVectorGlyphContour& c : G.Contours)
            for (const vcTVector2& v : c.Vertices) {
                if (v.Y >= maxY - band) {
                    top += v.X;
                    ++topCount;
                }
                if (v.Y <= minY + band) {
                    bottom += v.X;
                    ++bottomCount;
                }
            }
        struct {
            double Width, Lean, Height;
        } r{maxX - minX, top / std::max(topCount, 1) - bottom / std::max(bottomCount, 1), maxY - minY};
        return r;
    };
    vcSetVectorTextFont(family, 0, 32);
    const TVectorGlyph* plain = vcGetVectorGlyph('I');
    ASSERT_GT(plain->ContourCount, 0);
    const auto plainBox = box(*plain);
    const double plainAdvance = plain->CellIncX;

    vcSetVectorTextFont(family, vcVectorFontStyle(vfsBold), 32);
    const TVectorGlyph* bold = vcGetVectorGlyph('I');
    EXPECT_GT(box(*bold).Width, plainBox.Width + 0.5);
    EXPECT_GT(bold->CellIncX, plainAdvance);

    vcSetVectorTextFont(family, vcVectorFontStyle(vfsItalics), 32);
    const TVectorGlyph* italic = vcGetVectorGlyph('I');
    // The upright stem leans to the right: its top lies right of its foot.
    EXPECT_GT(box(*italic).Lean, plainBox.Lean + 0.1 * plainBox.Height);
}
