/*
 * Paints a culvert's section and measures the box it needs on screen. Slabs, lines and coping
 * marks come from SectionOutline, while the ground and embankment are rebuilt from the culvert's
 * own nodes, whose flags the outline does not keep. The two extent functions share OutlineExtent
 * and differ only in how far the ground may stretch the box. Painting relies on the engine's state
 * stack: each push has its pop, so line patterns and colours do not reach the caller.
 */
#include "analysis/culverts/texniko_section_paint.h"

#include "analysis/culverts/texniko_calculator.h"
#include "analysis/culverts/texniko_record.h"
#include "analysis/culverts/texniko_section_outline.h"
#include "engine/immediate_2d.h"
#include "engine/line_pattern.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/vectors.h"
#include "graphics/screen_drawing.h"
#include "road/sight/curve_view.h"
#include "road/sight/sight_curve.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace vialtro {

using namespace polyra;

namespace {

// A section curve as the painter takes it; Raise lifts every node.
void ToCurve(const std::vector<TTexnikoCurveNode>& Nodes, double Raise, sight::TCurve& Curve)
{
    // The flags and fXth travel with each node because the curve painter works on curve nodes, not
    // on bare points.
    for (const TTexnikoCurveNode& n : Nodes) {
        sight::pCurveNode c = Curve.AddAfterLast(vcVector2(n.X, n.Y + Raise));
        c->fInvalid = n.Invalid != 0;
        c->fEnforcedByCliping = n.Clipped != 0;
        c->fXth = n.Xth;
    }
}

void Segment(const vcTVector2& a, const vcTVector2& b)
{
    vcBegin(vcpmLines);
    vcVertex2(a.X, a.Y);
    vcVertex2(b.X, b.Y);
    vcEnd();
}

void Slab(const vcTVector2 (&p)[4])
{
    // Fill and outline walk the same four corners, which must therefore follow one another round
    // the slab, as SectionOutline orders them.
    for (int32_t mode : {vcpmPolygonFilled, vcpmPolygonOutline}) {
        vcBegin(mode);
        for (const vcTVector2& v : p)
            vcVertex2(v.X, v.Y);
        vcEnd();
    }
}

}  // namespace

void PaintTexnikoSection(const TOrzTexnikoData& Data)
{
    const TTexnikoSectionOutline o = SectionOutline(Data);
    // The line state too, so that the patterns of the sections stay here.
    vcPushState(vcsmColor | vcsmText | vcsmLine);
    sight::TCurveView painter;
    painter.EnumEdges = false;
    painter.DrawMarkers = true;
    if (!Data.fGround.empty()) {
        sight::TCurve terrain(8), ground(8);
        // The stored ground is already lowered by the topsoil, so the surface is got by raising it
        // again: a node at 100.00 with 0.20 of topsoil is drawn at 100.20.
        ToCurve(Data.fGround, Data.fFytika, terrain);
        ToCurve(Data.fGround, 0, ground);
        painter.LineColor = 0x1F00AA00u;
        painter.MarkerColor = 0x1F00FF00u;
        painter.Draw(terrain);
        vcPushState(vcsmLine);
        vcSetLinePattern(vcTLinePattern(0xFF00FF00u));
        painter.LineColor = 0xFF00AA00u;
        painter.MarkerColor = 0xFF00FF00u;
        painter.Draw(ground);
        vcPopState();
    }
    if (!Data.fPranes.empty()) {
        sight::TCurve pranes(8);
        ToCurve(Data.fPranes, 0, pranes);
        painter.LineColor = painter.MarkerColor = 0xFFFF0000u;
        const sight::pCurveNode first = pranes.First(), last = pranes.Last();
        // A lone node has no segment to dash and goes to the plain drawing of the whole curve
        // below.
        if (first && first->fNext) {
            vcPushState(vcsmLine);
            vcSetLinePattern(vcTLinePattern(0x00FF00FFu));
            painter.Draw(first, first->fNext);
            painter.Draw(last->fPrev, last);
            vcPopState();
            vcPushState(vcsmLine);
            vcSetLinePattern(vcTLinePattern(0xFFFFFFFFu));
            // With two nodes the middle range would run backwards, from the last node to the
            // first, so it is left out.
            if (first->fNext != last)
                painter.Draw(first->fNext, last->fPrev);
            vcPopState();
        } else {
            painter.Draw(pranes);
        }
    }
    vcSetLinePattern(vcTLinePattern(0xFFFFFFFFu));
    vcSetColor4f(1, 1, 1, 0.25f);
    Slab(o.BottomSlab);
    Slab(o.TopSlab);
    vcSetColor4f(1, 1, 1, 0.25f);
    Segment(o.H0Line[0], o.H0Line[1]);
    Segment(o.TopLine[0], o.TopLine[1]);
    if (o.LeftCoping)
        Segment(o.LeftCopingMark[0], o.LeftCopingMark[1]);
    if (o.RightCoping)
        Segment(o.RightCopingMark[0], o.RightCopingMark[1]);
    DrawPointMarker(0, Data.fState.fAxisAltitude, 1);
    vcPopState();
}

void TTexnikoCalculator::DebugDrawSec() const { PaintTexnikoSection(FData); }

namespace {

// The box of the finite points of the slabs and the embankment's own run
// (its first and last runs reach far down to meet any ground), with the
// ground and the terrain: all of them, or for Structure only those between
// the others, and all of them when there are no others.
bool OutlineExtent(const TTexnikoSectionOutline& o, bool Structure, double& MinX, double& MinY, double& MaxX,
                   double& MaxY)
{
    // The limits start inside out so that the first finite point replaces all four. They stay that
    // way when no point is finite, so callers must look at the result before using them.
    MinX = MinY = 1e100;
    MaxX = MaxY = -1e100;
    bool any = false;
    // A point with one coordinate that is not finite is dropped whole; a single infinite value
    // would otherwise make the box useless for scaling.
    const auto add = [&](const vcTVector2& p) {
        if (!std::isfinite(p.X) || !std::isfinite(p.Y))
            return;
        MinX = std::min(MinX, p.X), MaxX = std::max(MaxX, p.X);
        MinY = std::min(MinY, p.Y), MaxY = std::max(MaxY, p.Y);
        any = true;
    };
    for (const vcTVector2& p : o.BottomSlab)
        add(p);
    for (const vcTVector2& p : o.TopSlab)
        add(p);
    for (const vcTVector2& p : o.PranesMiddle)
        add(p);
    // At this point only the slabs and the middle run have been counted. The second call passes
    // false for Structure, so it cannot come back here.
    if (Structure && !any)
        return OutlineExtent(o, false, MinX, MinY, MaxX, MaxY);
    // For Structure the ground can change the height of the box but not its width: with slabs and
    // embankment from -9 to 9, a ground point at X 8 counts and one at X 40 does not.
    const double x0 = MinX, x1 = MaxX;
    for (const std::vector<vcTVector2>* run : {&o.Terrain, &o.Ground})
        for (const vcTVector2& p : *run)
            if (!Structure || (p.X >= x0 && p.X <= x1))
                add(p);
    return any;
}

}  // namespace

bool TexnikoSectionExtent(const TOrzTexnikoData& Data, double& MinX, double& MinY, double& MaxX, double& MaxY)
{
    return OutlineExtent(SectionOutline(Data), false, MinX, MinY, MaxX, MaxY);
}

bool TexnikoStructureExtent(const TOrzTexnikoData& Data, double& MinX, double& MinY, double& MaxX, double& MaxY)
{
    return OutlineExtent(SectionOutline(Data), true, MinX, MinY, MaxX, MaxY);
}

}  // namespace vialtro
