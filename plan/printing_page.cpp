/*
 * Models one print page as a turned rectangle on the plan: a centre and angle in plan terms, and a
 * paper size in centimetres that the project's print scale turns into plan lengths. The setters
 * keep the visible size equal to the paper less the ruler band and flag the limits, and drawing,
 * picking and snapping derive their corners from these values. Interactive placing goes through
 * PreCreate, PreInsert, PreDraw and PreDone, which share the view's CurrentData, and PreDone
 * writes the result through the setters. Storage and copying carry the paper size, and the visible
 * size is worked out again from it.
 */
#include "plan/printing_page.h"

#include "core/real_point.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/prefs.h"
#include "document/project.h"
#include "document/stream_helpers.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "geometry/plane_geometry.h"
#include "graphics/grx.h"
#include "graphics/screen_drawing.h"
#include "graphics/turned_frame_pick.h"
#include "plan/printing.h"
#include "properties/object_inspector.h"
#include "properties/property_procs.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vialtro {

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr int32_t PageHelpId = 1760;

}  // namespace

// Centre and visible size start as Undefined, which ReCalcLimits takes as "not placed yet" and the
// setters test before they flag the limits.
TPrintingPage::TPrintingPage(TCloneable* aOwner)
    : TBoundedGrxItem(aOwner), _X(Undefined), _Y(Undefined), _VisibleWidth(Undefined), _VisibleHeight(Undefined)
{
    SetHelpId(PageHelpId);
}

TPrintingPage::~TPrintingPage() = default;

// Null when the owner is not a TPrinting, so callers test the result before use.
TPrinting* TPrintingPage::Printing() const { return dynamic_cast<TPrinting*>(Owner); }

const TPrefs* TPrintingPage::Prefs() const
{
    const TProject* project = Project();
    return project ? project->Prefs.get() : nullptr;
}

// Without a project the scale falls back to 1000, so one centimetre of paper covers 10 plan units.
double TPrintingPage::PrintScaleX() const { return Prefs() ? Prefs()->PrintScaleX() : 1000; }
double TPrintingPage::PrintScaleY() const { return Prefs() ? Prefs()->PrintScaleY() : 1000; }

// Marks the project as modified and, when asked, only flags the limits as stale; the box itself is
// worked out later by ReCalcLimits.
void TPrintingPage::Changed(bool Limits)
{
    if (TProject* project = Project())
        project->Change();
    if (Limits)
        SetLimitsInvalidated(true);
}

// ---- properties ----------------------------------------------------------------

void TPrintingPage::SetXc(double v)
{
    _X = v;
    // With the width still Undefined there is no box to refresh, so only the project is marked as
    // changed.
    Changed(_VisibleWidth != Undefined);
}

void TPrintingPage::SetYc(double v)
{
    _Y = v;
    Changed(_VisibleHeight != Undefined);
}

void TPrintingPage::SetAngle(double v)
{
    // The angle is kept normalized, so PreDone may pass in a negative or larger turn.
    _Angle = NormalizeAngle360(v);
    Changed(true);
}

void TPrintingPage::SetMaxWidth(double v)
{
    _MaxWidth = v;
    UpdateVisibleWidth();
}

void TPrintingPage::SetMaxHeight(double v)
{
    _MaxHeight = v;
    UpdateVisibleHeight();
}

void TPrintingPage::SetMarginLeft(double v)
{
    ExtraBorder.Left = v;
    // The margin does not enter the visible width, which is paper less ruler band; DrawPlaisio
    // takes the margins off when it draws the inner frame.
    UpdateVisibleWidth();
    Changed(true);
}

void TPrintingPage::SetMarginRight(double v)
{
    ExtraBorder.Right = v;
    UpdateVisibleWidth();
    Changed(true);
}

void TPrintingPage::SetMarginTop(double v)
{
    ExtraBorder.Top = v;
    UpdateVisibleHeight();
    Changed(true);
}

