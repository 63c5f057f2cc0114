// The cross-section station: its setters, its widths from the widenings,
// the direction of its section line, its distances by line id, its copy
// and its record.
#include "road/dia_place.h"
#include "core/beep.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/project.h"
#include "document/stream_helpers.h"
#include "geometry/plane_geometry.h"
#include "properties/general_property.h"
#include "properties/object_inspector.h"
#include "properties/property_group.h"
#include "properties/property_procs.h"
#include "road/record_reader.h"
#include "core/msg_event.h"
#include "road/road.h"
#include "road/horiz.h"
#include "road/road_hooks.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

// Implements a road's cross-section station, tied to a chainage KiloPos on the axis of the road
// that owns it. A station is placed by SetKilopos, which takes its point from the axis and its
// widths from the widenings; the user edge setters then overwrite single side distances and have
// the road's side line redone through a hook. Plan geometry starts from the axis direction
// (DiaAngle), is turned by the skew in Azimuth and is measured out from X, Y by signed line ids,
// negative for left. SideField maps such an id to the stored distance that most distance and edge
// queries read. Section sets, ground samples and pictures come from optional functions in
// RoadHooks(), tested before they are called.
TDiaPlace::TDiaPlace(TRoad* aOwner) : TBoundedGrxItem(aOwner) { SetHelpId(1590); }

// Undo copies and other clones pass through here too, so the hook also receives pointers to
// stations that no road lists.
TDiaPlace::~TDiaPlace()
{
    // Its pictures leave the cache with it.
    if (const auto& gone = RoadHooks().StationPicturesGone)
        gone(this);
}

// Null when the owner is missing or is not a TRoad; the methods here test the result and fall back
// to a neutral value or do nothing.
TRoad* TDiaPlace::Road() const { return dynamic_cast<TRoad*>(Owner); }

// The position in the road's station list, or -1 without a road. It is looked up on each call, so
// it follows a move of the station within the list.
int TDiaPlace::Index() const
{
    const TRoad* road = Road();
    return road ? road->IndexOfDiaPlace(this) : -1;
}

void TDiaPlace::Changed() const
{
    if (TProject* project = Project())
        project->Change();
}

std::string TDiaPlace::ObjectName(bool, const TFloatData&) const
{
    return TranslateText("Διατομή#HOR#") + " " + Name;
}

// The intermediate point is a plan coordinate like the axis point and has to travel with it; ZOff
// goes to the base class only.
void TDiaPlace::Translate(double XOff, double YOff, double ZOff)
{
    TBoundedGrxItem::Translate(XOff, YOff, ZOff);
    X += XOff;
    IntermedX += XOff;
    Y += YOff;
    IntermedY += YOff;
}

// Angle is left alone on purpose: it is a skew relative to the axis, and DiaAngle reads the axis
// direction afresh, so the section line turns when the axis does.
void TDiaPlace::Rotate(double XOff, double YOff, double aAngle)
{
    TBoundedGrxItem::Rotate(XOff, YOff, aAngle);
    const double s = std::sin(DegToRad(aAngle)), c = std::cos(DegToRad(aAngle));
    RotatePointSinCos(XOff, YOff, X, Y, s, c, X, Y);
    RotatePointSinCos(XOff, YOff, IntermedX, IntermedY, s, c, IntermedX, IntermedY);
}

void TDiaPlace::Scale(double XOff, double YOff, double ScaleX, double ScaleY)
{
    TBoundedGrxItem::Scale(XOff, YOff, ScaleX, ScaleY);
    // A zero factor would collapse the points onto a line or a point that no later scaling could
    // undo, so the station keeps its coordinates.
    if (ScaleX == 0 || ScaleY == 0)
        return;
    for (auto [x, y] : {std::pair{&X, &Y}, {&IntermedX, &IntermedY}}) {
        *x = XOff + (*x - XOff) * ScaleX;
        *y = YOff + (*y - YOff) * ScaleY;
    }
}

// Only the axis point is added to the extent here; the ends of the section line are not.
void TDiaPlace::ReCalcLimits()
{
    ExpandLimits(X, Y);
    TBoundedGrxItem::ReCalcLimits();
}

void TDiaPlace::DeleteItem()
{
    if (TRoad* road = Road())
        road->DeleteDiaplace(Index());
}

// ---- setters ----

void TDiaPlace::SetName(const std::string& aName)
{
    Name = aName;
    // Renumbering starts at the station after this one, and the new name is already stored when it
    // runs.
    if (TRoad* road = Road())
        road->RenumberDiaLabels(Index() + 1, Code, false);
    Changed();
}

void TDiaPlace::Rename(const std::string& aName)
{
    Name = aName;
    Changed();
}

