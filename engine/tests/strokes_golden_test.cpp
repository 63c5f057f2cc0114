// A sheet of strokes drawn in software, compared exactly: every join and
// cap of the thick lines, dashed lines in the three styles, and vector text
// as lines.
#include "drawing_test_support.h"

#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/line_mesh.h"
#include "engine/styled_thick_line.h"
#include "engine/thick_line.h"
#include "engine/vector_text.h"

namespace polyra {
namespace {

using namespace testing;

class StrokesGolden : public TDrawingTest {
protected:
    void SetUp() override { Open(480, 330, 0xFF141A20u); }
};

TListOfVector2 Points(std::initializer_list<std::pair<double, double>> P, double DX, double DY)
{
    TListOfVector2 list;
    for (const auto& [x, y] : P)
        list.Add(x + DX, y + DY);
    return list;
}

TEST_F(StrokesGolden, JoinsCapsDashesAndVectorText)
{
    // Joins: a zigzag with a sharp and a wide turn and a 150-degree turn.
    const TThickLineJoinStyle joins[] = {jsNone, jsButt, jsMiter, jsBevel, jsRound};
    for (int j = 0; j < 5; ++j) {
        vcSetColor4f(0.9f, 0.5f + 0.1f * float(j), 0.2f, 1);
        DrawThickPolyline(9, false, joins[j], csButt,
                          Points({{0, 70}, {25, 10}, {50, 60}, {75, 30}, {85, 60}}, 10 + 94 * j, 0), false);
    }
    // Caps on short lines, one of them steep.
    const TThickLineCapStyle caps[] = {csButt, csAxisAligned, csTriangular, csSquare, csRound};
    for (int c = 0; c < 5; ++c) {
        vcSetColor4f(0.3f, 0.7f, 0.9f - 0.1f * float(c), 1);
        DrawThickSegment(12, caps[c], 20 + 94 * c, 100, 80 + 94 * c, 112, false);
        DrawThickSegment(8, caps[c], 30 + 94 * c, 150, 60 + 94 * c, 125, true);
    }
    // Dashes: continuous, adjusted and centred on an L, and a closed
    // rectangle whose dash crosses its first vertex.
    const TStyledThickLineStyle styles[] = {lsContinuous, lsAdjusted, lsAdjustedCentered};
    for (int s = 0; s < 3; ++s) {
        vcSetColor4f(0.5f + 0.2f * float(s), 0.9f, 0.4f, 1);
        DrawStyledThickPolyline(6, false, styles[s], StyledThickLinePattern({14, 6}), jsMiter, csRound,
                                Points({{0, 0}, {110, 0}, {110, 60}}, 20 + 125 * s, 175), false);
    }
    vcSetColor4f(0.95f, 0.95f, 0.6f, 1);
    DrawStyledThickPolyline(4, true, lsContinuous, StyledThickLinePattern({8, 4, 2, 4}), jsRound, csButt,
                            Points({{0, 0}, {70, 0}, {70, 50}, {0, 50}}, 395, 180), true);
    // Vector text (the default font at 32 points, half as large again), y up,
    // turned to the surface's y down.
    vcSetColor4f(1, 1, 1, 1);
    const auto text = vcVectorTextMeshHeight(1.5, "Vialtro 3D");
    for (int32_t i = 0; i < text->LineCount; ++i) {
        const vcTVector3 &a = text->Vertices[size_t(text->Lines[size_t(i)].V[0])],
                         &b = text->Vertices[size_t(text->Lines[size_t(i)].V[1])];
        vcLine(20 + a.X, 310 - a.Y, 20 + b.X, 310 - b.Y);
    }
    EXPECT_GT(text->LineCount, 50);
    EXPECT_TRUE(MatchesGolden(*Surface, "strokes_software"));
}

}  // namespace
}  // namespace polyra
