// The points of a road's parallel lines, the offset laws of their
// stretches, the hiding of stretches, the pen of a line and the stored form
// of a line with its points.
#include "road/par_line.h"

#include "core/program_settings.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/item_changes.h"
#include "document/project.h"
#include "document/stream_helpers.h"
#include "document/undo.h"
#include "geometry/circle_geometry.h"
#include "geometry/plane_geometry.h"
#include "properties/object_inspector.h"
#include "properties/property_procs.h"
#include "road/diaplat.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/record_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace vialtro {

bool IsEntryCode(int code) { return code == ParArcIn || code == ParQuadIn || code == ParCubicIn || code == ParBlend; }
bool IsExitCode(int code) { return code == ParArcOut || code == ParQuadOut || code == ParCubicOut; }

// ---- spare points ----

namespace {

// The points of cleared lines, kept for the next points of any line of this
// thread: a road's lines are cleared and made again on every calculation
// (each pointer move while a vertex is dragged), and so allocate nothing.
constexpr size_t MaxSpareParPoints = 1 << 15;

// Lines cleared while the thread ends (after the list is gone) keep nothing.
thread_local bool SparesGone = false;

struct TSpareParPoints {
    std::vector<std::unique_ptr<TParPoint>> Points;
    ~TSpareParPoints() { SparesGone = true; }
};

std::vector<std::unique_ptr<TParPoint>>* SpareParPoints()
{
    if (SparesGone)
        return nullptr;
    static thread_local TSpareParPoints spares;
    return &spares.Points;
}

// A new point of Line: a kept one made afresh in its place, or a new one.
std::unique_ptr<TParPoint> NewParPoint(TParLine* Line)
{
    std::vector<std::unique_ptr<TParPoint>>* spares = SpareParPoints();
    if (!spares || spares->empty())
        return std::make_unique<TParPoint>(Line);
    TParPoint* at = spares->back().release();
    spares->pop_back();
    at->~TParPoint();
    return std::unique_ptr<TParPoint>(new (at) TParPoint(Line));
}

void KeepSpareParPoints(std::vector<std::unique_ptr<TParPoint>>& Points)
{
    if (std::vector<std::unique_ptr<TParPoint>>* spares = SpareParPoints())
        for (auto& p : Points)
            if (p && spares->size() < MaxSpareParPoints)
                spares->push_back(std::move(p));
    Points.clear();
}

}  // namespace

// ---- TParPoint ----

TParPoint::TParPoint(TParLine* aOwner) : TCloneable(aOwner) {}

TParLine* TParPoint::Line() const { return static_cast<TParLine*>(Owner); }

std::string TParPoint::GetPointNoStr() const
{
    const TParLine* line = Line();
    const int n = line ? line->IndexOfPoint(this) + 1 : 0;
    return std::to_string(n) + " / " + std::to_string(line ? line->Count() : 0);
}

std::string TParPoint::ObjectName() const { return TranslateText("Σημείο οριογραμμής δρόμου"); }

void TParPoint::Changed() const
{
    if (TParLine* line = Line()) {
        // The drawing points follow the line's points.
        line->DrawDone = false;
        line->Changed();
    }
}

void TParPoint::KeepMadeAt(int Koryfi, double Offset)
{
    if (Koryfi < 0) {
        MadeX = MadeY = MadeOffset = Undefined;
        return;
    }
    MadeX = _X;
    MadeY = _Y;
    MadeOffset = Offset;
}

bool TParPoint::MadeFromItsStation(double& Offset) const
{
    if (MadeOffset == Undefined || _X != MadeX || _Y != MadeY)
        return false;
    Offset = MadeOffset;
    return true;
}

double TParPoint::AxisOffset(double xth) const
{
    double d = _W;
    const TParLine* line = Line();
    if (line && line->Parent) {
        const double p = line->Parent->GetWidthAtXth(xth);
        if (p != Undefined)
            d += p;
    }
    return d;
}

void TParPoint::_SetXth(double val)
{
    _Xth = val;
    Changed();
    if (_W == Undefined) {
        _FixNext = true;
        return;
    }
    _FixNext = false;
    TParLine* line = Line();
    const TRoad* road = line ? line->Road() : nullptr;
    if (!road)
        return;
    double x = _X, y = _Y;
    int koryfi = 0;
    const double offset = AxisOffset(val);
    road->PerpToAxisShared(val, offset, x, y, koryfi, line->AxisHint(val));
    line->KeepAxisHint(val, koryfi);
    if (!OldMethod) {
        _X = x;
        _Y = y;
        KeepMadeAt(koryfi, offset);
    }
    line->Widen(x, y);
    if (!OldMethod)
        line->FixItemXth(this);
}

void TParPoint::_SetW(double val)
{
    _W = val;
    Changed();
    if (_Xth == Undefined)
        return;
    TParLine* line = Line();
    if (!line)
        return;
    if (!OldMethod && _FixNext)
        line->FixItemXth(this);
    _FixNext = false;
    const TRoad* road = line->Road();
    if (!road)
        return;
    double x = _X, y = _Y;
    int koryfi = 0;
    const double offset = AxisOffset(_Xth);
    road->PerpToAxisShared(_Xth, offset, x, y, koryfi, line->AxisHint(_Xth));
    line->KeepAxisHint(_Xth, koryfi);
    if (!OldMethod) {
        _X = x;
        _Y = y;
        KeepMadeAt(koryfi, offset);
    }
    line->Widen(x, y);
}

