// The profile window over the sample project, as the main window makes it:
// its frame against a golden image, the display modes, zoom, the drawing
// break step, the scale ratio box, the PI drag with its undo in the
// profile's history, the status texts, the pop-up menu and the commands.
#include "road/intersection_steps.h"
#include "road/plan_junctions.h"
#include "road/horiz.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "document/project_models.h"
#include "profile/model/lse_poly_pi.h"
#include "profile/model/lse_texniko.h"
#include "profile/masshaul/bruckner_line.h"
#include "profile/masshaul/mass_haul_sections.h"
#include "profile/model/lse_mass_haul_items.h"
#include "profile/ui/lse_options_form.h"

#include "profile/ui/lse_form.h"
#include "profile/ui/lse_print_form.h"
#include "profile/ui/lse_print_view.h"
#include "profile/print/lektyp.h"
#include "profile/print/printing_page.h"
#include "profile/ui/lse_quick_settings_form.h"
#include "profile/ui/align_flags_form.h"
#include "profile/ui/lse_workspace.h"
#include "profile/ui/select_line_form.h"
#include "profile/ui/select_road_form.h"

#include "core/file_filters.h"
#include "core/text_file_lines.h"
#include "core/global_texts.h"
#include "core/message_box.h"
#include "core/program_globals.h"
#include "core/program_settings.h"
#include "core/tests/test_folders.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "properties/general_property.h"
#include "properties/object_inspector.h"
#include "properties/property_group.h"
#include "engine/qt/polyra_control.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/graphics_start.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"
#include "plan/grx_oriz.h"
#include "profile/grx_lse.h"
#include "profile/model/lse.h"
#include "profile/model/pi_flag.h"
#include "terrain/terrain_start.h"
#include "ui/docking/dock_common.h"
#include "ui/icons/image_manager.h"
#include "ui/tests/repaint_probe.h"
#include "ui/tests/widget_golden.h"
#include "core/translate.h"
#include "ui/workwindow/command_replay.h"
#include "ui/workwindow/common_status_bar.h"
#include "ui/workwindow/input_dialogs.h"
#include "ui/workwindow/menu_tools.h"
#include "ui/workwindow/workspaces.h"

#include <gtest/gtest.h>

#include <fstream>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QCheckBox>
#include <QCursor>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStyleFactory>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace vialtro;
using vialtro::testing::TempFolder;
namespace fs = std::filesystem;

namespace {

void Pump()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

fs::path SamplePath()
{
    return fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path().parent_path() / "samples" /
           "Sample.qzw";
}

bool Contains(const std::vector<int32_t>& ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// The messages the window shows, answered with the cancel button.
struct TMessages {
    std::vector<std::string> Texts;
    TMessageBoxHandler Saved;
    TMessages()
    {
        Saved = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Texts.push_back(r.Text);
            return mrOk;
        });
    }
    ~TMessages() { SetMessageBoxHandler(Saved); }
};

class LseFormSample : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setFont(QFont("DejaVu Sans", 9));
        Icons = new TempFolder;
        RegisterProgramIcons(Icons->Path);
        SetDockTickCount([] { return uint32_t(1000); });
        BuildGammaTable();
        LoadMarkerImages();
        CreateLineTypes();
        CurrentDPIScale = 1;
        RegisterGraphicsModels(ProjectModelRegistry());
        RegisterTerrainModels(ProjectModelRegistry());
        RegisterPlanDrawing(ProjectModelRegistry());
        RegisterPlanNetwork(ProjectModelRegistry());
        RegisterPlanView(ProjectModelRegistry());
        RegisterProfile(ProjectModelRegistry());
        SetGlobalTexts();
    }
    static void TearDownTestSuite()
    {
        ProjectModelRegistry() = TProjectModelRegistry{};
        FreeLineTypes();
        FreeMarkerImages();
        FreeProgramIcons();
        SetDockTickCount(nullptr);
        delete Icons;
    }
    void SetUp() override
    {
        InitializeDockCommon(96);
        StepKatarrakti = 0.5;
        Project = std::make_unique<TProject>();
        ASSERT_TRUE(Project->LoadFromFile(ProjectFile()));
        ASSERT_FALSE(Project->LseList.empty()) << "the sample holds a profile";
        Lse = dynamic_cast<TLse*>(Project->LseList[0].get());
        ASSERT_NE(Lse, nullptr);
        Form.reset(NewLseForm(*Project, Lse->RoadSetId(), nullptr, nullptr, nullptr));
        ASSERT_NE(Form, nullptr);
        Project->GrxInProject = Form->LseGrx();
        Form->PolyraControl->setFixedSize(1024, 600);
        Form->adjustSize();
        Form->show();
        Pump();
        Form->LseGrx()->InitData();
        Repaint();
    }
    void TearDown() override
    {
        Form.reset();
        Project.reset();
        FinalizeDockCommon();
    }
    void Repaint()
    {
        Form->PolyraControl->repaint();
        Pump();
    }
    // The project the window opens: the sample itself unless a test asks
    // for a copy of its own.
    virtual fs::path ProjectFile() { return SamplePath(); }
    TGrxLse& G() { return *Form->LseGrx(); }
    QPoint PixelOf(double x, double y)
    {
        double px, py;
        G().WorldToPixel(x, y, px, py);
        return QPoint(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
    }
    void Click(const QPoint& P, Qt::MouseButton Button = Qt::LeftButton, Qt::KeyboardModifiers Mods = {})
    {
        QTest::mouseMove(Form->PolyraControl, P);
        QTest::mousePress(Form->PolyraControl, Button, Mods, P);
        QTest::mouseRelease(Form->PolyraControl, Button, Mods, P);
        Pump();
    }
    void Move(const QPoint& P, Qt::MouseButtons Held = Qt::NoButton, Qt::KeyboardModifiers Mods = {})
    {
        QMouseEvent e(QEvent::MouseMove, P, Form->PolyraControl->mapToGlobal(P), Qt::NoButton, Held, Mods);
        Form->PolyraControlMouseMove(&e);
    }
    std::string Panel(int i) const { return Form->CurrentMsgArray()[i].s; }
    // A PI of the grade line with a curve, away from both ends.
    int InteriorPI() const
    {
        TPolyLine* grade = Lse->Tex();
        return grade && grade->PIList.Count() > 2 ? 1 : -1;
    }
    QAction* Action(const char* name) { return Form->findChild<QAction*>(name); }

    static inline TempFolder* Icons = nullptr;
    std::unique_ptr<TProject> Project;
    TLse* Lse = nullptr;
    std::unique_ptr<TLseForm> Form;
};

// The sample with the profile's own print job, as the program has it.
class LseFormSamplePrint : public LseFormSample {
protected:
    void SetUp() override
    {
        RegisterProfilePrintJob();
        LseFormSample::SetUp();
    }
    void TearDown() override
    {
        LseFormSample::TearDown();
        TLse::NewPrintJob = nullptr;
    }
};

TEST_F(LseFormSample, TheSampleProfileDrawsAsTheGoldenWindow)
{
    EXPECT_EQ(Lse->LseMode, 0);
    EXPECT_TRUE(Form->bt_MhkoState->isChecked());
    EXPECT_TRUE(Form->LseNormalModeTooBar->isVisible());
    EXPECT_FALSE(Form->sxBtnToolbar->isVisible());
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*Form, "lse_form_sample"));
}

TEST_F(LseFormSample, ABoxCulvertAndASkewedPipeDrawAsTheGoldenProfileWindow)
{
    // A box culvert square to the road and, 30 m on, a pipe under a 60
    // degree skew, about the ground of a station a third along.
    const auto& ground = Lse->Fys()->Points;
    ASSERT_GT(Lse->Sections.Count(), 6);
    ASSERT_EQ(ground.Count(), Lse->Sections.Count());
    const int i = static_cast<int>(ground.Count() / 3);
    const double x = Lse->Sections[i]->x, y = ground[i]->y - 3;
    const auto place = [&](double at, int type, double phi) {
        TLseTexniko* t = Lse->NewTexniko();
        t->fTexType = type;
        t->fWidth = 3;
        t->fHeight = 2.5;
        t->fDiameter = 1.2;
        t->fPhi = phi;
        t->fCenter = {at, y};
        t->ReCalcLimits();
        return t;
    };
    const TLseTexniko* box = place(x, 0, 0);
    const TLseTexniko* pipe = place(x + 30, 1, 60);
    EXPECT_EQ(box->Name(), "Τεχνικό 1");
    EXPECT_EQ(pipe->Name(), "Τεχνικό 2");
    EXPECT_DOUBLE_EQ(pipe->SkewHalfWidth(), 2 * 1.2 / 2);
    G().SetExtents(x - 25, x + 55, y - 10, y + 8);
    Repaint();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*Form, "lse_form_structures"));
}

TEST_F(LseFormSamplePrint, TheSamplesFirstPagePrintsAsItsGoldenAndTheWindowsViewBringsTheDrawing)
{
    TMessages messages;
    auto* job = dynamic_cast<TLEktyp*>(&Lse->Printing);
    ASSERT_NE(job, nullptr);
    // Pages print in the print layout, where the drawing breaks hold.
    Form->bt_PrintState->trigger();
    ASSERT_EQ(Lse->LseMode, 1);
    // Without a printer the sample's blank paper record lays out on A4.
    TPrinterAccess* const savedPrinter = TLEktyp::Printer;
    TLEktyp::Printer = nullptr;
    const bool laid = job->CreatePrintPages(false);
    TLEktyp::Printer = savedPrinter;
    ASSERT_TRUE(laid) << job->Message;
    ASSERT_GT(job->Count(), 0);
    EXPECT_EQ(job->PrnRec.W, 287000);
    EXPECT_EQ(job->PrnRec.H, 200000);
    TLsePrintView* view = Form->PrintView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Form->PrintView(), view);
    QImage bare;
    {
        TL_PrintForm form(Lse, job, nullptr, view);
        EXPECT_EQ(job->Grx, view);
        EXPECT_TRUE(vialtro::testing::ImageMatchesGolden(form.RenderBmp, "lse_sample_page1"));
        bare = form.RenderBmp;
    }
    // A line of the profile's own drawing across the first page prints on
    // it through the window's view, and not without a view.
    TDrawing* drawing = G().Drawing();
    ASSERT_NE(drawing, nullptr);
    const profileprint::TPrintingPage* page = job->PrintingPage(0);
    TDrawingLine* line = drawing->NewLayer("PrintedOnPage")->NewLine();
    line->AddPoint(-1, page->Xc(), -1e4, 0, false);
    line->AddPoint(-1, page->Xc(), 1e4, 0, false);
    line->ReCalcLimits();
    QImage withView, withoutView;
    {
        TL_PrintForm form(Lse, job, nullptr, view);
        withView = form.RenderBmp;
    }
    {
        TL_PrintForm form(Lse, job, nullptr, nullptr);
        withoutView = form.RenderBmp;
    }
    EXPECT_NE(withView, bare);
    EXPECT_NE(withView, withoutView);
    // The window that goes leaves the job no view of its own.
    Form.reset();
    EXPECT_EQ(job->Grx, nullptr);
    EXPECT_TRUE(messages.Texts.empty());
}

// The print layout over the sample: entering it lays the pages out on the
// fallback paper (no printer), whatever another test left as the printer,
// and shows page 1 framed in a fixed view.
class LseFormSamplePrintLayout : public LseFormSamplePrint {
protected:
    void SetUp() override
    {
        SavedPrinter = TLEktyp::Printer;
        TLEktyp::Printer = nullptr;
        LseFormSamplePrint::SetUp();
        if (::testing::Test::HasFatalFailure())
            return;
        Job = dynamic_cast<TLEktyp*>(&Lse->Printing);
        ASSERT_NE(Job, nullptr);
        Job->PlaisiaList.clear();
        Form->bt_PrintState->trigger();
        ASSERT_EQ(Lse->LseMode, 1);
        ASSERT_GT(Job->Count(), 1) << Job->Message;
        Page = Job->PrintingPage(0);
        // Page 1 and a part of page 2 in sight, over the band rows' place.
        TGrxLse& g = G();
        g.ViewVars.CarpetVisible = false;
        g.ViewScaleX = 700 / (Page->WX2() - Page->WX1());
        g.ViewScaleY = 340 / (Page->WY2() - Page->WY1());
        g.ViewX = Page->Xc() + 0.15 * (Page->WX2() - Page->WX1());
        g.ViewY = Page->Yc();
        g.ChangeWorld();
        Repaint();
    }
    void TearDown() override
    {
        LseFormSamplePrint::TearDown();
        TLEktyp::Printer = SavedPrinter;
    }
    // A copy of the sample of this test alone.
    fs::path ProjectFile() override
    {
        const fs::path copy = Copy.Path / "Sample.qzw";
        fs::copy_file(SamplePath(), copy, fs::copy_options::overwrite_existing);
        return copy;
    }
    TempFolder Copy;
    // A point inside the names column of page 1, clear of the lines.
    QPoint InsidePage()
    {
        return PixelOf(Page->WX1() + 0.03 * (Page->WX2() - Page->WX1()),
                       Page->WY2() - 0.05 * (Page->WY2() - Page->WY1()));
    }
    TPrinterAccess* SavedPrinter = nullptr;
    TLEktyp* Job = nullptr;
    profileprint::TPrintingPage* Page = nullptr;
};

TEST_F(LseFormSamplePrint, APrintLayoutThatCannotBeLaidOutOnEnteringSaysWhy)
{
    auto* job = dynamic_cast<TLEktyp*>(&Lse->Printing);
    ASSERT_NE(job, nullptr);
    job->PlaisiaList.clear();
    job->PrintScaleX = 0;
    TMessages messages;
    Form->bt_PrintState->trigger();
    EXPECT_EQ(Lse->LseMode, 1);
    EXPECT_EQ(job->Count(), 0);
    ASSERT_FALSE(job->Message.empty());
    EXPECT_NE(std::find(messages.Texts.begin(), messages.Texts.end(), job->Message), messages.Texts.end());
}