void TPrintingPage::SetMarginBottom(double v)
{
    ExtraBorder.Bottom = v;
    UpdateVisibleHeight();
    Changed(true);
}

namespace {

// The ruler band of the plan grid in centimetres, 0 without rulers.
double RulerBand(const TPrefs* prefs)
{
    if (!prefs)
        return 0;
    const GridInfoRec& g = prefs->PlGrid;
    // The band counts only with a grid type set and rulers on. For example, font 0.3, border 0.1
    // and tick 0.2 give 0.6, so a 20 cm paper width leaves 19.4 cm visible.
    return g.GridType != 0 && g.Rulers ? g.RulerFontSize + g.RulerBorder + g.RulerTickLen : 0;
}

}  // namespace

void TPrintingPage::UpdateVisibleWidth()
{
    _VisibleWidth = _MaxWidth - RulerBand(Prefs());
    Changed(_X != Undefined);
}

void TPrintingPage::UpdateVisibleHeight()
{
    _VisibleHeight = _MaxHeight - RulerBand(Prefs());
    Changed(_Y != Undefined);
}

// Edges of the visible box before turning. Dividing by 100 turns centimetres at the print scale
// into plan units, and by 2 gives the half width: centre 500, 20 cm and scale 1000 give 400 for
// WX1 and 600 for WX2. Centre and size must be set before these are called.
double TPrintingPage::WX1() const { return _X - _VisibleWidth * PrintScaleX() / 100 / 2; }
double TPrintingPage::WX2() const { return _X + _VisibleWidth * PrintScaleX() / 100 / 2; }
double TPrintingPage::WY1() const { return _Y - _VisibleHeight * PrintScaleY() / 100 / 2; }
double TPrintingPage::WY2() const { return _Y + _VisibleHeight * PrintScaleY() / 100 / 2; }

// Turns the corners of the unturned box about the centre, from lower left through upper left, and
// repeats the first as the fifth so that the outline is closed. The angle is negated here because
// ToPageFrame uses the positive one for the opposite direction, from plan to page.
void TPrintingPage::PageQuad(std::array<double, 5>& X, std::array<double, 5>& Y) const
{
    const double x1 = WX1(), x2 = WX2(), y1 = WY1(), y2 = WY2();
    const double cx[4] = {x1, x1, x2, x2}, cy[4] = {y1, y2, y2, y1};
    for (int i = 0; i < 4; ++i)
        RotatePoint(_X, _Y, cx[i], cy[i], -_Angle, X[static_cast<size_t>(i)], Y[static_cast<size_t>(i)]);
    X[4] = X[0];
    Y[4] = Y[0];
}

double TPrintingPage::HandleSize() const
{
    const TGrx* grx = GetGrx();
    // A fixed 10 view units expressed as a plan length, so the handle keeps its size on screen
    // when zooming: a view scale of 2 gives 5. The test on the scale also avoids a division by
    // zero.
    return grx && grx->ViewScaleX > 0 ? 10 / grx->ViewScaleX : 0;
}

void TPrintingPage::ToPageFrame(double x, double y, double& px, double& py) const
{
    RotatePoint(_X, _Y, x, y, _Angle, px, py);
}

// Maps an offset (u, v) in the page's own axes to the plan. A positive angle turns clockwise with
// y upwards: at 90 degrees the offset (1, 0) lands at (cx, cy - 1). SnapOnFrame builds its right
// and up vectors by the same convention, so the two must change together.
void TPrintingPage::Place(double cx, double cy, double a, double u, double v, double& x, double& y)
{
    const double t = DegToRad(a), c = std::cos(t), s = std::sin(t);
    x = cx + u * c + v * s;
    y = cy - u * s + v * c;
}

