#pragma once
// A small calculated volume for the plan's volume drawings.
#include "core/program_settings.h"
#include "terrain/terrain_volume.h"

#include <cstdint>
#include <vector>

namespace vialtro::volume_test {

// Fill: a ring of 16 prisms about a hole (volume 8), then a small
// triangle (volume 0.045); cut: nothing.
inline void RingVolume(TTerrainVolume& v)
{
    std::vector<TTerrainVolumeColumn>& cols = v.Columns;
    const auto col = [&](double x, double y) {
        for (size_t i = 0; i < cols.size(); ++i)
            if (cols[i].X == x && cols[i].Y == y)
                return static_cast<int32_t>(i);
        cols.push_back({x, y, x * 0.1, 1});
        return static_cast<int32_t>(cols.size()) - 1;
    };
    TTerrainVolumeClass& c = v.Fillings;
    const auto prism = [&](double x1, double y1, double x2, double y2, double x3, double y3) {
        TTerrainVolumeTriangle& t = c.AddTriangle(x1, y1, x2, y2, x3, y3, 0, 0, 0, 1, 1, 1);
        t.P1 = col(x1, y1), t.P2 = col(x2, y2), t.P3 = col(x3, y3);
    };
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1)
                continue;
            prism(i, j, i + 1, j, i + 1, j + 1);
            prism(i, j, i + 1, j + 1, i, j + 1);
        }
    prism(10, 10, 10.3, 10, 10.3, 10.3);
    c.PostProcess(cols);
    v.Signature.Valid = true;
}

// The program's minimum volume on at 1 m³ while it lives, as it was after.
struct TMinimumVolumeOn {
    bool SavedUsed = MinimumVolumeUsed;
    double SavedMinimum = MinimumVolume;
    TMinimumVolumeOn()
    {
        MinimumVolumeUsed = true;
        MinimumVolume = 1;
    }
    ~TMinimumVolumeOn()
    {
        MinimumVolumeUsed = SavedUsed;
        MinimumVolume = SavedMinimum;
    }
    TMinimumVolumeOn(const TMinimumVolumeOn&) = delete;
    TMinimumVolumeOn& operator=(const TMinimumVolumeOn&) = delete;
};

}  // namespace vialtro::volume_test
