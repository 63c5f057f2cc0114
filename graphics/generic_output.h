#pragma once
// The output driver base behind every printout and export: printers and
// bitmaps, PDF and DXF files, and the export of printouts into the user's
// drawing derive from TGenericOutput. Model items and print jobs draw with
// its Prn operations in world coordinates; the base keeps the pen, brush and
// text state, maps world coordinates to the page and the device, collects
// polylines, polygons and areas, turns circles, ellipses, arcs, Bezier
// curves and bulged edges into points, applies line types (dash runs and
// shapes along the line) and hatch patterns, draws grids and rulers, and
// translates colours for white paper. What is left for a device is the small
// set of Driver operations (and the texts), which each concrete driver
// implements; the base raises EAbstractCall for the ones it leaves open.
//
// Units: world coordinates in metres; paper sizes in centimetres; line
// widths in hundredths of a millimetre; line-type lengths in millimetres of
// paper; angles of the Prn operations in degrees (those of
// DriverEllipseArc in radians). Colours are packed $RRGGBB; the state holds
// them translated and in device order ($BBGGRR).
//
// Curve density follows the paper: a circular arc gets the fewest segments
// (2 to 401) whose chords stay within 0.01 mm of the arc on paper.
#include "core/error.h"
#include "document/grid_info.h"
#include "engine/state.h"
#include "engine/vector_types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace polyra {
class vcTLinePattern;
class vcTShape;
class vcTImage;
}  // namespace polyra

namespace vialtro {

class TPolygonPattern;
class TProject;

// An operation that the concrete driver does not implement.
class EAbstractCall : public EVialtroError {
public:
    using EVialtroError::EVialtroError;
};

enum TPrintSpace { psDevice, psPage, psWorld };
enum TPrintPointShape { psCircle, psSquare };

// Centimetres of paper.
struct TPageMargins {
    double Top = 0, Left = 0, Right = 0, Bottom = 0;
};


// A collected point; Bulge is tan(θ / 4) of the arc to the next point.
struct TPrnPoint {
    double X = 0, Y = 0, Z = 0, Bulge = 0;
};

struct TPageCorner {
    double X = 0, Y = 0, U = 0, V = 0;
};

class TGenericOutput {
public:
    // Stores the project, Driver 0, colour $FFFFFF, text bottom left in
    // "Arial" of height 0.1 at angle 0, world space, colour translation on,
    // gamma 1.
    explicit TGenericOutput(TProject* AProject);
    virtual ~TGenericOutput();
    TGenericOutput(const TGenericOutput&) = delete;
    TGenericOutput& operator=(const TGenericOutput&) = delete;

    // ---- the driver contract ----
    virtual void DriverStoreSettings();
    virtual void DriverRestoreSettings();
    virtual void DriverPen();
    virtual void DriverBrush();
    virtual void DriverPoint(double X, double Y);
    virtual void DriverLine(double X1, double Y1, double X2, double Y2);
    // One DriverLine per pair of consecutive points.
    virtual void DriverPolyline(const TPrnPoint* Points, int32_t Count);
    virtual void DriverPolygon(const TPrnPoint* Points, int32_t Count);
    // Angles in radians; the ellipse turned by Angle.
    virtual void DriverEllipseArc(double X, double Y, double RadiusX, double RadiusY, double Angle, double StartAngle,
                                  double EndAngle);

    // ---- state ----
    virtual void PrnSetColor(int32_t AColor);
    virtual void PrnSetLineWidth(double ALineWidth);
    virtual void PrnSetPen(int32_t AColor, double ALineWidth, int32_t ALineType, double ALineTypeScale,
                           bool ALineTypeInvert);
    virtual void PrnSetBrush(int32_t AColor, TPolygonPattern* APattern, double APatternX, double APatternY,
                             double APatternAngle, double APatternScale);
    void PrnSetBrush(int32_t AColor, TPolygonPattern* APattern);
    void PrnSetTextAlignment(polyra::vcTRectAlignment ATextAlignment) { curTextAlignment = ATextAlignment; }
    void PrnSetTextFont(const std::string& ATextFont) { curTextFont = ATextFont; }
    void PrnSetTextFontStyle(polyra::vcTFontStyles ATextFontStyle) { curTextFontStyle = ATextFontStyle; }
    void PrnSetTextHeight(double ATextHeight) { curTextHeight = ATextHeight; }
    void PrnSetTextOrientation(double ATextOrientation) { curTextOrientation = ATextOrientation; }
    void SetPrintSpace(TPrintSpace APrintSpace);
    void SetColorTranslation(bool AColorTranslation) { ColorTranslation = AColorTranslation; }
    void SetColorGamma(double AColorGamma) { ColorGamma = AColorGamma; }
    // The colour as it prints ($RRGGBB kept in that order).
    uint32_t TranslateColor(uint32_t Color) const;

