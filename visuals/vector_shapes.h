#pragma once
// Filled and outlined 2D vector shapes (the program's logo), read from a
// line-oriented text and drawn with the engine's immediate mode. A shape
// list holds shapes; a shape holds closed paths with a pen and a brush
// colour; every path carries a normalised arc-length parameter U, so that
// any fraction of an outline can be drawn. ShapeBlender supplies the pen and
// brush of every drawing. Main thread only.
//
// Text: one command a line by its first character: '*' a new shape with
// the current pen and brush palette indices, '+' a new path in the current
// shape, ';' a comment, 'B' / 'P' and an integer the brush / pen palette
// index (0..5) of later shapes, anything else a point "x,y" ('.' decimals)
// of the current path. Empty lines are skipped; a point before any '+' (or
// a '+' before any '*') starts the path (and shape) it needs. A number that
// does not read, or an index outside the palette, raises EVialtroError and
// keeps what was read before. Linear in the text.
#include "engine/colors.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace polyra {
class vcTPolygonPattern;
}

namespace vialtro {

enum TPenStyle : int32_t { psClear, psSolid, psPattern };
enum TBrushStyle : int32_t { bsClear, bsSolid, bsPattern };
enum TBlenderMode : int32_t { bmSingle, bmWeighted, bmWeightedColor };

// The pen draws psPattern with the fixed dash pattern $FF00FF00.
struct TShapePen {
    polyra::vcTColor3 Color{0, 0, 0};
    double Alpha = 1;
    TPenStyle Style = psSolid;
    uint32_t Pattern = 0xFF00FF00u;
    double PatternScale = 1;
    void SetColor(const polyra::vcTColor3& AColor, double AAlpha) { Color = AColor, Alpha = AAlpha; }
    void SetStyle(TPenStyle AStyle) { Style = AStyle; }
    void SetStyle(uint32_t APattern, double APatternScale) { Style = psPattern, Pattern = APattern, PatternScale = APatternScale; }
};

struct TShapeBrush {
    polyra::vcTColor3 Color{0, 0, 0};
    double Alpha = 1;
    TBrushStyle Style = bsSolid;
    polyra::vcTPolygonPattern* Pattern = nullptr;  // not owned
    double PatternAngle = 0, PatternScale = 1;
    void SetColor(const polyra::vcTColor3& AColor, double AAlpha) { Color = AColor, Alpha = AAlpha; }
    void SetStyle(TBrushStyle AStyle) { Style = AStyle; }
    void SetStyle(polyra::vcTPolygonPattern* APattern, double APatternAngle, double APatternScale)
    {
        Style = bsPattern, Pattern = APattern, PatternAngle = APatternAngle, PatternScale = APatternScale;
    }
};

struct TBlender {
    TBlenderMode Mode = bmSingle;
    TShapePen Pen, Pen1, Pen2;
    TShapeBrush Brush, Brush1, Brush2;
    double Factor = 0;
    // Every pen and brush solid, black, alpha 1; Factor 0.
    void Initialize(TBlenderMode AMode);
};

extern TBlender ShapeBlender;
// Whether a pen or brush at a weight draws at all: Weight * Alpha at least
// 0.001 and a style other than clear (the drawers do nothing otherwise).
bool PenDraws(double Weight, const TShapePen& Pen);
bool BrushDraws(double Weight, const TShapeBrush& Brush);
// The palette of the text format.
extern const std::array<polyra::vcTColor3, 6> ShapePalette;

struct TPathPoint {
    double X = 0, Y = 0, U = 0;
};

class TVectorPath {
public:
    std::vector<TPathPoint> Vertices;
    void Vertex(double X, double Y) { Vertices.push_back({X, Y, 0}); }
    // The elliptic quarter from Quadrant * pi/2 in steps of 0.2 radians, and
    // its end point.
    void GenerateCorner(int32_t Quadrant, double X, double Y, double RadiusX, double RadiusY);
    void GenerateRectangle(double X1, double Y1, double X2, double Y2);
    void GenerateRoundedRectangle(double X1, double Y1, double X2, double Y2, double RadiusX, double RadiusY);
    // U from 0 at the first point to 1 at the last (all 0 for a path of no length).
    void Process();
    // The part between the two parameters into the open engine primitive.
    void GenerateVertices(double StartU, double EndU) const;
};

class TShape {
public:
    polyra::vcTColor3 PenColor{0, 0, 0}, BrushColor{0, 0, 0};
    std::vector<std::unique_ptr<TVectorPath>> Paths;
    TVectorPath* AddPath();
    void Process();
    void Draw(double StartU, double EndU) const;
    void DrawSection(double StartU1, double EndU1, double StartU2, double EndU2) const;
    void DrawPen(double Weight, const TShapePen& APen, double StartU, double EndU) const;
    void DrawBrush(double Weight, const TShapeBrush& ABrush) const;
    void DrawPenSection(double Weight, const TShapePen& APen, double StartU1, double EndU1, double StartU2,
                        double EndU2) const;
    void DrawBrushSection(double Weight, const TShapeBrush& ABrush, double StartU1, double EndU1, double StartU2,
                          double EndU2) const;
    // Even-odd test over all paths joined into one ring.
    bool PointInside(double X, double Y) const;
};

class TShapeList {
public:
    double Aspect = 1, Width = 1, Height = 1;
    std::vector<std::unique_ptr<TShape>> Shapes;
    TShape* AddShape(int32_t PenColor, int32_t BrushColor);
    void LoadFromStringList(const std::vector<std::string>& StringList);
    void LoadFromFile(const std::filesystem::path& Filename);
    // One number of a point line: the text up to the first comma, which goes
    // with it (the whole text when there is none).
    static double GetValue(std::string& Text);
    // Processes every shape, then fits all points into Aspect * Height by
    // Height centred on the origin (a side without extent maps to 0).
    void Process();
    void Draw(double StartU, double EndU) const;
};

}  // namespace vialtro
