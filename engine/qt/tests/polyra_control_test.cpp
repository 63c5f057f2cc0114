// The engine control widget: a control context presenting an engine scene
// into it (compared with committed pictures) and its events.
#include "engine/qt/polyra_control.h"
#include "core/tests/test_folders.h"

#include "engine/application.h"
#include "engine/context.h"
#include "engine/drawing_turn.h"
#include "engine/display_adapter.h"
#include "engine/control.h"
#include "engine/current_state.h"
#include "engine/immediate_2d.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/viewport.h"
#include "engine/utils.h"
#include "engine/off_screen.h"
#include "engine/win_control.h"
#include "engine/gl/opengl_entry_points.h"

#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace polyra {
namespace {

// The picture must equal the committed one pixel for pixel;
// VIALTRO_UPDATE_GOLDEN=1 writes it instead.
::testing::AssertionResult MatchesGolden(const QImage& Actual, const std::string& Name)
{
    const QString file = QString::fromStdString(std::string(VIALTRO_TEST_DATA) + "/golden/" + Name + ".png");
    const QImage actual = Actual.convertToFormat(QImage::Format_RGB32);
    if (std::getenv("VIALTRO_UPDATE_GOLDEN"))
        actual.save(file, "PNG");
    const QImage expected = QImage(file).convertToFormat(QImage::Format_RGB32);
    if (expected.isNull())
        return ::testing::AssertionFailure() << "cannot read " << file.toStdString();
    if (expected != actual) {
        actual.save(QString::fromStdString(vialtro::testing::OutputFolder().string() + "/" + Name + "_actual.png"));
        return ::testing::AssertionFailure() << "differs from " << file.toStdString();
    }
    return ::testing::AssertionSuccess();
}

void DrawScene()
{
    vcSetClearColor(0xFF202830u);
    vcClear();
    vcSetColor(0xFF3050A0u);
    vcBegin(vcpmTriangles);
    vcVertex2(10, 10);
    vcVertex2(150, 30);
    vcVertex2(40, 110);
    vcEnd();
    vcSetColor(0xFFE0C040u);
    vcBegin(vcpmLineStrip);
    for (int i = 0; i <= 16; ++i)
        vcVertex2(8 + i * 9.5, 60 + ((i % 2) ? 40 : -20));
    vcEnd();
    // A grey ramp shows the gamma.
    for (int x = 0; x < 160; ++x) {
        const uint32_t v = uint32_t(x * 255 / 159);
        vcSetColor(0xFF000000u | v << 16 | v << 8 | v);
        vcBegin(vcpmLines);
        vcVertex2(x + 0.5, 104);
        vcVertex2(x + 0.5, 120);
        vcEnd();
    }
}

class PolyraControl : public ::testing::Test {
protected:
    void TearDown() override
    {
        vcSetViewport(nullptr);
        vcCurrentState.Context = nullptr;
    }
};

TEST_F(PolyraControl, PresentsTheSceneInItsPaintEventPlainAndWithSoftwareGamma)
{
    for (const bool gamma : {false, true}) {
        TPolyraControl widget;
        widget.resize(160, 120);
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        vcTControl context(widget.Host());
        if (gamma)
            context.SetGamma(1 / 2.4);
        EXPECT_EQ(context.GammaMode.Performed, gamma ? 1 : 0);
        EXPECT_EQ(context.Surface->Width, 160);
        int paints = 0;
        widget.OnPaint = [&](TPolyraControl*) {
            ++paints;
            vcSetContext(&context);
            DrawScene();
            vcUpdate(0);
        };
        const QImage picture = widget.grab().toImage();
        EXPECT_GE(paints, 1);
        EXPECT_TRUE(MatchesGolden(picture, gamma ? "control_gamma" : "control_plain"));
        widget.OnPaint = nullptr;
    }
}

// Gamma-mapped rows written straight into the painted image must be the
// rows the block copies through the scratch surface give, at the control's
// place in its window; a painter that clips or an image of another format
// takes the block copies; rows drawn into an image with alpha are opaque
// there.
TEST_F(PolyraControl, GammaRowsWrittenInPlaceEqualTheBlockCopies)
{
    QWidget window;
    window.resize(200, 160);
    TPolyraControl widget(&window);
    widget.setGeometry(10, 20, 160, 120);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    vcTControl context(widget.Host());
    context.SetGamma(1 / 2.4);
    context.BlockSize = 1000;  // less than a row: one row a block
    bool clip = false;
    std::vector<bool> direct;
    widget.OnPaint = [&](TPolyraControl* W) {
        if (clip)
            W->Host()->Painter->setClipRect(0, 0, 160, 60);
        int64_t pitch = 0;
        direct.push_back(W->Host()->DirectRows(0, 0, 160, 120, pitch) != nullptr);
        vcSetContext(&context);
        DrawScene();
        vcUpdate(0);
    };
    auto render = [&](QImage::Format Format) {
        QImage image(200, 160, Format);
        image.fill(Qt::black);
        window.render(&image);
        return image.convertToFormat(QImage::Format_RGB32).copy(10, 20, 160, 60);
    };
    const QImage inPlace = render(QImage::Format_RGB32);
    const QImage premultiplied = render(QImage::Format_ARGB32_Premultiplied);
    clip = true;
    const QImage clipped = render(QImage::Format_RGB32);
    ASSERT_EQ(direct, (std::vector<bool>{true, false, false}));
    auto rgb = [](const QImage& I, int X, int Y) { return I.pixel(X, Y) & 0xFFFFFFu; };
    int differing = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 160; ++x)
            differing += rgb(inPlace, x, y) != rgb(premultiplied, x, y) || rgb(inPlace, x, y) != rgb(clipped, x, y);
    EXPECT_EQ(differing, 0);
    // The scene is there, not the black the image was filled with.
    EXPECT_NE(rgb(inPlace, 5, 5), 0u);
    widget.OnPaint = nullptr;
}

