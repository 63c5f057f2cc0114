// THoriz: the plan container, its lists and queries, and its block.
#include "road/horiz.h"

#include "core/log.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "document/foreign_blocks.h"
#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_window.h"
#include "document/record_stream.h"
#include "document/road_set.h"
#include "document/stream_helpers.h"
#include "geometry/plane_geometry.h"
#include "graphics/drawing.h"
#include "graphics/grx.h"
#include "graphics/polygon_pattern_library.h"
#include "junctions/island.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/intersection_road_services.h"
#include "road/road_hooks.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vialtro {

namespace {

// An index outside the list, negative ones included, gives null, so callers may pass an index read
// from a file without checking it first.
template <class T>
T* ItemAt(const std::vector<std::unique_ptr<T>>& list, int i)
{
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].get() : nullptr;
}

// Compares addresses, not contents. An item of another type is simply not found, which lets
// CreatorIndex and ExtractItem look a junction up without knowing the list's element type. The
// answer is -1 when the item is not there.
template <class T>
int32_t IndexIn(const std::vector<std::unique_ptr<T>>& list, const TCloneable* item)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == item)
            return static_cast<int32_t>(i);
    return -1;
}

// Takes the item out of the list and passes its ownership to the caller. A caller that ignores the
// result destroys the item on the spot, as DeleteInterMerge does; null means the list did not hold
// it.
template <class T>
std::unique_ptr<TCloneable> Release(std::vector<std::unique_ptr<T>>& list, const TCloneable* item)
{
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == item) {
            // The pointer is taken out before the erase; erasing first would destroy the item
            // along with its list entry.
            std::unique_ptr<TCloneable> out(it->release());
            list.erase(it);
            return out;
        }
    return nullptr;
}

// A missing road becomes -1, so the queries that compare stored road ids need no null test of
// their own.
int32_t RoadId(const TRoad* road) { return road ? road->RoadSetID : -1; }

// Two vertices are one point when x and y each differ by less than 0.001.
bool SamePoint(const TRoadPI* a, const TRoadPI* b)
{
    return a && b && std::fabs(a->X - b->X) < 0.001 && std::fabs(a->Y - b->Y) < 0.001;
}

// Whether the foot of p's perpendicular falls on the segment a-b.
bool AlongSegment(const TRoadPI* p, const TRoadPI* a, const TRoadPI* b)
{
    return p && a && b && SignedDistToSegmentXY(a->X, a->Y, b->X, b->Y, p->X, p->Y) != Undefined;
}

// The format must contain "%s": without it find gives npos and replace throws.
std::string DiagramsBlockOfRoad(int32_t roadSetId)
{
    std::string name = PlanDiagramsBlockFormat;
    name.replace(name.find("%s"), 2, std::to_string(roadSetId));
    return name;
}

// Writes the lowest byte first whatever the machine's own byte order: 258 goes out as 2, 1, 0, 0.
// ReadInt32 puts the bytes together in the same order.
void WriteInt32(TRecordStream& s, int32_t v)
{
    uint8_t b[4];
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    s.Write(b, 4);
}

// On a short read v keeps its old value and the answer is false. Load depends on this: the counts
// it could not read stay zero.
bool ReadInt32(TRecordStream& s, int32_t& v)
{
    uint8_t b[4];
    if (s.Read(b, 4) != 4)
        return false;
    // The top byte is widened to unsigned before the shift, since a byte of 128 or more would
    // otherwise be shifted into the sign bit of an int. Four bytes of 255 come back as -1.
    v = static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
    return true;
}

}  // namespace

THoriz::THoriz(TCloneable* aOwner) : TUndoClient(aOwner) {}

THoriz::~THoriz()
{
    // The hook, when one is set, sees the plan with its lists still filled, so it has to run
    // before the first clear.
    if (const auto& closing = RoadServices().PlanClosing)
        closing(*this);
    // Junctions go after the roads, as the lists were made.
    RoadList.clear();
    InterChangeList.clear();
    InterSectionList.clear();
    InterMergeList.clear();
}

// Null without a project, without a plan drawing, or when the drawing is not a TDrawing.
TDrawing* THoriz::Drawing() const
{
    TProject* project = Project();
    return project ? dynamic_cast<TDrawing*>(project->PlanDrawing.get()) : nullptr;
}

// ---- roads ----

TRoad* THoriz::NewRoad(bool createRoadSet)
{
    TRoadSet* set = nullptr;
    if (createRoadSet)
        if (TProject* project = Project(); project && project->Manager) {
            // The road set is made before the road, so that the road already carries its RoadSetID
            // when AddItem registers it and calls the RoadAdded hook.
            set = project->Manager->AddRoadSet(-1);
            // RemoveRoadAndRoadSet reads this mark later, to decide whether the manager is told
            // that the set's creation was undone.
            set->MadeWithItsRoad = true;
            set->ProjectMarkedWhenMade = project->ForceSave;
        }
    auto road = std::make_unique<TRoad>(this);
    if (set)
        road->RoadSetID = set->Id;
    // Kept before the move, because afterwards the list owns the road and the local pointer is
    // empty.
    TRoad* r = road.get();
    AddItem(std::move(road));
    return r;
}

TRoad* THoriz::Road(int i) const { return ItemAt(RoadList, i); }

int THoriz::IndexOfRoad(const TRoad* road) const { return IndexIn(RoadList, road); }

TRoad* THoriz::RoadByRoadSetID(int32_t id) const
{
    for (const auto& r : RoadList)
        if (r->RoadSetID == id)
            return r.get();
    return nullptr;
}

// ---- junctions ----

TInterchange* THoriz::iInterchange(int i) const { return ItemAt(InterChangeList, i); }
TIntersection* THoriz::iIntersection(int i) const { return ItemAt(InterSectionList, i); }
TInterMerge* THoriz::iInterMerge(int i) const { return ItemAt(InterMergeList, i); }

