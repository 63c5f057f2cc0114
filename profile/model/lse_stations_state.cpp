/*
 * Copies a profile's stations, ground line points and start chainage into a detached copy, or
 * writes such a copy back. AssignTo picks the direction by which side has a profile. Points carry
 * no station of their own, so both are taken and restored together.
 */
#include "profile/model/lse_stations_state.h"

#include "document/road_set.h"
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/model/section.h"

namespace vialtro {

TLseStationsState::TLseStationsState(TLse* aLse) : TCloneable(aLse), FLse(aLse) {}

// The clone gets no profile, which makes it the storing side in AssignTo.
std::unique_ptr<TCloneable> TLseStationsState::NewClone(TCloneable*) const
{
    return std::make_unique<TLseStationsState>();
}

void TLseStationsState::AssignTo(TCloneable& clone) const
{
    auto& c = dynamic_cast<TLseStationsState&>(clone);
    if (FLse && !c.FLse) {
        const TRoadSet* roadSet = FLse->GetRoadSet();
        c.FHasStart = roadSet != nullptr;
        c.FStart = roadSet ? roadSet->Options.StartKilometer : 0;
        c.FStations.clear();
        for (const auto& s : FLse->Sections)
            c.FStations.push_back({s->x, s->Name, s->dy, s->BreakPoint, s->Frozen});
        c.FPoints.clear();
        for (const auto& line : FLse->MLines) {
            // A line without points still gets an entry, so index g keeps meaning the same ground
            // line.
            std::vector<TPoint>& points = c.FPoints.emplace_back();
            for (const auto& p : line->Points)
                points.push_back({p->y, p->Valid});
        }
        return;
    }
    // Two live objects or two stored copies leave the target unchanged.
    if (FLse || !c.FLse)
        return;
    TLse& lse = *c.FLse;
    if (TRoadSet* roadSet = lse.GetRoadSet(); roadSet && FHasStart)
        roadSet->Options.StartKilometer = FStart;
    // Stations are rebuilt as new TSection objects, so pointers to the earlier ones must not be
    // kept across an undo.
    lse.Sections.Clear();
    for (const TStation& s : FStations) {
        TSection* section = lse.NewSection(-1);
        section->x = s.x;
        section->Name = s.Name;
        section->dy = s.dy;
        section->BreakPoint = s.BreakPoint;
        section->Frozen = s.Frozen;
    }
    // With three lines stored and two present, only the first two are restored.
    for (size_t g = 0; g < FPoints.size() && g < static_cast<size_t>(lse.MLines.Count()); ++g) {
        TMhkoLine& line = *lse.MLines[static_cast<int64_t>(g)];
        line.Points.Clear();
        for (const TPoint& p : FPoints[g]) {
            TMhkoPoint* point = line.Points.Add();
            point->y = p.y;
            point->Valid = p.Valid;
        }
        line.SetLimitsInvalidated(true);
    }
}

}  // namespace vialtro
