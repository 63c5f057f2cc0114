// The five terrain blocks of a project as they may be found in a file. The
// input is a list of blocks: a kind byte (0 terrain, 1 extension, 2 current
// terrain, 3 raster heights, 4 volume, taken modulo 5), a part index byte,
// a little-endian uint32 length and that many bytes of the block. Reading
// them never breaks the network (every link in range), never reads out of
// bounds and never allocates beyond what the blocks hold; the set holds no
// terrain (a set saved without one) or has one of its terrains current;
// what was read saves again and reads back as many terrains, the same one
// current.
#include "fuzz_temp_file.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_volume.h"

#include "document/block_stream.h"
#include "document/kes_file.h"

#include <cstdint>
#include <cstring>
#include <exception>

using namespace vialtro;

namespace {

const char* const BlockNames[5] = {TerrainBlockName, TerrainExtensionBlockName, CurrentTerrainBlockName,
                                   TerrainRasterBlockName, TTerrainVolume::BlockName};

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

void CheckTerrain(const TTerrain& t)
{
    const int32_t points = t.PointCount();
    for (const TTerrainTriangle& tri : t.TriangleList)
        for (int32_t p : tri.Points)
            Check(p >= 0 && p < points);
    for (const TTerrainTriangleEdge& e : t.TriangleEdges())
        for (int32_t p : e.Points)
            Check(p >= 0 && p < points);
    for (const TTerrainLine& l : t.POBList)
        for (int32_t p : l.POBPointList)
            Check(p >= 0 && p < points);
    for (const TTerrainPoint& p : t.PointList)
        Check(p.FLayer != nullptr);
    Check(t.CurrentLayer != nullptr);
    Check(static_cast<int64_t>(t.DEM2.Heights.size()) == static_cast<int64_t>(t.DEM2.XCount) * t.DEM2.YCount);
}

// The terrain's place in the set; -1 when it is none of its terrains.
int IndexOf(const TTerrainSet& set, const TTerrain* terrain)
{
    for (size_t i = 0; i < set.Terrains.size(); ++i)
        if (set.Terrains[i].get() == terrain)
            return static_cast<int>(i);
    return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    try {
        const auto& file = fuzz::TempFilePath("terrain_blocks.qzw");
        {
            auto container = TKesFile::Rewrite(file);
            size_t pos = 0;
            while (pos + 6 <= size) {
                const int kind = data[pos] % 5;
                const int part = data[pos + 1] % 4;
                uint32_t length = 0;
                std::memcpy(&length, data + pos + 2, 4);
                pos += 6;
                length = static_cast<uint32_t>(std::min<size_t>(length, size - pos));
                TBlockStream block = kind == 2 || kind == 4
                                         ? TBlockStream::CreateNew(*container, BlockNames[kind])
                                         : TBlockStream::CreateNewMulti(*container, BlockNames[kind], part);
                if (length > 0)
                    block.Write(data + pos, static_cast<int32_t>(length));
                block.Close();
                pos += length;
            }
            container->Close();
        }
        TTerrainSet set;
        {
            auto container = TKesFile::CreateRead(file);
            set.Load(*container);
        }
        // A set saved without a terrain (a new project's) reads back
        // without one; otherwise one of its terrains is current.
        Check((set.Count() == 0) == (set.CurrentTerrain == nullptr));
        Check(set.CurrentTerrain == nullptr || IndexOf(set, set.CurrentTerrain) >= 0);
        for (const auto& t : set.Terrains)
            CheckTerrain(*t);
        for (const auto* c : {&set.Volume->Cuttings, &set.Volume->Fillings})
            for (const TTerrainVolumeChunk& chunk : c->Chunks)
                for (const TTerrainVolumeTriangle& tri : chunk.Triangles)
                    Check(tri.P1 >= 0 && tri.P1 < set.Volume->ColumnCount() && tri.P2 >= 0 &&
                          tri.P2 < set.Volume->ColumnCount() && tri.P3 >= 0 && tri.P3 < set.Volume->ColumnCount());
        {
            auto out = TKesFile::Rewrite(file);
            set.Save(*out);
            out->Close();
        }
        // What was saved reads back with as many terrains, the same one
        // current.
        TTerrainSet again;
        {
            auto container = TKesFile::CreateRead(file);
            again.Load(*container);
        }
        Check(again.Count() == set.Count());
        Check((again.CurrentTerrain == nullptr) == (set.CurrentTerrain == nullptr));
        Check(IndexOf(again, again.CurrentTerrain) == IndexOf(set, set.CurrentTerrain));
    } catch (const std::exception&) {
        // A container that cannot be made or read is refused with an error.
    }
    return 0;
}
