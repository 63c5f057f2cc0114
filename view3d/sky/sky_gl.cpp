/*
 * Transposes an engine matrix and loads it as OpenGL's current matrix.
 */
#include "view3d/sky/sky_gl.h"

#include "engine/gl/opengl_entry_points.h"

#include <cstddef>

namespace vialtro {

using namespace polyra;

void LoadGLMatrix(const vcTMatrix4& M)
{
    double m[16];
    // The translation M[0..2][3] lands in m[12..14], where OpenGL expects it.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            m[c * 4 + r] = M[std::size_t(r)][std::size_t(c)];
    vcGL.glLoadMatrixd(m);
}

}  // namespace vialtro
