#pragma once
// The project record of the terrain DXF export settings: the set's flags,
// then every terrain entry with its layer entries, element kinds and contour
// spline values, each group in its own (nested) record of the record
// stream. Texts are ANSI with an int32 byte count. The entries are bound to
// the project's terrains by position.
#include <cstdint>
#include <vector>

namespace vialtro {

class TStream;
class TTerrain;
class TTerrainLayerDxfExportSettings;
class TTerrainDxfExportSettings;
class TTerrainSetDxfExportSettings;
struct TTerrainDxfExportSettingsGeneric;
struct TTerrainDxfExportSettingsLine;
struct TTerrainDxfExportSettingsText;

void SaveTerrainDxfExportSettingsGeneric(TStream& Stream, const TTerrainDxfExportSettingsGeneric& S);
void LoadTerrainDxfExportSettingsGeneric(TStream& Stream, TTerrainDxfExportSettingsGeneric& S);
void SaveTerrainDxfExportSettingsLine(TStream& Stream, const TTerrainDxfExportSettingsLine& S);
void LoadTerrainDxfExportSettingsLine(TStream& Stream, TTerrainDxfExportSettingsLine& S);
void SaveTerrainDxfExportSettingsText(TStream& Stream, const TTerrainDxfExportSettingsText& S);
void LoadTerrainDxfExportSettingsText(TStream& Stream, TTerrainDxfExportSettingsText& S);
void SaveTerrainLayerDxfExportSettings(TStream& Stream, const TTerrainLayerDxfExportSettings& S);
void LoadTerrainLayerDxfExportSettings(TStream& Stream, TTerrainLayerDxfExportSettings& S);

void SaveTerrainDxfExportSettings(TStream& Stream, const TTerrainDxfExportSettings& S);
// A stored layer count unlike the entry's is not fatal: the layers are
// paired by position, the entries without a stored record keep their
// defaults, and the mismatch goes to the log.
void LoadTerrainDxfExportSettings(TStream& Stream, TTerrainDxfExportSettings& S);

void SaveTerrainSetDxfExportSettings(TStream& Stream, const TTerrainSetDxfExportSettings& S);
// Reads the flags and, when the stored terrain count equals the number of
// Terrains (the project's, in order), inserts an entry for each and reads
// it; another count leaves the set without terrain entries.
void LoadTerrainSetDxfExportSettings(TStream& Stream, TTerrainSetDxfExportSettings& S,
                                     const std::vector<TTerrain*>& Terrains);

}  // namespace vialtro