void TParPoint::_SetX(double val)
{
    _X = val;
    Changed();
    TParLine* line = Line();
    if (!line)
        return;
    if (_Y != Undefined) {
        _FixNext = false;
        const TRoad* road = line->Road();
        if (road && !OldMethod) {
            double dist = 0;
            _Xth = road->KmPosOfPoint(TRealPoint{_X, _Y}, dist);
            _W = dist;
            line->FixItemXth(this);
        }
    }
    if (line->Quiet)
        line->Widen(val, line->GetminY() <= line->GetmaxY() ? line->GetminY() : Undefined);
    else
        line->ExpandHorLimits(val);
}

void TParPoint::_SetY(double val)
{
    _Y = val;
    Changed();
    TParLine* line = Line();
    if (!line)
        return;
    if (_X != Undefined) {
        _FixNext = false;
        const TRoad* road = line->Road();
        if (road && !OldMethod) {
            double dist = 0;
            _Xth = road->KmPosOfPoint(TRealPoint{_X, _Y}, dist);
            _W = dist;
            line->FixItemXth(this);
        }
    }
    if (line->Quiet)
        line->Widen(line->GetminX() <= line->GetmaxX() ? line->GetminX() : Undefined, val);
    else
        line->ExpandVerLimits(val);
}

void TParPoint::_SetR(double val)
{
    _R = val;
    Changed();
}

void TParPoint::_SetPenUp(uint8_t val)
{
    _PenUp = val;
    Changed();
    if (TParLine* line = Line())
        line->ResetDrawing();
}

void TParPoint::_SetID1(uint8_t val)
{
    _ID1 = val;
    Changed();
}

void TParPoint::_SetID2(uint8_t val)
{
    _ID2 = val;
    Changed();
}

void TParPoint::Translate(double XOff, double YOff, double)
{
    _X += XOff;
    _Y += YOff;
}

void TParPoint::Rotate(double XOff, double YOff, double sina, double cosa)
{
    RotatePointSinCos(XOff, YOff, _X, _Y, sina, cosa, _X, _Y);
}

void TParPoint::Scale(double XOff, double YOff, double ScaleX, double ScaleY)
{
    _X = XOff + (_X - XOff) * ScaleX;
    _Y = YOff + (_Y - YOff) * ScaleY;
}

void TParPoint::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    for (double v : {_X, _Y, _Xth, _W})
        w.Double(v);
    w.Bool(_FixNext);
    w.Byte(_PenUp);
    w.Byte(_ID1);
    w.Byte(_ID2);
    for (double v : {_R, _Ld, _StartW, _StopW})
        w.Double(v);
    const char zeros[80] = {};
    w.Bytes(zeros, 80);
    w.Int32(Top);
    for (uint8_t b : {idd1, idd2, Code, static_cast<uint8_t>(OldMethod ? 1 : 0),
                      static_cast<uint8_t>(FollowAxis ? 1 : 0), Color})
        w.Byte(b);
    w.Bytes(zeros, 3);
    w.Int32(lType);
    StreamEndRecord(St);
}

void TParPoint::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length >= 0) {
        TRecordReader r(St, length);
        for (double* v : {&_X, &_Y, &_Xth, &_W})
            r.Double(*v);
        r.Bool(_FixNext);
        r.Byte(_PenUp);
        r.Byte(_ID1);
        r.Byte(_ID2);
        for (double* v : {&_R, &_Ld, &_StartW, &_StopW})
            r.Double(*v);
        r.Skip(80);
        r.Int32(Top);
        for (uint8_t* b : {&idd1, &idd2, &Code})
            r.Byte(*b);
        r.Bool(OldMethod);
        r.Bool(FollowAxis);
        r.Byte(Color);
        r.Skip(3);
        r.Int32(lType);
        if (Color == 255)
            Color = 0;
    }
    StreamEndRecord(St);
}

// ---- TParLine ----

std::string ParIdName(int id)
{
    switch (std::abs(id)) {
    case 0: return "Άξονας";
    case 11: return "Νησίδες κεντρικές";
    case 21: return "Μπαριέρες κεντρικές";
    case 31: return "Εσωτ. γραμμή οδοστρώματος";
    case 41: return "Λωρίδες κυκλοφορίας";
    case 42: return "Λωρίδα αλλαγής ταχύτητας";
    case 51:
    case 52: return "Οδόστρωμα";
    case 61: return "Νησίδες parking";
    case 71: return "Πλευρικές νησίδες";
    case 81: return "Πλευρικές μπαριέρες";
    case 101:
    case 102: return "Κατάστρωμα";
    case 111: return "Αρχή πρανούς";
    case 121: return "Κατάληψη";
    case 131: return "Χαντάκι";
    case 141: return "Άκρο τάφρου";
    case 142:
    case 143: return "Πυθμένας τάφρου";
    case 240: return "Άξονας ρεύματος";
    case 245: return "ΛΕΑ";
    case 250: return "Νησίδα";
    case 260: return "Άξονας τροχιάς";
    case 301: return "Εσωτερική περιβάλλουσα";
    case 302: return "Εξωτερική περιβάλλουσα";
    default: return "Οριογραμμή";
    }
}

TParLine::TParLine(TRoad* aOwner, int32_t aId) : TBoundedGrxItem(aOwner), ID(aId), FRoad(aOwner) {}

