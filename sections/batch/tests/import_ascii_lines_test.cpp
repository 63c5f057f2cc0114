// The options dialog of the section-lines text import and the import run
// from the section window's command.
#include "sections/batch/import_ascii_lines_form.h"
#include "sections/ui/dia_form.h"
#include "sections/view/grx_dia.h"
#include "ui/docking/dock_common.h"
#include "ui/icons/image_manager.h"

#include "sections/batch/batch_commands.h"

#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/section_index.h"
#include "sections/works_catalogue.h"
#include "sec_window_fixture.h"
#include "ui/controls/import_ascii_form.h"
#include "ui/tests/widget_golden.h"
#include "sections/xyz_line.h"
#include "ui/workwindow/section_commands.h"
#include "updates/ui/d_maz_sxedia_props_dlg.h"

#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace vialtro {
namespace {

// Drives the options form of the text import directly, then the import functions that open it,
// with callbacks in place of the modal dialogs. The form tests set the widgets, call OkClick and
// read the outcome from UpdRec and the dialog result. The import tests write a short text, hand
// over a TImportLinesAsk whose callbacks play the user, and then check the set's index and curves.
// The zoom test adds a real section window and compares its view before and after
// AfterSectionLinesImport. Texts written on the way are removed in TearDown.
class SectionLinesImport : public testing::SectionWindowTest {
protected:
    // The first work of the box whose family is (or, with Not, is not) in
    // the list; -1 when none.
    static int WorkOfFamily(const QComboBox* combo, const TSecProjectModel& set, std::initializer_list<int32_t> fams,
                            bool Not)
    {
        // Entries without a work behind them are skipped. With the list {6, 8, 12} and Not true, a
        // work of family 4 gives in = false, which differs from Not, so its index is returned; a
        // work of family 8 gives in = true and is passed over.
        for (int i = 0; i < combo->count(); ++i) {
            const auto* w = static_cast<const TErgasiaItem*>(combo->itemData(i).value<void*>());
            if (!w)
                continue;
            const int32_t f = set.Ergasies->Ergasia(w->eCode()).fCode();
            const bool in = std::find(fams.begin(), fams.end(), f) != fams.end();
            if (in != Not)
                return i;
        }
        return -1;
    }
    std::string WriteFile(const std::string& text)
    {
        // The name depends only on the process and the fixture object, so a second call in the
        // same test overwrites the first text. Import a text before writing the next one.
        const auto path = std::filesystem::temp_directory_path() /
                          ("vialtro_lines_" + std::to_string(::getpid()) + "_" +
                           std::to_string(reinterpret_cast<uintptr_t>(this)) + ".acs");
        // Binary mode keeps the line ends as written, and the temporary stream closes at the end
        // of this statement, so the text is on disk before the path is handed out.
        std::ofstream(path, std::ios::binary) << text;
        Files.push_back(path);
        return path.string();
    }
    void TearDown() override
    {
        // The same path may be listed twice; removing a file that is already gone returns false
        // and does not throw.
        for (const auto& f : Files)
            std::filesystem::remove(f);
        SectionWindowTest::TearDown();
    }
    std::vector<std::filesystem::path> Files;
};

TEST_F(SectionLinesImport, OnShowNothingIsShiftedAndEveryShiftControlIsDisabled)
{
    TSecProjectModel& set = SetWithSections(2);
    // Added before the form is built, so that both diagram boxes can list it; the index of -1
    // below shows that being listed does not make it chosen.
    set.Diagrammata()->NewDiagramma(101, "Α διάγραμμα");
    TD_ImportAsciiForm form(&set, "/tmp/lines.acs");
    EXPECT_EQ(form.lbFile->text(), "/tmp/lines.acs");
    EXPECT_EQ(form.UpdRec.DrawingeCode, 16);
    EXPECT_FALSE(form.chkShift->isChecked());
    for (auto* g : {&form.Hor, &form.Ver}) {
        EXPECT_TRUE(g->rbNone->isChecked());
        EXPECT_FALSE(g->Box->isEnabled());
        EXPECT_EQ(g->edValue->text(), "0");
        EXPECT_EQ(g->cbDiag->currentIndex(), -1);
        EXPECT_GE(g->cbDiag->findText(QString::fromStdString("Α διάγραμμα")), 0);
    }
    EXPECT_FALSE(form.dxon || form.dyon || form.dxdiagon || form.dydiagon);
}

TEST_F(SectionLinesImport, RadioButtonsSetTheGroupFlagsAndEnableOnlyTheirControls)
{
    TSecProjectModel& set = SetWithSections(1);
    TD_ImportAsciiForm form(&set, "f.acs");
    form.chkShift->setChecked(true);
    EXPECT_TRUE(form.Hor.Box->isEnabled());
    // Ticking the shift enables the group box, but its value field stays off while the "none"
    // option is the one chosen.
    EXPECT_FALSE(form.Hor.edValue->isEnabled());
    form.Hor.rbConst->click();
    EXPECT_TRUE(form.dxon);
    EXPECT_FALSE(form.dxdiagon);
    EXPECT_TRUE(form.Hor.edValue->isEnabled());
    EXPECT_FALSE(form.Hor.cbDiag->isEnabled());
    EXPECT_FALSE(form.Hor.chkReverse->isEnabled());
    form.Ver.rbDiag->click();
    // A diagram shift raises both flags, since it also takes a typed value; a constant shift
    // raises only the first, as the horizontal group shows above.
    EXPECT_TRUE(form.dyon && form.dydiagon);
    EXPECT_TRUE(form.Ver.edValue->isEnabled() && form.Ver.cbDiag->isEnabled() && form.Ver.chkReverse->isEnabled());
    form.Ver.rbNone->click();
    EXPECT_FALSE(form.dyon || form.dydiagon);
    EXPECT_FALSE(form.Ver.edValue->isEnabled() || form.Ver.cbDiag->isEnabled());
    // Switching the shift off disables the groups but keeps the choices.
    form.chkShift->setChecked(false);
    EXPECT_FALSE(form.Hor.edValue->isEnabled());
    EXPECT_TRUE(form.dxon);
}

TEST_F(SectionLinesImport, OkHandsOnlyTheChosenShiftsWithTheDiagramAndItsReversedSign)
{
    TSecProjectModel& set = SetWithSections(1);
    // Kept by reference because the dialog must hand back this very diagram of the set, which is
    // compared by address below.
    TDiagramma& diag = set.Diagrammata()->NewDiagramma(101, "Μετατόπιση");
    TD_ImportAsciiForm form(&set, "f.acs");
    // A work outside families 6, 8 and 12 is taken because OkClick asks for line properties on a
    // layer work, and this test supplies no RunPropsDialog.
    const int plain = WorkOfFamily(form.cbWork, set, {6, 8, 12}, true);
    ASSERT_GE(plain, 0);
    form.cbWork->setCurrentIndex(plain);
    form.chkShift->setChecked(true);
    form.Hor.rbDiag->click();
    form.Hor.edValue->setText("-2.5");
    // In Qt setText does not emit textEdited, so the signal a typing user would cause is sent by
    // hand.
    emit form.Hor.edValue->textEdited(form.Hor.edValue->text());
    form.Hor.cbDiag->setCurrentIndex(form.Hor.cbDiag->findText(QString::fromStdString("Μετατόπιση")));
    form.Hor.chkReverse->setChecked(true);
    // A typed vertical value without its option chosen is not handed on.
    form.Ver.edValue->setText("7");
    emit form.Ver.edValue->textEdited(form.Ver.edValue->text());
    form.OkClick();
    EXPECT_TRUE(form.UpdRec.OK);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.UpdRec.iMode, imUpdate);
    EXPECT_DOUBLE_EQ(form.UpdRec.dop.Dx, -2.5);
    EXPECT_EQ(form.UpdRec.dop.DxDiag, &diag);
    // The reversed sign travels separately as -1 and belongs to the diagram; the typed -2.5 above
    // keeps its own sign.
    EXPECT_EQ(form.UpdRec.dop.DxMode, -1);
    EXPECT_DOUBLE_EQ(form.UpdRec.dop.Dy, 0);
    EXPECT_EQ(form.UpdRec.dop.DyDiag, nullptr);
    EXPECT_EQ(form.UpdRec.dop.DyMode, 0);

