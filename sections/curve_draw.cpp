// The section curve as a drawable item of the section view: drawing with
// its labels, hit tests, snapping and box selection, points taken through
// the view's insertion protocol, names and help topics, and printing.
#include "sections/curve.h"

#include "core/program_settings.h"
#include "core/translate.h"
#include "engine/application.h"
#include "engine/font_manager.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/transforms_2d.h"
#include "geometry/plane_geometry.h"
#include "graphics/gamma_colors.h"
#include "graphics/generic_output.h"
#include "graphics/grx.h"
#include "graphics/screen_drawing.h"
#include "sections/curve_view.h"
#include "sections/diatomh.h"
#include "sections/embado.h"
#include "sections/sec_set.h"
#include "sections/typical_editing.h"
#include "sections/works_catalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace vialtro {

namespace {

// The start value of the nearest-point and nearest-segment searches, and what DistFromItem returns
// when nothing is within reach.
inline constexpr double FarAway = 1e100;
inline constexpr uint32_t SolidLine = 0xFFFFFFFFu;
inline constexpr uint32_t DashedLine = 0xFF00FF00u;
// A slope in percent that serves both as the upper limit and as the mark of a vertical segment.
inline constexpr double SlopeVertical = 100000;
inline constexpr double LabelPixels = 4;

// The number of decimals is held to 0 to 20, and snprintf cuts a text longer than the buffer
// instead of running past it.
std::string Fixed(double v, int decs)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decs, 0, 20), v);
    return buf;
}

// The cast gives nullptr for a null view and for a view that does not offer the curve interface,
// so callers have to test it.
const ISectionCurveView* CurveViewOf(const TGrx* grx) { return dynamic_cast<const ISectionCurveView*>(grx); }

TSecCurveViewVars ViewVarsOf(const TGrx* grx)
{
    const ISectionCurveView* v = CurveViewOf(grx);
    return v ? v->CurveViewVars() : TSecCurveViewVars{};
}

// The larger of the horizontal and vertical gaps, so the zone around a point is a square: a click
// 3 across and 4 up is 4 away, not 5.
double PointDistance(const TSecPoint& p, double xi, double yi)
{
    return std::max(std::fabs(xi - p.X()), std::fabs(yi - p.Y()));
}

// The perpendicular distance of the click from the segment, 98765 when the
// foot lies outside it.
double SegmentDistance(const TSecPoint& a, const TSecPoint& b, double xi, double yi)
{
    // Undefined has to be tested before fabs, since it is a mark and not a distance.
    const double d = SignedDistToSegmentXY(a.X(), a.Y(), b.X(), b.Y(), xi, yi);
    return d == Undefined ? 98765 : std::fabs(d);
}

// The label angle of a segment: the negated direction brought into 0 to 360
// and turned by 180 when it would read upside down.
double LabelAngle(double dx, double dy)
{
    // fmod keeps the sign of its argument, hence the 360 added to a negative rest: -135 becomes
    // 225.
    const auto wrap = [](double a) {
        a = std::fmod(a, 360);
        return a < 0 ? a + 360 : a;
    };
    double a = wrap(-std::atan2(dy, dx) * DegPerRad);
    // For dx = -1, dy = 1 the direction is 135, negated and wrapped 225; that lies between 90 and
    // 270, so 180 is added and the last wrap gives 45. Exactly 90 or 270 is left as it is.
    if (a > 90 && a < 270)
        a += 180;
    return wrap(a);
}

// The typical section behind the section while a typical section is
// edited in it; nullptr otherwise.
TTypicalEditing* TypicalEditingOf(const TDiatomh* section)
{
    if (!section || !section->Set() || section->Set()->SetState() != ssTypicals)
        return nullptr;
    return TypicalEditing();
}

}  // namespace

std::string CurveSlopeLabel(double dx, double dy, int decs)
{
    double s = 0;
    // The flat test comes before the vertical one, so two coincident points read as slope 0 and
    // not as vertical, and nothing is divided by zero.
    if (std::fabs(dy) <= 0.00001)
        s = 0;
    else if (std::fabs(dx) <= 0.00001)
        s = SlopeVertical;
    else
        s = std::fabs(dy) / std::fabs(dx) * 100;
    if (s < 0.00001)
        s = 0;
    if (s > SlopeVertical)
        s = SlopeVertical;
    // The limit above assigns exactly this value, so the equality holds for vertical and for
    // steeper segments alike. DrawSelected compares the label with this same text, so the two must
    // change together.
    if (s == SlopeVertical)
        return "8";
    return Fixed(s, decs) + "%";
}

