/*
 * Drives the dialogs of the section windows: making, copying and naming a cross section, choosing
 * the work of a new line or area, counting the use of typical sections, cropping, and copying
 * elements to another road. The tests fill the widgets and mostly call the handlers directly, then
 * check the dialog's result, the texts collected in Messages and the sections themselves.
 * Questions take their replies from Answers, which must be filled before the click. Some dialogs
 * keep their last choice in globals or static members, so the tests set these first. Three dialogs
 * are also compared with stored pictures.
 */
#include "core/program_settings.h"
#include "sections/section_index.h"
#include "sections/ui/crop_diat_form.h"
#include "sections/ui/diax_sec_ergo_form.h"
#include "sections/typical/typ_typikh.h"
#include "document/manager.h"
#include "document/road_set.h"
#include <QListWidget>
#include "sections/ui/get_sec_name_km_dlg.h"
#include "sections/ui/new_dia_form.h"
#include "sections/ui/new_dia_line_form.h"
#include "sections/ui/typ_stats_form.h"
#include "sections/works_catalogue.h"
#include "sections/embado.h"
#include "sec_window_fixture.h"
#include "ui/tests/widget_golden.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace vialtro {
namespace {

using testing::SectionWindowTest;

class NewSectionDialog : public SectionWindowTest {};

TEST_F(NewSectionDialog, ProposesTwentyMetresAfterTheLastSectionElseTheMidpointAndAnApostrophe)
{
    TSecProjectModel& set = SetWithSections(3);  // 0, 20, 40
    struct Case {
        int32_t Current;
        const char* Km;
        const char* Name;
    };
    // Sections lie at 0, 20 and 40. After the last the proposal is 40 + 20 = 60; after the first
    // it is the midpoint of 0 and 20, after the second that of 20 and 40. The name is the current
    // section's with an apostrophe.
    for (const Case c : {Case{2, "60.000", "Δ3'"}, Case{0, "10.000", "Δ1'"}, Case{1, "30.000", "Δ2'"}}) {
        set.DiatomhId = set.SecIndex[c.Current]->Diatomh->id();
        set.ReloadDiatomh();
        TD_NewDiaForm form;
        form.aSec = &set;
        form.FormShow();
        EXPECT_EQ(form.edKm->text().toStdString(), c.Km);
        EXPECT_EQ(form.edName->text().toStdString(), c.Name);
        EXPECT_EQ(form.windowTitle().toStdString(), "Νέα διατομή");
    }
}

TEST_F(NewSectionDialog, ChainagesWithinHalfAMillimetreAreTheSame)
{
    TSecProjectModel& set = SetWithSections(2);  // 0, 20
    struct Case {
        const char* Km;
        bool Made;
    };
    // 0.0004 above or below 20 is under the half millimetre and counts as taken; 0.0006 above is
    // over it and gives a new section.
    for (const Case c : {Case{"20.0004", false}, Case{"19.9996", false}, Case{"20.0006", true}}) {
        Messages.clear();
        TD_NewDiaForm form;
        form.aSec = &set;
        form.edName->setText("Νέα");
        form.edKm->setText(c.Km);
        const int32_t before = set.SecIndex.Count();
        form.btnOkClick();
        EXPECT_EQ(set.SecIndex.Count() - before, c.Made ? 1 : 0) << c.Km;
        EXPECT_EQ(form.result(), c.Made ? QDialog::Accepted : QDialog::Rejected) << c.Km;
        if (!c.Made)
            EXPECT_EQ(Messages, std::vector<std::string>{"Αυτή η χιλιομετρική θέση χρησιμοποιείται από άλλη διατομή."});
        else
            EXPECT_EQ(set.Diatomh->Name(), "Νέα");
    }
}

TEST_F(NewSectionDialog, EmptyNameAndUsedChainageAreToldInOneMessageAndNothingIsMade)
{
    TSecProjectModel& set = SetWithSections(2);
    TD_NewDiaForm form;
    form.aSec = &set;
    // Spaces count as empty. Both errors are gathered before anything is shown, so one click gives
    // one message with its parts joined by \r.
    form.edName->setText("   ");
    form.edKm->setText("20");
    form.btnOkClick();
    EXPECT_EQ(Messages, std::vector<std::string>{"Το όνομα της διατομής δεν μπορεί να είναι κενό.\r"
                                                 "Αυτή η χιλιομετρική θέση χρησιμοποιείται από άλλη διατομή."});
    EXPECT_EQ(set.SecIndex.Count(), 2);
    EXPECT_EQ(set.Diatomh->Name(), "Δ1");
}

TEST_F(NewSectionDialog, AnEmptyInfiniteOrUnreadableChainageIsRefusedWithAMessage)
{
    TSecProjectModel& set = SetWithSections(2);
    // Besides text that is no number, the list has INF and 1e400, which is beyond the range of a
    // double: a chainage must be finite.
    for (const char* km : {"", "INF", "abc", "1e400", "12..5"}) {
        for (const bool copy : {false, true}) {
            Messages.clear();
            TD_NewDiaForm form;
            form.aSec = &set;
            form.CopyMode = copy;
            form.edName->setText("Νέα");
            form.edKm->setText(km);
            form.btnOkClick();
            EXPECT_EQ(Messages, std::vector<std::string>{"Μη αποδεκτή χιλιομετρική θέση."}) << km;
            EXPECT_EQ(set.SecIndex.Count(), 2);
            EXPECT_EQ(form.result(), QDialog::Rejected);
        }
    }
}

TEST_F(NewSectionDialog, CopyOntoAnotherSectionAnsweredYesKeepsItsNameAndTakesTheLines)
{
    TSecProjectModel& set = SetWithSections(3);
    TDiatomh* source = set.Diatomh;
    // Marks the source, so that finding 0.35 in the target later proves that the section's own
    // data is copied along with its lines.
    source->FytDepth = 0.35;
    TDiatomh* target = set.GetCSectionByIndex(2);
    const int32_t targetId = target->id();
    // Gives the target three points in this line, so that a No can be seen to leave it as it was.
    target->Tex()->NewPoint(-1, spPoint, 8, 99, 0);
    TD_NewDiaForm form;
    form.aSec = &set;
    form.CopyMode = true;
    form.FormShow();
    EXPECT_EQ(form.windowTitle().toStdString(), "Αντιγραφή διατομής");
    // Within half a millimetre of Δ3 at 40, so it hits that section; afterwards the target still
    // lies at 40, not at the typed 40.0003.
    form.edKm->setText("40.0003");

    Answers = {mrNo};
    form.btnOkClick();
    EXPECT_EQ(Messages, std::vector<std::string>{"Υπάρχει η διατομή Δ3 στην ίδια Χ.Θ.\rΝα επικαλυφθεί;"});
    EXPECT_EQ(set.Diatomh, source);
    EXPECT_EQ(target->Tex()->Count(), 3);

    Answers = {mrYes};
    form.btnOkClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The target is overwritten in place: object, id, name and chainage stay, so a pointer or id
    // held elsewhere still leads to it.
    ASSERT_EQ(set.Diatomh, target);
    EXPECT_EQ(set.DiatomhId, targetId);
    EXPECT_EQ(target->Name(), "Δ3");
    EXPECT_DOUBLE_EQ(target->GetKmPos(), 40);
    EXPECT_DOUBLE_EQ(target->FytDepth, 0.35);
    ASSERT_EQ(target->Curves.Count(), source->Curves.Count());
    for (int32_t i = 0; i < source->Curves.Count(); ++i) {
        EXPECT_EQ(target->Curves[i]->id, source->Curves[i]->id);
        EXPECT_EQ(target->Curves[i]->Count(), source->Curves[i]->Count());
        // Ids agree but the objects differ: the lines are copied, not shared between the two
        // sections.
        EXPECT_NE(target->Curves[i], source->Curves[i]);
    }
    EXPECT_EQ(set.SecIndex.Count(), 3);
}

TEST_F(NewSectionDialog, CopyOntoTheSectionsOwnChainageIsRefusedAndLeavesItsLines)
{
    TSecProjectModel& set = SetWithSections(2);
    TDiatomh* source = set.Diatomh;
    const int32_t points = source->Fys()->Count();
    TD_NewDiaForm form;
    form.aSec = &set;
    form.CopyMode = true;
    form.edName->setText("Δ1'");
    // 0.0002 from the source's own chainage 0, so the place found is the source itself. The Yes
    // queued below would agree to an overwrite, but the refusal is the one message that comes.
    form.edKm->setText("0.0002");
    Answers = {mrYes};
    form.btnOkClick();
    EXPECT_EQ(Messages,
              std::vector<std::string>{"Η διατομή δεν μπορεί να αντιγραφεί στη δική της χιλιομετρική θέση."});
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(set.Diatomh, source);
    EXPECT_EQ(source->Fys()->Count(), points);
}

TEST_F(NewSectionDialog, CopyToAFreeChainageMakesANewSectionWithTheTypedName)
{
    TSecProjectModel& set = SetWithSections(2);
    TDiatomh* source = set.Diatomh;
    TD_NewDiaForm form;
    form.aSec = &set;
    form.CopyMode = true;
    form.edName->setText("  Αντίγραφο ");
    form.edKm->setText("-15");
    form.btnOkClick();
    ASSERT_EQ(set.SecIndex.Count(), 3);
    EXPECT_NE(set.Diatomh, source);
    EXPECT_EQ(set.Diatomh->Name(), "Αντίγραφο");
    EXPECT_DOUBLE_EQ(set.Diatomh->GetKmPos(), -15);
    EXPECT_EQ(set.Diatomh->Fys()->Count(), source->Fys()->Count());
    // Sections are kept in chainage order and negative chainages are allowed: -15 comes before 0
    // and takes index 0. The name is found without the typed outer spaces.
    EXPECT_EQ(set.SecIndex.IndexOfName("Αντίγραφο"), 0);
}

TEST_F(NewSectionDialog, LooksAsCommitted)
{
    TSecProjectModel& set = SetWithSections(2);
    TD_NewDiaForm form;
    form.aSec = &set;
    form.resize(340, 120);
    form.show();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "new_dia_form"));
}

