// The plan window's numeric input on the status bar: typed numbers handed
// to the running move or scale as the mouse would hand them, and typed
// texts that are no number refused with the command kept.
#include "road/road_pi.h"
#include "road/road.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/undo.h"
#include "graphics/grx.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "road/horiz.h"
#include "platform/gdal_library.h"
#include "core/tests/test_folders.h"

#include "plan/ui/oriz_form.h"

#include "plan/ui/tests/oriz_sample_fixture.h"
#include "ui/workwindow/input_dialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QInputDialog>

#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

// GoogleTest builds a new fixture object for each test, so Line starts out null every time and the
// drawing line is made on the first call of Selected().
class OrizInput : public vialtro::testing::TOrizSampleTest {
protected:
    // A drawing line of the plan across the middle of the view, selected.
    TDrawingLine& Selected()
    {
        TGrx& g = *Form->Grx();
        // Later calls select the same line again, with whatever coordinates the previous command
        // left it.
        if (!Line) {
            TDrawingLayer& layer = *Horiz().Drawing()->Layer(0);
            // View limits of 0 to 200 and 0 to 100 give a line from (90, 50) to (110, 54).
            const double x = (g.minX + g.maxX) / 2, y = (g.minY + g.maxY) / 2;
            Line = layer.NewLine();
            Line->AddPoint(-1, x - 10, y, 0, false);
            Line->AddPoint(-1, x + 10, y + 4, 0, false);
            // The line's own limits are marked stale before the view's limits are recalculated,
            // since its points have just been added.
            Line->SetLimitsInvalidated(true);
            g.ReCalcLimits(true);
        }
        // Clearing first leaves the line as the only selected item. The form is told last, when
        // the selection is complete.
        g.ClearSelected();
        Line->SelectItem();
        Form->SelectionChanged();
        return *Line;
    }
    // Returns copies, so a list taken before a command stays as it was. Line is dereferenced, so
    // Selected() must have run.
    std::vector<std::pair<double, double>> Vertices()
    {
        std::vector<std::pair<double, double>> v;
        for (int i = 0; i < Line->Count(); ++i)
            v.emplace_back(Line->GetPointX(i), Line->GetPointY(i));
        return v;
    }
    TDrawingLine* Line = nullptr;
};

TEST_F(OrizInput, AScaleOfAHundredPercentKeepsTheSizeAtAnyZoom)
{
    TGrx& g = *Form->Grx();
    // The factors multiply the current view scale, both axes alike, so the aspect ratio holds. The
    // line's size is in plan units and must not follow the zoom.
    for (double zoom : {1.0, 3.7}) {
        g.ViewScaleX *= zoom;
        g.ViewScaleY *= zoom;
        Selected();
        const auto before = Vertices();
        Form->StartEditCommand(108);
        ASSERT_EQ(Form->MouseFunc(), 108);
        // One handler serves both dialogs and tells them apart by type. The first vertex becomes
        // the base point, and the scale is left at the 100 the dialog already shows.
        Form->ExecDialog = [&](QDialog& d) {
            if (auto* xy = dynamic_cast<TInpXYForm*>(&d)) {
                xy->X = before.front().first;
                xy->Y = before.front().second;
            } else if (auto* scale = dynamic_cast<TInpScaleForm*>(&d)) {
                EXPECT_EQ(scale->Scale, 100);
            } else {
                ADD_FAILURE() << "unexpected dialog";
            }
            return QDialog::Accepted;
        };
        // The clicks depend on their order: the first takes the base point and brings InsertPhase
        // to 0, the second takes the scale and ends the command.
        Form->PanelClick(1);
        EXPECT_EQ(Form->InsertPhase, 0);
        Form->PanelClick(1);
        EXPECT_EQ(Form->MouseFunc(), 0) << "the scale was applied";
        const auto after = Vertices();
        // Fatal, because the loop indexes both lists by the size of the first.
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_NEAR(after[i].first, before[i].first, 1e-6) << zoom << " " << i;
            EXPECT_NEAR(after[i].second, before[i].second, 1e-6) << zoom << " " << i;
        }
        Form->IdleAction();
        g.ClearSelected();
    }
}

TEST_F(OrizInput, ARelativeMoveShiftsTheSelectionByTheTypedOffsetAtOnce)
{
    Selected();
    const auto before = Vertices();
    Form->StartEditCommand(106);
    int dialogs = 0;
    Form->ExecDialog = [&](QDialog& d) {
        ++dialogs;
        // A failed ASSERT does a bare return, which a lambda returning a value cannot contain,
        // hence EXPECT followed by an if.
        auto* xy = dynamic_cast<TInpXYCForm*>(&d);
        EXPECT_NE(xy, nullptr);
        if (xy) {
            xy->X = 10;
            xy->Y = -5;
            // With the box checked the numbers are an offset: a vertex at (90, 50) ends at (100,
            // 45), with no second dialog for a target point.
            xy->chkRel->setChecked(true);
        }
        return QDialog::Accepted;
    };
    Form->PanelClick(1);
    EXPECT_EQ(dialogs, 1);
    const auto after = Vertices();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(after[i].first, before[i].first + 10, 1e-6);
        EXPECT_NEAR(after[i].second, before[i].second - 5, 1e-6);
    }
    // Cancelled, a dialog hands nothing over and the command waits.
    Selected();
    Form->StartEditCommand(106);
    Form->ExecDialog = [](QDialog&) { return int(QDialog::Rejected); };
    Form->PanelClick(1);
    EXPECT_EQ(Form->MouseFunc(), 106);
    // Still -1, so the command is waiting for its first point.
    EXPECT_EQ(Form->InsertPhase, -1);
}

