// An OpenGL control context on the engine control's window: Qt on xcb with
// EGL under Xvfb (Mesa's llvmpipe), drawn, read back and swapped. Its own
// program, since the widget tests run on the offscreen platform.
#include "engine/qt/polyra_control.h"

#include "engine/context.h"
#include "engine/control.h"
#include "engine/control_host.h"
#include "engine/current_state.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/state_stack.h"
#include "engine/viewport.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace polyra {
namespace {

// Where the platform gives OpenGL windows (Qt on xcb with EGL under Xvfb,
// Mesa's llvmpipe), the control draws through OpenGL and reads back.
TEST(OpenGLControl, OpenGLContextOnTheControlsWindowDrawsAndSwaps)
{
    TPolyraControl widget;
    widget.resize(64, 48);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    vcTControl context(widget.Host(), 32, 24, 8, 8, false);
    ASSERT_NE(context.OpenGL(), nullptr);
    EXPECT_LE(context.OpenGL()->Samples(), 8);
    vcSetContext(&context);
    EXPECT_EQ(vcOpenGLContext(), &context);
    vcGL.glViewport(0, 0, 64, 48);
    vcGL.glClearColor(0.0f, 0.5f, 1.0f, 1.0f);
    vcGL.glClear(GL_COLOR_BUFFER_BIT);
    uint8_t pixel[4] = {};
    vcGL.glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_NEAR(pixel[1], 128, 2);
    EXPECT_EQ(pixel[2], 255);
    vcUpdate(1);
    vcSetContext(nullptr);
}

}  // namespace
}  // namespace polyra

int main(int argc, char** argv)
{
    qputenv("QT_XCB_GL_INTEGRATION", "xcb_egl");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
