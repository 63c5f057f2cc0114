#pragma once
// TTerrainTextLabel: a text label of a terrain point or a contour, owned by
// the terrain's TextLabels; the text grid sets Rejected.
//
// TTerrainLabelView: what label placement reads of the view being drawn:
// its 2D transform between plan coordinates and device pixels (y down) and
// the engine's text rectangle at the text cursor. The plan view implements
// it; tests fake it.
#include "terrain/text_grid.h"

#include "engine/vector_types.h"

#include <string>

namespace vialtro {

class TTerrainTextLabel : public TTextGridLabel {
public:
    polyra::vcTVector2 PosWorld{};
    polyra::vcTVector2 PosDevice{};
    // Contour labels: the Bezier parameter or segment fraction where the
    // gap begins, and the text angle in radians.
    float U = 0;
    float Angle = 0;
};

class TTerrainLabelView {
public:
    virtual ~TTerrainLabelView() = default;
    virtual polyra::vcTVector2 TransformPoint(double X, double Y) const = 0;
    virtual polyra::vcTVector2 InverseTransformPoint(const polyra::vcTVector2& P) const = 0;
    // The plan length of a device vector (no translation).
    virtual double InverseTransformDistance(const polyra::vcTVector2& V) const = 0;
    // The rectangle of the text centred at P, turned by Angle radians.
    virtual polyra::vcTRectangle TextBoundsAtCursor(const polyra::vcTVector2& P, double Angle,
                                                    const std::string& Text) const = 0;
};

// The box of a point label for its device anchor A, the name size N and the
// elevation size E (width, height in pixels): left = A.x + 8; with both
// texts top = A.y - (N.h + 4), bottom = top + N.h + E.h + 9, right = left +
// max(N.w, E.w); names only top = A.y - (N.h + 4), bottom = top + N.h;
// elevations only top = A.y + 4, bottom = top + E.h + 1.
polyra::vcTRectangle PointTextLabelBounds(const polyra::vcTVector2& A, const polyra::vcTVector2& N,
                                          const polyra::vcTVector2& E, bool Names, bool Elevations);

// Z in fixed notation with the decimals (at most 20).
std::string TerrainElevationText(double Z, int32_t Decimals);

}  // namespace vialtro
