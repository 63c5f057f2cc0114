// The plan print preferences and the road print preferences dialogs on the
// sample: what they show, what reaches the project and the roads, and the
// plan window's print menu that opens them.
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "plan/ui/print_prefs_form.h"
#include "plan/ui/print_road_prefs_form.h"

#include "core/message_box.h"
#include "document/prefs.h"
#include "graphics/drawing.h"
#include "graphics/line_type.h"
#include "road/road_print_options.h"
#include "ui/controls/drawing_tables.h"
#include "ui/controls/vialtro_selectors.h"
#include "ui/tests/widget_fit.h"
#include "ui/tests/widget_golden.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace vialtro;

namespace {

// Fixture for both dialogs. Part of what it prepares belongs to the whole program and not to the
// sample project: the colour, line width and line type tables and the general print options. The
// tear-down therefore has to undo the set-up, or later tests in the same process would see the
// changes.
class PrintPrefs : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the loop at the end walks the sample's roads.
        TOrizSampleTest::SetUp();
        // The program's start-up tables and defaults; the sample's roads
        // take the defaults.
        InitDrawingColors();
        InitLineWidths();
        // Line types are created only into an empty table, and the flag records that this fixture
        // made them. The tear-down frees them only then, so a table that was already filled
        // outlives the test.
        if (LineTypeCount() == 0) {
            CreateLineTypes();
            OwnLineTypes = true;
        }
        // The defaults have to be filled before the loop, which copies them into each road.
        InitHorizontalLineDefaults();
        for (int i = 0; i < Horiz().Count(); ++i)
            Horiz().Road(i)->CopyFromGeneralPrintOptions();
    }
    void TearDown() override
    {
        if (OwnLineTypes)
            FreeLineTypes();
        ClearLineWidths();
        // The saved copy comes from a member initializer. It runs when the fixture object is
        // constructed, before SetUp, so it holds the values from before
        // InitHorizontalLineDefaults.
        GeneralPrintOptions() = SavedPrintDefaults;
        TOrizSampleTest::TearDown();
    }
    bool OwnLineTypes = false;
    // The program-wide print defaults that the set-up fills, put back after.
    TRoadPrintOptions SavedPrintDefaults = GeneralPrintOptions();
    TPrefs& Prefs() { return *Project->Prefs; }
    // The cast is to a reference, so a plan drawing of another type throws std::bad_cast instead
    // of yielding a null pointer.
    TDrawing& Drawing() { return dynamic_cast<TDrawing&>(*Project->PlanDrawing); }
};

// Walks the grid kind through none, lines and crosses on one open form. The controls have to
// follow each change at once, without OK and without loading the project again.
TEST_F(PrintPrefs, TheGridKindEnablesOnlyItsOwnControls)
{
    TPrintPrefsForm f;
    f.SetDataToForm(Project.get());
    f.radGridNone->setChecked(true);
    // The element type is spelled out because the controls are of different widget classes, and a
    // plain braced list could not deduce a common pointer type.
    for (QWidget* w : std::initializer_list<QWidget*>{f.edGridStep, f.lblStepBy, f.lblStepM, f.edCrossLen,
                                                      f.radCrossWorld, f.radCrossPage, f.chkCrossLabel,
                                                      f.edCrossFontSize, f.chkRulers, f.edRulerFontSize})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // Both boxes are disabled at this point. setChecked still changes a disabled box, while click
    // would do nothing. The kinds chosen next must take these states into account: rulers on
    // enables the ruler font size, labels off keeps the cross font size disabled.
    f.chkRulers->setChecked(true);
    f.chkCrossLabel->setChecked(false);
    f.radGridLines->setChecked(true);
    EXPECT_TRUE(f.edGridStep->isEnabled());
    EXPECT_TRUE(f.edRulerFontSize->isEnabled());
    EXPECT_FALSE(f.edCrossLen->isEnabled());
    EXPECT_FALSE(f.chkCrossLabel->isEnabled());
    f.radGridCrosses->setChecked(true);
    EXPECT_TRUE(f.edCrossLen->isEnabled());
    EXPECT_TRUE(f.chkCrossLabel->isEnabled());
    EXPECT_FALSE(f.edCrossFontSize->isEnabled()) << "the cross labels are off";
    // The cross font size depends on two things, the crosses kind and the label box. Only now do
    // both hold.
    f.chkCrossLabel->setChecked(true);
    EXPECT_TRUE(f.edCrossFontSize->isEnabled());
    f.chkRulers->setChecked(false);
    EXPECT_FALSE(f.edRulerFontSize->isEnabled());
}