// Validates first and changes nothing until both checks have passed: the chainage must project on
// the axis, and no other station may hold it. With FromProperty false a refusal is silent and a
// successful move also gives the station a generated name.
void TDiaPlace::SetKilopos(double aKilo, bool FromProperty)
{
    TRoad* road = Road();
    if (!road)
        return;
    TRealPoint p;
    // Stays negative when ItemsofAxis finds no axis element for the chainage, which is the sign to
    // give up below.
    int koryfi = -1;
    road->ItemsofAxis(aKilo, p, koryfi);
    if (koryfi < 0)
        return;
    // The station itself is skipped, so setting it again to its present chainage is not refused as
    // a duplicate.
    for (const auto& d : road->DiaPlaceList)
        if (d.get() != this && std::fabs(d->KiloPos - aKilo) < 1e-5) {
            if (FromProperty)
                ShowMessageBox(TranslateText("Ίδια χιλιομετρική θέση με άλλη διατομή."), TMsgKind::Warning);
            return;
        }
    // KiloPos is not assigned in this function; the move in the list has to come before the name,
    // which needs the new Index(), and before the widths, which are read at KiloPos.
    road->MoveDiaPlace(this, aKilo);
    if (!FromProperty) {
        // The name derives from the new predecessor: after station "7" it becomes "7'", and a
        // station that lands first in the list becomes "1".
        const TDiaPlace* prev = road->iDiaPlace(Index() - 1);
        Name = prev && Index() > 0 ? prev->Name + "'" : std::string("1");
    }
    X = p.xi;
    Y = p.yi;
    // This also resets the user's pavement and deck edges to the computed widths, so edges typed
    // in before a move are lost.
    CalcDiaplaceWidth();
    // The cross slopes are recomputed for the whole road, not just for the station that moved.
    if (RoadHooks().CalcDiaplacesEpikl)
        RoadHooks().CalcDiaplacesEpikl(*road);
}

namespace {

// The hook receives only the road and the line id, so a setter must store its new value in the
// station before calling this.
void SideLine(TRoad* road, int id)
{
    if (road && RoadHooks().SideLineFromSec)
        RoadHooks().SideLineFromSec(*road, id);
}

// Used by the slope setters alone; the pavement and deck setters do not reset the slopes.
void ResetSlopes(TRoad* road)
{
    if (road && RoadHooks().ResetPranh)
        RoadHooks().ResetPranh(*road);
}


}  // namespace

// The id names the line to redo: 52 is the user's pavement edge, negative for the left side, as in
// SideField. The setters below follow the same pattern with their own ids.
void TDiaPlace::SetOdoUserLeft(double aValue)
{
    OdoUserLeft = aValue;
    SideLine(Road(), -52);
}

void TDiaPlace::SetOdoUserRight(double aValue)
{
    OdoUserRight = aValue;
    SideLine(Road(), 52);
}

void TDiaPlace::SetKatUserLeft(double aValue)
{
    KatUserLeft = aValue;
    SideLine(Road(), -102);
}

void TDiaPlace::SetKatUserRight(double aValue)
{
    KatUserRight = aValue;
    SideLine(Road(), 102);
}

// A slope limit affects more than its own line, so after the side line is redone the road's slopes
// are reset as well; the order is the same in all four slope setters.
void TDiaPlace::SetTexBeginLeft(double aValue)
{
    TexBeginLeft = aValue;
    SideLine(Road(), -111);
    ResetSlopes(Road());
}

void TDiaPlace::SetTexBeginRight(double aValue)
{
    TexBeginRight = aValue;
    SideLine(Road(), 111);
    ResetSlopes(Road());
}

void TDiaPlace::SetTexEndLeft(double aValue)
{
    TexEndLeft = aValue;
    SideLine(Road(), -121);
    ResetSlopes(Road());
}

void TDiaPlace::SetTexEndRight(double aValue)
{
    TexEndRight = aValue;
    SideLine(Road(), 121);
    ResetSlopes(Road());
}

void TDiaPlace::SetAngle(double value)
{
    Angle = value;
    Changed();
}

// KiloPos counts from the start of the axis, while the user sees it shifted by the road's start:
// with a start of 1000 and KiloPos 250 the chainage shown is 1250.
double TDiaPlace::GetChainage() const
{
    const TRoad* road = Road();
    return KiloPos + (road ? road->StartKilometer() : 0);
}

// Inverse of GetChainage: with a start of 1000, entering 1300 asks for KiloPos 300. Passing true
// makes a clash with another station show its warning and keeps the station's name.
void TDiaPlace::SetChainage(double value)
{
    const TRoad* road = Road();
    SetKilopos(value - (road ? road->StartKilometer() : 0), true);
}

// Zero for the first station and for a station without a road, so zero does not mean that two
// stations coincide.
double TDiaPlace::DistFromPrevious() const
{
    const TRoad* road = Road();
    const int i = Index();
    const TDiaPlace* prev = road && i > 0 ? road->iDiaPlace(i - 1) : nullptr;
    return prev ? KiloPos - prev->KiloPos : 0;
}

