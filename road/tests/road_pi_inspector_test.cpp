// A road selected alone in the inspector: read as its picked vertex or
// station, the vertex's rows by its kind and place, and edits under undo.
#include "core/translate.h"
#include "document/undo.h"
#include "geometry/kor_element.h"
#include "properties/dialog_editors.h"
#include "properties/inspector_reader.h"
#include "properties/property_editor.h"
#include "properties/value_kinds.h"
#include "properties/tests/fake_inspector_view.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/tests/test_road_builder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vialtro {
namespace {

// Runs a whole inspector read in its constructor, so a test only has to look at the resulting
// rows. The reader keeps a pointer to the view member and the view keeps one to the road: the road
// must outlive this object, and a copy would still point at the view of its source.
struct TRoadReader {
    test::TFakeInspectorView view;
    TInspectorReader reader;
    explicit TRoadReader(TRoad& road, int mode, int item)
    {
        reader.Grx = &view;
        view.Selection = {&road};
        view.Mode = mode;
        view.Item = item;
        // The view's selection, mode and item are filled in before this call, since the reader
        // gets them only through Grx. Later changes to the road need a new TRoadReader to show up
        // in the rows.
        reader.DoCollectItemGroups();
        reader.ReadProperties(false, false);
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& e : reader.ObjectInspector.PropertyEditors)
            names.push_back(e->Name2);
        return names;
    }
    // Returns the first row with that name, or nullptr if there is none. The editor stays owned by
    // the reader, so the pointer must not be kept beyond it. The tests dereference the result at
    // once, so ask only for rows that must exist.
    TPropertyEditor* Editor(const std::string& name) const
    {
        for (const auto& e : reader.ObjectInspector.PropertyEditors)
            if (e->Name2 == name)
                return e.get();
        return nullptr;
    }
};

