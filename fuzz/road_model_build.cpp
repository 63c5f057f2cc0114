// Small section sets decoded from bytes and built into a road model: per
// section a station step, a point count, per point a work code, a coarse
// offset, a height and an axis flag; per strip side a few cut points with
// their sides of the edge; and ground lines at the ends. After the second
// build stage the model's invariants must hold; build failures must be the
// model's own errors.
#include "view3d/road/road_model.h"
#include "view3d/road/road_model_check.h"
#include "view3d/road/road_model_clip.h"
#include "view3d/road/tests/road_model_test_support.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace vialtro;

struct TBytes {
    const uint8_t* Data;
    size_t Size, At = 0;
    uint8_t Next() { return At < Size ? Data[At++] : 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    TBytes in{data, size};
    testing_road::TTestRoad source;
    const int sections = 1 + in.Next() % 6;
    double station = 0;
    for (int s = 0; s < sections; ++s) {
        station += (in.Next() % 40) * 0.5;
        TRoadModelCrossSection d;
        d.Name = "S" + std::to_string(s);
        d.KmAA = station;
        const int points = 1 + in.Next() % 12;
        TRoadModelCurve curve;
        curve.eCode = 2;
        const int axis = in.Next() % points;
        for (int p = 0; p < points; ++p) {
            T3DSecPoint q;
            q.code = in.Next() % 9;
            q.dx = (int(in.Next()) - 128) * 0.25;
            q.z = (int(in.Next()) - 128) * 0.1;
            q.Axis = p == axis || (in.Next() & 0x80);
            d.Points3D.push_back(q);
            curve.Points.emplace_back(q.dx, q.z);
        }
        d.Curves.push_back(curve);
        source.Sections.push_back(d);
        source.StationList.push_back({station, 0, station, 180, 0});
    }
    testing_road::TIdentitySpace space;
    TCSectionList model(&source, &space);
    try {
        model.Update1();
        TRoadModelClipOutline clip(model);
        const int32_t n = clip.SectionCount();
        for (int32_t i = 0; i < n; ++i) {
            const double station = clip.SectionStation(i);
            if (i + 1 < n)
                for (int side = 0; side < 2; ++side) {
                    const int cuts = in.Next() % 4;
                    for (int k = 0; k < cuts; ++k) {
                        const polyra::vcTVector3 p{{{(int(in.Next()) - 128) * 0.25, station + in.Next() % 20 * 0.5,
                                                     (int(in.Next()) - 128) * 0.1}}};
                        clip.AddSidePoint(i, side, int32_t(in.Next() % 3) - 1, p, clip.NewUniqueId());
                    }
                }
            const std::vector<polyra::vcTVector3> profile = clip.SectionProfile(i);
            if ((i == 0 || i + 1 == n) && !profile.empty()) {
                const int ground = in.Next() % 5;
                for (int k = 0; k < ground; ++k) {
                    const double u = k == 0 ? 0.0 : (k + 1 == ground ? 1.0 : in.Next() / 255.0);
                    const polyra::vcTVector3& f = profile.front();
                    const polyra::vcTVector3 p{{{f.X - u * 10, f.Y, f.Z - in.Next() % 8 * 0.25}}};
                    clip.AddCapPoint(i, p, u, clip.NewUniqueId());
                }
            }
        }
        model.Update2();
    } catch (const EVialtroError&) {
        return 0;
    }
    const std::string fault = CheckRoadModel(model);
    if (!fault.empty()) {
        std::fprintf(stderr, "road model invariant broken: %s\n", fault.c_str());
        std::abort();
    }
    model.GenerateNormalsE(true);
    model.GenerateNormalsR();
    model.GenerateTexCoordsR();
    model.LightE({{{0, 1, 0}}}, 0.3);
    return 0;
}
