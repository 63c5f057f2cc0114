#pragma once
// TGPUProgram, an OpenGL fragment program of the engine: the name OpenGL
// gave it (0 until a context creates it) and its source. The engine keeps
// one, the colour mapping that samples texture unit 0 and maps red, green and
// blue through the one-dimensional texture on unit 1.
#include <cstdint>
#include <string>

namespace polyra {

struct TGPUProgram {
    uint32_t Id = 0;
    std::string Text;
};

TGPUProgram& vcColorMappingProgram();

}  // namespace polyra
