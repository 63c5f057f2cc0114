// The geometry routines that once hung, ran out of memory or answered
// garbage on extreme values, fed with numbers from a text: the first number
// chooses the routine, the others are its arguments (missing ones are 0).
//   0 x y x y ...                 an ordinate line: its perimeters and
//                                 free-haul chords (at most 2,000 points)
//   1 R A L p given type s        a transition: completion and the exact
//                                 abscissa at a length
//   2 D R A1 A2 leg1 leg2         a clothoid corner turning by D degrees
// Every call ends; an answer of true is finite and, for a corner, closes.
#include "fuzz_numbers.h"
#include "geometry/junction_corners.h"
#include "geometry/line.h"
#include "geometry/plane_geometry.h"
#include "geometry/transition_curve.h"

#include <cmath>
#include <cstdint>
#include <vector>


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    const char* text = reinterpret_cast<const char*>(data);
    std::vector<double> v = vialtro::fuzz::Numbers(text, text + size, 4001);
    if (v.empty())
        return 0;
    const int routine = std::isfinite(v[0]) ? static_cast<int>(std::fmod(std::fabs(v[0]), 3)) : 0;
    v.erase(v.begin());
    v.resize(std::max<size_t>(v.size(), 8), 0.0);
    switch (routine) {
    case 0: {
        TLine line;
        for (size_t i = 0; i + 1 < v.size(); i += 2)
            if (std::fabs(v[i]) < 1e9 && std::fabs(v[i + 1]) < 1e9)
                line.Add(v[i], v[i + 1]);
        try {
            line.FindAllPerimeters();
            line.FindFreeDistances(std::fabs(v[0]) + 1);
        } catch (const ELineError&) {
            // A line whose perimeters cannot be traced is reported.
        }
        break;
    }
    case 1: {
        double A = v[1], L = v[2], p = v[3];
        const int given = static_cast<int>(std::fmod(std::fabs(std::isfinite(v[4]) ? v[4] : 0), 3));
        const int type = static_cast<int>(std::fmod(std::fabs(std::isfinite(v[5]) ? v[5] : 0), 7));
        if (TransitionParams(v[0], A, L, p, given, type) && v[0] > 0 && std::isfinite(v[0]) &&
            (!std::isfinite(A) || !std::isfinite(L) || !std::isfinite(p)))
            __builtin_trap();
        if (v[0] > 1e-3 && v[0] < 1e7 && std::fabs(v[6]) < 1e7) {
            const double x = TransitionXAtLengthR(std::fabs(v[6]), v[0], type, true);
            if (!std::isnan(x) && (x < -1e-6 || x > std::fabs(v[6]) + 1e-6))
                __builtin_trap();
        }
        break;
    }
    default: {
        const double D = v[0], R = v[1];
        if (!(D > 1 && D < 170 && R > 1 && R < 1e5 && std::fabs(v[2]) < 1e5 && std::fabs(v[3]) < 1e5 &&
              std::fabs(v[4]) < 1e5 && std::fabs(v[5]) < 1e5))
            break;
        const double d = DegToRad(D), t1 = std::fabs(v[4]) + 1, t2 = std::fabs(v[5]) + 1;
        const TRealPoint A{-t1, 0}, V{0, 0}, B{t2 * std::cos(d), t2 * std::sin(d)};
        double r = R, a1 = std::fabs(v[2]), a2 = std::fabs(v[3]), start, end;
        TRealPoint C, J1, J2;
        if (CornerKlothArcs(A, V, B, r, a1, a2, true, C, J1, J2, start, end) &&
            std::fabs(PointDistance(C, J1) - r) > 1e-3 * std::max(1.0, r))
            __builtin_trap();
        break;
    }
    }
    return 0;
}
