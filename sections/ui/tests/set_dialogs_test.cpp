/*
 * Drives the dialogs that edit a section set, its sections and its diagrams, without a user. A
 * test fills a form from the model, puts text into its boxes or grid, calls the handlers the
 * buttons use and reads the model back, which in the dialogs with an OK step must stay unchanged
 * until then. Message texts are gathered by the shared fixture, and yes or no answers are queued
 * in Answers; questions for a name, a file or a way of matching are replaced through function
 * members of the forms. Some suites change process-wide settings, saved in SetUp and put back in
 * TearDown. Cells are counted in two ways: Qt's calls take row and column from 0, the grid's own
 * Cells and SetCell take column and row from 1, with titles in row 0.
 */
#include "core/codepage.h"
#include "core/global_texts.h"
#include "core/program_settings.h"
#include "core/tests/test_folders.h"
#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "document/road_set.h"
#include "sections/diatomh.h"
#include "sections/earthworks/xom_pinakas.h"
#include "sections/project/sec_project_model.h"
#include "sections/embado.h"
#include "sections/ui/anab_props_frame.h"
#include "sections/ui/emb_form.h"
#include "sections/ui/import_diagram_form.h"
#include "sections/ui/import_from_lib_form.h"
#include "sections/ui/maz_sec_info_form.h"
#include "sections/ui/pososta_form.h"
#include "sections/ui/prefs_form.h"
#include "sections/ui/section_set_dialogs.h"
#include "sec_window_fixture.h"
#include "ui/controls/grid_extra.h"
#include "ui/controls/import_ascii_form.h"
#include "ui/tests/widget_golden.h"
#include "ui/workwindow/section_commands.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace vialtro {
namespace {

// ---- road specifications ------------------------------------------------------------------------

class RoadSpecifications : public testing::SectionWindowTest {
protected:
    void SetUp() override
    {
        SectionWindowTest::SetUp();
        // The save button writes to these two globals, so they are kept and put back for the tests
        // that follow.
        SavedDefaults = PosostaDefaults;
        SavedNames = PosostaNames;
    }
    void TearDown() override
    {
        PosostaDefaults = SavedDefaults;
        PosostaNames = SavedNames;
        SectionWindowTest::TearDown();
    }
    std::array<TPosostoDefaults, 5> SavedDefaults{};
    std::array<std::string, 5> SavedNames{};
};

TEST_F(RoadSpecifications, SignIsDroppedOnlyInTheBoxesThatTakeNoNegativesAndInfStandsForABillion)
{
    TSecProjectModel& set = NewSet();
    TD_PrefsForm form;
    form.SecToForm(set);
    // Each box has its own rule for the sign: here -3 is stored as 3, while the next box keeps its
    // -3.
    form.edMaxPagina->setText("-3");
    form.edEpiklStrag->setText("-3");
    form.edEpiklDiff->setText("-7");
    form.edEpNorm[0]->setText("-2.5");
    form.edMaxEpiklish->setText("INF");
    form.edStartKm->setText("-120.5");
    form.OkClick();
    EXPECT_DOUBLE_EQ(set.Options.MaxPaginaKlish, 3);
    EXPECT_DOUBLE_EQ(set.Options.EpiklStrag, -3);
    EXPECT_DOUBLE_EQ(set.Options.EpiklDiff, 7);
    EXPECT_DOUBLE_EQ(set.Options.EpNorm[0], -2.5);
    EXPECT_DOUBLE_EQ(set.Options.MaxEpiklish, 1e9);
    ASSERT_NE(set.GetRoadSet(), nullptr);
    // The start chainage belongs to the road set and not to the section set, and it may be
    // negative.
    EXPECT_DOUBLE_EQ(set.GetRoadSet()->Options.StartKilometer, -120.5);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(RoadSpecifications, OnlyTheShoulderBoxOfTheCheckedRuleIsEnabledAndTheRuleAndOrderAreStored)
{
    TSecProjectModel& set = NewSet();
    // Rule 2 is the outer shoulder and rule 1 the difference. FirstCheckEpix true stands for
    // button 1 of the order group, false for button 0.
    set.Options.EpiklErismaType = 2;
    set.FirstCheckEpix = true;
    TD_PrefsForm form;
    form.SecToForm(set);
    EXPECT_TRUE(form.rbOuter->isChecked());
    EXPECT_TRUE(form.edEpiklOuter->isEnabled());
    EXPECT_FALSE(form.edEpiklDiff->isEnabled());
    EXPECT_EQ(form.rgTypMode->checkedId(), 1);
    // The radio buttons exclude each other, so checking this one unchecks rbOuter, and the boxes'
    // enabled state follows.
    form.rbDiff->setChecked(true);
    EXPECT_TRUE(form.edEpiklDiff->isEnabled());
    EXPECT_FALSE(form.edEpiklOuter->isEnabled());
    form.rgTypMode->button(0)->setChecked(true);
    form.FormToTSec();
    EXPECT_EQ(set.Options.EpiklErismaType, 1);
    EXPECT_FALSE(set.FirstCheckEpix);
}

TEST_F(RoadSpecifications, ARenamedCategoryReachesTheEarthworkSubTitlesOnTheOpenersSecondApplication)
{
    TSecProjectModel& set = NewSet();
    ASSERT_NE(set.Xomatismoi, nullptr);
    if (set.Xomatismoi->Count() == 0)
        set.Xomatismoi->NewPinakas();
    // The old name must be in place before the form is filled, so that the first application can
    // be told from the second.
    set.PosostaName[1] = "Παλιό";
    TD_PrefsForm form;
    form.SecToForm(set);
    form.edName[1]->setText("Σκληρό");
    form.OkClick();
    // The button applies once, with the names as they stood.
    EXPECT_EQ(set.PosostaName[1], "Σκληρό");
    // One application builds the sub-titles from the old name and then stores the new one, so
    // entry 8 still ends in "Παλιό". The second application finds "Σκληρό" already stored and
    // builds the titles from it.
    EXPECT_EQ(set.Xomatismoi->Item(0)->Yposthlh[8], TranslateText("Ποσ.") + " Παλιό");
    form.FormToTSec();
    TXomPinakas* table = set.Xomatismoi->Item(0);
    EXPECT_EQ(table->Yposthlh[8], TranslateText("Ποσ.") + " Σκληρό");
    EXPECT_EQ(table->Yposthlh[9], TranslateText("Εμβ.") + " Σκληρό");
    EXPECT_EQ(table->Yposthlh[10], TranslateText("Όγκ.") + " Σκληρό");
}

TEST_F(RoadSpecifications, DefaultButtonsUseTheBuiltInValuesAndCancelKeepsTheSetButNotTheSavedDefaults)
{
    TSecProjectModel& set = NewSet();
    // These differ from the built-in values, so a stray write to the set would show.
    set.Pososta = {1, 2, 3, 4, 5};
    TD_PrefsForm form;
    form.SecToForm(set);
    form.LoadDefaultsClick();
    const char* pososta[5] = {"70.0", "20.0", "10.0", "0.0", "0.0"};
    const char* syntel[5] = {"1.05", "1.05", "1.15", "1.00", "1.00"};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(form.edPososto[k]->text().toStdString(), pososta[k]) << k;
        EXPECT_EQ(form.edKatal[k]->text().toStdString(), "100.0") << k;
        EXPECT_EQ(form.edSyntel[k]->text().toStdString(), syntel[k]) << k;
    }
    form.edPososto[0]->setText("55");
    form.edName[0]->setText("Χώμα");
    // Saving takes effect at once on the global defaults, so the reject that follows undoes only
    // what was meant for the set: 55 stays in the defaults, 1 in the set.
    form.SaveDefaultsClick();
    form.reject();
    EXPECT_DOUBLE_EQ(set.Pososta[0], 1);
    EXPECT_DOUBLE_EQ(PosostaDefaults[0].Percentage, 55);
    EXPECT_EQ(PosostaNames[0], "Χώμα");
}

TEST_F(RoadSpecifications, BenchOptionsOfTheFrameAreCopiedIntoTheSet)
{
    TSecProjectModel& set = NewSet();
    TD_PrefsForm form;
    form.SecToForm(set);
    // The bench options sit in a frame inside the dialog, and OK must collect that frame's boxes
    // too.
    form.aFrame->edStepX->setText("4.5");
    form.OkClick();
    EXPECT_DOUBLE_EQ(set.AnabOptions.StepX, 4.5);
}

TEST_F(RoadSpecifications, IsRegisteredUnderItsEntry)
{
    // Taken out first, so that finding them again proves this call registers them.
    SectionCommands().erase("Προδιαγραφές Δρόμου");
    SectionCommands().erase("Ποσοστά Προϊόντων Εκσκαφής");
    RegisterSectionSetDialogs();
    EXPECT_TRUE(SectionCommandRegistered("Προδιαγραφές Δρόμου"));
    EXPECT_TRUE(SectionCommandRegistered("Ποσοστά Προϊόντων Εκσκαφής"));
    EXPECT_TRUE(SectionCommandRegistered("Διαχείριση Ομάδων Διατομών"));
}

TEST_F(RoadSpecifications, LooksAsCommitted)
{
    TSecProjectModel& set = NewSet();
    set.Options.RoadDescription = "Κύριος δρόμος";
    set.PosostaName = {"Γαίες", "Ημίβραχος", "Βράχος", " - ", " - "};
    TD_PrefsForm form;
    form.SecToForm(set);
    // The size is given because it is part of the picture compared.
    form.resize(620, 520);
    form.show();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "prefs_form"));
    form.Tabs->setCurrentIndex(1);
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "prefs_form_categories"));
}

