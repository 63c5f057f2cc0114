// Engine windows: client size, closing, and the mouse state of their
// default handlers.
#include "engine/qt/engine_window.h"

#include "engine/application.h"
#include "engine/mouse_state.h"
#include "engine/surface.h"
#include "engine/window_layout.h"

#include <QCloseEvent>
#include <QCursor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(EngineWindow, StylesAndIconsBecomeTheWindowSystemsHints)
{
    vcTWindow w;
    EXPECT_TRUE(w.Window()->flags() & Qt::FramelessWindowHint);
    w.SetIcons(vcbiMaximize);
    EXPECT_EQ(w.Icons(), vcbiMaximize | vcbiSystemMenu | vcbiCaption);
    const Qt::WindowFlags f = w.Window()->flags();
    EXPECT_FALSE(f & Qt::FramelessWindowHint);
    EXPECT_TRUE(f & Qt::WindowTitleHint);
    EXPECT_TRUE(f & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(f & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Window);
    w.SetStyle(4);
    EXPECT_EQ(w.Window()->flags() & Qt::WindowType_Mask, Qt::Tool);
    w.SetStayOnTop(true);
    EXPECT_TRUE(w.Window()->flags() & Qt::WindowStaysOnTopHint);
    w.SetTitle("Polyra");
    EXPECT_EQ(w.Window()->title(), "Polyra");
    EXPECT_EQ(w.GDIExStyle(), WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    EXPECT_TRUE(w.GDIStyle() & WS_THICKFRAME);
    EXPECT_TRUE(w.GDIStyle() & WS_MAXIMIZEBOX);
}

// A move or resize by the window system: it starts, each change goes
// through OnWindowPosChanging (whose rectangle is taken) and the sizing
// handlers, and it ends after a quiet spell with the surface at the new
// size; a window grown during it is marked for a repaint.
TEST(EngineWindow, AResizeByTheSystemRunsTheSizeMoveHandlersInOrder)
{
    vcTWindow w;
    w.SizeMoveQuiet = 30;
    w.SetClientRect({{{50, 40, 250, 190}}});
    w.SetVisible(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.Window()));
    // The showing's size and move ended by their quiet time, however long
    // the machine takes to serve its timer (the bound only ends a window
    // that never ends them).
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Resizing; }, 60000));
    w.SizeMoveQuiet = 300;
    std::vector<std::string> calls;
    w.OnEnterSizeMove = [&] { calls.push_back("enter"), w.DefOnEnterSizeMove(); };
    w.OnExitSizeMove = [&] { calls.push_back("exit"), w.DefOnExitSizeMove(); };
    w.OnSizing = [&] { calls.push_back("sizing"), w.DefOnSizing(); };
    w.OnMoving = [&] { calls.push_back("moving"), w.DefOnMoving(); };
    w.OnSize = [&](int32_t Kind) { calls.push_back("size " + std::to_string(Kind)), w.DefOnSize(Kind); };
    // The handler keeps the window 300 wide at most.
    w.OnWindowPosChanging = [&](vcTRectanglei& R) {
        calls.push_back("changing");
        R.Right = std::min(R.Right, R.Left + 300);
        w.DefOnWindowPosChanging(R);
    };
    w.Window()->setGeometry(QRect(50, 40, 400, 250));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, (std::vector<std::string>{"enter", "changing", "sizing", "size 0"}));
    EXPECT_TRUE(w.Resizing);
    EXPECT_TRUE(w.NeedsUpdate);
    EXPECT_EQ(w.PreviousWidth, 200 + w.NonClientSize().Left + w.NonClientSize().Right);
    EXPECT_EQ(w.Window()->width(), 300 - w.NonClientSize().Left - w.NonClientSize().Right);
    calls.clear();
    w.Window()->setPosition(60, 45);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, (std::vector<std::string>{"changing", "moving"}));
    calls.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calls.empty(); }, 60000)) << "the size and move never ended";
    EXPECT_EQ(calls, std::vector<std::string>{"exit"});
    EXPECT_FALSE(w.Resizing);
    EXPECT_EQ(w.Surface->Width, w.Window()->width());
    EXPECT_EQ(w.Surface->Height, 250);
    EXPECT_EQ(w.ClientRect().Left, 60);
}

// The window system's limits come from OnGetMinMaxInfo (the window limits
// by default) less the frame; an item measures 80 x 32; the cursor is the
// window's.
TEST(EngineWindow, MinMaxInfoMeasureItemAndCursor)
{
    vcTWindow w;
    w.Constraints.SetMinSize(120, 90);
    const int32_t h = w.NonClientSize().Left + w.NonClientSize().Right;
    EXPECT_EQ(w.Window()->minimumWidth(), 120 - h);
    w.OnGetMinMaxInfo = [&](vcTMinMaxInfo& Info) {
        w.DefOnGetMinMaxInfo(Info);
        Info.MaxTrackWidth = 640;
    };
    w.Constraints.SetMaxHeight(5000);
    EXPECT_EQ(w.Window()->maximumWidth(), 640 - h);
    int32_t width = 0, height = 0;
    w.OnMeasureItem(width, height);
    EXPECT_EQ(width, 80);
    EXPECT_EQ(height, 32);
    w.SetCursor(QCursor(Qt::CrossCursor));
    EXPECT_EQ(w.Window()->cursor().shape(), Qt::CrossCursor);
}