TInterchange* THoriz::NewInterchange()
{
    // The interchange joins the list before SetDefaultName, so it is already one of the plan's
    // junctions when its name is chosen.
    InterChangeList.push_back(std::make_unique<TInterchange>(this));
    TInterchange* i = InterChangeList.back().get();
    i->SetDefaultName();
    return i;
}

TIntersection* THoriz::NewInterSection(bool forConnected)
{
    InterSectionList.push_back(MakeIntersection(this));
    TIntersection* i = InterSectionList.back().get();
    // The prefix has to be in Name before SetDefaultName runs, which then starts from it.
    if (forConnected)
        i->Name = ApproachPrefix();
    i->SetDefaultName();
    return i;
}

// The merge comes back without road ids or handle; the caller fills them in and then calls
// MergeParLines, as RoadsWithCommonPI does.
TInterMerge* THoriz::NewInterMerge()
{
    InterMergeList.push_back(std::make_unique<TInterMerge>(this));
    return InterMergeList.back().get();
}

namespace {

// A plan view may hold a road, a junction or one of their parts that goes:
// selected, being created, as its snap item; and the windows that show its
// selection, its properties.
void PlanViewsLetGo(TProject* project, const TCloneable* item)
{
    if (!project)
        return;
    // The position of the search, carried from one call to the next so that the loop moves on to
    // the next plan view.
    size_t start = 0;
    while (TProjectView* view = project->GetGrxByClass(ViewTypePlan, start)) {
        auto* grx = dynamic_cast<TGrx*>(view);
        // A view that is a TGrx can let go of just this item. When the view or the item is of
        // another kind, the whole selection is cleared instead.
        if (const auto* gone = dynamic_cast<const TGrxItem*>(item); grx && gone)
            grx->ItemLeaving(*gone);
        else
            view->ClearSelected();
    }
    if (project->MainForm)
        project->MainForm->PlanItemsLeft();
}

}  // namespace

void THoriz::DeleteInterMerge(TInterMerge* merge)
{
    if (!merge)
        return;
    // The views are told first because ItemLeaving is given a reference to the item, which must
    // still exist. The next statement frees the merge.
    PlanViewsLetGo(Project(), merge);
    Release(InterMergeList, merge);
}

void THoriz::DeleteJunction(TPlanJunction* junction)
{
    if (!junction)
        return;
    // Must come before the release below, while the junction is still alive. Widenings that name
    // it as their creator are detached next, so none is left pointing at freed memory.
    PlanViewsLetGo(Project(), junction);
    // No widening keeps a creator that is gone.
    for (const auto& road : RoadList)
        for (const auto& d : road->DiaplatList)
            if (d->CreatedBy == junction)
                d->CreatedBy = nullptr;
    // Released here, freed when the result goes.
    if (!Release(InterChangeList, junction) && !Release(InterMergeList, junction))
        Release(InterSectionList, junction);
}

// Finds an end vertex shared by the three roads, picks the main road from the directions in which
// they leave it and, when create is set, makes the merge. True means that the geometry fits; it is
// also the answer when create is false or when the merge exists already.
bool THoriz::RoadsWithCommonPI(TRoad* road1, TRoad* road2, TRoad* road3, bool create)
{
    // Two vertices are the least a road can have here, since the neighbour of its end vertex is
    // read below as well.
    if (!road1 || !road2 || !road3 || road1->PICount() < 2 || road2->PICount() < 2 || road3->PICount() < 2)
        return false;
    // Either end of the other roads may lie on the common point; index -1 stands for the last
    // vertex.
    auto atEnd = [](TRoad* r, const TRoadPI* c) { return SamePoint(c, r->iPI(0)) || SamePoint(c, r->iPI(-1)); };
    TRoadPI* C = road1->iPI(0);
    TRoadPI* N1 = road1->iPI(1);
    bool cIsFirst = true;
    // The first vertex of road1 is tried before its last. When both would fit, the first one is
    // used.
    if (!(atEnd(road2, C) && atEnd(road3, C))) {
        C = road1->iPI(-1);
        N1 = road1->iPI(-2);
        cIsFirst = false;
        if (!(atEnd(road2, C) && atEnd(road3, C)))
            return false;
    }
    // E2 and E3 are the other roads' own vertices at the common point, within the tolerance of
    // SamePoint, and N2 and N3 are their neighbours. The flags remember which end it was, for the
    // swap below.
    const bool e2First = SamePoint(C, road2->iPI(0));
    TRoadPI* E2 = e2First ? road2->iPI(0) : road2->iPI(-1);
    TRoadPI* N2 = e2First ? road2->iPI(1) : road2->iPI(-2);
    const bool e3First = SamePoint(C, road3->iPI(0));
    TRoadPI* E3 = e3First ? road3->iPI(0) : road3->iPI(-1);
    TRoadPI* N3 = e3First ? road3->iPI(1) : road3->iPI(-2);

    TRoad* main = nullptr;
    TRoadPI* handle = nullptr;
    bool swap = false;
    int32_t first = -1, second = -1;
    // Two roads that leave the common point on the same side are the merging pair, and the
    // remaining one is the main road. With C at (0, 0), N1 at (100, 0) and N2 at (80, 10), the
    // foot of N2 falls at (80, 0), inside C-N1, so road3 is the main road. Both directions are
    // tested because the foot of the longer leg can fall beyond the shorter one: N2 at (150, 10)
    // fails the first test and passes the second. The first pair that fits decides.
    if (AlongSegment(N2, C, N1) || AlongSegment(N1, E2, N2)) {
        main = road3;
        handle = E3;
        // The two ids change places when the turn at the neighbour vertex and the end of the road
        // disagree. A left turn with the common point at road1's first vertex keeps road1 first;
        // the same turn at its last vertex puts road2 first. The other two cases follow the same
        // rule with their own first road.
        swap = N1->LeftTurnKor() != cIsFirst;
        first = road1->RoadSetID;
        second = road2->RoadSetID;
    } else if (AlongSegment(N3, E2, N2) || AlongSegment(N2, E3, N3)) {
        main = road1;
        handle = C;
        swap = e2First != N2->LeftTurnKor();
        first = road2->RoadSetID;
        second = road3->RoadSetID;
    } else if (AlongSegment(N3, C, N1) || AlongSegment(N1, E3, N3)) {
        main = road2;
        handle = E2;
        swap = N1->LeftTurnKor() != cIsFirst;
        first = road1->RoadSetID;
        second = road3->RoadSetID;
    } else {
        return false;
    }
    if (swap)
        std::swap(first, second);
    // The three roads merged already, whichever of them is the main road,
    // are not merged twice.
    const auto ids = [](int32_t a, int32_t b, int32_t c) {
        // Sorting makes the comparison independent of the roles: 7, 3, 5 and 3, 5, 7 are the same
        // three roads.
        std::array<int32_t, 3> r{a, b, c};
        std::sort(r.begin(), r.end());
        return r;
    };
    const auto three = ids(road1->RoadSetID, road2->RoadSetID, road3->RoadSetID);
    if (create && std::none_of(InterMergeList.begin(), InterMergeList.end(), [&](const auto& merge) {
            return ids(merge->MainRoadId, merge->Road1Id, merge->Road2Id) == three;
        })) {
        TInterMerge* m = NewInterMerge();
        m->HandleX = handle->X;
        m->HandleY = handle->Y;
        m->MainRoadId = main->RoadSetID;
        m->Road1Id = first;
        m->Road2Id = second;
        // Comparing pointers is enough, as handle is one of the main road's own end vertices. True
        // means the merge lies at its first vertex.
        m->MainRoadSign = handle == main->iPI(0);
        // Comes last, once the handle, the three road ids and the sign are set.
        m->MergeParLines();
    }
    return true;
}

