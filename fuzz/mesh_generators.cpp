// The mesh generators on extreme angles, counts and settings, fed with
// numbers from a text: the first number chooses the generator, the others
// are its arguments (missing ones are 0). Before each generator the curve
// mode (0 or 1 by the parity of the last argument) and the curve quality
// (the one before it, whatever its value) are set.
//   0 r a0 a1 ccw                 arc line mesh and arc segment mesh
//   1 mode cx cy r a0 a1 ccw      generator path of an arc (modes 0 .. 3)
//   2 r                           circle line mesh and disc
//   3 x1 y1 x2 y2 r               rounded rectangle, outline and filled
//   4 angle inner outer length    corner band, outline and filled (filled
//                                 only for outlines of at most 2,000
//                                 points: the ear-clipping tessellator
//                                 takes time cubic in the points, and a
//                                 quality of 0 gives 131,076 of them)
//   5 r levels smooth             geosphere (levels taken modulo 7: level 10
//                                 makes two million faces, far past the
//                                 per-input time limit)
//   6 r rings segments smooth     dome (at most 65,536 ring vertices here)
//   7 h top bottom segments caps  cylinder (at most 65,536 segments here)
// Every generator ends; an arc's path never has more points than a full
// circle's at the same settings (one end point more at most), lies on its
// circle, and is empty for angles that are not finite; a mesh's counts
// match its arrays and its faces and lines name its vertices.
#include "fuzz_numbers.h"
#include "core/error.h"
#include "engine/generator_path.h"
#include "engine/line_mesh.h"
#include "engine/mesh_generators.h"
#include "engine/triangle_mesh.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

using namespace polyra;

void Check(bool Condition)
{
    if (!Condition)
        __builtin_trap();
}

void CheckMesh(const vcTLineMesh& M)
{
    Check(M.VertexCount >= 0 && M.VertexCount <= int32_t(M.Vertices.size()));
    for (int32_t i = 0; i < M.LineCount; ++i)
        for (const int32_t v : M.Lines[size_t(i)].V)
            Check(v >= 0 && v < M.VertexCount);
}

void CheckMesh(const vcTTriangleMesh& M)
{
    Check(M.VertexCount >= 0 && M.VertexCount <= int32_t(M.Vertices.size()));
    for (int32_t i = 0; i < M.FaceCount; ++i)
        for (const int32_t v : M.Faces[size_t(i)].V)
            Check(v >= 0 && v < M.VertexCount);
}

// The arc of the path after vcPathArc: bounded by the full circle at the
// same radius and settings, on the circle, empty for non-finite angles.
void CheckArcPath(int32_t Mode, double CX, double CY, double R, double A0, double A1)
{
    const int32_t count = vcPathCount;
    if (!std::isfinite(A0) || !std::isfinite(A1)) {
        Check(count == 0);
        return;
    }
    std::vector<vcTVector2> points(vcPathPoints.begin(), vcPathPoints.begin() + count);
    vcPathArc(1, 0, 0, R, 0, 2 * std::numbers::pi, true);
    const int32_t circle = vcPathCount;
    Check((Mode == 0 || count >= 1) && count <= circle + 2 && count <= vcMaxArcPathPoints + 2);
    const bool moderate = std::fabs(R) < 1e150 && std::fabs(CX) < 1e150 && std::fabs(CY) < 1e150;
    for (int32_t k = 0; k < count; ++k) {
        const vcTVector2& p = points[size_t(k)];
        if (Mode == 3 && k == count - 1)
            continue;  // the centre
        if (moderate && std::isfinite(R)) {
            Check(std::isfinite(p.X) && std::isfinite(p.Y));
            if (CX == 0 && CY == 0)
                Check(std::fabs(std::hypot(p.X, p.Y) - std::fabs(R)) <= 1e-9 * std::fabs(R) + 1e-300);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const char* text = reinterpret_cast<const char*>(data);
    std::vector<double> v = vialtro::fuzz::Numbers(text, text + size, 64);
    if (v.empty())
        return 0;
    const int kind = std::isfinite(v[0]) ? static_cast<int>(std::fmod(std::fabs(v[0]), 8)) : 0;
    v.erase(v.begin());
    const size_t given = v.size();
    v.resize(std::max<size_t>(v.size(), 10), 0.0);
    const double quality = given >= 2 ? v[given - 2] : 0.1;
    const double last = given >= 1 ? v[given - 1] : 0;
    vcSetMeshCurveMode(std::isfinite(last) && std::fmod(std::fabs(last), 2) >= 1 ? 1 : 0);
    vcSetMeshCurveQuality(quality);
    const auto count = [](double X, int32_t Limit) {
        return std::isfinite(X) && std::fabs(X) <= Limit ? static_cast<int32_t>(X) : Limit;
    };
    try {
        switch (kind) {
        case 0: {
            const bool ccw = v[3] == 0;
            const auto line = vcCreateArcLineMesh(v[0], v[1], v[2], ccw);
            CheckMesh(*line);
            const auto segment = vcCreateArcSegmentMesh(v[0], v[1], v[2], ccw);
            CheckMesh(*segment);
            Check(segment->FaceCount <= vcMaxArcPathPoints);
            vcPathArc(1, 0, 0, v[0], v[1], v[2], ccw);
            CheckArcPath(1, 0, 0, v[0], v[1], v[2]);
            break;
        }
        case 1: {
            const int32_t mode = std::isfinite(v[0]) ? static_cast<int32_t>(std::fmod(std::fabs(v[0]), 4)) : 0;
            vcPathArc(mode, v[1], v[2], v[3], v[4], v[5], v[6] == 0);
            CheckArcPath(mode, v[1], v[2], v[3], v[4], v[5]);
            break;
        }
        case 2:
            CheckMesh(*vcCreateCircleLineMesh(v[0]));
            CheckMesh(*vcCreateDiscMesh(v[0]));
            break;
        case 3:
            CheckMesh(*vcCreateRoundRectLineMesh(v[0], v[1], v[2], v[3], v[4]));
            CheckMesh(*vcCreateRoundRectMesh(v[0], v[1], v[2], v[3], v[4]));
            break;
        case 4: {
            const auto outline = vcCreateCornerBandLineMesh(v[0], v[1], v[2], v[3]);
            CheckMesh(*outline);
            if (vcPathCount <= 2000)
                CheckMesh(*vcCreateCornerBandMesh(v[0], v[1], v[2], v[3]));
            break;
        }
        case 5:
            CheckMesh(*vcCreateGeosphereMesh(v[0], count(v[1], 1 << 20) % 7, v[2] != 0));
            break;
        case 6: {
            const int32_t rings = count(v[1], 1 << 16), segments = count(v[2], 1 << 16);
            if (int64_t(rings) * segments <= (1 << 16))
                CheckMesh(*vcCreateDomeMesh(v[0], rings, segments, v[3] != 0));
            break;
        }
        default:
            CheckMesh(*vcCreateCylinderMesh(v[0], v[1], v[2], count(v[3], 1 << 16), v[4] != 0, v[5] != 0, v[6] != 0));
            break;
        }
    } catch (const vialtro::EVialtroError&) {
        // The corner band's outline could not be triangulated.
    }
    vcSetMeshCurveMode(0);
    vcSetMeshCurveQuality(0.1);
    return 0;
}
