// Cross sections from drawn sections, through the dialogs a user drives:
// lines, name and reference point picked from the plan's selection, the
// section added to the list and saved into a road of another project file
// that reads back with it, and the layer-to-work mapping edited, refused to
// close with unapplied changes and applied into that file's section set.
#include "road/road.h"
#include "road/horiz.h"
#include "geometry/clothoid.h"

#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/tests/test_folders.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_string.h"
#include "graphics/grx.h"
#include "road/interchange_hooks.h"
#include "road/road_hooks.h"
#include "road/road_services.h"
#include "profile/model/lse_project_model.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_set.h"

#include "plan/ui/diat_from_dxf_form.h"
#include "plan/ui/layer_to_task_form.h"
#include "plan/ui/oriz_form.h"

#include "plan/ui/tests/oriz_sample_fixture.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace vialtro;

namespace {

class DiatFromDxf : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Boxes.push_back(r.Text);
            return Answer;
        });
        // Backups of the target go beside it, in the test's folder.
        SavedWithFile = BackupFilesWithQzwFile;
        BackupFilesWithQzwFile = true;
        // The target file is read with its section sets.
        SavedRegistry = ProjectModelRegistry();
        SavedServices = RoadServices();
        SavedHooks = RoadHooks();
        SavedInterchangeHooks = InterchangeHooks();
        RegisterProfileModel(ProjectModelRegistry());
        RegisterSectionSet(ProjectModelRegistry());
        TargetFile = Folder.Path / "target.qzw";
        std::filesystem::copy_file(vialtro::testing::TPlanStandIn::SamplePath(), TargetFile);
        auto target = std::make_unique<TProject>();
        ASSERT_TRUE(target->LoadFromFile(TargetFile));
        for (const auto& rs : target->Manager->RoadSets)
            if (rs->SecExists && !Sec) {
                Sec = dynamic_cast<TSec*>(target->SecByRoadSetId(rs->Id, false));
                SetId = rs->Id;
            }
        ASSERT_NE(Sec, nullptr);
        Works = dynamic_cast<TSecProjectModel*>(Sec)->TypErgasies();
        Dialog = std::make_unique<TD_DiatFromDxfForm>(Project.get(), Form->Grx(), std::move(target), Sec, Works);
        Drawing = dynamic_cast<TDrawing*>(Project->PlanDrawing.get());
        ASSERT_NE(Drawing, nullptr);
        Layer = Drawing->NewLayer("EG");
    }
    void TearDown() override
    {
        Dialog.reset();
        ProjectModelRegistry() = SavedRegistry;
        RoadServices() = SavedServices;
        RoadHooks() = SavedHooks;
        InterchangeHooks() = SavedInterchangeHooks;
        BackupFilesWithQzwFile = SavedWithFile;
        SetMessageBoxHandler(Old);
        TOrizSampleTest::TearDown();
    }
    TDrawingLine* NewLine(std::vector<std::pair<double, double>> pts)
    {
        TDrawingLine* l = Layer->NewLine();
        for (const auto& [x, y] : pts)
            l->AddPoint(-1, x, y, 0, false);
        l->ReCalcLimits();
        return l;
    }
    TDrawingString* NewText(double x, double y, const std::string& text)
    {
        TDrawingString* t = Layer->NewString();
        t->SetText(text);
        t->SetAlignment(polyra::vcalBottomMiddle);
        t->SetX(x);
        t->SetY(y);
        t->ReCalcLimits();
        return t;
    }
    void Select(std::vector<TGrxItem*> items) { Form->Grx()->SelectedItems = std::move(items); }
    static void Type(QLineEdit* e, const char* text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // The drawing's "EG" layer to the ground line of a section.
    static std::unique_ptr<TDxfLayerList> GroundMapping()
    {
        auto mapping = std::make_unique<TDxfLayerList>();
        auto item = std::make_unique<TDxfLayerItem>();
        item->LayerName = "EG";
        item->TaskId = 1;
        mapping->Add(std::move(item));
        return mapping;
    }
    std::string TargetBytes() const
    {
        std::ifstream in(TargetFile, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TMessageBoxHandler Old;
    TProjectModelRegistry SavedRegistry;
    TRoadServices SavedServices;
    TRoadHooks SavedHooks;
    TInterchangeHooks SavedInterchangeHooks;
    bool SavedWithFile = false;
    std::vector<std::string> Boxes;
    int Answer = mrYes;
    vialtro::testing::TempFolder Folder;
    std::filesystem::path TargetFile;
    TSec* Sec = nullptr;
    int32_t SetId = -1;
    const TErgasies* Works = nullptr;
    std::unique_ptr<TD_DiatFromDxfForm> Dialog;
    TDrawing* Drawing = nullptr;
    TDrawingLayer* Layer = nullptr;
};

TEST_F(DiatFromDxf, ADrawnSectionPickedFromThePlanIsSavedIntoTheOtherFilesRoadAndReadsBack)
{
    TD_DiatFromDxfForm& d = *Dialog;
    // The section's ground line, and its name as a text.
    TDrawingLine* ground = NewLine({{1000, 500}, {1010, 502}, {1020, 501}});
    Select({ground});
    d.btnGetLinesClick();
    EXPECT_EQ(d.lbLines->text().toStdString(), "Επιλεγμένες γραμμές: 1");
    Select({NewText(1100, 520, "Δ15")});
    d.btnGetNameClick();
    EXPECT_EQ(d.ledDiaName->text().toStdString(), "Δ15");
    d.ledDiaKmPos->setText("123.5");
    // The reference point at the axis on the datum: the two labels under it
    // give its offset (the lower) and height (the upper).
    TDrawingLine* datum = NewLine({{1010, 490}, {1030, 490}});
    NewText(1010, 480, "0");
    NewText(1010, 484, "95.5");
    Select({datum});
    Form->Grx()->CurrentData.Item = 0;
    d.GetPointClick(1);
    EXPECT_DOUBLE_EQ(d.aDiatFromDxf->LayerP1X, 1010);
    EXPECT_DOUBLE_EQ(d.aDiatFromDxf->LayerP1Y, 490);
    EXPECT_DOUBLE_EQ(d.aDiatFromDxf->DesiredP1X, 0);
    EXPECT_DOUBLE_EQ(d.aDiatFromDxf->DesiredP1Y, 95.5);
    d.ledScaleX->setText("50");
    d.ledScaleY->setText("50");
    EXPECT_DOUBLE_EQ(d.aDiatFromDxf->KlimakaX, 2);
    d.btnMakeDiatClick();
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    ASSERT_EQ(d.DiatFromDxfList.size(), 1u);
    EXPECT_EQ(d.lbMessages->item(d.lbMessages->count() - 1)->text().toStdString(), "Προστέθηκε η διατομή Δ15.");
    EXPECT_TRUE(d.ledDiaName->text().isEmpty());
    // A second one at the same chainage is refused.
    Select({ground});
    d.btnGetLinesClick();
    d.ledDiaName->setText("Δ16");
    d.btnMakeDiatClick();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Η Χ.Θ. υπάρχει ήδη.");
    EXPECT_EQ(d.DiatFromDxfList.size(), 1u);
    Boxes.clear();

    // The ground layer goes to the ground line of the section.
    const std::unique_ptr<TDxfLayerList> mapping = GroundMapping();
    // Applying the mapping rewrote the target project before any Save.
    const std::string before = TargetBytes();
    d.CloneList(*mapping);
    EXPECT_TRUE(TargetBytes() == before) << "the mapping's Apply wrote the target project";
    d.show();
    vialtro::testing::Pump();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(d, "diat_from_dxf_form"));
    d.btnSaveClick();
    ASSERT_EQ(Boxes.size(), 1u) << Boxes.front() << " / " << Boxes.back();
    EXPECT_EQ(Boxes[0], "Οι διατομές αποθηκεύτηκαν.");

    TProject reread;
    ASSERT_TRUE(reread.LoadFromFile(TargetFile));
    auto* set = dynamic_cast<TSec*>(reread.SecByRoadSetId(SetId, false));
    ASSERT_NE(set, nullptr);
    const int32_t at = set->SecIndex.KmPosExist(123.5, 0.0005);
    ASSERT_GE(at, 0);
    TDiatomh* section = set->GetCSectionByIndex(at);
    ASSERT_NE(section, nullptr);
    ASSERT_NE(section->Fys(), nullptr);
    ASSERT_EQ(section->Fys()->Count(), 3);
    EXPECT_NEAR(section->Fys()->GetX(0), -5, 1e-9);
    EXPECT_NEAR(section->Fys()->GetY(0), 100.5, 1e-9);
    ASSERT_EQ(set->DxfToDia->Count(), 1);
    EXPECT_EQ(set->DxfToDia->Layer(0)->LayerName, "EG");
}

// The guide point picked and its desired place typed, as a user does: the
// saved section lies at the desired place (by hand: 480 - 490 - 10 = -20,
// 1010 - 1012 + 112 = 110, and so on), both reference pages read the same
// point, and a definition whose chainage the road already has writes
// nothing and says so.
TEST_F(DiatFromDxf, ATypedGuidePointPlacesTheSectionAndAChainageAlreadyThereWritesNothing)
{
    TD_DiatFromDxfForm& d = *Dialog;
    d.show();
    TDrawingLine* ground = NewLine({{480, 1010}, {490, 1012}, {520, 1009}});
    Select({ground});
    d.btnGetLines->click();
    Form->Grx()->CurrentData.Item = 1;
    d.PivotTabs->setCurrentIndex(d.PivotTabs->count() - 1);  // the guide point
    d.sbGetPoint1->click();
    Type(d.ledDesiredPointX, "-10");
    Type(d.ledDesiredPointY, "112");
    Type(d.ledDiaName, "S1");
    Type(d.ledDiaKmPos, "25");
    EXPECT_EQ(d.ledPointX->text().toStdString(), "490.000");
    EXPECT_EQ(d.ledPointY->text().toStdString(), "1012.000");
    d.PivotTabs->setCurrentIndex(d.PivotTabs->count() - 2);  // the axis and datum
    EXPECT_EQ(d.edDxfAxis->text().toStdString(), "490.000");
    EXPECT_EQ(d.edDxfHor->text().toStdString(), "1012.000");
    EXPECT_EQ(d.edDiaAxis->text().toStdString(), "-10.000");
    EXPECT_EQ(d.edDiaHor->text().toStdString(), "112.000");
    d.btnMakeDiat->click();
    ASSERT_TRUE(Boxes.empty()) << Boxes.front();
    d.CloneList(*GroundMapping());
    d.btnSave->click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Οι διατομές αποθηκεύτηκαν.");
    {
        TProject reread;
        ASSERT_TRUE(reread.LoadFromFile(TargetFile));
        auto* set = dynamic_cast<TSec*>(reread.SecByRoadSetId(SetId, false));
        ASSERT_NE(set, nullptr);
        const int32_t at = set->SecIndex.KmPosExist(25, 0.0005);
        ASSERT_GE(at, 0);
        const TCurve* fys = set->GetCSectionByIndex(at)->Fys();
        ASSERT_NE(fys, nullptr);
        ASSERT_EQ(fys->Count(), 3);
        const double want[3][2] = {{-20, 110}, {-10, 112}, {20, 109}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(fys->GetX(i), want[i][0], 1e-9) << i;
            EXPECT_NEAR(fys->GetY(i), want[i][1], 1e-9) << i;
        }
    }
    // Saved again, every definition finds its chainage taken: the file is
    // not written and the box says why.
    const std::string before = TargetBytes();
    Boxes.clear();
    d.btnSave->click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Δεν αποθηκεύτηκε καμία διατομή: σε κάθε Χ.Θ. του καταλόγου υπάρχει ήδη διατομή.");
    EXPECT_EQ(TargetBytes(), before);
    // One new beside one taken: the new one is written and the box counts both.
    Select({ground});
    d.btnGetLines->click();
    Type(d.ledDiaName, "S2");
    Type(d.ledDiaKmPos, "27");
    d.btnMakeDiat->click();
    Boxes.clear();
    d.btnSave->click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Διατομές που αποθηκεύτηκαν: 1. Παραλείφθηκαν, γιατί στη Χ.Θ. τους υπάρχει ήδη διατομή: 1.");
    TProject reread;
    ASSERT_TRUE(reread.LoadFromFile(TargetFile));
    auto* set = dynamic_cast<TSec*>(reread.SecByRoadSetId(SetId, false));
    ASSERT_NE(set, nullptr);
    EXPECT_GE(set->SecIndex.KmPosExist(27, 0.0005), 0);
}

// A chainage beyond either end of the target's road was saved as a
// section there and counted in "The cross sections were saved.": each is
// refused with its reason, not counted and not written, beside one inside
// the road that is; saved again with only those left, nothing is written.
TEST_F(DiatFromDxf, AChainageOutsideTheRoadIsRefusedWithItsReasonAndNotCounted)
{
    TD_DiatFromDxfForm& d = *Dialog;
    d.show();
    TDrawingLine* ground = NewLine({{480, 1010}, {490, 1012}, {520, 1009}});
    Form->Grx()->CurrentData.Item = 1;
    d.PivotTabs->setCurrentIndex(d.PivotTabs->count() - 1);  // the guide point
    Select({ground});
    d.sbGetPoint1->click();
    Type(d.ledDesiredPointX, "0");
    Type(d.ledDesiredPointY, "100");
    const struct {
        const char* Name;
        const char* KmPos;
    } rows[] = {{"S1", "30"}, {"S5", "99999"}, {"S6", "-5"}};
    for (const auto& row : rows) {
        Select({ground});
        d.btnGetLines->click();
        Type(d.ledDiaName, row.Name);
        Type(d.ledDiaKmPos, row.KmPos);
        d.btnMakeDiat->click();
    }
    ASSERT_TRUE(Boxes.empty()) << Boxes.front();
    d.CloneList(*GroundMapping());
    d.lbMessages->clear();
    d.btnSave->click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Διατομές που αποθηκεύτηκαν: 1. Παραλείφθηκαν, γιατί η Χ.Θ. τους είναι εκτός δρόμου: 2.");
    const auto listed = [&d] {
        std::vector<std::string> lines;
        for (int i = 0; i < d.lbMessages->count(); ++i)
            lines.push_back(d.lbMessages->item(i)->text().toStdString());
        return lines;
    };
    {
        const std::vector<std::string> lines = listed();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(lines[0].find("S5"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("99+999.00"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("εκτός δρόμου"), std::string::npos) << lines[0];
        EXPECT_NE(lines[1].find("S6"), std::string::npos) << lines[1];
        EXPECT_NE(lines[1].find("-(0+005.00)"), std::string::npos) << lines[1];
    }
    TProject reread;
    ASSERT_TRUE(reread.LoadFromFile(TargetFile));
    auto* set = dynamic_cast<TSec*>(reread.SecByRoadSetId(SetId, false));
    ASSERT_NE(set, nullptr);
    const auto* plan = dynamic_cast<const THoriz*>(reread.Horiz.get());
    const TRoad* road = plan ? plan->RoadByRoadSetID(SetId) : nullptr;
    ASSERT_NE(road, nullptr);
    ASSERT_LT(road->EndXth(), 99999 - set->SetStartKilometer());
    EXPECT_GE(set->SecIndex.KmPosExist(30, 0.0005), 0);
    EXPECT_LT(set->SecIndex.KmPosExist(99999, 0.0005), 0);
    EXPECT_LT(set->SecIndex.KmPosExist(-5, 0.0005), 0);
    // Again: the one inside is there now, the others still outside; no
    // section made, the file as it was, the box gives the first reason.
    const std::string before = TargetBytes();
    Boxes.clear();
    d.lbMessages->clear();
    d.btnSave->click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("99+999.00"), std::string::npos) << Boxes[0];
    EXPECT_EQ(listed().size(), 3u);
    EXPECT_EQ(TargetBytes(), before);
}

// Desired values typed before the pick are replaced by the two labels under
// the picked vertex, as the guide point's pick reads them: the edits then
// show what the section will be placed by (they kept the typed text while
// the definition held the labels' values).
TEST_F(DiatFromDxf, APickedGuidePointsLabelsShowInTheEditsTheyReplace)
{
    TD_DiatFromDxfForm& d = *Dialog;
    d.show();
    TDrawingLine* datum = NewLine({{1010, 490}, {1030, 490}});
    NewText(1010, 480, "0");
    NewText(1010, 484, "95.5");
    d.PivotTabs->setCurrentIndex(d.PivotTabs->count() - 1);
    for (auto [edit, text] : {std::pair{d.ledDesiredPointX, "-10"}, std::pair{d.ledDesiredPointY, "112"}}) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    EXPECT_DOUBLE_EQ(d.aDiatFromDxf->DesiredP1X, -10);
    Select({datum});
    Form->Grx()->CurrentData.Item = 0;
    d.sbGetPoint1->click();
    EXPECT_DOUBLE_EQ(d.aDiatFromDxf->DesiredP1X, 0);
    EXPECT_DOUBLE_EQ(d.aDiatFromDxf->DesiredP1Y, 95.5);
    EXPECT_EQ(d.ledDesiredPointX->text().toStdString(), "0.000");
    EXPECT_EQ(d.ledDesiredPointY->text().toStdString(), "95.500");
    EXPECT_EQ(d.edDiaAxis->text().toStdString(), "0.000");
}

TEST_F(DiatFromDxf, TheMappingDialogKeepsUnappliedChangesUntilTheUserLetsThemGo)
{
    TLayerToTaskForm f(Works, Form->Grx(), TDxfLayerList{}, nullptr);
    std::vector<std::string> applied;
    f.OnApply = [&applied](const TDxfLayerList& l) {
        for (int32_t i = 0; i < l.Count(); ++i)
            applied.push_back(l.Layer(i)->LayerName);
    };
    ASSERT_GT(f.ComboBox1->count(), 0);
    Select({NewLine({{0, 0}, {1, 1}})});
    f.btnGetLayerNameClick();
    EXPECT_EQ(f.ledLayerName->text().toStdString(), "EG");
    f.cbJoinable->setChecked(true);
    f.btnAddLayerClick();
    f.ledLayerName->setText("TOP");
    f.CurLayerName = "TOP";
    f.btnAddLayerClick();
    ASSERT_EQ(f.lvLayers->topLevelItemCount(), 2);
    EXPECT_EQ(f.lvLayers->topLevelItem(0)->text(2).toStdString(), "Ναι");
    f.show();
    vialtro::testing::Pump();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(f, "layer_to_task_form"));

    f.lvLayers->setCurrentItem(f.lvLayers->topLevelItem(1));
    f.btnDeleteLayerClick();
    EXPECT_EQ(f.DxfLayers->Count(), 1);
    // Closing with a change not applied asks; No keeps the dialog.
    Answer = mrNo;
    Boxes.clear();
    f.close();
    EXPECT_EQ(Boxes.size(), 1u);
    EXPECT_TRUE(f.isVisible());
    f.btnApplyClick();
    EXPECT_EQ(applied, std::vector<std::string>{"EG"});
    Boxes.clear();
    f.close();
    EXPECT_TRUE(Boxes.empty());
    EXPECT_FALSE(f.isVisible());
}

}  // namespace