// Overwrites the four computed widths and then the four user edges, so any user edge that differed
// is lost.
void TDiaPlace::CalcDiaplaceWidth()
{
    const TRoad* road = Road();
    if (!road)
        return;
    int i = -1, c = 2;
    // Left ids give widths with the opposite sign, and the minus turns them into the non-negative
    // side distances stored here: -3.75 for id -51 becomes 3.75.
    OdoPlatosLeft = -road->DiaplatWidth(KiloPos, -51, i, c);
    OdoPlatosRight = road->DiaplatWidth(KiloPos, 51, i, c);
    KatPlatosLeft = -road->DiaplatWidth(KiloPos, -101, i, c);
    KatPlatosRight = road->DiaplatWidth(KiloPos, 101, i, c);
    OdoUserLeft = OdoPlatosLeft;
    OdoUserRight = OdoPlatosRight;
    KatUserLeft = KatPlatosLeft;
    KatUserRight = KatPlatosRight;
}

// ---- directions ----

double TDiaPlace::DiaAngle() const
{
    const TRoad* road = Road();
    if (!road)
        return Undefined;
    double x = 0, y = 0;
    int koryfi = 0, element = -1;
    const double az = road->ExtItemsofAxis(KiloPos, x, y, koryfi, element, 0);
    // The missing value has to pass through unchanged: with 90 added it would no longer compare
    // equal to Undefined. The sum is not normalized, so an azimuth of 300 gives 390, which Azimuth
    // brings back into one turn.
    return az == Undefined ? Undefined : az + 90;
}

// For example, with the axis at 30 degrees DiaAngle is 120, and a skew of 20 gives 100. Measured
// clockwise from north that is 90 - 100 = -10, normalized to 350, and in grads 350 * 10 / 9 =
// 388.89.
double TDiaPlace::Azimuth(int AngleUnits, int AngleAxis) const
{
    double d = DiaAngle();
    if (d == Undefined)
        return d;
    d = NormalizeAngle360(d - Angle);
    if (AngleAxis == 1)
        d = NormalizeAngle360(90 - d);
    // The change to grads comes last because the skew, the 90 and the normalization above all work
    // in degrees.
    if (AngleUnits == 1)
        d = d * 10 / 9;
    return d;
}

// The section direction points to the left of the axis, so the left end adds the zone width and
// RightPoint subtracts it. With the axis along +X and no skew the direction is 90 degrees and the
// left end lies at Y + w.
TRealPoint TDiaPlace::LeftPoint() const
{
    const TRoad* road = Road();
    const double a = DegToRad(Azimuth(0, 0));
    const double w = road ? road->Options.DiaZoneWidthLeft : 0;
    return {X + w * std::cos(a), Y + w * std::sin(a)};
}

TRealPoint TDiaPlace::RightPoint() const
{
    const TRoad* road = Road();
    const double a = DegToRad(Azimuth(0, 0));
    const double w = road ? road->Options.DiaZoneWidthRight : 0;
    return {X - w * std::cos(a), Y - w * std::sin(a)};
}

void TDiaPlace::GetLeftRight(TRealPoint& L, TRealPoint& R) const
{
    L = LeftPoint();
    R = RightPoint();
}

