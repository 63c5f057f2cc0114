// The edit previews and commands of the work-window base: boxes, move,
// rotate, scale, mirror, paste and measure, with their undo blocks and
// goldens of the move, rotate and measure previews.
#include "editing_test_support.h"

#include "engine/qt/polyra_control.h"
#include "graphics/drawing_circle.h"
#include "ui/tests/widget_golden.h"

using namespace vialtro;
using namespace vialtro::testing;

namespace {

// Adds a line to the default layer with its points in the order given, so that GetPointX(0) reads
// the first pair. The limits are recalculated once, after the last point.
TDrawingLine& AddLine(TDrawing& drawing, std::initializer_list<std::pair<double, double>> points)
{
    TDrawingLine& line = *drawing.GetDefaultLayer()->NewLine();
    for (auto [x, y] : points)
        line.AddPoint(-1, x, y, 0, false);
    line.ReCalcLimits();
    return line;
}

}  // namespace

TEST_F(EditingWindow, AZoomBoxKeepsTheWindowShapeDraggedEitherWay)
{
    // The expected height rests on this 2:1 shape: a box 10 wide needs a view 10 by 5, although
    // the box itself is 10 high.
    ASSERT_EQ(Grx().ContextWidth(), 2 * Grx().ContextHeight());
    // One square dragged from three different corners. The extents must come out positive and
    // equal each time, whichever corner was first.
    const std::pair<std::pair<double, double>, std::pair<double, double>> boxes[] = {
        {{0, 0}, {10, 10}}, {{10, 10}, {0, 0}}, {{0, 10}, {10, 0}}};
    for (auto [a, b] : boxes) {
        Form->ZoomBox.X1 = a.first;
        Form->ZoomBox.Y1 = a.second;
        Form->ZoomBox.X2 = b.first;
        Form->ZoomBox.Y2 = b.second;
        Form->FocusZoomBox();
        double l, r, bo, t;
        Grx().GetExtents(l, r, bo, t);
        EXPECT_NEAR(r - l, 10, 1e-9);
        EXPECT_NEAR(t - bo, 5, 1e-9);
    }
    // Boxes of 0.05 world units or less are ignored.
    const double scale = Grx().ViewScaleX;
    Form->ZoomBox.X1 = 0;
    Form->ZoomBox.Y1 = 0;
    // Only the width is at the limit. The height of 3 shows that one small side is enough for the
    // box to be ignored.
    Form->ZoomBox.X2 = 0.05;
    Form->ZoomBox.Y2 = 3;
    Form->FocusZoomBox();
    EXPECT_EQ(Grx().ViewScaleX, scale);
}

TEST_F(EditingWindow, AMoveRecordsEveryStateBeforeAnythingMoves)
{
    TDrawingLine& a = AddLine(Drawing(), {{0, 0}, {10, 0}});
    TDrawingLine& b = AddLine(Drawing(), {{0, 5}, {10, 5}});
    a.SelectItem();
    b.SelectItem();
    Form->StartEditCommand(106);
    // Phase -1 means that the base point is still to be given; the first click sets it and the
    // second one moves the items.
    EXPECT_EQ(Form->InsertPhase, -1);
    EXPECT_EQ(Form->CurrentMsgArray()[2].s, "Δώστε το σημείο αναφοράς.");
    Form->MoveSelectedClick(1, 1);
    // From (1, 1) to (4, 5) is a shift of 3 and 4, so the first line's x goes from 0 to 3 and the
    // second's y from 5 to 9.
    Form->MoveSelectedClick(4, 5);
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_DOUBLE_EQ(a.GetPointX(0), 3);
    EXPECT_DOUBLE_EQ(b.GetPointY(1), 9);
    ASSERT_EQ(Undo().BlockCount(), 1);
    EXPECT_EQ(LastCaption(), "Μετακίνηση Αντικειμένων");
    const auto& acts = Undo().ActList();
    ASSERT_EQ(acts.size(), 3u);
    EXPECT_DOUBLE_EQ(static_cast<TDrawingLine&>(*acts[1]->Before).GetPointX(0), 0);
    // The second line's record must still hold y = 5. A state taken after the move had reached
    // that line would hold 9.
    EXPECT_DOUBLE_EQ(static_cast<TDrawingLine&>(*acts[2]->Before).GetPointY(0), 5);
    // Both lines return with a single undo because their states lie in the same block.
    Undo().UndoAction();
    EXPECT_DOUBLE_EQ(a.GetPointX(0), 0);
    EXPECT_DOUBLE_EQ(b.GetPointY(1), 5);
}

