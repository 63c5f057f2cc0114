/*
 * Adds a list of named stations to a road as sections, handing each accepted one to the caller,
 * and recalculates the road once at the end. All additions share one undo block.
 */
#include "road/files/road_file_stations.h"

#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/road_hooks.h"

namespace vialtro {

void AddFileStations(TRoad& Road, const std::vector<TFileStation>& Stations,
                     const std::function<void(TDiaPlace&, size_t)>& Added)
{
    TProject* project = Road.Project();
    TUndo* undo = project ? project->OrizUndo.get() : nullptr;
    // A block already open belongs to the caller and is left for it to close.
    const bool ownBlock = undo && !undo->StartedBlock();
    if (ownBlock)
        undo->NewBlock(TranslateText("Διατομές#HOR#"));
    for (size_t i = 0; i < Stations.size(); ++i) {
        TDiaPlace* d = Road.AddDiaPlace(Stations[i].Station);
        if (!d)
            continue;
        // The name is set before the callback, which may build on it.
        d->Name = Stations[i].Name;
        if (undo && undo->StartedBlock())
            undo->AddAction(atCreated, d);
        if (Added)
            Added(*d, i);
    }
    if (ownBlock)
        undo->BlockDone();
    // Widths are calculated before the superelevation hook runs.
    if (!Road.DiaPlaceList.empty()) {
        Road.AutoDiaPlace = true;
        Road.CalcDiaplacesWidths();
        if (RoadHooks().CalcDiaplacesEpikl)
            RoadHooks().CalcDiaplacesEpikl(Road);
    }
    if (project)
        project->Change();
}

}  // namespace vialtro
