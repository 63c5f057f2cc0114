#pragma once
// Texts and presets that many windows and models share, set once at start-up
// in the start-up language; some of them are then replaced by settings.
#include <array>
#include <string>

namespace vialtro {

// The letter vertex (PI) names begin with ("Κ" in Greek).
extern std::string PINamePrefix;
extern std::string MustSelectRoadText;
// The name of the first layer of a new drawing.
extern std::string DefaultLayerName;
// The by-layer entry of colour, line type and line width choices.
extern std::string ByLayerText;

// The names of the kinds of cubic parabola, by kind (0 to 7).
extern std::array<std::string, 8> CubicParabolaNames;
// The text of a vertex type code; empty for a code without one.
std::string KorTypeName(int korType);
// The labels of the characteristic points of an alignment, by kind (0 to
// 11): element 0 in the current language, element 1 in English.
extern std::array<std::array<std::string, 2>, 12> StationLabels;
// The names of the five excavation material classes (VialtroLoc.ini
// replaces them).
extern std::array<std::string, 5> PosostaNames;

// The three size presets (5:4, 4:3, 16:9) of a 3D image or video window.
struct TResolutionPresets {
    std::array<int, 3> Widths;
    std::array<int, 3> Heights;
};
extern TResolutionPresets SnapshotResolutions, RecorderResolutions, ProducerResolutions;

// The columns of the video states list; the settings store the first 16.
struct TVideoStateColumn {
    bool Visible;
    int Width;  // pixels
};
constexpr int VideoStateColumnCount = 20;
constexpr int StoredVideoStateColumnCount = 16;
extern std::array<TVideoStateColumn, VideoStateColumnCount> VideoStateColumns;

// Sets the texts and presets above except PINamePrefix.
void SetGlobalTexts();
// Sets PINamePrefix (a step of its own in the start-up order).
void SetPINamePrefix();

}  // namespace vialtro
