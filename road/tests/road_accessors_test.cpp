// The road's accessors and axis queries, the print defaults and the preset
// of a new road.
#include "core/folders.h"
#include "core/my_ini_file.h"
#include "core/program_settings.h"
#include "core/property_types.h"
#include "core/road_templates.h"
#include "geometry/kloth_element.h"
#include "geometry/plane_geometry.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_print_options.h"
#include "road/road_services.h"
#include "properties/object_inspector.h"
#include "properties/property_editor.h"
#include "properties/general_property.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace vialtro;

namespace {

// Owns a fresh folder on disk for as long as the object lives; the destructor deletes it with
// everything in it.
struct TTempFolder {
    fs::path Path;
    TTempFolder()
    {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string of our own.
        std::string pattern = (fs::temp_directory_path() / "vialtro-road-XXXXXX").string();
        Path = ::mkdtemp(pattern.data());
    }
    ~TTempFolder() { fs::remove_all(Path); }
};

TRoadPI* AddVertex(TRoad& road, double x, double y)
{
    TRoadPI* pi = road.NewPI();
    pi->X = x;
    pi->Y = y;
    return pi;
}

// A calculated road from (0, 0) east to (200, 0), then north-east with a
// clothoid-free arc at the middle vertex.
void BentRoad(TRoad& road)
{
    AddVertex(road, 0, 0);
    TRoadPI* v = AddVertex(road, 200, 0);
    AddVertex(road, 300, 100);
    v->KorType = KorClassic;
    // The defaults come first, then A, L and e are zeroed on those of the three elements that
    // carry transition fields; the cast skips the rest. Both steps must precede Calculate, which
    // works from these values.
    v->DefaultElements();
    for (int k = 0; k < 3; ++k)
        if (auto* t = dynamic_cast<TTransitionFields*>(v->Element(k))) {
            t->A = t->L = t->e = 0;
        }
    road.Calculate();
}

TEST(RoadAxis, PointBesideTheAxisLiesToTheRightAndStaysWhenThereIsNone)
{
    TRoad road;
    BentRoad(road);
    ASSERT_TRUE(road.Calculated);
    double x = 7, y = 7;
    // A positive offset lies to the right of the direction of travel. The first tangent runs east,
    // so station 50 with offset 5 gives (50, -5), and the returned azimuth is 0 along +x.
    const double az = road.ExtPointPerpToAxis(50, 5, x, y);
    EXPECT_NEAR(az, 0, 1e-12);
    EXPECT_NEAR(x, 50, 1e-12);
    EXPECT_NEAR(y, -5, 1e-12);
    // Before the start, on the prolonged first tangent.
    road.ExtPointPerpToAxis(-20, -3, x, y);
    // A negative offset lies to the left, so -3 at station -20 comes out at y = +3.
    EXPECT_NEAR(x, -20, 1e-9);
    EXPECT_NEAR(y, 3, 1e-9);
    double nx = 0, ny = 0;
    EXPECT_TRUE(road.ExtNormalOfAxis(50, nx, ny));
    EXPECT_NEAR(nx, 0, 1e-12);
    EXPECT_NEAR(ny, -1, 1e-12);
    TRealPoint p{1, 2};
    // Starts at a value the road has no vertex for, so the 1 below can only have been written by
    // the call.
    int koryfi = 9;
    road.PointPerpToAxis(50, 5, p, koryfi);
    EXPECT_EQ(koryfi, 1);
    EXPECT_NEAR(p.yi, -5, 1e-12);
    TRoad empty;
    // The 7 is a marker: a road without an axis returns Undefined and must leave the caller's x as
    // it was.
    x = y = 7;
    EXPECT_EQ(empty.ExtPointPerpToAxis(0, 5, x, y), Undefined);
    EXPECT_EQ(x, 7);
    EXPECT_FALSE(empty.ExtNormalOfAxis(0, nx, ny));
}

TEST(RoadAxis, NearSearchReachesBeyondTheStartAndFailsWithoutAnAxis)
{
    TRoad road;
    BentRoad(road);
    ASSERT_TRUE(road.Calculated);
    double d = 0;
    // A point beside the first tangent before the start.
    EXPECT_EQ(road.KmPosOfPoint(-300, 4, d, 0), Undefined);
    // The plain projection above gives up on this point because its foot lies before the start;
    // this search prolongs the first tangent and answers with a negative station.
    const double s = road.KmPosOfPointNear(-300, 4, 10, d, 0);
    EXPECT_NEAR(s, -300, 1e-9);
    EXPECT_NEAR(d, -4, 1e-9);  // left of the axis
    // On the road the ordinary projection answers.
    double d0 = 0, d1 = 0;
    EXPECT_EQ(road.KmPosOfPointNear(80, -2, 300, d1, 0), road.KmPosOfPoint(80, -2, d0, 0));
    EXPECT_EQ(d0, d1);
    // With no axis at all the search fails and keeps the offset it had.
    TRoad empty;
    d = 5;
    EXPECT_EQ(empty.KmPosOfPointNear(-30, 4, 0, d, 0), Undefined);
    EXPECT_EQ(d, 1e100);
}

TEST(RoadAxis, WideningChainLeavesAnUncalculatedRoadAlone)
{
    struct TTable : TRoadSafetyTable {
        int calls = 0;
        void SetCalculated(bool) override { ++calls; }
        void Calculate() override {}
        void FindShAtXth(double, double&, double&) override {}
        bool IsCalculated() const override { return true; }
        void LoadRayAtXth(double, polyra::vcTVector2&, polyra::vcTVector2&, polyra::vcTVector2&, polyra::vcTVector2&,
                          double&, double&) override
        {
        }
    };
    TRoad road;
    auto table = std::make_unique<TTable>();
    // Taken before the move, since the road owns the table afterwards and the count is still read
    // through this pointer.
    TTable* t = table.get();
    road.SafetyTable = std::move(table);
    road.DiaplatChanged();
    EXPECT_EQ(t->calls, 0);
}

TEST(RoadVertexGrid, SevenVerticesGiveSevenRowsOfNameXAndY)
{
    TRoad road;
    for (int i = 0; i < 7; ++i)
        AddVertex(road, i * 10, i);
    BuildPropertyTypes();
    TObjectInspector grid;
    // The result counts vertices, while the grid gets one editor per property: 7 vertices, 3
    // editors, each editor holding seven values indexed by vertex.
    EXPECT_EQ(road.RegisterMultiProperties(grid), 7);
    grid.Finish(1);
    ASSERT_EQ(grid.PropEditors.size(), 3u);
    std::vector<int> types;
    for (const auto& editor : grid.PropEditors)
        types.push_back(editor->GUID);
    EXPECT_EQ(types, (std::vector<int>{ptVertexName, ptVertexX, ptVertexY}));
    EXPECT_EQ(grid.PropertyEditor(0)->Properties[0]->GetValue(6), road.iPI(6)->TopLabel);
    // The edit goes through to the vertex: index 2 was created with x = 20 and reads 99
    // afterwards.
    EXPECT_TRUE(grid.PropertyEditor(1)->Properties[0]->SetValue(2, "99"));
    EXPECT_EQ(road.GetKorX(2), 99);
    // Negative indices count back from the end: with seven vertices -2 is index 5, and -7 below is
    // index 0.
    road.SetKorName(-2, "K");
    EXPECT_EQ(road.iPI(5)->TopLabel, "K");
    road.SetKorY(0, -4);
    EXPECT_EQ(road.GetKorY(-7), -4);
    EXPECT_FALSE(road.Calculated);
}

// Points the global settings at a temporary folder for one test. The saved copies are member
// initialisers, so they are taken before the constructor body overwrites the globals. Folder is
// declared first and therefore removed last, after the destructor body has put the globals back.
struct Settings : ::testing::Test {
    TTempFolder Folder;
    TPath savedSettings = SettingsFolder, savedCommon = CommonLibraryFolder;
    std::string savedTemplate = RoadTemplate;
    Settings()
    {
        SettingsFolder = Folder.Path / "settings";
        CommonLibraryFolder = Folder.Path / "common";
        fs::create_directories(SettingsFolder);
        fs::create_directories(CommonLibraryFolder);
    }
    ~Settings() override
    {
        SettingsFolder = savedSettings;
        CommonLibraryFolder = savedCommon;
        // The constructor leaves this global alone, but a test may change it, so it is restored
        // here too.
        RoadTemplate = savedTemplate;
    }
};

TEST_F(Settings, PrintDefaultsComeFromTheOlderFileUntilTheFirstSave)
{
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // Load reads it.
    std::ofstream(SettingsFolder / "PelvoPrn.ini")
        << "[Road Printing Options]\r\nBlock Tables=1\r\nMaxRadLength=12.5\r\n"
           "[Road Printing Options Lt3]\r\nFont Bold=1\r\n[Road Printing Options Sy1]\r\nIn 0=abc\r\nIn 5=x\r\n";
    TRoadPrintOptions o;
    // The size set here decides which entries are loaded: with two labels "In 0" is taken, the
    // absent "In 1" stays empty and "In 5" is ignored.
    o.Symbols[1].lblIn = {"", ""};
    o.Load();
    EXPECT_TRUE(o.BlockTables);
    EXPECT_EQ(o.MaxRadLength, 12.5);
    EXPECT_EQ(o.LetterOptions[3].FontStyle, PrintFontBold);
    EXPECT_EQ(o.Symbols[1].lblIn, (std::vector<std::string>{"abc", ""}));
    // The additional bit 4 is not kept by the file: the reload below yields bold and italics only.
    o.LetterOptions[0].FontStyle = PrintFontBold | PrintFontItalics | 4u;
    o.Save();
    ASSERT_TRUE(fs::exists(SettingsFolder / "VialtroPrn.ini"));
    TMyIniFile ini(SettingsFolder / "VialtroPrn.ini");
    const std::vector<std::string> keys = ini.ReadSection("Road Printing Options");
    // Both the number of keys and their order in the file are pinned, so adding or moving a key in
    // Save changes these indices.
    ASSERT_EQ(keys.size(), 15u);
    EXPECT_EQ(keys[10], "Vertical Sections");
    EXPECT_EQ(keys[11], "Block Tables");
    EXPECT_EQ(keys[14], "Chainage Annotation Interval");
    EXPECT_EQ(ini.ReadString("Road Printing Options Lt0", "Font Bold", ""), "1");
    EXPECT_EQ(ini.ReadString("Road Printing Options Lt0", "Font Italics", ""), "1");
    EXPECT_TRUE(ini.SectionExists("Road Printing Options Ln26"));
    // The newer file wins from now on.
    TRoadPrintOptions again;
    again.Symbols[1].lblIn = {"", ""};
    again.Load();
    // The older file has no Lt0 section, so this style can only have come from the saved file.
    EXPECT_EQ(again.LetterOptions[0].FontStyle, PrintFontBold | PrintFontItalics);
    EXPECT_EQ(again.Symbols[1].lblIn[0], "abc");
}

TEST_F(Settings, NewRoadStartsFromTheNamedPresetButKeepsItsSightFactor)
{
    std::ofstream(RoadTemplatesFile()) << "[Ορεινός]\r\nDesign Speed=80\r\nNeeded Vis. Length Mul.=2\r\nTurn Type=10\r\n";
    // Set before the road is constructed, because the constructor picks the preset by this name.
    RoadTemplate = "Ορεινός";
    TRoad road;
    EXPECT_EQ(road.Options.DesignSpeed, 80);
    EXPECT_EQ(road.Options.KorType, 10);
    // The preset asks for 2, yet the factor stays at 1.3, while speed and turn type are taken
    // over.
    EXPECT_EQ(road.Options.NeededVisLengthMul, 1.3);
    EXPECT_EQ(road.RoadSetID, -1);
    RoadTemplate = "missing";
    TRoad plain;
    // A name with no matching section is no error; the road keeps a design speed of 60.
    EXPECT_EQ(plain.Options.DesignSpeed, 60);
}

}  // namespace
