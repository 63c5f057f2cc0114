#include "sections/ui/dia_form.h"
#include "sections/ui/dia_grid.h"
#include "sections/ui/edit_line_form.h"
#include "sections/ui/edit_point_form.h"
#include "sections/ui/emb_form.h"
#include "sections/ui/print_form.h"

#include "core/codepage.h"
#include "core/error.h"
#include "core/global_texts.h"
#include "core/program_globals.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/translation_file.h"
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
#include "profile/model/lse_project_model.h"
#include "sections/view/grx_dia.h"
#include "sections/works_catalogue.h"
#include "ui/docking/dock_common.h"
#include "ui/docking/dockable_form_host.h"
#include "ui/icons/image_manager.h"
#include "ui/tests/widget_golden.h"
#include "core/property_types.h"
#include "properties/dialog_editors.h"
#include "properties/typed_editor_services.h"
#include "ui/inspector/property_grid.h"
#include "ui/workwindow/point_list_form.h"
#include "sections/ui/get_sec_name_km_dlg.h"
#include "ui/dialogs/small_input_dialogs.h"
#include "ui/workwindow/input_dialogs.h"
#include <QLabel>
#include <QCheckBox>
#include "sections/libraries/toixia_lib.h"
#include "sections/libraries/toixio_matrix.h"
#include "sections/ui/crop_diat_form.h"
#include "sections/libraries/lib_gfx.h"
#include "sections/ui/pick_epil_sxedia_dlg.h"
#include "properties/general_property.h"
#include "properties/inspector_presenter.h"
#include "ui/inspector/inspector2_form.h"
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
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
#include <fstream>
#include <functional>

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
    TInspector2Form* InspectorForm(int32_t) override { return Inspector; }
    int MenuUpdates = 0;
    TDockableFormHost* Panels = nullptr;
    TInspector2Form* Inspector = nullptr;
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
        // The context menu is built, not shown.
        Form->ShowPopupMenu = false;
        Project.GrxInProject = Form->DiaGrx();
        Form->resize(Width, Height);
        Form->show();
        Pump();
        Form->WorkspaceSet();
        Form->DiaGrx()->ZoomExtents();
        Form->PolyraControl->repaint();
        Pump();
    }
    // The sample's first set of plain sections, on a section its typical
    // section computes.
    TSecProjectModel* SampleSetOnATypicalSection()
    {
        const std::filesystem::path sample = std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path()
                                                 .parent_path().parent_path() / "samples" / "Sample.qzw";
        EXPECT_TRUE(Project.LoadFromFile(sample));
        TSecProjectModel* set = nullptr;
        for (const auto& s : Project.SecList)
            if (auto* m = dynamic_cast<TSecProjectModel*>(s.get()); m && !m->Composite() && m->SecIndex.Count() > 1) {
                set = m;
                break;
            }
        if (!set) {
            ADD_FAILURE() << "the sample has no set of sections";
            return nullptr;
        }
        bool found = false;
        for (int32_t i = 0; i < set->SecIndex.Count() && !found; ++i) {
            set->SaveDiatomh();
            set->DiatomhId = set->SecIndex[i]->id;
            set->ReloadDiatomh();
            found = set->Diatomh && set->Diatomh->CalcOk && set->Diatomh->MeTypikh == 1;
        }
        EXPECT_TRUE(found) << "no section of the sample is computed from its typical section";
        return found ? set : nullptr;
    }
    // The line editor's first line of at least two points that the
    // section's typical computes, chosen in its line box; none without one.
    static TCurve* ChooseTypicalLine(TD_EditLineForm& Dialog)
    {
        for (int i = 0; i < Dialog.ComboBox1->count(); ++i) {
            auto* line = static_cast<TCurve*>(Dialog.ComboBox1->itemData(i).value<void*>());
            if (line && line->Count() >= 2 && TypicalEditedFamily(line->fCode)) {
                Dialog.ComboBox1->setCurrentIndex(i);
                Dialog.ComboBox1Change();
                return line;
            }
        }
        return nullptr;
    }
    // The window on the set with its panels, as the main window makes it
    // its active one.
    void OpenWithPanels(TSecProjectModel& Set)
    {
        Form.reset(NewDiaForm(Project, Set.RoadSetId(), false, &Host, nullptr, nullptr));
        ASSERT_NE(Form, nullptr);
        Project.GrxInProject = Form->DiaGrx();
        Form->resize(1100, 600);
        Form->show();
        Pump();
        Form->InitializeForms();
        Form->UpdateForms();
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
    EXPECT_FALSE(Form->findChild<QAction*>("btnPreview")->isEnabled());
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

// The measure's labels (each segment's length and its turn, the last one's
// Dx and Dy) were written at fixed offsets from the points in metres: on
// short segments they lay over one another. Each is written where it
// belongs or a line or more beside it, never over another, and none is
// lost while there is room near it.
TEST_F(SectionWindow, TheMeasuresLabelsAreNeverWrittenOverOneAnother)
{
    SetWithSections(1);
    Open();
    struct TCase {
        const char* Name;
        std::vector<QPoint> Points;  // pixels from the view's centre, the last one the pointer's
    };
    const std::vector<TCase> cases = {
        {"two points a few pixels apart", {{0, 0}, {6, -4}}},
        {"three points close together", {{0, 0}, {10, 0}, {12, -8}}},
        {"a long level segment", {{-150, 40}, {150, 40}}},
        {"a steep short climb", {{0, 0}, {3, -30}}},
    };
    const QPoint centre(Form->PolyraControl->width() / 2, Form->PolyraControl->height() / 2);
    for (const TCase& k : cases) {
        Form->StartMeasure();
        for (size_t i = 0; i + 1 < k.Points.size(); ++i)
            Click(centre + k.Points[i]);
        Move(centre + k.Points.back());
        Form->PolyraControl->repaint();
        Pump();
        const std::vector<polyra::vcTRectangle>& boxes = Form->MeasureLabelBounds;
        // Every segment's length and turn, and the last one's Dx and Dy.
        EXPECT_EQ(boxes.size(), 2 * (k.Points.size() - 1) + 2) << k.Name;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const polyra::vcTRectangle& a = boxes[i];
            EXPECT_TRUE(a.Left >= 0 && a.Top >= 0 && a.Right <= G().ContextWidth() && a.Bottom <= G().ContextHeight())
                << k.Name << ": label " << i << " outside the view";
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const polyra::vcTRectangle& b = boxes[j];
                EXPECT_FALSE(a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom)
                    << k.Name << ": labels " << i << " and " << j << " overlap";
            }
        }
        Click(centre, Qt::RightButton);
        EXPECT_EQ(Form->MouseFunc(), 0) << k.Name;
    }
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