TEST_F(EditingWindow, RotateScaleAndMirrorSetTheViewTransform)
{
    TScriptedItem& item = AddScripted(0, 0);
    item.SelectItem();
    TCurrentData& d = Grx().CurrentData;

    Form->StartEditCommand(107);
    Form->RotateSelectedClick(2, 2);
    // The preview takes the pointer from DownPos, not from a click. Here it lies level with the
    // base point (2, 2), to its right, hence 0 degrees; the click at (2, 12) lies straight above
    // it, hence 90.
    Form->DownPos = {{12, 2}};
    Form->DrawRotatePreview();
    EXPECT_EQ(Form->CurrentMsgArray()[2].s, "Δώστε τη γωνία περιστροφής (Γωνία: 0.0000°)");
    Form->RotateSelectedClick(2, 12);
    EXPECT_DOUBLE_EQ(item.Angle, 90);
    EXPECT_EQ(LastCaption(), "Περιστροφή Αντικειμένων");

    // 100 pixels from the base point are a factor of 1.
    Form->StartEditCommand(108);
    Form->ScaleMirrorSelectedClick(0, 0);
    Form->ScaleMirrorSelectedClick(0, 0);  // a zero factor keeps waiting
    EXPECT_EQ(Form->MouseFunc(), 108);
    EXPECT_EQ(Form->InsertPhase, 0);
    // Dividing by the view scale turns 100 pixels into world units, so the factor is 1 at whatever
    // zoom the window has.
    Form->ScaleMirrorSelectedClick(100 / Grx().ViewScaleX, 0);
    EXPECT_NEAR(item.SX, 1, 1e-12);
    EXPECT_NEAR(item.SY, 1, 1e-12);
    EXPECT_EQ(LastCaption(), "Μεγέθυνση Αντικειμένων");

    // The mirrors apply at their first click.
    Form->StartEditCommand(110);
    // A mirror has no base point to ask for, so it starts at phase 0, where the other commands
    // arrive after their first click.
    EXPECT_EQ(Form->InsertPhase, 0);
    EXPECT_EQ(Form->CurrentMsgArray()[2].s, "Δώστε το σημείο αντιστροφής.");
    Form->ScaleMirrorSelectedClick(3, 7);
    // Command 110 flips y about the clicked height: SY is -1, PreY takes the 7 and PreX stays 0.
    // Command 111 below flips x about the clicked x of 3.
    EXPECT_EQ(item.SX, 1);
    EXPECT_EQ(item.SY, -1);
    EXPECT_EQ(d.PreX, 0);
    EXPECT_EQ(d.PreY, 7);
    EXPECT_EQ(LastCaption(), "Αντιστροφη κατά X");
    Form->StartEditCommand(111);
    Form->ScaleMirrorSelectedClick(3, 7);
    EXPECT_EQ(item.SX, -1);
    EXPECT_EQ(d.PreX, 3);
    EXPECT_EQ(LastCaption(), "Αντιστροφη κατά Y");
    // Rotation, scaling and the two mirrors make one block each; the click with the zero factor
    // left none.
    EXPECT_EQ(Undo().BlockCount(), 4);
}

TEST_F(EditingWindow, TheMovePreviewWithoutBasePointShowsOnlyThePointer)
{
    AddScripted(0, 0).SelectItem();
    Form->StartEditCommand(106);
    // With the prompt wiped, text found in this row after the preview could only come from the
    // preview.
    Form->ClearMsg(2);
    Form->DownPos = {{5, 5}};
    Form->DrawSelectedMovePreview();
    EXPECT_TRUE(Form->CurrentMsgArray()[2].s.empty());
    Form->MoveSelectedClick(1, 1);
    // The base point is now (1, 1) and the pointer still at (5, 5), so the preview has a shift of
    // 4 and 4 to report.
    Form->DrawSelectedMovePreview();
    EXPECT_EQ(Form->CurrentMsgArray()[2].s, "Δώστε το τελικό σημείο (Dx: 4.000  Dy: 4.000)");
}