TEST_F(LseFormSamplePrintLayout, PagesShowAsFramesWithTheirLabelsAndLineUpOnEntry)
{
    // Every page's frame stands as far above its datum as the first page's
    // does after the entry lined them up; the sample's lines climb 60 m, so
    // pages whose stretch does not fit above the job's datum took their own,
    // and lining up kept them over their lines.
    int32_t own = 0;
    for (int32_t i = 1; i < Job->Count(); ++i) {
        const profileprint::TPrintingPage* p = Job->PrintingPage(i);
        EXPECT_NEAR(p->Yc() - p->AxisH, Page->Yc() - Page->AxisH, 1e-9) << "page " << i + 1;
        own += p->AxisH != Job->HRef;
    }
    EXPECT_GT(own, 0);
    // Leaving and entering again keeps the pages the layout made.
    const double movedY = Page->Yc() + 3;
    Page->SetYc(movedY);
    Form->bt_MhkoState->trigger();
    Form->bt_PrintState->trigger();
    ASSERT_EQ(Lse->LseMode, 1);
    EXPECT_EQ(Page, Job->PrintingPage(0));
    EXPECT_EQ(Page->Yc(), movedY);
    Page->SetYc(movedY - 3);
    G().ChangeWorld();
    Repaint();
    // The view alone: the tool bars keep the hover and focus marks other
    // tests leave.
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*Form->PolyraControl, "lse_form_print_layout"));
}

TEST_F(LseFormSamplePrintLayout, APageIsPickedMovedOnlyUpOrDownDeletedAndBroughtBackByUndo)
{
    TGrxLse& g = G();
    TFloatData data;
    double x, y;
    const QPoint inside = InsidePage();
    g.PixelToWorld(inside.x(), inside.y(), x, y);
    EXPECT_EQ(g.FindItemNear(x, y, g.MouseClickNearX, data), Page);
    // Outside every page nothing of the layout is found.
    EXPECT_NE(g.FindItemNear(Page->WX1() - 1, Page->WY2() + 1, g.MouseClickNearX, data), Page);

    Click(inside);
    ASSERT_EQ(g.CurrentItem(), Page);
    EXPECT_TRUE(Page->GetSelected());
    const double x0 = Page->Xc(), y0 = Page->Yc();
    // The second click grabs the page; it follows the pointer 60 px up and
    // 40 px right, and lands where it was let go, at its own station.
    Click(inside);
    ASSERT_TRUE(g.PreviewMode);
    const QPoint to = inside + QPoint(40, -60);
    Move(to);
    Repaint();
    Click(to);
    EXPECT_FALSE(g.PreviewMode);
    EXPECT_EQ(Page->Xc(), x0);
    EXPECT_NEAR(Page->Yc() - y0, 60 / g.ViewScaleY, 1e-6);
    TUndo* undo = Lse->LseUndo.get();
    ASSERT_NE(undo, nullptr);
    undo->UndoAction();
    EXPECT_EQ(Page->Xc(), x0);
    EXPECT_EQ(Page->Yc(), y0);

    // Deleted with the Delete command, the page leaves the job; undo puts
    // it back.
    const int32_t n = Job->Count();
    g.ClearSelected();
    Click(inside);
    ASSERT_EQ(g.CurrentItem(), Page);
    Form->DeleteSelectedItems();
    EXPECT_EQ(Job->Count(), n - 1);
    for (int32_t i = 0; i < Job->Count(); ++i)
        EXPECT_NE(Job->PrintingPage(i), Page);
    Repaint();
    undo->UndoAction();
    ASSERT_EQ(Job->Count(), n);
    bool back = false;
    for (int32_t i = 0; i < Job->Count(); ++i)
        back = back || (Job->PrintingPage(i)->Xc() == x0 && Job->PrintingPage(i)->Yc() == y0);
    EXPECT_TRUE(back);
}

TEST_F(LseFormSamplePrintLayout, TheInspectorEditsThePageCentre)
{
    TObjectInspector oi;
    oi.DisplayMode = dmShowAll;
    oi.NewMerge();
    oi.NewBlock("Page");
    oi.PushOwnerObject(Page);
    Page->RegisterProperties(oi);
    oi.PopOwnerObject();
    oi.EndBlock();
    oi.EndMerge();
    const auto sub = [](TPropertyGroup* g, const std::string& name) -> TObjectProperty* {
        const int i = g ? g->FindProperty(name) : -1;
        return i < 0 ? nullptr : g->Properties[static_cast<size_t>(i)];
    };
    auto* page = dynamic_cast<TPropertyGroup*>(sub(oi.CurrentMix.get(), TranslateText("Γενικά#Standard#")));
    auto* place = dynamic_cast<TPropertyGroup*>(sub(page, TranslateText("Θέση")));
    ASSERT_NE(place, nullptr);
    auto* cx = dynamic_cast<TGeneralProperty*>(sub(place, TranslateText("Κέντρο X")));
    auto* cy = dynamic_cast<TGeneralProperty*>(sub(place, TranslateText("Κέντρο Y")));
    ASSERT_NE(cx, nullptr);
    ASSERT_NE(cy, nullptr);
    ASSERT_TRUE(cx->SetValue(-1, "512.5"));
    ASSERT_TRUE(cy->SetValue(-1, "88.25"));
    EXPECT_EQ(Page->Xc(), 512.5);
    EXPECT_EQ(Page->Yc(), 88.25);
    // The frame follows its new centre.
    EXPECT_NEAR(Page->WX1() + Page->WX2(), 2 * 512.5, 1e-9);
}

