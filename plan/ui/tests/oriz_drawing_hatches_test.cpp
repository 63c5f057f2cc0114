// "Διαγραφή Όλων > Διαγραμμίσεων" on the sample plan: the items hatched by
// layer or with a geometric pattern are counted in the warning, become
// unhatched on OK, stay as they were on Cancel; solid fills are no
// hatches; with no hatched item nothing is asked.
#include "road/road_pi.h"

#include "core/message_box.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "engine/polygon_pattern.h"
#include "graphics/polygon_pattern.h"
#include "graphics/polygon_pattern_library.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_form_delete_hatches.h"
#include "plan/ui/tests/oriz_sample_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenuBar>

#include <memory>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

class OrizDrawingHatches : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Boxes.push_back(r.Text);
            return Answer;
        });
        TDrawingLayer& layer = *Horiz().Drawing()->Layer(0);
        for (int i = 0; i < 4; ++i) {
            TDrawingLine* line = layer.NewLine();
            line->AddPoint(-1, i, 0, 0, false);
            line->AddPoint(-1, i + 1, 1, 0, false);
            line->AddPoint(-1, i, 1, 0, false);
            Lines.push_back(line);
        }
        // Everything else unhatched, so the counts are the lines'.
        for (int32_t l = 0; l < Horiz().Drawing()->Count(); ++l)
            for (int32_t i = 0; i < Horiz().Drawing()->Layer(l)->Count(); ++i)
                Horiz().Drawing()->Layer(l)->Item(i)->SetPattern(&NonePolygonPattern());
    }
    void TearDown() override
    {
        SetMessageBoxHandler(Old);
        TOrizSampleTest::TearDown();
    }
    void Run()
    {
        QAction* a = Form->Command("mi_DeleteDrawingPolygonPatterns");
        ASSERT_NE(a, nullptr);
        a->trigger();
    }
    TMessageBoxHandler Old;
    std::vector<std::string> Boxes;
    int Answer = static_cast<int>(mrOk);
    std::vector<TDrawingLine*> Lines;
    TPolygonPattern Geometric{ppGeometric, "Test", "Cross", nullptr};
};

TEST_F(OrizDrawingHatches, HatchedItemsAreCountedAndBecomeUnhatchedOnlyOnOk)
{
    Lines[0]->SetPattern(&ByLayerPolygonPattern());
    Lines[1]->SetPattern(&Geometric);
    Lines[2]->SetPattern(&SolidPolygonPattern());
    EXPECT_EQ(DrawingHatchedItemCount(*Horiz().Drawing()), 2);

    Answer = static_cast<int>(mrCancel);
    Run();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("Υπάρχουν 2 διαγραμμισμένα στοιχεία σχεδίου."), std::string::npos) << Boxes[0];
    EXPECT_EQ(Boxes[0].find("%s"), std::string::npos);
    EXPECT_EQ(Lines[0]->Pattern, &ByLayerPolygonPattern());
    EXPECT_EQ(Lines[1]->Pattern, &Geometric);

    Answer = static_cast<int>(mrOk);
    Run();
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Lines[0]->Pattern, &NonePolygonPattern());
    EXPECT_EQ(Lines[1]->Pattern, &NonePolygonPattern());
    EXPECT_EQ(Lines[2]->Pattern, &SolidPolygonPattern()) << "a solid fill is no hatch";
    EXPECT_EQ(Lines[3]->Pattern, &NonePolygonPattern());

    // Nothing hatched any more: nothing asked, the user reads that there
    // is nothing to take off, and the items stay as they are.
    Run();
    ASSERT_EQ(Boxes.size(), 3u);
    EXPECT_EQ(Boxes[2], "Δεν υπάρχουν διαγραμμίσεις.");
    EXPECT_EQ(Lines[2]->Pattern, &SolidPolygonPattern());
}

TEST_F(OrizDrawingHatches, OneHatchedItemIsNamedInTheSingular)
{
    Lines[3]->SetPattern(&Geometric);
    Run();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].rfind("Υπάρχει 1 διαγραμμισμένο στοιχείο σχεδίου.", 0), 0u) << Boxes[0];
    EXPECT_EQ(Lines[3]->Pattern, &NonePolygonPattern());
}

}  // namespace