TParLine::~TParLine() = default;

TRoad* TParLine::Road() const { return FRoad; }

int TParLine::Index() const
{
    const TRoad* road = Road();
    if (!road)
        return -1;
    for (size_t i = 0; i < road->ParLinesList.size(); ++i)
        if (road->ParLinesList[i].get() == this)
            return static_cast<int>(i);
    return -1;
}

void TParLine::Changed() const
{
    if (Quiet)
        return;
    if (TProject* project = Project())
        ChangeProjectItem(*project, *this);
}

void TParLine::Widen(double x, double y)
{
    if (!Quiet) {
        ExpandLimits(x, y);
        return;
    }
    if (x == Undefined || y == Undefined)
        return;
    SetminX(std::min(GetminX(), x));
    SetmaxX(std::max(GetmaxX(), x));
    SetminY(std::min(GetminY(), y));
    SetmaxY(std::max(GetmaxY(), y));
}

void TParLine::ResetDrawing()
{
    // A hundred cleared entries; of a buffer of that size only the entries
    // written since the last reset need clearing (a line is reset once per
    // point added while it is built).
    if (DrawPnt.size() == 100)
        std::fill_n(DrawPnt.begin(), std::min<size_t>(FDrawPntWritten, 100), TDrawPnt{});
    else
        DrawPnt.assign(100, TDrawPnt{});
    FDrawPntWritten = 0;
    DrawPntCount = 0;
    DrawDone = false;
}

std::string TParLine::ObjectName(bool Plural, const TFloatData&) const
{
    if (Plural)
        return TranslateText("Οριογραμμές δρόμου");
    std::string s = TranslateText(ParIdName(ID));
    if (ID > 0)
        s += " " + TranslateText("δεξιά");
    else if (ID < 0)
        s += " " + TranslateText("αριστερά");
    const TRoad* road = Road();
    return s + " (" + (road ? road->Name() : std::string()) + ")";
}

void TParLine::Translate(double XOff, double YOff, double ZOff)
{
    TBoundedGrxItem::Translate(XOff, YOff, ZOff);
    for (const auto& p : ParPoints)
        p->Translate(XOff, YOff, ZOff);
    ResetDrawing();
}

void TParLine::Rotate(double XOff, double YOff, double aAngle)
{
    TBoundedGrxItem::Rotate(XOff, YOff, aAngle);
    const double s = std::sin(DegToRad(aAngle)), c = std::cos(DegToRad(aAngle));
    for (const auto& p : ParPoints)
        p->Rotate(XOff, YOff, s, c);
    ResetDrawing();
}

void TParLine::Scale(double XOff, double YOff, double ScaleX, double ScaleY)
{
    TBoundedGrxItem::Scale(XOff, YOff, ScaleX, ScaleY);
    if (ScaleX == 0 || ScaleY == 0)
        return;
    for (const auto& p : ParPoints)
        p->Scale(XOff, YOff, ScaleX, ScaleY);
    ResetDrawing();
}

void TParLine::ReCalcLimits()
{
    ClearLimits();
    // Widening the limits point by point keeps, for each coordinate, the
    // first value the points give it and then only the values further out:
    // the same limits come from the first point, the first points with an x
    // and with a y, and the points furthest out, widened in their order.
    const size_t n = ParPoints.size();
    if (n == 0) {
        SetLimitsInvalidated(false);
        return;
    }
    // The first point; for x and for y: the first point with one, the least
    // and the greatest (with their values alongside).
    std::array<size_t, 7> pick{0, n, n, n, n, n, n};
    double lo[2] = {0, 0}, hi[2] = {0, 0};
    for (size_t i = 0; i < n; ++i) {
        const TParPoint& p = *ParPoints[i];
        const double v[2] = {p._X, p._Y};
        for (size_t c = 0; c < 2; ++c) {
            if (v[c] == Undefined)
                continue;
            size_t* k = &pick[1 + 3 * c];
            if (k[0] == n) {
                k[0] = k[1] = k[2] = i;
                lo[c] = hi[c] = v[c];
            } else if (v[c] < lo[c]) {
                k[1] = i;
                lo[c] = v[c];
            } else if (v[c] > hi[c]) {
                k[2] = i;
                hi[c] = v[c];
            }
        }
    }
    std::sort(pick.begin(), pick.end());
    for (size_t m = 0; m < pick.size() && pick[m] < n; ++m)
        if (m == 0 || pick[m] != pick[m - 1])
            ExpandLimits(ParPoints[pick[m]]->_X, ParPoints[pick[m]]->_Y);
    SetLimitsInvalidated(false);
}

void TParLine::DeleteItem()
{
    if (TRoad* road = Road())
        road->DelParLine(this);
}

int TParLine::IndexOfPoint(const TParPoint* pt) const
{
    // New points stand at or near the end.
    for (size_t i = ParPoints.size(); i-- > 0;)
        if (ParPoints[i].get() == pt)
            return static_cast<int>(i);
    return -1;
}

TParPoint* TParLine::iPoint(int i) const
{
    const int n = Count();
    if (i < 0)
        i += n;
    return i >= 0 && i < n ? ParPoints[static_cast<size_t>(i)].get() : nullptr;
}

