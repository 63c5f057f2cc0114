// The terrain options dialog: its tree over the project's terrains, the
// pages' exchange with the settings, a bad number that keeps the dialog
// open before anything is committed, the grids that write at once, and the
// section remembered between openings.
#include "terrain/ui/terrain_options_form.h"

#include "core/message_box.h"
#include "core/program_settings.h"
#include "document/project.h"
#include "graphics/polygon_pattern.h"
#include "graphics/polygon_pattern_library.h"
#include "plan/printing.h"
#include "plan/terrain_set_view_settings.h"
#include "properties/general_property.h"
#include "properties/pattern_editors.h"
#include "terrain/export/terrain_dxf_settings.h"
#include "terrain/terrain.h"
#include "terrain/terrain_layer.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_volume.h"
#include "terrain/ui/color_scale_definition_frame.h"
#include "terrain/ui/numerical_scale_creation_form.h"
#include "terrain/ui/terrain_options_frames.h"
#include "terrain/ui/terrain_options_grid.h"
#include "properties/object_inspector.h"
#include "terrain/color_scale2.h"
#include "terrain/terrain_view_settings.h"
#include "ui/propgrid/grid_base.h"
#include "ui/propgrid/property_grid2.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>
#include <QVBoxLayout>
#include <QCheckBox>
#include <QAbstractButton>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace vialtro {
namespace {

namespace fs = std::filesystem;

// A project of two terrains (the second with two layers), the plan view's
// and the print job's terrain settings; program settings and message boxes
// restored after each test.
struct TOptionsFixture {
    // Members are destroyed in reverse order, so the settings and the print job go before the
    // project, which owns the terrain set and volume they are tied to. Keep Project first.
    TProject Project;
    // Borrowed pointer to the set that Project.TerrainSet owns, kept with its concrete type so
    // that tests need no cast.
    TTerrainSet* Set = nullptr;
    TTerrainSetViewSettings PlanSettings;
    std::unique_ptr<TPrinting> Printing;
    // Texts of the boxes raised during the test, in order. Tests index into it and count it.
    std::vector<std::string> Messages;
    TMessageBoxHandler OldHandler;
    // These members copy the globals as the fixture is constructed, so a test must create its
    // fixture before it assigns any of them. Otherwise the test's own value would be taken for the
    // old one and put back at the end.
    int OldMode = BreaklineInsertMode;
    bool OldValidation = TerrainLineValidation, OldInclusion = TerrainLinePointInclusion,
         OldVolumeUsed = MinimumVolumeUsed;
    double OldAngle = TerrainLinePointInclusionAngle, OldVolume = MinimumVolume;
    std::string OldSection = TerrainOptionsActiveSection;

    // Builds 0, 1 or 2 terrains. With two, "Υφιστάμενο" has one layer, "Τελικό" has two, and the
    // second is current.
    explicit TOptionsFixture(int Terrains = 2)
    {
        Project.TerrainSet = std::make_unique<TTerrainSet>(&Project);
        Set = static_cast<TTerrainSet*>(Project.TerrainSet.get());
        Printing = std::make_unique<TPrinting>(&Project);
        // The plan view and the print job each get their own display settings over the same volume
        // object.
        if (Set->Volume) {
            PlanSettings.Volume.Bind(Set->Volume.get());
            Printing->TerrainSetPrintSettings->Volume.Bind(Set->Volume.get());
        }
        // There are two names for the loop below, so a count above 2 would read past the end of
        // the array.
        const char* names[] = {"Υφιστάμενο", "Τελικό"};
        for (int k = 0; k < Terrains; ++k) {
            TTerrain& t = *Set->NewTerrain();
            t.Name = names[k];
            // The first layer becomes the current one. The extra layer of the second terrain is
            // added after it, which is why a test can reach "Οδός" through Layers.back().
            t.CurrentLayer = t.NewLayer();
            t.CurrentLayer->Name = "Βάση";
            if (k == 1)
                t.NewLayer()->Name = "Οδός";
            // Each terrain gets an entry in both the plan's and the print job's settings, and
            // tests later look these entries up by the terrain's address.
            PlanSettings.Terrain.InsertTerrain(&t);
            Printing->TerrainSetPrintSettings->Terrain.InsertTerrain(&t);
        }
        if (Terrains > 0)
            Set->CurrentTerrain = Set->GetTerrain(Terrains - 1);
        // The handler records the text and answers OK at once, so a message raised by the dialog
        // never waits for a user. It captures this and must therefore not stay installed once the
        // fixture is gone.
        OldHandler = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return ButtonResult(TMsgButton::OK);
        });
    }
    ~TOptionsFixture()
    {
        // Takes out the handler that points into this object before its members are destroyed. The
        // globals follow, so that tests running later in the same process start from the earlier
        // values.
        SetMessageBoxHandler(OldHandler);
        BreaklineInsertMode = OldMode;
        TerrainLineValidation = OldValidation;
        TerrainLinePointInclusion = OldInclusion;
        TerrainLinePointInclusionAngle = OldAngle;
        MinimumVolumeUsed = OldVolumeUsed;
        MinimumVolume = OldVolume;
        TerrainOptionsActiveSection = OldSection;
    }
    // The form receives plain addresses, so the fixture has to outlive it: declare the fixture
    // first. Without the plan settings the form gets null, and its tree then has no
    // "Οριζοντιογραφία" nodes.
    void Bind(TTerrainOptionsForm& Form, bool WithPlan = true)
    {
        Form.Project = &Project;
        Form.Printing = Printing.get();
        Form.PlanViewSettings = WithPlan ? &PlanSettings : nullptr;
    }
};

// The captions of the tree, depth-first, indented by level.
std::vector<std::string> TreeCaptions(const QTreeWidget& Tree)
{
    std::vector<std::string> out;
    // The walk calls itself, which needs a named std::function, as a plain lambda cannot refer to
    // its own variable. A parent is written before its children, with two blanks for each level:
    // "Εισαγωγή" at depth 1 becomes "  Εισαγωγή".
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* n, int depth) {
        out.push_back(std::string(size_t(depth) * 2, ' ') + n->text(0).toStdString());
        for (int i = 0; i < n->childCount(); ++i)
            walk(n->child(i), depth + 1);
    };
    for (int i = 0; i < Tree.topLevelItemCount(); ++i)
        walk(Tree.topLevelItem(i), 0);
    return out;
}

// The tab captions from left to right; the list is empty for a section that has no tabs to show.
std::vector<std::string> TabCaptions(const TOptionsTabFrame& F)
{
    std::vector<std::string> out;
    for (int i = 0; i < F.tsTabs->count(); ++i)
        out.push_back(F.tsTabs->tabText(i).toStdString());
    return out;
}

