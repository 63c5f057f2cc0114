// The drawing of a grade line in the profile view: the editing modes with
// the curve handles at true elevations, the print-pages mode shifted by the
// drawing offsets of the breaks, the move preview, the rubber band of the
// insertion protocol and the provisional grade line.
#include "core/real_point.h"
#include "core/translate.h"
#include "geometry/plane_geometry.h"
#include "graphics/grx.h"
#include "profile/model/lse.h"
#include "profile/model/pi_flag.h"
#include "profile/model/poly_line.h"
#include "profile/model/profile_canvas.h"

#include <cmath>
#include <sstream>

namespace vialtro {

// Turns the vertices in PIList and the points in Curve into canvas calls. Draw chooses by LseMode:
// mode 1 adds SectionDy to the elevations, other modes pass the curve unshifted to
// DrawCurveWithHandles. PreDraw follows the pointer through CurrentData, writes the limited
// station back there and hands a changed vertex to PreDrawRed, which works on the provisional line
// of the TLse. Colour and line type are canvas state, so Draw, DrawSpecial and PreDraw bracket
// their changes with PushState and PopState. EditMessage, when set, receives the text of a radius
// change.
std::function<void(const std::string&)> TPolyLine::EditMessage;

namespace {

// The arc of a piece, passed counter-clockwise: from the end's direction to
// the start's on a crest. A piece of zero length draws nothing.
void DrawArcPiece(TProfileCanvas& c, const TCurvePoint& a, const TCurvePoint& b, double offset)
{
    if (a.f == b.f)
        return;
    // Centre, radius and sense belong to the piece's end point b; a gives only the starting
    // direction. A clockwise piece from f 100 to f 80 is passed as 80 to 100.
    if (b.isClockWise)
        c.Arc(b.cx, b.cy + offset, b.Radious, b.f, a.f);
    else
        c.Arc(b.cx, b.cy + offset, b.Radious, a.f, b.f);
}

// A curve handle: yellow when its side of the curve does not fit.
void DrawHandle(TProfileCanvas& c, double x, double y, bool Right, bool ok, const std::function<void()>& restoreColor)
{
    if (ok) {
        c.VertexFlag(x, y, Right);
        return;
    }
    c.SetColor(1, 1, 0, 1);
    c.VertexFlag(x, y, Right);
    // No state is pushed here, so without this call the pieces after a bad handle would turn
    // yellow too.
    restoreColor();
}

}  // namespace

void DrawCurveWithHandles(const TCurvePointList& curve, TGrx* grx, const std::function<void()>& restoreColor)
{
    TProfileCanvas& c = ProfileCanvas();
    // Piece i joins points i - 1 and i, and its end point tells whether it is an arc; fewer than
    // two points draw nothing.
    for (int64_t i = 1; i < curve.Count(); ++i) {
        const TCurvePoint& a = *curve[i - 1];
        const TCurvePoint& b = *curve[i];
        if (b.isArc) {
            const double R = b.Radious;
            // The box is that of the full circle, so an arc may pass the test while its own part
            // is out of view. A null grx drops the arcs but not the handles.
            if (a.Ok && b.Ok && grx && grx->AbsBoxInWorld(b.cx - R, b.cy - R, b.cx + R, b.cy + R))
                DrawArcPiece(c, a, b, 0);
            // The handles point into the curve, drawn also when the arc is not.
            DrawHandle(c, a.x, a.y, true, a.Ok, restoreColor);
            DrawHandle(c, b.x, b.y, false, b.Ok, restoreColor);
        } else if (a.Ok && b.Ok) {
            // A straight piece gets no handles; with either end not Ok it leaves a gap.
            c.Line(a.x, a.y, b.x, b.y);
        }
    }
}

void TPolyLine::Draw()
{
    TLse* lse = Lse();
    if (!lse)
        return;
    lse->UpdateFlags();
    TGrx* grx = GetGrx();
    TProfileCanvas& c = ProfileCanvas();
    const int n = static_cast<int>(PIList.Count());
    // -1 when another item is current: it equals no index in the marker loop and fails the range
    // test of the editing modes.
    const int current = grx && grx->CurrentItem() == this ? grx->CurrentData.Item : -1;
    c.PushState();
    if (lse->LseMode == 1) {
        if (CurveProps.Visible) {
            c.SetLineType(CurveProps.LType);
            c.SetColorRGB(CurveProps.Color, 1);
            for (int64_t i = 1; i < Curve.Count(); ++i) {
                const TCurvePoint& a = *Curve[i - 1];
                const TCurvePoint& b = *Curve[i];
                // Both ends take the offset of the end station, so the piece keeps its slope or
                // radius: with an offset of 5, elevations 100 and 102 are drawn at 105 and 107.
                const double off = SectionDy(b.x, false);
                if (b.isArc)
                    DrawArcPiece(c, a, b, off);
                else
                    c.Line(a.x, a.y + off, b.x, b.y + off);
            }
        }
        if (KoryfesProps.Visible) {
            c.SetLineType(KoryfesProps.LType);
            c.SetColorRGB(KoryfesProps.Color, 1);
            for (int i = 1; i < n; ++i) {
                const double off = SectionDy(PIList[i]->x, false);
                c.Line(PIList[i - 1]->x, PIList[i - 1]->y + off, PIList[i]->x, PIList[i]->y + off);
            }
            c.SetLineType(0);
            for (int i = 0; i < n; ++i) {
                const TLsePolyPI& pi = *PIList[i];
                // An interpolated vertex gets no marker, though the lines above still pass through
                // it.
                if (pi.isInterpolation)
                    continue;
                // The offset at the vertex's own station, the same that the segment arriving there
                // used, so the marker sits on that segment's end.
                const double y = pi.y + SectionDy(pi.x, false);
                c.PointMarker(pi.x, y, 3);
                if (i == current) {
                    c.SetColor(0.8, 0.8, 0, 1);
                    c.PointMarker(pi.x, y, 6);
                    // Back to the line's colour by hand, as the highlight pushed no state and more
                    // markers follow.
                    c.SetColorRGB(KoryfesProps.Color, 1);
                }
            }
            if (lse->ShowFlags())
                for (const auto& pi : PIList)
                    pi->Flag->Draw();
        }
    } else {
        if (CurveProps.Visible) {
            c.SetLineType(0);
            c.SetColorRGB(CurveProps.Color, 1);
            DrawCurveWithHandles(Curve, grx, [&] { c.SetColorRGB(CurveProps.Color, 1); });
        }
        if (KoryfesProps.Visible) {
            c.SetLineType(0);
            c.SetColorRGB(KoryfesProps.Color, 1);
            // With no offsets to add, the polygon is continuous and can go out as one strip,
            // unlike the separate segments of mode 1.
            c.BeginStrip();
            for (const auto& pi : PIList)
                c.Vertex(pi->x, pi->y);
            c.EndStrip();
            for (const auto& pi : PIList) {
                if (GetSelected()) {
                    c.PointMarker(pi->x, pi->y, 3);
                } else {
                    c.PointMarker(pi->x, pi->y, 4);
                    c.PointMarker(pi->x, pi->y, 14);
                }
            }
            // The index comes from the view's state, not from this list, so both bounds are tested
            // before it is used.
            if (current >= 0 && current < n) {
                const TLsePolyPI& pi = *PIList[current];
                c.PushState();
                c.SetColor(0.3, 0.3, 0.6, 1);
                c.PointMarker(pi.x, pi.y, 6);
                // The first and last vertices lack a neighbour on one side and so have no curve
                // ends to show.
                if (current > 0 && current < n - 1) {
                    c.VertexFlag(pi._ArcE1X, pi._ArcE1Y, true);
                    c.VertexFlag(pi._ArcE2X, pi._ArcE2Y, false);
                }
                c.PopState();
            }
        }
    }
    c.PopState();
}

void TPolyLine::DrawSpecial(double XOff, double YOff, double aAngle, double ScaleX, double ScaleY)
{
    TProfileCanvas& c = ProfileCanvas();
    c.PushState();
    c.SetColor(1, 1, 1, 0.6);
    c.SetLineType(0);
    c.BeginStrip();
    // A turn about (XOff, YOff) by aAngle degrees; the line itself does not
    // turn.
    const double s = aAngle == Undefined ? 0 : std::sin(DegToRad(aAngle));
    const double k = aAngle == Undefined ? 1 : std::cos(DegToRad(aAngle));
    for (const auto& pi : PIList) {
        // An angle takes precedence over the scales, and with neither the offsets are a plain
        // shift. About (10, 5), a turn of 90 degrees takes (12, 5) to (10, 7); scales 2 and 3 take
        // (12, 6) to (14, 8).
        if (aAngle != Undefined)
            c.Vertex(XOff + (pi->x - XOff) * k - (pi->y - YOff) * s, YOff + (pi->x - XOff) * s + (pi->y - YOff) * k);
        else if (ScaleX == Undefined && ScaleY == Undefined)
            c.Vertex(pi->x + XOff, pi->y + YOff);
        else
            c.Vertex(XOff + (pi->x - XOff) * ScaleX, YOff + (pi->y - YOff) * ScaleY);
    }
    c.EndStrip();
    c.PopState();
}

// Shows vertex pnt at a trial position and radius. The index is tested against the provisional
// line's own list, whose other vertices keep the values they have.
void TPolyLine::PreDrawRed(int pnt, double nX, double nY, double nR)
{
    TLse* lse = Lse();
    if (!lse || !lse->PrePolyLine || pnt < 0 || pnt >= lse->PrePolyLine->PIList.Count())
        return;
    TPolyLine& pre = *lse->PrePolyLine;
    TLsePolyPI& pi = *pre.PIList[pnt];
    pi.x = nX;
    pi.y = nY;
    pi._ArcRadius = nR;
    // Must follow the three assignments: a moved vertex changes the grades on both sides, so the
    // curves are computed anew before drawing.
    pre.CalcAllPIs();
    lse->DrawPrePolyLine(GetGrx());
}

void TPolyLine::PreDraw()
{
    TGrx* grx = GetGrx();
    if (!grx || PIList.Empty())
        return;
    // A reference, so a station limited below is also what the marker at the end and later readers
    // of CurrentData see.
    TCurrentData& data = grx->CurrentData;
    TProfileCanvas& c = ProfileCanvas();
    const int n = static_cast<int>(PIList.Count());
    const int item = data.Item;
    c.PushState();
    c.SetLineType(0);
    switch (data.PreMode) {
    case 0:
        c.SetColor(0, 0, 1, 1);
        // Keeps the new point beyond the current vertex: with that vertex at 100, a pointer at
        // 99.5 becomes 100.001.
        if (item >= 0 && item < n && data.PreX <= PIList[item]->x)
            data.PreX = PIList[item]->x + 0.001;
        c.Line(PIList.Last()->x, PIList.Last()->y, data.PreX, data.PreY);
        break;
    case 1:
        // Leaves the switch, not the method, so that PopState is still reached.
        if (item < 0 || item >= n)
            break;
        c.SetColor(0, 0, 1, 1);
        // This mode moves the vertex and keeps its radius; the other branch keeps the vertex and
        // derives a radius from the pointer.
        if (data.SelMode == -10) {
            data.PreX = ClampBetween(data.PreX, item - 1, item + 1);
            for (int k : {item - 1, item + 1})
                if (k >= 0 && k < n)
                    c.Line(PIList[k]->x, PIList[k]->y, data.PreX, data.PreY);
            PreDrawRed(item, data.PreX, data.PreY, PIList[item]->Radius());
        } else if (item > 0 && item < n - 1) {
            const TLsePolyPI& pi = *PIList[item];
            // Within 1 of the vertex the radius drops to 0, which removes the curve: for a vertex
            // at 250, a pointer at 250.4 gives 0, while 262 is taken as the station of a curve
            // end.
            const double r = std::abs(data.PreX - pi.x) < 1 ? 0 : RadiusFromCurveEnd(item, data.PreX);
            PreDrawRed(item, pi.x, pi.y, r);
            // Calling an empty std::function would throw, so the message is built only when a
            // receiver is set.
            if (EditMessage) {
                const auto fixed = [](double v, int decs) {
                    std::ostringstream o;
                    o.setf(std::ios::fixed);
                    o.precision(decs);
                    o << v;
                    return o.str();
                };
                EditMessage(TranslateText("Χ.Θ.") + "=" + fixed(pi.xs(), 3) + "  " + TranslateText("H#Height#") + "=" +
                            fixed(pi.y, 3) + "  " + TranslateText("R#Radious#") + "=" + fixed(r, 3));
            }
        }
        break;
    case 2:
    case 3: {
        // Mode 2 inserts before the current vertex, mode 3 after it: for item 4 the neighbours are
        // 3 and 4, or 4 and 5. Beyond either end of the list one neighbour is missing and a single
        // line is drawn.
        const int lo = data.PreMode == 2 ? item - 1 : item;
        const int hi = lo + 1;
        data.PreX = ClampBetween(data.PreX, lo, hi);
        for (int k : {lo, hi})
            if (k >= 0 && k < n)
                c.Line(PIList[k]->x, PIList[k]->y, data.PreX, data.PreY);
        break;
    }
    default: break;
    }
    // Comes after the switch so that the marker sits at the limited station, where the lines end.
    if (data.PrePhase >= 0 && data.SelMode == -10) {
        c.SetColor(1, 0, 0, 1);
        c.PointMarker(data.PreX, data.PreY, data.PreSnap);
    }
    c.PopState();
}

}  // namespace vialtro
