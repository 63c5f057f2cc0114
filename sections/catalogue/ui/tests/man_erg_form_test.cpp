// The works catalogue manager, its work, family and column dialogs, the
// ordering lists and the factor grids, on a set of three sections.
#include "sections/catalogue/ui/man_erg_form.h"

#include "core/folders.h"
#include "core/program_globals.h"
#include "core/program_settings.h"
#include "core/global_texts.h"
#include "graphics/line_type.h"
#include "document/manager.h"
#include "document/road_set.h"
#include "sections/catalogue/ui/comp_prefs_form.h"
#include "sections/catalogue/ui/edit_family_item_form.h"
#include "sections/catalogue/ui/import_typikh_form.h"
#include "core/tests/test_folders.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "road/record_reader.h"
#include "sections/typical/typ_typikh.h"
#include "sections/section_index.h"
#include "sections/catalogue/ui/new_curve_form.h"
#include "sections/catalogue/ui/new_sthlh_form.h"
#include "sections/catalogue/ui/ordering_lists.h"
#include "sections/catalogue/ui/string_grid_ex.h"
#include "sections/ui/tests/sec_window_fixture.h"
#include "sections/works_catalogue.h"
#include "ui/controls/drawing_tables.h"
#include "ui/tests/widget_golden.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QFont>
#include <QKeyEvent>
#include <QListWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTreeWidget>

#include <fstream>

