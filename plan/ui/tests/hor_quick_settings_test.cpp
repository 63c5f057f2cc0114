// The plan window's quick settings over the sample: the trees, the mixed
// states of several roads, the colours of intersection names, the shading
// radios and the refusal of an unmapped node.
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "core/error.h"
#include "graphics/layer_view_vars.h"
#include "plan/terrain_set_view_settings.h"
#include "plan/ui/hor_quick_settings_form.h"
#include "road/plan_junctions.h"

using namespace vialtro;
using vialtro::testing::Pump;

namespace {

// The first node whose column 0 equals the caption wins, so two nodes with the same caption cannot
// be told apart here. A miss adds a failure without stopping the test and returns null, so callers
// that read the node assert on it first.
QTreeWidgetItem* Find(TQuickSettingsTreeView& T, const std::string& Caption)
{
    for (QTreeWidgetItem* i : T.Nodes())
        if (i->text(0).toStdString() == Caption)
            return i;
    ADD_FAILURE() << "no node " << Caption;
    return nullptr;
}

int32_t State(TQuickSettingsTreeView& T, const std::string& Caption)
{
    return TQuickSettingsTreeView::StateIndex(Find(T, Caption));
}

// The form under test, whose mapping is reached from the test.
class TOpenForm : public THorQuickSettingsForm {
public:
    using THorQuickSettingsForm::DataToState;
};

class HorQuickSettings : public vialtro::testing::TOrizSampleTest {
protected:
    // The cast is to a reference, so a form of another type throws std::bad_cast at once instead
    // of giving a null to follow.
    THorQuickSettingsForm& Settings() { return dynamic_cast<THorQuickSettingsForm&>(*Form->QuickSettingsForm); }
    void Bind()
    {
        Form->InitializeForms();
        Settings().resize(480, 420);
        Settings().UpdateControls();
        Settings().show();
        Pump();
    }
    TGrxOriz& Oriz() { return dynamic_cast<TGrxOriz&>(*Form->Grx()); }
};

TEST_F(HorQuickSettings, ColourCodesAreSixUpperCaseHexDigits)
{
    // 32896 is 0x008080 and 15780518 is 0xF0CAA6: the highest of the three bytes is written first,
    // and leading zeros are kept so that the code has six digits.
    EXPECT_EQ(THorQuickSettingsForm::ColorCode(32896), "008080");
    EXPECT_EQ(THorQuickSettingsForm::ColorCode(15780518), "F0CAA6");
    EXPECT_EQ(THorQuickSettingsForm::ColorCode(0), "000000");
}

TEST_F(HorQuickSettings, TheLeftTreeNamesTerrainsWithTheirKindAndEveryRoad)
{
    Bind();
    TQuickSettingsTreeView& left = *Settings().TreeViewL;
    const auto& terrains = dynamic_cast<TTerrainSet&>(*Project->TerrainSet);
    ASSERT_GE(terrains.Count(), 1);
    QTreeWidgetItem* terrain = Find(left, terrains.GetTerrain(0)->Name);
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(left.ObjectOf(terrain)->Id, 50);
    // The extra text carries its colour inline: a blank, \c, six hex digits, then the words drawn
    // in that colour.
    EXPECT_EQ(left.ObjectOf(terrain)->ExtraText, " \\c008080TIN");
    for (const auto& road : Horiz().RoadList) {
        QTreeWidgetItem* node = Find(left, road->Name());
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(left.ObjectOf(node)->Id, 77);
    }
    EXPECT_EQ(State(left, "Προσέγγιση"), 4);
}

TEST_F(HorQuickSettings, SeveralRoadsShowMixedStatesAndAClickSetsAll)
{
    Bind();
    TQuickSettingsTreeView& left = *Settings().TreeViewL;
    TRoad &a = *Horiz().RoadList[0], &b = *Horiz().RoadList[1];
    // The two roads must differ in this one setting, otherwise there is no mixed state to show.
    Oriz().RoadSettings(0)->AxisVisible = true;
    Oriz().RoadSettings(1)->AxisVisible = false;
    // ClearAndSelect drops the earlier selection and the next call adds the second row to it. With
    // ClearAndSelect in both calls one road would stay selected.
    left.setCurrentItem(Find(left, a.Name()), 0, QItemSelectionModel::ClearAndSelect);
    left.selectionModel()->select(left.indexFromItem(Find(left, b.Name())),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_TRUE(Settings().MultipleItemsSelected);
    TQuickSettingsTreeView& right = *Settings().TreeViewR;
    // State 5 stands for roads that disagree, state 4 for a setting that is on in all selected
    // roads. Toggling a mixed node turns it on everywhere: true and false become true and true.
    EXPECT_EQ(State(right, "Άξονας"), 5);
    right.setCurrentItem(Find(right, "Άξονας"));
    Settings().ToggleNode(right, Find(right, "Άξονας"));
    EXPECT_TRUE(Oriz().RoadSettings(0)->AxisVisible);
    EXPECT_TRUE(Oriz().RoadSettings(1)->AxisVisible);
    EXPECT_EQ(State(right, "Άξονας"), 4);
}

TEST_F(HorQuickSettings, OneIntersectionHasOneColourOnEveryRoad)
{
    Bind();
    auto x = std::make_unique<TIntersection>(&Horiz());
    x->Name = "Κόμβος Α";
    TRoad &a = *Horiz().RoadList[0], &b = *Horiz().RoadList[2];
    x->InRoadId = a.RoadSetID;
    x->OutRoadId = b.RoadSetID;
    Horiz().InterSectionList.push_back(std::move(x));
    // The same list is passed to both calls, so the colour given to the intersection at road a is
    // found again at road b.
    std::vector<std::string> names;
    const std::string first = Settings().RoadExtraText(a, names), second = Settings().RoadExtraText(b, names);
    EXPECT_EQ(first, " \\c008080Κόμβος Α");
    EXPECT_EQ(second, first);
    Horiz().InterSectionList.clear();
}

TEST_F(HorQuickSettings, TheSlopeRadioChangesOnlyTheTrianglesSource)
{
    Bind();
    TQuickSettingsTreeView& left = *Settings().TreeViewL;
    left.setCurrentItem(Find(left, "Χρωματισμός"), 0, QItemSelectionModel::ClearAndSelect);
    TQuickSettingsTreeView& right = *Settings().TreeViewR;
    TTerrainSetShading& s = Oriz().ViewVars.TerrainSet->Terrain.Shading;
    // Taken before the click, so the test compares with the sample's own values instead of assumed
    // ones.
    const auto points = s.Points.Source, contours = s.Contours.Source;
    Settings().ToggleNode(right, Find(right, "Κλίση"));
    EXPECT_EQ(s.Triangles.Source, TTerrainSetShadingColorSource::csSlope);
    EXPECT_EQ(s.Points.Source, points);
    EXPECT_EQ(s.Contours.Source, contours);
}

TEST_F(HorQuickSettings, AnUnmappedNodeIdIsReported)
{
    TOpenForm form;
    form.Oriz = &Oriz();
    form.Project = Project.get();
    try {
        form.DataToState(999, -1, -1, 0);
        // Reached when nothing is thrown. An exception of another type passes the handler below
        // and fails the test as well.
        FAIL() << "no error";
    } catch (const EVialtroError& e) {
        EXPECT_STREQ(e.what(), "Unknown node id: 999");
    }
}

}  // namespace
