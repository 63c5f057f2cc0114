/*
 * Implements a drawing item that consists of one coordinate triple. The setters store a value and
 * mark the limits stale; ReCalcLimits rebuilds them and widens the view's limits. Moving, rotating
 * and scaling go through the setters, while loading and cloning write the fields directly and must
 * therefore mark the limits themselves. Interactive placement is left to the one_click helpers.
 */
#include "graphics/drawing_point.h"

#include "core/translate.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "engine/immediate_2d.h"
#include "engine/points.h"
#include "engine/state_setters.h"
#include "geometry/plane_geometry.h"
#include "graphics/drawing_view.h"
#include "graphics/gamma_colors.h"
#include "graphics/generic_output.h"
#include "graphics/one_click_placement.h"
#include "graphics/screen_drawing.h"

namespace vialtro {

TDrawingPoint::TDrawingPoint(TCloneable* aOwner) : TDrawingItem(aOwner, DrawingPointKind) { Attributes = diaColor; }

void TDrawingPoint::SetX(double aX)
{
    X = aX;
    SetLimitsInvalidated(true);
}

void TDrawingPoint::SetY(double aY)
{
    Y = aY;
    SetLimitsInvalidated(true);
}

void TDrawingPoint::SetZ(double aZ)
{
    Z = aZ;
    SetLimitsInvalidated(true);
}

void TDrawingPoint::Draw()
{
    SetColorRGB(static_cast<uint32_t>(GetRealColor()), 1);
    IDrawingView* view = View();
    // A scale of exactly 1, or an item without a view, still takes the plain engine point.
    if (view && view->ViewScaleX() > 1)
        DrawPointMarker(X, Y, 13);
    else
        polyra::vcPoint(X, Y);
}

void TDrawingPoint::DrawSelected()
{
    polyra::vcSetColor4f(0, 0, 1, 0.5f);
    DrawPointMarker(X, Y, 6);
}

void TDrawingPoint::DrawSpecial(double XOff, double YOff, double aAngle, double ScaleX, double ScaleY)
{
    SetColorRGB(static_cast<uint32_t>(GetRealColor()), 0.6);
    double x = X + XOff, y = Y + YOff;
    // An angle wins over scale factors. Without either, the offset is simply added: X 10 with XOff
    // 2 draws at 12. Otherwise the same pair is the reference point of the rotation or scaling.
    if (aAngle != Undefined)
        RotatePoint(XOff, YOff, X, Y, aAngle, x, y);
    else if (ScaleX != Undefined || ScaleY != Undefined)
        LerpPoint(XOff, YOff, X, Y, ScaleX, ScaleY, x, y);
    DrawPointMarker(x, y, 1);
}

void TDrawingPoint::Print()
{
    IDrawingView* view = View();
    TGenericOutput* prn = view ? view->Prn() : nullptr;
    if (!prn)
        return;
    prn->SetLayer(GetLayerName());
    prn->PrnSetPen(GetRealColor(), GetRealLWidth(), GetRealLType(), LTypeFactor, LTypeInvert);
    prn->PrnPoint(X, Y, Z, 1, psCircle);
}

void TDrawingPoint::ReCalcLimits()
{
    // The box has no extent, so minimum and maximum coincide. The stale flag is cleared once all
    // four limits are written.
    SetminX(X);
    SetminY(Y);
    SetmaxX(X);
    SetmaxY(Y);
    SetLimitsInvalidated(false);
    if (IDrawingView* view = View())
        view->WidenLimits(X, Y, X, Y);
}

double TDrawingPoint::DistFromItem(double xi, double yi, TFloatData&) { return Distance2D(xi, yi, X, Y); }

bool TDrawingPoint::IsItemInBox(double aX1, double aY1, double aX2, double aY2, bool PartialSelect)
{
    return LimitsInBox(aX1, aY1, aX2, aY2, PartialSelect);
}

void TDrawingPoint::Translate(double XOff, double YOff, double ZOff)
{
    TDrawingItem::Translate(XOff, YOff, ZOff);
    SetX(X + XOff);
    SetY(Y + YOff);
    SetZ(Z + ZOff);
}

void TDrawingPoint::Rotate(double XOff, double YOff, double aAngle)
{
    double x, y;
    // Both results go to locals first, because each new coordinate depends on the old X and Y. Z
    // is untouched.
    RotatePoint(XOff, YOff, X, Y, aAngle, x, y);
    SetX(x);
    SetY(y);
}

void TDrawingPoint::Scale(double XOff, double YOff, double ScaleX, double ScaleY)
{
    // One zero factor cancels the scaling in both directions.
    if (ScaleX == 0 || ScaleY == 0)
        return;
    double x, y;
    LerpPoint(XOff, YOff, X, Y, ScaleX, ScaleY, x, y);
    SetX(x);
    SetY(y);
}

int32_t TDrawingPoint::PreCreate(int32_t Mode)
{
    const int32_t r = TDrawingItem::PreCreate(Mode);
    // A negative answer from the base class is passed on and placement does not start.
    return r < 0 ? r : one_click::Create(*this, Mode, X, Y);
}

int32_t TDrawingPoint::PreInsert(double px, double py, bool pfinal) { return one_click::Insert(*this, px, py, pfinal); }

void TDrawingPoint::PreDraw()
{
    double x, y;
    // x and y are uninitialised until PreviewAt succeeds, so nothing may read them before this
    // check.
    if (!one_click::PreviewAt(*this, x, y))
        return;
    SetColorRGB(static_cast<uint32_t>(GetRealColor()), 1);
    DrawPointMarker(x, y, 3);
}

int32_t TDrawingPoint::PreDone() { return one_click::PlaceDone(*this); }

std::string TDrawingPoint::PrePrompt() { return TranslateText("Δώστε θέση σημείου"); }

std::string TDrawingPoint::ObjectName(bool Plural, const TFloatData&) const
{
    return Plural ? TranslateText("Σημεία") : TranslateText("Σημείο");
}

void TDrawingPoint::SaveToStream(TStream& St) const
{
    // The field order here must match LoadFromStream.
    StreamBeginRecord(St);
    TDrawingItem::SaveToStream(St);
    TFieldWriter w(St);
    w.Double(X);
    w.Double(Y);
    w.Double(Z);
    StreamEndRecord(St);
}

void TDrawingPoint::LoadFromStream(TStream& St)
{
    // On a negative result the point keeps its present values and no record is closed.
    if (StreamReadRecord(St) < 0)
        return;
    TDrawingItem::LoadFromStream(St);
    TFieldReader r(St, -1);
    X = r.Double();
    Y = r.Double();
    Z = r.Double();
    StreamEndRecord(St);
    SetLimitsInvalidated(true);
}

std::unique_ptr<TCloneable> TDrawingPoint::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TDrawingPoint>(Owner);
}

void TDrawingPoint::AssignTo(TCloneable& clone) const
{
    TDrawingItem::AssignTo(clone);
    auto* c = dynamic_cast<TDrawingPoint*>(&clone);
    if (!c)
        return;
    c->X = X;
    c->Y = Y;
    c->Z = Z;
    c->SetLimitsInvalidated(true);
    // The source is marked stale as well, which takes the cast because cloning is const.
    const_cast<TDrawingPoint*>(this)->SetLimitsInvalidated(true);
}

}  // namespace vialtro