namespace vialtro {
namespace {

// The captions of a menu in order, separators left out, so that a whole menu can be compared with
// one list.
std::vector<std::string> Items(const QMenu& m)
{
    std::vector<std::string> out;
    for (const QAction* a : m.actions())
        if (!a->isSeparator())
            out.push_back(a->text().toStdString());
    return out;
}

// Looks an entry up by its object name, since the captions change with the selected work or
// family. Gives nullptr when the menu has no such entry.
QAction* Item(const QMenu& m, const char* name)
{
    for (QAction* a : m.actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

// Every test gets the manager form open on the catalogue of a fresh set. A test pushes its replies
// into Answers before the step that asks, and reads what the user was told from Messages.
class WorksCatalogue : public testing::SectionWindowTest {
protected:
    // Style and font are fixed so that the golden pictures do not follow the desktop's settings.
    // The line types, colours and widths are program-wide tables, made once for the suite and
    // freed in the reverse order.
    static void SetUpTestSuite()
    {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setFont(QFont("DejaVu Sans", 9));
        SetGlobalTexts();
        CreateLineTypes();
        InitDrawingColors();
        InitLineWidths();
    }
    static void TearDownTestSuite()
    {
        ClearLineWidths();
        ClearDrawingColors();
        FreeLineTypes();
    }
    void SetUp() override
    {
        SectionWindowTest::SetUp();
        Set = &SetWithSections(3);
        Erg = Set->Ergasies.get();
        Form = std::make_unique<TD_ManErgForm>();
        Form->InitializeForm(nullptr, *Set, *Erg);
        // The administrator mode is a global; each test starts without it and the tests that need
        // it switch it on.
        CrossSectionAdmin = false;
    }
    void TearDown() override
    {
        // The form goes first, while the set and the catalogue it was initialised with still
        // stand.
        Form.reset();
        CrossSectionAdmin = false;
        SectionWindowTest::TearDown();
    }
    // A family of code above 3 that has works.
    TFamilyItem* FamilyWithWorks(bool above3) const
    {
        // With false the codes 0 to 3 are searched instead; negative codes match neither way. The
        // family must also have a node in the works tree, since the callers select it there. The
        // first match is returned, or nullptr.
        for (TFamilyItem* f : Erg->Families)
            if ((above3 ? f->fCode() > 3 : f->fCode() >= 0 && f->fCode() <= 3) &&
                Erg->ErgasiaByFamilyCount(f->fCode()) > 0 && Form->FamilyNode(*f))
                return f;
        return nullptr;
    }
    // A work that is no built-in one, made in a family above 3.
    TErgasiaItem& UserWork(const char* name)
    {
        TFamilyItem* f = FamilyWithWorks(true);
        auto w = std::make_unique<TErgasiaItem>();
        w->SeteCode(Erg->NewErgasiaCode());
        w->SetfCode(f->fCode());
        w->Name = name;
        // The reference is taken before the pointer is moved into the catalogue. The work itself
        // stays where it is in memory, so the reference holds until the work is deleted.
        TErgasiaItem& ref = *w;
        Erg->Ergasies.Add(std::move(w));
        // The tree is filled again so that WorkNode finds the new work.
        Form->FillLinesTree();
        return ref;
    }
    // Clicks the dialog's own OK button, found by object name, instead of calling accept, so that
    // the dialog's checks and questions run. No modal loop is entered; the result tells whether
    // the dialog accepted.
    static int Accept(QDialog& d)
    {
        if (auto* b = d.findChild<QPushButton*>("BtnOK"))
            b->click();
        return d.result();
    }

    TSecProjectModel* Set = nullptr;
    TErgasies* Erg = nullptr;
    std::unique_ptr<TD_ManErgForm> Form;
};

TEST_F(WorksCatalogue, AWorkUsedByASectionLineIsNotDeletedAndAnUnusedOneIsOnYes)
{
    TErgasiaItem& w = UserWork("Στρώση");
    // The code is copied because w refers to nothing once the work has been deleted, and the last
    // check still needs it.
    const int32_t code = w.eCode();
    TDiatomh* d = Set->SecIndex[1]->Diatomh.get();
    ASSERT_NE(d->NewCurveByEKS(code, 0, 1), nullptr);
    // The line was added behind the form's back; filling the tree again lets the form see that the
    // work is now in use.
    Form->FillLinesTree();
    Form->SelectLinesNode(Form->WorkNode(w));
    const int32_t n = Erg->Ergasies.Count();
    // No answer is waiting here: the refusal must come as a message, before any question.
    Form->DelLine();
    EXPECT_EQ(Erg->Ergasies.Count(), n);
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back(), "Η εργασία \"Στρώση\" έχει ανατεθεί σε κάποιες γραμμές.\rΗ διαγραφή της εργασίας δεν "
                               "μπορεί να γίνει.");
    // No line uses it any more: the flag is found again with the tree.
    d->DelCurveByEKS(-1, code, 0, 1);
    Form->FillLinesTree();
    Form->SelectLinesNode(Form->WorkNode(w));
    // For an unused work the user is asked. No must leave the count as it was, and the same
    // command with Yes then removes exactly one work.
    Answers.push_back(mrNo);
    Form->DelLine();
    EXPECT_EQ(Erg->Ergasies.Count(), n);
    Answers.push_back(mrYes);
    Form->DelLine();
    EXPECT_EQ(Erg->Ergasies.Count(), n - 1);
    EXPECT_EQ(Erg->Ergasies.Find(code), nullptr);
}

TEST_F(WorksCatalogue, TheMenusFollowTheWorkTheFamilyAndTheAdministratorMode)
{
    // A built-in work cannot be deleted; families up to 3 take no new work.
    TFamilyItem* low = FamilyWithWorks(false);
    ASSERT_NE(low, nullptr);
    // The first child of a family node is one of its works; selecting it makes that work the
    // form's CurErg.
    Form->SelectLinesNode(Form->FamilyNode(*low)->child(0));
    QMenu m;
    Form->BuildLinesPopup(m);
    ASSERT_EQ(m.actions().size(), 3);
    // Compared with Master() and not with a fixed value, since the test does not choose which work
    // comes first in the family.
    EXPECT_EQ(Item(m, "Lines_DelLine")->isEnabled(), !Form->CurErg->Master());
    EXPECT_FALSE(Item(m, "Lines_NewLine")->isEnabled());
    TErgasiaItem& w = UserWork("Στρώση");
    Form->SelectLinesNode(Form->WorkNode(w));
    // The same menu is built again and its first entry is now the one for the new work, so
    // building has to clear the old entries.
    Form->BuildLinesPopup(m);
    EXPECT_EQ(Items(m)[0], "Διαγραφή εργασίας \"Στρώση\"");
    EXPECT_TRUE(Item(m, "Lines_DelLine")->isEnabled());
    EXPECT_TRUE(Item(m, "Lines_NewLine")->isEnabled());

    Form->SelectLinesNode(Form->FamilyNode(*low));
    Form->BuildFamilyPopup(m);
    // Outside the administrator mode a family offers a single entry, and for a code up to 3 even
    // that one is disabled.
    EXPECT_EQ(Items(m), (std::vector<std::string>{"Νέα εργασία της οικογένειας \"" + low->Name + "\""}));
    EXPECT_FALSE(m.actions()[0]->isEnabled());
    // The mode is read when the menu is built, so the same selection now gives four entries.
    CrossSectionAdmin = true;
    Form->BuildFamilyPopup(m);
    EXPECT_EQ(Items(m), (std::vector<std::string>{"Νέα οικογένεια", "Διαγραφή οικογένειας \"" + low->Name + "\"",
                                                  "Ιδιότητες οικογένειας \"" + low->Name + "\"",
                                                  "Νέα εργασία της οικογένειας \"" + low->Name + "\""}));
}

TEST_F(WorksCatalogue, WithOneColumnItsDeleteIsDisabledAndDoesNothing)
{
    // Deleting from the end keeps the first column, and the loop stops with exactly one left.
    while (Erg->Sthles.Count() > 1)
        Erg->Sthles.Delete(Erg->Sthles.Count() - 1);
    Form->FillSthlesTree();
    Form->SelectSthlesNode(Form->SthlesTree->topLevelItem(0));
    QMenu m;
    Form->BuildSthlhPopup(m);
    EXPECT_FALSE(Item(m, "Sthles_DelSthlh")->isEnabled());
    // A Yes is left waiting, so a deletion that did ask would go through and show in the count.
    // The empty Messages shows that nothing was said either.
    Answers.push_back(mrYes);
    Form->DelSthlh();
    EXPECT_EQ(Erg->Sthles.Count(), 1);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(WorksCatalogue, AWorkAddedToAColumnFeedsItWithFactorOneAndTakesTheNewFactor)
{
    TErgasiaItem& w = UserWork("Στρώση");
    TSthlhItem* s = Erg->Sthles.Item(0);
    Form->SelectSthlesNode(Form->SthlhNode(*s));
    QMenu m;
    Form->BuildSthlhPopup(m);
    // The works a column can still take hang in a submenu of this entry, one action per work with
    // its name as caption.
    QMenu* add = Item(m, "Sthles_AddErg")->menu();
    ASSERT_NE(add, nullptr);
    QAction* entry = nullptr;
    for (QAction* a : add->actions())
        if (a->text() == "Στρώση")
            entry = a;
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    ASSERT_NE(w.SeSthlh.Find(s->sCode), nullptr);
    EXPECT_EQ(w.SeSthlh.Find(s->sCode)->Factor, 1.0);
    // A factor of 1 is shown by its sign alone. The works tree follows as well: the work there
    // carries the column's name in brackets.
    EXPECT_EQ(Form->CurSNode->text(0).toStdString(), "+ Στρώση");
    EXPECT_EQ(Form->WorkNode(w)->text(0).toStdString(), "Στρώση    [" + s->Name + "] ");
    // Offered no more.
    Form->BuildSthlhPopup(m);
    for (QAction* a : Item(m, "Sthles_AddErg")->menu()->actions())
        EXPECT_NE(a->text(), "Στρώση");

    std::string asked;
    // Takes the place of the prompt for the factor: the present factor arrives in v, the new one
    // is left there, and true stands for OK.
    Form->AskFactor = [&](double& v, const std::string& prompt) {
        asked = prompt;
        EXPECT_EQ(v, 1.0);
        // Small enough to be rounded away on screen. The stored factor must stay -0.0004 while the
        // node reads "- 0 x", so the sign has to come from the factor itself and not from its
        // rounded text.
        v = -0.0004;
        return true;
    };
    Form->FactErg();
    EXPECT_EQ(w.SeSthlh.Find(s->sCode)->Factor, -0.0004);
    EXPECT_EQ(Form->CurSNode->text(0).toStdString(), "- 0 x Στρώση");
    EXPECT_EQ(asked, "Στήλη : \"" + s->Name + "\"\rΔώστε το νέο συντελεστή για την εργασία :\rΣτρώση");

    Answers.push_back(mrYes);
    // Taking the work out of the column also clears the column's name from its node in the works
    // tree.
    Form->DelErgFromSthlh();
    EXPECT_EQ(w.SeSthlh.Find(s->sCode), nullptr);
    EXPECT_EQ(Form->WorkNode(w)->text(0).toStdString(), "Στρώση");
}

TEST_F(WorksCatalogue, ANewWorkTakesTheNextCodeAndTheLookButNotTheColumnsAndCancelLeavesTheWorks)
{
    TErgasiaItem& src = UserWork("Στρώση");
    src.Color = 255;
    src.Layer = "L1";
    src.PrintLine = false;
    // The source work feeds a column so that the empty SeSthlh of the new work, checked below,
    // means something.
    src.AddFactor(Erg->Sthles.Item(0)->sCode, 2);
    Form->FillLinesTree();
    Form->SelectLinesNode(Form->WorkNode(src));
    // The expected code is one above the highest in use, and at least 101: with 57 as the highest
    // the new work gets 101, with 140 it gets 141. It is worked out before NewLine adds anything.
    int32_t top = 100;
    for (const TErgasiaItem* w : Erg->Ergasies)
        top = std::max(top, w->eCode());
    const int32_t n = Erg->Ergasies.Count();
    // ExecDialog stands in for the modal run of a dialog: first as a user who cancels, then as one
    // who presses OK.
    Form->ExecDialog = [](QDialog& d) {
        d.reject();
        return d.result();
    };
    Form->NewLine();
    EXPECT_EQ(Erg->Ergasies.Count(), n);
    Form->ExecDialog = [](QDialog& d) { return Accept(d); };
    Form->NewLine();
    ASSERT_EQ(Erg->Ergasies.Count(), n + 1);
    // After OK the form's current work is the new one, and its node is the current item of the
    // tree.
    TErgasiaItem* made = Form->CurErg;
    ASSERT_NE(made, &src);
    EXPECT_EQ(made->eCode(), top + 1);
    EXPECT_EQ(made->Name, "Νέα Στρώση");
    EXPECT_EQ(made->fCode(), src.fCode());
    EXPECT_EQ(made->Color, 255);
    EXPECT_EQ(made->Layer, "L1");
    EXPECT_FALSE(made->PrintLine);
    EXPECT_EQ(made->SeSthlh.Count(), 0);
    EXPECT_EQ(Form->WorkNode(*made), Form->LinesTree->currentItem());
}

TEST_F(WorksCatalogue, AWorkWithoutANameIsRefusedAndTheDialogStaysOpen)
{
    TErgasiaItem& w = UserWork("Στρώση");
    TD_NewCurveForm f;
    // The last argument false opens an existing work; the title with the work's name shows it.
    f.SetData(*Erg, Erg->Family(w.fCode()), &w, false);
    EXPECT_EQ(f.windowTitle().toStdString(), "Ιδιότητες Εργασίας \"Στρώση\"");
    // Blanks alone count as no name. The refusal must leave both the dialog open and the stored
    // name as it was.
    f.Name->setText("   ");
    f.BtnOK->click();
    EXPECT_EQ(Messages.back(), "Η εργασία δεν έχει όνομα.");
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_EQ(w.Name, "Στρώση");
}

TEST_F(WorksCatalogue, ANewColumnIsOfferedAsTheNameWithOneAndAnEmptyNameCancels)
{
    TSthlhItem* a = Erg->Sthles.Item(0);
    a->Name = "A";
    a->YpomnhmaKind = 1;
    a->XomatName1 = "Εκσ.";
    TD_NewSthlhForm f;
    // With true the given column serves as the pattern for a new one: its name with "_1" added,
    // its kind and its texts are offered in the fields.
    f.SetData(*Erg, a, true);
    EXPECT_EQ(f.Name->text().toStdString(), "A_1");
    EXPECT_EQ(f.windowTitle().toStdString(), "Νέα Στήλη");
    EXPECT_EQ(f.YpKind->currentIndex(), 1);
    EXPECT_EQ(f.XoName1->text().toStdString(), "Εκσ.");
    const int32_t n = Erg->Sthles.Count();
    // The same floor of 100 as for the works: the new code is one above the highest, 101 at the
    // lowest.
    int32_t top = 100;
    for (const TSthlhItem* s : Erg->Sthles)
        top = std::max(top, s->sCode);
    f.BtnOK->click();
    ASSERT_EQ(Erg->Sthles.Count(), n + 1);
    EXPECT_EQ(f.Sthlh->sCode, top + 1);
    EXPECT_EQ(f.Sthlh->Name, "A_1");
    EXPECT_EQ(f.Sthlh->Yposthles.Count(), 0);

    TD_NewSthlhForm g;
    g.SetData(*Erg, a, true);
    g.Name->setText(" ");
    g.BtnOK->click();
    EXPECT_EQ(Messages.back(), "Δεν δώσατε όνομα");
    // Unlike the work dialog, which stays open on an empty name, this one closes as cancelled and
    // the count stays as the first dialog left it.
    EXPECT_EQ(g.result(), QDialog::Rejected);
    EXPECT_EQ(Erg->Sthles.Count(), n + 1);
}

// Answering No to the family dialog's question cancels: a new family is not
// added and an edited one keeps its values.
TEST_F(WorksCatalogue, NoToTheFamilyQuestionAddsAndChangesNothing)
{
    CrossSectionAdmin = true;
    TFamilyItem* f = FamilyWithWorks(true);
    Form->SelectLinesNode(Form->FamilyNode(*f));
    const int32_t n = Erg->Families.Count();
    // NewFamily hands its own dialog to this hook, hence the cast. The name is typed and OK is
    // pressed; what happens next depends on the answer to the question.
    Form->ExecDialog = [](QDialog& d) {
        static_cast<TD_EditFamilyItemForm&>(d).edName->setText("Νέα");
        return Accept(d);
    };
    Answers.push_back(mrNo);
    Form->NewFamily();
    EXPECT_EQ(Erg->Families.Count(), n);
    Answers.push_back(mrYes);
    Form->NewFamily();
    ASSERT_EQ(Erg->Families.Count(), n + 1);
    TFamilyItem* made = Form->CurFam;
    EXPECT_EQ(made->Name, "Νέα");
    // New families get codes above 100 too.
    EXPECT_GT(made->fCode(), 100);

    const std::string name = f->Name;
    // The editing path, with the dialog used directly and not through the manager. After No the
    // typed name must not reach the family.
    TD_EditFamilyItemForm d;
    d.Erg = Erg;
    d.SetFamilyToForm(*f);
    d.edName->setText("Άλλο");
    Answers.push_back(mrNo);
    d.BtnOK->click();
    EXPECT_EQ(f->Name, name);
    EXPECT_NE(d.result(), QDialog::Accepted);
}

TEST_F(WorksCatalogue, AFamilyShowsItsSideAndAFamilyWithWorksIsNotDeleted)
{
    TFamilyItem* f = FamilyWithWorks(true);
    // The value stored with the chosen entry is compared, not its position in the list, since 1, 2
    // and 4 do not run on.
    for (int32_t side : {1, 2, 4}) {
        f->TSSide = side;
        TD_EditFamilyItemForm d;
        d.Erg = Erg;
        d.SetFamilyToForm(*f);
        EXPECT_EQ(d.cbTSSide->currentData().toInt(), side);
    }
    Form->SelectLinesNode(Form->FamilyNode(*f));
    const int32_t n = Erg->Families.Count();
    // No answer is prepared: a family with works is refused with a message before any question.
    Form->DelFamily();
    EXPECT_EQ(Erg->Families.Count(), n);
    EXPECT_EQ(Messages.back(), "Η οικογένεια \"" + f->Name + "\" δεν μπορεί να διαγραφεί γιατί έχει εργασίες.");
}

TEST_F(WorksCatalogue, ShowingEverythingListsTheOutlineFamiliesAndFamilySixStaysInBoth)
{
    // Goes through the top level of the works tree, where each node carries its TFamilyItem
    // pointer as user data, and tells whether the family of that code is listed.
    const auto shown = [&](int32_t code) {
        for (int i = 0; i < Form->LinesTree->topLevelItemCount(); ++i)
            if (static_cast<TFamilyItem*>(Form->LinesTree->topLevelItem(i)->data(0, Qt::UserRole).value<void*>())
                    ->fCode() == code)
                return true;
        return false;
    };
    // 0 serves as "none found", since the search takes negative codes only. Code -6 is passed over
    // because it is shown in both states and could not tell them apart.
    int32_t hidden = 0;
    for (const TFamilyItem* f : Erg->Families)
        if (f->fCode() < 0 && f->fCode() != -6)
            hidden = f->fCode();
    ASSERT_NE(hidden, 0);
    EXPECT_FALSE(shown(hidden));
    // Compared with whether the catalogue has the family at all, so the check also holds for a set
    // without it.
    EXPECT_EQ(shown(-6), Erg->Families.Find(-6) != nullptr);
    Form->ToggleHidePer();
    EXPECT_TRUE(shown(hidden));
    // The star in the label tells the user that the hidden families are being shown.
    EXPECT_EQ(Form->LinesTreeLbl->text().toStdString(), "Οικογένειες - Εργασίες *");
    EXPECT_EQ(shown(-6), Erg->Families.Find(-6) != nullptr);
    Form->ToggleHidePer();
    EXPECT_FALSE(shown(hidden));
    EXPECT_EQ(Form->LinesTreeLbl->text().toStdString(), "Οικογένειες - Εργασίες");
}

TEST_F(WorksCatalogue, TheManagerAndTheWorkDialogDrawAsTheirGoldens)
{
    // A fixed size, as the golden is a picture of the whole widget. The events are processed after
    // show so that the layout is settled before the comparison.
    Form->resize(640, 420);
    Form->show();
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(*Form, "works_catalogue_manager"));
    TErgasiaItem& w = UserWork("Στρώση");
    // Gives the factor grid of the work dialog a row to draw.
    w.AddFactor(Erg->Sthles.Item(0)->sCode, 0.5);
    TD_NewCurveForm f;
    f.SetData(*Erg, Erg->Family(w.fCode()), &w, false);
    f.resize(360, 460);
    f.show();
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(f, "works_catalogue_work_dialog"));
}

// The manager writes the typical works file of the library folder and reads
// it back into the set after the user's yes, its trees following.
TEST_F(WorksCatalogue, TheDefaultsButtonsWriteTheWorksFileAndReadItBackIntoTheSet)
{
    vialtro::testing::TempFolder folder;
    // The folder and the file name are globals, pointed at a temporary folder for this test and
    // put back at its end.
    const TPath savedFolder = LibraryFolder;
    const std::string savedFile = DefaultTasksFile;
    LibraryFolder = folder.Path;
    DefaultTasksFile = "Default.KTE";
    TErgasiaItem& w = UserWork("Στρώση");
    const int32_t code = w.eCode();
    Form->SaveDefButClick();
    // The second save finds a file already there and must keep it as Default.KTE.old, which is why
    // the button is pressed twice.
    Form->SaveDefButClick();
    EXPECT_TRUE(std::filesystem::exists(folder.Path / "Default.KTE"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path / "Default.KTE.old"));
    // The work goes from the set, then comes back with the file.
    for (int32_t i = 0; i < Erg->Ergasies.Count(); ++i)
        if (Erg->Ergasies.Item(i)->eCode() == code)
            Erg->Ergasies.Delete(i);
    Form->FillLinesTree();
    Answers.push_back(mrYes);
    Form->LoadDefButClick();
    ASSERT_NE(Form->aErg, nullptr);
    // The work is looked up by code in the form's own catalogue. Neither w, whose work was
    // deleted, nor the fixture's Erg is relied on after the load.
    TErgasiaItem* back = Form->aErg->Ergasies.Find(code);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Name, "Στρώση");
    EXPECT_NE(Form->WorkNode(*back), nullptr);
    LibraryFolder = savedFolder;
    DefaultTasksFile = savedFile;
}

// Without the administrator mode the area works and the order in the family
// stay as they were; a column already fed is not added twice.
TEST_F(WorksCatalogue, TheWorkDialogKeepsTheAdvancedFieldsOutsideAdministratorModeAndEachColumnOnce)
{
    TErgasiaItem& w = UserWork("Στρώση");
    w.SeteCodeMinus(0);
    w.OrderInFamily = 5;
    // The plus code is not edited in this test and must be the same after every OK.
    const int32_t plus = w.eCodePlus();
    const int32_t s = Erg->Sthles.Item(0)->sCode;
    // The pass without the mode comes first, so the second still starts from a minus code of 0 and
    // an order of 5.
    for (bool admin : {false, true}) {
        SCOPED_TRACE(admin);
        CrossSectionAdmin = admin;
        TD_NewCurveForm f;
        f.SetData(*Erg, Erg->Family(w.fCode()), &w, false);
        EXPECT_EQ(f.btnAdvanced->isVisibleTo(&f), admin);
        // The fields are filled in directly although their button is hidden, so it is the OK step
        // and not the hiding that must drop the values.
        f.cbeCodeMinus->setCurrentIndex(1);
        f.ed_OrderInFamily->setText("-3");
        f.AddSthlh(s);
        f.AddSthlh(s);
        EXPECT_EQ(f.aSeSthlh->Count(), 1);
        // RowCount includes the title row: 2 means one column listed after two calls with the same
        // code.
        EXPECT_EQ(f.SthlesVal->RowCount(), 2);
        f.BtnOKClick();
        EXPECT_EQ(w.SeSthlh.Count(), 1);
        EXPECT_EQ(w.eCodePlus(), plus);
        EXPECT_EQ(w.eCodeMinus(), admin ? f.cbeCodeMinus->itemData(1).toInt() : 0);
        EXPECT_EQ(w.OrderInFamily, admin ? -3 : 5);
        // Leaves the work without columns, so that the next pass can add the column afresh.
        w.SeSthlh.Clear();
    }
}

// ---- the ordering lists --------------------------------------------------------------------

TEST_F(WorksCatalogue, ADropPlacesTheRowAfterOnTheLowerHalfBeforeOnTheUpperAndAtTheEndBelowAll)
{
    TOrderList list;
    for (const char* t : {"a", "b", "c", "d"})
        list.addItem(t);
    // High enough to leave empty space below the four rows, which the drop at 280 needs.
    list.resize(200, 300);
    list.show();
    QApplication::processEvents();
    const auto order = [&] {
        std::string s;
        for (int i = 0; i < list.count(); ++i)
            s += list.item(i)->text().toStdString();
        return s;
    };
    // Each rectangle is taken just before its drop, because the rows have changed places since the
    // last one. Two pixels from an edge is well inside its half of the row.
    const QRect c = list.visualItemRect(list.item(2));
    list.DropAt(0, c.top() + c.height() - 2);  // a after c
    EXPECT_EQ(order(), "bcad");
    const QRect b = list.visualItemRect(list.item(0));
    list.DropAt(3, b.top() + 2);  // d before b
    EXPECT_EQ(order(), "dbca");
    // The dragged index refers to the present order: in "dbca" row 1 is b.
    list.DropAt(1, 280);  // b to the end
    EXPECT_EQ(order(), "dcab");
    const QRect self = list.visualItemRect(list.item(1));
    list.DropAt(1, self.top() + 2);
    EXPECT_EQ(order(), "dcab");
}

TEST_F(WorksCatalogue, TheFamiliesFrameNumbersTheListedFamiliesFromOne)
{
    TD_SortFamiliesFrame f;
    f.Erg = Erg;
    f.SetDataToFrame();
    ASSERT_GE(f.ListView1->count(), 3);
    // The third row goes to the top, so the numbers stored below cannot simply be the ones the
    // families came with.
    f.ListView1->insertItem(0, f.ListView1->takeItem(2));
    // The rows are noted before storing, so the expected numbers come from the list as the user
    // left it.
    std::vector<TFamilyItem*> listed;
    for (int i = 0; i < f.ListView1->count(); ++i)
        listed.push_back(static_cast<TFamilyItem*>(f.ListView1->item(i)->data(Qt::UserRole).value<void*>()));
    f.GetDataFromFrame();
    for (size_t i = 0; i < listed.size(); ++i)
        EXPECT_EQ(listed[i]->CalcOrder, static_cast<int32_t>(i) + 1);
}

TEST_F(WorksCatalogue, TheWorksFrameStoresOrderAndChecksAndKeepsHiddenWorksAsTheyWere)
{
    // With HidePer the works of negative families are left out of the list, except those of family
    // -6. One such work is needed here.
    TErgasiaItem* hidden = nullptr;
    for (TErgasiaItem* w : Erg->Ergasies)
        if (w->fCode() < 0 && w->fCode() != -6)
            hidden = w;
    ASSERT_NE(hidden, nullptr);
    // Values that storing the list would not give this work by chance; both must survive
    // GetDataFromFrame.
    hidden->PrintAxisOrder = 777;
    hidden->PrintCoords = true;
    TD_SortLinesFrame f;
    f.Erg = Erg;
    f.HidePer = true;
    f.SetDataToFrame();
    for (int i = 0; i < f.ListView1->count(); ++i)
        EXPECT_NE(f.ListView1->item(i)->data(Qt::UserRole).value<void*>(), hidden);
    f.ListView1->item(0)->setCheckState(Qt::Unchecked);
    auto* first = static_cast<TErgasiaItem*>(f.ListView1->item(0)->data(Qt::UserRole).value<void*>());
    f.ListView1->insertItem(f.ListView1->count() - 1, f.ListView1->takeItem(0));
    f.GetDataFromFrame();
    EXPECT_FALSE(first->PrintCoords);
    EXPECT_EQ(first->PrintAxisOrder, f.ListView1->count() - 2);
    EXPECT_EQ(hidden->PrintAxisOrder, 777);
    EXPECT_TRUE(hidden->PrintCoords);
}

// Shown and stored with no row moved, the legend frames hand the works and
// the columns back with the orders they came with, and the catalogue keeps
// the order it is saved in (showing them once sorted the catalogue itself
// and numbered every row, so an untouched OK rewrote the saved works).
TEST_F(WorksCatalogue, TheLegendFramesStoredWithNoRowMovedLeaveTheCatalogueAsItCame)
{
    // The pointers are kept in the saved order, so each work can be checked against the number it
    // was given, wherever its row stood.
    std::vector<TErgasiaItem*> works;
    for (TErgasiaItem* w : Erg->Ergasies)
        works.push_back(w);
    std::vector<TSthlhItem*> columns;
    for (TSthlhItem* c : Erg->Sthles)
        columns.push_back(c);
    // At least three are needed, since the row at index 2 is moved further down.
    ASSERT_GE(works.size(), 3u);
    ASSERT_GE(columns.size(), 3u);
    // Orders with gaps, the reverse of the saved order.
    for (size_t i = 0; i < works.size(); ++i)
        works[i]->PrintAxisOrder = 1000 - 3 * static_cast<int32_t>(i);
    for (size_t i = 0; i < columns.size(); ++i)
        columns[i]->YpomnhmaOrder = 500 - 7 * static_cast<int32_t>(i);
    // The works and columns as the catalogue itself holds them, apart from the numbers that place
    // them in the legends.
    const auto savedOrder = [&] {
        std::vector<void*> out;
        for (TErgasiaItem* w : Erg->Ergasies)
            out.push_back(w);
        for (TSthlhItem* c : Erg->Sthles)
            out.push_back(c);
        return out;
    };
    const std::vector<void*> saved = savedOrder();

    TD_SortLinesFrame lines;
    lines.Erg = Erg;
    // Every work gets a row this way, so the row count can be compared with the number of works.
    lines.HidePer = false;
    lines.SetDataToFrame();
    TD_SortSthlesFrame legend;
    legend.Erg = Erg;
    legend.SetDataToFrame();
    // The rows stand in the legend's order.
    ASSERT_EQ(lines.ListView1->count(), static_cast<int>(works.size()));
    EXPECT_EQ(lines.ListView1->item(0)->data(Qt::UserRole).value<void*>(), works.back());
    EXPECT_EQ(legend.ListView1->item(0)->data(Qt::UserRole).value<void*>(), columns.back());
    lines.GetDataFromFrame();
    legend.GetDataFromFrame();
    EXPECT_EQ(savedOrder(), saved);
    for (size_t i = 0; i < works.size(); ++i)
        EXPECT_EQ(works[i]->PrintAxisOrder, 1000 - 3 * static_cast<int32_t>(i)) << i;
    for (size_t i = 0; i < columns.size(); ++i)
        EXPECT_EQ(columns[i]->YpomnhmaOrder, 500 - 7 * static_cast<int32_t>(i)) << i;

    // A row moved: every row numbered from zero as it stands.
    legend.ListView1->insertItem(0, legend.ListView1->takeItem(2));
    legend.GetDataFromFrame();
    for (int i = 0; i < legend.ListView1->count(); ++i)
        EXPECT_EQ(static_cast<TSthlhItem*>(legend.ListView1->item(i)->data(Qt::UserRole).value<void*>())->YpomnhmaOrder,
                  i);
    // Moving a row changes the order numbers alone; the catalogue's own sequence still stands.
    EXPECT_EQ(savedOrder(), saved);
}

// ---- the factor grids ----------------------------------------------------------------------

TEST(FactorGrids, TypingKeepsANumberAndTakesOutTheFirstCharacterThatCannotBelong)
{
    // Caret is the expected place after a removal; -1 means that nothing was removed and the value
    // passed in must be left alone.
    struct Case {
        const char* Typed;
        const char* Kept;
        int32_t Caret;
    };
    // "1,5" fails at its second character, which leaves "15" with the caret at 1; "x1" fails at
    // the first, so the caret is 0. The lone sign, the lone point and the empty text are
    // unfinished and not wrong, so they stay.
    for (const Case c : {Case{"12a", "12", 2}, Case{"1,5", "15", 1}, Case{"-", "-", -1}, Case{"", "", -1},
                         Case{".", ".", -1}, Case{"2.5e-3", "2.5e-3", -1}, Case{"x1", "1", 0}}) {
        int32_t caret = -1;
        bool complete = false;
        EXPECT_EQ(FilterNumberText(c.Typed, caret, complete), c.Kept) << c.Typed;
        EXPECT_EQ(caret, c.Caret) << c.Typed;
    }
}

TEST(FactorGrids, CtrlIAtTheRowLimitAddsNoRowAndCtrlDOnOneRowEmptiesIt)
{
    TStringGridExD g;
    g.setColumnCount(3);
    // The title row and two data rows, which is exactly the limit set below.
    g.SetRowCount(3);
    g.MaxRows = 3;
    for (int32_t r = 1; r <= 2; ++r) {
        g.SetCell(0, r, std::to_string(r));
        g.SetCell(1, r, "a" + std::to_string(r));
        g.SetCell(2, r, "b" + std::to_string(r));
    }
    g.SetCurrent(1, 1);
    QKeyEvent ins(QEvent::KeyPress, Qt::Key_I, Qt::ControlModifier);
    // The key is sent straight to the grid, so no window has to be shown or have the focus.
    QApplication::sendEvent(&g, &ins);
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.Cell(1, 1), "");
    EXPECT_EQ(g.Cell(1, 2), "a1");  // row 2's contents dropped
    g.MaxRows = -1;
    QKeyEvent del(QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier);
    // The blank first row goes and "a1" moves back up, leaving one data row. The second Ctrl+D
    // empties that row and keeps it, so the count stays at 2.
    QApplication::sendEvent(&g, &del);
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.Cell(1, 1), "a1");
    QApplication::sendEvent(&g, &del);
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.Cell(1, 1), "");
    EXPECT_EQ(g.Cell(2, 1), "");

    TSecValue v;
    // The first name fills the blank row the grid starts with; the second adds a row, giving 3
    // with the title.
    v.AddRow("Σ1", 1.5);
    EXPECT_EQ(v.Cell(1, 1), "1.50");
    v.AddRow("Σ2", 2);
    EXPECT_EQ(v.RowCount(), 3);
    v.DeleteRow(1);
    EXPECT_EQ(v.Cell(0, 1), "Σ2");
    // Removing the last name leaves the blank row again, not a grid without rows.
    v.DeleteRow(1);
    EXPECT_EQ(v.RowCount(), 2);
    EXPECT_EQ(v.Cell(0, 1), "");
}

