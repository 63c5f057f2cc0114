// The grade line as a model object: styles, PI list, cloning, the stored
// record, picking and snapping, and the insertion and editing protocol of
// the profile window. The recomputation is in poly_line_calc.cpp.
#include "profile/model/poly_line.h"

#include "core/message_box.h"
#include "core/real_point.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/project.h"
#include "document/stream_helpers.h"
#include "document/undo.h"
#include "engine/transforms_2d.h"
#include "geometry/plane_geometry.h"
#include "geometry/segment_offset.h"
#include "graphics/grx.h"
#include "graphics/screen_drawing.h"
#include "profile/model/lse.h"
#include "profile/model/pi_flag.h"
#include "road/record_reader.h"

#include <cmath>

namespace vialtro {

namespace {

void SetStyle(TLineHeader& h, int code, const char* name, const char* axisName, const char* layer,
              const char* axisLayer, int32_t color, int32_t lType, bool printAxis)
{
    h.code = code;
    h.Name = TranslateText(name);
    h.AxisName = TranslateText(axisName);
    // An empty layer is kept empty and not sent through the translation.
    h.Layer = *layer ? TranslateText(layer) : std::string();
    h.AxisLayer = TranslateText(axisLayer);
    h.Color = color;
    h.LWidth = 1;
    h.LType = lType;
    h.PrintAxis = printAxis;
    h.PrintLine = true;
    h.Visible = true;
    h.LTypeFactor = 1.0;
    h.AxisFont = "Arial";
    h.AxisFontSize = 0.2;
    h.AxisOrder = -1;
}

// The height of a curve handle in world units: 30 screen units.
double HandleHeight() { return polyra::vcInverseTransformDistance(0, 30 * CurrentDPIScale); }

}  // namespace

TPolyLine::TPolyLine(TCloneable* aOwner) : TBoundedGrxItem(aOwner)
{
    // These are defaults for a new line; LoadFromStream replaces all five styles when the stored
    // record is there.
    SetStyle(KoryfesProps, -2, "Πολυγωνική", "Υψόμετρα Πολυγωνικής", "POLYGONIKI#Layer Name#",
             "YPSOMETRA_POLYGONIKHS#Layer Name#", 0xFF0000, 2, false);
    SetStyle(CurveProps, -3, "Ερυθρά", "Υψόμετρα Ερυθράς", "ERYTHRA#Layer Name#", "YPSOMETRA_ERYTHRAS#Layer Name#",
             0xFF0000, 1, true);
    SetStyle(SlopeProps, 4, "Κλίσεις", "Κλίσεις", "", "KLISEIS#Layer Name#", 0xFFFFFF, 1, true);
    SetStyle(TangentSlopeProps, 33, "S#Slope#", "S#Slope#", "", "PROFILE_SLOPE#Layer Name#", 0xFFFFFF, 1, false);
    SetStyle(RealLengthProps, 35, "Πραγματικό μήκος", "Πραγματικό μήκος", "", "REAL_LENGTH#Layer Name#", 0xFFFFFF, 1,
             false);
    SetHelpId(1850);
}

TPolyLine::~TPolyLine() = default;

TLse* TPolyLine::Lse() const { return TLse::Of(this); }

bool TPolyLine::IsCurrent() const
{
    const TLse* lse = Lse();
    return lse && lse->PLines.IndexOf(this) == lse->CurrentPoly();
}

TCloneable* TPolyLine::UndoCompanion(int actType)
{
    TLse* lse = Lse();
    // Only a modification of the profile's current line takes GradeState along; for other actions,
    // and for a line that is not the current one, there is no companion.
    return actType == atModified && lse && IsCurrent() ? &lse->GradeState : nullptr;
}

// An Idx of -1 appends, any other value inserts before that index, and Idx equal to the count
// appends too. The list owns the new PI and the returned pointer only refers to it. Curves and
// limits are not brought up to date here, which leaves that to the caller.
TLsePolyPI* TPolyLine::Addpoint(int Idx, double x, double y)
{
    auto pi = std::make_unique<TLsePolyPI>(this);
    TLsePolyPI* p = Idx == -1 ? PIList.Add(std::move(pi)) : PIList.Insert(Idx, std::move(pi));
    p->x = x;
    p->y = y;
    return p;
}

void TPolyLine::DeletePoint(int idx)
{
    SetLimitsInvalidated(true);
    // idx has to be a valid index, as it is not checked here. The curve depends on the neighbours
    // of the deleted PI, so everything is recomputed before the profile is told of the change.
    PIList.Delete(idx);
    CalcAllPIs();
    if (TLse* lse = Lse())
        lse->Change();
}

void TPolyLine::DeleteItem()
{
    if (TLse* lse = Lse())
        lse->RemoveItem(this);
}

std::unique_ptr<TCloneable> TPolyLine::NewClone(TCloneable*) const { return std::make_unique<TPolyLine>(Owner); }

void TPolyLine::AssignTo(TCloneable& clone) const
{
    TBoundedGrxItem::AssignTo(clone);
    auto& c = dynamic_cast<TPolyLine&>(clone);
    c.ActivePoint = ActivePoint;
    c.ActiveX = ActiveX;
    c.ActiveY = ActiveY;
    c.ActiveR = ActiveR;
    // The clone may already hold points, so both lists are emptied before they are filled.
    c.PIList.Clear();
    for (const auto& pi : PIList) {
        // The copy is owned by the clone, not by this line: a PI finds its line through its owner,
        // and a copy with the old owner would work on the old line.
        auto copy = std::make_unique<TLsePolyPI>(&c);
        pi->CloneObject(static_cast<TCloneable&>(*copy));
        c.PIList.Add(std::move(copy));
    }
    c.Curve.Clear();
    for (int64_t i = 0; i < Curve.Count(); ++i) {
        auto copy = std::make_unique<TCurvePoint>(&c);
        Curve[i]->CloneObject(static_cast<TCloneable&>(*copy));
        c.Curve.Add(std::move(copy));
    }
}

void TPolyLine::Translate(double XOff, double YOff, double ZOff)
{
    TBoundedGrxItem::Translate(XOff, YOff, ZOff);
    // Only the PIs are moved, and the curve is then computed anew from them. Their flags need no
    // shift because they hold offsets from their PI. ZOff goes no further than the base class.
    for (const auto& pi : PIList) {
        pi->x += XOff;
        pi->y += YOff;
    }
    CalcAllPIs();
    SetLimitsInvalidated(true);
}

void TPolyLine::HideAllFlags()
{
    // The switch acts on screen and on paper alike, since TPIFlag::Draw and both of its print
    // methods test it.
    for (const auto& pi : PIList)
        pi->Flag->isPrintable = false;
}

void TPolyLine::ShowAllFlags()
{
    for (const auto& pi : PIList)
        pi->Flag->isPrintable = true;
}

void TPolyLine::SetActiveX(double v)
{
    if (ActivePoint < 0 || ActivePoint >= PIList.Count())
        return;
    // v is a chainage, while a PI holds its distance from the profile's start: with a start of
    // 1000, a v of 1250 puts the PI at x = 250. ActiveX keeps the chainage, as PreInsert does with
    // xs().
    PIList[ActivePoint]->SetX(v - TLse::StartKilometerOf(this));
    TellFit(FitCurves(ActivePoint, ActivePoint));
    ActiveX = v;
}

void TPolyLine::SetActiveY(double v)
{
    if (ActivePoint < 0 || ActivePoint >= PIList.Count())
        return;
    PIList[ActivePoint]->SetY(v);
    TellFit(FitCurves(ActivePoint, ActivePoint));
    // Read back from the PI, so the field shows the height it really holds after the fit.
    ActiveY = PIList[ActivePoint]->y;
}

void TPolyLine::SetActiveR(double v)
{
    if (ActivePoint < 0 || ActivePoint >= PIList.Count())
        return;
    PIList[ActivePoint]->SetRadius(v);
    TellFit(FitCurves(ActivePoint, ActivePoint));
    // Read back after the fit, so the field follows the radius the PI ended up with and not the
    // one asked for.
    ActiveR = PIList[ActivePoint]->Radius();
}

void TPolyLine::TellFit(const std::vector<std::string>& Said)
{
    std::string text;
    // The messages are put one under the other in a single box; an empty list shows nothing.
    for (const std::string& line : Said)
        text += (text.empty() ? "" : "\r") + line;
    if (!text.empty())
        ShowMessageBox(text, TMsgKind::Warning);
}

void TPolyLine::CopyToPrePolyLine()
{
    TLse* lse = Lse();
    if (!lse)
        return;
    // The profile owns this second line. It is made at the first use and filled again afterwards,
    // so the same object serves each edit.
    if (!lse->PrePolyLine)
        lse->PrePolyLine = std::make_unique<TPolyLine>(lse);
    TPolyLine& pre = *lse->PrePolyLine;
    pre.ActivePoint = ActivePoint;
    pre.ActiveX = ActiveX;
    pre.ActiveY = ActiveY;
    pre.ActiveR = ActiveR;
    pre.PIList.Clear();
    // Only the place and the radius go over, which leaves the new PIs with flags of their own. The
    // radius is written straight to the field, so SetRadius does not run for the copy.
    for (const auto& pi : PIList)
        pre.Addpoint(-1, pi->x, pi->y)->_ArcRadius = pi->_ArcRadius;
    pre.Curve.Clear();
    for (int64_t i = 0; i < Curve.Count(); ++i) {
        auto copy = std::make_unique<TCurvePoint>(&pre);
        Curve[i]->CloneObject(static_cast<TCloneable&>(*copy));
        pre.Curve.Add(std::move(copy));
    }
}

// Gives the radius of the curve at PI i whose tangent point lies at station X. The first and last
// PI have only one leg, so they can carry no curve and answer 0.
double TPolyLine::RadiusFromCurveEnd(int i, double X) const
{
    if (i <= 0 || i >= PIList.Count() - 1)
        return 0;
    const TLsePolyPI& V = *PIList[i];
    const TLsePolyPI& P = *PIList[i - 1];
    const TLsePolyPI& N = *PIList[i + 1];
    const double aP = AngleOfVector(P.x - V.x, P.y - V.y);
    const double aN = AngleOfVector(N.x - V.x, N.y - V.y);
    const double t = std::abs(aP - aN);
    // The angle between the legs is brought to 180 or less, whichever way round the two directions
    // were measured: 190 becomes 170.
    const double u = t <= 180 ? t : 360 - t;
    // Legs in one straight line leave no corner to round, and the radius would grow without bound.
    if (std::abs(t - 180) < 1e-5)
        return 0;
    const double half = DegToRad(u / 2);
    // The tangent length is X - V.x over the cosine of the leg's direction, and L is the distance
    // from the PI to the curve's centre. A negative L means that X lies on the other leg. With
    // legs at 135 and 45 degrees and X - V.x = 5, the first try gives -10 and the second 10, so
    // the radius is 10 * sin 45 = 7.07.
    double L = (X - V.x) / std::cos(DegToRad(aP)) / std::cos(half);
    if (L < 0)
        L = (X - V.x) / std::cos(DegToRad(aN)) / std::cos(half);
    return L * std::sin(half);
}

double TPolyLine::SectionDy(double KmPos, bool ZeroInNormalMode) const
{
    const TLse* lse = Lse();
    if (!lse)
        return 0;
    // A caller passing true gets no offset in modes 0, 1 and 4; the flags pass false and get the
    // offset in each mode. The result can be Undefined, which the flags test for.
    if (ZeroInNormalMode && (lse->LseMode == 0 || lse->LseMode == 1 || lse->LseMode == 4))
        return 0;
    return lse->Sections.SectionDy(KmPos);
}

std::string TPolyLine::ObjectName(bool Plural, const TFloatData&) const
{
    return Plural ? TranslateText("Πολυγωνικές") : KoryfesProps.Name;
}

std::string TPolyLine::PrePrompt() { return TranslateText("Δώστε σημείο πολυγωνικής."); }

// ---- stored form ----

void TPolyLine::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    KoryfesProps.SaveToStream(St);
    CurveProps.SaveToStream(St);
    // The counts stand inside the line's record, but the PIs and the curve points follow after it
    // has been closed. LoadFromStream relies on this order.
    w.Int32(static_cast<int32_t>(PIList.Count()));
    w.Int32(static_cast<int32_t>(Curve.Count()));
    // The vertex the inspector shows is a selection, no data of the line:
    // the comparison with the file leaves it aside.
    const bool compared = TProject::WritingForComparison();
    w.Int32(compared ? -1 : ActivePoint);
    w.Double(compared ? 0 : ActiveX);
    w.Double(compared ? 0 : ActiveY);
    w.Double(compared ? 0 : ActiveR);
    w.Bool(Visible);
    SlopeProps.SaveToStream(St);
    TangentSlopeProps.SaveToStream(St);
    RealLengthProps.SaveToStream(St);
    StreamEndRecord(St);
    for (const auto& pi : PIList)
        pi->SaveToStream(St);
    Curve.SaveToStream(St);
}

