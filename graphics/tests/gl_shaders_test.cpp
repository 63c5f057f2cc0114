// The shader helpers on the machine's OpenGL (Mesa's llvmpipe through EGL in
// the build environment): a good pair links, a broken shader and a program
// that cannot link are reported with the driver's log.
#include "graphics/gl_shaders.h"

#include "engine/gl/egl_context.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vialtro {
namespace {

using polyra::vcGL;

struct TDebugLines {
    std::vector<std::string> Lines;
    polyra::vcTDebugOutputHandler Previous;
    TDebugLines()
    {
        Previous = polyra::vcSetDebugOutputHandler([this](std::string_view t) { Lines.emplace_back(t); });
    }
    ~TDebugLines() { polyra::vcSetDebugOutputHandler(Previous); }
};

const char* const VertexSource = "#version 110\nvoid main() { gl_Position = ftransform(); }\n";
const char* const FragmentSource = "#version 110\nvoid main() { gl_FragColor = vec4(1.0, 0.5, 0.0, 1.0); }\n";

TEST(GLShaders, AGoodPairCompilesAndLinksWithoutAReport)
{
    polyra::vcTEGLContext context(8, 8);
    ASSERT_TRUE(context.MakeCurrent());
    TDebugLines debug;
    const uint32_t vs = CompileGLShader(GL_VERTEX_SHADER, VertexSource);
    const uint32_t fs = CompileGLShader(GL_FRAGMENT_SHADER, FragmentSource);
    const uint32_t program = LinkGLProgram({vs, fs});
    EXPECT_NE(vs, 0u);
    EXPECT_NE(fs, 0u);
    GLint linked = GL_FALSE;
    vcGL.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    EXPECT_TRUE(debug.Lines.empty());
    vcGL.glDeleteProgram(program);
    vcGL.glDeleteShader(vs);
    vcGL.glDeleteShader(fs);
}

TEST(GLShaders, BrokenSourceAndFailedLinkAreReportedWithTheDriversLog)
{
    polyra::vcTEGLContext context(8, 8);
    ASSERT_TRUE(context.MakeCurrent());
    TDebugLines debug;
    const uint32_t broken = CompileGLShader(GL_FRAGMENT_SHADER, "#version 110\nvoid main() { gl_FragColor = x; }\n");
    ASSERT_EQ(debug.Lines.size(), 1u);
    EXPECT_EQ(debug.Lines[0].rfind("Compile failed: ", 0), 0u);
    EXPECT_GT(debug.Lines[0].size(), std::string("Compile failed: ").size()) << "the driver's log follows";
    // The id comes back all the same, and a program of it does not link.
    EXPECT_NE(broken, 0u);
    const uint32_t program = LinkGLProgram({broken});
    ASSERT_EQ(debug.Lines.size(), 2u);
    EXPECT_EQ(debug.Lines[1].rfind("Link failed: ", 0), 0u);
    vcGL.glDeleteProgram(program);
    vcGL.glDeleteShader(broken);
}

}  // namespace
}  // namespace vialtro
