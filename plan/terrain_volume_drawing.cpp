/*
 * Gives the drawers of a terrain volume their shading values and label texts. A prism's normal
 * feeds the intensity that later scales its class colour, while a chunk passes the minimum volume
 * test before its label is composed. Nothing is stored here, but the test reads the program
 * settings and the units go through translation.
 */
#include "plan/terrain_volume_drawing.h"

#include "core/program_settings.h"
#include "core/translate.h"
#include "terrain/terrain_view_settings.h"
#include "terrain/terrain_volume.h"

#include <cmath>
#include <cstdio>

namespace vialtro {

polyra::vcTVector3 TerrainVolumeNormal(const polyra::vcTVector3 (&V)[3])
{
    const polyra::vcTVector3 a{{{V[1].X - V[0].X, V[1].Y - V[0].Y, V[1].Z - V[0].Z}}};
    const polyra::vcTVector3 b{{{V[2].X - V[0].X, V[2].Y - V[0].Y, V[2].Z - V[0].Z}}};
    polyra::vcTVector3 n{{{a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X}}};
    const double l = std::sqrt(n.X * n.X + n.Y * n.Y + n.Z * n.Z);
    // Three corners on one line give a zero cross product, and dividing by its length would yield
    // NaN.
    if (l > 0)
        n = polyra::vcTVector3{{{n.X / l, n.Y / l, n.Z / l}}};
    return n;
}

double TerrainVolumeIntensity(const polyra::vcTVector3& Normal, const TTerrainSetShadingTriangleLighting& Lighting,
                              bool PrismLighting)
{
    if (!PrismLighting)
        return 1;
    const polyra::vcTVector3& d = Lighting.Direction;
    const double a = Normal.X * d.X + Normal.Y * d.Y + Normal.Z * d.Z;
    // With Ambient 0.4, a = 0.5 gives 0.4 + 0.6 * 0.5 = 0.7.
    return a >= 0 ? Lighting.Ambient + (1 - Lighting.Ambient) * a : Lighting.Ambient;
}

bool TerrainVolumeChunkCounts(const TTerrainVolumeChunk& Chunk)
{
    // A volume equal to the minimum still counts.
    return !(MinimumVolumeUsed && MinimumVolume > Chunk.Volume);
}

std::string TerrainVolumeFixed2(double Value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", Value);
    return buf;
}

std::string TerrainVolumeChunkLabel(const std::string& Name, double Volume, double Surface, double Area,
                                    bool Verbose)
{
    std::string s = "(" + Name + ") " + TerrainVolumeFixed2(Volume) + " " + TranslateText("κ.μ.");
    if (Verbose)
        s += " (" + TerrainVolumeFixed2(Surface) + " " + TranslateText("τ.μ.") + " / " + TerrainVolumeFixed2(Area) +
             " " + TranslateText("τ.μ.") + ")";
    return s;
}

}  // namespace vialtro
