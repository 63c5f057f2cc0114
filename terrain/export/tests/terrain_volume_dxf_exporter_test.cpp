// Writing a terrain volume into a DXF file: one layer per chunk, the chunk's
// outline loops, centroid and solid on it, the layer list gone after the
// export also when the driver raises, and the file read by an outside
// reader.
#include "terrain/export/terrain_volume_dxf_exporter.h"

#include "dxf_test_support.h"
#include "ezdxf_audit.h"

#include "core/program_settings.h"
#include "graphics/drivers/dxf_output.h"
#include "graphics/dxf/dxf.h"
#include "graphics/dxf/dxf_common.h"
#include "terrain/terrain_volume.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vialtro {
namespace {

// A ring of fill prisms around a hole (the square [0,3]² without [1,2]²)
// and a separate small triangle: two chunks, the first with two loops.
void RingVolume(TTerrainVolume& v)
{
    std::vector<TTerrainVolumeColumn>& cols = v.Columns;
    const auto col = [&](double x, double y) {
        for (size_t i = 0; i < cols.size(); ++i)
            if (cols[i].X == x && cols[i].Y == y)
                return static_cast<int32_t>(i);
        cols.push_back({x, y, 0, 1});
        return static_cast<int32_t>(cols.size()) - 1;
    };
    TTerrainVolumeClass& c = v.Fillings;
    const auto prism = [&](double x1, double y1, double x2, double y2, double x3, double y3) {
        TTerrainVolumeTriangle& t = c.AddTriangle(x1, y1, x2, y2, x3, y3, 0, 0, 0, 1, 1, 1);
        t.P1 = col(x1, y1), t.P2 = col(x2, y2), t.P3 = col(x3, y3);
    };
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1)
                continue;
            prism(i, j, i + 1, j, i + 1, j + 1);
            prism(i, j, i + 1, j + 1, i, j + 1);
        }
    prism(10, 10, 10.3, 10, 10.3, 10.3);
    c.PostProcess(cols);
    v.Signature.Valid = true;
}

TEST(TerrainVolumeDxfExport, OneLayerPerChunkWithItsLoopsCentroidAndSolid)
{
    TTerrainVolume v;
    RingVolume(v);
    ASSERT_EQ(v.Fillings.Chunks.size(), 2u);
    const auto dir = dxftest::ScratchDir("volume_export");
    TDxfOutput out{nullptr, "0", dir / "v.dxf", TAcadVersion::AutoCadv2000,
                   dxftest::TemplateOf(TAcadVersion::AutoCadv2000)};
    TTerrainVolumeDxfExporter e;
    e.ExportVolume(out, v);
    EXPECT_EQ(e.Layers, nullptr);
    std::map<std::string, std::map<std::string, int>> counts;
    for (const auto& item : out.DXF->Entities->Items) {
        const TDXF_Entity_Item* x = item.get();
        const char* kind = dynamic_cast<const TDXF_Entity_Point*>(x)      ? "POINT"
                           : dynamic_cast<const TDXF_Entity_3Dface*>(x)   ? "3DFACE"
                           : dynamic_cast<const TDXF_Entity_PolyLine*>(x) ? "LWPOLYLINE"
                                                                          : "OTHER";
        counts[x->LayerName][kind]++;
    }
    for (const TTerrainVolumeChunk& chunk : v.Fillings.Chunks) {
        const std::string layer = "TERRAIN_VOLUME_" + chunk.Name;
        ASSERT_TRUE(out.DXF->LayerExists(layer)) << layer;
        EXPECT_EQ(static_cast<const TDXF_Layer*>(out.DXF->Layers->Find(layer))->Color, 1);
        EXPECT_EQ(counts[layer]["LWPOLYLINE"], static_cast<int>(chunk.Boundaries.size()));
        EXPECT_EQ(counts[layer]["POINT"], 1);
        EXPECT_EQ(counts[layer]["3DFACE"], static_cast<int>(chunk.SolidFaces.size()));
        EXPECT_GT(chunk.SolidFaces.size(), 0u);
    }
    EXPECT_EQ(counts["TERRAIN_VOLUME_" + v.Fillings.Chunks[0].Name]["LWPOLYLINE"], 2) << "outer loop and hole";
    // Every loop is closed by repeating its first point.
    for (const auto& item : out.DXF->Entities->Items)
        if (const auto* p = dynamic_cast<const TDXF_Entity_PolyLine*>(item.get())) {
            ASSERT_GE(p->Points.size(), 4u);
            EXPECT_EQ(p->Points.front().X, p->Points.back().X);
            EXPECT_EQ(p->Points.front().Y, p->Points.back().Y);
        }
    out.EndOut();
    const auto audit = dxftest::AuditWithEzdxf(dir / "v.dxf");
    ASSERT_TRUE(audit.Ran) << audit.Output;
    EXPECT_TRUE(audit.Clean) << audit.Output;
}

TEST(TerrainVolumeDxfExport, AVolumeWithoutChunksOnlyStartsAndARaisingDriverStillDropsTheList)
{
    TTerrainVolume empty;
    const auto dir = dxftest::ScratchDir("volume_empty");
    TDxfOutput out{nullptr, "0", dir / "e.dxf", TAcadVersion::AutoCadv2000,
                   dxftest::TemplateOf(TAcadVersion::AutoCadv2000)};
    const size_t layers = out.DXF->Layers->Items.size();
    TTerrainVolumeDxfExporter e;
    e.ExportVolume(out, empty);
    EXPECT_TRUE(out.DXF->Entities->Items.empty());
    EXPECT_EQ(out.DXF->Layers->Items.size(), layers);

    // A missing template: the start raises, the list is gone all the same.
    TDxfOutput broken{nullptr, "0", dir / "b.dxf", TAcadVersion::AutoCadv2000, dir / "no-such-template.dxf"};
    TTerrainVolume v;
    RingVolume(v);
    EXPECT_THROW(e.ExportVolume(broken, v), EDxfError);
    EXPECT_EQ(e.Layers, nullptr);
}

}  // namespace
}  // namespace vialtro