// ---- the composite-section specifications ----------------------------------------------

TEST_F(WorksCatalogue, AnUncheckedRoadStaysInTheJoinOrderInvalidWhereItWasDraggedAndOkSetsWithOrder)
{
    Project.Manager->RoadSetById(1)->Name = "Κύριος";
    TRoadSet* side = Project.Manager->AddRoadSet(2);
    side->Name = "Κλάδος ανισόπεδου κόμβου";
    TDiatJoinOrder order;
    order.AddRoad(1, 0);
    order.AddRoad(2, 1);
    // Both flags start opposite to what OK is to leave, so the checks below show a real change.
    order.WithOrder = false;
    order.OneTex = true;
    {
        // Closed without OK: nothing changes.
        TD_CompPrefsForm f;
        f.SetDataToForm(*Set, order, &Project);
        f.OrderFrame->ListView1->item(0)->setCheckState(Qt::Unchecked);
        f.rbManyTex->click();
        // The road was unchecked and the other option chosen in the form; leaving by reject must
        // write neither into the join order.
        f.reject();
    }
    EXPECT_FALSE(order.WithOrder);
    EXPECT_TRUE(order.OneTex);
    EXPECT_TRUE(static_cast<TDiatJoinOrderItem*>(order.Diat->GetItem(0))->Valid);

    TD_CompPrefsForm f;
    f.SetDataToForm(*Set, order, &Project);
    QListWidget* list = f.OrderFrame->ListView1;
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text().toStdString(), "Κύριος");
    EXPECT_EQ(list->item(1)->text().toStdString(), side->ShortName());
    // Makes sure that the name has a short form of its own, otherwise the check above would not
    // tell which of the two the row shows.
    EXPECT_NE(side->ShortName(), side->Name);
    EXPECT_TRUE(f.rbOneTex->isChecked());
    // The main road unchecked and dragged below the other.
    list->item(0)->setCheckState(Qt::Unchecked);
    list->insertItem(1, list->takeItem(0));
    f.rbManyTex->click();
    f.OKBtn->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    ASSERT_EQ(order.Diat->Count(), 2);
    // Storing also rearranges the entries: the one for road 2 is now first, and road 1 follows
    // with Order 1. The unchecked road is kept as invalid and not removed.
    auto* first = static_cast<TDiatJoinOrderItem*>(order.Diat->GetItem(0));
    auto* second = static_cast<TDiatJoinOrderItem*>(order.Diat->GetItem(1));
    EXPECT_EQ(first->RoadId, 2);
    EXPECT_TRUE(first->Valid);
    EXPECT_EQ(second->RoadId, 1);
    EXPECT_FALSE(second->Valid);
    EXPECT_EQ(second->Order, 1);
    EXPECT_FALSE(order.OneTex);
    EXPECT_TRUE(order.WithOrder);

    // OK without a change still sets WithOrder.
    order.WithOrder = false;
    TD_CompPrefsForm g;
    g.SetDataToForm(*Set, order, &Project);
    g.OKBtn->click();
    EXPECT_TRUE(order.WithOrder);
    // The entries stay as the form before left them: road 2 is still first.
    EXPECT_EQ(static_cast<TDiatJoinOrderItem*>(order.Diat->GetItem(0))->RoadId, 2);
}