TParPoint* TParLine::AddPoint(int at, bool oldMethod, bool followAxis)
{
    std::unique_ptr<TParPoint> owned = NewParPoint(this);
    TParPoint* p = owned.get();
    if (at < 0)
        ParPoints.push_back(std::move(owned));
    else
        ParPoints.insert(ParPoints.begin() + at, std::move(owned));
    // The values of a new point; as the setters would, the change is told
    // and the drawing data reset (once).
    p->_X = p->_Y = p->_Xth = p->_W = Undefined;
    p->_FixNext = false;
    p->_R = p->_StartW = p->_StopW = p->_Ld = 0;
    p->Top = 0;
    p->_ID1 = p->_ID2 = 0;
    p->_PenUp = 0;
    Changed();
    ResetDrawing();
    p->OldMethod = oldMethod;
    p->FollowAxis = followAxis;
    return p;
}

TParPoint* TParLine::NewPoint() { return AddPoint(-1, false, true); }
TParPoint* TParLine::OldPoint() { return AddPoint(-1, true, false); }

TParPoint* TParLine::InsertPoint(int i)
{
    if (i < 0 || i > Count())
        throw EVialtroError("TParLine.InsertPoint: index out of range");
    return AddPoint(i, false, false);
}

TParPoint* TParLine::InsertOldPoint(int i)
{
    if (i < 0 || i > Count())
        throw EVialtroError("TParLine.InsertOldPoint: index out of range");
    return AddPoint(i, true, false);
}

void TParLine::DeletePoint(int i)
{
    if (i < 0 || i >= Count())
        throw EVialtroError("TParLine.DeletePoint: index out of range");
    ParPoints.erase(ParPoints.begin() + i);
    Changed();
    DrawDone = false;
}

void TParLine::Clear()
{
    KeepSpareParPoints(ParPoints);
    ParPoints.clear();
    ResetDrawing();
    FAxisHint = 0;
    FAxisHintXth = Undefined;
}

void TParLine::FixItemXth(TParPoint* pt)
{
    const int a = IndexOfPoint(pt);
    if (a < 0)
        return;
    const double x0 = pt->_Xth;
    // Already in its place: after every station not greater, before every greater one.
    if ((a == 0 || ParPoints[static_cast<size_t>(a - 1)]->_Xth <= x0) &&
        (a + 1 == Count() || ParPoints[static_cast<size_t>(a + 1)]->_Xth > x0))
        return;
    std::unique_ptr<TParPoint> owned = std::move(ParPoints[static_cast<size_t>(a)]);
    ParPoints.erase(ParPoints.begin() + a);
    const double x = pt->_Xth;
    // The first of the other points with a greater station; equal stations
    // stay before the moved point.
    auto at = std::upper_bound(ParPoints.begin(), ParPoints.end(), x,
                               [](double v, const std::unique_ptr<TParPoint>& p) { return v < p->_Xth; });
    ParPoints.insert(at, std::move(owned));
}

int TParLine::GetParallelPos(double iXth, int Hint) const
{
    const int n = Count();
    if (n == 0)
        return -1;
    Hint = std::max(Hint, 0);
    if (Hint >= n)
        return n;
    // A walk in increasing stations finds the stretch at the hint or the
    // next one; otherwise a binary search from the hint.
    if (ParPoints[static_cast<size_t>(Hint)]->_Xth > iXth)
        return Hint;
    if (Hint + 1 < n && ParPoints[static_cast<size_t>(Hint + 1)]->_Xth > iXth)
        return Hint + 1;
    auto it = std::upper_bound(ParPoints.begin() + Hint, ParPoints.end(), iXth,
                               [](double v, const std::unique_ptr<TParPoint>& p) { return v < p->_Xth; });
    return static_cast<int>(it - ParPoints.begin());
}

int TParLine::ParPointAtXth(double iXth) const
{
    const int p = GetParallelPos(iXth, 0);
    if (p < 0)
        return -1;
    if (p > 0 && std::fabs(ParPoints[static_cast<size_t>(p - 1)]->_Xth - iXth) < 5e-4)
        return p - 1;
    if (p < Count() && std::fabs(ParPoints[static_cast<size_t>(p)]->_Xth - iXth) < 5e-4)
        return p;
    return -1;
}

// ---- offsets ----

