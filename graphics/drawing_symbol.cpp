/*
 * Places a shared symbol definition at a point: drawing and limits both shift the definition's
 * items by position minus base point, so the items keep their own coordinates. ReCalcLimits turns
 * the shifted limits into Rect, and highlighting and picking work on that rectangle, not on the
 * items. Creation runs PreCreate, PreInsert and PreDone in that order, with the view's PrePhase
 * going from -2 (no pointer yet) through 0 (moving) to 1 (clicked). Streams hold the definition as
 * a list position, which loading turns back into a pointer.
 */
#include "graphics/drawing_symbol.h"

#include "core/translate.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "geometry/plane_geometry.h"
#include "graphics/drawing.h"
#include "graphics/drawing_view.h"
#include "graphics/gamma_colors.h"
#include "graphics/screen_drawing.h"
#include "graphics/symbol_component.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

// The drawing an instance lies in.
TDrawing* DrawingOf(const TDrawingSymbol& s)
{
    TDrawingLayer* layer = s.Layer();
    return layer ? layer->Drawing() : nullptr;
}

}  // namespace

TDrawingSymbol::TDrawingSymbol(TCloneable* aOwner) : TDrawingItem(aOwner, DrawingSymbolKind) { Attributes = 0; }

void TDrawingSymbol::SetX(double aX)
{
    X = aX;
    Notify();
}

void TDrawingSymbol::SetY(double aY)
{
    Y = aY;
    Notify();
}

void TDrawingSymbol::SetAngle(double aAngle)
{
    Angle = aAngle;
    Notify();
}

void TDrawingSymbol::SetWidth(double aWidth)
{
    Width = aWidth;
    Notify();
}

void TDrawingSymbol::Draw()
{
    if (!Symbol)
        return;
    // An item point on the base point lands on (X, Y): with X = 100 and BasePointX = 10 the shift
    // is 90, so an item point at 12 is drawn at 102.
    for (const auto& item : Symbol->Items)
        item->DrawSpecial(X - Symbol->BasePointX, Y - Symbol->BasePointY, Undefined, Undefined, Undefined);
}

void TDrawingSymbol::DrawSelected()
{
    if (!Symbol)
        return;
    polyra::vcSetColor4f(0, 0, 1, 1);
    RestorePatterns();
    // A line loop closes itself, so the four corners are enough.
    polyra::vcBegin(polyra::vcpmLineLoop);
    for (const polyra::vcTVector2& p : Rect.P)
        polyra::vcVertex2v(p);
    polyra::vcEnd();
}

void TDrawingSymbol::ReCalcLimits()
{
    // Cleared first so that the limits can shrink as well as grow.
    ClearLimits();
    if (Symbol) {
        const double dx = X - Symbol->BasePointX, dy = Y - Symbol->BasePointY;
        for (const auto& item : Symbol->Items) {
            item->ReCalcLimits();
            // Both corners get the same shift: item limits 0 to 5 with dx = 90 widen the instance
            // to 90 to 95.
            ExpandLimits(dx + item->GetminX(), dy + item->GetminY());
            ExpandLimits(dx + item->GetmaxX(), dy + item->GetmaxY());
        }
    } else {
        ExpandLimits(X, Y);
    }
    // The corners run counter-clockwise, so neighbours in the list share an edge; DrawSelected and
    // DistFromItem rely on this order.
    Rect.P1 = {{{GetminX(), GetminY()}}};
    Rect.P2 = {{{GetmaxX(), GetminY()}}};
    Rect.P3 = {{{GetmaxX(), GetmaxY()}}};
    Rect.P4 = {{{GetminX(), GetmaxY()}}};
    SetLimitsInvalidated(false);
    if (IDrawingView* view = View())
        view->WidenLimits(GetminX(), GetminY(), GetmaxX(), GetmaxY());
}

double TDrawingSymbol::DistFromItem(double xi, double yi, TFloatData&)
{
    if (GetLimitsInvalidated())
        ReCalcLimits();
    const double xs[4] = {Rect.X1, Rect.X2, Rect.X3, Rect.X4}, ys[4] = {Rect.Y1, Rect.Y2, Rect.Y3, Rect.Y4};
    // A hit inside answers half the pick tolerance rather than 0, so an item lying closer than
    // that to the pointer still reports the smaller distance.
    if (PointInQuadXY(xi, yi, xs, ys)) {
        IDrawingView* view = View();
        return view ? view->MouseClickNearX() / 2 : 0;
    }
    // Undefined is a large negative number; negated it starts the minimum high, and it is also the
    // largest distance that can be answered.
    double best = -Undefined;
    for (int i = 0; i < 4; ++i) {
        // The modulo joins the fourth corner back to the first. The sign only tells the side, so
        // it is dropped.
        const double d = SignedDistToSegmentXY(xs[i], ys[i], xs[(i + 1) % 4], ys[(i + 1) % 4], xi, yi);
        best = std::min(best, std::fabs(d));
    }
    return best;
}

