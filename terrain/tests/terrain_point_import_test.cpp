#include "terrain/terrain_point_import.h"

#include "terrain/terrain.h"
#include "terrain/terrain_layer.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using namespace vialtro;

namespace {

struct TLine {
    std::string X, Y;
    std::optional<std::string> Z, Name;
};

// Feeds the lines (numbered from 1) into a fresh terrain's second layer.
struct TImportRun {
    TTerrain Terrain{nullptr};
    TTerrainLayer* Layer;
    std::optional<TTerrainPointImporter> Importer;

    TImportRun(const std::vector<TLine>& Lines, bool Invert)
    {
        Terrain.CurrentLayer = Terrain.NewLayer();
        Layer = Terrain.NewLayer();
        Importer.emplace(Terrain, *Layer, Invert);
        int64_t number = 0;
        for (const TLine& l : Lines) {
            std::string_view z, name;
            TTerrainPointFields f{l.X, l.Y};
            if (l.Z) f.Z = &(z = *l.Z);
            if (l.Name) f.Name = &(name = *l.Name);
            Importer->AddLine(++number, f);
        }
    }
};

}  // namespace

TEST(TerrainPointImport, MappedFieldsBecomePointsOfTheLayerAndUnmappedOnesZeroAndEmpty)
{
    TImportRun run({{"100", "200", "5.5", std::string("P1")}, {"1.25", "-3", std::nullopt, std::nullopt}}, false);
    ASSERT_EQ(run.Terrain.PointCount(), 2);
    EXPECT_EQ(run.Importer->Added(), 2);
    const TTerrainPoint& a = run.Terrain.GetPoint(0);
    const TTerrainPoint& b = run.Terrain.GetPoint(1);
    EXPECT_EQ(a.FName, "P1");
    EXPECT_DOUBLE_EQ(a.FZ, 5.5);
    // An automatic name is not given when no name column is mapped.
    EXPECT_EQ(b.FName, "");
    EXPECT_EQ(b.FZ, 0);
    EXPECT_EQ(a.FLayer, run.Layer);
    EXPECT_EQ(run.Layer->PointCount, 2);
    EXPECT_EQ(run.Importer->MinX, 1.25);
    EXPECT_EQ(run.Importer->MaxX, 100);
    EXPECT_EQ(run.Importer->MinY, -3);
    EXPECT_EQ(run.Importer->MaxY, 200);
}

TEST(TerrainPointImport, InvertedSignsAreTakenBeforeTheExtents)
{
    TImportRun run({{"100", "200", std::string("5"), std::nullopt}}, true);
    ASSERT_EQ(run.Terrain.PointCount(), 1);
    EXPECT_EQ(run.Terrain.GetPoint(0).FX, -100);
    EXPECT_EQ(run.Terrain.GetPoint(0).FY, -200);
    EXPECT_EQ(run.Terrain.GetPoint(0).FZ, 5);
    EXPECT_EQ(run.Importer->MinX, -100);
    EXPECT_EQ(run.Importer->MaxX, -100);
    EXPECT_EQ(run.Importer->MaxY, -200);
}

TEST(TerrainPointImport, ALineWithAnyFieldNotAFiniteNumberAddsNothingAndIsCountedByItsNumber)
{
    const std::vector<TLine> lines = {
        {"1", "1", std::string("1"), std::nullopt},        // 1 good
        {"1", "1", std::string("abc"), std::nullopt},      // 2 text in the optional Z
        {"", "1", std::nullopt, std::nullopt},             // 3 empty X
        {"1,5", "1", std::nullopt, std::nullopt},          // 4 comma decimal
        {"nan", "1", std::nullopt, std::nullopt},          // 5
        {"1", "inf", std::nullopt, std::nullopt},          // 6
        {"1e999", "1", std::nullopt, std::nullopt},        // 7 overflows to infinity
        {"2", "3", std::string("4"), std::string("ok")},   // 8 good
        {" 2", "3", std::nullopt, std::nullopt},           // 9 a leading space reads
    };
    TImportRun run(lines, false);
    EXPECT_EQ(run.Terrain.PointCount(), 3);
    EXPECT_EQ(run.Importer->Unreadable(), 6);
    EXPECT_EQ(run.Importer->BadLines(), (std::vector<int64_t>{2, 3, 4, 5, 6, 7}));
    for (int32_t i = 0; i < run.Terrain.PointCount(); ++i)
        EXPECT_TRUE(std::isfinite(run.Terrain.GetPoint(i).FX));
    EXPECT_EQ(run.Layer->PointCount, 3);
}

TEST(TerrainPointImport, TheMessageIsSingularForOneLinePluralForMoreAndNamesTheFirstLines)
{
    EXPECT_EQ(UnreadableLinesMessage(0, {}), "");
    EXPECT_EQ(UnreadableLinesMessage(1, {7}), "Δεν μπόρεσε να διαβαστεί 1 γραμμή του αρχείου.\nΓραμμές: 7");
    EXPECT_EQ(UnreadableLinesMessage(2, {3, 9}), "Δεν μπόρεσαν να διαβαστούν 2 γραμμές του αρχείου.\nΓραμμές: 3, 9");
    std::vector<int64_t> ten;
    for (int i = 1; i <= 10; ++i) ten.push_back(i);
    EXPECT_EQ(UnreadableLinesMessage(12, ten),
              "Δεν μπόρεσαν να διαβαστούν 12 γραμμές του αρχείου.\nΓραμμές: 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, ...");
}