TEST(SectionNameDialog, OkIsEnabledOnlyForANameThatIsNotBlank)
{
    TD_GetSecNameKmDlg dlg;
    // Setting the text is enough to update the button. Outer spaces do no harm beside a letter,
    // but spaces alone count as blank.
    for (const auto& [text, enabled] : std::vector<std::pair<const char*, bool>>{{"", false}, {"  ", false}, {" Α ", true}}) {
        dlg.edName->setText(text);
        EXPECT_EQ(dlg.btnOk->isEnabled(), enabled) << text;
    }
}

// Works on two program-wide defaults that the dialog can change. Both are saved, set to 16 for a
// known start and put back afterwards, so that one test's choice does not reach the next.
class NewLineDialog : public SectionWindowTest {
protected:
    void SetUp() override
    {
        SectionWindowTest::SetUp();
        SavedLine = DefaultInsertLineTask;
        SavedArea = DefaultInsertEmbadoTask;
        DefaultInsertLineTask = 16;
        DefaultInsertEmbadoTask = 16;
    }
    void TearDown() override
    {
        DefaultInsertLineTask = SavedLine;
        DefaultInsertEmbadoTask = SavedArea;
        SectionWindowTest::TearDown();
    }
    int SavedLine = 16, SavedArea = 16;
};