// A part is left out when switched off or when its difference is exactly zero, so the result can
// be empty; DrawSelected tests for that. The second part brings its own leading space, with or
// without the first.
std::string CurveDiffLabel(double dx, double dy, bool showDX, bool showDY, int decs)
{
    std::string text;
    if (showDX && dx != 0)
        text += TranslateText("Δx") + ": " + Fixed(dx, decs);
    if (showDY && dy != 0)
        text += " " + TranslateText("Δh") + ": " + Fixed(dy, decs);
    return text;
}

// Gives nullptr when the owner is missing or is not a section, which callers have to allow for.
TDiatomh* TCurve::Section() const { return dynamic_cast<TDiatomh*>(Owner); }

// ---- drawing ----

void TCurve::Draw()
{
    // Leaving here, before the state is pushed, keeps push and pop paired, and a negative work
    // code is never looked up in the catalogue.
    if (Count() == 0 || _eCode < 0)
        return;
    polyra::vcPushState(polyra::vcsmLine | polyra::vcsmColor);
    const TDiatomh* section = Section();
    // Family 14 in the section with id -1 takes a fixed grey instead of the colour of its work in
    // the catalogue.
    if (fCode == 14 && section && section->id() == -1)
        SetColorRGB(0xA8A8A8u, 0.1);
    else
        SetColorRGB(static_cast<uint32_t>(Catalogue().Ergasia(_eCode).Color), 1);
    polyra::vcSetLinePatternScale(1);
    polyra::vcSetLinePatternIndex(fCode == 3 ? DashedLine : SolidLine);
    polyra::vcBegin(polyra::vcpmLineStrip);
    for (const TSecPoint* p : PList)
        polyra::vcVertex2(p->X(), p->Y());
    polyra::vcEnd();
    // The markers wait until the line strip is closed, because they are drawn as shapes of their
    // own and not as vertices of the strip.
    if (ViewVarsOf(GetGrx()).DotsInCurves)
        for (const TSecPoint* p : PList)
            DrawPointMarker(p->X(), p->Y(), 1);
    polyra::vcPopState();
}