TEST(TerrainPointImport, OnlyTheFirstBadLinesAreKeptHoweverManyThereAre)
{
    std::vector<TLine> lines(1000, TLine{"x", "1", std::nullopt, std::nullopt});
    TImportRun run(lines, false);
    EXPECT_EQ(run.Importer->Unreadable(), 1000);
    EXPECT_EQ(run.Importer->BadLines().size(), TTerrainPointImporter::ListedBadLines);
    EXPECT_EQ(run.Terrain.PointCount(), 0);
    EXPECT_EQ(run.Importer->MinX, 1e100);
}

// Positions the model cannot hold (beyond ±1e9 m in plan) add no point and
// are counted apart from the unreadable lines, with a message of their own;
// the bound itself is taken.
TEST(TerrainPointImport, APositionOutsideTheProjectRangeAddsNothingAndIsNamedApart)
{
    const std::vector<TLine> lines = {
        {"2.2e31", "200", std::string("10"), std::nullopt},         // 1
        {"1", "-1000000000.001", std::nullopt, std::nullopt},       // 2
        {"1000000000", "-1000000000", std::string("1e5"), std::nullopt},  // 3 good: the bounds
        {"x", "1", std::nullopt, std::nullopt},                     // 4 unreadable
        {"-1e300", "1", std::nullopt, std::nullopt},                // 5
    };
    TImportRun run(lines, false);
    EXPECT_EQ(run.Terrain.PointCount(), 1);
    EXPECT_EQ(run.Importer->Unreadable(), 1);
    EXPECT_EQ(run.Importer->BadLines(), (std::vector<int64_t>{4}));
    EXPECT_EQ(run.Importer->OutOfRange(), 3);
    EXPECT_EQ(run.Importer->OutOfRangeLines(), (std::vector<int64_t>{1, 2, 5}));
    EXPECT_EQ(run.Importer->MaxX, 1e9);
    EXPECT_EQ(OutOfRangeLinesMessage(0, {}), "");
    EXPECT_EQ(OutOfRangeLinesMessage(1, {2}),
              "1 γραμμή του αρχείου έχει συντεταγμένες εκτός των ορίων του έργου (±1e9 m) και δεν εισήχθη.\nΓραμμές: 2");
    EXPECT_EQ(OutOfRangeLinesMessage(3, {1, 2, 5}),
              "3 γραμμές του αρχείου έχουν συντεταγμένες εκτός των ορίων του έργου (±1e9 m) και δεν εισήχθησαν.\n"
              "Γραμμές: 1, 2, 5");
}

// A height no ground can have (a sentinel such as -1e300, or a file's
// millimetres read as metres a thousand times over) adds no point: once
// triangulated it gave a legend of "9400540160.0" and slopes of 1e18 %. The
// line is counted apart from the positions, for a message of its own; the
// bound itself is taken, and an unmapped Z (0) is always in range.
TEST(TerrainPointImport, AHeightOutsideTheProjectRangeAddsNothingAndIsNamedApart)
{
    struct TCase {
        const char* Z;
        bool Added;
    };
    const TCase cases[] = {{"-1e300", false}, {"1e300", false}, {"100000.001", false}, {"-100000.5", false},
                           {"100000", true},  {"-100000", true}, {"-11034.0", true},  {"8848.86", true}};
    std::vector<TLine> lines;
    for (const TCase& c : cases)
        lines.push_back({"476500", "4205300", std::string(c.Z), std::nullopt});
    lines.push_back({"476501", "4205301", std::nullopt, std::nullopt});
    TImportRun run(lines, false);
    std::vector<int64_t> refused;
    int added = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        if (cases[i].Added)
            EXPECT_DOUBLE_EQ(run.Terrain.GetPoint(added++).FZ, std::stod(cases[i].Z)) << cases[i].Z;
        else
            refused.push_back(static_cast<int64_t>(i) + 1);
    }
    EXPECT_EQ(run.Terrain.PointCount(), added + 1);
    EXPECT_EQ(run.Importer->HeightOutOfRange(), 4);
    EXPECT_EQ(run.Importer->HeightOutOfRangeLines(), refused);
    EXPECT_EQ(run.Importer->OutOfRange(), 0);
    EXPECT_EQ(run.Importer->Unreadable(), 0);
    EXPECT_EQ(HeightOutOfRangeLinesMessage(0, {}), "");
    EXPECT_EQ(HeightOutOfRangeLinesMessage(1, {7}),
              "1 γραμμή του αρχείου έχει υψόμετρο εκτός των ορίων του έργου (±100000 m) και δεν εισήχθη.\nΓραμμές: 7");
}
