#include "graphics/gl_shaders.h"

#include "engine/gl/opengl_entry_points.h"
#include "engine/utils.h"

#include <string>

namespace vialtro {

using polyra::vcGL;

uint32_t CompileGLShader(uint32_t ShaderType, std::string_view Source)
{
    const GLuint shader = vcGL.glCreateShader(ShaderType);
    const GLchar* text = Source.data();
    const GLint length = static_cast<GLint>(Source.size());
    vcGL.glShaderSource(shader, 1, &text, &length);
    vcGL.glCompileShader(shader);
    GLint status = GL_FALSE;
    vcGL.glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE) {
        GLint logLength = 0;
        vcGL.glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
        std::string log(static_cast<size_t>(logLength > 0 ? logLength : 0), '\0');
        GLsizei written = 0;
        if (logLength > 0)
            vcGL.glGetShaderInfoLog(shader, logLength, &written, log.data());
        log.resize(static_cast<size_t>(written > 0 ? written : 0));
        polyra::vcDebugOutput("Compile failed: " + log);
    }
    return shader;
}

uint32_t LinkGLProgram(const std::vector<uint32_t>& Shaders)
{
    const GLuint program = vcGL.glCreateProgram();
    for (const uint32_t shader : Shaders)
        vcGL.glAttachShader(program, shader);
    vcGL.glLinkProgram(program);
    GLint status = GL_FALSE;
    vcGL.glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        GLint logLength = 0;
        vcGL.glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
        std::string log(static_cast<size_t>(logLength > 0 ? logLength : 0), '\0');
        GLsizei written = 0;
        if (logLength > 0)
            vcGL.glGetProgramInfoLog(program, logLength, &written, log.data());
        log.resize(static_cast<size_t>(written > 0 ? written : 0));
        polyra::vcDebugOutput("Link failed: " + log);
    }
    return program;
}

}  // namespace vialtro
