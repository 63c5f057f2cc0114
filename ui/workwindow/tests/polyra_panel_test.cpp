// The engine panel's camera: its transforms, zoom about the pointer, the
// grid spacing, panning and rotating with the buttons, and its one context.
#include "ui/workwindow/polyra_panel.h"

#include "core/error.h"
#include "engine/immediate_2d.h"
#include "engine/surface.h"
#include "engine/state_setters.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <cmath>
#include <numbers>

using namespace vialtro;
using polyra::vcTVector2;

namespace {

void Send(QWidget& W, QEvent::Type Type, QPoint P, Qt::MouseButton Button, Qt::MouseButtons Held)
{
    QMouseEvent e(Type, QPointF(P), W.mapToGlobal(QPointF(P)), Button, Held, Qt::NoModifier);
    QApplication::sendEvent(&W, &e);
}

struct TPanel {
    TPolyraPanel Panel;
    TPanel()
    {
        Panel.resize(200, 100);
        Panel.CreateContext();
    }
};

}  // namespace

TEST(PolyraPanel, AReset200By100PanelHasTheWorldOriginAtItsCentre)
{
    TPanel t;
    const vcTVector2 s = t.Panel.WorldToScreen({0, 0});
    EXPECT_EQ(s.X, 100);
    EXPECT_EQ(s.Y, 50);
    const vcTVector2 w = t.Panel.ScreenToWorld(100, 50);
    EXPECT_EQ(w.X, 0);
    EXPECT_EQ(w.Y, 0);
    // Screen y runs down, world y up.
    EXPECT_EQ(t.Panel.ScreenToWorld(110, 40).Y, 10);
    EXPECT_TRUE(t.Panel.PanEnabled);
    EXPECT_FALSE(t.Panel.RotationEnabled);
}

TEST(PolyraPanel, ZoomKeepsTheWorldPointUnderThePointer)
{
    TPanel t;
    t.Panel.Translate(30, -5);
    Send(t.Panel, QEvent::MouseMove, {150, 20}, Qt::NoButton, Qt::NoButton);
    const vcTVector2 before = t.Panel.World();
    t.Panel.Zoom(2);
    EXPECT_EQ(t.Panel.Camera.ScaleX, 2);
    EXPECT_EQ(t.Panel.Camera.ScaleY, 2);
    const vcTVector2 after = t.Panel.ScreenToWorld(150, 20);
    EXPECT_NEAR(after.X, before.X, 1e-12);
    EXPECT_NEAR(after.Y, before.Y, 1e-12);
}

TEST(PolyraPanel, GridLinesLieSixtyFourToOneHundredTwentyEightPixelsApart)
{
    TPanel t;
    const struct {
        double Scale, Spacing;
    } cases[] = {{1, 128}, {0.5, 256}, {3, 32}, {1.5, 64}, {0.3, 256}};
    for (const auto& c : cases) {
        t.Panel.SetScale(c.Scale, c.Scale);
        EXPECT_EQ(t.Panel.GridSpacing(), c.Spacing) << c.Scale;
        const double pixels = c.Spacing * c.Scale;
        EXPECT_GE(pixels, 64);
        EXPECT_LE(pixels, 128 * 1.0001);
    }
}

TEST(PolyraPanel, WithRotationOffTheRightButtonPansAndWithItOnItRotates)
{
    TPanel t;
    Send(t.Panel, QEvent::MouseButtonPress, {100, 50}, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(t.Panel.Camera.Action.Tag, TPolyraPanel::TCameraActionTag::caPan);
    Send(t.Panel, QEvent::MouseMove, {120, 40}, Qt::NoButton, Qt::RightButton);
    // The world point under the press follows the pointer.
    EXPECT_EQ(t.Panel.Camera.Position.X, -20);
    EXPECT_EQ(t.Panel.Camera.Position.Y, -10);
    // A move with no button held ends the action.
    Send(t.Panel, QEvent::MouseMove, {130, 40}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(t.Panel.Camera.Action.Tag, TPolyraPanel::TCameraActionTag::caNone);
    EXPECT_EQ(t.Panel.Camera.Position.X, -20);

    t.Panel.RotationEnabled = true;
    Send(t.Panel, QEvent::MouseButtonPress, {150, 50}, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(t.Panel.Camera.Action.Tag, TPolyraPanel::TCameraActionTag::caRotate);
    // From (50, 0) to (0, 50) about the centre: a quarter turn.
    Send(t.Panel, QEvent::MouseMove, {100, 100}, Qt::NoButton, Qt::RightButton);
    EXPECT_NEAR(t.Panel.Camera.Rotation, -std::numbers::pi / 2, 1e-12);
    // The middle button's release ends a pan.
    Send(t.Panel, QEvent::MouseButtonPress, {100, 50}, Qt::MiddleButton, Qt::MiddleButton);
    EXPECT_EQ(t.Panel.Camera.Action.Tag, TPolyraPanel::TCameraActionTag::caPan);
    Send(t.Panel, QEvent::MouseButtonRelease, {100, 50}, Qt::MiddleButton, Qt::NoButton);
    EXPECT_EQ(t.Panel.Camera.Action.Tag, TPolyraPanel::TCameraActionTag::caNone);
}

TEST(PolyraPanel, ASecondContextIsRefusedAndTheCameraMovesWithoutOne)
{
    TPanel t;
    EXPECT_THROW(t.Panel.CreateContext(), EVialtroError);
    TPolyraPanel bare;
    bare.resize(200, 100);
    bare.Center(5, 6);
    bare.Zoom(2);
    EXPECT_EQ(bare.Camera.ScaleX, 2);
    EXPECT_EQ(bare.Context(), nullptr);
}

TEST(PolyraPanel, TheGridUnderAScene)
{
    TPolyraPanel panel;
    panel.resize(320, 200);
    panel.show();
    QApplication::processEvents();
    panel.CreateContext();
    panel.SetScale(0.7, 0.7);
    panel.Center(40, 25);
    panel.RotationEnabled = true;
    panel.OnRenderScene = [](TPolyraPanel& p) {
        polyra::vcSetClearColor4f(0.1f, 0.12f, 0.15f, 1);
        polyra::vcClear();
        p.DrawGrid();
        polyra::vcSetColor4f(1, 0.5f, 0, 1);
        polyra::vcBegin(polyra::vcpmLineLoop);
        polyra::vcVertex2(-50, -30);
        polyra::vcVertex2(150, -30);
        polyra::vcVertex2(150, 90);
        polyra::vcVertex2(-50, 90);
        polyra::vcEnd();
    };
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(panel, "polyra_panel_grid"));
}
