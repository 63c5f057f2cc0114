// The terrain record saved at the top of a block goes out in runs of
// records; it must give the container the bytes of its records written one
// by one, whatever the names, the lists and the sizes around the runs.
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain_test_support.h"

#include "core/tests/test_folders.h"
#include "document/kes_file.h"
#include "document/record_stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace vialtro;
using namespace vialtro::terrain_test;

namespace {

// Build gets a terrain that NewTerrain has just made, with one layer in it. It runs once for each
// of the two list layouts, on a new terrain each time, so it must not carry state from one run to
// the next.
struct RSaveCase {
    const char* Name;
    std::function<void(TTerrain&)> Build;
};

// Points on a line with the given names, in the terrain's layers in turn.
void NamedPoints(TTerrain& t, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        TTerrainPoint& p = t.NewPoint();
        // The count is read after NewPoint, so the first point works with 1: FX 476001.5, FY
        // 4204999.75, FZ 101 and colour 0x10203.
        p.FX = 476000.0 + t.PointCount() * 1.5;
        p.FY = 4205000.0 - t.PointCount() * 0.25;
        p.FZ = 100 + t.PointCount() % 7;
        p.FName = name;
        p.FColor = 0x10203u * static_cast<uint32_t>(t.PointCount());
        // The terrain must already have a layer, or the remainder would divide by zero. With two
        // layers the first point goes to the second (1 % 2) and the next point to the first.
        p.DoSetLayer(t.Layers[static_cast<size_t>(t.PointCount()) % t.Layers.size()].get());
    }
}

void Grid(TTerrain& t, int n)
{
    GridNetwork(t, n, 10.0, [](double x, double y) { return 100 + 0.01 * x - 0.02 * y; },
                [](int i, int j) { return (i + j) % 11 == 0; });
}

const std::vector<RSaveCase>& Cases()
{
    static const std::vector<RSaveCase> cases = {
        {"no points", [](TTerrain&) {}},
        {"names of every length and kind",
         [](TTerrain& t) {
             t.NewLayer()->Name = "Ρέμα";
             // Character and byte counts part here: in UTF-8 "Σ1" is two characters in three
             // bytes. The empty names put a point without text at both ends of the list.
             NamedPoints(t, {"", "A", "Σ1", "12345678", "123456789", "Κέντρο", "Σημείο αναφοράς 7", "漢字 ✓",
                             std::string(2100, 'x'), std::string(5000, 'y') + "Ω", ""});
         }},
        {"a name larger than a run", [](TTerrain& t) { NamedPoints(t, {"a", std::string(1200000, 'n'), "b"}); }},
        {"points and triangles over several runs",
         [](TTerrain& t) {
             // With the layer the terrain came with, these make three, which the index (i / 3) % 3
             // below needs to stay in range.
             t.NewLayer();
             t.NewLayer();
             Grid(t, 160);
             // Point 0 is enabled, on layer 0 and renamed; 3 is disabled, on layer 1; 6 is
             // enabled, on layer 2; 9 is disabled, on layer 0 again and renamed.
             for (int32_t i = 0; i < t.PointCount(); i += 3) {
                 TTerrainPoint& p = t.PointList[static_cast<size_t>(i)];
                 p.SetEnabled(i % 2 == 0);
                 p.DoSetLayer(t.Layers[static_cast<size_t>(i / 3) % 3].get());
                 if (i % 9 == 0)
                     p.FName = "Π" + std::to_string(i);
             }
             // A point of no layer of the terrain.
             t.PointList[5].DoSetLayer(nullptr);
         }},
        {"lines of every kind and length",
         [](TTerrain& t) {
             Grid(t, 8);
             TTerrainLine& perimeter = t.NewLine(pobPerimeter);
             for (int32_t p : {0, 7, 63, 56})
                 perimeter.NewPoint(t, p);
             TTerrainLine& breakline = t.NewLine(pobBreakline);
             breakline.FLType = 3;
             breakline.FLTypeFactor = 2.5;
             breakline.FLTypeInvert = true;
             breakline.FColor = 0x123456;
             for (int32_t p : {8, 9, 10})
                 breakline.NewPoint(t, p);
             t.NewLine(pobOasis);  // no vertices
             TTerrainLine& longLine = t.NewLine(pobBreakline);
             // The indices wrap at 64 so that a line with far more vertices than the grid has
             // points still refers to existing ones.
             for (int32_t k = 0; k < 300000; ++k)
                 longLine.POBPointList.push_back(k % 64);
             t.NewLine(pobBreakline).NewPoint(t, 20);  // one vertex
         }},
        {"contours of every length",
         [](TTerrain& t) {
             Grid(t, 4);
             TTerrainContour& major = t.NewContour();
             major.Major = true;
             major.Z = 105;
             major.Color = 0xFF8000;
             for (int i = 0; i < 5; ++i)
                 major.NewPoint(-1, 20 + i * 0.5, i * 10.0);
             t.NewContour().Z = 104;  // no vertices
             TTerrainContour& longContour = t.NewContour();
             longContour.Z = 103.5;
             for (int i = 0; i < 100000; ++i)
                 longContour.NewPoint(-1, i * 0.125, -i * 0.5);
         }},
    };
    return cases;
}

