#pragma once
// What the plan's volume renderer and the volume printer share: the shading
// of a prism's top and the rule and text of a chunk's label.
#include "engine/vector_types.h"
#include "plan/terrain_set_view_settings.h"
#include "engine/colors.h"
#include "terrain/terrain_volume.h"
#include "terrain/terrain_view_settings.h"

#include <cstddef>

#include <string>

namespace vialtro {

struct TTerrainSetShadingTriangleLighting;
struct TTerrainVolumeChunk;

// The unit normal of (V1 - V0) x (V2 - V0); a zero vector stays as it is.
polyra::vcTVector3 TerrainVolumeNormal(const polyra::vcTVector3 (&V)[3]);
// With prism lighting: Ambient + (1 - Ambient) (Normal . Direction) when that
// product is not negative, else Ambient; without it 1. Lighting.Enabled is
// not asked.
double TerrainVolumeIntensity(const polyra::vcTVector3& Normal, const TTerrainSetShadingTriangleLighting& Lighting,
                              bool PrismLighting);
// Whether a chunk gets a label: not when the minimum volume is used and the
// chunk's volume is below it.
bool TerrainVolumeChunkCounts(const TTerrainVolumeChunk& Chunk);
// The label of a chunk: "(name) volume κ.μ." and, verbose, " (surface τ.μ. /
// area τ.μ.)", two decimals, the units translated.
std::string TerrainVolumeChunkLabel(const std::string& Name, double Volume, double Surface, double Area,
                                    bool Verbose);
// Two decimals.
std::string TerrainVolumeFixed2(double Value);

// The order a volume is drawn in, the same on screen and on paper: the
// prisms (with the inner edges of each visible class when asked) or the
// hatched chunks of each visible class, then the outlines, then the labels,
// the cuttings before the fillings each time. D has Prisms(), PrismEdges(C),
// Polygons(C), Boundaries(C) and Labels(C) for a class C.
template <class D>
void DrawTerrainVolumeSteps(const TTerrainVolume& Volume, const TTerrainSetViewSettingsVolume& S, D& Draw)
{
    const TTerrainVolumeClass* classes[2] = {&Volume.Cuttings, &Volume.Fillings};
    const bool visible[2] = {S.Cuttings.Visible, S.Fillings.Visible};
    if (S.Prisms) {
        Draw.Prisms();
        if (S.PrismEdges)
            for (int k = 0; k < 2; ++k)
                if (visible[k]) Draw.PrismEdges(*classes[k]);
    } else
        for (int k = 0; k < 2; ++k)
            if (visible[k]) Draw.Polygons(*classes[k]);
    for (int k = 0; k < 2; ++k)
        if (visible[k]) Draw.Boundaries(*classes[k]);
    for (int k = 0; k < 2; ++k)
        if (visible[k]) Draw.Labels(*classes[k]);
}

// Every prism of every chunk, the cuttings first, with its class's settings
// and its chunk's position in the class: Visit(ClassSettings, Chunk, Prism).
template <class V>
void ForEachTerrainVolumePrism(const TTerrainVolume& Volume, const TTerrainSetViewSettingsVolume& S, V Visit)
{
    for (const TTerrainVolumeClass* c : {&Volume.Cuttings, &Volume.Fillings}) {
        const TTerrainVolumeClassSettings& cs = c == &Volume.Fillings ? S.Fillings : S.Cuttings;
        for (size_t k = 0; k < c->Chunks.size(); ++k)
            for (const TTerrainVolumeTriangle& prism : c->Chunks[k].Triangles)
                Visit(cs, k, prism);
    }
}

// A prepared prism of its class: its normal, its light and its colour (the
// class colour scaled, packed 0x00RRGGBB).
template <class T>
void ShadeTerrainVolumePrism(T& Prism, const TTerrainVolumeClassSettings& ClassSettings,
                             const TTerrainSetShadingTriangleLighting& Lighting)
{
    Prism.ClassSettings = &ClassSettings;
    Prism.CalculateNormal();
    Prism.CalculateIntensity(Lighting);
    Prism.Color = polyra::vcARGBScale(ClassSettings.Color, Prism.Intensity) & 0xFFFFFFu;
}

}  // namespace vialtro