const TErgasiaItem* Chosen(const TD_NewDiaLineForm& f)
{
    // The form stores the work of an item as void*, so the cast here must name the right type;
    // nothing checks it. Without a current item the data is empty and the result null.
    return static_cast<const TErgasiaItem*>(f.cbErgasia->currentData().value<void*>());
}

TEST_F(NewLineDialog, PreselectsTheDefaultWorkOfItsKindAndElseTheLastItem)
{
    TSecProjectModel& set = NewSet();
    ASSERT_TRUE(set.Ergasies);
    TD_NewDiaLineForm form;
    form.LoadStandards(set.Ergasies.get(), {});
    ASSERT_GT(form.cbErgasia->count(), 3);
    ASSERT_NE(Chosen(form), nullptr);
    EXPECT_EQ(Chosen(form)->eCode(), 16);

    // A catalogue without work 16: the last item.
    ASSERT_GE(set.Ergasies->Ergasies.IndexOf(16), 0);
    set.Ergasies->Ergasies.Delete(set.Ergasies->Ergasies.IndexOf(16));
    form.LoadStandards(set.Ergasies.get(), {});
    EXPECT_EQ(form.cbErgasia->currentIndex(), form.cbErgasia->count() - 1);

    // The area kind reads its own default.
    DefaultInsertEmbadoTask = 2;
    TD_NewDiaLineForm area;
    // Mode must be set before LoadStandards, which picks the default by it. The line default is
    // still 16 here, so getting 2 proves which one was read.
    area.Mode = 1;
    area.LoadStandards(set.Ergasies.get(), {});
    EXPECT_EQ(Chosen(area)->eCode(), 2);
}