namespace {

double Sgn(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// asin(p / q) with the guards of the arc laws.
double AsinS(double p, double q)
{
    if (std::fabs(q) < 1e-5)
        return 0;
    if (std::fabs(q) < std::fabs(p))
        return M_PI / 2;
    return std::asin(p / q);
}

}  // namespace

double TParLine::GetWidthAtXthAndPoint(double Xth, int aNo) const
{
    const int n = Count();
    if (aNo < 0 || aNo > n - 1)
        return Undefined;
    const TParPoint& P = *ParPoints[static_cast<size_t>(aNo)];
    if (aNo == n - 1)
        return P._W;
    const TParPoint& Q = *ParPoints[static_cast<size_t>(aNo + 1)];
    const double s = Xth - (P._Xth - P._Ld);
    const double t = (Q._Xth + Q._Ld) - Xth;
    switch (P._ID2) {
    case ParStraight: {
        const double dx = Q._Xth - P._Xth;
        // Two points at one station: the offset jumps at the second.
        if (dx == 0)
            return P._W;
        return P._W + (Q._W - P._W) * (Xth - P._Xth) / dx;
    }
    case ParArcIn: {
        const double g = Sgn(Q._W - P._W);
        return P._W + g * P._R * (std::cos(AsinS(P._Ld, P._R)) - 1) + g * P._R * (1 - std::cos(AsinS(s, P._R)));
    }
    case ParArcOut: {
        const double g = Sgn(P._W - Q._W);
        return Q._W + g * P._R * (std::cos(AsinS(Q._Ld, P._R)) - 1) + g * P._R * (1 - std::cos(AsinS(t, P._R)));
    }
    case ParQuadIn:
        return P._R == 0 ? P._StopW : P._StartW + s * s * (P._StopW - P._StartW) / P._R;
    case ParQuadOut:
        return P._R == 0 ? P._StopW : P._StopW - t * t * (P._StopW - P._StartW) / P._R;
    case ParCubicIn:
        return P._R == 0 ? P._StopW : P._StartW + s * s * s * (P._StopW - P._StartW) / P._R;
    case ParCubicOut:
        return P._R == 0 ? P._StopW : P._StopW - t * t * t * (P._StopW - P._StartW) / P._R;
    case ParBlend: {
        if (P._R == 0)
            return P._StopW;
        const double u = s / P._R;
        return P._StartW + (P._StopW - P._StartW) * (3 * u * u - 2 * u * u * u);
    }
    default:
        // A stretch without an offset law (it is not drawn): the straight
        // law between its points.
        return Q._Xth == P._Xth ? P._W : P._W + (Q._W - P._W) * (Xth - P._Xth) / (Q._Xth - P._Xth);
    }
}

double TParLine::GetWidthAtXth(double Xth) const
{
    const int k = GetParallelPos(Xth, 0) - 1;
    if (k < 0)
        return Undefined;
    return GetWidthAtXthAndPoint(Xth, k);
}

double TParLine::GetWidthAtXthHinted(double Xth, int& Hint) const
{
    const int k = GetParallelPos(Xth, Hint) - 1;
    if (k < 0 || k < Hint)
        return Undefined;
    Hint = k;
    return GetWidthAtXthAndPoint(Xth, k);
}

double TParLine::ExtGetWidthAtXtH(double Xth) const
{
    const TRoad* road = Road();
    const TRoadPI* last = road ? road->iPI(-1) : nullptr;
    const double e = last ? last->CurveEnd() : 0;
    return GetWidthAtXth(std::clamp(Xth, 0.0, std::max(e, 0.0)));
}

bool TParLine::GetWidthXYAtXth(double Xth, double& Width, double& X, double& Y) const
{
    Width = GetWidthAtXth(Xth);
    if (Width == Undefined)
        return false;
    if (Parent) {
        const double p = Parent->GetWidthAtXth(Xth);
        if (p != Undefined)
            Width += p;
    }
    const TRoad* road = Road();
    if (!road)
        return false;
    int koryfi = 0, element = -1;
    const double az = road->PointPerpToAxis(Xth, Width, X, Y, koryfi, element, 0);
    return az != Undefined && koryfi >= 0;
}

bool TParLine::GetWidthXYAtXth(double Xth, double& Width, TRealPoint& P) const
{
    return GetWidthXYAtXth(Xth, Width, P.xi, P.yi);
}

bool TParLine::ExtGetWidthXYAtXth(double Xth, double& Width, TRealPoint& P) const
{
    const TRoad* road = Road();
    const TRoadPI* last = road ? road->iPI(-1) : nullptr;
    const double e = last ? last->CurveEnd() : 0;
    return GetWidthXYAtXth(std::clamp(Xth, 0.0, std::max(e, 0.0)), Width, P);
}

double TParLine::GetSpecialWidthAtXth(double Xth) const
{
    const TRoad* road = Road();
    const int a = std::abs(ID);
    const int s = ID < 0 ? -1 : 1;
    if ((a == 102 || a == 111) && road && road->ParLineByID(s * 101))
        return 0;
    if (a == 121) {
        const double w121 = GetWidthAtXth(Xth);
        const TParLine* slope = road ? road->ParLineByID(s * 111) : nullptr;
        const double w111 = slope ? slope->GetWidthAtXth(Xth) : 0;
        return w121 - w111;
    }
    return GetWidthAtXth(Xth);
}

double TParLine::GetRadiusAtXth(double Xth) const
{
    bool lTurn = false;
    return GetRadiusAtXth(Xth, lTurn);
}

double TParLine::GetRadiusAtXth(double Xth, bool& lTurn) const
{
    const TRoad* road = Road();
    const double E = road ? road->EndXth() : 0;
    double s1 = Xth - 0.02, s2 = Xth, s3 = Xth + 0.02;
    if (s1 < 0) {
        s1 = 0;
        s2 = 0.02;
        s3 = 0.04;
    } else if (s3 > E) {
        s1 = E - 0.04;
        s2 = E - 0.02;
        s3 = E;
    }
    TRealPoint p1, p2, p3;
    double w1 = 0;
    GetWidthXYAtXth(s1, w1, p1);
    GetWidthXYAtXth(s2, w1, p2);
    GetWidthXYAtXth(s3, w1, p3);
    lTurn = TurnDirectionAt(p1, p2, p3) > 0;
    TRealPoint c;
    double r = -1;
    if (!CircleThrough3Points(p1, p2, p3, c, r))
        return -1;
    return r;
}

// ---- hiding ----

TParPoint* TParLine::CutPoint(double Xth, double W)
{
    TParPoint* p = NewPoint();
    p->_SetID1(ParStraight);
    p->_SetID2(ParStraight);
    p->FollowAxis = true;
    p->_SetXth(Xth);
    p->_SetW(W);
    // Inside a widening's stretch the point keeps the stretch's law: the
    // offsets past it stay on the widening's curve, not on a straight to
    // the stretch's end.
    const int k = IndexOfPoint(p);
    const TParPoint* before = iPoint(k - 1);
    const TParPoint* after = iPoint(k + 1);
    if (k < 1 || k + 1 >= Count() || !before || !after || before->_Xth > Xth || after->_Xth <= Xth)
        return p;
    const uint8_t law = before->_ID2;
    if (!IsEntryCode(law) && !IsExitCode(law))
        return p;
    p->_SetID1(law);
    p->_SetID2(law);
    p->_SetR(before->_R);
    p->_StartW = before->_StartW;
    p->_StopW = before->_StopW;
    p->_Ld = IsEntryCode(law) ? Xth - (before->_Xth - before->_Ld) : after->_Xth + after->_Ld - Xth;
    return p;
}

void TParLine::PenUpFromToEnd(double Xth, bool ToEnd)
{
    const TParPoint* before = iPoint(GetParallelPos(Xth, 0) - 1);
    const uint8_t pen = before ? before->_PenUp : 0;
    const uint8_t color = before ? before->Color : 0;
    // The width where the cut begins, read before the new point, still
    // without one, joins the line.
    TParPoint* p = CutPoint(Xth, GetWidthAtXth(Xth));
    const int k = GetParallelPos(Xth - 0.001, 0);
    if (ToEnd) {
        for (int i = std::max(k, 0); i < Count(); ++i)
            iPoint(i)->_SetPenUp(1);
    } else {
        for (int i = 0; i < k; ++i)
            iPoint(i)->_SetPenUp(1);
        p->_SetPenUp(pen);
        p->Color = color;
    }
}

void TParLine::PenUpFromToEnd(double X1, double Y1, bool ToEnd)
{
    const TRoad* road = Road();
    if (!road)
        return;
    PenUpFromToEnd(road->KmPosOfPoint(TRealPoint{X1, Y1}), ToEnd);
}

void TParLine::PenUpSegment(double Xth1, double Xth2)
{
    if (Xth1 > Xth2)
        std::swap(Xth1, Xth2);
    const TParPoint* before = iPoint(GetParallelPos(Xth2, 0) - 1);
    const uint8_t pen = before ? before->_PenUp : 0;
    // The widths at both ends, read before the new points, still without
    // one, join the line.
    const double w1 = GetWidthAtXth(Xth1), w2 = GetWidthAtXth(Xth2);
    TParPoint* a = CutPoint(Xth1, w1);
    TParPoint* b = CutPoint(Xth2, w2);
    const int ia = IndexOfPoint(a);
    const int ib = IndexOfPoint(b);
    if (const TParPoint* q = iPoint(ia - 1); q && ia > 0)
        a->Color = q->Color;
    b->Color = 0;
    if (const TParPoint* q = iPoint(ib - 1); q && ib > 0)
        b->Color = q->Color;
    for (int i = ia; i < ib; ++i)
        iPoint(i)->_SetPenUp(1);
    b->_SetPenUp(pen);
}

void TParLine::PenUpSegment(double X1, double Y1, double X2, double Y2)
{
    const TRoad* road = Road();
    if (!road)
        return;
    PenUpSegment(road->KmPosOfPoint(TRealPoint{X1, Y1}), road->KmPosOfPoint(TRealPoint{X2, Y2}));
}

void TParLine::PenUpSegmentSpecial(double Xth1, double Xth2, bool IsLegOfRound, double w1, double w2)
{
    const TRoad* road = Road();
    const double E = road ? road->EndXth() : 0;
    const bool wrap = Xth1 > Xth2 + E / 2;
    const TParPoint* before = iPoint(GetParallelPos(Xth2, 0) - 1);
    const uint8_t pen = before ? before->_PenUp : 0;
    auto width = [&](double xth) { return IsLegOfRound ? GetSpecialWidthAtXth(xth) : GetWidthAtXth(xth); };

    TParPoint* a = iPoint(ParPointAtXth(Xth1));
    if (!a) {
        const double wa = width(Xth1);
        a = NewPoint();
        a->_SetXth(Xth1);
        a->_SetW(wa);
    }
    a->_SetID1(ParStraight);
    a->_SetID2(ParStraight);
    a->FollowAxis = true;
    int ia = IndexOfPoint(a);
    if (const TParPoint* q = iPoint(ia - 1); q && ia > 0) {
        a->Color = q->Color;
        if (w1 == 0)
            a->_SetW(q->_W);
        else if (!IsLegOfRound)
            a->_SetW(w1);
    }

    if (const TParPoint* last = iPoint(-1))
        Xth2 = std::min(Xth2, last->_Xth);
    TParPoint* b = iPoint(ParPointAtXth(Xth2));
    if (!b) {
        const double wb = width(Xth2);
        b = NewPoint();
        b->_SetXth(Xth2);
        b->_SetW(wb);
        b->_SetPenUp(pen);
    }
    b->_SetID1(ParStraight);
    b->_SetID2(ParStraight);
    b->FollowAxis = true;
    int ib = IndexOfPoint(b);
    const TParPoint* qb = iPoint(ib - 1);
    b->Color = qb && ib > 0 ? qb->Color : 0;
    if (const TParPoint* next = iPoint(ib + 1); next && ib + 1 < Count()) {
        if (w2 == 0)
            b->_SetW(next->_W);
        else if (!IsLegOfRound)
            b->_SetW(w2);
    }
    ia = IndexOfPoint(a);
    ib = IndexOfPoint(b);
    if (!wrap) {
        for (int i = ia; i < ib; ++i)
            iPoint(i)->_SetPenUp(1);
    } else {
        for (int i = 0; i < ib; ++i)
            iPoint(i)->_SetPenUp(1);
        for (int i = ia; i < Count(); ++i)
            iPoint(i)->_SetPenUp(1);
    }
}

void TParLine::FillId1Id2LdR(TParPoint* Point, int aId) const
{
    const TRoad* road = Road();
    if (!road || !Point)
        return;
    int i = -1, c = ParStraight;
    road->DiaplatWidth(Point->_Xth, aId, i, c);
    Point->_SetID1(ParStraight);
    Point->_SetID2(ParStraight);
    if (i < 0)
        return;
    Point->_SetID1(static_cast<uint8_t>(c));
    Point->_SetID2(static_cast<uint8_t>(c));
    const int k = IndexOfPoint(Point);
    if (const TParPoint* prev = iPoint(k - 1); prev && k > 0) {
        Point->_StartW = prev->_StartW;
        Point->_StopW = prev->_StopW;
    }
    const TDiaplat* d = road->iDiaplat(i);
    if (!d || c == ParStraight)
        return;
    if (IsEntryCode(c))
        Point->_Ld = Point->_Xth - d->Xth1;
    else
        Point->_Ld = d->Xth2 - Point->_Xth;
    Point->_SetR(d->TransitionParameter(IsEntryCode(c)));
}

// ---- pen ----

TParLine* TParLine::PenPartner()
{
    if (std::abs(ID) == 150)
        return nullptr;
    TRoad* road = Road();
    TParLine* other = road ? road->ParLineByID(-ID) : nullptr;
    if (!other || other == this)
        return nullptr;
    if (TUndo* undo = other->GetUndo())
        undo->AddAction(3, other);
    return other;
}

void TParLine::SetColor(int32_t Col)
{
    _Color = Col;
    if (TParLine* o = PenPartner())
        o->_Color = Col;
    Changed();
}

void TParLine::SetLType(int32_t Value)
{
    _LType = Value;
    if (TParLine* o = PenPartner())
        o->_LType = Value;
    Changed();
}

void TParLine::SetLWidth(int32_t Value)
{
    _LWidth = Value;
    if (TParLine* o = PenPartner())
        o->_LWidth = Value;
    Changed();
}

void TParLine::SetLTypeFactor(double Value)
{
    _LTypeFactor = Value;
    if (TParLine* o = PenPartner())
        o->_LTypeFactor = Value;
    Changed();
}

void TParLine::SetInvert(bool Value)
{
    _Invert = Value;
    if (TParLine* o = PenPartner())
        o->_Invert = Value;
    Changed();
}

// ---- axis hint of a walk in increasing stations ----

int TParLine::AxisHint(double xth) const
{
    if (FAxisHintXth != Undefined && xth >= FAxisHintXth)
        return FAxisHint;
    return FRoad ? FRoad->AxisHintAt(xth) : 0;
}

void TParLine::KeepAxisHint(double xth, int koryfi) const
{
    if (koryfi >= 0) {
        FAxisHint = koryfi;
        FAxisHintXth = xth;
    }
}

// ---- copy and stream ----

std::unique_ptr<TCloneable> TParLine::NewClone(TCloneable*) const
{
    return std::make_unique<TParLine>(Road(), ID);
}

void TParLine::AssignTo(TCloneable& clone) const
{
    TBoundedGrxItem::AssignTo(clone);
    auto& c = dynamic_cast<TParLine&>(clone);
    c.w = w;
    c.Xth1 = Xth1;
    c.Xth2 = Xth2;
    c.ID = ID;
    c._Color = _Color;
    c._LType = _LType;
    c._LWidth = _LWidth;
    // The parent only while it is a line of the copy's road, found without
    // reading it: a copy into another road gets its parent from that
    // road's copy, and a parent gone since this line was copied (an undo's
    // kept line) leaves none rather than a freed one.
    c.Parent = nullptr;
    if (const TRoad* road = c.Road())
        for (const auto& l : road->ParLinesList)
            if (l.get() == Parent)
                c.Parent = Parent;
    c.Clear();
    for (const auto& p : ParPoints) {
        TParPoint* q = c.NewPoint();
        q->_X = p->_X;
        q->_Y = p->_Y;
        q->_Xth = p->_Xth;
        q->_W = p->_W;
        q->_R = p->_R;
        q->_StartW = p->_StartW;
        q->_StopW = p->_StopW;
        q->_Ld = p->_Ld;
        q->_FixNext = p->_FixNext;
        q->_PenUp = p->_PenUp;
        q->_ID1 = p->_ID1;
        q->_ID2 = p->_ID2;
        q->Top = p->Top;
        q->idd1 = p->idd1;
        q->idd2 = p->idd2;
        q->Code = p->Code;
        q->OldMethod = p->OldMethod;
        q->FollowAxis = p->FollowAxis;
        q->Color = p->Color;
        q->lType = p->lType;
    }
}

void TParLine::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Int32(ID);
    w.Int32(_Color);
    w.Int32(_LType);
    w.Int32(Parent ? Parent->Index() : -1);
    w.Int32(Count());
    w.Int32(_LWidth);
    StreamEndRecord(St);
    StreamBeginMultiRecord(St);
    for (const auto& p : ParPoints)
        p->SaveToStream(St);
    StreamEndMultiRecord(St);
}

