#pragma once
// The DXF output driver (driver kind 3): the generic output stream as the
// entities of one DXF document, saved with the hatch pattern files it used
// when the output ends. Geometry stays geometry: polylines keep their bulges,
// circles, arcs and ellipses stay so, fills become HATCH entities bound to
// their outline, texts MTEXT, TEXT or ATTRIB entities, 3D triangles 3DFACEs.
// Coordinates are world units; y of polylines, lines and texts is multiplied
// by the ratio of the two scales (a profile with an exaggerated vertical
// scale keeps its look).
//
// With a page to clip to (the pages of a plan, one after another) only what
// lies on that page goes in: lines and polylines are cut at its frame, a
// filled outline is cut to it, a 3D face is cut to it (the piece a fan of
// faces on the face's plane), and points, texts, circles, arcs and ellipses
// go in when their place (centre, insertion point, middle) lies on the page.
//
// Exporters add layers, blocks and inserts to the driver's document (DXF);
// to draw into a block they point CurEntitities at its list and back at
// DXF->Entities afterwards.
#include "graphics/dxf/dxf.h"
#include "graphics/generic_output.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TDxfOutput : public TGenericOutput {
public:
    // The document is made from the release's template; a missing or broken
    // template leaves DXF->Ready false, and BeginOut then raises EDxfError
    // naming it.
    TDxfOutput(TProject* AProject, std::string aDefaultLayer, std::filesystem::path aFileName,
               TAcadVersion aAcadVersion);
    TDxfOutput(TProject* AProject, std::string aDefaultLayer, std::filesystem::path aFileName,
               TAcadVersion aAcadVersion, const std::filesystem::path& TemplateFile);
    ~TDxfOutput() override;

    // The DXF line type of a line-type number and the factor its scale is
    // divided by.
    std::string LineTypeToString(int32_t ALineType, double& scaleSuggestion) const;
    // The standard DXF line weight nearest to round(ALineWeight).
    static int32_t LineWeightToInteger(double ALineWeight);
    // A page's frame in world units: the rectangle X1..X2, Y1..Y2 of the
    // page's own axes, which are the world's turned by Angle degrees about
    // (Xc, Yc).
    struct TPageFrame {
        double Xc = 0, Yc = 0, Angle = 0;
        double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    };
    // What follows is clipped to that page (DoPaging), until NoPageClip.
    void ClipToPage(const TPageFrame& Page);
    void NoPageClip();
    // The line cut to the page; false when nothing of it is on the page.
    bool ClipLine(double& X1, double& Y1, double& X2, double& Y2) const;
    // Whether the point lies on the page (always without a page).
    bool OnPage(double X, double Y) const;

    void DriverStoreSettings() override {}
    void DriverRestoreSettings() override {}
    void DriverPen() override;
    void DriverBrush() override;
    void DriverPoint(double, double) override {}
    void DriverLine(double X1, double Y1, double X2, double Y2) override;
    void DriverPolygon(const TPrnPoint*, int32_t) override {}
    // The circles and ellipses of exploded line types: an ARC (a CIRCLE
    // for a whole turn) for equal radii, else an ELLIPSE. Radians.
    void DriverEllipseArc(double X, double Y, double RadiusX, double RadiusY, double Angle, double StartAngle,
                          double EndAngle) override;

    void PrnPolylineBegin(bool Closed) override;
    void PrnPolyPoint(double X, double Y) override;
    void PrnPolyPointEx(double X, double Y, double Bulge) override;
    void PrnPolylineEnd(double Elevation) override;
    void PrnPolyline3DBegin(bool Closed) override;
    void PrnPolyPoint3D(double X, double Y, double Z) override;
    void PrnPolyPoint3DEx(double X, double Y, double Z, double Bulge) override;
    void PrnPolyline3DEnd() override;
    void PrnPolygonBegin() override;
    void PrnPolygonEnd() override;

    void PrnLine(double X1, double Y1, double X2, double Y2) override;
    void PrnLine3D(double X1, double Y1, double Z1, double X2, double Y2, double Z2) override;
    void PrnCircle(double X, double Y, double Radius, bool Filled) override;
    void PrnCircleArc(double x, double y, double rad, double a1, double a2, bool Filled, int32_t CurveType) override;
    void PrnEllipse(double X, double Y, double RadiusX, double RadiusY, double Angle, bool Filled) override;
    void PrnEllipseArc(double x, double y, double rx, double ry, double a1, double a2, double Angle, bool Filled,
                       int32_t CurveType) override;
    // The chord (CurveType 1) or the two radii (2) closing an arc written
    // as one entity.
    void CloseArc(double X, double Y, double StartX, double StartY, double EndX, double EndY, int32_t CurveType);
    void PrnGrid(const GridInfoRec& aGrid) override;
    void PrnRulers(const GridInfoRec&) override {}

    void BeginOut(const std::string& PlotName) override;
    void EndOut() override;
    void SetWorld(double aOfsX, double aOfsY, double aWidth, double aHeight, double aStrofi, double aScaleX,
                  double aScaleY, const TPageMargins& PageMargins) override;
    void SetLayer(const std::string& aLayer) override;

    void PrnPoint(double X, double Y, double Z, double Size, TPrintPointShape Shape) override;
    void PrnString(const std::string& Text, polyra::vcTRectAlignment TextAlign, const std::string& FontType,
                   polyra::vcTFontStyles FontStyle, int32_t Color, double Size, double Angle, double X, double Y,
                   double Displacement) override;
    void PrnAttribute(const std::string& Text, polyra::vcTRectAlignment TextAlign, const std::string& FontType,
                      int32_t Color, double Size, double Angle, double X, double Y, double Displacement) override;
    void PrnStringSimpleText(const std::string& Text, polyra::vcTRectAlignment TextAlign, const std::string& FontType,
                             int32_t Color, double Size, double Angle, double X, double Y,
                             double Displacement) override;
    polyra::vcTVector2 PrnStringSize(const std::string& Text, const std::string& FontType,
                                     polyra::vcTFontStyles FontStyle, double Size, double Angle) override;
    void PrnStringF(const std::string& Text, polyra::vcTRectAlignment TextAlign, const std::string& FontType,
                    polyra::vcTFontStyles FontStyle, int32_t Color, double Size, double Angle, double tX, double tY,
                    double Displacement) override;
    void Prn3DTriangle(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3,
                       double z3) override;

    std::unique_ptr<TDXF> DXF;
    TDXF_Entity_PolyLine* DXFPolyline = nullptr;
    TDXF_Entity_PolyLine3D* DXFPolyline3D = nullptr;
    double PrintScaleX = 1, PrintScaleY = 1, ratio = 1;
    std::vector<TPolygonPattern*> HatchList;  // not owned, in order of first use
    std::filesystem::path FileName;
    TDXF_Entities* CurEntitities = nullptr;
    TPageFrame PageFrame;
    bool DoPaging = false;
    bool CompositeEmuOn = false;
    std::string DefaultLayer;
    // Where EndOut writes the pattern files ("AutoCAD/Hatches/" below it);
    // the user's export folder unless set.
    std::filesystem::path PatternExportFolder;

private:
    struct TPageVertex {
        double X = 0, Y = 0, Z = 0, Bulge = 0;
    };
    // The vertices of the polyline being drawn while a page clips it.
    std::vector<TPageVertex> FPageLine;
    bool FPageLineOpen = false, FPageLine3D = false, FPageLineClosed = false;
    void ToPageFrame(double X, double Y, double& U, double& V) const;
    void FromPageFrame(double U, double V, double& X, double& Y) const;
    // The collected polyline cut to the page and written.
    void WritePageLine(double Elevation);
    void HatchOf(TDXF_Boundary_Entity& Boundary);
    bool Fills() const;
    // The anchor moved by the displacement, the text's height and colour.
    void PlaceText(TDXF_Entity_Item& e, polyra::vcTRectAlignment TextAlign, int32_t Color);
    void TextAnchor(polyra::vcTRectAlignment TextAlign, double Displacement, double& X, double& Y) const;
    double TextHeight(double Size) const { return Size / 100 * PrintScaleY * ratio; }
};

}  // namespace vialtro