// ---- excavation product percentages ---------------------------------------------------------------

class ProductPercentages : public testing::SectionWindowTest {
protected:
    void SetUp() override
    {
        SectionWindowTest::SetUp();
        SavedOem = OemCharacterSet;
        Set = &SetWithSections(3);
        // The name is kept both in the section and in its index entry, so both are changed
        // together. The blank in it is there for the quoting of names in files.
        Set->SecIndex[0]->Diatomh->SetName("Α 1");
        Set->SecIndex[0]->Name = "Α 1";
        for (int32_t i = 0; i < 3; ++i)
            Set->SecIndex[i]->Diatomh->Pososta = {70, 20, 10, 0, 0};
    }
    void TearDown() override
    {
        OemCharacterSet = SavedOem;
        SectionWindowTest::TearDown();
    }
    // Row and column count from 0 here: column 0 is the name, 1 the chainage, and 2 to 6 the five
    // percentages, so column c shows Pososta[c - 2].
    static std::string Cell(const TD_PosostaForm& f, int r, int c) { return f.tGrid->item(r, c)->text().toStdString(); }
    std::string WriteFile(const std::string& name, const std::string& bytes)
    {
        const std::string path = (Folder.Path / name).string();
        // Files without a byte-order mark are in the ANSI code page.
        std::ofstream(path, std::ios::binary) << (bytes.starts_with("\xEF\xBB\xBF") ? bytes : Utf8ToCp1253(bytes));
        return path;
    }
    TSecProjectModel* Set = nullptr;
    int SavedOem = 0;
    testing::TempFolder Folder;
};

