// Terrain points in the inspector: their rows, the bulk read of large
// selections, and edits through every point under one undo block.
#include "terrain_test_support.h"

#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "properties/inspector_reader.h"
#include "properties/property_editor.h"
#include "properties/value_kinds.h"
#include "properties/tests/fake_inspector_view.h"
#include "terrain/terrain.h"
#include "terrain/terrain_layer.h"
#include "terrain/terrain_point_item.h"

#include <gtest/gtest.h>

using namespace vialtro;
using namespace vialtro::terrain_test;
using Kind = TTerrainElementKind;

namespace {

// A project with one terrain, and an inspector reader fed from a fake selection. The terrain
// points to the project and the reader to the view, so the declaration order matters: members are
// destroyed in reverse, and the objects pointed to must go last. The grid argument is the number
// of points along a side, so 3 gives 9 points and 40 gives 1,600.
struct TFixture {
    TProject Project;
    std::unique_ptr<TTerrain> Terrain;
    test::TFakeInspectorView View;
    TInspectorReader Reader;
    explicit TFixture(int grid = 2)
    {
        Terrain = std::make_unique<TTerrain>(nullptr);
        Terrain->Owner = &Project;
        Terrain->Name = "Έδαφος 1";
        Terrain->CurrentLayer = Terrain->NewLayer();
        // Comes after the current layer is set, since the grid's points are expected to belong to
        // that layer.
        PlaneGrid(*Terrain, grid);
        Reader.Grx = &View;
    }
    TTerrainPointItem& Point(int32_t i)
    {
        // The cast to a reference throws if the item is of another kind, so a wrong item fails the
        // test instead of passing a null on.
        return dynamic_cast<TTerrainPointItem&>(Terrain->ElementItem(Kind::tePoint, i));
    }
    // Replaces the selection with the first count points. The groups must be collected before the
    // properties are read, as the reading works on the current selection's groups.
    void Select(int count)
    {
        View.Selection.clear();
        for (int i = 0; i < count; ++i)
            View.Selection.push_back(&Point(i));
        Reader.DoCollectItemGroups();
        Reader.ReadProperties(false, false);
    }
    // Finds a row by its shown name, or gives null when there is none. Tests that use the result
    // directly rely on the row being there. The inspector keeps ownership.
    TPropertyEditor* Editor(const std::string& name)
    {
        for (const auto& e : Reader.ObjectInspector.PropertyEditors)
            if (e->Name2 == name)
                return e.get();
        return nullptr;
    }
};

TEST(TerrainPointInspector, APointShowsItsPositionBasicsAndItsTerrain)
{
    TFixture f;
    f.Terrain->PointList[0].FName = "Σ1";
    f.Select(1);
    auto& oi = f.Reader.ObjectInspector;
    EXPECT_EQ(oi.BlockSet.GetItem(0).Name, "Terrain point");
    ASSERT_EQ(oi.PropertyPages.size(), 2u);
    EXPECT_EQ(oi.PropertyPages[0]->Name, TranslateText("Γενικά#Standard#"));
    EXPECT_EQ(oi.PropertyPages[1]->Name, TranslateText("Πρόσθετα#Additional#"));
    for (const std::string& name : {std::string("X"), std::string("Y"), std::string("Z"), TranslateText("Όνομα"),
                                    TranslateText("Ενότητα"), TranslateText("Χρώμα"), TranslateText("Ενεργοποιημένο"),
                                    TranslateText("Ελάχιστο Z"), TranslateText("Εμβαδό"),
                                    TranslateText("Επιφάνεια")})
        EXPECT_TRUE(f.Editor(name)) << name;
    EXPECT_EQ(f.Editor(TranslateText("Ενότητα"))->GetProperty()->GetClassIdentifier(), "TTerrainLayerProperty");
    EXPECT_EQ(f.Editor(TranslateText("Χρώμα"))->GetProperty()->GetClassIdentifier(), "TColorProperty");
    // The area is worked out from the terrain, so its row can be read but not edited, and its text
    // must match CalculateArea to three decimals.
    EXPECT_TRUE(f.Editor(TranslateText("Εμβαδό"))->GetProperty()->ReadOnly);
    EXPECT_EQ(f.Editor(TranslateText("Εμβαδό"))->GetValue(), FormatFixed(f.Terrain->CalculateArea(), 3));
    EXPECT_EQ(f.Editor(TranslateText("Ενότητα"))->GetValue(), f.Terrain->CurrentLayer->Name);
    ASSERT_EQ(f.Reader.ItemGroups.size(), 1u);
    EXPECT_EQ(f.Reader.ItemGroups[0]->ItemSingular, TranslateTextFmt("Σημείο εδάφους %s", {std::string("Σ1")}));
}

// A point was named "Σημείο εδάφους" with no name at all in Greek and
// "Terrain point " in English: ten of them under a click read alike. A
// point is named by its name, or by its number when it has none.
TEST(TerrainPointInspector, APointIsNamedByItsNameOrByItsNumber)
{
    TFixture f(3);  // 9 points
    f.Terrain->PointList[0].FName = "Σ1";
    f.Terrain->PointList[4].FName = "";
    f.Terrain->PointList[5].FName = "";
    EXPECT_EQ(f.Point(0).ObjectName(false, TFloatData{}), "Σημείο εδάφους Σ1");
    // Index 4 reads as 5, because the numbers shown start from 1.
    EXPECT_EQ(f.Point(4).ObjectName(false, TFloatData{}), "Σημείο εδάφους 5");
    EXPECT_NE(f.Point(4).ObjectName(false, TFloatData{}), f.Point(5).ObjectName(false, TFloatData{}));
    // With true the plural name of the kind comes back, without a name or number.
    EXPECT_EQ(f.Point(4).ObjectName(true, TFloatData{}), "Σημεία εδάφους");
}

TEST(TerrainPointInspector, PointsAndTrianglesAreKindsOfTheirOwnAndPointsGoInBulkFromTheThreshold)
{
    TFixture f(40);  // 1,600 points
    // A point and a triangle selected together must form two groups, although both belong to the
    // same terrain.
    f.View.Selection = {&f.Point(0), &f.Terrain->ElementItem(Kind::teTriangle, 0)};
    f.Reader.DoCollectItemGroups();
    EXPECT_EQ(f.Reader.ItemGroups.size(), 2u);

    // 999 points are the last count with a block each; from 1000 on, one block stands for all of
    // them and its rows are mass properties.
    f.Select(999);
    EXPECT_EQ(f.Reader.ObjectInspector.BlockCount, 999);
    f.Reader.ObjectInspector.NewMerge();
    f.Select(1000);
    EXPECT_EQ(f.Reader.ObjectInspector.BlockCount, 1);
    EXPECT_TRUE(f.Editor("Z")->GetProperty()->MassProperty());
}

TEST(TerrainPointInspector, AnEditOfManyPointsIsOneUndoBlockThatPutsEveryPointBack)
{
    // 1200 points are past the bulk threshold of 1000, so the edit goes through the mass property.
    TFixture f(40);
    // The heights are copied before the edit, so that undo can be checked against each point's own
    // value and not one common height.
    std::vector<double> z;
    for (int i = 0; i < 1200; ++i)
        z.push_back(f.Terrain->PointList[static_cast<size_t>(i)].FZ);
    TUndo undo(&f.Project);
    f.Select(1200);
    ASSERT_TRUE(f.Editor("Z")->SetValue("7.5", &undo));
    // One block means a single undo step takes back all 1200 changes.
    EXPECT_EQ(undo.BlockCount(), 1);
    for (int i = 0; i < 1200; ++i)
        ASSERT_EQ(f.Terrain->PointList[static_cast<size_t>(i)].FZ, 7.5);
    f.Reader.ObjectInspector.NewMerge();
    ASSERT_TRUE(undo.UndoAction());
    for (int i = 0; i < 1200; ++i)
        ASSERT_EQ(f.Terrain->PointList[static_cast<size_t>(i)].FZ, z[static_cast<size_t>(i)]) << i;
    ASSERT_TRUE(undo.RedoAction());
    EXPECT_EQ(f.Terrain->PointList[5].FZ, 7.5);
}

TEST(TerrainPointInspector, NameLayerAndEnabledComeBackWithUndoAndAnUnknownLayerChangesNothing)
{
    TFixture f;
    TTerrainLayer* second = f.Terrain->NewLayer();
    second->Name = "Β";
    TTerrainPointItem& p = f.Point(1);
    const std::string name = p.GetName();
    TUndo undo(&f.Project);
    undo.NewBlock("edit");
    // The point must be recorded before it is changed, because undo puts back the state held at
    // this moment. One action covers the name, layer and enabled edits that follow.
    undo.AddAction(atModified, &p);
    p.SetName("Ν");
    p.SetLayer("Β");
    p.SetEnabled(false);
    // A name that matches no layer is ignored, so the point stays in the layer set just before.
    p.SetLayer("no such layer");
    EXPECT_EQ(p.TerrainLayerName(), "Β");
    // Closes the block, so that the undo below takes the edits back as one.
    undo.BlockDone();
    ASSERT_TRUE(undo.UndoAction());
    EXPECT_EQ(p.GetName(), name);
    EXPECT_EQ(p.TerrainLayerName(), f.Terrain->CurrentLayer->Name);
    EXPECT_TRUE(p.GetEnabled());
    // The layer's point count must follow the point back; otherwise the second layer would still
    // count a point it no longer holds.
    EXPECT_EQ(second->PointCount, 0);
}

}  // namespace