// A cell of the column titled Name edited as the user does: made current,
// then its text written.
void Edit(TPropertyGrid2& Grid, const std::string& Name, int Row, const std::string& Text)
{
    // A column is found by the last entry of its Names, which is the title compared here. Row 0 is
    // the title row, so the first item of a list is row 1.
    for (size_t c = 0; c < Grid.Columns.size(); ++c)
        if (Grid.Columns[c]->Names.back() == Name) {
            // Making the cell current is more than a preparation: on the volume page the chunk
            // grid follows the current row of the class grid, so an edit made this way also
            // changes which chunks are listed.
            Grid.SetCurrentCell(int(c), Row);
            Grid.SetEditText(int(c), Row, Text);
            return;
        }
    // This marks the test as failed but lets it run on, so a wrong title shows up together with
    // whatever fails after it.
    ADD_FAILURE() << "no column " << Name;
}

// Opens the section at Path and returns its frame, or null when the frame is not a T. A Tab of 0
// or more returns the page of that tab instead of the tabbed frame. The call changes the active
// section, so checks of GetActiveSection depend on the last Page call before them.
template <class T>
T* Page(TTerrainOptionsForm& Form, const std::string& Path, int Tab = -1)
{
    Form.SetActiveSection(Path);
    TOptionsFrame* f = Form.SelectedFrame();
    // A section without tabs ignores Tab. An index beyond the last tab makes at() throw instead of
    // returning a wrong page.
    if (Tab >= 0)
        if (auto* tabs = dynamic_cast<TOptionsTabFrame*>(f)) {
            tabs->SelectTab(Tab);
            f = tabs->Frames.at(size_t(Tab));
        }
    return dynamic_cast<T*>(f);
}

TEST(TerrainOptionsForm, TheTreeFollowsTheTerrainsOpensExpandedOnTheVolumeSectionAsTheGolden)
{
    TOptionsFixture f;
    TTerrainOptionsForm form(nullptr);
    f.Bind(form);
    // The test drives the form by hand here: Initialize, then ImportOptions, with Finalize at the
    // end, and no dialog is run in between.
    form.Initialize();
    form.ImportOptions();
    EXPECT_EQ(TreeCaptions(*form.tvOptions),
              (std::vector<std::string>{"Έδαφος", "  Εισαγωγή", "  Υπολογισμός", "  Εμφάνιση", "    Οριζοντιογραφία",
                                        "    Εκτύπωση", "  Εξαγωγή DXF", "Ογκομέτρηση", "  Υπολογισμός", "  Εμφάνιση",
                                        "    Οριζοντιογραφία", "    Εκτύπωση"}));
    EXPECT_EQ(form.tvOptions->currentItem()->text(0).toStdString(), "Ογκομέτρηση");
    // Child 2 of the first root is "Εμφάνιση", which has children of its own, so the expansion is
    // checked below the top level too.
    EXPECT_TRUE(form.tvOptions->topLevelItem(0)->child(2)->isExpanded());
    // The root "Ογκομέτρηση" has no page, so the description falls back to the prompt to choose
    // something.
    EXPECT_EQ(form.lbFrameDescription->text().toStdString(), "Κάντε μια επιλογή στα αριστερά");

    form.SetActiveSection("Έδαφος.Εισαγωγή");
    auto* insertion = dynamic_cast<TOptionsTabFrame*>(form.SelectedFrame());
    ASSERT_TRUE(insertion);
    EXPECT_EQ(TabCaptions(*insertion), (std::vector<std::string>{"Έργο", "Υφιστάμενο", "Τελικό"}));
    // Unlike the insertion section, this one has no tab for the project, so the same terrain has a
    // different index in the two: "Τελικό" is tab 2 there and tab 1 here.
    form.SetActiveSection("Έδαφος.Υπολογισμός");
    EXPECT_EQ(TabCaptions(*dynamic_cast<TOptionsTabFrame*>(form.SelectedFrame())),
              (std::vector<std::string>{"Υφιστάμενο", "Τελικό"}));

    // A stray caption is skipped; the rest reaches the printing page of the
    // terrain named last. Only A to Z are compared without their case.
    form.SetActiveSection("Έδαφος.Πουθενά.Εμφάνιση . Εκτύπωση.Τελικό");
    // The path read back is the cleaned one: the unknown "Πουθενά" is gone, and the blanks around
    // the dot in "Εμφάνιση . Εκτύπωση" did not prevent the match.
    EXPECT_EQ(form.GetActiveSection(), "Έδαφος.Εμφάνιση.Εκτύπωση.Τελικό");
    EXPECT_EQ(form.lbFrameDescription->text().toStdString(), "Επιλογές εκτύπωσης του εδάφους Τελικό.");
    // The tab "Τελικό" is still selected from the step before. The small tau does not match it,
    // and the section then returns to its first tab, "Γενικά", instead of keeping the old one.
    form.SetActiveSection("Έδαφος.Εμφάνιση.Εκτύπωση.τελικό");
    EXPECT_EQ(form.GetActiveSection(), "Έδαφος.Εμφάνιση.Εκτύπωση.Γενικά");
    // Tab 2 is "Τελικό", after "Γενικά" and "Υφιστάμενο". The plan view uses the same frame class;
    // for printing the visibility box has another caption and the selectable box is hidden.
    auto* print = Page<TTerrainOptionsViewElementsFrame>(form, "Έδαφος.Εμφάνιση.Εκτύπωση", 2);
    ASSERT_TRUE(print);
    EXPECT_EQ(print->cbVisible->text().toStdString(), "Εκτυπώσιμο");
    EXPECT_TRUE(print->cbSelectable->isHidden());
    // Shown before measuring, since Qt gives the grid its laid-out width only once the form is
    // visible.
    form.show();
    // The layer grid's last column reaches its edge.
    const TPropertyGrid2& grid = *print->pgTerrainLayers;
    // Adds up the column widths with one pixel more for each column. The total may differ from the
    // viewport by up to 16 pixels, so neither a wide gap at the right nor a cut last column
    // passes.
    int columns = 0;
    for (int c = 0; c < grid.ColCount(); ++c)
        columns += grid.ColWidth(c) + 1;
    EXPECT_NEAR(columns, grid.viewport()->width(), 16);
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(form, "terrain_options_view_elements"));

    // Page is called here only to select the section, and its result is dropped. The picture is of
    // the whole form, so each selection has to come right before its comparison.
    Page<TTerrainOptionsVolumeDisplayFrame>(form, "Ογκομέτρηση.Εμφάνιση.Οριζοντιογραφία");
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(form, "terrain_options_volume_display"));
    Page<TTerrainOptionsInsertionSetFrame>(form, "Έδαφος.Εισαγωγή", 0);
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(form, "terrain_options_insertion"));
    Page<TTerrainOptionsCalculationFrame>(form, "Έδαφος.Υπολογισμός", 0);
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(form, "terrain_options_calculation"));
    Page<TTerrainOptionsExportFrame>(form, "Έδαφος.Εξαγωγή DXF", 0);
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(form, "terrain_options_export"));

    // A stored path whose first caption names nothing keeps the selection.
    form.tvOptions->setCurrentItem(form.tvOptions->topLevelItem(1));
    form.SetActiveSection("Κάτι.Εισαγωγή");
    EXPECT_EQ(form.GetActiveSection(), "Ογκομέτρηση");
    form.Finalize();
}

