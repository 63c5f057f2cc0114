// The road surface between consecutive sections: the (U, V) projections,
// the family matching of the sections' segments and the strip
// triangulation, with the terrain's on-edge cut points inserted and the
// terrain breaklines emitted on request.
#include "view3d/road/road_model.h"

#include "view3d/road/road_model_polygon.h"

#include "engine/vectors.h"

#include <cmath>

namespace vialtro {

using namespace polyra;

namespace {

// Lays section points out on a flat (U, V) plane, pairs the segments of neighbouring sections by
// task index, and fills the strip between them with triangles. U runs across the road, V along it
// by section Position. The projections have to come before TesselateMain, because ear clipping
// judges orientation and containment by U and V alone, and so does MatchFamilies, whose
// MatchResult is walked group by group. VertexRows holds the two facing rows of the current group,
// VertexCols and VertexColsR the strip's side edges; these are scratch lists that later steps
// overwrite.
double PlanDistance(const vcTVector3& A, const vcTVector3& B) { return std::hypot(B.X - A.X, B.Y - A.Y); }
double Distance3(const vcTVector3& A, const vcTVector3& B) { return vcVector3Length(vcVector3Subtract(B, A)); }

}  // namespace

// Computes the barycentric weights of P and tolerates slightly negative ones, so a point on an
// edge or corner counts as inside. For A (0,0), B (1,0), C (0,1) and P (0.5,0), d is 1 and the
// weights are 0.5, 0.5 and 0: inside.
bool RoadModelInsideTriangle(const TCSectionVertex& A, const TCSectionVertex& B, const TCSectionVertex& C,
                             const TCSectionVertex& P)
{
    const double d = (B.V - C.V) * (A.U - C.U) + (C.U - B.U) * (A.V - C.V);
    // The corners lie on one line, so the weights are undefined and the divisions below must not
    // run.
    if (d == 0)
        return false;
    const double l1 = ((B.V - C.V) * (P.U - C.U) + (C.U - B.U) * (P.V - C.V)) / d;
    const double l2 = ((C.V - A.V) * (P.U - C.U) + (A.U - C.U) * (P.V - C.V)) / d;
    const double l3 = 1 - l1 - l2;
    return l1 >= -1e-9 && l2 >= -1e-9 && l3 >= -1e-9;
}

int32_t RoadModelOrientation(const TCSectionVertex& A, const TCSectionVertex& B, const TCSectionVertex& C)
{
    return RoadModelOrientation(A.U, A.V, B.U, B.V, C.U, C.V);
}

// J + 2 must be a valid position in Ring, as the triple does not wrap round its end.
bool RoadModelIsEar(const std::vector<TCSectionVertex>& Vertices, const std::vector<int32_t>& Ring, size_t J)
{
    const TCSectionVertex& a = Vertices[size_t(Ring[J])];
    const TCSectionVertex& b = Vertices[size_t(Ring[J + 1])];
    const TCSectionVertex& c = Vertices[size_t(Ring[J + 2])];
    // The corners are skipped by ring position, since they would test as inside their own
    // triangle.
    for (size_t k = 0; k < Ring.size(); ++k)
        if (k < J || k > J + 2)
            if (RoadModelInsideTriangle(a, b, c, Vertices[size_t(Ring[k])]))
                return false;
    return true;
}

// U is the running 3D length along the section: points spaced 3 and then 4 apart get U 0, 3 and 7.
// V is the same for the whole section.
void TCSection::ProjectPoints3H()
{
    double u = 0;
    for (size_t i = 0; i < Points[0].size(); ++i) {
        TCSectionVertex& v = ModelVertex(Points[0][i].Index);
        if (i > 0)
            u += Distance3(ModelVertex(Points[0][i - 1].Index).Pos, v.Pos);
        v.U = u;
        v.V = Position;
    }
}

// Scales U so that the last point lands on 1: 0, 3, 7 becomes 0, 0.43, 1. It relies on
// ProjectPoints3H having set U from 0 upwards.
void TCSection::NormalizePoints3H()
{
    if (Points[0].empty())
        return;
    // The divisor is read once and every new U computed from the old ones,
    // so a vertex named twice is not divided twice.
    const double last = ModelVertex(Points[0].back().Index).U;
    // The negated test also refuses a NaN length, which last <= 0 would let through.
    if (!(last > 0))
        return;
    std::vector<double> u(Points[0].size());
    for (size_t i = 0; i < u.size(); ++i)
        u[i] = ModelVertex(Points[0][i].Index).U / last;
    for (size_t i = 0; i < u.size(); ++i)
        ModelVertex(Points[0][i].Index).U = u[i];
}

// Pins side points to U 0 or 1, which fits the range NormalizePoints3H gives, and interpolates V
// by plan distance. With Position 100, the next at 120 and a point 5 along a 20 long edge, t is
// 0.25 and V is 105.
void TCSection::ProjectSidePointsH()
{
    if (!NextCSection)
        return;
    for (int32_t i = 0; i < 2; ++i) {
        int32_t e, n;
        SampleEdge(i, e, n);
        const vcTVector3 E = ModelVertex(e).Pos, N = ModelVertex(n).Pos;
        const double a = PlanDistance(E, N);
        for (const TCSectionSidePoint& sp : SidePoints[i]) {
            TCSectionVertex& v = ModelVertex(sp.Index);
            // An edge without plan length puts its points at this section's V instead of dividing
            // by zero.
            const double t = a > 0 ? PlanDistance(E, v.Pos) / a : 0.0;
            v.U = i;
            v.V = Position + t * (NextCSection->Position - Position);
        }
    }
}

// Shifts U so that the first point flagged Axis sits at 0: U 0, 3, 7 with the axis at 3 becomes
// -3, 0, 4. Without such a point U stays as it was.
void TCSection::CenterPointsAroundAxis()
{
    for (const TCSectionPoint& a : Points[0])
        if (a.Axis) {
            // Copied first, because the loop also changes the axis point's own U.
            const double u = ModelVertex(a.Index).U;
            for (const TCSectionPoint& p : Points[0])
                ModelVertex(p.Index).U -= u;
            return;
        }
}

// Unlike ProjectSidePointsH, this measures in 3D and takes U from the edge's end vertices. Those
// ends need their final U beforehand, so scaling or centring has to be finished for the
// neighbouring section as well.
void TCSection::ProjectSidePoints3H()
{
    if (!NextCSection)
        return;
    for (int32_t i = 0; i < 2; ++i) {
        int32_t e, n;
        SampleEdge(i, e, n);
        const TCSectionVertex E = ModelVertex(e), N = ModelVertex(n);
        const double len = Distance3(E.Pos, N.Pos);
        for (const TCSectionSidePoint& sp : SidePoints[i]) {
            TCSectionVertex& v = ModelVertex(sp.Index);
            const double t = len > 0 ? Distance3(E.Pos, v.Pos) / len : 0.0;
            v.U = E.U + t * (N.U - E.U);
            v.V = Position + t * (NextCSection->Position - Position);
        }
    }
}

void TCSectionList::ProjectPoints3H()
{
    for (auto& s : CSections)
        s->ProjectPoints3H();
}
void TCSectionList::NormalizePoints3H()
{
    for (auto& s : CSections)
        s->NormalizePoints3H();
}
void TCSectionList::ProjectSidePointsH()
{
    for (auto& s : CSections)
        s->ProjectSidePointsH();
}
void TCSectionList::CenterPointsAroundAxis()
{
    for (auto& s : CSections)
        s->CenterPointsAroundAxis();
}
void TCSectionList::ProjectSidePoints3H()
{
    for (auto& s : CSections)
        s->ProjectSidePoints3H();
}

// Stores, on the first section of each pair, how many segments of either side form each group. The
// last section has no successor and its MatchResult is left alone.
void TCSectionList::MatchFamilies()
{
    for (size_t i = 0; i + 1 < CSections.size(); ++i) {
        TCSection& cs = *CSections[i];
        const TCSection& next = *CSections[i + 1];
        std::vector<int32_t> row1, row2;
        for (const auto& s : cs.Segments)
            row1.push_back(s->TaskIndex);
        for (const auto& s : next.Segments)
            row2.push_back(s->TaskIndex);
        const TMatchResults groups = ExpandMatchResults(MatchSegments(row1, row2));
        // Cleared before the empty check, so a pair without a match keeps no groups from an
        // earlier run.
        cs.MatchResult.Groups1.Clear();
        cs.MatchResult.Groups2.Clear();
        cs.MatchResult.Families.Clear();
        if (groups.empty())
            continue;
        const TMatchResult& first = groups.front();
        for (int32_t k = 0; k < first.Groups1.Count(); ++k) {
            cs.MatchResult.Groups1.Append(first.Groups1[k]);
            cs.MatchResult.Groups2.Append(first.Groups2[k]);
            // Family 0 makes GetTaskIndex pick the group's first segment from this section, or
            // from the next one when this section has none.
            cs.MatchResult.Families.Append(0);
        }
    }
}

// Treats the group's CountC segments and then its CountN segments as one list. With counts 2 and
// 3, TaskIndexIndex 3 reaches segment IndexN + 1 of CSection2. A group with both counts zero has
// nothing to pick and throws.
int32_t TCSectionList::GetTaskIndex(int32_t CountC, int32_t CountN, int32_t IndexC, int32_t IndexN,
                                    int32_t TaskIndexIndex, const TCSection& CSection1,
                                    const TCSection& CSection2) const
{
    if (TaskIndexIndex >= 0 && TaskIndexIndex < CountC)
        return CSection1.Segments.at(size_t(IndexC + TaskIndexIndex))->TaskIndex;
    if (TaskIndexIndex >= 0 && TaskIndexIndex - CountC < CountN)
        return CSection2.Segments.at(size_t(IndexN + TaskIndexIndex - CountC))->TaskIndex;
    throw EVialtroError("TaskId index outside bounds");
}

int32_t TCSectionList::AddSegment(int32_t Row, const TCSectionSegment& Segment)
{
    // Adjoining segments are taken to share their joint, so the first vertex is dropped once the
    // row has begun: 4, 5, 6 followed by 6, 7 gives 4, 5, 6, 7.
    for (size_t k = VertexRows[Row].Count() > 0 ? 1 : 0; k < Segment.Indices.size(); ++k)
        VertexRows[Row].Append(Segment.Indices[k]);
    return Segment.Indices.back();
}

// Builds the side edges with the corner vertices at both ends, so a column without inner points
// has a count of 2. SidePoints are taken to be stored from CS1 towards CS2.
void TCSectionList::GetSidePoints(const TCSection& CS1, const TCSection& CS2)
{
    for (int32_t i = 0; i < 2; ++i) {
        VertexCols[i].Clear();
        for (const TCSectionSidePoint& sp : CS1.SidePoints[i])
            if (sp.SideZ == 0)
                VertexCols[i].Append(sp.Index);
    }
    VertexCols[0].Insert(0, CS1.Points[0].front().Index);
    VertexCols[0].Append(CS2.Points[0].front().Index);
    // Column 0 now runs from CS2 back to CS1 while column 1 runs forward, which follows the
    // circuit of row 0, column 1, reversed row 1, column 0. VertexColsR holds the opposite
    // circuit.
    VertexCols[0].Reverse();
    VertexCols[1].Insert(0, CS1.Points[0].back().Index);
    VertexCols[1].Append(CS2.Points[0].back().Index);
    for (int32_t i = 0; i < 2; ++i) {
        VertexColsR[i].Clear();
        VertexColsR[i].Append(VertexCols[i]);
        VertexColsR[i].Reverse();
    }
}

// Zips the rows together in pairs of triangles, then fans the rest of the longer row to the
// shorter row's last vertex. Rows of 2 and 4 vertices give 2 + 2 triangles; a row of one vertex
// gives a pure fan.
void TCSectionList::TesselateRows(int32_t TaskIndex, bool Submit)
{
    const TIntegerList* shortRow = &VertexRows[0];
    const TIntegerList* longRow = &VertexRows[1];
    int32_t direction = -1;
    if (VertexRows[0].Count() > VertexRows[1].Count()) {
        shortRow = &VertexRows[1];
        longRow = &VertexRows[0];
        // Swapping the rows reverses the winding of the emitted triangles, so the sign passed
        // along has to flip too.
        direction = 1;
    }
    auto emit = [&](int32_t a, int32_t b, int32_t c) {
        if (Submit)
            SubmitTriangle(TaskIndex, direction, a, b, c);
        else
            NewTriangle(TaskIndex, direction, a, b, c);
    };
    const int32_t ns = shortRow->Count(), nl = longRow->Count();
    int32_t i = 0;
    if (ns > 0) {
        for (; i < ns - 1; ++i) {
            emit((*shortRow)[i], (*shortRow)[i + 1], (*longRow)[i]);
            emit((*shortRow)[i + 1], (*longRow)[i + 1], (*longRow)[i]);
        }
        for (; i < nl - 1; ++i)
            emit((*shortRow)[ns - 1], (*longRow)[i + 1], (*longRow)[i]);
    }
    TIntegerList& outline = CSectionPolygons.emplace_back();
    outline.Append(VertexRows[0]);
    for (int32_t k = VertexRows[1].Count(); k-- > 0;)
        outline.Append(VertexRows[1][k]);
}

void TCSectionList::Tesselate1(int32_t TaskIndex) { TesselateRows(TaskIndex, false); }
void TCSectionList::Tesselate2(int32_t TaskIndex) { TesselateRows(TaskIndex, true); }

// Widens the triangle to a polygon wherever one of its sides is a side column, so that the
// column's inner points become vertices of the surface. A triangle touching no column goes on with
// its three corners.
void TCSectionList::SubmitTriangle(int32_t TaskIndex, int32_t Direction, int32_t Index1, int32_t Index2,
                                   int32_t Index3)
{
    std::vector<int32_t> polygon{Index1, Index2, Index3};
    size_t p[3] = {0, 1, 2};
    const TIntegerList* columns = Direction == -1 ? VertexCols : VertexColsR;
    for (int32_t c = 0; c < 2; ++c) {
        const TIntegerList& col = columns[c];
        // Also keeps Count() - 2 below from going negative before the cast to size_t.
        if (col.Count() < 2)
            continue;
        const int32_t first = col[0], last = col[col.Count() - 1];
        const std::span<const int32_t> inner = col.Items().subspan(1, size_t(col.Count() - 2));
        // The ends must match in the triangle's own direction, which is why the column set is
        // chosen by Direction.
        int corner = -1;
        if (first == Index1 && last == Index2)
            corner = 0;
        else if (first == Index2 && last == Index3)
            corner = 1;
        else if (first == Index3 && last == Index1)
            corner = 2;
        if (corner < 0)
            continue;
        // For triangle 10, 11, 20 and column 20, 31, 30, 10 the corner is 2, and the polygon
        // becomes 10, 11, 20, 31, 30.
        polygon.insert(polygon.begin() + std::ptrdiff_t(p[corner] + 1), inner.begin(), inner.end());
        // Later corners have moved by the inserted count, and the second column needs their new
        // positions.
        for (int k = corner + 1; k < 3; ++k)
            p[k] += inner.size();
    }
    MainPolygonTesselate(TaskIndex, 0, Direction, std::move(polygon));
}

void TCSectionList::MainPolygonTesselate(int32_t TaskIndex, int32_t /*Side*/, int32_t Direction,
                                         std::vector<int32_t> Indices)
{
    const std::vector<TCSectionVertex>& v = CSectionVertices;
    RoadModelClipEars(
        Indices,
        [&](size_t j) {
            // Orientation is compared first, which spares the scan of the whole ring for corners
            // turning the other way.
            return RoadModelOrientation(v[size_t(Indices[j])], v[size_t(Indices[j + 1])], v[size_t(Indices[j + 2])]) ==
                       Direction &&
                   RoadModelIsEar(v, Indices, j);
        },
        [&](int32_t a, int32_t b, int32_t c) { NewTriangle(TaskIndex, Direction, a, b, c); });
}

void TCSectionList::TesselateMain(TBreaklineLevel BreaklineLevel)
{
    for (int32_t i = 0; i < 2; ++i) {
        VertexRows[i].Clear();
        VertexCols[i].Clear();
        VertexColsR[i].Clear();
    }
    CSectionTriangles.clear();
    CSectionEdges.clear();
    for (size_t s = 0; s + 1 < CSections.size(); ++s) {
        const TCSection& cs1 = *CSections[s];
        const TCSection& cs2 = *CSections[s + 1];
        // The front() calls below need a segment on both sides; such a pair gets neither triangles
        // nor edge lines.
        if (cs1.Segments.empty() || cs2.Segments.empty())
            continue;
        // The last vertex reached on each row, carried from group to group. A group with no
        // segments on one side uses it as that whole row, so the surface narrows to a point there.
        int32_t index2 = cs1.Segments.front()->Indices.front();
        int32_t index3 = cs2.Segments.front()->Indices.front();
        auto edgeLine = [&](int32_t side) {
            TCSectionTerrainLine* l = NewTerrainPOBLine(1);
            l->NewPoint(side == 0 ? cs1.Points[0].front().Index : cs1.Points[0].back().Index);
            // Takes the side points whatever their SideZ, while GetSidePoints keeps only those
            // with 0.
            for (const TCSectionSidePoint& sp : cs1.SidePoints[side])
                l->NewPoint(sp.Index);
            l->NewPoint(side == 0 ? cs2.Points[0].front().Index : cs2.Points[0].back().Index);
        };
        if (BreaklineLevel == TBreaklineLevel::tmAllBreaklines)
            edgeLine(0);
        GetSidePoints(cs1, cs2);
        int32_t b = 0, c = 0;
        const TMatchResult& m = cs1.MatchResult;
        const int32_t groups = m.Groups1.Count();
        for (int32_t k = 0; k < groups; ++k) {
            const int32_t countC = m.Groups1[k], countN = m.Groups2[k];
            const int32_t task = GetTaskIndex(countC, countN, b, c, m.Families[k], cs1, cs2);
            VertexRows[0].Clear();
            VertexRows[1].Clear();
            if (countC == 0) {
                AddRowVertex(0, index2);
                for (int32_t n = 0; n < countN; ++n)
                    index3 = AddSegment(1, *cs2.Segments.at(size_t(c + n)));
            } else if (countN == 0) {
                for (int32_t n = 0; n < countC; ++n)
                    index2 = AddSegment(0, *cs1.Segments.at(size_t(b + n)));
                AddRowVertex(1, index3);
            } else {
                for (int32_t n = 0; n < countC; ++n)
                    index2 = AddSegment(0, *cs1.Segments.at(size_t(b + n)));
                for (int32_t n = 0; n < countN; ++n)
                    index3 = AddSegment(1, *cs2.Segments.at(size_t(c + n)));
            }
            // Only the first and last groups touch a side column, and a count above 2 means it has
            // inner points to insert.
            if ((k == 0 && VertexCols[0].Count() > 2) || (k == groups - 1 && VertexCols[1].Count() > 2))
                Tesselate2(task);
            else
                Tesselate1(task);
            // index2 and index3 are now the far ends of both rows, so this line is the border with
            // the next group. The last group's border is the road edge, drawn by edgeLine(1).
            if (BreaklineLevel != TBreaklineLevel::tmNoBreaklines && k != groups - 1) {
                TCSectionTerrainLine* l = NewTerrainPOBLine(1);
                l->NewPoint(index2);
                l->NewPoint(index3);
            }
            // The offsets advance even for a one-sided group, where one count is 0, and so stay in
            // step with the segments used up.
            b += countC;
            c += countN;
        }
        if (BreaklineLevel != TBreaklineLevel::tmNoBreaklines)
            edgeLine(1);
    }
    if (BreaklineLevel == TBreaklineLevel::tmAllBreaklines && !CSections.empty())
        for (const TCSection* s : {CSections.front().get(), CSections.back().get()}) {
            TCSectionTerrainLine* l = NewTerrainPOBLine(1);
            for (const TCSectionPoint& p : s->Points[1])
                l->NewPoint(p.Index);
        }
    for (int32_t i = 0; i < 2; ++i) {
        VertexRows[i].Clear();
        VertexCols[i].Clear();
        VertexColsR[i].Clear();
    }
}

}  // namespace vialtro