// The container after the terrain record and a block after it.
std::string Saved(const std::filesystem::path& path, const TTerrain& t, bool oneByOne)
{
    auto arc = TKesFile::Rewrite(path);
    {
        // The inner scope destroys the streams, which are made on the container, before the
        // container itself is closed.
        TRecordStream s = TRecordStream::CreateNewMulti(*arc, TerrainBlockName, 0);
        if (oneByOne) {
            // The wrapper is built over the same stream, so both ways of saving end in the same
            // block and only the manner of writing differs.
            TOneByOneStream forward(s);
            t.SaveToStream(forward);
        } else {
            t.SaveToStream(s);
        }
        s.Close();
        // A second block shows whether the container is left in the same state after the terrain,
        // since what follows the terrain's block is compared too.
        TRecordStream after = TRecordStream::CreateNew(*arc, "After");
        after.WriteBuffer("after", 5);
        after.Close();
    }
    arc->Close();
    // Reading after Close compares the finished file, with whatever the container itself writes,
    // and not just the terrain's bytes.
    return vialtro::testing::ReadFile(path);
}

}  // namespace

// Saves one and the same terrain twice, in runs and one by one, and compares the two files. Saved
// takes the terrain as const, so the second save starts from what the first one saw.
TEST(TerrainSaveRuns, TerrainRecordInRunsIsTheRecordsWrittenOneByOne)
{
    const vialtro::testing::TempFolder folder;
    const std::filesystem::path& dir = folder.Path;
    for (bool memoryLayout : {false, true})
        for (const RSaveCase& c : Cases()) {
            SCOPED_TRACE(std::string(c.Name) + (memoryLayout ? ", lists as one record" : ""));
            TTerrainSet set;
            TTerrain& t = *set.NewTerrain();
            t.Name = "Έδαφος " + std::string(c.Name);
            t.ZIndex = 2;
            c.Build(t);
            t.UsingMemoryStream = memoryLayout;
            const std::string runs = Saved(dir / "runs.qzw", t, false);
            const std::string oneByOne = Saved(dir / "one.qzw", t, true);
            // This has to stop the test on a difference: std::mismatch below is given no end for
            // the second string and would read past it if that were the shorter one.
            ASSERT_EQ(runs.size(), oneByOne.size());
            // Comparing inside EXPECT_TRUE keeps a failure from printing two files that may run to
            // megabytes; the offset of the first differing byte is reported instead.
            EXPECT_TRUE(runs == oneByOne) << "first difference at "
                                          << std::mismatch(runs.begin(), runs.end(), oneByOne.begin()).first -
                                                 runs.begin();
        }
}
