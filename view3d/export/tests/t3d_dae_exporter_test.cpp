// The COLLADA document of a 3D object: its bytes, the number formats and
// corner order, the normals in the positions' axes, and two outside
// readers (xmllint for the XML, assimp for the mesh counts).
#include "view3d/export/t3d_dae_exporter.h"

#include "core/tests/test_folders.h"
#include "export_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vialtro {
namespace {

using namespace exporttest;

// The terrain and road fixtures with their 3D vertices in the local frame
// of a box whose minimum is (1000, 2000, 50), and their face normals.
struct DaeFixture {
    std::unique_ptr<TTerrain> Terrain = TwoTriangleTerrain();
    std::unique_ptr<TCSectionList> Road = HandRoadModel(1002, {0, 0, 1, 1});
    DaeFixture()
    {
        for (int32_t i = 0; i < Terrain->PointCount(); ++i) {
            const TTerrainPoint& p = Terrain->GetPoint(i);
            TT3dVertex v;
            v.Pos[0] = p.FX - 1000;
            v.Pos[1] = p.FZ - 50;
            v.Pos[2] = p.FY - 2000;
            Terrain->T3dVertices.push_back(v);
        }
        for (int32_t i = 0; i < Terrain->TriangleCount(); ++i) {
            TTerrainTriangle& t = Terrain->GetTriangle(i);
            const TTerrainPoint& a = Terrain->GetPoint(t.Points[0]);
            const TTerrainPoint& b = Terrain->GetPoint(t.Points[1]);
            const TTerrainPoint& c = Terrain->GetPoint(t.Points[2]);
            const double ux = b.FX - a.FX, uy = b.FY - a.FY, uz = b.FZ - a.FZ;
            const double vx = c.FX - a.FX, vy = c.FY - a.FY, vz = c.FZ - a.FZ;
            const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
            const double l = std::sqrt(nx * nx + ny * ny + nz * nz);
            t.Normal = TVector3pack(float(nx / l), float(ny / l), float(nz / l));
        }
        // An unused point: zero normal.
        TTerrainPoint& q = Terrain->NewPoint();
        q.FX = 1005, q.FY = 2005, q.FZ = 1055.5;
        TT3dVertex v;
        v.Pos[0] = 5, v.Pos[1] = 1005.5, v.Pos[2] = 5;
        Terrain->T3dVertices.push_back(v);
        for (const TCSectionVertex& s : Road->CSectionVertices) {
            TT3dRoadVertex r;
            r.Pos = {{{s.Pos.X - 1000, s.Pos.Z - 50, s.Pos.Y - 2000}}};
            Road->T3dVertices.push_back(r);
        }
        for (TCSectionTriangle& t : Road->CSectionTriangles)
            t.NormalE = {{{0, 1, 0}}};  // up in the local frame
    }
    TT3dExportObject Object(bool Roads) const
    {
        return TT3dExportObject{Terrain.get(), Roads, Roads ? std::vector<const TCSectionList*>{Road.get()}
                                                            : std::vector<const TCSectionList*>{}};
    }
};

std::filesystem::path Write(const std::filesystem::path& File, const TT3dExportObject& O)
{
    TT3dDAEExporter x(File);
    x.StampTime = std::time_t(1798675200);  // 2026-12-31T00:00:00Z
    x.WriteT3dObject(O);
    x.Close();
    return File;
}

TEST(T3dDae, TheTerrainAndOneRoadModelGiveTheCommittedBytes)
{
    testing::TempFolder Folder;
    DaeFixture F;
    const auto file = Write(Folder.Path / "object.dae", F.Object(true));
    ExpectGolden(file, "terrain_and_road.dae");
    const std::string b = ReadBytes(file);
    EXPECT_NE(b.find("<created>2026-12-31T00:00:00Z</created>"), std::string::npos);
    // Heights right-aligned in eight, corners first, third, second.
    EXPECT_NE(b.find("\t\t\t\t\t\t0.00000000 0.00000000    0.000 \r\n"), std::string::npos);
    EXPECT_NE(b.find(" 1005.500 \r\n"), std::string::npos);
    EXPECT_NE(b.find("\t\t\t\t\t\t0 2 1 \r\n\t\t\t\t\t\t0 3 2 \r\n"), std::string::npos);
    // The road's up normal is written as height, the third component.
    EXPECT_NE(b.find("\t\t\t\t\t\t0.00 0.00 1.00 \r\n"), std::string::npos);
    // The unused terrain point.
    EXPECT_NE(b.find("\t\t\t\t\t\t0.00 0.00 0.00 \r\n"), std::string::npos);
    // The effects block: CR between its lines, CR LF after it.
    EXPECT_NE(b.find("\t  <library_effects>\r    <effect id=\"ColorEffectR0G0B0\">\r"), std::string::npos);
    EXPECT_NE(b.find("  </library_materials>\r\r\n"), std::string::npos);
}

TEST(T3dDae, TerrainNormalsAreUnitAveragesInThePositionsAxes)
{
    DaeFixture F;
    const auto n = TerrainVertexNormals(*F.Terrain);
    ASSERT_EQ(n.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(std::hypot(n[size_t(i)].X, n[size_t(i)].Y, n[size_t(i)].Z), 1.0, 1e-6);
        EXPECT_GT(n[size_t(i)].Z, 0.9) << "height is the third component";
    }
    EXPECT_EQ(n[4].X, 0);
    EXPECT_EQ(n[4].Z, 0);
    // Broken face normals and out-of-range corners give zero, not NaN.
    F.Terrain->GetTriangle(0).Normal = TVector3pack(std::nanf(""), 0, 0);
    F.Terrain->GetTriangle(1).Points = {0, 7, -1};
    const auto m = TerrainVertexNormals(*F.Terrain);
    EXPECT_EQ(m[1].X, 0);
    EXPECT_FALSE(std::isnan(m[0].X));
    const auto r = RoadVertexNormals(*F.Road);
    EXPECT_EQ(r[0].Z, 1.0);
    EXPECT_EQ(r[0].Y, 0.0);
}

TEST(T3dDae, WithoutRoadsOrTerrainOnlyTheTerrainGeometryIsWritten)
{
    testing::TempFolder Folder;
    DaeFixture F;
    const std::string b = ReadBytes(Write(Folder.Path / "terrain.dae", F.Object(false)));
    EXPECT_NE(b.find("geom-Terrain"), std::string::npos);
    EXPECT_EQ(b.find("Road0"), std::string::npos);
    TT3dExportObject none{nullptr, true, {}};
    const std::string e = ReadBytes(Write(Folder.Path / "none.dae", none));
    EXPECT_NE(e.find("<float_array id=\"geom-Terrain-positions-array\" count=\"0\">"), std::string::npos);
    EXPECT_NE(e.find("<triangles material=\"ColorMaterial1\" count=\"0\">"), std::string::npos);
    EXPECT_EQ(e.find("Road0"), std::string::npos);
}

TEST(T3dDae, OutsideReadersAcceptTheDocumentAndReadTheMeshBack)
{
    testing::TempFolder Folder;
    DaeFixture F;
    const auto file = Write(Folder.Path / "object.dae", F.Object(true));
    std::string out;
    ASSERT_TRUE(HaveCommand("xmllint")) << "xmllint (libxml2-utils) is missing";
    EXPECT_EQ(RunCommand("xmllint --noout '" + file.string() + "'", out, Folder.Path), 0) << out;
    ASSERT_TRUE(HaveCommand("assimp")) << "assimp (assimp-utils) is missing";
    ASSERT_EQ(RunCommand("assimp info '" + file.string() + "'", out, Folder.Path), 0) << out;
    // The reader drops the terrain point that no triangle uses.
    EXPECT_NE(out.find("Meshes:             2"), std::string::npos) << out;
    EXPECT_NE(out.find("(geom-Terrain): [4 / 0 / 2 | triangle]"), std::string::npos) << out;
    EXPECT_NE(out.find("(geom-Road0): [6 / 0 / 4 | triangle]"), std::string::npos) << out;
    EXPECT_NE(out.find("Materials:          2"), std::string::npos) << out;
}

}  // namespace
}  // namespace vialtro
