/*
 * Holds one terrain's settings, with the defaults as member initialisers; SetDefaults assigns a
 * fresh value, so a field added with an initialiser is reset too.
 */
#pragma once
// TTerrainSettings: the per-terrain settings, copied whole.
#include <cstdint>
#include <string>

namespace vialtro {

struct TTerrainSettings {
    bool MaximumEdgeLengthCheck = true;
    double MaximumEdgeLength = 100.0;
    double ContourStep = 4.0;
    double MajorContourStep = 20.0;
    bool PointNaming = true;
    std::string PointNamePrefix = "D";
    int32_t PointNameSuffix = 1;
    bool AlternateCalcMethod = false;

    void SetDefaults() { *this = TTerrainSettings{}; }
};

}  // namespace vialtro
