// The road model's side of the terrain clipping.
#include "view3d/road/road_model_clip.h"

namespace vialtro {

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

void TRoadModelClipOutline::AddSidePoint(int32_t Section, int32_t Side, int32_t SideZ, const polyra::vcTVector3& P,
                                         int32_t UniqueId)
{
    TCSection& s = *Model.CSections.at(size_t(Section));
    if (!s.NextCSection || Side < 0 || Side > 1)
        throw EVialtroError("Position out of bounds");
    s.SidePoints[Side].push_back({SideZ < 0 ? -1 : (SideZ > 0 ? 1 : 0), 0, s.NewVertex(P, UniqueId)});
}

void TRoadModelClipOutline::AddCapPoint(int32_t Section, const polyra::vcTVector3& P, double U, int32_t UniqueId)
{
    TCSection& s = *Model.CSections.at(size_t(Section));
    if (s.PrevCSection && s.NextCSection)
        throw EVialtroError("Position out of bounds");
    s.Points[1].push_back({0, 0, false, 0, s.NewSharedVertex(P, U, P.Z, UniqueId)});
}

}  // namespace vialtro
