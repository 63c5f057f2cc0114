#pragma once
// The axis cross gadget ("Σύστημα αξόνων"): two blue arms along the plane's
// x and y with their letters; and the legend gadget ("Υπόμνημα"): a rounded
// panel with a title and twelve zone rows, whose contents nothing sets yet.
#include "view3d/gadgets/gui3_ruler.h"

#include <array>
#include <string>

namespace vialtro {

class TGui3AxisSystemS : public TGui3Object {
public:
    TGui3AxisSystemS(TGui3ObjectManager& AOwner, TGui3View& AGrx);
    TGui3View& Grx;
    void CreateGeometry();
};

struct TGui3LegendState {
    std::string Title;
    double ZoneZMin = 0, ZoneZStep = 0;
    int32_t ZoneColorSchemeIndex = 0;
};

class TGui3Legend : public TGui3Object {
public:
    TGui3Legend(TGui3ObjectManager& AOwner, TGui3View& AGrx);
    TGui3View& Grx;
    std::array<int32_t, 12> IndexMeshZoneF{}, IndexMeshZoneL{};
    int32_t IndexMeshText = -1;
    double PanelWidth = 608, PanelHeight = 320;
    TGui3LegendState State;

    void CreateGeometry();
    // The title and the twelve rows "a - b" from the state.
    void UpdateText();
    void UpdateZones() {}
};

}  // namespace vialtro
