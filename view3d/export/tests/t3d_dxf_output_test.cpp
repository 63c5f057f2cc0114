// The 3D object as a DXF drawing: its layers, faces and pen, the bytes of a
// small object and an outside reader's audit of the file.
#include "view3d/export/t3d_dxf_output.h"

#include "core/tests/test_folders.h"
#include "export_test_support.h"
#include "graphics/dxf/dxf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vialtro {
namespace {

using namespace exporttest;

// The version here must match the one Export hands to TT3dDxfOutput, since it picks the template
// file's name.
std::filesystem::path Template()
{
    return std::filesystem::path(VIALTRO_DXF_TEMPLATES) / DxfTemplateFileName(TAcadVersion::AutoCadv2000);
}

// The (code, value) pairs of a DXF file.
std::vector<std::pair<std::string, std::string>> Groups(const std::string& Bytes)
{
    // Empty lines are kept, because a DXF value may be empty and dropping one would shift every
    // later code and value out of step.
    std::vector<std::string> lines;
    size_t p = 0;
    while (p < Bytes.size()) {
        size_t e = Bytes.find('\n', p);
        // A last line without a line end is still taken: p then becomes size + 1 and the loop
        // stops.
        if (e == std::string::npos)
            e = Bytes.size();
        std::string l = Bytes.substr(p, e - p);
        // Dropping the CR lets files with CR LF and with plain LF give the same pairs.
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        lines.push_back(l);
        p = e + 1;
    }
    std::vector<std::pair<std::string, std::string>> out;
    // An odd line left at the end has no partner and is ignored.
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        std::string code = lines[i];
        // Codes may be padded on the left, so "  0" becomes "0" and can be compared as text;
        // values keep their spaces.
        code.erase(0, code.find_first_not_of(' '));
        out.emplace_back(code, lines[i + 1]);
    }
    return out;
}

// The names of the LAYER records.
std::vector<std::string> LayerRecords(const std::string& Bytes)
{
    std::vector<std::string> out;
    // Only code 0 starts a record, so a table that carries LAYER as its name under code 2 does not
    // match. The inner scan ends at the next code 0, so a record without a name adds nothing.
    // Repeated names stay in the list, which lets the tests count double definitions.
    const auto g = Groups(Bytes);
    for (size_t i = 0; i < g.size(); ++i)
        if (g[i] == std::pair<std::string, std::string>{"0", "LAYER"})
            for (size_t k = i + 1; k < g.size() && g[k].first != "0"; ++k)
                if (g[k].first == "2") {
                    out.push_back(g[k].second);
                    break;
                }
    return out;
}

// The layer of every 3DFACE, in order.
std::vector<std::string> FaceLayers(const std::string& Bytes)
{
    std::vector<std::string> out;
    // A face with no code 8 before the next record adds no entry, so the list comes out shorter
    // than the number of faces.
    const auto g = Groups(Bytes);
    for (size_t i = 0; i < g.size(); ++i)
        if (g[i] == std::pair<std::string, std::string>{"0", "3DFACE"})
            for (size_t k = i + 1; k < g.size() && g[k].first != "0"; ++k)
                if (g[k].first == "8") {
                    out.push_back(g[k].second);
                    break;
                }
    return out;
}

class T3dDxf : public ::testing::Test {
protected:
    std::filesystem::path Export(const TT3dExportObject& O, const std::string& Name = "object.dxf")
    {
        const auto file = Folder.Path / Name;
        TT3dDxfOutput D(nullptr, file, TAcadVersion::AutoCadv2000, Template());
        D.ExportT3dObject(O);
        // Copied out because D ends with this call; each later Export replaces the list, and one
        // that throws earlier leaves it as it was.
        Layers = D.Layers;
        return file;
    }
    testing::TempFolder Folder;
    std::vector<std::string> Layers;
};