// ---- ramps and queries ----

bool THoriz::DependentDiverges(const TInterchange* inter1, const TInterchange* inter2) const
{
    if (!inter1 || !inter2)
        return false;
    const TRoad* road = inter1->DivergeRoad();
    if (!road || road != inter2->DivergeRoad())
        return false;
    // The limit is 3 vertices, plus one for each of the two interchanges that uses an egg: 3 with
    // none, 4 with one, 5 with both.
    return road->PICount() <= 3 + (inter1->DivergeRec.UseEgg ? 1 : 0) + (inter2->DivergeRec.UseEgg ? 1 : 0);
}

int THoriz::RoadRampType(TRoad* road, int& quarter) const
{
    // Cleared first, so that a result of 0 always comes with quarter 0. A type is given only when
    // the road joins two interchanges that have different main roads.
    quarter = 0;
    TInterchange *i1 = nullptr, *i2 = nullptr;
    if (GetInterchangesWithDivergeRoad(road, i1, i2) != 2 || i1->MainRoadId == i2->MainRoadId)
        return 0;
    TRoad* main = i1->MainRoad();
    if (!main)
        return 0;
    // Goes from the interchange's point through its handle to four times the distance: X = 10 and
    // HandleX = 12 give 48 - 30 = 18, which is 10 + 4 * 2. Its position on the main road is
    // compared with that of the other interchange.
    const TRealPoint P{4 * i1->HandleX - 3 * i1->X, 4 * i1->HandleY - 3 * i1->Y};
    const double k1 = main->KmPosOfPoint(P);
    const double k2 = main->KmPosOfPoint(TRealPoint{i2->X, i2->Y});
    // The source side chooses between the pairs 1/3 and 2/4, and the direction along the main
    // road, towards higher or lower kilometres, chooses within the pair.
    if (i1->DivergeRec.SrcSide < 0)
        quarter = k2 > k1 ? 1 : 3;
    else
        quarter = k2 > k1 ? 2 : 4;
    const bool diverge = i1->DivergeRec.Diverge;
    // The type combines quarter and direction: a diverge in quarter 1 or 4 is type 2, in quarter 2
    // or 3 type 1, and a merge is the reverse. CountRampsinQuarter undoes this same table in
    // wantDiverge, so the two must change together.
    if (quarter == 1 || quarter == 4)
        return diverge ? 2 : 1;
    return diverge ? 1 : 2;
}

int THoriz::CountRampsinQuarter(TRoad* road1, TRoad* road2, int quarter, double xt, double yt, int rampType) const
{
    if (!road1 || !road2)
        return 0;
    // Takes a point 20 before the given one along road2 and measures its offset from road1, which
    // shows from which side road2 arrives. When the given point has no position on road2, the
    // point itself is measured.
    const double k = road2->KmPosOfPoint(TRealPoint{xt, yt});
    TRealPoint back{xt, yt};
    if (k != Undefined)
        road2->ExtItemsofAxis(k - 20, back);
    double d = 0;
    road1->KmPosOfPoint(back, d);
    // Quarters 1 and 3 lie on side -1 of road1, quarters 1 and 2 on side -1 of road2. The second
    // sign is turned over when road2 arrives from the negative side: quarter 3 with d = -4 gives
    // side1 = -1 and side2 = -1.
    const int side1 = quarter == 1 || quarter == 3 ? -1 : 1;
    int side2 = quarter == 1 || quarter == 2 ? -1 : 1;
    if (d < 0)
        side2 = -side2;
    const bool wantDiverge =
        rampType == 1 ? (quarter == 2 || quarter == 3) : (quarter == 1 || quarter == 4);
    int n = 0;
    for (const auto& i : InterChangeList) {
        if (i->MainRoad() != road1 || i->DivergeRec.SrcSide != side1)
            continue;
        // A rampType of 0 counts ramps of both types.
        if (rampType != 0 && i->DivergeRec.Diverge != wantDiverge)
            continue;
        // A ramp is a road with an interchange at each end: i ties it to road1 and j ties the same
        // diverge road to road2.
        for (const auto& j : InterChangeList)
            if (j != i && j->DivergeRoad() == i->DivergeRoad() && j->DivergeRec.SrcSide == side2 &&
                j->MainRoad() == road2)
                ++n;
    }
    return n;
}