TEST_F(LseFormSample, CaptionNamesTheRoadSetAndAMissingRoadSetLeavesTheBareCaption)
{
    TRoadSet* set = Project->Manager->RoadSetById(Lse->RoadSetId());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(Form->windowTitle().toStdString(), "Μηκοτομή (" + set->Name + ")");
    // The workspace factory makes the same window for the road set.
    TWorkspaceArgs args;
    args.Project = Project.get();
    args.RoadSetId = Lse->RoadSetId();
    ASSERT_TRUE(WorkspaceFactories().count(WorkspaceProfile) == 0 || WorkspaceFactories()[WorkspaceProfile]);
    RegisterLseWorkspace();
    std::unique_ptr<TCommonForm> made(WorkspaceFactories()[WorkspaceProfile](args));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsProfileWindow());
    WorkspaceFactories().erase(WorkspaceProfile);
    // No profile for an unknown road set.
    EXPECT_EQ(NewLseForm(*Project, 987654, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(LseFormSample, ZoomCommandsChangeOnlyTheHorizontalScaleAndThreeOfEachRestoreIt)
{
    const double sx = G().ViewScaleX, sy = G().ViewScaleY;
    Form->ZoomInClick();
    EXPECT_DOUBLE_EQ(G().ViewScaleX, sx * 1.2);
    Form->ZoomInClick();
    Form->ZoomInClick();
    Form->ZoomOutClick();
    Form->ZoomOutClick();
    Form->ZoomOutClick();
    EXPECT_NEAR(G().ViewScaleX, sx, sx * 1e-12);
    EXPECT_EQ(G().ViewScaleY, sy);
}

TEST_F(LseFormSample, WheelZoomsByTheFixedFactorsAboutThePointer)
{
    const QPoint p(300, 200);
    double wx0, wy0;
    G().PixelToWorld(p.x(), p.y(), wx0, wy0);
    const double sx = G().ViewScaleX;
    QWheelEvent down(p, Form->PolyraControl->mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    Form->PolyraControlMouseWheelDown(&down);
    EXPECT_NEAR(G().ViewScaleX, sx * 0.7142857142857143, sx * 1e-9);
    double wx1, wy1;
    G().PixelToWorld(p.x(), p.y(), wx1, wy1);
    EXPECT_NEAR(wx1, wx0, 1e-6);
    EXPECT_NEAR(wy1, wy0, 1e-6);
    QWheelEvent up(p, Form->PolyraControl->mapToGlobal(p), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    Form->PolyraControlMouseWheelUp(&up);
    EXPECT_NEAR(G().ViewScaleX, sx, sx * 1e-9);
    EXPECT_EQ(Form->MouseStat, 2);
}

// The wheel zooms about the pointer; with Shift about the centre of the
// view, whatever the pointer's place.
TEST_F(LseFormSample, ShiftWheelZoomsAboutTheCentreNotThePointer)
{
    const QPoint p(300, 200);  // well away from the centre of the 1024 x 600 control
    const double vx = G().ViewX, vy = G().ViewY, sx = G().ViewScaleX, sy = G().ViewScaleY;
    struct TCase {
        Qt::KeyboardModifiers Mods;
        bool Down;
    };
    for (const TCase& c : {TCase{Qt::ShiftModifier, true}, TCase{Qt::ShiftModifier, false}, TCase{{}, true},
                           TCase{{}, false}}) {
        const bool shift = c.Mods & Qt::ShiftModifier;
        SCOPED_TRACE(std::string(shift ? "Shift " : "") + (c.Down ? "down" : "up"));
        G().ViewX = vx, G().ViewY = vy, G().ViewScaleX = sx, G().ViewScaleY = sy;
        double px0, py0;
        G().PixelToWorld(p.x(), p.y(), px0, py0);
        QWheelEvent e(p, Form->PolyraControl->mapToGlobal(p), QPoint(), QPoint(0, c.Down ? -120 : 120), Qt::NoButton,
                      c.Mods, Qt::NoScrollPhase, false);
        if (c.Down)
            Form->PolyraControlMouseWheelDown(&e);
        else
            Form->PolyraControlMouseWheelUp(&e);
        EXPECT_NEAR(G().ViewScaleX, sx * (c.Down ? 0.7142857142857143 : 1.4), sx * 1e-9);
        double px1, py1;
        G().PixelToWorld(p.x(), p.y(), px1, py1);
        if (shift) {
            // The world at the centre stays; the pointer's world point moves.
            EXPECT_DOUBLE_EQ(G().ViewX, vx);
            EXPECT_DOUBLE_EQ(G().ViewY, vy);
            EXPECT_GT(std::abs(px1 - px0), 1.0 / G().ViewScaleX);
            EXPECT_GT(std::abs(py1 - py0), 1.0 / G().ViewScaleY);
        } else {
            EXPECT_NEAR(px1, px0, 1e-6);
            EXPECT_NEAR(py1, py0, 1e-6);
            EXPECT_NE(G().ViewX, vx);
        }
    }
}

TEST_F(LseFormSample, DrawingBreakStepOfZeroBecomesHalfAMetreAndAShiftIsAWholeStep)
{
    StepKatarrakti = 0;
    // 30 pixels are less than one step: exactly one step.
    G().ViewScaleY = 100;
    EXPECT_DOUBLE_EQ(Form->DrawingBreakShift(30), 0.5);
    EXPECT_EQ(StepKatarrakti, 0.5) << "the replacement is written back";
    // 60 pixels at 10 px/m are 6 m: twelve steps.
    G().ViewScaleY = 10;
    EXPECT_DOUBLE_EQ(Form->DrawingBreakShift(60), 6.0);
    StepKatarrakti = 0.7;
    EXPECT_NEAR(Form->DrawingBreakShift(30), 2.8, 1e-12);  // trunc(3 / 0.7) = 4 steps
    // Page Up shifts the drawing of the unfrozen stations by that amount.
    StepKatarrakti = 0.5;
    const double before = Lse->Sections.Last()->dy;
    QTest::keyClick(Form->PolyraControl, Qt::Key_PageUp);
    EXPECT_NEAR(Lse->Sections.Last()->dy - before, 3.0, 1e-9);
    QTest::keyClick(Form->PolyraControl, Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_NEAR(Lse->Sections.Last()->dy - before, -3.0, 1e-9);
}

TEST_F(LseFormSample, ScaleRatioRefusesWhatIsNotAPositiveNumberAndCancelKeepsTheRatio)
{
    TMessages messages;
    const double sx = G().ViewScaleX, sy = G().ViewScaleY;
    std::string asked;
    std::string answer;
    Form->InputQuery = [&](const std::string& caption, const std::string& prompt, const std::string& def) {
        EXPECT_EQ(caption, "Δώστε νέο λόγο");
        EXPECT_EQ(prompt, "Δώστε το λόγο κλίμακας X / Y :");
        asked = def;
        return answer.empty() ? def : answer;
    };
    for (const char* bad : {"abc", "0", "-2", "1,5x"}) {
        answer = bad;
        Form->ZoomRatioClick();
        EXPECT_EQ(G().ViewScaleX, sx) << bad;
        ASSERT_FALSE(messages.Texts.empty());
        EXPECT_EQ(messages.Texts.back(), "Δεν δώσατε πραγματικό αριθμό.") << bad;
    }
    answer = "2.5";
    Form->ZoomRatioClick();
    EXPECT_DOUBLE_EQ(G().ViewScaleX, sy / 2.5);
    // Cancel returns the default: the present ratio as rounded.
    answer.clear();
    Form->ZoomRatioClick();
    EXPECT_EQ(asked, "2.500");
    EXPECT_DOUBLE_EQ(G().ViewScaleX, sy / 2.5);
    EXPECT_EQ(G().ViewScaleY, sy);
}

TEST_F(LseFormSample, PrintLayoutAndBackRestoresTheProfileViewAndTheModeTable)
{
    const double vx = G().ViewX, sx = G().ViewScaleX;
    Form->bt_PrintState->trigger();
    EXPECT_EQ(Lse->LseMode, 1);
    EXPECT_TRUE(Form->LsePrintModeToolBar->isVisible());
    EXPECT_FALSE(Action("bt_lseNewMhkoLine")->isEnabled());
    EXPECT_FALSE(Action("mi_InsertMandatoryPoint")->isEnabled());
    EXPECT_TRUE(Action("mi_LseUnLockAll")->isEnabled());
    G().ViewScaleX *= 3;
    Form->bt_DrawingState->trigger();
    EXPECT_EQ(Lse->LseMode, 4);
    EXPECT_TRUE(Form->sxBtnToolbar->isVisible());
    EXPECT_EQ(Action("mi_lsePrintPreview")->text().toStdString(), "Εκτύπωση Μηκοτομής");
    Form->bt_MhkoState->trigger();
    EXPECT_EQ(Lse->LseMode, 0);
    EXPECT_EQ(G().ViewX, vx);
    EXPECT_EQ(G().ViewScaleX, sx);
    EXPECT_TRUE(Action("bt_lseNewMhkoLine")->isEnabled());
    // The mass-haul modes are refused here: the profile-mode button is
    // pressed again.
    Form->bt_Bruckner->trigger();
    EXPECT_EQ(Lse->LseMode, 0);
    EXPECT_TRUE(Form->bt_MhkoState->isChecked());
}

TEST_F(LseFormSample, PrintLayoutWithoutStationsIsRefusedWithTheWarning)
{
    TMessages messages;
    TProject project;
    TRoadSet* set = project.Manager->AddRoadSet(-1);
    set->LseExists = true;
    auto model = ProjectModelRegistry().Profile(project);
    model->SetRoadSetId(set->Id);
    auto* lse = dynamic_cast<TLse*>(model.get());
    project.LseList.push_back(std::move(model));
    std::unique_ptr<TLseForm> form(NewLseForm(project, set->Id, nullptr, nullptr, nullptr));
    ASSERT_NE(form, nullptr);
    form->bt_PrintState->trigger();
    EXPECT_EQ(lse->LseMode, 0);
    EXPECT_TRUE(form->bt_MhkoState->isChecked());
    ASSERT_FALSE(messages.Texts.empty());
    EXPECT_EQ(messages.Texts.back(), "Δεν υπάρχει φυσικό έδαφος.");
}

TEST_F(LseFormSample, PIMovedByThreeClicksIsOneBlockOfTheProfileHistoryAndUndoRestoresIt)
{
    TPolyLine* grade = Lse->Tex();
    const int i = InteriorPI();
    ASSERT_GE(i, 1);
    TLsePolyPI& pi = *grade->PIList[i];
    const double x0 = pi.x, y0 = pi.y;
    const int projectBlocks = Project->OrizUndo ? Project->OrizUndo->ActPos() : 0;
    const size_t lseBlocks = Lse->LseUndo->UndoCaptions().size();
    const QPoint at = PixelOf(x0, y0);
    // First click: selected and picked.
    Click(at);
    ASSERT_EQ(G().SelectedCount(), 1);
    EXPECT_EQ(G().CurrentItem(), grade);
    EXPECT_EQ(G().CurrentData.Item, i);
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_EQ(Panel(3).rfind("(K" + std::to_string(i) + ")  Χ.Θ.=", 0), 0u) << Panel(3);
    EXPECT_NE(Panel(3).find("  R="), std::string::npos);
    // Second click on the same PI: the edit starts with its caption.
    Click(at);
    EXPECT_EQ(Form->MouseFunc(), 400);
    ASSERT_EQ(Lse->LseUndo->UndoCaptions().size(), lseBlocks + 1);
    EXPECT_EQ(Lse->LseUndo->UndoCaptions().front(), "Μετακίνηση σημείου πολυγωνικής");
    // The pointer moves: panel 0 shows the position and both slopes.
    const QPoint to = at + QPoint(4, -25);
    Move(to);
    const std::string moving = Panel(0);
    EXPECT_EQ(moving.rfind("Χ.Θ.=", 0), 0u) << moving;
    EXPECT_EQ(std::count(moving.begin(), moving.end(), '%'), 2) << moving;
    // Third click: placed.
    Click(to);
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_GT(pi.y, y0 + 0.01);
    EXPECT_EQ(Project->OrizUndo ? Project->OrizUndo->ActPos() : 0, projectBlocks) << "not the project's history";
    // One undo restores the PI.
    ASSERT_TRUE(Lse->LseUndo->UndoAction());
    TLsePolyPI& back = *Lse->Tex()->PIList[i];
    EXPECT_DOUBLE_EQ(back.x, x0);
    EXPECT_DOUBLE_EQ(back.y, y0);
}

// The number of pixels two frames of one size differ in.
int64_t PixelsApart(const QImage& A, const QImage& B)
{
    if (A.size() != B.size())
        return -1;
    int64_t n = 0;
    for (int y = 0; y < A.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(A.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(B.constScanLine(y));
        for (int x = 0; x < A.width(); ++x)
            n += a[x] != b[x];
    }
    return n;
}

// A grade line's PI, and a curve end of it, dragged over a few steps: each
// step paints again only a small part of the window, never the world, and
// what the window shows after it is, pixel for pixel, the same frame drawn
// whole (the world and the preview over it).
TEST_F(LseFormSample, ADraggedPIRepaintsOnlyWhereThePreviewChangedAndShowsTheWholeFrame)
{
    TPolyLine* grade = Lse->Tex();
    const int i = InteriorPI();
    ASSERT_GE(i, 1);
    QWidget* control = Form->PolyraControl;
    const auto shown = [&] { return vialtro::testing::ShownImage(*control); };
    const auto whole = [&] {
        G().ChangeWorld();
        return control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto move = [&](QPoint at) {
        QMouseEvent e(QEvent::MouseMove, at, control->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(control, &e);
    };
    const TLsePolyPI& pi = *grade->PIList[i];
    struct TCase {
        const char* Name;
        QPoint At;
        int SelMode;
    };
    // The curve end's handle stands above the curve's first end.
    const QPoint handle = PixelOf(pi._ArcE1X, pi._ArcE1Y) + QPoint(0, -12);
    for (const TCase& c : {TCase{"the PI", PixelOf(pi.x, pi.y), -10}, TCase{"the curve end", handle, 10}}) {
        SCOPED_TRACE(c.Name);
        Click(c.At);
        Click(c.At);
        ASSERT_EQ(Form->MouseFunc(), 400);
        ASSERT_EQ(G().CurrentData.SelMode, c.SelMode);
        ASSERT_EQ(G().DraggedPreview(), grade);
        move(c.At + QPoint(2, 1));
        Pump();
        const std::vector<QPoint> steps{{6, 3}, {-4, 7}, {5, -6}, {14, -20}, {-9, 12}};
        std::vector<QImage> frames;
        vialtro::testing::TPaintRects paints;
        control->installEventFilter(&paints);
        const int64_t worlds = G().WorldDrawCount;
        for (const QPoint d : steps) {
            paints.Rects.clear();
            move(c.At + d);
            Pump();
            ASSERT_FALSE(paints.Rects.empty()) << "the move was not painted at " << d.x() << ", " << d.y();
            for (const QRect& r : paints.Rects)
                EXPECT_LT(r.width() * r.height(), control->width() * control->height() / 2)
                    << "a move repainted most of the window at " << d.x() << ", " << d.y();
            frames.push_back(shown());
        }
        control->removeEventFilter(&paints);
        EXPECT_EQ(G().WorldDrawCount, worlds) << "a drag step drew the world";
        // The same steps again, each frame drawn whole.
        for (size_t k = 0; k < steps.size(); ++k) {
            move(c.At + steps[k]);
            const QImage fresh = whole();
            ASSERT_FALSE(frames[k].isNull());
            EXPECT_EQ(PixelsApart(frames[k], fresh), 0) << "at " << steps[k].x() << ", " << steps[k].y();
            if (k > 0) {
                EXPECT_GT(PixelsApart(fresh, frames[k - 1]), 0) << "the preview did not follow the pointer";
            }
        }
        // Let go with the right button: the grade line is as it was.
        const double x0 = pi.x, y0 = pi.y, r0 = pi.Radius();
        QTest::mouseClick(control, Qt::RightButton, {}, c.At);
        Pump();
        EXPECT_NE(Form->MouseFunc(), 400);
        EXPECT_EQ(pi.x, x0);
        EXPECT_EQ(pi.y, y0);
        EXPECT_EQ(pi.Radius(), r0);
        QTest::keyClick(control, Qt::Key_Escape);
        Pump();
        EXPECT_EQ(PixelsApart(shown(), whole()), 0) << "after letting go";
    }
}

// While a PI moves, the pointer snaps (here to the nearest station, 3 px
// away); held down, Ctrl turns snapping off for the move and the placing
// click, and the PI goes where the pointer is.
TEST_F(LseFormSample, CtrlHeldWhileMovingAPIPlacesItWithoutSnapping)
{
    TPolyLine* grade = Lse->Tex();
    const int i = InteriorPI();
    ASSERT_GE(i, 1);
    G().ViewVars.SnapToSec = true;
    const TLsePolyPI& pi = *grade->PIList[i];
    const double x0 = pi.x, y0 = pi.y;
    // The station nearest the PI, strictly between its neighbours.
    int k = -1;
    for (int64_t s = 0; s < Lse->Sections.Count(); ++s) {
        const double x = Lse->Sections[s]->x;
        if (x > grade->PIList[i - 1]->x && x < grade->PIList[i + 1]->x &&
            (k < 0 || std::abs(x - x0) < std::abs(Lse->Sections[k]->x - x0)))
            k = static_cast<int>(s);
    }
    ASSERT_GE(k, 0);
    const double station = Lse->Sections[k]->x;
    // Close enough that the next station is far beyond the snapping reach.
    G().ViewX = station;
    G().ViewY = y0;
    G().ViewScaleX = 4;
    G().ChangeWorld();
    Repaint();
    const QPoint to = PixelOf(station, y0) + QPoint(3, -25);
    double rawX, rawY;
    G().PixelToWorld(to.x(), to.y(), rawX, rawY);
    ASSERT_GT(std::abs(rawX - station), 1e-6);
    for (const Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers{}, Qt::KeyboardModifiers{Qt::ControlModifier}}) {
        const bool ctrl = mods & Qt::ControlModifier;
        SCOPED_TRACE(ctrl ? "Ctrl" : "no modifier");
        G().ClearSelected();
        Form->SelectionChanged();
        const QPoint at = PixelOf(x0, y0);
        Click(at);
        Click(at);
        ASSERT_EQ(Form->MouseFunc(), 400);
        Move(to, Qt::NoButton, mods);
        EXPECT_EQ(G().SnapEnabled, !ctrl);
        QTest::mousePress(Form->PolyraControl, Qt::LeftButton, mods, to);
        QTest::mouseRelease(Form->PolyraControl, Qt::LeftButton, mods, to);
        Pump();
        ASSERT_EQ(Form->MouseFunc(), 0);
        const TLsePolyPI& placed = *Lse->Tex()->PIList[i];
        EXPECT_NEAR(placed.x, ctrl ? rawX : station, 1e-9);
        EXPECT_NEAR(placed.y, rawY, 1e-9);
        ASSERT_TRUE(Lse->LseUndo->UndoAction());
        EXPECT_DOUBLE_EQ(Lse->Tex()->PIList[i]->x, x0);
        Move(PixelOf(x0, y0));
    }
}

// Panel 3 describes the one selected item's picked point; a second item
// selected (Ctrl+click), in either order, empties it.
TEST_F(LseFormSample, TwoItemsSelectedLeaveStatusPanelThreeEmpty)
{
    TPolyLine* grade = Lse->Tex();
    TMhkoLine* ground = Lse->Fys();
    ASSERT_NE(ground, nullptr);
    const int i = InteriorPI();
    ASSERT_GE(i, 1);
    const QPoint piAt = PixelOf(grade->PIList[i]->x, grade->PIList[i]->y);
    const QPoint groundAt = PixelOf(Lse->Sections[2]->x, ground->Points[2]->y);
    for (const auto& [first, second] : {std::pair{piAt, groundAt}, std::pair{groundAt, piAt}}) {
        SCOPED_TRACE(first == piAt ? "PI first" : "ground point first");
        G().ClearSelected();
        Form->SelectionChanged();
        Click(first);
        ASSERT_EQ(G().SelectedCount(), 1);
        EXPECT_FALSE(Panel(3).empty());
        Click(second, Qt::LeftButton, Qt::ControlModifier);
        ASSERT_EQ(G().SelectedCount(), 2);
        EXPECT_EQ(Panel(3), "");
    }
}

TEST_F(LseFormSample, GroundPointClickStartsTheGroundEditAndCtrlClickDeselects)
{
    TMhkoLine* ground = Lse->Fys();
    ASSERT_NE(ground, nullptr);
    ASSERT_GE(ground->Points.Count(), 3);
    const int k = 2;
    const QPoint at = PixelOf(Lse->Sections[k]->x, ground->Points[k]->y);
    Click(at);
    ASSERT_EQ(G().CurrentItem(), ground);
    EXPECT_EQ(Panel(3).rfind("(" + Lse->Sections[k]->Name + ")  Χ.Θ.=", 0), 0u) << Panel(3);
    Click(at);
    EXPECT_EQ(Form->MouseFunc(), 400);
    EXPECT_EQ(Lse->LseUndo->UndoCaptions().front(), "Μετακίνηση σημείου μηκοτομής");
    // The right button ends the edit.
    Click(at, Qt::RightButton);
    EXPECT_EQ(Form->MouseFunc(), 0);
    Click(at, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(G().SelectedCount(), 0);
}

TEST_F(LseFormSample, DeletingAGroundPointTakesItsStationFromEveryLineAndOneUndoPutsThemBack)
{
    TMhkoLine* ground = Lse->Fys();
    ASSERT_NE(ground, nullptr);
    ASSERT_GE(Lse->MLines.Count(), 2);
    const int k = 2;
    const int64_t stations = Lse->Sections.Count();
    const std::string name = Lse->Sections[k]->Name;
    std::vector<std::vector<double>> before;
    for (const auto& line : Lse->MLines) {
        std::vector<double>& ys = before.emplace_back();
        for (const auto& p : line->Points)
            ys.push_back(p->y);
    }
    Click(PixelOf(Lse->Sections[k]->x, ground->Points[k]->y));
    ASSERT_EQ(G().CurrentItem(), ground);
    ASSERT_EQ(G().CurrentData.Item, k);
    Form->PopupClicked(nullptr, 410, 0, 0);
    ASSERT_EQ(Lse->Sections.Count(), stations - 1);
    for (const auto& line : Lse->MLines)
        EXPECT_EQ(line->Points.Count(), stations - 1);
    EXPECT_EQ(Lse->LseUndo->UndoCaptions().front(), "Διαγραφή σημείου μηκοτομής");
    ASSERT_TRUE(Lse->LseUndo->UndoAction());
    ASSERT_EQ(Lse->Sections.Count(), stations);
    EXPECT_EQ(Lse->Sections[k]->Name, name);
    for (int64_t g = 0; g < Lse->MLines.Count(); ++g) {
        ASSERT_EQ(Lse->MLines[g]->Points.Count(), stations) << g;
        for (int64_t i = 0; i < stations; ++i)
            EXPECT_EQ(Lse->MLines[g]->Points[i]->y, before[static_cast<size_t>(g)][static_cast<size_t>(i)]) << g;
    }
    // Redo takes the station out again.
    ASSERT_TRUE(Lse->LseUndo->RedoAction());
    EXPECT_EQ(Lse->Sections.Count(), stations - 1);
    EXPECT_EQ(Lse->MLines[1]->Points.Count(), stations - 1);
}

TEST_F(LseFormSample, RightPressPansOnlyAfterMovingMoreThanSixPixels)
{
    const QPoint p(500, 100);
    const double vx = G().ViewX;
    QTest::mousePress(Form->PolyraControl, Qt::RightButton, {}, p);
    QMouseEvent move6(QEvent::MouseMove, p + QPoint(6, 0), Form->PolyraControl->mapToGlobal(p + QPoint(6, 0)),
                      Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    Form->PolyraControlMouseMove(&move6);
    EXPECT_EQ(Form->MouseStat, 4);
    EXPECT_EQ(G().ViewX, vx);
    QMouseEvent move7(QEvent::MouseMove, p + QPoint(7, 0), Form->PolyraControl->mapToGlobal(p + QPoint(7, 0)),
                      Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    Form->PolyraControlMouseMove(&move7);
    EXPECT_EQ(Form->MouseStat, 1);
    QMouseEvent move20(QEvent::MouseMove, p + QPoint(20, 0), Form->PolyraControl->mapToGlobal(p + QPoint(20, 0)),
                       Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    Form->PolyraControlMouseMove(&move20);
    EXPECT_NEAR(G().ViewX, vx - 13 / G().ViewScaleX, 1e-6);
    QTest::mouseRelease(Form->PolyraControl, Qt::RightButton, {}, p + QPoint(20, 0));
    EXPECT_EQ(Form->MouseStat, 0);
}

TEST_F(LseFormSample, PointerTextShowsChainageHeightAndHeightDifference)
{
    TMhkoLine* ground = Lse->Fys();
    ASSERT_NE(ground, nullptr);
    const double x = (Lse->Sections[0]->x + Lse->Sections[1]->x) / 2;
    const QPoint p = PixelOf(x, ground->Points[0]->y + 50);
    Move(p);
    const std::string text = Panel(0);
    EXPECT_EQ(text.rfind("Χ.Θ.=", 0), 0u) << text;
    EXPECT_NE(text.find("  H="), std::string::npos) << text;
    EXPECT_NE(text.find("  Δh="), std::string::npos) << text;
    // The chainage adds the road set's start chainage.
    double wx, wy;
    G().PixelToWorld(p.x(), p.y(), wx, wy);
    EXPECT_EQ(text.substr(0, text.find("  ")), "Χ.Θ.=" + Form->ChainageText(wx));
}

TEST_F(LseFormSample, PopupOffersZoomWindowOnlyOverEmptySpaceAndTheGradeLineEntries)
{
    Form->ShowPopupMenu = false;
    // Far above everything: nothing near, nothing selected.
    Form->BuildPopupMenu(G().ViewX, G().ViewY + 1e6);
    EXPECT_EQ(Form->PopupIds(), std::vector<int32_t>{100});
    // The grade line picked at an interior PI.
    TPolyLine* grade = Lse->Tex();
    const int i = InteriorPI();
    Click(PixelOf(grade->PIList[i]->x, grade->PIList[i]->y));
    ASSERT_EQ(G().CurrentItem(), grade);
    Form->BuildPopupMenu(grade->PIList[i]->x, grade->PIList[i]->y);
    std::vector<int32_t> ids = Form->PopupIds();
    for (int32_t id : {100, 200, 250, 320, 330, 415, 430, 435, 681, 400, 420})
        EXPECT_TRUE(Contains(ids, id)) << id;
    const int64_t n = grade->PIList.Count();
    const bool merge = i > 0 && i < n - 2 && grade->PIList[i]->isClockWise == grade->PIList[i + 1]->isClockWise;
    EXPECT_EQ(Contains(ids, 682), merge);
    EXPECT_FALSE(Contains(ids, 425)) << "the line editor is not registered";
    // In the print layout a grade line gets only the flag entries.
    Form->bt_PrintState->trigger();
    ASSERT_EQ(Lse->LseMode, 1);
    G().ClearSelected();
    grade->SelectItemAt(grade->PIList[i]->x, grade->PIList[i]->y);
    G().CurrentData.Item = i;
    Form->BuildPopupMenu(grade->PIList[i]->x, grade->PIList[i]->y);
    ids = Form->PopupIds();
    EXPECT_FALSE(Contains(ids, 200));
    EXPECT_FALSE(Contains(ids, 400));
    EXPECT_TRUE(Contains(ids, 505) || Contains(ids, 506));
    EXPECT_TRUE(Contains(ids, 507));
    EXPECT_TRUE(Contains(ids, 508));
}

// "Ενημέρωση ερυθράς από κλάδο" (683): offered on the profile of an
// access's road only while its secondary road has ground and grade lines,
// and only when the exchange's command is there.
TEST_F(LseFormSample, PopupOffersTheBranchUpdateOnlyOnAnAccessRoadWhoseBranchHasItsProfile)
{
    Form->ShowPopupMenu = false;
    const TIntersectionSteps saved = IntersectionSteps();
    const auto command = LseCommands().find("popup_683");
    const bool hadCommand = command != LseCommands().end();
    const TLseCommand keptCommand = hadCommand ? command->second : TLseCommand();
    TIntersection* access = nullptr;
    bool branchReady = true;
    std::vector<int32_t> asked;
    IntersectionSteps().AccessOfProfileRoad = [&](TProject&, int32_t id, int32_t& caller) {
        asked.push_back(id);
        caller = id;
        return access;
    };
    IntersectionSteps().SecRoadLsePolyExists = [&](TIntersection&) { return branchReady; };
    int ran = 0;
    LseCommands()["popup_683"] = [&](TLseForm&) { ++ran; };
    const auto offered = [&] {
        Form->BuildPopupMenu(G().ViewX, G().ViewY + 1e6);
        return Contains(Form->PopupIds(), 683);
    };
    // Not a road of an access.
    EXPECT_FALSE(offered());
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), Lse->RoadSetId());
    TIntersection x(nullptr);
    access = &x;
    EXPECT_TRUE(offered());
    Form->PopupClicked(nullptr, 683, 0, 0);
    EXPECT_EQ(ran, 1);
    branchReady = false;
    EXPECT_FALSE(offered());
    branchReady = true;
    LseCommands().erase("popup_683");
    EXPECT_FALSE(offered());
    IntersectionSteps() = saved;
    if (hadCommand)
        LseCommands()["popup_683"] = keptCommand;
}

TEST_F(LseFormSample, PopupNearListIsCappedAtTwentyOneEntries)
{
    Form->ShowPopupMenu = false;
    // Thirty mandatory points at one place.
    const double x = Lse->Sections[1]->x, y = Lse->Fys()->Points[1]->y + 20;
    for (int k = 0; k < 30; ++k) {
        TMandatoryPoint* p = Lse->NewMandatoryPoint();
        p->SetXth(x + Lse->StartKilometer());
        p->SetY(y);
        p->ReCalcLimits();
    }
    G().ForceReCalcLimits();
    Form->BuildPopupMenu(x, y);
    std::vector<int32_t> ids = Form->PopupIds();
    std::vector<int32_t> nearIds;
    for (int32_t id : ids)
        if (id >= 1000)
            nearIds.push_back(id);
    ASSERT_EQ(nearIds.size(), 21u);
    EXPECT_EQ(nearIds.front(), 1000);
    EXPECT_EQ(nearIds.back(), 1020);
    // Choosing one selects it.
    Form->PopupClicked(nullptr, 1003, x, y);
    EXPECT_EQ(G().SelectedCount(), 1);
}

// "Ενοποίηση με επόμενη κορυφή" (682) merges PI i with the next: offered
// only for 0 < i < PI count - 2 whose next PI bends the same way.
TEST_F(LseFormSample, PopupOffersTheMergeWithTheNextPIOnlyInsideAndForTheSameBend)
{
    Form->ShowPopupMenu = false;
    TPolyLine* grade = Lse->Tex();
    const int n = static_cast<int>(grade->PIList.Count());
    ASSERT_GE(n, 4) << "the sample's grade line has a PI inside the limits";
    struct TCase {
        int I;
        bool SameBend;
        bool Offered;
    };
    const TCase cases[] = {
        {0, true, false},     {0, false, false},     {1, true, true},       {1, false, false},
        {n - 2, true, false}, {n - 2, false, false}, {n - 1, true, false},  {n - 1, false, false},
    };
    std::vector<bool> bends;
    for (const auto& p : grade->PIList)
        bends.push_back(p->isClockWise);
    for (const TCase& c : cases) {
        SCOPED_TRACE("PI " + std::to_string(c.I) + (c.SameBend ? " same bend" : " other bend"));
        TLsePolyPI& pi = *grade->PIList[c.I];
        G().ClearSelected();
        grade->SelectItemAt(pi.x, pi.y);
        G().CurrentData.Item = c.I;
        ASSERT_EQ(G().SelectedCount(), 1);
        ASSERT_EQ(G().CurrentItem(), grade);
        if (c.I + 1 < n)
            grade->PIList[c.I + 1]->isClockWise = c.SameBend ? pi.isClockWise : !pi.isClockWise;
        Form->BuildPopupMenu(pi.x, pi.y);
        EXPECT_EQ(Contains(Form->PopupIds(), 682), c.Offered);
        for (int j = 0; j < n; ++j)
            grade->PIList[j]->isClockWise = bends[static_cast<size_t>(j)];
    }
}

// "Σπάσιμο στο σημείο" (650) breaks a line of the profile's own drawing at
// its picked interior vertex; the block goes to the profile's history, the
// plan's drawing and history are untouched, and one undo makes it whole.
TEST_F(LseFormSample, BreakingALineAtAPointWorksOnTheProfilesDrawingUnderItsHistory)
{
    Form->ShowPopupMenu = false;
    TDrawing* drawing = Form->GetDrawing();
    ASSERT_NE(drawing, nullptr);
    ASSERT_NE(drawing, Project->PlanDrawing.get());
    TDrawingLayer* layer = drawing->CurrentLayer();
    ASSERT_NE(layer, nullptr);
    const int32_t itemsBefore = layer->Count();
    // Three vertices in empty room above the profile.
    std::vector<std::pair<double, double>> points;
    for (const QPoint& px : {QPoint(200, 40), QPoint(300, 20), QPoint(400, 40)}) {
        double x, y;
        G().PixelToWorld(px.x(), px.y(), x, y);
        points.emplace_back(x, y);
    }
    TDrawingLine* line = layer->NewLine();
    for (const auto& [x, y] : points)
        line->AddPoint(-1, x, y, 0, false);
    line->ReCalcLimits();
    G().ForceReCalcLimits();
    const int planBlocks = Project->OrizUndo ? Project->OrizUndo->ActPos() : 0;
    auto* plan = dynamic_cast<TDrawing*>(Project->PlanDrawing.get());
    const int32_t planItems = plan ? plan->TotalCount() : 0;
    const size_t lseBlocks = Lse->LseUndo->UndoCaptions().size();
    // Offered at the middle vertex only: never at an end.
    for (const int k : {0, 1, 2}) {
        SCOPED_TRACE(k);
        G().ClearSelected();
        line->SelectItemAt(points[static_cast<size_t>(k)].first, points[static_cast<size_t>(k)].second);
        G().CurrentData.Item = k;
        ASSERT_EQ(G().CurrentItem(), line);
        Form->BuildPopupMenu(points[static_cast<size_t>(k)].first, points[static_cast<size_t>(k)].second);
        EXPECT_EQ(Contains(Form->PopupIds(), 650), k == 1);
    }
    G().ClearSelected();
    line->SelectItemAt(points[1].first, points[1].second);
    G().CurrentData.Item = 1;
    Form->BuildPopupMenu(points[1].first, points[1].second);
    Form->PopupClicked(nullptr, 650, points[1].first, points[1].second);
    ASSERT_EQ(layer->Count(), itemsBefore + 2);
    EXPECT_EQ(line->Count(), 2);
    EXPECT_EQ(static_cast<TDrawingLine*>(layer->Item(layer->Count() - 1))->Count(), 2);
    ASSERT_EQ(Lse->LseUndo->UndoCaptions().size(), lseBlocks + 1);
    EXPECT_EQ(Lse->LseUndo->UndoCaptions().front(), "Σπάσιμο γραμμής");
    EXPECT_EQ(Project->OrizUndo ? Project->OrizUndo->ActPos() : 0, planBlocks) << "not the plan's history";
    EXPECT_EQ(plan ? plan->TotalCount() : 0, planItems);
    ASSERT_TRUE(Lse->LseUndo->UndoAction());
    ASSERT_EQ(layer->Count(), itemsBefore + 1);
    auto* whole = static_cast<TDrawingLine*>(layer->Item(layer->Count() - 1));
    ASSERT_EQ(whole->Count(), 3);
    for (int32_t v = 0; v < 3; ++v) {
        EXPECT_DOUBLE_EQ(whole->GetPointX(v), points[static_cast<size_t>(v)].first);
        EXPECT_DOUBLE_EQ(whole->GetPointY(v), points[static_cast<size_t>(v)].second);
    }
}

TEST_F(LseFormSample, NewGroundLineFromTheGradeLineTakesFiveMetresAboveWhereTheCurveIsMissing)
{
    TPolyLine* grade = Lse->Tex();
    ASSERT_NE(grade, nullptr);
    TMhkoLine* first = Lse->MLines.First();
    // The grade line starts after the first station.
    grade->PIList[0]->x = Lse->Sections[1]->x + 0.5;
    grade->CalcAllPIs();
    const int64_t lines = Lse->MLines.Count();
    grade->SelectItem();
    Form->RedLineToNewMhkoLine();
    ASSERT_EQ(Lse->MLines.Count(), lines + 1);
    TMhkoLine* made = Lse->MLines.Last();
    ASSERT_EQ(made->Points.Count(), first->Points.Count());
    EXPECT_DOUBLE_EQ(made->Points[0]->y, first->Points[0]->y + 5.0);
    double h = 0;
    const int64_t last = made->Points.Count() - 1;
    ASSERT_GE(grade->Curve.YatX(Lse->Sections[last]->x, h), 0);
    EXPECT_DOUBLE_EQ(made->Points[last]->y, h);
    EXPECT_TRUE(made->Points[0]->Valid);
}

TEST_F(LseFormSample, NewGradeLineFromAGroundLineHasRadiusZeroPIsAtItsPoints)
{
    TMhkoLine* ground = Lse->Fys();
    ground->SelectItem();
    const int64_t lines = Lse->PLines.Count();
    Form->MhkoLineToNewPolyLine();
    ASSERT_EQ(Lse->PLines.Count(), lines + 1);
    TPolyLine* made = Lse->PLines.Last();
    ASSERT_EQ(made->PIList.Count(), ground->Points.Count());
    for (int64_t i = 0; i < made->PIList.Count(); ++i) {
        EXPECT_EQ(made->PIList[i]->Radius(), 0);
        EXPECT_DOUBLE_EQ(made->PIList[i]->x, Lse->Sections[i]->x);
        EXPECT_DOUBLE_EQ(made->PIList[i]->y, ground->Points[i]->y);
    }
}

TEST_F(LseFormSample, DeletingAllMandatoryPointsIsOneUndoableBlock)
{
    const int64_t count = Lse->MandatoryPoints.Count();
    ASSERT_GE(count, 1) << "the sample holds a mandatory point";
    Form->DelAllMandatoryPointsClick();
    EXPECT_EQ(Lse->MandatoryPoints.Count(), 0);
    ASSERT_TRUE(Lse->LseUndo->UndoAction());
    EXPECT_EQ(Lse->MandatoryPoints.Count(), count);
}

TEST_F(LseFormSample, UnregisteredCommandsAreDisabledAndARegisteredOneRuns)
{
    for (const char* name : {"mi_EditCurves", "mi_ShowLseData", "mi_EditMPoints", "mi_LseToSec", "mi_InsertDXF",
                             "bt_LseNewTexniko", "mi_lsePrintPreview"})
        EXPECT_FALSE(Action(name)->isEnabled()) << name;
    for (const char* name :
         {"mi_lseNewPolyLine", "mi_lseOptions", "mi_DelAllMandatoryPoints", "mi_lseZoomRatio", "bt_lseLayout"})
        EXPECT_TRUE(Action(name)->isEnabled()) << name;
    // The hidden entries are hidden and disabled.
    for (const char* name : {"mi_BrucknerToPoly", "mi_ImportLinePatterns", "mi_ExportPolygonPatterns"}) {
        EXPECT_FALSE(Action(name)->isVisible()) << name;
        EXPECT_FALSE(Action(name)->isEnabled()) << name;
    }
    int ran = 0;
    LseCommands()["mi_EditCurves"] = [&](TLseForm&) { ++ran; };
    std::unique_ptr<TLseForm> other(NewLseForm(*Project, Lse->RoadSetId(), nullptr, nullptr, nullptr));
    QAction* editCurves = other->findChild<QAction*>("mi_EditCurves");
    EXPECT_TRUE(editCurves->isEnabled());
    editCurves->trigger();
    EXPECT_EQ(ran, 1);
    LseCommands().erase("mi_EditCurves");
}

// The profile window's menu entries and tool buttons are remembered by the
// main window's command replay, by the name the user saw, and repeated by
// it; they were plain entries that the replay never heard of.
TEST_F(LseFormSample, MenuAndToolButtonCommandsAreRememberedAndRepeated)
{
    int curves = 0, works = 0;
    LseCommands()["mi_EditCurves"] = [&](TLseForm&) { ++curves; };
    LseCommands()["bt_LseNewTexniko"] = [&](TLseForm&) { ++works; };
    std::unique_ptr<TLseForm> other(NewLseForm(*Project, Lse->RoadSetId(), nullptr, nullptr, nullptr));
    QWidget main;
    auto* replay = new TCommandReplay(&main);
    replay->ClientForm = [&] { return static_cast<TCommonForm*>(other.get()); };
    other->ParentForm = &main;
    InstallCommandReplay();

    QAction* editCurves = other->findChild<QAction*>("mi_EditCurves");
    ASSERT_NE(editCurves, nullptr);
    editCurves->trigger();
    EXPECT_EQ(curves, 1);
    auto* menu = qobject_cast<QMenu*>(editCurves->parent());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(replay->LastCommand.Caption,
              menu->title().toStdString() + " ⮞ " + FinishText(TranslateText("Επεξεργασία Γραμμών")));
    replay->mi_ReplayLastCommandClick();
    EXPECT_EQ(curves, 2);

    QAction* newWork = other->findChild<QAction*>("bt_LseNewTexniko");
    ASSERT_NE(newWork, nullptr);
    auto* bar = qobject_cast<QToolBar*>(newWork->parent());
    ASSERT_NE(bar, nullptr);
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(newWork));
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(works, 1);
    EXPECT_EQ(replay->LastCommand.Caption, FinishText(TranslateText("Νέο τεχνικό")));
    replay->mi_ReplayLastCommandClick();
    EXPECT_EQ(works, 2);
    EXPECT_EQ(curves, 2);

    MenuItemClickHook() = nullptr;
    other->ParentForm = nullptr;
    LseCommands().erase("mi_EditCurves");
    LseCommands().erase("bt_LseNewTexniko");
}

TEST_F(LseFormSample, NewGradeLineCommandInsertsClickedPIsAsOneBlock)
{
    const int64_t lines = Lse->PLines.Count();
    Action("mi_lseNewPolyLine")->trigger();
    EXPECT_EQ(Form->MouseFunc(), 401);
    ASSERT_EQ(Lse->PLines.Count(), lines + 1);
    const double x0 = Lse->Sections[0]->x, x1 = Lse->Sections.Last()->x;
    const double y = Lse->Fys()->Points[0]->y + 30;
    Click(PixelOf(x0 + (x1 - x0) * 0.2, y));
    Click(PixelOf(x0 + (x1 - x0) * 0.5, y + 5));
    Click(PixelOf(x0 + (x1 - x0) * 0.8, y));
    Click(PixelOf(x0 + (x1 - x0) * 0.8, y), Qt::RightButton);
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_GE(Lse->PLines.Last()->PIList.Count(), 3);
    EXPECT_EQ(Lse->LseUndo->UndoCaptions().front(), "Νέα πολυγωνική");
}

TEST_F(LseFormSample, LeftDragOverSixPixelsOpensTheBoxWhichTheNextClickCloses)
{
    // Empty space above the profile, then below it past its end.
    const double x0 = Lse->Sections[0]->x - 50, x1 = Lse->Sections.Last()->x + 50;
    const double top = Lse->Fys()->Points[0]->y + 1000;
    const QPoint a = PixelOf(x0, top);
    QTest::mousePress(Form->PolyraControl, Qt::LeftButton, {}, a);
    Move(a + QPoint(6, 0), Qt::LeftButton);
    EXPECT_EQ(Form->MouseFunc(), 0);
    Move(a + QPoint(7, 0), Qt::LeftButton);
    EXPECT_EQ(Form->MouseFunc(), 105);
    QTest::mouseRelease(Form->PolyraControl, Qt::LeftButton, {}, a + QPoint(7, 0));
    EXPECT_EQ(Form->MouseFunc(), 105) << "the box stays open";
    // The next click closes it round the whole profile (the profile view
    // selects by box in the drawing mode only).
    const QPoint b = PixelOf(x1, Lse->Fys()->Points[0]->y - 1000);
    Click(b);
    EXPECT_EQ(Form->MouseFunc(), 0);
    // Esc clears a selection.
    TPolyLine* grade = Lse->Tex();
    Click(PixelOf(grade->PIList[1]->x, grade->PIList[1]->y));
    ASSERT_EQ(G().SelectedCount(), 1);
    QTest::keyClick(Form->PolyraControl, Qt::Key_Escape);
    EXPECT_EQ(G().SelectedCount(), 0);
}

TEST_F(LseFormSample, InThePrintLayoutAGroundPointIsPickedButNeverMoved)
{
    Form->bt_PrintState->trigger();
    ASSERT_EQ(Lse->LseMode, 1);
    Repaint();
    TMhkoLine* ground = Lse->Fys();
    const QPoint at = PixelOf(Lse->Sections[2]->x, ground->Points[2]->y + Lse->Sections[2]->dy);
    Click(at);
    Click(at);
    EXPECT_EQ(Form->MouseFunc(), 0);
}

// "Νέα Πολυγωνική από Προβολή" offers the other road sets that have their
// plan road, warns and stays open without a choice, and makes the grade line
// projected from the chosen road's profile in one undoable block.
TEST_F(LseFormSample, GradeLineProjectedFromAnotherRoadIsOfferedMadeAndUndoneInOneStep)
{
    TMessages messages;
    ASSERT_GE(Project->Manager->RoadSets.size(), 3u);
    const TRoadSet& other = *Project->Manager->RoadSets[1];
    TLse* otherLse = dynamic_cast<TLse*>(Project->LseByRoadSetId(other.Id));
    if (!otherLse) {
        Project->LseList.push_back(ProjectModelRegistry().Profile(*Project));
        Project->LseList.back()->SetRoadSetId(other.Id);
        otherLse = dynamic_cast<TLse*>(Project->LseList.back().get());
    }
    ASSERT_NE(otherLse, nullptr);
    auto* otherRoad = dynamic_cast<TRoad*>(Project->Horiz->RoadByRoadSetId(other.Id));
    auto* road = dynamic_cast<TRoad*>(Project->Horiz->RoadByRoadSetId(Lse->RoadSetId()));
    ASSERT_NE(otherRoad, nullptr);
    ASSERT_NE(road, nullptr);
    TPolyLine* otherGrade = otherLse->NewPLine();
    otherGrade->Addpoint(-1, -1000, 100);
    otherGrade->Addpoint(-1, otherRoad->EndXth() + 1000, 200);
    otherGrade->CalcAllPIs();

    // The elevations the projection must give, station by station.
    std::vector<std::pair<double, double>> want;
    for (const auto& place : road->DiaPlaceList) {
        double sign = 0, y = 0;
        const double s = otherRoad->KmPosOfMainRoadDiaplace(*place, sign);
        if (s != Undefined && otherGrade->Curve.YatX(s, y) != -1)
            want.emplace_back(place->KiloPos, y);
    }
    ASSERT_FALSE(want.empty());

    const int64_t before = Lse->PLines.Count();
    std::vector<std::string> offered;
    bool choose = false;
    Form->ExecDialog = [&](QDialog& d) {
        auto* form = dynamic_cast<TfrmSelectRoad*>(&d);
        EXPECT_NE(form, nullptr);
        if (!form)
            return int(QDialog::Rejected);
        EXPECT_EQ(form->windowTitle().toStdString(), "Πολυγωνική από Προβολή");
        form->FormShow();
        offered.clear();
        for (int i = 0; i < form->ListBox1->count(); ++i)
            offered.push_back(form->ListBox1->item(i)->text().toStdString());
        form->cmdOkClick();
        EXPECT_EQ(form->result(), 0);  // still open
        if (!choose)
            return int(QDialog::Rejected);
        form->ListBox1->setCurrentRow(0);
        form->cmdOkClick();
        return form->result();
    };
    Action("mi_InsertPolyLineFromRoad")->trigger();
    std::vector<std::string> names;
    for (size_t i = 0; i < Project->Manager->RoadSets.size(); ++i)
        if (Project->Manager->RoadSets[i]->Id != Lse->RoadSetId() && Project->Manager->RoadSets[i]->RoadExists())
            names.push_back(Project->Manager->RoadSets[i]->Name);
    EXPECT_EQ(offered, names);
    EXPECT_EQ(Lse->PLines.Count(), before);
    ASSERT_FALSE(messages.Texts.empty());
    EXPECT_EQ(messages.Texts.back(), "Δεν έχετε επιλέξει δρόμο.");

    choose = true;
    Action("mi_InsertPolyLineFromRoad")->trigger();
    ASSERT_EQ(Lse->PLines.Count(), before + 1);
    const TPolyLine& made = *Lse->PLines.Last();
    ASSERT_EQ(made.PIList.Count(), static_cast<int64_t>(want.size()));
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(made.PIList[static_cast<int64_t>(i)]->x, want[i].first, 1e-9) << i;
        EXPECT_NEAR(made.PIList[static_cast<int64_t>(i)]->y, want[i].second, 1e-9) << i;
    }
    ASSERT_TRUE(Lse->GetUndo()->UndoAction());
    EXPECT_EQ(Lse->PLines.Count(), before);
    ASSERT_TRUE(Lse->GetUndo()->RedoAction());
    EXPECT_EQ(Lse->PLines.Count(), before + 1);
}

// "Ευθυγράμμιση" in the print layout opens its dialog for the current PI flag
// only, and its first item puts every flag of that grade line at its PI's
// station; Cancel changes nothing.
TEST_F(LseFormSample, AligningFlagsAtThePIStationsMovesEveryFlagOfTheGradeLine)
{
    TPolyLine* grade = Lse->Tex();
    ASSERT_NE(grade, nullptr);
    ASSERT_GE(grade->PIList.Count(), 2);
    Form->bt_PrintState->trigger();
    for (const auto& pi : grade->PIList)
        pi->Flag->SetX(pi->x + 7);
    int shown = 0;
    int answer = QDialog::Rejected;
    Form->ExecDialog = [&](QDialog& d) {
        auto* form = dynamic_cast<TL_AlignFlagsForm*>(&d);
        EXPECT_NE(form, nullptr);
        ++shown;
        if (form) {
            EXPECT_EQ(form->ItemIndex(), 0);
            EXPECT_EQ(form->windowTitle().toStdString(), "Ευθυγράμμιση");
        }
        return answer;
    };
    G().SetCurrentItem(nullptr);
    Form->AlignFlagsClick();
    EXPECT_EQ(shown, 0);
    G().SetCurrentItem(grade->PIList[1]->Flag.get());
    Form->UpdateControls();
    EXPECT_TRUE(Action("mi_LseFlagsAllign")->isEnabled());
    Action("mi_LseFlagsAllign")->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_DOUBLE_EQ(grade->PIList[0]->Flag->x(), grade->PIList[0]->x + 7);
    answer = QDialog::Accepted;
    Action("bt_FlagsAllign")->trigger();
    EXPECT_EQ(shown, 2);
    for (const auto& pi : grade->PIList)
        EXPECT_DOUBLE_EQ(pi->Flag->x(), pi->x);
}

// The road choice of the projection as committed.
TEST_F(LseFormSample, ProjectionRoadChoiceLooksAsCommitted)
{
    TfrmSelectRoad form;
    form.Ergo = Project.get();
    form.Lse = Lse;
    form.resize(320, 300);
    form.show();
    Pump();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(form, "select_road_form"));
}

// The flag alignment dialog as committed.
TEST_F(LseFormSample, FlagAlignmentDialogLooksAsCommitted)
{
    TL_AlignFlagsForm form;
    form.show();
    Pump();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(form, "align_flags_form"));
}

// The line choice of a load: a new line when adding, else the picked one;
// choosing an existing line clears the preselected current one, so OK warns
// and stays open until a line is picked or "Όλες οι γραμμές" is ticked, which
// alone enables "Από όλους τους δρόμους".
TEST_F(LseFormSample, LineChoiceOfALoadGivesANewLineThePickedOneOrWarns)
{
    TMessages messages;
    ASSERT_GE(Lse->MLines.Count(), 2);
    for (const bool mhko : {true, false}) {
        SCOPED_TRACE(mhko ? "ground lines" : "grade lines");
        TL_SelectLineInOutForm form(nullptr, Lse, true, mhko);
        EXPECT_EQ(form.windowTitle().toStdString(), "Επιλογή Γραμμής");
        const int64_t count = mhko ? Lse->MLines.Count() : Lse->PLines.Count();
        ASSERT_EQ(form.ListView1->rowCount(), count);
        for (int64_t i = 0; i < count; ++i)
            EXPECT_EQ(form.ListView1->item(static_cast<int>(i), 0)->text().toStdString(),
                      mhko ? Lse->MLines[i]->Props.Name : Lse->PLines[i]->KoryfesProps.Name);
        EXPECT_EQ(form.SelectedLine(), mhko ? Lse->CurrentMhko : Lse->CurrentPoly());
        EXPECT_TRUE(form.rbNewLine->isChecked());
        EXPECT_FALSE(form.ListView1->isEnabled());
        EXPECT_FALSE(form.chkAllRoads->isEnabled());
        form.btnOkClick();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.ResultLine, -1);

        form.setResult(QDialog::Rejected);
        form.rbChooseLine->click();
        EXPECT_TRUE(form.ListView1->isEnabled());
        EXPECT_EQ(form.SelectedLine(), -1);
        messages.Texts.clear();
        form.btnOkClick();
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_EQ(messages.Texts, std::vector<std::string>{"Παρακαλώ διαλέξτε μια γραμμή."});
        form.ListView1->selectRow(static_cast<int>(count - 1));
        form.btnOkClick();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.ResultLine, count - 1);

        form.setResult(QDialog::Rejected);
        form.ListView1->clearSelection();
        form.chkAllLines->click();
        EXPECT_TRUE(form.chkAllRoads->isEnabled());
        form.chkAllRoads->click();
        form.btnOkClick();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.ResultLine, -1);
        form.chkAllLines->click();
        EXPECT_FALSE(form.chkAllRoads->isEnabled());
        EXPECT_FALSE(form.chkAllRoads->isChecked());
    }
}

// "Μηκοτομής Εδάφους" and "Πολυγωνικής" under import load a file into a new
// line or into the chosen one, with the filters of their kind; Cancel in the
// line choice or the file dialog loads nothing.
TEST_F(LseFormSample, LoadingALineFileGoesIntoANewLineOrTheChosenOne)
{
    BuildFileFilters();
    TMessages messages;
    TempFolder folder;
    const std::string ground = (folder.Path / "ground.txt").string();
    // The grade line in the ".S02" form, whose rows carry no labels.
    const std::string grade = (folder.Path / "grade.s02").string();
    ASSERT_TRUE(Lse->SaveMhkoToFile(ground, 0));
    ASSERT_TRUE(Lse->SavePolyToFileS02(grade, Lse->CurrentPoly()));
    TPolyLine* source = Lse->PLines[Lse->CurrentPoly()];
    std::vector<double> groundHeights, pis;
    for (const auto& p : Lse->MLines[0]->Points)
        groundHeights.push_back(p->y);
    for (const auto& pi : source->PIList)
        pis.push_back(pi->y);

    struct TCase {
        const char* Command;
        bool Mhko;
        int Pick;  // -1 a new line, else the line chosen
        bool CancelFile;
    };
    const TCase cases[] = {
        {"mi_lseMhkLoad", true, -1, false},
        {"mi_lseMhkLoad", true, 1, false},
        {"mi_lsePolLoad", false, -1, false},
        {"mi_lsePolLoad", false, 0, false},
        {"mi_lseMhkLoad", true, -1, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Command) + " into " + std::to_string(c.Pick));
        const int64_t mlines = Lse->MLines.Count(), plines = Lse->PLines.Count();
        if (c.Pick >= 0 && c.Mhko)
            for (auto& p : Lse->MLines[c.Pick]->Points)
                p->y += 3;
        if (c.Pick >= 0 && !c.Mhko)
            Lse->PLines[c.Pick]->PIList[0]->SetY(Lse->PLines[c.Pick]->PIList[0]->y + 3);
        Form->ExecDialog = [&](QDialog& d) {
            auto* form = dynamic_cast<TL_SelectLineInOutForm*>(&d);
            EXPECT_NE(form, nullptr);
            if (!form)
                return int(QDialog::Rejected);
            if (c.Pick >= 0) {
                form->rbChooseLine->click();
                form->ListView1->selectRow(c.Pick);
            }
            form->btnOkClick();
            return form->result();
        };
        std::string filter;
        Form->ChooseFile = [&](bool save, const std::string& f, const std::string&) {
            EXPECT_FALSE(save);
            filter = f;
            return c.CancelFile ? std::string() : c.Mhko ? ground : grade;
        };
        ASSERT_TRUE(Action(c.Command)->isEnabled());
        Action(c.Command)->trigger();
        EXPECT_EQ(filter.rfind(FilterText + "|" + FilterCsv, 0), 0u) << filter;
        EXPECT_EQ(filter.find(FilterProfile) != std::string::npos, !c.Mhko) << filter;
        if (c.CancelFile) {
            EXPECT_EQ(Lse->MLines.Count(), mlines);
            continue;
        }
        EXPECT_EQ(Lse->MLines.Count(), mlines + (c.Mhko && c.Pick < 0 ? 1 : 0));
        EXPECT_EQ(Lse->PLines.Count(), plines + (!c.Mhko && c.Pick < 0 ? 1 : 0));
        if (c.Mhko) {
            const TMhkoLine& loaded = *Lse->MLines[c.Pick < 0 ? Lse->MLines.Count() - 1 : c.Pick];
            ASSERT_EQ(loaded.Points.Count(), static_cast<int64_t>(groundHeights.size()));
            for (size_t i = 0; i < groundHeights.size(); ++i)
                EXPECT_NEAR(loaded.Points[static_cast<int64_t>(i)]->y, groundHeights[i], 1e-3) << i;
        } else {
            const TPolyLine& loaded = *Lse->PLines[c.Pick < 0 ? Lse->PLines.Count() - 1 : c.Pick];
            ASSERT_EQ(loaded.PIList.Count(), static_cast<int64_t>(pis.size()));
            for (size_t i = 0; i < pis.size(); ++i)
                EXPECT_NEAR(loaded.PIList[static_cast<int64_t>(i)]->y, pis[i], 1e-3) << i;
        }
    }
    // Cancel in the line choice asks for no file.
    bool asked = false;
    Form->ExecDialog = [](QDialog&) { return int(QDialog::Rejected); };
    Form->ChooseFile = [&](bool, const std::string&, const std::string&) {
        asked = true;
        return ground;
    };
    const int64_t before = Lse->MLines.Count();
    Action("mi_lseMhkLoad")->trigger();
    EXPECT_FALSE(asked);
    EXPECT_EQ(Lse->MLines.Count(), before);
}

// Another road's ground line read into this road's current ground line is
// refused with its reason: no step, the stations as they were (it used to
// put the other road's stations in place of this road's, one past its end).
// A file of the road's own stations is taken, and the view then shows the
// profile wherever it had been looking.
TEST_F(LseFormSample, AnotherRoadsGroundFileIsRefusedAndTheRoadsOwnIsTakenIntoView)
{
    BuildFileFilters();
    TMessages messages;
    TempFolder folder;
    // The other road's table: the same count of stations, its last one
    // 0.25 m past this road's end.
    const std::string foreign = (folder.Path / "other.txt").string();
    const std::string own = (folder.Path / "own.txt").string();
    {
        std::ofstream out(foreign, std::ios::binary);
        out << "---\r\n";
        const int64_t n = Lse->Sections.Count();
        for (int64_t i = 0; i < n; ++i)
            out << "B" << i << " " << Lse->StartKilometer() + Lse->Sections[i]->x + (i == n - 1 ? 0.25 : 0) << " 100\r\n";
    }
    ASSERT_TRUE(Lse->SaveMhkoToFile(own, Lse->CurrentMhko));
    std::vector<double> stations;
    for (int64_t i = 0; i < Lse->Sections.Count(); ++i)
        stations.push_back(Lse->Sections[i]->x);
    const auto steps = Lse->GetUndo()->UndoCaptions();
    Form->ExecDialog = [&](QDialog& d) {
        auto& form = dynamic_cast<TL_SelectLineInOutForm&>(d);
        form.rbChooseLine->click();
        form.ListView1->selectRow(Lse->CurrentMhko);
        form.btnOkClick();
        return form.result();
    };
    std::string file = foreign;
    Form->ChooseFile = [&](bool, const std::string&, const std::string&) { return file; };
    Action("mi_lseMhkLoad")->trigger();
    ASSERT_FALSE(messages.Texts.empty());
    EXPECT_NE(messages.Texts.back().find("Η γραμμή εδάφους δεν εισήχθη"), std::string::npos) << messages.Texts.back();
    std::vector<double> after;
    for (int64_t i = 0; i < Lse->Sections.Count(); ++i)
        after.push_back(Lse->Sections[i]->x);
    EXPECT_EQ(after, stations);
    EXPECT_EQ(Lse->GetUndo()->UndoCaptions(), steps);
    // Looking far off, the road's own file comes in and into view.
    TGrxLse* grx = Form->LseGrx();
    ASSERT_NE(grx, nullptr);
    grx->ZoomExtents();
    double l0, r0, b0, t0;
    grx->GetExtents(l0, r0, b0, t0);
    const double w = r0 - l0;
    grx->SetExtents(l0 + 50 * w, l0 + 50.5 * w, b0 + 50 * (t0 - b0), b0 + 50.5 * (t0 - b0));
    messages.Texts.clear();
    file = own;
    Action("mi_lseMhkLoad")->trigger();
    EXPECT_TRUE(messages.Texts.empty()) << messages.Texts.front();
    EXPECT_EQ(Lse->GetUndo()->UndoCaptions().size(), steps.size() + 1);
    double l, r, b, t;
    grx->GetExtents(l, r, b, t);
    EXPECT_NEAR(l, l0, 1e-6 * w);
    EXPECT_NEAR(r, r0, 1e-6 * w);
}

// The line choice of a ground-line load over the sample, as committed.
TEST_F(LseFormSample, LineChoiceDialogLooksAsCommitted)
{
    TL_SelectLineInOutForm form(nullptr, Lse, true, true);
    form.resize(300, 320);
    form.show();
    Pump();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(form, "select_line_form"));
}

