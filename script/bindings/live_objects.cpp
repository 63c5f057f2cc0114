/*
 * Turns the address a script value remembers back into a program object by searching the open
 * projects for something at that address. The address is only compared, never followed, until a
 * match is found, so it may belong to an object that has since been deleted. Most successful
 * searches note the project they reached, and those for road sets, roads, vertices, layers and
 * their items also record the object for the run's step before the caller can change it. A search
 * that finds nothing ends in RaiseObjectGone, so callers get a reference and need no null check.
 */
#include "script/bindings/live_objects.h"

#include "script/bindings/binding_support.h"
#include "script/bindings/script_run_step.h"
#include "script/bindings/vialtro_application.h"

#include "document/manager.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/grx.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"

namespace vialtro {

namespace {

const std::vector<TProject*>& Open() { return VialtroApplication().Projects(); }

// Calls visit with each live object of the kind until it answers true.
template <class F>
bool ForEachRoad(F&& visit)
{
    // Projects without a plan are skipped. The project is noted only when visit answers true, so a
    // search that fails marks none of the projects it walked through.
    for (TProject* project : Open())
        if (THoriz* plan = PlanOf(*project))
            for (const auto& road : plan->RoadList)
                if (visit(*road)) {
                    NoteReachedProject(*project);
                    return true;
                }
    return false;
}

template <class F>
bool ForEachLayer(F&& visit)
{
    for (TProject* project : Open())
        if (TDrawing* drawing = DrawingOf(*project))
            for (const auto& layer : drawing->LayerList)
                if (visit(*layer)) {
                    NoteReachedProject(*project);
                    return true;
                }
    return false;
}

}  // namespace

// The cast gives null both for an empty Horiz and for one of another class, so callers test one
// condition.
THoriz* PlanOf(TProject& project) { return dynamic_cast<THoriz*>(project.Horiz.get()); }

TDrawing* DrawingOf(TProject& project) { return dynamic_cast<TDrawing*>(project.PlanDrawing.get()); }

TRoadSet& LiveRoadSet(const void* object)
{
    if (object != nullptr)
        for (TProject* project : Open())
            if (project->Manager)
                for (const auto& set : project->Manager->RoadSets)
                    if (set.get() == object) {
                        // The project is noted and the set recorded before the reference is handed
                        // out, because the caller may edit through it at once.
                        NoteReachedProject(*project);
                        RecordForRunStep(*set);
                        return *set;
                    }
    RaiseObjectGone();
}

TProject& ProjectOfRoadSet(const TRoadSet& roadSet)
{
    // A plain question about ownership: unlike LiveRoadSet it neither notes the project nor
    // records the set.
    for (TProject* project : Open())
        if (project->Manager)
            for (const auto& set : project->Manager->RoadSets)
                if (set.get() == &roadSet)
                    return *project;
    RaiseObjectGone();
}

TRoad& LiveRoad(const void* object)
{
    TRoad* found = nullptr;
    if (object != nullptr)
        ForEachRoad([&](TRoad& road) {
            // Compared as a TGrxItem address, since the address of a base part can differ from
            // that of the whole object. A road value must therefore be bound with its TGrxItem
            // pointer, or it will not be found here.
            if (static_cast<const TGrxItem*>(&road) != object)
                return false;
            found = &road;
            return true;
        });
    if (found == nullptr)
        RaiseObjectGone();
    // ForEachRoad has already noted the project; the road itself is recorded here, for reads as
    // well as writes.
    RecordForRunStep(*found);
    return *found;
}

namespace {

TRoadPI* FindPI(const void* object)
{
    TRoadPI* found = nullptr;
    // Answering true from inside the vertex loop also stops the walk over roads and makes
    // ForEachRoad note the project.
    ForEachRoad([&](TRoad& road) {
        for (const auto& pi : road.PIList)
            if (static_cast<const TGrxItem*>(pi.get()) == object) {
                found = pi.get();
                return true;
            }
        return false;
    });
    return found;
}

}  // namespace

TRoadPI& LivePI(const void* object)
{
    TRoadPI* found = object != nullptr ? FindPI(object) : nullptr;
    if (found == nullptr)
        RaiseObjectGone();
    RecordForRunStep(*found);
    return *found;
}

TDrawing& LiveDrawing(const void* object)
{
    // Compared as a TDrawing address, the pointer that DesignValue binds. The project is noted,
    // but the drawing is not recorded as a whole; layers and items are recorded when they are
    // looked up themselves.
    if (object != nullptr)
        for (TProject* project : Open())
            if (TDrawing* drawing = DrawingOf(*project); drawing == object) {
                NoteReachedProject(*project);
                return *drawing;
            }
    RaiseObjectGone();
}

TDrawingLayer& LiveLayer(const void* object)
{
    TDrawingLayer* found = nullptr;
    if (object != nullptr)
        ForEachLayer([&](TDrawingLayer& layer) {
            // Layers are compared by their own TDrawingLayer address, not by a base class as items
            // are.
            if (&layer != object)
                return false;
            found = &layer;
            return true;
        });
    if (found == nullptr)
        RaiseObjectGone();
    RecordForRunStep(*found);
    return *found;
}

TGrx& LiveView(const void* object)
{
    // Reaching a view neither notes its project nor records anything. Entries of ListOfGrx that
    // are not TGrx are passed over.
    if (object != nullptr)
        for (TProject* project : Open())
            for (const auto& view : project->ListOfGrx)
                if (auto* grx = dynamic_cast<TGrx*>(view.get()); grx != nullptr && grx == object)
                    return *grx;
    RaiseObjectGone();
}

TGrxItem& LiveItem(const void* object)
{
    TGrxItem* found = nullptr;
    if (object == nullptr)
        RaiseObjectGone();
    // The search goes from layer items to roads, then vertices, and last to the lists of the
    // views. Objects of the plan are thus met first and recorded, even when a view lists them too.
    ForEachLayer([&](TDrawingLayer& layer) {
        for (const auto& item : layer.List)
            if (static_cast<const TGrxItem*>(item.get()) == object) {
                found = item.get();
                return true;
            }
        return false;
    });
    if (found == nullptr)
        ForEachRoad([&](TRoad& road) {
            if (static_cast<const TGrxItem*>(&road) != object)
                return false;
            found = &road;
            return true;
        });
    if (found == nullptr)
        found = FindPI(object);
    // What an edit reaches of the drawing and the roads is recorded in the
    // run's step before it changes; the items below are views' own.
    if (found != nullptr)
        RecordForRunStep(*found);
    // The other items a view lists (terrain elements, junctions ...) live
    // while the view lists them.
    if (found == nullptr)
        for (TProject* project : Open())
            for (const auto& view : project->ListOfGrx)
                if (auto* grx = dynamic_cast<TGrx*>(view.get()))
                    for (const auto* list : {&grx->GrxList, &grx->SelectedItems})
                        for (TGrxItem* item : *list)
                            if (item == object) {
                                // The project is noted here by hand because this walk does not go
                                // through ForEachRoad or ForEachLayer.
                                NoteReachedProject(*project);
                                return *item;
                            }
    if (found == nullptr)
        RaiseObjectGone();
    return *found;
}

}  // namespace vialtro
