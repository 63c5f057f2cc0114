// The profile window's commands on the sample through the main window: the
// areas diagram and the mass-haul diagram into DXF files ezdxf reads (each
// from any mode, the window coming back to its mode), the profiles of all
// roads, a new structure and the deletion of all structures from the menu,
// and the pop-up's way to the same station in the plan and in the sections.
#include "sample_window_fixture.h"

#include "core/translate.h"
#include "document/manager.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "road/road.h"
#include "profile/grx_lse.h"
#include "profile/masshaul/bruckner_line.h"
#include "profile/masshaul/tests/mass_haul_test_support.h"
#include "profile/model/lse.h"
#include "profile/model/lse_texniko.h"
#include "profile/model/mandatory_point.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "profile/model/mhko_line.h"
#include "profile/print/bruckner_print.h"
#include "profile/print/lektyp.h"
#include "profile/ui/lse_form.h"
#include "profile/ui/lse_workspace.h"
#include "road/dia_place.h"
#include "sections/project/sec_project_model.h"
#include "sections/section_index.h"
#include "sections/ui/dia_form.h"
#include "sections/view/grx_dia.h"
#include "diagrams/model/diagrammata.h"
#include "terrain/export/tests/ezdxf_audit.h"

#include <QAction>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace vialtro;