TEST_F(LseFormSample, TypedPointOfAnInsertionRefusesWhatIsNotANumber)
{
    TMessages messages;
    Action("mi_lseNewPolyLine")->trigger();
    ASSERT_EQ(Form->MouseFunc(), 401);
    TPolyLine* made = Lse->PLines.Last();
    std::string x = "1e", y = "150";
    Form->ExecDialog = [&](QDialog& d) {
        auto* form = dynamic_cast<TInpXYCForm*>(&d);
        EXPECT_NE(form, nullptr);
        if (form) {
            form->edtX->setText(QString::fromStdString(x));
            form->edtY->setText(QString::fromStdString(y));
        }
        return int(QDialog::Accepted);
    };
    Form->PanelClick(1);
    EXPECT_EQ(made->PIList.Count(), 0);
    ASSERT_FALSE(messages.Texts.empty());
    EXPECT_EQ(messages.Texts.back(), "Δεν δώσατε πραγματικό αριθμό.");
    x = std::to_string(Lse->Sections[3]->x);
    Form->PanelClick(1);
    ASSERT_EQ(made->PIList.Count(), 1);
    EXPECT_DOUBLE_EQ(made->PIList[0]->y, 150);
}

}  // namespace

// ---- the quick-settings panel ----

namespace {

QTreeWidgetItem* Node(TQuickSettingsTreeView& T, const std::string& Caption)
{
    for (QTreeWidgetItem* i : T.Nodes())
        if (i->text(0).toStdString() == Caption)
            return i;
    ADD_FAILURE() << "no node " << Caption;
    return nullptr;
}

std::vector<std::string> Captions(TQuickSettingsTreeView& T, bool TopOnly)
{
    std::vector<std::string> out;
    for (QTreeWidgetItem* i : T.Nodes())
        if (!TopOnly || !i->parent())
            out.push_back(i->text(0).toStdString());
    return out;
}

// The panel's mapping reached from the tests.
class TOpenLseSettings : public TLseQuickSettingsForm {
public:
    using TLseQuickSettingsForm::DataToState;
    using TLseQuickSettingsForm::StateToData;
    using TLseQuickSettingsForm::TextToData;
};

}  // namespace