void TCurve::DrawSelected()
{
    const TGrx* grx = GetGrx();
    const TSecCurveViewVars vars = ViewVarsOf(grx);
    // Above this view scale the labels use the screen font; at or below it, or without a view,
    // they are drawn with a height in world units and so shrink with the drawing.
    const bool onScreen = grx && grx->ViewScaleX > 8;
    polyra::vcPushState(polyra::vcsmAll);
    polyra::vcSetColor4f(0, 0, 1, 0.5f);
    polyra::vcSetLinePatternIndex(SolidLine);
    polyra::vcBegin(polyra::vcpmLineStrip);
    for (const TSecPoint* p : PList)
        polyra::vcVertex2(p->X(), p->Y());
    polyra::vcEnd();
    // The labels' glyph outlines are flattened finer than usual.
    polyra::vcTFontManager& fonts = *polyra::vcGetApplication().FontManager;
    // The finer tolerance belongs to the font manager, which others share, so it is pushed here
    // and popped after the labels.
    fonts.PushState();
    fonts.SetTolerance(0.1);

    // Four pixels as world lengths.
    double ox = LabelPixels, oy = LabelPixels;
    // The inverse transform turns pixel lengths into world lengths at the current zoom. An axis
    // that runs the other way gives a negative length, hence the fabs that follows.
    polyra::vcInverseTransformDelta(ox, oy);
    ox = std::fabs(ox);
    oy = std::fabs(oy);
    double lineX = 0, lineY = ScreenFontHeight + 2;
    polyra::vcInverseTransformDelta(lineX, lineY);
    lineY = std::fabs(lineY);

    // The world height counts only for the off-screen branch; the screen branch ignores it.
    const auto label = [&](double x, double y, const std::string& text, polyra::vcTRectAlignment align,
                           double angle, double worldHeight) {
        if (onScreen)
            DrawTextAt(x, y, text, align, 0, angle, polyra::vcTFontStyles{});
        else
            DrawWorldTextAt(x, y, text, worldHeight, align, 0, angle, ScreenFontName, polyra::vcTFontStyles{});
    };
    for (int32_t i = 0; i < Count(); ++i) {
        const TSecPoint& p = *PList.GetItem(i);
        polyra::vcSetColor4f(0.3f, 0.3f, 0.9f, 1);
        DrawPointMarker(p.X(), p.Y(), 3);
        polyra::vcSetColor4f(0.9f, 0.9f, 0.9f, 1);
        // These describe the segment from the previous point to this one and stay zero at the
        // first point, which has no segment and leaves the loop before the slope and difference
        // labels.
        double dx = 0, dy = 0, a = 0;
        if (i > 0) {
            const TSecPoint& q = *PList.GetItem(i - 1);
            dx = p.X() - q.X();
            dy = p.Y() - q.Y();
            a = LabelAngle(dx, dy);
        }
        const double ax = p.X() + ox, ay = p.Y() - oy;
        if (vars.XYVisible) {
            const std::string tx = "  X: " + Fixed(p.X(), SecShowXYDecs);
            const std::string ty = "  H: " + Fixed(p.Y(), SecShowXYDecs);
            label(ax, ay, tx, polyra::vcalTopMiddle, 0, 1.3);
            // The second line goes down by one screen line, or by 1.3 world units, the very height
            // given to the text.
            label(ax, ay - (onScreen ? lineY : 1.3), ty, polyra::vcalTopMiddle, 0, 1.3);
        }
        if (i == 0)
            continue;
        const TSecPoint& q = *PList.GetItem(i - 1);
        const double mx = (p.X() + q.X()) / 2, my = (p.Y() + q.Y()) / 2;
        if (vars.KLVisible) {
            const std::string s = CurveSlopeLabel(dx, dy, SecShowKlishDecs);
            // The label of a vertical segment is drawn taller than the percentages when world
            // heights are in use.
            label(mx, my + oy, s, polyra::vcalBottomMiddle, a, s == "8" ? 1.3 : 1);
        }
        if (vars.DXVisible || vars.DYVisible) {
            const std::string s = CurveDiffLabel(dx, dy, vars.DXVisible, vars.DYVisible, SecShowXYDecs);
            if (!s.empty())
                label(mx, my - oy, s, polyra::vcalTopMiddle, a, 1.3);
        }
    }
    fonts.PopState();
    // The red marker is drawn last so that it lies over the blue ones. The stored index is checked
    // against the count because the view holds it apart from the curve.
    if (grx && grx->CurrentItem() == this) {
        const int32_t item = grx->CurrentData.Item;
        if (item >= 0 && item < Count()) {
            polyra::vcSetColor4f(1, 0, 0, 1);
            DrawPointMarker(PList.GetItem(item)->X(), PList.GetItem(item)->Y(), 6);
        }
    }
    polyra::vcPopState();
}

// Shows where the curve would land without changing its points. XOff and YOff are a displacement
// when angle and both scales are Undefined, otherwise the fixed centre of the turn or the scaling.
void TCurve::DrawSpecial(double XOff, double YOff, double aAngle, double ScaleX, double ScaleY)
{
    polyra::vcSetColor4f(0, 0, 1, 0.8f);
    polyra::vcSetLinePatternIndex(fCode == 3 ? DashedLine : SolidLine);
    // For a plain move the angle is the Undefined mark and these values mean nothing; they are
    // used only in the branch that tests the angle.
    const double r = aAngle * DegreeRadians;
    const double s = std::sin(r), c = std::cos(r);
    const bool moveOnly = aAngle == Undefined && ScaleX == Undefined && ScaleY == Undefined;
    polyra::vcBegin(polyra::vcpmLineStrip);
    for (const TSecPoint* p : PList) {
        double x = p->X() + XOff, y = p->Y() + YOff;
        if (!moveOnly) {
            // The angle goes first: when it is given, the scales are ignored.
            if (aAngle != Undefined)
                RotatePointSinCos(XOff, YOff, p->X(), p->Y(), s, c, x, y);
            else
                LerpPoint(XOff, YOff, p->X(), p->Y(), ScaleX, ScaleY, x, y);
        }
        polyra::vcVertex2(x, y);
    }
    polyra::vcEnd();
    // No state is pushed in this method, so the line pattern is put back by hand and a dashed
    // preview does not pass its dashes on.
    polyra::vcSetLinePatternIndex(SolidLine);
}

