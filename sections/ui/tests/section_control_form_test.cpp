// The docked section panel with scripted message boxes: the ways of
// computation, the section list's lines, a computation refused for a
// missing carriageway, the undo block of a computation, the percentages
// written as they are typed, a section shown without being changed; and
// its picture.
#include "sections/ui/section_control_form.h"

#include "core/message_box.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/typical/typ_slopes.h"
#include "sections/typical/typ_typikh.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>

#include <filesystem>

namespace vialtro {
namespace {

namespace fs = std::filesystem;

// Every test starts with a new project holding road set 5 and a section set with sections at 40
// and 60, the panel bound to the first. The message boxes and the computation are replaced by
// lambdas, so no dialog blocks and a test can tell a refused computation (Computed 0) from one
// that ran.
class SectionPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registry is shared by the whole process. It is emptied first so that only the two
        // registrations below take part, and put back in TearDown.
        Saved = ProjectModelRegistry();
        ProjectModelRegistry() = TProjectModelRegistry{};
        RegisterDiagrams(ProjectModelRegistry());
        RegisterSectionSet(ProjectModelRegistry());
        OldHandler = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return static_cast<int>(mrOk);
        });
        Project = std::make_unique<TProject>();
        TRoadSet* rs = Project->Manager->AddRoadSet(5);
        rs->SecExists = true;
        auto sec = ProjectModelRegistry().SectionSet(*Project);
        sec->SetRoadSetId(5);
        Project->SecList.push_back(std::move(sec));
        // SecList owns the set after the move. Set and Section are plain pointers into the project
        // and end with it in TearDown.
        Set = dynamic_cast<TSecProjectModel*>(Project->SecList.back().get());
        // The tests use TypikhAt(0) and the first entry of the typical list, so the set must hold
        // at least one typical section.
        if (Set->TypikhCount() == 0)
            Set->TypikesDefaults();
        TDiatomh* d = nullptr;
        Set->NewDiatByKmAA("Δ1", 40, DiaMode::dmIndexed, Section);
        Set->NewDiatByKmAA("Διατομή1234", 60, DiaMode::dmIndexed, d);
        Set->Diatomh = Section;
        Set->DiatomhId = Section->id();
        Form.Sec = Set;
        // Reports success without computing, so what a test sees in the section was written by the
        // panel and not by a computation, apart from CalcOk.
        Form.ComputeSection = [this](TDiatomh& d) {
            ++Computed;
            d.CalcOk = true;
            return true;
        };
        // Comes after Sec, the current section and the hook are set: the list test reads the
        // filled controls with no further call.
        Form.InitializeForm();
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it is taken out before the fixture goes. The
        // project is destroyed while the registrations it was made with still stand.
        SetMessageBoxHandler(OldHandler);
        Project.reset();
        ProjectModelRegistry() = Saved;
    }

    TProjectModelRegistry Saved;
    TMessageBoxHandler OldHandler;
    std::vector<std::string> Messages;
    std::unique_ptr<TProject> Project;
    TSecProjectModel* Set = nullptr;
    TDiatomh* Section = nullptr;
    // A widget held by value is built with the fixture, before SetUp, so a QApplication must exist
    // by then.
    TSectionControlForm Form;
    int Computed = 0;
};

// The order of the ways matters as well as their texts: the other tests choose a way by its index,
// such as 1 for a typical section and 3 for the composite road.
TEST_F(SectionPanel, WaysOfComputationAndTheSectionListLines)
{
    ASSERT_EQ(Form.DCalcWayCombo->count(), 4);
    const char* ways[] = {"με Σημεία", "με Τυπική", "με Τυπ. Οδοστρωσίας", "από Σύνθετο Δρόμο"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Form.DCalcWayCombo->itemText(i).toStdString(), ways[i]);
    // An 11-character name shows as its first 5 characters and 5 blanks.
    EXPECT_EQ(TSectionControlForm::DiatListLine("ABCDEFGHIJK", 10, 10), "  ABCDE     " "  " "   0+010.00");
    EXPECT_EQ(TSectionControlForm::DiatListLine(" A ", -1e10, 0), "  A            ?? ");
    // "Διατομή1234" has 11 characters, so it is cut to "Διατο" and padded. The cut counts
    // characters, not bytes: a Greek letter takes two bytes in UTF-8.
    bool listed = false;
    for (int i = 0; i < Form.D_DiatList->count(); ++i)
        listed |= Form.D_DiatList->item(i)->text().toStdString() == "  Διατο     " "  " "   0+060.00";
    EXPECT_TRUE(listed) << Form.D_DiatList->item(Form.D_DiatList->count() - 1)->text().toStdString() << "|";
    // List rows run parallel to SecIndex, so the position of the section's id is also its row.
    EXPECT_EQ(Form.D_DiatList->currentRow(), Set->SecIndex.idExist(Section->id()));
}

