#pragma once
// TTerrainVolume: the cut-and-fill volume between two terrains, shared by
// the terrain set. It keeps what its block holds: the signature of the last
// calculation, the columns (plan position and the two heights) and the
// triangles of each chunk of the cuttings and the fillings, by column index.
// The volume computations that build them belong to the volume calculation.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TKesFile;
class TStream;

struct TTerrainVolumeSignature {
    std::string Time, Date;
    bool Ground = false;
    std::string GroundName1, GroundName2;
    double PlaneA = 0, PlaneB = 0, PlaneC = 0, PlaneD = 0;
    bool Valid = false;
};

struct TTerrainVolumeColumn {
    double X = 0, Y = 0, Za = 0, Zb = 0;
};

struct TTerrainVolumeTriangle {
    int32_t P1 = 0, P2 = 0, P3 = 0;
};

struct TTerrainVolumeChunk {
    std::vector<TTerrainVolumeTriangle> Triangles;
};

struct TTerrainVolumeClass {
    std::vector<TTerrainVolumeChunk> Chunks;
};

class TTerrainVolume {
public:
    static constexpr const char* BlockName = "Έδαφος [ογκομέτρηση] (r2010.10.08)";

    TTerrainVolumeSignature Signature;
    std::vector<TTerrainVolumeColumn> Columns;
    TTerrainVolumeClass Cuttings;
    TTerrainVolumeClass Fillings;
    // Advanced whenever volume drawings must be rebuilt.
    int32_t Iteration = 0;
    int32_t ZIndex = 0, SecondaryZIndex = 0;

    int32_t ColumnCount() const { return static_cast<int32_t>(Columns.size()); }
    // The results emptied, the iteration advanced.
    void Clear();
    // Writes the block.
    void Save(TKesFile& archive) const;
    // Reads the block when it is there (false when not, the volume then
    // unchanged). A triangle naming a column outside the list is dropped and
    // logged; a damaged record marks the container corrupt and keeps what
    // came whole.
    bool Load(TKesFile& archive);
};

}  // namespace vialtro
