// An interchange's record and stream, its copies, the queries of its span,
// its diverging road's first leg, its handle and gore centre line, and its
// validity against the main road and the other interchanges.
#include "core/folders.h"
#include "core/log.h"
#include "core/my_ini_file.h"
#include "core/real_point.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "geometry/clothoid.h"
#include "geometry/plane_geometry.h"
#include "road/diaplat.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/record_reader.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <cmath>
#include <filesystem>
#include <cstring>
#include <numbers>

namespace vialtro {

// The record is built on first use and handed out by reference, so a change made through it
// reaches the interchanges constructed afterwards. Those that exist already keep the copy their
// constructor took.
TDivergeRec& DefaultDivergeRec()
{
    static TDivergeRec rec;
    return rec;
}

// ---- the diverge options of the settings ----

namespace {

const char* const DivergeSection = "Diverge Options";

// Pairing each key with a pointer to member lets LoadFrom and SaveTo walk one table, so a real
// added here is both read and written, and the two cannot drift apart.
struct TDivergeRealKey {
    const char* Key;
    double TDivergeRec::*Field;
};

// The reals after "Chainage", "Div. Side" and "Diverge", in the file's order.
const TDivergeRealKey DivergeRealKeys[] = {
    {"Div. Road Width", &TDivergeRec::DstRoadWidth},
    {"Div. Road Shoulder", &TDivergeRec::DstRoadErisma},
    {"Main Road Lane Width", &TDivergeRec::SrcRoadLane},
    {"Main Total Road Lane Width", &TDivergeRec::SrcTotalRoadLane},
    {"Main Road Trans. Lane Width", &TDivergeRec::SrcRoadTransLEA},
    {"Div. Road Trans. Lane Width", &TDivergeRec::DstRoadLEA},
    {"Deceleration Length", &TDivergeRec::DecelerationLength},
    {"Transition Length", &TDivergeRec::TransLength},
    {"Div. Road Widen Length", &TDivergeRec::DstWidenLength},
    {"Div Road Radius", &TDivergeRec::DstRadius},
    {"Common Length", &TDivergeRec::D1Length},
    {"Div Road In Cloth. Param.", &TDivergeRec::DstParam},
    {"Div Road Out Cloth. Param.", &TDivergeRec::DstParam2},
    {"Div Road Angle", &TDivergeRec::DstAngle},
};

}  // namespace

// The current value of each field is passed as the fallback, so the record must hold sensible
// values before the call.
void TDivergeRec::LoadFrom(const TMyIniFile& ini)
{
    Xth = ini.ReadFloat(DivergeSection, "Chainage", Xth);
    const int side = ini.ReadInteger(DivergeSection, "Div. Side", SrcSide);
    // The side is used as a factor on offsets from the axis, so only 1 and -1 are taken. A 0 would
    // put the handle of CalcHandlePos on the axis itself.
    if (side == 1 || side == -1)
        SrcSide = side;
    Diverge = ini.ReadBool(DivergeSection, "Diverge", Diverge);
    for (const TDivergeRealKey& k : DivergeRealKeys) {
        const double v = ini.ReadFloat(DivergeSection, k.Key, this->*k.Field);
        if (std::isfinite(v))
            this->*k.Field = v;
    }
}

void TDivergeRec::SaveTo(TMyIniFile& ini) const
{
    ini.WriteFloat(DivergeSection, "Chainage", Xth);
    ini.WriteInteger(DivergeSection, "Div. Side", SrcSide);
    ini.WriteBool(DivergeSection, "Diverge", Diverge);
    for (const TDivergeRealKey& k : DivergeRealKeys)
        ini.WriteFloat(DivergeSection, k.Key, this->*k.Field);
}

void TDivergeRec::Load()
{
    const std::filesystem::path current = SettingsFolder / "Vialtro.ini";
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::exists(current, ec) ? current : SettingsFolder / "Pelvo.ini";
    const std::unique_ptr<TMyIniFile> ini = OpenSettingsFile(file);
    LoadFrom(*ini);
}

void TDivergeRec::Save() const
{
    std::error_code ec;
    std::filesystem::create_directories(SettingsFolder, ec);
    TMyIniFile ini(SettingsFolder / "Vialtro.ini");
    SaveTo(ini);
    ini.UpdateFile();
}

void LoadDefaultDivergeOptions()
{
    TDivergeRec& rec = DefaultDivergeRec();
    // The built-in values go in before the file is read, so keys that the file lacks keep them. If
    // the reading throws, the record holds these values plus whatever had been read by then, and
    // the program goes on with a log line.
    rec.SetDefaultDivergeOptions();
    try {
        rec.Load();
    } catch (const std::exception& e) {
        LogLine(std::string("Diverge options not read: ") + e.what());
    }
}

TInterchange::TInterchange(THoriz* aOwner) : TPlanJunction(aOwner), ZebraLine(std::make_unique<KlothItemType>())
{
    // The assignment also brings over the default record's centre line pointer, so the pointer
    // must be set to this object's own buffer after it, not before.
    DivergeRec = DefaultDivergeRec();
    DivergeRec.ZebraCenterLine = ZebraLine.get();
    Name = InterchangePrefix();
}

TInterchange::~TInterchange() = default;

std::string TInterchange::ObjectName(bool Plural, const TFloatData&) const
{
    return Plural ? TranslateText("Κόμβοι#Interchanges#") : InterName();
}

std::unique_ptr<TCloneable> TInterchange::NewClone(TCloneable*) const
{
    return std::make_unique<TInterchange>(Plan());
}

// Fills a copy such as NewClone makes. The roads are copied as ids, so the copy refers to the same
// main and diverging roads as its source. A clone of another type makes the reference cast throw
// std::bad_cast.
void TInterchange::AssignTo(TCloneable& clone) const
{
    TBoundedGrxItem::AssignTo(clone);
    auto& c = dynamic_cast<TInterchange&>(clone);
    c.MainRoadId = MainRoadId;
    c.DivergeRoadId = DivergeRoadId;
    c.X = X;
    c.Y = Y;
    c.HandleX = HandleX;
    c.HandleY = HandleY;
    // The record with the copy's own centre line buffer, then the line.
    c.DivergeRec = DivergeRec;
    // The record copied just before still points to the source's line. Left so, the copy would
    // draw on a buffer it does not own, and the pointer would dangle once the source is destroyed.
    c.DivergeRec.ZebraCenterLine = c.ZebraLine.get();
    *c.ZebraLine = *ZebraLine;
    c.Calculated = Calculated;
    c.DoRecalc = DoRecalc;
    c.DoNoMove = DoNoMove;
    c.fDoCutParLines = fDoCutParLines;
    c.Name = Name;
    c.OrizSession = OrizSession;
    c.MessageList = MessageList;
    c.SetSelected(GetSelected());
}

// ---- stream ----

namespace {

// A clothoid's record: 144 bytes.
void WriteKloth(TFieldWriter& w, const KlothItemType& k)
{
    for (double v : {k.Xstart, k.Ystart, k.XStop, k.YStop, k.XstartL, k.YstartL, k.XStopL, k.YStopL, k.AParam,
                     k.LenStart, k.LenStop, k.LineAngle, k.CAngle, k.SAngle, k.CRAngle, k.SRAngle})
        w.Double(v);
    // Sixteen reals take 128 bytes, the flag with its three padding bytes 4, the two integers 8
    // and the closing padding 4, which makes the 144. ReadKloth skips the same gaps, so both must
    // change together.
    const uint8_t pad[4] = {0, 0, 0, 0};
    w.Bool(k.FirstKloth);
    w.Bytes(pad, 3);
    w.Int32(k.DevSign);
    w.Int32(k.ParabType);
    w.Bytes(pad, 4);
}

// A field that comes whole and is a finite real replaces the value.
void Finite(TRecordReader& r, double& v) { r.FiniteDouble(v); }

// Reads into a local that starts at the current value, so a field that is cut short or holds
// anything but 1 or -1 leaves the side as it was.
void Side(TRecordReader& r, int32_t& v)
{
    int32_t d = v;
    r.Int32(d);
    if (d == 1 || d == -1)
        v = d;
}

void ReadKloth(TRecordReader& r, KlothItemType& k)
{
    for (double* v : {&k.Xstart, &k.Ystart, &k.XStop, &k.YStop, &k.XstartL, &k.YstartL, &k.XStopL, &k.YStopL,
                      &k.AParam, &k.LenStart, &k.LenStop, &k.LineAngle, &k.CAngle, &k.SAngle, &k.CRAngle,
                      &k.SRAngle})
        Finite(r, *v);
    r.Bool(k.FirstKloth);
    r.Skip(3);
    int32_t sign = k.DevSign;
    r.Int32(sign);
    // Unlike a side, the deviation sign may also be 0. Any other number is dropped and the
    // previous sign stays, while the reader has still moved past the field.
    if (sign == 1 || sign == -1 || sign == 0)
        k.DevSign = sign;
    r.Int32(k.ParabType);
    r.Skip(4);
}

}  // namespace

// Writes two records, the options with the clothoid in their middle, then the identity and
// position. The order of the calls is the format, and LoadFromStream has to follow it field by
// field. DstSign and DstApoklisi are not written, because loading derives them again.
void TInterchange::SaveToStream(TStream& St) const
{
    const TDivergeRec& d = DivergeRec;
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Double(d.Xth);
    w.Int32(d.SrcSide);
    w.Int32(d.DstSide);
    w.Bool(d.DstInversed);
    w.Bool(d.UseEgg);
    w.Bool(d.Diverge);
    for (double v : {d.DstRoadWidth, d.DstRoadErisma, d.SrcRoadLane, d.SrcRoadTransLEA, d.DstRoadLEA,
                     d.DecelerationLength, d.TransLength, d.DstWidenLength, d.DstRadius, d.DstParam, d.DstAngle,
                     d.X0, d.Y0, d.ZebraCriticalX, d.ZebraCriticalY, d.CriticalAngle, d.OdoCrossX, d.OdoCrossY,
                     d.KatCrossX, d.KatCrossY, d.ZebraSplitX, d.ZebraSplitY, d.ZebraEndX, d.ZebraEndY})
        w.Double(v);
    WriteKloth(w, *ZebraLine);
    for (double v : {d.D1Length, d.DstCriticalX, d.DstCriticalY, d.SrcCriticalX, d.SrcCriticalY,
                     d.SrcTotalRoadLane, d.DstParam2})
        w.Double(v);
    w.Bool(d.DivLock);
    w.Bool(d.AltMode);
    StreamEndRecord(St);

    StreamBeginRecord(St);
    w.Int32(MainRoadId);
    w.Int32(DivergeRoadId);
    w.Double(X);
    w.Double(Y);
    // The loader reads this integer as its count of widening pairs, so a zero takes it straight on
    // to the Calculated flag. Dropping it would shift all the fields that follow.
    w.Int32(0);  // the widenings name their creator themselves
    w.Bool(Calculated);
    w.Double(HandleX);
    w.Double(HandleY);
    w.AnsiText(Name);
    StreamEndRecord(St);
}

void TInterchange::LoadFromStream(TStream& St)
{
    TDivergeRec& d = DivergeRec;
    ReadRecordFields(St, [&](TRecordReader& r) {
        Finite(r, d.Xth);
        Side(r, d.SrcSide);
        Side(r, d.DstSide);
        r.Bool(d.DstInversed);
        r.Bool(d.UseEgg);
        r.Bool(d.Diverge);
        for (double* v : {&d.DstRoadWidth, &d.DstRoadErisma, &d.SrcRoadLane, &d.SrcRoadTransLEA, &d.DstRoadLEA,
                          &d.DecelerationLength, &d.TransLength, &d.DstWidenLength, &d.DstRadius, &d.DstParam,
                          &d.DstAngle, &d.X0, &d.Y0, &d.ZebraCriticalX, &d.ZebraCriticalY, &d.CriticalAngle,
                          &d.OdoCrossX, &d.OdoCrossY, &d.KatCrossX, &d.KatCrossY, &d.ZebraSplitX, &d.ZebraSplitY,
                          &d.ZebraEndX, &d.ZebraEndY})
            Finite(r, *v);
        ReadKloth(r, *ZebraLine);
        for (double* v : {&d.D1Length, &d.DstCriticalX, &d.DstCriticalY, &d.SrcCriticalX, &d.SrcCriticalY,
                          &d.SrcTotalRoadLane, &d.DstParam2})
            Finite(r, *v);
        r.Bool(d.DivLock);
        r.Bool(d.AltMode);
    });
    ReadRecordFields(St, [&](TRecordReader& r) {
        // The two ids must be read before the pairs, since the loop below finds the road of each
        // pair by comparing with them.
        r.Int32(MainRoadId);
        r.Int32(DivergeRoadId);
        Finite(r, X);
        Finite(r, Y);
        int32_t pairs = 0;
        r.Int32(pairs);
        // Each pair is bounded by the record's bytes: a count beyond them
        // stops at the first pair that does not come whole.
        for (int32_t k = 0; k < pairs && r.Complete(); ++k) {
            int32_t id = -1, index = -1;
            r.Int32(id);
            r.Int32(index);
            // A pair that is cut short or has a negative index claims nothing. In the first case
            // the loop's own condition then ends it.
            if (!r.Complete() || index < 0)
                continue;
            // An id that matches neither road gives null and the pair is ignored, as is an index
            // beyond the road's list.
            TRoad* road = id == MainRoadId ? MainRoad() : id == DivergeRoadId ? DivergeRoad() : nullptr;
            if (road && index < static_cast<int32_t>(road->DiaplatList.size())) {
                TDiaplat& w = *road->DiaplatList[static_cast<size_t>(index)];
                // Marks the widening as made by this interchange. IsValid relies on these marks:
                // its first loop passes over widenings that have a creator, and its second one
                // counts only those owned by an intersection.
                w.CreatedBy = this;
                w.OwnerKind = JunctionInterchange;
                w.StoredCreator = -1;
            }
        }
        r.Bool(Calculated);
        Finite(r, HandleX);
        Finite(r, HandleY);
        r.Text(Name);
    });
    // Derived state is rebuilt only after both records are in: the sign follows DstInversed, and
    // the limits come last because they read the handle, the Calculated flag and the diverging
    // road.
    d.ZebraCenterLine = ZebraLine.get();
    d.DstSign = d.DstInversed ? -1 : 1;
    CalcDstApoklisi();
    ReCalcLimits();
}

// The box takes in 5 units on each side of the handle and, once calculated, the ends of the gore
// line and the ramp's vertex next to the main road. An undefined handle is left out, as it would
// stretch the box to a meaningless place.
void TInterchange::ReCalcLimits()
{
    ClearLimits();
    if (HandleX != Undefined && HandleY != Undefined) {
        ExpandLimits(HandleX - 5, HandleY - 5);
        ExpandLimits(HandleX + 5, HandleY + 5);
    }
    if (Calculated) {
        ExpandLimits(ZebraLine->Xstart, ZebraLine->Ystart);
        ExpandLimits(ZebraLine->XStop, ZebraLine->YStop);
        ExpandLimits(DivergeRec.ZebraEndX, DivergeRec.ZebraEndY);
        if (const TRoad* road = DivergeRoad(); road && road->PICount() >= 2) {
            // A negative index counts from the end, so an inversed road gives its last vertex but
            // one. The test for two vertices keeps both 1 and -2 in range.
            const TRoadPI* pi = road->iPI(DivergeRec.DstInversed ? -2 : 1);
            ExpandLimits(pi->X, pi->Y);
        }
    }
    SetLimitsInvalidated(false);
    TBoundedGrxItem::ReCalcLimits();
}

// ---- span ----

double TInterchange::TheoreticalStartXth() const
{
    // With Xth 1000, a deceleration length of 120, a transition of 60 and a common length of 20, a
    // diverging ramp spans 820 to 980. A merging one is the mirror image, from 1020 to 1180.
    const TDivergeRec& d = DivergeRec;
    return d.DstApoklisi ? d.Xth - d.DecelerationLength - d.TransLength : d.Xth + d.D1Length;
}

double TInterchange::TheoreticalEndXth() const
{
    const TDivergeRec& d = DivergeRec;
    return d.DstApoklisi ? d.Xth - d.D1Length : d.Xth + d.DecelerationLength + d.TransLength;
}

// ---- the diverging road ----

TRoadPI* TInterchange::DstBasicKoryfh() const
{
    // Vertices are counted from the end that lies at the main road: index 1 normally, second from
    // last when inversed, third from last when inversed with an egg. Null means there is no road
    // or it has too few vertices, so callers must test for it.
    const TRoad* road = DivergeRoad();
    if (!road)
        return nullptr;
    const int n = road->PICount();
    const TDivergeRec& d = DivergeRec;
    if (!d.DstInversed)
        return n > 1 ? road->iPI(1) : nullptr;
    const int fromEnd = d.UseEgg ? 3 : 2;
    return n >= fromEnd ? road->iPI(-fromEnd) : nullptr;
}

// Only the egg that is not inversed needs its own case, taking vertex 2 instead of 1. For an
// inversed egg DstBasicKoryfh has already moved one vertex further in.
TRoadPI* TInterchange::DstBasicKoryfhforAngles() const
{
    if (DivergeRec.UseEgg && !DivergeRec.DstInversed) {
        const TRoad* road = DivergeRoad();
        return road && road->PICount() >= 3 ? road->iPI(2) : nullptr;
    }
    return DstBasicKoryfh();
}

// Gives the tangent length from the start of the entry clothoid to the vertex, plus the common
// length unless an egg is used. With no clothoid shifts and xm zero, R = 100 and an angle of 90
// degrees give T = 100, and a common length of 20 makes it 120.
double TInterchange::DstK1K2Length(bool UseEgg) const
{
    const TDivergeRec& d = DivergeRec;
    const double R = d.DstRadius;
    double A1 = d.DstParam, L1 = 0, e1 = 0;
    double A2 = d.DstParam2, L2 = 0, e2 = 0;
    KlothParams(R, A1, L1, e1, 0);
    KlothParams(R, A2, L2, e2, 0);
    double x = 0, y = 0, xm = 0, rSinTau = 0, tau = 0;
    KlothElements(R, L1, A1, e1, x, y, xm, rSinTau, tau);
    const double angle = d.DstAngle * std::numbers::pi / 180;
    // Unequal clothoids shift the arc by different amounts, which moves the tangent point by this
    // term. It vanishes when the shifts are equal. The test on the angle avoids a division by the
    // sine of zero.
    const double e = d.DstAngle > 0 ? (e1 - e2) / std::sin(angle) : 0;
    const double T = (R + e1) * std::tan(angle / 2) + xm - e;
    return UseEgg ? T : T + d.D1Length;
}

double TInterchange::K1K2Angle() const
{
    const TRoad* road = MainRoad();
    if (!road)
        return Undefined;
    const TDivergeRec& d = DivergeRec;
    double px = 0, py = 0;
    int koryfi = -1, element = -1;
    double a = road->PointPerpToAxis(d.Xth, 0, px, py, koryfi, element, 0);
    // A merging ramp is followed against the main road's direction, so 90 becomes 270 and 350
    // becomes 170, staying below 360.
    if (!d.DstApoklisi)
        a = std::fmod(a + 180, 360.0);
    if (koryfi < 0 || element < 0)
        return a;
    TRoadPI* pi = road->iPI(koryfi);
    if (!pi)
        return a;
    const bool left = pi->LeftTurnKor();
    // Side 1 is the right, so this holds when the ramp lies on the outside of the main road's
    // curve. There the direction is taken from the chord between the axis points at both ends of
    // the common length, not from the tangent at Xth.
    if ((d.SrcSide == 1 && left) || (d.SrcSide == -1 && !left)) {
        double qx = px, qy = py;
        int k = -1, m = -1;
        road->PointPerpToAxis(d.DstApoklisi ? d.Xth + d.D1Length : d.Xth - d.D1Length, 0, qx, qy, k, m, 0);
        if (k >= 0)
            return AngleOfVector(qx - px, qy - py);
    }
    return a;
}

// ---- the handle and the gore centre line ----

void TInterchange::CalcHandlePos()
{
    const TRoad* road = MainRoad();
    if (!road)
        return;
    const TDivergeRec& d = DivergeRec;
    const double s = d.DstApoklisi ? d.Xth + d.D1Length : d.Xth - d.D1Length;
    const TRoadOptions& o = road->Options;
    // Positive offsets lie on the right and negative ones on the left. A width of 11 with a LEA of
    // 3.5 gives 7.5 on the right and -7.5 on the left.
    const double offset = (d.SrcSide == 1 ? o.PlatosRight - o.LeaRight : o.PlatosLeft - o.LeaLeft) * d.SrcSide;
    double x = HandleX, y = HandleY;
    int k = -1, m = -1;
    road->PointPerpToAxis(s, offset, x, y, k, m, 0);
    // If no vertex is found for the station, the handle keeps its former place. The limits are
    // refreshed either way.
    if (k >= 0) {
        HandleX = x;
        HandleY = y;
    }
    ReCalcLimits();
}

void TInterchange::FillKloth(double X0, double Y0, double X1, double Y1, double A, double L1, double L2,
                             bool Inversed)
{
    KlothItemType& k = *ZebraLine;
    k.Xstart = k.XstartL = X0;
    k.Ystart = k.YstartL = Y0;
    k.XStop = k.XStopL = X1;
    k.YStop = k.YStopL = Y1;
    k.AParam = A;
    k.LenStart = L1;
    k.LenStop = L2;
    k.LineAngle = AngleOfVector(X1 - X0, Y1 - Y0);
    const double a = k.LineAngle * std::numbers::pi / 180;
    k.CAngle = std::cos(a);
    k.SAngle = std::sin(a);
    // These two are the cosine and sine of the line's direction turned by -90 degrees. For a line
    // angle of 0 they are 0 and -1, beside 1 and 0 for the direction itself.
    k.CRAngle = std::cos(a - std::numbers::pi / 2);
    k.SRAngle = std::sin(a - std::numbers::pi / 2);
    k.FirstKloth = true;
    k.DevSign = Inversed ? -1 : 1;
    DivergeRec.ZebraCenterLine = ZebraLine.get();
}

// Finds the point of the gore line that has a given main road station by correcting the length
// along the line. With the line starting at station 500 and 530 wanted, the first try is 30 long;
// if that lands at 529.4, the next is 30.6. The outputs stay untouched when the start has no
// station or the target is not finite.
bool TInterchange::ZebraKlothXYAtXth(const TRoad& Road, double RoadXth, double& myX, double& myY) const
{
    const KlothItemType& k = *ZebraLine;
    double x0 = k.Xstart, y0 = k.Ystart;
    if (k.LenStart > 0)
        PointOnLineAtDistXY(1, k.LenStart, k.Xstart, k.Ystart, k.XStop, k.YStop, x0, y0);
    const double s0 = Road.KmPosOfPoint(TRealPoint{x0, y0});
    if (s0 == Undefined || !std::isfinite(RoadXth))
        return false;
    // The sign makes a shortfall lengthen the line whether stations grow or fall along it. Without
    // it the correction would run the wrong way for targets before the start.
    const double g = RoadXth > s0 ? 1 : RoadXth < s0 ? -1 : 0;
    double f = std::abs(RoadXth - s0) + k.LenStart, e = 0, d = 0;
    double x = x0, y = y0;
    int step = 0;
    for (;;) {
        f += e;
        KlothItemPointAt(f, k, x, y);
        const double s = Road.KmPosOfPoint(TRealPoint{x, y});
        d = s == Undefined ? Undefined : RoadXth - s;
        if (d == Undefined || std::abs(d) < 1e-5 || step > 100)
            break;
        e = d * g;
        ++step;
    }
    myX = x;
    myY = y;
    // A search that used up its steps is still accepted within 0.001. On failure myX and myY
    // already hold the last point tried, so callers must look at the result first.
    return d != Undefined && (step < 100 || std::abs(d) < 0.001);
}

// Looks for the point at a fixed offset from the diverging road that has the same main road
// station as the given point. The offset is the difference of the two widths: 5.5 against 3.5 on
// side 1 gives -2. When it returns false, ZebSplitX and ZebSplitY may hold an intermediate point.
bool TInterchange::FindSingleZebraOrigin(double OdoX, double OdoY, double& ZebSplitX, double& ZebSplitY) const
{
    const TRoad* main = MainRoad();
    const TRoad* diverge = DivergeRoad();
    if (!main || !diverge)
        return false;
    const TDivergeRec& d = DivergeRec;
    const double t = -(d.DstRoadWidth - d.SrcTotalRoadLane) * d.DstSide;
    double c = diverge->KmPosOfPoint(TRealPoint{OdoX, OdoY});
    const double m = main->KmPosOfPoint(TRealPoint{OdoX, OdoY});
    if (c == Undefined || m == Undefined)
        return false;
    for (int k = 0; k < 101; ++k) {
        double x = ZebSplitX, y = ZebSplitY;
        int v = -1, e = -1;
        diverge->PointPerpToAxis(c, t, x, y, v, e, 0);
        if (v < 0)
            return false;
        ZebSplitX = x;
        ZebSplitY = y;
        const double s = main->KmPosOfPoint(TRealPoint{x, y});
        if (s == Undefined)
            return false;
        const double delta = s - m;
        if (std::abs(delta) < 1e-8)
            return true;
        // The station error on the main road is used as the step on the diverging one, with its
        // sign set by the kind of ramp and the road's direction. For a diverging ramp with DstSign
        // 1, a point at 1002 where 1000 is wanted moves c back by 2.
        c += d.DstApoklisi ? -d.DstSign * delta : d.DstSign * delta;
    }
    return false;
}

// ---- validity and neighbours ----

bool TInterchange::IsValid(int& Error, const TInterchange* ExceptInter)
{
    // Without a main road the result is false and Error is left as the caller had it, so it should
    // be set before the call.
    const TRoad* road = MainRoad();
    if (!road)
        return false;
    Error = 0;
    CalcDstApoklisi();
    TDivergeRec& d = DivergeRec;
    const double angle = d.DstAngle;
    // DstK1K2Length reads the angle from the record, so 55 is put in for one call and the true
    // angle restored right after. The length checked thus does not depend on the ramp's present
    // angle.
    d.DstAngle = 55;
    const double a = DstK1K2Length(false);
    d.DstAngle = angle;
    double b = 0, c = 0, p1 = 0, p2 = 0;
    // The whole span is b to c, and p1 to p2 is its ramp part. With Xth 1000, lane lengths of 120
    // and 60 and a = 150, a diverging ramp gives 820 to 1150 with the ramp from 1000, and a
    // merging one 850 to 1180 with the ramp up to 1000.
    if (d.DstApoklisi) {
        b = d.Xth - d.DecelerationLength - d.TransLength;
        c = d.Xth + a;
        p1 = d.Xth;
        p2 = d.Xth + a;
    } else {
        b = d.Xth - a;
        c = d.Xth + d.DecelerationLength + d.TransLength;
        p1 = d.Xth - a;
        p2 = d.Xth;
    }
    const TRoadPI* last = road->iPI(-1);
    // Written as negated comparisons so that a NaN station also fails, which b < 0 would let
    // through.
    if (!last || !(b >= 0) || !(c <= last->KKiloPos)) {
        Error = 1;
        return false;
    }
    bool result = true;
    const auto within = [](double x, double lo, double hi) { return x >= lo && x <= hi; };
    for (const auto& w : road->DiaplatList) {
        const int id = std::abs(w->ParID);
        if ((id == 51 || id == 101 || id == 245) && (w->ParID < 0 ? -1 : 1) == d.SrcSide && !w->CreatedBy &&
            (within(w->Xth1, b, c) || within(w->Xth2, b, c))) {
            Error = 3;
            // Only this loop ends here. The checks below still run, and a conflict found there
            // replaces error 3 with 2.
            result = false;
            break;
        }
    }
    // The lane itself, from its taper to the ramp's common stretch (the
    // gore's cut of the main road keeps clear of them by itself), may not
    // meet the lanes of an at-grade intersection on its side: of two
    // widenings of one line that meet only the first counts, and the lane's
    // taper lost left the main road wider or narrower to its end.
    const double laneFrom = d.DstApoklisi ? d.Xth - d.DecelerationLength - d.TransLength : d.Xth - d.D1Length - 0.1;
    const double laneTo = d.DstApoklisi ? d.Xth + d.D1Length + 0.1 : d.Xth + d.DecelerationLength + d.TransLength;
    for (const auto& w : road->DiaplatList) {
        const int id = std::abs(w->ParID);
        // The comparisons are strict, so a widening that just touches the lane's end does not
        // count. For a diverging ramp at 1000 with a common length of 20 the lane ends at 1020.1,
        // so one starting at 1020 conflicts and one at 1021 does not.
        if ((id == 51 || id == 101 || id == 245) && (w->ParID < 0 ? -1 : 1) == d.SrcSide && w->Valid &&
            w->CreatedBy && w->OwnerKind == JunctionIntersection && w->Xth1 < laneTo && w->Xth2 > laneFrom) {
            Error = 2;
            return false;
        }
    }
    if (const THoriz* plan = Plan())
        for (const auto& other : plan->InterChangeList) {
            const TInterchange& o = *other;
            if (&o == this || &o == ExceptInter || o.MainRoadId != MainRoadId || o.DivergeRec.SrcSide != d.SrcSide)
                continue;
            const double s = o.StartXth(), e = o.EndXth();
            bool conflict = false;
            if (o.DivergeRec.Diverge == d.Diverge) {
                // Two ramps of the same kind conflict as soon as an end of this span falls within
                // the other's. For opposite kinds the auxiliary lanes may overlap and only the
                // ramp parts count: if the other merges at 800 and spans 650 to 980, a ramp part
                // from 950 to 1100 passes, since only 650 to 800 is barred.
                conflict = within(b, s, e) || within(c, s, e);
            } else if (within(p1, s, e) || within(p2, s, e)) {
                const double lo = o.DivergeRec.DstApoklisi ? o.DivergeRec.Xth : s;
                const double hi = o.DivergeRec.DstApoklisi ? e : o.DivergeRec.Xth;
                conflict = within(p1, lo, hi) || within(p2, lo, hi);
            }
            if (conflict) {
                Error = 2;
                return false;
            }
        }
    return result;
}

// Holds for a diverging ramp whose lane begins before the nearest interchange behind it has ended,
// on the same side and main road. If the lane starts at 820, a neighbour ending at 820 or 830
// counts and one ending at 810 does not. FirstInter is null whenever the result is false.
bool TInterchange::IsInvolvedAsSecond(TInterchange*& FirstInter) const
{
    FirstInter = nullptr;
    const TDivergeRec& d = DivergeRec;
    const THoriz* plan = Plan();
    if (!d.DstApoklisi || !plan)
        return false;
    TInterchange* before = plan->iInterchange(plan->InterChangeBeforeXth(d.Xth, d.SrcSide, this));
    if (!before || before->TypicalEndXth() < d.Xth - d.DecelerationLength - d.TransLength)
        return false;
    FirstInter = before;
    return true;
}

bool TInterchange::IsInvolvedAsSecond() const
{
    TInterchange* other = nullptr;
    return IsInvolvedAsSecond(other);
}

// The mirror case for a merging ramp, which looks ahead along the road and compares its lane's end
// with the neighbour's typical start.
bool TInterchange::IsInvolvedAsFirst(TInterchange*& SecInter) const
{
    SecInter = nullptr;
    const TDivergeRec& d = DivergeRec;
    const THoriz* plan = Plan();
    if (d.DstApoklisi || !plan)
        return false;
    TInterchange* after = plan->iInterchange(plan->InterChangeAfterXth(d.Xth, d.SrcSide, this));
    if (!after || after->TypicalStartXth() > d.Xth + d.DecelerationLength + d.TransLength)
        return false;
    SecInter = after;
    return true;
}

bool TInterchange::IsInvolvedAsFirst() const
{
    TInterchange* other = nullptr;
    return IsInvolvedAsFirst(other);
}

bool TInterchange::WeavingInvolved(TInterchange*& SecInter) const
{
    // At most one of the two can hold, since the first needs a merging ramp and the second a
    // diverging one. SecInter is therefore simply the neighbour, whether it lies ahead or behind.
    return IsInvolvedAsFirst(SecInter) || IsInvolvedAsSecond(SecInter);
}

bool TInterchange::WeavingInvolved() const
{
    TInterchange* other = nullptr;
    return WeavingInvolved(other);
}

bool TInterchange::StrictlyCoupled(TInterchange*& SecInter) const
{
    SecInter = nullptr;
    const THoriz* plan = Plan();
    const TRoad* road = DivergeRoad();
    if (!plan || !road)
        return false;
    TInterchange* other = plan->GetInterchangeOnSameDiverge(this);
    if (!other)
        return false;
    SecInter = other;
    // Each egg allows one more vertex: the limit is 3 with none, 4 with one and 5 with two. Up to
    // that count the interchanges at both ends of the road have no spare vertex between them.
    const int limit = 5 - (DivergeRec.UseEgg ? 0 : 1) - (other->DivergeRec.UseEgg ? 0 : 1);
    // SecInter stays set even when the road has more vertices than the limit, so a non-null
    // pointer alone does not mean that the two are coupled.
    return road->PICount() <= limit;
}

bool TInterchange::StrictlyCoupled() const
{
    TInterchange* other = nullptr;
    return StrictlyCoupled(other);
}

// ---- the plan's neighbours of an interchange ----

int THoriz::InterChangeAfterXth(double myXth, int mySrcSide, const TInterchange* myInterchange) const
{
    // The result is an index into InterChangeList, or -1 when nothing qualifies. An interchange at
    // exactly myXth is not after it, and of several at the same station the first in the list
    // wins.
    int best = -1;
    for (size_t i = 0; i < InterChangeList.size(); ++i) {
        const TInterchange& o = *InterChangeList[i];
        if (&o == myInterchange || o.DivergeRec.SrcSide != mySrcSide || o.DoRecalc ||
            (myInterchange && o.MainRoadId != myInterchange->MainRoadId) || !(o.DivergeRec.Xth > myXth))
            continue;
        if (best < 0 || o.DivergeRec.Xth < InterChangeList[static_cast<size_t>(best)]->DivergeRec.Xth)
            best = static_cast<int>(i);
    }
    return best;
}

// Searches the other way for the greatest station below myXth. Entries with DoRecalc set are
// considered here, whereas InterChangeAfterXth passes over them.
int THoriz::InterChangeBeforeXth(double myXth, int mySrcSide, const TInterchange* myInterchange) const
{
    int best = -1;
    for (size_t i = 0; i < InterChangeList.size(); ++i) {
        const TInterchange& o = *InterChangeList[i];
        if (&o == myInterchange || o.DivergeRec.SrcSide != mySrcSide ||
            (myInterchange && o.MainRoadId != myInterchange->MainRoadId) || !(o.DivergeRec.Xth < myXth))
            continue;
        if (best < 0 || o.DivergeRec.Xth > InterChangeList[static_cast<size_t>(best)]->DivergeRec.Xth)
            best = static_cast<int>(i);
    }
    return best;
}

}  // namespace vialtro
