/*
 * Shows a curve on the engine's view or stores it as line items in a drawing layer. The public
 * methods choose a TShape, which holds the scale and shift of Y and how invalid nodes are treated,
 * and pass it to Paint for the screen or Write for a layer. Both walk fNext from From to To, and
 * changing one usually calls for the same change in the other, or screen and drawing drift apart.
 */
#include "road/sight/curve_view.h"

#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/text_output.h"
#include "engine/transforms_2d.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/screen_drawing.h"

#include <cstdio>

namespace vialtro::sight {

std::string TCurveView::NodeLabel(int Number, double Chainage)
{
    // Node 3 at chainage 1250.5 gives "(3) 1250.500"; snprintf cuts text that does not fit in the
    // buffer.
    char b[64];
    std::snprintf(b, sizeof b, "(%d) %.3f", Number, Chainage);
    return b;
}

void TCurveView::Paint(pCurveNode From, pCurveNode To, const TShape& Shape) const
{
    // DrawMULY and DrawADDY pass the curve's ends on without checking its count, and rely on this
    // test for an empty curve.
    if (!From || !To)
        return;
    const auto y = [&](pCurveNode n) { return n->fPoint.Y * Shape.Mul + Shape.Add; };
    polyra::vcSetColor(LineColor);
    polyra::vcBegin(polyra::vcpmLineStrip);
    for (pCurveNode n = From; n; n = n->fNext) {
        // The invalid node adds no vertex: the strip ends at the last valid node and a new one
        // starts at the next valid node.
        if (n->fInvalid && Shape.Break) {
            polyra::vcEnd();
            polyra::vcBegin(polyra::vcpmLineStrip);
        } else {
            polyra::vcVertex2(n->fPoint.X, y(n));
        }
        // To is drawn before the loop stops. If To does not follow From, the walk runs on to the
        // end of the curve.
        if (n == To)
            break;
    }
    polyra::vcEnd();
    if (DrawMarkers) {
        for (pCurveNode n = From; n; n = n->fNext) {
            // Clipping takes precedence: a node that is both clipped and invalid is red. Green
            // also needs Shape.HighInvalid, which the scaled and shifted variants turn off.
            if (HighLightFromCliping && n->fEnforcedByCliping)
                polyra::vcSetColor4f(1, 0, 0, 1);
            else if (Shape.HighInvalid && HighLightInvalid && n->fInvalid)
                polyra::vcSetColor4f(0, 1, 0, 1);
            else
                polyra::vcSetColor(MarkerColor);
            DrawPointMarker(n->fPoint.X, y(n), MarkerType);
            if (n == To)
                break;
        }
    }
    if (EnumEdges) {
        // Labels in screen pixels beside each node.
        const double height = 8;
        // Numbers count from From, so a partial range starts at 0 again rather than at the node's
        // index in the curve.
        int number = 0;
        for (pCurveNode n = From; n; n = n->fNext, ++number) {
            // The position is converted to pixels first; then the transformation is switched off
            // so that the text height and displacement count in pixels too. It must be back on
            // before the next node is converted.
            const double px = polyra::vcTransformX(n->fPoint.X, y(n));
            const double py = polyra::vcTransformY(n->fPoint.X, y(n));
            polyra::vcSetTransformation(false);
            polyra::vcSetTextHeight(height);
            polyra::vcSetTextAlignment(polyra::vcalMiddleLeft);
            polyra::vcSetTextDisplacement(5);
            if (HighLightFromCliping && n->fEnforcedByCliping)
                polyra::vcSetColor4f(1, 0, 0, 1);
            else
                polyra::vcSetColor(MarkerColor);
            polyra::vcTextOut(px, py, NodeLabel(number, n->fXth));
            polyra::vcSetTransformation(true);
            if (n == To)
                break;
        }
    }
}

void TCurveView::Write(pCurveNode From, pCurveNode To, const TShape& Shape, TDrawingLayer& Layer) const
{
    if (!From || !To)
        return;
    // Masking drops the alpha byte, so 0xFF5888A0 would become 0x5888A0, and the result fits a
    // signed 32-bit value.
    const int32_t colour = static_cast<int32_t>(LineColor & 0x00FFFFFFu);
    TDrawingLine* line = Layer.NewLine();
    line->SetColor(colour);
    for (pCurveNode n = From; n; n = n->fNext) {
        if (n->fInvalid && Shape.Break) {
            // Each break needs its own line item, and a new item has to be given the colour again.
            line = Layer.NewLine();
            line->SetColor(colour);
        } else {
            line->AddPoint(-1, n->fPoint.X, n->fPoint.Y * Shape.Mul + Shape.Add, 0, false);
        }
        if (n == To)
            break;
    }
}

void TCurveView::Draw(pCurveNode FromNode, pCurveNode ToNode) const
{
    Paint(FromNode, ToNode, TShape{1, 0, SkipInvalid, true});
}

void TCurveView::Draw(const TCurve& ACurve) const
{
    if (ACurve.Count() > 0)
        Draw(ACurve.First(), ACurve.Last());
}

void TCurveView::DrawMULY(const TCurve& ACurve, double YMULshadow) const
{
    Paint(ACurve.First(), ACurve.Last(), TShape{YMULshadow, 0, true, false});
}

void TCurveView::DrawADDY(const TCurve& ACurve, double YADDshadow) const
{
    Paint(ACurve.First(), ACurve.Last(), TShape{1, YADDshadow, true, false});
}

void TCurveView::Drawing(pCurveNode FromNode, pCurveNode ToNode, TDrawingLayer& Layer) const
{
    Write(FromNode, ToNode, TShape{1, 0, SkipInvalid, true}, Layer);
}

void TCurveView::Drawing(const TCurve& ACurve, TDrawingLayer& Layer) const
{
    if (ACurve.Count() > 0)
        Drawing(ACurve.First(), ACurve.Last(), Layer);
}

void TCurveView::DrawingMULY(const TCurve& ACurve, double YMULshadow, TDrawingLayer& Layer) const
{
    Write(ACurve.First(), ACurve.Last(), TShape{YMULshadow, 0, true, false}, Layer);
}

void TCurveView::DrawingADDY(const TCurve& ACurve, double YADDshadow, TDrawingLayer& Layer) const
{
    Write(ACurve.First(), ACurve.Last(), TShape{1, YADDshadow, true, false}, Layer);
}

}  // namespace vialtro::sight
