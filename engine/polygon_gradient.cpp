#include "engine/polygon_gradient.h"

#include "engine/transforms_2d.h"

namespace polyra {

vcTColor4 vcLinearGradientColor(const vcTColorScale4& Scale, double T)
{
    if (Scale.Count() == 0)
        return {0, 0, 0, 0};
    if (Scale.Count() == 1)
        return Scale.GetItem(0).Color;
    return vcColor4Lerp(Scale.GetItem(0).Color, Scale.GetItem(1).Color, T);
}

double vcLinearGradientParameter(const vcTVector2& G0, const vcTVector2& G1, double X, double Y)
{
    const double dx = G1.X - G0.X, dy = G1.Y - G0.Y;
    const double l = dx * dx + dy * dy;
    if (l == 0)
        return 0;
    return vcClamp01(((X - G0.X) * dx + (Y - G0.Y) * dy) / l);
}

vcTColor4 vcTPolygonGradientLinear::GetColorAtPosition(double X, double Y) const
{
    vcTVector2 p0 = Points[0], p1 = Points[1];
    vcTransformPoint(p0.X, p0.Y);
    vcTransformPoint(p1.X, p1.Y);
    return vcLinearGradientColor(ColorScale, vcLinearGradientParameter(p0, p1, X, Y));
}

}  // namespace polyra