    // With the shift unchecked every choice is dropped.
    form.chkShift->setChecked(false);
    // The second OK on the same form has to rebuild the record: the diagram option and -2.5 are
    // still in the widgets, yet nothing of them may remain in it.
    form.OkClick();
    EXPECT_DOUBLE_EQ(form.UpdRec.dop.Dx, 0);
    EXPECT_EQ(form.UpdRec.dop.DxDiag, nullptr);
    EXPECT_EQ(form.UpdRec.dop.DxMode, 0);
}

TEST_F(SectionLinesImport, CancelledLinePropertiesRefuseTheImportOfALayerLine)
{
    TSecProjectModel& set = SetWithSections(1);
    TD_ImportAsciiForm form(&set, "f.acs");
    const int layer = WorkOfFamily(form.cbWork, set, {6, 8, 12}, false);
    ASSERT_GE(layer, 0);
    form.cbWork->setCurrentIndex(layer);
    int asked = 0;
    // Returning false plays a user who cancels the properties; the counter proves that the
    // question was really asked.
    form.RunPropsDialog = [&](TD_MazSxediaPropsDlg&) {
        ++asked;
        return false;
    };
    form.OkClick();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(form.UpdRec.OK);
    // A new QDialog already has the result Rejected, so this checks that OkClick did not accept
    // the form.
    EXPECT_EQ(form.result(), QDialog::Rejected);
    form.RunPropsDialog = [&](TD_MazSxediaPropsDlg&) { return true; };
    // A refusal is not final: the same form goes through once the properties are confirmed.
    form.OkClick();
    EXPECT_TRUE(form.UpdRec.OK);
}