// The caller must fill in the left and right ends beforehand: they are written only where a
// dependent road moves them. The extension ends and Extra, in contrast, are reset on every call,
// even when the early return is taken.
void TDiaPlace::CompositeZoneEnds(double& LeftX, double& LeftY, double& RightX, double& RightY, double& LeftExtX,
                                  double& LeftExtY, double& RightExtX, double& RightExtY, TExtraPoints& Extra) const
{
    Extra.clear();
    LeftExtX = LeftExtY = RightExtX = RightExtY = Undefined;
    const TRoad* main = Road();
    const auto* plan = main ? dynamic_cast<const THoriz*>(main->Owner) : nullptr;
    if (!plan)
        return;
    const double a = DegToRad(DiaAngle() - Angle);
    // Start values below any real width, so a side that no dependent road reaches never passes the
    // comparison with the main road's own zone.
    double cl = -1e100, cr = -1e100;
    for (const auto& other : plan->RoadList) {
        if (other.get() == main)
            continue;
        const TDiaPlace* q = plan->SlaveDiaplace(*other, *this);
        if (!q)
            continue;
        const TRoadOptions& d = other->Options;
        // True when the dependent road's own left side faces outwards. The sign of its offset
        // decides; with both axes practically on the same point the wider pavement side decides
        // instead.
        const bool f = std::fabs(q->DistFromMain) < 0.00001 ? q->OdoPlatosLeft > q->OdoPlatosRight
                                                             : q->DistFromMain < 0;
        // These two kinds of dependence replace the zone's end instead of widening it, and the
        // loop then goes on without touching cl and cr.
        if (q->Dependence == 2 || q->Dependence == 3) {
            // A dependent road that runs against the main one has its sides swapped, so its left
            // counts as the main road's right. The same flip picks the zone width below and turns
            // alpha by 180 degrees.
            const bool g = f != q->ReversedKPos;
            const double alpha = DegToRad(q->DiaAngle() + (q->ReversedKPos ? 180 : 0));
            if (g) {
                // Written without a test, so if several such roads lie on the same side the last
                // one in the plan's list sets the ends, while Extra collects the axis points of
                // all of them.
                LeftX = q->IntermedX;
                LeftY = q->IntermedY;
                const double w = q->ReversedKPos ? d.DiaZoneWidthRight : d.DiaZoneWidthLeft;
                LeftExtX = q->X + std::cos(alpha) * w;
                LeftExtY = q->Y + std::sin(alpha) * w;
                Extra.push_back({q->X, q->Y, true});
            } else {
                RightX = q->IntermedX;
                RightY = q->IntermedY;
                const double w = q->ReversedKPos ? d.DiaZoneWidthLeft : d.DiaZoneWidthRight;
                RightExtX = q->X - std::cos(alpha) * w;
                RightExtY = q->Y - std::sin(alpha) * w;
                Extra.push_back({q->X, q->Y, false});
            }
            continue;
        }
        // A station skewed almost along the road would widen the zone
        // without bound: the cosine is held at 0.001 at least.
        const double c = std::max(std::fabs(std::cos(DegToRad(q->Angle))), 0.001);
        // The reach is the dependent zone's width along its skewed line plus the offset between
        // the axes: width 20, skew 60 and offset 8 give 20 / 0.5 + 8 = 48. The largest reach on
        // each side is kept.
        const double dist = std::fabs(q->DistFromMain);
        if (f) {
            double& side = q->ReversedKPos ? cr : cl;
            side = std::max(side, d.DiaZoneWidthLeft / c + dist);
        } else {
            double& side = q->ReversedKPos ? cl : cr;
            side = std::max(side, d.DiaZoneWidthRight / c + dist);
        }
        // The end moves only when the reach goes beyond the main road's own zone, and only while
        // no road has replaced this side. Since a replacement also overwrites an end widened
        // earlier, it wins whatever the order of the roads.
        if (cl > main->Options.DiaZoneWidthLeft && LeftExtX == Undefined) {
            LeftX = X + std::cos(a) * cl;
            LeftY = Y + std::sin(a) * cl;
        }
        if (cr > main->Options.DiaZoneWidthRight && RightExtX == Undefined) {
            RightX = X - std::cos(a) * cr;
            RightY = Y - std::sin(a) * cr;
        }
    }
}

// Takes the side from the sign of the id and the distance as non-negative. With the station at
// (100, 50), the axis along +X and no skew, a distance of 3.75 gives (100, 53.75) for id -52 and
// (100, 46.25) for id 52.
TRealPoint TDiaPlace::PointAtDistance(int ParId, double d) const
{
    const double s = ParId < 0 ? -1 : 1;
    const double a = DegToRad(Azimuth(0, 0));
    return {X - s * d * std::cos(a), Y - s * d * std::sin(a)};
}

// Returns a pointer into this station, valid only as long as the station lives. Callers must test
// for null or restrict the id first.
const double* TDiaPlace::SideField(int ParId) const
{
    const bool left = ParId < 0;
    switch (std::abs(ParId)) {
    case 51: return left ? &OdoPlatosLeft : &OdoPlatosRight;
    case 52: return left ? &OdoUserLeft : &OdoUserRight;
    case 101: return left ? &KatPlatosLeft : &KatPlatosRight;
    case 102: return left ? &KatUserLeft : &KatUserRight;
    case 111: return left ? &TexBeginLeft : &TexBeginRight;
    case 121: return left ? &TexEndLeft : &TexEndRight;
    case 141: return left ? &TafLeft : &TafRight;
    case 142: return left ? &TafBiLeft : &TafBiRight;
    case 143: return left ? &TafBoLeft : &TafBoRight;
    default: return nullptr;
    }
}

// Accepts fewer ids than SideField: the computed widths 51 and 101 fall to the default branch,
// with a beep and the station point.
TRealPoint TDiaPlace::GetEdgePoint(int ParId) const
{
    const bool left = ParId < 0;
    const double odoUser = left ? OdoUserLeft : OdoUserRight;
    double d = 0;
    switch (std::abs(ParId)) {
    case 52:
    case 102:
    case 111:
    case 121: d = *SideField(ParId); break;
    case 141:
    case 142:
    case 143: {
        const double v = *SideField(ParId);
        // A ditch distance of zero means that there is no ditch point, so the line falls back to
        // the user's pavement edge instead of the axis.
        d = v > 0 ? v : odoUser;
        break;
    }
    default:
        SystemBeep();
        // Outside the table: the station point itself.
        return {X, Y};
    }
    return PointAtDistance(ParId, d);
}