// The interchange counts compare road pointers, while those for merges and intersections further
// down compare stored road set ids. An interchange is counted once even if both of its roads
// match.
int THoriz::CountInterchangesWithRoad(const TRoad* road) const
{
    return static_cast<int>(std::count_if(InterChangeList.begin(), InterChangeList.end(), [road](const auto& i) {
        return i->MainRoad() == road || i->DivergeRoad() == road;
    }));
}

int THoriz::CountInterchangesWithMainRoad(const TRoad* road) const
{
    return static_cast<int>(std::count_if(InterChangeList.begin(), InterChangeList.end(),
                                          [road](const auto& i) { return i->MainRoad() == road; }));
}

int THoriz::CountInterchangesWithDivergeRoad(const TRoad* road) const
{
    return static_cast<int>(std::count_if(InterChangeList.begin(), InterChangeList.end(),
                                          [road](const auto& i) { return i->DivergeRoad() == road; }));
}

// The search stops at the second match, so a result of 2 means two or more. The pair comes in list
// order, and whatever was not found stays null.
int THoriz::GetInterchangesWithDivergeRoad(const TRoad* road, TInterchange*& int1, TInterchange*& int2) const
{
    int1 = int2 = nullptr;
    int n = 0;
    for (const auto& i : InterChangeList) {
        if (i->DivergeRoad() != road)
            continue;
        if (++n == 1) {
            int1 = i.get();
        } else {
            int2 = i.get();
            break;
        }
    }
    return n;
}

TInterchange* THoriz::GetInterchangeOnSameDiverge(const TInterchange* inter) const
{
    if (!inter)
        return nullptr;
    TInterchange *i1 = nullptr, *i2 = nullptr;
    if (GetInterchangesWithDivergeRoad(inter->DivergeRoad(), i1, i2) < 1)
        return nullptr;
    // When inter is the road's sole interchange, i2 is null, and so is the answer.
    return inter == i1 ? i2 : i1;
}

// Counts as CountRampsinQuarter does, without looking at sides or type. Ordered pairs are counted:
// with the same road passed twice, a ramp that has both ends on it counts twice.
int THoriz::CountRampsBetweenRoads(const TRoad* road1, const TRoad* road2) const
{
    int n = 0;
    for (const auto& i : InterChangeList) {
        if (i->MainRoad() != road1)
            continue;
        for (const auto& j : InterChangeList)
            if (j != i && j->DivergeRoad() == i->DivergeRoad() && j->MainRoad() == road2)
                ++n;
    }
    return n;
}

int THoriz::CountIntermergesWithRoad(const TRoad* road) const
{
    const int32_t id = RoadId(road);
    return static_cast<int>(std::count_if(InterMergeList.begin(), InterMergeList.end(), [id](const auto& m) {
        return m->MainRoadId == id || m->Road1Id == id || m->Road2Id == id;
    }));
}

int THoriz::CountIntersectionsWithRoad(const TRoad* road) const
{
    const int32_t id = RoadId(road);
    return static_cast<int>(std::count_if(InterSectionList.begin(), InterSectionList.end(), [id](const auto& s) {
        return s->MainRoadId == id || s->SecondaryRoadId == id;
    }));
}

// Leaves out the intersections flagged ConnectedRoad; GetIntersectionsWithSecRoad_Connected covers
// those.
int THoriz::CountIntersectionsWithSecRoad(const TRoad* road) const
{
    const int32_t id = RoadId(road);
    return static_cast<int>(std::count_if(InterSectionList.begin(), InterSectionList.end(), [id](const auto& s) {
        return !s->ConnectedRoad && s->SecondaryRoadId == id;
    }));
}

int THoriz::CountIntersectionsWithMainRoad_Connected(const TRoad* road) const
{
    const int32_t id = RoadId(road);
    return static_cast<int>(std::count_if(InterSectionList.begin(), InterSectionList.end(), [id](const auto& s) {
        return s->ConnectedRoad && s->MainRoadId == id;
    }));
}

std::vector<TIntersection*> THoriz::GetIntersectionsWithMainRoad_Connected(const TRoad* road) const
{
    const int32_t id = RoadId(road);
    std::vector<TIntersection*> out;
    for (const auto& s : InterSectionList)
        if (s->ConnectedRoad && s->MainRoadId == id)
            out.push_back(s.get());
    // In the order of their position on the main road. The sort is stable, so intersections at the
    // same position keep their list order.
    std::stable_sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->MainXth < b->MainXth; });
    return out;
}

// Unlike the search for interchanges, this one goes through the whole list and returns the full
// count. With one match last stays null; with three, last is the third and the second is not
// reported.
int THoriz::GetIntersectionsWithSecRoad_Connected(const TRoad* road, TIntersection*& first,
                                                  TIntersection*& last) const
{
    first = last = nullptr;
    const int32_t id = RoadId(road);
    int n = 0;
    for (const auto& s : InterSectionList) {
        if (!s->ConnectedRoad || s->SecondaryRoadId != id)
            continue;
        (++n == 1 ? first : last) = s.get();
    }
    return n;
}

