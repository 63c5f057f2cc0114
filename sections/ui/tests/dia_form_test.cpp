#include "sections/ui/dia_form.h"

#include "core/error.h"
#include "core/global_texts.h"
#include "core/program_globals.h"
#include "core/program_settings.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/undo.h"
#include "engine/context.h"
#include "engine/qt/polyra_control.h"
#include "graphics/graphics_start.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"
#include "sec_window_fixture.h"
#include "sections/ui/import_diagram_form.h"
#include "sections/ui/section_set_dialogs.h"
#include "sections/ui/xth_group_form.h"
#include "sections/embado.h"
#include "sections/sec_messages.h"
#include "sections/sec_point.h"
#include "sections/ui/quick_search_form.h"
#include "sections/ui/sec_quick_settings_form.h"
#include "sections/ui/typical_control_form.h"
#include "sections/ui/section_control_form.h"
#include "sections/view/grx_dia.h"
#include "sections/works_catalogue.h"
#include "ui/docking/dock_common.h"
#include "ui/docking/dockable_form_host.h"
#include "ui/icons/image_manager.h"
#include "ui/tests/widget_golden.h"
#include "ui/workwindow/section_commands.h"
#include "ui/workwindow/workspaces.h"

#include <map>
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QApplication>
#include <QFont>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>
#include <QStyleFactory>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace vialtro {
namespace {

void Pump()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// The main window as the section window sees it: its menu rebuilds are
// counted.
class TTestHost : public ICommonFormHost {
public:
    void SwitchToWorkspace(bool) override {}
    void ReplayLastCommand() override {}
    void PrevItem() override {}
    void NextItem() override {}
    void Redo() override {}
    void ShowWorkspace(int32_t) override {}
    TDockableFormHost* QuickSettingsHost() override { return nullptr; }
    QWidget* ActiveControl() const override { return nullptr; }
    void SetActiveControl(QWidget*) override {}
    void UpdateMainMenu() override { ++MenuUpdates; }
    TDockableFormHost* SectionControlsHost() override { return Panels; }
    int MenuUpdates = 0;
    TDockableFormHost* Panels = nullptr;
};

class SectionWindow : public testing::SectionWindowTest {
protected:
    static void SetUpTestSuite()
    {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setFont(QFont("DejaVu Sans", 9));
        Icons = new testing::TempFolder;
        RegisterProgramIcons(Icons->Path);
        SetDockTickCount([] { return uint32_t(1000); });
        BuildGammaTable();
        LoadMarkerImages();
        CreateLineTypes();
        CurrentDPIScale = 1;
        SetGlobalTexts();
    }
    static void TearDownTestSuite()
    {
        FreeLineTypes();
        FreeMarkerImages();
        FreeProgramIcons();
        SetDockTickCount(nullptr);
        delete Icons;
    }
    void SetUp() override
    {
        SectionWindowTest::SetUp();
        RegisterSectionView(ProjectModelRegistry());
        InitializeDockCommon(96);
    }
    void TearDown() override
    {
        Form.reset();
        FinalizeDockCommon();
        SectionWindowTest::TearDown();
    }
    // The window on the set, shown with its engine control at a fixed size.
    void Open(int Width = 1100, int Height = 600)
    {
        Form.reset(NewDiaForm(Project, 1, false, &Host, nullptr, nullptr));
        ASSERT_NE(Form, nullptr);
        Project.GrxInProject = Form->DiaGrx();
        Form->resize(Width, Height);
        Form->show();
        Pump();
        Form->WorkspaceSet();
        Form->DiaGrx()->ZoomExtents();
        Form->PolyraControl->repaint();
        Pump();
    }
    TGrxDia& G() { return *Form->DiaGrx(); }
    QPoint PixelOf(double x, double y)
    {
        double px, py;
        G().WorldToPixel(x, y, px, py);
        return QPoint(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
    }
    void Press(const QPoint& P, Qt::MouseButton B, Qt::KeyboardModifiers Mods = {})
    {
        QMouseEvent e(QEvent::MouseButtonPress, P, Form->PolyraControl->mapToGlobal(P), B, B, Mods);
        Form->PolyraControlMouseDown(&e);
    }
    void Move(const QPoint& P, Qt::MouseButtons Held = Qt::NoButton, Qt::KeyboardModifiers Mods = {})
    {
        QMouseEvent e(QEvent::MouseMove, P, Form->PolyraControl->mapToGlobal(P), Qt::NoButton, Held, Mods);
        Form->PolyraControlMouseMove(&e);
    }
    void Release(const QPoint& P, Qt::MouseButton B, Qt::KeyboardModifiers Mods = {})
    {
        QMouseEvent e(QEvent::MouseButtonRelease, P, Form->PolyraControl->mapToGlobal(P), B, Qt::NoButton, Mods);
        Form->PolyraControlMouseUp(&e);
    }
    void Click(const QPoint& P, Qt::MouseButton B = Qt::LeftButton, Qt::KeyboardModifiers Mods = {})
    {
        Move(P);
        Press(P, B, Mods);
        Release(P, B, Mods);
    }
    std::string Panel(int i) const { return Form->CurrentMsgArray()[i].s; }

    static inline testing::TempFolder* Icons = nullptr;
    TTestHost Host;
    std::unique_ptr<TDiaForm> Form;
};

// ---- the track bar and stepping ----------------------------------------------------------

TEST_F(SectionWindow, TrackBarOfOneSectionHasRangeZeroAndReadsOneOfOne)
{
    SetWithSections(1);
    Open();
    EXPECT_EQ(Form->KmPosTrackBar->minimum(), 0);
    EXPECT_EQ(Form->KmPosTrackBar->maximum(), 0);
    EXPECT_EQ(Form->KmPosTrackBar->toolTip().toStdString(), "1 / 1");
}

TEST_F(SectionWindow, TrackBarStepsToTheSectionAtItsPositionAndBackToTheCurrentOnlyRewritesTheHint)
{
    TSecProjectModel& set = SetWithSections(5);
    Open();
    EXPECT_EQ(Form->KmPosTrackBar->toolTip().toStdString(), "1 / 5");
    Form->KmPosTrackBar->setValue(3);
    EXPECT_EQ(set.Diatomh->Name(), "Δ4");
    EXPECT_EQ(Form->KmPosTrackBar->toolTip().toStdString(), "4 / 5");
    // An edit recorded in the section's history stays when the bar is moved
    // onto the section already shown: nothing is loaded again.
    TDiatomh* shown = set.Diatomh;
    const int32_t id = set.DiatomhId;
    Form->KmPosTrackBar->setToolTip("stale");
    Form->KmPosTrackBarChange();
    EXPECT_EQ(set.Diatomh, shown);
    EXPECT_EQ(set.DiatomhId, id);
    EXPECT_EQ(Form->KmPosTrackBar->toolTip().toStdString(), "4 / 5");
}

TEST_F(SectionWindow, PageKeysAndButtonsStepThroughSectionsOnlyInSectionsMode)
{
    TSecProjectModel& set = SetWithSections(3);
    Open();
    QTest::keyClick(Form->PolyraControl, Qt::Key_PageDown);
    EXPECT_EQ(set.Diatomh->Name(), "Δ2");
    EXPECT_EQ(Form->KmPosTrackBar->value(), 1);
    Form->findChild<QAction*>("btnNextSection")->trigger();
    EXPECT_EQ(set.Diatomh->Name(), "Δ3");
    Form->findChild<QAction*>("btnNextSection")->trigger();
    EXPECT_EQ(set.Diatomh->Name(), "Δ3");
    QTest::keyClick(Form->PolyraControl, Qt::Key_PageUp);
    EXPECT_EQ(set.Diatomh->Name(), "Δ2");

    Form->SetModeClick(ssTypicals);
    ASSERT_EQ(set.State(), ssTypicals);
    QTest::keyClick(Form->PolyraControl, Qt::Key_PageDown);
    QTest::keyClick(Form->PolyraControl, Qt::Key_PageUp);
    Form->SetModeClick(ssSections);
    EXPECT_EQ(set.Diatomh->Name(), "Δ2");
}

TEST_F(SectionWindow, NextItemWrapsOnAClosedLineOnlyAndPrevItemWrapsBack)
{
    TSecProjectModel& set = SetWithSections(1);
    Open();
    TCurve* design = set.Diatomh->Tex();
    design->SelectItem();
    G().SetCurrentItem(design);
    TCurrentData& c = G().CurrentData;
    c.Count = 2;
    c.Item = 1;
    c.Wrap = false;
    Form->NextItem();
    EXPECT_EQ(c.Item, 1);
    c.Wrap = true;
    Form->NextItem();
    EXPECT_EQ(c.Item, 0);
    Form->PrevItem();
    EXPECT_EQ(c.Item, 1);
    c.Wrap = false;
    c.Item = 0;
    Form->PrevItem();
    EXPECT_EQ(c.Item, 0);
}

// ---- modes, pending mode, undo -------------------------------------------------------------

TEST_F(SectionWindow, PendingModeWithTheHeldValueTouchesNoMenuAndNoProject)
{
    SetWithSections(2);
    Open();
    int changes = 0;
    Project.OnChange = [&] { ++changes; };
    const int menus = Host.MenuUpdates;
    Form->SetPendingMode(false);
    EXPECT_EQ(Host.MenuUpdates, menus);
    EXPECT_EQ(changes, 0);
    Form->SetPendingMode(true);
    EXPECT_EQ(Host.MenuUpdates, menus + 1);
    EXPECT_EQ(changes, 1);
    // While it is on the mode cannot change.
    Form->SetModeClick(ssTypicals);
    EXPECT_EQ(Messages, std::vector<std::string>{"Είστε σε κατάσταση ορισμού σημείου αναφοράς."});
    Project.OnChange = nullptr;
}

TEST_F(SectionWindow, UndoIsTheHistoryOfTheSectionShownInEachMode)
{
    TSecProjectModel& set = SetWithSections(2);
    Open();
    ASSERT_NE(set.Diatomh->SecUndo, nullptr);
    EXPECT_EQ(Form->GetUndo(), set.Diatomh->SecUndo.get());
    Form->NextSectionClick();
    EXPECT_EQ(Form->GetUndo(), set.GetCSectionByIndex(1)->SecUndo.get());
    Form->SetModeClick(ssTypicals);
    EXPECT_EQ(Form->GetUndo(), set.TypDiatomh->SecUndo.get());
}

TEST_F(SectionWindow, EachModeKeepsItsOwnViewPosition)
{
    TSecProjectModel& set = SetWithSections(2);
    Open();
    G().ViewX = 3;
    G().ViewY = 101;
    G().ViewScaleX = G().ViewScaleY = 40;
    Form->SetModeClick(ssTypicals);
    G().ViewX = -7;
    G().ViewScaleX = G().ViewScaleY = 9;
    Form->SetModeClick(ssSections);
    EXPECT_DOUBLE_EQ(G().ViewX, 3);
    EXPECT_DOUBLE_EQ(G().ViewY, 101);
    EXPECT_DOUBLE_EQ(G().ViewScaleX, 40);
    Form->SetModeClick(ssTypicals);
    EXPECT_DOUBLE_EQ(G().ViewX, -7);
    EXPECT_DOUBLE_EQ(G().ViewScaleX, 9);
    EXPECT_EQ(set.State(), ssTypicals);
    EXPECT_FALSE(Form->tbPickSections2->isVisibleTo(Form.get()));
    EXPECT_TRUE(Form->tbVertTypical->isVisibleTo(Form.get()));
}

TEST_F(SectionWindow, UserDiagramsBecomeConstantsOverStationsZeroToTenInTypicalMode)
{
    TSecProjectModel& set = SetWithSections(1);
    TDiagrammata* user = set.Diagrammata();
    if (!user) {
        TRoadSet* rs = Project.Manager->RoadSetById(1);
        ASSERT_NE(rs, nullptr);
        GTEST_SKIP() << "the road set has no diagrams in this project";
    }
    TDiagramma& withPoints = user->NewDiagramma(100, "Χρήστη");
    const int32_t code = withPoints.Code;
    withPoints.NewPoint(5, 2.5);
    withPoints.NewPoint(50, 7);
    TDiagramma& empty = user->NewDiagramma(100, "Κενό");
    const int32_t emptyCode = empty.Code;
    set.TypDiagrammata->NewDiagramma(100, "Παλιό").NewPoint(0, 1);
    Open();
    Form->SetModeClick(ssTypicals);
    const TDiagramma* copy = set.TypDiagrammata->DiagrammaByCode(code);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->Count(), 2);
    EXPECT_DOUBLE_EQ(copy->Points()[0].X, 0);
    EXPECT_DOUBLE_EQ(copy->Points()[1].X, 10);
    EXPECT_DOUBLE_EQ(copy->Points()[0].Y, 2.5);
    EXPECT_DOUBLE_EQ(copy->Points()[1].Y, 2.5);
    EXPECT_EQ(set.TypDiagrammata->DiagrammaByCode(emptyCode), nullptr);
    int32_t users = 0;
    for (int32_t i = 0; i < set.TypDiagrammata->Count(); ++i)
        users += set.TypDiagrammata->GetDiagramma(i)->Code >= 100;
    EXPECT_EQ(users, 1);
}

// ---- messages -------------------------------------------------------------------------------

TEST_F(SectionWindow, GotoMessageShowsTheSectionAndClampsThePointToTheLine)
{
    TSecProjectModel& set = SetWithSections(3);
    Open();
    TDiatomh* third = set.GetCSectionByIndex(2);
    TCurve* ground = third->Fys();
    struct Case {
        int32_t Item;
        int32_t Expected;
    };
    for (const Case c : {Case{-5, 0}, Case{7, 7}, Case{500, ground->Count() - 1}}) {
        set.Errors->AddMsg(secWarning, third, "Μήνυμα", ground, c.Item);
        ASSERT_NE(Form->MessagesView(), nullptr);
        ASSERT_GT(Form->MessagesView()->topLevelItemCount(), 0);
        Form->GotoMessage(*set.Errors->Item(set.Errors->Count() - 1));
        EXPECT_EQ(set.Diatomh, third);
        EXPECT_EQ(G().CurrentItem(), ground);
        EXPECT_EQ(G().CurrentData.Item, c.Expected) << c.Item;
    }
    // The pop-up deletes one message with its node.
    const int nodes = Form->MessagesView()->topLevelItemCount();
    set.Errors->DeleteMsg(set.Errors->Item(0));
    EXPECT_EQ(Form->MessagesView()->topLevelItemCount(), nodes - 1);
}

TEST_F(SectionWindow, TheSectionPanelIsTheHostsActivePanelInSectionsModeOnly)
{
    TSecProjectModel& set = SetWithSections(3);
    auto panels = std::make_unique<TDockableFormHost>();
    Host.Panels = panels.get();
    Open();
    Form->InitializeForms();
    Form->UpdateForms();
    ASSERT_NE(panels->ActiveHostedControlPair(), nullptr);
    EXPECT_EQ(panels->ActiveHostedControlPair()->Control, Form->SectionControlForm);
    EXPECT_EQ(Form->SectionControlForm->Sec, &set);
    Form->SetModeClick(ssTypicals);
    ASSERT_NE(panels->ActiveHostedControlPair(), nullptr);
    EXPECT_EQ(panels->ActiveHostedControlPair()->Control, static_cast<TDockableFormBase*>(Form->TypicalPanel));
    Form->SetModeClick(ssSections);
    ASSERT_NE(panels->ActiveHostedControlPair(), nullptr);
    EXPECT_EQ(panels->ActiveHostedControlPair()->Control, Form->SectionControlForm);
    Form->FinalizeForms();
    EXPECT_EQ(Form->SectionControlForm->Sec, nullptr);
    Form.reset();
    EXPECT_EQ(panels->HostedControlPairCount(), 0);
    Host.Panels = nullptr;
}

TEST_F(SectionWindow, TheLastTypicalSettingPresetsTheBatchTypicalOnlyWhenItNamesOne)
{
    TSecProjectModel& set = SetWithSections(1);
    AddTypical(set, "Α");
    TTypikh& b = AddTypical(set, "Β");
    const std::string saved = LastTypical;
    struct Case {
        const char* Setting;
        TTypikh* Expected;
    };
    for (const Case c : {Case{"Β", &b}, Case{"", nullptr}, Case{"Γ", nullptr}}) {
        LastTypical = c.Setting;
        Open();
        EXPECT_EQ(Form->MazCalcTyp, c.Expected) << c.Setting;
    }
    LastTypical = saved;
}

// ---- the registered commands -------------------------------------------------------------------

TEST_F(SectionWindow, EntriesOfOtherPartsRunTheirRegisteredCommandAndAreDisabledWithout)
{
    SetWithSections(2);
    int ran = 0;
    TSec* seen = nullptr;
    SectionCommands()["Εκτύπωση Πίνακα Χωματισμών"] = [&](TCommonForm&, TSec* Sec) {
        ++ran;
        seen = Sec;
    };
    Open();
    QAction* button = Form->findChild<QAction*>("btnPrintXom");
    QAction* entry = Form->findChild<QAction*>("Εκτύπωση Πίνακα Χωματισμών");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(entry->isEnabled());
    entry->trigger();
    button->trigger();
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(seen, Form->Sec);
    SectionCommands().erase("Εκτύπωση Πίνακα Χωματισμών");
    Form->PrepareMainMenu();
    EXPECT_FALSE(entry->isEnabled());
    EXPECT_FALSE(Form->findChild<QAction*>("btnDelDia")->isEnabled());
}

TEST_F(SectionWindow, GroupsEntryOpensTheGroupsFormOfTheWindowsSet)
{
    SetWithSections(2);
    SectionCommands().erase("Διαχείριση Ομάδων Διατομών");
    RegisterXThGroupForm();
    Open();
    QAction* entry = Form->findChild<QAction*>("Διαχείριση Ομάδων Διατομών");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEnabled());
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* groups = qobject_cast<TXThGroupForm*>(QApplication::activeModalWidget());
        shown = groups != nullptr;
        if (groups)
            groups->CancelClick();
    });
    entry->trigger();
    EXPECT_TRUE(shown);
    SectionCommands().erase("Διαχείριση Ομάδων Διατομών");
    SectionCommands().erase("Εισαγωγή από ASCII: Διαγραμμάτων");
}