void TParLine::LoadFromStream(TStream& St)
{
    SetLimitsInvalidated(true);
    int32_t parent = -1, count = 0;
    const int32_t length = StreamReadRecord(St);
    if (length >= 0) {
        TRecordReader r(St, length);
        r.Int32(ID);
        r.Int32(_Color);
        r.Int32(_LType);
        r.Int32(parent);
        r.Int32(count);
        r.Int32(_LWidth);
    }
    StreamEndRecord(St);
    // Only a line stored before this one can be the parent.
    const TRoad* road = Road();
    Parent = road && parent >= 0 ? road->ParLine(parent) : nullptr;
    if (Parent == this)
        Parent = nullptr;
    Clear();
    // The multi-record's own count is bounded by its bytes.
    const int32_t n = StreamReadMultiRecord(St);
    for (int32_t i = 0; i < n; ++i) {
        TParPoint* p = NewPoint();
        p->LoadFromStream(St);
    }
    StreamEndMultiRecord(St);
}

// ---- property pages ----

void TParPoint::RegisterProperties(TObjectInspector& oi)
{
    TParLine* line = Line();
    const int k = line ? line->IndexOfPoint(this) : -1;
    const TParPoint* prev = line && k > 0 ? line->iPoint(k - 1) : nullptr;
    DistFromPrev = prev ? _Xth - prev->_Xth : 0;
    oi.OpenPage(TranslateText("Γενικά#Standard#"));
    oi.Open(TranslateText("Θέση"));
    oi.AddReal("X", &_X, TSetProcType{});
    oi.AddReal("Y", &_Y, TSetProcType{});
    oi.AddReal(TranslateText("Χιλιομέτρηση"), &_Xth, TSetProcType{});
    oi.Close();
    oi.Open(TranslateText("Διάφορα"));
    oi.AddReal(TranslateText("Απόσταση από προηγούμενο"), &DistFromPrev, TSetProcType{});
    oi.AddBoolean(TranslateText("Απόκρυψη τμήματος"), MakeGetter<&TParPoint::PenIsUp>(this),
                  MakeSetter<&TParPoint::SetPenUp>(this));
    oi.Close();
    oi.ClosePage();
    if (InternalFeaturesEnabled) {
        oi.OpenPage("Debug");
        oi.AddString("No", MakeGetter<&TParPoint::GetPointNoStr>(this), TSetProcType{});
        oi.AddBoolean("FollowAxis", &FollowAxis, TSetProcType{});
        oi.AddReal("W", &_W, TSetProcType{});
        oi.AddReal("R", &_R, TSetProcType{});
        oi.AddReal("Ld", &_Ld, TSetProcType{});
        oi.AddInteger("ID1", MakeGetter<&TParPoint::GetId1Integer>(this), TSetProcType{});
        oi.AddInteger("ID2", MakeGetter<&TParPoint::GetId2Integer>(this), TSetProcType{});
        oi.AddInteger("Top", &Top, TSetProcType{});
        oi.AddInteger("Color", MakeGetter<&TParPoint::ColorInteger>(this), TSetProcType{});
        oi.ClosePage();
    }
}