// Gives the edge point for a section with or without a ditch, so that a line without a place of
// its own joins a neighbouring one. Unlike GetEdgePoint it picks the distance by the slope type of
// the side as well as by the line id.
TRealPoint TDiaPlace::GetBreakEdgePoint(int ParId, int XthMainTafros, double InPlusWidth) const
{
    const bool left = ParId < 0;
    const bool cut = PranColor(left) == 2;
    // On a cut side the caller decides through XthMainTafros whether the ditch counts; on a fill
    // side that argument is ignored and the station's own ditch distances decide.
    const bool T = cut ? XthMainTafros == 1 : TafrosUsed(left) == 1;
    const double W = InPlusWidth;
    const double odoUser = left ? OdoUserLeft : OdoUserRight;
    const double katUser = left ? KatUserLeft : KatUserRight;
    const double texBegin = left ? TexBeginLeft : TexBeginRight;
    const double texEnd = left ? TexEndLeft : TexEndRight;
    const double taf = left ? TafLeft : TafRight;
    const double tafBi = left ? TafBiLeft : TafBiRight;
    const double tafBo = left ? TafBoLeft : TafBoRight;
    double d = 0;
    switch (std::abs(ParId)) {
    case 52: d = odoUser; break;
    case 102: d = katUser; break;
    case 111: d = T ? texBegin : (cut ? katUser : texEnd + W); break;
    case 121: d = T ? texBegin : (cut ? (tafBi > 0 ? tafBi : taf) : texEnd + W); break;
    // Without a ditch the line joins the user's pavement edge in cut, and in fill the slope's end
    // plus the extra width: with an end at 9 and W 0.5 it lies at 9.5.
    case 141: d = T ? taf : (cut ? odoUser : texEnd + W); break;
    case 142: d = T ? tafBi : (cut ? odoUser : texEnd); break;
    case 143: d = T ? tafBo : (cut ? odoUser : texEnd + W); break;
    default:
        SystemBeep();
        return {X, Y};
    }
    return PointAtDistance(ParId, d);
}

// ---- distances ----

double TDiaPlace::DistFromAxis(int ParId) const
{
    const double* f = SideField(ParId);
    if (!f) {
        SystemBeep();
        return 0;
    }
    return *f;
}

// How far a line lies beyond the user's pavement edge, never negative: an edge at 3.75 and a line
// at 5.25 give 1.5, and a line inside the edge gives 0. An id that is not handled beeps and ends
// as 0 too, since v stays zero.
double TDiaPlace::DistFromOdoUser(int ParId) const
{
    const int a = std::abs(ParId);
    double v = 0;
    if (a == 52 || a == 102 || a == 111 || a == 121 || a == 141 || a == 142 || a == 143)
        v = *SideField(ParId);
    else
        SystemBeep();
    const double r = v - (ParId < 0 ? OdoUserLeft : OdoUserRight);
    return r < 0 ? 0 : r;
}

// The reference changes with the line: user edges are compared with their computed widths, slope
// limits with the computed deck width, and ditch lines with the user's pavement edge. Only the
// first group is always signed, so a user edge of 3.5 against a computed 3.75 gives -0.25.
double TDiaPlace::DistFromProper(int ParId, bool OnlyPositive) const
{
    const bool left = ParId < 0;
    const int a = std::abs(ParId);
    double v = 0;
    // The test keeps SideField's null result from being dereferenced; an id that fails it reaches
    // the default branch of the switch.
    if (a == 52 || a == 102 || a == 111 || a == 121 || a == 141 || a == 142 || a == 143)
        v = *SideField(ParId);
    double r;
    switch (a) {
    case 52: return v - (left ? OdoPlatosLeft : OdoPlatosRight);
    case 102: return v - (left ? KatPlatosLeft : KatPlatosRight);
    case 111:
    case 121:
        r = v - (left ? KatPlatosLeft : KatPlatosRight);
        // OnlyPositive has an effect here only: ditch lines are held at zero whatever it says, and
        // the user edges ignore it.
        return OnlyPositive ? std::max(r, 0.0) : r;
    case 141:
    case 142:
    case 143:
        r = v - (left ? OdoUserLeft : OdoUserRight);
        return std::max(r, 0.0);
    default:
        SystemBeep();
        return 0;
    }
}

// PranType holds both sides in one number: 1 is fill on both, 2 fill on the left only, 3 fill on
// the right only, and any other value, the initial 0 included, is cut on both.
int TDiaPlace::PranColor(bool Left) const
{
    if (Left)
        return PranType == 1 || PranType == 2 ? 1 : 2;
    return PranType == 1 || PranType == 3 ? 1 : 2;
}