void TPolyLine::LoadFromStream(TStream& St)
{
    TBoundedGrxItem::LoadFromStream(St);
    PIList.Clear();
    Curve.Clear();
    int32_t piCount = 0, curveCount = 0;
    const int32_t length = StreamReadRecord(St);
    // Without a record both counts stay 0 and the line keeps its present styles, with empty lists.
    if (length >= 0) {
        KoryfesProps.LoadFromStream(St);
        CurveProps.LoadFromStream(St);
        TRecordReader r(St, length);
        r.Int32(piCount);
        r.Int32(curveCount);
        r.Int32(ActivePoint);
        r.Double(ActiveX);
        r.Double(ActiveY);
        r.Double(ActiveR);
        r.Bool(Visible);
        SlopeProps.LoadFromStream(St);
        TangentSlopeProps.LoadFromStream(St);
        RealLengthProps.LoadFromStream(St);
        StreamEndRecord(St);
    }
    // Each element is a record of its own: the counts are believed only as
    // far as records follow.
    for (int32_t i = 0; i < piCount; ++i) {
        auto pi = std::make_unique<TLsePolyPI>(this);
        // A PI that fails to load ends the run and is dropped, while those read before it stay.
        if (!pi->LoadFromStream(St))
            break;
        PIList.Add(std::move(pi));
    }
    // LoadRun takes what it can in one go and its answer is the index at which reading point by
    // point carries on; when it equals curveCount the loop has nothing left to do.
    for (int32_t i = Curve.LoadRun(St, curveCount, this); i < curveCount; ++i) {
        auto p = std::make_unique<TCurvePoint>(this);
        if (!p->LoadFromStream(St))
            break;
        Curve.Add(std::move(p));
    }
}

