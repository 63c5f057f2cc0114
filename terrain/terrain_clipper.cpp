/*
 * Cuts a terrain's contours against one closed polygon and keeps the parts outside it. The polygon
 * is gathered vertex by vertex together with its box, then loaded into the shared point buffer,
 * which the inside test reads. A contour whose box meets the polygon's is cut segment by segment
 * into pairs of points, and pairs that touch are chained into new contours that take its place.
 * The polygon must be in the buffer before a single contour is clipped.
 */
#include "terrain/terrain_clipper.h"

#include "terrain/terrain.h"

#include "geometry/space_helpers.h"

#include <cfloat>
#include <cmath>

namespace vialtro {

TTerrainClipper::TTerrainClipper(TTerrain* AOwner, TTerrainClipperModeSet AMode)
    : FOwner(AOwner), FMinX(DBL_MAX), FMinY(DBL_MAX), FMaxX(-DBL_MAX), FMaxY(-DBL_MAX), FMode(AMode)
{
}

void TTerrainClipper::Vertex(double X, double Y)
{
    FVertex.push_back({X, Y});
    FMinX = std::min(FMinX, X);
    FMinY = std::min(FMinY, Y);
    FMaxX = std::max(FMaxX, X);
    FMaxY = std::max(FMaxY, Y);
}

void TTerrainClipper::Clip()
{
    // The modes are bits, so 3 asks for both steps. Contours mode loads the point buffer itself
    // and does not depend on the points step.
    if (FMode & ClipPointsMode)
        ClipPoints();
    if (FMode & ClipContoursMode)
        ClipContours();
}

void TTerrainClipper::ClipPoints()
{
    ClearPointBuffer();
    for (const TTerrainClipperVertex& v : FVertex)
        AddToPointBuffer(v.X, v.Y);
    TrimPointBuffer();
}

void TTerrainClipper::ClipContours()
{
    ClipPoints();
    const int32_t count = FOwner->ContourCount();
    int32_t j = 0;
    // The count is taken beforehand so that appended pieces are not clipped again. j moves on only
    // past a contour that stays: from A, B, C with B cut into B1 and B2 the list becomes A, C, B1,
    // B2, and j = 1 then names C.
    for (int32_t n = 0; n < count; ++n)
        if (ClipContour(j))
            ++j;
    for (int32_t i = 0; i < FOwner->ContourCount(); ++i)
        FOwner->ContourList[static_cast<size_t>(i)]->Index = i;
}

bool TTerrainClipper::ClipContour(int32_t AIndex)
{
    auto& list = FOwner->ContourList;
    TTerrainContour* c = list.at(static_cast<size_t>(AIndex)).get();
    if (c->GetmaxX() < FMinX || c->GetmaxY() < FMinY || c->GetminX() > FMaxX || c->GetminY() > FMaxY)
        return true;
    FContourVertex.clear();
    for (int32_t i = 0; i + 1 < c->Count(); ++i) {
        const TTerrainContourPoint& a = c->PointList[static_cast<size_t>(i)];
        const TTerrainContourPoint& b = c->PointList[static_cast<size_t>(i + 1)];
        ClipSegment(a.X, a.Y, b.X, b.Y);
    }
    const bool major = c->Major;
    const double z = c->Z;
    const uint32_t color = c->Color;
    TTerrainContour* current = nullptr;
    const TTerrainClipperVertex* previousEnd = nullptr;
    for (size_t k = 0; k + 1 < FContourVertex.size(); k += 2) {
        const TTerrainClipperVertex& start = FContourVertex[k];
        // A piece that starts where the last one ended continues the same contour; a gap above
        // 1e-5 in X or Y closes the current contour with its pending end point and opens a new
        // one.
        if (!previousEnd || std::fabs(start.X - previousEnd->X) > 1e-5 || std::fabs(start.Y - previousEnd->Y) > 1e-5) {
            if (current) {
                current->NewPoint(-1, previousEnd->X, previousEnd->Y);
                current->ReCalcLimits();
            }
            current = &FOwner->NewContour();
            current->Major = major;
            current->Z = z;
            current->Color = color;
        }
        current->NewPoint(-1, start.X, start.Y);
        previousEnd = &FContourVertex[k + 1];
    }
    if (current) {
        current->NewPoint(-1, previousEnd->X, previousEnd->Y);
        current->ReCalcLimits();
    }
    // The clipped contour is found again: NewContour appended at the end.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == c) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    // A contour wholly inside leaves no pieces, so NewContour never ran and the invalidation below
    // is the only one.
    FOwner->ContoursChanged = true;
    FOwner->InvalidateStreams();
    return false;
}

void TTerrainClipper::AddIntersection(int32_t C, double X1, double Y1, double X2, double Y2, double U)
{
    TTerrainClipperIntersection e{C, X1 + U * (X2 - X1), Y1 + U * (Y2 - Y1), U};
    size_t at = FIntersection.size();
    // Searches from the back, which keeps the list sorted by U and puts an equal U after those
    // already there.
    while (at > 0 && FIntersection[at - 1].U > U)
        --at;
    FIntersection.insert(FIntersection.begin() + static_cast<std::ptrdiff_t>(at), e);
}

void TTerrainClipper::ClipSegment(double X1, double Y1, double X2, double Y2)
{
    FIntersection.clear();
    const int32_t n = VertexCount();
    const bool outsideBox = (X1 < FMinX && X2 < FMinX) || (X1 > FMaxX && X2 > FMaxX) ||
                            (Y1 < FMinY && Y2 < FMinY) || (Y1 > FMaxY && Y2 > FMaxY);
    if (!outsideBox) {
        for (int32_t i = 0; i < n; ++i) {
            const TTerrainClipperVertex& a = FVertex[static_cast<size_t>(i)];
            const TTerrainClipperVertex& b = FVertex[static_cast<size_t>((i + 1) % n)];
            double t = 0, u = 0;
            if (!SegmentsIntersectParams(X1, Y1, X2, Y2, a.X, a.Y, b.X, b.Y, t, u) || t <= 0 || t >= 1)
                continue;
            // A polygon vertex belongs to two edges, with u near 1 on the first and near 0 on the
            // second. Only the second counts it, otherwise one crossing would flip the side twice.
            if (std::fabs(u) <= 1e-5) {
                // Through vertex i: a crossing only when its neighbours lie
                // on different sides of the segment.
                const TTerrainClipperVertex& before = FVertex[static_cast<size_t>((i - 1 + n) % n)];
                const int s1 = PointSide(X1, Y1, X2, Y2, before.X, before.Y);
                const int s2 = PointSide(X1, Y1, X2, Y2, b.X, b.Y);
                if (s1 != s2)
                    AddIntersection(1, X1, Y1, X2, Y2, t);
            } else if (u < 0.99999) {
                AddIntersection(1, X1, Y1, X2, Y2, t);
            }
        }
    }
    FIntersection.insert(FIntersection.begin(), {0, X1, Y1, 0});
    FIntersection.push_back({0, X2, Y2, 1});
    // The side is tested afresh at each segment's start and flips at every break point. For a
    // segment from (0, 0) to (10, 0) and a square spanning X 4 to 6 around it, the breaks are U 0,
    // 0.4, 0.6 and 1, so X 0 to 4 and 6 to 10 are kept.
    bool keep = !PointInPointBuffer(X1, Y1);
    for (size_t k = 0; k + 1 < FIntersection.size(); ++k) {
        if (keep) {
            AddContourVertex(FIntersection[k].X, FIntersection[k].Y);
            AddContourVertex(FIntersection[k + 1].X, FIntersection[k + 1].Y);
        }
        keep = !keep;
    }
}

}  // namespace vialtro