TEST_F(ProductPercentages, TypingAboveAHundredRefusesTheLastDigit)
{
    TD_PosostaForm form(*Set);
    form.show();
    form.tGrid->setCurrentCell(1, 2);
    form.tGrid->editItem(form.tGrid->item(1, 2));
    // The line edit exists only while a cell is being edited, as a child of the grid's viewport.
    auto* editor = form.tGrid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->clear();
    // "1" and "15" are accepted; the 0 would make 150, so it is refused and 15 stays.
    QTest::keyClicks(editor, "150");
    EXPECT_EQ(editor->text().toStdString(), "15");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(Cell(form, 1, 2), "15");
    // Enter went on to the next column.
    EXPECT_EQ(form.tGrid->currentColumn(), 3);
}

TEST_F(ProductPercentages, OkWritesNumbersAndAnEmptyCellKeepsTheOldValue)
{
    TD_PosostaForm form(*Set);
    EXPECT_EQ(Cell(form, 0, 0), "  Α 1");
    EXPECT_EQ(Cell(form, 1, 1), "20.000");
    EXPECT_EQ(Cell(form, 1, 2), "70.00");
    // An empty cell means no change rather than zero: the section keeps its 70, while the cell
    // beside it becomes 35.
    form.tGrid->item(1, 2)->setText("");
    form.tGrid->item(1, 3)->setText("35");
    form.OkClick();
    EXPECT_DOUBLE_EQ(Set->SecIndex[1]->Diatomh->Pososta[0], 70);
    EXPECT_DOUBLE_EQ(Set->SecIndex[1]->Diatomh->Pososta[1], 35);
}

TEST_F(ProductPercentages, PasteFillsEveryCellOfTheSelectedBlock)
{
    TD_PosostaForm form(*Set);
    EXPECT_FALSE(form.btnPaste->isEnabled());
    form.tGrid->item(0, 4)->setText("42");
    form.tGrid->setCurrentCell(0, 4);
    form.CopyCell();
    EXPECT_TRUE(form.btnPaste->isEnabled());
    // Making a cell current also selects it, and setRangeSelected adds to the selection, so the
    // source cell is dropped first.
    form.tGrid->clearSelection();
    // The range takes top, left, bottom and right, all included: rows 1 and 2, columns 2 to 4, six
    // cells. Column 5 lies just outside and must keep its 0.00.
    form.tGrid->setRangeSelected(QTableWidgetSelectionRange(1, 2, 2, 4), true);
    form.PasteCells();
    for (int r = 1; r <= 2; ++r)
        for (int c = 2; c <= 4; ++c)
            EXPECT_EQ(Cell(form, r, c), "42") << r << "," << c;
    EXPECT_EQ(Cell(form, 1, 5), "0.00");
    // Works on the same selection as the paste.
    form.ZeroCells();
    EXPECT_EQ(Cell(form, 2, 3), "0");
    form.ClearClip();
    EXPECT_TRUE(form.clip.empty());
    EXPECT_FALSE(form.btnPaste->isEnabled());
}

TEST_F(ProductPercentages, ExportedFilesMatchTheirGoldenBytesWithAndWithoutTheOemCodePage)
{
    Set->SecIndex[1]->Name = "Δ2";
    // The same export is made once for each character set, 0 giving the ANSI code page and 2 the
    // OEM one, each compared with its own file.
    for (const auto& [oem, golden] : {std::pair{0, "pososta_export.csv"}, std::pair{2, "pososta_export_oem.csv"}}) {
        OemCharacterSet = oem;
        TD_PosostaForm form(*Set);
        form.acckm = 2;
        form.tGrid->item(2, 6)->setText("5.5");
        const std::string path = (Folder.Path / golden).string();
        form.ExportToFile(path);
        const std::string bytes = testing::ReadFile(path);
        const auto committed = std::filesystem::path(VIALTRO_TEST_DATA) / golden;
        // Only the value "1" rewrites the committed file. The comparison below then reads the file
        // just copied.
        if (const char* update = std::getenv("VIALTRO_UPDATE_GOLDEN"); update && std::string(update) == "1")
            std::filesystem::copy_file(path, committed, std::filesystem::copy_options::overwrite_existing);
        EXPECT_EQ(bytes, testing::ReadFile(committed)) << golden;
        // The header ends with the last title, every data line with the separator.
        EXPECT_EQ(bytes.find("\r\n"), bytes.find("5\r\n") + 1);
        EXPECT_NE(bytes.find(";\r\n"), std::string::npos);
        // "Α" is 0xC1 in the ANSI code page and 0x80 in the OEM one.
        EXPECT_NE(bytes.find(oem ? "\"\x80 1\"" : "\"\xC1 1\""), std::string::npos);
    }
    EXPECT_EQ(Messages.back(), TranslateText("Η εξαγωγή ολοκληρώθηκε με επιτυχία"));
}