// The number is the position in the owner's list plus one, searched on each call, so it shifts
// when an earlier page is removed; 0 means no owner or not in its list.
int32_t TPrintingPage::PageNumber() const
{
    const TPrinting* printing = Printing();
    if (!printing)
        return 0;
    for (int32_t i = 0; i < printing->Count(); ++i)
        if (printing->PrintingPage(i) == this)
            return i + 1;
    return 0;
}

// ---- drawing ---------------------------------------------------------------------

void TPrintingPage::Draw()
{
    const std::string label = TranslateTextFmt("Σελ. %s", {std::to_string(PageNumber())});
    DrawPaperOutline();
    DrawPlaisio(true, label, 0, 0, 0);
}

void TPrintingPage::DrawPaperOutline()
{
    // The outline uses the full paper size, not the visible one, so it lies outside the frame of
    // DrawPlaisio by half the ruler band on each side, even before margins.
    const double a = _MaxWidth * PrintScaleX() / 100, b = _MaxHeight * PrintScaleY() / 100;
    const TGrx* grx = GetGrx();
    const bool white = grx && const_cast<TGrx*>(grx)->WhitePrintMode();
    if (white)
        polyra::vcSetColor4f(0, 0, 0, 1);
    else
        polyra::vcSetColor4f(1, 1, 1, 1);
    polyra::vcSetLinePatternIndex(0xF0F0F0F0u);
    polyra::vcBegin(polyra::vcpmLineStrip);
    const double u[5] = {-a / 2, a / 2, a / 2, -a / 2, -a / 2}, v[5] = {-b / 2, -b / 2, b / 2, b / 2, -b / 2};
    for (int i = 0; i < 5; ++i) {
        double x, y;
        Place(_X, _Y, _Angle, u[i], v[i], x, y);
        polyra::vcVertex2(x, y);
    }
    polyra::vcEnd();
    // Back to the solid pattern, as the pattern is drawing state that would otherwise leave later
    // lines dashed.
    polyra::vcSetLinePatternIndex(0xFFFFFFFFu);
}

void TPrintingPage::DrawPlaisio(bool Filled, const std::string& txt, double OfsX, double OfsY, double OfsAngle)
{
    const TGrx* grx = GetGrx();
    const bool white = grx && const_cast<TGrx*>(grx)->WhitePrintMode();
    if (Filled)
        white ? polyra::vcSetColor4f(0, 0, 0, 1) : polyra::vcSetColor4f(1, 1, 1, 1);
    else
        polyra::vcSetColor4f(0, 0, 1, 1);
    polyra::vcSetLinePatternIndex(0xFFFFFFFFu);
    const double sx = PrintScaleX() / 100, sy = PrintScaleY() / 100;
    // Distances from the centre to each side, with that side's margin taken off, so unequal
    // margins move the frame off centre. With 20 cm visible, a left margin of 1 cm and scale 1000,
    // L is (10 - 1) * 10 = 90.
    const double L = (_VisibleWidth / 2 - ExtraBorder.Left) * sx, R = (_VisibleWidth / 2 - ExtraBorder.Right) * sx,
                 T = (_VisibleHeight / 2 - ExtraBorder.Top) * sy, B = (_VisibleHeight / 2 - ExtraBorder.Bottom) * sy;
    const double theta = _Angle + OfsAngle;
    const double u[4] = {-L, R, R, -L}, v[4] = {T, T, -B, -B};
    double x[4], y[4];
    for (int i = 0; i < 4; ++i) {
        Place(_X, _Y, theta, u[i], v[i], x[i], y[i]);
        // The offsets are subtracted after turning, so a caller that wants the frame at cx passes
        // _X - cx, as PreDraw does.
        x[i] -= OfsX;
        y[i] -= OfsY;
    }
    polyra::vcBegin(polyra::vcpmLineLoop);
    for (int i = 0; i < 4; ++i)
        polyra::vcVertex2(x[i], y[i]);
    polyra::vcEnd();
    if (Filled) {
        polyra::vcSetColor4f(0, 0, 1, 0.1f);
        polyra::vcBegin(polyra::vcpmPolygonFilled);
        for (int i = 0; i < 4; ++i)
            polyra::vcVertex2(x[i], y[i]);
        polyra::vcEnd();
    }
    if (!txt.empty()) {
        polyra::vcSetColor4f(1, 1, 1, 1);
        // Corner 0 is the upper left one of the unturned frame, so the label turns with the page.
        DrawTextAt(x[0], y[0], txt, polyra::vcalBottomMiddle, 5, 0, {});
    }
}