TIntersection* THoriz::GetIntersectionWithHelpRoad_Connected(const TRoad* road) const
{
    const int32_t id = RoadId(road);
    for (const auto& s : InterSectionList)
        if (s->ConnectedRoad && (s->InRoadId == id || s->OutRoadId == id))
            return s.get();
    return nullptr;
}

int THoriz::CountIntersectionsWithTwoRoads(const TRoad* road1, const TRoad* road2) const
{
    const int32_t a = RoadId(road1), b = RoadId(road2);
    return static_cast<int>(std::count_if(InterSectionList.begin(), InterSectionList.end(), [a, b](const auto& s) {
        return (s->MainRoadId == a && s->SecondaryRoadId == b) || (s->MainRoadId == b && s->SecondaryRoadId == a);
    }));
}

// n counts from 1 in list order, so 0 or a number beyond the matches gives null. The two roads may
// be main and secondary in either order.
TIntersection* THoriz::GetOneIntersectionWithRoads(const TRoad* road1, const TRoad* road2, int n) const
{
    const int32_t a = RoadId(road1), b = RoadId(road2);
    int k = 0;
    for (const auto& s : InterSectionList)
        if ((s->MainRoadId == a && s->SecondaryRoadId == b) || (s->MainRoadId == b && s->SecondaryRoadId == a))
            if (++k == n)
                return s.get();
    return nullptr;
}

// ---- storage ----

void THoriz::RemoveRoadAndRoadSet(TRoad& road)
{
    // A road that is not in this plan is left alone, and so is its road set.
    const int i = IndexOfRoad(&road);
    if (i < 0)
        return;
    // Copied now, because the road is destroyed before its set is looked up.
    const int32_t id = road.RoadSetID;
    // No plan view keeps what goes (the road, its vertices).
    PlanViewsLetGo(Project(), &road);
    // The hook and UnregisterRoad both run while the road is still in the list: the hook is given
    // the living road, and the index i must still be its place.
    if (const auto& removed = RoadServices().RoadRemoved)
        removed(road);
    TProject* project = Project();
    if (project)
        project->UnregisterRoad(i);
    RoadList.erase(RoadList.begin() + i);
    if (project && project->Manager) {
        auto& sets = project->Manager->RoadSets;
        for (auto it = sets.begin(); it != sets.end(); ++it)
            if ((*it)->Id == id) {
                // Moved out so that the set outlives its list entry: the project and the manager
                // are still given it below. It is freed when this block ends.
                std::unique_ptr<TRoadSet> gone = std::move(*it);
                sets.erase(it);
                project->UnregisterRoadSet(gone.get());
                // A set made with the road gives its id back: the file is
                // as before the road was begun.
                if (gone->MadeWithItsRoad)
                    project->Manager->CreationUndone(*gone);
                // The erase has made the iterator invalid, so the loop must not go on.
                break;
            }
    }
}

void THoriz::FixIntegrity()
{
    // The roads come first, so that junctions are checked against the roads that remain. The loop
    // runs backwards because a removal shifts just the entries after it, which have been dealt
    // with.
    for (size_t i = RoadList.size(); i-- > 0;) {
        TRoad& road = *RoadList[i];
        if (road.PICount() > 0) {
            road.FixTexnikaIntegrity();
            road.FixAutoDiaplats();
            continue;
        }
        RemoveRoadAndRoadSet(road);
    }
    // An intersection needs both of its roads. This loop too runs backwards, so that an item
    // leaving the list does not shift those still to be visited.
    for (size_t i = InterSectionList.size(); i-- > 0;)
        if (!InterSectionList[i]->MainRoad() || !InterSectionList[i]->SecRoad())
            InterSectionList[i]->DeleteItem();
    for (size_t i = InterChangeList.size(); i-- > 0;)
        if (!InterChangeList[i]->MainRoad() || !InterChangeList[i]->DivergeRoad())
            InterChangeList[i]->DeleteItem();
}

void THoriz::Save(TKesFile& archive)
{
    // Save repairs the plan before it writes it (the project's save has done
    // so before its first block, the road-set manager's, which must not list
    // a road set the repair drops); the comparison of what Save would write
    // with the file (Close's question, a command's mark) writes the plan as
    // it is: a comparison that dropped a junction or a road changed the
    // project it looked at, under the views that showed them.
    if (!TProject::WritingForComparison())
        FixIntegrity();
    {
        // The inner scope ends the plan block before the diagrams get blocks of their own in the
        // same archive.
        TRecordStream s = TRecordStream::CreateNew(archive, PlanBlockName);
        // The interchanges, the merges and the intersections write their
        // records after the roads, one record each.
        s.BeginRecord();
        // Eight numbers, of which Load uses places 0 (roads), 4 (interchanges), 5 (merges) and 6
        // (intersections). These places, and the order in which the items are written below, must
        // stay in step with Load.
        for (int32_t v : {Count(), 0, 0, 0, static_cast<int32_t>(InterChangeList.size()),
                          static_cast<int32_t>(InterMergeList.size()), static_cast<int32_t>(InterSectionList.size()), 0})
            WriteInt32(s, v);
        s.EndRecord();
        for (const auto& road : RoadList)
            road->SaveToStream(s);
        for (const auto& inter : InterChangeList)
            inter->SaveToStream(s);
        for (const auto& merge : InterMergeList)
            merge->SaveToStream(s);
        for (const auto& inter : InterSectionList)
            inter->SaveToStream(s);
        s.Close();
    }
    for (const auto& road : RoadList) {
        TRoadSet* set = road->GetRoadSet();
        if (set && set->Diagrammata)
            set->Diagrammata->Save(archive, DiagramsBlockOfRoad(road->RoadSetID));
    }
}

