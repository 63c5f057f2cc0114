// The roads manager: opened from the Project menu over the sample, its
// natural order, the option sets it hands the update hub, the delete
// questions and "Ναι σε όλα", and the composite sections that go only once
// an update proceeds.
#include "app/ergo_admin_form.h"
#include "sample_window_fixture.h"

#include "core/codepage.h"
#include "core/error.h"
#include "core/folders.h"
#include "core/language.h"
#include "core/log.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "document/translation_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "graphics/graphics_start.h"
#include "plan/grx_oriz.h"
#include "plan/ui/oriz_workspace.h"
#include "profile/grx_lse.h"
#include "road/horiz.h"
#include "profile/model/lse.h"
#include "road/road.h"
#include "terrain/terrain_start.h"
#include "ui/tests/widget_golden.h"
#include "ui/workwindow/workspaces.h"
#include "view3d/dialogs/t3d_update_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleFactory>
#include <QTimer>
#include <QTreeWidget>

#include <deque>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

// A cross-section set as the sections model will give it.
class TFakeSections : public TCloneable, public TSectionSetModel {
public:
    explicit TFakeSections(TProject& Project) : TCloneable(&Project) {}
    void Load(TKesFile&) override {}
    void Save(TKesFile&) override {}
    int32_t RoadSetId() const override { return Id; }
    void SetRoadSetId(int32_t id) override { Id = id; }
    TBuildInfo BuildInfo() const override { return Build; }
    std::vector<TSectionStation> SectionStations() const override { return Stations; }
    bool Composite() const override { return Comp; }
    void SetComposite(bool composite) override { Comp = composite; }
    void FixCompositeStructure() override {}
    void Comp_FixLinksIntegrity() override {}
    void Comp_DeleteGuides(int32_t) override {}
    void Comp_ReleaseSubSections() override {}
    void InitializeComposite() override {}
    int32_t Id = -1;
    bool Comp = false;
    TBuildInfo Build;
    std::vector<TSectionStation> Stations{{"Δ1", 0}, {"Δ2", 20}};
};

// One call of the hub.
struct THubCall {
    std::string Update;
    int32_t RoadSetId = -1;
    uint32_t Options = 0;
};

struct ErgoAdmin : vialtro::testing::SampleWindow {
    TErgoAdminServices SavedServices = ErgoAdminServices();
    std::vector<THubCall> Calls;
    // What the fake hub does with the sections-from-plan update: proceed
    // (calling back first) or decline.
    bool HubProceeds = true;
    bool CompositeAtProceeding = false;