// ---- limits, picking, snapping ----

void TPolyLine::ReCalcLimits()
{
    // The old limits are dropped first, otherwise the box could grow but not shrink after a PI
    // moves inwards. Only the PIs count towards it.
    ClearLimits();
    for (const auto& pi : PIList)
        ExpandLimits(pi->x, pi->y);
    SetLimitsInvalidated(false);
    TBoundedGrxItem::ReCalcLimits();
}

double TPolyLine::DistFromItem(double xi, double yi, TFloatData&)
{
    const TGrx* grx = GetGrx();
    if (!grx)
        return 1e100;
    const double Tx = grx->MouseClickNearX, Ty = grx->MouseClickNearY;
    // The tests run from the smallest target to the largest: the PIs, then the curve handles, then
    // the legs. SelectItemAt uses the same order and tolerances, so that what is found here is
    // also what gets selected.
    for (const auto& pi : PIList) {
        const double a = std::abs(xi - pi->x), b = std::abs(yi - pi->y);
        if (a < Tx && b < Ty)
            return std::hypot(a, b);
    }
    const double H = HandleHeight();
    for (int64_t i = 1; i + 1 < PIList.Count(); ++i) {
        const TLsePolyPI& p = *PIList[i];
        // A handle stands upright on each end of the curve and reaches H above it. A hit answers
        // 0, so no other item can be nearer.
        for (const auto& [ex, ey] : {std::pair{p._ArcE1X, p._ArcE1Y}, std::pair{p._ArcE2X, p._ArcE2Y}})
            if (std::abs(ex - xi) < Tx && yi > ey && yi - ey < H)
                return 0;
    }
    if (PIList.Empty())
        return 1e100;
    for (int64_t i = 1; i < PIList.Count(); ++i) {
        const TLsePolyPI& a = *PIList[i - 1];
        const TLsePolyPI& b = *PIList[i];
        // This relies on the PIs standing in rising x: once a leg starts past xi, those after it
        // do too.
        if (a.x > xi)
            break;
        if (xi > b.x)
            continue;
        double t = 0;
        const double d = SegmentOffsetOfXY(xi, yi, a.x, a.y, b.x, b.y, t);
        const double fx = a.x + t * (b.x - a.x), fy = a.y + t * (b.y - a.y);
        // The tolerance is tested on the nearest point of the leg, separately across and up,
        // because the two directions may have different scales.
        if (std::abs(fx - xi) < Tx && std::abs(fy - yi) < Ty)
            return std::abs(d);
    }
    return 1e100;
}