TEST_F(SectionWindow, SetDialogEntriesOpenTheirDialogsOnTheWindowsSet)
{
    SetWithSections(2);
    RegisterSectionSetDialogs();
    Open();
    const std::map<std::string, std::string> dialogs = {
        {"Προδιαγραφές Δρόμου", "D_PrefsForm"}, {"Ποσοστά Προϊόντων Εκσκαφής", "D_PosostaForm"}, {"Ποσότητες", "D_EmbForm"},
        {"Στοιχεία Διατομών", "D_MazSecInfoForm"}};
    // The diagrams import starts with its file dialog, then its own.
    RegisterImportDiagramForm();
    QAction* diagrams = nullptr;
    for (QAction* a : Form->findChildren<QAction*>())
        if (a->property("secCommand").toString() == "Εισαγωγή από ASCII: Διαγραμμάτων")
            diagrams = a;
    ASSERT_NE(diagrams, nullptr);
    EXPECT_TRUE(diagrams->isEnabled());
    for (const auto& [name, dialog] : dialogs) {
        QAction* entry = Form->findChild<QAction*>(QString::fromStdString(name));
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_TRUE(entry->isEnabled()) << name;
        QString shown;
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown = d->objectName();
                d->reject();
            }
        });
        entry->trigger();
        EXPECT_EQ(shown.toStdString(), dialog);
    }
    for (const auto& [name, dialog] : dialogs)
        SectionCommands().erase(name);
    SectionCommands().erase("Διαχείριση Ομάδων Διατομών");
}