// The insertion of an area recorded the section's step before its first
// click: given up there, it left a step of the history and the project
// marked, though the section held what it held.
TEST_F(SectionWindow, AnAreaIsAStepOnceClosedAndAnInsertionGivenUpBeforeItsFirstClickIsNone)
{
    TSecProjectModel& set = SetWithSections(1);
    Open();
    TUndo* undo = Form->GetUndo();
    ASSERT_NE(undo, nullptr);
    const int blocks = undo->BlockCount();
    const int32_t areas = set.Diatomh->Embada.Count();
    Form->ExecDialog = [](QDialog&) { return int(QDialog::Accepted); };
    Form->btnNewEmbadoClick();
    ASSERT_EQ(Form->MouseFunc(), 401);
    Move(PixelOf(-5, 95));
    Click(PixelOf(0, 0), Qt::RightButton);
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_EQ(set.Diatomh->Embada.Count(), areas);
    EXPECT_EQ(undo->BlockCount(), blocks) << "a step for an area never drawn";
    EXPECT_FALSE(Project.Modified());
    // Drawn with three clicks and closed: one step, which Undo takes back
    // whole and Redo brings again.
    Form->btnNewEmbadoClick();
    ASSERT_EQ(Form->MouseFunc(), 401);
    Click(PixelOf(-10, 95));
    Click(PixelOf(0, 97));
    Click(PixelOf(10, 95));
    EXPECT_EQ(undo->BlockCount(), blocks) << "the step before the area is closed";
    Click(PixelOf(0, 0), Qt::RightButton);
    EXPECT_EQ(Form->MouseFunc(), 0);
    ASSERT_EQ(set.Diatomh->Embada.Count(), areas + 1);
    EXPECT_EQ(set.Diatomh->Embada[areas]->Count(), 4) << "three points and the first again, closing it";
    EXPECT_EQ(undo->BlockCount(), blocks + 1);
    EXPECT_TRUE(Project.Modified());
    ASSERT_TRUE(undo->UndoAction());
    EXPECT_EQ(set.Diatomh->Embada.Count(), areas);
    EXPECT_FALSE(Project.Modified());
    ASSERT_TRUE(undo->RedoAction());
    ASSERT_EQ(set.Diatomh->Embada.Count(), areas + 1);
    EXPECT_EQ(set.Diatomh->Embada[areas]->Count(), 4);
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

// The sample's chainages typed as the window shows them (to the
// centimetre) found the next section where one stands at that chainage:
// 1969.98 gave 1+989.98. Every section of the sample is found by its own.
TEST_F(SectionWindow, QuickSearchFindsEachSampleSectionByTheChainageItShows)
{
    const std::filesystem::path sample = std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path()
                                             .parent_path().parent_path() / "samples" / "Sample.qzw";
    ASSERT_TRUE(Project.LoadFromFile(sample));
    int32_t searched = 0;
    for (const auto& s : Project.SecList) {
        auto* set = dynamic_cast<TSecProjectModel*>(s.get());
        if (!set || set->SecIndex.Count() < 2)
            continue;
        TD_QuickSearchForm search;
        search.Sec = set;
        for (int32_t i = 0; i < set->SecIndex.Count(); ++i) {
            const double km = set->SecIndex[i]->GetKmPos();
            // Two sections within a centimetre are one chainage on the screen.
            if (i > 0 && std::fabs(set->SecIndex[i - 1]->GetKmPos() - km) < 0.01)
                continue;
            char text[32];
            std::snprintf(text, sizeof text, "%.2f", km);
            search.edXth->setText(text);
            search.SetFocused(search.edXth);
            search.btnFindClick();
            ASSERT_NE(set->Diatomh, nullptr);
            EXPECT_EQ(set->Diatomh->id(), set->SecIndex[i]->id) << text << " found " << set->Diatomh->Name();
            ++searched;
        }
    }
    EXPECT_GT(searched, 100);
}

// A chainage where no section stands went to the first section after it
// (1969.98 to one 10.73 m on rather than to one 9.27 m back) and said
// nothing: it goes to the nearest, the later of two as near, and the
// window says that none stands there and how far the one found is.
TEST_F(SectionWindow, QuickSearchFindsTheNearestSectionSaysNoneStandsThereAndNamesByCase)
{
    TSecProjectModel& set = SetWithSections(4);  // 0, 20, 40, 60
    Open();
    TD_QuickSearchForm search;
    search.Sec = &set;
    search.DForm = Form.get();
    search.show();
    struct Case {
        const char* Km;
        const char* Name;
        const char* Said;  // what the window says; nothing where one stands
    };
    for (const Case c : {Case{"20", "Δ2", ""}, Case{"25.5", "Δ2", "Δ2, απέχει 5.50 m."},
                         Case{"34.5", "Δ3", "Δ3, απέχει 5.50 m."}, Case{"30", "Δ3", "Δ3, απέχει 10.00 m."},
                         Case{"40.004", "Δ3", ""}, Case{"-100", "Δ1", "Δ1, απέχει 100.00 m."},
                         Case{"1000", "Δ4", "Δ4, απέχει 940.00 m."}}) {
        search.edXth->setText(c.Km);
        search.SetFocused(search.edXth);
        search.btnFindClick();
        EXPECT_EQ(set.Diatomh->Name(), c.Name) << c.Km;
        const std::string said = search.lbFound->text().toStdString();
        if (*c.Said) {
            EXPECT_TRUE(search.lbFound->isVisible()) << c.Km;
            EXPECT_EQ(said.rfind("Καμία διατομή στη Χ.Θ. ", 0), 0u) << said;
            EXPECT_NE(said.find(c.Said), std::string::npos) << c.Km << ": " << said;
            // Shown whole: the window made room for all of its lines.
            EXPECT_GE(search.lbFound->height(), search.lbFound->heightForWidth(search.lbFound->width())) << c.Km;
            EXPECT_TRUE(search.rect().contains(search.lbFound->geometry())) << c.Km;
        } else {
            EXPECT_FALSE(search.lbFound->isVisible()) << c.Km << ": " << said;
        }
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

TEST_F(SectionWindow, TheFirstNewSectionOfANewSetStartsAtTheSetsStartAndTakesThePlaceholdersPlace)
{
    TSecProjectModel& set = NewSet();
    ASSERT_EQ(set.SecIndex.Count(), 1);
    auto panels = std::make_unique<TDockableFormHost>();
    Host.Panels = panels.get();
    Open();
    Form->InitializeForms();
    Form->UpdateForms();
    // What the dialog proposes, then a name of the user's and OK.
    std::string proposedName, proposedKm;
    Form->ExecDialog = [&](QDialog& d) {
        d.show();
        Pump();
        auto* name = d.findChild<QLineEdit*>("edName");
        auto* km = d.findChild<QLineEdit*>("edKm");
        auto* ok = d.findChild<QPushButton*>("btnOk");
        if (!name || !km || !ok)
            return int(QDialog::Rejected);
        proposedName = name->text().toStdString();
        proposedKm = km->text().toStdString();
        name->setText("A1");
        ok->click();
        d.hide();
        return d.result();
    };
    QAction* newSection = Form->findChild<QAction*>("btnNewDia");
    ASSERT_NE(newSection, nullptr);
    newSection->trigger();
    Pump();
    EXPECT_EQ(proposedKm, "0.000");
    EXPECT_EQ(proposedName, "");
    EXPECT_TRUE(Messages.empty()) << Messages.front();
    ASSERT_EQ(set.SecIndex.Count(), 1);
    EXPECT_EQ(set.SecIndex[0]->Name, "A1");
    EXPECT_DOUBLE_EQ(set.SecIndex[0]->KmAA, 0);
    ASSERT_NE(set.Diatomh, nullptr);
    EXPECT_EQ(set.Diatomh->Name(), "A1");
    // The section list shows the new section alone.
    QListWidget* list = Form->SectionControlForm->D_DiatList;
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text().toStdString().find("??"), std::string::npos) << list->item(0)->text().toStdString();
    Form->FinalizeForms();
    Form.reset();
    Host.Panels = nullptr;
}

TEST_F(SectionWindow, APlaceholderWithLinesDrawnInItStaysBesideTheNewSection)
{
    TSecProjectModel& set = NewSet();
    Open();
    ASSERT_NE(set.Diatomh, nullptr);
    set.Diatomh->Fys()->NewPoint(-1, spPoint, -5, 100, 0);
    set.Diatomh->Fys()->NewPoint(-1, spPoint, 5, 100, 0);
    Form->ExecDialog = [](QDialog& d) {
        d.show();
        Pump();
        d.findChild<QLineEdit*>("edName")->setText("A1");
        d.findChild<QPushButton*>("btnOk")->click();
        d.hide();
        return d.result();
    };
    Form->findChild<QAction*>("btnNewDia")->trigger();
    ASSERT_EQ(set.SecIndex.Count(), 2);
    EXPECT_TRUE(set.SecIndex[0]->IsPlaceholder());
    EXPECT_EQ(set.SecIndex[0]->Diatomh->Fys()->Count(), 2);
    EXPECT_EQ(set.SecIndex[1]->Name, "A1");
    EXPECT_DOUBLE_EQ(set.SecIndex[1]->KmAA, 0);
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

// The points of a section line, in order.
std::vector<std::pair<double, double>> PointsOf(const TCurve& Line)
{
    std::vector<std::pair<double, double>> points;
    for (int32_t k = 0; k < Line.Count(); ++k)
        points.emplace_back(Line.GetX(k), Line.GetY(k));
    return points;
}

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
    TSecProjectModel* const set = SampleSetOnATypicalSection();
    ASSERT_NE(set, nullptr);
    auto panels = std::make_unique<TDockableFormHost>();
    Host.Panels = panels.get();
    // The window goes before its panels' host, also when a check fails.
    const TCloseFirst closeFirst{Form, Host};
    ASSERT_NO_FATAL_FAILURE(OpenWithPanels(*set));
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

// "Edit line (X,H)" made a section its typical computes one by points as
// soon as a line was chosen, outside any undo step, and an edit's Undo then
// left it by points.
TEST_F(SectionWindow, EditLineChangesATypicalSectionOnlyByAnEditAndUndoMakesItTypicalAgain)
{
    TSecProjectModel* const set = SampleSetOnATypicalSection();
    ASSERT_NE(set, nullptr);
    auto panels = std::make_unique<TDockableFormHost>();
    Host.Panels = panels.get();
    const TCloseFirst closeFirst{Form, Host};
    ASSERT_NO_FATAL_FAILURE(OpenWithPanels(*set));
    TDiatomh* d = set->Diatomh;
    const size_t steps = d->GetUndo()->UndoCaptions().size();
    // The window's command opens the dialog; a line its typical computes
    // is chosen in its line box with the keys, and the dialog is closed.
    ShowEditLineForm(set, Form->DiaGrx(), Form.get(), -1, -1);
    TD_EditLineForm& dialog = EditLineForm();
    Pump();
    ASSERT_GE(dialog.ComboBox1->count(), 2);
    dialog.ComboBox1->setFocus();
    int chosen = 0;
    const auto counting = QObject::connect(dialog.ComboBox1, &QComboBox::activated, [&chosen] { ++chosen; });
    const auto typicalChosen = [&dialog] {
        return dialog.dg->LineAlive() && TypicalEditedFamily(dialog.dg->curL->fCode);
    };
    for (int i = 0; i < dialog.ComboBox1->count() && (chosen == 0 || !typicalChosen()); ++i)
        QTest::keyClick(dialog.ComboBox1, i == 0 ? Qt::Key_Home : Qt::Key_Down);
    QObject::disconnect(counting);
    ASSERT_GT(chosen, 0) << "the line box took no choice";
    ASSERT_TRUE(typicalChosen()) << "the section has no line its typical computes";
    dialog.close();
    Pump();
    d = set->Diatomh;
    EXPECT_EQ(d->MeTypikh, 1) << "a line chosen made the section one by points";
    EXPECT_EQ(d->GetUndo()->UndoCaptions().size(), steps) << "a line chosen left an undo step";

    // A typical line edited by hand: by points, and its Undo typical again.
    ShowEditLineForm(set, Form->DiaGrx(), Form.get(), -1, -1);
    Pump();
    TCurve* typical = ChooseTypicalLine(dialog);
    ASSERT_NE(typical, nullptr) << "the section has no line its typical computes";
    TDiaGrid& g = *dialog.dg;
    g.pCol = g.cX;
    g.pRow = 1;
    g.LastGoodS = g.Cells(g.cX, 1);
    g.SetCells(g.cX, 1, std::to_string(typical->GetX(0) - 0.25));
    ASSERT_TRUE(g.mSelectCell(1, 2));
    d = set->Diatomh;
    EXPECT_EQ(d->MeTypikh, 0);
    EXPECT_EQ(d->GetUndo()->UndoCaptions().size(), steps + 1);
    dialog.close();
    ASSERT_TRUE(Form->GetUndo()->UndoAction());
    EXPECT_EQ(set->Diatomh->MeTypikh, 1) << "Undo left the section by points";
    ASSERT_TRUE(Form->GetUndo()->RedoAction());
    EXPECT_EQ(set->Diatomh->MeTypikh, 0);
    Form->FinalizeForms();
    Form.reset();
    Host.Panels = nullptr;
}

// "Edit line (X,H)" compared the typed text with the cell's: the value a
// cell already holds typed in other words ("0" in a cell showing "0.000")
// made a typical section one by points, with a step in its history. Typed
// with the keys into each cell of a typical line's first rows, such a
// value changes neither the section, nor its points, nor its history.
TEST_F(SectionWindow, EditLineTakesTheValueACellHoldsTypedInOtherWordsAsNoChange)
{
    TSecProjectModel* const set = SampleSetOnATypicalSection();
    ASSERT_NE(set, nullptr);
    auto panels = std::make_unique<TDockableFormHost>();
    Host.Panels = panels.get();
    const TCloseFirst closeFirst{Form, Host};
    ASSERT_NO_FATAL_FAILURE(OpenWithPanels(*set));
    ShowEditLineForm(set, Form->DiaGrx(), Form.get(), -1, -1);
    TD_EditLineForm& dialog = EditLineForm();
    Pump();
    TCurve* typical = ChooseTypicalLine(dialog);
    ASSERT_NE(typical, nullptr) << "the section has no line its typical computes";
    TDiatomh* d = set->Diatomh;
    ASSERT_EQ(d->MeTypikh, 1);
    const size_t steps = d->GetUndo()->UndoCaptions().size();
    const std::vector<std::pair<double, double>> points = PointsOf(*typical);
    TDiaGrid& g = *dialog.dg;
    g.setFocus();
    int typed = 0;
    for (int32_t row = 1; row < std::min<int32_t>(g.RowCount(), 4); ++row)
        for (const int32_t col : {g.cX, g.cY}) {
            const std::string shown = g.Cells(col, row);
            // The shortest spelling of the shown number, or the shown one
            // with a further zero when that is already the shortest.
            char shortest[64];
            std::snprintf(shortest, sizeof shortest, "%.15g", std::stod(shown));
            const std::string text = shortest != shown ? std::string(shortest) : shown + "0";
            g.setCurrentCell(row - 1, col - 1);
            QTest::keyClick(&g, text[0]);
            ASSERT_TRUE(g.Editing()) << text;
            QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(text.substr(1)));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            Pump();
            ++typed;
            d = set->Diatomh;
            EXPECT_EQ(d->MeTypikh, 1) << "\"" << text << "\" in a cell showing \"" << shown << "\"";
            EXPECT_EQ(d->GetUndo()->UndoCaptions().size(), steps) << "\"" << text << "\"";
            EXPECT_EQ(g.Cells(col, row), shown);
        }
    EXPECT_EQ(typed, 6);
    EXPECT_EQ(PointsOf(*typical), points);
    // A value that differs is still an edit.
    g.setCurrentCell(0, g.cY - 1);
    QTest::keyClick(&g, Qt::Key_1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Pump();
    EXPECT_EQ(set->Diatomh->MeTypikh, 0);
    EXPECT_EQ(set->Diatomh->GetUndo()->UndoCaptions().size(), steps + 1);
    dialog.close();
    Form->FinalizeForms();
    Form.reset();
    Host.Panels = nullptr;
}

// "Edit line (X,H)": Enter in the last row's H, with the value it holds or
// with nothing typed, appended a point nobody typed (extrapolated from the
// last two), made the typical section one by points and left a step. Enter
// that confirms what the last row shows changes nothing; a value typed into
// the last row is still taken.
TEST_F(SectionWindow, EnterOnTheUnchangedLastRowOfEditLineAddsNoPoint)
{
    TSecProjectModel* const set = SampleSetOnATypicalSection();
    ASSERT_NE(set, nullptr);
    auto panels = std::make_unique<TDockableFormHost>();
    Host.Panels = panels.get();
    const TCloseFirst closeFirst{Form, Host};
    ASSERT_NO_FATAL_FAILURE(OpenWithPanels(*set));
    ShowEditLineForm(set, Form->DiaGrx(), Form.get(), -1, -1);
    TD_EditLineForm& dialog = EditLineForm();
    Pump();
    TCurve* typical = ChooseTypicalLine(dialog);
    ASSERT_NE(typical, nullptr) << "the section has no line its typical computes";
    TDiatomh* d = set->Diatomh;
    ASSERT_EQ(d->MeTypikh, 1);
    const size_t steps = d->GetUndo()->UndoCaptions().size();
    const std::vector<std::pair<double, double>> points = PointsOf(*typical);
    TDiaGrid& g = *dialog.dg;
    const int32_t last = g.RowCount() - 1;
    ASSERT_EQ(last, typical->Count());
    ASSERT_EQ(g.ColCount() - 1, g.cY) << "H is the last column";
    g.setFocus();
    const std::string shownH = g.Cells(g.cY, last);
    // Each way of confirming the last row with Enter, from its H or its X.
    const auto typeIn = [&g](int32_t Col, int32_t Row, const std::string& Text) {
        g.setCurrentCell(Row - 1, Col - 1);
        if (!Text.empty()) {
            QTest::keyClick(&g, Text[0]);
            ASSERT_TRUE(g.Editing()) << Text;
            QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(Text.substr(1)));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Pump();
    };
    struct TConfirm {
        const char* Name;
        std::function<void()> Keys;
    };
    const std::vector<TConfirm> confirms = {
        {"its own H typed", [&] { typeIn(g.cY, last, shownH); }},
        {"nothing typed in H", [&] { typeIn(g.cY, last, ""); }},
        {"Enter through X and H", [&] {
             typeIn(g.cX, last, "");
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
             Pump();
         }},
        {"its own H typed twice", [&] {
             typeIn(g.cY, last, shownH);
             typeIn(g.cY, last, shownH);
         }},
    };
    for (const TConfirm& c : confirms) {
        SCOPED_TRACE(c.Name);
        c.Keys();
        d = set->Diatomh;
        EXPECT_EQ(g.RowCount() - 1, last);
        EXPECT_EQ(d->MeTypikh, 1) << "the section became one by points";
        EXPECT_EQ(d->GetUndo()->UndoCaptions().size(), steps);
        EXPECT_EQ(PointsOf(*typical), points);
        EXPECT_EQ(g.Cells(g.cY, last), shownH);
    }
    // A new H typed into the last row is taken, by points, and the typing
    // goes on in a row appended after it (a step of its own).
    const double h = points.back().second + 0.25;
    char typed[64];
    std::snprintf(typed, sizeof typed, "%.3f", h);
    typeIn(g.cY, last, typed);
    d = set->Diatomh;
    EXPECT_EQ(d->MeTypikh, 0);
    EXPECT_EQ(typical->GetY(last - 1), std::stod(typed));
    EXPECT_EQ(typical->GetX(last - 1), points.back().first);
    EXPECT_EQ(typical->Count(), last + 1);
    const std::vector<std::string> captions = d->GetUndo()->UndoCaptions();
    ASSERT_EQ(captions.size(), steps + 2);
    EXPECT_EQ(captions[1], TranslateTextFmt("Αλλαγή σημείου \"%s\"", {typical->GetNameId()}));
    EXPECT_EQ(captions[0], TranslateTextFmt("Νέο σημείο \"%s\"", {typical->GetNameId()}));
    dialog.close();
    Form->FinalizeForms();
    Form.reset();
    Host.Panels = nullptr;
}

// The plan's ground update asks before it samples the ground again only
// about a section edited by hand since the last update. Computing the
// section (its panel's Calculate button) is no such edit; a height typed
// into "Edit line (X,H)" is, and Undo and Redo of that step take the
// record back and give it again with the edit.
TEST_F(SectionWindow, AHeightTypedIntoALineIsAnEditByHandAndTheComputationIsNot)
{
    TSecProjectModel* const set = SampleSetOnATypicalSection();
    ASSERT_NE(set, nullptr);
    auto panels = std::make_unique<TDockableFormHost>();
    Host.Panels = panels.get();
    const TCloseFirst closeFirst{Form, Host};
    ASSERT_NO_FATAL_FAILURE(OpenWithPanels(*set));
    ASSERT_FALSE(set->HoldsHandEdits()) << "the sample's sections as its ground update left them";
    TSectionControlForm& panel = *Form->SectionControlForm;
    panel.UpdateMyControls();
    const size_t steps = set->Diatomh->GetUndo()->UndoCaptions().size();
    ASSERT_TRUE(panel.D_CalcDiatomh->isEnabled());
    panel.D_CalcDiatomh->click();
    ASSERT_TRUE(set->Diatomh->CalcOk);
    ASSERT_EQ(set->Diatomh->GetUndo()->UndoCaptions().size(), steps + 1) << "the computation is a step";
    EXPECT_FALSE(set->Diatomh->HandEdited) << "the computation counted as an edit by hand";
    EXPECT_FALSE(set->HoldsHandEdits());

    ShowEditLineForm(set, Form->DiaGrx(), Form.get(), -1, -1);
    TD_EditLineForm& dialog = EditLineForm();
    Pump();
    TCurve* line = ChooseTypicalLine(dialog);
    ASSERT_NE(line, nullptr);
    TDiaGrid& g = *dialog.dg;
    g.setFocus();
    char typed[64];
    std::snprintf(typed, sizeof typed, "%.3f", line->GetY(0) + 0.5);
    g.setCurrentCell(0, g.cY - 1);
    QTest::keyClick(&g, typed[0]);
    ASSERT_TRUE(g.Editing());
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(typed + 1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Pump();
    dialog.close();
    ASSERT_EQ(set->Diatomh->GetUndo()->UndoCaptions().size(), steps + 2);
    EXPECT_TRUE(set->Diatomh->HandEdited);
    EXPECT_TRUE(set->HoldsHandEdits());
    ASSERT_TRUE(Form->GetUndo()->UndoAction());
    EXPECT_FALSE(set->Diatomh->HandEdited) << "Undo left the record of the edit";
    EXPECT_FALSE(set->HoldsHandEdits());
    ASSERT_TRUE(Form->GetUndo()->RedoAction());
    EXPECT_TRUE(set->Diatomh->HandEdited) << "Redo lost the record of the edit";
    EXPECT_TRUE(set->HoldsHandEdits());
    Form->FinalizeForms();
    Form.reset();
    Host.Panels = nullptr;
}

// A point of the ground changed in the line editor left the section
// green, its Quantities, printed sheet and DXF showing the areas of the
// lines before the edit as current. Each edit of the table, on a section
// its typical computes, leaves it not computed: the panel's mark, the
// Quantities dialog and the sheet's DXF say so (in Greek and English);
// Undo brings back the computed section.
TEST_F(SectionWindow, AGroundPointEditedByHandLeavesTheSectionNotComputedWhereverItsAreasAreShown)
{
    TSecProjectModel* const set = SampleSetOnATypicalSection();
    ASSERT_NE(set, nullptr);
    auto panels = std::make_unique<TDockableFormHost>();
    Host.Panels = panels.get();
    const TCloseFirst closeFirst{Form, Host};
    ASSERT_NO_FATAL_FAILURE(OpenWithPanels(*set));
    const bool loaded = TranslationsLoaded();
    ASSERT_TRUE(LoadTranslations(std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path()
                                     .parent_path() / "resources" / "i18n" / "i18n.txt"));
    const auto savedCommands = SectionCommands();
    RegisterEmbForm();
    RegisterSectionPrintCommands();
    testing::TempFolder dir;
    TSectionControlForm& panel = *Form->SectionControlForm;
    struct TCase {
        const char* Edit;
        const char* Language;
        std::function<void(TD_EditLineForm&, TDiaGrid&, TCurve&)> Do;
    };
    const TCase cases[] = {
        {"a height typed", "EL",
         [](TD_EditLineForm&, TDiaGrid& g, TCurve& line) {
             char typed[64];
             std::snprintf(typed, sizeof typed, "%.3f", line.GetY(1) + 0.5);
             g.setFocus();
             g.setCurrentCell(1, g.cY - 1);
             QTest::keyClick(&g, typed[0]);
             ASSERT_TRUE(g.Editing());
             QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(typed + 1));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         }},
        {"a point inserted", "EN", [](TD_EditLineForm&, TDiaGrid& g, TCurve&) { ASSERT_TRUE(g.mInsertRow(2)); }},
        {"a point deleted", "EN", [](TD_EditLineForm&, TDiaGrid& g, TCurve&) { g.mDeleteRow(2); }},
        {"a height typed in the point editor", "EN",
         [this, set](TD_EditLineForm& f, TDiaGrid&, TCurve& line) {
             f.close();
             ShowEditPointForm(set, Form->DiaGrx(), Form.get(), &line, 1, -1, -1);
             TD_EditPointForm& point = EditPointForm();
             point.cbisPrev->setCurrentIndex(1);
             point.cbisPrevChange();
             point.edCurY->setText(QString::number(line.GetY(1) + 0.5, 'f', 3));
             point.FieldExit(point.edCurY);
             point.hide();
         }},
        {"the line moved up", "EL",
         [](TD_EditLineForm& f, TDiaGrid&, TCurve&) {
             f.AskNumber = [](const std::string&, const std::string&, double& v) {
                 v = 0.25;
                 return true;
             };
             f.BtnDyClick();
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Edit) + " " + c.Language);
        SetTranslationLanguages("EL", c.Language);
        panel.UpdateMyControls();
        ASSERT_TRUE(panel.D_CalcDiatomh->isEnabled());
        panel.D_CalcDiatomh->click();
        Pump();
        ASSERT_TRUE(set->Diatomh->CalcOk);
        ASSERT_GT(set->Diatomh->CalcedSthles.Count(), 0);
        TCurve* ground = set->Diatomh->Fys();
        ASSERT_NE(ground, nullptr);
        G().ClearSelected();
        ground->SelectItem();
        G().SetCurrentItem(ground);
        G().CurrentData.Count = ground->Count();
        G().CurrentData.Item = 1;
        ShowEditLineForm(set, Form->DiaGrx(), Form.get(), -1, -1);
        TD_EditLineForm& dialog = EditLineForm();
        Pump();
        ASSERT_EQ(dialog.dg->curL, ground);
        const std::vector<std::pair<double, double>> was = PointsOf(*ground);
        ASSERT_NO_FATAL_FAILURE(c.Do(dialog, *dialog.dg, *ground));
        Pump();
        dialog.close();
        ASSERT_NE(PointsOf(*set->Diatomh->Fys()), was) << "the edit changed nothing";
        EXPECT_FALSE(set->Diatomh->CalcOk);
        EXPECT_EQ(panel.DCalcOkImage->toolTip().toStdString(),
                  TranslateText("Η διατομή έχει τροποποιηθεί και δεν έχει γίνει υπολογισμός"));

        // Quantities says so above the areas.
        bool said = false, shown = false;
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown = d->objectName() == "D_EmbForm";
                if (auto* label = d->findChild<QLabel*>("NotComputed"))
                    said = label->isVisibleTo(d) &&
                           label->text().toStdString() ==
                               TranslateText("Η διατομή έχει τροποποιηθεί και δεν έχει γίνει υπολογισμός");
                d->reject();
            }
        });
        ASSERT_TRUE(Form->RunRegistered("Ποσότητες"));
        EXPECT_TRUE(shown);
        EXPECT_TRUE(said);

        // The section's sheet written to DXF: its text says it.
        const std::filesystem::path dxf = dir.Path / (std::string(c.Language) + ".dxf");
        std::filesystem::remove(dxf);
        Form->ExecDialog = [&](QDialog& d) {
            if (auto* print = dynamic_cast<TD_PrintForm*>(&d)) {
                print->AskFile = [&](const char*) { return dxf.string(); };
                print->DxfClick();
            }
            return int(QDialog::Accepted);
        };
        ASSERT_TRUE(Form->RunRegistered("Προεπισκόπιση διατομής"));
        Form->ExecDialog = nullptr;
        std::ifstream in(dxf, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty());
        // The file's texts are in the Greek code page, each in its font's
        // braces.
        const std::string text = Cp1253ToUtf8(bytes);
        EXPECT_NE(text.find(";" + TranslateText("Μη υπολογισμένη") + "}"), std::string::npos);

        // Undo brings back the section as its computation left it.
        ASSERT_TRUE(Form->GetUndo()->UndoAction());
        Pump();
        EXPECT_TRUE(set->Diatomh->CalcOk);
        EXPECT_EQ(PointsOf(*set->Diatomh->Fys()), was);
    }
    SetTranslationLanguages("EL", "EL");
    if (!loaded)
        FreeTranslations();
    FreeEditPointForm();
    SectionCommands() = savedCommands;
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

// Typical mode on the sample opens on the typical section's extent, not on
// a view never set (the section a speck in it); the view the user then
// chooses there is the one typical mode opens on next time.
TEST_F(SectionWindow, TypicalModeOpensOnTheTypicalSectionAndThenKeepsTheUsersView)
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
    Form.reset(NewDiaForm(Project, set->RoadSetId(), false, &Host, nullptr, nullptr));
    ASSERT_NE(Form, nullptr);
    Project.GrxInProject = Form->DiaGrx();
    Form->resize(1366, 700);
    Form->show();
    Pump();
    Form->SetModeClick(ssTypicals);
    Pump();
    // The fit of the mode's first view, within the panel's reach (the
    // typical panel shown beside it narrows the view after the fit).
    const double x = G().ViewX, y = G().ViewY, sx = G().ViewScaleX;
    G().ZoomExtents();
    const double width = G().maxX - G().minX, height = G().maxY - G().minY;
    ASSERT_GT(width, 1);
    EXPECT_NEAR(sx, G().ViewScaleX, 0.1 * G().ViewScaleX);
    EXPECT_NEAR(x, G().ViewX, 0.1 * width);
    EXPECT_NEAR(y, G().ViewY, 0.1 * height);
    G().ViewX = x;
    G().ViewY = y;
    G().ViewScaleX = G().ViewScaleY = sx;
    // Zoomed in on the pavement, to sections and back.
    G().ViewScaleX *= 2;
    G().ViewScaleY *= 2;
    const double userScale = G().ViewScaleX;
    Form->SetModeClick(ssSections);
    Form->SetModeClick(ssTypicals);
    EXPECT_DOUBLE_EQ(G().ViewScaleX, userScale);
    EXPECT_DOUBLE_EQ(G().ViewX, x);
}