bool TPolyLine::SelectItemAt(double xi, double yi)
{
    const bool A = SelectItem();
    TGrx* grx = GetGrx();
    if (!grx)
        return A;
    TCurrentData& data = grx->CurrentData;
    const double Tx = grx->MouseClickNearX, Ty = grx->MouseClickNearY;
    const int n = static_cast<int>(PIList.Count());
    const auto choose = [&](int item, int selMode) {
        // The old item has to be read before it is overwritten. choose stands first in the
        // conditions below so that the selection is stored even when A is false; the result is
        // true only for a PI that was already the chosen one.
        const bool same = data.Item == item;
        data.Item = item;
        data.Count = n;
        data.SelMode = selMode;
        return same;
    };
    for (int i = 0; i < n; ++i)
        if (std::abs(xi - PIList[i]->x) < Tx && std::abs(yi - PIList[i]->y) < Ty)
            return choose(i, -10) && A;
    const double H = HandleHeight();
    for (int i = 1; i + 1 < n; ++i) {
        const TLsePolyPI& p = *PIList[i];
        if (std::abs(p._ArcE1X - xi) < Tx && yi > p._ArcE1Y && yi - p._ArcE1Y < H)
            return choose(i, 10) && A;
        if (std::abs(p._ArcE2X - xi) < Tx && yi > p._ArcE2Y && yi - p._ArcE2Y < H)
            return choose(i, 11) && A;
    }
    for (int i = 1; i < n; ++i) {
        const TLsePolyPI& a = *PIList[i - 1];
        const TLsePolyPI& b = *PIList[i];
        double t = 0;
        SegmentOffsetOfXY(xi, yi, a.x, a.y, b.x, b.y, t);
        const double fx = a.x + t * (b.x - a.x), fy = a.y + t * (b.y - a.y);
        if (t >= 0 && t <= 1 && std::abs(fx - xi) < Tx && std::abs(fy - yi) < Ty) {
            // A hit on a leg chooses the PI at its end, yet answers false even if that PI was
            // chosen before.
            choose(i, -10);
            return false;
        }
    }
    return A;
}

