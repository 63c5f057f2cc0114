// Sections taken from a section set of another project file: placement by
// chainage with a shift, sections already there kept or replaced, works
// synchronised, and files that are no project refused.
#include "sections/batch/import_dia_form.h"

#include "sections/batch/batch_commands.h"
#include "ui/workwindow/section_commands.h"

#include "core/message_box.h"
#include "core/tests/test_folders.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/sec_messages.h"
#include "sections/works_catalogue.h"
#include "sec_window_fixture.h"
#include "ui/tests/widget_golden.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <fstream>

namespace vialtro {
namespace {

namespace fs = std::filesystem;

// Imports sections from a saved project file into the set of a second project and checks what
// arrives. Each test saves the fixture's project as the foreign file, builds a destination set
// with sections at chosen chainages, loads the file with SetData, prepares the form with
// InitializeForm and runs CalcBtnClick. Results are read from the form's counters, the
// destination's index and the info messages gathered by Infos. The fixture's Project is only the
// source; the destination lives in Dest or in a project the test passes in.
class ImportSections : public testing::SectionWindowTest {
protected:
    // The fixture's project, with sections at 0, 20 and 40 in road set 1
    // (start chainage 100), saved as the foreign file.
    fs::path ForeignFile()
    {
        TSecProjectModel& set = SetWithSections(3);
        set.GetRoadSet()->Name = "Κύριος";
        set.GetRoadSet()->Options.StartKilometer = 100;
        const fs::path file = Folder.Path / "foreign.qzw";
        // EXPECT is used because the fatal ASSERT macros only compile in functions that return
        // void.
        EXPECT_TRUE(Project.SaveToFile(file, true, nullptr));
        return file;
    }
    // A second project's set with a section at each chainage.
    TSecProjectModel& Destination(const std::vector<double>& chainages, TProject* into = nullptr)
    {
        // The local reference hides the member of the same name, so the rest of the function works
        // on whichever project was chosen.
        TProject& Dest = into ? *into : this->Dest;
        TRoadSet* rs = Dest.Manager->AddRoadSet(1);
        rs->SecExists = true;
        auto sec = ProjectModelRegistry().SectionSet(Dest);
        sec->SetRoadSetId(1);
        // The project owns the set from here on, which is why the reference used below is taken
        // from the list and not from the moved pointer.
        Dest.SecList.push_back(std::move(sec));
        auto& set = dynamic_cast<TSecProjectModel&>(*Dest.SecList.back());
        for (size_t i = 0; i < chainages.size(); ++i)
            AddSection(set, "Π" + std::to_string(i + 1), chainages[i]);
        // The placeholder goes only after real sections exist, and its index is looked up anew
        // after each deletion because positions shift. With no chainages it stays, so the first
        // entry read below is there in either case.
        if (!chainages.empty())
            for (int32_t at = set.SecIndex.IndexOfName("??"); at >= 0; at = set.SecIndex.IndexOfName("??"))
                set.DelDiatByIndex(at);
        set.DiatomhId = set.SecIndex[0]->Diatomh->id();
        set.ReloadDiatomh();
        return set;
    }
    static std::vector<std::string> Infos(const TSec& set)
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < set.Errors->Count(); ++i)
            if (const TSecError* e = set.Errors->Item(i); e && e->Kind == secInfo)
            {
                // The list shows each text after its kind in brackets.
                const std::string& t = e->Msg.Mess;
                // The text starts two characters after the "]", past the bracket and the space. A
                // message that does not open with "[" is kept whole.
                const size_t at = t.find("] ");
                out.push_back(!t.empty() && t.front() == '[' && at != std::string::npos ? t.substr(at + 2) : t);
            }
        return out;
    }
    testing::TempFolder Folder;
    TProject Dest;
};