TEST_F(SectionPanel, MissingLeftCarriagewayRefusesTheComputationAndChangesNothing)
{
    // setCurrentIndex does not emit the activated signal of a user's choice, nor setChecked the
    // clicked signal, so the handlers are called directly after them.
    Form.DCalcWayCombo->setCurrentIndex(1);
    Form.DCalcWayComboChange();
    Form.DOdoMan->setChecked(true);
    Form.DOdoTypManClick();
    // Index -1 leaves the left list with nothing chosen, which is the gap the message names.
    Form.DOdoLCmb->setCurrentIndex(-1);
    const int before = Section->MeTypikh;
    Form.D_CalcDiatomhClick();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Δεν έχετε ορίσει την Οδοστρωσία Αριστερά.");
    EXPECT_EQ(Computed, 0);
    EXPECT_EQ(Section->MeTypikh, before);
    // The refusal must come before an undo block is opened. A block left open would swallow the
    // next one, since a start inside an open block is ignored.
    EXPECT_TRUE(Section->GetUndo()->UndoCaptions().empty());
    EXPECT_FALSE(Form.UndoInProgress);
}

TEST_F(SectionPanel, ComputationIsOneUndoBlockCaptionedWithTheWayAndTypical)
{
    Form.DCalcWayCombo->setCurrentIndex(1);
    Form.DCalcWayComboChange();
    // Read before the click, because the caption is built from the typical section shown at that
    // moment.
    const std::string typ = Form.DTypList->currentText().toStdString();
    Form.D_CalcDiatomhClick();
    EXPECT_EQ(Computed, 1);
    EXPECT_EQ(Section->MeTypikh, 1);
    const std::vector<std::string> captions = Section->GetUndo()->UndoCaptions();
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0], "Υπολογισμός  με Τυπ. \"" + typ + "\"");
    // A start inside an open bracket adds nothing.
    Form.StartDiaUndo("a");
    // The count goes from 1 to 2: "a" opens a block, "b" is ignored, and one StopUndo closes it.
    // Were "b" recorded too, there would be 3.
    Form.StartDiaUndo("b");
    Form.StopUndo();
    EXPECT_EQ(Section->GetUndo()->UndoCaptions().size(), 2u);
}

TEST_F(SectionPanel, NegativePercentageStoresItsAbsoluteValueAtOnce)
{
    Form.D_ePos[2]->clear();
    // Keys arrive one at a time, so the box also passes through unfinished texts such as "-".
    // After the last key both the box and the section hold 25.
    QTest::keyClicks(Form.D_ePos[2], "-25");
    EXPECT_EQ(Section->Pososta[2], 25);
    EXPECT_EQ(Form.D_ePos[2]->text().toStdString(), "25");
    // A deck height keeps its sign and is not stored.
    Form.DCalcWayCombo->setCurrentIndex(1);
    Form.DCalcWayComboChange();
    Form.DKladMan->setChecked(true);
    Form.DKladoi1->setChecked(true);
    Form.DKladTypManClick();
    // Qt ignores keys sent to a disabled widget, so without this check the typing below would
    // prove nothing.
    ASSERT_TRUE(Form.DK1_HKatastromatos->isEnabled());
    const double dy = Section->AxesRef[2].Dy;
    Form.DK1_HKatastromatos->clear();
    QTest::keyClicks(Form.DK1_HKatastromatos, "-3");
    EXPECT_EQ(Form.DK1_HKatastromatos->text().toStdString(), "-3");
    EXPECT_EQ(Section->AxesRef[2].Dy, dy);
}