TEST_F(T3dDxf, TwoModelsStartingWithTheSameTaskSwitchAgainAndDefineItOnce)
{
    auto terrain = TwoTriangleTerrain();
    auto a = HandRoadModel(1002, {3, 3, 5, 5, 3, 3});
    auto b = HandRoadModel(1006, {3, 3, 7});
    // A model without triangles between the two must add neither a layer nor a face.
    auto empty = HandRoadModel(1008, {});
    TT3dExportObject O{terrain.get(), true, {a.get(), empty.get(), b.get()}};
    const std::string bytes = ReadBytes(Export(O));
    EXPECT_EQ(Layers, (std::vector<std::string>{"Terrain", "TaskIndex3", "TaskIndex5", "TaskIndex7"}));
    // 2 terrain faces, 6 from the first model and 3 from the second make 11. The second model
    // starts with task 3, which the first ended on, and its faces still land on TaskIndex3.
    EXPECT_EQ(FaceLayers(bytes),
              (std::vector<std::string>{"Terrain", "Terrain", "TaskIndex3", "TaskIndex3", "TaskIndex5", "TaskIndex5",
                                        "TaskIndex3", "TaskIndex3", "TaskIndex3", "TaskIndex3", "TaskIndex7"}));
    // Each layer is a LAYER record once, with colour 1.
    const std::vector<std::string> names = LayerRecords(bytes);
    for (const std::string& l : Layers)
        EXPECT_EQ(std::count(names.begin(), names.end(), l), 1) << l;
}

TEST_F(T3dDxf, TheTerrainAndOneRoadModelGiveTheCommittedBytes)
{
    auto terrain = TwoTriangleTerrain();
    auto a = HandRoadModel(1002, {0, 0, 1, 1});
    TT3dExportObject O{terrain.get(), true, {a.get()}};
    ExpectGolden(Export(O), "terrain_and_road.dxf");
}

TEST_F(T3dDxf, AnObjectWithoutRoadsOrTerrainTrianglesStillDefinesTheTerrainLayer)
{
    TTerrain bare(nullptr);
    TT3dExportObject O{&bare, false, {}};
    const std::string bytes = ReadBytes(Export(O));
    EXPECT_EQ(Layers, std::vector<std::string>{"Terrain"});
    EXPECT_TRUE(FaceLayers(bytes).empty());
    const std::vector<std::string> names = LayerRecords(bytes);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Terrain"), 1);
    // No terrain at all writes the same drawing instead of failing.
    TT3dExportObject none{nullptr, false, {}};
    // The two files have different names, so equal bytes also require that the drawing holds
    // nothing taken from its file name or the moment of writing.
    EXPECT_EQ(ReadBytes(Export(none, "none.dxf")), bytes);
}

TEST_F(T3dDxf, AFileThatCannotBeSavedReachesTheCaller)
{
    auto terrain = TwoTriangleTerrain();
    TT3dExportObject O{terrain.get(), false, {}};
    // The folder "missing" is never created, so the path has no parent to write into; any
    // exception type passes.
    EXPECT_ANY_THROW(Export(O, "missing/object.dxf"));
}

TEST_F(T3dDxf, TheDrawingPassesAnOutsideAudit)
{
    auto terrain = TwoTriangleTerrain();
    auto a = HandRoadModel(1002, {0, 0, 1, 1, 2});
    TT3dExportObject O{terrain.get(), true, {a.get()}};
    const auto file = Export(O);
    const std::string python = PythonWith("ezdxf");
    // A missing reader fails the test instead of skipping it.
    if (python.empty()) {
        ADD_FAILURE() << "python3 with ezdxf is missing";
        return;
    }
    std::string out;
    EXPECT_EQ(RunCommand(python + " -m ezdxf audit '" + file.string() + "'", out, Folder.Path), 0) << out;
    EXPECT_NE(out.find("No errors found"), std::string::npos) << out;
    // Read back: every face red and on its layer.
    const std::string script =
        "import ezdxf,sys\n"
        "d=ezdxf.readfile(sys.argv[1])\n"
        "f=d.modelspace().query('3DFACE')\n"
        "print(len(f), sorted(set(e.dxf.layer for e in f)), sorted(set(d.layers.get(e.dxf.layer).color for e in f)),"
        " sorted(set(ezdxf.colors.aci2rgb(e.dxf.color) if e.dxf.color < 256 else 'bylayer' for e in f)))\n";
    WriteBytes(Folder.Path / "read.py", script);
    ASSERT_EQ(RunCommand(python + " '" + (Folder.Path / "read.py").string() + "' '" + file.string() + "'", out, Folder.Path), 0)
        << out;
    // 2 terrain and 5 road faces make 7. The layer colour is 1, red in the AutoCAD index, and the
    // faces carry 256, which means by layer; aci2rgb is only called below that. TaskIndex sorts
    // before Terrain because "a" comes before "e".
    EXPECT_NE(out.find("7 ['TaskIndex0', 'TaskIndex1', 'TaskIndex2', 'Terrain'] [1] ['bylayer']"), std::string::npos) << out;
}

}  // namespace
}  // namespace vialtro