TEST_F(NewLineDialog, SavingTheDefaultFromTheAreaCommandChangesOnlyTheAreaDefault)
{
    TSecProjectModel& set = NewSet();
    TD_NewDiaLineForm form;
    form.Mode = 1;
    form.LoadStandards(set.Ergasies.get(), {});
    form.cbErgasia->setCurrentIndex(0);
    const int32_t code = Chosen(form)->eCode();
    // If the first item were work 16, a saved default could not be told from the untouched one.
    ASSERT_NE(code, 16);
    form.chkDefault->setChecked(true);
    form.btnOkClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(DefaultInsertEmbadoTask, code);
    EXPECT_EQ(DefaultInsertLineTask, 16);

    // Unchecked, nothing is saved.
    TD_NewDiaLineForm line;
    line.LoadStandards(set.Ergasies.get(), {});
    line.cbErgasia->setCurrentIndex(0);
    line.btnOkClick();
    EXPECT_EQ(DefaultInsertLineTask, 16);
}

TEST_F(NewLineDialog, GetValuesGivesTheWorkAndTheInputWay)
{
    TSecProjectModel& set = NewSet();
    TD_NewDiaLineForm form;
    form.LoadStandards(set.Ergasies.get(), {});
    // With the group disabled the library choice comes back false. lib starts as true and code as
    // -1, so the values checked must have been written by GetValues.
    form.rgTropos->setEnabled(false);
    int32_t code = -1;
    std::string name;
    bool lib = true;
    form.GetValues(code, name, lib);
    EXPECT_EQ(code, 16);
    EXPECT_EQ(name, set.Ergasies->Ergasia(16).Name);
    EXPECT_FALSE(lib);
    form.rgTropos->setEnabled(true);
    form.rbLibrary->setChecked(true);
    form.GetValues(code, name, lib);
    EXPECT_TRUE(lib);
}

TEST_F(NewLineDialog, LooksAsCommitted)
{
    TSecProjectModel& set = NewSet();
    TD_NewDiaLineForm form;
    form.LoadStandards(set.Ergasies.get(), {});
    form.resize(360, 200);
    form.show();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "new_dia_line_form"));
}

class TypicalStatistics : public SectionWindowTest {};

TEST_F(TypicalStatistics, ListsEveryTypicalSectionWithItsUseAndAnUnusedOneWithZero)
{
    TSecProjectModel& set = SetWithSections(4);
    TTypikh& a = AddTypical(set, "Α");
    AddTypical(set, "Β");
    // Sections 0, 2 and 3 use Α and section 1 does not, so Α counts 3; no section gets Β, which
    // must still have a row, with 0.
    for (int32_t i : {0, 2, 3})
        set.GetCSectionByIndex(i)->TypikhId = a.id;
    TD_TypStatsForm form;
    form.aSec = &set;
    form.FormShow();
    ASSERT_EQ(form.ValueList->rowCount(), 2);
    EXPECT_EQ(form.ValueList->item(0, 0)->text().toStdString(), "Α");
    EXPECT_EQ(form.ValueList->item(0, 1)->text().toStdString(), "3");
    EXPECT_EQ(form.ValueList->item(1, 0)->text().toStdString(), "Β");
    EXPECT_EQ(form.ValueList->item(1, 1)->text().toStdString(), "0");
}

TEST(CropDialog, OpensWithTheLastAnswersAndRemembersTheTypedOffsetAfterTheMouse)
{
    // These statics outlive a dialog, so they are set here rather than left to the tests that ran
    // before. Side 1 is left, 2 is right.
    TD_CropDiatForm::LastSide = 1;
    TD_CropDiatForm::LastOffset = 5;
    TD_CropDiatForm::LastWithMouse = true;
    {
        // Scoped, so that the first dialog is gone when the second opens: the answers shown there
        // can only come from the statics.
        TD_CropDiatForm dlg;
        dlg.InitializeForm();
        EXPECT_TRUE(dlg.rbLeft->isChecked());
        EXPECT_TRUE(dlg.rbMouse->isChecked());
        EXPECT_FALSE(dlg.edOffset->isEnabled());
        dlg.rbRight->setChecked(true);
        dlg.rbOffset->setChecked(true);
        EXPECT_TRUE(dlg.edOffset->isEnabled());
        dlg.edOffset->setText("-2.5");
        int32_t side = 0;
        double offset = 0;
        bool mouse = true;
        // A successful GetData is also what stores the answers; the next dialog opens with them.
        ASSERT_TRUE(dlg.GetData(side, offset, mouse));
        EXPECT_EQ(side, 2);
        EXPECT_EQ(offset, -2.5);
        EXPECT_FALSE(mouse);
    }
    {
        TD_CropDiatForm dlg;
        dlg.InitializeForm();
        EXPECT_TRUE(dlg.rbRight->isChecked());
        EXPECT_TRUE(dlg.rbOffset->isChecked());
        EXPECT_EQ(dlg.edOffset->text().toStdString(), "-2.500");
        // With the mouse the offset answered is 0, the typed one is kept.
        dlg.edOffset->setText("7");
        dlg.rbMouse->setChecked(true);
        int32_t side = 0;
        double offset = 1;
        bool mouse = false;
        ASSERT_TRUE(dlg.GetData(side, offset, mouse));
        EXPECT_EQ(offset, 0);
        EXPECT_TRUE(mouse);
        EXPECT_EQ(TD_CropDiatForm::LastOffset, 7);
        // A typed text that is no number is refused and not remembered.
        dlg.edOffset->setText("INFx");
        EXPECT_FALSE(dlg.GetData(side, offset, mouse));
        EXPECT_EQ(TD_CropDiatForm::LastOffset, 7);
    }
}