// The sections an import made are shown whole: the window's view zooms to
// them; an update of existing sections leaves the view where it was.
TEST_F(SectionLinesImport, TheWindowZoomsToTheSectionsAnImportMadeButNotAfterAnUpdate)
{
    // The section view, the icons and the docking data are set up before the window is made. At
    // the end the window is destroyed first and the icons and docking data are released after it,
    // so it never outlives what it was built on.
    RegisterSectionView(ProjectModelRegistry());
    testing::TempFolder icons;
    RegisterProgramIcons(icons.Path);
    InitializeDockCommon(96);
    TSecProjectModel& set = NewSet();
    set.EnsurePlaceholder(false);
    std::unique_ptr<TDiaForm> window(NewDiaForm(Project, 1, false, nullptr, nullptr, nullptr));
    ASSERT_NE(window, nullptr);
    window->resize(900, 500);
    window->show();
    QApplication::processEvents();
    TGrxDia& g = *window->DiaGrx();
    const auto farAway = [&] {
        // Forces a scale at which the section does not fit in the view, so that a later fit can
        // only come from a zoom; the check before the first AfterSectionLinesImport call confirms
        // it.
        g.ViewScaleX = g.ViewScaleY = 500;
        g.ChangeWorld();
    };
    const auto holdsTheSection = [&] {
        // Compares the drawing's extents with the visible limits. ReCalcLimits comes before the
        // comparison so that minX to maxY match the current scale, and 1e-6 lets an edge lying on
        // the border count as inside.
        double l, r, b, t;
        g.GetExtents(l, r, b, t);
        g.ReCalcLimits();
        return l <= g.minX + 1e-6 && r >= g.maxX - 1e-6 && b <= g.minY + 1e-6 && t >= g.maxY - 1e-6;
    };
    const std::string file = WriteFile("*\nA 10\n-50 100\n50 121\n*\nB 30\n-50 102\n50 123\n*\n");
    farAway();
    // Starts at the opposite of the expected mode, so the check below fails unless the import
    // writes the mode it used.
    ImportMode used = imUpdate;
    ASSERT_TRUE(ImportSectionLinesFromFile(nullptr, set, file, {}, &used));
    EXPECT_EQ(used, imCreate);
    // Makes the first imported section the current one; the id has to be set before ReloadDiatomh
    // for that section to be the one loaded.
    set.DiatomhId = set.SecIndex[0]->Diatomh->id();
    set.ReloadDiatomh();
    farAway();
    ASSERT_FALSE(holdsTheSection());
    AfterSectionLinesImport(*window, used);
    EXPECT_TRUE(holdsTheSection());

    farAway();
    // Taken after the view is moved away again, so an unwanted zoom on an update would show as a
    // changed scale.
    const double scale = g.ViewScaleX;
    AfterSectionLinesImport(*window, imUpdate);
    EXPECT_DOUBLE_EQ(g.ViewScaleX, scale);
    window.reset();
    FinalizeDockCommon();
    FreeProgramIcons();
}

