// The engine's figures on extreme values, fed with numbers from a text: the
// first number chooses the figure, the others are its arguments (missing
// ones are 0), drawn into a 640 x 480 surface with world units in pixels.
//   0 cx cy r a1 a2 ccw           arc         1 ... chord (filled)
//   2 cx cy r a1 a2 ccw           pie         3 cx cy r1 r2 a1 a2 ccw ring sector
//   4 cx cy rx ry rot a1 a2 ccw   elliptic arc
//   5 x1 y1 x2 y2 x3 y3           filled triangle
//   6 x y x y ...                 filled polygon (at most 5,000 vertices:
//                                 a star of more crosses itself so often
//                                 that the instrumented scan outlasts the
//                                 per-input time limit)
// Every figure ends, draws within the surface and never overflows.
#include "fuzz_numbers.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/viewport.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace polyra;
    if (size > (1u << 20))
        return 0;
    static std::unique_ptr<vcTSurface> surface;
    static vcTViewport* viewport = nullptr;
    if (!surface)
        vcCreateSurfaceViewport(surface, 640, 480, viewport);
    vcSetViewport(viewport);
    vcSetTransformation(false);
    surface->Fill(0, 1);
    vcSetColor(0xFF204060u);
    const char* text = reinterpret_cast<const char*>(data);
    std::vector<double> v = vialtro::fuzz::Numbers(text, text + size, 10001);
    if (v.empty())
        return 0;
    const int figure = std::isfinite(v[0]) ? static_cast<int>(std::fmod(std::fabs(v[0]), 7)) : 0;
    v.erase(v.begin());
    v.resize(std::max<size_t>(v.size(), 8), 0.0);
    const bool ccw = v[7] == 0;
    switch (figure) {
    case 0: vcArc(v[0], v[1], v[2], v[3], v[4], v[5] == 0); break;
    case 1: vcChordFilled(v[0], v[1], v[2], v[3], v[4], v[5] == 0); break;
    case 2: vcPieFilled(v[0], v[1], v[2], v[3], v[4], v[5] == 0); break;
    case 3: vcRingSectorFilled(v[0], v[1], v[2], v[3], v[4], v[5], v[6] == 0); break;
    case 4: vcEllipticArc(v[0], v[1], v[2], v[3], v[4], v[5], v[6], ccw); break;
    case 5: vcTriangleFilled(v[0], v[1], v[2], v[3], v[4], v[5]); break;
    default:
        vcBegin(vcpmPolygonFilled);
        for (size_t i = 0; i + 1 < v.size(); i += 2)
            vcVertex2(v[i], v[i + 1]);
        vcEnd();
        break;
    }
    vcSetViewport(nullptr);
    return 0;
}