TEST_F(ProductPercentages, ImportMatchesByQuotedNameOrByChainageAndReportsWhatItCannotTake)
{
    TD_PosostaForm form(*Set);
    // The answer 1 matches lines by name, 2 by chainage.
    form.AskMatch = [] { return 1; };
    const std::string byName = WriteFile("n.aps",
                                         "# comment\r\n"
                                         "'Α 1' 0.000 60 30 10\r\n"
                                         "\"Δ3 40 1 2\r\n"
                                         "Δ3;40;150;x;7\r\n"
                                         "Δ9 80 1 1 1 1 1\r\n");
    ASSERT_TRUE(form.ImportFromFile(byName));
    // This line gives three percentages, so columns 2 to 4 change and column 5 keeps its 0.00.
    EXPECT_EQ(Cell(form, 0, 2), "60.00");
    EXPECT_EQ(Cell(form, 0, 4), "10.00");
    EXPECT_EQ(Cell(form, 0, 5), "0.00");
    // Reading stops at the first token that is not a number.
    EXPECT_EQ(Cell(form, 2, 2), "150.00");
    EXPECT_EQ(Cell(form, 2, 3), "20.00");
    ASSERT_FALSE(Messages.empty());
    EXPECT_NE(Messages.back().find(TranslateTextFmt("Γραμμή %d: τα εισαγωγικά του ονόματος δεν κλείνουν", {3})),
              std::string::npos);
    EXPECT_NE(Messages.back().find("Δ3"), std::string::npos);

    // By chainage a line starting with a number takes it as the name.
    form.AskMatch = [] { return 2; };
    // The literal is split after the byte-order mark because a hex escape takes every hex digit
    // that follows, and "\xBF7" would read as one. In the line itself 7 is the name, 20.0004 finds
    // the section at 20, and 1 to 5 are the percentages.
    const std::string byKm = WriteFile("k.csv", "\xEF\xBB\xBF" "7 20.0004 1 2 3 4 5\n");
    ASSERT_TRUE(form.ImportFromFile(byKm));
    EXPECT_EQ(Cell(form, 1, 2), "1.00");
    EXPECT_EQ(Cell(form, 1, 6), "5.00");
    // The sections change only on OK.
    EXPECT_DOUBLE_EQ(Set->SecIndex[1]->Diatomh->Pososta[0], 70);
    // A file that cannot be opened gives false, not an exception.
    EXPECT_FALSE(form.ImportFromFile((Folder.Path / "missing.aps").string()));
}

TEST_F(ProductPercentages, ANameWithABlankReadsBackAsOneName)
{
    TD_PosostaForm form(*Set);
    // Not yet stored in the set, so a second form starts with 70.00 and can get 12.50 only from
    // the file. Without quotes in the file, "Α 1" would split at its blank and the 1 would be
    // taken for the chainage.
    form.tGrid->item(0, 2)->setText("12.50");
    const std::string path = (Folder.Path / "round.aps").string();
    form.ExportToFile(path);
    TD_PosostaForm back(*Set);
    back.AskMatch = [] { return 1; };
    ASSERT_TRUE(back.ImportFromFile(path));
    EXPECT_EQ(Cell(back, 0, 2), "12.50");
}

TEST_F(ProductPercentages, LooksAsCommitted)
{
    Set->PosostaName = {"Γαίες", "Ημίβραχος", "Βράχος", " - ", " - "};
    TD_PosostaForm form(*Set);
    form.show();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "pososta_form"));
}

// ---- quantities of a section ----------------------------------------------------------------------

class Quantities : public testing::SectionWindowTest {
protected:
    void SetUp() override
    {
        SectionWindowTest::SetUp();
        Set = &SetWithSections(1);
        Dia = Set->SecIndex[0]->Diatomh.get();
        auto area = std::make_unique<TEmbado>(Dia);
        area->SetMhkos(12.5);
        area->SetEmbado(3.25);
        // The list is handed the raw pointer, so the unique_ptr gives it up here.
        Dia->Embada.InsertLast(area.release());
        // The values follow from the code, so a column can be recognised after another is removed:
        // code 4 has length 14, code 7 has 17.
        for (int32_t code : {4, 7}) {
            auto column = std::make_unique<TCalcedSthlh>();
            column->sCode = code;
            column->Mhkos = 10 + code;
            column->Embado = code;
            column->trMetra = code;
            Dia->CalcedSthles.Add(std::move(column));
        }
    }
    // The list returns its base type. The cast holds because only TCalcedSthlh objects are put
    // into it here.
    TCalcedSthlh& Column(int32_t i) { return *static_cast<TCalcedSthlh*>(Dia->CalcedSthles.GetItem(i)); }
    TSecProjectModel* Set = nullptr;
    TDiatomh* Dia = nullptr;
};

TEST_F(Quantities, FiveZerosInAColumnRemoveItAndTheOtherValuesAreWrittenBack)
{
    TD_EmbForm form;
    form.DiaToForm(*Dia, Set->Ergasies.get());
    // A title row and one row for the single area. Column 2 holds the length and column 3 the
    // area.
    EXPECT_EQ(form.emStrGrid->RowCount(), 2);
    EXPECT_DOUBLE_EQ(form.emStrGrid->GetCellR(2, 1), 12.5);
    EXPECT_DOUBLE_EQ(form.emStrGrid->GetCellR(3, 1), 3.25);
    ASSERT_EQ(form.sStrGrid->RowCount(), 3);
    // Clears all five values of code 4 in row 1. The last of them is a whole number, hence the
    // different type.
    for (int32_t c = 2; c <= 6; ++c)
        form.sStrGrid->SetCell(c, 1, c == 6 ? int32_t(0) : 0.0);
    form.sStrGrid->SetCell(3, 2, -2.5);
    form.OkClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // OK only closes the form with Accepted; writing to the section is a separate step for the
    // caller.
    form.FormToDia();
    ASSERT_EQ(Dia->CalcedSthles.Count(), 1);
    // With code 4 gone, code 7 moves up to position 0. Its length of 17 shows that values nobody
    // touched survive the trip through the grid.
    EXPECT_EQ(Column(0).sCode, 7);
    EXPECT_DOUBLE_EQ(Column(0).mPlus, -2.5);
    EXPECT_DOUBLE_EQ(Column(0).Mhkos, 17);
}