    ErgoAdmin()
    {
        TErgoAdminServices& s = ErgoAdminServices();
        s.UpdateSectionsFromPlan = [this](TProject& project, int32_t id, uint32_t options,
                                          const std::function<void()>& proceeding) {
            Calls.push_back({"SectionsFromPlan", id, options});
            if (!HubProceeds)
                return false;
            proceeding();
            CompositeAtProceeding = project.SecByRoadSetId(id, true) != nullptr;
            return true;
        };
        s.UpdatePlanFromSections = [this](TProject&, int32_t id, uint32_t options, int32_t& used, int32_t& total) {
            Calls.push_back({"PlanFromSections", id, options});
            used = 2, total = 2;
            return true;
        };
        s.UpdateProfileFromPlan = [this](TProject&, int32_t id, uint32_t options) {
            Calls.push_back({"ProfileFromPlan", id, options});
            return true;
        };
    }
    ~ErgoAdmin() override { ErgoAdminServices() = SavedServices; }
    void OpenSample()
    {
        SampleWindow::OpenSample();
        // Sections now exist for the project.
        ProjectModelRegistry().SectionSet = [](TProject& p) { return std::make_unique<TFakeSections>(p); };
        ASSERT_GE(Manager().RoadSets.size(), 3u);
    }
    TManager& Manager() const { return *Form->Project->Manager; }
    TFakeSections& AddSections(int32_t Id, bool Composite)
    {
        auto sections = std::make_unique<TFakeSections>(*Form->Project);
        sections->Id = Id;
        sections->Comp = Composite;
        TFakeSections& made = *sections;
        Form->Project->SecList.push_back(std::move(sections));
        Manager().FixIntegrity();
        return made;
    }
    std::unique_ptr<TErgoAdminForm> NewDialog()
    {
        auto dialog = std::make_unique<TErgoAdminForm>(Form);
        dialog->Project = Form->Project.get();
        dialog->ClientForm = Form->CurrentWorkspace();
        dialog->UpdateWorkspaceButtons = [this] { Form->UpdateWorkspaceButtons(); };
        dialog->resize(760, 600);
        dialog->show();
        return dialog;
    }
    static void Select(TErgoAdminForm& Dialog, const std::vector<int32_t>& Ids)
    {
        Dialog.ListView->clearSelection();
        for (int i = 0; i < Dialog.ListView->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = Dialog.ListView->topLevelItem(i);
            if (std::find(Ids.begin(), Ids.end(), item->data(0, Qt::UserRole).toInt()) != Ids.end())
                item->setSelected(true);
        }
    }
    static std::vector<std::string> Names(TErgoAdminForm& Dialog)
    {
        std::vector<std::string> names;
        for (int i = 0; i < Dialog.ListView->topLevelItemCount(); ++i)
            names.push_back(Dialog.ListView->topLevelItem(i)->text(0).toStdString());
        return names;
    }
    static void Tick(TErgoAdminForm& Dialog, std::initializer_list<std::pair<int, bool>> Ticks)
    {
        for (int i = 0; i < Dialog.ListOptions->count(); ++i) {
            QListWidgetItem* item = Dialog.ListOptions->item(i);
            for (const auto& [id, on] : Ticks)
                if (item->data(Qt::UserRole).toInt() == id)
                    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
    }
};

TEST_F(ErgoAdmin, TheProjectMenuOpensItWithTheRoadSetsInNaturalOrderAsTheGoldenShows)
{
    OpenSample();
    Manager().RoadSets[0]->Name = "Δρόμος 10";
    Manager().RoadSets[1]->Name = "Δρόμος 9";
    Manager().RoadSets[2]->Name = "Ράμπα 2";
    ASSERT_TRUE(Form->Action("b_ErgoAdmin")->isEnabled());
    QAction* entry = Form->Action("mi_ErgoAdmin");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text().toStdString(), "Διαχείριση");
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<TErgoAdminForm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_EQ(Names(*dialog), (std::vector<std::string>{"Δρόμος 9", "Δρόμος 10", "Ράμπα 2"}));
        EXPECT_EQ(dialog->pcPages->currentIndex(), 0);
        EXPECT_EQ(dialog->ListSource->currentIndex(), 0);
        EXPECT_EQ(dialog->SelectedDestination(), 1) << "plan to profile first";
        EXPECT_TRUE(dialog->IsUpdateOptionChecked(0));
        EXPECT_FALSE(dialog->IsUpdateOptionChecked(12));
        dialog->resize(820, 620);
        EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*dialog, "ergo_admin"));
        dialog->accept();
    });
    entry->trigger();
    EXPECT_TRUE(seen);
}