TEST_F(PrintPrefs, OkStoresEveryValueClampsDecimalsAndRemeasuresTheVertexTables)
{
    // Set to true beforehand, so that finding false after OK proves the dialog cleared the flag on
    // every road.
    for (int i = 0; i < Horiz().Count(); ++i)
        Horiz().Road(i)->PinakakiMetricsReady = true;
    // Out of range on purpose and not edited in the form below. It must still come back as 5, so
    // OK also limits a value that was merely loaded. The typed decimals show both ends: a length
    // accuracy of 0 becomes 1, an angle accuracy of 9 becomes 5.
    Prefs().PrnGroundAcc = 7;
    Prefs().SetPrintScaleX(1000);
    Prefs().PlGrid.CrossLen = 1;
    Prefs().PrnRoadDxfStep = 0.2;
    Prefs().PlGrid.CrossFontSize = 0.16;
    Drawing().PrintOptions.Print = true;
    {
        TPrintPrefsForm f;
        f.SetDataToForm(Project.get());
        EXPECT_EQ(f.windowTitle().toStdString(), "Προδιαγραφές Εκτύπωσης Οριζοντιογραφίας");
        EXPECT_EQ(f.edScaleX->text().toStdString(), "1000");
        EXPECT_EQ(f.edDxfStep->text().toStdString(), "0.200");
        EXPECT_EQ(f.edCrossFontSize->text().toStdString(), "0.16");
        f.radGridCrosses->setChecked(true);
        f.edGridStep->setText("50.25");
        f.edCrossLen->setText("abc");  // keeps the former size
        f.radCrossWorld->setChecked(true);
        f.chkCrossLabel->setChecked(true);
        f.edScaleX->setText("500");
        // The fraction is stored in full as 250.4, although the form shows the scale as 250 when
        // it is opened again.
        f.edScaleY->setText("250.4");
        f.radPagesContinuous->setChecked(true);
        f.chkDrawing->setChecked(false);
        f.edLengthAcc->setText("0");
        f.edAngleAcc->setText("9");
        f.edOverlayLayer->setText("TITLE");
        f.radGrads->setChecked(true);
        f.chk3DAxis->setChecked(true);
        // Unlike the cross size, this field does not keep its former value when the text is no
        // number: the 0.2 set above becomes 0.
        f.edDxfStep->setText("x");
        f.findChild<QPushButton*>("OKButton")->click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    const GridInfoRec& g = Prefs().PlGrid;
    // The radio buttons are stored as numbers: crosses give grid type 2, world units give cross
    // unit 1 and continuous pages give page type 1.
    EXPECT_EQ(g.GridType, 2);
    EXPECT_EQ(g.GridStep, 50.25);
    EXPECT_EQ(g.CrossLen, 1) << "a size that is no number keeps its value";
    EXPECT_EQ(g.CrossUnit, 1);
    EXPECT_TRUE(g.CrossLabel);
    EXPECT_EQ(Prefs().PrintScaleX(), 500);
    EXPECT_EQ(Prefs().PrintScaleY(), 250.4);
    EXPECT_EQ(Prefs().PageType(), 1);
    EXPECT_FALSE(Drawing().PrintOptions.Print);
    EXPECT_EQ(Prefs().PrnRoadLengthAcc, 1);
    EXPECT_EQ(Prefs().PrnRoadAngleAcc, 5);
    EXPECT_EQ(Prefs().PrnGroundAcc, 5);
    EXPECT_EQ(Prefs().PrnOverlayLayer, "TITLE");
    EXPECT_FALSE(Prefs().PrnDegAngleUnits);
    EXPECT_TRUE(Prefs().PrnRoad3DAxis);
    EXPECT_EQ(Prefs().PrnRoadDxfStep, 0);
    for (int i = 0; i < Horiz().Count(); ++i)
        EXPECT_FALSE(Horiz().Road(i)->PinakakiMetricsReady);
    // Shown again: the scale without decimals, the step as it was typed.
    TPrintPrefsForm f;
    f.SetDataToForm(Project.get());
    EXPECT_EQ(f.edScaleX->text().toStdString(), "500");
    EXPECT_EQ(f.edScaleY->text().toStdString(), "250");
    EXPECT_EQ(f.edGridStep->text().toStdString(), "50.25");
    EXPECT_TRUE(f.radGridCrosses->isChecked());
    EXPECT_TRUE(f.radPagesContinuous->isChecked());
}

TEST_F(PrintPrefs, AScaleThatIsNoNumberStoresNothingAndKeepsTheDialogOpen)
{
    std::vector<std::string> errors;
    // The handler collects the text and answers OK at once, so no real message box waits for a
    // user. It refers to the local list by reference, so the former handler has to be back before
    // the test returns.
    const TMessageBoxHandler old = SetMessageBoxHandler([&](const TMessageRequest& r) {
        errors.push_back(r.Text);
        return int(mrOk);
    });
    const GridInfoRec grid = Prefs().PlGrid;
    const double scaleX = Prefs().PrintScaleX();
    TPrintPrefsForm f;
    f.SetDataToForm(Project.get());
    f.radGridCrosses->setChecked(true);
    f.edGridStep->setText("20");
    // X is a valid number and only Y is wrong. That X stays unchanged shows that both scales are
    // read before either one is stored.
    f.edScaleX->setText("750");
    // A decimal comma is not accepted; the fraction needs a point.
    f.edScaleY->setText("1,5");
    f.findChild<QPushButton*>("OKButton")->click();
    EXPECT_NE(f.result(), QDialog::Accepted);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "'1,5' is not a valid floating point value");
    EXPECT_EQ(Prefs().PlGrid.GridType, grid.GridType) << "nothing is stored before the scales are known to be numbers";
    EXPECT_EQ(Prefs().PlGrid.GridStep, grid.GridStep);
    EXPECT_EQ(Prefs().PrintScaleX(), scaleX);
    SetMessageBoxHandler(old);
}