// ---- the viewport ------------------------------------------------------------------------------

TEST_F(SectionWindow, ARightDragBeyondSixPixelsPansWithoutMenuAndAStillRightClickShowsIt)
{
    SetWithSections(1);
    Open();
    const QPoint p(400, 300);
    const double x0 = G().ViewX;
    Move(p);
    Press(p, Qt::RightButton);
    Move(p + QPoint(5, 0), Qt::RightButton);
    EXPECT_DOUBLE_EQ(G().ViewX, x0);
    // Beyond 6 pixels the pan starts from where the pointer is.
    Move(p + QPoint(30, 0), Qt::RightButton);
    Move(p + QPoint(60, 0), Qt::RightButton);
    EXPECT_NE(G().ViewX, x0);
    Release(p + QPoint(60, 0), Qt::RightButton);
    EXPECT_EQ(Form->ContextMenuCount, 0);
    Click(p, Qt::RightButton);
    EXPECT_EQ(Form->ContextMenuCount, 1);
}

TEST_F(SectionWindow, AMiddleDragPansFromTheFirstPixel)
{
    SetWithSections(1);
    Open();
    const QPoint p(400, 300);
    const double x0 = G().ViewX;
    Move(p);
    Press(p, Qt::MiddleButton);
    Move(p + QPoint(1, 0), Qt::MiddleButton);
    EXPECT_NE(G().ViewX, x0);
    Release(p + QPoint(1, 0), Qt::MiddleButton);
    EXPECT_EQ(Form->ContextMenuCount, 0);
}

