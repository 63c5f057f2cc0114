#pragma once
// TCurveView: paints a sight-distance curve on the current engine view, or
// writes it as line items into a drawing layer. A painter only holds
// display settings; it owns nothing.
#include "road/sight/sight_curve.h"

#include <cstdint>
#include <string>

namespace vialtro {
class TDrawingLayer;
}

namespace vialtro::sight {

class TCurveView {
public:
    bool DrawMarkers = true;
    uint32_t LineColor = 0xFFFFFFFF;    // packed ARGB
    uint32_t MarkerColor = 0xFF5888A0;  // markers and node labels
    int32_t MarkerType = 1;             // kind of the point marker
    bool EnumEdges = true;              // a label at every node
    bool SkipInvalid = true;            // the line breaks at invalid nodes
    bool HighLightFromCliping = true;   // clipped nodes marked red
    bool HighLightInvalid = false;      // invalid nodes marked green

    // The nodes FromNode to ToNode (inclusive, along fNext) on the engine:
    // the line, the markers and the labels.
    void Draw(pCurveNode FromNode, pCurveNode ToNode) const;
    // The whole curve; nothing for an empty one.
    void Draw(const TCurve& ACurve) const;
    // The whole curve with Y multiplied by YMULshadow, or YADDshadow added;
    // the line always breaks at invalid nodes.
    void DrawMULY(const TCurve& ACurve, double YMULshadow) const;
    void DrawADDY(const TCurve& ACurve, double YADDshadow) const;

    // The same as line items of Layer, in LineColor without its alpha; no
    // markers and no labels.
    void Drawing(pCurveNode FromNode, pCurveNode ToNode, TDrawingLayer& Layer) const;
    void Drawing(const TCurve& ACurve, TDrawingLayer& Layer) const;
    void DrawingMULY(const TCurve& ACurve, double YMULshadow, TDrawingLayer& Layer) const;
    void DrawingADDY(const TCurve& ACurve, double YADDshadow, TDrawingLayer& Layer) const;

    // The label of node Number: "(Number) " and its chainage with three
    // decimals.
    static std::string NodeLabel(int Number, double Chainage);

private:
    struct TShape {
        double Mul = 1, Add = 0;
        bool Break = true;       // break the line at invalid nodes
        bool HighInvalid = true; // the green marker of invalid nodes allowed
    };
    void Paint(pCurveNode From, pCurveNode To, const TShape& Shape) const;
    void Write(pCurveNode From, pCurveNode To, const TShape& Shape, TDrawingLayer& Layer) const;
};

}  // namespace vialtro::sight
