/*
 * Builds GPU programs in two steps: the shader ids from CompileGLShader go to LinkGLProgram, which
 * joins them into a program. Both ask for the status after the driver call and share
 * ReportFailure, a template because shaders and programs have different query functions. Shaders
 * are neither detached nor deleted here.
 */
#include "graphics/gl_shaders.h"

#include "engine/gl/opengl_entry_points.h"
#include "engine/utils.h"

#include <string>

namespace vialtro {

using polyra::vcGL;

namespace {

// Reads the info log of a shader or a program and writes it behind Prefix.
template <typename GetIv, typename GetLog>
void ReportFailure(GLuint Id, GetIv getIv, GetLog getLog, const char* Prefix)
{
    GLint logLength = 0;
    getIv(Id, GL_INFO_LOG_LENGTH, &logLength);
    std::string log(static_cast<size_t>(logLength > 0 ? logLength : 0), '\0');
    GLsizei written = 0;
    if (logLength > 0)
        getLog(Id, logLength, &written, log.data());
    // The reported length counts the closing null and the written count does not: a log "bad"
    // gives 4 and 3, and this cut drops the null.
    log.resize(static_cast<size_t>(written > 0 ? written : 0));
    polyra::vcDebugOutput(Prefix + log);
}

}  // namespace

uint32_t CompileGLShader(uint32_t ShaderType, std::string_view Source)
{
    const GLuint shader = vcGL.glCreateShader(ShaderType);
    const GLchar* text = Source.data();
    // A string_view need not end in a null, so the length is passed explicitly.
    const GLint length = static_cast<GLint>(Source.size());
    vcGL.glShaderSource(shader, 1, &text, &length);
    vcGL.glCompileShader(shader);
    GLint status = GL_FALSE;
    vcGL.glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE)
        ReportFailure(shader, vcGL.glGetShaderiv, vcGL.glGetShaderInfoLog, "Compile failed: ");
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
    if (status != GL_TRUE)
        ReportFailure(program, vcGL.glGetProgramiv, vcGL.glGetProgramInfoLog, "Link failed: ");
    return program;
}

}  // namespace vialtro