// ---- typical-section import -------------------------------------------------------------

class TypicalImport : public WorksCatalogue {
protected:
    // Adds road sets 2 and 3 with plain section sets and 4 with a composite one to the project,
    // next to the plain set 1 of the base fixture.
    void SetUp() override
    {
        WorksCatalogue::SetUp();
        // Three more sets: two ordinary, one composite.
        for (int32_t id : {2, 3, 4}) {
            TRoadSet* rs = Project.Manager->AddRoadSet(id);
            rs->Name = "Δρόμος " + std::to_string(id);
            const bool composite = id == 4;
            (composite ? rs->CompSecExists : rs->SecExists) = true;
            auto sec = ProjectModelRegistry().SectionSet(Project);
            sec->SetComposite(composite);
            sec->SetRoadSetId(id);
            Project.SecList.push_back(std::move(sec));
        }
        Project.Manager->RoadSetById(1)->Name = "Κύριος";
    }
    TSecProjectModel* SetOf(int32_t id)
    {
        // Composite sets are passed over even when the road set matches. The pointer belongs to
        // the project's list; nullptr when there is none.
        for (const auto& m : Project.SecList)
            if (auto* s = dynamic_cast<TSecProjectModel*>(m.get()); s && s->RoadSetId() == id && !s->Composite())
                return s;
        return nullptr;
    }
    // A library file listing "Α" (id 4) and "Β" (id 9).
    static std::filesystem::path Library(const std::filesystem::path& folder, const char* name)
    {
        const std::filesystem::path f = folder / name;
        auto file = TKesFile::Create(f);
        {
            // The index block: the count, then a name and an id for each section. The count must
            // match the pairs that follow. The stream is closed and gone before the sections are
            // written to the same file.
            TRecordStream s = TRecordStream::CreateNew(*file, "_Typikh");
            TFieldWriter w(s);
            StreamBeginRecord(s);
            w.Int32(2);
            for (auto [n, id] : std::vector<std::pair<std::string, int32_t>>{{"Α", 4}, {"Β", 9}}) {
                w.AnsiText(n);
                w.Int32(id);
            }
            StreamEndRecord(s);
            s.Close();
        }
        for (auto [n, id] : std::vector<std::pair<std::string, int32_t>>{{"Α", 4}, {"Β", 9}}) {
            TTypikh t;
            t.id = id;
            t.SetName(n);
            // Each section has its own block named after its id, "_Typikh4" and "_Typikh9",
            // matching the ids in the index.
            t.Save(*file, "_Typikh" + std::to_string(id));
        }
        // Closes the library, so that the dialog opens a finished file.
        file.reset();
        return f;
    }
    static std::vector<std::string> Texts(const QListWidget* l)
    {
        std::vector<std::string> out;
        for (int i = 0; i < l->count(); ++i)
            out.push_back(l->item(i)->text().toStdString());
        return out;
    }
};

