// An OpenGL control context on the engine control's window: Qt on xcb with
// EGL under Xvfb (Mesa's llvmpipe), drawn, read back and swapped. Its own
// program, since the widget tests run on the offscreen platform.
#include "engine/qt/engine_window.h"
#include "engine/qt/polyra_control.h"
#include "engine/surface.h"

#include "engine/context.h"
#include "engine/control.h"
#include "engine/control_host.h"
#include "engine/application.h"
#include "engine/current_state.h"
#include "engine/gl/egl_context.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/off_screen.h"
#include "engine/texture_manager.h"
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

// A texture made on an off-screen context is there, with its pixels, on the
// context of a control's window: Qt's contexts live on the engine's EGL
// display and share the engine's objects, so both register with the
// texture manager.
TEST(OpenGLControl, TextureMadeOffScreenIsSeenOnTheControlsWindow)
{
    vcTOffScreen offScreen(16, 16, 32, 24, 8, 0, false);
    ASSERT_NE(offScreen.EGL(), nullptr);
    vcSetContext(&offScreen);
    GLuint name = 0;
    vcGL.glGenTextures(1, &name);
    vcGL.glBindTexture(GL_TEXTURE_2D, name);
    const uint8_t texel[4] = {200, 100, 50, 255};
    vcGL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    vcGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    vcGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    vcGL.glFinish();
    vcSetContext(nullptr);

    TPolyraControl widget;
    widget.resize(32, 32);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    vcTTextureManager& textures = *vcGetApplication().TextureManager;
    vcTControl context(widget.Host(), 32, 24, 8, 0, false);
    ASSERT_NE(context.OpenGL(), nullptr);
    EXPECT_TRUE(vcEGLSharesObjects(context.OpenGL()->Context()));
    EXPECT_TRUE(textures.ContextRegistered(context.OpenGL()->Context()));
    vcSetContext(&context);
    ASSERT_TRUE(context.OpenGL()->IsCurrent());
    EXPECT_TRUE(vcGL.glIsTexture(name));
    // Drawn across the window, the texture gives its colour.
    vcGL.glViewport(0, 0, 32, 32);
    vcGL.glMatrixMode(GL_PROJECTION);
    vcGL.glLoadIdentity();
    vcGL.glMatrixMode(GL_MODELVIEW);
    vcGL.glLoadIdentity();
    vcGL.glEnable(GL_TEXTURE_2D);
    vcGL.glBindTexture(GL_TEXTURE_2D, name);
    vcGL.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    vcGL.glBegin(GL_QUADS);
    vcGL.glTexCoord2f(0, 0);
    vcGL.glVertex2f(-1, -1);
    vcGL.glTexCoord2f(1, 0);
    vcGL.glVertex2f(1, -1);
    vcGL.glTexCoord2f(1, 1);
    vcGL.glVertex2f(1, 1);
    vcGL.glTexCoord2f(0, 1);
    vcGL.glVertex2f(-1, 1);
    vcGL.glEnd();
    vcGL.glDisable(GL_TEXTURE_2D);
    uint8_t pixel[4] = {};
    vcGL.glReadPixels(16, 16, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_NEAR(pixel[0], 200, 2);
    EXPECT_NEAR(pixel[1], 100, 2);
    EXPECT_NEAR(pixel[2], 50, 2);
    // Switching to the off-screen context and back is seen as such.
    vcSetContext(&offScreen);
    EXPECT_FALSE(context.OpenGL()->IsCurrent());
    vcSetContext(&context);
    EXPECT_TRUE(context.OpenGL()->IsCurrent());
    vcGL.glDeleteTextures(1, &name);
    vcSetContext(nullptr);
}

// An engine window drawing with OpenGL: its context shares the engine's
// objects, clears, takes the surface's rows top down and swaps.
TEST(OpenGLControl, OpenGLEngineWindowDrawsTheSurfaceTopDownAndSwaps)
{
    vcTWindow window(32, 24, 8, 0, false);
    ASSERT_NE(window.OpenGL(), nullptr);
    EXPECT_TRUE(vcEGLSharesObjects(window.OpenGL()->Context()));
    window.SetClientSize(64, 48);
    window.SetVisible(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.Window()));
    // The surface follows the window's resize, which a loaded X server may
    // deliver after the window is first exposed.
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.Surface->Width == 64; }, 5000))
        << "the surface is " << window.Surface->Width << " wide";
    EXPECT_EQ(window.Surface->Height, 48);
    vcSetContext(&window);
    ASSERT_TRUE(window.OpenGL()->IsCurrent());
    window.Refresh();
    uint8_t pixel[4] = {};
    vcGL.glReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[2], 255);
    // The top rows red, the others blue.
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x)
            reinterpret_cast<uint32_t*>(window.Surface->GetScanlineOffset(y))[x] =
                y < 10 ? 0xFFFF0000u : 0xFF0000FFu;
    vcUpdate(0);
    vcGL.glReadPixels(5, 47 - 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[2], 0);
    vcGL.glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[2], 255);
    const int32_t frames = window.FrameCount;
    vcUpdate(1);
    EXPECT_EQ(window.FrameCount, frames + 1);
    vcSetContext(nullptr);
}

}  // namespace
}  // namespace polyra

int main(int argc, char** argv)
{
    qputenv("QT_XCB_GL_INTEGRATION", "xcb_egl");
    QApplication app(argc, argv);
    polyra::UseQtEGLDisplay();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