// A step to another section fits the view to it unless the scale is
// locked; choosing another typical section keeps the view the user zoomed
// to.
TEST_F(SectionWindow, StepsKeepTheUsersZoomUnlessTheyRefitTheView)
{
    TSecProjectModel& set = SetWithSections(3);
    AddTypical(set, "Τυπική Α");
    TTypikh& b = AddTypical(set, "Τυπική Β");
    Open();
    struct TStep {
        const char* What;
        bool Typical, Locked, Fits;
        std::function<void()> Run;
    };
    const TStep steps[] = {
        {"next section, scale locked", false, true, false,
         [&] { Form->findChild<QAction*>("btnNextSection")->trigger(); }},
        {"next section", false, false, true, [&] { Form->findChild<QAction*>("btnNextSection")->trigger(); }},
        {"previous section by key, scale locked", false, true, false,
         [&] { QTest::keyClick(Form->PolyraControl, Qt::Key_PageUp); }},
        {"another typical section", true, false, false,
         [&] { Form->TypicalPanel->TypComboBox->setCurrentIndex(Form->TypicalPanel->TypComboBox->findText(
                   QString::fromStdString(set.TypDiatomh->TypikhId == b.id ? "Τυπική Α" : "Τυπική Β"))); }},
    };
    for (const TStep& step : steps) {
        if (step.Typical && set.State() != ssTypicals)
            Form->SetModeClick(ssTypicals);
        if (!step.Typical && set.State() != ssSections)
            Form->SetModeClick(ssSections);
        Pump();
        G().ViewVars.LockedScale = step.Locked;
        G().ZoomExtents();
        G().ViewScaleX *= 3;
        G().ViewScaleY *= 3;
        G().ViewX += 0.5;
        const double x = G().ViewX, y = G().ViewY, scale = G().ViewScaleX;
        const int32_t typical = set.TypDiatomh->TypikhId;
        const TDiatomh* section = set.Diatomh;
        step.Run();
        Pump();
        if (std::string(step.What) == "another typical section") {
            EXPECT_NE(set.TypDiatomh->TypikhId, typical) << step.What;
        } else if (!step.Typical) {
            EXPECT_NE(set.Diatomh, section) << step.What;
        }
        if (step.Fits) {
            const double after = G().ViewScaleX;
            G().ZoomExtents();
            EXPECT_DOUBLE_EQ(after, G().ViewScaleX) << step.What;
        } else {
            EXPECT_DOUBLE_EQ(G().ViewScaleX, scale) << step.What;
            EXPECT_DOUBLE_EQ(G().ViewX, x) << step.What;
            EXPECT_DOUBLE_EQ(G().ViewY, y) << step.What;
        }
    }
    G().ViewVars.LockedScale = false;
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

namespace vialtro {
namespace {

// ---- the point-list window -----------------------------------------------------------------

// A user's area of three points in the current section, saved.
TEmbado* NewUserArea(TSecProjectModel& Set)
{
    TEmbado* area = Set.Diatomh->NewEmbado(1);
    for (auto [x, y] : {std::pair{0.0, 100.0}, {2.0, 100.0}, {2.0, 98.0}})
        area->NewPoint(-1, spPoint, x, y, 0);
    Set.SaveDiatomh();
    return area;
}

TEST_F(SectionWindow, TheInspectorsPointRowListsALineOrAnAreaAndAnEditIsOneBlockOfTheSectionsHistory)
{
    TSecProjectModel& set = SetWithSections(1);
    NewUserArea(set);
    Open();
    BuildPropertyTypes();
    RegisterSectionsWorkspace();
    RegisterPointListWindow({});
    struct TUnbind {
        ~TUnbind()
        {
            if (PointListFormMade())
                PointListForm().Unbind();
            TypedEditorServices().PointListOwnerOf = nullptr;
            WorkWindowHooks().PointListSelectionChanged = nullptr;
        }
    } unbind;
    struct TCase {
        TGrxItem* Item;
        int32_t Kind, Points;
        int32_t Row;
        std::string Before;
    };
    TCurve* design = set.Diatomh->Tex();
    TEmbado* shownArea = set.Diatomh->Embada.Count() > 0 ? set.Diatomh->Embada[0] : nullptr;
    ASSERT_NE(shownArea, nullptr);
    const TCase cases[] = {{design, 3, 2, 2, "101.000"}, {shownArea, 4, 3, 3, "98.000"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Kind);
        G().ClearSelected();
        c.Item->SelectItem();
        Form->SelectionChanged();
        std::unique_ptr<IPointListOwner> owner = TypedEditorServices().PointListOwnerOf(*c.Item);
        ASSERT_NE(owner, nullptr);
        EXPECT_EQ(owner->PointListKind(), c.Kind);
        owner->ShowPointList(c.Points);
        TPointListForm& w = PointListForm();
        EXPECT_EQ(w.Item(), c.Item);
        EXPECT_EQ(w.windowTitle().toStdString(), "Λίστα Σημείων");
        TPropertyGrid& grid = *w.PointGrid;
        EXPECT_EQ(grid.PropRowCount, c.Points + 1);
        EXPECT_EQ(grid.PropColCount, 3);  // the numbers, then X and Y
        EXPECT_EQ(grid.CellText(2, c.Row), c.Before);
        const size_t blocks = Form->GetUndo()->UndoCaptions().size();
        grid.SetCurrentCell(2, c.Row);
        grid.SetEditText(2, c.Row, "97.5");
        grid.Commit();
        EXPECT_EQ(grid.CellText(2, c.Row), "97.500");
        EXPECT_EQ(Form->GetUndo()->UndoCaptions().size(), blocks + 1);
    }
    // The grid wrote into the section's points.
    EXPECT_EQ(set.Diatomh->Tex()->GetY(1), 97.5);
    // The history puts back copies of the section's items.
    PointListForm().Unbind();
    G().ClearSelected();
    ASSERT_TRUE(Form->GetUndo()->UndoAction());
    ASSERT_TRUE(Form->GetUndo()->UndoAction());
    EXPECT_EQ(set.Diatomh->Tex()->GetY(1), 101);
    // The selection's follow-up lists drawing and profile lines only: a
    // section line hides the window.
    PointListForm().show();
    G().ClearSelected();
    set.Diatomh->Tex()->SelectItem();
    Form->SelectionChanged();
    EXPECT_FALSE(PointListForm().isVisible());
}

TEST_F(SectionWindow, TheTrackBarFollowsThePanelsSectionList)
{
    TSecProjectModel& set = SetWithSections(3);
    auto panels = std::make_unique<TDockableFormHost>();
    Host.Panels = panels.get();
    const TCloseFirst closeFirst{Form, Host};
    Open();
    Form->InitializeForms();
    Form->UpdateForms();
    EXPECT_EQ(Form->KmPosTrackBar->toolTip().toStdString(), "1 / 3");
    // A section added elsewhere: the panel's list is filled again and the
    // bar takes the new count.
    AddSection(set, "Δ9", 100);
    Form->SectionControlForm->Refresh_Controls();
    EXPECT_EQ(Form->KmPosTrackBar->maximum(), 3);
    EXPECT_EQ(Form->KmPosTrackBar->toolTip().toStdString(), "1 / 4");
    // A section chosen in the panel's list moves the bar to it.
    Form->SectionControlForm->D_DiatList->setCurrentRow(2);
    EXPECT_EQ(set.Diatomh->Name(), "Δ3");
    EXPECT_EQ(Form->KmPosTrackBar->value(), 2);
    EXPECT_EQ(Form->KmPosTrackBar->toolTip().toStdString(), "3 / 4");
    Form->FinalizeForms();
}

TEST_F(SectionWindow, AMessageOfATypicalSectionShowsItInTypicalModeFromEitherMode)
{
    TSecProjectModel& set = SetWithSections(2);
    TTypikh& a = AddTypical(set, "Τυπική Α");
    TTypikh& b = AddTypical(set, "Τυπική Β");
    set.AssignTypikh(*set.TypDiatomh, &b, true);
    Open();
    // A message of the typical-section editing section is about the
    // typical section it shows, and names it.
    set.Errors->AddMsg(secWarning, set.TypDiatomh.get(), "Μήνυμα", nullptr, 0);
    const TSecError& aboutB = *set.Errors->Item(set.Errors->Count() - 1);
    EXPECT_EQ(aboutB.Msg.Owner, static_cast<TSecMsgOwner*>(&b));
    EXPECT_EQ(aboutB.Msg.Mess, "[Προειδοποίηση] Τυπική Τυπική Β: Μήνυμα");
    // From the sections mode the typical mode is entered with it.
    set.AssignTypikh(*set.TypDiatomh, &a, true);
    Form->GotoMessage(aboutB);
    EXPECT_EQ(set.State(), ssTypicals);
    EXPECT_EQ(set.TypDiatomh->TypikhId, b.id);
    // In the typical mode another typical section is shown in the panel.
    set.Errors->AddMsg(secWarning, &a, "Μήνυμα", nullptr, 0);
    Form->GotoMessage(*set.Errors->Item(set.Errors->Count() - 1));
    EXPECT_EQ(set.State(), ssTypicals);
    EXPECT_EQ(set.TypDiatomh->TypikhId, a.id);
    EXPECT_EQ(Form->TypicalPanel->Typikh(), &a);
    EXPECT_EQ(Form->TypicalPanel->TypComboBox->currentText().toStdString(), "Τυπική Α");
    // A message of the section itself leads back to the sections mode.
    TDiatomh* second = set.GetCSectionByIndex(1);
    set.Errors->AddMsg(secWarning, second, "Μήνυμα", second->Fys(), 3);
    Form->GotoMessage(*set.Errors->Item(set.Errors->Count() - 1));
    EXPECT_EQ(set.State(), ssSections);
    EXPECT_EQ(set.Diatomh, second);
}

// The row of the inspector's current page with that caption; -1 when none.
int InspectorRowNamed(TInspector2Form& Inspector, const std::string& Name)
{
    TInspectorPresenter& rows = Inspector.Presenter();
    for (int r = 0; r < 200; ++r)
        if (TGeneralProperty* p = rows.GetProperty(r); p && p->Name == Name)
            return r;
    return -1;
}

TEST_F(SectionWindow, AnObjectPickedForTheInspectorsRowIsWrittenIntoThatRow)
{
    TSecProjectModel& set = SetWithSections(1);
    TCurve* guide = set.Diatomh->NewCurveByEKS(16, 0, 0);
    guide->NewPoint(-1, spPoint, -4, 104, 0);
    guide->NewPoint(-1, spPoint, 4, 104, 0);
    set.SaveDiatomh();
    auto inspector = std::make_unique<TInspector2Form>();
    Host.Inspector = inspector.get();
    struct TDropInspector {
        std::unique_ptr<TDiaForm>& F;
        TTestHost& H;
        ~TDropInspector()
        {
            F.reset();
            H.Inspector = nullptr;
        }
    } drop{Form, Host};
    Open();
    Form->InitializeForms();
    // A line that lies on another one names it in "Γραμμή που πατά".
    TCurve* line = set.Diatomh->Curves[set.Diatomh->Curves.Count() - 1];
    line->fCode = 8;
    TCurve* design = set.Diatomh->Tex();
    line->SelectItem();
    G().SetCurrentItem(line);
    Form->SelectionChanged();
    inspector->Refill();
    const int row = InspectorRowNamed(*inspector, "Γραμμή που πατά");
    ASSERT_GE(row, 0);
    inspector->Presenter().SetCurrentRow(row);
    ASSERT_NE(inspector->Presenter().GetCurrentPropertyEditor(), nullptr);
    inspector->Presenter().EditButtonClick();
    EXPECT_EQ(Form->MouseFunc(), 402);
    EXPECT_EQ(G().SelectedData.InspRow, row);
    // The row moved meanwhile: the pick still goes to the row that asked.
    inspector->Presenter().SetCurrentRow(1);
    Click(PixelOf(0, 101));
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_EQ(G().SelectedData.Item, design);
    EXPECT_EQ(line->id2SnapTo(), design->id);
    // Another button ends the pick without writing.
    line->Setid2SnapTo(-1);
    inspector->Presenter().SetCurrentRow(row);
    inspector->Presenter().EditButtonClick();
    Click(PixelOf(0, 101), Qt::RightButton);
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_EQ(G().SelectedData.Item, nullptr);
    EXPECT_EQ(line->id2SnapTo(), -1);
    Form->FinalizeForms();
}

// The design line of one section selected and shown in Properties, then
// another section shown: the line and its labels stayed drawn over it and
// Properties still showed it. Every route to another section leaves
// nothing of the one left selected.
TEST_F(SectionWindow, TheSelectionOfTheSectionLeftIsNotKeptOverTheSectionShown)
{
    TSecProjectModel* const set = SampleSetOnATypicalSection();
    ASSERT_NE(set, nullptr);
    ASSERT_GE(set->SecIndex.Count(), 4);
    auto panels = std::make_unique<TDockableFormHost>();
    Host.Panels = panels.get();
    auto inspector = std::make_unique<TInspector2Form>();
    Host.Inspector = inspector.get();
    struct TDropBoth {
        std::unique_ptr<TDiaForm>& F;
        TTestHost& H;
        ~TDropBoth()
        {
            F.reset();
            H.Panels = nullptr;
            H.Inspector = nullptr;
        }
    } drop{Form, Host};
    ASSERT_NO_FATAL_FAILURE(OpenWithPanels(*set));
    const struct {
        const char* Route;
        std::function<void(int32_t)> Show;
    } routes[] = {
        {"the panel's list", [this](int32_t at) { Form->SectionControlForm->D_DiatList->setCurrentRow(at); }},
        {"the quick search",
         [this, set](int32_t at) {
             TD_QuickSearchForm search;
             search.Sec = set;
             search.DForm = Form.get();
             char text[32];
             std::snprintf(text, sizeof text, "%.2f", set->SecIndex[at]->GetKmPos());
             search.edXth->setText(text);
             search.SetFocused(search.edXth);
             search.btnFindClick();
         }},
        {"the track bar", [this](int32_t at) { Form->KmPosTrackBar->setValue(at); }},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.Route);
        TDiatomh* left = set->Diatomh;
        ASSERT_NE(left, nullptr);
        const int32_t at = set->SecIndex.IndexOf(left->Index);
        TCurve* design = left->Tex();
        ASSERT_NE(design, nullptr);
        ASSERT_GE(design->Count(), 2);
        G().ZoomExtents();
        Click(PixelOf(design->GetX(1), design->GetY(1)));
        ASSERT_EQ(G().SelectedItems.size(), 1u);
        ASSERT_EQ(G().SelectedItems[0], design);
        const std::string shownBefore = inspector->ObjectSelector().currentText().toStdString();
        ASSERT_NE(shownBefore, "Καμιά επιλογή");
        route.Show((at + 1) % set->SecIndex.Count());
        ASSERT_NE(set->Diatomh, left);
        EXPECT_TRUE(G().SelectedItems.empty());
        EXPECT_EQ(G().CurrentItem(), nullptr);
        EXPECT_EQ(inspector->ObjectSelector().currentText().toStdString(), "Καμιά επιλογή");
    }
    Form->FinalizeForms();
}

TEST_F(SectionWindow, TheCropCommandCropsAtATypedOffsetOrWaitsForTheAxisGivenWithTheMouse)
{
    TSecProjectModel& set = SetWithSections(1);
    TCurve* right = set.Diatomh->NewCurveByEKS(5, 0, 0);
    right->NewPoint(-1, spPoint, 10, 95, 0);
    right->NewPoint(-1, spPoint, 20, 95, 0);
    set.SaveDiatomh();
    auto panels = std::make_unique<TDockableFormHost>();
    Host.Panels = panels.get();
    const TCloseFirst closeFirst{Form, Host};
    Open();
    Form->InitializeForms();
    Form->UpdateForms();
    const auto pointAt = [&set](double x, double y) {
        for (const TCurve* c : set.Diatomh->Curves)
            for (const auto* p : c->PList)
                if (p->X() == x && p->Y() == y)
                    return true;
        return false;
    };
    // With the mouse: the dialog's side is kept, the preview shows, nothing
    // is cut before the click.
    TD_CropDiatForm::LastSide = 2;
    TD_CropDiatForm::LastOffset = 5;
    TD_CropDiatForm::LastWithMouse = true;
    Form->ExecDialog = [](QDialog&) { return int(QDialog::Accepted); };
    Form->CropClick();
    EXPECT_EQ(Form->MouseFunc(), 802);
    EXPECT_EQ(Form->LastCropSide, 2);
    EXPECT_TRUE(G().AutoCropAxisOn);
    EXPECT_EQ(Panel(2), "Δώστε τον άξονα για την αφαίρεση");
    EXPECT_TRUE(pointAt(20, 95));
    // Escape with nothing selected drops the preview.
    Form->PolyraControlKeyDown(Qt::Key_Escape, {});
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_FALSE(G().AutoCropAxisOn);
    // A typed offset of 15 on the right cuts at once in one undo block.
    Form->ExecDialog = [](QDialog& d) {
        auto& crop = dynamic_cast<TD_CropDiatForm&>(d);
        crop.rbOffset->setChecked(true);
        crop.edOffset->setText("15");
        return int(QDialog::Accepted);
    };
    Form->CropClick();
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_TRUE(pointAt(10, 95));
    EXPECT_FALSE(pointAt(20, 95));
    EXPECT_EQ(set.Diatomh->FytType, 4);
    const std::vector<std::string> captions = Form->GetUndo()->UndoCaptions();
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0], "Αφαίρεση Τμήματος Γραμμών");
    // A cancelled dialog changes nothing.
    Form->ExecDialog = [](QDialog&) { return int(QDialog::Rejected); };
    Form->CropClick();
    EXPECT_EQ(Form->GetUndo()->UndoCaptions().size(), 1u);
    Form->FinalizeForms();
}

