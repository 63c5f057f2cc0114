#pragma once
// The copy of selected terrain points, terrain lines and triangles, with the
// points they use, into another terrain, after the user confirms: one step
// of the target's history. A copy into a terrain the elements are of is
// refused with a word. Each source point is copied once, however many of the copied
// items use it; lines keep their kind, line type, factor and inversion (not
// their colour or level); triangles keep their vertex order. The target is
// relinked afterwards.
#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {

class TGrxItem;
class TTerrain;

// What a copy would take from the items, in the order it takes them.
struct TTerrainObjectsToCopy {
    struct TPointRef {
        TTerrain* Terrain;
        int32_t Index;
    };
    std::vector<TPointRef> Points;
    std::vector<TPointRef> Lines, Triangles;  // index in the list of their terrain
};

// Walks the items in order: a point is taken when not taken yet, a line or a
// triangle is taken with its points. Items of other kinds are passed over.
TTerrainObjectsToCopy CollectTerrainObjects(const std::vector<TGrxItem*>& Items);

// The confirmation question for copying these into the terrain named
// TargetName.
std::string CopyTerrainObjectsQuestion(const TTerrainObjectsToCopy& Objects, const std::string& TargetName);

// Asks, then copies; false when the user declined or the copy was refused.
bool CopyTerrainObjectsToTerrain(const std::vector<TGrxItem*>& Items, TTerrain& Target);

}  // namespace vialtro