TEST_F(ImportSections, AShiftOfAThousandPlacesEachSectionAThousandOnAndATakenChainageIsKeptAndReported)
{
    const fs::path file = ForeignFile();
    // The foreign section at 20 lands at 20 + 100 + 1000 = 1120, which is 0.0002 away from this
    // one. The two must count as the same chainage although they are not equal.
    TSecProjectModel& dest = Destination({1120.0002});
    TD_ImportDiaForm form(&dest, nullptr, nullptr);
    ASSERT_TRUE(form.SetData(file));
    ASSERT_EQ(form.cbRoad->count(), 1);
    EXPECT_EQ(form.cbRoad->itemText(0).toStdString(), "Κύριος");
    form.InitializeForm();
    EXPECT_EQ(form.aSec->SecIndex.Count(), 3);
    form.edOffset->setText("1000");
    form.CalcBtnClick();
    // The sections landing at 1100 and 1140 go in and the one at 1120 is left out; with the
    // destination's own section that makes three.
    EXPECT_EQ(form.DiaIn, 2);
    EXPECT_EQ(form.DiaOut, 1);
    ASSERT_EQ(dest.SecIndex.Count(), 3);
    // The foreign stations 0/20/40 lie at 100/120/140 of their road.
    EXPECT_NEAR(dest.SecIndex[0]->KmAA, 1100, 1e-9);
    EXPECT_EQ(dest.SecIndex[0]->Name, "Δ1");
    EXPECT_EQ(dest.SecIndex[1]->Name, "Π1");
    EXPECT_EQ(dest.SecIndex[2]->Name, "Δ3");
    TDiatomh* made = dest.GetCSectionByIndex(0);
    ASSERT_NE(made, nullptr);
    // The ground and the second line arrive with all their points, so the section is copied with
    // its lines and not just its name and chainage.
    EXPECT_EQ(made->Fys()->Count(), 60);
    EXPECT_EQ(made->Tex()->Count(), 2);
    const std::vector<std::string> infos = Infos(dest);
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0], "Η διατομή Δ2 στη Χ.Θ. 1120.000m δεν εισήχθει.");
    // The totals come after the message about the single section left out, so the order of the
    // messages is checked as well.
    EXPECT_EQ(infos[1], "Συνολικά εισήχθηκαν 2 διατομές και εξαιρέθηκαν 1 γιατί υπήρχαν άλλες στην ίδια Χ.Θ.");
}

TEST_F(ImportSections, OverwriteReplacesTheSectionAtATakenChainage)
{
    const fs::path file = ForeignFile();
    // No offset is typed here, so the foreign sections land at 100, 120 and 140, and only the one
    // at 120 meets an existing section.
    TSecProjectModel& dest = Destination({120, 500});
    TD_ImportDiaForm form(&dest, nullptr, nullptr);
    ASSERT_TRUE(form.SetData(file));
    form.InitializeForm();
    form.rbOverwrite->setChecked(true);
    form.CalcBtnClick();
    EXPECT_EQ(form.DiaIn, 3);
    EXPECT_EQ(form.DiaOut, 0);
    // Two sections were there, three came in and one of them took the place of Π1: 2 + 3 - 1 = 4.
    ASSERT_EQ(dest.SecIndex.Count(), 4);
    EXPECT_EQ(dest.SecIndex[1]->Name, "Δ2");
    EXPECT_EQ(dest.SecIndex[3]->Name, "Π2");
    EXPECT_EQ(Infos(dest).back(), "Συνολικά εισήχθηκαν 3 διατομές.");
}

// The imported sections are the user's, not the plan's: each counts as
// edited by hand, so that the plan's ground update asks before it drops or
// resamples them; the destination's own section keeps its record.
TEST_F(ImportSections, EveryImportedSectionCountsAsEditedByHandAndTheOthersStayAsTheyWere)
{
    const fs::path file = ForeignFile();
    TSecProjectModel& dest = Destination({120, 500});
    TD_ImportDiaForm form(&dest, nullptr, nullptr);
    ASSERT_TRUE(form.SetData(file));
    form.InitializeForm();
    form.rbOverwrite->setChecked(true);
    form.CalcBtnClick();
    ASSERT_EQ(dest.SecIndex.Count(), 4);
    // Δ2 must carry the mark although it took a place that was already in use; only Π2, which the
    // import did not touch, must be without it.
    for (const TIndexItem* e : dest.SecIndex)
        EXPECT_EQ(e->Diatomh->HandEdited, e->Name != "Π2") << e->Name;
}