double TPolyLine::SnapOnItem(double xi, double yi, double& sX, double& sY, int& SnapRes)
{
    if (SnapMode == 2)
        return SnapOnRedLine(xi, yi, sX, sY, SnapRes);
    if (SnapMode == 1)
        return SnapOnPLine(xi, yi, sX, sY, SnapRes);
    // In the snap results 150 stands for nothing found, 151 for a point along the line and 152 for
    // a PI.
    SnapRes = 150;
    return Undefined;
}

double TPolyLine::SnapOnRedLine(double xi, double yi, double& sX, double& sY, int& SnapRes)
{
    const TGrx* grx = GetGrx();
    SnapRes = 150;
    if (!grx || PIList.Empty())
        return Undefined;
    const double Sx = grx->MouseSnapNearX, Sy = grx->MouseSnapNearY;
    // The two ends are tried before the curve, so a pointer near an end catches the PI itself and
    // not a point beside it.
    for (const TLsePolyPI* pi : {PIList.First(), PIList.Last()})
        if (std::abs(xi - pi->x) < Sx && std::abs(yi - pi->y) < Sy) {
            sX = pi->x;
            sY = pi->y;
            SnapRes = 152;
            return std::hypot(xi - pi->x, yi - pi->y);
        }
    double y = 0;
    if (Curve.YatX(xi, y) >= 0 && std::abs(y - yi) < Sy) {
        // The snap is straight up or down: the station stays that of the pointer and only the
        // height is taken from the curve.
        sX = xi;
        sY = y;
        SnapRes = 151;
        return std::abs(y - yi);
    }
    return Undefined;
}