TEST(EngineWindow, ClientLimitsReachTheWindowAndTheDefaultsAre16383)
{
    vcTWindow w;
    EXPECT_EQ(w.Constraints.MaxWidth(), 16383);
    EXPECT_EQ(w.ClientConstraints.MaxHeight(), 16383);
    w.ClientConstraints.SetMinSize(200, 150);
    w.ClientConstraints.SetMaxWidth(1000);
    EXPECT_EQ(w.Window()->minimumSize(), QSize(200, 150));
    EXPECT_EQ(w.Window()->maximumWidth(), 1000);
    // Without a frame the window limits are the client limits.
    EXPECT_EQ(w.Constraints.MinWidth(), 200 + w.NonClientSize().Left + w.NonClientSize().Right);
}

// The screen saver and monitor power-off are refused; minimising,
// maximising and restoring set the state; a handler that refuses a
// minimising done by the window system puts the window back.
TEST(EngineWindow, SystemCommandsSetTheStateAndTheScreenSaverIsRefused)
{
    vcTWindow w;
    w.SetClientSize(120, 90);
    w.SetVisible(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.Window()));
    EXPECT_FALSE(w.SysCommand(SC_SCREENSAVE));
    EXPECT_FALSE(w.SysCommand(SC_MONITORPOWER));
    EXPECT_TRUE(w.SysCommand(SC_MINIMIZE));
    EXPECT_EQ(w.State(), 1);
    EXPECT_TRUE(w.Window()->windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(w.SysCommand(SC_RESTORE));
    EXPECT_EQ(w.State(), 0);
    EXPECT_EQ(w.Window()->windowState(), Qt::WindowNoState);
    EXPECT_TRUE(w.SysCommand(SC_MAXIMIZE));
    EXPECT_EQ(w.State(), 2);
    EXPECT_TRUE(w.SysCommand(SC_RESTORE));
    std::vector<int32_t> commands;
    w.OnSysCommand = [&](int32_t Command) {
        commands.push_back(Command);
        return false;
    };
    w.Window()->showMinimized();
    EXPECT_EQ(commands, std::vector<int32_t>{SC_MINIMIZE});
    EXPECT_EQ(w.State(), 0);
    EXPECT_FALSE(w.Window()->windowState() & Qt::WindowMinimized);
}

TEST(EngineWindow, ActivationMakesTheApplicationActiveUnlessMinimised)
{
    vcTWindow w;
    vcGetApplication().Active = false;
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(w.Window(), &activate);
    EXPECT_TRUE(vcGetApplication().Active);
    w.DefOnActivate(true);
    EXPECT_FALSE(vcGetApplication().Active);
}

// Full screen covers the screen at its mode and is the one full-screen
// context; windowed again, the window has its old place and the size asked.
TEST(EngineWindow, FullScreenAndBackToTheStoredPlace)
{
    vcTWindow w, other;
    w.SetClientRect({{{40, 30, 360, 230}}});
    w.SetVisible(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.Window()));
    const QSize screen = QGuiApplication::primaryScreen()->size();
    w.SetFullScreen(screen.width(), screen.height(), 32);
    EXPECT_EQ(w.State(), 3);
    EXPECT_EQ(vcFullScreenContext(), &w);
    EXPECT_TRUE(w.Window()->windowState() & Qt::WindowFullScreen);
    EXPECT_EQ(w.GetClientWidth(), screen.width());
    // Another window taking full screen sends the first back.
    other.SetFullScreen(screen.width(), screen.height(), 32);
    EXPECT_EQ(vcFullScreenContext(), &other);
    EXPECT_EQ(w.State(), 0);
    other.SetWindowed(100, 50);
    EXPECT_EQ(vcFullScreenContext(), nullptr);
    w.SetFullScreen(screen.width(), screen.height(), 32);
    w.SetWindowed(200, 100);
    EXPECT_EQ(w.State(), 0);
    EXPECT_EQ(vcFullScreenContext(), nullptr);
    EXPECT_EQ(w.ClientRect().Left, 40);
    EXPECT_EQ(w.ClientRect().Top, 30);
    EXPECT_EQ(w.GetClientWidth(), 200);
    EXPECT_EQ(w.GetClientHeight(), 100);
    EXPECT_EQ(w.Window()->geometry(), QRect(40, 30, 200, 100));
}

TEST(EngineWindow, APlacedWindowDocksToTheEdgeOfAnother)
{
    vcTWindow a, b;
    for (vcTWindow* w : {&a, &b}) {
        w->DockSite.SetId(1);
        w->DockSite.SetDockList(1u << 1);
    }
    a.SetClientRect({{{100, 100, 300, 250}}});
    b.SetClientSize(80, 60);
    b.SetPos(309, 104);
    EXPECT_EQ(b.Rect().Left, a.Rect().Right);
    EXPECT_EQ(b.Rect().Top, a.Rect().Top);
    EXPECT_EQ(b.Window()->framePosition(), QPoint(b.Rect().Left, b.Rect().Top));
    // Moved by the user near the other edge, it docks there too.
    a.SetVisible(true);
    b.SetVisible(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(b.Window()));
    const int32_t bw = b.GetWidth();
    b.Window()->setFramePosition(QPoint(a.Rect().Left - bw - 7, a.Rect().Top + 5));
    QCoreApplication::processEvents();
    EXPECT_EQ(b.Rect().Right, a.Rect().Left);
    EXPECT_EQ(b.Rect().Top, a.Rect().Top);
}

}  // namespace
}  // namespace polyra