TEST_F(OrizInput, ATypedTextThatIsNoNumberIsRefusedWithAMessage)
{
    std::vector<std::string> boxes;
    const TMessageBoxHandler old = SetMessageBoxHandler([&](const TMessageRequest& r) {
        boxes.push_back(r.Text);
        return mrOk;
    });
    struct TCase {
        const char* Text;
        std::optional<double> Value;
    };
    // Surrounding blanks are accepted, a decimal comma is not. 1e400 is well formed but exceeds
    // the largest double, about 1.8e308, and is refused like INF and the empty text.
    for (const TCase& c : {TCase{"12.5", 12.5}, TCase{" 100 ", 100.0}, TCase{"1,5", std::nullopt},
                           TCase{"INF", std::nullopt}, TCase{"", std::nullopt}, TCase{"1e400", std::nullopt}}) {
        boxes.clear();
        Form->ExecDialog = [&](QDialog& d) {
            // A cast to a reference throws std::bad_cast if some other dialog is opened.
            dynamic_cast<QInputDialog&>(d).setTextValue(c.Text);
            return int(QDialog::Accepted);
        };
        const std::optional<double> v = Form->AskNumber("Αλλαγή ακτίνας", "Δώστε νέα ακτίνα", "");
        // Two empty optionals compare equal, so this covers refusals too. Exact comparison works
        // as 12.5 and 100 have exact binary forms.
        EXPECT_EQ(v, c.Value) << c.Text;
        EXPECT_EQ(boxes.size(), c.Value ? 0u : 1u) << c.Text;
        if (!c.Value && !boxes.empty()) {
            EXPECT_EQ(boxes[0], TranslateText("Μη αποδεκτός αριθμός."));
        }
    }
    // The handler refers to the local vector, so it has to be replaced before the test returns. A
    // failed ASSERT above would skip this.
    SetMessageBoxHandler(old);
}

}  // namespace

namespace {

TEST_F(OrizInput, DeletingEveryDrawingItemUndoesInOneStep)
{
    TDrawing& drawing = *Horiz().Drawing();
    Selected();
    const auto items = [&drawing] { return static_cast<size_t>(drawing.TotalCount()); };
    const size_t before = items();
    // With no items at the start, the checks after the deletion and the undo would prove nothing.
    ASSERT_GT(before, 0u);
    // Guarantees at least one layer to remove. The check below asks only for fewer layers, as the
    // sample may hold other empty ones.
    drawing.NewLayer("Empty");
    const int32_t layers = drawing.Count();
    Form->Command("mi_DeleteEmptyLayers")->trigger();
    EXPECT_LT(drawing.Count(), layers);
    EXPECT_EQ(items(), before);
    Form->Command("mi_DeleteDrawingItems")->trigger();
    EXPECT_EQ(items(), 0u);
    EXPECT_EQ(Form->Grx()->SelectedCount(), 0);
    // Called once: an undo step per item would bring back just part of the count.
    ASSERT_TRUE(Form->GetUndo()->UndoAction());
    EXPECT_EQ(items(), before);
}

}  // namespace

namespace {

// A raster GDAL cannot read was reported with GDAL's words only, or not at
// all: the fixed text comes first, and no item stays behind.
TEST_F(OrizInput, ARasterThatFailsToLoadIsReportedAndLeavesNoItem)
{
    ASSERT_TRUE(platform::LoadGdal());
    vialtro::testing::TempFolder folder;
    const std::string bad = (folder.Path / "bad.tif").string();
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(bad) << "not a raster";
    TDrawing& drawing = *Horiz().Drawing();
    const int32_t items = drawing.TotalCount();
    std::vector<std::string> boxes;
    const TMessageBoxHandler old = SetMessageBoxHandler([&](const TMessageRequest& r) {
        boxes.push_back(r.Text);
        return mrOk;
    });
    // Taken before both loads, since a failed one must not leave an undo step either.
    const int blocks = Form->GetUndo()->BlockCount();
    EXPECT_FALSE(Form->LoadGeoImage(bad));
    // The first path exists with unusable content, the second does not exist at all.
    EXPECT_FALSE(Form->LoadGeoImage((folder.Path / "nowhere.png").string()));
    SetMessageBoxHandler(old);
    EXPECT_EQ(drawing.TotalCount(), items);
    EXPECT_EQ(Form->GetUndo()->BlockCount(), blocks);
    const std::string fixed = TranslateText("Πρόβλημα κατά την εισαγωγή της εικόνας.");
    size_t reports = 0;
    // Searching backwards from position 0 can match only at the start, so a box counts if it
    // begins with the fixed text, whatever follows.
    for (const std::string& b : boxes)
        if (b.rfind(fixed, 0) == 0)
            ++reports;
    EXPECT_EQ(reports, 2u);
    EXPECT_NE(Form->Command("mi_NewGeoImage"), nullptr);
}

}  // namespace
