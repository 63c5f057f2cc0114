#pragma once
// The fixture of the 3D drawing tests: a surface with a depth buffer, its
// viewport current, the surface shader replacing pixels and identity 3D
// matrices (clip space is model space, w = 1), so a vertex at x, y in -1..1
// lands at pixel (W/2 (1 + x), H/2 (1 - y)) and depth z in 0..1.
#include "drawing_test_support.h"

#include "engine/immediate_2d.h"
#include "engine/immediate_3d.h"
#include "engine/pipeline_3d.h"
#include "engine/state_setters.h"
#include "engine/transforms_3d.h"

namespace polyra::testing {

class TDrawing3DTest : public TDrawingTest {
protected:
    void Open3D(int32_t Width, int32_t Height, uint32_t Background = 0)
    {
        Open(Width, Height, Background);
        Surface->CreateDepthBuffer();
        Surface->Fill(Background, 3);
        vcSetSurfaceShaderOp(1);
        vcResetTransforms3();
    }
    void SetUp() override { Open3D(64, 48); }
    void TearDown() override
    {
        vcResetTransforms3();
        TDrawingTest::TearDown();
    }
    uint32_t Depth(int32_t X, int32_t Y) const
    {
        return reinterpret_cast<const uint32_t*>(Surface->DepthBuffer.Offset + Y * Surface->DepthBuffer.Pitch)[X];
    }
    // One triangle through vcEnd3, in clip coordinates.
    void Triangle3(const vcTVector3& A, const vcTVector3& B, const vcTVector3& C)
    {
        vcBegin3(vcpmTriangles3, false);
        vcVertex3v(A);
        vcVertex3v(B);
        vcVertex3v(C);
        vcEnd3();
    }
};

inline vcTVector3 V3(double X, double Y, double Z) { return {{{X, Y, Z}}}; }

}  // namespace polyra::testing