TEST_F(SectionLinesImport, AFreshSetCreatesItsSectionsWithoutTheDialogAndAnUpdateShiftsTheLine)
{
    TSecProjectModel& set = NewSet();
    set.EnsurePlaceholder(false);
    ASSERT_EQ(set.SecIndex.Count(), 1);
    const std::string file = WriteFile("*\nA 10\n-5 100\n5 101\n*\nB 30\n-5 102\n5 103\n*\n");
    int forms = 0;
    TImportLinesAsk ask;
    // Counts the dialogs and cancels each. The first import still succeeds with the count at 0,
    // which shows that a set with only the placeholder is filled without asking.
    ask.RunForm = [&](TD_ImportAsciiForm&) {
        ++forms;
        return false;
    };
    ASSERT_TRUE(ImportSectionLinesFromFile(nullptr, set, file, ask));
    EXPECT_EQ(forms, 0);
    ASSERT_EQ(set.SecIndex.Count(), 2);
    EXPECT_EQ(set.SecIndex[0]->Name, "A");
    EXPECT_EQ(set.SecIndex.IndexOfName("??"), -1);

    // Now the dialog runs: a cancelled one imports nothing.
    const int a = set.SecIndex.IndexOfName("A");
    TDiatomh* d = set.GetCSectionByIndex(a);
    ASSERT_NE(d, nullptr);
    const std::string design = WriteFile("*\nA 10\n-1 200\n1 201\n*\n");
    // The set now holds real sections, so the dialog opens, and its cancel makes the import return
    // false.
    EXPECT_FALSE(ImportSectionLinesFromFile(nullptr, set, design, ask));
    EXPECT_EQ(forms, 1);

    // The design line by name, moved 1.5 to the right.
    int askedFindBy = 0;
    ask.AskFindBy = [&] {
        ++askedFindBy;
        return 1;
    };
    // Plays the user: picks the work with code 2, sets a constant horizontal shift of 1.5 and
    // presses OK. The return value tells the import whether the form was accepted.
    ask.RunForm = [&](TD_ImportAsciiForm& f) {
        for (int i = 0; i < f.cbWork->count(); ++i)
            if (static_cast<const TErgasiaItem*>(f.cbWork->itemData(i).value<void*>())->eCode() == 2)
                f.cbWork->setCurrentIndex(i);
        f.chkShift->setChecked(true);
        f.Hor.rbConst->click();
        f.Hor.edValue->setText("1.5");
        emit f.Hor.edValue->textEdited(f.Hor.edValue->text());
        f.OkClick();
        return f.result() == QDialog::Accepted;
    };
    ASSERT_TRUE(ImportSectionLinesFromFile(nullptr, set, design, ask));
    EXPECT_EQ(askedFindBy, 1);
    // Fetched again so that the checks do not rely on the pointer from before the import still
    // being good.
    d = set.GetCSectionByIndex(set.SecIndex.IndexOfName("A"));
    ASSERT_NE(d, nullptr);
    TCurve* tex = d->Tex();
    ASSERT_EQ(tex->Count(), 2);
    // The file's first point lies at -1, and -1 + 1.5 = 0.5; the heights stay as read, as 201
    // shows.
    EXPECT_DOUBLE_EQ(tex->Point(0).X(), 0.5);
    EXPECT_DOUBLE_EQ(tex->Point(1).Y(), 201);
}

