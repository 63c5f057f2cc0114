#pragma once
// TPrefs: the settings that travel with one project rather than with the
// program: plan print scales, the plot grid of plan prints, DXF layer names,
// print precisions and a few design switches. Stored as the last block of a
// project file, "Επιλογές".
//
// Block "Επιλογές" (record stream, one record), in this order: PrintScaleX
// (double), the print pages' PageType (int32), 2 int32 fillers, 4 double
// fillers, NoOldRoadShift (double), a double filler, DXF_Text_Ax_Direction
// (int32), 3 byte fillers, GridType (int32), GridStep (double), CrossUnit
// (int32), CrossLen (double), CrossColor (uint32), CrossLabel (byte),
// CrossLabelX, CrossLabelY (ANSI text), CrossLabelColor (uint32), CrossFont
// (text), CrossFontSize (double), Rulers (byte), RulerFont (text),
// RulerFontSize (double), RulerColor (uint32), RulerBorder, RulerTickLen
// (double), 6 int32 fillers, the DXF layers of triangles, points, parcels,
// index points, road, carriageway, slopes and road limits (text), Bookmarks
// (4 x 32 bytes), UseTriangles (byte), PrnRoadLengthAcc, PrnGroundAcc
// (int32), PrnOverlayLayer (text), PrnRoadAngleAcc (int32), PrnDegAngleUnits
// (byte), 3 byte fillers, KlothEditType, KanistrEditType, DefaultParabolaType
// (int32), PrnRoad3DAxis, ParabProjection, ParabLengthAccurate (byte),
// PrnRoadDxfStep (double), OMOEAbsS (byte). Fillers are -1 (int32), -1.0
// (double) and 0 (byte).
//
// A record of an older version ends early: the fields it lacks keep their
// defaults. The grid's colours, labels, fonts and ruler sizes come from the
// program settings, whatever the file holds; a value outside its range
// keeps the default and marks the container Corrupt.
#include "document/cloneable.h"
#include "document/grid_info.h"

#include <array>
#include <cstdint>
#include <string>

namespace vialtro {

class TKesFile;
class TStream;


class TPrefs : public TCloneable {
public:
    explicit TPrefs(TCloneable* aOwner);

    void Load(TKesFile& archive);
    void Save(TKesFile& archive);
    // The fields of the record, as Save writes them, into any stream.
    void SaveFields(TStream& stream) const;

    double PrintScaleX() const { return _PrintScaleX; }
    double PrintScaleY() const { return _PrintScaleY; }
    // A changed scale makes the project's texts and print pages recompute
    // their limits.
    void SetPrintScaleX(double value);
    void SetPrintScaleY(double value);

    // The page type stored with the preferences; the print pages keep it
    // when they exist, else it is carried here from load to save.
    int32_t PageType() const;
    void SetPageType(int32_t value);

    double NoOldRoadShift = 15.0;
    int32_t DXF_Text_Ax_Direction = 0;
    GridInfoRec PlGrid;
    std::string DxfLayerTriangles, DxfLayerPoints, DxfLayerRoad, DxfLayerRoadKatastroma, DxfLayerRoadPrani,
        DxfLayerRoadOria;
    std::string DxfLayerKthmata = "KTHMATA";
    std::string DxfLayerIndexPoints = "INDEXPOINTS";
    int32_t KlothEditType = 0;
    int32_t KanistrEditType = 0;
    int32_t DefaultParabolaType = 0;
    bool ParabProjection = true;
    bool ParabLengthAccurate = true;
    bool UseTriangles = true;
    bool OMOEAbsS = false;
    int32_t PrnRoadLengthAcc = 2;
    int32_t PrnRoadAngleAcc = 3;
    int32_t PrnGroundAcc = 2;
    bool PrnRoad3DAxis = false;
    bool PrnDegAngleUnits = true;
    std::string PrnOverlayLayer = "PINAKIDA";
    double PrnRoadDxfStep = 0.2;
    std::array<std::array<uint8_t, 32>, 4> Bookmarks{};

    static constexpr const char* BlockName = "Επιλογές";

private:
    void ScaleChanged();

    double _PrintScaleX = 1000;
    double _PrintScaleY = 1000;
    int32_t FPageType = 0;
};

}  // namespace vialtro