TEST_F(SectionWindow, TheWheelZoomsByOnePointFourAboutThePointerOrWithShiftAboutTheCentre)
{
    SetWithSections(1);
    Open();
    const QPoint p(200, 150);
    double wx, wy;
    G().PixelToWorld(p.x(), p.y(), wx, wy);
    const double scale = G().ViewScaleX;
    QWheelEvent up(p, Form->PolyraControl->mapToGlobal(p), {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    Form->PolyraControlMouseWheelUp(&up);
    EXPECT_NEAR(G().ViewScaleX, scale * 1.4, 1e-9 * scale);
    double ax, ay;
    G().PixelToWorld(p.x(), p.y(), ax, ay);
    EXPECT_NEAR(ax, wx, 1e-6);
    EXPECT_NEAR(ay, wy, 1e-6);
    const double cx = G().ViewX, cy = G().ViewY;
    QWheelEvent down(p, Form->PolyraControl->mapToGlobal(p), {}, {0, -120}, Qt::NoButton, Qt::ShiftModifier,
                     Qt::NoScrollPhase, false);
    Form->PolyraControlMouseWheelDown(&down);
    EXPECT_NEAR(G().ViewScaleX, scale, 1e-9 * scale);
    EXPECT_NEAR(G().ViewX, cx, 1e-9);
    EXPECT_NEAR(G().ViewY, cy, 1e-9);
    EXPECT_EQ(Form->MouseStat, 2);
}

TEST_F(SectionWindow, StatusPanelZeroShowsThePointerAsXAndH)
{
    SetWithSections(1);
    Open();
    const QPoint p(300, 200);
    Move(p);
    double x, y;
    G().PixelToWorld(p.x(), p.y(), x, y);
    char expected[96];
    std::snprintf(expected, sizeof expected, "X=%.2f  H=%.2f", x, y);
    EXPECT_EQ(Panel(0), expected);
}

TEST_F(SectionWindow, TheMeasureTakesPointsUntilPhaseNinetyNine)
{
    SetWithSections(1);
    Open();
    Form->StartMeasure();
    ASSERT_EQ(Form->MouseFunc(), 170);
    Form->InsertPhase = 98;
    Click(QPoint(100, 100));
    EXPECT_EQ(Form->InsertPhase, 99);
    Click(QPoint(120, 100));
    EXPECT_EQ(Form->InsertPhase, 99);
    EXPECT_EQ(Form->MouseFunc(), 170);
}

TEST_F(SectionWindow, AVertexOfALineOfFamilyNineteenIsSelectedButNeverDragged)
{
    TSecProjectModel& set = SetWithSections(1);
    TCurve* line = set.Diatomh->NewCurveByEKS(16, 0, 0);
    line->NewPoint(-1, spPoint, -20, 90, 0);
    line->NewPoint(-1, spPoint, 20, 90, 0);
    Open();
    for (const int32_t family : {19, 0}) {
        line->fCode = family;
        G().ClearSelected();
        Form->SetMouseFunc(0);
        const QPoint v = PixelOf(-20, 90);
        Click(v);  // selects the line
        Click(v);  // the vertex of the current line
        EXPECT_TRUE(line->GetSelected()) << family;
        EXPECT_EQ(Form->MouseFunc(), family == 19 ? 0 : 400) << family;
        Form->EndInsertItem();
    }
}

TEST_F(SectionWindow, ADraggedPointMovesUnderTheSectionsOwnUndo)
{
    TSecProjectModel& set = SetWithSections(1);
    Open();
    TCurve* design = set.Diatomh->Tex();
    ASSERT_EQ(design->Count(), 2);
    const QPoint v = PixelOf(-6, 101);
    Click(v);
    Click(v);
    ASSERT_EQ(Form->MouseFunc(), 400);
    const QPoint to = PixelOf(-12, 97);
    Move(to);
    Click(to);
    EXPECT_EQ(Form->MouseFunc(), 0);
    double x, y;
    G().PixelToWorld(to.x(), to.y(), x, y);
    EXPECT_NEAR(design->PList[0]->X(), x, 1e-9);
    EXPECT_NEAR(design->PList[0]->Y(), y, 1e-9);
    TUndo* undo = Form->GetUndo();
    ASSERT_EQ(undo, set.Diatomh->SecUndo.get());
    ASSERT_TRUE(undo->UndoAction());
    design = set.Diatomh->Tex();
    EXPECT_DOUBLE_EQ(design->PList[0]->X(), -6);
    EXPECT_DOUBLE_EQ(design->PList[0]->Y(), 101);
}

TEST_F(SectionWindow, ANewLineTakesItsPointsByClickAndTypedNumbersButNotBadOnes)
{
    TSecProjectModel& set = SetWithSections(1);
    Open();
    const int32_t before = set.Diatomh->Curves.Count();
    Form->ExecDialog = [](QDialog&) { return int(QDialog::Accepted); };
    Form->D_btnNewLineClick();
    ASSERT_EQ(Form->MouseFunc(), 401);
    ASSERT_EQ(set.Diatomh->Curves.Count(), before + 1);
    TCurve* line = set.Diatomh->Curves[before];
    EXPECT_EQ(line->eCode(), DefaultInsertLineTask);
    Click(PixelOf(-10, 95));
    Click(PixelOf(0, 96));
    EXPECT_EQ(line->Count(), 2);
    // Typed in the status bar's input form: a number is taken; "INF", an
    // empty box or one of letters only (deleted as typed) is refused with a
    // message.
    for (const char* bad : {"INF", "", "abc"}) {
        Messages.clear();
        Form->ExecDialog = [bad](QDialog& d) {
            for (QLineEdit* e : d.findChildren<QLineEdit*>())
                e->setText(bad);
            return int(QDialog::Accepted);
        };
        Form->PanelClick(1);
        EXPECT_EQ(Messages, std::vector<std::string>{"Δεν δώσατε πραγματικό αριθμό."}) << bad;
        EXPECT_EQ(line->Count(), 2) << bad;
    }
    Form->ExecDialog = [](QDialog& d) {
        const auto edits = d.findChildren<QLineEdit*>();
        for (int i = 0; i < edits.size(); ++i)
            edits[i]->setText(i == 0 ? "10" : "97");
        return int(QDialog::Accepted);
    };
    Form->PanelClick(1);
    ASSERT_EQ(line->Count(), 3);
    EXPECT_DOUBLE_EQ(line->PList[2]->X(), 10);
    EXPECT_DOUBLE_EQ(line->PList[2]->Y(), 97);
    Click(PixelOf(0, 0), Qt::RightButton);
    EXPECT_EQ(Form->MouseFunc(), 0);
}

TEST_F(SectionWindow, StatusPanelThreeTellsTheSelectedPointOrTheCount)
{
    TSecProjectModel& set = SetWithSections(1);
    Open();
    EXPECT_EQ(Panel(3), "");
    const QPoint v = PixelOf(6, 101);
    Click(v);
    ASSERT_EQ(G().CurrentItem(), set.Diatomh->Tex());
    const std::string info = Panel(3);
    const std::string tail = " (2/2)  [6.00, 101.00]";
    ASSERT_GE(info.size(), tail.size());
    EXPECT_EQ(info.substr(info.size() - tail.size()), tail) << info;
    set.Diatomh->Fys()->SelectItem();
    Form->SelectionChanged();
    EXPECT_EQ(Panel(3), "2 επιλεγμένα αντικείμενα");
    G().ClearSelected();
    Form->SelectionChanged();
    EXPECT_EQ(Panel(3), "");
}

TEST_F(SectionWindow, TheRoadPickerListsTheMembersAndItsButtonStepsOnWrappingToTheFirst)
{
    // The composite set of road set 1 and the ordinary set of road set 2,
    // whose section is a member of the composite section.
    TSecProjectModel& composite = NewSet(true);
    TDiatomh* joined = AddSection(composite, "Σ1", 0);
    for (int32_t at = composite.SecIndex.IndexOfName("??"); at >= 0; at = composite.SecIndex.IndexOfName("??"))
        composite.DelDiatByIndex(at);
    TRoadSet* second = Project.Manager->AddRoadSet(2);
    second->SecExists = true;
    second->Name = "Κλάδος";
    auto other = ProjectModelRegistry().SectionSet(Project);
    other->SetRoadSetId(2);
    Project.SecList.push_back(std::move(other));
    auto& member = dynamic_cast<TSecProjectModel&>(*Project.SecList.back());
    TDiatomh* part = AddSection(member, "Κ1", 0);
    ASSERT_NE(joined, nullptr);
    ASSERT_NE(part, nullptr);
    ASSERT_NE(joined->SubDiats, nullptr);
    joined->SubDiats->AddDiat(2, part->id(), part, 0);
    part->CompositeDia = joined;
    composite.DiatomhId = joined->id();
    composite.ReloadDiatomh();

    Form.reset(NewDiaForm(Project, 1, true, &Host, nullptr, nullptr));
    ASSERT_NE(Form, nullptr);
    Form->Refresh_PickRoad();
    const QList<QAction*> entries = Form->pmPickRoad->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text().toStdString(), "Κλάδος");
    EXPECT_EQ(entries[1]->text().toStdString(), "Σύνθετος Δρόμος");
    EXPECT_TRUE(Form->btnPickRoad->isEnabled());
    EXPECT_EQ(Form->btnPickRoad->text().toStdString(), "Σύνθετος Δρόμος");
    // The composite entry is the last: the button leads to the first, the
    // member road's section made current in its own set.
    member.DiatomhId = -1;
    Form->btnPickRoad->click();
    EXPECT_EQ(member.DiatomhId, part->id());
}

// ---- quick search ---------------------------------------------------------------------------------

TEST_F(SectionWindow, QuickSearchFindsTheLaterSectionTheLastPastTheEndAndNamesByCase)
{
    TSecProjectModel& set = SetWithSections(4);  // 0, 20, 40, 60
    Open();
    TD_QuickSearchForm search;
    search.Sec = &set;
    search.DForm = Form.get();
    struct Case {
        const char* Km;
        const char* Name;
    };
    for (const Case c : {Case{"20", "Δ2"}, Case{"25.5", "Δ3"}, Case{"-100", "Δ1"}, Case{"1000", "Δ4"}}) {
        search.edXth->setText(c.Km);
        search.SetFocused(search.edXth);
        search.btnFindClick();
        EXPECT_EQ(set.Diatomh->Name(), c.Name) << c.Km;
    }
    EXPECT_EQ(Form->KmPosTrackBar->value(), 3);
    search.edDiatomh->setText("Δ2");
    search.SetFocused(search.edDiatomh);
    search.btnFindClick();
    EXPECT_EQ(set.Diatomh->Name(), "Δ2");
    search.edDiatomh->setText("δ3");
    search.btnFindClick();
    EXPECT_EQ(set.Diatomh->Name(), "Δ2");
    // Unreadable chainages: a message, nothing changes; an empty box does
    // nothing at all.
    for (const char* bad : {"INF", "abc", "1e999"}) {
        Messages.clear();
        search.edXth->setText(bad);
        search.SetFocused(search.edXth);
        search.btnFindClick();
        EXPECT_EQ(Messages, std::vector<std::string>{"Μη αποδεκτή χιλιομετρική θέση."}) << bad;
        EXPECT_EQ(set.Diatomh->Name(), "Δ2");
    }
    Messages.clear();
    search.edXth->clear();
    search.btnFindClick();
    EXPECT_TRUE(Messages.empty());
}

// ---- quick settings ---------------------------------------------------------------------------------

TEST_F(SectionWindow, QuickSettingsMapEveryNodeAndRefuseUnknownIds)
{
    TSecProjectModel& set = SetWithSections(1);
    Open();
    TSecQuickSettingsForm& q = *Form->SecQuickSettings;
    G().ViewVars.GridVisible = true;
    G().ViewVars.SnapTomh = false;
    EXPECT_EQ(q.DataToState(4, -1, -1, 0), 4);
    EXPECT_EQ(q.DataToState(17, -1, -1, 0), 3);
    q.StateToData(4, 3, -1, -1, 0);
    EXPECT_FALSE(G().ViewVars.GridVisible);
    for (const int32_t id : {0, 1, 8, 14, 18, 20, 99}) {
        try {
            q.DataToState(id, -1, -1, 0);
            ADD_FAILURE() << id;
        } catch (const EVialtroError& e) {
            EXPECT_EQ(std::string(e.what()), "Unknown node id: " + std::to_string(id));
        }
        EXPECT_THROW(q.StateToData(id, 4, -1, -1, 0), EVialtroError);
    }
    // One node per work of code above 0; unchecking one hides its work.
    q.UpdateControls();
    int32_t positive = 0;
    for (int32_t i = 0; i < set.Ergasies->Ergasies.Count(); ++i)
        positive += set.Ergasies->Ergasies.Item(i)->eCode() > 0;
    q.DoRegenerateRightSide(18, -1);
    int32_t nodes = 0, index = -1;
    for (const auto& o : q.TreeViewR->Objects)
        if (o->Id == 19) {
            ++nodes;
            index = o->Index;
            EXPECT_GT(set.Ergasies->Ergasies.Item(o->Index)->eCode(), 0);
        }
    EXPECT_EQ(nodes, positive);
    ASSERT_GE(index, 0);
    TErgasiaItem* work = set.Ergasies->Ergasies.Item(index);
    work->Visible = true;
    q.StateToData(19, 3, index, -1, 0);
    EXPECT_FALSE(work->Visible);
}

// ---- bad sets and the workspace ------------------------------------------------------------------------

TEST_F(SectionWindow, ASetWithOnlyThePlaceholderOpensAndSteps)
{
    TSecProjectModel& set = NewSet();
    ASSERT_EQ(set.SecIndex.Count(), 1);
    Open();
    ASSERT_NE(set.Diatomh, nullptr);
    EXPECT_EQ(set.Diatomh->Name(), "??");
    EXPECT_EQ(Form->KmPosTrackBar->toolTip().toStdString(), "1 / 1");
    Form->NextSectionClick();
    Form->PrevSectionClick();
    Form->SetModeClick(ssTypicals);
    Form->SetModeClick(ssSections);
    Form->PolyraControl->repaint();
    Pump();
    EXPECT_GT(Form->PaintCount, 0);
}

TEST_F(SectionWindow, TheWorkspaceFactoryOpensTheWindowOnTheRoadSetsSet)
{
    SetWithSections(2);
    RegisterSectionsWorkspace();
    ASSERT_TRUE(WorkspaceFactories().count(WorkspaceSections));
    std::unique_ptr<TCommonForm> form(WorkspaceFactories()[WorkspaceSections](
        TWorkspaceArgs{&Project, &Host, nullptr, nullptr, 1, false}));
    ASSERT_NE(form, nullptr);
    EXPECT_NE(dynamic_cast<TDiaForm*>(form.get()), nullptr);
    EXPECT_EQ(form->windowTitle().left(8).toStdString(), "Διατομές");
    EXPECT_EQ(WorkspaceFactories()[WorkspaceSections](TWorkspaceArgs{&Project, &Host, nullptr, nullptr, 1, true}),
              nullptr);
}

// ---- computing the shown section ------------------------------------------------------------

// Closes the window when it goes out of scope, before the panels' host
// declared ahead of it.
struct TCloseFirst {
    std::unique_ptr<TDiaForm>& F;
    TTestHost& H;
    ~TCloseFirst()
    {
        F.reset();
        H.Panels = nullptr;
    }
};

// A section of the sample that its typical section computes: made not
// computed and without design line, the panel's button computes it again.
TEST_F(SectionWindow, ThePanelsComputeButtonComputesTheShownSectionFromItsTypicalInOneUndoBlock)
{
    const std::filesystem::path sample = std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path()
                                             .parent_path().parent_path() / "samples" / "Sample.qzw";
    ASSERT_TRUE(Project.LoadFromFile(sample));
    TSecProjectModel* set = nullptr;
    for (const auto& s : Project.SecList)
        if (auto* m = dynamic_cast<TSecProjectModel*>(s.get()); m && !m->Composite() && m->SecIndex.Count() > 1) {
            set = m;
            break;
        }
    ASSERT_NE(set, nullptr);
    bool found = false;
    for (int32_t i = 0; i < set->SecIndex.Count() && !found; ++i) {
        set->SaveDiatomh();
        set->DiatomhId = set->SecIndex[i]->id;
        set->ReloadDiatomh();
        found = set->Diatomh && set->Diatomh->CalcOk && set->Diatomh->MeTypikh == 1;
    }
    ASSERT_TRUE(found) << "no section of the sample is computed from its typical section";
    auto panels = std::make_unique<TDockableFormHost>();
    Host.Panels = panels.get();
    // The window goes before its panels' host, also when a check fails.
    const TCloseFirst closeFirst{Form, Host};
    Form.reset(NewDiaForm(Project, set->RoadSetId(), false, &Host, nullptr, nullptr));
    ASSERT_NE(Form, nullptr);
    Project.GrxInProject = Form->DiaGrx();
    Form->resize(1100, 600);
    Form->show();
    Pump();
    // As the main window does when the window becomes its active one.
    Form->InitializeForms();
    Form->UpdateForms();
    TDiatomh* shown = set->Diatomh;
    const int32_t designPoints = shown->Tex()->Count();
    ASSERT_GE(designPoints, 2);
    shown->CalcOk = false;
    shown->Tex()->ClearPoints();
    TSectionControlForm& panel = *Form->SectionControlForm;
    panel.UpdateMyControls();
    ASSERT_EQ(panel.DCalcWayCombo->currentIndex(), 1);
    const std::string typ = panel.DTypList->currentText().toStdString();
    // The docked panel's host is not on screen here: the button is pressed
    // as a click would.
    ASSERT_TRUE(panel.D_CalcDiatomh->isEnabled());
    panel.D_CalcDiatomh->click();
    shown = set->Diatomh;
    EXPECT_TRUE(shown->CalcOk) << (Messages.empty() ? std::string() : Messages.back());
    EXPECT_EQ(shown->MeTypikh, 1);
    ASSERT_NE(shown->Tex(), nullptr);
    EXPECT_EQ(shown->Tex()->Count(), designPoints);
    const std::vector<std::string> captions = shown->GetUndo()->UndoCaptions();
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0], "Υπολογισμός  με Τυπ. \"" + typ + "\"");
    // Undo brings back the section as it was before the computation.
    ASSERT_TRUE(Form->GetUndo()->UndoAction());
    EXPECT_FALSE(set->Diatomh->CalcOk);
    EXPECT_EQ(set->Diatomh->Tex()->Count(), 0);
    Form->FinalizeForms();
    Form.reset();
    Host.Panels = nullptr;
}