// An empty list (no volume class, a terrain without layers) threw "Cannot
// find selectable cell", which the program shows in its last-resort box: it
// is an empty grid with no current cell.
TEST(TerrainOptionsForm, AnEmptyListIsAnEmptyGridWithNoCurrentCell)
{
    QWidget parent;
    parent.setLayout(new QVBoxLayout);
    TPropertyGrid2* grid = CreateTerrainOptionsGrid(&parent);
    TObjectInspector oi;
    // A merge that is opened and closed with nothing between them leaves the inspector without
    // items, which is the empty list under test.
    oi.NewMerge();
    oi.EndMerge();
    // Starts as true, so that the false expected below can only come from the call.
    bool filled = true;
    EXPECT_NO_THROW(filled = FillTerrainOptionsGrid(*grid, oi));
    EXPECT_FALSE(filled);
    EXPECT_TRUE(grid->Items.empty());
}

TEST(TerrainOptionsForm, WithoutTerrainsOrPlanWindowOnlyTheProjectTabAndThePrintSectionsRemain)
{
    // No terrains at all, and below no plan settings either: the smallest tree the form builds.
    TOptionsFixture f(0);
    TTerrainOptionsForm form(nullptr);
    f.Bind(form, false);
    form.Initialize();
    form.ImportOptions();
    EXPECT_EQ(TreeCaptions(*form.tvOptions),
              (std::vector<std::string>{"Έδαφος", "  Εισαγωγή", "  Υπολογισμός", "  Εμφάνιση", "    Εκτύπωση",
                                        "  Εξαγωγή DXF", "Ογκομέτρηση", "  Υπολογισμός", "  Εμφάνιση", "    Εκτύπωση"}));
    // The project tab stays because what it edits, such as the breakline mode, is global and
    // belongs to no terrain.
    form.SetActiveSection("Έδαφος.Εισαγωγή");
    EXPECT_EQ(TabCaptions(*dynamic_cast<TOptionsTabFrame*>(form.SelectedFrame())), (std::vector<std::string>{"Έργο"}));
    // Sections that have tabs for terrains only stay in the tree, but hold no tabs when there is
    // no terrain.
    for (const char* empty : {"Έδαφος.Υπολογισμός", "Έδαφος.Εξαγωγή DXF"}) {
        form.SetActiveSection(empty);
        EXPECT_TRUE(TabCaptions(*dynamic_cast<TOptionsTabFrame*>(form.SelectedFrame())).empty()) << empty;
    }
    form.SetActiveSection("Έδαφος.Εμφάνιση.Εκτύπωση");
    EXPECT_EQ(TabCaptions(*dynamic_cast<TOptionsTabFrame*>(form.SelectedFrame())),
              (std::vector<std::string>{"Γενικά"}));
    form.Finalize();
}

TEST(TerrainOptionsForm, ABadNumberAnywhereKeepsTheDialogOpenOnItsBoxAndCommitsNothing)
{
    TOptionsFixture f;
    TTerrain& second = *f.Set->GetTerrain(1);
    second.Settings.ContourStep = 2;
    TerrainLinePointInclusionAngle = 0.5;
    TTerrainOptionsForm form(nullptr);
    f.Bind(form);
    int tries = 0;
    // The callback takes the place of the user: it runs once the dialog is ready, clicks the
    // buttons and returns the result code. ExecuteTerrainOptions gives true only if the dialog was
    // accepted.
    const bool ok = ExecuteTerrainOptions(form, {}, [&](TOptionsForm&) {
        // An early page edited, a later one given bad numbers.
        auto* set = Page<TTerrainOptionsInsertionSetFrame>(form, "Έδαφος.Εισαγωγή", 0);
        // A valid edit on a page that is checked before the faulty one. It must not reach the
        // global while any other page is refused.
        set->edTerrainLinePointInclusionAngle->setText("1.5");
        // The calculation section has no general tab, so tab 1 is the second terrain, the one
        // whose ContourStep is watched.
        auto* calc = Page<TTerrainOptionsCalculationFrame>(form, "Έδαφος.Υπολογισμός", 1);
        // Leaves the page that is about to receive the bad number, so that the expected section
        // proves the dialog itself goes back to it.
        form.SetActiveSection("Ογκομέτρηση");
        // One text that is no number, zero, a negative value and a decimal comma: a contour step
        // must be a positive number written with a point. Each attempt adds one message.
        for (const char* bad : {"abc", "0", "-4", "1,5"}) {
            calc->edContourStep->setText(bad);
            form.bnOk->click();
            ++tries;
            EXPECT_NE(form.result(), QDialog::Accepted) << bad;
            EXPECT_EQ(form.GetActiveSection(), "Έδαφος.Υπολογισμός.Τελικό") << bad;
            EXPECT_EQ(second.Settings.ContourStep, 2) << bad;
            // The angle of 1.5 was typed on an earlier page and is valid, yet the global is still
            // 0.5. All pages are checked before the first one is committed.
            EXPECT_EQ(TerrainLinePointInclusionAngle, 0.5) << bad;
        }
        // With the step put right, the same OK goes on to the next faulty page, now in the volume
        // section.
        calc->edContourStep->setText("2.5");
        auto* volume = Page<TTerrainOptionsVolumeCalculationFrame>(form, "Ογκομέτρηση.Υπολογισμός");
        volume->edMinimumVolume->setText("12x");
        form.bnOk->click();
        EXPECT_NE(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.GetActiveSection(), "Ογκομέτρηση.Υπολογισμός");
        // The last bad value is replaced, so this OK passes all the checks and commits the edits
        // of the three pages together.
        volume->edMinimumVolume->setText("12.25");
        form.bnOk->click();
        return form.result();
    });
    EXPECT_TRUE(ok);
    // Four refusals of the contour step and one of the minimum volume make five, so a single box
    // is raised for each failed OK and the one for "12x" has index 4.
    ASSERT_EQ(f.Messages.size(), 5u);
    EXPECT_EQ(f.Messages[0], "Ο αριθμός \"abc\" δεν είναι έγκυρος.");
    EXPECT_EQ(f.Messages[4], "Ο αριθμός \"12x\" δεν είναι έγκυρος.");
    EXPECT_EQ(second.Settings.ContourStep, 2.5);
    EXPECT_EQ(TerrainLinePointInclusionAngle, 1.5);
    EXPECT_EQ(MinimumVolume, 12.25);
    // The section remembered is the one that was open on closing, here the page the last refusal
    // had moved to.
    EXPECT_EQ(TerrainOptionsActiveSection, "Ογκομέτρηση.Υπολογισμός");
}