TEST_F(EditingWindow, MeasuringStopsAtAHundredPoints)
{
    Form->StartMeasure();
    EXPECT_EQ(Form->InsertPhase, -1);
    for (int i = 0; i < 150; ++i)
        Form->MeasureClick(true, i, 0);
    // InsertPhase is the index of the last stored point, so 99 stands for a hundred points. The x
    // of 99 below shows that the later clicks were dropped and did not overwrite the last point.
    EXPECT_EQ(Form->InsertPhase, 99);
    EXPECT_EQ(Form->Pnt[99].xi, 99);
    // The stored points span 99 units along x and the pointer adds 1 more straight up, which makes
    // the 100 shown.
    Form->DownPos = {{99, 1}};
    Form->DrawMeasurePreview();
    EXPECT_EQ(Form->CurrentMsgArray()[2].s, "Απόσταση: 100.00000");
    Form->MeasureClick(false, 0, 0);
    EXPECT_EQ(Form->MouseFunc(), 0);
}

TEST_F(EditingWindow, ThePlanShowsTheSlopeOfOneMeasuredSegment)
{
    // The ground rises 1 in 10 along x, so from x = 0 to 20 the height difference is 2 and the
    // slope 10 %.
    WorkWindowHooks().TerrainZ = [](TCommonForm&, double x, double, double& z) {
        z = x / 10;
        return true;
    };
    Form->StartMeasure();
    Form->MeasureClick(true, 0, 0);
    Form->DownPos = {{20, 0}};
    Form->DrawMeasurePreview();
    EXPECT_EQ(Form->CurrentMsgArray()[3].s, "Dh: 2.000  Κλίση %: 10.00");
    // With a second point stored the measurement is no longer a single segment, and the row with
    // the slope must be emptied, not left with its old text.
    Form->MeasureClick(true, 20, 0);
    Form->DrawMeasurePreview();
    EXPECT_TRUE(Form->CurrentMsgArray()[3].s.empty());
}

TEST_F(EditingWindow, PasteClonesIntoTheDrawingAndMakesAMissingLayerOnce)
{
    TDrawingLayer& roads = *Drawing().NewLayer("Άξονες");
    roads.SetColor(0xFF0000);
    roads.SetLWidth(35);
    Drawing().SetCurrentLayer(&roads);
    TDrawingLine& a = *roads.NewLine();
    a.AddPoint(-1, 0, 0, 0, false);
    a.AddPoint(-1, 1, 0, 0, false);
    TDrawingLine& b = *roads.NewLine();
    b.AddPoint(-1, 0, 1, 0, false);
    b.AddPoint(-1, 1, 1, 0, false);
    ClipList().Clear();
    ClipList().AddObject(a);
    ClipList().AddObject(b);
    // Both lines come from the same layer, which is listed once.
    EXPECT_EQ(ClipList().LayerList.size(), 1u);
    Drawing().SetCurrentLayer(Drawing().GetDefaultLayer());
    // The layer goes while the clip list still holds its lines. The pastes below work only because
    // the list keeps its own copies of them and of the layer's colour and width.
    Drawing().DeleteLayer(&roads);
    ASSERT_EQ(Drawing().LayerByName("Άξονες"), nullptr);

    ClipList().BaseX = 0;
    ClipList().BaseY = 0;
    Form->SetMouseFunc(109);
    Form->DownPos = {{10, 20}};
    Form->DrawPastePreview();
    Form->PasteAt(10, 20);
    Form->SetMouseFunc(109);
    Form->DrawPastePreview();
    Form->PasteAt(10, 20);
    TDrawingLayer* made = Drawing().LayerByName("Άξονες");
    ASSERT_NE(made, nullptr);
    // The default layer and the one made again: the second paste must find the layer of the first
    // by name and not add another.
    EXPECT_EQ(Drawing().Count(), 2);
    EXPECT_EQ(made->Color, 0xFF0000);
    EXPECT_EQ(made->LWidth, 35);
    // Two lines pasted twice. The clip list keeps its two items, and only the two of the latest
    // paste are selected.
    ASSERT_EQ(made->Count(), 4);
    EXPECT_DOUBLE_EQ(static_cast<TDrawingLine*>(made->Item(0))->GetPointX(0), 10);
    EXPECT_EQ(ClipList().ItemList.size(), 2u);
    EXPECT_EQ(Grx().SelectedItems.size(), 2u);
    EXPECT_EQ(LastCaption(), "Επικόλληση αντικειμένων");
    Undo().UndoAction();
    // The undo takes back the second paste alone, so the first paste's two lines remain in the
    // layer.
    EXPECT_EQ(made->Count(), 2);
}