void THoriz::Load(TKesFile& archive)
{
    TRecordStream s(archive, PlanBlockName);
    if (!s.HasBlock()) {
        // Road sets that say their plan road was saved: the file has lost
        // its plan, and with it every road.
        if (const TProject* project = Project(); project && project->Manager && project->Manager->PlanRoadsInFile())
            archive.NoteMissingBlock(PlanBlockName, true);
        return;
    }
    // Starting from zero matters: if the record is too short, the counts not reached stay 0 and
    // their loops do nothing.
    int32_t counts[8] = {};
    if (s.ReadRecord() < 0) {
        archive.SetCorrupt();
        return;
    }
    for (int32_t& c : counts)
        if (!ReadInt32(s, c)) {
            // The reading goes on with the counts that were found, though the archive is now
            // marked as corrupt.
            archive.SetCorrupt();
            break;
        }
    s.EndRecord();
    // Each count read above drives its loop only while the block lasts: a
    // count beyond the block stops where the block ends, and an item whose
    // read takes no byte of the block (its record damaged) ends the reading,
    // for every item after it would read nothing as well.
    const auto readItems = [&](int32_t stored, const char* kind, bool stopWhenCorrupt, const auto& readOne) {
        for (int32_t i = 0; i < stored; ++i) {
            // Junctions are skipped once the archive is corrupt. Roads pass false, so that after a
            // damaged header at least the first road is still tried; the test after readOne then
            // ends the loop.
            if (stopWhenCorrupt && archive.Corrupt())
                return;
            const int64_t before = s.Position();
            // At this point i equals the number of items already read: 5 stored in a block that
            // ends after the third gives "5 roads stored, 3 found".
            if (before >= s.Size()) {
                // A count beyond the block.
                LogLine("Plan block: " + std::to_string(stored) + " " + kind + " stored, " + std::to_string(i) +
                        " found");
                archive.SetCorrupt();
                return;
            }
            readOne();
            if (archive.Corrupt())
                return;
            if (s.Position() == before) {
                LogLine("Plan block: " + std::to_string(stored) + " " + kind + " stored, " + std::to_string(i) +
                        " read, the next one damaged");
                archive.SetCorrupt();
                return;
            }
        }
    };
    // No road set is made here, unlike for a new road; the loop after this one finds the roads'
    // sets through GetRoadSet.
    readItems(counts[0], "roads", false, [&] { NewRoad(false)->LoadFromStream(s); });
    for (const auto& road : RoadList)
        if (TRoadSet* set = road->GetRoadSet(); set && set->Diagrammata)
            set->Diagrammata->SetRoadSetId(road->RoadSetID);
    // The interchanges after the roads they name, then the merges, then the
    // intersections, one record each. An item that read nothing is not kept.
    const auto readJunctions = [&](int32_t stored, const char* kind, auto& list, const auto& make) {
        readItems(std::max(stored, 0), kind, true, [&] {
            // Measured here as well as in readItems: this test drops the empty junction from the
            // list, then readItems sees the same unmoved position and marks the archive corrupt.
            const int64_t before = s.Position();
            list.push_back(make());
            list.back()->LoadFromStream(s);
            if (s.Position() == before)
                list.pop_back();
        });
    };
    readJunctions(counts[4], "interchanges", InterChangeList, [this] { return std::make_unique<TInterchange>(this); });
    readJunctions(counts[5], "merges", InterMergeList, [this] { return std::make_unique<TInterMerge>(this); });
    readJunctions(counts[6], "intersections", InterSectionList, [this] { return MakeIntersection(this); });
    // Widenings store their creator as a kind and an index into one of the junction lists, so this
    // has to wait until all three lists are filled.
    ResolveDiaplatCreators();
    s.Close();
    // The small margin keeps a version of 1.02 that is not stored exactly from counting as older.
    // For older files the diagrams are read from the plan's own blocks, after the plan block is
    // closed.
    if (archive.Header().FileVersion < 1.02 - 1e-9)
        for (const auto& road : RoadList)
            if (TRoadSet* set = road->GetRoadSet(); set && set->Diagrammata) {
                if (DiagramLoadPriority != 0)
                    LogLine("Diagrams of road " + std::to_string(road->RoadSetID) +
                            " read from the plan replace those of the road set");
                set->Diagrammata->Load(archive, DiagramsBlockOfRoad(road->RoadSetID));
            }
}

int32_t THoriz::FileSize(TKesFile& archive)
{
    // A plan block that is not in the archive counts as size 0.
    const int32_t entry = archive.FindEntry(PlanBlockName);
    return entry < 0 ? 0 : archive.Directory()[static_cast<size_t>(entry)].Size;
}

void THoriz::ResolveDiaplatCreators()
{
    for (const auto& road : RoadList)
        for (const auto& d : road->DiaplatList) {
            // A negative index means there is nothing to look up. Both outcomes below set it to
            // -1, so running this again changes nothing.
            if (d->StoredCreator < 0)
                continue;
            if (TCloneable* creator = CreatorAt(d->OwnerKind, d->StoredCreator)) {
                d->CreatedBy = creator;
                d->StoredCreator = -1;
            } else {
                // The index points nowhere.
                LogLine("Widening of road " + std::to_string(road->RoadSetID) + ": creator " +
                        std::to_string(d->OwnerKind) + "/" + std::to_string(d->StoredCreator) +
                        " not in the plan, loaded without one");
                d->StoredCreator = -1;
                d->OwnerKind = 0;
            }
        }
}

// ---- the project model's questions ----

TCloneable* THoriz::RoadByRoadSetId(int32_t roadSetId) const { return RoadByRoadSetID(roadSetId); }

std::vector<int32_t> THoriz::RoadSetIds() const
{
    std::vector<int32_t> ids;
    ids.reserve(RoadList.size());
    for (const auto& r : RoadList)
        ids.push_back(r->RoadSetID);
    return ids;
}

