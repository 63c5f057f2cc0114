// The mouse functions and the insertion protocol of the work-window base:
// cursors, the common mouse-down routine, the answers of an item steering
// its undo blocks, and the commands of the drawing menu.
#include "graphics/drawing_kloth.h"
#include "editing_test_support.h"

#include "engine/qt/polyra_control.h"
#include "graphics/drawable_panel_manager.h"
#include "ui/cursors.h"
#include "document/prefs.h"
#include "graphics/drawing_string.h"
#include "ui/workwindow/common_form.h"
#include "ui/workwindow/typed_editor_registration.h"

#include <QPixmap>

#include <QMenu>

using namespace vialtro;
using namespace vialtro::testing;

namespace {

struct TCommandCase {
    void (TCommonForm::*Command)();
    int32_t ItemKind;
    int32_t Mode;
    const char* Caption;
};

}  // namespace

TEST_F(EditingWindow, DrawingCommandsPassTheirCreationKindsAndUndoCaptions)
{
    ScriptItems();
    const TCommandCase cases[] = {
        {&TCommonForm::mi_NewLineClick, DrawingLineKind, 0, "Νέα γραμμή"},
        {&TCommonForm::mi_NewRectangleClick, DrawingLineKind, 4, "Νέο τετράπλευρο"},
        {&TCommonForm::mi_NewPolygonClick, DrawingLineKind, 0, "Νέο πολύγωνο"},
        {&TCommonForm::mi_NewDrawingPointClick, DrawingPointKind, 0, "Νέο σημείο"},
        {&TCommonForm::mi_NewCircleClick, DrawingCircleKind, 3, "Νέος Κύκλος"},
        {&TCommonForm::mi_NewArc1Click, DrawingCircleKind, 1, "Νέο κυκλικό τόξο"},
        {&TCommonForm::mi_NewArc2Click, DrawingCircleKind, 2, "Νέο Κυκλικό τόξο"},
        {&TCommonForm::mi_NewEllipse1Click, DrawingEllipseKind, 1, "Νέα Έλλειψη"},
        {&TCommonForm::mi_NewEllipse2Click, DrawingEllipseKind, 2, "Νέα Έλλειψη"},
        {&TCommonForm::mi_NewEllipseArcClick, DrawingEllipseKind, 3, "Νέο Τόξο Έλλειψης"},
        {&TCommonForm::mi_NewKlothClick, DrawingKlothKind, 1, "Νέα Κλωθοειδής"},
        {&TCommonForm::mi_NewCubicClick, DrawingKlothKind, 1, "Νέα Κυβική Παραβολή"},
        {&TCommonForm::mi_NewTextClick, DrawingStringKind, 0, "Νέο κείμενο"},
    };
    for (const TCommandCase& c : cases) {
        Made.clear();
        (Form.get()->*c.Command)();
        ASSERT_EQ(Made.size(), 1u) << c.Caption;
        TScriptedItem& item = *Made.front();
        EXPECT_EQ(item.ItemType, c.ItemKind) << c.Caption;
        EXPECT_EQ(item.Modes, std::vector<int32_t>{c.Mode}) << c.Caption;
        EXPECT_EQ(Form->ActionTitle, c.Caption);
        EXPECT_EQ(Form->MouseFunc(), 401);
        EXPECT_EQ(Grx().CurrentItem(), &item);
        // Two clicks, then the item says it is complete: one block.
        Form->InsertItemPoint(1, 1);
        item.InsertAnswer = 0;
        Form->InsertItemPoint(2, 2);
        EXPECT_EQ(Form->MouseFunc(), 0) << c.Caption;
        EXPECT_EQ(LastCaption(), c.Caption);
    }
    EXPECT_EQ(Undo().BlockCount(), 13);
}

TEST_F(EditingWindow, CursorsFollowTheMouseFunctionAndPanning)
{
    const std::pair<int32_t, int32_t> cases[] = {{0, 1},   {101, 2}, {102, 2}, {105, 5}, {106, 4},
                                                 {401, 4}, {402, 6}, {600, 7}, {601, 1}, {109, 1}};
    for (auto [mf, cursor] : cases) {
        Form->SetMouseFunc(mf);
        Form->UpdateCursor();
        EXPECT_EQ(Form->CursorIndex(), cursor) << mf;
    }
    Form->SetMouseFunc(401);
    Form->MouseStat = 1;
    Form->UpdateCursor();
    EXPECT_EQ(Form->CursorIndex(), 3);
    Form->MouseStat = 0;
}