TEST_F(EditingWindow, AClipListItemWithoutItsLayerIsSkipped)
{
    ClipList().Clear();
    // Pushed straight into ItemList, past AddObject, so LayerList has no entry for the item's
    // layer. The paste must pass over it without adding anything.
    ClipList().ItemList.push_back(std::make_unique<TScriptedItem>(nullptr, 99));
    Form->PasteAt(0, 0);
    EXPECT_EQ(Drawing().GetDefaultLayer()->Count(), 0);
}

// Of a class means of it or derived from it; an empty selection is of no
// class and not of any.
TEST_F(EditingWindow, SelectedItemsAreOfAClassOnlyWhenThereAreSome)
{
    EXPECT_FALSE(Form->SelectedItemsAre<TDrawingLine>());
    EXPECT_TRUE(Form->SelectedItemsAreNot<TDrawingLine>());
    TDrawingLine& line = AddLine(Drawing(), {{0, 0}, {10, 0}});
    Grx().SelectedItems = {&line};
    EXPECT_TRUE(Form->SelectedItemsAre<TDrawingLine>());
    EXPECT_TRUE(Form->SelectedItemsAre<TDrawingItem>());
    EXPECT_FALSE(Form->SelectedItemsAreNot<TDrawingItem>());
    TScriptedItem& other = AddScripted(5, 5);
    // For a mixed selection both questions answer no, so SelectedItemsAreNot cannot be replaced by
    // the negation of SelectedItemsAre.
    Grx().SelectedItems = {&line, &other};
    EXPECT_FALSE(Form->SelectedItemsAre<TDrawingLine>());
    EXPECT_FALSE(Form->SelectedItemsAreNot<TDrawingLine>());
    EXPECT_TRUE(Form->SelectedItemsAre<TDrawingItem>());
    Grx().SelectedItems = {&other};
    EXPECT_TRUE(Form->SelectedItemsAreNot<TDrawingLine>());
    Grx().SelectedItems.clear();
}

TEST_F(EditingWindow, PreviewGoldens)
{
    AddLine(Drawing(), {{-20, -10}, {0, 5}, {20, -10}}).SelectItem();
    const auto frame = [&](const char* name) { return WidgetMatchesGolden(*Form->PolyraControl, name); };
    Form->StartEditCommand(106);
    Form->MoveSelectedClick(0, 0);
    MoveTo(15, 8);
    EXPECT_TRUE(frame("move_preview"));
    // The move never got its second click, so the line is still where it was drawn when the
    // rotation starts.
    Form->StartEditCommand(107);
    Form->RotateSelectedClick(0, 0);
    MoveTo(0, 15);
    EXPECT_TRUE(frame("rotate_preview"));
    Form->SetMouseFunc(0);
    Form->StartMeasure();
    Form->MeasureClick(true, -30, -15);
    Form->MeasureClick(true, 0, 10);
    // The pointer follows two stored points, so the frame shows a measurement of two segments.
    MoveTo(30, -5);
    EXPECT_TRUE(frame("measure_preview"));
}

TEST_F(EditingWindow, WorkWindowGolden)
{
    AddLine(Drawing(), {{-40, -20}, {-10, 15}, {20, -5}, {45, 25}}).SelectItem();
    TDrawingCircle& c = *Drawing().GetDefaultLayer()->NewArc();
    c.SetPoint(0, {15, 10});
    c.SetRad(12);
    c.SetClosed(true);
    c.SetColor(0xFF8000);
    c.ReCalcLimits();
    // Only the line was selected, so the move does not take in the circle. The base point (-10,
    // 15) is the line's second vertex, and the pointer at (5, 30) shifts the preview by 15 both
    // ways.
    Form->StartEditCommand(106);
    Form->MoveSelectedClick(-10, 15);
    MoveTo(5, 30);
    EXPECT_TRUE(WidgetMatchesGolden(*Form, "drawing_work_window"));
}