void TDrawingSymbol::Translate(double XOff, double YOff, double ZOff)
{
    TDrawingItem::Translate(XOff, YOff, ZOff);
    SetX(X + XOff);
    SetY(Y + YOff);
}

int32_t TDrawingSymbol::PreCreate(int32_t Mode)
{
    const int32_t r = TDrawingItem::PreCreate(Mode);
    if (r != 0)
        return r;
    IDrawingView* view = View();
    if (!view)
        return -1;
    // Until the first PreInsert raises this phase, PreDraw shows no marker.
    view->CurrentData().PrePhase = -2;
    return Mode != 0 ? -4 : 1;
}

int32_t TDrawingSymbol::PreInsert(double px, double py, bool pfinal)
{
    IDrawingView* view = View();
    if (!view)
        return -1;
    const int32_t r = view->PreInsert(*this, px, py, pfinal);
    TDrawingCurrentData& cd = view->CurrentData();
    cd.PreX = px;
    cd.PreY = py;
    // Assigned directly, not through the setters, so that pointer moves do not notify; PreDone
    // sets the final position with notification.
    X = px;
    Y = py;
    if (cd.PrePhase < 0)
        cd.PrePhase = 0;
    if (pfinal) {
        // PreDone accepts the position only with a phase above 0, which this click provides.
        cd.PrePhase = 1;
        ReCalcLimits();
        return 0;
    }
    return r;
}

void TDrawingSymbol::PreDraw()
{
    IDrawingView* view = View();
    if (!view || view->CurrentData().PrePhase == -2)
        return;
    SetColorRGB(static_cast<uint32_t>(GetRealColor()), 1);
    DrawPointMarker(view->CurrentData().PreX, view->CurrentData().PreY, 3);
}

int32_t TDrawingSymbol::PreDone()
{
    IDrawingView* view = View();
    if (!view)
        return -1;
    view->PreDone(*this);
    const TDrawingCurrentData& cd = view->CurrentData();
    const bool move = cd.PreMode != 0;
    // No final click was made: -1 for a move, -2 for a new symbol, and the stored position is not
    // set again here.
    if (cd.PrePhase <= 0)
        return move ? -1 : -2;
    SetX(cd.PreX);
    SetY(cd.PreY);
    SetLimitsInvalidated(true);
    return move ? -4 : -3;
}

std::string TDrawingSymbol::PrePrompt() { return TranslateText("Δώστε θέση εισαγωγής συμβόλου."); }

std::string TDrawingSymbol::ObjectName(bool Plural, const TFloatData&) const
{
    return Plural ? TranslateText("Σύμβολα") : TranslateText("Σύμβολο");
}

void TDrawingSymbol::SaveToStream(TStream& St) const
{
    int32_t index = -1;
    if (const TDrawing* drawing = DrawingOf(*this))
        index = drawing->SymbolIndex(Symbol);
    // LoadFromStream reads the fields in this same order, so the two must change together.
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Double(X);
    w.Double(Y);
    w.Double(Angle);
    w.Int32(index);
    StreamEndRecord(St);
}

void TDrawingSymbol::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return;
    TFieldReader r(St, length);
    X = r.Double();
    Y = r.Double();
    Angle = r.Double();
    // A record that ends after the three coordinates and angle values (24 bytes) counts as having
    // no definition.
    const int32_t index = r.Remaining() >= 4 ? r.Int32() : -1;
    StreamEndRecord(St);
    // The definitions are read before the layers: the position finds one.
    const TDrawing* drawing = DrawingOf(*this);
    Symbol = drawing ? drawing->Symbol(index) : nullptr;
    SetLimitsInvalidated(true);
}

std::unique_ptr<TCloneable> TDrawingSymbol::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TDrawingSymbol>(Owner);
}

void TDrawingSymbol::AssignTo(TCloneable& clone) const
{
    TDrawingItem::AssignTo(clone);
    auto* c = dynamic_cast<TDrawingSymbol*>(&clone);
    if (!c)
        return;
    c->X = X;
    c->Y = Y;
    c->Angle = Angle;
    // The copy shares the definition; neither instance owns it.
    c->Symbol = Symbol;
    c->Rect = Rect;
}

}  // namespace vialtro
