/*
 * Sends both ends of the lines as vertex pairs in one vcBegin/vcEnd batch; LineCount sets the
 * number, and the indices must lie within Vertices.
 */
#include "visuals/line_mesh_drawing.h"

#include "engine/immediate_2d.h"
#include "engine/line_mesh.h"

namespace vialtro {

using namespace polyra;

void RenderLineMeshGL(const vcTLineMesh& Mesh)
{
    vcBegin(vcpmLines);
    for (int32_t i = 0; i < Mesh.LineCount; ++i) {
        const vcTLine3& line = Mesh.Lines[size_t(i)];
        for (int32_t end : line.V) {
            const vcTVector3& v = Mesh.Vertices[size_t(end)];
            vcVertex2(v.X, v.Y);
        }
    }
    vcEnd();
}

}  // namespace vialtro