std::optional<TBuildInfo> THoriz::RoadBuildInfo(int32_t roadSetId) const
{
    if (const TRoad* road = RoadByRoadSetID(roadSetId))
        return road->BuildInfo;
    return std::nullopt;
}

// An item that is not a road is refused without asking; for a road, CheckToDelIntersection gives
// the answer.
bool THoriz::DeletingRoad(TCloneable& road, bool askUser)
{
    auto* r = dynamic_cast<TRoad*>(&road);
    return r && CheckToDelIntersection(*r, askUser);
}

bool THoriz::DensifyHelpRoad(TRoad& road)
{
    // Tested before the search, which compares ids and would take an InRoadId or OutRoadId of -1
    // for a match.
    if (road.RoadSetID < 0)
        return false;
    TIntersection* access = GetIntersectionWithHelpRoad_Connected(&road);
    if (!access || !access->HelpRoadPiknosiAllowed)
        return false;
    // The order matters to what follows: the width diagrams are synchronized after the densifying,
    // and the hook, when set, is called last.
    access->PiknosiOnHelperAndMore(road.RoadSetID);
    access->SyncWidthDiagrams();
    if (const auto& epikl = RoadHooks().CalcDiaplacesEpikl)
        epikl(road);
    return true;
}

// An unknown road gives no value at all, while a road without stations gives an empty list, so
// callers can tell the two apart.
std::optional<std::vector<TSectionStation>> THoriz::RoadSectionStations(int32_t roadSetId) const
{
    const TRoad* road = RoadByRoadSetID(roadSetId);
    if (!road)
        return std::nullopt;
    std::vector<TSectionStation> out;
    out.reserve(road->DiaPlaceList.size());
    for (const auto& d : road->DiaPlaceList)
        out.push_back({d->Name, d->KiloPos});
    return out;
}

// ---- what the roads ask ----

std::vector<TRoad*> THoriz::PlanRoads() const
{
    std::vector<TRoad*> out;
    out.reserve(RoadList.size());
    for (const auto& r : RoadList)
        out.push_back(r.get());
    return out;
}

bool THoriz::MainDiaplaceExists(const TDiaPlace& station) const
{
    const TRoad* main = RoadByRoadSetID(station.MainRoadId);
    return main && MainDiaplace(*main, station);
}

// Just sets the marks and cuts nothing itself. Interchanges and intersections are marked when the
// road has either role in them; merges are not touched.
void THoriz::MarkJunctionsToCutParLines(TRoad& road)
{
    for (const auto& i : InterChangeList)
        if (i->MainRoad() == &road || i->DivergeRoad() == &road)
            i->SetDoCutParlines(true);
    for (const auto& s : InterSectionList)
        if (s->MainRoad() == &road || s->SecRoad() == &road)
            s->DoCutParLines = true;
}

// The counterpart of CreatorAt. The index is a place in the list of its kind, so it holds while
// that list keeps its order. Without a match the result is -1 and kind stays 0.
int32_t THoriz::CreatorIndex(const TCloneable* creator, uint8_t& kind) const
{
    kind = 0;
    const int k = CreatorKind(creator);
    const int32_t i = k == JunctionInterchange ? IndexIn(InterChangeList, creator)
                      : k == JunctionMerge     ? IndexIn(InterMergeList, creator)
                      : k == JunctionIntersection ? IndexIn(InterSectionList, creator)
                                                  : -1;
    if (i < 0)
        return i;
    kind = static_cast<uint8_t>(k);
    return i;
}

// An unknown kind or an index outside its list gives null, which ResolveDiaplatCreators takes as a
// creator that does not exist.
TCloneable* THoriz::CreatorAt(uint8_t kind, int32_t index) const
{
    switch (kind) {
        case JunctionInterchange: return iInterchange(index);
        case JunctionMerge: return iInterMerge(index);
        case JunctionIntersection: return iIntersection(index);
        default: return nullptr;
    }
}

int THoriz::CreatorKind(const TCloneable* creator) const
{
    const auto* j = dynamic_cast<const TPlanJunction*>(creator);
    return j ? j->Kind() : -1;
}

int32_t THoriz::DivergeRoadId(const TCloneable* creator) const
{
    const auto* i = dynamic_cast<const TInterchange*>(creator);
    return i ? i->DivergeRoadId : -1;
}

// ---- undo ----

std::unique_ptr<TCloneable> THoriz::AddItem(std::unique_ptr<TCloneable> item)
{
    // A road or a junction the history took out goes back to its place in
    // the list (Undo puts them back in the reverse order it took them), so
    // that the plan is written as it was; anything else goes last.
    const auto place = [](int32_t& Place, size_t Size) {
        // The remembered place is used once and then reset. In a list of 5, place 2 inserts before
        // the third item, while -1 or 7 gives 5, the end.
        const size_t at = Place >= 0 && static_cast<size_t>(Place) <= Size ? static_cast<size_t>(Place) : Size;
        Place = -1;
        return at;
    };
    // Null as the result means that the plan has taken the item; an item nobody takes is handed
    // back at the end. The ownership leaves item here and goes to the list entry made a few lines
    // below.
    if (auto* road = dynamic_cast<TRoad*>(item.get())) {
        item.release();
        road->Owner = this;
        const size_t at = place(road->PlaceInPlan, RoadList.size());
        RoadList.emplace(RoadList.begin() + static_cast<std::ptrdiff_t>(at), road);
        if (TProject* project = Project())
            project->RegisterRoad(static_cast<int32_t>(at));
        // Called last, so that the hook finds the road in the list and registered with the
        // project.
        if (const auto& added = RoadServices().RoadAdded)
            added(*road);
        return nullptr;
    }
    auto take = [this, &item, &place](auto& list) {
        using T = typename std::remove_reference_t<decltype(list)>::value_type::element_type;
        // The list's element type decides what it accepts. On a mismatch item is left untouched,
        // so the next list can be tried with it.
        if (auto* j = dynamic_cast<T*>(item.get())) {
            item.release();
            j->Owner = this;
            const size_t at = place(j->PlaceInPlan, list.size());
            list.emplace(list.begin() + static_cast<std::ptrdiff_t>(at), j);
            return true;
        }
        return false;
    };
    if (take(InterChangeList) || take(InterMergeList) || take(InterSectionList))
        return nullptr;
    // Parts of roads are offered last, once the item has proved to be neither a road nor a
    // junction.
    if (AddRoadItem(item))
        return nullptr;
    return item;
}