class LseQuickSettings : public LseFormSample {
protected:
    TLseQuickSettingsForm& Settings() { return dynamic_cast<TLseQuickSettingsForm&>(*Form->QuickSettingsForm); }
    TOpenLseSettings& Open() { return static_cast<TOpenLseSettings&>(Settings()); }
    void Bind()
    {
        Form->InitializeForms();
        Settings().resize(480, 420);
        Settings().UpdateControls();
        Settings().show();
        Pump();
    }
    TQuickSettingsTreeView& Left() { return *Settings().TreeViewL; }
    TQuickSettingsTreeView& Right() { return *Settings().TreeViewR; }
    void Choose(const std::string& Caption)
    {
        Left().setCurrentItem(Node(Left(), Caption), 0, QItemSelectionModel::ClearAndSelect);
        Pump();
    }
};

TEST_F(LseQuickSettings, TheProfileTreeListsItsAreasInOrderAndTheWindowRedrawsOnAChange)
{
    Bind();
    EXPECT_EQ(Settings().windowTitle().toStdString(), "Επιλογές Μηκοτομής");
    EXPECT_EQ(Captions(Left(), true),
              (std::vector<std::string>{"Γενικά", "Σχέδιο", "Στοιχεία πινάκων", "Διαγράμματα", "Εδάφη", "Ερυθρές",
                                        "Τεχνικά", "Υποχρεωτικά σημεία", "Προσέγγιση"}));
    int changes = 0;
    Project->OnChange = [&] { ++changes; };
    Choose("Γενικά");
    G().ViewVars.GridVisible = false;
    Settings().ToggleNode(Right(), Node(Right(), "Κάνναβος"));
    EXPECT_TRUE(G().ViewVars.GridVisible);
    EXPECT_EQ(changes, 1) << "a change marks the project changed";
    Project->OnChange = nullptr;
    Choose("Προσέγγιση");
    Settings().ToggleNode(Right(), Node(Right(), "Σε Χ.Θ. διατομής"));
    EXPECT_TRUE(G().ViewVars.SnapToSec);
    Settings().ToggleNode(Right(), Node(Right(), "Σε κάθετο"));
    EXPECT_TRUE(G().ViewVars.SnapPerp);
}