// Member n of an option set is bit 2^n. Plan to sections with the selective
// line and the ground ticked passes no ground member; the quick button
// passes the rebuild member alone; sections to plan with every option
// cleared runs nothing, says nothing and keeps the list.
TEST_F(ErgoAdmin, TheOptionTicksBecomeTheHubsMembers)
{
    OpenSample();
    const int32_t id = Manager().RoadSets[0]->Id;
    AddSections(id, false);
    auto dialog = NewDialog();
    Select(*dialog, {id});

    dialog->ListSource->setCurrentIndex(0);
    dialog->FillDestinations();
    dialog->ListDestination->setCurrentIndex(1);
    dialog->FillUpdateOptions();
    ASSERT_EQ(dialog->SelectedDestination(), 2);
    Tick(*dialog, {{0, true}, {5, false}, {9, true}});
    dialog->btnUpdateClick();
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0].Update, "SectionsFromPlan");
    EXPECT_EQ(Calls[0].Options, HubMember(11)) << "member 2 dropped beside member 11";
    ASSERT_FALSE(Messages.empty());
    EXPECT_NE(Messages.back().Text.find("Έγινε η ενημέρωση των Διατομών από την Οριζοντιογραφία"), std::string::npos);

    // The ground alone, and the synchronisation.
    Tick(*dialog, {{0, true}, {5, true}, {9, false}});
    dialog->btnUpdateClick();
    EXPECT_EQ(Calls.back().Options, HubMember(2) | HubMember(3));

    // The quick button ignores the ticks.
    dialog->bHorToSec->click();
    EXPECT_EQ(Calls.back().Update, "SectionsFromPlan");
    EXPECT_EQ(Calls.back().Options, HubMember(0));

    // Plan to profile: every option to its member.
    dialog->QuickUpdate(0, 0, false);
    Tick(*dialog, {{0, true}, {12, true}, {2, true}, {3, true}, {4, true}, {8, true}});
    dialog->btnUpdateClick();
    EXPECT_EQ(Calls.back().Update, "ProfileFromPlan");
    EXPECT_EQ(Calls.back().Options,
              HubMember(2) | HubMember(16) | HubMember(5) | HubMember(6) | HubMember(7) | HubMember(10));

    // Sections to plan, every option cleared.
    dialog->ListSource->setCurrentIndex(2);
    dialog->FillDestinations();
    ASSERT_EQ(dialog->SelectedDestination(), 0);
    Tick(*dialog, {{4, false}, {7, false}, {10, false}, {9, false}});
    const size_t calls = Calls.size(), messages = Messages.size();
    QTreeWidgetItem* before = dialog->ListView->topLevelItem(0);
    dialog->btnUpdateClick();
    EXPECT_EQ(Calls.size(), calls);
    EXPECT_EQ(Messages.size(), messages);
    EXPECT_EQ(dialog->ListView->topLevelItem(0), before) << "the list is not refilled";
    Tick(*dialog, {{4, true}, {10, true}});
    dialog->btnUpdateClick();
    EXPECT_EQ(Calls.back().Options, HubMember(8) | HubMember(13));
    EXPECT_NE(dialog->ListView->topLevelItem(0), before) << "a success refills the list";

    // Without a selection nothing happens.
    dialog->ListView->clearSelection();
    dialog->btnUpdateClick();
    EXPECT_EQ(Calls.size(), calls + 1);
}

// With one road set the question offers OK and Cancel; with two or more
// also "Ναι σε όλα", after which nobody asks again, neither the dialog nor
// the road-set manager.
TEST_F(ErgoAdmin, YesToAllIsOfferedForSeveralRoadSetsAndEndsTheQuestions)
{
    OpenSample();
    auto dialog = NewDialog();
    std::vector<int32_t> ids;
    for (const auto& set : Manager().RoadSets)
        ids.push_back(set->Id);
    Select(*dialog, {ids[0]});
    Answers = {mrCancel};
    dialog->miDelClick(TErgoAdminForm::TDeleteKind::Road);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Buttons, MsgButtons({TMsgButton::OK, TMsgButton::Cancel}));
    EXPECT_TRUE(Manager().RoadSetById(ids[0])->RoadExists()) << "Cancel skips the road set";

    Messages.clear();
    Select(*dialog, ids);
    ASSERT_EQ(dialog->SelectedRoadSets().size(), ids.size());
    Answers = {mrYesToAll};
    dialog->miDelClick(TErgoAdminForm::TDeleteKind::All);
    ASSERT_EQ(Messages.size(), 1u) << Messages.back().Text;
    EXPECT_EQ(Messages[0].Buttons, MsgButtons({TMsgButton::OK, TMsgButton::Cancel, TMsgButton::YesToAll}));
    EXPECT_EQ(Messages[0].Text.rfind("Θέλετε να διαγράψετε το δρόμο (", 0), 0u) << Messages[0].Text;
    EXPECT_TRUE(Manager().RoadSets.empty());
    EXPECT_EQ(dialog->ListView->topLevelItemCount(), 0);
}

