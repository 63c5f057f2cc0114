// The downhill arrows of the slope lines of a road surface and the joining
// of a slope line's two halves (from the axis to the left and to the right)
// into one drawing line.
#include "road/road.h"

#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "road/road_services.h"

#include <cmath>

namespace vialtro {

namespace {

bool HasZ(double z) { return z != Undefined && std::isfinite(z); }

// The height of vertex i, or of vertex 1 when it has none.
double ZOrSecond(const TDrawingLine& line, int i)
{
    const double z = line.GetPointZ(i);
    // Vertex 1 is read without a check, so the line must hold at least two vertices, and the
    // result can still be Undefined.
    return HasZ(z) ? z : line.GetPointZ(1);
}

// The sense of a half: the sign of its fall from the axis to its far end;
// 0 for a half of fewer than two vertices.
int SlopeSense(const TDrawingLine* line)
{
    if (!line || line->Count() < 2)
        return 0;
    // Index -1 is the far end. An axis at 100.00 and an end at 99.80 give d = 0.20 and the sense
    // 1; a rising half gives -1.
    const double d = line->GetPointZ(0) - ZOrSecond(*line, -1);
    return (d > 0) - (d < 0);
}

int VertexCount(const TDrawingLine* line) { return line ? line->Count() : 0; }

void AppendVertex(TDrawingLine* to, const TDrawingLine& from, int i)
{
    if (to)
        to->AddPoint(-1, from.GetPointX(i), from.GetPointY(i), from.GetPointZ(i), false);
}

void DeleteLine(TDrawingLine*& line)
{
    if (!line)
        return;
    if (TDrawingLayer* layer = line->Layer())
        layer->RemoveItem(line);
    line = nullptr;
}

}  // namespace

// The arrow is an open V whose tip sits on a vertex of the line. The heading h points from the tip
// back to the vertex before it, so the tip looks along the line; when the line rises from first to
// last vertex, turn reverses h and the tip still looks downhill.
TDrawingLine* TRoad::AddSlopeArrow(const TDrawingLine* Line, int Direction, TDrawingLayer* ArrowLayer,
                                   double StepXth)
{
    if (!ArrowLayer || !Line || Line->Count() < 2)
        return nullptr;
    const int n = Line->Count();
    const double zs = ZOrSecond(*Line, 0), ze = ZOrSecond(*Line, n - 1);
    const double turn = zs < ze ? 180 : 0;
    // Halves round to even: n = 5 gives e = 2, lowered to 1 for Direction 0, which puts the tip on
    // vertex 2, the middle one.
    int e = static_cast<int>(std::nearbyint(n / 2.0));
    if (Direction == 0 && e > 0)
        --e;
    if (e + 1 > n - 1)
        e = n - 2;
    const double px = Line->GetPointX(e + 1), py = Line->GetPointY(e + 1);
    const double h = std::atan2(Line->GetPointY(e) - py, Line->GetPointX(e) - px) * 180 / M_PI + turn;
    const double L = StepXth < 1.5 ? StepXth * 0.5 / 1.5 : 0.5;
    const auto& zAt = RoadServices().ZAtPoint;
    const double z = zAt ? zAt(*this, px, py) : Undefined;
    TDrawingLine* arrow = ArrowLayer->NewLine();
    for (const double a : {h - 30, 1000.0, h + 30}) {
        if (a == 1000.0)
            arrow->AddPoint(-1, px, py, z, false);
        else
            arrow->AddPoint(-1, px + L * std::cos(a * M_PI / 180), py + L * std::sin(a * M_PI / 180), z, false);
    }
    return arrow;
}

// Both halves must start at the axis. When both are given, one is emptied into the other and
// deleted, so a caller must go on with the returned line and not with l1 or l2. A single half
// stays in its layer, but the result is then null.
TDrawingLine* TRoad::MergeAndAddArrows(TDrawingLine* l1, TDrawingLine* l2, TDrawingLine* lLeft, TDrawingLine* lRight,
                                       TDrawingLine* lAxis, TDrawingLayer* ArrowLayer, double StepXth,
                                       TDrawingLine*& Arrow1, TDrawingLine*& Arrow2)
{
    Arrow1 = Arrow2 = nullptr;
    if (!l1 && !l2)
        return nullptr;
    const int s1 = SlopeSense(l1), s2 = SlopeSense(l2);
    const int c1 = VertexCount(l1) < 2 ? 0 : VertexCount(l1);
    const int c2 = VertexCount(l2) < 2 ? 0 : VertexCount(l2);
    const bool both = l1 && l2;
    if (s1 == s2 && both) {
        Arrow1 = AddSlopeArrow(l1, 0, ArrowLayer, StepXth);
        Arrow2 = AddSlopeArrow(l2, 0, ArrowLayer, StepXth);
    }
    // The half with more vertices is kept; with equal counts, or lengths within a quarter of
    // StepXth, the sense decides.
    int d = c1 >= c2 ? 1 : -1;
    if (both && (c1 == c2 || std::fabs(l1->GetLnLength() - l2->GetLnLength()) < StepXth / 4))
        d = s1 > s2 ? 1 : -1;
    // The outline points are taken before the joining, which moves the axis vertex away from index
    // 0.
    if (l1 && l1->Count() > 0)
        AppendVertex(lLeft, *l1, l1->Count() - 1);
    if (l2 && l2->Count() > 0)
        AppendVertex(lRight, *l2, l2->Count() - 1);
    if (both) {
        if (l1->Count() > 0)
            AppendVertex(lAxis, *l1, 0);
        else if (l2->Count() > 0)
            AppendVertex(lAxis, *l2, 0);
        TDrawingLine* into = d == 1 ? l1 : l2;
        TDrawingLine* from = d == 1 ? l2 : l1;
        // Inserting at the front reverses the order, and the shared axis vertex is skipped: A,b,c
        // and A,r,s become s,r,A,b,c.
        for (int i = 1; i < from->Count(); ++i)
            into->AddPoint(0, from->GetPointX(i), from->GetPointY(i), from->GetPointZ(i), false);
        DeleteLine(from);
        if (s1 != s2)
            (d == 1 ? Arrow1 : Arrow2) = AddSlopeArrow(into, d, ArrowLayer, StepXth);
        return into;
    }
    // With one half alone, its start closes the outline on the missing side.
    if (l1 && l1->Count() > 0) {
        Arrow1 = AddSlopeArrow(l1, 0, ArrowLayer, StepXth);
        AppendVertex(lRight, *l1, 0);
    } else if (l2 && l2->Count() > 0) {
        Arrow2 = AddSlopeArrow(l2, 0, ArrowLayer, StepXth);
        AppendVertex(lLeft, *l2, 0);
    }
    return nullptr;
}

}  // namespace vialtro