TEST_F(LseQuickSettings, BandRowRadiosSetInterpolationAndTheIntervalShowsThreeDecimals)
{
    Lse->Interp_Interval = 10;
    Lse->Interpolate = false;
    Bind();
    Choose("Στοιχεία πινάκων");
    ASSERT_TRUE(Lse->Stripes);
    EXPECT_NE(Node(Right(), Lse->Stripes->iStripe(0)->Caption), nullptr);
    QTreeWidgetItem* interval = Node(Right(), "10.000");
    ASSERT_NE(interval, nullptr);
    EXPECT_EQ(TQuickSettingsTreeView::StateIndex(Node(Right(), "Ανά διατομή")), 7);
    Settings().ToggleNode(Right(), Node(Right(), "Με παρεμβολή ανά (m)"));
    EXPECT_TRUE(Lse->Interpolate);
    Settings().ToggleNode(Right(), Node(Right(), "Ανά διατομή"));
    EXPECT_FALSE(Lse->Interpolate);
    // The band rows step by the interval: what is not above zero is refused.
    for (const char* refused : {"0", "-2", "abc"}) {
        Open().TextToData(11, -1, -1, 0, refused);
        EXPECT_EQ(Lse->Interp_Interval, 10) << refused;
    }
    Open().TextToData(11, -1, -1, 0, "2.5");
    EXPECT_EQ(Lse->Interp_Interval, 2.5);
}

