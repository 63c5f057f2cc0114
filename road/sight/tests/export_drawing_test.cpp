#include "road/sight/sight_curve.h"

#include "core/real_point.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"

#include <gtest/gtest.h>

namespace vialtro::sight {
namespace {

// A curve goes to the drawing as one line through all its nodes, the
// invalid ones too; an empty curve adds nothing.
TEST(SightCurveExport, OneLineThroughEveryNodeAndNothingForAnEmptyCurve)
{
    TProject project;
    TDrawing drawing(&project);
    TDrawingLayer& layer = *drawing.GetDefaultLayer();
    const int before = static_cast<int>(layer.List.size());
    TCurve empty(8);
    empty.ExportToDrawing(layer);
    EXPECT_EQ(static_cast<int>(layer.List.size()), before);

    TCurve c(8);
    c.AddAfterLast(0, 120);
    c.AddAfterLast(vcTVector2{35, Undefined})->fInvalid = true;
    c.AddAfterLast(100, 80.5);
    c.ExportToDrawing(layer);
    ASSERT_EQ(static_cast<int>(layer.List.size()), before + 1);
    const auto* line = dynamic_cast<const TDrawingLine*>(layer.List.back().get());
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->Count(), 3);
    EXPECT_EQ(line->GetPointX(1), 35);
    EXPECT_EQ(line->GetPointY(1), Undefined);
    EXPECT_EQ(line->GetPointX(2), 100);
    EXPECT_EQ(line->GetPointY(2), 80.5);
}

}  // namespace
}  // namespace vialtro::sight