TEST_F(EditingWindow, TheEngineControlShowsTheProgramsOwnCursorOfTheTable)
{
    LoadResourceCursors();
    for (auto [mf, cursor] : {std::pair<int32_t, int32_t>{0, 1}, {101, 2}, {106, 4}, {402, 6}, {600, 7}}) {
        Form->SetMouseFunc(mf);
        Form->UpdateCursor();
        const QCursor shown = Form->PolyraControl->cursor();
        ASSERT_EQ(shown.shape(), Qt::BitmapCursor) << mf;
        EXPECT_EQ(shown.pixmap().toImage(), ScreenCursor(cursor).pixmap().toImage()) << mf;
        EXPECT_EQ(shown.hotSpot(), ScreenCursor(cursor).hotSpot()) << mf;
    }
}

TEST_F(EditingWindow, MiddlePressPansAtOnceRightPressWaitsAndLeftMayStartABox)
{
    Form->HandleMouseDown(Qt::MiddleButton, 10, 20);
    EXPECT_EQ(Form->MouseStat, 1);
    EXPECT_EQ(Form->CursorIndex(), 3);
    EXPECT_EQ(Form->PanBox.Left, 10);
    EXPECT_EQ(Form->PanBox.Top, 20);
    Form->HandleMouseDown(Qt::RightButton, 10, 20);
    EXPECT_EQ(Form->MouseStat, 4);
    Form->MouseStat = 0;
    Form->HandleMouseDown(Qt::LeftButton, 200, 100);
    EXPECT_EQ(Form->MouseStat, 3);
    EXPECT_NEAR(Form->ZoomBox.X1, Grx().ViewX, 1e-9);
}

TEST_F(EditingWindow, APressOnAPanelCaptionButtonLeavesFunctionAndCursor)
{
    Form->View->PanelAt = [](int32_t x, int32_t) { return x < 50 ? 2 : 1; };
    Form->SetMouseFunc(106);
    Form->UpdateCursor();
    Form->HandleMouseDown(Qt::LeftButton, 10, 10);
    EXPECT_EQ(Form->MouseFunc(), 106);
    EXPECT_EQ(Form->CursorIndex(), 4);
    // On the caption itself the panel starts to move.
    Form->HandleMouseDown(Qt::LeftButton, 100, 10);
    EXPECT_EQ(Form->MouseFunc(), 600);
    EXPECT_EQ(Form->CursorIndex(), 7);
}

namespace {

class TBoxPanel : public TDrawablePanel {
public:
    using TDrawablePanel::TDrawablePanel;
    void GetSize() override
    {
        TDrawablePanel::GetSize();
        Width = 120;
        Height = 60;
    }
    void DrawClientArea() override {}
};

}  // namespace

TEST_F(EditingWindow, APanelDraggedByItsCaptionKeepsTheCachedFrameAndDocksAtTheCorner)
{
    TBoxPanel panel(&Grx());
    panel.ReqAlign = TDrawablePanelAlign::alTopLeft;
    Form->View->Panels = {&panel};
    Grx().ChangeWorld();
    Form->PolyraControl->repaint();
    ASSERT_EQ(panel.Align, TDrawablePanelAlign::alTopLeft);
    // The caption from (64, 64), 32 pixels high.
    Form->HandleMouseDown(Qt::LeftButton, 70, 70);
    EXPECT_EQ(Form->MouseFunc(), 600);
    EXPECT_EQ(Form->CursorIndex(), 7);
    EXPECT_EQ(Grx().WorldCaching, TWorldCaching::wcOn);
    const uint64_t paints = GrxPaintCount;
    for (int i = 1; i <= 20; ++i)
        Form->PointerMove(70 + 5 * i, 70 + 2 * i, Qt::LeftButton);
    EXPECT_EQ(GrxPaintCount, paints);
    EXPECT_EQ(panel.Left, 64 + 100);
    EXPECT_EQ(panel.Top, 64 + 40);
    // Released near the bottom-right corner: docked there, function 0.
    const int32_t w = Grx().ContextWidth(), h = Grx().ContextHeight();
    Form->PointerMove(w - 64 - 120 + 6 + 10, h - 64 - 60 + 6 - 5, Qt::LeftButton);
    Form->PointerUp(Qt::LeftButton, w - 64 - 120 + 16, h - 64 - 60 + 1);
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_EQ(Grx().WorldCaching, TWorldCaching::wcOff);
    EXPECT_EQ(panel.Align, TDrawablePanelAlign::alBottomRight);
    EXPECT_EQ(panel.Left, w - 64 - 120);
    EXPECT_EQ(panel.Top, h - 64 - 60);
    Form->View->Panels.clear();
}

