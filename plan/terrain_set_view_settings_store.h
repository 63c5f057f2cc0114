#pragma once
// The record tree of the terrain set view settings in a block of the
// project file: the plan view's "Terrain view settings (r2011.03.03)" and
// the print job's "Terrain print settings (r2011.03.03)" hold one each.
//
// Every record is a nested record of the record stream; fields follow one
// another without tags: Booleans and colour sources one byte, packed colours
// (00RRGGBB) and integers four, reals eight, little-endian.
//   Set:         Visible; Volume; Terrain part
//   Volume:      flags (Visible, Prisms, PrismEdges, PrismLighting, Verbose,
//                Centroids, Legend); legend placement; Class (cuttings);
//                Class (fillings)
//   Class:       Visible, Color; the hatch record; chunk count; one record
//                per chunk holding its Visible
//   Terrain part: {Visible}; Shading; {count; one Terrain view per terrain}
//   Shading:     {points source}; {lines source}; {triangles source;
//                {Enabled, Direction x y z, Ambient}}; {contours source};
//                Colour mapping
//   Colour mapping: {aspect scale, Continuous, placement}; {elevation
//                scale, Continuous, Boundaries, placement}; {slope scale,
//                Continuous, placement}; {Legend}
//   Terrain view: {Visible, Selectable, Color}; {Points, PointElevations,
//                PointNames}; {Lines, Breaklines, Boundaries}; {Triangles,
//                TriangleEdges, TriangleFaces}; {Contours, ContourElevations,
//                ContourSplines, ContourSplineFactor, HeightTextDistance};
//                {one {Visible, Selectable, Color} per layer};
//                {DecimalPlaces x 3}
//
// Reading fills settings built by their owner and carrying their defaults,
// pairing terrains, layers and chunks with the model's by position. A record
// shorter than listed keeps the defaults of its missing fields, and the last
// two records of a terrain view may be missing; content beyond what is known
// is skipped. A colour source outside 0..5 and a real that is not finite
// keep the default. A terrain count unlike the project's reads the first
// terrains' records into entries made for every terrain of the set (the
// others keep their defaults); a chunk count unlike the class's keeps the
// chunks' defaults and reading goes on.
#include "core/stream.h"

namespace vialtro {

class TTerrainSetViewSettings;
class TTerrainSetViewSettingsTerrain;
class TTerrainViewSettings;
class TTerrainVolumeClassSettings;
struct TTerrainLayerSettings;
struct TTerrainSetColorMapping;
struct TTerrainSetShading;
struct TTerrainSetViewSettingsVolume;

void SaveTerrainSetViewSettings(TStream& St, const TTerrainSetViewSettings& Settings);
// The terrain part's entries are made here (it must have none).
void LoadTerrainSetViewSettings(TStream& St, TTerrainSetViewSettings& Settings);
void SaveTerrainSetVolume(TStream& St, const TTerrainSetViewSettingsVolume& Volume);
void LoadTerrainSetVolume(TStream& St, TTerrainSetViewSettingsVolume& Volume);
void SaveTerrainSetVolumeClass(TStream& St, const TTerrainVolumeClassSettings& Class);
void LoadTerrainSetVolumeClass(TStream& St, TTerrainVolumeClassSettings& Class);
void SaveTerrainSetViewSettingsTerrain(TStream& St, const TTerrainSetViewSettingsTerrain& Terrain);
void LoadTerrainSetViewSettingsTerrain(TStream& St, TTerrainSetViewSettingsTerrain& Terrain);
void WriteTerrainShading(TStream& St, const TTerrainSetShading& Shading);
void ReadTerrainShading(TStream& St, TTerrainSetShading& Shading);
void SaveTerrainSetColorMapping(TStream& St, const TTerrainSetColorMapping& Mapping);
void LoadTerrainSetColorMapping(TStream& St, TTerrainSetColorMapping& Mapping);
void WriteTerrainViewSettings(TStream& St, const TTerrainViewSettings& Settings);
void ReadTerrainViewSettings(TStream& St, TTerrainViewSettings& Settings);
void SaveTerrainLayerSettings(TStream& St, const TTerrainLayerSettings& Layer);
void LoadTerrainLayerSettings(TStream& St, TTerrainLayerSettings& Layer);

}  // namespace vialtro