// ---- hit tests ----

double TCurve::DistFromItem(double xi, double yi, TFloatData& floatData)
{
    floatData.SelMode = -1;
    floatData.Item = -1;
    const TGrx* grx = GetGrx();
    // Without a view the reach is 0, so only an exact hit counts.
    const double near = grx ? grx->MouseClickNearX : 0;
    double best = FarAway;
    for (int32_t i = 0; i < Count(); ++i) {
        const double d = PointDistance(*PList.GetItem(i), xi, yi);
        if (d <= near) {
            best = std::min(std::fabs(best), d);
            floatData.Item = i;
        }
    }
    for (int32_t i = 1; i < Count(); ++i) {
        const double d = SegmentDistance(*PList.GetItem(i - 1), *PList.GetItem(i), xi, yi);
        if (d <= near)
            best = std::min(std::fabs(best), d);
    }
    return best;
}

// True only when the click falls on the point that was already current: the first click on a point
// selects it and returns false, the second returns true.
bool TCurve::SelectItemAt(double xi, double yi)
{
    SelectItem();
    TGrx* grx = GetGrx();
    if (!grx)
        return false;
    const double near = grx->MouseClickNearX;
    int32_t k = -1;
    double best = FarAway;
    for (int32_t i = 0; i < Count(); ++i) {
        const double d = PointDistance(*PList.GetItem(i), xi, yi);
        // Because of the <=, the later of two equally near points wins.
        if (d < near && d <= best) {
            best = d;
            k = i;
        }
    }
    const bool result = k >= 0 && k == grx->CurrentData.Item;
    // With no point within reach, the nearest segment is taken however far it is, and k becomes
    // the index of its end point. A curve of one point has no segment, so k stays -1.
    if (k < 0 && Count() > 0) {
        double seg = FarAway;
        for (int32_t i = 1; i < Count(); ++i) {
            const double d = SegmentDistance(*PList.GetItem(i - 1), *PList.GetItem(i), xi, yi);
            if (d <= seg) {
                seg = d;
                k = i;
            }
        }
        const TDiatomh* section = Section();
        const TSectionSetLink* set = section ? section->Set() : nullptr;
        if (set && set->SetState() == 2 && k > 0) {
            const TSecPoint& at = *PList.GetItem(k);
            // In set state 2 the Side of the segment's end point decides, or that of its start
            // when the end has IsWhat 2. With Side 1 the start becomes current: on the segment
            // from 3 to 4, k goes from 4 to 3. The test k > 0 keeps k - 1 valid.
            const TSecPoint& look = at.IsWhat == 2 ? *PList.GetItem(k - 1) : at;
            if (look.Side == 1)
                k = k - 1;
        }
    }
    // The comparison needs the old index, so it must come before the new one is stored; a click
    // that changes nothing asks for no redraw.
    if (k != grx->CurrentData.Item)
        grx->ChangeWorld();
    grx->CurrentData.Item = k;
    grx->CurrentData.Count = Count();
    return result;
}

// Points go before lines: a point within reach is returned even if a segment passes closer to the
// mouse. The output values are written only on a hit, otherwise the answer is Undefined.
double TCurve::SnapOnItem(double xi, double yi, double& sX, double& sY, int& SnapRes)
{
    if (Count() == 0)
        return Undefined;
    TGrx* grx = GetGrx();
    const double near = grx ? grx->MouseSnapNearX : 0;
    const TSecCurveViewVars vars = ViewVarsOf(grx);
    if (vars.SnapPoint) {
        int32_t k = -1;
        double best = FarAway;
        for (int32_t i = 0; i < Count(); ++i) {
            const double d = PointDistance(*PList.GetItem(i), xi, yi);
            if (d < near && d <= best) {
                best = d;
                k = i;
            }
        }
        if (k >= 0) {
            TSecPoint* p = PList.GetItem(k);
            sX = p->X();
            sY = p->Y();
            SnapRes = 152;
            // The view is also told which point was caught, which the coordinates alone would not
            // say when two points coincide.
            if (auto* view = dynamic_cast<ISectionCurveView*>(grx))
                view->SetSnapSecPoint(p);
            return best;
        }
    }
    if (vars.SnapLine && Count() >= 2) {
        double best = FarAway, fx = 0, fy = 0;
        bool found = false;
        for (int32_t i = 1; i < Count(); ++i) {
            const TSecPoint& a = *PList.GetItem(i - 1);
            const TSecPoint& b = *PList.GetItem(i);
            double x = 0, y = 0;
            const double d = PerpFootOnSegmentXY(a.X(), a.Y(), b.X(), b.Y(), xi, yi, x, y);
            // Undefined means the perpendicular foot lies outside the segment, so beyond a corner
            // only the point snap can answer.
            if (d == Undefined)
                continue;
            const double e = std::fabs(d);
            if (e < near && e <= best) {
                best = e;
                fx = x;
                fy = y;
                found = true;
            }
        }
        if (!found)
            return Undefined;
        sX = fx;
        sY = fy;
        SnapRes = 151;
        return best;
    }
    return Undefined;
}