void TParLine::RegisterProperties(TObjectInspector& oi)
{
    if (std::abs(ID) == 150) {
        oi.OpenPage(TranslateText("Γενικά#Standard#"));
        oi.Open(TranslateText("Διάφορα"), paOmitInFullName);
        oi.AddInteger(TranslateText("Χρώμα"), &_Color, MakeSetter<&TParLine::SetColor>(this));
        oi.Close();
        oi.Open(TranslateText("Γραμμή"), paOmitInFullName);
        oi.AddInteger(TranslateText("Πάχος"), &_LWidth, MakeSetter<&TParLine::SetLWidth>(this));
        oi.Open(TranslateText("Τύπος γραμμής"));
        oi.AddInteger(TranslateText("Τύπος"), &_LType, MakeSetter<&TParLine::SetLType>(this));
        oi.AddReal(TranslateText("Κλίμακα"), &_LTypeFactor, MakeSetter<&TParLine::SetLTypeFactor>(this));
        oi.AddBoolean(TranslateText("Αντιστροφή"), &_Invert, MakeSetter<&TParLine::SetInvert>(this));
        oi.Close();
        oi.Close();
        oi.ClosePage();
    }
    oi.OpenPage(TranslateText("Γενικά#Standard#"));
    oi.ClosePage();
    if (InternalFeaturesEnabled) {
        oi.OpenPage("Debug");
        oi.AddInteger("ID", &ID, TSetProcType{});
        oi.ClosePage();
    }
}

void TParLine::RegisterPointProperties(TObjectInspector& oi, int item)
{
    if (item < 0 || item >= Count())
        return;
    TParPoint* p = ParPoints[static_cast<size_t>(item)].get();
    oi.PushOwnerObject(p);
    p->RegisterProperties(oi);
    oi.PopOwnerObject();
}

}  // namespace vialtro
