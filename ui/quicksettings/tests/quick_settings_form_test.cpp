// Quick-settings panels: mixed states over several selected items, radios
// that still write when clicked again, greyed subtrees, numbers typed into
// edit nodes, one kind per selection, the unbound placeholder, and the
// panel's look.
#include "ui/quicksettings/quick_settings_form.h"

#include "core/translate.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSplitter>
#include <QStyleFactory>

#include <array>

using namespace vialtro;

namespace {

// Each road starts with the same defaults, so a test produces a mixed state by changing a single
// road before it selects several.
struct TRoadOptions {
    bool Visible = true, Axis = false, Labels = true;
    int32_t Style = 0;
    double Width = 2;
};

struct TTestSettings {
    std::array<TRoadOptions, 3> Roads;
    int32_t Projection = 4;
    double Scale = 2.5;
};

// The tree hands these ids back to the form's callbacks. Radios of one group share an id and are
// told apart by GroupIndex alone. idGeneral marks headings, which hold no data.
enum : int32_t { idGeneral = 'G', idRoad = 'R', idAxis = 1, idStyle = 2, idWidth = 3, idLabels = 4, idProjection = 10, idScale = 11 };

// A form over three roads and two general values. It counts SettingsChanged calls and logs the
// state writes, so a test can tell a click that wrote the same value from a click that did
// nothing.
class TTestQuickSettings : public TQuickSettingsForm {
public:
    int32_t Changes = 0;
    std::vector<std::string> Writes;
    // Settings has to point at a TTestSettings here; the cast is unchecked and null is not
    // handled.
    TTestSettings& S() { return *static_cast<TTestSettings*>(Settings); }

protected:
    // Headings and edits have no case, so a request for their state throws instead of showing a
    // wrong image. The at() calls throw as well when a node carries an index outside the three
    // roads.
    int32_t DataToState(int32_t Id, int32_t Index, int32_t, int32_t GroupIndex) override
    {
        switch (Id) {
        case idRoad: return CheckStateImage(S().Roads.at(Index).Visible);
        case idAxis: return CheckStateImage(S().Roads.at(Index).Axis);
        case idLabels: return CheckStateImage(S().Roads.at(Index).Labels);
        case idStyle: return RadioStateImage(S().Roads.at(Index).Style, GroupIndex);
        case idProjection: return RadioStateImage(S().Projection, GroupIndex);
        default: throw EVialtroError("Unknown node id: " + std::to_string(Id));
        }
    }
    void StateToData(int32_t Id, int32_t State, int32_t Index, int32_t, int32_t GroupIndex) override
    {
        // Logged before the switch as id:index=state. A click on a radio of the general page gives
        // "10:-1=7": id 10, no index, image 7.
        Writes.push_back(std::to_string(Id) + ":" + std::to_string(Index) + "=" + std::to_string(State));
        switch (Id) {
        case idRoad: S().Roads.at(Index).Visible = IsCheckedImage(State); break;
        case idAxis: S().Roads.at(Index).Axis = IsCheckedImage(State); break;
        case idLabels: S().Roads.at(Index).Labels = IsCheckedImage(State); break;
        case idStyle: ReadRadioState(State, GroupIndex, S().Roads.at(Index).Style); break;
        case idProjection: ReadRadioState(State, GroupIndex, S().Projection); break;
        default: throw EVialtroError("Unknown node id: " + std::to_string(Id));
        }
    }
    void TextToData(int32_t Id, int32_t Index, int32_t, int32_t, const std::string& Text) override
    {
        // std::stod throws on text that does not start with a number, and also on one too large
        // for a double, such as 1e400.
        const double v = std::stod(Text);
        if (Id == idWidth)
            S().Roads.at(Index).Width = v;
        else
            S().Scale = v;
    }
    void DoRegenerateLeftSide() override
    {
        NewRootHeading("Γενικά", idGeneral);
        for (int32_t i = 0; i < 3; ++i) {
            TQuickSettingsObject& r = NewRootCheck("Οδός " + std::to_string(i + 1), idRoad, i);
            if (i == 1)
                r.SetExtra("\\c0000FF κόκκινη");
        }
    }
    void DoRegenerateRightSide(int32_t Id, int32_t Index) override
    {
        if (Id == idGeneral) {
            TQuickSettingsObject& h = NewRootHeading("Προβολή", idGeneral);
            h.NewRadio("Κάτοψη", idProjection);
            h.NewRadio("Όψη", idProjection);
            // The radio is numbered as it is added and SetGroupIndex then replaces that number, so
            // this one stands for Projection 4 and not for its place in the list.
            h.NewRadio("Τομή", idProjection).SetGroupIndex(4);
            NewRootHeading("Κλίμακα", idGeneral).NewEdit(IniText(S().Scale), idScale);
            return;
        }
        TQuickSettingsObject& axis = NewRootCheck("Άξονας", idAxis, Index);
        TQuickSettingsObject& style = axis.NewHeading("Γραμμή", idGeneral, Index);
        style.NewRadio("Συνεχής", idStyle, Index);
        // The extra text is kept apart from the caption: the tests still find this node by
        // "Διακεκομμένη" alone.
        style.NewRadio("Διακεκομμένη", idStyle, Index).SetExtra("\\c008000 πράσινη \\cFF0000 μπλε");
        // Several roads may have different widths and an edit node has one caption, so the width
        // is offered for a single road only.
        if (!MultipleItemsSelected)
            style.NewEdit(IniText(S().Roads.at(Index).Width), idWidth, Index);
        NewRootCheck("Ετικέτες", idLabels, Index);
    }
    void SettingsChanged() override
    {
        ++Changes;
        TQuickSettingsForm::SettingsChanged();
    }
    // Three decimals, so 2.5 becomes "2.500". Tests look an edit node up by this text until a
    // number is typed into it.
    static std::string IniText(double v)
    {
        char b[32];
        std::snprintf(b, sizeof b, "%.3f", v);
        return b;
    }
};

// Returns the first node whose caption matches exactly. A miss is recorded as a failure but does
// not stop the test, and the caller then receives null.
QTreeWidgetItem* Find(TQuickSettingsTreeView& T, const char* Caption)
{
    for (QTreeWidgetItem* n : T.Nodes())
        if (n->text(0) == QString::fromUtf8(Caption))
            return n;
    ADD_FAILURE() << "no node " << Caption;
    return nullptr;
}

// Select without Clear keeps what is already selected, as a Ctrl+click does.
void AddToSelection(TQuickSettingsTreeView& T, const char* Caption)
{
    T.selectionModel()->select(T.indexFromItem(Find(T, Caption)), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

bool Selected(TQuickSettingsTreeView& T, const char* Caption) { return T.IsNodeSelected(Find(T, Caption)); }

int32_t State(TQuickSettingsTreeView& T, const char* Caption) { return TQuickSettingsTreeView::StateIndex(Find(T, Caption)); }

// Settings is declared before Form, so the form is destroyed first and never outlives the data it
// points at.
struct QuickSettings : ::testing::Test {
    TTestSettings Settings;
    TTestQuickSettings Form;
    // A fixed style and font keep the golden image independent of the desktop the tests run on.
    static void SetUpTestSuite()
    {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setFont(QFont("DejaVu Sans", 9));
    }
    void SetUp() override
    {
        // Road 2 alone has its axis on, which makes roads 1 and 2 differ in that option from the
        // start. This and the binding come before UpdateControls, which builds the trees from
        // them.
        Settings.Roads[1].Axis = true;
        Form.resize(460, 260);
        Form.Settings = &Settings;
        Form.UpdateControls();
        Form.show();
    }
    // The first name replaces the selection and becomes the current item; the others are added to
    // it. Any caption of the left tree works, including the heading "Γενικά".
    void SelectRoads(std::initializer_list<const char*> Names)
    {
        Form.TreeViewL->clearSelection();
        bool first = true;
        for (const char* n : Names) {
            if (first)
                Form.TreeViewL->setCurrentItem(Find(*Form.TreeViewL, n), 0, QItemSelectionModel::ClearAndSelect);
            else
                AddToSelection(*Form.TreeViewL, n);
            first = false;
        }
    }
};

}  // namespace

// Axis is off for road 1 and on for road 2, which gives the mixed image 5, while equal labels give
// the checked image 4. A click on a mixed check turns the option on for both selected roads and
// leaves road 3 alone.
TEST_F(QuickSettings, AnOptionThatDiffersShowsMixedAndAClickChecksItForAll)
{
    SelectRoads({"Οδός 1", "Οδός 2"});
    EXPECT_TRUE(Form.MultipleItemsSelected);
    EXPECT_EQ(State(*Form.TreeViewR, "Άξονας"), 5);
    EXPECT_EQ(State(*Form.TreeViewR, "Ετικέτες"), 4);
    Form.TreeViewR->setCurrentItem(Find(*Form.TreeViewR, "Άξονας"));
    Form.ToggleNode(*Form.TreeViewR, Find(*Form.TreeViewR, "Άξονας"));
    EXPECT_TRUE(Settings.Roads[0].Axis);
    EXPECT_TRUE(Settings.Roads[1].Axis);
    EXPECT_FALSE(Settings.Roads[2].Axis);
    EXPECT_EQ(State(*Form.TreeViewR, "Άξονας"), 4);
    // Two roads were written, yet one click reports one change.
    EXPECT_EQ(Form.Changes, 1);
}

TEST_F(QuickSettings, ARadioThatDiffersShowsMixedAndUnderAMixedParentIsDisabledAsWell)
{
    // Both axes have to be on here, or the parent check would be mixed and its radios disabled.
    Settings.Roads[0].Axis = true;
    Settings.Roads[1].Style = 1;
    SelectRoads({"Οδός 1", "Οδός 2"});
    // Styles 0 and 1 differ, so neither radio is the chosen one for both roads and both show 8.
    EXPECT_EQ(State(*Form.TreeViewR, "Συνεχής"), 8);
    EXPECT_EQ(State(*Form.TreeViewR, "Διακεκομμένη"), 8);
    Form.TreeViewR->setCurrentItem(Find(*Form.TreeViewR, "Συνεχής"));
    Form.ToggleNode(*Form.TreeViewR, Find(*Form.TreeViewR, "Συνεχής"));
    EXPECT_EQ(Settings.Roads[0].Style, 0);
    EXPECT_EQ(Settings.Roads[1].Style, 0);
    EXPECT_EQ(State(*Form.TreeViewR, "Συνεχής"), 7);
    EXPECT_EQ(State(*Form.TreeViewR, "Διακεκομμένη"), 6);
    // A mixed check above disables what lies under it: a mixed radio becomes 8 + 8.
    Settings.Roads[0].Axis = false;
    Settings.Roads[1].Style = 1;
    // The settings were changed directly, without UpdateControls. Moving the selection to road 3
    // and back has the right side read them again.
    SelectRoads({"Οδός 3"});
    SelectRoads({"Οδός 1", "Οδός 2"});
    EXPECT_EQ(State(*Form.TreeViewR, "Άξονας"), 5);
    // Disabling adds 8 to an image: the heading's 1 becomes 9 and the mixed radio's 8 becomes 16.
    EXPECT_EQ(State(*Form.TreeViewR, "Γραμμή"), 9);
    EXPECT_EQ(State(*Form.TreeViewR, "Συνεχής"), 16);
    EXPECT_EQ(State(*Form.TreeViewR, "Διακεκομμένη"), 16);
}

TEST_F(QuickSettings, ClickingTheSelectedRadioStillWritesAndReports)
{
    SelectRoads({"Γενικά"});
    EXPECT_EQ(State(*Form.TreeViewR, "Τομή"), 7);  // the radio standing for 4
    EXPECT_EQ(State(*Form.TreeViewR, "Κάτοψη"), 6);
    Form.ToggleNode(*Form.TreeViewR, Find(*Form.TreeViewR, "Τομή"));
    // Projection was 4 already, yet the click is written and counted. Only the clicked radio is
    // written, not the others of its group.
    EXPECT_EQ(Form.Writes, (std::vector<std::string>{"10:-1=7"}));
    EXPECT_EQ(Form.Changes, 1);
    Form.ToggleNode(*Form.TreeViewR, Find(*Form.TreeViewR, "Όψη"));
    EXPECT_EQ(Settings.Projection, 1);
    EXPECT_EQ(State(*Form.TreeViewR, "Τομή"), 6);  // the others of the group turn off
    EXPECT_EQ(State(*Form.TreeViewR, "Όψη"), 7);
}

TEST_F(QuickSettings, UncheckingGreysTheWholeSubtreeWhoseNodesThenIgnoreClicks)
{
    SelectRoads({"Οδός 2"});
    EXPECT_EQ(State(*Form.TreeViewR, "Γραμμή"), 1);
    Form.ToggleNode(*Form.TreeViewR, Find(*Form.TreeViewR, "Άξονας"));
    EXPECT_FALSE(Settings.Roads[1].Axis);
    // The same step of 8 for each kind: heading 1 to 9, chosen radio 7 to 15, other radio 6 to 14,
    // edit to 10.
    EXPECT_EQ(State(*Form.TreeViewR, "Γραμμή"), 9);
    EXPECT_EQ(State(*Form.TreeViewR, "Συνεχής"), 15);
    EXPECT_EQ(State(*Form.TreeViewR, "Διακεκομμένη"), 14);
    EXPECT_EQ(State(*Form.TreeViewR, "2.000"), 10);
    // Unchecking the axis has counted already, so the click on the greyed radio is compared with
    // the count from here.
    const int32_t changes = Form.Changes;
    Form.ToggleNode(*Form.TreeViewR, Find(*Form.TreeViewR, "Διακεκομμένη"));
    EXPECT_EQ(Settings.Roads[1].Style, 0);
    EXPECT_EQ(Form.Changes, changes);
    Form.ToggleNode(*Form.TreeViewR, Find(*Form.TreeViewR, "Άξονας"));
    // The style was kept while the subtree was grey, so the same radio comes back chosen.
    EXPECT_EQ(State(*Form.TreeViewR, "Συνεχής"), 7);
    EXPECT_EQ(State(*Form.TreeViewR, "Γραμμή"), 1);
}

TEST_F(QuickSettings, TypedNumbersAreStoredAsTheProgramWritesThemAndLettersRevert)
{
    SelectRoads({"Γενικά"});
    QTreeWidgetItem* edit = Find(*Form.TreeViewR, "2.500");
    Form.EditDone(edit, "abc");
    EXPECT_EQ(edit->text(0), "2.500");
    EXPECT_EQ(Form.Changes, 0);
    Form.EditDone(edit, "2.50");
    EXPECT_EQ(edit->text(0), "2.5");
    EXPECT_EQ(Settings.Scale, 2.5);
    Form.EditDone(edit, "1e400");
    EXPECT_EQ(edit->text(0), "2.5");
    // Only "2.50" counted, although Scale was 2.5 before it as well; the refused texts "abc" and
    // "1e400" report nothing.
    EXPECT_EQ(Form.Changes, 1);
}

TEST_F(QuickSettings, ASelectionHoldsOneKindAndSurvivesARebuild)
{
    SelectRoads({"Οδός 1"});
    AddToSelection(*Form.TreeViewL, "Γενικά");
    // The first selected node sets the kind: the heading has another id than a road, so adding it
    // is undone.
    EXPECT_FALSE(Selected(*Form.TreeViewL, "Γενικά"));
    AddToSelection(*Form.TreeViewL, "Οδός 3");
    Settings.Roads[2].Visible = false;
    Form.UpdateControls();
    EXPECT_TRUE(Selected(*Form.TreeViewL, "Οδός 1"));
    EXPECT_TRUE(Selected(*Form.TreeViewL, "Οδός 3"));
    EXPECT_FALSE(Selected(*Form.TreeViewL, "Γενικά"));
    // The rebuilt tree shows road 3 unchecked, which proves that the nodes are new and the
    // selection was carried over to them.
    EXPECT_EQ(State(*Form.TreeViewL, "Οδός 3"), 3);
}

TEST_F(QuickSettings, RadiosAreNumberedInOrderAndOnlyRadiosTakeAGroupIndex)
{
    SelectRoads({"Γενικά"});
    auto o = [&](const char* c) { return Form.TreeViewR->ObjectOf(Find(*Form.TreeViewR, c)); };
    EXPECT_EQ(o("Κάτοψη")->GroupIndex, 0);
    EXPECT_EQ(o("Όψη")->GroupIndex, 1);
    EXPECT_EQ(o("Τομή")->GroupIndex, 4);
    EXPECT_THROW(o("Προβολή")->SetGroupIndex(2), EVialtroError);
    // EXPECT_THROW checks only the type, so the call is made again to compare the message.
    try {
        o("Προβολή")->SetGroupIndex(2);
    } catch (const EVialtroError& e) {
        EXPECT_STREQ(e.what(), "Not a radio button");
    }
}

TEST_F(QuickSettings, UnbindingShowsThePlaceholder)
{
    Form.Settings = nullptr;
    Form.UpdateControls();
    // isHidden reads the widget's own flag and does not depend on whether its parents are on
    // screen.
    EXPECT_TRUE(Form.Splitter->isHidden());
    EXPECT_FALSE(Form.pnBlank->isHidden());
    EXPECT_EQ(Form.pnBlank->text().toStdString(), "<" + TranslateText("Χωρίς σύνδεση") + ">");
}

TEST_F(QuickSettings, ThePanelWithMixedAndDisabledNodesLooksAsBefore)
{
    // Road 2 keeps axis and labels on, so both checks are mixed and the nodes under the axis are
    // disabled in one picture.
    Settings.Roads[0].Axis = false;
    Settings.Roads[0].Labels = false;
    Form.UpdateControls();
    SelectRoads({"Οδός 1", "Οδός 2"});
    // Pending layout and paint events have to run before the picture is compared.
    QApplication::processEvents();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(Form, "quick_settings_panel"));
}