    // ---- collection ----
    virtual void PrnPolylineBegin(bool Closed);
    // A point without bulge (a bulge left in the buffer by an earlier
    // polyline would bend this one).
    virtual void PrnPolyPoint(double X, double Y);
    virtual void PrnPolyPointEx(double X, double Y, double Bulge);
    virtual void PrnPolylineEnd(double Elevation);
    virtual void PrnPolyline3DBegin(bool Closed);
    virtual void PrnPolyPoint3D(double X, double Y, double Z);
    virtual void PrnPolyPoint3DEx(double X, double Y, double Z, double Bulge);
    virtual void PrnPolyline3DEnd();
    virtual void PrnPolygonBegin();
    virtual void PrnPolygonEnd();
    virtual void PrnAreaBegin();
    virtual void PrnAreaEnd();

    // ---- shapes ----
    virtual void PrnLine(double X1, double Y1, double X2, double Y2);
    virtual void PrnLine3D(double X1, double Y1, double Z1, double X2, double Y2, double Z2);
    virtual void PrnRectangle(double X1, double Y1, double X2, double Y2, bool Filled);
    virtual void PrnTriangle(double X1, double Y1, double X2, double Y2, double X3, double Y3, bool Filled);
    virtual void PrnQuad(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4,
                         bool Filled);
    virtual void PrnCircle(double X, double Y, double Radius, bool Filled);
    // CurveType 0 open, 1 closed by the chord, 2 as a sector.
    virtual void PrnCircleArc(double x, double y, double rad, double a1, double a2, bool Filled, int32_t CurveType);
    virtual void PrnEllipse(double X, double Y, double RadiusX, double RadiusY, double Angle, bool Filled);
    virtual void PrnEllipseArc(double x, double y, double rx, double ry, double a1, double a2, double Angle,
                               bool Filled, int32_t CurveType);
    virtual void PrnBezierArc4(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4);
    virtual void PrnBezierArc4Range(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4,
                                    double Y4, double U1, double U2);
    // Appends to the polyline the caller has begun, without P4.
    virtual void PrnBezierArc4Points(double X1, double Y1, double Z1, double X2, double Y2, double Z2, double X3,
                                     double Y3, double Z3, double X4, double Y4, double Z4);
    virtual void PrnGrid(const GridInfoRec& aGrid);
    virtual void PrnRulers(const GridInfoRec& aGrid);

    // ---- document and page ----
    virtual void BeginOut(const std::string& PlotName);
    virtual void EndOut();
    virtual void SetClippingPath();
    virtual void ClearClippingPath();
    virtual void NextPage();
    // Paper size in centimetres, rotation in degrees, scale denominators.
    virtual void SetWorld(double aXc, double aYc, double aWidth, double aHeight, double aStrofi, double aScaleX,
                          double aScaleY, const TPageMargins& PageMargins);
    virtual void SetLayer(const std::string& aLayer);

    // ---- points and texts ----
    virtual void PrnPoint(double X, double Y, double Z, double Size, TPrintPointShape Shape);
    virtual void PrnString(const std::string& Text, polyra::vcTRectAlignment TextAlign, const std::string& FontType,
                           polyra::vcTFontStyles FontStyle, int32_t Color, double Size, double Angle, double X,
                           double Y, double Displacement);
    virtual void PrnAttribute(const std::string& Text, polyra::vcTRectAlignment TextAlign,
                              const std::string& FontType, int32_t Color, double Size, double Angle, double X,
                              double Y, double Displacement);
    virtual void PrnStringSimpleText(const std::string& Text, polyra::vcTRectAlignment TextAlign,
                                     const std::string& FontType, int32_t Color, double Size, double Angle, double X,
                                     double Y, double Displacement);
    virtual polyra::vcTVector2 PrnStringSize(const std::string& Text, const std::string& FontType,
                                             polyra::vcTFontStyles FontStyle, double Size, double Angle);
    virtual void PrnStringF(const std::string& Text, polyra::vcTRectAlignment TextAlign, const std::string& FontType,
                            polyra::vcTFontStyles FontStyle, int32_t Color, double Size, double Angle, double tX,
                            double tY, double Displacement);
    // PrnString with the current text state at the point.
    void PrnText(double X, double Y, const std::string& Text);
    virtual void Prn3DTriangle(double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                               double y3, double z3);
    virtual void PrnGradientRect(double X1, double Y1, double X2, double Y2, int32_t C1, int32_t C2,
                                 bool Horizontal);
    virtual void PrnImage(const polyra::vcTImage* Image, polyra::vcTRectAlignment Alignment, double Size,
                          double Angle, double X, double Y, double Displacement);

    // Device coordinates of a point in the current print space.
    virtual int32_t Wx(double X, double Y) const;
    virtual int32_t Wy(double X, double Y) const;

    // The number of segments of a circular arc of that radius (world units)
    // and sweep (radians) on this page; 0 for values that are not finite.
    int32_t ArcSegments(double Radius, double Sweep) const;
    // The angles of an arc drawn counter-clockwise from A1 to A2 (degrees),
    // through 0 when A2 is the smaller, as the plan draws it: A1 moved into
    // [0, 360), A2 within a turn above it. False for values that are not
    // finite.
    static bool CounterClockwiseArc(double& A1, double& A2);