TEST_F(PolyraControl, PresentOutsideThePaintEventAsksForARepaintOfItsRectangle)
{
    TPolyraControl widget;
    widget.resize(40, 30);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    vcTControl context(widget.Host());
    vcSetContext(&context);
    vcUpdateRect(2, 3, 10, 5, 4, 6);
    EXPECT_EQ(widget.Host()->Pending.boundingRect(), QRect(4, 6, 10, 5));
    // A hidden control has nothing visible and paints nothing.
    widget.hide();
    widget.Host()->Pending = QRegion();
    vcUpdate(0);
    EXPECT_TRUE(widget.Host()->Pending.isEmpty());
}

TEST_F(PolyraControl, ForwardsKeysWheelAndLeaveAndErasesNothing)
{
    TPolyraControl widget;
    widget.resize(50, 50);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    EXPECT_TRUE(widget.testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_FALSE(widget.autoFillBackground());
    std::vector<int> keys;
    int wheel = 0, leaves = 0, downs = 0;
    widget.OnKeyDown = [&](TPolyraControl*, QKeyEvent* e) { keys.push_back(e->key()); };
    widget.OnMouseWheel = [&](TPolyraControl*, QWheelEvent* e) { wheel = e->angleDelta().y(); };
    widget.OnMouseWheelDown = [&](TPolyraControl*, QWheelEvent*) { ++downs; };
    widget.OnMouseLeave = [&](TPolyraControl*) { ++leaves; };
    widget.setFocus();
    QTest::keyClick(&widget, Qt::Key_Left);
    QTest::keyClick(&widget, Qt::Key_Down);
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_Left, Qt::Key_Down}));
    QWheelEvent towards(QPointF(10, 10), widget.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&widget, &towards);
    EXPECT_EQ(wheel, -120);
    EXPECT_EQ(downs, 1);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&widget, &leave);
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(widget.focusPolicy(), Qt::StrongFocus);
}

// The pointer's path through a window: a control beside free room in its
// parent, a child widget inside the control. Going on into the child, and
// back, is no leave of the control; only going out into the parent is.
TEST_F(PolyraControl, LeavingIntoAChildWidgetDoesNotFireOnMouseLeave)
{
    QWidget window;
    window.resize(200, 100);
    TPolyraControl control(&window);
    control.setGeometry(0, 0, 100, 100);
    QWidget child(&control);
    child.setGeometry(50, 50, 30, 30);
    child.setMouseTracking(true);
    window.setMouseTracking(true);
    int leaves = 0;
    control.OnMouseLeave = [&](TPolyraControl*) { ++leaves; };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    struct TStep {
        QPoint At;  // in the window
        QWidget* Under;
        int Leaves;
    };
    const TStep steps[] = {
        {{10, 10}, &control, 0},  {{60, 60}, &child, 0}, {{70, 70}, &child, 0},
        {{20, 20}, &control, 0},  {{150, 50}, &window, 1}, {{60, 60}, &child, 1},
        {{150, 20}, &window, 2},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(std::to_string(step.At.x()) + "," + std::to_string(step.At.y()));
        QTest::mouseMove(&window, step.At);
        QCoreApplication::processEvents();
        EXPECT_EQ(window.childAt(step.At) ? window.childAt(step.At) : &window, step.Under);
        EXPECT_EQ(leaves, step.Leaves);
    }
}