TEST_F(SectionWindow, ACropAxisGivenWithTheMouseCropsAndRecomputesTheSectionFromItsPoints)
{
    TSecProjectModel& set = SetWithSections(1);
    TCurve* right = set.Diatomh->NewCurveByEKS(5, 0, 0);
    right->NewPoint(-1, spPoint, 10, 95, 0);
    right->NewPoint(-1, spPoint, 20, 95, 0);
    set.Diatomh->MeTypikh = 1;
    set.Diatomh->FytType = 3;
    set.SaveDiatomh();
    auto panels = std::make_unique<TDockableFormHost>();
    Host.Panels = panels.get();
    // The window goes before its panels' host, also when a check fails.
    const TCloseFirst closeFirst{Form, Host};
    Open();
    Form->InitializeForms();
    Form->UpdateForms();
    const auto lineRightOfAxis = [&set] {
        for (const TCurve* c : set.Diatomh->Curves)
            for (const auto* p : c->PList)
                if (p->X() == 20 && p->Y() == 95)
                    return true;
        return false;
    };
    ASSERT_TRUE(lineRightOfAxis());
    Form->LastCropSide = 2;
    G().AutoCropAxisOn = true;
    Form->SetMouseFunc(802);
    Click(PixelOf(0, 101));
    TDiatomh* d = set.Diatomh;
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_FALSE(G().AutoCropAxisOn);
    EXPECT_EQ(d->MeTypikh, 0);
    EXPECT_EQ(d->FytType, 4);
    EXPECT_FALSE(lineRightOfAxis());
    const std::vector<std::string> captions = d->GetUndo()->UndoCaptions();
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0], "Αφαίρεση Τμήματος Γραμμών");
    ASSERT_TRUE(Form->GetUndo()->UndoAction());
    EXPECT_EQ(set.Diatomh->MeTypikh, 1);
    EXPECT_EQ(set.Diatomh->FytType, 3);
    // The line right of the axis is back.
    EXPECT_TRUE(lineRightOfAxis());
    Form->FinalizeForms();
    Form.reset();
    Host.Panels = nullptr;
}