bool Has(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(RoadInspector, ARoadWithoutAPickedSubItemShowsNoProperties)
{
    TRoad road;
    test_road::BuildAccuracyRoad(road, 7, 5);
    // Item -1 stands for no picked vertex, so the block falls back to the road itself and no page
    // is built.
    TRoadReader r(road, 0, -1);
    EXPECT_TRUE(r.reader.ObjectInspector.PropertyPages.empty());
    EXPECT_EQ(r.reader.ObjectInspector.BlockSet.GetItem(0).Name, "Road");
}

TEST(RoadInspector, AnInnerVertexOfAClothoidGroupShowsItsCurveRowsAndTheLegendOfUnequalClothoids)
{
    TRoad road;
    test_road::BuildAccuracyRoad(road, 7, 5);
    road.Calculate();
    ASSERT_TRUE(road.Calculated);
    TRoadPI& pi = *road.iPI(2);
    ASSERT_EQ(pi.KorType, KorClassic);
    // The legend looked up below is the one for unequal clothoids, so equal lengths here would
    // make the row check meaningless.
    ASSERT_NE(pi.Element(0)->Length, pi.Element(-1)->Length);

    TRoadReader r(road, 0, 2);
    EXPECT_EQ(r.reader.ObjectInspector.BlockSet.GetItem(0).Name, "PI");
    ASSERT_EQ(r.reader.ItemGroups.size(), 1u);
    EXPECT_EQ(r.reader.ItemGroups[0]->ItemSingular, TranslateText("Κορυφή") + " " + pi.TopLabel);
    const auto names = r.Names();
    // Row names go through TranslateText just as the expected ones must, so the comparison does
    // not depend on the language in use.
    const std::string legend = TranslateText("ΑΑ'(ΑΔ+ΔΑ') ΩΩ'(ΩΔ+ΔΩ') ΚΑ ΚΑ'");
    for (const std::string& name :
         {std::string("X"), std::string("Y"), TranslateText("Χιλιομέτρηση"), TranslateText("Όνομα"),
          TranslateText("Ταχύτητα Μελέτης"), TranslateText("Στοιχεία Κορυφής"), TranslateText("Γωνία β"),
          TranslateText("Γωνία γ"), legend, TranslateText("Μέγιστη επίκλιση καμπύλης")})
        EXPECT_TRUE(Has(names, name)) << name;
    // Both clothoids are longer than 0, the kind has one arc, the road is
    // not a rail corridor and makes no automatic widenings here.
    for (const std::string& name :
         {TranslateText("Πρόσθετη κλίση Οριογρ. (ελλείψει τόξου συναρμογής)"),
          TranslateText("Μέγιστη επίκλιση 2ης καμπύλης"), TranslateText("Υπερύψωση"),
          TranslateText("Διαπλατύνσεις καμπύλης")})
        EXPECT_FALSE(Has(names, name)) << name;

    EXPECT_EQ(r.Editor(TranslateText("Στοιχεία Κορυφής"))->GetValue(), KoryfiKindText(KorClassic));
    EXPECT_TRUE(r.Editor(TranslateText("Χιλιομέτρηση"))->GetProperty()->ReadOnly);
    // The two angles are supplementary: a Beta of 150 must be shown as 30.
    EXPECT_NEAR(static_cast<TRealProperty*>(r.Editor(TranslateText("Γωνία γ"))->GetProperty())->GetRealValue(-1), 180 - pi.Beta, 1e-9);
    // Two bracketed sums: the group around the vertex and the arc around it.
    const std::string values = r.Editor(legend)->GetValue();
    EXPECT_EQ(std::count(values.begin(), values.end(), '('), 2) << values;
    EXPECT_EQ(values, pi.CurveLegendValues());
}

TEST(RoadInspector, EndVerticesShowPositionNameAndSpeedOnly)
{
    TRoad road;
    test_road::BuildAccuracyRoad(road, 7, 5);
    road.Calculate();
    TRoadReader r(road, 0, 0);
    // Comparing the whole vector fixes the order of the rows and also rules out any extra curve
    // row, which a Has check would not.
    EXPECT_EQ(r.Names(), (std::vector<std::string>{"X", "Y", TranslateText("Χιλιομέτρηση"), TranslateText("Όνομα"),
                                                   TranslateText("Ταχύτητα Μελέτης")}));
    // An uncalculated road has no stations to show.
    road.UnCalculate();
    // A second reader is needed because the rows of the first were collected while the road was
    // still calculated.
    TRoadReader u(road, 0, 0);
    EXPECT_FALSE(Has(u.Names(), TranslateText("Χιλιομέτρηση")));
}

TEST(RoadInspector, AStationPickedInSubItemModeOneIsReadAsTheStation)
{
    TRoad road;
    test_road::BuildAccuracyRoad(road, 7, 5);
    road.Calculate();
    road.NewDiaPlace();
    ASSERT_GE(road.DiaPlaceList.size(), 1u);
    // The mode decides what the index means: item 0 is the first station in mode 1, but the first
    // vertex in mode 0.
    TRoadReader r(road, 1, 0);
    EXPECT_EQ(r.reader.ObjectInspector.BlockSet.GetItem(0).Name, road.iDiaPlace(0)->ObjectIdentifier());
}

TEST(RoadInspector, AnEditOfAVertexIsOneUndoBlockThatRecalculatesAndUndoes)
{
    TRoad road;
    test_road::BuildAccuracyRoad(road, 7, 5);
    road.Calculate();
    const double x = road.iPI(2)->X;
    // The station of the next vertex serves as the probe for recalculation: moving vertex 2
    // changes the length of road before vertex 3.
    const double start = road.iPI(3)->KKiloPos;
    TUndo undo(nullptr);
    {
        TRoadReader r(road, 0, 2);
        ASSERT_TRUE(r.Editor("X")->SetValue(FullRealText(x + 5), &undo));
    }
    EXPECT_EQ(undo.BlockCount(), 1);
    // The new value travels through text, hence a looser tolerance than the one for the undone
    // value below.
    EXPECT_NEAR(road.iPI(2)->X, x + 5, 1e-6);
    EXPECT_NE(road.iPI(3)->KKiloPos, start);  // the road was recalculated
    ASSERT_TRUE(undo.UndoAction());
    EXPECT_NEAR(road.iPI(2)->X, x, 1e-9);

    // With AutoCalculate off the vertex moves without a recalculation.
    road.Calculate();
    road.AutoCalculate = false;
    // Read after the fresh Calculate, so the exact comparison below can fail only if SetX itself
    // triggers a recalculation.
    const double kept = road.iPI(3)->KKiloPos;
    road.iPI(2)->SetX(x + 20);
    EXPECT_EQ(road.iPI(3)->KKiloPos, kept);
}

TEST(RoadInspector, ALabelOnTheLastVertexRenumbersNothing)
{
    TRoad road;
    test_road::BuildAccuracyRoad(road, 7, 5);
    const std::string before = road.iPI(3)->TopLabel;
    // Vertex 4 is the last one, with no vertex after it to take a following label; vertex 3 is
    // checked to show that the change does not run backwards either.
    road.iPI(4)->SetLabel("Z");
    EXPECT_EQ(road.iPI(4)->TopLabel, "Z");
    EXPECT_EQ(road.iPI(3)->TopLabel, before);
}

}  // namespace
}  // namespace vialtro