TEST(TerrainOptionsForm, BreaklineModesOutsideTheirRangeCommitZeroAndTheOthersRoundTrip)
{
    // Stored mode, then the check box and radio buttons shown, the radio
    // buttons' enabling, and the mode stored after an unchanged OK.
    struct Case {
        int Mode;
        bool Checked, During, After, RadiosEnabled;
        int Committed;
    };
    // Mode 0 shows the box cleared, with "during" preselected but disabled. Modes 1 and 2 check
    // the box and pick their radio button. A stored 7 or -1 selects neither button, and since the
    // box is cleared, an untouched OK writes 0.
    for (const Case c : {Case{0, false, true, false, false, 0}, Case{1, true, true, false, true, 1},
                         Case{2, true, false, true, true, 2}, Case{7, false, false, false, false, 0},
                         Case{-1, false, false, false, false, 0}}) {
        // A new fixture for each case, created before the mode is assigned: its destructor puts
        // the old mode back before the next case starts.
        TOptionsFixture f;
        BreaklineInsertMode = c.Mode;
        TTerrainOptionsForm form(nullptr);
        f.Bind(form);
        ExecuteTerrainOptions(form, "Έδαφος.Εισαγωγή.Έργο", [&](TOptionsForm&) {
            auto* p = Page<TTerrainOptionsInsertionSetFrame>(form, "Έδαφος.Εισαγωγή", 0);
            EXPECT_EQ(p->cbBreaklineInsertMode->isChecked(), c.Checked) << c.Mode;
            EXPECT_EQ(p->rbDuringInsert->isChecked(), c.During) << c.Mode;
            EXPECT_EQ(p->rbAfterInsert->isChecked(), c.After) << c.Mode;
            EXPECT_EQ(p->rbDuringInsert->isEnabled(), c.RadiosEnabled) << c.Mode;
            form.bnOk->click();
            return form.result();
        });
        // Has to be read inside the loop body, while the fixture is alive, because its destructor
        // overwrites the global.
        EXPECT_EQ(BreaklineInsertMode, c.Committed) << c.Mode;
    }
}

TEST(TerrainOptionsForm, ClearingPrismsDisablesEdgesAndLightingButStoresThemAsShown)
{
    TOptionsFixture f;
    TTerrainSetViewSettingsVolume& v = f.PlanSettings.Volume;
    // Edges and lighting start with different values, so a commit that cleared, set or swapped
    // them would be noticed.
    v.Prisms = true;
    v.PrismEdges = true;
    v.PrismLighting = false;
    TTerrainOptionsForm form(nullptr);
    f.Bind(form);
    ExecuteTerrainOptions(form, {}, [&](TOptionsForm&) {
        auto* p = Page<TTerrainOptionsVolumeDisplayFrame>(form, "Ογκομέτρηση.Εμφάνιση.Οριζοντιογραφία");
        p->cbPrisms->click();
        EXPECT_FALSE(p->cbPrismEdges->isEnabled());
        EXPECT_FALSE(p->cbPrismLighting->isEnabled());
        // Disabling leaves the check mark alone, and the commit stores what the box shows: the
        // edges stay true although the prisms are off.
        EXPECT_TRUE(p->cbPrismEdges->isChecked());
        form.bnOk->click();
        return form.result();
    });
    EXPECT_FALSE(v.Prisms);
    EXPECT_TRUE(v.PrismEdges);
    EXPECT_FALSE(v.PrismLighting);
}

// The hatch cell draws the pattern's sample in its left half and the name,
// then the namespace in grey, in its right half: the column was given a
// fixed width that ignored the sample, and cut a long name.
TEST(TerrainOptionsForm, TheHatchColumnHoldsTheSampleAndTheWidestPatternNameWhole)
{
    TOptionsFixture f;
    TTerrainSetViewSettingsVolume& v = f.PlanSettings.Volume;
    ASSERT_TRUE(v.Cuttings.Pattern && v.Fillings.Pattern);
    // The namespace is given in mixed case but drawn in capitals, which is why the width below is
    // measured with "(KESTOMAR)".
    v.Cuttings.Pattern->Namespace = "Kestomar";
    v.Cuttings.Pattern->Name = "ANGLED45-1";
    v.Fillings.Pattern->Namespace = "Kestomar";
    v.Fillings.Pattern->Name = "EMBANKMENT-CROSSHATCHED-WIDE";
    TTerrainOptionsForm form(nullptr);
    f.Bind(form);
    ExecuteTerrainOptions(form, {}, [&](TOptionsForm&) {
        form.show();
        auto* p = Page<TTerrainOptionsVolumeDisplayFrame>(form, "Ογκομέτρηση.Εμφάνιση.Οριζοντιογραφία");
        const TPropertyGrid2& grid = *p->pgVolumeClasses;
        int column = -1;
        for (size_t c = 0; c < grid.Columns.size(); ++c)
            if (grid.Columns[c]->Names.back() == "Διαγράμμιση")
                column = int(c);
        // The ASSERT macros of GoogleTest return without a value and cannot be used in a callback
        // that returns int. Here and in the other callbacks an EXPECT followed by an early return
        // does their work; 0 is QDialog::Rejected.
        EXPECT_GE(column, 0);
        if (column < 0)
            return 0;
        // The values are written at 8 points in the grid's face.
        QFont font = grid.font();
        font.setPointSize(8);
        const QFontMetrics metrics(font);
        const int width = grid.ColWidth(column);
        // The sample takes half the column, but no less than 32 and no more than 256 pixels. A
        // column of 300 leaves 150 for the text; one of 600 gives the sample 256 and leaves 344.
        const int sample = std::clamp(width / 2, 32, 256);
        for (const char* name : {"ANGLED45-1", "EMBANKMENT-CROSSHATCHED-WIDE"}) {
            // The room a name needs: 4 pixels before it, the name, a gap of 8, then the namespace
            // in brackets.
            const int text = 4 + metrics.horizontalAdvance(name) + 8 + metrics.horizontalAdvance("(KESTOMAR)");
            EXPECT_GE(width - sample, text) << name << " in a column of " << width;
        }
        form.bnCancel->click();
        return form.result();
    });
}

