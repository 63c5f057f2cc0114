#pragma once
// A bare draw of triangles from buffer objects, for the benchmarks that
// time a 3D view beside it.
#include "engine/gl/opengl_entry_points.h"
#include "view3d/scene/grx3d.h"

#include <chrono>

#include <cstdint>
#include <vector>

namespace bench {

// Positions (three floats a vertex) and triangles (three indices each) in
// buffer objects of the context current when made, drawn in one call with
// whatever state and matrices the caller set.
class TBareTriangles {
public:
    TBareTriangles(const std::vector<float>& Positions, const std::vector<uint32_t>& Indices)
        : Count(GLsizei(Indices.size()))
    {
        using polyra::vcGL;
        vcGL.glGenBuffers(2, Buffers);
        vcGL.glBindBuffer(GL_ARRAY_BUFFER, Buffers[0]);
        vcGL.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(Positions.size() * 4), Positions.data(), GL_STATIC_DRAW);
        vcGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, Buffers[1]);
        vcGL.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(Indices.size() * 4), Indices.data(), GL_STATIC_DRAW);
        vcGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
        vcGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    ~TBareTriangles() { polyra::vcGL.glDeleteBuffers(2, Buffers); }
    TBareTriangles(const TBareTriangles&) = delete;
    TBareTriangles& operator=(const TBareTriangles&) = delete;

    void Draw() const
    {
        using polyra::vcGL;
        vcGL.glBindBuffer(GL_ARRAY_BUFFER, Buffers[0]);
        vcGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, Buffers[1]);
        vcGL.glEnableClientState(GL_VERTEX_ARRAY);
        vcGL.glVertexPointer(3, GL_FLOAT, 0, nullptr);
        vcGL.glDrawElements(GL_TRIANGLES, Count, GL_UNSIGNED_INT, nullptr);
        vcGL.glDisableClientState(GL_VERTEX_ARRAY);
        vcGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
        vcGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }

private:
    GLuint Buffers[2] = {0, 0};
    GLsizei Count;
};

// The milliseconds of one frame of View into its current context, until
// OpenGL has finished it.
inline double FinishedFrameMs(vialtro::TGrx3d& View)
{
    const auto t0 = std::chrono::steady_clock::now();
    View.Changed = true;
    View.Draw();
    polyra::vcGL.glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace bench
