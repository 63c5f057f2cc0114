// The road model's side of the terrain clipping.
#include "view3d/road/road_model_clip.h"

#include <algorithm>

namespace vialtro {

// Hands the sections' profiles to the terrain clipping and takes its cut points back into the
// sections' own vertices. The constructor projects the profiles first, since cap points are
// matched in that projection. Points[0] is the profile row, Points[1] the ground row of an end
// section, and SidePoints hold what lies between a section and the next. Cap points have to be in
// place before AddCapCrossings runs, because crossings name segments of both rows by index. A
// section number out of range throws through at().
TRoadModelClipOutline::TRoadModelClipOutline(TCSectionList& AModel) : Model(AModel)
{
    for (auto& s : Model.CSections)
        s->ProjectPoints2Local();
}

std::vector<polyra::vcTVector3> TRoadModelClipOutline::SectionProfile(int32_t Section) const
{
    const TCSection& s = *Model.CSections.at(size_t(Section));
    std::vector<polyra::vcTVector3> profile;
    profile.reserve(s.Points[0].size());
    for (const TCSectionPoint& p : s.Points[0])
        profile.push_back(s.Vertices.at(size_t(p.Index)).Pos);
    return profile;
}

std::vector<int32_t> TRoadModelClipOutline::SectionProfileIds(int32_t Section) const
{
    const TCSection& s = *Model.CSections.at(size_t(Section));
    std::vector<int32_t> ids;
    ids.reserve(s.Points[0].size());
    for (const TCSectionPoint& p : s.Points[0])
        ids.push_back(s.Vertices.at(size_t(p.Index)).UniqueId);
    return ids;
}

void TRoadModelClipOutline::AddSidePoint(int32_t Section, int32_t Side, int32_t SideZ, const polyra::vcTVector3& P,
                                         int32_t UniqueId)
{
    TCSection& s = *Model.CSections.at(size_t(Section));
    // Side points belong to the stretch up to the next section, so the last section takes none.
    if (!s.NextCSection || Side < 0 || Side > 1)
        throw EVialtroError("Position out of bounds");
    // Of SideZ just the sign is kept: 7 is stored as 1, -3 as -1.
    s.SidePoints[Side].push_back({SideZ < 0 ? -1 : (SideZ > 0 ? 1 : 0), 0, s.NewVertex(P, UniqueId)});
}

int32_t TRoadModelClipOutline::AddCapPoint(int32_t Section, const polyra::vcTVector3& P, double U, int32_t UniqueId)
{
    TCSection& s = *Model.CSections.at(size_t(Section));
    // A cap closes an end of the road, so a section with neighbours on both sides is refused; a
    // lone section passes.
    if (s.PrevCSection && s.NextCSection)
        throw EVialtroError("Position out of bounds");
    const int32_t index = s.NewSharedVertex(P, U, P.Z, UniqueId);
    s.Points[1].push_back({0, 0, false, 0, index});
    return s.Vertices.at(size_t(index)).UniqueId;
}

void TRoadModelClipOutline::AddCapCrossings(int32_t Section, const std::vector<TTerrainClipCapCrossing>& Crossings)
{
    TCSection& s = *Model.CSections.at(size_t(Section));
    if (s.PrevCSection && s.NextCSection)
        throw EVialtroError("Position out of bounds");
    struct TPlaced {
        int32_t Segment;
        double T;
        int32_t Index;
    };
    std::vector<TPlaced> onProfile, onGround;
    // Segment numbers mean the rows as they are on entry. Both rows stay unchanged until all
    // crossings are placed, so no insertion shifts a later number.
    const std::vector<TCSectionPoint> profile = s.Points[0];
    for (const TTerrainClipCapCrossing& c : Crossings) {
        if (c.ProfileSegment < 0 || size_t(c.ProfileSegment) + 1 >= profile.size() || c.GroundSegment < 0 ||
            size_t(c.GroundSegment) + 1 >= s.Points[1].size())
            throw EVialtroError("Position out of bounds");
        int32_t index;
        if (c.ProfileT <= 0 || c.ProfileT >= 1) {
            // On a point of the profile: that point is the ground's too.
            index = profile[size_t(c.ProfileSegment) + (c.ProfileT >= 1 ? 1 : 0)].Index;
        } else {
            index = s.NewVertex(c.Pos, c.UniqueId);
            onProfile.push_back({c.ProfileSegment, c.ProfileT, index});
        }
        // A reused profile point is changed here too: it takes the crossing's U and becomes
        // shared, as a newly made one does.
        TCSectionVertex& v = s.Vertices.at(size_t(index));
        v.U = c.U;
        v.V = v.Pos.Z;
        v.Shared = true;
        onGround.push_back({c.GroundSegment, c.GroundT, index});
    }
    // Each row again: its points with the crossings of each segment after
    // the segment's first point, in order along it.
    auto rebuild = [](std::vector<TCSectionPoint>& Row, std::vector<TPlaced>& Placed) {
        // Crossings at (segment 2, 0.3), (0, 0.7) and (0, 0.2) come out as (0, 0.2), (0, 0.7), (2,
        // 0.3). The single forward index k below depends on this order.
        std::stable_sort(Placed.begin(), Placed.end(), [](const TPlaced& a, const TPlaced& b) {
            return a.Segment != b.Segment ? a.Segment < b.Segment : a.T < b.T;
        });
        std::vector<TCSectionPoint> row;
        row.reserve(Row.size() + Placed.size());
        size_t k = 0;
        for (size_t i = 0; i < Row.size(); ++i) {
            row.push_back(Row[i]);
            // Two crossings on segment 0 turn P0 P1 P2 into P0 X1 X2 P1 P2. A crossing takes the
            // TaskId of the point before it, so both parts of a split segment keep its task.
            for (; k < Placed.size() && size_t(Placed[k].Segment) == i; ++k)
                row.push_back({row.back().TaskId, 0, false, 0, Placed[k].Index});
        }
        Row = std::move(row);
    };
    rebuild(s.Points[0], onProfile);
    rebuild(s.Points[1], onGround);
}

void TRoadModelClipOutline::NewTerrainLine(int32_t POBType, const std::vector<int32_t>& Points)
{
    TCSectionTerrainLine* l = Model.NewTerrainPOBLine(POBType);
    for (int32_t p : Points)
        l->NewPoint(p);
}

}  // namespace vialtro
