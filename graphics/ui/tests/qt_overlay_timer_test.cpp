// The overlay buttons' repeat on the Qt event loop.
#include "graphics/ui/qt_overlay_timer.h"

#include "graphics/grx.h"
#include "graphics/world_overlay2d_input_manager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

using namespace vialtro;

namespace {

TEST(QtOverlayTimer, AHeldButtonRepeatsOnTheEventLoopUntilReleased)
{
    // The factory is global, so it is kept here and put back at the end for other tests.
    auto previous = NewOverlayTimer;
    InstallQtViewServices();
    {
        // The inner block destroys the manager and its timer before the factory and services are
        // reset.
        TWorldOverlay2dInputManager manager(nullptr);
        int downs = 0, clicks = 0;
        TWorldOverlay2dInputArea& button = manager.NewAutoRepeatButton([&](auto&) { ++downs; });
        button.OnClick = [&](auto&) { ++clicks; };
        button.AutoRepeatDelay = 20;
        button.AutoRepeatInterval = 10;
        button.Bounds = {0, 0, 9, 9};
        bool handled = false;
        manager.OnMouseDown(5, 5, handled);
        EXPECT_EQ(downs, 1);  // at once
        QElapsedTimer clock;
        clock.start();
        // Timeouts arrive only while events are processed. The press counts 1, then repeats are
        // due at about 20 and 30 ms; the ten-second limit keeps a dead timer from hanging the
        // test.
        while (downs < 3 && clock.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_GE(downs, 3);  // the first repeat, then the interval
        EXPECT_TRUE(manager.Timer().Enabled());
        manager.OnMouseUp(5, 5, handled);
        EXPECT_FALSE(manager.Timer().Enabled());
        // Three or more downs still make one click, given on release.
        EXPECT_EQ(clicks, 1);
    }
    EXPECT_GT(GrxServices().ScreenDPIScale(), 0);
    const uint32_t t0 = GrxServices().TickCount();
    EXPECT_GE(GrxServices().TickCount() - t0, 0u);
    NewOverlayTimer = previous;
    GrxServices() = {};
}

}  // namespace