void TPrintingPage::DrawSelected()
{
    DrawPlaisio(false, {}, 0, 0, 0);
    const TGrx* grx = GetGrx();
    // Item 1 is the turning handle: PreCreate, PreviewPlace and PreDone treat it as a rotation in
    // mode 3. The mark is white while that handle is the current one.
    if (grx && grx->CurrentItem() == this && grx->CurrentData.Item == 1)
        polyra::vcSetColor4f(1, 1, 1, 1);
    else
        polyra::vcSetColor4f(0, 0, 1, 1);
    DrawRotatedAxesMark(_X, _Y, WX2(), WY2(), _Angle);
}

// ---- geometry and picking ----------------------------------------------------------

void TPrintingPage::ReCalcLimits()
{
    if (_X == Undefined || _Y == Undefined || _VisibleWidth == Undefined || _VisibleHeight == Undefined) {
        // A page not placed yet covers nothing.
        SetminX(EmptyLimitMin);
        SetminY(EmptyLimitMin);
        SetmaxX(EmptyLimitMax);
        SetmaxY(EmptyLimitMax);
        SetLimitsInvalidated(false);
        return;
    }
    const double a = _VisibleWidth / 2 * PrintScaleX() / 100, c = _VisibleHeight / 2 * PrintScaleY() / 100;
    double x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
    // The box must enclose the turned page, so all four corners are placed and their extremes
    // kept. A frame of 200 by 280 at 90 degrees yields a box 280 wide and 200 high.
    for (double u : {-a, a})
        for (double v : {-c, c}) {
            double x, y;
            Place(_X, _Y, _Angle, u, v, x, y);
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    SetminX(x0);
    SetmaxX(x1);
    SetminY(y0);
    SetmaxY(y1);
    SetLimitsInvalidated(false);
    TGrxItem::ReCalcLimits();
}

double TPrintingPage::DistFromItem(double xi, double yi, TFloatData&)
{
    const TGrx* grx = GetGrx();
    return TurnedFrameDistance(*this, Frame(), xi, yi, grx ? grx->MouseClickNearX / 2 : 0);
}

bool TPrintingPage::SelectItemAt(double xi, double yi) { return TurnedFrameSelectAt(*this, Frame(), xi, yi); }

TTurnedFrame TPrintingPage::Frame() const
{
    // Dividing by 200 joins the centimetre conversion and the halving: these are half sizes, for
    // the whole visible box without the margins.
    return {_X, _Y, _Angle, _VisibleWidth * PrintScaleX() / 200, _VisibleHeight * PrintScaleY() / 200};
}

void TPrintingPage::Translate(double XOff, double YOff, double ZOff)
{
    TBoundedGrxItem::Translate(XOff, YOff, ZOff);
    // The centre has to move along with the limits handled by the base class, since the corners
    // are derived from it.
    _X += XOff;
    _Y += YOff;
}

// Finds where this page would sit if joined to a neighbour near the pointer. The result defaults
// to the pointer itself with angle 0, which stands when no other page is near enough; the first
// near page in list order wins.
void TPrintingPage::SnapOnFrame(double mX, double mY, double& nX, double& nY, double& nA)
{
    nX = mX;
    nY = mY;
    nA = 0;
    TPrinting* printing = Printing();
    TGrx* grx = GetGrx();
    if (!printing || !grx)
        return;
    TPrintingPage* page = nullptr;
    for (int32_t i = 0; i < printing->Count() && !page; ++i) {
        TPrintingPage* p = printing->PrintingPage(i);
        TFloatData fd;
        if (p != this && p->DistFromItem(mX, mY, fd) < grx->MouseSnapNearX)
            page = p;
    }
    if (!page)
        return;
    nA = page->Angle();
    const double W = page->VisibleWidth() * PrintScaleX() / 100, H = page->VisibleHeight() * PrintScaleY() / 100;
    const double t = DegToRad(nA);
    // The neighbour's full width and height as plan vectors along its turned axes. Moving one of
    // them from its centre makes an equally sized page share an edge with it.
    const double rightX = W * std::cos(t), rightY = -W * std::sin(t);
    const double upX = H * std::sin(t), upY = H * std::cos(t);
    page->ToPageFrame(mX, mY, nX, nY);
    const double qx = nX, qy = nY, cx = page->Xc(), cy = page->Yc();
    const auto at = [&](double dx, double dy) {
        nX = cx + dx;
        nY = cy + dy;
    };
    // The diagonals split the neighbour into four triangles, and the one under the pointer picks
    // the side. With centre (1000, 1000), angle 0, W 200 and H 280, the pointer (1080, 1010) lies
    // in the right triangle and gives (1200, 1000).
    if (printing->PageType() == 0) {
        const double x1 = page->WX1(), x2 = page->WX2(), y1 = page->WY1(), y2 = page->WY2();
        if (PointInTriangleXY(qx, qy, cx, cy, x1, y1, x2, y1))
            at(-upX, -upY);
        else if (PointInTriangleXY(qx, qy, cx, cy, x1, y1, x1, y2))
            at(-rightX, -rightY);
        else if (PointInTriangleXY(qx, qy, cx, cy, x1, y2, x2, y2))
            at(upX, upY);
        else if (PointInTriangleXY(qx, qy, cx, cy, x2, y2, x2, y1))
            at(rightX, rightY);
    } else if (H > W) {
        // A tall page is continued sideways and, in the branch below, a wide or square one upwards
        // or downwards; the pointer's side of the centre decides which way.
        qx >= cx ? at(rightX, rightY) : at(-rightX, -rightY);
    } else {
        qy >= cy ? at(upX, upY) : at(-upX, -upY);
    }
}

// ---- the insertion protocol ----------------------------------------------------------

int TPrintingPage::PreCreate(int mode)
{
    const int r = TGrxItem::PreCreate(mode);
    if (r != 0)
        return r;
    TGrx* grx = GetGrx();
    // Phase -2 makes PreDraw skip the preview until the phase moves on.
    grx->CurrentData.PrePhase = -2;
    if (mode == 0 || mode == 2)
        return 1;
    if (mode == 3 && grx->CurrentData.Item != 1) {
        // Keeps the distance from the grabbed point to the centre, so the page does not jump under
        // the pointer. Centre 500 grabbed at 480 stores 20, and a pointer at 600 then puts the
        // centre at 620.
        grx->CurrentData.PreOfsX = _X - grx->CurrentData.PreX;
        grx->CurrentData.PreOfsY = _Y - grx->CurrentData.PreY;
    }
    return -4;
}

int TPrintingPage::PreInsert(double px, double py, bool pfinal)
{
    const int r = TurnedFrameFollowPointer(*this, px, py, pfinal);
    if (r < 0 || !pfinal)
        return r;
    // A page attached to another takes its place and angle from the page
    // under the click.
    TCurrentData& data = GetGrx()->CurrentData;
    if (data.PreMode == 2) {
        double a = 0;
        // The snapped centre replaces the pointer position in PreX and PreY, which PreDone later
        // takes as the page's centre. The angle has no such slot, so it is set on the page here.
        SnapOnFrame(px, py, data.PreX, data.PreY, a);
        _Angle = a;
    }
    return r;
}

// Works out centre and angle for the preview without changing the page; PreDone repeats the same
// sums for mode 3, so keep the two in step.
void TPrintingPage::PreviewPlace(double& cx, double& cy, double& a)
{
    const TGrx* grx = GetGrx();
    const TCurrentData& data = grx->CurrentData;
    switch (data.PreMode) {
    case 3:
        if (data.Item == 1) {
            cx = _X;
            cy = _Y;
            const double beta = AngleOfVector(data.PreX - _X, data.PreY - _Y);
            const double gamma = AngleOfVector(WX2() - _X, WY2() - _Y);
            // Gamma is the direction of the unturned upper right corner and beta that of the
            // pointer. The difference is negated because positive page angles run clockwise: a
            // square page with its corner at 45 and the pointer at 135 gives -90.
            a = -NormalizeAngle360(beta - gamma);
        } else {
            cx = data.PreX + data.PreOfsX;
            cy = data.PreY + data.PreOfsY;
            a = _Angle;
        }
        break;
    case 0:
        cx = data.PreX;
        cy = data.PreY;
        a = _Angle;
        break;
    case 2:
        SnapOnFrame(data.PreX, data.PreY, cx, cy, a);
        break;
    default:
        // Another mode shows the page at the plan origin, unturned.
        cx = 0;
        cy = 0;
        a = 0;
        break;
    }
}

void TPrintingPage::PreDraw()
{
    TGrx* grx = GetGrx();
    if (!grx || grx->CurrentData.PrePhase == -2)
        return;
    double cx = 0, cy = 0, a = 0;
    PreviewPlace(cx, cy, a);
    // DrawPlaisio adds the page's own angle and position, so only the differences are passed: the
    // corners are turned by a and end up around (cx, cy).
    DrawPlaisio(true, {}, _X - cx, _Y - cy, a - _Angle);
}

int TPrintingPage::PreDone()
{
    TGrx* grx = GetGrx();
    const int r = TGrxItem::PreDone();
    if (r != 0)
        return r;
    const TCurrentData& data = grx->CurrentData;
    const int mode = data.PreMode;
    const bool created = mode == 0 || mode == 2;
    // No usable pointer position was reached, so the page is left as it is and only the return
    // code tells creating from editing.
    if (data.PrePhase <= 0)
        return created ? -2 : -1;
    if (mode == 3 && data.Item == 1) {
        const double beta = AngleOfVector(data.PreX - _X, data.PreY - _Y);
        const double gamma = AngleOfVector(WX2() - _X, WY2() - _Y);
        SetAngle(beta - gamma);
        // The second call negates the turn stored by the first, so a difference of 90 ends as 270,
        // the same turn as the preview's -90. Gamma is unaffected, since WX2 and WY2 ignore the
        // angle.
        SetAngle(-NormalizeAngle360(_Angle));
    } else if (mode == 3) {
        SetXc(data.PreX + data.PreOfsX);
        SetYc(data.PreY + data.PreOfsY);
    } else if (created) {
        SetXc(data.PreX);
        SetYc(data.PreY);
    }
    return created ? -3 : -4;
}

std::string TPrintingPage::PrePrompt() { return TranslateText("Δώστε θέση σελίδας"); }

// ---- undo, names, inspector ------------------------------------------------------------

void TPrintingPage::DeleteItem()
{
    // Deselecting has to come before extraction, while the page still exists; after ExtractItem
    // nothing here may touch a member.
    if (GetSelected() || (GetGrx() && GetGrx()->CurrentItem() == this))
        DeselectItem();
    if (TPrinting* printing = Printing())
        printing->ExtractItem(this);  // the extracted page is freed here
}

std::string TPrintingPage::ObjectName(bool Plural, const TFloatData&) const
{
    return TranslateText(Plural ? "Σελίδες" : "Σελίδα");
}

void TPrintingPage::RegisterProperties(TObjectInspector& oi)
{
    oi.OpenPage(TranslateText("Γενικά#Standard#"));
    oi.Open(TranslateText("Θέση"));
    // Each row pairs the field's address with its setter, so a value set that way also updates the
    // derived sizes and marks the project as changed.
    oi.AddReal(TranslateText("Κέντρο X"), &_X, MakeSetter<&TPrintingPage::SetXc>(this));
    oi.AddReal(TranslateText("Κέντρο Y"), &_Y, MakeSetter<&TPrintingPage::SetYc>(this));
    oi.AddReal(TranslateText("Γωνία"), &_Angle, MakeSetter<&TPrintingPage::SetAngle>(this));
    oi.Close();
    oi.Open(TranslateText("Περιθώριο"));
    oi.AddReal(TranslateText("Αριστερά"), &ExtraBorder.Left, MakeSetter<&TPrintingPage::SetMarginLeft>(this));
    oi.AddReal(TranslateText("Πάνω"), &ExtraBorder.Top, MakeSetter<&TPrintingPage::SetMarginTop>(this));
    oi.AddReal(TranslateText("Δεξιά"), &ExtraBorder.Right, MakeSetter<&TPrintingPage::SetMarginRight>(this));
    oi.AddReal(TranslateText("Κάτω"), &ExtraBorder.Bottom, MakeSetter<&TPrintingPage::SetMarginBottom>(this));
    oi.Close();
    oi.ClosePage();
}

std::unique_ptr<TCloneable> TPrintingPage::NewClone(TCloneable*) const
{
    // The copy gets this page's owner, whatever owner is passed in, but is not added to the page
    // list.
    return std::make_unique<TPrintingPage>(Owner);
}

void TPrintingPage::AssignTo(TCloneable& clone) const
{
    TBoundedGrxItem::AssignTo(clone);
    // Throws std::bad_cast when the target is not a print page. The fields are then copied
    // directly, so the copy itself does not go through the setters.
    auto& p = dynamic_cast<TPrintingPage&>(clone);
    p._X = _X;
    p._Y = _Y;
    p._MaxWidth = _MaxWidth;
    p._MaxHeight = _MaxHeight;
    p._Angle = _Angle;
    p.PrnRec = PrnRec;
    p.ExtraBorder = ExtraBorder;
    // The visible size follows from the paper and the ruler settings.
    const double band = RulerBand(p.Prefs());
    p._VisibleWidth = p._MaxWidth - band;
    p._VisibleHeight = p._MaxHeight - band;
    p.SetLimitsInvalidated(true);
}

// ---- storage ---------------------------------------------------------------------------

void TPrintingPage::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Double(_X);
    w.Double(_Y);
    w.Double(_MaxWidth);
    w.Double(_MaxHeight);
    w.Double(_Angle);
    WritePrinterInfoRec(w, PrnRec);
    w.Double(ExtraBorder.Top);
    w.Double(ExtraBorder.Left);
    w.Double(ExtraBorder.Right);
    w.Double(ExtraBorder.Bottom);
    StreamEndRecord(St);
}

void TPrintingPage::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    TGrxItem::LoadFromStream(St);
    RecordOpened = length >= 0;
    ReadComplete = false;
    // Without an opened record no field is read and the page keeps its present values;
    // RecordOpened and ReadComplete are then both false.
    if (length < 0)
        return;
    TFieldReader r(St, length);
    _X = r.Double();
    _Y = r.Double();
    // The setters derive the visible size from the current ruler settings. They come after the
    // centre is read, so that they also flag the limits.
    SetMaxWidth(r.Double());
    SetMaxHeight(r.Double());
    _Angle = r.Double();
    ReadPrinterInfoRec(r, PrnRec);
    ExtraBorder.Top = r.Double();
    ExtraBorder.Left = r.Double();
    ExtraBorder.Right = r.Double();
    ExtraBorder.Bottom = r.Double();
    ReadComplete = r.Complete();
    StreamEndRecord(St);
}

}  // namespace vialtro