TEST_F(PrintPrefs, ThePrintMenuOpensBothDialogsAndTheRoadsOneOnlyWithRoads)
{
    std::vector<std::string> shown;
    // Takes the place of the modal run: it notes the title, compares the picture and answers
    // Rejected, so trigger returns without waiting. The picture is chosen by how many dialogs have
    // been shown so far, so the plan action has to be triggered before the roads action.
    Form->ExecDialog = [&](QDialog& d) {
        shown.push_back(d.windowTitle().toStdString());
        // Brings the dialog to its preferred size before the comparison, since it is never shown
        // by a modal run here.
        d.adjustSize();
        if (shown.size() == 1)
            EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(d, "print_prefs_form"));
        else if (shown.size() == 2) {
            EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(d, "print_road_prefs_form"));
        }
        return int(QDialog::Rejected);
    };
    QAction* plan = Form->findChild<QAction*>("mi_PrintPrefs");
    QAction* roads = Form->findChild<QAction*>("mi_RoadPrintPrefs");
    ASSERT_NE(plan, nullptr);
    ASSERT_NE(roads, nullptr);
    EXPECT_EQ(plan->text().toStdString(), "Προδιαγραφές Εκτύπωσης");
    EXPECT_EQ(roads->text().toStdString(), "Προδιαγραφές Εκτύπωσης Δρόμων");
    plan->trigger();
    roads->trigger();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Προδιαγραφές Εκτύπωσης Οριζοντιογραφίας");
    EXPECT_EQ(shown[1], "Προδιαγραφές εκτύπωσης στοιχείων δρόμου");
    // A plan without roads: no dialog, the user reads that there is no road.
    std::vector<std::string> said;
    TMessageBoxHandler before = SetMessageBoxHandler([&said](const TMessageRequest& r) {
        said.push_back(r.Text);
        return static_cast<int>(mrOk);
    });
    TProject empty;
    TProject* own = Form->Project;
    // The window points at a local project for a single trigger. Its own project has to be put
    // back before the local one is destroyed, or the window would keep a dangling pointer.
    Form->Project = &empty;
    roads->trigger();
    Form->Project = own;
    SetMessageBoxHandler(before);
    // Still two, so the third trigger opened no dialog.
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(said, std::vector<std::string>{"Δεν βρέθηκαν δρόμοι στο έργο."});
}