// The list of a hatch cell draws each pattern as the cell does: it was as
// wide as the cell, and a cell of a short name cut the longer names.
TEST(TerrainOptionsForm, TheHatchListHoldsEveryPatternsSampleAndNameWhole)
{
    TOptionsFixture f;
    TTerrainSetViewSettingsVolume& v = f.PlanSettings.Volume;
    ASSERT_TRUE(v.Cuttings.Pattern && v.Fillings.Pattern);
    // One-letter names in both rows keep the cells' own text short, while the library holds long
    // names. The list must then take its width from its entries and not from the cell.
    v.Cuttings.Pattern->Name = "A";
    v.Fillings.Pattern->Name = "B";
    // The program's library of two patterns with long names.
    const fs::path folder = fs::temp_directory_path() / ("hatch-list-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    {
        // The stream lives in a block of its own, so it is closed and the text is on disk before
        // the library reads the folder.
        std::ofstream pat(folder / "Kestomar.pat");
        pat << "*EMBANKMENT-CROSSHATCHED-WIDE\n45, 0, 0, 0, 2\n-45, 0, 0, 0, 2\n*DIAGONAL-FINE-ANGLED\n45, 0, 0, 0, 1\n";
    }
    // Loads the patterns into state shared by the whole program, which is why the test releases
    // them and removes the folder at the end.
    InitPolygonPatterns(folder);
    ASSERT_GT(SystemPolygonPatterns().size(), 3u);
    TTerrainOptionsForm form(nullptr);
    f.Bind(form);
    ExecuteTerrainOptions(form, {}, [&](TOptionsForm&) {
        form.show();
        auto* p = Page<TTerrainOptionsVolumeDisplayFrame>(form, "Ογκομέτρηση.Εμφάνιση.Οριζοντιογραφία");
        TPropertyGrid2& grid = *p->pgVolumeClasses;
        int column = -1;
        for (size_t c = 0; c < grid.Columns.size(); ++c)
            if (grid.Columns[c]->Names.back() == "Διαγράμμιση")
                column = int(c);
        EXPECT_GE(column, 0);
        if (column < 0)
            return 0;
        QFont font = grid.font();
        font.setPointSize(8);
        const QFontMetrics metrics(font);
        // The cell's list of patterns is as wide as its widest entry needs.
        grid.SetCurrentCell(column, 2);
        propgrid::TInplaceEdit* editor = grid.InplaceEditor();
        EXPECT_TRUE(editor);
        if (editor) {
            editor->DropDown();
            auto* list = editor->findChild<QListWidget*>();
            EXPECT_TRUE(list && list->isVisible());
            if (list) {
                int entries = 0;
                for (int i = 0; i < list->count(); ++i) {
                    const std::string entry = list->item(i)->text().toStdString();
                    // An entry reads "namespace.name" and is split at its first dot. Entries
                    // without a dot, and the one that leads to other patterns, have no such parts
                    // to measure and are skipped.
                    const size_t dot = entry.find('.');
                    if (dot == std::string::npos || entry == OtherPatternText())
                        continue;
                    // The text needs half of an entry because the sample fills the other half,
                    // hence the factor of 2: a text of 200 pixels asks for a list 400 wide.
                    const int need = 2 * (4 + metrics.horizontalAdvance(QString::fromStdString(entry.substr(dot + 1))) +
                                          8 + metrics.horizontalAdvance(QString::fromStdString(
                                                  "(" + UpperText(entry.substr(0, dot)) + ")")));
                    EXPECT_GE(list->viewport()->width(), need) << entry;
                    ++entries;
                }
                // Without this a list of nothing but skipped entries would pass, as the width
                // check would never have run.
                EXPECT_GT(entries, 0);
                editor->CloseUp(false);
            }
        }
        form.bnCancel->click();
        return form.result();
    });
    FreePolygonPatterns();
    fs::remove_all(folder);
}

TEST(TerrainOptionsForm, GridEditsOfClassesChunksAndLayersReachTheSettingsAtOnceEvenOnCancel)
{
    TOptionsFixture f;
    TTerrainSetViewSettingsVolume& v = f.PlanSettings.Volume;
    // Two chunks of cuttings, the fillings none.
    TTerrainVolumeClass& cuttings = f.Set->Volume->Cuttings;
    cuttings.Chunks.resize(2);
    cuttings.Chunks[0].Name = "Α1";
    cuttings.Chunks[1].Name = "Α2";
    // Gives the view settings one entry for each chunk. It must follow the resize above, or the
    // settings would have no entries for the two new chunks.
    v.Cuttings.MatchChunks();
    TTerrain& second = *f.Set->GetTerrain(1);
    // References into the settings themselves, so the checks after the dialog read the very
    // objects that the grid has written to. The last layer is "Οδός".
    TTerrainLayerSettings& road = f.PlanSettings.Terrain.GetViewSettings(&second).GetLayerSettings(
        second.Layers.back().get());
    // The title row counts as a row: two layers make 3 rows, and the last layer sits in row 2.
    const int layerRows = int(second.Layers.size()) + 1;
    // The edit below sets this to false, so the test means nothing unless it starts out true.
    ASSERT_TRUE(road.Visible);
    TTerrainOptionsForm form(nullptr);
    f.Bind(form);
    const bool ok = ExecuteTerrainOptions(form, {}, [&](TOptionsForm&) {
        // Shown, so that the grids' editors follow their current cells.
        form.show();
        auto* p = Page<TTerrainOptionsVolumeDisplayFrame>(form, "Ογκομέτρηση.Εμφάνιση.Οριζοντιογραφία");
        // The cuttings' row is current: its two chunks are listed.
        EXPECT_FALSE(p->pgVolumeChunks->isHidden());
        // One title row and the two chunks. Row 2 is therefore the second chunk, "Α2", and the
        // edit below must change Chunks[1] and leave Chunks[0] as it is.
        EXPECT_EQ(p->pgVolumeChunks->RowCount(), 3);
        if (TGeneralProperty* name = p->pgVolumeChunks->CellProperty(0, 2)) {
            EXPECT_EQ(name->GetValue(-1), "Α2");
        }
        Edit(*p->pgVolumeChunks, "Ορατή", 2, "Όχι");
        // The fillings have no chunks: the chunk grid goes.
        Edit(*p->pgVolumeClasses, "Ορατή", 2, "Όχι");
        EXPECT_TRUE(p->pgVolumeChunks->isHidden());

        // Tab 2 is the second terrain, after "Γενικά" and "Υφιστάμενο".
        auto* layers = Page<TTerrainOptionsViewElementsFrame>(form, "Έδαφος.Εμφάνιση.Οριζοντιογραφία", 2);
        EXPECT_EQ(layers->pgTerrainLayers->RowCount(), layerRows);
        Edit(*layers->pgTerrainLayers, "Ορατή", layerRows - 1, "Όχι");
        form.bnCancel->click();
        return form.result();
    });
    // The dialog was cancelled, yet the edits below are in the settings: these grids write
    // straight to them and do not wait for a commit.
    EXPECT_FALSE(ok);
    EXPECT_TRUE(v.Cuttings.Chunks[0]->Visible);
    EXPECT_FALSE(v.Cuttings.Chunks[1]->Visible);
    EXPECT_TRUE(v.Cuttings.Visible);
    EXPECT_FALSE(v.Fillings.Visible);
    EXPECT_FALSE(road.Visible);
    // The neighbouring layer of the same terrain is untouched, so the edit went to the row that
    // was asked for.
    EXPECT_TRUE(f.PlanSettings.Terrain.GetViewSettings(&second).Layers[0].Visible);
    // Cancel stores the open section all the same.
    EXPECT_EQ(TerrainOptionsActiveSection, "Έδαφος.Εμφάνιση.Οριζοντιογραφία.Τελικό");
}