TEST_F(SectionLinesImport, PointListsSplitByNameSkipNonNumbersAndNameTheNamelessAndTheSectionsAreMade)
{
    TSecProjectModel& set = NewSet();
    ASSERT_EQ(set.SecIndex.Count(), 1);
    // Of the eight rows, the one with "x" and the one with "nan" must be dropped. That leaves two
    // points for A, two for B and two without a name, which form a list of their own.
    const std::string file = WriteFile("0 0 100 A\n0 -5 99 A\nx 1 1 A\n3 4 nan A\n100 0 101 B\n100 5 102 B\n"
                                       "200 0 103\n200 5 104\n");
    TImportLinesAsk ask;
    std::vector<TXYZDiat> read;
    bool boxTicked = false, simplifyHidden = false;
    // Splits the rows at spaces and then gives columns 1 to 4 the fields 0 to 3: three coordinates
    // and the section name. The preview is refreshed first so that the columns exist when they are
    // picked.
    const auto map = [](TImportASCIIForm& f) {
        f.ReadOptions();
        f.chkSpace->setChecked(true);
        f.RefreshPreview();
        for (int32_t k = 0; k < 4; ++k)
            f.PickField(k + 1, k);
    };
    ask.RunColumns = [&](TImportASCIIForm& f, QCheckBox& firstLeft) {
        boxTicked = firstLeft.isChecked();
        simplifyHidden = f.btnSimplify->isHidden();
        map(f);
        read = ReadSectionPointLists(f);
        // The mapping is applied again after the test's own reading, so that the import which
        // follows the return starts from the same columns.
        map(f);
        return true;
    };
    ASSERT_TRUE(ImportSectionPointsFromFile(nullptr, set, file, ask));
    EXPECT_TRUE(boxTicked);
    EXPECT_TRUE(simplifyHidden);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].name, "A");
    EXPECT_EQ(read[0].pnt.size(), 2u);
    EXPECT_EQ(read[1].name, "B");
    EXPECT_EQ(read[2].name, "CS ???");
    EXPECT_DOUBLE_EQ(read[2].pnt[1].Z, 104);
    // A fresh set: the sections are created without the options dialog.
    EXPECT_EQ(set.SecIndex.Count(), 3);
    EXPECT_GE(set.SecIndex.IndexOfName("B"), 0);
    EXPECT_EQ(set.SecIndex.IndexOfName("??"), -1);
}

TEST_F(SectionLinesImport, AnUnmappedSectionColumnImportsNothing)
{
    TSecProjectModel& set = NewSet();
    const std::string file = WriteFile("0 0 100\n0 5 101\n");
    TImportLinesAsk ask;
    ask.RunColumns = [&](TImportASCIIForm& f, QCheckBox&) {
        f.ReadOptions();
        f.PickField(4, 0);  // takes the fourth column from the section name
        // Moves field 0 back to column 1, which leaves the fourth column with no field and the
        // section name with no column. The callback still returns true, so the refusal below comes
        // from the import itself.
        f.PickField(1, 0);
        return true;
    };
    EXPECT_FALSE(ImportSectionPointsFromFile(nullptr, set, file, ask));
    EXPECT_EQ(set.SecIndex.Count(), 1);
    EXPECT_EQ(set.SecIndex[0]->Name, "??");
}

TEST_F(SectionLinesImport, TheSectionWindowEntriesAreRegistered)
{
    RegisterBatchSectionCommands();
    EXPECT_TRUE(SectionCommandRegistered("Εισαγωγή από ASCII: Γραμμών"));
    EXPECT_TRUE(SectionCommandRegistered("Εισαγωγή από ASCII: Γραμμών ΧΥΗ"));
}

TEST_F(SectionLinesImport, DialogMatchesItsGoldenImage)
{
    TSecProjectModel& set = SetWithSections(2);
    set.Diagrammata()->NewDiagramma(101, "Μετατόπιση");
    TD_ImportAsciiForm form(&set, "/data/road/lines.acs");
    form.chkShift->setChecked(true);
    form.Hor.rbConst->click();
    form.resize(620, 330);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "import_ascii_lines_form"));
    // Each diagram list opens half as wide again as its box, in whole pixels: a box 101 wide gives
    // 303 / 2 = 151.
    for (QComboBox* c : {form.Hor.cbDiag, form.Ver.cbDiag})
        EXPECT_EQ(c->view()->minimumWidth(), c->width() * 3 / 2);
}

}  // namespace
}  // namespace vialtro