bool TCurve::IsItemInBox(double aX1, double aY1, double aX2, double aY2, bool)
{
    if (Count() == 0)
        return false;
    const double y0 = std::min(aY1, aY2), y1 = std::max(aY1, aY2);
    const auto inY = [&](const TSecPoint& p) { return y0 <= p.Y() && p.Y() <= y1; };
    // The direction of the drag chooses the rule. From left to right every point must be inside;
    // from right to left, or with no width, one point is enough. Only points are tested, so a
    // segment crossing the box with no point in it does not count.
    if (aX2 > aX1) {
        for (const TSecPoint* p : PList)
            if (!(aX1 <= p->X() && p->X() <= aX2 && inY(*p)))
                return false;
        return true;
    }
    for (const TSecPoint* p : PList)
        if (aX2 <= p->X() && p->X() <= aX1 && inY(*p))
            return true;
    return false;
}

// ---- taking points interactively ----

int TCurve::PreCreate(int mode)
{
    const int r = TSecItem::PreCreate(mode);
    if (r != 0)
        return r;
    TCurrentData& data = GetGrx()->CurrentData;
    data.PreX = data.PreY = 0;
    switch (mode) {
    case 0: return -3;
    case 1:
    case 2:
    case 3: return -4;
    default: return 0;
    }
}

// While the mouse moves, only the preview position that PreDraw shows is stored; the curve itself
// changes when pfinal is true. A negative answer of the base class stops the step.
int TCurve::PreInsert(double px, double py, bool pfinal)
{
    const int base = TSecItem::PreInsert(px, py, pfinal);
    TGrx* grx = GetGrx();
    if (!grx || base < 0)
        return base;
    TCurrentData& data = grx->CurrentData;
    // A negative phase means no position yet, 0 a position to preview and 1 a point taken; PreDraw
    // and PreDone both read it.
    if (data.PrePhase < 0)
        data.PrePhase = 0;
    data.PreX = px;
    data.PreY = py;
    if (!pfinal)
        return 2;
    data.PrePhase = 1;
    switch (data.PreMode) {
    case 0:
        NewPoint(-1, spPoint, px, py, 0);
        data.Item = Count() - 1;
        data.Count = Count();
        return 2;
    case 1:
    case 2: {
        const bool before = data.PreMode == 1;
        TTypPointRec typPoint;
        // The module's new point is made first, while data.Item still names the neighbour it goes
        // beside; inserting into the curve would shift the indices.
        if (TTypicalEditing* editing = TypicalEditingOf(Section()); editing && data.Item >= 0 && data.Item < Count()) {
            // The new point becomes a point of the module beside the
            // current point's typical point; a point on the level's axis
            // stands for the first point of the level's first module.
            const TSecPoint& cur = *PList.GetItem(data.Item);
            const TRefRec& level = before ? Ref.Norm : Ref.Aux;
            const TTypPointRec beside =
                cur.IsWhat == 2 ? editing->LevelFirstPoint(*Section(), level.OdoId, level.LvlId) : cur.TypPointRec;
            typPoint = editing->AddModulePoint(*Section(), beside, data.PreMode, px, py);
        }
        // With current point 3, "before" inserts at 3 and leaves the index, "after" inserts at 4
        // and moves the index to 4, so the new point is current in both cases. With no current
        // point (-1) both insert at 0.
        const int32_t at = before ? std::max(data.Item, 0) : data.Item + 1;
        if (TSecPoint* p = NewPoint(at, spPoint, px, py, 0))
            p->TypPointRec = typPoint;
        if (!before)
            data.Item = std::min(data.Item + 1, Count() - 1);
        data.Count = Count();
        return 2;
    }
    // Only the curve's point moves here; the typical section's module is brought up to date in
    // PreDone.
    case 3:
        if (data.Item >= 0 && data.Item < Count()) {
            PList.GetItem(data.Item)->SetX(px);
            PList.GetItem(data.Item)->SetY(py);
        }
        return 0;
    default: return 2;
    }
}

