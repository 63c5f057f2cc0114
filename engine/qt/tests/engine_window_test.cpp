// Engine windows: client size, closing, and the mouse state of their
// default handlers.
#include "engine/qt/engine_window.h"

#include "engine/mouse_state.h"
#include "engine/surface.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

namespace polyra {
namespace {

TEST(EngineWindow, ClientSizeIsExactAndTheSurfaceFollowsIt)
{
    vcTWindow w;
    w.SetClientSize(640, 480);
    EXPECT_EQ(w.GetClientWidth(), 640);
    EXPECT_EQ(w.GetClientHeight(), 480);
    EXPECT_GE(w.GetWidth(), 640);
    EXPECT_EQ(w.Surface->Width, 640);
    EXPECT_EQ(w.Surface->Height, 480);
    EXPECT_EQ(vcWindows().back(), &w);
}

TEST(EngineWindow, ClosingDoesNotDestroyOrHideIt)
{
    vcTWindow w;
    w.SetClientSize(100, 80);
    w.SetVisible(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.Window()));
    int closes = 0;
    w.OnClose = [&] { ++closes; };
    EXPECT_FALSE(w.Window()->close());
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(w.Visible());
}

TEST(EngineWindow, WheelNotchTowardsTheUserIsMinus120)
{
    vcResetMouse();
    vcTWindow w;
    w.SetClientSize(100, 80);
    w.SetVisible(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.Window()));
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w.Window(), &wheel);
    EXPECT_EQ(vcMouse.WheelDelta, -120);
    EXPECT_TRUE(vcMouse.Control);
    w.Surface->Fill(0xFF0000FFu, 1);
    w.Update(0);
    vcResetMouse();
}

}  // namespace
}  // namespace polyra