TEST_F(Quantities, AValueBeingTypedAtOkIsTakenAndALoneDotIsZero)
{
    TD_EmbForm form;
    form.DiaToForm(*Dia, nullptr);
    form.show();
    form.Tabs->setCurrentIndex(1);
    form.sStrGrid->setCurrentCell(0, 4);  // column 5, row 1: (±) area
    form.sStrGrid->editItem(form.sStrGrid->currentItem());
    ASSERT_TRUE(form.sStrGrid->Editing());
    // The text stays in the open editor and is not yet in the cell, so OK must take it over first.
    form.sStrGrid->SetEditorText("1.75");
    form.OkClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    form.FormToDia();
    EXPECT_DOUBLE_EQ(Column(0).ePlus, 1.75);

    TD_EmbForm again;
    again.DiaToForm(*Dia, nullptr);
    again.show();
    again.sStrGrid->setCurrentCell(1, 1);  // column 2, row 2: length
    // The length was 17, so a result of 0 comes from the dot. The column is not removed, because
    // its other values are not all zero.
    again.sStrGrid->SetCells(2, 2, ".");
    again.OkClick();
    EXPECT_EQ(again.result(), QDialog::Accepted);
    again.FormToDia();
    EXPECT_DOUBLE_EQ(Column(1).Mhkos, 0);
}

TEST_F(Quantities, ASectionWithoutAreasOrColumnsShowsOneEmptyRowInEachGrid)
{
    Dia->Embada.Clear();
    Dia->CalcedSthles.Clear();
    TD_EmbForm form;
    form.DiaToForm(*Dia, nullptr);
    // A grid keeps one row below its titles even with nothing to show, and that row must not turn
    // into a column when the form is written back.
    EXPECT_EQ(form.emStrGrid->RowCount(), 2);
    EXPECT_EQ(form.sStrGrid->RowCount(), 2);
    EXPECT_EQ(form.sStrGrid->Cells(2, 1), "");
    EXPECT_EQ(form.emStrGrid->Cells(3, 1), "");
    form.FormToDia();
    EXPECT_EQ(Dia->CalcedSthles.Count(), 0);
}

// ---- diagrams from a text file ---------------------------------------------------------------------

class DiagramImport : public testing::SectionWindowTest {
protected:
    std::string File(const std::string& bytes)
    {
        const std::string path = (Folder.Path / "d.adg").string();
        // Written as bytes, so each test decides its own line ends. A second call in the same test
        // overwrites the file.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Choices are found by the code kept with each entry, not by position. A code that is not
    // listed gives -1 and clears the choice.
    static void Choose(QComboBox* list, int32_t code) { list->setCurrentIndex(list->findData(code)); }
    testing::TempFolder Folder;
    TDiagrammata Diags;
};

TEST_F(DiagramImport, ASeparatedZeroPairMakesAPairFileAndStarLinesAreDroppedFirst)
{
    for (const char* separator : {"0;0", "0 , 0", "\t0\t0 "}) {
        TD_ImportDiagramForm form;
        // The star line holds a zero pair of its own. It must go before the separator is looked
        // for, or the file would split at its top. What remains is 10 1 on the left and 20 2 with
        // radius 150 on the right.
        form.SetDataToForm(File(std::string("*0 0\r\n# left\r\n10 1\r\n") + separator + "\r\n20 2 150\r\n"), Diags);
        EXPECT_TRUE(form.txt.PairsOk) << separator;
        EXPECT_TRUE(form.rbPairs->isChecked());
        EXPECT_TRUE(form.cbPairs->isEnabled());
        EXPECT_FALSE(form.cbSingle->isEnabled());
        ASSERT_EQ(form.txt.Left.size(), 1u);
        ASSERT_EQ(form.txt.Right.size(), 1u);
        EXPECT_DOUBLE_EQ(form.txt.Right[0].Radius, 150);
    }
    TD_ImportDiagramForm single;
    // Once the star line is dropped no zero pair is left. "0 5" is a point at 0, not a separator.
    single.SetDataToForm(File("*0 0\n0 5\n10 6\n"), Diags);
    EXPECT_FALSE(single.txt.PairsOk);
    EXPECT_TRUE(single.rbSingle->isChecked());
    EXPECT_FALSE(single.cbPairs->isEnabled());
    EXPECT_EQ(single.txt.Single.size(), 2u);
    // The lists: the new diagram first, then the seven pairs or the twenty
    // named kinds.
    EXPECT_EQ(single.cbPairs->count(), 8);
    EXPECT_EQ(single.cbSingle->count(), 21);
    EXPECT_EQ(single.cbSingle->findData(8), -1);
}

TEST_F(DiagramImport, ASingleFileReplacesAnExistingDiagramOnlyWhenTheUserSaysYes)
{
    TDiagramma& four = Diags.NewDiagramma(4, "Δ4");
    // A single point, so the count tells whether the diagram was replaced: 1 before, 2 after the
    // import.
    four.AddPointXth(-1, 0, -2.5, 0);
    TD_ImportDiagramForm form;
    form.SetDataToForm(File("0 3\n50 x\n100 4\n"), Diags);
    Choose(form.cbSingle, 4);
    // After No, the form is not accepted and the diagram keeps its point. The same form can then
    // be tried again.
    Answers = {mrNo};
    form.OkClick();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back(), TranslateTextFmt("Υπάρχει ήδη %s.", {"Διάγραμμα επικλίσεων δεξιά"}) + "\r\n" +
                                   TranslateText("Να αντικατασταθεί;"));
    EXPECT_EQ(four.Count(), 1);
    Answers = {mrYes};
    form.OkClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The diagram is refilled in place, so the reference four stays valid and the number of
    // diagrams stays 1.
    ASSERT_EQ(four.Count(), 2);
    EXPECT_DOUBLE_EQ(four.Points()[1].Y, 4);
    // The line that added nothing is reported with its number.
    EXPECT_NE(Messages.back().find("2"), std::string::npos);
    EXPECT_EQ(Diags.Count(), 1);
}