void TCurve::PreDraw()
{
    const TGrx* grx = GetGrx();
    if (!grx)
        return;
    const TCurrentData& data = grx->CurrentData;
    const int32_t n = Count();
    if (n > 0) {
        polyra::vcSetColor4f(0, 0, 1, 1);
        polyra::vcSetLinePatternIndex(SolidLine);
        // Draws from a point to the mouse and ignores indices outside the list, so the modes below
        // need no special case at the ends of the curve.
        const auto lineFrom = [&](int32_t i) {
            if (i < 0 || i >= n)
                return;
            polyra::vcBegin(polyra::vcpmLines);
            polyra::vcVertex2(PList.GetItem(i)->X(), PList.GetItem(i)->Y());
            polyra::vcVertex2(data.PreX, data.PreY);
            polyra::vcEnd();
        };
        const int32_t item = data.Item;
        switch (data.PreMode) {
        case 0: lineFrom(n - 1); break;
        case 1:
            lineFrom(item - 1);
            lineFrom(item);
            break;
        case 2:
            lineFrom(item);
            lineFrom(item + 1);
            break;
        // The moved point is joined to both neighbours at its new position, so its old position
        // gets no line.
        case 3:
            lineFrom(item - 1);
            lineFrom(item + 1);
            break;
        default: break;
        }
    }
    if (data.PrePhase >= 0) {
        polyra::vcSetColor4f(1, 0, 0, 1);
        DrawPointMarker(data.PreX, data.PreY, 3);
    }
}

int TCurve::PreDone()
{
    TGrx* grx = GetGrx();
    const int base = TSecItem::PreDone();
    if (!grx || base < 0)
        return base;
    const TCurrentData& data = grx->CurrentData;
    // Ended without a point being taken: drawing a line answers -2, the point edits -1, and
    // nothing in the curve is touched.
    if (data.PrePhase != 1)
        return data.PreMode == 0 ? -2 : -1;
    int answer = base;
    switch (data.PreMode) {
    case 0:
        // A finished line becomes a module when a typical section is being edited. This case
        // returns directly, so AfterPointEdit runs for the point edits only.
        if (TTypicalEditing* editing = TypicalEditingOf(Section())) {
            auto* view = dynamic_cast<ISectionCurveView*>(grx);
            editing->ConvertCurveToModule(*Section(), *this, view ? view->FirstCurveRefPnt() : nullptr);
            if (view)
                view->SetFirstCurveRefPntOK(false);
        }
        return -3;
    case 1:
    case 2: answer = -4; break;
    case 3:
        if (TTypicalEditing* editing = TypicalEditingOf(Section()); editing && data.Item >= 0 && data.Item < Count()) {
            const TSecPoint& cur = *PList.GetItem(data.Item);
            if (editing->HasTypPoint(*Section(), cur.TypPointRec)) {
                editing->UpdateModulePoint(*Section(), cur.TypPointRec, cur.X(), cur.Y());
                // A centre point with IsWhat 2 stands for two levels, so the first point of the
                // second level gets the same coordinates; updating one alone would part them.
                if (_Side == sdCentre && cur.IsWhat == 2)
                    editing->UpdateModulePoint(*Section(),
                                               editing->LevelFirstPoint(*Section(), Ref.Aux.OdoId, Ref.Aux.LvlId),
                                               cur.X(), cur.Y());
            }
        }
        answer = -4;
        break;
    default: return base;
    }
    if (TDiatomh* section = Section())
        AfterPointEdit(*section);
    return answer;
}

