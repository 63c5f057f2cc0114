// The DXF export settings of terrains: the layer-name template, the
// defaults, the entries kept per terrain and terrain layer, and the DXF
// layers declared for a file before its entities.
#include "terrain/export/terrain_dxf_settings.h"

#include "dxf_test_support.h"

#include "core/container_error.h"
#include "graphics/drivers/aci_colors.h"
#include "graphics/drivers/dxf_output.h"
#include "graphics/dxf/dxf.h"
#include "terrain/terrain.h"
#include "terrain/terrain_contour.h"
#include "terrain/terrain_layer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vialtro {
namespace {

TEST(TerrainDxfLayerTemplate, PlaceholdersAndPercentSigns)
{
    // "%L" becomes the layer name "A" and "%T" the terrain name "B", in either case of the letter.
    // A doubled percent gives one and uses up both signs, so the L in "%%L" stays a plain letter.
    // Before an unknown letter the sign is dropped and the letter kept, and a lone sign at the end
    // stays.
    struct Case {
        const char* Template;
        const char* Expanded;
    } cases[] = {
        {"%L-%T", "A-B"}, {"%l_%t", "A_B"}, {"POINTS", "POINTS"}, {"P%", "P%"},     {"%%", "%"},
        {"%%L", "%L"},    {"%x%Q", "xQ"},   {"", ""},             {"%", "%"},       {"a%Lb%", "aAb%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandTerrainLayerName(c.Template, "A", "B"), c.Expanded) << c.Template;
}

TEST(TerrainDxfSettings, DefaultsEntriesPerLayerAndLookupsOfMissingOnes)
{
    TTerrain t(nullptr);
    TTerrainLayer* a = t.NewLayer();
    TTerrainSetDxfExportSettings set(nullptr);
    EXPECT_TRUE(set.Output);
    EXPECT_FALSE(set.VolumeOutput);
    EXPECT_TRUE(set.TerrainOutput);
    TTerrainDxfExportSettings& s = set.InsertTerrain(&t);
    EXPECT_EQ(set.GetSettingsIndex(&t), 0);
    ASSERT_EQ(s.Layers.size(), t.Layers.size());
    // The new layer is the last of the terrain, so its entry is expected last too; the index is
    // taken from the count because a new terrain may already have layers.
    EXPECT_EQ(s.GetLayerSettingsIndex(a), static_cast<int32_t>(t.Layers.size()) - 1);
    EXPECT_EQ(s.Points.Layer, "POINTS");
    EXPECT_EQ(s.ContoursMinorElevations.Layer, "CONTOURS_MINOR_ELEVATIONS");
    EXPECT_EQ(s.PointNames.DecimalPlaces, -1);
    EXPECT_EQ(s.PointElevations.DecimalPlaces, 3);
    EXPECT_EQ(s.ContoursMajorElevations.DecimalPlaces, 1);
    EXPECT_EQ(s.ContoursMinorElevations.DecimalPlaces, 1);
    EXPECT_DOUBLE_EQ(s.ContoursMajorElevations.TextSize, 0.15);
    EXPECT_DOUBLE_EQ(s.ContoursMinorElevations.TextSize, 0.1);
    EXPECT_EQ(s.Breaklines.LineType, "CONTINUOUS");
    EXPECT_TRUE(s.ContourSplines);
    EXPECT_DOUBLE_EQ(s.HeightTextDistance, 8.0);

    // A layer made after the settings gets its entry on and white.
    TTerrainLayer* b = t.NewLayer();
    // Settings do not follow the terrain by themselves: a missing entry is -1 from the index
    // lookup but an error from the lookup that returns a reference.
    EXPECT_EQ(s.GetLayerSettingsIndex(b), -1);
    EXPECT_THROW(s.GetLayerSettings(b), EVialtroError);
    TTerrainLayerDxfExportSettings& e = s.InsertLayer(b);
    EXPECT_TRUE(e.Output);
    EXPECT_EQ(e.Color, 0xFFFFFFu);
    EXPECT_EQ(&s.GetLayerSettings(b), &e);

    // Removing what has no entry is a list-index error and removes nothing.
    const size_t layers = s.Layers.size();
    // Built on the terrain but never given an entry in the settings.
    TTerrainLayer loose(&t);
    EXPECT_THROW(s.RemoveLayer(&loose), EListIndexError);
    EXPECT_EQ(s.Layers.size(), layers);
    s.RemoveLayer(b);
    EXPECT_EQ(s.Layers.size(), layers - 1);

    TTerrain other(nullptr);
    // Looking up a terrain without an entry and removing it raise different errors; a position out
    // of range raises the list-index one.
    EXPECT_THROW(set.GetSettings(&other), EVialtroError);
    EXPECT_THROW(set.RemoveTerrain(&other), EListIndexError);
    EXPECT_EQ(set.Terrains.size(), 1u);
    EXPECT_THROW(set.GetSettings(5), EListIndexError);
    set.RemoveTerrain(&t);
    EXPECT_TRUE(set.Terrains.empty());
}

class TerrainDxfLayers : public ::testing::Test {
protected:
    // The layers added since SetUp. The template brings layers of its own, which are left out by
    // name, so a test can compare the exact set.
    std::set<std::string> Declared() const
    {
        std::set<std::string> names;
        for (const auto& item : Out.DXF->Layers->Items)
            if (!Before.count(item->Name))
                names.insert(item->Name);
        return names;
    }
    int32_t ColorOf(const std::string& name) const
    {
        // The result of Find is dereferenced unchecked, so ask only for a layer known to be
        // declared.
        return static_cast<const TDXF_Layer*>(Out.DXF->Layers->Find(name))->Color;
    }
    void SetUp() override
    {
        ASSERT_TRUE(Out.DXF && Out.DXF->Layers);
        // Has to be taken before the first ExportLayers call, or the exported layers would count
        // as the template's.
        for (const auto& item : Out.DXF->Layers->Items)
            Before.insert(item->Name);
    }
    TDxfOutput Out{nullptr, "0", dxftest::ScratchDir("terrain_dxf_layers") / "x.dxf", TAcadVersion::AutoCadv2000,
                   dxftest::TemplateOf(TAcadVersion::AutoCadv2000)};
    std::set<std::string> Before;
};

TEST_F(TerrainDxfLayers, PointLayersPerWrittenLayerAndNoContourLayersWithoutContours)
{
    TTerrain t(nullptr);
    t.Name = "T1";
    t.Layers.clear();
    TTerrainLayer* a = t.NewLayer();
    a->Name = "A";
    TTerrainLayer* b = t.NewLayer();
    b->Name = "B";
    t.NewPoint();
    // One line entry is enough for BREAKLINES to be declared; the test below has none and gets no
    // such layer.
    t.POBList.emplace_back();
    TTerrainSetDxfExportSettings set(nullptr);
    TTerrainDxfExportSettings& s = set.InsertTerrain(&t);
    // With terrain T1 and layer A these become "P_A" and "N_A_T1", while "E" has no placeholder
    // and stays one layer. B is switched off, so "P_B" and "N_B_T1" must not appear.
    s.Points.Layer = "P_%L";
    s.PointNames.Layer = "N_%L_%T";
    s.PointElevations.Layer = "E";
    s.GetLayerSettings(b).Output = false;
    s.GetLayerSettings(a).Color = 0xFF0000;
    s.Boundaries.Output = false;
    set.ExportLayers(Out);
    EXPECT_EQ(Declared(), (std::set<std::string>{"P_A", "N_A_T1", "E", "BREAKLINES"}));
    EXPECT_EQ(ColorOf("P_A"), RgbToAciColor(0xFF0000));

    // Every layer entry off: no point layer at all.
    s.GetLayerSettings(a).Output = false;
    // A second output is needed because P_A is already declared in Out and would hide the result.
    TDxfOutput fresh{nullptr, "0", dxftest::ScratchDir("terrain_dxf_layers") / "y.dxf", TAcadVersion::AutoCadv2000,
                     dxftest::TemplateOf(TAcadVersion::AutoCadv2000)};
    set.ExportLayers(fresh);
    EXPECT_FALSE(fresh.DXF->LayerExists("P_A"));
    EXPECT_TRUE(fresh.DXF->LayerExists("BREAKLINES"));
}

TEST_F(TerrainDxfLayers, TerrainsSharePlainLayersTheFirstFixesTheColourAndTheSetCanBeOff)
{
    TTerrain t1(nullptr), t2(nullptr);
    for (TTerrain* t : {&t1, &t2}) {
        if (t->Layers.empty())
            t->NewLayer()->Name = "0";
        t->NewPoint();
        // An empty triangle and an empty contour are enough: the layers depend on there being such
        // items, not on their geometry.
        t->TriangleList.emplace_back();
        t->ContourList.push_back(std::make_unique<TTerrainContour>(t));
    }
    TTerrainSetDxfExportSettings set(nullptr);
    TTerrainDxfExportSettings& s1 = set.InsertTerrain(&t1);
    TTerrainDxfExportSettings& s2 = set.InsertTerrain(&t2);
    s1.Triangles.Color = 0x0000FF;
    s2.Triangles.Color = 0x00FF00;
    // The first terrain still writes minor contours, so CONTOURS_MINOR is expected below although
    // this entry is off.
    s2.ContoursMinor.Output = false;

    // The switched-off set is tried first on the same output, while nothing has been declared in
    // it yet.
    set.Output = false;
    set.ExportLayers(Out);
    EXPECT_TRUE(Declared().empty());

    set.Output = true;
    set.ExportLayers(Out);
    const std::set<std::string> layers = Declared();
    for (const char* name : {"POINTS", "POINT_NAMES", "POINT_ELEVATIONS", "TRIANGLES", "CONTOURS_MAJOR",
                             "CONTOURS_MAJOR_ELEVATIONS", "CONTOURS_MINOR", "CONTOURS_MINOR_ELEVATIONS"})
        EXPECT_EQ(layers.count(name), 1u) << name;
    // Declared by entities only, never here; no lines, no line layers.
    EXPECT_EQ(layers.count("POINT_DECORATIONS"), 0u);
    EXPECT_EQ(layers.count("BREAKLINES"), 0u);
    // The second terrain's 0x00FF00 comes later for the same layer name and leaves the colour as
    // it is.
    EXPECT_EQ(ColorOf("TRIANGLES"), RgbToAciColor(0x0000FF));
}

}  // namespace
}  // namespace vialtro
