/*
 * Works on the three splitter lists a composite section holds for its ground, below-design and
 * above-design lines. The two rebuilding routines share one path: sort by offset, settle
 * neighbours that part the same two roads, drop open ends, take over the ground splitters'
 * positions and sort again. The ground list is only read there, so it must be settled before
 * either routine runs.
 */
#include "sections/sec_splitters.h"

#include "sections/diatomh.h"
#include "sections/section_index.h"

namespace vialtro {

namespace {

// A kind other than the two design kinds means the ground list.
TObjectListOf<TSplitterItem>& ListOfKind(TDiatomh& section, int32_t kind)
{
    return kind == skBelowDesign ? section.BelowTexSplitter
           : kind == skAboveDesign ? section.AboveTexSplitter
                                   : section.FysSplitter;
}

bool SameRoads(const TSplitterItem& a, const TSplitterItem& b)
{
    return a.RoadidL == b.RoadidL && a.RoadidR == b.RoadidR;
}

void SortList(TObjectListOf<TSplitterItem>& list)
{
    // Insertion sort by exchanges: stable, and the lists are short.
    for (int32_t i = 1; i < list.Count(); ++i)
        for (int32_t j = i; j > 0 && CompareSplittersByX(*list[j - 1], *list[j]) > 0; --j)
            list.Exchange(j - 1, j);
}

// Splitters without a road beyond them dropped from both ends.
void DropOpenEnds(TObjectListOf<TSplitterItem>& list)
{
    // The list must already be sorted: only then are the entries at its two ends the outermost
    // splitters.
    while (list.Count() > 0 && list[0]->RoadidL == -1)
        list.Delete(0);
    while (list.Count() > 0 && list[list.Count() - 1]->RoadidR == -1)
        list.Delete(list.Count() - 1);
}

// A splitter with the same roads as a ground splitter moves to it; a
// ground splitter without such a partner gets a new one at its position.
void AlignWithGround(TDiatomh& section, int32_t kind)
{
    auto& list = ListOfKind(section, kind);
    const int32_t groundCount = section.FysSplitter.Count();
    // New splitters go to the list of the given kind, so with a design kind the ground list does
    // not grow and the reference to its item holds throughout the loop.
    for (int32_t g = 0; g < groundCount; ++g) {
        const TSplitterItem& ground = *section.FysSplitter[g];
        TSplitterItem* partner = nullptr;
        for (TSplitterItem* s : list)
            if (SameRoads(*s, ground)) {
                partner = s;
                break;
            }
        if (partner) {
            partner->Setx(ground.x());
        } else {
            TSplitterItem* s = NewSplitter(section, ground.Roadid, kind, ground.x());
            // The neighbour roads are set from the position here, once the splitter stands in its
            // list at the ground offset.
            s->SetRoadIdsByX();
        }
    }
}

bool ModuleOrTexFamily(int32_t fCode)
{
    return fCode == 1 || fCode == 6 || fCode == 8 || fCode == 13 || fCode == 14;
}

}  // namespace

TSplitterItem* NewSplitter(TDiatomh& section, int32_t Roadid, int32_t kind, double x)
{
    auto* s = new TSplitterItem(&section);
    s->Roadid = Roadid;
    // The kind is brought to one of the three before the list is chosen, so Kind agrees with the
    // list the splitter is in.
    s->Kind = kind == skBelowDesign || kind == skAboveDesign ? kind : skGround;
    s->Setx(x);
    ListOfKind(section, s->Kind).InsertLast(s);
    return s;
}

void SortSplitters(TDiatomh& section, int32_t kind) { SortList(ListOfKind(section, kind)); }

void AddAboveTexSplitters(TDiatomh& section)
{
    auto& above = section.AboveTexSplitter;
    above.Clear();
    if (section.SubDiats && section.SubDiats->OneTex) {
        const int32_t belowCount = section.BelowTexSplitter.Count();
        for (int32_t i = 0; i < belowCount; ++i) {
            const TSplitterItem& b = *section.BelowTexSplitter[i];
            NewSplitter(section, b.Roadid, skAboveDesign, b.x());
        }
        SortList(above);
        return;
    }
    const TCurve* outline = section.TexPer();
    const int32_t n = outline->Count();
    for (int32_t i = 0; i < n; ++i) {
        const TSecPoint& p = outline->Point(i);
        if (!DimSetHas(p.DimSet, dfTexEnd))
            continue;
        int32_t road = p.Road;
        if (i < n - 1) {
            const TSecPoint& next = outline->Point(i + 1);
            // At a change from another family to one of the module or design families, the end
            // mark belongs to the road that begins at the next point.
            if (!ModuleOrTexFamily(p.fCode) && ModuleOrTexFamily(next.fCode))
                road = next.Road;
        }
        NewSplitter(section, road, skAboveDesign, p.X());
    }
    if (above.Count() > 1) {
        SortList(above);
        // Running from the right keeps the positions still to be visited unchanged by a deletion.
        // A run merges pairwise: offsets 2, 4 and 8 give 6 from the last pair, then 4 from 2 and
        // 6.
        for (int32_t i = above.Count() - 2; i >= 0; --i) {
            TSplitterItem& a = *above[i];
            const TSplitterItem& b = *above[i + 1];
            if (SameRoads(a, b)) {
                a.Setx((a.x() + b.x()) / 2);
                above.Delete(i + 1);
            }
        }
        DropOpenEnds(above);
    }
    AlignWithGround(section, skAboveDesign);
    SortList(above);
}

void FixBelowTexSplitters(TDiatomh& section)
{
    auto& below = section.BelowTexSplitter;
    if (below.Count() < 2)
        return;
    SortList(below);
    DropOpenEnds(below);
    const TDiatJoinOrder* order = section.SubDiats.get();
    for (int32_t i = below.Count() - 2; i >= 0; --i) {
        TSplitterItem& a = *below[i];
        TSplitterItem& b = *below[i + 1];
        if (!SameRoads(a, b))
            continue;
        const TDiatomh* da = order ? order->DiatByRoadId(a.Roadid) : nullptr;
        const TDiatomh* db = order ? order->DiatByRoadId(b.Roadid) : nullptr;
        // Without both sub-sections nothing tells which splitter to keep.
        if (!da || !db)
            continue;
        const bool aLeft = a.x() < b.x();
        const bool aRight = a.x() > b.x();
        // Splitters lying in the same sequence as their roads merge at the mean: roads at -5 and 5
        // with splitters at 1 and 3 leave one at 2. If the sequence is crossed, the splitter of
        // the road with the lower order number stays where it is; roads equally far from the main
        // road keep both.
        if ((da->DistFromMain < db->DistFromMain && aLeft) || (da->DistFromMain > db->DistFromMain && aRight)) {
            a.Setx((a.x() + b.x()) / 2);
            below.Delete(i + 1);
        } else if (da->DistFromMain == db->DistFromMain) {
            continue;
        } else if (order->OrderOfDiat(da) >= order->OrderOfDiat(db)) {
            below.Delete(i);
        } else {
            below.Delete(i + 1);
        }
    }
    AlignWithGround(section, skBelowDesign);
    SortList(below);
}

}  // namespace vialtro