TEST_F(TypicalImport, OneTypicalIntoThreeSetsMakesThreeCopiesWithTheirOwnNextIds)
{
    vialtro::testing::TempFolder folder;
    Library(folder.Path, "Βασικές.KTD");
    // The extension is in small letters on purpose: both files must be listed.
    Library(folder.Path, "Άλλες.ktd");
    TD_ImportTypikhFromLibForm f;
    f.SetData(*Set, Project, folder.Path);
    ASSERT_EQ(f.ListView1->count(), 2);
    EXPECT_EQ(Texts(f.TypList), (std::vector<std::string>{"Α", "Β"}));
    // Composite sets are no targets, the list is sorted by name; the current
    // set is checked.
    EXPECT_EQ(Texts(f.SecList), (std::vector<std::string>{"Δρόμος 2", "Δρόμος 3", "Κύριος"}));
    EXPECT_EQ(CheckedTargets(f.SecList), (std::vector<TSecProjectModel*>{Set}));

    // Nothing chosen: told, nothing imported.
    f.BtnImportClick();
    EXPECT_EQ(Messages.back(), "Δεν έχετε επιλέξει καμία τυπική διατομή");
    f.TypList->item(1)->setCheckState(Qt::Checked);
    // Index 2 is "Κύριος", the only target checked so far; with it off no target is left and the
    // second message is due.
    f.SecList->item(2)->setCheckState(Qt::Unchecked);
    f.BtnImportClick();
    EXPECT_EQ(Messages.back(), "Δεν έχετε επιλέξει κανένα δρόμο για εισαγωγή");

    for (int i = 0; i < 3; ++i)
        f.SecList->item(i)->setCheckState(Qt::Checked);
    // The counts by road set 1, 2, 3, so before[k] belongs to the set of id k + 1.
    std::vector<int32_t> before;
    for (int32_t id : {1, 2, 3})
        before.push_back(SetOf(id)->TypikhCount());
    f.BtnImportClick();
    for (size_t k = 0; k < 3; ++k) {
        TSecProjectModel* s = SetOf(static_cast<int32_t>(k) + 1);
        ASSERT_EQ(s->TypikhCount(), before[k] + 1) << k;
        TTypikh* t = s->TypikhAt(s->TypikhCount() - 1);
        EXPECT_EQ(t->Name(), "Β");
        int32_t highest = 0;
        // The bound i + 1 leaves out the last section, which is the imported one. Its id must be
        // above all the others in that set, whatever id it had in the library.
        for (int32_t i = 0; i + 1 < s->TypikhCount(); ++i)
            highest = std::max(highest, s->TypikhAt(i)->id);
        EXPECT_GT(t->id, highest);
    }
    EXPECT_EQ(Messages.back(), "Έγινε εισαγωγή των Τυπικών Διατομών: \r Β\r");
    // The dialog stays for another import: the same one again gives a
    // second section of the same name.
    f.BtnImportClick();
    EXPECT_EQ(Set->TypikhCount(), before[0] + 2);
    EXPECT_EQ(Set->TypikhAt(Set->TypikhCount() - 1)->Name(), "Β");
}

