#pragma once
// The legend of the terrain volume over a plan view or on a printed page:
// one row per class (cuttings, then fillings) with a swatch in the class's
// colour (solid when prisms are shown, else its hatch), its name, its
// volume and, verbose, its surface and area.
#include "graphics/drawable_panel.h"

#include <string>

namespace vialtro {

class TTerrainVolume;
class TTerrainVolumeClass;
struct TTerrainSetViewSettingsVolume;

class TTerrainVolumeLegend : public TDrawablePanel {
public:
    explicit TTerrainVolumeLegend(TGrx* ARenderer);
    explicit TTerrainVolumeLegend(IPanelPrintJob* ARenderer);

    void SetDefaults() override;
    void GetSize() override;
    // The volume of the display settings that own the legend.
    void UpdateState() override;
    void DrawClientArea() override;

    std::string GetNameText(const TTerrainVolumeClass& VolumeClass) const;
    std::string GetVolumeText(const TTerrainVolumeClass& VolumeClass) const;
    std::string GetVerboseText(const TTerrainVolumeClass& VolumeClass) const;
    void DrawRow(const TTerrainVolumeClass& VolumeClass, int32_t Index);

    double ColNameX = 0, ColVolumeX = 0, ColVerboseX = 0, ColNameWidth = 0, ColVolumeWidth = 0, ColVerboseWidth = 0;
    double RowHorBorder = 16, ClientBorder = 8, RowVerSize = 24, SwatchWidth = 24, SwatchHeight = 20,
           RowNameSize = 8, RowVolumeSize = 12, RowVerboseSize = 8;
    const TTerrainVolume* Volume = nullptr;
    // Set by the owner.
    const TTerrainSetViewSettingsVolume* VolumeSettings = nullptr;
};

}  // namespace vialtro