TEST(TerrainOptionsForm, ViewElementsRoundTripTheirSwitchesAndNumbersAndTheirEnablingFollowsTheParents)
{
    TOptionsFixture f;
    TTerrain& first = *f.Set->GetTerrain(0);
    TTerrainViewSettings& s = f.PlanSettings.Terrain.GetViewSettings(&first);
    // The slider works in tenths: 0.3 is shown as position 3, and position 7 is stored as 0.7 on
    // OK.
    s.ContourSplineFactor = 0.3;
    s.HeightTextDistance = 64.5;
    // Three different counts, so that an edit put into the wrong place would show. The points'
    // count is the one at index 0.
    s.DecimalPlaces = {2, 0, 1};
    TTerrainOptionsForm form(nullptr);
    f.Bind(form);
    ExecuteTerrainOptions(form, {}, [&](TOptionsForm&) {
        auto* p = Page<TTerrainOptionsViewElementsFrame>(form, "Έδαφος.Εμφάνιση.Οριζοντιογραφία", 1);
        EXPECT_EQ(p->tbContourSplines->value(), 3);
        EXPECT_EQ(p->edHeightStrDist->text().toStdString(), "64.5");
        EXPECT_TRUE(p->cbSelectable->isEnabled());
        p->cbTriangles->click();
        // Clearing the parent disables the edges box but leaves it checked, and OK stores it as
        // true.
        EXPECT_FALSE(p->cbTriangleEdges->isEnabled());
        EXPECT_TRUE(p->cbTriangleEdges->isChecked());
        p->cbVisible->click();
        EXPECT_FALSE(p->cbSelectable->isEnabled());
        EXPECT_FALSE(p->cbPoints->isEnabled());
        // Hiding the terrain disables the check boxes that depend on it, but the distance between
        // height texts can still be typed.
        EXPECT_TRUE(p->edHeightStrDist->isEnabled());
        p->edDecimalPlacesPoints->setText("4");
        p->tbContourSplines->setValue(7);
        form.bnOk->click();
        return form.result();
    });
    EXPECT_FALSE(s.Visible);
    EXPECT_FALSE(s.Triangles);
    EXPECT_TRUE(s.TriangleEdges);
    EXPECT_EQ(s.DecimalPlaces[0], 4);
    EXPECT_DOUBLE_EQ(s.ContourSplineFactor, 0.7);
    // Not edited, so this shows that a number passes through its text "64.5" and back without
    // change.
    EXPECT_EQ(s.HeightTextDistance, 64.5);
}

