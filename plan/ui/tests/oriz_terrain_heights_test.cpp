// The plan window's "Ενημέρωση Υψομέτρων Εδάφους" on the sample's terrain:
// heights from the numbers of the drawing's current layer at the asked
// distance from their points, and a Cancel that changes nothing.
#include "road/road_pi.h"
#include "road/road.h"

#include "core/message_box.h"
#include "core/text_format.h"
#include "core/translate.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_string.h"
#include "terrain/terrain.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_set.h"

#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_form_terrain_heights.h"
#include "plan/ui/tests/oriz_sample_fixture.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>

#include <string>
#include <vector>

using namespace vialtro;

namespace {

class OrizTerrainHeights : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Shown.push_back(r.Text);
            return int(mrOk);
        });
    }
    void TearDown() override
    {
        Form->ExecDialog = nullptr;
        SetMessageBoxHandler(Old);
        TOrizSampleTest::TearDown();
    }
    TTerrain& Terrain() { return *dynamic_cast<TTerrainSet&>(*Project->TerrainSet).CurrentTerrain; }
    TMessageBoxHandler Old;
    std::vector<std::string> Shown;
};

TEST_F(OrizTerrainHeights, NumbersOfTheCurrentLayerBecomeHeightsAndCancelChangesNothing)
{
    TTerrain& t = Terrain();
    ASSERT_GE(t.PointCount(), 2);
    TDrawingLayer* layer = Form->GetDrawing()->CurrentLayer();
    ASSERT_NE(layer, nullptr);
    // Copies, not references: a.FZ and b.FZ keep the heights from before the command for the later
    // comparisons.
    const TTerrainPoint a = t.PointList[0], b = t.PointList[1];
    TDrawingString* s = layer->NewString();
    // The text lies at the point plus (2, -1), the same pair typed into the dialog below, so the
    // offset runs from the point to its text.
    s->X = a.FX + 2;
    s->Y = a.FY - 1;
    s->Text = "123.45";
    TDrawingString* word = layer->NewString();
    word->X = b.FX + 2;
    word->Y = b.FY - 1;
    word->Text = "abc";
    QAction* command = Form->Command("mi_GetHeights");
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->text().toStdString(), TranslateText("Ενημέρωση Υψομέτρων Εδάφους"));

    bool golden = false;
    Form->ExecDialog = [&](QDialog& D) {
        auto* f = dynamic_cast<TTextOffsetForm*>(&D);
        // Any other dialog is rejected, so the flag below stays false and the test fails.
        if (!f)
            return int(QDialog::Rejected);
        f->show();
        EXPECT_EQ(f->edtX->text().toStdString(), "0.00");
        EXPECT_EQ(f->edtY->text().toStdString(), "0.00");
        if (!golden) {
            golden = true;
            EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*f, "text_offset_form"));
        }
        f->edtX->setText("2");
        f->edtY->setText("-1");
        // The offsets are typed before the cancel, so a run that ignored the cancel would have
        // matching values to work with.
        return int(QDialog::Rejected);
    };
    command->trigger();
    EXPECT_TRUE(golden);
    // Cancel: the command does not run.
    EXPECT_TRUE(Shown.empty());
    EXPECT_EQ(t.PointList[0].FZ, a.FZ);

    Form->ExecDialog = [&](QDialog& D) {
        auto* f = dynamic_cast<TTextOffsetForm*>(&D);
        if (!f)
            return int(QDialog::Rejected);
        f->edtX->setText("2");
        f->edtY->setText("-1");
        return int(QDialog::Accepted);
    };
    command->trigger();
    EXPECT_DOUBLE_EQ(t.PointList[0].FZ, 123.45);
    // The word lies at the same offset from its point, so only its text keeps this height as it
    // was.
    EXPECT_EQ(t.PointList[1].FZ, b.FZ);
    ASSERT_EQ(Shown.size(), 1u);
    // The count is 1 although two texts were in place: the word is not counted.
    const TFormatArg args[] = {TFormatArg(1), TFormatArg(layer->Name)};
    EXPECT_EQ(Shown[0], FormatText(TranslateText("Ενημερώθηκαν %d σημεία εδάφους από το layer \"%s\""), args));

    // A box without a number is refused before any height changes.
    Form->ExecDialog = [&](QDialog& D) {
        auto* f = dynamic_cast<TTextOffsetForm*>(&D);
        if (!f)
            return int(QDialog::Rejected);
        // A decimal comma does not pass as a number here.
        f->edtX->setText("1,5");
        return int(QDialog::Accepted);
    };
    // A different number makes an unwanted run visible, since writing 123.45 again would look like
    // no change.
    s->Text = "7";
    command->trigger();
    EXPECT_DOUBLE_EQ(t.PointList[0].FZ, 123.45);
    ASSERT_EQ(Shown.size(), 2u);
    EXPECT_EQ(Shown[1], TranslateText("Μη αποδεκτός αριθμός."));
}

}  // namespace