// An edit of the first line of work 1 drops the family 3 lines and the areas of work 3. An edit of
// the Fyt line keeps that line, marks it as set by hand with FytType 4 and drops the areas. Once
// the type is 4, neither branch removes anything.
void TCurve::AfterPointEdit(TDiatomh& section)
{
    const auto dropTopsoilAreas = [&section] {
        // The items are gathered first and removed in a second loop, since removing them from the
        // list being walked would upset the walk.
        std::vector<TEmbado*> gone;
        for (TEmbado* e : section.Embada)
            if (e->eCode() == 3)
                gone.push_back(e);
        for (TEmbado* e : gone)
            section.RemoveItem(e);
    };
    int32_t at = -1;
    if (_eCode == 1 && section.CurveByEKS(0, at, 1, 0, 0) == this) {
        if (section.FytType == 4)
            return;
        std::vector<TCurve*> gone;
        for (TCurve* c : section.Curves)
            if (c->fCode == 3)
                gone.push_back(c);
        for (TCurve* c : gone)
            section.RemoveItem(c);
        dropTopsoilAreas();
    } else if (section.Fyt() == this) {
        if (section.FytType == 4)
            return;
        section.ManFytika = true;
        section.FytType = 4;
        dropTopsoilAreas();
    }
}

std::string TCurve::PrePrompt()
{
    const TGrx* grx = GetGrx();
    // Without a view the mode counts as -1 and the prompt is empty.
    switch (grx ? grx->CurrentData.PreMode : -1) {
    case 0: return TranslateText("Εισαγωγή σημείου.");
    case 1: return TranslateText("Εισαγωγή σημείου Πριν από το τρέχον.");
    case 2: return TranslateText("Εισαγωγή σημείου Μετά από το τρέχον.");
    case 3: return TranslateText("Τροποποίηση σημείου.");
    default: return {};
    }
}

// ---- names and help ----

std::string TCurve::GetNameFamily() const { return Catalogue().Ergasia(_eCode).NameBig(Catalogue()); }

std::string TCurve::NameFamilyId() const { return std::to_string(id) + "." + GetNameFamily(); }

int TCurve::GetHelpId() const
{
    switch (_eCode) {
    case 1: case 2: case 4: case 5: case 6: case 7: case 9: case 12: case 14: case 15:
    case 18: case 19: case 20: case 21: case 22: case 23: case 24: case 25: return 2219;
    case 3: return 2186;
    case 8: case 11: return 2070;
    case 10: case 26: return 2188;
    case 13: return 2080;
    case 16: return 2060;
    case 17: return 2189;
    default: return -1;
    }
}

// ---- printing ----

void TCurve::Print()
{
    const TGrx* grx = GetGrx();
    if (grx && grx->Prn)
        PrintTo(*grx->Prn);
}

void TCurve::PrintTo(TGenericOutput& prn) const
{
    const TErgasiaItem& work = Catalogue().Ergasia(_eCode);
    // Layer and pen are set before the polyline begins, so they hold for all of it.
    prn.SetLayer(work.Layer);
    prn.PrnSetPen(work.Color, work.LWidth, work.LType, 1, false);
    prn.PrnPolylineBegin(false);
    for (const TSecPoint* p : PList)
        prn.PrnPolyPoint(p->X(), p->Y());
    prn.PrnPolylineEnd(0);
}