// Every deletion question names the road set in full: the Greek one cut it
// to the list's width («Θέλετε να διαγράψετε το δρόμο (Κεντρικός άξο..);»).
// Each is cancelled and the road set stays.
void EveryDeletionQuestionNamesTheRoadSetInFull(ErgoAdmin& t)
{
    t.OpenSample();
    auto dialog = t.NewDialog();
    const TRoadSet* longest = nullptr;
    for (const auto& set : t.Manager().RoadSets)
        if (!longest || Utf8ToUtf16(set->Name).size() > Utf8ToUtf16(longest->Name).size())
            longest = set.get();
    ASSERT_NE(longest, nullptr);
    ASSERT_GE(Utf8ToUtf16(longest->Name).size(), 16u) << longest->Name << ": a name the list cuts";
    const int32_t id = longest->Id;
    const std::string name = longest->Name;
    for (auto kind : {TErgoAdminForm::TDeleteKind::All, TErgoAdminForm::TDeleteKind::Road,
                      TErgoAdminForm::TDeleteKind::Profile, TErgoAdminForm::TDeleteKind::Sections,
                      TErgoAdminForm::TDeleteKind::CompositeSections}) {
        SCOPED_TRACE(static_cast<int>(kind));
        t.Messages.clear();
        ErgoAdmin::Select(*dialog, {id});
        t.Answers = {mrCancel};
        dialog->miDelClick(kind);
        ASSERT_EQ(t.Messages.size(), 1u);
        EXPECT_NE(t.Messages[0].Text.find("(" + name + ")"), std::string::npos) << t.Messages[0].Text;
        EXPECT_EQ(t.Messages[0].Text.find(".."), std::string::npos) << t.Messages[0].Text;
        ASSERT_NE(t.Manager().RoadSetById(id), nullptr);
    }
}

TEST_F(ErgoAdmin, EveryDeletionQuestionNamesTheRoadSetInFull) { EveryDeletionQuestionNamesTheRoadSetInFull(*this); }

// The old composite sections go only once the update proceeds: a hub that
// declines keeps them.
TEST_F(ErgoAdmin, CompositeSectionsStayWhenTheUpdateIsDeclined)
{
    OpenSample();
    const int32_t id = Manager().RoadSets[0]->Id;
    AddSections(id, true);
    ASSERT_TRUE(Manager().RoadSetById(id)->CompSecExists);
    auto dialog = NewDialog();
    Select(*dialog, {id});
    dialog->ListSource->setCurrentIndex(0);
    dialog->FillDestinations();
    dialog->ListDestination->setCurrentIndex(2);
    dialog->FillUpdateOptions();
    ASSERT_EQ(dialog->SelectedDestination(), 3);

    HubProceeds = false;
    Answers = {mrYes};
    dialog->btnUpdateClick();
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0].Options, HubMember(1) | HubMember(2));
    EXPECT_EQ(Messages[0].Text, "Να διαγραφούν οι παλιές Σύνθετες Διατομές;");
    EXPECT_EQ(Messages[0].Buttons, MsgButtons({TMsgButton::Yes, TMsgButton::No}));
    EXPECT_NE(Form->Project->SecByRoadSetId(id, true), nullptr) << "a declined update keeps them";
    EXPECT_TRUE(Manager().RoadSetById(id)->CompSecExists);

    // "Όχι" keeps them through an update that proceeds.
    HubProceeds = true;
    Answers = {mrNo};
    dialog->btnUpdateClick();
    EXPECT_NE(Form->Project->SecByRoadSetId(id, true), nullptr);

    // "Ναι" and an update that proceeds: gone before the update writes.
    Answers = {mrYes};
    dialog->btnUpdateClick();
    EXPECT_FALSE(CompositeAtProceeding);
    EXPECT_EQ(Form->Project->SecByRoadSetId(id, true), nullptr);
}

