#pragma once
// TTerrainWalk: the scratch of one walk over a terrain's triangles at a
// time (the triangles it queued, the edges it took, its queue and the edges
// it found), kept apart from the terrain so that walks with their own
// scratch may run on several threads over one unchanging terrain. The marks
// are a small table of the indexes marked, which a new walk empties at
// once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vialtro {

class TTerrainWalk {
public:
    // A new walk: nothing marked.
    void Start()
    {
        FTriangles.Clear();
        FEdges.Clear();
        Queue.clear();
        Head = 0;
    }
    // Marks triangle t; false when this walk had marked it already.
    bool MarkTriangle(int32_t t) { return FTriangles.Insert(t); }
    bool EdgeTaken(int32_t e) const { return FEdges.Contains(e); }
    // Takes edge e into Items (once a walk), crossed at U along the
    // segment and V along the edge from its first point, at height Z on the
    // edge (its first point's height and V of the rise to its second).
    void TakeEdge(int32_t e, double U, double V, double Z)
    {
        FEdges.Insert(e);
        Items.push_back(e);
        Crossings.push_back({U, V, Z});
    }
    void ClearItems()
    {
        Items.clear();
        Crossings.clear();
    }

    // The breadth-first queue: Queue[Head ..] still to visit.
    std::vector<int32_t> Queue;
    size_t Head = 0;
    // The edges a segment crosses, in the walk's order, and where it
    // crosses them (Crossings[i] for Items[i]).
    std::vector<int32_t> Items;
    struct TCrossing {
        double U, V, Z;
    };
    std::vector<TCrossing> Crossings;

private:
    // The indexes a walk marked: an open-addressed table that stays in the
    // cache (a walk marks tens to thousands), its slots stamped with the
    // round of the walk that filled them, so that a new walk clears it by
    // starting a new round.
    class TMarks {
    public:
        void Clear()
        {
            FCount = 0;
            if (++FRound == 0) {
                std::fill(FSlots.begin(), FSlots.end(), TSlot{});
                FRound = 1;
            }
        }
        bool Contains(int32_t v) const
        {
            if (FSlots.empty())
                return false;
            const size_t mask = FSlots.size() - 1;
            for (size_t i = Hash(v) & mask;; i = (i + 1) & mask) {
                const TSlot& s = FSlots[i];
                if (s.Round != FRound)
                    return false;
                if (s.Value == v)
                    return true;
            }
        }
        // False when v was marked already.
        bool Insert(int32_t v)
        {
            if (2 * (FCount + 1) > FSlots.size())
                Grow();
            const size_t mask = FSlots.size() - 1;
            for (size_t i = Hash(v) & mask;; i = (i + 1) & mask) {
                TSlot& s = FSlots[i];
                if (s.Round != FRound) {
                    s = {v, FRound};
                    ++FCount;
                    return true;
                }
                if (s.Value == v)
                    return false;
            }
        }

    private:
        struct TSlot {
            int32_t Value = 0;
            uint32_t Round = 0;
        };
        static size_t Hash(int32_t v) { return static_cast<size_t>(static_cast<uint32_t>(v) * 2654435761u); }
        void Grow()
        {
            std::vector<TSlot> old;
            old.swap(FSlots);
            FSlots.assign(std::max<size_t>(256, 2 * old.size()), TSlot{});
            const uint32_t round = FRound;
            FRound = 1;
            FCount = 0;
            for (const TSlot& s : old)
                if (s.Round == round)
                    Insert(s.Value);
        }
        std::vector<TSlot> FSlots;
        size_t FCount = 0;
        uint32_t FRound = 1;
    };
    TMarks FTriangles, FEdges;
};

}  // namespace vialtro
