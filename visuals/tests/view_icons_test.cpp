/*
 * Checks the two icon tables against their design: that each entry is built, how large it is,
 * where it lies relative to its origin and how many lines it has. The fixture's guard builds the
 * tables before each test and frees them after it, so a test may free them itself. Since the
 * tables are global, the tests read them directly through the icon indices.
 */
#include "visuals/view_icons.h"

#include "engine/line_mesh.h"
#include "engine/mesh_generators.h"
#include "engine/triangle_mesh.h"
#include "visuals/gui2_icons.h"
#include "visuals/gui3_icons.h"

#include "view_panels_test_support.h"

#include <gtest/gtest.h>

#include <memory>

#include <cmath>

namespace vialtro {
namespace {

using namespace polyra;

// The tables built for each test and freed after it.
class ViewIcons : public ::testing::Test {
protected:
    // The guard also puts the engine's curve quality back when it goes, so a test leaves neither
    // tables nor setting behind.
    std::unique_ptr<testing::TViewIconsGuard> Icons = std::make_unique<testing::TViewIconsGuard>();
};

TEST_F(ViewIcons, BothTablesAreFullAndBuiltOnce)
{
    EXPECT_TRUE(ViewIconsInitialized());
    for (int32_t i = 0; i < Gui2IconCount; ++i) {
        ASSERT_TRUE(Gui2Icons[size_t(i)]) << i;
        EXPECT_GT(Gui2Icons[size_t(i)]->LineCount, 0) << i;
        EXPECT_EQ(Gui2Icons[size_t(i)]->Vertices.size(), size_t(Gui2Icons[size_t(i)]->VertexCount)) << "trimmed " << i;
    }
    for (int32_t i = 0; i < IconImageCount; ++i) {
        ASSERT_TRUE(Gui3Icons[size_t(i)].Outline) << i;
        EXPECT_GT(Gui3Icons[size_t(i)].Outline->LineCount, 0) << i;
        // Relies on the block arrows being the first indices, up to and including icArrowUp; an
        // icon inserted among them needs a fill too.
        EXPECT_EQ(bool(Gui3Icons[size_t(i)].Fill), i <= icArrowUp) << "only the block arrows are filled " << i;
    }
    const vcTLineMesh* close = Gui2Icons[giClose].get();
    InitializeViewIcons();
    // Code may hold pointers into the tables, as this test does, so another call must not rebuild
    // the meshes.
    EXPECT_EQ(Gui2Icons[giClose].get(), close) << "a second view keeps the tables";
    EXPECT_DOUBLE_EQ(vcMeshCurveQuality(), 0.1);
}

TEST_F(ViewIcons, FreeingEmptiesBothTables)
{
    FinalizeViewIcons();
    EXPECT_FALSE(ViewIconsInitialized());
    EXPECT_FALSE(Gui2Icons[giCube]);
    EXPECT_FALSE(Gui3Icons[icClose].Outline);
    EXPECT_FALSE(Gui3Icons[icArrowUp].Fill);
    // The guard's destructor makes one more call after this one, so freeing empty tables has to be
    // harmless.
    FinalizeViewIcons();  // nothing left to free
}

void ExpectSize(const vcTVector3& S, double W, double H, const char* Name)
{
    EXPECT_NEAR(S.X, W, 1e-9) << Name;
    EXPECT_NEAR(S.Y, H, 1e-9) << Name;
}

TEST_F(ViewIcons, GadgetArrowsAreThirtyTwoUnitsAlongAndTheBlockOnesTwentyFiveSixAcross)
{
    ExpectSize(Gui3Icons[icArrowUp].Size, 32, 25.6, "up");
    ExpectSize(Gui3Icons[icArrowDown].Size, 32, 25.6, "down");
    ExpectSize(Gui3Icons[icArrowLeft].Size, 25.6, 32, "left");
    ExpectSize(Gui3Icons[icArrowRight].Size, 25.6, 32, "right");
    // Needs the thin arrows to have consecutive indices from left to up.
    for (int32_t i = icArrowLeftThin; i <= icArrowUpThin; ++i)
        ExpectSize(Gui3Icons[size_t(i)].Size, 32, 32, "thin");
    // The fill covers the outline: 7 corners make 5 triangles.
    const vcTTriangleMesh& fill = *Gui3Icons[icArrowUp].Fill;
    EXPECT_EQ(fill.FaceCount, 5);
    double area = 0;
    for (int32_t f = 0; f < fill.FaceCount; ++f) {
        const auto& v = fill.Faces[size_t(f)].V;
        const vcTVector3 &a = fill.Vertices[size_t(v[0])], &b = fill.Vertices[size_t(v[1])],
                         &c = fill.Vertices[size_t(v[2])];
        // Half the cross product of two sides is a triangle's area; the absolute value makes the
        // winding irrelevant. If triangles overlapped or left a gap, the sum would miss the
        // outline's area.
        area += std::fabs((b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y)) / 2;
    }
    // A 6 x 3 stem and a 10 x 5 head, scaled 3.2 in both directions.
    EXPECT_NEAR(area, (18 + 25) * 3.2 * 3.2, 1e-6);
}

TEST_F(ViewIcons, TheLetterIconKeepsItsGlyphSize)
{
    // Without a vector font the outline has no vertices, and there is no size to check.
    const TIconImageMesh& alpha = Gui3Icons[icAlpha];
    if (alpha.Outline->VertexCount == 0)
        GTEST_SKIP() << "no vector font on this machine";
    // A capital of a 32-unit font at height 1, not scaled by 3.2.
    EXPECT_GT(alpha.Size.Y, 15);
    EXPECT_LT(alpha.Size.Y, 32);
    // Moved by half its extent, the glyph's side bearing kept.
    EXPECT_GE(alpha.Outline->BoundingBox.P1.X + alpha.Size.X / 2, 0);
    // Adding half the width undoes the centring: a glyph from 1 to 21 is moved to -9..11, and -9 +
    // 10 gives back its bearing of 1.
    EXPECT_LT(alpha.Outline->BoundingBox.P1.X + alpha.Size.X / 2, 4);
}

TEST_F(ViewIcons, PanelIconsHaveTheirDesignSizes)
{
    struct TCase {
        int32_t Index;
        double W, H;
    };
    for (const TCase& c : {TCase{giTriangleUp, 6, 6}, TCase{giTriangleDown, 6, 6}, TCase{giClose, 6, 6},
                           TCase{giPlus, 16, 16}, TCase{giArrowDown, 16, 12.8}, TCase{giArrowLeft, 9.6, 12},
                           TCase{giTriangleOnTrapezoid, 22.4, 22.4}, TCase{giNoShading, 16, 16}}) {
        const vcTLineMesh& m = *Gui2Icons[size_t(c.Index)];
        EXPECT_NEAR(m.Size.X, c.W, 1e-9) << c.Index;
        EXPECT_NEAR(m.Size.Y, c.H, 1e-9) << c.Index;
    }
    // The triangles point up and down on the screen (y downwards).
    auto tipY = [](const vcTLineMesh& M) {
        // The tip is the vertex on the centre line. Should there be none, the 0 returned here
        // fails both checks below.
        double y = 0;
        for (int32_t i = 0; i < M.VertexCount; ++i)
            if (std::fabs(M.Vertices[size_t(i)].X) < 1e-9)
                y = M.Vertices[size_t(i)].Y;
        return y;
    };
    EXPECT_LT(tipY(*Gui2Icons[giTriangleUp]), 0);
    EXPECT_GT(tipY(*Gui2Icons[giTriangleDown]), 0);
}

TEST_F(ViewIcons, NumeralsAreNotCentredAndReachLeftOfTheirPosition)
{
    const vcTLineMesh& two = *Gui2Icons[giNumeral2];
    // The numeral ends at X = 0 and starts at Y = 0, so it is drawn to the left of and below the
    // position it is placed at.
    EXPECT_NEAR(two.BoundingBox.P1.X, -3.2, 1e-9);
    EXPECT_NEAR(two.BoundingBox.P2.X, 0, 1e-9);
    EXPECT_NEAR(two.BoundingBox.P1.Y, 0, 1e-9);
    EXPECT_NEAR(two.BoundingBox.P2.Y, 8, 1e-9);
    const vcTLineMesh& one = *Gui2Icons[giNumeral1];
    EXPECT_NEAR(one.BoundingBox.P2.X, 0, 1e-9);
    EXPECT_EQ(one.LineCount, 1);
    EXPECT_EQ(Gui2Icons[giNumeral4]->LineCount, 3);
    EXPECT_NEAR(Gui2Icons[giNumeral4]->BoundingBox.P1.X, -9.6, 1e-9);
}

TEST_F(ViewIcons, TheTwoSmallCirclesAreSeparateMeshes)
{
    const vcTLineMesh& point = *Gui2Icons[giPoint];
    const vcTLineMesh& attach = *Gui2Icons[giSmallCircle];
    // Equal shapes are not enough: the two entries must be different objects, so that changing one
    // leaves the other alone.
    EXPECT_NE(&point, &attach);
    EXPECT_EQ(point.VertexCount, attach.VertexCount);
    // A circle made of straight segments can fall slightly short of its diameter, hence the wider
    // tolerance than for the other icons.
    EXPECT_NEAR(point.Size.X, 6, 0.01);
    EXPECT_NEAR(Gui2Icons[giBoundary]->Size.X, 16, 0.01);
}

TEST_F(ViewIcons, TheGridIconIsAPerspectiveOfFortyLines)
{
    const vcTLineMesh& grid = *Gui2Icons[giGrid];
    // Five by five points: five rows and five columns of four segments each make 2 * 5 * 4 = 40
    // lines.
    EXPECT_EQ(grid.VertexCount, 25);
    EXPECT_EQ(grid.LineCount, 40);
    EXPECT_EQ(Gui2Icons[giSurface]->LineCount, 144);
    // Opposite box edges cancel out only when the icon is centred after the perspective has been
    // applied.
    EXPECT_NEAR(grid.BoundingBox.P1.X + grid.BoundingBox.P2.X, 0, 1e-9);
    EXPECT_NEAR(grid.BoundingBox.P1.Y + grid.BoundingBox.P2.Y, 0, 1e-9);
    EXPECT_EQ(Gui2Icons[giCube]->LineCount, 12);
}

}  // namespace
}  // namespace vialtro