TEST_F(DiagramImport, APairIntoCrossfallsAsksWhenOnlyTheRightOneExistsAndCreatesTheLeft)
{
    TDiagramma& four = Diags.NewDiagramma(4, "Δ4");
    four.AddPointXth(-1, 0, -2.5, 0);
    TD_ImportDiagramForm form;
    form.SetDataToForm(File("0 2\n100 2\n0 0\n0 -2\n"), Diags);
    // A pair is chosen by the code of its left diagram: -4 is the left crossfall and 4 the right.
    Choose(form.cbPairs, -4);
    Answers = {mrYes};
    form.OkClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The question names the pair by its left diagram, although only the right one exists here.
    EXPECT_EQ(Messages.front(), TranslateTextFmt("Υπάρχουν ήδη %s.", {"Διάγραμμα επικλίσεων αριστερά"}) + "\r\n" +
                                    TranslateText("Να αντικατασταθούν;"));
    TDiagramma* left = Diags.DiagrammaByCode(-4);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->Name, "Διάγραμμα επικλίσεων αριστερά");
    EXPECT_EQ(left->Count(), 2);
    // The right diagram had one point before as well, so the value -2 in place of -2.5 is what
    // proves the replacement.
    ASSERT_EQ(four.Count(), 1);
    EXPECT_DOUBLE_EQ(four.Points()[0].Y, -2);
}

TEST_F(DiagramImport, ACancelledRightNameCreatesNoDiagramAtAll)
{
    TD_ImportDiagramForm form;
    form.SetDataToForm(File("0 2\n0 0\n0 -2\n"), Diags);
    Choose(form.cbPairs, 100);
    std::vector<std::string> captions;
    form.AskName = [&](std::string& Text, const std::string& Caption, const std::string&) {
        captions.push_back(Caption + "|" + Text);
        // Accepts the first name and cancels the second.
        return captions.size() == 1;
    };
    form.OkClick();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    // Both names are asked before anything is created, so a cancelled second name leaves no left
    // diagram behind.
    EXPECT_EQ(Diags.Count(), 0);
    const std::vector<std::string> expected = {
        TranslateText("Νέο Διάγραμμα Αριστερά") + "|" + TranslateText("Νέο Αριστερά"),
        TranslateText("Νέο Διάγραμμα Δεξιά") + "|" + TranslateText("Νέο Δεξιά")};
    EXPECT_EQ(captions, expected);

    form.AskName = [](std::string& Text, const std::string&, const std::string&) {
        // The text is both the proposal and the answer, and what the function leaves in it is the
        // name.
        Text += " Χ";
        return true;
    };
    form.OkClick();
    ASSERT_EQ(Diags.Count(), 2);
    // New diagrams take codes from 100 up, and the two must not share one.
    EXPECT_GE(Diags.GetDiagramma(0)->Code, 100);
    EXPECT_NE(Diags.GetDiagramma(0)->Code, Diags.GetDiagramma(1)->Code);
    EXPECT_EQ(Diags.GetDiagramma(1)->Count(), 1);
}

TEST_F(DiagramImport, AnUnreadableFileRaisesFromSetDataToForm)
{
    TD_ImportDiagramForm form;
    // Unlike the import of percentages, which returns false, this form throws when the file is
    // missing.
    EXPECT_THROW(form.SetDataToForm((Folder.Path / "none.adg").string(), Diags), std::exception);
}

// ---- the library picker --------------------------------------------------------------------------

class LibraryPicker : public testing::SectionWindowTest {
protected:
    void Touch(const std::string& name) { std::ofstream(Folder.Path / name) << "x"; }
    testing::TempFolder Folder;
};

TEST_F(LibraryPicker, ListsTheFilesOfThePatternByNameWithoutTheirExtension)
{
    Touch("b.ktd");
    Touch("Default.KTD");
    Touch("Works.KTE");
    // A folder whose name fits the pattern must not be listed as a file. It also serves below as
    // an empty library.
    std::filesystem::create_directories(Folder.Path / "dir.KTD");
    TD_ImportFromLibForm form;
    form.LibFolder = Folder.Path;
    // The pattern ignores case, so b.ktd is found by *.KTD, while Works.KTE is not. With no set
    // and no result list given, only files are chosen.
    form.SetData("*.KTD", nullptr, nullptr);
    ASSERT_EQ(form.lvFiles->topLevelItemCount(), 2);
    // Names sort with capitals before small letters, so "Default" comes before "b".
    EXPECT_EQ(form.lvFiles->topLevelItem(0)->text(0).toStdString(), "Default");
    EXPECT_EQ(form.lvFiles->topLevelItem(1)->text(0).toStdString(), "b");
    // The first file is chosen from the start. The path keeps the extension as it is on disk,
    // although the list leaves it out.
    EXPECT_EQ(form.FileName, (Folder.Path / "Default.KTD").string());
    form.lvFiles->setCurrentItem(form.lvFiles->topLevelItem(1));
    EXPECT_EQ(form.FileName, (Folder.Path / "b.ktd").string());
    // The narrow mode shows no roads and always closes with OK.
    EXPECT_TRUE(form.lvRoads->isHidden());
    form.ImportClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);

    TD_ImportFromLibForm empty;
    empty.LibFolder = Folder.Path / "dir.KTD";
    empty.SetData("*.KTD", nullptr, nullptr);
    EXPECT_EQ(empty.lvFiles->topLevelItemCount(), 0);
    EXPECT_TRUE(empty.FileName.empty());
}