TEST_F(LseQuickSettings, EachGradeLineHasThreeChecksAndTheRadiosPickTheCurrentLines)
{
    Bind();
    ASSERT_GE(Lse->PLines.Count(), 1);
    ASSERT_GE(Lse->MLines.Count(), 2);
    Choose("Ερυθρές");
    QTreeWidgetItem* line = Node(Right(), Lse->PLines[0]->KoryfesProps.Name);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->childCount(), 2);
    EXPECT_EQ(line->child(0)->text(0).toStdString(), "Πολυγωνική");
    EXPECT_EQ(line->child(1)->text(0).toStdString(), "Καμπύλη");
    Settings().ToggleNode(Right(), line->child(1));
    EXPECT_FALSE(Lse->PLines[0]->CurveProps.Visible);
    EXPECT_EQ(Open().DataToState(27, -1, -1, Lse->CurrentPoly()), 7);

    Choose("Εδάφη");
    QTreeWidgetItem* current = Node(Right(), "Τρέχον έδαφος");
    ASSERT_NE(current, nullptr);
    ASSERT_EQ(current->childCount(), Lse->MLines.Count());
    Settings().ToggleNode(Right(), current->child(1));
    EXPECT_EQ(Lse->CurrentMhko, 1);
    EXPECT_EQ(TQuickSettingsTreeView::StateIndex(current->child(1)), 7);
    EXPECT_EQ(TQuickSettingsTreeView::StateIndex(current->child(0)), 6);
}

TEST_F(LseQuickSettings, ANodeTheTreeLacksRaisesAndTheMassHaulTreeActsOnItsOwnSettings)
{
    Bind();
    try {
        Open().DataToState(99, -1, -1, 0);
        ADD_FAILURE() << "no error";
    } catch (const EVialtroError& e) {
        EXPECT_STREQ(e.what(), "Unknown node id: 99");
    }
    EXPECT_THROW(Open().StateToData(99, 4, -1, -1, 0), EVialtroError);
    EXPECT_THROW(Open().TextToData(12, -1, -1, 0, "1"), EVialtroError);

    Lse->LseMode = 3;
    Settings().UpdateControls();
    Pump();
    EXPECT_EQ(Captions(Left(), true), (std::vector<std::string>{"Γενικά", "Στοιχεία πινάκων"}));
    const bool profileGrid = G().ViewVars.GridVisible;
    Open().StateToData(1, 4, -1, -1, 0);
    EXPECT_TRUE(G().BrucknerViewVars.GridVisible);
    EXPECT_EQ(G().ViewVars.GridVisible, profileGrid);
    EXPECT_THROW(Open().DataToState(14, -1, -1, 0), EVialtroError);
    // The areas tree answers an empty state for a node it lacks.
    Lse->LseMode = 2;
    EXPECT_EQ(Open().DataToState(14, -1, -1, 0), 0);
    Open().StateToData(6, 3, -1, -1, 0);
    EXPECT_FALSE(G().SurfViewVars.CarpetVisible);
    Lse->LseMode = 7;
    EXPECT_THROW(Open().DataToState(1, -1, -1, 0), EVialtroError);
    Lse->LseMode = 0;
}

TEST_F(LseQuickSettings, ThePanelOverTheSampleDrawsAsTheGolden)
{
    Bind();
    Choose("Στοιχεία πινάκων");
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(Settings(), "lse_quick_settings"));
}

// ---- the mass-haul diagram in the window ----

namespace {

// Five sections with the areas of the hand-computed fixture: cut 10, 6, 1,
// 0, 0 and fill 0, 2, 5, 6, 0 at 0, 20, 40, 60 and 80.
class TFixtureSections : public IMassHaulSections {
public:
    int32_t SectionCount() const override { return 5; }
    double SectionStation(int32_t i) const override { return Step * i; }
    std::string SectionName(int32_t i) const override { return std::string(1, static_cast<char>('A' + i)); }
    double SectionCut(int32_t i) const override { return Cut[static_cast<size_t>(i)]; }
    double SectionFill(int32_t i) const override { return Fill[static_cast<size_t>(i)]; }
    int32_t SecBuildNo() const override { return BuildNo; }
    double Cut[5] = {10, 6, 1, 0, 0}, Fill[5] = {0, 2, 5, 6, 0};
    double Step = 20;
    int32_t BuildNo = 7;
};

}  // namespace

class LseFormMassHaul : public LseFormSample {
protected:
    void SetUp() override
    {
        LseFormSample::SetUp();
        TLse::MassHaulSections = [this](const TLse&) -> const IMassHaulSections* { return &Sections; };
    }
    void TearDown() override
    {
        TLse::MassHaulSections = nullptr;
        LseFormSample::TearDown();
    }
    // The mass-haul mode of the fixture, its curve shown whole.
    void EnterMassHaul()
    {
        Form->bt_Bruckner->trigger();
        ASSERT_EQ(Lse->LseMode, 3);
        ASSERT_NE(Lse->BrucknerLine, nullptr);
        G().ZoomExtents();
        Repaint();
    }
    // The balancing line at 100 between its crossings 11.667 and 50.435,
    // placed by the button and three clicks.
    void PlaceLineAt100()
    {
        Form->findChild<QAction*>("bt_LseNewDistrLine")->trigger();
        Click(PixelOf(30, 100));
        Click(PixelOf(11.667, 100));
        Click(PixelOf(50.435, 100));
        Repaint();
    }
    // The four interval rows of the bands as painted.
    QImage IntervalRows()
    {
        const TBrucknerStripes& bands = *Lse->MassHaulItems->Stripes;
        const TStripe& top = *bands.StripeByCode(5);
        const TStripe& bottom = *bands.StripeByCode(8);
        return Form->PolyraControl->grab().toImage().copy(
            QRect(QPoint(0, top.Area.Top), QPoint(Form->PolyraControl->width() - 1, bottom.Area.Bottom)));
    }
    TFixtureSections Sections;
};

TEST_F(LseFormMassHaul, WithoutSectionDataTheRefreshAndTheModeSaySoAndChangeNothing)
{
    TLse::MassHaulSections = nullptr;
    TMessages messages;
    Form->RefreshBrucknerClick();
    ASSERT_EQ(messages.Texts.size(), 1u);
    EXPECT_NE(messages.Texts[0].find("υπολογισμένες διατομές"), std::string::npos) << messages.Texts[0];
    EXPECT_EQ(Lse->BrucknerLine, nullptr);
    // Either diagram: the same reason, the profile mode kept.
    for (QAction* mode : {Form->bt_Bruckner, Form->bt_Surf}) {
        messages.Texts.clear();
        mode->trigger();
        EXPECT_EQ(Lse->LseMode, 0);
        EXPECT_TRUE(Form->bt_MhkoState->isChecked());
        ASSERT_EQ(messages.Texts.size(), 1u);
        EXPECT_NE(messages.Texts[0].find("υπολογισμένες διατομές"), std::string::npos) << messages.Texts[0];
    }
    // The save of a curve that is not there says so.
    Form->findChild<QAction*>("mi_BrucknerSave")->trigger();
    EXPECT_EQ(messages.Texts.back(), "Το διάγραμμα Bruckner δεν είναι υπολογισμένο");
}

TEST_F(LseFormMassHaul, TheModeBuildsTheCurveAndABalancingLineIsPlacedByThreeClicks)
{
    TMessages messages;
    EnterMassHaul();
    const TBrucknerLine& c = *Lse->BrucknerLine;
    EXPECT_EQ(c.Bruckner->Count(), 9);
    EXPECT_EQ(c.SecBuildNo, 7);
    ASSERT_NE(Lse->MassHaulItems, nullptr);
    EXPECT_EQ(Lse->MassHaulItems->Stripes->CountStripes(), 10);
    EXPECT_GT(G().CarpetSpace(), 100);
    EXPECT_TRUE(Form->BrucknerBar->isVisible());
    EXPECT_TRUE(Form->findChild<QAction*>("bt_LseNewDistrLine")->isEnabled());
    PlaceLineAt100();
    ASSERT_EQ(c.DistrLines.Count(), 1) << (messages.Texts.empty() ? "" : messages.Texts.back());
    const TDistributionLine& l = *c.DistrLines.getitem(0);
    // The level where the click was, within a pixel; its crossings those
    // of the curve there, the distribution's height 170 less the level.
    const double pixel = 1 / G().ViewScaleY;
    EXPECT_NEAR(l.Level(), 100, pixel);
    EXPECT_NEAR(l.LeftX(), 11.667, 20 * pixel);
    EXPECT_NEAR(l.RightX(), 50.435, 20 * pixel);
    ASSERT_EQ(c.MovementTable.RowCount(), 3);
    EXPECT_NEAR(c.MovementTable.Item(1).Col(3), Round2(170 - l.Level()), 1e-9);
    // A level without two crossings is refused with the message.
    Form->findChild<QAction*>("bt_LseNewDistrLine")->trigger();
    Click(PixelOf(30, 400));
    EXPECT_EQ(messages.Texts.back(),
              "Η γραμμή διανομής πρέπει να έχει τουλάχιστον δύο σημεία τομής με το διάγραμμα Bruckner");
    EXPECT_EQ(c.DistrLines.Count(), 1);
    // A second line over the first overlaps it.
    PlaceLineAt100();
    EXPECT_EQ(messages.Texts.back(), "Δεν επιτρέπεται η επικάλυψη των γραμμών διανομής");
    EXPECT_EQ(c.DistrLines.Count(), 1);
}