// The plan from the profile runs for real: the road takes the profile's
// grade-line stamp; the info lists tell the versions, a changed road marked.
TEST_F(ErgoAdmin, ThePlanTakesTheProfilesGradeLineStampAndTheInfoListsTellTheVersions)
{
    OpenSample();
    TRoadSet* withProfile = nullptr;
    for (const auto& set : Manager().RoadSets)
        if (set->LseExists)
            withProfile = set.get();
    ASSERT_NE(withProfile, nullptr);
    auto* lse = dynamic_cast<TLse*>(Form->Project->LseByRoadSetId(withProfile->Id));
    auto* road = dynamic_cast<TRoad*>(Form->Project->Horiz->RoadByRoadSetId(withProfile->Id));
    ASSERT_TRUE(lse && road);
    ASSERT_FALSE(lse->PLines.Empty());
    lse->BuildInfo.LseBuildNo = 7;
    road->BuildInfo.LseBuildNo = 0;
    auto dialog = NewDialog();
    Select(*dialog, {withProfile->Id});
    ASSERT_TRUE(dialog->bLseToHor->isEnabled());
    Form->Project->ForceSave = false;
    dialog->bLseToHor->click();
    EXPECT_EQ(road->BuildInfo.LseBuildNo, 7);
    EXPECT_TRUE(Form->Project->ForceSave);
    ASSERT_FALSE(Messages.empty());
    EXPECT_NE(Messages.back().Text.find("Έγινε η ενημέρωση της Οριζοντιογραφίας από τη Μηκοτομή"), std::string::npos);

    // A road changed after the profile was made: marked in red.
    road->BuildInfo.RoadBuildNo = lse->BuildInfo.RoadBuildNo + 1;
    dialog->ErgoToForm();
    Select(*dialog, {withProfile->Id});
    ASSERT_GE(dialog->LseListBox->count(), 1);
    EXPECT_EQ(dialog->LseListBox->item(0)->data(Qt::UserRole + 1).toInt(), 1);
    EXPECT_NE(dialog->LseListBox->item(0)->text().toStdString().find("αλλά ο δρόμος έχει μεταβληθεί."),
              std::string::npos);
    // A plan road never updated from sections is never marked in its column.
    road->BuildInfo.SecBuildNo = 0;
    AddSections(withProfile->Id, false);
    dialog->ErgoToForm();
    for (int i = 0; i < dialog->ListView->topLevelItemCount(); ++i)
        EXPECT_FALSE(dialog->ListView->topLevelItem(i)->text(1).startsWith("* "));

    // A rename takes the edited text unchanged, an empty one too.
    QTreeWidgetItem* item = dialog->ListView->selectedItems().front();
    item->setText(0, "");
    EXPECT_EQ(withProfile->Name, "");
    item->setText(0, "Δρόμος 7 ");
    EXPECT_EQ(withProfile->Name, "Δρόμος 7 ");

    // The automation checks write the first selected road set's switches.
    withProfile->AutoUpdateOrizToSec = true;
    dialog->ShowAutomations(*withProfile);
    dialog->chkAutomations->item(2)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(withProfile->AutoUpdateOrizToSec);
}

}  // namespace