TEST_F(LibraryPicker, TheWideModeTicksTheCallersSetAndRefusesToCloseWithNoRoadTicked)
{
    TSecProjectModel& own = NewSet();
    // Both sets belong to road set 1. The project holds its sets by pointer, so adding the second
    // leaves the reference own valid.
    TSecProjectModel& composite = NewSet(true);
    std::vector<TSec*> chosen;
    TD_ImportFromLibForm form;
    form.LibFolder = Folder.Path;
    form.SetMode(1);
    EXPECT_EQ(form.maximumWidth(), 474);
    form.SetData("*.KTE", &own, &chosen);
    ASSERT_EQ(form.lvRoads->topLevelItemCount(), 2);
    int ticked = 0;
    for (int i = 0; i < 2; ++i) {
        QTreeWidgetItem* item = form.lvRoads->topLevelItem(i);
        const bool isComposite = item->text(0).endsWith(" (" + QString::fromStdString(TranslateText("Σύνθετες")) + ")");
        // Only the caller's set starts ticked. The composite set is known by the word in brackets
        // at the end of its line.
        EXPECT_EQ(item->checkState(0) == Qt::Checked, !isComposite);
        ticked += item->checkState(0) == Qt::Checked;
        item->setCheckState(0, Qt::Unchecked);
    }
    EXPECT_EQ(ticked, 1);
    // With nothing ticked the form gives a message and stays open, and the caller's list stays
    // empty.
    form.ImportClick();
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(Messages.back(), TranslateText("Δεν έχετε επιλέξει κανένα δρόμο για εισαγωγή"));
    EXPECT_TRUE(chosen.empty());
    for (int i = 0; i < 2; ++i)
        form.lvRoads->topLevelItem(i)->setCheckState(0, Qt::Checked);
    form.ImportClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    ASSERT_EQ(chosen.size(), 2u);
    // The list holds base class pointers, so the set is converted to the same type before it is
    // looked for.
    EXPECT_NE(std::find(chosen.begin(), chosen.end(), static_cast<TSec*>(&composite)), chosen.end());
}

// ---- the section information table -----------------------------------------------------------------

class SectionInfoTable : public testing::SectionWindowTest {
protected:
    void SetUp() override
    {
        SectionWindowTest::SetUp();
        SavedDelimiters = {AsciiDelimiters, AsciiDelimiters2};
        // Fields split at semicolons only.
        AsciiDelimiters.clear();
        // With the semicolon as the only separator, "4,5" stays one field, which the test of bad
        // lines depends on.
        AsciiDelimiters2 = ";";
        Set = &SetWithSections(3);
        // The fourth section lies 5 mm off a round chainage, so a file giving 100.000 can match it
        // only through the tolerance.
        AddSection(*Set, "Δ4", 100.005);
    }
    void TearDown() override
    {
        AsciiDelimiters = SavedDelimiters.first;
        AsciiDelimiters2 = SavedDelimiters.second;
        SectionWindowTest::TearDown();
    }
    // The lines imported through the wizard as the user would map them.
    std::vector<std::string> Import(TD_MazSecInfoForm& form, int byWhat, const std::string& text)
    {
        const std::string path = (Folder.Path / "info.txt").string();
        // The wizard reads a file without a byte-order mark in the ANSI code page.
        std::ofstream(path, std::ios::binary) << Utf8ToCp1253(text);
        form.ChooseFile = [&](std::string& name, bool) {
            name = path;
            return true;
        };
        // Replaces the user at the wizard: the options are read as they stand and accepted.
        form.RunWizard = [](TImportASCIIForm& w) {
            w.ReadOptions();
            return int(QDialog::Accepted);
        };
        form.AskMatch = [byWhat] { return byWhat; };
        // Cleared here, so that the list returned holds only the messages of this import.
        Messages.clear();
        form.ImportClick();
        return Messages;
    }
    static std::string Line(const std::string& name, const std::string& km, const std::string& x = "1",
                            const std::string& angle = "2")
    {
        // Eleven fields, of which a test can set the name, the chainage, the X coordinate and the
        // angle.
        return name + ";" + km + ";" + x + ";5;0;" + angle + ";0;0;0;0;0\n";
    }
    TSecProjectModel* Set = nullptr;
    std::pair<std::string, std::string> SavedDelimiters;
    testing::TempFolder Folder;
};

// Every title line and every cell, the axis coordinates of a real road in
// full, fits its column: the titles show on their lines, nothing clipped.
TEST_F(SectionInfoTable, TitlesAndCoordinatesFitTheirColumns)
{
    for (int32_t i = 0; i < Set->SecIndex.Count(); ++i) {
        TDiatomh* d = Set->SecIndex[i]->Diatomh.get();
        d->HorX = 476512.345 + i;
        d->HorY = 4205312.678 + i;
    }
    TD_MazSecInfoForm form(*Set);
    form.show();
    // Widths are reliable only once the window is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TGridExtra& g = *form.tGrid;
    const QFontMetrics header(g.horizontalHeader()->font()), cells(g.font());
    for (int32_t c = 1; c < g.ColCount(); ++c) {
        // The grid counts its columns from 1 and Qt from 0, hence c - 1.
        const int32_t width = g.columnWidth(c - 1);
        const QString title = QString::fromStdString(g.Cells(c, 0));
        EXPECT_TRUE(title.contains('\n')) << c;
        for (const QString& line : title.split('\n'))
            EXPECT_LE(header.horizontalAdvance(line) + 4, width) << c << " " << line.toStdString();
        for (int32_t r = 1; r < g.RowCount(); ++r)
            EXPECT_LE(cells.horizontalAdvance(QString::fromStdString(g.Cells(c, r))) + 4, width)
                << c << " " << g.Cells(c, r);
    }
    EXPECT_EQ(g.Cells(3, 1), "476512.345");
}