TEST_F(EditingWindow, ARefusedStartLeavesNoBlockAndNoFunction)
{
    ScriptItems();
    Script = [](TScriptedItem& i) { i.CreateAnswer = -2; };
    Form->mi_NewLineClick();
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_EQ(Undo().BlockCount(), 0);
    EXPECT_TRUE(Grx().SelectedItems.empty());
}

TEST_F(EditingWindow, AnEditInPlaceRecordsTheStateBeforeItsFirstPoint)
{
    ScriptItems();
    Script = [](TScriptedItem& i) {
        i.CreateAnswer = -4;
        i.X = 7;
    };
    Form->mi_NewLineClick();
    ASSERT_EQ(Undo().BlockCount(), 1);
    Made.front()->X = 9;
    const auto& acts = Undo().ActList();
    ASSERT_EQ(acts.size(), 2u);
    EXPECT_EQ(acts[1]->ActType, atModified);
    EXPECT_EQ(static_cast<TScriptedItem&>(*acts[1]->Before).X, 7);
    EXPECT_EQ(Form->MouseFunc(), 401);
}

TEST_F(EditingWindow, ClearActionEndsTheInsertionAndKeepsTheFunction)
{
    ScriptItems();
    Form->mi_NewLineClick();
    Grx().PreviewMode = true;
    Form->ClearAction();
    EXPECT_EQ(Made.front()->Dones, 1);
    EXPECT_EQ(Form->MouseFunc(), 401);
}

TEST_F(EditingWindow, ACompletedItemWithoutCaptionGetsABlockOfItsOwn)
{
    ScriptItems();
    Form->mi_NewLineClick();
    Form->ActionTitle.clear();
    // A block left open by someone else must not take the new item.
    Undo().NewBlock("Άλλο");
    Form->EndInsertItem();
    ASSERT_EQ(Undo().BlockCount(), 2);
    EXPECT_EQ(LastCaption(), "Scripted item");
}

TEST_F(EditingWindow, ACompletedItemJoinsTheBlockItsOwnEndOpened)
{
    ScriptItems();
    Form->mi_NewLineClick();
    // The item's end records another object it changed in a block of its
    // own; the window puts the creation there and closes it.
    Made.front()->OnDone = [this] {
        Undo().NewBlock("Own end");
        Undo().AddAction(atModified, Made.front());
    };
    Form->EndInsertItem();
    ASSERT_EQ(Undo().BlockCount(), 1);
    EXPECT_EQ(LastCaption(), "Own end");
    EXPECT_FALSE(Undo().StartedBlock());
    EXPECT_EQ(Undo().ActList().back()->ActType, atCreated);
}

TEST_F(EditingWindow, AThrownAwayItemIsDeletedWithoutRecord)
{
    ScriptItems();
    Script = [](TScriptedItem& i) { i.DoneAnswer = -2; };
    Form->mi_NewLineClick();
    ASSERT_EQ(Drawing().GetDefaultLayer()->Count(), 1);
    Form->EndInsertItem();
    EXPECT_EQ(Drawing().GetDefaultLayer()->Count(), 0);
    EXPECT_EQ(Undo().BlockCount(), 0);
    EXPECT_EQ(Form->MouseFunc(), 0);
}