TEST_F(TypicalImport, AnEmptyLibraryFolderListsNothingAndImportDoesNothing)
{
    vialtro::testing::TempFolder folder;
    TD_ImportTypikhFromLibForm f;
    f.SetData(*Set, Project, folder.Path);
    EXPECT_EQ(f.ListView1->count(), 0);
    const int32_t n = Set->TypikhCount();
    f.BtnImportClick();
    EXPECT_EQ(Set->TypikhCount(), n);
    // With no library listed the button does not even complain that nothing was chosen.
    EXPECT_TRUE(Messages.empty());
}

// The road set's section sets (plain, composite) in the project, as a file
// keeps a road set only when it holds something.
void GiveRoadSetSectionSets(TProject& Project, int32_t RoadSetId, std::initializer_list<bool> Kinds)
{
    // One section set is added for each value and the matching flag of the road set raised with
    // it; {false, true} gives a plain and a composite set.
    for (const bool composite : Kinds) {
        auto sec = ProjectModelRegistry().SectionSet(Project);
        sec->SetComposite(composite);
        sec->SetRoadSetId(RoadSetId);
        Project.SecList.push_back(std::move(sec));
        (composite ? Project.Manager->RoadSetById(RoadSetId)->CompSecExists
                   : Project.Manager->RoadSetById(RoadSetId)->SecExists) = true;
    }
}

