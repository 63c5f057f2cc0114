/*
 * Joins point chains that share an end point, and gathers triangles connected across edges.
 * LinkLines copies the chains, so the source lines stay unchanged, then hands the first open one
 * to LinkLine until none is open; the results are the entries left both Valid and Completed. The
 * triangle walk keeps its state in the visited marks of the terrains themselves, so it wipes the
 * marks of the whole set.
 */
#include "terrain/terrain_line_linker.h"

#include "terrain/terrain.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_set.h"

#include <algorithm>
#include <utility>

namespace vialtro {

void TTerrainLineLinker::LinkLines(const std::vector<const TTerrainLine*>& Source)
{
    for (const TTerrainLine* line : Source) {
        if (!line)
            continue;
        auto entry = std::make_unique<TTerrainLineLinkerLine>();
        entry->Points = line->POBPointList;
        Lines.push_back(std::move(entry));
    }
    // Ends after at most one pass per loaded line: LinkLine either completes an open chain or
    // replaces two by one. The search starts afresh since a merge appends to Lines, which may move
    // the vector's storage.
    for (;;) {
        const auto open = std::find_if(Lines.begin(), Lines.end(), [](const auto& l) {
            return l->Valid && !l->Completed;
        });
        if (open == Lines.end())
            return;
        LinkLine(static_cast<int32_t>(open - Lines.begin()));
    }
}

void TTerrainLineLinker::LinkLine(int32_t Index)
{
    TTerrainLineLinkerLine& line = GetLine(Index);
    // A chain without points has no ends to meet another's.
    if (line.Points.empty()) {
        line.Completed = true;
        return;
    }
    const int32_t a = line.Points.front(), b = line.Points.back();
    int32_t partner = -1, kind = -1;
    for (int32_t j = 0; j < Count() && partner < 0; ++j) {
        const TTerrainLineLinkerLine& other = GetLine(j);
        if (j == Index || !other.Valid || other.Completed || other.Points.empty())
            continue;
        const int32_t f = other.Points.front(), g = other.Points.back();
        if (f == b)
            kind = 0;
        else if (g == b)
            kind = 1;
        else if (f == a)
            kind = 2;
        else if (g == a)
            kind = 3;
        else
            continue;
        partner = j;
    }
    if (partner < 0) {
        line.Completed = true;
        return;
    }
    TTerrainLineLinkerLine& other = GetLine(partner);
    auto merged = std::make_unique<TTerrainLineLinkerLine>();
    std::vector<int32_t>& p = merged->Points;
    p.reserve(line.Points.size() + other.Points.size() - 1);
    // The shared point is left out of this chain and kept from the other, and reversal puts it at
    // the joint: {1, 2, 3} with {1, 7} is case 2 and gives {3, 2} + {1, 7}.
    if (kind <= 1)
        p.assign(line.Points.begin(), line.Points.end() - 1);
    else
        p.assign(line.Points.rbegin(), line.Points.rend() - 1);
    if (kind == 0 || kind == 2)
        p.insert(p.end(), other.Points.begin(), other.Points.end());
    else
        p.insert(p.end(), other.Points.rbegin(), other.Points.rend());
    // The merged chain starts out open, so a later pass can extend it at either end.
    line.Valid = false;
    other.Valid = false;
    Lines.push_back(std::move(merged));
}

void ClearTerrainItemFlags(TTerrainSet& Set)
{
    for (const auto& t : Set.Terrains) {
        for (TTerrainPoint& p : t->PointList)
            p.Flags.Unmark();
        for (TTerrainLine& l : t->POBList)
            l.Flags.Unmark();
        for (TTerrainTriangle& tr : t->TriangleList)
            tr.Flags.Unmark();
    }
}

std::vector<TTerrainElementItem*> CollectConnectedTriangles(TTerrainSet& Set,
                                                            const std::vector<TTerrainElementItem*>& Seeds)
{
    // Marks left by other code would cut the walk short. Only terrains of Set are wiped, so the
    // seeds must belong to them.
    ClearTerrainItemFlags(Set);
    struct TRef {
        TTerrain* Terrain;
        int32_t Index;
    };
    std::vector<TRef> stack;
    for (TTerrainElementItem* seed : Seeds)
        if (seed && seed->Kind == TTerrainElementKind::teTriangle && seed->Index >= 0 &&
            seed->Index < seed->Terrain.TriangleCount())
            stack.push_back({&seed->Terrain, seed->Index});
    std::vector<TTerrainElementItem*> result;
    while (!stack.empty()) {
        const TRef r = stack.back();
        stack.pop_back();
        TTerrainTriangle& t = r.Terrain->TriangleList[static_cast<size_t>(r.Index)];
        // Several neighbours may push a triangle before it is visited, so the test on popping is
        // what keeps it single in the result.
        if (t.Flags.GetVisited())
            continue;
        t.Flags.SetVisited(true);
        result.push_back(&r.Terrain->ElementItem(TTerrainElementKind::teTriangle, r.Index));
        for (int32_t edge = 1; edge <= 3; ++edge) {
            const int32_t n = t.GetAdjacentTriangle(*r.Terrain, edge);
            if (n >= 0 && n < r.Terrain->TriangleCount() &&
                !r.Terrain->TriangleList[static_cast<size_t>(n)].Flags.GetVisited())
                stack.push_back({r.Terrain, n});
        }
    }
    ClearTerrainItemFlags(Set);
    return result;
}

}  // namespace vialtro
