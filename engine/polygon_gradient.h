#pragma once
// Polygon gradients: a filled polygon coloured by position. The gradient in
// effect is the state's PolygonGradient (null: none). Points span the
// gradient in world coordinates and the owned ColorScale supplies the
// colours: a linear gradient blends the colours of the scale's first two
// zones along the axis from Points[0] to Points[1]; the polygon filler
// treats a gradient of any other class as radial, taking the distance from
// Points[0] over |Points[1] - Points[0]| as a value of the colour scale.
#include "engine/color_scale.h"
#include "engine/vector_types.h"

#include <array>

namespace polyra {

class vcTPolygonGradient {
public:
    std::array<vcTVector2, 2> Points{};
    vcTColorScale4 ColorScale;

    vcTPolygonGradient() = default;
    virtual ~vcTPolygonGradient() = default;
    // The colour at a pixel position of the current viewport.
    virtual vcTColor4 GetColorAtPosition(double X, double Y) const = 0;
};

class vcTPolygonGradientLinear : public vcTPolygonGradient {
public:
    // The points mapped to pixels through the current 2D transform
    // (whatever Transformation says), t the projection of (X, Y) on the axis
    // between them clamped to 0..1 (0 when they coincide), and the blend of
    // zone 0's colour and zone 1's at t. With one zone its colour, with none
    // black with alpha 0.
    vcTColor4 GetColorAtPosition(double X, double Y) const override;
};

// The blend of the first two zones of a scale at t (the linear gradient's
// colours; one zone gives its colour, none black with alpha 0).
vcTColor4 vcLinearGradientColor(const vcTColorScale4& Scale, double T);
// The parameter of (X, Y) along G0 -> G1, clamped to 0..1; 0 when they coincide.
double vcLinearGradientParameter(const vcTVector2& G0, const vcTVector2& G1, double X, double Y);

// The packed colours of a linear gradient along the rows of a fill:
// Color(X) after SetRow(Y) is vcColor4ToARGB(vcLinearGradientColor(Scale,
// vcLinearGradientParameter(G0, G1, X, Y))), to the bit, with the zone
// colours, the axis and the row's share of the projection taken once.
class vcTLinearGradientRows {
public:
    vcTLinearGradientRows(const vcTColorScale4& Scale, const vcTVector2& G0, const vcTVector2& G1);
    void SetRow(double Y) { RowTerm = (Y - G0Y) * DY; }
    uint32_t Color(double X) const;

private:
    double G0X, G0Y, DX, DY, L;
    double RowTerm = 0;
    double Base[4] = {};   // zone 0's channels: alpha, red, green, blue
    double Change[4] = {}; // zone 1's minus zone 0's
    bool Constant = true;  // fewer than two zones: one colour
    uint32_t ConstantColor = 0;
};

}  // namespace polyra