double TPolyLine::SnapOnPLine(double xi, double yi, double& sX, double& sY, int& SnapRes)
{
    const TGrx* grx = GetGrx();
    SnapRes = 150;
    if (!grx || PIList.Empty())
        return Undefined;
    const double Sx = grx->MouseSnapNearX, Sy = grx->MouseSnapNearY;
    const auto near = [&](double x, double y) { return std::abs(xi - x) < Sx && std::abs(yi - y) < Sy; };
    double best = 1e100;
    bool taken = false;
    int res = 150;
    for (int64_t i = 1; i < PIList.Count(); ++i) {
        const TLsePolyPI& a = *PIList[i - 1];
        const TLsePolyPI& b = *PIList[i];
        double t = 0;
        const double d = SegmentOffsetOfXY(xi, yi, a.x, a.y, b.x, b.y, t);
        if (std::abs(d) >= best)
            continue;
        // On a leg its two corners go before the nearest point, so a pointer close to a PI does
        // not slide along the leg.
        if (near(a.x, a.y)) {
            sX = a.x, sY = a.y, res = 152, taken = true;
        } else if (near(b.x, b.y)) {
            sX = b.x, sY = b.y, res = 152, taken = true;
        } else if (t > 0 && t < 1) {
            sX = a.x + t * (b.x - a.x), sY = a.y + t * (b.y - a.y), res = 151, taken = true;
        }
        best = std::abs(d);
    }
    // A point along a leg is taken above without a look at the tolerance, so the final choice is
    // tested here. sX and sY may have been written even when the answer is Undefined, so callers
    // have to go by the result.
    if (taken && near(sX, sY)) {
        SnapRes = res;
        return best;
    }
    return Undefined;
}

// ---- insertion and editing ----

double TPolyLine::ClampBetween(double px, int lo, int hi) const
{
    // Keeps the PIs in rising x, which the picking of legs depends on. Between neighbours at 100
    // and 200, a px of 95 becomes 100.001 and one of 205 becomes 199.999. An index outside the
    // list sets no limit on its side.
    const int n = static_cast<int>(PIList.Count());
    if (lo >= 0 && lo < n && px <= PIList[lo]->x)
        px = PIList[lo]->x + 0.001;
    if (hi >= 0 && hi < n && px >= PIList[hi]->x)
        px = PIList[hi]->x - 0.001;
    return px;
}

int TPolyLine::PreCreate(int mode)
{
    const int r = TBoundedGrxItem::PreCreate(mode);
    if (r != 0)
        return r;
    TCurrentData& data = GetGrx()->CurrentData;
    data.PreX = data.PreY = 0;
    switch (mode) {
    case 0: data.SelMode = -10; return -3;
    // Only the editing of an existing PI or curve end needs the second line, so the other modes
    // leave it alone.
    case 1: CopyToPrePolyLine(); return -4;
    case 2:
    case 3: return -4;
    case 4: return -3;
    default: return 0;
    }
}