TEST_F(SectionWindow, AWallIsPlacedAtTheClickedOffsetInOneUndoBlockOnlyWithAWallTable)
{
    TSecProjectModel& set = SetWithSections(1);
    // A ground below the design line: a fill wall right of the axis.
    TCurve* ground = set.Diatomh->Fys();
    ground->ClearPoints();
    ground->NewPoint(-1, spPoint, -30, 97, 0);
    ground->NewPoint(-1, spPoint, 30, 97, 0);
    set.SaveDiatomh();
    auto panels = std::make_unique<TDockableFormHost>();
    Host.Panels = panels.get();
    const TCloseFirst closeFirst{Form, Host};
    Open();
    Form->InitializeForms();
    Form->UpdateForms();
    set.ToixiaLib.CurMatrix = nullptr;
    EXPECT_FALSE(Form->BeginWallPlacing());
    EXPECT_EQ(Form->MouseFunc(), 0);
    TToixioMatrix* table = set.ToixiaLib.NewMatrix(0, 0);
    table->NewToixioItem(3, 2.5, 0.3, 0.6, 0.5, 1.5, 0.4, 0.1);
    table->NewToixioItem(6, 5.5, 0.3, 0.6, 0.5, 2.5, 0.4, 0.1);
    set.ToixiaLib.CurMatrix = table;
    ASSERT_TRUE(Form->BeginWallPlacing());
    EXPECT_EQ(Form->MouseFunc(), 800);
    EXPECT_TRUE(G().AutoToixioOn);
    EXPECT_EQ(Panel(2), "Δώστε την απόσταση από τον άξονα για το τοιχίο");
    const auto walls = [&set] {
        int n = 0;
        for (const TCurve* c : set.Diatomh->Curves)
            n += c->eCode() == set.ToixiaLib.ToixioeCode;
        return n;
    };
    const int before = walls();
    Click(PixelOf(5, 101));
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_FALSE(G().AutoToixioOn);
    EXPECT_EQ(walls(), before + 1);
    const std::vector<std::string> captions = Form->GetUndo()->UndoCaptions();
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0], "Εισαγωγή Τοιχίου");
    ASSERT_TRUE(Form->GetUndo()->UndoAction());
    EXPECT_EQ(walls(), before);
    // Another button ends the placing without a wall.
    ASSERT_TRUE(Form->BeginWallPlacing());
    Click(PixelOf(5, 101), Qt::RightButton);
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_FALSE(G().AutoToixioOn);
    EXPECT_EQ(walls(), before);
    Form->FinalizeForms();
}