namespace {

// In English the plan's box of a road never updated from its cross sections
// said "The cross sections have not been updated.", beside a Cross Sections
// box that lists them as made: it says what the Greek says.
//
// The program runs in one language from its start to its end: the English
// table stays until the project has been saved and read back (the profile
// names its table-lines style in the language the program runs in).
struct ErgoAdminInEnglish : ErgoAdmin {
    std::string SavedLanguage = CurrentLanguage;
    ErgoAdminInEnglish()
    {
        const TTranslationFile table = ReadTranslationFile(std::filesystem::path(VIALTRO_BINARY_DIR) / "bin" /
                                                           "Resources" / "Common" / "i18n.alf");
        SetTranslations(table.Entries, table.Present);
        SetTranslationLanguages("EL", "EN");
    }
    ~ErgoAdminInEnglish() override
    {
        while (!MainFormList.empty())
            delete MainFormList.back();
        SetTranslationLanguages("EL", SavedLanguage);
        FreeTranslations();
    }
};

TEST_F(ErgoAdminInEnglish, EveryDeletionQuestionNamesTheRoadSetInFull)
{
    EveryDeletionQuestionNamesTheRoadSetInFull(*this);
}

TEST_F(ErgoAdminInEnglish, APlanRoadNeverUpdatedFromItsSectionsSaysJustThat)
{
    OpenSample();
    TRoadSet* withSections = nullptr;
    for (const auto& set : Manager().RoadSets)
        if (set->SecExists && !withSections)
            withSections = set.get();
    ASSERT_NE(withSections, nullptr);
    auto* road = dynamic_cast<TRoad*>(Form->Project->Horiz->RoadByRoadSetId(withSections->Id));
    ASSERT_NE(road, nullptr);
    ASSERT_TRUE(road->Calculated);
    road->BuildInfo.SecBuildNo = 0;
    auto dialog = NewDialog();
    Select(*dialog, {withSections->Id});
    std::vector<std::string> lines;
    for (int i = 0; i < dialog->OrizListBox->count(); ++i)
        lines.push_back(dialog->OrizListBox->item(i)->text().toStdString());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Not updated from the cross sections.") << ::testing::PrintToString(lines);
}

// The 3D build of one road set shows the 3D update window while it runs,
// following the build's steps, and tells the outcome.
TEST_F(ErgoAdmin, TheThreeDimensionalBuildShowsTheUpdateWindowWhileItRuns)
{
    OpenSample();
    TErgoAdminServices& s = ErgoAdminServices();
    std::vector<int32_t> seen;
    s.ValidateRoad3d = [](TProject&, int32_t) { return std::string(); };
    s.UpdateT3dObject = [&seen](TProject&, int32_t, int32_t, const std::function<void(int32_t, int32_t)>& Progress) {
        Progress(5, 24);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TT3dUpdateForm*>(w); f && f->isVisible())
                seen.push_back(f->pbCurrentTask->value());
    };
    const int32_t id = Manager().RoadSets[0]->Id;
    auto dialog = NewDialog();
    Select(*dialog, {id});
    dialog->bCreateOrUpdateT3dObjectClick();
    EXPECT_EQ(seen, std::vector<int32_t>{5});
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back().Text, "Η ενημέρωση του 3D έγινε με επιτυχία.");
    // A refused road: its reason, and no build.
    seen.clear();
    s.ValidateRoad3d = [](TProject&, int32_t) { return std::string("Το διάγραμμα μηκοτομής δεν περιέχει σημεία"); };
    dialog->bCreateOrUpdateT3dObjectClick();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(Messages.back().Text, "Το διάγραμμα μηκοτομής δεν περιέχει σημεία");
    // A build that fails: its reason, not a success, and the dialog lives on.
    s.ValidateRoad3d = [](TProject&, int32_t) { return std::string(); };
    s.UpdateT3dObject = [](TProject&, int32_t, int32_t, const std::function<void(int32_t, int32_t)>&) {
        throw EVialtroError("The road set has lost its plan road");
    };
    const size_t before = Messages.size();
    dialog->bCreateOrUpdateT3dObjectClick();
    ASSERT_EQ(Messages.size(), before + 1);
    EXPECT_EQ(Messages.back().Text, "The road set has lost its plan road");
    EXPECT_EQ(Messages.back().Kind, TMsgKind::Error);
}

}  // namespace