std::unique_ptr<TCloneable> THoriz::ExtractItem(TCloneable* item)
{
    // Done before anything is taken out, so the views drop the item while it is still in its
    // place.
    PlanViewsLetGo(Project(), item);
    if (auto* road = dynamic_cast<TRoad*>(item); road && IndexOfRoad(road) >= 0) {
        if (const auto& removed = RoadServices().RoadRemoved)
            removed(*road);
        // The place is noted before the release, for AddItem to use when the road comes back. The
        // project is also given it while the road is still in the list.
        road->PlaceInPlan = IndexOfRoad(road);
        if (TProject* project = Project())
            project->UnregisterRoad(road->PlaceInPlan);
        return Release(RoadList, road);
    }
    if (auto* junction = dynamic_cast<TPlanJunction*>(item)) {
        // A junction sits in one of the three lists, so at most one of these indexes is not -1. It
        // must be read before the releases below.
        for (const int32_t at : {IndexIn(InterChangeList, junction), IndexIn(InterMergeList, junction),
                                 IndexIn(InterSectionList, junction)})
            if (at >= 0)
                junction->PlaceInPlan = at;
    }
    if (auto out = Release(InterChangeList, item))
        return out;
    if (auto out = Release(InterMergeList, item))
        return out;
    if (auto out = Release(InterSectionList, item))
        return out;
    // What remains can be a part of a road. The result stays null unless ExtractRoadItem hands
    // something over.
    std::unique_ptr<TCloneable> out;
    ExtractRoadItem(item, out);
    return out;
}

// Connects the plan to code that knows it through functions alone: the project model gets its
// factory and block names, the roads get their services. The registry's factory must be in place
// before a project asks it for a plan.
void RegisterPlanNetwork(TProjectModelRegistry& registry)
{
    registry.PlanNetwork = [](TProject& project) { return std::make_unique<THoriz>(&project); };
    // Gives the plan block a readable name, and an empty string for blocks that are not the
    // plan's.
    registry.BlockParts.push_back([](const TProject&, const std::string& name) {
        return name == PlanBlockName ? TranslateText("Η οριζοντιογραφία") : std::string();
    });
    // Each road's block "Διαγράμματα Οριζ.<id>" is a copy of its road set's
    // diagrams for older readers, written anew by every save and read only
    // from files older than the road sets' own blocks. The earlier release
    // wrote it under its name converted to the Greek code page twice, each
    // letter a '?' ("??????????? ????.<id>"), which nothing reads.
    registry.OutdatedBlocks.push_back([](const std::string& name) {
        std::string copy = PlanDiagramsBlockFormat;
        copy.erase(copy.find("%s"));
        std::string spoilt;
        // Rebuilds the spoilt name from the UTF-8 bytes. Plain ASCII stays, the first byte of a
        // letter becomes one '?', and its following bytes are dropped: "Δ" is CE 94 in
        // hexadecimal, where CE gives '?' and 94 gives nothing.
        for (unsigned char c : copy)
            if (c < 0x80)
                spoilt += static_cast<char>(c);
            else if ((c & 0xC0) != 0x80)  // the first byte of a letter
                spoilt += '?';
        return BlockNameMatches(name, copy + "#") || BlockNameMatches(name, spoilt + "#");
    });
    // Islands are filled with the shared island hatch or nothing.
    TIsland::PatternSource() = [](bool Hatched) { return Hatched ? IslandPattern() : &NonePolygonPattern(); };
    // What a road asks of the plan that holds it.
    TRoadServices& services = RoadServices();
    services.DivergeInterchanges = [](const TRoad& road) {
        std::vector<TRoadServices::TDivergeEnd> ends;
        // A road whose owner is not a plan gets an empty list. Otherwise there are at most two
        // ends, in the order of the interchange list.
        if (const auto* plan = dynamic_cast<const THoriz*>(road.Owner)) {
            TInterchange *a = nullptr, *b = nullptr;
            plan->GetInterchangesWithDivergeRoad(&road, a, b);
            for (const TInterchange* i : {a, b})
                if (i)
                    ends.push_back({i->DivergeRec.DstInversed, i->DivergeRec.UseEgg});
        }
        return ends;
    };
    services.MarkForRecalcInterchanges = [](TRoad& road) {
        if (auto* plan = dynamic_cast<THoriz*>(road.Owner))
            plan->MarkForRecalcInterchanges(road, false);
    };
    // Any step may come up empty: a station without a road, a road outside a plan, a main road
    // that is not in it. The answer is then null.
    services.MainDiaplace = [](const TDiaPlace& station) -> const TDiaPlace* {
        const TRoad* road = station.Road();
        const auto* plan = road ? dynamic_cast<const THoriz*>(road->Owner) : nullptr;
        const TRoad* main = plan ? plan->RoadByRoadSetID(station.MainRoadId) : nullptr;
        return main ? plan->MainDiaplace(*main, station) : nullptr;
    };
    RegisterIntersectionRoadServices(services);
}

// The third offset is ignored, and the roads are given 0 in its place.
void THoriz::Translate(double XOff, double YOff, double)
{
    for (const auto& road : RoadList)
        road->Translate(XOff, YOff, 0);
}

}  // namespace vialtro