// One ditch point beyond the user's pavement edge is enough. With the edge at 3.75, a single
// distance of 5.2 gives 1, while distances left at zero give 0.
int TDiaPlace::TafrosUsed(bool Left) const
{
    const double odo = Left ? OdoUserLeft : OdoUserRight;
    const double bi = Left ? TafBiLeft : TafBiRight;
    const double bo = Left ? TafBoLeft : TafBoRight;
    const double t = Left ? TafLeft : TafRight;
    return bi > odo || bo > odo || t > odo ? 1 : 0;
}

// ---- copy and record ----

std::unique_ptr<TCloneable> TDiaPlace::NewClone(TCloneable*) const { return std::make_unique<TDiaPlace>(Road()); }

// Copies the fields directly instead of through the setters, which would redo side lines and
// slopes on the road for a mere copy. The reference cast throws if the target is not a TDiaPlace.
void TDiaPlace::AssignTo(TCloneable& clone) const
{
    TBoundedGrxItem::AssignTo(clone);
    auto& c = dynamic_cast<TDiaPlace&>(clone);
    // Every stored field, the ditch distances and the free space included,
    // so that an undo copy gives back the station as it was.
    c.Koryfh = Koryfh;
    c.DefaultName = DefaultName;
    c.Name = Name;
    c.KiloPos = KiloPos;
    c.X = X;
    c.Y = Y;
    c.YGround = YGround;
    c.YRoad = YRoad;
    c.ReversedKPos = ReversedKPos;
    c.KPosofMain = KPosofMain;
    c.DistFromMain = DistFromMain;
    c.MainRoadId = MainRoadId;
    c.Dependence = Dependence;
    c.IntermedX = IntermedX;
    c.IntermedY = IntermedY;
    c.Angle = Angle;
    c.CurveType = CurveType;
    c.PranType = PranType;
    c.Code = Code;
    c.OdoEpiklLeft = OdoEpiklLeft;
    c.OdoEpiklRight = OdoEpiklRight;
    c.EriEpiklLeft = EriEpiklLeft;
    c.EriEpiklRight = EriEpiklRight;
    c.OdoPlatosLeft = OdoPlatosLeft;
    c.OdoPlatosRight = OdoPlatosRight;
    c.KatPlatosLeft = KatPlatosLeft;
    c.KatPlatosRight = KatPlatosRight;
    c.OdoUserLeft = OdoUserLeft;
    c.OdoUserRight = OdoUserRight;
    c.KatUserLeft = KatUserLeft;
    c.KatUserRight = KatUserRight;
    c.TexBeginLeft = TexBeginLeft;
    c.TexBeginRight = TexBeginRight;
    c.TexEndLeft = TexEndLeft;
    c.TexEndRight = TexEndRight;
    c.TafBiLeft = TafBiLeft;
    c.TafBoLeft = TafBoLeft;
    c.TafBiRight = TafBiRight;
    c.TafBoRight = TafBoRight;
    c.TafLeft = TafLeft;
    c.TafRight = TafRight;
    c.FreeSpaceL = FreeSpaceL;
    c.FreeSpaceR = FreeSpaceR;
    c.IsInfiniteL = IsInfiniteL;
    c.IsInfiniteR = IsInfiniteR;
    c.UseEpendTafrosL = UseEpendTafrosL;
    c.UseEpendTafrosR = UseEpendTafrosR;
}

// The sequence of the fields is the file format: LoadFromStream must read the same types in the
// same order, and a field inserted in the middle would shift everything after it.
void TDiaPlace::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Int32(Koryfh);
    w.AnsiText(DefaultName);
    w.AnsiText(Name);
    for (double v : {KiloPos, X, Y, YGround, YRoad, KPosofMain, DistFromMain, Angle})
        w.Double(v);
    w.Int32(CurveType);
    w.Int32(PranType);
    w.Int32(Code);
    for (double v : {OdoEpiklLeft, OdoEpiklRight, EriEpiklLeft, EriEpiklRight, OdoPlatosLeft, OdoPlatosRight,
                     KatPlatosLeft, KatPlatosRight, OdoUserLeft, OdoUserRight, KatUserLeft, KatUserRight,
                     TexBeginLeft, TexBeginRight, TexEndLeft, TexEndRight})
        w.Double(v);
    w.Int32(MainRoadId);
    w.Bool(ReversedKPos);
    w.Int32(Dependence);
    for (double v : {IntermedX, IntermedY, FreeSpaceL, FreeSpaceR})
        w.Double(v);
    w.Bool(IsInfiniteL);
    w.Bool(IsInfiniteR);
    for (double v : {TafBiLeft, TafBoLeft, TafBiRight, TafBoRight, TafLeft, TafRight})
        w.Double(v);
    StreamEndRecord(St);
}