    // ---- fields ----
    double Xc = 0, Yc = 0;
    int32_t Ox = 0, Oy = 0;
    TProject* Project = nullptr;  // not owned
    double ScaleX = 100, ScaleY = 100;
    double Strofi = 0;
    double cosStrofi = 1, sinStrofi = 0, cosStrofi90 = 0, sinStrofi90 = 1;
    uint32_t curColor = 0;
    double curLineWidth = 0;
    int32_t curLineType = 1;
    double curLineTypeScale = 1;
    bool curLineTypeInvert = false;
    uint32_t curFillColor = 0;
    TPolygonPattern* curFillStyle = nullptr;  // not owned
    double curFillStyleX = 0, curFillStyleY = 0, curFillStyleAngle = 0, curFillStyleScale = 1;
    polyra::vcTRectAlignment curTextAlignment = polyra::vcalBottomLeft;
    std::string curTextFont;
    polyra::vcTFontStyles curTextFontStyle{};
    double curTextHeight = 0.1;
    double curTextOrientation = 0;
    std::vector<double> lpVertexLength;  // cumulative lengths of the polyline being dashed
    const polyra::vcTLinePattern* LinePattern = nullptr;  // of the line type in use; not owned
    bool PolylineClosed = false;
    std::vector<TPrnPoint> PolyPoints;
    int32_t PolyPointCount = 0;
    bool AreaActive = false;
    // The next closed fill is drawn without its outline (a driver that
    // writes a fill with its outline as one record writes the fill alone).
    bool FillWithoutOutline = false;
    std::vector<polyra::vcTVector2> AreaVertices;
    int32_t AreaVertexCount = 0;
    double xRuler = 0, yRuler = 0;
    bool PolyStart = false;
    TPrintSpace PrintSpace = psWorld;
    bool ColorTranslation = true;
    double ColorGamma = 1;
    double PageWidth = 0, PageHeight = 0;
    TPageCorner PageCorners[4];
    int32_t Driver = 0;
    double StoredDevScaleX = 1, StoredDevScaleY = 1, StoredScaleX = 100, StoredScaleY = 100, StoredStrofi = 0;
    double DevScaleX = 1, DevScaleY = 1;
    double PageToDeviceScale = 1;
    bool BlackAndWhite = false;
    bool DrawOk = false;

protected:
    // The page mapping of a printer's SetWorld for a device of that size in
    // device units; for the concrete drivers' SetWorld. The ruler bands are
    // given in world units.
    void SetWorldMapping(double aXc, double aYc, double aWidth, double aHeight, double aStrofi, double aScaleX,
                         double aScaleY, const TPageMargins& PageMargins, double DeviceWidth, double DeviceHeight,
                         double RulerX, double RulerY);
    [[noreturn]] void Abstract(const char* Operation) const;

    // The fill of a collected polygon or area with the brush.
    void FillPolygon();
    void ExpandBulges();
    void AppendArcPoints(double cx, double cy, double r, double a1, double a2, bool reverse,
                         std::vector<TPrnPoint>& out) const;
    void DrawWithLinePattern(const TPrnPoint* Points, int32_t Count);
    void DrawLineTypeShapes(const TPrnPoint* Points, int32_t Count);
    void DrawLineTypeShape(const polyra::vcTShape& Shape, double x, double y, double angle, double scale);
    void SubdivideBezier(const polyra::vcTVector2& P1, const polyra::vcTVector2& P2, const polyra::vcTVector2& P3,
                         const polyra::vcTVector2& P4, int32_t Depth);
    static polyra::vcTVector2 BezierPoint(const polyra::vcTVector2& P1, const polyra::vcTVector2& P2,
                                          const polyra::vcTVector2& P3, const polyra::vcTVector2& P4, double U);
    static bool NearlyCollinear(const polyra::vcTVector2& a, const polyra::vcTVector2& b,
                                const polyra::vcTVector2& c, double tol);

private:
    void AppendPoint(double X, double Y, double Z, double Bulge, bool setZ, bool setBulge);
    void CommitPolyline(bool closed);
    std::vector<TPrnPoint> FExpanded;  // scratch of ExpandBulges
    std::vector<TPrnPoint> FRun;       // scratch of the dash walk
};

// The label of a grid cross: the prefix and the value with two decimals,
// ".00" dropped ("X=1500", "X=1500.50").
std::string GridNodeLabel(const char* prefix, double v);
// The half arms of a grid cross: CrossLen centimetres of paper at the
// scales (unit 0), CrossLen world units (unit 1), else 1.
void GridCrossArms(const GridInfoRec& aGrid, double ScaleX, double ScaleY, double& ax, double& ay);

// The deepest a Bezier subdivision goes (2^16 pieces at most).
inline constexpr int32_t MaxBezierDepth = 16;
// Dashed lines and shapes along a line are drawn only while they take at
// most this many runs or shapes; denser patterns are drawn continuous.
inline constexpr int64_t MaxLinePatternSteps = int64_t(1) << 22;
// Grids of more lines per axis than this are not drawn.
inline constexpr int64_t MaxGridLines = 10000;

}  // namespace vialtro