TEST_F(SectionWindow, ALibraryDrawingPlacedInTheSectionFollowsTheMouseFromItsBasePointAndStaysWhereClicked)
{
    TSecProjectModel& set = SetWithSections(1);
    set.LibGfx.Clear();
    TLibCurve* drawing = set.LibGfx.Append(TLibGfx::NewCurve());
    drawing->Name = "Τόξο";
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1, 1}, {2, 1}, {3, 0}})
        drawing->NewPoint(-1, x, y);
    set.SaveDiatomh();
    auto panels = std::make_unique<TDockableFormHost>();
    Host.Panels = panels.get();
    const TCloseFirst closeFirst{Form, Host};
    Open();
    Form->InitializeForms();
    Form->UpdateForms();
    constexpr const char* Library = "Εισαγωγή γραμμής από βιβλιοθήκη";
    constexpr const char* TypicalLibrary = "Εισαγωγή γραμμής τυπικής από βιβλιοθήκη";
    const bool had = SectionCommands().count(Library) > 0;
    const bool hadTypical = SectionCommands().count(TypicalLibrary) > 0;
    RegisterPickDrawingCommand();
    Form->LibraryLineCode = 5;
    TCurve* line = nullptr;
    int32_t base = 0;
    Form->ExecDialog = [&](QDialog& D) {
        auto* pick = dynamic_cast<TD_PickEpilSxediaDlg*>(&D);
        EXPECT_NE(pick, nullptr);
        if (!pick)
            return static_cast<int>(QDialog::Rejected);
        pick->BasePntUpDown->setValue(2);
        pick->OkBtnClick();
        line = pick->NewLine;
        base = pick->BasePntNo;
        return static_cast<int>(QDialog::Accepted);
    };
    set.Diatomh->CalcOk = true;
    SectionCommands()[Library](*Form, nullptr);
    ASSERT_NE(line, nullptr);
    ASSERT_GE(base, 1);
    ASSERT_LE(base, line->Count());
    EXPECT_TRUE(line->ItemSelected());
    // The line waits to be moved, gripped at its base point.
    EXPECT_EQ(Form->MouseFunc(), 106);
    EXPECT_EQ(Form->InsertPhase, 0);
    EXPECT_EQ(Form->Pnt[0].xi, line->GetX(base - 1));
    EXPECT_EQ(Form->Pnt[0].yi, line->GetY(base - 1));
    const double x0 = line->GetX(base - 1), y0 = line->GetY(base - 1);
    const double ux = line->GetX(0) - x0, uy = line->GetY(0) - y0;
    Click(PixelOf(x0 + 7, y0 - 3));
    // The base point lands on the (snapped) click; the shape goes with it.
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_NE(line->GetX(base - 1), x0);
    EXPECT_DOUBLE_EQ(line->GetX(base - 1), Form->DownPos.X);
    EXPECT_DOUBLE_EQ(line->GetY(base - 1), Form->DownPos.Y);
    EXPECT_NEAR(line->GetX(0) - line->GetX(base - 1), ux, 1e-9);
    EXPECT_NEAR(line->GetY(0) - line->GetY(base - 1), uy, 1e-9);
    EXPECT_FALSE(set.Diatomh->CalcOk);
    EXPECT_EQ(Form->GetUndo()->UndoCaptions().front(), "Μετακίνηση Αντικειμένων");
    Form->FinalizeForms();
    if (!had)
        SectionCommands().erase(Library);
    if (!hadTypical)
        SectionCommands().erase(TypicalLibrary);
}

// ---- the context menu ------------------------------------------------------------------------


QAction* PopupEntry(QMenu& Menu, int32_t Id)
{
    for (QAction* a : Menu.actions()) {
        if (a->menu())
            if (QAction* inner = PopupEntry(*a->menu(), Id))
                return inner;
        if (a->property("vialtroTag").isValid() && a->property("vialtroTag").toInt() == Id && !a->menu())
            return a;
    }
    return nullptr;
}

TEST_F(SectionWindow, ARightClickOnEmptySpaceOffersTheGeneralEntriesAndPasteOnlyWithAClip)
{
    TSecProjectModel& set = SetWithSections(2);
    Open();
    Click(PixelOf(-20, 130), Qt::RightButton);
    EXPECT_EQ(Form->ContextMenuCount, 1);
    EXPECT_EQ(Form->PopupIds(), (std::vector<int32_t>{100, 450, 451, 275, 276}));
    ASSERT_NE(PopupEntry(*Form->Generalpopup, 100), nullptr);
    EXPECT_EQ(PopupEntry(*Form->Generalpopup, 100)->text().toStdString(), TranslateText("Μεγέθυνση Παραθύρου"));
    EXPECT_FALSE(PopupEntry(*Form->Generalpopup, 276)->isEnabled());
    // The copied points belong to the set: they paste into another section.
    TCurve* ground = set.Diatomh->Fys();
    ground->SelectItem();
    G().SetCurrentItem(ground);
    Form->PopupClicked(nullptr, 275, 0, 0);
    ASSERT_EQ(set.Clip->Count(), ground->Count());
    Form->NextSectionClick();
    TCurve* design = set.Diatomh->Tex();
    ASSERT_EQ(design->Count(), 2);
    design->SelectItem();
    G().SetCurrentItem(design);
    Form->BuildPopupMenu(0, 0);
    EXPECT_TRUE(PopupEntry(*Form->Generalpopup, 276)->isEnabled());
    Form->PopupClicked(nullptr, 276, 0, 0);
    EXPECT_EQ(set.Diatomh->Tex()->Count(), 60);
    EXPECT_EQ(set.Diatomh->Tex()->GetY(59), set.GetCSectionByIndex(0)->Fys()->GetY(59));
    EXPECT_EQ(G().CurrentItem(), set.Diatomh->Tex());
    EXPECT_EQ(G().CurrentData.Item, 0);
    EXPECT_FALSE(set.Diatomh->CalcOk);
    EXPECT_EQ(Form->GetUndo()->UndoCaptions(), (std::vector<std::string>{"Επικόλληση σημείων"}));
    // Copying with nothing selected empties the clip.
    G().ClearSelected();
    G().SetCurrentItem(nullptr);
    Form->PopupClicked(nullptr, 275, 0, 0);
    EXPECT_EQ(set.Clip->Count(), 0);
}

TEST_F(SectionWindow, AComputedAreaOffersItsCopyToALineButNoDeleteAndAUserAreaBothExtensionsAndDelete)
{
    TSecProjectModel& set = SetWithSections(1);
    for (int32_t kind : {0, 1}) {
        TEmbado* a = set.Diatomh->NewEmbado(kind);
        for (auto [x, y] : {std::pair{0.0, 100.0}, {2.0, 100.0}, {2.0, 98.0}})
            a->NewPoint(-1, spPoint, x, y, 0);
    }
    set.SaveDiatomh();
    Open();
    TEmbado* computed = set.Diatomh->Embada[0];
    TEmbado* user = set.Diatomh->Embada[1];
    const std::pair<TEmbado*, std::vector<int32_t>> cases[] = {
        {computed, {100, 200, 450, 451, 452, 420, 275, 276}},
        {user, {100, 200, 450, 451, 300, 310, 400, 420, 275, 276}},
    };
    for (const auto& [area, expected] : cases) {
        G().ClearSelected();
        area->SelectItem();
        G().SetCurrentItem(area);
        G().CurrentData.Item = -1;
        Form->BuildPopupMenu(-25, 130);
        EXPECT_EQ(Form->PopupIds(), expected) << area->Kind;
    }
    // The computed area becomes a line of work 16 in one undo block.
    G().ClearSelected();
    computed->SelectItem();
    G().SetCurrentItem(computed);
    const int32_t lines = set.Diatomh->Curves.Count();
    Form->PopupClicked(nullptr, 452, 0, 0);
    ASSERT_EQ(set.Diatomh->Curves.Count(), lines + 1);
    TCurve* copy = set.Diatomh->Curves[lines];
    EXPECT_EQ(copy->eCode(), 16);
    EXPECT_EQ(copy->Count(), 3);
    EXPECT_EQ(G().CurrentItem(), copy);
    EXPECT_EQ(Form->GetUndo()->UndoCaptions(), (std::vector<std::string>{"Αντιγραφή εμβαδού σε γραμμή"}));
}

TEST_F(SectionWindow, ACopyOfALineOfWhichOnlyOneMayExistIsADrawingLineAndOtherCopiesKeepTheirCodes)
{
    TSecProjectModel& set = SetWithSections(1);
    TCurve* other = set.Diatomh->NewCurveByEKS(16, 0, 0);
    other->NewPoint(-1, spPoint, -4, 104, 0);
    other->NewPoint(-1, spPoint, 4, 104, 0);
    set.SaveDiatomh();
    Open();
    Form->ExecDialog = [](QDialog& d) {
        auto& xy = dynamic_cast<TInpXYCForm&>(d);
        EXPECT_TRUE(xy.chkRel->isChecked());
        xy.edtX->setText("1");
        xy.edtY->setText("0.5");
        return int(QDialog::Accepted);
    };
    struct TCase {
        TCurve* Source;
        int32_t eCode, fCode;
    };
    TCurve* design = set.Diatomh->Tex();
    const int32_t designFamily = design->fCode;
    TCurve* drawing = set.Diatomh->Curves[set.Diatomh->Curves.Count() - 1];
    const TCase cases[] = {{design, 16, 5}, {drawing, 16, drawing->fCode}};
    ASSERT_NE(designFamily, 5);
    for (const TCase& c : cases) {
        G().ClearSelected();
        c.Source->SelectItem();
        G().SetCurrentItem(c.Source);
        G().CurrentData.Item = 1;
        const int32_t lines = set.Diatomh->Curves.Count();
        Form->PopupClicked(nullptr, 274, 0, 0);
        ASSERT_EQ(set.Diatomh->Curves.Count(), lines + 1);
        TCurve* copy = set.Diatomh->Curves[lines];
        EXPECT_EQ(copy->eCode(), c.eCode);
        EXPECT_EQ(copy->fCode, c.fCode);
        ASSERT_EQ(copy->Count(), c.Source->Count());
        EXPECT_DOUBLE_EQ(copy->GetX(1), c.Source->GetX(1) + 1);
        EXPECT_DOUBLE_EQ(copy->GetY(1), c.Source->GetY(1) + 0.5);
        EXPECT_EQ(G().CurrentItem(), copy);
        EXPECT_EQ(G().CurrentData.Item, 1);
    }
    EXPECT_EQ(design->eCode(), 2);
}

TEST_F(SectionWindow, TheLineOffsetAsksThirtyCentimetresAndKeepsThePointIndexWithinTheLine)
{
    TSecProjectModel& set = SetWithSections(1);
    Open();
    TCurve* design = set.Diatomh->Tex();
    design->SelectItem();
    G().SetCurrentItem(design);
    G().CurrentData.Item = 1;
    double asked = 0;
    std::string prompt;
    Form->ExecDialog = [&](QDialog& d) {
        auto& n = dynamic_cast<TD_GetNumDlg&>(d);
        asked = n.NumR;
        prompt = n.lbName->text().toStdString();
        n.NumR = 1;
        return int(QDialog::Accepted);
    };
    Form->PopupClicked(nullptr, 273, 0, 0);
    EXPECT_EQ(asked, 0.3);
    EXPECT_EQ(prompt, "Απόσταση Offset : ");
    EXPECT_DOUBLE_EQ(design->GetY(0), 102);
    EXPECT_EQ(G().CurrentItem(), design);
    EXPECT_EQ(G().CurrentData.Item, 1);
    EXPECT_EQ(Form->GetUndo()->UndoCaptions(), (std::vector<std::string>{"Offset γραμμής"}));
    // Zero (within 1e-5) changes nothing and opens no block.
    Form->ExecDialog = [](QDialog& d) {
        dynamic_cast<TD_GetNumDlg&>(d).NumR = 0.000001;
        return int(QDialog::Accepted);
    };
    Form->PopupClicked(nullptr, 273, 0, 0);
    EXPECT_DOUBLE_EQ(design->GetY(0), 102);
    EXPECT_EQ(Form->GetUndo()->UndoCaptions().size(), 1u);
}

TEST_F(SectionWindow, AtMostTwentyOneItemsUnderThePointerGetEntriesNumberedByTheirListPosition)
{
    TSecProjectModel& set = SetWithSections(1);
    for (int32_t k = 0; k < 25; ++k) {
        TCurve* c = set.Diatomh->NewCurveByEKS(16, 0, 0);
        c->NewPoint(-1, spPoint, -2, 101 - 0.05 * (k + 1), 0);
        c->NewPoint(-1, spPoint, 2, 101 + 0.05 * (k + 1), 0);
    }
    set.SaveDiatomh();
    Open();
    const std::vector<TGrxItem*> near = G().FindItemListNear(0, 101, G().MouseClickNearX);
    ASSERT_GE(near.size(), 25u);
    Form->BuildPopupMenu(0, 101);
    std::vector<int32_t> picks;
    for (int32_t id : Form->PopupIds())
        if (id >= 2000)
            picks.push_back(id);
    ASSERT_EQ(picks.size(), 21u);
    EXPECT_EQ(picks.front(), 2000);
    EXPECT_EQ(picks.back(), 2020);
    // An entry selects the item at its position in the list.
    Form->PopupClicked(nullptr, 2003, 0, 101);
    ASSERT_EQ(G().SelectedCount(), 1);
    EXPECT_EQ(G().SelectedAt(0), near[3]);
}

// The entry read "Select object "Area"Σχέδιο""": the area's own name holds
// its work's in quotes, which the entry's quotes doubled.
TEST_F(SectionWindow, TheEntryThatSelectsAnAreaNamesItsWorkWithoutDoubledQuotes)
{
    TSecProjectModel& set = SetWithSections(1);
    TEmbado* area = NewUserArea(set);
    Open();
    G().ClearSelected();
    Form->BuildPopupMenu(1, 100);
    std::vector<std::string> picks;
    for (int32_t id : Form->PopupIds())
        if (id >= 2000)
            picks.push_back(PopupEntry(*Form->Generalpopup, id)->text().toStdString());
    ASSERT_FALSE(area->WorkName().empty());
    EXPECT_NE(std::find(picks.begin(), picks.end(), "Επιλογή αντικειμένου \"Εμβ.: " + area->WorkName() + "\""), picks.end())
        << ::testing::PrintToString(picks);
}

