/*
 * Drives the wall insert dialog, the table parameters dialog and the wall library window by
 * calling their handlers and typing into their boxes, then reads the walls library to see what was
 * stored. The window fixture supplies the project set, the Answers that question boxes will get
 * and the Messages they showed, so Answers has to be filled before the call that asks. The library
 * is cleared before use, because tables are checked by index. WallsReversed and the command
 * registry are shared by the whole program and are put back after use.
 */
#include "core/program_settings.h"
#include "sections/libraries/toixia_lib.h"
#include "sections/ui/toixia_dialogs.h"
#include "sections/ui/toixia_edit_form.h"
#include "ui/controls/grid_extra.h"
#include "sections/works_catalogue.h"
#include "sec_window_fixture.h"
#include "ui/tests/widget_golden.h"
#include "ui/workwindow/section_commands.h"

#include <QApplication>
#include <QCheckBox>
#include <QToolButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <array>
#include <cstdio>

namespace vialtro {
namespace {

using testing::SectionWindowTest;

// WallsReversed is a global that both OK and some tests write, so each test has to give back the
// value it found, or the result of a later test would depend on the order they run in.
class WallInsertDialog : public SectionWindowTest {
protected:
    void TearDown() override
    {
        WallsReversed = SavedReversed;
        SectionWindowTest::TearDown();
    }
    bool SavedReversed = WallsReversed;
};

// The combo selects the last of two tables, index 1, but that is display only: CurMatrix stays
// null until OK turns the combo index into GetItem(1).
TEST_F(WallInsertDialog, WithoutACurrentTableTheLastIsShownAndTheLibraryHasNone)
{
    TSecProjectModel& set = SetWithSections(1);
    TToixiaLib& lib = set.ToixiaLib;
    lib.Clear();
    lib.NewMatrix(1.5, 100);
    lib.NewMatrix(2, 150);
    lib.CurMatrix = nullptr;
    TD_NewToixioDlg dlg;
    dlg.aSec = &set;
    // The dialog is not shown here, so the fill that showEvent would do is called by hand; it
    // needs aSec, and returns at once without it.
    dlg.FormShow();
    ASSERT_EQ(dlg.cmb_ToixMatr->count(), 2);
    EXPECT_EQ(dlg.cmb_ToixMatr->currentIndex(), 1);
    EXPECT_EQ(lib.CurMatrix, nullptr);
    dlg.OKBtnClick();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(lib.CurMatrix, lib.GetItem(1));
}

TEST_F(WallInsertDialog, OkStoresTheWorkTableSlopeMarginAndReversal)
{
    TSecProjectModel& set = SetWithSections(1);
    TToixiaLib& lib = set.ToixiaLib;
    lib.Clear();
    lib.NewMatrix(1.5, 100);
    lib.NewMatrix(2, 150);
    lib.CurMatrix = lib.GetItem(0);
    lib.ToixioKlish = 50;
    lib.ToixioMargin = 0.25;
    lib.ToixioeCode = -1;
    WallsReversed = false;
    TD_NewToixioDlg dlg;
    dlg.aSec = &set;
    dlg.FormShow();
    EXPECT_EQ(dlg.cmb_ToixMatr->currentIndex(), 0);
    EXPECT_EQ(dlg.edKlish->text().toStdString(), "50.000");
    EXPECT_EQ(dlg.edMargin->text().toStdString(), "0.250");
    ASSERT_GT(dlg.CurveCombo->count(), 0);
    // The item data holds the work as a plain void pointer, so it has to be read as exactly that
    // type before the cast back.
    const auto* shown = static_cast<const TErgasiaItem*>(dlg.CurveCombo->currentData().value<void*>());
    ASSERT_NE(shown, nullptr);

    dlg.cmb_ToixMatr->setCurrentIndex(1);
    dlg.edKlish->clear();
    // The box is cleared while it holds just the minus, so the remaining keys 66.5 arrive in an
    // empty box.
    QTest::keyClicks(dlg.edKlish, "-66.5");  // the sign is refused
    // setText does not emit textEdited, so no validation runs until OK reads the box; there INF
    // becomes 1e9.
    dlg.edMargin->setText("INF");  // pasted
    dlg.cbReversedWalls->setChecked(true);
    dlg.OKBtnClick();
    EXPECT_EQ(lib.CurMatrix, lib.GetItem(1));
    EXPECT_DOUBLE_EQ(lib.ToixioKlish, 66.5);
    EXPECT_DOUBLE_EQ(lib.ToixioMargin, 1e9);
    EXPECT_EQ(lib.ToixioeCode, shown->eCode());
    EXPECT_TRUE(WallsReversed);
}

// An empty combo has the current index -1, and GetItem(-1) gives null, so OK still accepts and
// stores no table.
TEST_F(WallInsertDialog, WithNoTablesOkLeavesNoCurrentTable)
{
    TSecProjectModel& set = SetWithSections(1);
    set.ToixiaLib.Clear();
    TD_NewToixioDlg dlg;
    dlg.aSec = &set;
    dlg.FormShow();
    EXPECT_EQ(dlg.cmb_ToixMatr->count(), 0);
    dlg.OKBtnClick();
    EXPECT_EQ(set.ToixiaLib.CurMatrix, nullptr);
}

// reject closes without passing through OKBtnClick, where the boxes are written to the library, so
// the 12 typed over 40 is lost.
TEST_F(WallInsertDialog, CancelChangesNothing)
{
    TSecProjectModel& set = SetWithSections(1);
    TToixiaLib& lib = set.ToixiaLib;
    lib.Clear();
    lib.NewMatrix(2, 150);
    lib.CurMatrix = lib.GetItem(0);
    lib.ToixioKlish = 40;
    TD_NewToixioDlg dlg;
    dlg.aSec = &set;
    dlg.FormShow();
    dlg.edKlish->setText("12");
    dlg.reject();
    EXPECT_DOUBLE_EQ(lib.ToixioKlish, 40);
    EXPECT_EQ(lib.CurMatrix, lib.GetItem(0));
}

TEST_F(WallInsertDialog, LooksAsCommitted)
{
    TSecProjectModel& set = SetWithSections(1);
    TToixiaLib& lib = set.ToixiaLib;
    lib.Clear();
    lib.NewMatrix(2, 150);
    lib.CurMatrix = lib.GetItem(0);
    WallsReversed = false;
    TD_NewToixioDlg dlg;
    dlg.aSec = &set;
    dlg.resize(360, 230);
    dlg.show();
    EXPECT_TRUE(testing::WidgetMatchesGolden(dlg, "new_toixio_dlg"));
}

TEST(WallTableParameters, InfReadsAsABillionAnEmptyBoxAsZeroAndALoneMinusIsCleared)
{
    TD_GetToixiaParsDlg dlg;
    dlg.SetValues(2, 150);
    EXPECT_EQ(dlg.ed_i->text().toStdString(), "2.000");
    EXPECT_EQ(dlg.ed_s->text().toStdString(), "150.000");
    dlg.ed_i->setText("INF");  // pasted
    dlg.ed_s->clear();
    QTest::keyClicks(dlg.ed_s, "-");
    EXPECT_TRUE(dlg.ed_s->text().isEmpty());
    double i = 0, s = -1;
    dlg.GetValues(i, s);
    EXPECT_DOUBLE_EQ(i, 1e9);
    EXPECT_DOUBLE_EQ(s, 0);
    dlg.ed_s->clear();
    QTest::keyClicks(dlg.ed_s, "1x2");  // the stray character is taken out
    dlg.GetValues(i, s);
    EXPECT_DOUBLE_EQ(s, 12);
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

// The wall library window on a set's library, its parameters dialog
// answered by the test.
class WallLibraryWindow : public testing::SectionWindowTest {
protected:
    TToixiaLib& Lib()
    {
        TSecProjectModel& set = SetWithSections(1);
        set.ToixiaLib.Clear();
        return set.ToixiaLib;
    }
    // Does what opening the window needs without showing it: sets the library, answers the
    // parameters question and fills the list. Tables made before this call are in the list, and
    // the last one becomes the shown table.
    void Open(TD_ToixiaEditForm& form, TToixiaLib& lib)
    {
        form.ToixiaLib = &lib;
        // NextI and NextS are read when the window asks, not now, so a test may change them after
        // Open.
        form.AskParams = [this](const std::string& caption, double& i, double& s) {
            Captions.push_back(caption);
            i = NextI;
            s = NextS;
            return true;
        };
        form.FillMatrices();
    }
    // Writes one wall into the grid without the editor. Row 0 is the heading and walls start at
    // row 1; columns run from 1 to 8, so column c takes v[c - 1].
    static void TypeRow(TD_ToixiaEditForm& form, int32_t row, const std::array<double, 8>& v)
    {
        // The row count includes the heading, so row 3 needs a count of 4.
        if (form.dg->RowCount() <= row)
            form.dg->SetRowCount(row + 1);
        for (int32_t c = 1; c <= 8; ++c)
            form.dg->SetCell(c, row, v[static_cast<size_t>(c - 1)]);
        // No key was typed, so the mark that the grid holds unsaved rows is set by hand.
        form.dg->HasChanged = true;
    }
    std::vector<std::string> Captions;
    double NextI = 2, NextS = 150;
};

TEST_F(WallLibraryWindow, RowsEnteredOutOfOrderAreStoredSortedByHactAndZeroRowsDropped)
{
    TToixiaLib& lib = Lib();
    TToixioMatrix* m = lib.NewMatrix(2, 150);
    TD_ToixiaEditForm form;
    Open(form, lib);
    ASSERT_EQ(form.CurMatr, m);
    form.show();
    // Hact is the first value: 4 in row 1, zeros in row 2 and 2 in row 3, which has to be stored
    // as 2 and then 4.
    TypeRow(form, 1, {4, 3.5, 0.3, 0.5, 0.6, 1.5, 0.4, 0.1});
    TypeRow(form, 2, {0, 0, 0, 0, 0, 0, 0, 0});
    TypeRow(form, 3, {2, 1.5, 0.3, 0.4, 0.5, 1.0, 0.4, 0.1});
    Answers = {mrYes};
    form.close();
    ASSERT_EQ(Messages.size(), 1u);
    ASSERT_EQ(m->Toixia.Count(), 2);
    EXPECT_EQ(m->Toixia.GetItem(0)->Hact, 2);
    EXPECT_EQ(m->Toixia.GetItem(1)->Hact, 4);
    EXPECT_EQ(m->Toixia.GetItem(1)->h1, 3.5);
    // Shown again, the grid lists them in that order.
    form.FillMatrices();
    EXPECT_EQ(form.dg->RowCount(), 3);
    EXPECT_EQ(form.dg->GetCellR(1, 1), 2);
    EXPECT_EQ(form.dg->GetCellR(1, 2), 4);
    EXPECT_FALSE(form.dg->HasChanged);
}

// The first use of the window: a table created in an empty library is typed
// into at once, with keys as a user gives them (typing over a cell, F2 and
// a double click), and the walls typed are what a save stores.
TEST_F(WallLibraryWindow, ANewTableInAnEmptyLibraryTakesTypedKeysF2AndDoubleClicks)
{
    TToixiaLib& lib = Lib();
    TD_ToixiaEditForm form;
    Open(form, lib);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_FALSE(form.dg->EditCells);  // no table yet: read-only
    form.BtnNewClick();
    ASSERT_EQ(lib.Count(), 1);
    TToixioMatrix* m = lib.GetItem(0);
    ASSERT_EQ(form.CurMatr, m);
    TGridExtra& g = *form.dg;
    g.setFocus();
    const auto editor = [] { return QApplication::focusWidget(); };
    // Row 1 typed cell after cell: the first key opens the editor, Enter
    // takes the value and moves to the next column.
    g.setCurrentCell(0, 0);
    const char* const row[] = {"3", "2.5", "0.3", "0.45", "0.6", "1.4", "0.4", "0.1"};
    for (const char* v : row) {
        // The first character goes to the grid, which opens the editor with it; the rest goes to
        // the editor. For 2.5 that is 2 and then .5, while 3 has nothing left and skips the second
        // step.
        QTest::keyClick(&g, v[0]);
        ASSERT_TRUE(g.Editing()) << v;
        if (v[1])
            QTest::keyClicks(editor(), v + 1);
        QTest::keyClick(editor(), Qt::Key_Return);
    }
    // Enter on the last column opened row 2: F2 edits its first cell, a
    // double click its second.
    ASSERT_EQ(g.RowCount(), 3);
    // setCurrentCell and the model count from 0 without the heading, so (1, 0) is the cell that
    // Cells(1, 2) reads: there the column comes first and the heading is row 0.
    g.setCurrentCell(1, 0);
    QTest::keyClick(&g, Qt::Key_F2);
    ASSERT_TRUE(g.Editing());
    QLineEdit* f2 = qobject_cast<QLineEdit*>(editor());
    ASSERT_NE(f2, nullptr);
    f2->selectAll();
    QTest::keyClicks(f2, "2");
    QTest::keyClick(f2, Qt::Key_Return);
    const QRect cell = g.visualRect(g.model()->index(1, 1));
    // A double click as the user gives it: its first click, then the
    // double click.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(g.Editing());
    QLineEdit* dbl = qobject_cast<QLineEdit*>(editor());
    ASSERT_NE(dbl, nullptr);
    dbl->selectAll();
    QTest::keyClicks(dbl, "1.5");
    QTest::keyClick(dbl, Qt::Key_Return);
    // The cells hold what was typed.
    EXPECT_EQ(g.Cells(1, 1), "3");
    EXPECT_EQ(g.Cells(8, 1), "0.1");
    EXPECT_EQ(g.Cells(1, 2), "2");
    EXPECT_EQ(g.Cells(2, 2), "1.5");
    Answers = {mrYes};
    form.close();
    ASSERT_EQ(Messages.size(), 1u);
    ASSERT_EQ(m->Toixia.Count(), 2);
    const TToixioItem& low = *m->Toixia.GetItem(0);
    const TToixioItem& high = *m->Toixia.GetItem(1);
    EXPECT_EQ(low.Hact, 2);
    EXPECT_EQ(low.h1, 1.5);
    EXPECT_EQ(high.Hact, 3);
    EXPECT_EQ(high.h1, 2.5);
    EXPECT_EQ(high.bu, 0.45);
    EXPECT_EQ(high.d2, 0.1);
}

TEST_F(WallLibraryWindow, ANewTableClosedAtOnceAsksTheSaveQuestionAndYesStoresNoWalls)
{
    TToixiaLib& lib = Lib();
    TD_ToixiaEditForm form;
    Open(form, lib);
    form.BtnNewClick();
    ASSERT_EQ(lib.Count(), 1);
    EXPECT_EQ(Captions, std::vector<std::string>{"Παράμετροι Ι, σ νέου πίνακα"});
    EXPECT_EQ(form.CurMatr, lib.GetItem(0));
    EXPECT_EQ(form.CurMatr->yota, 2);
    EXPECT_EQ(form.CurMatr->sigma, 150);
    EXPECT_TRUE(form.dg->HasChanged);
    Answers = {mrYes};
    form.show();
    form.close();
    ASSERT_EQ(Messages.size(), 1u);
    const std::string name = lib.GetItem(0)->GetName();
    EXPECT_EQ(Messages[0].substr(0, Messages[0].find("\r")),
              "Ο πίνακας \"" + name + "\" έχει τροποποιηθεί.");
    EXPECT_NE(Messages[0].find("Θέλετε να τον αποθηκεύσετε;"), std::string::npos);
    EXPECT_EQ(lib.GetItem(0)->Toixia.Count(), 0);
}

// Cancel keeps the typed 9 pending in the grid, so the second close asks again; No then closes and
// leaves the stored Hact at 3.
TEST_F(WallLibraryWindow, CancelOfTheCloseQuestionKeepsTheWindowOpenAndTheTable)
{
    TToixiaLib& lib = Lib();
    TToixioMatrix* m = lib.NewMatrix(2, 150);
    m->NewToixioItem(3, 2.5, 0.3, 0.4, 0.5, 1, 0.4, 0.1);
    TD_ToixiaEditForm form;
    Open(form, lib);
    form.show();
    TypeRow(form, 1, {9, 8, 0.3, 0.4, 0.5, 1, 0.4, 0.1});
    Answers = {mrCancel};
    form.close();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(m->Toixia.GetItem(0)->Hact, 3);
    Answers = {mrNo};
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(m->Toixia.GetItem(0)->Hact, 3);
}

// With true, FillMatrices leaves the typed rows and their changed mark alone, where the plain call
// reads the rows from the library again. Yes then replaces the stored wall: still one wall, with
// Hact 5 in place of 3.
TEST_F(WallLibraryWindow, ReactivationKeepsTheUnsavedRowsUntilTheQuestionIsAnswered)
{
    TToixiaLib& lib = Lib();
    TToixioMatrix* m = lib.NewMatrix(2, 150);
    m->NewToixioItem(3, 2.5, 0.3, 0.4, 0.5, 1, 0.4, 0.1);
    TD_ToixiaEditForm form;
    Open(form, lib);
    form.show();
    TypeRow(form, 1, {5, 4.5, 0.3, 0.4, 0.5, 1, 0.4, 0.1});
    // What the window does when a message box closes and it is active again.
    form.FillMatrices(true);
    EXPECT_EQ(form.dg->GetCellR(1, 1), 5);
    EXPECT_TRUE(form.dg->HasChanged);
    Answers = {mrYes};
    form.close();
    ASSERT_EQ(m->Toixia.Count(), 1);
    EXPECT_EQ(m->Toixia.GetItem(0)->Hact, 5);
}

TEST_F(WallLibraryWindow, ChoosingAnotherTableAsksAndCancelReselectsTheShownOne)
{
    TToixiaLib& lib = Lib();
    TToixioMatrix* a = lib.NewMatrix(1.5, 100);
    a->NewToixioItem(3, 2.5, 0.3, 0.4, 0.5, 1, 0.4, 0.1);
    TToixioMatrix* b = lib.NewMatrix(2, 150);
    b->NewToixioItem(4, 3.5, 0.3, 0.4, 0.5, 1, 0.4, 0.1);
    TD_ToixiaEditForm form;
    Open(form, lib);
    ASSERT_EQ(form.CurMatr, b);  // the last table is shown first
    TypeRow(form, 1, {6, 5, 0.3, 0.4, 0.5, 1, 0.4, 0.1});
    Answers = {mrCancel};
    form.cmbMatrix->setCurrentIndex(0);
    // The handler runs after the combo has moved, as it would for a user's choice, so on Cancel it
    // has to move the combo back to the table still shown.
    form.cmbMatrixChange(0);
    EXPECT_EQ(form.CurMatr, b);
    EXPECT_EQ(form.cmbMatrix->currentIndex(), 1);
    EXPECT_EQ(form.dg->GetCellR(1, 1), 6);
    Answers = {mrNo};
    form.cmbMatrix->setCurrentIndex(0);
    form.cmbMatrixChange(0);
    EXPECT_EQ(form.CurMatr, a);
    EXPECT_EQ(form.dg->GetCellR(1, 1), 3);
    EXPECT_EQ(b->Toixia.GetItem(0)->Hact, 4);
    EXPECT_EQ(Messages.size(), 2u);
}

// Yes here confirms the deletion. With no table left nothing can be renamed, deleted, cleared or
// typed, but a new one can still be made.
TEST_F(WallLibraryWindow, DeletingTheOnlyTableDisablesEditDeleteAndClearAndTheGrid)
{
    TToixiaLib& lib = Lib();
    lib.NewMatrix(2, 150)->NewToixioItem(3, 2.5, 0.3, 0.4, 0.5, 1, 0.4, 0.1);
    TD_ToixiaEditForm form;
    Open(form, lib);
    EXPECT_TRUE(form.BtnDel->isEnabled());
    Answers = {mrYes};
    form.BtnDelClick();
    EXPECT_EQ(lib.Count(), 0);
    EXPECT_EQ(form.CurMatr, nullptr);
    EXPECT_EQ(form.cmbMatrix->count(), 0);
    EXPECT_FALSE(form.BtnRename->isEnabled());
    EXPECT_FALSE(form.BtnDel->isEnabled());
    EXPECT_FALSE(form.BtnClear->isEnabled());
    EXPECT_TRUE(form.BtnNew->isEnabled());
    EXPECT_FALSE(form.dg->EditCells);
}

TEST_F(WallLibraryWindow, NewParametersRenameTheTableInTheList)
{
    TToixiaLib& lib = Lib();
    TToixioMatrix* m = lib.NewMatrix(2, 150);
    TD_ToixiaEditForm form;
    Open(form, lib);
    NextI = 1.5;
    NextS = 200;
    form.BtnRenameClick();
    EXPECT_EQ(Captions, std::vector<std::string>{"Αλλάγη παραμέτρων Ι, σ πίνακα"});
    EXPECT_EQ(m->yota, 1.5);
    EXPECT_EQ(m->sigma, 200);
    EXPECT_EQ(form.cmbMatrix->itemText(0).toStdString(), m->GetName());
}

TEST_F(WallLibraryWindow, ImportDropsEmptyTablesAndCopyToDrawingsNamesEachWall)
{
    TSecProjectModel& set = SetWithSections(1);
    TToixiaLib& lib = set.ToixiaLib;
    lib.Clear();
    lib.NewMatrix(9, 9);  // no walls: gone after the import
    const std::string file = ::testing::TempDir() + "walls_import.csv";
    {
        // Binary mode keeps the carriage returns as written on every platform.
        std::FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // One line with the two parameters of the table, then one line of eight values for the
        // wall.
        std::fputs("2;150\r\n3;3;0.3;0.4;0.5;1;0.4;0.1\r\n", f);
        std::fclose(f);
    }
    TD_ToixiaEditForm form;
    Open(form, lib);
    form.ChooseFile = [&](bool) { return file; };
    form.btnImportClick();
    ASSERT_EQ(lib.Count(), 1);
    EXPECT_EQ(form.cmbMatrix->count(), 1);
    EXPECT_EQ(form.CurMatr, lib.GetItem(0));
    EXPECT_EQ(form.dg->GetCellR(1, 1), 3);
    const int32_t before = set.LibGfx.Count();
    form.BtnToSxediaClick();
    ASSERT_EQ(set.LibGfx.Count(), before + 1);
    // The height in the name is 3.50 although the first two values of the wall are both 3, so it
    // is not a copy of either.
    EXPECT_EQ(set.LibGfx.iCurve(before)->Name, "Ι= 2.00 σ= 150.00 H=3.50m");
    std::remove(file.c_str());
}

TEST_F(WallLibraryWindow, LooksAsCommitted)
{
    TToixiaLib& lib = Lib();
    TToixioMatrix* m = lib.NewMatrix(2, 150);
    m->NewToixioItem(2, 1.5, 0.3, 0.4, 0.5, 1.0, 0.4, 0.1);
    m->NewToixioItem(3, 2.5, 0.3, 0.45, 0.6, 1.4, 0.4, 0.1);
    TD_ToixiaEditForm form;
    form.ToixiaLib = &lib;
    form.resize(620, 300);
    form.show();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "toixia_edit_form"));
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

TEST(SectionLibraryCommands, TheSectionWindowFindsEveryLibraryCommandByItsCaption)
{
    // auto makes a copy of the registry, which is restored at the end so that other tests do not
    // find these commands by accident.
    const auto saved = SectionCommands();
    // One call has to register four captions: the insert command itself and those of the wall
    // library, the drawings library and the drawing picker.
    RegisterSectionLibraryCommands();
    for (const char* c : {"Εισαγωγή Τοιχίου", "Βιβλιοθήκη Τοιχίων", "Βιβλιοθήκη Σχεδίων", "Εισαγωγή γραμμής από βιβλιοθήκη"})
        EXPECT_TRUE(SectionCommandRegistered(c)) << c;
    SectionCommands() = saved;
}

}  // namespace
}  // namespace vialtro