// Fills the fields directly, so no renumbering and no recalculation runs while a road is being
// read.
void TDiaPlace::LoadFromStream(TStream& St)
{
    // The limits depend on the X and Y about to be replaced, so they are marked stale whatever the
    // record turns out to hold.
    SetLimitsInvalidated(true);
    const int32_t length = StreamReadRecord(St);
    // A negative length means that there is no record to read: the fields keep their present
    // values, and the closing call below is still made.
    if (length >= 0) {
        TRecordReader r(St, length);
        r.Int32(Koryfh);
        r.Text(DefaultName);
        r.Text(Name);
        for (double* v : {&KiloPos, &X, &Y, &YGround, &YRoad, &KPosofMain, &DistFromMain, &Angle})
            r.Double(*v);
        r.Int32(CurveType);
        r.Int32(PranType);
        r.Int32(Code);
        for (double* v : {&OdoEpiklLeft, &OdoEpiklRight, &EriEpiklLeft, &EriEpiklRight, &OdoPlatosLeft,
                          &OdoPlatosRight, &KatPlatosLeft, &KatPlatosRight, &OdoUserLeft, &OdoUserRight,
                          &KatUserLeft, &KatUserRight, &TexBeginLeft, &TexBeginRight, &TexEndLeft, &TexEndRight})
            r.Double(*v);
        r.Int32(MainRoadId);
        r.Bool(ReversedKPos);
        r.Int32(Dependence);
        for (double* v : {&IntermedX, &IntermedY, &FreeSpaceL, &FreeSpaceR})
            r.Double(*v);
        r.Bool(IsInfiniteL);
        r.Bool(IsInfiniteR);
        for (double* v : {&TafBiLeft, &TafBoLeft, &TafBiRight, &TafBoRight, &TafLeft, &TafRight})
            r.Double(*v);
    }
    StreamEndRecord(St);
}

// ---- property pages ----

std::string TDiaPlace::RoadName() const
{
    const TRoad* road = Road();
    return road ? road->Name() : std::string();
}

// Most entries hand the inspector the address of a member, so the station must outlive the
// listing. An empty TSetProcType marks a value that is shown without a setter.
void TDiaPlace::RegisterProperties(TObjectInspector& oi)
{
    TRoad* road = Road();
    const TRoadHooks& hooks = RoadHooks();
    oi.OpenPage(TranslateText("Γενικά#Standard#"));
    oi.Open(TranslateText("Διάφορα"));
    oi.AddString(TranslateText("Δρόμος"), MakeGetter<&TDiaPlace::RoadName>(this), TSetProcType{});
    oi.AddString(TranslateText("Όνομα"), &Name, MakeSetter<&TDiaPlace::SetName>(this));
    oi.AddReal(TranslateText("Γωνία"), &Angle, MakeSetter<&TDiaPlace::SetAngle>(this));
    double z = 0;
    if (road && hooks.GroundHeight && hooks.GroundHeight(*road, X, Y, z)) {
        // The height goes from the local variable into a member because the inspector is given its
        // address, which must still be valid after this function returns.
        ShownGroundHeight = z;
        oi.AddReal(TranslateText("Υψόμετρο εδάφους"), &ShownGroundHeight, TSetProcType{});
    }
    if (road && hooks.ProfileHeight) {
        ShownProfileHeight = hooks.ProfileHeight(*road, KiloPos);
        // The profile hook reports a missing height by the value Undefined, whereas the ground
        // hook above reports it by returning false.
        if (ShownProfileHeight != Undefined)
            oi.AddReal(TranslateText("Υψόμετρο ερυθράς"), &ShownProfileHeight, TSetProcType{});
    }
    oi.Close();
    oi.Open(TranslateText("Θέση"));
    oi.AddReal(TranslateText("Χιλιομέτρηση"), MakeGetter<&TDiaPlace::GetChainage>(this),
               MakeSetter<&TDiaPlace::SetChainage>(this));
    oi.AddReal(TranslateText("Απόσταση από προηγούμενη"), MakeGetter<&TDiaPlace::DistFromPrevious>(this),
               TSetProcType{});
    oi.AddReal("X", &X, TSetProcType{});
    oi.AddReal("Y", &Y, TSetProcType{});
    // The offset is listed only for a station that depends on another road.
    if (Dependence != 0)
        oi.AddReal(TranslateText("Απόσταση από κύριο"), &DistFromMain, TSetProcType{});
    oi.Close();
    oi.Open(TranslateText("Στοιχεία"));
    oi.Open(TranslateText("Πλάτη"));
    oi.AddReal(TranslateText("Οδοστρώματος αριστερά"), &OdoUserLeft, MakeSetter<&TDiaPlace::SetOdoUserLeft>(this));
    oi.AddReal(TranslateText("Οδοστρώματος δεξιά"), &OdoUserRight, MakeSetter<&TDiaPlace::SetOdoUserRight>(this));
    oi.AddReal(TranslateText("Καταστρώματος αριστερά"), &KatUserLeft, MakeSetter<&TDiaPlace::SetKatUserLeft>(this));
    oi.AddReal(TranslateText("Καταστρώματος δεξιά"), &KatUserRight, MakeSetter<&TDiaPlace::SetKatUserRight>(this));
    oi.Close();
    oi.Open(TranslateText("Επικλίσεις"));
    oi.AddReal(TranslateText("Οδοστρώματος αριστερά"), &OdoEpiklLeft, TSetProcType{});
    oi.AddReal(TranslateText("Οδοστρώματος δεξιά"), &OdoEpiklRight, TSetProcType{});
    oi.AddReal(TranslateText("Ερείσματος αριστερά"), &EriEpiklLeft, TSetProcType{});
    oi.AddReal(TranslateText("Ερείσματος δεξιά"), &EriEpiklRight, TSetProcType{});
    oi.Close();
    oi.Open(TranslateText("Πρανή"));
    oi.AddReal(TranslateText("Αρχή πρανούς αριστερά"), &TexBeginLeft, MakeSetter<&TDiaPlace::SetTexBeginLeft>(this));
    oi.AddReal(TranslateText("Αρχή πρανούς δεξιά"), &TexBeginRight, MakeSetter<&TDiaPlace::SetTexBeginRight>(this));
    oi.AddReal(TranslateText("Τέλος πρανούς αριστερά"), &TexEndLeft, MakeSetter<&TDiaPlace::SetTexEndLeft>(this));
    oi.AddReal(TranslateText("Τέλος πρανούς δεξιά"), &TexEndRight, MakeSetter<&TDiaPlace::SetTexEndRight>(this));
    oi.Close();
    oi.Close();
    oi.ClosePage();
    // The pictures of the section at the station and of the 3D road there.
    oi.OpenPage(TranslateText("Εικόνες"));
    oi.Open("2d")->Buttons |= gbPrevNext;
    oi.Add("2d", PropertyClassOf<TCSectionMarker2dProperty>(), nullptr, TSetProcType{});
    oi.Close();
    oi.Open("3d")->Buttons |= gbPrevNext;
    oi.Add("3d", PropertyClassOf<TCSectionMarker3dProperty>(), nullptr, TSetProcType{});
    oi.Close();
    oi.ClosePage();
}

