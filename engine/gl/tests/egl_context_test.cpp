// Off-screen OpenGL through EGL on the machine's driver (Mesa's llvmpipe in
// the build environment): the binding, the adapter and a pbuffer context.
#include "engine/gl/egl_context.h"
#include "engine/gl/graphics_adapter.h"
#include "engine/gl/opengl_binding.h"
#include "engine/gl/opengl_entry_points.h"

#include <gtest/gtest.h>

namespace polyra {
namespace {

TEST(EGLContext, CompatibilityContextBindsVersionsExtensionsAndDraws)
{
    vcTEGLContext context(32, 16, 4);
    ASSERT_TRUE(context.MakeCurrent());
    // The test never calls QueryOpenGL itself, so these values are there only if MakeCurrent has
    // run it.
    const vcTGraphicsAdapter& adapter = vcGraphicsAdapter();
    EXPECT_TRUE(adapter.Revision.Valid) << adapter.Version;
    // Folds the version into one number: 2.1 gives 21 and 4.5 gives 45. This holds while the minor
    // number stays below 10.
    EXPECT_GE(adapter.Revision.Major * 10 + adapter.Revision.Minor, 21) << adapter.Version;
    EXPECT_TRUE(vcGLVersion.Version2_0);
    EXPECT_NE(vcGL.glCreateShader, nullptr);
    EXPECT_TRUE(vcGLExtensions.ARB_vertex_buffer_object);
    EXPECT_NE(vcGL.glBindBufferARB, nullptr);
    // What EGL offers in place of the pixel-format extensions.
    EXPECT_TRUE(vcGLExtensions.WGL_ARB_extensions_string);
    EXPECT_TRUE(vcGLExtensions.WGL_ARB_pixel_format);
    EXPECT_TRUE(vcGLExtensions.WGL_ARB_pbuffer);
    EXPECT_FALSE(vcGLExtensions.WGL_EXT_swap_control);
    // The driver may grant fewer samples than the 4 asked for, but not more.
    EXPECT_LE(context.Samples(), 4);

    vcGL.glClearColor(1, 0, 0, 1);
    vcGL.glClear(GL_COLOR_BUFFER_BIT);
    vcGL.glFinish();
    uint8_t pixel[4] = {};
    // Pixel (3, 3) lies inside the 32 by 16 surface; a full red of 1 reads back as 255.
    vcGL.glReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(vcGL.glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(context.SwapBuffers());
}

TEST(EGLContext, SampleCountsDescendToWhatTheDriverOffers)
{
    vcTEGLContext none(8, 8, 0);
    EXPECT_EQ(none.Samples(), 0);
    // Counts on a driver that offers multisampling but fewer than 64 samples; one that grants all
    // 64 fails the last check.
    vcTEGLContext many(8, 8, 64);
    EXPECT_GT(many.Samples(), 0);
    EXPECT_LT(many.Samples(), 64);
}

TEST(EGLContext, ContextsShareTextureNames)
{
    vcTEGLContext first(8, 8), second(8, 8);
    ASSERT_TRUE(first.MakeCurrent());
    GLuint name = 0;
    vcGL.glGenTextures(1, &name);
    // glGenTextures only reserves the name. The texture exists, and glIsTexture says so, once the
    // name has been bound.
    vcGL.glBindTexture(GL_TEXTURE_2D, name);
    ASSERT_TRUE(second.MakeCurrent());
    EXPECT_TRUE(vcGL.glIsTexture(name));
    vcGL.glDeleteTextures(1, &name);
    EXPECT_TRUE(vcTEGLContext::ReleaseCurrent());
}

}  // namespace
}  // namespace polyra
