// The widening element: its width law, its validity with the road
// messages, the editing of its values down a chain, its copy and its record.
#include "road/diaplat.h"

#include "core/text_format.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/item_changes.h"
#include "document/project.h"
#include "document/stream_helpers.h"
#include "geometry/plane_geometry.h"
#include "road/record_reader.h"
#include "core/msg_event.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vialtro {

namespace {

// Computes how one parallel line of a road changes its offset over a transition, and keeps that
// element consistent with its road and its chain. DiafPlatos gives the offset at a distance, while
// CalcDiaplatRest lets the road place the element, lowers Valid on failure and reports the cause.
// The setters store a value, mark the road's widenings as changed and repeat the edit down the
// Slave links. In a record the links are list indexes, so LinkStoredChain must run after the road
// has read all its widenings.
double Sgn(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Gives an empty string when the formatting fails.
std::string Fixed3(double v)
{
    const TFormatArg arg(v);
    return FormatText("%.3f", std::span<const TFormatArg>(&arg, 1)).value_or(std::string());
}

}  // namespace

TDiaplat::TDiaplat(TRoad* aOwner) : TBoundedGrxItem(aOwner) { SetHelpId(1580); }

TDiaplat::~TDiaplat() = default;

TRoad* TDiaplat::Road() const { return dynamic_cast<TRoad*>(Owner); }

int TDiaplat::Index() const
{
    const TRoad* road = Road();
    return road ? road->IndexOfDiaplat(this) : -1;
}

std::string TDiaplat::ObjectName(bool Plural, const TFloatData&) const
{
    if (Plural)
        return TranslateText("Διαπλατύνσεις");
    std::string s;
    // The sign of ParID only tells the side of the road, so 51 and -51 get the same name.
    switch (std::abs(ParID)) {
    case 51: s = "Διαπλάτυνση οδοστρώματος"; break;
    case 101: s = "Διαπλάτυνση ερείσματος"; break;
    case 240: s = "Μεταβολή βοηθ. άξονα"; break;
    case 245: s = "Μεταβολή λωρίδας αλλαγής ταχύτητας"; break;
    case 250: s = "Διαπλάτυνση νησίδας"; break;
    case 260: s = "Μεταβολή Τροχιάς (Καθοδήγηση)"; break;
    default: s = "Διαπλάτυνση"; break;
    }
    const TRoad* road = Road();
    return TranslateText(s) + " (" + (road ? road->Name() : std::string()) + ")";
}

// Only the preview points are moved. The station, width and length are measured relative to the
// road and do not change with its position.
void TDiaplat::Translate(double XOff, double YOff, double ZOff)
{
    TBoundedGrxItem::Translate(XOff, YOff, ZOff);
    X1 += XOff;
    Y1 += YOff;
    X2 += XOff;
    Y2 += YOff;
    X3 += XOff;
    Y3 += YOff;
}

void TDiaplat::Rotate(double XOff, double YOff, double aAngle)
{
    TBoundedGrxItem::Rotate(XOff, YOff, aAngle);
    const double s = std::sin(DegToRad(aAngle)), c = std::cos(DegToRad(aAngle));
    for (auto [x, y] : {std::pair{&X1, &Y1}, {&X2, &Y2}, {&X3, &Y3}})
        RotatePointSinCos(XOff, YOff, *x, *y, s, c, *x, *y);
}

void TDiaplat::Scale(double XOff, double YOff, double ScaleX, double ScaleY)
{
    TBoundedGrxItem::Scale(XOff, YOff, ScaleX, ScaleY);
    // A zero factor would collapse the preview points onto one line through the base point, so
    // they are kept as they are.
    if (ScaleX == 0 || ScaleY == 0)
        return;
    for (auto [x, y] : {std::pair{&X1, &Y1}, {&X2, &Y2}, {&X3, &Y3}}) {
        *x = XOff + (*x - XOff) * ScaleX;
        *y = YOff + (*y - YOff) * ScaleY;
    }
}

void TDiaplat::DeleteItem()
{
    // The partners of a chain must not keep a link to a freed widening.
    if (Master && Master->Slave == this)
        Master->Slave = nullptr;
    if (Slave && Slave->Master == this)
        Slave->Master = nullptr;
    Master = Slave = nullptr;
    // This call frees the widening, so it must stay the last step and no member may be used after
    // it.
    if (TRoad* road = Road())
        road->DeleteDiaplat(this);
}

// ---- width law ----

double TDiaplat::DiafPlatos(double Xi, int& idDiapl)
{
    // The distance x counts from Xth1, not from Xth, and the result carries the sign of the width.
    // The arc, parabola, quadratic and cubic laws also store Xth1 and Xth2 as a side effect. The
    // code idDiapl stays 2 for a straight piece.
    const double W = _Width, L = _Length, s = Sgn(W), x = Xi;
    idDiapl = 2;
    if (std::fabs(W) < 1e-7)
        return 0;
    const double theta = std::fabs(L) < 1e-7 ? M_PI / 2 : std::atan(std::fabs(W) / L);
    // A step without length and radii has no curve to evaluate. The value returned is a marker
    // with the sign of the width and not an offset to draw with.
    if (std::fabs(L) < 1e-7 && _R1 == 0 && _R2 == 0)
        return s * 98765;
    switch (_DiaplType) {
    case DiaplArcs: {
        // The arcs reach beyond the taper by their tangent lengths. With W = 3, L = 4, R1 = 3 and
        // R2 = 6, tan(theta / 2) is 1/3, so t1 = 1, t2 = 2 and the whole transition is 7 long. The
        // entry arc ends at x = 1.8, where arc and taper both give 0.6.
        const double t1 = _R1 * std::tan(theta / 2), t2 = _R2 * std::tan(theta / 2);
        Xth1 = _Xth - t1;
        Xth2 = _Xth + L + t2;
        if (x < t1 * (1 + std::cos(theta))) {
            idDiapl = 21;
            // Limiting the distance to the radius keeps the root real when x lies beyond the arc.
            const double q = std::min(std::fabs(x), std::fabs(_R1));
            return s * (_R1 - std::sqrt(std::max(_R1 * _R1 - q * q, 0.0)));
        }
        if (x <= L + t1 - t2 * std::cos(theta)) {
            idDiapl = 2;
            return std::fabs(L) < 1e-7 ? W : (x - t1) * W / L;
        }
        idDiapl = 22;
        // The exit arc is measured back from the end. In the example above it starts at x = 3.4,
        // so u = 3.6 and the offset is 3 + 6 * (0.8 - 1) = 1.8, equal to the taper there. The
        // clamp keeps asin in its domain, and a zero R2 gives the full width.
        const double u = L + t1 + t2 - x;
        return W + s * _R2 * (std::cos(_R2 == 0 ? 0 : std::asin(std::clamp(u / _R2, -1.0, 1.0))) - 1);
    }
    case DiaplParabolas:
        // Here R1 and R2 are tangent lengths, not radii, so a parabola covers twice its value.
        // With W = 2, L = 10 and R1 = 2 the first one ends at x = 4, where parabola and taper both
        // give 0.4.
        Xth1 = _Xth - _R1;
        Xth2 = _Xth + L + _R2;
        if (std::fabs(L) < 1e-7)
            return x <= 0 ? 0 : W;
        if (x < 2 * _R1) {
            idDiapl = 33;
            return x * x * W / (4 * _R1 * L);
        }
        if (x <= L + _R1 - _R2) {
            idDiapl = 2;
            return (x - _R1) * W / L;
        }
        idDiapl = 34;
        // Without a second tangent length there is no exit curve, and the division below would be
        // by zero.
        if (_R2 == 0)
            return W;
        return W - (L + _R1 + _R2 - x) * (L + _R1 + _R2 - x) * W / (4 * _R2 * L);
    case DiaplQuadratic:
    case DiaplCubic: {
        Xth1 = _Xth;
        Xth2 = _Xth + L;
        // The two halves mirror each other and meet at half the width: with W = 2 and L = 10 both
        // laws give 1 at x = 5. The radii play no part, so the transition runs exactly from Xth to
        // Xth + L.
        const bool quad = _DiaplType == DiaplQuadratic;
        if (x < L / 2) {
            idDiapl = quad ? 33 : 35;
            return quad ? x * x * W / (L * L / 2) : x * x * x * W / (L * L * L / 4);
        }
        idDiapl = quad ? 34 : 36;
        const double r = L - x;
        return quad ? W - r * r * W / (L * L / 2) : W - r * r * r * W / (L * L * L / 4);
    }
    case DiaplBlend: {
        idDiapl = 37;
        // The blend is flat at both ends and reaches half the width at t = 0.5. The ratio is not
        // clamped, so x must lie between 0 and L.
        const double t = x / L;
        return W * (3 * t * t - 2 * t * t * t);
    }
    default:
        return 0;
    }
}

// For the parabola, quadratic and cubic laws this is the divisor that DiafPlatos uses, so the two
// must change together: R1 = 2 and L = 10 give 80, and x = 4 with W = 2 gives 16 * 2 / 80 = 0.4.
double TDiaplat::TransitionParameter(bool entry) const
{
    const double L = _Length;
    switch (_DiaplType) {
    case DiaplArcs: return entry ? _R1 : _R2;
    case DiaplParabolas: return (entry ? _R1 : _R2) * 4 * L;
    case DiaplQuadratic: return L * L / 2;
    case DiaplCubic: return L * L * L / 4;
    case DiaplBlend: return L;
    default: return 0;
    }
}

// ---- validity ----

bool TDiaplat::WithoutLength() const
{
    // The limits differ by law: a length of 0.005 is too short for a cubic transition but still
    // counts as a length between parabolas.
    switch (_DiaplType) {
    case DiaplArcs: return std::fabs(_Length) < 1e-7 && _R1 != 0;
    case DiaplParabolas: return std::fabs(_Length) < 1e-7;
    default: return std::fabs(_Length) < 0.01;
    }
}

// Asks the road for the transition points twice, before and after finding the preview points, and
// keeps the stations of the second call. The assignments here can only lower Valid, never raise
// it. The return value covers this calculation alone and can be true while Valid is false.
bool TDiaplat::CalcDiaplatRest()
{
    TRoad* road = Road();
    if (!road || road->PICount() == 0)
        return false;
    const double s = ParID < 0 ? -1 : 1;
    double w0 = road->DefaultParPlatos(ParID);
    for (const auto& d : road->DiaplatList) {
        // The list is sorted by station, so stopping at this element adds up only the widenings
        // before it. Invalid ones add nothing. On a line with negative ParID and default offset
        // -4, an earlier width of 1 makes the starting offset -5.
        if (d.get() == this)
            break;
        if (d->Valid && d->ParID == ParID)
            w0 += s * d->_Width;
    }
    // The stations are passed as working copies and written back after the call.
    double t1 = Xth1, t1t = _Xth, wa = 0, t2t = _Xth + _Length, wb = 0, t2 = Xth2;
    road->CalcDiaplatPoints(*this, t1, t1t, wa, t2t, wb, t2);
    Xth1 = t1;
    Xth2 = t2;
    // The preview points, each only when the one before was found.
    auto at = [road](double xth, double off, double& x, double& y) {
        int koryfi = 0;
        const double az = road->PerpToAxisShared(xth, off, x, y, koryfi, road->AxisHintAt(xth));
        return az != Undefined && koryfi >= 0;
    };
    bool found = at(_Xth, w0, X1, Y1);
    found = found && at(_Xth + _Length, w0, X2, Y2);
    found = found && at(_Xth + _Length, w0 + s * _Width, X3, Y3);
    t1 = Xth1;
    t2 = Xth2;
    // The inner stations are set afresh, so the second call does not start from what the first one
    // left in them.
    t1t = _Xth;
    t2t = _Xth + _Length;
    if (_DiaplType == DiaplParabolas) {
        // Parabolas that do not fit: their tangent lengths overlap by
        // R1 + R2 - |L|.
        t1t = _Xth + _R1;
        // With R1 = 6, R2 = 5 and L = 10 the two inner stations lie at Xth + 6 and Xth + 5, which
        // is an overlap of 1 m.
        t2t = _Xth + std::fabs(_Length) - _R2;
    }
    const bool g = road->CalcDiaplatPoints(*this, t1, t1t, wa, t2t, wb, t2);
    Xth1 = t1;
    Xth2 = t2;
    const bool result = found && g;
    Valid = Valid && result;
    SetLimitsInvalidated(true);
    // A junction's widening out of place on the road's new axis, before
    // its junction is built again there, is no fault of the design: the
    // rebuild places it anew and reports it then.
    if (!Valid && !(CreatedBy && road->JunctionWideningsStale())) {
        const std::string name = ObjectName(false, TFloatData{});
        // The last vertex exists, because a road without vertices was turned away at the start.
        const double E = road->iPI(-1)->KKiloPos;
        // Messages give the chainage as the user reads it: station 150 on a road that starts at
        // 1000 is shown as 1150.000.
        const std::string station = Fixed3(_Xth + road->StartKilometer());
        // The first matching cause wins, so the order matters: leaving the road comes before
        // overlap with a neighbour, and the overlap of the curves is what remains when no other
        // cause fits.
        std::string text;
        if (Xth1 < 0 || Xth2 > E)
            text = name + " " + TranslateText("στη θέση") + " (" + Fixed3(X1) + "," + Fixed3(Y1) +
                   ") : " + TranslateText("Εκτός δρόμου.");
        else if (g)
            text = name + " " + TranslateText("στη Χ.θ.") + " " + station + ": " +
                   TranslateText("Επικάλυψη διαδοχικών διαπλατύνσεων.");
        else if (std::fabs(_Width) < 1e-7)
            text = name + " " + TranslateText("στη Χ.θ.") + " " + station + ": " +
                   TranslateText("Μηδενικό πλάτος διαπλάτυνσης.");
        else if (WithoutLength())
            text = name + " " + TranslateText("στη Χ.θ.") + " " + station + ": " +
                   TranslateText("Μηδενικό μήκος διαπλάτυνσης.");
        else
            text = name + " " + TranslateText("στη Χ.θ.") + " " + station + ": " +
                   TranslateTextFmt("Επικάλυψη ακτίνων κατά %f m.", {t1t - t2t});
        road->SaveRoadMessage(2, text);
    }
    return result;
}

// ---- setters ----

void TDiaplat::ValueChanged()
{
    // The road is only told and flagged here; the geometry is not recalculated in this call.
    if (TRoad* road = Road()) {
        road->DiaplatChanged();
        road->FDiaplat = true;
    }
    SetLimitsInvalidated(true);
    if (TProject* project = Project())
        ChangeProjectItem(*project, *this);
}

void TDiaplat::CutMaster()
{
    if (Master) {
        // The back link is cleared only if it really points here, since a copy holds the Master of
        // its original without being that master's slave.
        if (Master->Slave == this)
            Master->Slave = nullptr;
        Master = nullptr;
    }
}

// Runs the setter on the next widening, which does the same in turn, so an edit travels to the end
// of the chain. The chain must not contain a loop, or the calls would never end.
template <class F>
void TDiaplat::ToSlave(F&& set)
{
    if (!Slave)
        return;
    // The slave's own setter ends with CutMaster, which clears Slave in this object. The pointer
    // is therefore saved first, and both directions are linked again afterwards.
    TDiaplat* slave = Slave;
    set(*slave);
    slave->Master = this;
    Slave = slave;
}

// An edit goes down the chain but separates the widening from its master. In a chain A, B, C,
// setting the width of B also changes C and keeps B linked to C, while A keeps its width and loses
// B. Setting it on A changes all three and keeps the chain whole.
void TDiaplat::SetWidth(double value)
{
    _Width = value;
    ValueChanged();
    ToSlave([value](TDiaplat& d) { d.SetWidth(value); });
    CutMaster();
}

void TDiaplat::SetLength(double value)
{
    _Length = value;
    ValueChanged();
    ToSlave([value](TDiaplat& d) { d.SetLength(value); });
    CutMaster();
}

void TDiaplat::SetR1(double value)
{
    _R1 = value;
    ValueChanged();
    ToSlave([value](TDiaplat& d) { d.SetR1(value); });
    CutMaster();
}

void TDiaplat::SetR2(double value)
{
    _R2 = value;
    ValueChanged();
    ToSlave([value](TDiaplat& d) { d.SetR2(value); });
    CutMaster();
}

// The notification comes last here, when the slaves already have the new type.
void TDiaplat::SetDiaplType(int32_t value)
{
    _DiaplType = value;
    ToSlave([value](TDiaplat& d) { d.SetDiaplType(value); });
    CutMaster();
    ValueChanged();
}

// Unlike the other setters this one does not cut the master, so a widening moved by itself stays
// in its chain.
void TDiaplat::SetXth(double value)
{
    _Xth = value;
    if (TRoad* road = Road()) {
        // The list must be sorted again, because CalcDiaplatRest counts the elements before this
        // one as lying upstream.
        road->SortDiaplat(this);
        road->FDiaplat = true;
    }
    ToSlave([value](TDiaplat& d) { d.SetXth(value); });
    SetLimitsInvalidated(true);
    if (TProject* project = Project())
        ChangeProjectItem(*project, *this);
}

// ---- copy and record ----

std::unique_ptr<TCloneable> TDiaplat::NewClone(TCloneable*) const { return std::make_unique<TDiaplat>(Road()); }

// The clone must be a TDiaplat, or the cast throws.
void TDiaplat::AssignTo(TCloneable& clone) const
{
    TBoundedGrxItem::AssignTo(clone);
    auto& c = dynamic_cast<TDiaplat&>(clone);
    c.X1 = X1;
    c.Y1 = Y1;
    c.X2 = X2;
    c.Y2 = Y2;
    c.X3 = X3;
    c.Y3 = Y3;
    c.Xth1 = Xth1;
    c.Xth2 = Xth2;
    c._Xth = _Xth;
    c._Width = _Width;
    c._Length = _Length;
    c._R1 = _R1;
    c._R2 = _R2;
    c._DiaplType = _DiaplType;
    c.Valid = Valid;
    c.ParID = ParID;
    // The links are copied as plain pointers, so the clone refers to the partners of the original
    // while they do not refer to the clone.
    c.Master = Master;
    c.Slave = Slave;
    c.MasterKor = MasterKor;
    c.CreatedBy = CreatedBy;
    c.OwnerKind = OwnerKind;
    c.StoredCreator = StoredCreator;
}

// The order and size of the fields are the record format, and LoadFromStream reads them in the
// same order.
void TDiaplat::SaveToStream(TStream& St) const
{
    const TRoad* road = Road();
    TFieldWriter w(St);
    StreamBeginRecord(St);
    for (double v : {X1, Y1, X2, Y2, X3, Y3, Xth1, Xth2, _Xth, _Width, _Length, _R1, _R2})
        w.Double(v);
    w.Int32(_DiaplType);
    w.Bool(Valid);
    w.Int32(ParID);
    // Partners are written as positions in the road's list, with -1 for none, since pointers have
    // no meaning in a file.
    w.Int32(Slave && road ? road->IndexOfDiaplat(Slave) : -1);
    w.Int32(Master && road ? road->IndexOfDiaplat(Master) : -1);
    w.Int32(MasterKor);
    // Four bytes hold a place in the record; the reader skips them.
    w.Int32(0);
    int32_t creator = -1;
    uint8_t kind = 0;
    if (CreatedBy) {
        const auto* creators = road ? dynamic_cast<const TDiaplatCreators*>(road->Owner) : nullptr;
        if (creators)
            creator = creators->CreatorIndex(CreatedBy, kind);
        // A creator that the container does not hold is saved as none, and its kind is then reset
        // to 0.
        if (creator < 0)
            kind = 0;
    } else if (StoredCreator >= 0) {
        // Read from a file and not yet resolved by the plan container.
        creator = StoredCreator;
        // The stored index and kind are written back unchanged, so saving before the creator is
        // resolved does not lose it.
        kind = OwnerKind;
    }
    w.Int32(creator);
    w.Byte(kind);
    StreamEndRecord(St);
}

void TDiaplat::LoadFromStream(TStream& St)
{
    SetLimitsInvalidated(true);
    const int32_t length = StreamReadRecord(St);
    // A negative record length leaves the fields as they were, but the record is still closed.
    if (length >= 0) {
        TRecordReader r(St, length);
        for (double* v : {&X1, &Y1, &X2, &Y2, &X3, &Y3, &Xth1, &Xth2, &_Xth, &_Width, &_Length, &_R1, &_R2})
            r.Double(*v);
        r.Int32(_DiaplType);
        r.Bool(Valid);
        r.Int32(ParID);
        // The partners are only read as indexes here, because the widenings they point to may not
        // be loaded yet.
        r.Int32(StoredSlave);
        r.Int32(StoredMaster);
        r.Int32(MasterKor);
        r.Skip(4);
        r.Int32(StoredCreator);
        r.Byte(OwnerKind);
        if (StoredCreator < 0)
            OwnerKind = 0;
    }
    StreamEndRecord(St);
}

// Must run once after a load and before the list order changes, because the indexes are positions
// at the time of saving.
void TDiaplat::LinkStoredChain()
{
    TRoad* road = Road();
    if (!road)
        return;
    Slave = StoredSlave >= 0 ? road->iDiaplat(StoredSlave) : nullptr;
    Master = StoredMaster >= 0 ? road->iDiaplat(StoredMaster) : nullptr;
    // A widening linked to itself would make ToSlave call its own setter without end.
    if (Slave == this)
        Slave = nullptr;
    if (Master == this)
        Master = nullptr;
    // The indexes are used up here. A second call without a new load would find -1 and clear the
    // links.
    StoredSlave = StoredMaster = -1;
}

}  // namespace vialtro
