#pragma once
// The icons of the insertion tools of the plan window (and, at a smaller
// size, of the selectable kinds): drawing items, terrain items, roads and
// their elements, parcels and print pages. Colour or grey by Monochrome.
#include "ui/icons/icons32.h"


namespace vialtro {

class TIconsHorizontal32 : public TIconsUniform32 {
public:
    using TIconsUniform32::TIconsUniform32;
    using TSurfacePtr = std::unique_ptr<polyra::vcTSurface>;

    TSurfacePtr CreateIconNewDrawingLine();
    TSurfacePtr CreateIconNewDrawingCircularArc();
    TSurfacePtr CreateIconNewDrawingCircle();
    TSurfacePtr CreateIconNewDrawingEllipticalArc();
    TSurfacePtr CreateIconNewDrawingEllipse();
    TSurfacePtr CreateIconNewDrawingText();
    TSurfacePtr CreateIconNewDrawingImage();
    TSurfacePtr CreateIconNewTerrainPoint();
    TSurfacePtr CreateIconNewTerrainTriangle();
    TSurfacePtr CreateIconNewTerrainBreakline();
    TSurfacePtr CreateIconNewTerrainPerimeter();
    TSurfacePtr CreateIconNewTerrainOasis();
    TSurfacePtr CreateIconNewRoad();
    TSurfacePtr CreateIconNewRoadCSection();
    TSurfacePtr CreateIconNewRoadWidening();
    TSurfacePtr CreateIconNewRoadIntersection();
    TSurfacePtr CreateIconNewRoadConnected();
    TSurfacePtr CreateIconNewRoadDivergence1();
    TSurfacePtr CreateIconNewRoadDivergence2();
    TSurfacePtr CreateIconNewRoadStructure();
    TSurfacePtr CreateIconNewRoadSweptPath();
    TSurfacePtr CreateIconNewCadastreProperty();
    TSurfacePtr CreateIconNewCadastreZone();
    TSurfacePtr CreateIconNewPrintPage();
    TSurfacePtr CreateIconNewPrintPageSnapped();

    // The drawing names in the order of the insertion tool bar ("DrawingLine" ...).
    static const std::vector<std::string>& DrawingNames();
    // The routine of a drawing name.
    TSurfacePtr CreateIconByName(const std::string& DrawingName);

private:
    void DrawRoadBand(double CX, bool CentreLine);
    void DrawArcSector(double RX, double RY);
    double BandWidth() const;
};

}  // namespace vialtro
