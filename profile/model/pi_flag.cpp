/*
 * Keeps, draws, picks, stores and interactively places the flag hung on a vertical PI. The place
 * is held as _dx and _dy from the owner PI, so x() and y() are worked out at each call and the
 * setters turn absolute coordinates back into offsets. Dy() is a separate shift that drawing adds
 * on top of y(). Placing runs PreCreate, PreInsert and PreDone in that order and hands the point
 * and the phase over in CurrentData, while PreDraw shows the flag at the candidate point.
 */
#include "profile/model/pi_flag.h"

#include "core/real_point.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "graphics/grx.h"
#include "profile/model/lse.h"
#include "profile/model/lse_poly_pi.h"
#include "profile/model/poly_line.h"
#include "profile/model/profile_canvas.h"
#include "road/record_reader.h"

#include <cmath>
#include <limits>

namespace vialtro {

// Null when the owner is missing or of another type; the methods below test for it and fall back
// to zero or do nothing.
TLsePolyPI* TPIFlag::PI() const { return dynamic_cast<TLsePolyPI*>(Owner); }

TPolyLine* TPIFlag::Line() const
{
    const TLsePolyPI* pi = PI();
    return pi ? pi->Line() : nullptr;
}

TLse* TPIFlag::Lse() const { return TLse::Of(this); }

double TPIFlag::x() const
{
    const TLsePolyPI* pi = PI();
    return (pi ? pi->x : 0) + _dx;
}

double TPIFlag::y() const
{
    const TLsePolyPI* pi = PI();
    return (pi ? pi->y : 0) + _dy;
}

double TPIFlag::xs() const
{
    const TLsePolyPI* pi = PI();
    return (pi ? pi->xs() : 0) + _dx;
}

double TPIFlag::Dy() const
{
    const TPolyLine* line = Line();
    const TLsePolyPI* pi = PI();
    if (!line || !pi)
        return 0;
    // A profile without stations has no offset to shift the flag by.
    const double dy = line->SectionDy(pi->x, false);
    return dy == Undefined ? 0 : dy;
}

void TPIFlag::SetX(double v)
{
    // With the PI at x = 250, SetX(260) stores _dx = 10; when the PI later moves to 300, x()
    // answers 310.
    const TLsePolyPI* pi = PI();
    _dx = v - (pi ? pi->x : 0);
}

void TPIFlag::SetY(double v)
{
    const TLsePolyPI* pi = PI();
    _dy = v - (pi ? pi->y : 0);
}

void TPIFlag::SetXS(double v)
{
    const TLsePolyPI* pi = PI();
    _dx = v - (pi ? pi->xs() : 0);
}

std::unique_ptr<TCloneable> TPIFlag::NewClone(TCloneable*) const { return std::make_unique<TPIFlag>(Owner); }

void TPIFlag::AssignTo(TCloneable& clone) const
{
    TBoundedGrxItem::AssignTo(clone);
    auto& c = dynamic_cast<TPIFlag&>(clone);
    c._dx = _dx;
    c._dy = _dy;
    c.isPrintable = isPrintable;
}

void TPIFlag::DrawFlag(double ax, double ay, bool Filled)
{
    const TLsePolyPI* pi = PI();
    const TPolyLine* line = Line();
    const TLse* lse = Lse();
    if (!pi || !line || !lse || pi->isInterpolation)
        return;
    TProfileCanvas& c = ProfileCanvas();
    const double a = Dy();
    // ay comes without the drawing offset, so a caller that holds a final position must take Dy()
    // off first, as PreDraw does.
    const double cy = ay + a;
    const double b = lse->FlagRx, r = lse->FlagRy;
    const double e = lse->FlagLRLen * lse->Printing.PrintScaleX;
    const double f = lse->FlagTopLen * lse->Printing.PrintScaleY;
    c.PushState();
    if (Filled)
        c.SetColor(1, 1, 1, 1);
    else
        c.SetColor(0, 0, 1, 1);
    c.SetLineType(0);
    c.EllipseOutline(ax, cy, b, r);
    if (line->PIList.First() != pi)
        c.Line(ax - b, cy, ax - b - e, cy);
    if (line->PIList.Last() != pi)
        c.Line(ax + b, cy, ax + b + e, cy);
    c.BeginStrip();
    // With f = 14 the strip climbs the mast to 14 above the ellipse, goes out to the tip at 12 and
    // comes back to the mast at 10.
    c.Vertex(ax, cy + r);
    c.Vertex(ax, cy + r + f);
    c.Vertex(ax + b, cy + r + f * 12 / 14);
    c.Vertex(ax, cy + r + f * 10 / 14);
    c.EndStrip();
    // The stem leaves the ellipse on the side that faces the PI. A PI whose height lies between cy
    // - r and cy + r gets no stem.
    const double l = pi->y + a;
    if (cy - r > l)
        c.Line(ax, cy - r, pi->x, l);
    else if (l > cy + r)
        c.Line(ax, cy + r, pi->x, l);
    if (Filled) {
        c.SetColor(0, 0, 1, 0.1);
        c.EllipseFilled(ax, cy, b, r);
    }
    c.PopState();
}

void TPIFlag::Draw()
{
    const TLse* lse = Lse();
    if (!lse)
        return;
    // This has to come before the y() call below, which would otherwise add the undefined marker
    // to the PI's height. The default puts the underside of the ellipse TFlagLen times the print
    // scale above the PI.
    if (_dy == Undefined)
        _dy = lse->TFlagLen * lse->Printing.PrintScaleY + lse->FlagRy;
    const TGrx* grx = GetGrx();
    if (isPrintable)
        DrawFlag(x(), y(), grx && grx->CurrentItem() == this);
}

void TPIFlag::PreDraw()
{
    const TGrx* grx = GetGrx();
    if (grx && grx->CurrentData.PreMode == 1)
        DrawFlag(grx->CurrentData.PreX, grx->CurrentData.PreY - Dy(), true);
}

void TPIFlag::ReCalcLimits()
{
    const TLse* lse = Lse();
    const double rx = lse ? lse->FlagRx : 0, ry = lse ? lse->FlagRy : 0;
    const double lr = lse ? lse->FlagLRLen : 0, top = lse ? lse->FlagTopLen : 0;
    SetminX(x() - rx - lr);
    SetmaxX(x() + rx + lr);
    if (_dy != Undefined) {
        SetminY(y() + Dy() - ry);
        SetmaxY(y() + Dy() + top);
    }
    SetLimitsInvalidated(false);
    TBoundedGrxItem::ReCalcLimits();
}

double TPIFlag::DistFromItem(double xi, double yi, TFloatData&)
{
    const TGrx* grx = GetGrx();
    const TLse* lse = Lse();
    if (!grx || !lse)
        return std::numeric_limits<double>::infinity();
    const double cy = y() + Dy();
    // The hit area is the rectangle round the ellipse. A hit answers a fixed third of the click
    // tolerance instead of a measured distance, and a miss answers infinity.
    if (std::abs(xi - x()) < lse->FlagRx && std::abs(yi - cy) < lse->FlagRy)
        return grx->MouseClickNearX / 3;
    return std::numeric_limits<double>::infinity();
}

bool TPIFlag::SelectItemAt(double, double) { return SelectItem(); }

std::string TPIFlag::ObjectName(bool Plural, const TFloatData&) const
{
    return TranslateText(Plural ? "Σημαίες" : "Σημαία");
}

std::string TPIFlag::PrePrompt() { return TranslateText("Δώστε το σημείο για τη σημαία της κορυφής."); }

void TPIFlag::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Double(_dx);
    w.Double(_dy);
    w.Bool(isPrintable);
    StreamEndRecord(St);
}