TEST_F(SectionWindow, TheContextMenuLooksAsCommittedInBothModes)
{
    TSecProjectModel& set = SetWithSections(1);
    TTypikh& typ = AddTypical(set, "Τυπική Α");
    set.AssignTypikh(*set.TypDiatomh, &typ, true);
    Open();
    TCurve* design = set.Diatomh->Tex();
    design->SelectItem();
    G().SetCurrentItem(design);
    G().CurrentData.Item = 0;
    Form->BuildPopupMenu(-25, 130);
    Form->Generalpopup->popup(Form->mapToGlobal(QPoint(10, 10)));
    Pump();
    EXPECT_TRUE(testing::WidgetMatchesGolden(*Form->Generalpopup, "dia_popup_sections"));
    Form->Generalpopup->close();
    Form->SetModeClick(ssTypicals);
    ASSERT_EQ(set.State(), ssTypicals);
    // A line of the preview that no typical point made: its own entries.
    TCurve* free = set.TypDiatomh->NewCurveByEKS(16, 0, 0);
    free->NewPoint(-1, spPoint, -3, 102, 0);
    free->NewPoint(-1, spPoint, 3, 102, 0);
    free->SelectItem();
    G().SetCurrentItem(free);
    G().CurrentData.Item = 0;
    Form->BuildPopupMenu(-25, 130);
    EXPECT_EQ(Form->PopupIds(), (std::vector<int32_t>{100, 200, 400, 420, 370}));
    Form->Generalpopup->popup(Form->mapToGlobal(QPoint(10, 10)));
    Pump();
    EXPECT_TRUE(testing::WidgetMatchesGolden(*Form->Generalpopup, "dia_popup_typical"));
    Form->Generalpopup->close();
}

// ---- commands on the current section -----------------------------------------------------------

TEST_F(SectionWindow, DeletingTheLastSectionShowsThePreviousAnyOtherTheNextAndOneSectionStays)
{
    TSecProjectModel& set = SetWithSections(3);
    Open();
    struct TCase {
        int32_t At;
        std::string Deleted, Shown;
    };
    // Δ1 Δ2 Δ3: the last goes and Δ2 shows; then Δ1 goes and Δ2 shows.
    const TCase cases[] = {{2, "Δ3", "Δ2"}, {0, "Δ1", "Δ2"}};
    for (const TCase& c : cases) {
        TDiatomh* d = set.GetCSectionByIndex(c.At);
        Form->GotoMessage([&] {
            set.Errors->AddMsg(secInfo, d, "Μήνυμα", nullptr, 0);
            return *set.Errors->Item(set.Errors->Count() - 1);
        }());
        ASSERT_EQ(set.Diatomh->Name(), c.Deleted);
        Answers = {mrYes};
        Messages.clear();
        Form->DeleteSectionClick();
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0], "Να διαγραφεί οριστικά η διατομή " + c.Deleted + ";");
        EXPECT_EQ(set.SecIndex.IndexOfName(c.Deleted), -1);
        EXPECT_EQ(set.Diatomh->Name(), c.Shown);
    }
    EXPECT_EQ(Form->KmPosTrackBar->toolTip().toStdString(), "1 / 1");
    Messages.clear();
    Form->DeleteSectionClick();
    EXPECT_EQ(Messages, (std::vector<std::string>{"Ο Δρόμος πρέπει να έχει τουλάχιστον μία διατομή."}));
    EXPECT_EQ(set.SecIndex.Count(), 1);
    // Answered no: nothing goes.
    AddSection(set, "Δ9", 500);
    Answers = {mrNo};
    Form->DeleteSectionClick();
    EXPECT_EQ(set.SecIndex.Count(), 2);
}

TEST_F(SectionWindow, RenamingRefusesABlankNameAndAnotherSectionsChainageAndChangesNothing)
{
    TSecProjectModel& set = SetWithSections(3);
    Open();
    TDiatomh* first = set.Diatomh;
    std::string name = "Α1", km = "40.0004";
    Form->ExecDialog = [&](QDialog& d) {
        auto& dlg = dynamic_cast<TD_GetSecNameKmDlg&>(d);
        EXPECT_EQ(dlg.windowTitle().toStdString(), "Στοιχεία Διατομής \"Δ1\"");
        EXPECT_EQ(dlg.edKm->text().toStdString(), "0.000");
        dlg.edName->setText(QString::fromStdString(name));
        dlg.edKm->setText(QString::fromStdString(km));
        return int(QDialog::Accepted);
    };
    struct TCase {
        std::string Name, Km, Message;
    };
    const TCase refused[] = {
        {"Α1", "40.0004", "Αυτή η χιλιομετρική θέση χρησιμοποιείται από άλλη διατομή"},
        {"   ", "5", "Το όνομα της διατομής δεν μπορεί να είναι κενό."},
        {"Α1", "INF", "Δεν δώσατε πραγματικό αριθμό."},
    };
    for (const TCase& c : refused) {
        name = c.Name;
        km = c.Km;
        Messages.clear();
        Form->NameKmClick();
        EXPECT_EQ(Messages, (std::vector<std::string>{c.Message})) << c.Km;
        EXPECT_EQ(first->Name(), "Δ1");
        EXPECT_DOUBLE_EQ(first->GetKmPos(), 0);
    }
    // Within 5e-4 of its own chainage: accepted.
    name = " Α1 ";
    km = "0.0004";
    Messages.clear();
    Form->NameKmClick();
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(first->Name(), "Α1");
    EXPECT_DOUBLE_EQ(first->GetKmPos(), 0.0004);
}

TEST_F(SectionWindow, TheNextSectionWithAProblemWrapsAndExaminesTheCurrentLast)
{
    TSecProjectModel& set = SetWithSections(4);
    for (int32_t i = 0; i < 4; ++i)
        set.GetCSectionByIndex(i)->CalcOk = true;
    set.ReloadDiatomh();
    Open();
    Form->NextSectionClick();
    Form->NextSectionClick();
    ASSERT_EQ(set.Diatomh->Name(), "Δ3");
    // Everything computed: nothing happens.
    Form->NextProblemClick();
    EXPECT_EQ(set.Diatomh->Name(), "Δ3");
    // Only Δ1 (before the current) is not computed: the search wraps.
    set.GetCSectionByIndex(0)->CalcOk = false;
    Form->NextProblemClick();
    EXPECT_EQ(set.Diatomh->Name(), "Δ1");
    EXPECT_EQ(Form->KmPosTrackBar->value(), 0);
    // Only the current one: it is found last, and stays.
    set.Diatomh->CalcOk = true;
    set.SaveDiatomh();
    Form->NextSectionClick();
    set.Diatomh->CalcOk = false;
    Form->NextProblemClick();
    EXPECT_EQ(set.Diatomh->Name(), "Δ2");
}

TEST_F(SectionWindow, TheLeftBarrierButtonPressedTwiceRestoresTheSectionsBarrierState)
{
    TSecProjectModel& set = SetWithSections(1);
    Open();
    const bool left = set.Diatomh->Mso[0].Active, right = set.Diatomh->Mso[1].Active;
    QAction* button = Form->Command("btnMsoLeft");
    ASSERT_NE(button, nullptr);
    button->trigger();
    EXPECT_EQ(set.Diatomh->Mso[0].Active, !left);
    EXPECT_EQ(set.Diatomh->Mso[1].Active, right);
    button->trigger();
    EXPECT_EQ(set.Diatomh->Mso[0].Active, left);
    Form->Command("btnMsoRight")->trigger();
    EXPECT_EQ(set.Diatomh->Mso[1].Active, !right);
    // The oblique sizes switch marks the section not computed.
    set.Diatomh->CalcOk = true;
    const bool oblique = set.Diatomh->WithObliqueData();
    Form->Command("btnOblique")->trigger();
    EXPECT_EQ(set.Diatomh->WithObliqueData(), !oblique);
    EXPECT_FALSE(set.Diatomh->CalcOk);
}

// ---- typical-section mode commands -------------------------------------------------------------

TEST_F(SectionWindow, ANewTypicalIsACopyNamedAsAskedWithOneDotForANameInUse)
{
    TSecProjectModel& set = SetWithSections(1);
    TTypikh& a = AddTypical(set, "Τυπική Α");
    AddTypical(set, "Τυπική Β");
    set.AssignTypikh(*set.TypDiatomh, &a, true);
    Open();
    Form->SetModeClick(ssTypicals);
    std::string proposed, title;
    std::string answer = "Τυπική Β";
    Form->ExecDialog = [&](QDialog& d) {
        auto& dlg = dynamic_cast<TD_GetTypNameDlg&>(d);
        proposed = dlg.Name->text().toStdString();
        title = dlg.windowTitle().toStdString();
        dlg.Name->setText(QString::fromStdString(answer));
        return int(QDialog::Accepted);
    };
    Form->Command("btnNewTyp")->trigger();
    EXPECT_EQ(title, "Νέα τυπική ");
    EXPECT_EQ(proposed, "Νέα Τυπική Α");
    ASSERT_EQ(set.TypikhCount(), 3);
    TTypikh* copy = set.TypikhAt(2);
    EXPECT_EQ(copy->Name(), "1.Τυπική Β");
    EXPECT_NE(copy->id, a.id);
    EXPECT_EQ(copy->Odostrosies.Count(), a.Odostrosies.Count());
    EXPECT_EQ(set.TypDiatomh->TypikhId, copy->id);
    // A free name is taken as it is.
    answer = "Τυπική Γ";
    Form->Command("btnNewTyp")->trigger();
    EXPECT_EQ(set.TypikhAt(3)->Name(), "Τυπική Γ");
}

TEST_F(SectionWindow, DeletingTheLastTypicalEditsTheOneBeforeAnyOtherTheOneAtItsPlaceAndOneStays)
{
    TSecProjectModel& set = SetWithSections(1);
    TTypikh& a = AddTypical(set, "Τυπική Α");
    AddTypical(set, "Τυπική Β");
    TTypikh& c = AddTypical(set, "Τυπική Γ");
    set.AssignTypikh(*set.TypDiatomh, &c, true);
    Open();
    Form->SetModeClick(ssTypicals);
    Answers = {mrYes};
    Messages.clear();
    Form->DelTypikhClick();
    EXPECT_EQ(Messages, (std::vector<std::string>{"Θέλετε σίγουρα να διαγραφεί η τυπική \"Τυπική Γ\";"}));
    ASSERT_EQ(set.TypikhCount(), 2);
    EXPECT_EQ(Form->PreviewTypikh()->Name(), "Τυπική Β");
    set.AssignTypikh(*set.TypDiatomh, &a, true);
    Answers = {mrYes};
    Form->DelTypikhClick();
    ASSERT_EQ(set.TypikhCount(), 1);
    EXPECT_EQ(Form->PreviewTypikh()->Name(), "Τυπική Β");
    Answers = {mrYes};
    Messages.clear();
    Form->DelTypikhClick();
    EXPECT_EQ(set.TypikhCount(), 1);
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[1], "Ο Δρόμος πρέπει να έχει τουλάχιστον μία τυπική.");
}

TEST_F(SectionWindow, RenamingATypicalToItsOwnNameOpensNoUndoBlock)
{
    TSecProjectModel& set = SetWithSections(1);
    TTypikh& a = AddTypical(set, "Τυπική Α");
    set.AssignTypikh(*set.TypDiatomh, &a, true);
    Open();
    Form->SetModeClick(ssTypicals);
    std::string answer = "Τυπική Α";
    Form->ExecDialog = [&](QDialog& d) {
        auto& dlg = dynamic_cast<TD_GetTypNameDlg&>(d);
        EXPECT_EQ(dlg.windowTitle().toStdString(), "Αλλάγη ονόματος της \"Τυπική Α\"");
        dlg.Name->setText(QString::fromStdString(answer));
        return int(QDialog::Accepted);
    };
    const size_t blocks = Form->GetUndo()->UndoCaptions().size();
    Form->Command("btnRenameTyp")->trigger();
    EXPECT_EQ(Form->GetUndo()->UndoCaptions().size(), blocks);
    answer = "Κύρια";
    Form->Command("btnRenameTyp")->trigger();
    EXPECT_EQ(a.Name(), "Κύρια");
    EXPECT_EQ(Form->TypicalPanel->TypComboBox->currentText().toStdString(), "Κύρια");
}

TEST_F(SectionWindow, TheFillAndCutTestsMoveThePreviewGroundTwoMetresFromTheAxisElevation)
{
    TSecProjectModel& set = SetWithSections(1);
    TTypikh& a = AddTypical(set, "Τυπική Α");
    set.AssignTypikh(*set.TypDiatomh, &a, true);
    Open();
    Form->SetModeClick(ssTypicals);
    TDiagrammata* diagrams = set.TypDiagrammata.get();
    ASSERT_NE(diagrams, nullptr);
    const auto groundAt = [&set](double y) {
        TCurve* g = set.TypDiatomh->Fys();
        g->ClearPoints();
        g->NewPoint(-1, spPoint, -20, y, 0);
        g->NewPoint(-1, spPoint, 20, y, 0);
        g->ReCalcLimits();
    };
    const auto groundY = [&set] { return set.TypDiatomh->Fys()->GetY(0); };
    // Without the axis elevation nothing moves, and the user is told.
    std::erase_if(diagrams->Diags, [](const std::unique_ptr<TDiagramma>& d) { return d->Code == 0; });
    groundAt(99.5);
    Messages.clear();
    Form->TypTestClick(true);
    EXPECT_EQ(Messages.size(), 1u);
    EXPECT_DOUBLE_EQ(groundY(), 99.5);
    TDiagramma& axis = diagrams->NewDiagramma(0, "Υψόμετρα");
    axis.NewPoint(0, 100);
    axis.NewPoint(10, 100);
    struct TCase {
        bool Fill;
        double Ground, After;
    };
    const TCase cases[] = {{true, 99.5, 98}, {true, 98, 98}, {true, 90, 90}, {false, 100, 102}, {false, 102.5, 102.5}};
    for (const TCase& c : cases) {
        groundAt(c.Ground);
        Messages.clear();
        Form->TypTestClick(c.Fill);
        EXPECT_TRUE(Messages.empty());
        EXPECT_DOUBLE_EQ(groundY(), c.After) << c.Fill << " " << c.Ground;
    }
    // A ground that misses the axis is not lifted by the missing height.
    TCurve* g = set.TypDiatomh->Fys();
    g->ClearPoints();
    g->NewPoint(-1, spPoint, 5, 99, 0);
    g->NewPoint(-1, spPoint, 20, 99, 0);
    g->ReCalcLimits();
    Messages.clear();
    Form->TypTestClick(false);
    EXPECT_EQ(Messages.size(), 1u);
    EXPECT_DOUBLE_EQ(g->GetY(0), 99);
}