void TCurve::PrintCoords(TGenericOutput& prn, double ScaleX, double ScaleY, double LineY, double FontH,
                         const std::string& FontName, int32_t Color, int32_t Decs) const
{
    if (Count() == 0)
        return;
    // Turning and sorting happen on a scratch copy, so printing leaves the curve's own point order
    // alone. The family code goes with it because MakeClockWise treats some families differently.
    TCurve work;
    work.fCode = fCode;
    work._eCode = _eCode;
    CopyXYPointsTo(&work);
    work.MakeClockWise();
    // The sort leaves points at the same X in their order along the line, so at a vertical step
    // the first and last of the run are the heights before and after the step.
    work.SortByX();
    const int32_t n = work.Count();
    const auto X = [&work](int32_t i) { return work.GetX(i); };
    const auto Y = [&work](int32_t i) { return work.GetY(i); };

    const double t = ScaleY * 0.0005;
    const double g = ScaleY * 0.001;
    // The width one label takes along X: font height 2 at ScaleX 100 gives 2. The gap h, 0.015 at
    // that scale, parts the two heights of a step.
    const double f = FontH * 0.01 * ScaleX;
    const double h = ScaleX * 0.00015;
    // One unit of the last printed decimal, 0.01 for Decs = 2: points no farther apart than this
    // share one station label.
    const double q = static_cast<float>(std::pow(10.0f, static_cast<float>(-Decs)));

    // Each point gets its tick, including those whose label finds no room below.
    for (int32_t i = 0; i < n; ++i)
        prn.PrnLine(X(i), LineY + t, X(i), LineY - t);

    const auto text = [&](double v, polyra::vcTRectAlignment align, double x, double y) {
        prn.PrnStringF(Fixed(v, Decs), align, FontName, polyra::vcTFontStyles{}, Color, FontH, 90, x, y, 0);
    };
    const auto same = [](double a, double b, double tol) { return std::fabs(a - b) <= tol; };

    int32_t m = n / 2;
    // Labels are set from the middle outwards, so the middle has first claim on the room. c steps
    // back to the first point at the middle's X, otherwise the two passes would split a vertical
    // step between them.
    int32_t c = m;
    while (c > 0 && same(X(c - 1), X(m), 0.00001))
        --c;

    // Forward from the middle. B: the left edge of the labels of the
    // middle run, where the backward pass starts: a label beside them
    // keeps a whole pitch off, as every other does.
    double A = X(0) - 99999;
    double B = X(c);
    for (int32_t i = c; i < n;) {
        int32_t j = i;
        // Each X is compared with the first of the run and not with its neighbour, so a chain of
        // small steps cannot grow wider than q.
        while (j + 1 < n && same(X(j + 1), X(i), q))
            ++j;
        const double x = X(i);
        if (j == i) {
            // A is the right edge of the last label set. With f = 2 and points at 10, 11 and 12.5,
            // the label at 10 sets A to 11; the one at 11 would need A below 10 and is dropped;
            // the one at 12.5 needs A below 11.5 and is set.
            if (A < x - f / 2) {
                text(Y(i), polyra::vcalMiddleLeft, x, LineY + g);
                text(X(i), polyra::vcalMiddleRight, x, LineY - g);
                A = x + f / 2;
                if (i == c)
                    B = x - f / 2;
            }
        } else if (A < x - 1.5 * f) {
            // A step with room for both heights: the first stands left of x, the last right of it,
            // and the station is written once below.
            text(Y(i), polyra::vcalMiddleLeft, x - f / 2 - h, LineY + g);
            text(Y(j), polyra::vcalMiddleLeft, x + f / 2 + h, LineY + g);
            text(X(i), polyra::vcalMiddleRight, x, LineY - g);
            A = x + 1.5 * f + h;
            if (i == c)
                B = x - 1.5 * f - h;
        } else if (A < x - f / 2) {
            // Room for a single label only: the first height is kept and the last one left out.
            text(Y(i), polyra::vcalMiddleLeft, x, LineY + g);
            text(X(i), polyra::vcalMiddleRight, x, LineY - g);
            A = x + f / 2;
            if (i == c)
                B = x - f / 2;
        }
        // Goes on after the whole run, whether or not it was labelled.
        i = j + 1;
    }
    // Backward, mirrored.
    for (int32_t i = c - 1; i >= 0;) {
        int32_t j = i;
        while (j - 1 >= 0 && same(X(j - 1), X(i), q))
            --j;
        const double x = X(i);
        if (j == i) {
            if (B > x + f / 2) {
                text(Y(i), polyra::vcalMiddleLeft, x, LineY + g);
                text(X(i), polyra::vcalMiddleRight, x, LineY - g);
                B = x - f / 2;
            }
        } else if (B > x + 1.5 * f) {
            // Walking backward, i is the last point of the run and j the first, so their places
            // are swapped and the heights still read from left to right as in the forward pass.
            text(Y(i), polyra::vcalMiddleLeft, x + f / 2 + h, LineY + g);
            text(Y(j), polyra::vcalMiddleLeft, x - f / 2 - h, LineY + g);
            text(X(i), polyra::vcalMiddleRight, x, LineY - g);
            B = x - 1.5 * f - h;
        } else if (B > x + f / 2) {
            text(Y(i), polyra::vcalMiddleLeft, x, LineY + g);
            text(X(i), polyra::vcalMiddleRight, x, LineY - g);
            B = x - f / 2;
        }
        i = j - 1;
    }
}

}  // namespace vialtro