TEST(TerrainOptionsForm, ThePrintEntryOpensOnThePrintingPageOfTheCurrentTerrain)
{
    TOptionsFixture f;
    // The fixture leaves the second terrain current. Choosing the first one shows that the section
    // is built from CurrentTerrain and not from the last terrain.
    f.Set->CurrentTerrain = f.Set->GetTerrain(0);
    // The remembered section differs from the requested one, so the check in the callback proves
    // that a section passed in takes precedence.
    TerrainOptionsActiveSection = "Ογκομέτρηση";
    TTerrainOptionsForm form(nullptr);
    f.Bind(form);
    EXPECT_EQ(TerrainPrintingSection(f.Set), "Έδαφος.Εμφάνιση.Εκτύπωση.Υφιστάμενο");
    ExecuteTerrainOptions(form, TerrainPrintingSection(f.Set), [&](TOptionsForm&) {
        EXPECT_EQ(form.GetActiveSection(), "Έδαφος.Εμφάνιση.Εκτύπωση.Υφιστάμενο");
        // No button is pressed: the result is returned directly as a rejection, and the open
        // section is still remembered afterwards.
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(TerrainOptionsActiveSection, "Έδαφος.Εμφάνιση.Εκτύπωση.Υφιστάμενο");
}

TEST(TerrainOptionsForm, ClearingTheTerrainExportDisablesEveryRowButKeepsAndStoresTheirStates)
{
    TOptionsFixture f;
    TTerrain& first = *f.Set->GetTerrain(0);
    // InsertTerrain returns a reference to the stored entry, so what the dialog writes can be read
    // through it after closing.
    TTerrainDxfExportSettings& dxf = f.Printing->TerrainDxfExportSettings->InsertTerrain(&first);
    dxf.Output = true;
    dxf.PointNames.Output = true;
    // With the minor contours off, the row of their elevations is disabled, while the row of the
    // major ones stays enabled.
    dxf.ContoursMinor.Output = false;
    dxf.ContoursMajorElevations.TextSize = 0.25;
    dxf.ContoursMajorElevations.DecimalPlaces = 2;
    dxf.Breaklines.LineType = "ACAD_ISO03W100";
    TTerrainOptionsForm form(nullptr);
    f.Bind(form);
    int picked = 0;
    const bool ok = ExecuteTerrainOptions(form, "Έδαφος.Εξαγωγή DXF", [&](TOptionsForm&) {
        auto* p = Page<TTerrainOptionsExportFrame>(form, "Έδαφος.Εξαγωγή DXF", 0);
        using F = TTerrainOptionsExportFrame;
        EXPECT_EQ(p->Rows[F::rContourElevationsMajor].Size->text().toStdString(), "0.25");
        EXPECT_EQ(p->Rows[F::rBreaklines].Type->currentText().toStdString(), "ACAD_ISO03W100");
        EXPECT_FALSE(p->Rows[F::rContourElevationsMinor].Check->isEnabled());
        EXPECT_TRUE(p->Rows[F::rContourElevationsMajor].Decimals->isEnabled());
        p->cbTerrain->click();
        // Switching off the terrain overrides the state of the single rows: even those enabled a
        // moment ago, such as the major elevations, are now disabled.
        for (const F::TRow& row : p->Rows) {
            EXPECT_FALSE(row.Check->isEnabled()) << row.Check->objectName().toStdString();
            EXPECT_FALSE(row.Layer->isEnabled()) << row.Check->objectName().toStdString();
        }
        EXPECT_FALSE(p->cbContourSplines->isEnabled());
        // The slider and the distance field stay enabled although the splines box beside them does
        // not.
        EXPECT_TRUE(p->tbContourSplines->isEnabled());
        EXPECT_TRUE(p->edHeightStrDist->isEnabled());
        EXPECT_TRUE(p->Rows[F::rPointNames].Check->isChecked());
        // The font picker writes the settings at once.
        p->PickFont = [&](QFont& Font) {
            ++picked;
            Font.setFamily("DejaVu Serif");
            Font.setBold(true);
            Font.setItalic(false);
            return true;
        };
        p->FontButtonClick(F::rPointElevations);
        EXPECT_EQ(p->Rows[F::rPointElevations].Font->text().toStdString(), "DejaVu Serif");
        // A bad decimal count keeps the dialog open on its box.
        p->Rows[F::rContourElevationsMajor].Decimals->setText("two");
        form.bnOk->click();
        EXPECT_NE(form.result(), QDialog::Accepted);
        EXPECT_EQ(QApplication::focusWidget(), form.isVisible() ? p->Rows[F::rContourElevationsMajor].Decimals
                                                                 : QApplication::focusWidget());
        // The box for the terrain is cleared on screen, but the refused OK has not written it, so
        // the setting is still true.
        EXPECT_TRUE(dxf.Output);
        // The count is now valid but is followed by Cancel, so the stored value must remain 2 and
        // not become 3.
        p->Rows[F::rContourElevationsMajor].Decimals->setText("3");
        form.bnCancel->click();
        return form.result();
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(picked, 1);
    // The font survives the Cancel because the picker had already written it.
    EXPECT_EQ(dxf.PointElevations.FontName, "DejaVu Serif");
    EXPECT_EQ(dxf.PointElevations.FontStyle, vcfsBold);
    // Cancel kept the rest as it was.
    EXPECT_TRUE(dxf.Output);
    EXPECT_EQ(dxf.ContoursMajorElevations.DecimalPlaces, 2);

    // A second form reads the settings again and starts with the terrain's output on, so one click
    // clears it. This time the dialog is accepted.
    TTerrainOptionsForm again(nullptr);
    f.Bind(again);
    ExecuteTerrainOptions(again, "Έδαφος.Εξαγωγή DXF", [&](TOptionsForm&) {
        auto* p = Page<TTerrainOptionsExportFrame>(again, "Έδαφος.Εξαγωγή DXF", 0);
        using F = TTerrainOptionsExportFrame;
        p->cbTerrain->click();
        p->Rows[F::rContourElevationsMajor].Decimals->setText("3");
        // The line type is taken as text and stored as typed.
        p->Rows[F::rBreaklines].Type->setCurrentText("MY_DASHES");
        again.bnOk->click();
        return again.result();
    });
    EXPECT_FALSE(dxf.Output);
    // The row was disabled when OK was pressed, but its own state is stored as shown, so switching
    // the terrain on again brings back the earlier choice.
    EXPECT_TRUE(dxf.PointNames.Output);
    EXPECT_EQ(dxf.ContoursMajorElevations.DecimalPlaces, 3);
    EXPECT_EQ(dxf.Breaklines.LineType, "MY_DASHES");
    EXPECT_EQ(dxf.ContoursMajorElevations.TextSize, 0.25);
}

TEST(TerrainOptionsForm, TheShadingPageRoundsTheAmbientToEvenAndItsPadStoresTheLightAtOnceAsTheGolden)
{
    TOptionsFixture f;
    TTerrainSetShading& shading = f.PlanSettings.Terrain.Shading;
    // The slider holds whole percent: 0.125 is 12.5, a tie, which goes to the even neighbour 12
    // and not to 13.
    shading.Triangles.Lighting.Ambient = 0.125;
    // The points' list does not offer this source, so its combo box shows no selection (-1).
    shading.Points.Source = TTerrainSetShadingColorSource::csAspect;
    shading.Lines.Source = TTerrainSetShadingColorSource::csColor;
    auto scale = std::make_shared<TColorScale2>();
    TListOfReals limits;
    // Two finite boundaries, 100 and 200, between infinite ends: four values in all, which is the
    // count expected in the frame.
    for (double v : {-std::numeric_limits<double>::infinity(), 100.0, 200.0, std::numeric_limits<double>::infinity()})
        limits.Append(v);
    // Marks the limits as built-in, as is done for the colours further down. The frame clears the
    // mark on its own copy, and its insert button is enabled.
    limits.System = true;
    TListOfColors colors;
    colors.Append({0, 0.5, 0});
    colors.Append({0.5, 0.25, 0});
    colors.System = true;
    scale->SetValues(limits);
    scale->SetColors(colors);
    // The test keeps its own pointer to the scale, so that it can tell later whether the commit
    // changed this object or put another in its place.
    shading.ColorMapping.Elevation.ColorScale = scale;
    TTerrainOptionsForm form(nullptr);
    f.Bind(form);
    const bool ok = ExecuteTerrainOptions(form, {}, [&](TOptionsForm&) {
        auto* p = Page<TTerrainOptionsShadingFrame>(form, "Έδαφος.Εμφάνιση.Οριζοντιογραφία", 0);
        EXPECT_NE(p, nullptr);
        if (!p)
            return int(QDialog::Rejected);
        EXPECT_EQ(form.lbFrameDescription->text().toStdString(), "Γενικές επιλογές για τον χρωματισμό του εδάφους.");
        EXPECT_EQ(p->trAmbient->value(), 12);
        EXPECT_EQ(p->cbSourcePoints->currentIndex(), -1);
        EXPECT_EQ(p->cbSourceLines->currentIndex(), 1);
        EXPECT_EQ(p->cbSourceTriangles->currentIndex(), 2);
        EXPECT_EQ(p->cbSourceTriangles->count(), 4);
        // The scale came in as the frame's own: not built-in.
        EXPECT_EQ(p->ColorScaleElevationFrame->ListOfReals.Count(), 4);
        EXPECT_FALSE(p->ColorScaleElevationFrame->ListOfReals.System);
        EXPECT_TRUE(p->ColorScaleElevationFrame->bnInsertColor->isEnabled());
        EXPECT_TRUE(p->ColorScaleSlopeFrame->cbBoundaries->isHidden());
        form.show();
        EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(form, "terrain_options_shading"));
        // The pad's centre points the light straight down, at once.
        p->PolyraControlMouseUp(48, 48);
        const polyra::vcTVector3 d = shading.Triangles.Lighting.Direction;
        EXPECT_DOUBLE_EQ(d.X, 0);
        EXPECT_DOUBLE_EQ(d.Y, 0);
        EXPECT_DOUBLE_EQ(d.Z, -1);
        // The left edge gives X = (48 - 0) / 48 = 1 and the bottom Y = (96 - 48) / 48 = 1, with Z
        // = -0.5. The length is sqrt(1 + 1 + 0.25) = 1.5, so the stored direction is (2/3, 2/3,
        // -1/3).
        p->PolyraControlMouseUp(0, 96);
        // The equal-interval dialog of the slopes starts from 10 and 20.
        TNumericalScaleCreationForm equal;
        // The handler is called directly with a form that is never run, so only the proposed step
        // and count are examined. Slopes and elevations propose different ones.
        p->ColorScaleSlopeFrame->OnDefineValues(equal);
        EXPECT_EQ(equal.ReqIntervalStep, 10.0);
        EXPECT_EQ(equal.ReqIntervalCount, 20);
        p->ColorScaleElevationFrame->OnDefineValues(equal);
        EXPECT_EQ(equal.ReqIntervalStep, 50.0);
        EXPECT_EQ(equal.ReqIntervalCount, 10);
        form.bnCancel->click();
        return form.result();
    });
    EXPECT_FALSE(ok);
    // Read after the Cancel: the direction set on the pad stays in the settings, while the ambient
    // value, which waits for OK, is still 0.125.
    const polyra::vcTVector3 d = shading.Triangles.Lighting.Direction;
    const double n = std::sqrt(1 + 1 + 0.25);
    EXPECT_DOUBLE_EQ(d.X, 1 / n);
    EXPECT_DOUBLE_EQ(d.Y, 1 / n);
    EXPECT_DOUBLE_EQ(d.Z, -0.5 / n);
    EXPECT_EQ(shading.Triangles.Lighting.Ambient, 0.125);

    TTerrainOptionsForm again(nullptr);
    f.Bind(again);
    ExecuteTerrainOptions(again, {}, [&](TOptionsForm&) {
        auto* p = Page<TTerrainOptionsShadingFrame>(again, "Έδαφος.Εμφάνιση.Οριζοντιογραφία", 0);
        if (p)
            p->ColorScaleElevationFrame->bnInsertColor->click();
        again.bnOk->click();
        return again.result();
    });
    // The slider was not moved in this run, yet OK replaces 0.125 with 0.12, since the page can
    // only give back the whole percent it shows.
    EXPECT_EQ(shading.Triangles.Lighting.Ambient, 0.12);
    // A source the list does not offer stays; the scale is a new object.
    EXPECT_EQ(shading.Points.Source, TTerrainSetShadingColorSource::csAspect);
    ASSERT_NE(shading.ColorMapping.Elevation.ColorScale, nullptr);
    // The commit puts a new scale in place of the old one, so whoever still holds the old object
    // keeps its two colours, while the new one has the third that was inserted.
    EXPECT_NE(shading.ColorMapping.Elevation.ColorScale, scale);
    EXPECT_EQ(shading.ColorMapping.Elevation.ColorScale->Colors().Count(), 3);
    EXPECT_EQ(scale->Colors().Count(), 2);
}

TEST(TerrainOptionsForm, TheThreeDimensionalSectionsFollowTheirViewsAndACommitTurnsLabelsAndSplinesOff)
{
    TOptionsFixture f;
    TTerrain& first = *f.Set->GetTerrain(0);
    TTerrain& second = *f.Set->GetTerrain(1);
    // Two scene objects: a road object named after itself and a terrain
    // object named after its terrain, both showing the first terrain.
    TTerrainSetShading shading3d;
    // These settings are handed to the form by address. They are declared before it and so outlive
    // it.
    TTerrainSetViewSettingsTerrain roadObject, groundObject;
    TTerrainViewSettings& road3d = roadObject.InsertTerrain(&first);
    TTerrainViewSettings& ground3d = groundObject.InsertTerrain(&first);
    for (TTerrainViewSettings* s : {&road3d, &ground3d}) {
        // All three are switched on, and the factor is moved off 1, so that the values found after
        // the commit can only be the commit's doing.
        s->PointElevations = s->PointNames = s->ContourSplines = true;
        s->ContourSplineFactor = 0.3;
    }
    TTerrainOptionsForm form(nullptr);
    f.Bind(form);
    // Each entry names a tab, its terrain and the settings to edit. Both entries have the same
    // caption and terrain, so only their settings tell them apart.
    form.T3dWindow = TTerrainOptions3dView{&shading3d, {{first.Name, &first, &road3d}, {first.Name, &first, &ground3d}}};
    form.Initialize();
    form.ImportOptions();
    QTreeWidgetItem* display = form.tvOptions->topLevelItem(0)->child(2);
    // The 3D section comes between the plan and the printing sections, so it is child 1 and
    // printing moves on to child 2.
    ASSERT_EQ(display->childCount(), 3);
    EXPECT_EQ(display->child(1)->text(0).toStdString(), "3D");
    form.SetActiveSection("Έδαφος.Εμφάνιση.3D." + first.Name);
    auto* tabs = dynamic_cast<TOptionsTabFrame*>(form.SelectedFrame());
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(TabCaptions(*tabs), (std::vector<std::string>{"Γενικά", first.Name, first.Name}));
    // Two tabs of one caption: the path reaches the first.
    EXPECT_EQ(tabs->CurrentTab(), 1);
    // The path can only reach the first of the two equal captions, so the second page is taken by
    // its index: "Γενικά" is 0 and the two objects are 1 and 2.
    auto* page = dynamic_cast<TTerrainOptionsViewElements3dFrame*>(tabs->Frames.at(2));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetFrameDescription(), "Επιλογές εμφάνισης του εδάφους " + first.Name + " στους 3D χώρους εργασίας.");
    // The 3D page hides this box, and the commit below stores the labels as off even though they
    // were on before.
    EXPECT_TRUE(page->cbPointElevations->isHidden());
    page->cbLines->click();
    EXPECT_FALSE(page->cbBreaklines->isEnabled());
    // Commits directly, without an OK button. Both 3D pages are written, also the first one, on
    // which nothing was clicked.
    form.ExportOptions();
    for (const TTerrainViewSettings* s : {&road3d, &ground3d}) {
        EXPECT_FALSE(s->PointElevations);
        EXPECT_FALSE(s->PointNames);
        EXPECT_FALSE(s->ContourSplines);
        EXPECT_EQ(s->ContourSplineFactor, 1.0);
    }
    // Each page writes to its own object: lines were switched off on the second page only, so the
    // first object keeps them although both show the same terrain.
    EXPECT_FALSE(ground3d.Lines);
    EXPECT_TRUE(road3d.Lines);
    // Two objects show the first terrain, but the list holds it once.
    EXPECT_EQ(form.T3dTerrains(), (std::vector<TTerrain*>{&first}));
    form.Finalize();

    TTerrainOptionsForm docked(nullptr);
    // No plan settings this time, so the display section has two children: the docked 3D view
    // comes first, then printing.
    f.Bind(docked, false);
    TTerrainSetViewSettingsTerrain secondObject;
    // The docked view uses a member of its own, and its section has a different caption from that
    // of the 3D window above. The entry points into secondObject, which has to live as long as the
    // form uses it.
    docked.T3dDockView = TTerrainOptions3dView{&shading3d, {{second.Name, &second, &secondObject.InsertTerrain(&second)}}};
    docked.Initialize();
    QTreeWidgetItem* shown = docked.tvOptions->topLevelItem(0)->child(2);
    ASSERT_EQ(shown->childCount(), 2);
    EXPECT_EQ(shown->child(0)->text(0).toStdString(), "Παράθυρο 3D");
    docked.Finalize();
}

}  // namespace
}  // namespace vialtro