TEST_F(SectionWindow, TheBenchCommandRebuildsASelectedBenchAndElseAddsBenchesInOneBlock)
{
    TSecProjectModel& set = SetWithSections(1);
    TCurve* bench = set.Diatomh->NewCurveByEKS(16, 0, 0);
    bench->NewPoint(-1, spPoint, 8, 104, 0);
    bench->NewPoint(-1, spPoint, 10, 104, 0);
    set.SaveDiatomh();
    Open();
    Form->Command("btnBench")->trigger();
    EXPECT_EQ(Form->GetUndo()->UndoCaptions(), (std::vector<std::string>{"Εισαγωγή αναβαθμού"}));
    TCurve* line = set.Diatomh->Curves[set.Diatomh->Curves.Count() - 1];
    line->fCode = 10;
    line->SelectItem();
    G().SetCurrentItem(line);
    // The bench made again as it stands changes nothing: no step (the
    // history guard failed on the step of nothing).
    Form->Command("btnBench")->trigger();
    EXPECT_EQ(Form->GetUndo()->UndoCaptions(), (std::vector<std::string>{"Εισαγωγή αναβαθμού"}));
    EXPECT_EQ(G().SelectedCount(), 0);
}

TEST_F(SectionWindow, ASplitterIsAddedOnlyToACompositeSetAsAGroundSplitterOfNoRoadAtMinusTwo)
{
    for (bool composite : {false, true}) {
        SCOPED_TRACE(composite);
        Form.reset();
        Project.SecList.clear();
        TSecProjectModel& set = NewSet(composite);
        AddSection(set, "Δ1", 0);
        for (int32_t at = set.SecIndex.IndexOfName("??"); at >= 0; at = set.SecIndex.IndexOfName("??"))
            set.DelDiatByIndex(at);
        set.DiatomhId = set.SecIndex[0]->Diatomh->id();
        set.ReloadDiatomh();
        Form.reset(NewDiaForm(Project, 1, composite, &Host, nullptr, nullptr));
        ASSERT_NE(Form, nullptr);
        Form->ShowPopupMenu = false;
        const int32_t before = set.Diatomh->FysSplitter.Count();
        Form->AddSplitterClick();
        ASSERT_EQ(set.Diatomh->FysSplitter.Count(), before + (composite ? 1 : 0));
        if (composite) {
            const TSplitterItem* s = set.Diatomh->FysSplitter[before];
            EXPECT_EQ(s->Kind, 0);
            EXPECT_EQ(s->Roadid, -1);
            EXPECT_DOUBLE_EQ(s->x(), -2);
            EXPECT_EQ(Form->GetUndo()->UndoCaptions(), (std::vector<std::string>{"Εισαγωγή διαχωριστή"}));
        }
    }
}

TEST_F(SectionWindow, TheUpdateFromTheProfileSaysItRanOnlyWhenItDidAndTheWorkMenuRunsIt)
{
    TSecProjectModel& set = SetWithSections(2);
    Open();
    QAction* entry = Form->Command("Ενημέρωση από Μηκοτομή");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEnabled());
    Messages.clear();
    // The road set has no profile: nothing to take, no success told.
    entry->trigger();
    for (const std::string& m : Messages)
        EXPECT_EQ(m.find("Έγινε η ενημέρωση των Διατομών από τη Μηκοτομή."), std::string::npos) << m;
    EXPECT_EQ(set.SecIndex.Count(), 2);
    ASSERT_NE(Form->Command("Ενημέρωση Οριζοντιογραφίας"), nullptr);
}

TEST_F(SectionWindow, TheCompositeUpdatesOfASectionWithoutMembersDoNothing)
{
    TSecProjectModel& set = SetWithSections(1);
    Open();
    ASSERT_EQ(set.Diatomh->SubDiats, nullptr);
    const int32_t lines = set.Diatomh->Curves.Count();
    TCurve* design = set.Diatomh->Tex();
    design->SelectItem();
    G().SetCurrentItem(design);
    Form->SyncCompositeClick();
    Form->SplitCompositeClick();
    EXPECT_EQ(set.Diatomh->Curves.Count(), lines);
    // Not even the selection is touched.
    EXPECT_EQ(G().SelectedCount(), 1);
}


// The window as the program opens it on the sample (no fit asked by the
// caller): the current section fills the view, neither cut nor lost in a
// view scaled for something else.
TEST_F(SectionWindow, TheSampleWindowOpensWithTheCurrentSectionFittingTheView)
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
    // The main window lays its workspace out in steps: the view first gets
    // a small size, then its own, before anything was painted.
    Form->resize(160, 90);
    Form->show();
    Pump();
    Form->WorkspaceSet();
    Form->resize(1366, 700);
    Pump();
    Form->PolyraControl->repaint();
    Pump();
    double l, r, b, t;
    G().GetExtents(l, r, b, t);
    G().ReCalcLimits();
    const double minX = G().minX, maxX = G().maxX, minY = G().minY, maxY = G().maxY;
    ASSERT_LT(minX, maxX);
    ASSERT_LT(minY, maxY);
    const double tol = 1e-6 * std::max(1.0, std::fabs(maxY));
    EXPECT_LE(l, minX + tol);
    EXPECT_GE(r, maxX - tol);
    EXPECT_LE(b, minY + tol);
    EXPECT_GE(t, maxY - tol);
    // One of the two directions is filled all but the margins.
    EXPECT_GT(std::max((maxX - minX) / (r - l), (maxY - minY) / (t - b)), 0.7)
        << "view " << l << ".." << r << " x " << b << ".." << t << ", section " << minX << ".." << maxX << " x "
        << minY << ".." << maxY;
    // A view the engineer zoomed stays as it is through a resize.
    G().ViewScaleX = G().ViewScaleY = 3;
    Form->resize(1200, 650);
    Pump();
    EXPECT_DOUBLE_EQ(G().ViewScaleX, 3);
    // Going to another section fits that one.
    Form->KmPosTrackBar->setValue(std::min(5, Form->KmPosTrackBar->maximum()));
    Pump();
    G().GetExtents(l, r, b, t);
    G().ReCalcLimits();
    EXPECT_LE(l, G().minX + tol);
    EXPECT_GE(r, G().maxX - tol);
    EXPECT_LE(b, G().minY + tol);
    EXPECT_GE(t, G().maxY - tol);
}

// A dialog registered after the window was built: its menu entry is enabled
// when the window comes to the front and runs it; unregistered, it greys.
TEST_F(SectionWindow, AMenuEntryFollowsTheRegistryOfCommandsWhenTheWindowIsActivated)
{
    SetWithSections(2);
    SectionCommands().erase("Στοιχεία Διατομών");
    Open();
    QAction* entry = Form->Command("Στοιχεία Διατομών");
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isEnabled());
    int runs = 0;
    TSec* seen = nullptr;
    SectionCommands()["Στοιχεία Διατομών"] = [&](TCommonForm&, TSec* Sec) {
        ++runs;
        seen = Sec;
    };
    Form->WorkspaceSet();
    EXPECT_TRUE(entry->isEnabled());
    entry->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seen, Form->Sec);
    SectionCommands().erase("Στοιχεία Διατομών");
    Form->WorkspaceSet();
    EXPECT_FALSE(entry->isEnabled());
}

// ---- the composite commands over the whole set ------------------------------------------

// The composite set of road set 1 with one section at 0 and the ordinary set
// of road set 2 whose section lies at 0 of road set 1 but is not linked yet.
class CompositeCommands : public SectionWindow {
protected:
    void Build()
    {
        TSecProjectModel& composite = NewSet(true);
        Composite = &composite;
        Joined = AddSection(composite, "Σ1", 0);
        for (int32_t at = composite.SecIndex.IndexOfName("??"); at >= 0; at = composite.SecIndex.IndexOfName("??"))
            composite.DelDiatByIndex(at);
        TRoadSet* second = Project.Manager->AddRoadSet(2);
        second->SecExists = true;
        second->Name = "Κλάδος";
        auto other = ProjectModelRegistry().SectionSet(Project);
        other->SetRoadSetId(2);
        Project.SecList.push_back(std::move(other));
        Member = &dynamic_cast<TSecProjectModel&>(*Project.SecList.back());
        Part = AddSection(*Member, "Κ1", 0);
        for (int32_t at = Member->SecIndex.IndexOfName("??"); at >= 0; at = Member->SecIndex.IndexOfName("??"))
            Member->DelDiatByIndex(at);
        Part->MainRoadId = 1;
        Part->KPosofMain = 0;
        composite.DiatomhId = Joined->id();
        composite.ReloadDiatomh();
        Form.reset(NewDiaForm(Project, 1, true, &Host, nullptr, nullptr));
        ASSERT_NE(Form, nullptr);
        Form->ShowPopupMenu = false;
        Form->WorkspaceSet();
    }
    int32_t Links() const { return Joined->SubDiats ? Joined->SubDiats->Diat->Count() : -1; }
    bool HasConversionOfRoadTwo() const { return Composite->ConvList && Composite->ConvList->KeyExist(2) >= 0; }
    void Run(const char* entry)
    {
        QAction* a = Form->Command(entry);
        ASSERT_NE(a, nullptr) << entry;
        EXPECT_TRUE(a->isEnabled()) << entry;
        a->trigger();
    }

    TSecProjectModel* Composite = nullptr;
    TSecProjectModel* Member = nullptr;
    TDiatomh* Joined = nullptr;
    TDiatomh* Part = nullptr;
};

TEST_F(CompositeCommands, RebuildingTheLinksAsksFirstThenLinksTheMemberSectionAtTheSameStation)
{
    Build();
    ASSERT_EQ(Links(), 0);
    Answers = {mrNo};
    Run("Αναδημιουργία Συνδέσμων");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Να γίνει αναδημιουργία των συνδέσμων των Σύνθετων Διατομών;");
    EXPECT_EQ(Links(), 0);
    Answers = {mrYes};
    Run("Αναδημιουργία Συνδέσμων");
    ASSERT_EQ(Links(), 1);
    EXPECT_EQ(Joined->SubDiats->DiatByRoadId(2), Part);
    EXPECT_EQ(Part->CompositeDia, Joined);
    ASSERT_NE(Composite->DefRoadOrder, nullptr);
    EXPECT_EQ(Composite->DefRoadOrder->Diat->Count(), 1);
    // The road picker now offers the member road.
    EXPECT_EQ(Form->pmPickRoad->actions().size(), 2);
}

// A linked composite section deleted from the window: the member section no
// longer names it as its composite, and the set's other section stays.
TEST_F(CompositeCommands, ADeletedCompositeSectionIsNoLongerTheCompositeOfItsMember)
{
    Build();
    AddSection(*Composite, "Σ2", 50);
    Answers = {mrYes};
    Run("Αναδημιουργία Συνδέσμων");
    ASSERT_EQ(Part->CompositeDia, Joined);
    Composite->DiatomhId = Joined->id();
    Composite->ReloadDiatomh();
    Form->WorkspaceSet();
    ASSERT_EQ(Composite->Diatomh, Joined);
    Answers = {mrYes};
    Messages.clear();
    Form->DeleteSectionClick();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Composite->SecIndex.IndexOfName("Σ1"), -1);
    EXPECT_EQ(Part->CompositeDia, nullptr);
    EXPECT_EQ(Composite->Diatomh->Name(), "Σ2");
    Joined = nullptr;
}

// A road of the default order without a conversion entry gets one the first
// time the composites are updated from their members; "no" changes nothing.
TEST_F(CompositeCommands, UpdatingCompositesFromMembersMakesTheMissingConversionAndTakesTheMembersLines)
{
    Build();
    Answers = {mrYes};
    Run("Αναδημιουργία Συνδέσμων");
    ASSERT_EQ(Links(), 1);
    // A line only the member has.
    TCurve* extra = Part->NewCurveByEKS(16, 0, 0);
    ASSERT_NE(extra, nullptr);
    extra->NewPoint(-1, spPoint, 1, 102, 0);
    extra->NewPoint(-1, spPoint, 2, 103, 0);
    const int32_t before = Joined->Curves.Count();
    Messages.clear();
    Answers = {mrNo};
    Run("Ενημέρωση Σύνθετων από Επιμέρους");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Όλες οι υπάρχουσες σύνθετες διατομές θα διαγραφούν\rμε την ενημέρωσή τους από τις "
                           "επιμέρους.\rΝα γίνει η ενημέρωση;");
    EXPECT_FALSE(HasConversionOfRoadTwo());
    EXPECT_EQ(Joined->Curves.Count(), before);
    Answers = {mrYes};
    Run("Ενημέρωση Σύνθετων από Επιμέρους");
    EXPECT_TRUE(HasConversionOfRoadTwo());
    // The member's lines but its ground stand in the composite section: the
    // composite's own design line gave way to the member's, the extra line came.
    int32_t taken = 0;
    for (int32_t i = 0; i < Joined->Curves.Count(); ++i)
        if (const TCurve* c = Joined->Curves.GetItem(i); c->Count() == 2 && c->GetY(0) == 102 && c->GetY(1) == 103)
            ++taken;
    EXPECT_EQ(taken, 1);
}

TEST_F(CompositeCommands, SynchronisingTheWorksMatchesTheMembersAndSaysSoOnACompositeSetOnly)
{
    Build();
    Answers = {mrYes};
    Run("Αναδημιουργία Συνδέσμων");
    Messages.clear();
    // One step of its name, which Undo and Redo give back as Save wrote it
    // (the set's works changed with no step); run again with the works
    // matched it leaves none.
    Project.MarkHistoriesSaved();
    Project.ForceSave = false;
    const std::vector<TProject::TSavedBlock> before = Project.SavedBlocks();
    // The links' own step before it.
    const size_t earlier = Form->GetUndo()->UndoCaptions().size();
    Run("Συγχρονισμός Τυπ. Εργασιών");
    EXPECT_TRUE(HasConversionOfRoadTwo());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Οι Τυπ.Εργασίες του σύνθετου δρόμου συγχρονίσθηκαν με αυτές\rτων επιμέρους δρόμων.");
    const std::vector<TProject::TSavedBlock> after = Project.SavedBlocks();
    ASSERT_FALSE(after == before);
    TUndo* undo = Form->GetUndo();
    ASSERT_NE(undo, nullptr);
    ASSERT_EQ(undo->UndoCaptions().size(), earlier + 1);
    EXPECT_EQ(undo->UndoCaptions().front(), "Συγχρονισμός Τυπ. Εργασιών");
    ASSERT_TRUE(undo->UndoAction());
    Form->HistoryStepped();
    EXPECT_TRUE(Project.SavedBlocks() == before) << "Undo gives back what Save wrote before";
    EXPECT_FALSE(Project.Modified());
    ASSERT_TRUE(undo->RedoAction());
    Form->HistoryStepped();
    EXPECT_TRUE(Project.SavedBlocks() == after) << "Redo gives back what Save wrote after";
    EXPECT_TRUE(HasConversionOfRoadTwo());
    Run("Συγχρονισμός Τυπ. Εργασιών");
    EXPECT_EQ(undo->UndoCaptions().size(), earlier + 1);
    EXPECT_TRUE(Project.SavedBlocks() == after);

    // On an ordinary set the composite commands do nothing at all.
    Form.reset();
    Messages.clear();
    Form.reset(NewDiaForm(Project, 2, false, &Host, nullptr, nullptr));
    ASSERT_NE(Form, nullptr);
    Form->SyncCompositeWorksClick();
    Form->RebuildCompositeLinksClick();
    Form->JoinAllCompositesClick();
    Form->SplitAllCompositesClick();
    EXPECT_TRUE(Messages.empty());
    EXPECT_FALSE(Form->Command("Σύνθετος")->isEnabled());
}