void TPIFlag::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    TBoundedGrxItem::LoadFromStream(St);
    if (length >= 0) {
        TRecordReader r(St, length);
        r.Double(_dx);
        r.Double(_dy);
        r.Bool(isPrintable);
    }
    StreamEndRecord(St);
}

int TPIFlag::PreCreate(int mode)
{
    const int r = TBoundedGrxItem::PreCreate(mode);
    if (r != 0)
        return r;
    // A negative phase means no point yet: PreInsert raises it to 0 at the first position and to 1
    // at the confirmed one, and PreDone takes the point only at 1.
    GetGrx()->CurrentData.PrePhase = -2;
    return -4;
}

int TPIFlag::PreInsert(double px, double py, bool pfinal)
{
    const int r = TBoundedGrxItem::PreInsert(px, py, pfinal);
    TGrx* grx = GetGrx();
    if (!grx)
        return r;
    TCurrentData& data = grx->CurrentData;
    data.PreX = px;
    data.PreY = py;
    if (data.PrePhase < 0)
        data.PrePhase = 0;
    if (!pfinal)
        return r;
    data.PrePhase = 1;
    return 0;
}

int TPIFlag::PreDone()
{
    TGrx* grx = GetGrx();
    const int r = TBoundedGrxItem::PreDone();
    if (!grx)
        return r;
    const TCurrentData& data = grx->CurrentData;
    if (data.PrePhase != 1)
        return -1;
    switch (data.PreMode) {
    case 0: return -3;
    case 1:
    case 2:
    case 3:
        SetX(data.PreX);
        // PreY is where the flag is seen, with the drawing offset in it. For a PI at 100, Dy() = 5
        // and PreY = 120, _dy becomes 15 and the flag is drawn at 100 + 15 + 5 = 120.
        SetY(data.PreY - Dy());
        return -4;
    default: return r;
    }
}

}  // namespace vialtro