// Adds quick access to the first three roads on top of the same set-up. The pointers refer to the
// project's own roads, so a check through them sees what the dialog really wrote.
class RoadPrintPrefs : public PrintPrefs {
protected:
    void SetUp() override
    {
        PrintPrefs::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test meets a null entry
        // in Road.
        ASSERT_GE(Horiz().Count(), 3);
        for (int i = 0; i < 3; ++i)
            Road[i] = Horiz().Road(i);
    }
    TRoad* Road[3] = {};
};

// Leaving a row is what stores the controls into its road; Esc only drops the edits of the row
// still shown. Road 1 is edited and left, so it keeps its values. Road 2 is edited and still
// current at Esc, so it keeps its old colour.
TEST_F(RoadPrintPrefs, EditsStoredIntoARoadWhenLeavingItSurviveEscButTheShownRoadsDoNot)
{
    const int before = Road[2]->PrintOptions.LineOptions[0].Color;
    TPrintRoadPrefsForm f;
    f.InitForm(Project.get());
    ASSERT_EQ(f.RoadList->count(), Horiz().Count());
    EXPECT_EQ(f.RoadList->item(1)->text().toStdString(), Road[1]->Name());
    // Road B: a new line colour and a new size, then road C.
    f.RoadList->setCurrentRow(1);
    f.LineOption[0].Color->SelectColorDescriptor(0x00FF00);
    f.LetterOption[2].Size->setText("0.35");
    f.edMaxRadLength->setText("INF");
    // This row change does the storing. The checks that follow read road 1 while the dialog is
    // still open and OK has not been pressed.
    f.RoadList->setCurrentRow(2);
    EXPECT_EQ(Road[1]->PrintOptions.LineOptions[0].Color, 0x00FF00);
    EXPECT_EQ(Road[1]->PrintOptions.LetterOptions[2].Size, 0.35);
    EXPECT_EQ(Road[1]->PrintOptions.MaxRadLength, 0) << "a distance that is no number stores 0";
    // Road C changed, then Esc.
    f.LineOption[0].Color->SelectColorDescriptor(0x0000FF);
    f.show();
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(Road[1]->PrintOptions.LineOptions[0].Color, 0x00FF00);
    EXPECT_EQ(Road[2]->PrintOptions.LineOptions[0].Color, before);
}

// "Speed-change lan…", "Contin", "0.1 m": the line options' names and
// pickers had fixed widths their texts did not fit. Every page shows its
// texts whole.
TEST_F(RoadPrintPrefs, EveryPageShowsItsNamesAndPickersWhole)
{
    TPrintRoadPrefsForm f;
    f.InitForm(Project.get());
    f.show();
    for (int page = 0; page < f.Pages->count(); ++page) {
        f.Pages->setCurrentIndex(page);
        // Lets the pending layout work of the newly shown page finish before its widgets are
        // measured.
        QApplication::processEvents();
        EXPECT_EQ(vialtro::testing::FitFindings(f, QRect(0, 0, 4000, 4000)), std::vector<std::string>{})
            << f.Pages->tabText(page).toStdString();
    }
}

