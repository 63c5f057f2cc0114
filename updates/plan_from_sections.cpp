/*
 * Carries the results of a road's computed cross sections back to the plan: widths, slope types,
 * ditch flags and free space at the stations, and drawing lines for walls, benches or a chosen
 * point. UpdatePlanFromSections checks its input and asks the user first, then does the parts
 * chosen by the option bits. Within the edges part the order is binding, because station widths
 * feed the road's lines, and those feed the junction outlines and the search for free space. The
 * line parts share PlanLayer, which hands them an emptied layer for the road set. At the end the
 * road records the build of the sections it was updated from.
 */
#include "updates/plan_from_sections.h"

#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/real_point.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "geometry/section_constants.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_hooks.h"
#include "road/par_line.h"
#include "road/road_services.h"
#include "sections/curve.h"
#include "sections/pipeline/sight_clearance.h"
#include "sections/diatomh.h"
#include "sections/sec_point.h"
#include "sections/sec_set.h"
#include "sections/works/existing_road.h"
#include "sections/works/from_sec_update.h"
#include "sections/works/plan_lines.h"
#include "updates/update_messages.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <numbers>

namespace vialtro {

namespace {

// The point of a flag on the side (0 left, 1 right), held at its kind's
// place in the array.
const TDimPoint& DimPointOf(const TDimPointArray& D, int32_t Flag, int Side)
{
    // Nothing is checked here: the flag must have a place in the array, so a -1 from
    // FirstValidDimFlag has to be caught before the call.
    return D[size_t(DimPointIndex(static_cast<TDimFlag>(Flag)))][size_t(Side)];
}

// The first flag of the list whose point is valid on the side; -1 when
// none.
int32_t FirstValidDimFlag(const TDimPointArray& D, std::initializer_list<TDimFlag> Flags, int Side)
{
    for (TDimFlag f : Flags)
        if (DimPointIndex(f) >= 0 && DimPointOf(D, f, Side).valid)
            return f;
    return -1;
}

// Gives the distance from the axis without its sign, so both sides yield positive widths; a flag
// of -1, meaning no point was found, gives 0.
double WidthOf(const TDimPointArray& D, int32_t Flag, int Side)
{
    return Flag < 0 ? 0 : std::fabs(DimPointOf(D, Flag, Side).X);
}

// The height of the point of a section line next to (Step 1) or before
// (Step -1) the dimension point, when the point is not the line's end.
bool NeighbourHeight(const TDiatomh& Section, const TDimPoint& P, int Step, double& Y)
{
    const TCurve* line = Section.CurveById(P.cId);
    if (!line)
        return false;
    // On a line of 5 points, index 4 with Step 1 asks for point 5 and is refused. Y then keeps the
    // value the caller put in.
    const int32_t i = P.pIdx + Step;
    if (P.pIdx < 0 || P.pIdx >= line->Count() || i < 0 || i >= line->Count())
        return false;
    Y = line->GetY(i);
    return true;
}

// False when the dimension point no longer refers to an existing line and point; otherwise it
// depends on the point's code being other than 1.
bool DitchWork(const TDiatomh& Section, const TDimPoint& P)
{
    const TCurve* line = Section.CurveById(P.cId);
    if (!line || P.pIdx < 0 || P.pIdx >= line->Count())
        return false;
    return line->Point(P.pIdx).fCode != 1;
}

}  // namespace

int32_t SlopeType(bool LeftFound, double yBL, double yEL, bool RightFound, double yBR, double yER)
{
    int32_t type = !LeftFound ? 1 : yBL > yEL ? 1 : 3;
    if (RightFound && yER > yBR)
        ++type;
    return type;
}

namespace {

// The free space of one side of a computed section: a side whose cut state
// is set counts as open; otherwise it is sought from the observer on the
// outer lane (the outer line's width at the station, less the hard
// shoulder and half a lane). Nothing found leaves the side's infinity as it
// was.
void FreeSpaceOfSide(TDiatomh& D, int32_t Side, int32_t XomState, const TParLine* Outer, const TRoad& Road,
                     double Station, double& FreeSpace, bool& Infinite)
{
    if (XomState != 0) {
        Infinite = true;
        FreeSpace = Undefined;
        return;
    }
    // Half a lane, so that the observer stands in the middle of it.
    const double lane = Road.Options.CircLane / 2;
    const double width = Outer ? Outer->ExtGetWidthAtXtH(Station) : 0;
    // Both sides move from the outer line towards the axis, which means adding on the left and
    // subtracting on the right. With a shoulder of 1.5 and a lane of 3.5, outer lines at -7.5 and
    // 7.5 put the observer at -4.25 and 4.25.
    const double at =
        Side == 1 ? width + Road.Options.LeaLeft + lane : width - Road.Options.LeaRight - lane;
    double space = Undefined, h = Undefined;
    bool open = false;
    // An Undefined width is caught here, before the position worked out from it is used. An open
    // side has no distance to record, so it gets Undefined together with the infinite flag.
    if (Outer && width != Undefined && FindFreeSpace(D, Side, at, 0, space, h, open)) {
        Infinite = open;
        FreeSpace = open ? Undefined : space;
    } else {
        FreeSpace = Undefined;
    }
}

}  // namespace

namespace {

// Lines handed back by the section set, as drawing lines of one layer of
// the plan: base name, "_R" and the road set's place in the project (from
// 1). A layer of that name is emptied and reused, so that a repeated update
// never doubles its lines; a new bench or chosen-point layer is drawn in a
// light red, type 1, width 1.
TDrawingLayer* PlanLayer(TProject& Project, TDrawing& Drawing, const std::string& Base, int32_t RoadSetId,
                         bool Styled)
{
    // The number is the set's position in the list and not its id: the third road set gets "_R3".
    // A set that is not in the list keeps 0.
    int32_t place = 0;
    const auto& sets = Project.Manager->RoadSets;
    for (size_t i = 0; i < sets.size(); ++i)
        if (sets[i]->Id == RoadSetId)
            place = static_cast<int32_t>(i) + 1;
    const std::string name = Base + "_R" + std::to_string(place);
    TDrawingLayer* layer = Drawing.LayerByName(name);
    if (layer) {
        // Takes the last item until none is left, so the layer object itself survives with its
        // place in the drawing.
        while (layer->Count() > 0)
            layer->RemoveItem(layer->Item(layer->Count() - 1));
    } else {
        layer = Drawing.NewLayer(name);
    }
    // Applies to a reused layer too, so a colour or line type set on it by hand is replaced at the
    // next update.
    if (Styled) {
        layer->SetColor(5526780);
        layer->SetLType(1);
        layer->SetLWidth(1);
    }
    return layer;
}

void DrawLines(TDrawingLayer& Layer, const TToixioLines& Lines)
{
    for (const auto& line : Lines) {
        TDrawingLine* drawn = Layer.NewLine();
        // Colour, width and type are left to the layer, so restyling the layer restyles its lines.
        drawn->Color = ByLayerColor;
        drawn->LWidth = ByLayerLWidth;
        drawn->LType = ByLayerLType;
        for (const TXYZPnt& q : line->pnt)
            drawn->AddPoint(-1, q.X, q.Y, q.Z, false);
    }
}

}  // namespace

// One record lives for the whole run of the program and is shared by all projects and road sets;
// the caller gets a reference and changes it in place.
TFromSecUpdateRec& LastFromSecUpdate()
{
    static TFromSecUpdateRec last;
    return last;
}

namespace {

void WriteWallLines(TSec& Set, TProject& Project, TDrawing& Drawing, int32_t RoadSetId)
{
    // The layer is fetched once, before the four passes over side and inner or outer face;
    // fetching it inside the loop would empty it each time and keep the last pass alone.
    TDrawingLayer* layer = PlanLayer(Project, Drawing, DefaultWallsLayerInHor, RoadSetId, false);
    TToixioLines lines;
    for (auto [side, inner] : {std::pair{1, false}, std::pair{1, true}, std::pair{2, false}, std::pair{2, true}}) {
        MakeHorToixiaLines(Set, lines, side, 1, inner, WholeSetStation, WholeSetStation);
        DrawLines(*layer, lines);
    }
}

void WriteBenchLines(TSec& Set, TProject& Project, TDrawing& Drawing, int32_t RoadSetId)
{
    TDrawingLayer* layer = PlanLayer(Project, Drawing, DefaultBenchesLayerInHor, RoadSetId, true);
    TToixioLines lines;
    for (int32_t side : {1, 2}) {
        MakeHorPaginesLines(Set, lines, side, WholeSetStation, WholeSetStation);
        DrawLines(*layer, lines);
    }
}

void WriteSelectiveLines(TSec& Set, TProject& Project, TDrawing& Drawing, int32_t RoadSetId,
                         const TFromSecUpdateRec& Choice)
{
    // The layer is named after the choice, so a choice with another name draws on its own layer
    // and leaves the earlier one as it was.
    TDrawingLayer* layer = PlanLayer(Project, Drawing, Choice.Name, RoadSetId, true);
    TToixioLines lines;
    MakeSelectiveLines(Set, lines, 1, Choice, WholeSetStation, WholeSetStation);
    DrawLines(*layer, lines);
}

}  // namespace

// The road comes first, then the junctions it takes part in. The pointers remain owned by the
// plan, so the list must not outlive them. An intersection is listed once even if the road fills
// several of its roles.
std::vector<TCloneable*> PlanObjectsFromSections(TProject& Project, int32_t RoadSetId)
{
    std::vector<TCloneable*> list;
    auto* plan = dynamic_cast<THoriz*>(Project.Horiz.get());
    TRoad* road = plan ? plan->RoadByRoadSetID(RoadSetId) : nullptr;
    if (!road)
        return list;
    list.push_back(road);
    for (const auto& is : plan->InterSectionList)
        if (is->MainRoadId == RoadSetId || is->SecondaryRoadId == RoadSetId || is->InRoadId == RoadSetId ||
            is->OutRoadId == RoadSetId)
            list.push_back(is.get());
    for (const auto& ic : plan->InterChangeList)
        if (ic->MainRoadId == RoadSetId || ic->DivergeRoadId == RoadSetId)
            list.push_back(ic.get());
    return list;
}

// A false return means a missing object or a user who declined, and at that point neither the plan
// nor the build records have changed. Updated and Total are then still 0.
bool UpdatePlanFromSections(TProject& Project, int32_t RoadSetId, int32_t Options, int32_t& Updated, int32_t& Total)
{
    Updated = Total = 0;
    // The name comes from the road set and not from the road, because the first message must name
    // a road that the plan does not have.
    TRoadSet* roadSet = Project.Manager ? Project.Manager->RoadSetById(RoadSetId) : nullptr;
    const std::string name = roadSet ? roadSet->Name : std::string();
    auto* sec = dynamic_cast<TSec*>(Project.SecByRoadSetId(RoadSetId, false));
    auto* plan = dynamic_cast<THoriz*>(Project.Horiz.get());
    TRoad* road = plan ? plan->RoadByRoadSetID(RoadSetId) : nullptr;
    if (!road) {
        ShowMessageBox(TranslateTextFmt("Δεν βρέθηκε ο δρόμος %s στην Οριζοντιογραφία", {name}), TMsgKind::Error);
        return false;
    }
    if (!sec) {
        ShowMessageBox(TranslateTextFmt("Δεν βρέθηκε ο δρόμος %s στις Διατομές", {name}), TMsgKind::Error);
        return false;
    }
    if (road->DiaPlaceList.empty()) {
        ShowMessageBox(TranslateTextFmt("Ο Δρόμος %s δεν έχει διατομές στην Οριζοντιογραφία", {name}),
                       TMsgKind::Error);
        return false;
    }
    const auto ask = [&](const char* text) {
        return ShowMessageBoxEx(road->Name() + ": " + TranslateText(text), TMsgKind::Warning,
                                MsgButtons({TMsgButton::Yes, TMsgButton::No})) == mrYes;
    };
    // Equal build numbers mean the sections were built from the alignment as it now stands. A
    // difference is left to the user to accept.
    if (sec->BuildInfo.RoadBuildNo != road->BuildInfo.RoadBuildNo &&
        !ask("Η οριζοντιογραφία έχει αλλάξει μετά την ενημέρωση των διατομών, πιθανόν να υπάρξουν προβλήματα. Να "
             "συνεχιστεί η ενημέρωση;"))
        return false;
    // Going on with different counts is possible because stations are matched by their chainage
    // below, not by their place in the list.
    if (sec->SecIndex.Count() != static_cast<int32_t>(road->DiaPlaceList.size()) &&
        !ask("Ο δρόμος έχει διαφορετικό αριθμό διατομών στην Οριζοντιογραφία από τις Διατομές. Να συνεχιστεί η "
             "ενημέρωση;"))
        return false;
    // The chosen point of the plan lines, offered as it was last chosen.
    TFromSecUpdateRec choice;
    if (Options & spSelective) {
        choice = LastFromSecUpdate();
        const auto& dialog = UpdateHooks().SecToHorDialog;
        // Without a registered dialog this counts as a cancel.
        const bool ok = dialog && dialog(*sec, choice);
        // Stored before the result is tested, so even a cancelled dialog leaves its entries for
        // the next time.
        LastFromSecUpdate() = choice;
        if (!ok)
            return false;
    }
    // Marks that the edges part has not run; the test near the end replaces it with the number of
    // stations.
    Updated = Total = -1;

    if (Options & spEdges) {
        Updated = 0;
        Total = static_cast<int32_t>(road->DiaPlaceList.size());
        // Only the span between the first and the last computed section is rewritten. With entries
        // 2, 3 and 5 computed, entry 4 has its widths set to zero, while 0, 1 and everything after
        // 5 keep what they had.
        int32_t first = -1, last = -1;
        for (int32_t i = 0; i < sec->SecIndex.Count(); ++i)
            if (const TIndexItem* e = sec->SecIndex.GetItem(i); e->Diatomh && e->Diatomh->CalcOk) {
                if (first < 0)
                    first = i;
                last = i;
            }
        // Finds the first station within 0.001 of the chainage, or null when the plan has none
        // there.
        const auto stationOf = [&](double km) -> TDiaPlace* {
            for (const auto& p : road->DiaPlaceList)
                if (std::fabs(p->KiloPos - km) < 0.001)
                    return p.get();
            return nullptr;
        };
        // With no computed section first stays -1 and the loop does not start.
        for (int32_t i = first; first >= 0 && i <= last; ++i) {
            TIndexItem* e = sec->SecIndex.GetItem(i);
            TDiaPlace* p = stationOf(e->KmAA);
            if (!p)
                continue;
            // Cleared before the section is tested, so that a gap inside the span does not keep
            // widths from an earlier update.
            for (double* w : {&p->OdoUserLeft, &p->OdoUserRight, &p->KatUserLeft, &p->KatUserRight, &p->TexBeginLeft,
                              &p->TexBeginRight, &p->TexEndLeft, &p->TexEndRight, &p->TafBiLeft, &p->TafBiRight,
                              &p->TafBoLeft, &p->TafBoRight, &p->TafLeft, &p->TafRight})
                *w = 0;
            TDiatomh* d = e->Diatomh.get();
            if (!d || !d->CalcOk)
                continue;
            ++Updated;
            // The dimension points of the section as it stands (they are
            // not stored with it: a section read from the project has
            // none until it is filled or computed again).
            FillDimPoints(*d, d->DimPoints);
            // Works on a copy, so the correction for oblique sections does not reach the section's
            // own points.
            TDimPointArray dim = d->DimPoints;
            if (d->WithObliqueData()) {
                // Widths measured along an oblique section are reduced by the cosine of its angle,
                // given in degrees: 10 at 30 degrees becomes 8.66. Heights stay as they are.
                const double c = std::cos(d->Gonia * std::numbers::pi / 180);
                for (auto& flag : dim)
                    for (TDimPoint& q : flag)
                        q.X *= c;
            }
            int32_t texEnd[2], texBegin[2], tafBi[2];
            for (int side = 0; side < 2; ++side) {
                texEnd[side] = FirstValidDimFlag(dim, {dfTexEnd}, side);
                // The order of the flags is the order of preference. Where a section has none of
                // the nearer points, the slope starts at the pavement point and its width equals
                // the pavement's.
                texBegin[side] = FirstValidDimFlag(dim, {dfTexBegin, dfTaf, dfKat, dfOdo}, side);
                tafBi[side] = FirstValidDimFlag(dim, {dfTafBi, dfTafBo}, side);
                const bool left = side == 0;
                (left ? p->TexEndLeft : p->TexEndRight) = WidthOf(dim, texEnd[side], side);
                (left ? p->TexBeginLeft : p->TexBeginRight) = WidthOf(dim, texBegin[side], side);
                (left ? p->OdoUserLeft : p->OdoUserRight) = WidthOf(dim, FirstValidDimFlag(dim, {dfOdo, dfKat}, side), side);
                (left ? p->KatUserLeft : p->KatUserRight) = WidthOf(dim, FirstValidDimFlag(dim, {dfKat, dfOdo}, side), side);
                (left ? p->TafBiLeft : p->TafBiRight) = WidthOf(dim, tafBi[side], side);
                (left ? p->TafBoLeft : p->TafBoRight) =
                    WidthOf(dim, FirstValidDimFlag(dim, {dfTafBo, dfTafBi}, side), side);
                (left ? p->TafLeft : p->TafRight) =
                    WidthOf(dim, FirstValidDimFlag(dim, {dfTaf, dfTafBo, dfTafBi}, side), side);
            }
            // The slope type: a start and end at one height look one point
            // further along the slope's line.
            const bool leftFound = texBegin[0] >= 0 && texEnd[0] >= 0;
            const bool rightFound = texBegin[1] >= 0 && texEnd[1] >= 0;
            double yBL = 0, yEL = 0, yBR = 0, yER = 0;
            if (leftFound) {
                const TDimPoint& b = DimPointOf(dim, texBegin[0], 0);
                yBL = b.Y;
                yEL = DimPointOf(dim, texEnd[0], 0).Y;
                // If the neighbouring point cannot be read the two heights stay equal, and
                // SlopeType treats the left side as not falling.
                if (yBL == yEL)
                    NeighbourHeight(*d, b, 1, yBL);
            }
            if (rightFound) {
                const TDimPoint& b = DimPointOf(dim, texBegin[1], 1);
                yBR = b.Y;
                yER = DimPointOf(dim, texEnd[1], 1).Y;
                // Steps down the line's indices where the left side steps up. Without a neighbour
                // the heights stay equal and the right side adds nothing to the type.
                if (yBR == yER)
                    NeighbourHeight(*d, b, -1, yBR);
            }
            p->PranType = SlopeType(leftFound, yBL, yEL, rightFound, yBR, yER);
            // The test for a found flag must come first, because DimPointOf cannot take -1.
            p->UseEpendTafrosL = tafBi[0] >= 0 && DitchWork(*d, DimPointOf(dim, tafBi[0], 0));
            p->UseEpendTafrosR = tafBi[1] >= 0 && DitchWork(*d, DimPointOf(dim, tafBi[1], 1));
        }
        // A road that diverges from another at an interchange takes the
        // main road's widths at the station its end copies, each less the
        // distance between the two axes; every interchange of the road
        // gives those of its own end.
        TInterchange* firstJunction = nullptr;
        TInterchange* secondJunction = nullptr;
        plan->GetInterchangesWithDivergeRoad(road, firstJunction, secondJunction);
        for (TInterchange* junction : {firstJunction, secondJunction}) {
            if (!junction)
                continue;
            const TDivergeRec& r = junction->DivergeRec;
            // The dependent station stands at the end of the diverging road that touches the main
            // road: the last one when the copy is inversed, otherwise the first.
            TDiaPlace& s = r.DstInversed ? *road->DiaPlaceList.back() : *road->DiaPlaceList.front();
            if (s.MainRoadId < 0)
                continue;
            const TRoad* mainRoad = plan->RoadByRoadSetID(s.MainRoadId);
            const TDiaPlace* q = mainRoad ? plan->MainDiaplace(*mainRoad, s) : nullptr;
            if (!q) {
                ShowMessageBox(
                    TranslateTextFmt("Δεν βρέθηκε η διατομή από την οποία εξαρτάται η %s, και αγνοήθηκε.", {s.Name}),
                    TMsgKind::Warning);
                continue;
            }
            // The side read on the main road and the side written on this one are chosen
            // separately, by SrcSide and DstSide, with 1 meaning right in both.
            const bool fromLeft = r.SrcSide != 1;
            const double d = std::fabs(s.DistFromMain);
            // With a main road width of 11.25 and axes 4 apart, the diverging road gets 7.25. The
            // widths are those now held by the main road's stations, so a later update of that
            // road does not reach this one until it is updated again.
            const double odo = (fromLeft ? q->OdoUserLeft : q->OdoUserRight) - d;
            const double kat = (fromLeft ? q->KatUserLeft : q->KatUserRight) - d;
            const double begin = (fromLeft ? q->TexBeginLeft : q->TexBeginRight) - d;
            const double end = (fromLeft ? q->TexEndLeft : q->TexEndRight) - d;
            if (r.DstSide == 1) {
                s.OdoUserRight = odo, s.KatUserRight = kat, s.TexBeginRight = begin, s.TexEndRight = end;
            } else {
                s.OdoUserLeft = odo, s.KatUserLeft = kat, s.TexBeginLeft = begin, s.TexEndLeft = end;
            }
        }
        // The road's lines that follow the sections.
        road->DeUpdateFromSec();
        // Rebuilds the side lines from the new station widths; without the hook they stay as
        // DeUpdateFromSec left them.
        if (const auto& line = RoadHooks().SideLineFromSec)
            for (int id : {52, -52, 102, -102, 141, -141, 142, -142, 143, -143, 111, -111, 121, -121})
                line(*road, id);
        // The outlines around the road's junctions follow the new lines.
        road->UpdatePranhOnIntersections();
        road->UpdatePranhOnInterchanges();
        // The free space beside the outer lanes, from the computed sections.
        TParLine* const outerRight = road->ParLineByID(52) ? road->ParLineByID(52) : road->ParLineByID(51);
        // Falls back from -52 to -51, as the right side does from 52 to 51. With neither line
        // FreeSpaceOfSide gets null, and the distance stays Undefined.
        TParLine* const outerLeft = road->ParLineByID(-52) ? road->ParLineByID(-52) : road->ParLineByID(-51);
        // Has to follow the side lines, since the observer's position is read from the outer
        // line's width. Unlike the width loop it covers every entry of the index.
        for (int32_t i = 0; i < sec->SecIndex.Count(); ++i) {
            TIndexItem* e = sec->SecIndex.GetItem(i);
            TDiaPlace* p = stationOf(e->KmAA);
            if (!p)
                continue;
            TDiatomh* d = e->Diatomh.get();
            if (!d || !d->CalcOk) {
                // A section that is not computed clears earlier results, so no old distance
                // remains at its station.
                p->FreeSpaceL = p->FreeSpaceR = Undefined;
                p->IsInfiniteL = p->IsInfiniteR = false;
                continue;
            }
            // The sides are 1 and 2 here, while the dimension points above count them as 0 and 1.
            FreeSpaceOfSide(*d, 1, d->XomStateL, outerLeft, *road, p->KiloPos, p->FreeSpaceL, p->IsInfiniteL);
            FreeSpaceOfSide(*d, 2, d->XomStateR, outerRight, *road, p->KiloPos, p->FreeSpaceR, p->IsInfiniteR);
        }
        // The stations have just changed, so results worked out from them earlier must not pass as
        // current.
        if (road->SafetyTable)
            road->SafetyTable->SetCalculated(false);
    }
    if (Options & (spWalls | spBenches | spSelective)) {
        // Without a drawing the line parts are passed over silently, and the update still counts
        // as done.
        if (TDrawing* drawing = plan->Drawing()) {
            if (Options & spWalls)
                WriteWallLines(*sec, Project, *drawing, RoadSetId);
            if (Options & spBenches)
                WriteBenchLines(*sec, Project, *drawing, RoadSetId);
            // The choice was filled under the same option bit above, so it is never drawn from its
            // default state.
            if (Options & spSelective)
                WriteSelectiveLines(*sec, Project, *drawing, RoadSetId, choice);
        }
    }
    // When only lines were asked for, both counts show the number of stations, such as 42 of 42.
    if (Updated == -1)
        Updated = Total = static_cast<int32_t>(road->DiaPlaceList.size());
    Project.ForceSave = true;
    // The road takes the sections' build here, the opposite direction to UpdateHelperSecIfNeeded,
    // where the section set takes the road's.
    road->BuildInfo.SecBuildNo = sec->BuildInfo.SecBuildNo;
    road->BuildInfo.SecBuildDate = sec->BuildInfo.SecBuildDate;
    return true;
}

}  // namespace vialtro