TEST_F(PolyraControl, ContextsOfOneWidgetShareItsHostRecord)
{
    TPolyraControl widget;
    widget.resize(20, 20);
    auto a = std::make_unique<vcTControl>(widget.Host());
    auto b = std::make_unique<vcTControl>(widget.Host());
    ASSERT_NE(a->Form(), nullptr);
    EXPECT_EQ(a->Form(), b->Form());
    a.reset();
    b.reset();
    EXPECT_EQ(vcFindWinControl(widget.Host()), nullptr);
}

}  // namespace
}  // namespace polyra

namespace polyra {
namespace {

TEST_F(PolyraControl, TheFirstControlFillsTheDisplayAdapterFromTheScreen)
{
    TPolyraControl widget;
    const vcTDisplayAdapter& a = *vcGetApplication().DisplayAdapter;
    EXPECT_GE(a.DisplayModeCount, 3);
    EXPECT_GT(a.DisplayModes[1].Width, 0);
    EXPECT_TRUE(a.DisplayModeSupported(a.DisplayModes[0].Width, a.DisplayModes[0].Height,
                                       a.DisplayModes[0].BitsPerPixel));
}

}  // namespace
}  // namespace polyra

namespace polyra {
namespace {

// Two windows drawing in turn: one window's drawing that left its context
// current and states pushed made the next window's drawing pop an empty
// stack and draw without a viewport, frame after frame. Each paint event
// gives the engine back as it found it.
TEST_F(PolyraControl, EachPaintLeavesTheEngineAsItFoundIt)
{
    std::vector<std::string> debug;
    const vcTDebugOutputHandler old = vcSetDebugOutputHandler([&](std::string_view t) { debug.emplace_back(t); });
    TPolyraControl first, second;
    for (TPolyraControl* w : {&first, &second}) {
        w->resize(160, 120);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    vcTControl firstContext(first.Host()), secondContext(second.Host());
    // The first window's drawing forgets its pops: its context and a
    // viewport state stay pushed, and its viewport's state is changed.
    first.OnPaint = [&](TPolyraControl*) {
        vcPushState(vcsmContext);
        vcSetContext(&firstContext);
        vcPushState(vcsmAll);
        vcPushState(vcsmAll);
        vcSetColor(0xFF00FF00u);
        DrawScene();
        vcUpdate(0);
        vcPopState();
    };
    // The second draws as a window should.
    second.OnPaint = [&](TPolyraControl*) {
        vcPushState(vcsmContext);
        vcSetContext(&secondContext);
        vcPushState(vcsmAll);
        DrawScene();
        vcUpdate(0);
        vcPopState();
        vcPopState();
    };
    const int32_t depth = vcGlobalStateStackDepth();
    for (int frame = 0; frame < 20; ++frame) {
        first.repaint();
        EXPECT_EQ(vcGlobalStateStackDepth(), depth);
        EXPECT_EQ(vcGetContext(), nullptr);
        ASSERT_NE(firstContext.Surface->Viewport[0], nullptr);
        EXPECT_EQ(firstContext.Surface->Viewport[0]->StateStackPointer, 0);
        second.repaint();
        EXPECT_EQ(vcGlobalStateStackDepth(), depth);
        EXPECT_EQ(vcGetContext(), nullptr);
    }
    EXPECT_TRUE(debug.empty()) << debug.front();
    first.OnPaint = second.OnPaint = nullptr;
    vcSetDebugOutputHandler(old);
}

// The context current before a paint may go during it (a view freed by
// what the paint runs): the engine is left with none current, as it is
// left when a current context goes.
TEST_F(PolyraControl, AContextThatGoesDuringAPaintIsNotMadeCurrentAgain)
{
    TPolyraControl widget;
    widget.resize(80, 60);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    vcTControl context(widget.Host());
    auto before = std::make_unique<vcTOffScreen>(40, 30);
    vcSetCentredViewport(*before);
    vcSetContext(before.get());
    widget.OnPaint = [&](TPolyraControl*) {
        vcSetContext(&context);
        DrawScene();
        vcUpdate(0);
        before.reset();
    };
    const int32_t depth = vcGlobalStateStackDepth();
    widget.repaint();
    EXPECT_EQ(before, nullptr);
    EXPECT_EQ(vcGetContext(), nullptr);
    EXPECT_EQ(vcGetViewport(), nullptr);
    EXPECT_EQ(vcGlobalStateStackDepth(), depth);
    widget.OnPaint = nullptr;
}

// Fault: a window painted while a render server's worker drew a frame on
// its own thread, through the same engine state. While another thread
// holds the drawing turn a paint draws nothing and comes back by itself
// after; a paint on the thread that holds the turn draws.
TEST_F(PolyraControl, APaintWhileAnotherThreadDrawsIsLeftOutAndComesBackAfter)
{
    TPolyraControl control;
    control.resize(32, 24);
    int32_t painted = 0;
    control.OnPaint = [&](TPolyraControl*) { ++painted; };
    control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    QCoreApplication::processEvents();
    painted = 0;

    std::atomic<bool> held = false, release = false;
    std::thread other([&] {
        std::lock_guard turn(vcDrawingTurn());
        held = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    while (!held)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    control.repaint();
    EXPECT_EQ(painted, 0) << "a window drew while another thread held the engine";
    release = true;
    other.join();
    // The retry paints without anyone asking again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return painted > 0; }, 5000));
    EXPECT_EQ(painted, 1);
    {
        std::lock_guard turn(vcDrawingTurn());
        control.repaint();
    }
    EXPECT_EQ(painted, 2);
}

// An OpenGL control context draws off the window and its swaps show in the
// control, top rows on top, at every size the control takes; the control
// never turns into a native window, so a software context made on it
// after the OpenGL one presents its frames there as before.
TEST_F(PolyraControl, OpenGLFramesShowInTheControlAndSoftwareFramesStillShowAfterThem)
{
    QWidget window;
    window.resize(120, 100);
    auto* widget = new TPolyraControl(&window);
    widget->setGeometry(10, 10, 64, 48);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto gl = std::make_unique<vcTControl>(widget->Host(), 32, 24, 8, 0, false);
    ASSERT_NE(gl->OpenGL(), nullptr);
    widget->OnPaint = [&](TPolyraControl* W) {
        vcSetContext(gl.get());
        vcGL.glViewport(0, 0, W->width(), W->height());
        vcGL.glDisable(GL_SCISSOR_TEST);
        vcGL.glClearColor(0.0f, 0.5f, 1.0f, 1.0f);
        vcGL.glClear(GL_COLOR_BUFFER_BIT);
        // The lowest ten rows of OpenGL's frame are red.
        vcGL.glEnable(GL_SCISSOR_TEST);
        vcGL.glScissor(0, 0, W->width(), 10);
        vcGL.glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        vcGL.glClear(GL_COLOR_BUFFER_BIT);
        vcGL.glDisable(GL_SCISSOR_TEST);
        vcUpdate(1);
    };
    for (const QSize size : {QSize(64, 48), QSize(96, 80)}) {
        widget->resize(size);
        gl->Resize();
        const QImage picture = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(picture.size(), size);
        EXPECT_EQ(picture.pixel(3, 3), 0xFF0080FFu) << size.width();
        EXPECT_EQ(picture.pixel(size.width() - 2, size.height() - 14), 0xFF0080FFu) << size.width();
        EXPECT_EQ(picture.pixel(size.width() - 2, size.height() - 2), 0xFFFF0000u) << size.width();
    }
    EXPECT_FALSE(widget->testAttribute(Qt::WA_NativeWindow));
    EXPECT_EQ(widget->internalWinId(), 0u);
    widget->OnPaint = nullptr;
    vcSetContext(nullptr);
    gl.reset();

    vcTControl software(widget->Host());
    widget->OnPaint = [&](TPolyraControl*) {
        vcSetContext(&software);
        vcSetClearColor(0xFF20A040u);
        vcClear();
        vcUpdate(0);
    };
    const QImage picture = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(picture.pixel(5, 5), 0xFF20A040u);
    EXPECT_EQ(picture.pixel(90, 70), 0xFF20A040u);
    widget->OnPaint = nullptr;
}

}  // namespace
}  // namespace polyra