TEST_F(RoadPrintPrefs, SelectAllIsGreyedForSomeAndAClickChecksThenClearsEveryRoad)
{
    TPrintRoadPrefsForm f;
    // With road 0 on and road 1 off the list is mixed, whatever the remaining roads hold, so the
    // box starts partly checked.
    for (TRoad* r : Road)
        r->PrintOptions.Print = true;
    Road[1]->PrintOptions.Print = false;
    f.InitForm(Project.get());
    EXPECT_EQ(f.chkAll->checkState(), Qt::PartiallyChecked);
    // From the partly checked state a click goes to checked, not to cleared. Both clicks write to
    // the roads directly, without OK.
    f.chkAll->click();
    EXPECT_EQ(f.chkAll->checkState(), Qt::Checked);
    for (int i = 0; i < Horiz().Count(); ++i)
        EXPECT_TRUE(Horiz().Road(i)->PrintOptions.Print);
    f.chkAll->click();
    EXPECT_EQ(f.chkAll->checkState(), Qt::Unchecked);
    for (int i = 0; i < Horiz().Count(); ++i)
        EXPECT_FALSE(Horiz().Road(i)->PrintOptions.Print);
    // One road ticked in the list: its Print at once, the box greyed.
    f.RoadList->item(0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(Road[0]->PrintOptions.Print);
    EXPECT_EQ(f.chkAll->checkState(), Qt::PartiallyChecked);
}

TEST_F(RoadPrintPrefs, VertexTableCellsEditWhereTheyHaveSymbolsAndEscPutsTheTextBack)
{
    TPrintRoadPrefsForm f;
    // The form opens on road 0, so this is the road whose flag the later group change has to
    // clear.
    Road[0]->PinakakiMetricsReady = true;
    f.InitForm(Project.get());
    f.show();
    f.Pages->setCurrentIndex(2);
    ASSERT_EQ(f.VertexTable->topLevelItemCount(), 16);
    EXPECT_EQ(f.VertexTable->headerItem()->text(1).toStdString(), "Συμμετρική");
    EXPECT_EQ(f.VertexTable->topLevelItem(9)->text(0).toStdString(), "Απόσταση ΩΩ'");
    EXPECT_TRUE(f.VertexTable->topLevelItem(9)->text(2).isEmpty());
    EXPECT_EQ(f.VertexTable->topLevelItem(10)->text(0).toStdString(), "Μήκος κλωθοειδούς");
    EXPECT_EQ(f.VertexTable->topLevelItem(10)->text(2).toStdString(), "L1");
    EXPECT_EQ(f.VertexTable->topLevelItem(15)->text(3).toStdString(), "ΔΩ'");
    // "Απόσταση ΩΩ'" in "Συμμετρική" only; the rows from "Μήκος κλωθοειδούς"
    // in all three.
    EXPECT_FALSE(f.BeginCellEdit(9, 2));
    EXPECT_FALSE(f.BeginCellEdit(9, 3));
    for (int column : {1, 2, 3}) {
        // BeginCellEdit reports whether the cell can be edited. Each edit is ended unchanged
        // before the next begins.
        ASSERT_TRUE(f.BeginCellEdit(15, column));
        f.EndCellEdit();
    }
    // A press starts the edit once the event loop runs; Esc puts back.
    ASSERT_TRUE(f.BeginCellEdit(9, 1));
    ASSERT_TRUE(f.Editor->isVisible());
    // The typed letters reach only the editor; the cell takes its text on Return.
    QTest::keyClicks(f.Editor->Numberedit, "XX");
    QTest::keyClick(f.Editor->Numberedit, Qt::Key_Escape);
    EXPECT_FALSE(f.Editor->isVisible());
    EXPECT_EQ(f.VertexTable->topLevelItem(9)->text(1).toStdString(), "ΩΩ'");
    EXPECT_EQ(f.result(), 0) << "Esc in the editor is the editor's";
    const QRect cell = f.VertexTable->visualItemRect(f.VertexTable->topLevelItem(12));
    // A point four pixels inside the left edge of column 3, at the middle height of row 12. Both
    // are viewport coordinates, and the press is sent to the viewport because that is where an
    // item view receives its mouse events.
    const int x = f.VertexTable->columnViewportPosition(3) + 4;
    QTest::mousePress(f.VertexTable->viewport(), Qt::LeftButton, {}, QPoint(x, cell.center().y()));
    vialtro::testing::Pump();
    ASSERT_TRUE(f.Editor->isVisible());
    EXPECT_EQ(f.FColumn, 3);
    f.Editor->Numberedit->setText("e2x");
    QTest::keyClick(f.Editor->Numberedit, Qt::Key_Return);
    EXPECT_EQ(f.VertexTable->topLevelItem(12)->text(3).toStdString(), "e2x");
    f.VertexTable->topLevelItem(0)->setCheckState(0, Qt::Checked);
    // Another group stores the list into the road first.
    f.GroupTabs->setCurrentIndex(1);
    EXPECT_EQ(Road[0]->PrintOptions.Symbols[0].lblOut[2], "e2x");
    EXPECT_TRUE(Road[0]->PrintOptions.Symbols[0].lblCheck[0]);
    EXPECT_FALSE(Road[0]->PinakakiMetricsReady);
    EXPECT_EQ(f.VertexTable->topLevelItemCount(), 14);
    EXPECT_EQ(f.VertexTable->headerItem()->text(1).toStdString(), "Κοινά / Ωοειδής");
}

TEST_F(RoadPrintPrefs, AFontKeepsOnlyBoldAndItalicAndIsStoredAtOnce)
{
    TPrintRoadPrefsForm f;
    f.InitForm(Project.get());
    // Stands in for the font dialog. Returning true means a font was chosen, here one with all
    // four style attributes set.
    f.PickFont = [](QFont& font) {
        font = QFont("DejaVu Serif");
        font.setBold(true);
        font.setItalic(true);
        font.setUnderline(true);
        font.setStrikeOut(true);
        return true;
    };
    f.LetterOption[1].FontButton->click();
    // A reference into the road itself, so the checks see the stored values although neither OK
    // nor a row change has happened.
    const TLettersPrintOption& l = Road[0]->PrintOptions.LetterOptions[1];
    EXPECT_EQ(l.FontName, "DejaVu Serif");
    EXPECT_EQ(l.FontStyle, PrintFontBold | PrintFontItalics);
    EXPECT_EQ(f.LetterOption[1].FontName->text().toStdString(), "DejaVu Serif");
    EXPECT_FALSE(f.LetterOption[1].FontName->font().underline());
    EXPECT_TRUE(f.LetterOption[1].FontName->font().italic());
}

TEST_F(RoadPrintPrefs, CopiedToTheDefaultsAndResetOnAnotherRoadGivesItTheFirstRoadsOptions)
{
    vialtro::testing::TempFolder settings;
    const TPath oldSettings = SettingsFolder;
    // Copying to the defaults writes a settings file, so the folder is redirected to a temporary
    // one and the user's own settings stay untouched.
    SettingsFolder = settings.Path;
    const TRoadPrintOptions oldDefaults = GeneralPrintOptions();
    {
        TPrintRoadPrefsForm f;
        f.InitForm(Project.get());
        f.LineOption[3].Layer->setText("MY_LAYER");
        f.chkBlockTables->setChecked(false);
        // Button id 2 stands for a suffix that is added, but not in front: AddLayerSuffix true and
        // LayerSuffixInFront false.
        f.radLayerSuffix->button(2)->setChecked(true);
        // The edits above are still only in the controls of road 0, yet they must reach the
        // defaults, so the button has to take in the shown state first.
        f.btnCopyToDefaults->click();
        EXPECT_TRUE(std::filesystem::exists(settings.Path / "VialtroPrn.ini"));
        EXPECT_EQ(GeneralPrintOptions().LineOptions[3].Layer, "MY_LAYER");
        f.RoadList->setCurrentRow(1);
        Road[1]->PinakakiMetricsReady = true;
        // Acts on the current row, road 1, which was never edited itself. Its new values can only
        // have come through the defaults.
        f.btnDefaults->click();
        EXPECT_FALSE(Road[1]->PinakakiMetricsReady);
        EXPECT_EQ(Road[1]->PrintOptions.LineOptions[3].Layer, "MY_LAYER");
        EXPECT_FALSE(Road[1]->PrintOptions.BlockTables);
        EXPECT_TRUE(Road[1]->PrintOptions.AddLayerSuffix);
        EXPECT_FALSE(Road[1]->PrintOptions.LayerSuffixInFront);
        EXPECT_EQ(f.LineOption[3].Layer->text().toStdString(), "MY_LAYER") << "shown again";
    }
    // The file holds the new defaults.
    TRoadPrintOptions read = oldDefaults;
    // The object starts from the old defaults, not the current ones, so the new layer name has to
    // come from the file.
    read.Load();
    EXPECT_EQ(read.LineOptions[3].Layer, "MY_LAYER");
    GeneralPrintOptions() = oldDefaults;
    SettingsFolder = oldSettings;
}

}  // namespace
