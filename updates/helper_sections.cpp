/*
 * Compares the cross sections of a helper road with the stations of its plan alignment and, when
 * they agree, copies the road's build number and date into the section set. The checks go from the
 * count to the road's end to each station in turn, and the first difference ends them. The set is
 * written after the last check, so a mismatch leaves it untouched.
 */
#include "updates/helper_sections.h"

#include "core/log.h"
#include "document/project.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/road.h"
#include "sections/diatomh.h"
#include "sections/sec_set.h"

#include <cmath>

namespace vialtro {

namespace {

bool Near(double a, double b) { return std::abs(a - b) <= 0.001; }

}  // namespace

bool UpdateHelperSecIfNeeded(TProject& project, int32_t helpRoadid)
{
    if (helpRoadid < 0)
        return false;
    TSectionSetModel* model = project.SecByRoadSetId(helpRoadid, false);
    if (!model)
        model = project.SecByRoadSetId(helpRoadid, true);
    auto* sec = dynamic_cast<TSec*>(model);
    const auto* plan = dynamic_cast<const THoriz*>(project.Horiz.get());
    const TRoad* road = plan ? plan->RoadByRoadSetID(helpRoadid) : nullptr;
    if (!sec || !road)
        return false;
    const TSecIndexList& index = sec->SecIndex;
    const size_t count = road->DiaPlaceList.size();
    bool differ = count != static_cast<size_t>(index.Count());
    // Two empty lists agree in count but have no last entry, so leaving here keeps the next check
    // from reading index -1.
    if (!differ && count == 0)
        return false;
    if (!differ)
        differ = !Near(road->EndXth(), index[index.Count() - 1]->KmAA);
    for (size_t i = 0; i < count && !differ; ++i) {
        const TDiaPlace& station = *road->DiaPlaceList[i];
        const TIndexItem* entry = index[static_cast<int32_t>(i)];
        const TDiatomh* section = entry ? entry->Diatomh.get() : nullptr;
        // A station whose section line has no second point cannot have
        // been built into the section that stands there.
        differ = !section || !std::isfinite(station.IntermedX) || !std::isfinite(station.IntermedY) ||
                 station.IntermedX == Undefined || station.IntermedY == Undefined ||
                 !Near(station.KiloPos, entry->KmAA) || !Near(station.X, section->HorX) ||
                 !Near(station.Y, section->HorY);
    }
    if (differ) {
        LogLine("Δρόμος " + road->Name() + ": Οι διατομές είναι διαφορετικές μεταξύ Hor-Sec");
        return false;
    }
    // UpdatePlanFromSections compares this number with the road's and asks the user when they
    // differ; equal numbers spare that question.
    sec->BuildInfo.RoadBuildNo = road->BuildInfo.RoadBuildNo;
    sec->BuildInfo.RoadBuildDate = road->BuildInfo.RoadBuildDate;
    return true;
}

}  // namespace vialtro
