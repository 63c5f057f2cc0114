/*
 * Turns the platform's parameters into corner coordinates and those into terrain points. Parameter
 * lines are parsed into an array whose order matches the pointers from PlatformParameters, so
 * values can be copied across by index. Calculate must run after the values change and before
 * CreatePlatformTerrain, which reads only the stored corners.
 */
#include "terrain/platform_ground.h"

#include "core/error.h"
#include "core/text_file_lines.h"
#include "core/translate.h"
#include "terrain/terrain.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_set.h"

#include <string_view>

namespace vialtro {

void TPlatformGround::Calculate()
{
    // A frame at the rotation point, X to the right, Y upwards, heights
    // relative to the rotation point.
    const double a = wl - xo;  // the axis
    // Climbs from the rotation point to the top of the axis: a across the left half, yo along the
    // axis. With wl 15, xo 5, yo 5, kl 2 and k 1, a is 10 and zt is 0.2 + 0.05 = 0.25.
    const double zt = a * kl / 100 + yo * k / 100;
    const double zu = zt - h * k / 100;
    p[0] = {{{xx, yy, zz}}};
    p[1] = {{{a - wl, yo, zt - wl * kl / 100}}};
    p[2] = {{{a, yo, zt}}};
    p[3] = {{{a + wr, yo, zt - wr * kr / 100}}};
    p[4] = {{{a + wr, yo - h, zu - wr * kr / 100}}};
    p[5] = {{{a, yo - h, zu}}};
    p[6] = {{{a - wl, yo - h, zu - wl * kl / 100}}};
    // Starts at 1 because p[0] is already in world coordinates.
    for (size_t i = 1; i < p.size(); ++i) {
        p[i].X += xx;
        p[i].Y += yy;
        p[i].Z += zz;
    }
}

std::array<double*, 12> PlatformParameters(TPlatformGround& P)
{
    // The pointers refer into P and are valid only while it lives.
    return {&P.xx, &P.yy, &P.zz, &P.xo, &P.yo, &P.ang, &P.wl, &P.h, &P.wr, &P.kr, &P.k, &P.kl};
}

void ReadPlatformParameterLines(const std::vector<std::string>& Lines, const std::string& FileName,
                                std::array<double, 12>& Values)
{
    std::array<double, 12> read{};
    for (size_t i = 0; i < read.size(); ++i) {
        std::optional<double> v;
        if (i < Lines.size()) {
            std::string_view s = Lines[i];
            while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
                s.remove_prefix(1);
            while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
                s.remove_suffix(1);
            v = ReadFiniteNumber(s);
        }
        if (!v)
            throw EVialtroError(TranslateTextFmt("Το αρχείο \"%s\" δεν έχει έγκυρα δεδομένα στη γραμμή %d",
                                                 {std::string_view(FileName), static_cast<long long>(i + 1)}));
        read[i] = *v;
    }
    // Assigned only once all lines have parsed, so a throw cannot leave a partial mix.
    Values = read;
}

TTerrain& CreatePlatformTerrain(TTerrainSet& Set, const TPlatformGround& P)
{
    TTerrain& t = *Set.NewTerrain();
    for (size_t i = 0; i < P.p.size(); ++i) {
        const int32_t index = t.NewPoint().Index;
        TTerrainPoint& pt = t.PointList[static_cast<size_t>(index)];
        pt.SetX(t, P.p[i].X);
        t.PointList[static_cast<size_t>(index)].SetY(t, P.p[i].Y);
        t.PointList[static_cast<size_t>(index)].SetZ(t, P.p[i].Z);
        t.PointList[static_cast<size_t>(index)].SetEnabled(i != 0);
    }
    return t;
}

}  // namespace vialtro