TEST(CropDialog, LooksAsCommitted)
{
    TD_CropDiatForm::LastSide = 1;
    TD_CropDiatForm::LastOffset = 5;
    TD_CropDiatForm::LastWithMouse = true;
    TD_CropDiatForm dlg;
    dlg.InitializeForm();
    dlg.resize(300, 190);
    dlg.show();
    EXPECT_TRUE(testing::WidgetMatchesGolden(dlg, "crop_diat_form"));
}

class CopyRoadElements : public SectionWindowTest {
protected:
    // A second road set with a section set of its own.
    TSecProjectModel& SecondSet()
    {
        // Road set 2 is reused if the project already has it. The section set, in contrast, is
        // added on each call, so a test calls this once.
        TRoadSet* rs = Project.Manager->RoadSetById(2);
        if (!rs)
            rs = Project.Manager->AddRoadSet(2);
        rs->SecExists = true;
        auto sec = ProjectModelRegistry().SectionSet(Project);
        sec->SetComposite(false);
        sec->SetRoadSetId(2);
        Project.SecList.push_back(std::move(sec));
        // The move has emptied sec, so the set is fetched from the list again. The cast to a
        // reference throws if the registry made some other type.
        auto& set = dynamic_cast<TSecProjectModel&>(*Project.SecList.back());
        set.Typikes.Clear();
        return set;
    }
    static void Tick(QListWidget& List, int Row) { List.item(Row)->setCheckState(Qt::Checked); }
};

TEST_F(CopyRoadElements, TypicalSectionsCopyAsNewIdsEachTimeAndNothingWithoutARoadOrAPart)
{
    TSecProjectModel& source = NewSet();
    AddTypical(source, "Τυπική Α");
    TTypikh& b = AddTypical(source, "Τυπική Β");
    TSecProjectModel& target = SecondSet();
    TD_DiaxSecErgoForm form;
    form.InitializeForm(Project, source, true, false);
    ASSERT_EQ(form.lbParts->count(), 4);
    ASSERT_EQ(form.lbTypikes->count(), 2);
    ASSERT_EQ(form.lbRoads->count(), 1);  // the source set is not offered
    Messages.clear();
    form.CopyClick();
    EXPECT_EQ(Messages, (std::vector<std::string>{"Δεν επιλέξατε κανένα στοιχείο για αντιγραφή."}));
    // A part ticked but no road: told, nothing copied.
    Tick(*form.lbTypikes, 1);
    Messages.clear();
    form.CopyClick();
    EXPECT_EQ(Messages, (std::vector<std::string>{"Δεν επιλέξατε κανένα δρόμο."}));
    EXPECT_EQ(target.TypikhCount(), 0);
    Tick(*form.lbRoads, 0);
    form.CopyClick();
    form.CopyClick();
    ASSERT_EQ(target.TypikhCount(), 2);
    // Two clicks give two copies of Β alone, the one ticked; Α was left out. The second copy does
    // not overwrite the first of the same name: it gets an id of its own.
    EXPECT_EQ(target.TypikhAt(0)->Name(), b.Name());
    EXPECT_EQ(target.TypikhAt(1)->Name(), b.Name());
    EXPECT_NE(target.TypikhAt(0)->id, target.TypikhAt(1)->id);
    EXPECT_EQ(Messages.back(), "Η αντιγραφή των επιλεγμένων στοιχείων έγινε με επιτυχία.");
    // The print settings cannot be ticked.
    EXPECT_FALSE(form.lbParts->item(form.PrintPrefsIndex)->flags() & Qt::ItemIsEnabled);
}

}  // namespace
}  // namespace vialtro
