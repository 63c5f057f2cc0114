#pragma once
// TDiagramsSettings: what one diagrams window shows. Kept by the window
// only (never stored); every new window starts from the defaults, and its
// quick-settings panel switches them.
#include <cstdint>

namespace vialtro {

struct TDiagramsCurveSettings {
    bool SuperelevationL = true;     // the left superelevation diagram (roads)
    bool SuperelevationR = true;     // the right superelevation diagram (roads)
    bool SuperelevationRail = true;  // the cant diagram (railways)
    bool SuperelevationText = true;  // segment texts on those diagrams
    bool SuperelevationSlopes = true;  // level lines and labels at the distinct values
    bool Radius = true;              // the radius diagram
};

struct TDiagramsRulerSettings {
    bool Visible = true;
    bool Chainage = true;  // the horizontal ruler at the top
    bool Slope = true;     // the vertical ruler at the left
    int32_t Theme = 1;     // ruler style preset, 0 to 4
};

struct TDiagramsTableSettingsRows {
    bool Chainage = true;
    bool SuperelevationL = true;
    bool SuperelevationR = true;
    bool SuperelevationRail = true;
    bool Radius = true;
};

struct TDiagramsTableSettings {
    bool Visible = true;
    bool Lines = true;  // vertical lines from the station columns up through the diagrams
    TDiagramsTableSettingsRows Rows;
};

class TDiagramsSettings {
public:
    TDiagramsSettings() { SetDefaults(); }
    void SetDefaults() { *this = TDiagramsSettings(0); }

    TDiagramsCurveSettings Curves;
    bool RoadAxis = true;
    bool RoadAxisLines = true;
    bool Grid = false;
    TDiagramsRulerSettings Rulers;
    bool ScrollBars = true;
    TDiagramsTableSettings Table;

private:
    explicit TDiagramsSettings(int) {}
};

}  // namespace vialtro