TEST_F(SectionWindow, TheWindowDrawsAsTheGoldenInBothModes)
{
    TSecProjectModel& set = SetWithSections(3);
    AddTypical(set, "Τυπική Α");
    set.AssignTypikh(*set.TypDiatomh, set.TypikhAt(0), true);
    Open(1366, 700);
    EXPECT_TRUE(testing::WidgetMatchesGolden(*Form, "dia_form_sections"));
    Form->SetModeClick(ssTypicals);
    G().ZoomExtents();
    Form->PolyraControl->repaint();
    Pump();
    EXPECT_TRUE(testing::WidgetMatchesGolden(*Form, "dia_form_typical"));
}

// The program's sample project: the window on the section set of its first
// road set that has one, in both modes.
TEST_F(SectionWindow, TheSampleDrawsAsTheGoldenWindowInBothModes)
{
    const std::filesystem::path sample = std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path()
                                             .parent_path().parent_path() / "samples" / "Sample.qzw";
    ASSERT_TRUE(Project.LoadFromFile(sample));
    TSecProjectModel* set = nullptr;
    for (const auto& s : Project.SecList)
        if (auto* m = dynamic_cast<TSecProjectModel*>(s.get()); m && !m->Composite() && m->SecIndex.Count() > 1) {
            set = m;
            break;
        }
    if (!set)
        GTEST_SKIP() << "the sample holds no section set";
    Form.reset(NewDiaForm(Project, set->RoadSetId(), false, &Host, nullptr, nullptr));
    ASSERT_NE(Form, nullptr);
    Project.GrxInProject = Form->DiaGrx();
    Form->resize(1366, 700);
    Form->show();
    Pump();
    Form->KmPosTrackBar->setValue(std::min(5, Form->KmPosTrackBar->maximum()));
    G().ZoomExtents();
    Form->PolyraControl->repaint();
    Pump();
    EXPECT_TRUE(testing::WidgetMatchesGolden(*Form, "dia_form_sample_sections"));
    Form->SetModeClick(ssTypicals);
    G().ZoomExtents();
    Form->PolyraControl->repaint();
    Pump();
    EXPECT_TRUE(testing::WidgetMatchesGolden(*Form, "dia_form_sample_typical"));
}

}  // namespace
}  // namespace vialtro
