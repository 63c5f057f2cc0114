#pragma once
// vcTShape, a small vector symbol set along composite lines (ticks, crosses,
// squares, circles): elements in the shape's own unit coordinates, drawn at
// a place, an angle and a scale. Shapes are built with vcBeginShape ...
// vcEndShape, which append to the engine-wide shape under construction.
//
// Element kinds (Code), the points being (Arg1, Arg2), (Arg3, Arg4) ...:
// 0 point, 1 line, 2 rectangle outline (two corners, axis-aligned in shape
// units), 3 triangle outline, 4 quadrilateral outline, 5 circle outline
// (centre, radius Arg3), 6 ellipse outline (centre, radii Arg3 along the
// shape's x axis and Arg4), 7..11 the filled forms of 2..6. Any other code
// draws nothing. The building procedures set at most six parameters, so
// kinds 4 and 9 built through them get (0, 0) as their last two corners.
//
// Ownership: a shape belongs to whoever created it; line patterns only refer
// to it, so it must outlive every pattern and pattern copy that does.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace polyra {

class vcTShape {
public:
    // Added to the place where the shape is drawn (neither turned nor scaled).
    double X = 0;
    double Y = 0;
    // Added to the drawing angle (radians), and multiplied with the scale.
    double Angle = 0;
    double Scale = 1;
    // The kind and the eight parameters of each element; Count elements are
    // in use, the arrays may be longer (their capacity).
    std::vector<int32_t> Code;
    std::array<std::vector<double>, 8> Arg;
    int32_t Count = 0;

    vcTShape() = default;
    vcTShape(const vcTShape&) = default;
    vcTShape& operator=(const vcTShape&) = default;
    // A shape under construction that is freed stops being it.
    ~vcTShape();

    // Appends an element; full arrays grow by 16 entries (new entries zero).
    void AddElement(int32_t ACode, const std::array<double, 8>& Args);
};

// A new shape with placement (0, 0), angle 0 and scale 1 in Shape (which
// frees the one it held), made the shape under construction.
void vcBeginShape(std::unique_ptr<vcTShape>& Shape);
void vcBeginShapeEx(std::unique_ptr<vcTShape>& Shape, double X, double Y, double Angle, double Scale);
// Elements appended to the shape under construction (nothing when there is
// none); the parameters not given are 0.
void vcShapeElement(int32_t Code, double Arg1, double Arg2, double Arg3);
void vcShapeElement4(int32_t Code, double Arg1, double Arg2, double Arg3, double Arg4);
void vcShapeElementData(int32_t Code, double Arg1, double Arg2, double Arg3, double Arg4, double Arg5, double Arg6);
// Does nothing: the shape stays under construction until the next
// vcBeginShape (or until it is freed).
void vcEndShape();
// The shape under construction, or null.
vcTShape* vcCurrentShape();

// Draws the shape at (X, Y) with the angle and scale: the shape's own
// placement is added, its angle added and its scale multiplied; with
// LinePatternInvert set it turns by a further half turn. Each element is one
// primitive of the figure procedures, in the current colour and transform.
void vcDrawShape(const vcTShape& Shape, double X, double Y, double Angle, double Scale);

}  // namespace polyra