TEST_F(SectionPanel, ShowingASectionWhoseTypicalLostItsBranchesLeavesTheSectionAlone)
{
    // The section asks for two branches while its typical section no longer offers them. The form
    // falls back to one branch with a message, and the section keeps its own wish.
    Section->MeTypikh = 1;
    Section->DyoKladoi = true;
    TTypikh* typ = Set->TypikhAt(0);
    Section->TypikhId = typ->id;
    typ->DefOdosOL = typ->DefOdosOR = -1;  // no longer two branches
    Messages.clear();
    Form.DiatomhToForm();
    // Has2Kladoys decides whether the typical section still counts as two-branched, so the message
    // is expected only when it says no. The last two checks hold either way.
    if (!typ->Has2Kladoys()) {
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_NE(Messages[0].find("δύο κλάδους"), std::string::npos);
        EXPECT_TRUE(Form.DKladoi1->isChecked());
    }
    EXPECT_TRUE(Section->DyoKladoi);
    EXPECT_TRUE(Section->GetUndo()->UndoCaptions().empty());
}

TEST_F(SectionPanel, ChangingTheWayAloneWritesNothingAndWayZeroForcesManualBranchesAndTopsoil)
{
    Section->MeTypikh = 1;
    Section->ManKladoi = false;
    Form.DiatomhToForm();
    // Only the form moves to way 0. The section keeps way 1 and its automatic branches, because
    // choosing a way is not yet a computation.
    Form.DCalcWayCombo->setCurrentIndex(0);
    Form.DCalcWayComboChange();
    EXPECT_EQ(Section->MeTypikh, 1);
    EXPECT_FALSE(Section->ManKladoi);
    EXPECT_TRUE(Form.DKladMan->isChecked());
    EXPECT_TRUE(Form.DFytMan->isChecked());
    EXPECT_FALSE(Form.DDiaTabs->isTabEnabled(1));
    EXPECT_TRUE(Form.DDiaTabs->isTabEnabled(0));
    EXPECT_FALSE(Form.DTypList->isEnabled());
    Form.DCalcWayCombo->setCurrentIndex(3);
    Form.DCalcWayComboChange();
    EXPECT_FALSE(Form.DDiaTabs->isTabEnabled(0));
    EXPECT_TRUE(Form.DDiaTabs->isTabEnabled(3));
    EXPECT_TRUE(Form.DDiaTabs->isTabEnabled(5));
}

// A side in cut lists the typical section's cut slope sets, a side in fill
// its fill sets, each selecting the section's own.
TEST_F(SectionPanel, EachSideListsTheSlopeSetsOfItsOwnCutOrFill)
{
    TTypikh* typ = Set->TypikhAt(0);
    ASSERT_NE(typ, nullptr);
    const TTypPranes *cut = nullptr, *fill = nullptr;
    // Takes the first slope set of each kind, where Kind 0 is cut and 1 is fill. XomStateL and
    // XomStateR below use the same codes.
    for (int32_t i = 0; i < typ->Pranh.Count(); ++i)
        if (const TTypPranes* p = typ->Pranes(i)) {
            if (p->Kind == 0 && !cut)
                cut = p;
            else if (p->Kind == 1 && !fill)
                fill = p;
        }
    ASSERT_TRUE(cut && fill) << "the default typical section holds cut and fill slope sets";
    Section->MeTypikh = 1;
    Section->TypikhId = typ->id;
    Section->ManPranh = true;
    Section->XomStateL = 0;
    Section->PranhLid = cut->id;
    Section->XomStateR = 1;
    Section->PranhRid = fill->id;
    Form.DiatomhToForm();
    // The list items carry the slope set's address as a void pointer, so the cast must name the
    // type that was stored.
    const auto kinds = [](QComboBox* list) {
        std::vector<int32_t> k;
        for (int i = 0; i < list->count(); ++i)
            k.push_back(static_cast<const TTypPranes*>(list->itemData(i).value<void*>())->Kind);
        return k;
    };
    // A loop over an empty list would pass without checking anything.
    ASSERT_GT(Form.DPranL->count(), 0);
    for (const int32_t k : kinds(Form.DPranL))
        EXPECT_EQ(k, 0);
    for (const int32_t k : kinds(Form.DPranR))
        EXPECT_EQ(k, 1);
    EXPECT_EQ(Form.DPranL->currentText().toStdString(), cut->Name);
    EXPECT_EQ(Form.DPranR->currentText().toStdString(), fill->Name);
    // Turning the right side to cut lists the cut sets there.
    Form.DPranKindR->setCurrentIndex(0);
    // The argument names the side, 2 being the right one.
    Form.DPranKindChange(2);
    ASSERT_GT(Form.DPranR->count(), 0);
    for (const int32_t k : kinds(Form.DPranR))
        EXPECT_EQ(k, 0);
    // The form as shown passes its own check.
    Form.DCalcWayCombo->setCurrentIndex(1);
    Form.DCalcWayComboChange();
    Messages.clear();
    Form.D_CalcDiatomhClick();
    // front() is evaluated only when the check fails, that is, when there is a message to show.
    EXPECT_TRUE(Messages.empty()) << Messages.front();
    EXPECT_EQ(Computed, 1);
}

