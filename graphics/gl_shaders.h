#pragma once
// The two small helpers with which the OpenGL renderers (the 3D terrain, the
// snapshot exporter) build their GPU programs. They need a current context
// of OpenGL 2.0 or later. A failure is written to the engine's debug output
// with the driver's log; the ids are returned in every case, as the driver
// gave them.
#include <cstdint>
#include <string_view>
#include <vector>

namespace vialtro {

// Creates a shader of ShaderType (an OpenGL enumerant such as
// GL_VERTEX_SHADER), gives it Source and compiles it. On a failed compile
// writes "Compile failed: " and the log.
uint32_t CompileGLShader(uint32_t ShaderType, std::string_view Source);
// Creates a program, attaches every shader and links it. On a failed link
// writes "Link failed: " and the log.
uint32_t LinkGLProgram(const std::vector<uint32_t>& Shaders);

}  // namespace vialtro