TEST_F(TypicalImport, AProjectRoadWithBothKindsOfSectionsGivesTwoEntriesOfVersionZeroOnly)
{
    vialtro::testing::TempFolder folder;
    const auto file = folder.Path / "other.qzw";
    {
        // The inner block matters: the container is closed at its end, before the form reads the
        // file.
        TProject other;
        TRoadSet* rs = other.Manager->AddRoadSet(7);
        rs->Name = "Παράδρομος";
        GiveRoadSetSectionSets(other, 7, {false, true});
        auto af = TKesFile::Create(file);
        other.Manager->Save(*af);
        const auto save = [&](const std::string& block, const std::string& name) {
            TTypikh t;
            t.id = 3;
            t.SetName(name);
            t.Save(*af, block);
        };
        // The block name carries the road set, the version and the section id; the prefix "ComSec"
        // marks the composite kind. The "v1" section is there to be left out of the list.
        save("Sec7_v0_Typikh3", "Οδός");
        save("Sec7_v1_Typikh3", "Παλιά");
        save("ComSec7_v0_Typikh3", "Σύνθετη");
    }
    TD_ImportTypikhForm f;
    bool found = false;
    f.SetData(file.string(), *Set, Project, found);
    ASSERT_TRUE(found);
    ASSERT_EQ(f.cbRoad->count(), 2);
    EXPECT_EQ(f.cbRoad->itemText(0).toStdString(), "Παράδρομος");
    EXPECT_EQ(f.cbRoad->itemText(1).toStdString(), "Σύνθετος Παράδρομος");
    EXPECT_EQ(Texts(f.TypList), (std::vector<std::string>{"Οδός"}));
    // Choosing the other entry fills the list of sections anew from the composite set of the same
    // road.
    f.cbRoad->setCurrentIndex(1);
    EXPECT_EQ(Texts(f.TypList), (std::vector<std::string>{"Σύνθετη"}));
    f.TypList->item(0)->setCheckState(Qt::Checked);
    const int32_t n = Set->TypikhCount();
    f.BtnImportClick();
    // This dialog closes after an import, while the library one stays open for another.
    EXPECT_EQ(f.result(), QDialog::Accepted);
    ASSERT_EQ(Set->TypikhCount(), n + 1);
    EXPECT_EQ(Set->TypikhAt(n)->Name(), "Σύνθετη");

    // A file that is no project file: no roads.
    const auto junk = folder.Path / "junk.qzw";
    // The temporary stream is closed at the end of the statement, so the text is on disk when the
    // form opens the file.
    std::ofstream(junk) << "not a container";
    TD_ImportTypikhForm g;
    // found still holds true from the first file, so the form has to set it to false itself.
    g.SetData(junk.string(), *Set, Project, found);
    EXPECT_FALSE(found);
}

TEST_F(TypicalImport, BothImportDialogsDrawAsTheirGoldens)
{
    vialtro::testing::TempFolder folder;
    Library(folder.Path, "Βασικές.KTD");
    TD_ImportTypikhFromLibForm lib;
    lib.SetData(*Set, Project, folder.Path);
    // Fixed sizes for both dialogs, since each is compared with its stored picture.
    lib.resize(693, 388);
    lib.show();
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(lib, "import_typikh_from_lib"));

    const auto file = folder.Path / "other.qzw";
    {
        TProject other;
        TRoadSet* rs = other.Manager->AddRoadSet(7);
        rs->Name = "Παράδρομος";
        // A plain section set alone here, so the picture shows a project road with a single entry.
        GiveRoadSetSectionSets(other, 7, {false});
        auto af = TKesFile::Create(file);
        other.Manager->Save(*af);
        TTypikh t;
        t.id = 3;
        t.SetName("Οδός");
        t.Save(*af, "Sec7_v0_Typikh3");
    }
    TD_ImportTypikhForm f;
    bool found = false;
    f.SetData(file.string(), *Set, Project, found);
    f.resize(435, 400);
    f.show();
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(f, "import_typikh_from_project"));
}

}  // namespace
}  // namespace vialtro