TEST_F(LseFormMassHaul, TheMassHaulModeOfTheFixtureWithOneLineDrawsAsTheGolden)
{
    TMessages messages;
    EnterMassHaul();
    PlaceLineAt100();
    ASSERT_EQ(Lse->BrucknerLine->DistrLines.Count(), 1);
    G().ClearSelected();
    // The pointer off the buttons, which a test before may have left lit.
    QCursor::setPos(Form->mapToGlobal(QPoint(Form->width() - 4, Form->height() / 2)));
    for (QToolButton* b : Form->findChildren<QToolButton*>()) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(b, &leave);
    }
    Repaint();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*Form, "lse_form_mass_haul"));
}

// Zoomed out until the fixture's 10 m intervals take about 37 pixels: an
// interval whose texts have no room shares its cell with the next, the
// four interval rows cut alike. The golden, checked by hand against the
// fixture's lines (points every 10 m; cut 10, 8, 6, 3.5, 1, 0, 0, 0, 0 and
// fill 0, 0, 2, 3.5, 5, 5.5, 6, 0, 0): cells 0-10, 10-20 and 20-30 alone
// (cut 90, 70, 47.5; fill 0, 10, 27.5; difference 90, 60, 20), then 30-50
// (distance 20, cut 22.5 + 5 = 27.5, fill 42.5 + 52.5 = 95, difference
// -67.5) and 50-70 (20; 0; 57.5 + 30 = 87.5; -87.5), and 70-80 alone
// (10; 0; 0; 0).
TEST_F(LseFormMassHaul, IntervalsWithoutRoomForTheirTextsShareACellWithTheirSums)
{
    TMessages messages;
    EnterMassHaul();
    G().ZoomWorld(0.3);
    Repaint();
    EXPECT_TRUE(vialtro::testing::ImageMatchesGolden(IntervalRows(), "lse_form_mass_haul_summed_intervals"));
}

// Sections every 6.67 m (stations kept to the centimetre: 0, 6.67, 13.33,
// 20, 26.67) with a cut of 0.01 m2 and no fill: interval volumes of about
// 0.0667 m3, 0.07 each. Zoomed out until two intervals share a cell, a
// cell's difference is its cut rounded, 0.13 (0.0667 + 0.0666), less its
// fill, as its cut row says, not the sum of the intervals' rounded
// differences, 0.14. The golden, checked by hand: distances 13.33 and
// 13.34, cut 0.13 and 0.13, fill 0.00 and 0.00, difference 0.13 and 0.13.
TEST_F(LseFormMassHaul, ACellsVolumeDifferenceIsItsCutLessItsFillAsItsRowsShowThem)
{
    TMessages messages;
    Sections.Step = 20.0 / 3;
    for (int i = 0; i < 5; ++i) {
        Sections.Cut[i] = 0.01;
        Sections.Fill[i] = 0;
    }
    EnterMassHaul();
    G().ZoomWorld(0.1);
    Repaint();
    EXPECT_TRUE(vialtro::testing::ImageMatchesGolden(IntervalRows(), "lse_form_mass_haul_cell_difference"));
}

TEST_F(LseFormMassHaul, AStepIsInsertedByThreeClicksAndRefusedInsideALine)
{
    TMessages messages;
    EnterMassHaul();
    PlaceLineAt100();
    TBrucknerLine& c = *Lse->BrucknerLine;
    ASSERT_EQ(c.DistrLines.Count(), 1);
    double before = 0;
    ASSERT_GE(c.Bruckner->YAtX(80, before), 0);
    // At 70, the side after it raised by 40.
    Form->findChild<QAction*>("bt_LseBrucknerVertTransp")->trigger();
    Click(PixelOf(70, 15));
    Click(PixelOf(75, 15));
    Click(PixelOf(75, 55));
    double after = 0;
    ASSERT_GE(c.Bruckner->YAtX(80, after), 0);
    EXPECT_NEAR(after - before, 40, 1.5);
    EXPECT_EQ(c.Bruckner->Count(), 10);  // the step: a second point at 70, where D' was
    // At 30, inside the line's span: refused, nothing changed.
    Form->findChild<QAction*>("bt_LseBrucknerVertTransp")->trigger();
    Click(PixelOf(30, 150));
    Click(PixelOf(35, 150));
    Click(PixelOf(35, 300));
    EXPECT_NE(messages.Texts.back().find("Δεν είναι δυνατή η εισαγωγή ασυνέχειας"), std::string::npos);
    EXPECT_EQ(c.Bruckner->Count(), 10);
}

TEST_F(LseFormMassHaul, OptimisationWantsOneSelectedLineAndTheOptionsPageRecomputesTheTable)
{
    TMessages messages;
    EnterMassHaul();
    PlaceLineAt100();
    TBrucknerLine& c = *Lse->BrucknerLine;
    ASSERT_EQ(c.DistrLines.Count(), 1);
    G().ClearSelected();
    Form->findChild<QAction*>("bt_LseOptimizeDistrLine")->trigger();
    EXPECT_EQ(messages.Texts.back(), "Πρέπει να επιλέξετε μια γραμμή διανομής");
    Click(PixelOf(30, 100));
    ASSERT_EQ(G().SelectedCount(), 1);
    messages.Texts.clear();
    Form->findChild<QAction*>("bt_LseOptimizeDistrLine")->trigger();
    EXPECT_TRUE(messages.Texts.empty()) << messages.Texts.front();
    EXPECT_EQ(c.DistrLines.Count(), 1);
    // The options of the curve, through the page "Bruckner".
    std::unique_ptr<ILseMassHaul> haul = MassHaulOptionsOf(*Lse);
    ASSERT_NE(haul, nullptr);
    EXPECT_NEAR(haul->Costs().x0, 7100, 1e-9);
    haul->SetCosts(100, 2, 50, 50, 0.5);
    EXPECT_NEAR(c.Option_x0, 4100, 1e-9);
    EXPECT_GT(c.MovementTable.RowCount(), 0);
    // The selected line deleted: no lines, an empty table. (A click on the
    // line that is already the current one would start its move.)
    G().ClearSelected();
    Click(PixelOf(30, c.DistrLines.getitem(0)->Level()));
    ASSERT_EQ(G().SelectedCount(), 1);
    Form->DeleteSelectedItems();
    EXPECT_EQ(c.DistrLines.Count(), 0);
    EXPECT_EQ(c.MovementTable.RowCount(), 0);
    EXPECT_TRUE(Lse->MassHaulItems->Lines.empty());
    Repaint();
}

TEST_F(LseFormMassHaul, TheCurveIsWrittenAndReadBackThroughTheFileCommands)
{
    TMessages messages;
    EnterMassHaul();
    TempFolder folder;
    const std::string file = (folder.Path / "curve.txt").string();
    Form->ChooseFile = [&](bool, const std::string&, const std::string&) { return file; };
    Form->findChild<QAction*>("mi_BrucknerSave")->trigger();
    EXPECT_EQ(messages.Texts.back(), "Η εξαγωγή ολοκληρώθηκε με επιτυχία");
    ASSERT_TRUE(fs::exists(file));
    // Read back: the inserted sections (left out: the answer was no) come
    // again and the ordinates are those of the sections.
    Form->bt_MhkoState->trigger();
    Form->findChild<QAction*>("mi_LoadBruckner")->trigger();
    EXPECT_EQ(messages.Texts.back(), "Η εισαγωγή ολοκληρώθηκε με επιτυχία");
    EXPECT_EQ(Lse->LseMode, 3);
    ASSERT_NE(Lse->BrucknerLine, nullptr);
    EXPECT_EQ(Lse->BrucknerLine->Bruckner->Count(), 9);
    // The curve read has the sections' areas: entering the mode it takes
    // their build and asks nothing.
    EXPECT_EQ(Lse->BrucknerLine->SecBuildNo, 7);
    // A file with a line that is short names the file and the line, and
    // leaves the curve.
    WriteFileBytes(file, "h\r\n0,A,1,2,0\r\n20,B,1\r\n");
    Form->findChild<QAction*>("mi_LoadBruckner")->trigger();
    EXPECT_NE(messages.Texts.back().find("curve.txt"), std::string::npos) << messages.Texts.back();
    EXPECT_EQ(Lse->BrucknerLine->Bruckner->Count(), 9);
    // Copied into a grade line: (station, ordinate / 1000).
    const int64_t lines = Lse->PLines.Count();
    // (The menu entry is hidden, as the window has it.)
    Form->BrucknerToPolyClick();
    ASSERT_EQ(Lse->PLines.Count(), lines + 1);
    const TPolyLine& grade = *Lse->PLines[Lse->PLines.Count() - 1];
    ASSERT_GE(grade.PIList.Count(), 2);
    EXPECT_NEAR(grade.PIList[1]->y, 0.15, 1e-9);  // B at 20: 150 m³
}

// A click on the balancing line that is the current one moves it: a new
// level and its two crossings there; with Shift, its crossings are chosen
// again at its level.
TEST_F(LseFormMassHaul, ASecondClickOnTheCurrentLineMovesItAndShiftChoosesItsCrossingsAgain)
{
    TMessages messages;
    EnterMassHaul();
    PlaceLineAt100();
    const TBrucknerLine& c = *Lse->BrucknerLine;
    ASSERT_EQ(c.DistrLines.Count(), 1);
    G().ClearSelected();
    Click(PixelOf(30, 100));
    ASSERT_EQ(G().SelectedCount(), 1);
    Click(PixelOf(30, 100));  // the move starts
    ASSERT_TRUE(G().PreviewMode);
    Click(PixelOf(30, 130));
    Click(PixelOf(15, 130));
    Click(PixelOf(45, 130));
    ASSERT_FALSE(G().PreviewMode);
    ASSERT_EQ(c.DistrLines.Count(), 1);
    const TDistributionLine& l = *c.DistrLines.getitem(0);
    EXPECT_NEAR(l.Level(), 130, 1 / G().ViewScaleY);
    EXPECT_LT(l.LeftX(), 20);
    EXPECT_GT(l.RightX(), 40);
    EXPECT_NEAR(c.MovementTable.Item(1).Col(3), Round2(170 - l.Level()), 1e-9);
    // Shift: the crossings again at 130, the same two chosen in reverse.
    G().ClearSelected();
    Click(PixelOf(30, l.Level()));
    Click(PixelOf(30, l.Level()), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_TRUE(G().PreviewMode);
    const double left = l.LeftX(), right = l.RightX();
    Click(PixelOf(right, l.Level()));
    Click(PixelOf(left, l.Level()));
    ASSERT_FALSE(G().PreviewMode);
    EXPECT_DOUBLE_EQ(l.LeftX(), left);
    EXPECT_DOUBLE_EQ(l.RightX(), right);
    EXPECT_TRUE(messages.Texts.empty()) << messages.Texts.front();
}

// Clicking the first crossing again for the second asks for the second
// crossing again; the line then takes the two chosen.
TEST_F(LseFormMassHaul, TheSameCrossingTwiceAsksAgainForTheSecond)
{
    TMessages messages;
    EnterMassHaul();
    Form->findChild<QAction*>("bt_LseNewDistrLine")->trigger();
    Click(PixelOf(30, 100));
    Click(PixelOf(11.667, 100));
    Click(PixelOf(11.667, 100));
    EXPECT_TRUE(G().PreviewMode);
    EXPECT_EQ(Lse->BrucknerLine->DistrLines.Count(), 0);
    Click(PixelOf(50.435, 100));
    EXPECT_FALSE(G().PreviewMode);
    ASSERT_EQ(Lse->BrucknerLine->DistrLines.Count(), 1);
    EXPECT_NEAR(Lse->BrucknerLine->DistrLines.getitem(0)->RightX(), 50.435, 20 / G().ViewScaleY);
    EXPECT_TRUE(messages.Texts.empty());
}

// One selected balancing line offers its crossings to be chosen again from
// the pop-up menu, and no transformations.
TEST_F(LseFormMassHaul, ThePopupOfABalancingLineChoosesItsCrossingsAgain)
{
    TMessages messages;
    EnterMassHaul();
    PlaceLineAt100();
    G().ClearSelected();
    Click(PixelOf(30, 100));
    ASSERT_EQ(G().SelectedCount(), 1);
    Form->BuildPopupMenu(30, 100);
    const std::vector<int32_t> ids = Form->PopupIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), 600), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 250), ids.end());
    Form->PopupClicked(nullptr, 600, 30, 100);
    ASSERT_TRUE(G().PreviewMode);
    EXPECT_EQ(G().CurrentData.PrePhase, 1);  // the crossings at its level, the first to choose
    const TDistributionLine& l = *Lse->BrucknerLine->DistrLines.getitem(0);
    const double left = l.LeftX(), right = l.RightX();
    Click(PixelOf(left, l.Level()));
    Click(PixelOf(right, l.Level()));
    EXPECT_FALSE(G().PreviewMode);
    EXPECT_DOUBLE_EQ(l.LeftX(), left);
    EXPECT_TRUE(messages.Texts.empty());
}