TEST_F(CompositeCommands, UpdatingMembersFromCompositesAsksFirstAndThenTellsTheOutcome)
{
    Build();
    Answers = {mrYes};
    Run("Αναδημιουργία Συνδέσμων");
    Messages.clear();
    Answers = {mrNo};
    const int32_t lines = Part->Curves.Count();
    Run("Ενημέρωση Επιμέρους από Σύνθετες");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Όλες οι υπάρχουσες επιμέρους διατομές θα τροποποιηθούν\rμε την ενημέρωσή τους από "
                           "τις σύνθετες διατομές.\rΝα γίνει η ενημέρωση;");
    EXPECT_EQ(Part->Curves.Count(), lines);
    Answers = {mrYes};
    Run("Ενημέρωση Επιμέρους από Σύνθετες");
    ASSERT_EQ(Messages.size(), 3u);
    EXPECT_TRUE(Messages[2] == "Η ενημέρωση έγινε κανονικά." ||
                Messages[2].rfind("Η ενημέρωση έγινε, αλλά", 0) == 0)
        << Messages[2];
}

// The sample's typical section in the typical-section mode: a point of a line
// made by a carriageway offers the copy of that carriageway across the axis,
// and the copy comes back with one undo step.
TEST_F(SectionWindow, CopyingACarriagewayToItsConjugateIsOneUndoStep)
{
    const std::filesystem::path sample = std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path()
                                             .parent_path().parent_path() / "samples" / "Sample.qzw";
    ASSERT_TRUE(Project.LoadFromFile(sample));
    TSecProjectModel* set = nullptr;
    for (const auto& s : Project.SecList)
        if (auto* m = dynamic_cast<TSecProjectModel*>(s.get()); m && !m->Composite() && m->TypikhCount() > 0) {
            set = m;
            break;
        }
    ASSERT_NE(set, nullptr);
    Form.reset(NewDiaForm(Project, set->RoadSetId(), false, &Host, nullptr, nullptr));
    ASSERT_NE(Form, nullptr);
    Form->ShowPopupMenu = false;
    Project.GrxInProject = Form->DiaGrx();
    Form->resize(1100, 600);
    Form->show();
    Pump();
    Form->SetModeClick(ssTypicals);
    ASSERT_EQ(set->State(), ssTypicals);
    TTypikh* typ = Form->PreviewTypikh();
    ASSERT_NE(typ, nullptr);
    ASSERT_FALSE(typ->DyoKladoi) << "the sample's typical section has one branch";
    TDiatomh& preview = *set->TypDiatomh;

    // A line of a carriageway (not its barriers) and a point the menu offers
    // the carriageway's copy on.
    TCurve* line = nullptr;
    for (int32_t c = 0; c < preview.Curves.Count() && !line; ++c) {
        TCurve* l = preview.Curves.GetItem(c);
        if (l->Ref.Norm.OdoId <= 0 || l->Ref.Norm.LvlId == GenericLevelId)
            continue;
        for (int32_t i = 0; i < l->Count() && !line; ++i) {
            G().ClearSelected();
            l->SelectItem();
            G().SetCurrentItem(l);
            G().CurrentData.Item = i;
            Form->BuildPopupMenu(l->GetX(i), l->GetY(i));
            const std::vector<int32_t> ids = Form->PopupIds();
            if (std::find(ids.begin(), ids.end(), 900) != ids.end())
                line = l;
        }
    }
    ASSERT_NE(line, nullptr) << "no line of the sample's typical preview offers its carriageway's copy";
    const int32_t sourceId = line->Ref.Norm.OdoId;
    const int32_t conjugateId = sourceId == preview.OdoLid ? preview.OdoRid : preview.OdoLid;
    ASSERT_NE(conjugateId, sourceId);
    const auto thickness = [&](int32_t id) {
        TTypOdostrosia* o = Form->PreviewTypikh()->OdostrosiaById(id);
        return o && o->Level(0) ? o->Level(0)->Paxos : -1.0;
    };
    const double was = thickness(conjugateId);
    typ->OdostrosiaById(sourceId)->Level(0)->Paxos = 0.777;
    ASSERT_NE(was, 0.777);

    const int blocks = Form->GetUndo()->BlockCount();
    Form->PopupClicked(nullptr, 900, 0, 0);
    EXPECT_EQ(Form->GetUndo()->BlockCount(), blocks + 1);
    EXPECT_EQ(Form->GetUndo()->UndoCaptions().front(), "Αντιγραφή σε συζυγή οδοστρωσία");
    EXPECT_DOUBLE_EQ(thickness(conjugateId), 0.777);
    ASSERT_TRUE(Form->GetUndo()->UndoAction());
    EXPECT_DOUBLE_EQ(thickness(conjugateId), was);
}

// The sample's road set has a profile: its grade line becomes the sections'
// axis diagram and the window says so.
TEST_F(SectionWindow, TheUpdateFromTheProfileTakesTheGradeLineAndSaysSo)
{
    RegisterProfileModel(ProjectModelRegistry());
    const std::filesystem::path sample = std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path()
                                             .parent_path().parent_path() / "samples" / "Sample.qzw";
    ASSERT_TRUE(Project.LoadFromFile(sample));
    TSecProjectModel* set = nullptr;
    for (const auto& s : Project.SecList)
        if (auto* m = dynamic_cast<TSecProjectModel*>(s.get());
            m && !m->Composite() && m->SecIndex.Count() > 1 && Project.LseByRoadSetId(m->RoadSetId())) {
            set = m;
            break;
        }
    ASSERT_NE(set, nullptr);
    ASSERT_NE(Project.LseByRoadSetId(set->RoadSetId()), nullptr) << "the sample's road set has a profile";
    ASSERT_NE(set->Diagrammata(), nullptr);
    // A mark the grade line cannot hold, where the axis diagram has points.
    if (TDiagramma* axis = set->Diagrammata()->DiagrammaByCode(0); axis && axis->Count() > 0)
        axis->Point(0)->Y = -1234.5;
    const int32_t sections = set->SecIndex.Count();
    Form.reset(NewDiaForm(Project, set->RoadSetId(), false, &Host, nullptr, nullptr));
    ASSERT_NE(Form, nullptr);
    Form->ShowPopupMenu = false;
    Messages.clear();
    Form->Command("Ενημέρωση από Μηκοτομή")->trigger();
    EXPECT_EQ(Messages, (std::vector<std::string>{"Έγινε η ενημέρωση των Διατομών από τη Μηκοτομή."}));
    const TDiagramma* axis = set->Diagrammata()->DiagrammaByCode(0);
    ASSERT_NE(axis, nullptr);
    ASSERT_GT(axis->Count(), 1);
    for (int32_t i = 0; i < axis->Count(); ++i)
        EXPECT_NE(axis->iPoint(i)->Y, -1234.5) << i;
    // The sections stay: the grade, not a new set of sections, was asked.
    EXPECT_EQ(set->SecIndex.Count(), sections);
}

// ---- the window's own commands of the tools and the vertical bar ----------------------

// "Βελτίωση ορατότητας" on the current section: refused on a section not
// computed and without both sight-distance diagrams; with them the cut
// faces open to the free distance, the replaced faces kept once as
// "Αρχικά Πρανή" (28), the section computed from its points, one undo
// block bringing it back.
TEST_F(SectionWindow, TheVisibilityButtonWidensTheCurrentSectionInOneUndoBlockOrSaysWhyNot)
{
    TSecProjectModel& set = SetWithSections(2);
    TDiatomh& d = *set.SecIndex[0]->Diatomh;
    d.Fys()->ClearPoints();
    for (int32_t i = 0; i <= 60; ++i)
        d.Fys()->NewPoint(-1, spPoint, -30 + i, 104, 0);
    d.Tex()->ClearPoints();
    d.TexPer()->ClearPoints();
    for (const auto& [x, y] : {std::pair{-20.0, 104.0}, {-9.0, 104.0}, {-5.0, 99.9}, {0.0, 100.0}, {5.0, 99.9},
                               {9.0, 104.0}, {20.0, 104.0}}) {
        d.Tex()->NewPoint(-1, spPoint, x, y, 0);
        d.TexPer()->NewPoint(-1, spPoint, x, y, 0);
    }
    d.MeTypikh = 1;
    d.XomStateL = d.XomStateR = 0;
    Open();
    QAction* button = Form->findChild<QAction*>("btnVisibility");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    d.CalcOk = false;
    Messages.clear();
    button->trigger();
    EXPECT_EQ(Messages, (std::vector<std::string>{"Η διατομή δεν έχει υπολογισθεί."}));
    d.CalcOk = true;
    Messages.clear();
    button->trigger();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].rfind("Δεν υπάρχουν τα διαγράμματα ορατότητας.", 0), 0u) << Messages[0];
    EXPECT_EQ(d.Tex()->Count(), 7);
    for (int32_t code : {-6, 6}) {
        TDiagramma& v = set.Diagrammata()->ReNewDiagramma(code, "ορατότητα");
        v.AddPoint(-1, 0, 8, 1);
        v.AddPoint(-1, 40, 8, 1);
    }
    Messages.clear();
    button->trigger();
    // The widening itself reports no error (the computation of this bare
    // section may say what it cannot join).
    for (int32_t i = 0; i < set.Errors->Count(); ++i)
        EXPECT_EQ(set.Errors->Item(i)->Msg.Mess.find("Κατά τη διάνοιξη"), std::string::npos)
            << set.Errors->Item(i)->Msg.Mess;
    EXPECT_EQ(d.MeTypikh, 0);
    EXPECT_EQ(d.CurveByEKSCount(28, 0, 0), 2);
    double right = -1e9;
    for (int32_t i = 0; i < d.Tex()->Count(); ++i)
        if (d.Tex()->GetY(i) == 104)
            right = std::max(right, d.Tex()->GetX(i));
    EXPECT_GT(right, 20) << "the right face went beyond its old crest";
    ASSERT_TRUE(d.SecUndo->UndoAction());
    TDiatomh& back = *set.SecIndex[0]->Diatomh;
    EXPECT_EQ(back.CurveByEKSCount(28, 0, 0), 0);
    EXPECT_EQ(back.MeTypikh, 1);
}

// The existing road's cross slopes of a side need its existing-road
// diagram; the slopes from the superelevation ask first, then the rail
// distance, and say how it went.
TEST_F(SectionWindow, TheToolsEntriesBuildTheCrossSlopeDiagramsOrSayWhyNot)
{
    TSecProjectModel& set = SetWithSections(3);
    Open();
    TDiagrammata& diags = *set.Diagrammata();
    QAction* left = Form->findChild<QAction*>("mi_DYfistEpiklLeft");
    QAction* right = Form->findChild<QAction*>("mi_DYfistEpiklRight");
    ASSERT_TRUE(left && right);
    EXPECT_TRUE(left->isEnabled());
    diags.DeleteDiagram(-5);
    diags.DeleteDiagram(5);
    Messages.clear();
    left->trigger();
    right->trigger();
    EXPECT_EQ(Messages, (std::vector<std::string>{"Δεν υπάρχει διάγραμμα Υφιστάμενου δρόμου Αριστερά.",
                                                  "Δεν υπάρχει διάγραμμα Υφιστάμενου δρόμου Δεξιά."}));
    // The existing road's edge 10 m right of the axis: the slope from the
    // axis to there on the ground, in percent.
    TDiagramma& edge = diags.ReNewDiagramma(5, "υφιστάμενος");
    edge.AddPoint(-1, 0, 10, 0);
    edge.AddPoint(-1, 40, 10, 0);
    Messages.clear();
    right->trigger();
    const TDiagramma* slopes = diags.DiagrammaByCode(7);
    ASSERT_NE(slopes, nullptr);
    EXPECT_EQ(slopes->Count(), 3);

    QAction* fromSuper = Form->findChild<QAction*>("Δημιουργία Διαγρ. Επικλ. από Υπερύψωση");
    ASSERT_NE(fromSuper, nullptr);
    TDiagramma& super = diags.ReNewDiagramma(16, "υπερύψωση");
    super.AddPoint(-1, 0, 0.15, 0);
    super.AddPoint(-1, 40, -0.15, 0);
    // No: nothing asked further, nothing made.
    diags.DeleteDiagram(-4);
    diags.DeleteDiagram(4);
    Answers = {mrNo};
    Messages.clear();
    fromSuper->trigger();
    EXPECT_EQ(Messages.size(), 1u);
    EXPECT_EQ(diags.DiagrammaByCode(4), nullptr);
    // Yes and a rail distance of 1.5 (the proposed one): both diagrams.
    Answers = {mrYes};
    Messages.clear();
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->accept();
    });
    fromSuper->trigger();
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[1], "Τα διαγράμματα δημιουργήθηκαν με επιτυχία.");
    ASSERT_NE(diags.DiagrammaByCode(-4), nullptr);
    ASSERT_NE(diags.DiagrammaByCode(4), nullptr);
    // 0.15 m over 1.5 m: 10 % on the raised side, 0 on the other.
    const double l = std::fabs(diags.DiagValueAt(-4, 0, -1)), r = std::fabs(diags.DiagValueAt(4, 0, -1));
    EXPECT_NEAR(std::max(l, r), 10, 1e-9);
    EXPECT_NEAR(std::min(l, r), 0, 1e-9);
}

}  // namespace
}  // namespace vialtro