TEST_F(SectionInfoTable, ChainageMatchesWithinTheToleranceTheLaterLineWinsAndBadLinesAreReported)
{
    TD_MazSecInfoForm form(*Set);
    ASSERT_EQ(form.tGrid->RowCount(), 5);
    const std::vector<std::string> messages = Import(
        form, 2, Line("Α", "100.000", "7") + Line("Β", "100.000", "9") + Line("Γ", "40", "1", "4,5") + Line("Ε", "500"));
    // "Α" and "Β" both give 100.000 and both match the section at 100.005. The later line
    // overwrites the earlier, so the row ends with name "Β", X 9 and the chainage of the file.
    EXPECT_EQ(form.tGrid->GetCellS(1, 4), "Β");
    EXPECT_DOUBLE_EQ(form.tGrid->GetCellR(3, 4), 9);
    EXPECT_DOUBLE_EQ(form.tGrid->GetCellR(2, 4), 100);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(TranslateTextFmt("Η %d γραμμή του αρχείου δεν διαβάστηκε.", {3})), std::string::npos);
    EXPECT_NE(messages[0].find(TranslateTextFmt("Η \"%s\" με Χ.Θ. %.2f του αρχείου ASCII, δεν υπάρχει στη λίστα.",
                                                {"Ε", 500.0})),
              std::string::npos);
    // Nothing reaches the sections before OK.
    EXPECT_EQ(Set->SecIndex[3]->Diatomh->Name(), "Δ4");
}

TEST_F(SectionInfoTable, NamesMatchExactlyAndTheAxisPointWithinTheTolerance)
{
    TD_MazSecInfoForm form(*Set);
    // The small "δ1" is not "Δ1", so row 1 keeps X 0 and the name is reported, while "Δ2" takes
    // its 3.
    const std::vector<std::string> messages = Import(form, 1, Line("δ1", "0") + Line("Δ2", "20", "3"));
    EXPECT_DOUBLE_EQ(form.tGrid->GetCellR(3, 2), 3);
    EXPECT_DOUBLE_EQ(form.tGrid->GetCellR(3, 1), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("δ1"), std::string::npos);

    struct TCase {
        double x, y;
        int32_t row;
    };
    TSecInfoMatcher m(3, 0.01);
    m.SetRow(1, "a", 0, 10, 10);
    // Rows 1 and 2 lie only 0.005 apart, so one point can be within the tolerance of both.
    m.SetRow(2, "b", 0, 10.005, 10.005);
    m.SetRow(3, "c", 0, 50, 50);
    // The first point is near rows 1 and 2, and the lower row wins. At 10.012 row 1 is 0.012 away
    // and row 2 only 0.007. The tolerance holds for each axis by itself: 49.99 and 50.01 are both
    // 0.01 off and match, although the straight distance is about 0.014. A coordinate that is not
    // a number matches nothing.
    for (const TCase& c : {TCase{10.004, 9.996, 1}, TCase{10.012, 10.012, 2}, TCase{10.03, 10, -1},
                           TCase{49.99, 50.01, 3}, TCase{std::nan(""), 50, -1}})
        EXPECT_EQ(m.Find("", 0, c.x, c.y), c.row) << c.x << " " << c.y;
    // Setting a row again must also forget its old place, so 10, 10 now finds row 2.
    m.SetRow(1, "a", 0, 30, 30);
    EXPECT_EQ(m.Find("", 0, 10, 10), 2);
}

TEST_F(SectionInfoTable, OkRefusesEmptyNamesAndSharedChainagesAndOtherwiseReordersTheIndex)
{
    TD_MazSecInfoForm form(*Set);
    form.tGrid->SetCell(1, 2, std::string(" "));
    // Row 2 stands at 20, and 0.0004 is too little to count as a different chainage. A name of
    // blanks only, set above, counts as empty.
    form.tGrid->SetCell(2, 3, 20.0004);
    EXPECT_FALSE(form.OkClick());
    ASSERT_FALSE(Messages.empty());
    EXPECT_NE(Messages.back().find(TranslateText("Το όνομα της διατομής δεν μπορεί να είναι κενό.")), std::string::npos);
    EXPECT_NE(Messages.back().find(TranslateText("Αυτή η χιλιομετρική θέση χρησιμοποιείται από άλλη διατομή.")),
              std::string::npos);
    EXPECT_EQ(Set->SecIndex[1]->Diatomh->Name(), "Δ2");

    form.tGrid->SetCell(1, 2, std::string("Δ2"));
    form.tGrid->SetCell(2, 3, 40.0);
    // Moves the first section behind the second and third, to 50, so OK has to sort the index
    // again.
    form.tGrid->SetCell(2, 1, 50.0);
    // 12.5 pasted into a block of the X column.
    form.tGrid->setCurrentCell(0, 2);
    form.CopyCell();
    form.tGrid->SetCell(3, 1, 12.5);
    form.tGrid->setCurrentCell(0, 2);
    // The cell has changed since the first copy, so copying again must replace what was held. The
    // text has the three decimals shown in the grid.
    form.CopyCell();
    EXPECT_EQ(form.clip, "12.500");
    // Rows 1 and 2 from 0, the second and third sections. The first already holds 12.5, so all
    // three end alike.
    form.tGrid->setRangeSelected(QTableWidgetSelectionRange(1, 2, 2, 2), true);
    form.PasteCells();
    ASSERT_TRUE(form.OkClick());
    const std::vector<std::string> order = {Set->SecIndex[0]->Name, Set->SecIndex[1]->Name, Set->SecIndex[2]->Name};
    EXPECT_EQ(order, (std::vector<std::string>{"Δ2", "Δ3", "Δ1"}));
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(Set->SecIndex[i]->Diatomh->HorX, 12.5) << i;
    // "Δ1" is now at position 2, and its new chainage has reached the section itself, not only the
    // index.
    EXPECT_DOUBLE_EQ(Set->SecIndex[2]->Diatomh->GetKmPos(), 50);
}

}  // namespace
}  // namespace vialtro