namespace {

std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct ProfileCommands : vialtro::testing::SampleWindow {
    ProfileCommands()
    {
        RegisterDiagrams(ProjectModelRegistry());
        RegisterSectionSet(ProjectModelRegistry());
        RegisterSectionView(ProjectModelRegistry());
        RegisterLseWorkspace();
        RegisterSectionsWorkspace();
        // The DXF templates of the build's own installation.
        SavedCommon = CommonResourcesFolder;
        SavedResources = ResourcesFolder;
        ResourcesFolder = std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "Resources";
        CommonResourcesFolder = ResourcesFolder / "Common";
    }
    ~ProfileCommands() override
    {
        CommonResourcesFolder = SavedCommon;
        ResourcesFolder = SavedResources;
    }
    std::filesystem::path SavedCommon, SavedResources;
    TLseForm* OpenProfile()
    {
        OpenSample();
        Form->Action("tlbLse")->trigger();
        auto* lse = dynamic_cast<TLseForm*>(Form->CurrentWorkspace());
        if (lse)
            lse->UpdateControls();
        return lse;
    }
    QAction* Entry(TLseForm& lse, const char* name)
    {
        QAction* a = lse.findChild<QAction*>(name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
};

// Both diagrams of the mass haul from the profile's own mode: the window
// enters the diagram's mode, writes it, and is back in the profile mode;
// the two files differ, each read by ezdxf without errors.
TEST_F(ProfileCommands, TheAreasAndMassHaulDiagramsGoToDxfFromTheProfileModeWhichComesBack)
{
    RegisterProfilePrintJob();
    RegisterBrucknerPrintJob();
    TLseForm* lse = OpenProfile();
    ASSERT_NE(lse, nullptr);
    const test::TSectionsStandIn sections = test::FixtureSections();
    ASSERT_TRUE(lse->Lse->GenerateBrucknerFromSections(&sections));
    ASSERT_EQ(lse->Lse->LseMode, 0);
    std::map<std::string, std::string> files;
    for (const char* name : {"mi_SurfDXFOut", "mi_BrucknerDXFOut"}) {
        const std::filesystem::path file = Root / (std::string(name) + ".dxf");
        lse->ChooseFile = [&](bool save, const std::string&, const std::string&) {
            EXPECT_TRUE(save);
            return file.string();
        };
        QAction* a = Entry(*lse, name);
        ASSERT_TRUE(a && a->isEnabled()) << name;
        a->trigger();
        EXPECT_EQ(lse->Lse->LseMode, 0) << name;
        ASSERT_TRUE(std::filesystem::exists(file)) << name << (Messages.empty() ? "" : " " + Messages.back().Text);
        const dxftest::TEzdxfAudit audit = dxftest::AuditWithEzdxf(file);
        ASSERT_TRUE(audit.Ran) << audit.Output;
        EXPECT_TRUE(audit.Clean) << name << audit.Output;
        EXPECT_FALSE(audit.Counts.empty()) << name;
        files[name] = ReadAll(file);
    }
    // The mass haul of the profile mode was the areas diagram before: the
    // two exports wrote the same drawing.
    EXPECT_NE(files["mi_SurfDXFOut"], files["mi_BrucknerDXFOut"]);
    lse->ChooseFile = nullptr;
}

// The profile of every road with a ground line into a folder, a file a road
// named after it, each read by ezdxf.
TEST_F(ProfileCommands, TheAllRoadsProfileExportWritesAFileARoadNamedAfterIt)
{
    RegisterProfilePrintJob();
    TLseForm* lse = OpenProfile();
    ASSERT_NE(lse, nullptr);
    const std::filesystem::path folder = Root / "profiles";
    std::filesystem::create_directories(folder);
    lse->ChooseFolder = [&](const std::string&) { return folder.string(); };
    QAction* a = Entry(*lse, "mi_ExportMhkoDxfAllRoads");
    ASSERT_TRUE(a && a->isEnabled());
    a->trigger();
    int expected = 0;
    for (const auto& rs : Form->Project->Manager->RoadSets)
        if (auto* p = dynamic_cast<TLse*>(Form->Project->LseByRoadSetId(rs->Id)); p && !p->MLines.Empty()) {
            ++expected;
            const std::filesystem::path file = folder / (rs->Name + ".dxf");
            std::string listed;
            for (const auto& e : std::filesystem::directory_iterator(folder))
                listed += " " + e.path().filename().string();
            ASSERT_TRUE(std::filesystem::exists(file))
                << file << (Messages.empty() ? "" : " " + Messages.back().Text) << " in the folder:" << listed;
            const dxftest::TEzdxfAudit audit = dxftest::AuditWithEzdxf(file);
            ASSERT_TRUE(audit.Ran) << audit.Output;
            EXPECT_TRUE(audit.Clean) << audit.Output;
            EXPECT_FALSE(audit.Counts.empty()) << file;
        }
    EXPECT_GE(expected, 1);
    int written = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        written += e.path().extension() == ".dxf" ? 1 : 0;
    EXPECT_EQ(written, expected);
}

// "Νέο Τεχνικό" starts placing a new structure; "Διαγραφή Όλων > Τεχνικών"
// deletes every structure, a selected one too, and marks the project
// changed.
TEST_F(ProfileCommands, NewStructureStartsItsPlacementAndDeletingAllDeletesEveryOne)
{
    TLseForm* lse = OpenProfile();
    ASSERT_NE(lse, nullptr);
    const int64_t before = lse->Lse->Texnika.Count();
    QAction* insert = Entry(*lse, "mi_InsertTexniko");
    ASSERT_TRUE(insert && insert->isEnabled());
    insert->trigger();
    EXPECT_EQ(lse->Lse->Texnika.Count(), before + 1);
    EXPECT_EQ(lse->MouseFunc(), 401);
    lse->EndInsertItem();
    while (lse->Lse->Texnika.Count() < 3)
        lse->Lse->NewTexniko();
    TLseTexniko* selected = lse->Lse->Texnika.First();
    selected->SelectItem();
    lse->LseGrx()->SetCurrentItem(selected);
    Form->Project->ForceSave = false;
    QAction* all = Entry(*lse, "mi_DelAllTexnika");
    ASSERT_TRUE(all && all->isEnabled());
    all->trigger();
    EXPECT_EQ(lse->Lse->Texnika.Count(), 0);
    EXPECT_EQ(lse->LseGrx()->SelectedCount(), 0);
    EXPECT_EQ(lse->LseGrx()->CurrentItem(), nullptr);
    EXPECT_TRUE(Form->ProjectModified());
}

// The pop-up of a ground line takes the picked station to the same section
// in the sections (made current there) and to its station in the plan
// (centred, the road current at that station).
TEST_F(ProfileCommands, ThePopupShowsThePickedStationInTheSectionsAndInThePlan)
{
    TLseForm* lse = OpenProfile();
    ASSERT_NE(lse, nullptr);
    const int32_t roadSet = lse->Lse->RoadSetId();
    auto* set = dynamic_cast<TSecProjectModel*>(Form->Project->SecByRoadSetId(roadSet, false));
    ASSERT_NE(set, nullptr);
    ASSERT_GT(set->SecIndex.Count(), 12);
    TGrxLse& g = *lse->LseGrx();
    TMhkoLine* ground = lse->Lse->MLines.First();
    const int32_t picked = 10;
    const auto pick = [&] {
        g.ClearSelected();
        ground->SelectItem();
        g.SetCurrentItem(ground);
        g.CurrentData.Item = picked;
    };
    pick();
    int32_t section = picked;
    ASSERT_EQ(Form->Project->XSectionExist(roadSet, picked, 1, 2, section), 0);
    // Another section current before.
    set->SaveDiatomh();
    set->DiatomhId = set->SecIndex[section == 0 ? 1 : 0]->Diatomh->id();
    set->ReloadDiatomh();
    lse->PopupClicked(nullptr, 448, 0, 0);
    auto* sections = dynamic_cast<TDiaForm*>(Form->CurrentWorkspace());
    ASSERT_NE(sections, nullptr) << (Messages.empty() ? "" : Messages.back().Text);
    ASSERT_NE(set->Diatomh, nullptr);
    EXPECT_EQ(set->Diatomh, set->SecIndex[section]->Diatomh.get());
    EXPECT_EQ(set->State(), ssSections);

    Form->Action("tlbLse")->trigger();
    lse = dynamic_cast<TLseForm*>(Form->CurrentWorkspace());
    ASSERT_NE(lse, nullptr);
    pick();
    lse->PopupClicked(nullptr, 447, 0, 0);
    auto* plan = dynamic_cast<TOrizForm*>(Form->CurrentWorkspace());
    ASSERT_NE(plan, nullptr);
    TGrx& view = *plan->Grx();
    auto* road = dynamic_cast<TRoad*>(Form->Project->Horiz->RoadByRoadSetId(roadSet));
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(view.CurrentItem(), road);
    int32_t target = picked;
    ASSERT_EQ(Form->Project->XSectionExist(roadSet, picked, 1, 0, target), 0);
    EXPECT_EQ(view.CurrentData.Item, target);
    EXPECT_EQ(view.CurrentData.SelMode, 1);
    const TDiaPlace* station = road->iDiaPlace(target);
    ASSERT_NE(station, nullptr);
    EXPECT_NEAR(view.ViewX, station->X, 1e-6);
    EXPECT_NEAR(view.ViewY, station->Y, 1e-6);
}

// A picked point with no section in the sections: the warning, the profile
// stays.
TEST_F(ProfileCommands, ThePopupWithoutAMatchingSectionWarnsAndStays)
{
    TLseForm* lse = OpenProfile();
    ASSERT_NE(lse, nullptr);
    TGrxLse& g = *lse->LseGrx();
    g.ClearSelected();
    lse->Lse->MLines.First()->SelectItem();
    g.CurrentData.Item = static_cast<int32_t>(lse->Lse->SectionsCount());
    Messages.clear();
    lse->PopupClicked(nullptr, 448, 0, 0);
    EXPECT_EQ(Form->CurrentWorkspace(), lse);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, TranslateText("Δεν υπάρχει αντίστοιχος δρόμος ή διατομή στις Διατομές."));
}

}  // namespace

namespace {

// The section pop-up's "Εισαγωγή υποχρεωτικού στη Μηκοτομή": the picked
// point of the ground becomes a mandatory point of the road set's profile
// at the section's chainage, named after the line, one block of the
// profile's history.
TEST_F(ProfileCommands, TheSectionsPopupAddsTheCurrentPointAsAMandatoryPointOfTheProfile)
{
    OpenSample();
    Form->tlbSecTag = Form->Project->LseList.empty() ? -1 : Form->Project->LseList[0]->RoadSetId();
    Form->tlbSecIsComp = false;
    Form->ShowWorkspace(WorkspaceSections);
    auto* sections = dynamic_cast<TDiaForm*>(Form->CurrentWorkspace());
    ASSERT_NE(sections, nullptr);
    ASSERT_NE(sections->Sec->Diatomh, nullptr);
    auto* lse = dynamic_cast<TLse*>(Form->Project->LseByRoadSetId(sections->Sec->RoadSetId()));
    ASSERT_NE(lse, nullptr);
    TDiatomh& d = *sections->Sec->Diatomh;
    TCurve* ground = d.Fys();
    ASSERT_GT(ground->Count(), 3);
    TGrx& g = *sections->DiaGrx();
    g.ClearSelected();
    ground->SelectItem();
    g.SetCurrentItem(ground);
    g.CurrentData.Item = 2;
    // The entry is offered enabled.
    sections->ShowPopupMenu = false;
    sections->BuildPopupMenu(0, 0);
    bool offered = false;
    for (QAction* a : sections->Generalpopup->findChildren<QAction*>())
        if (a->text().toStdString() == "Εισαγωγή υποχρεωτικού στη Μηκοτομή")
            offered = a->isEnabled();
    EXPECT_TRUE(offered);
    const int64_t before = lse->MandatoryPoints.Count();
    sections->PopupClicked(nullptr, 411, 0, 0);
    ASSERT_EQ(lse->MandatoryPoints.Count(), before + 1);
    const TMandatoryPoint& added = *lse->MandatoryPoints[before];
    EXPECT_NEAR(added.Xth(), d.GetKmPos(), 1e-9);
    EXPECT_DOUBLE_EQ(added.Y(), ground->GetY(2));
    EXPECT_EQ(added.fCaption, "Από Διατομές: " + ground->GetName());
    ASSERT_TRUE(lse->LseUndo->UndoAction());
    EXPECT_EQ(lse->MandatoryPoints.Count(), before);
}

}  // namespace