// ---- the inspector's pictures ----

int32_t TDiaPlace::RoadBuildNo() const
{
    const TRoad* road = Road();
    return road ? road->BuildInfo.RoadBuildNo : 0;
}

// Asks the hook for the whole set and drops the details; the two methods below repeat the same
// query, each for its own part of the answer.
bool TDiaPlace::HasSectionSet() const
{
    int32_t build = 0;
    std::vector<double> stations;
    const auto& set = RoadHooks().StationSectionSet;
    return set && set(*this, build, stations);
}

// Zero stands for no section set, the same value RoadBuildNo gives without a road, so a comparison
// of the two numbers needs HasSectionSet first.
int32_t TDiaPlace::SectionSetRoadBuildNo() const
{
    int32_t build = 0;
    std::vector<double> stations;
    const auto& set = RoadHooks().StationSectionSet;
    return set && set(*this, build, stations) ? build : 0;
}

std::vector<double> TDiaPlace::SectionStations() const
{
    int32_t build = 0;
    std::vector<double> stations;
    if (const auto& set = RoadHooks().StationSectionSet)
        set(*this, build, stations);
    return stations;
}

std::vector<TPreviewCurve> TDiaPlace::SectionCurves(int32_t i) const
{
    const auto& curves = RoadHooks().StationSectionCurves;
    return curves ? curves(*this, i) : std::vector<TPreviewCurve>{};
}

TPreviewCurve TDiaPlace::SampledGround() const
{
    const auto& ground = RoadHooks().StationGround;
    return ground ? ground(*this) : TPreviewCurve{};
}

// The checks run from the most basic to the most specific, and the first that fails names the
// state. A set made at build 4 for a road now at build 5 is out of step, and the 3D hook is not
// asked at all.
TMarker3dState TDiaPlace::Preview3dState() const
{
    if (!HasSectionSet())
        return TMarker3dState::NoSectionSet;
    if (SectionSetRoadBuildNo() != RoadBuildNo())
        return TMarker3dState::SectionSetOutOfStep;
    const auto& state = RoadHooks().Station3dState;
    return state ? state(*this) : TMarker3dState::No3dObject;
}

void TDiaPlace::Render3d(const TPreviewCamera& camera, polyra::vcTSurface& surface)
{
    if (const auto& picture = RoadHooks().Station3dPicture)
        picture(*this, camera, surface);
}

TCachedImageList* TDiaPlace::CachedImages() const
{
    const auto& pictures = RoadHooks().StationPictures;
    return pictures ? pictures(*this) : nullptr;
}

}  // namespace vialtro