// A drawing work renamed in the foreign catalogue and a line of it in the
// foreign section at 0.
TEST_F(ImportSections, SynchronisingAddsAForeignWorkByNameOrCopiesTheCatalogueIntoAnEmptiedSet)
{
    TSecProjectModel& foreign = SetWithSections(3);
    foreign.Ergasies->Ergasia(16).Name = "Ειδική γραμμή";
    // The two points (0, 100) and (1, 101) make the line recognisable after the import, whatever
    // work code it has been given.
    TCurve* line = foreign.SecIndex[0]->Diatomh->NewCurveByEKS(16, 3, 3);
    line->NewPoint(-1, spPoint, 0, 100, 0);
    line->NewPoint(-1, spPoint, 1, 101, 0);
    const fs::path file = Folder.Path / "foreign.qzw";
    ASSERT_TRUE(Project.SaveToFile(file, true, nullptr));
    const auto importedWork = [&](TSecProjectModel& dest) {
        TD_ImportDiaForm form(&dest, nullptr, nullptr);
        EXPECT_TRUE(form.SetData(file));
        form.InitializeForm();
        form.CalcBtnClick();
        TDiatomh* d = dest.GetCSectionByIndex(dest.SecIndex.IndexOfName("Δ1"));
        if (!d) {
            ADD_FAILURE() << "Δ1 not imported";
            return -1;
        }
        // The line is found by its point count and first point and not by its code, because the
        // code is what the test wants to learn.
        for (const TCurve* c : d->Curves)
            if (c->Count() == 2 && c->GetY(0) == 100 && c->GetX(0) == 0)
                return c->eCode();
        return -1;
    };
    {
        TSecProjectModel& dest = Destination({500});
        const int32_t code = importedWork(dest);
        // This destination has a section of its own, so its catalogue is kept: the foreign work is
        // added under a free code, the imported line follows it there, and the work 16 already
        // present keeps its name.
        const TErgasiaItem* added = dest.Ergasies->ErgasiaByName("Ειδική γραμμή");
        ASSERT_NE(added, nullptr);
        EXPECT_NE(added->eCode(), 16);
        EXPECT_EQ(code, added->eCode());
        EXPECT_NE(dest.Ergasies->Ergasia(16).Name, "Ειδική γραμμή");
    }
    {
        // A separate project is used because Dest already holds the set of the block above. With
        // only the placeholder in it, the foreign catalogue is taken over, so the line keeps code
        // 16.
        TProject emptied;
        TSecProjectModel& dest = Destination({}, &emptied);
        ASSERT_EQ(dest.SecIndex.Count(), 1);
        const int32_t code = importedWork(dest);
        EXPECT_EQ(code, 16);
        EXPECT_EQ(dest.Ergasies->Ergasia(16).Name, "Ειδική γραμμή");
    }
}

TEST_F(ImportSections, NothingChosenImportsNothing)
{
    const fs::path file = ForeignFile();
    TSecProjectModel& dest = Destination({500});
    TD_ImportDiaForm form(&dest, nullptr, nullptr);
    ASSERT_TRUE(form.SetData(file));
    form.InitializeForm();
    // Must follow InitializeForm, which leaves the sections chosen, as the tests that import
    // without ticking anything show.
    for (TIndexItem* e : form.aSec->SecIndex)
        e->Checked = false;
    form.CalcBtnClick();
    EXPECT_EQ(dest.SecIndex.Count(), 1);
    // Fatal on purpose: calling back() on an empty list would be undefined.
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back(), "Δεν έχετε επιλέξει καμία διατομή.");
}

TEST_F(ImportSections, AFileThatIsNoProjectIsRefusedAndLeavesTheSetAlone)
{
    TSecProjectModel& dest = Destination({500});
    const fs::path junk = Folder.Path / "junk.qzw";
    std::ofstream(junk) << "not a project at all";
    TD_ImportDiaForm form(&dest, nullptr, nullptr);
    // Two kinds of failure on one form: a file whose content is no project, and a path where there
    // is no file.
    EXPECT_FALSE(form.SetData(junk));
    EXPECT_FALSE(form.SetData(Folder.Path / "missing.qzw"));
    EXPECT_EQ(dest.SecIndex.Count(), 1);
}

TEST_F(ImportSections, TheFileMenuEntryHasItsCommand)
{
    RegisterBatchSectionCommands();
    EXPECT_TRUE(SectionCommandRegistered("Εισαγωγή Διατομών"));
}

TEST_F(ImportSections, ImportFormMatchesItsGoldenImage)
{
    const fs::path file = ForeignFile();
    TSecProjectModel& dest = Destination({500});
    TD_ImportDiaForm form(&dest, nullptr, nullptr);
    ASSERT_TRUE(form.SetData(file));
    // A fixed size, with the pending events handled before the comparison, keeps the picture
    // comparable with the stored image.
    form.resize(900, 520);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "batch_import_sections_form"));
}

}  // namespace
}  // namespace vialtro