TEST_F(EditingWindow, AGeolocatedImageIsOneBlockAndAFailedOneLeavesNothing)
{
    ScriptItems();
    double opacity = 1;
    TImageLoad answer = TImageLoad::Geolocated;
    WorkWindowHooks().LoadDrawingImage = [&](TCommonForm&, TGrxItem&, const std::string&) { return answer; };
    WorkWindowHooks().SetImageOpacity = [&](TGrxItem&, double o) { opacity = o; };
    Form->SetMouseFunc(0);
    Form->InsertImageFile("/tmp/photo.JPG");
    EXPECT_DOUBLE_EQ(opacity, 0.6);
    EXPECT_EQ(Undo().BlockCount(), 1);
    EXPECT_EQ(LastCaption(), "Νέα εικόνα");
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_EQ(Drawing().GetDefaultLayer()->Count(), 1);

    std::vector<std::string> messages;
    TMessageBoxHandler old = SetMessageBoxHandler([&](const TMessageRequest& r) {
        messages.push_back(r.Text);
        return 1;
    });
    answer = TImageLoad::Failed;
    Form->InsertImageFile("/tmp/broken.png");
    SetMessageBoxHandler(old);
    EXPECT_EQ(messages, std::vector<std::string>{"Δεν υπάρχει αρκετή μνήμη για την εισαγωγή της εικόνας."});
    EXPECT_EQ(Drawing().GetDefaultLayer()->Count(), 1);
    EXPECT_EQ(Undo().BlockCount(), 1);
    // Other files are not images of the command.
    Form->InsertImageFile("/tmp/notes.txt");
    EXPECT_EQ(Drawing().GetDefaultLayer()->Count(), 1);
}

TEST_F(EditingWindow, ALineDrawnWithTheMouseIsOneUndoBlock)
{
    Form->mi_NewLineClick();
    ClickAt(0, 0);
    ClickAt(10, 0);
    ClickAt(10, 10);
    ClickAt(10, 10, Qt::RightButton);
    ASSERT_EQ(Drawing().GetDefaultLayer()->Count(), 1);
    auto* line = dynamic_cast<TDrawingLine*>(Drawing().GetDefaultLayer()->Item(0));
    ASSERT_NE(line, nullptr);
    EXPECT_GE(line->Count(), 3);
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_EQ(LastCaption(), "Νέα γραμμή");
    Undo().UndoAction();
    EXPECT_EQ(Drawing().GetDefaultLayer()->Count(), 0);
}

TEST_F(EditingWindow, TheDrawingMenuHidesKindsTheDrawingLacks)
{
    Form->UpdateDrawingMenu();
    const auto visible = [&](const char* name) {
        QAction* a = Form->CommonMenu()->findChild<QAction*>(name);
        return a && a->isVisible();
    };
    EXPECT_TRUE(visible("mi_NewLine"));
    EXPECT_TRUE(visible("mi_Circle"));
    ScriptItems();
    Form->UpdateDrawingMenu();
    EXPECT_TRUE(visible("mi_Ellipse"));
    EXPECT_FALSE(visible("mi_NewImage"));  // no image loader yet
}

TEST_F(EditingWindow, ANewParabolaIsACubicOfTheProjectsTypeAndANewTextSaysSo)
{
    RegisterTypedEditors();
    ASSERT_TRUE(Form->OwnProject && Form->OwnProject->Prefs);
    Form->OwnProject->Prefs->DefaultParabolaType = 3;
    Form->mi_NewCubicClick();
    auto* kloth = dynamic_cast<TDrawingKloth*>(Grx().CurrentItem());
    ASSERT_NE(kloth, nullptr);
    EXPECT_TRUE(kloth->Cubic);
    EXPECT_EQ(kloth->CubicAccuracy, 3);
    Form->ClearAction();
    Form->mi_NewKlothClick();
    kloth = dynamic_cast<TDrawingKloth*>(Grx().CurrentItem());
    ASSERT_NE(kloth, nullptr);
    EXPECT_FALSE(kloth->Cubic) << "a clothoid stays a clothoid";
    Form->ClearAction();
    Form->mi_NewTextClick();
    auto* text = dynamic_cast<TDrawingString*>(Grx().CurrentItem());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text, "Νέο κείμενο");
}