// At the dock's width the quantities' first column was a third of the
// table and cut its title at both ends ("works table colu").
TEST_F(SectionPanel, TheQuantitiesTitlesShowWholeAtTheDocksWidth)
{
    Form.resize(340, 560);
    Form.show();
    Form.DDiaTabs->setCurrentWidget(Form.sgPos);
    Form.UpdateSgPosothtes();
    // Lets the pending layout run, so that sectionSize gives the widths at 340 pixels. The 8
    // pixels added below leave room around the text: a title 70 wide needs a column of 78.
    QApplication::processEvents();
    const QHeaderView* header = Form.sgPos->horizontalHeader();
    const QFontMetrics metrics(header->font());
    for (int c = 0; c < Form.sgPos->columnCount(); ++c) {
        const QString title = Form.sgPos->horizontalHeaderItem(c)->text();
        EXPECT_LE(metrics.horizontalAdvance(title) + 8, header->sectionSize(c)) << title.toStdString();
    }
    Form.hide();
}

// Docked beneath another panel on a 1000-pixel screen the panel was 300
// pixels high: the host gave it its height, and the branches page pressed
// its switches to half their height and its two-branch group to nothing.
// A page lower than it needs scrolls instead.
TEST_F(SectionPanel, APanelLowerThanItsPageScrollsThePageInsteadOfCrushingIt)
{
    QWidget host;
    host.resize(340, 300);
    Form.setParent(&host);
    Form.setGeometry(0, 0, 340, 300);
    host.show();
    // setParent hides a widget, so the panel must be shown again, even inside a visible host.
    Form.show();
    QApplication::processEvents();
    for (QWidget* w : std::initializer_list<QWidget*>{Form.DKladTyp, Form.DKladMan, Form.DKladoi1, Form.DKladoi2,
                                                      Form.DK1_HKatastromatos, Form.GroupKlados2})
        EXPECT_GE(w->height(), w->minimumSizeHint().height()) << w->objectName().toStdString();
    auto* area = Form.findChild<QScrollArea*>("BranchesPageScroll");
    ASSERT_NE(area, nullptr);
    // A maximum above zero means the page is taller than its viewport and can be scrolled.
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    Form.hide();
    // Qt deletes a widget's children with it. The panel is a member of the fixture, so it must
    // leave the local host before the host is destroyed.
    Form.setParent(nullptr);
}

TEST_F(SectionPanel, PanelPicture)
{
    // High enough for the branches page whole.
    Form.resize(340, 640);
    Form.show();
    QApplication::processEvents();
    const QImage image = Form.grab().toImage();
    const fs::path golden = fs::path(VIALTRO_TEST_DATA) / "golden" / "section_panel.png";
    // Setting the variable to any value writes the picture anew, as does a missing file. That run
    // fails on purpose, so a fresh picture never counts as a passed comparison.
    if (std::getenv("VIALTRO_UPDATE_GOLDEN") || !fs::exists(golden)) {
        fs::create_directories(golden.parent_path());
        image.save(QString::fromStdString(golden.string()));
        ADD_FAILURE() << "golden written";
    } else {
        const QImage expected(QString::fromStdString(golden.string()));
        // Both images are brought to one format first, so only the pixels decide. They must match
        // exactly.
        EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
    }
    Form.hide();
}

}  // namespace
}  // namespace vialtro
