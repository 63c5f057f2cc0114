// The model's sections made from the road set's cross sections: their
// profiles and vertices, registration into the model, lateral distances,
// works and segments, and the per-section queries.
#include "view3d/road/road_model.h"

#include "core/text_format.h"
#include "engine/matrices.h"
#include "engine/vectors.h"

#include <cmath>
#include <numbers>

namespace vialtro {

using namespace polyra;

namespace {

// Height plays no part here, so the widths and U fractions measured with it are those of the plan.
double PlanDistance(const vcTVector3& A, const vcTVector3& B) { return std::hypot(B.X - A.X, B.Y - A.Y); }

// A curve counts with a code of zero or more other than 1, and at least two points. Of curves with
// codes 1, 5, -2 and a one-point 7, the count is 1.
int32_t CountCurves(const TRoadModelCrossSection& D)
{
    int32_t n = 0;
    for (const TRoadModelCurve& c : D.Curves)
        if (c.eCode >= 0 && c.eCode != 1 && c.Points.size() > 1)
            ++n;
    return n;
}

}  // namespace

// Makes a section for each source cross section that has a countable curve and a station with a
// defined angle. Without a Source the three fields are reset and nothing else happens.
void TCSectionList::GetCrossSections()
{
    UniqueId = 1;
    TwoBranches = false;
    OffStations = {};
    if (!Source)
        return;
    const std::vector<TRoadModelStation> stations = Source->Stations();
    const bool profile = Source->HasProfile();
    for (const TRoadModelCrossSection& D : Source->CrossSections()) {
        if (CountCurves(D) == 0)
            continue;
        // Counted before the station search, so Of covers the sections that have curves and Count
        // the part of them without a station. TwoBranches is likewise raised by a section that is
        // skipped further down.
        ++OffStations.Of;
        if (D.DyoKladoi)
            TwoBranches = true;
        const TRoadModelStation* station = nullptr;
        // Chainages are matched within 0.001, and the first station that fits wins: a section at
        // 120.0004 takes the station at 120.
        for (const TRoadModelStation& st : stations)
            if (std::fabs(st.KiloPos - D.KmAA) <= 0.001) {
                station = &st;
                break;
            }
        if (!station) {
            if (OffStations.Count++ == 0) {
                OffStations.FirstName = D.Name;
                OffStations.FirstKm = D.KmAA;
            }
            continue;
        }
        // The station exists here, so the section is left out without being added to
        // OffStations.Count.
        if (station->DiaAngle == RoadModelUndefined)
            continue;
        TCSection* s = NewCSection();
        s->Name = D.Name;
        s->Position = D.KmAA;
        s->PositionHal = vcVector2(station->X, station->Y);
        s->Angle = (station->DiaAngle - station->Angle) * std::numbers::pi / 180.0;
        s->Slope = profile ? Source->ProfileSlopeAt(D.KmAA) : 0.0;
        // These steps depend on their order: GetPoints uses the Name and Angle set above,
        // FilterPoints then drops the ground at the ends, and RegisterTasks sees the codes that
        // remain.
        s->GetPoints(D, station->X, station->Y);
        s->FilterPoints();
        s->RegisterTasks();
        s->GetCurves(D);
        s->GetBarriers(D);
    }
    DropUnusableSections();
}

// Fills Points[0] with vertices local to the section; their indices refer to Vertices until
// RegisterPoints replaces them. An invalid or empty design line raises, which ends
// GetCrossSections as well.
void TCSection::GetPoints(const TRoadModelCrossSection& D, double X, double Y)
{
    if (!D.Points3DValid || D.Points3D.empty())
    {
        const TFormatArg args[] = {D.AxisCoordinate, std::string_view(Name)};
        throw EVialtroError(
            FormatText("Axis coordinate %f outside curve bounds at cross section %s", args).value_or(Name));
    }
    const double c = std::cos(Angle), s = std::sin(Angle);
    // Walking backwards turns the source's left to right order round, so Points[0] starts at the
    // greatest dx. CapDistance and GetPointFromDistance rely on distances that fall along the
    // list.
    for (size_t k = D.Points3D.size(); k-- > 0;) {
        const T3DSecPoint& q = D.Points3D[k];
        TCSectionPoint p;
        p.TaskId = q.code;
        p.Axis = q.Axis;
        p.Index = NewVertex(vcVector3(X - c * q.dx, Y - s * q.dx, q.z), Owner->GetUniqueId());
        Points[0].push_back(p);
    }
}

// Trims the natural ground, code 1, from both ends of the profile. Codes 1, 1, 5, 7, 1, 1 become
// 5, 7, 1 and finally 5, 7, 7; a profile of ground alone ends up empty.
void TCSection::FilterPoints()
{
    std::vector<TCSectionPoint>& p = Points[0];
    size_t first = 0;
    while (first < p.size() && p[first].TaskId == 1)
        ++first;
    p.erase(p.begin(), p.begin() + std::ptrdiff_t(first));
    while (p.size() > 1 && p.back().TaskId == 1 && p[p.size() - 2].TaskId == 1)
        p.pop_back();
    // The last ground point closes the work before it. Taking that work's code keeps it from
    // opening a segment of its own in GetSegments.
    if (p.size() >= 2 && p.back().TaskId == 1)
        p.back().TaskId = p[p.size() - 2].TaskId;
}

void TCSection::RegisterTasks()
{
    for (const TCSectionPoint& p : Points[0])
        Owner->RegisterTask(p.TaskId);
}

// Curves keep both positions of a point: the one turned into the plan by the cross section's
// azimuth, and the plain (x, y) of the section. Ground and negative codes are left out, as in
// CountCurves, but a curve of one point is taken.
void TCSection::GetCurves(const TRoadModelCrossSection& D)
{
    const double a = D.Azimuth * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    for (const TRoadModelCurve& curve : D.Curves) {
        if (curve.eCode < 0 || curve.eCode == 1)
            continue;
        TCSectionCurve* nc = NewCurve();
        nc->TaskId = curve.eCode;
        for (const auto& [x, y] : curve.Points)
            nc->NewPoint(vcVector3(D.HorX - x * c, D.HorY - x * s, y), vcVector2(x, y));
    }
}

// Side 2 gives a single right barrier, side 3 raises, and any other side keeps the Kind a new
// TCSectionBarrier starts with.
void TCSection::GetBarriers(const TRoadModelCrossSection& D)
{
    Barriers.clear();
    for (const TRoadModelBarrierCurve& b : D.BarrierCurves) {
        TCSectionBarrier nb;
        if (b.Side == 2)
            nb.Kind = TCSectionBarrierKind::bkSingleRight;
        else if (b.Side == 3)
            throw EVialtroError("Not supported");
        nb.Distance = b.FirstX;
        Barriers.push_back(std::move(nb));
    }
}

// Only this section's own vertices are searched: the clipping offers the
// cut points of one section at a time.
int32_t TCSection::NewSharedVertex(const polyra::vcTVector3& Pos, double U, double V, int32_t UniqueId)
{
    for (size_t i = 0; i < Vertices.size(); ++i) {
        const double du = Vertices[i].U - U, dz = Vertices[i].Pos.Z - Pos.Z;
        // The match is on U and height within 1e-5, not on plan position. The vertex found keeps
        // its own UniqueId and becomes Shared, so RegisterPoints gives all its users one model
        // vertex.
        if (du * du + dz * dz < 1e-10) {
            Vertices[i].Shared = true;
            return static_cast<int32_t>(i);
        }
    }
    TCSectionVertex v;
    v.Pos = Pos;
    v.U = U;
    v.V = V;
    v.UniqueId = UniqueId;
    Vertices.push_back(v);
    return static_cast<int32_t>(Vertices.size()) - 1;
}

// For use before RegisterPoints, while the indices still refer to Vertices; ProjectPoints2 does
// the same on the model's vertices afterwards. U is the share of the plan width from the first
// point to the last, V the height: in a width of 10, a point 4 from the first gets U 0.4.
void TCSection::ProjectPoints2Local()
{
    if (Points[0].empty())
        return;
    const vcTVector3 F = Vertices.at(size_t(Points[0].front().Index)).Pos;
    const vcTVector3 L = Vertices.at(size_t(Points[0].back().Index)).Pos;
    const double w = PlanDistance(F, L);
    for (const TCSectionPoint& p : Points[0]) {
        TCSectionVertex& v = Vertices.at(size_t(p.Index));
        // A profile whose ends coincide in plan has no width to divide by, so U is 0 throughout.
        v.U = w > 0 ? PlanDistance(F, v.Pos) / w : 0.0;
        v.V = v.Pos.Z;
    }
}

void TCSection::ProjectPoints2()
{
    if (Points[0].empty())
        return;
    const vcTVector3 F = ModelVertex(Points[0].front().Index).Pos;
    const vcTVector3 L = ModelVertex(Points[0].back().Index).Pos;
    const double w = PlanDistance(F, L);
    for (const TCSectionPoint& p : Points[0]) {
        TCSectionVertex& v = ModelVertex(p.Index);
        v.U = w > 0 ? PlanDistance(F, v.Pos) / w : 0.0;
        v.V = v.Pos.Z;
    }
}

void TCSectionList::ProjectPoints2()
{
    for (auto& s : CSections)
        s->ProjectPoints2();
}

// Moves the referenced vertices into the model and rewrites the point indices to match. It can run
// once for a section with points: afterwards Vertices is empty, and at() would throw on the model
// indices. Vertices that no point refers to any more, such as those trimmed by FilterPoints, are
// not carried over.
void TCSection::RegisterPoints()
{
    for (TCSectionVertex& v : Vertices)
        v.SharedIndex = -1;
    auto reg = [&](int32_t& Index) {
        TCSectionVertex& v = Vertices.at(size_t(Index));
        if (v.Shared) {
            // -1 means not yet in the model. The first user of a shared vertex registers it and
            // later users take the same index, while an unshared vertex is registered anew at each
            // use.
            if (v.SharedIndex < 0)
                v.SharedIndex = Owner->NewVertex(v.Pos, true, v.UniqueId);
            Index = v.SharedIndex;
        } else
            Index = Owner->NewVertex(v.Pos, false, v.UniqueId);
    };
    for (auto& list : Points)
        for (TCSectionPoint& p : list)
            reg(p.Index);
    for (auto& list : SidePoints)
        for (TCSectionSidePoint& p : list)
            reg(p.Index);
    Vertices.clear();
    Vertices.shrink_to_fit();
}

void TCSectionList::RegisterPoints()
{
    for (auto& s : CSections)
        s->RegisterPoints();
}

// Projects each point on the section's direction, which undoes the placing in GetPoints: with
// Angle 0 and the station at X 100, a dx of 3 gives a vertex at X 97, and 100 - 97 is 3 again.
void TCSection::GetPointDistances()
{
    const double c = std::cos(Angle), s = std::sin(Angle);
    for (TCSectionPoint& p : Points[0]) {
        const vcTVector3& v = ModelVertex(p.Index).Pos;
        p.Distance = (PositionHal.X - v.X) * c + (PositionHal.Y - v.Y) * s;
    }
}

// The edge vertices of a side: this section's and the next one's.
void TCSection::SampleEdge(int32_t Side, int32_t& E, int32_t& N) const
{
    E = Side == 0 ? Points[0].front().Index : Points[0].back().Index;
    N = Side == 0 ? NextCSection->Points[0].front().Index : NextCSection->Points[0].back().Index;
}

// Interpolates between the edge distances of this section and the next by the point's length along
// the edge. With 4 here and 6 there, a point a quarter of the way gets 4.5. Both sections need
// points in Points[0]; the last section has no next one and is left as it is.
void TCSection::GetSidePointDistances()
{
    if (!NextCSection)
        return;
    for (int32_t i = 0; i < 2; ++i) {
        int32_t e, n;
        SampleEdge(i, e, n);
        const double dE = i == 0 ? Points[0].front().Distance : Points[0].back().Distance;
        const double dN = i == 0 ? NextCSection->Points[0].front().Distance : NextCSection->Points[0].back().Distance;
        const vcTVector3 E = ModelVertex(e).Pos, N = ModelVertex(n).Pos;
        const double b = vcVector3Length(vcVector3Subtract(N, E));
        for (TCSectionSidePoint& sp : SidePoints[i]) {
            const double f = vcVector3Length(vcVector3Subtract(ModelVertex(sp.Index).Pos, E));
            // Edges of zero length take this section's distance instead of dividing by zero.
            sp.Distance = b > 0 ? dE + f / b * (dN - dE) : dE;
        }
    }
}

void TCSectionList::GetPointDistances()
{
    for (auto& s : CSections)
        s->GetPointDistances();
    // A second pass is needed because the side points read the next section's distances, which the
    // first pass must have set.
    for (auto& s : CSections)
        s->GetSidePointDistances();
}

// Has to run before GetSegments, which compares and stores TaskIndex and not the code.
void TCSection::GetTaskIndices()
{
    for (auto& list : Points)
        for (TCSectionPoint& p : list)
            p.TaskIndex = Owner->GetTaskIndexByTaskId(p.TaskId);
}

void TCSectionList::GetTaskIndices()
{
    for (auto& s : CSections)
        s->GetTaskIndices();
}

void TCSection::GetSegments()
{
    // A segment is a run of points of one work up to the axis, and ends on
    // the first point of the next.
    const std::vector<TCSectionPoint>& points = Points[0];
    int32_t side = 0;
    for (size_t i = 0; i < points.size();) {
        const TCSectionPoint& first = points[i];
        size_t end = i + 1;
        // With tasks 2, 2, 3, 3, 3 and the axis on the fourth point, the runs are points 1-2, 3
        // and 4-5. The first two segments also take the point after them, so neighbours share a
        // vertex, and the third is on side 1.
        while (end < points.size() && !points[end].Axis && points[end].TaskIndex == first.TaskIndex)
            ++end;
        if (first.Axis)
            ++side;
        TCSectionSegment* segment = NewSegment(side, first.TaskIndex);
        segment->Indices.reserve(end - i + (end < points.size() ? 1 : 0));
        for (size_t k = i; k < end; ++k)
            segment->NewIndex(points[k].Index);
        if (end < points.size())
            segment->NewIndex(points[end].Index);
        i = end;
    }
}

void TCSectionList::GetSegments()
{
    for (auto& s : CSections)
        s->GetSegments();
}

// Limits a distance to the profile's range, the last point being the lowest and the first the
// highest. An empty profile has no range, so the value comes back unchanged.
double TCSection::CapDistance(double Distance) const
{
    if (Points[0].empty())
        return Distance;
    return std::min(std::max(Distance, Points[0].back().Distance), Points[0].front().Distance);
}

bool TCSection::GetPointFromDistance(double Distance, polyra::vcTVector3& P) const
{
    const std::vector<TCSectionPoint>& p = Points[0];
    size_t i = 0;
    // Stops at the first point not above Distance. For points at 5, 2 and -4 and a Distance of 3
    // that is the second, and t below is (3 - 5) / (2 - 5), two thirds of the way from the first
    // point.
    while (i < p.size() && !(Distance >= p[i].Distance))
        ++i;
    if (i == p.size())
        return false;
    if (i == 0) {
        // Stopping at the first point means Distance is at or beyond that edge; only the edge
        // itself lies on the profile.
        if (Distance != p[0].Distance)
            return false;
        P = ModelVertex(p[0].Index).Pos;
        return true;
    }
    const double d0 = p[i - 1].Distance, d1 = p[i].Distance;
    const double t = d1 != d0 ? (Distance - d0) / (d1 - d0) : 0.0;
    P = vcVector3Lerp(ModelVertex(p[i - 1].Index).Pos, ModelVertex(p[i].Index).Pos, t);
    return true;
}

// The axes have Y up, so the plan's second coordinate goes to Z. The matrix only turns: its last
// column stays zero apart from the corner, and the position has to come from elsewhere.
polyra::vcTMatrix4 TCSection::GetTransform() const
{
    const vcTVector3 x = vcVector3(std::cos(Angle - std::numbers::pi), 0, std::sin(Angle - std::numbers::pi));
    vcTVector3 y = vcVector3(0, 1, 0);
    vcTVector3 z = vcVector3(std::cos(Angle - std::numbers::pi / 2), 0, std::sin(Angle - std::numbers::pi / 2));
    // The tilt by the road's slope is about x, which it leaves in place, so only y and z are
    // turned.
    const vcTMatrix3 r = vcMatrix3AxisRotation(vcAxisAngle(x, -std::atan(Slope)));
    y = vcMatrix3Transform(r, y);
    z = vcMatrix3Transform(r, z);
    // The axes are the matrix's columns.
    vcTMatrix4 m{};
    for (int k = 0; k < 3; ++k) {
        m[size_t(k)][0] = x.Coords[k];
        m[size_t(k)][1] = y.Coords[k];
        m[size_t(k)][2] = z.Coords[k];
    }
    m[3][3] = 1;
    return m;
}

}  // namespace vialtro
