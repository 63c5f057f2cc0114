/*
 * Hands out one shared colour-mapping program, built on the first call; callers get a reference,
 * so an Id stored by one is seen by the next.
 */
#include "engine/gpu_program.h"

namespace polyra {

TGPUProgram& vcColorMappingProgram()
{
    // OpenGL accepts the source only if "!!ARBfp1.0" are its very first characters.
    static TGPUProgram program{0,
                               "!!ARBfp1.0\n"
                               "\n"
                               "TEMP  temp;\n"
                               "\n"
                               "TEX   temp, fragment.texcoord[0], texture[0], 2D;\n"
                               "TEX   result.color.r, temp.r, texture[1], 1D;\n"
                               "TEX   result.color.g, temp.g, texture[1], 1D;\n"
                               "TEX   result.color.b, temp.b, texture[1], 1D;\n"
                               "\n"
                               "END"};
    return program;
}

}  // namespace polyra
