// The vertical faces that close the road against the clipped terrain: side
// walls along the two road edges of every strip and the end caps across
// the first and the last section. They all belong to task 0.
#include "view3d/road/road_model.h"

#include "view3d/road/road_model_polygon.h"

#include "core/log.h"

#include <cmath>
#include <cstddef>

namespace vialtro {

using namespace polyra;

namespace {

double PlanDistance(const vcTVector3& A, const vcTVector3& B) { return std::hypot(B.X - A.X, B.Y - A.Y); }

}  // namespace

void TCSection::ProjectSidePointsV()
{
    if (!NextCSection)
        return;
    for (int32_t i = 0; i < 2; ++i) {
        int32_t e, n;
        SampleEdge(i, e, n);
        TCSectionVertex& E = ModelVertex(e);
        TCSectionVertex& N = ModelVertex(n);
        const double a = PlanDistance(E.Pos, N.Pos);
        E.U = Position;
        E.V = E.Pos.Z;
        N.U = NextCSection->Position;
        N.V = N.Pos.Z;
        for (const TCSectionSidePoint& sp : SidePoints[i]) {
            TCSectionVertex& v = ModelVertex(sp.Index);
            const double t = a > 0 ? PlanDistance(E.Pos, v.Pos) / a : 0.0;
            v.U = Position + t * (NextCSection->Position - Position);
            v.V = v.Pos.Z;
        }
    }
}

namespace {

// Twice the area, in the (station, elevation) plane, below which a wall
// triangle counts as a sliver: a centimetre by a millimetre. The connecting
// slope of the terrain conversion moves the cut line off the edge by its
// height times the slope, which scales a wall triangle's area in plan by the
// slope: at the usual 1% a wider triangle keeps ten times the least area a
// terrain network still tells from a point lying on an edge.
constexpr double WallSliverArea = 1e-5;

}  // namespace

// The wall polygon is cut ear by ear in the (station, elevation) plane,
// where a triple turning the way SideZ asks is an ear (the cut line runs
// along the edge, so no other vertex lies inside it). The first ear from
// the start is cut, passing over slivers while a wider ear is left: where a
// few cut points lie a hair apart almost on one line with a vertex before
// them, the first ear is a triangle without area, and the narrow triangles
// go against a vertex farther off. When every ear is a sliver the widest is
// cut.
void TCSection::SidePolygonTesselate(int32_t Side, int32_t SideZ)
{
    std::vector<int32_t> ring = SidePolygonIndices;
    const int32_t direction = Side == 0 ? 1 : 0;
    const std::vector<TCSectionVertex>& v = Owner->CSectionVertices;
    // Twice the ear's area, or -1 for a triple that is no ear.
    auto width = [&](size_t j) {
        const TCSectionVertex &a = v[size_t(ring[j])], &b = v[size_t(ring[j + 1])], &c = v[size_t(ring[j + 2])];
        if (RoadModelOrientation(a, b, c) + SideZ != 0)
            return -1.0;
        return std::fabs((c.U - a.U) * (b.V - a.V) - (b.U - a.U) * (c.V - a.V));
    };
    while (ring.size() > 3) {
        size_t cut = ring.size();
        double widest = -1;
        for (size_t j = 0; j + 2 < ring.size(); ++j) {
            const double w = width(j);
            if (w > widest) {
                widest = w;
                cut = j;
            }
            if (w >= WallSliverArea)
                break;
        }
        if (widest < 0)
            return;
        Owner->NewTriangle(0, direction, ring[cut], ring[cut + 1], ring[cut + 2]);
        ring.erase(ring.begin() + std::ptrdiff_t(cut + 1));
    }
    if (ring.size() == 3)
        Owner->NewTriangle(0, direction, ring[0], ring[1], ring[2]);
}

void TCSection::TesselateSides()
{
    if (!NextCSection)
        return;
    for (int32_t side = 0; side < 2; ++side) {
        int32_t e, n;
        SampleEdge(side, e, n);
        const std::vector<TCSectionSidePoint>& sp = SidePoints[side];
        SidePolygonClearVertices();
        SidePolygonAddVertex(e);
        int32_t sideZ = 0;
        size_t i = 0;
        while (i < sp.size()) {
            sideZ = sp[i].SideZ;
            while (i < sp.size() && sp[i].SideZ != 0)
                SidePolygonAddVertex(sp[i++].Index);
            if (i < sp.size()) {
                SidePolygonAddVertex(sp[i].Index);
                SidePolygonTesselate(side, sideZ);
                SidePolygonClearVertices();
                SidePolygonAddVertex(sp[i].Index);
                ++i;
            }
        }
        SidePolygonAddVertex(n);
        SidePolygonTesselate(side, sideZ);
    }
}

void TCSection::ProjectPoints3V()
{
    for (const auto& list : Points) {
        if (list.empty())
            continue;
        const vcTVector3 F = ModelVertex(list.front().Index).Pos;
        const vcTVector3 L = ModelVertex(list.back().Index).Pos;
        const double w = PlanDistance(F, L);
        for (const TCSectionPoint& p : list) {
            TCSectionVertex& v = ModelVertex(p.Index);
            v.U = w > 0 ? PlanDistance(F, v.Pos) / w : 0.0;
            v.V = v.Pos.Z;
        }
    }
}

void TCSection::CapPolygonClear()
{
    CapPolygonIndices[0].clear();
    CapPolygonIndices[1].clear();
}

// One run of a cap list from the cursor: its first point, then the points
// after it up to and including the next shared vertex (the cursor stays on
// that vertex, which starts the next run) or the end of the list.
static void CapRun(const std::vector<TCSectionPoint>& List, const std::vector<TCSectionVertex>& Vertices,
                   size_t& Cursor, std::vector<int32_t>& Run)
{
    Run.push_back(List[Cursor++].Index);
    while (Cursor < List.size()) {
        Run.push_back(List[Cursor].Index);
        if (Vertices[size_t(List[Cursor].Index)].Shared)
            return;
        ++Cursor;
    }
}

void TCSection::TesselateCap(bool Reverse)
{
    const std::vector<TCSectionVertex>& v = Owner->CSectionVertices;
    size_t i = 0, j = 0;
    // A run starts on a point and needs one after it: a run that would
    // start on the profile's last point has nothing to close.
    while (i + 1 < Points[0].size()) {
        CapPolygonClear();
        CapRun(Points[0], v, i, CapPolygonIndices[0]);
        if (j + 1 >= Points[1].size()) {
            LogLine("3D Road: the end cap at cross section " + Name +
                    " cannot be closed: the ground line ends before the road profile");
            return;
        }
        CapRun(Points[1], v, j, CapPolygonIndices[1]);
        CapPolygonTesselate(Reverse);
    }
}

void TCSection::CapPolygonTesselate(bool Reverse)
{
    const std::vector<TCSectionVertex>& v = Owner->CSectionVertices;
    std::vector<int32_t> ring(CapPolygonIndices[0].begin(), CapPolygonIndices[0].end() - 1);
    for (size_t k = CapPolygonIndices[1].size(); k-- > 1;)
        ring.push_back(CapPolygonIndices[1][k]);
    double area = 0;
    for (size_t k = 0; k < ring.size(); ++k) {
        const TCSectionVertex& a = v[size_t(ring[k])];
        const TCSectionVertex& b = v[size_t(ring[(k + 1) % ring.size()])];
        area += a.U * b.V - b.U * a.V;
    }
    area /= 2;
    const int32_t convex = area > 0 ? -1 : 1;
    const int32_t direction = Reverse ? 0 : 1;
    RoadModelClipEars(
        ring,
        [&](size_t j) {
            return RoadModelOrientation(v[size_t(ring[j])], v[size_t(ring[j + 1])], v[size_t(ring[j + 2])]) ==
                       convex &&
                   RoadModelIsEar(v, ring, j);
        },
        [&](int32_t a, int32_t b, int32_t c) { Owner->NewTriangle(0, direction, a, b, c); });
}

void TCSectionList::ProjectSidePointsV()
{
    for (auto& s : CSections)
        s->ProjectSidePointsV();
}

void TCSectionList::TesselateSides()
{
    for (auto& s : CSections)
        s->TesselateSides();
}

void TCSectionList::ProjectPoints3V()
{
    if (CSections.empty())
        return;
    CSections.front()->ProjectPoints3V();
    if (CSections.size() > 1)
        CSections.back()->ProjectPoints3V();
}

void TCSectionList::TesselateCaps()
{
    if (CSections.empty())
        return;
    CSections.front()->TesselateCap(false);
    if (CSections.size() > 1)
        CSections.back()->TesselateCap(true);
}

}  // namespace vialtro