int TPolyLine::PreInsert(double px, double py, bool pfinal)
{
    const int base = TBoundedGrxItem::PreInsert(px, py, pfinal);
    TGrx* grx = GetGrx();
    if (!grx)
        return base;
    TCurrentData& data = grx->CurrentData;
    if (data.PrePhase < 0)
        data.PrePhase = 0;
    // The pointer is recorded for unconfirmed positions as well; the list itself changes only when
    // pfinal is set.
    data.PreX = px;
    data.PreY = py;
    if (!pfinal)
        return 2;
    data.PrePhase = 1;
    int answer = 2;
    const int n = static_cast<int>(PIList.Count());
    const int item = data.Item;
    switch (data.PreMode) {
    case 0:
    case 4: {
        // An appended point has to lie past the chosen PI, so one put at or before it is moved
        // 0.001 beyond. After each addition the new PI becomes the chosen one and the next point
        // is measured against it.
        if (item >= 0 && item < n && PIList[item]->x >= data.PreX)
            data.PreX = PIList[item]->x + 0.001;
        TLsePolyPI* pi = Addpoint(-1, data.PreX, py);
        data.Item = static_cast<int>(PIList.Count()) - 1;
        data.Count = static_cast<int>(PIList.Count());
        ActivePoint = data.Item;
        ActiveX = pi->xs();
        ActiveY = pi->y;
        ActiveR = pi->Radius();
        answer = 2;
        break;
    }
    case 1:
        if (item >= 0 && item < n && data.SelMode == -10) {
            // The PI may move only between its two neighbours; the first and last are free on
            // their outer side.
            px = ClampBetween(px, item - 1, item + 1);
            PIList[item]->SetX(px);
            PIList[item]->SetY(py);
            TellFit(FitCurves(item, item));
        } else if (item > 0 && item < n - 1 && (data.SelMode == 10 || data.SelMode == 11)) {
            // With a curve end picked, only the station of the pointer counts: the radius is
            // worked out from px and py is left unused. The first and last PI are kept out because
            // they carry no curve.
            PIList[item]->SetRadius(RadiusFromCurveEnd(item, px));
            TellFit(FitCurves(item, item));
        }
        answer = 0;
        break;
    case 2:
        if (item >= 0 && item <= n) {
            // The new PI takes the index item and pushes the old one up. Item is left as it is and
            // so names the new PI, and a further point goes in before that one.
            Addpoint(item, ClampBetween(px, item - 1, item), py);
            data.Count = static_cast<int>(PIList.Count());
        }
        answer = 2;
        break;
    case 3:
        if (item >= 0 && item < n) {
            Addpoint(item + 1, ClampBetween(px, item, item + 1), py);
            // Item moves on to the new PI, so that a series of points is laid one after the other
            // along the line.
            data.Item = item + 1;
            data.Count = static_cast<int>(PIList.Count());
        }
        answer = 2;
        break;
    default: break;
    }
    // The box is brought up to date at once, since a point may have landed outside the old one.
    SetLimitsInvalidated(true);
    ReCalcLimits();
    return answer;
}

int TPolyLine::PreDone()
{
    TGrx* grx = GetGrx();
    const int r = TBoundedGrxItem::PreDone();
    if (!grx)
        return r;
    const TCurrentData& data = grx->CurrentData;
    if (data.PrePhase == 1) {
        // Points added or inserted by PreInsert have had no fit yet, so the whole line is computed
        // here, and only when a confirmed point was the last one given.
        CalcAllPIs();
        if (data.PreMode == 0)
            return -3;
        if (data.PreMode >= 1 && data.PreMode <= 3)
            return -4;
        return r;
    }
    return data.PreMode == 0 ? -2 : -1;
}

}  // namespace vialtro
