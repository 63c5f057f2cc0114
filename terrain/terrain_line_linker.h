#pragma once
// The linking of terrain lines that share end points into longer point
// chains (the plan window's join of the selected lines into breaklines),
// and two helpers of the terrain tools: the marks of every element of a
// terrain set cleared, and the triangles connected across shared edges to
// a set of seed triangles.
#include <cstdint>
#include <memory>
#include <vector>

namespace vialtro {

class TTerrain;
class TTerrainElementItem;
class TTerrainLine;
class TTerrainSet;

// A chain of terrain point indexes. Valid while it takes part in the
// linking (false once merged into a longer chain); Completed when no
// partner was found for it.
struct TTerrainLineLinkerLine {
    bool Valid = true;
    bool Completed = false;
    std::vector<int32_t> Points;
};

class TTerrainLineLinker {
public:
    // Loads the lines' point chains in order, then links the first entry
    // that is valid and not completed until none is left. The lines must
    // belong to one terrain: points are compared by index.
    void LinkLines(const std::vector<const TTerrainLine*>& Lines);
    // Finds a partner for line Index among the other valid, uncompleted
    // entries, the first one in order whose first point continues its last
    // (case 0), whose last meets its last (1), whose first meets its first
    // (2) or whose last meets its first (3), and appends their union with
    // the shared point once; both lose Valid. Without one the line becomes
    // Completed.
    void LinkLine(int32_t Index);
    TTerrainLineLinkerLine& GetLine(int32_t Index) { return *Lines.at(static_cast<size_t>(Index)); }
    int32_t Count() const { return static_cast<int32_t>(Lines.size()); }

    // The loaded lines, then every merged chain in the order made.
    std::vector<std::unique_ptr<TTerrainLineLinkerLine>> Lines;
};

// Clears the three marks (visited, deleted, excluded) of every point,
// terrain line and triangle of every terrain of the set.
void ClearTerrainItemFlags(TTerrainSet& Set);

// The seed triangles and every triangle reachable from them across shared
// edges, each once, in the order a depth-first walk from the seeds visits
// them (the last seed first). Items that are not triangles are passed
// over. The marks of the set are cleared before and after.
std::vector<TTerrainElementItem*> CollectConnectedTriangles(TTerrainSet& Set,
                                                            const std::vector<TTerrainElementItem*>& Seeds);

}  // namespace vialtro
