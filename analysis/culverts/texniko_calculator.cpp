/*
 * Applies a user's edits to one culvert and recalculates as much of it as each edit needs. Setters
 * check the value before they store it. A new station or H0 repeats the whole calculation through
 * Recalc, a height keeps the invert through RecalcKeepingBottom, and most angles and plan widths
 * only redraw the outline through Reshape. Edits of a level or the slope solve a new invert from
 * that quantity and the fixed one. The geometry changes run inside a TBracket, which resets the
 * road's lines before and fixes them after; Recalc and RecalcKeepingBottom rely on their caller to
 * have opened it.
 */
#include "analysis/culverts/texniko_calculator.h"

#include "analysis/culverts/culvert_geometry.h"
#include "analysis/culverts/texniko_outline.h"
#include "analysis/culverts/texniko_placing.h"
#include "analysis/culverts/texniko_record.h"
#include "analysis/culverts/texniko_section.h"
#include "core/message_box.h"
#include "core/msg_event.h"
#include "core/translate.h"
#include "document/project.h"
#include "engine/vectors.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/sight/sight_curve.h"
#include "road/texniko.h"

#include <cmath>
#include <memory>

namespace vialtro {

namespace {

using polyra::vcTVector2;

void Refuse(const char* text) { ShowMessageBox(TranslateText(text), TMsgKind::Error); }

constexpr const char* Positive = "Πρέπει να εισάγετε θετικό αριθμό.";
constexpr const char* BadAngle = "Μη έγκυρη γωνία (πρέπει -90 < φ < 90)";

// Both limits are excluded, and a NaN is refused.
bool AngleOk(double v) { return std::isfinite(v) && v > -90 && v < 90; }

// The road's bracket around a change of a culvert.
struct TBracket {
    explicit TBracket(TRoad& r) : Road(r) { Road.ResetPranhForTexnika(); }
    // Runs on every way out of the scope, so an early return after a failed step still fixes the
    // road's lines.
    ~TBracket() { Road.FixPranhForTexnika(); }
    // A copy would run the closing fix a second time.
    TBracket(const TBracket&) = delete;
    TBracket& operator=(const TBracket&) = delete;
    TRoad& Road;
};

}  // namespace

bool TTexnikoCalculator::Calculated() const { return FRoad.Calculated; }

// LastError keeps the bare text, while the road's message list gets it with the culvert's label
// and centre.
void TTexnikoCalculator::Error(const char* Text)
{
    LastError = TranslateText(Text);
    FRoad.SaveRoadMessage(2, TexnikoMessagePrefix(FData.fName, GetKmPos()) + " " + TranslateText(Text),
                          NewMsgEvent(1, FData.fState.fCenter.X, FData.fState.fCenter.Y));
    FRoad.ShowRoadMessages();
}

// For callers without an open bracket; those that hold one call Recalc directly.
bool TTexnikoCalculator::CalcTexnikoAuto(bool FromSection)
{
    if (!Calculated())
        return false;
    TBracket bracket(FRoad);
    return Recalc(FromSection);
}

bool TTexnikoCalculator::Recalc(bool FromSection)
{
    std::vector<std::string> errors;
    const bool ok = CalcTexnikoGeometry(FData, FRoad, Terrain, Sizes, errors, FromSection);
    LastError.clear();
    if (!errors.empty()) {
        const std::string prefix = TexnikoMessagePrefix(FData.fName, GetKmPos()) + " ";
        // CalcTexnikoGeometry opens its messages with this same label, which is cut off so that
        // LastError has the form Error gives it. A message that opens otherwise is kept whole.
        LastError = errors.back().starts_with(prefix) ? errors.back().substr(prefix.size()) : errors.back();
    }
    for (const std::string& e : errors)
        FRoad.SaveRoadMessage(2, e, NewMsgEvent(1, FData.fState.fCenter.X, FData.fState.fCenter.Y));
    if (!errors.empty())
        FRoad.ShowRoadMessages();
    return ok;
}

// Finds out why a culvert is incomplete when no reason is stored, for instance before any
// calculation ran on this object. The trial works on copies of the data and sizes and sends
// nothing to the road's messages, so asking changes only LastError, which then answers the next
// call.
const std::string& TTexnikoCalculator::Reason()
{
    if (!LastError.empty() || FData.fState.fCalcLevel == 3 || !Calculated())
        return LastError;
    TOrzTexnikoData copy = FData;
    TTexnikoSizes sizes = Sizes;
    std::vector<std::string> errors;
    if (!CalcTexnikoGeometry(copy, FRoad, Terrain, sizes, errors, false) && !errors.empty()) {
        const std::string prefix = TexnikoMessagePrefix(FData.fName, GetKmPos()) + " ";
        LastError = errors.back().starts_with(prefix) ? errors.back().substr(prefix.size()) : errors.back();
    }
    return LastError;
}

// Stored stations count from the road's start: with a start of 1000, a stored 250 is shown as
// 1250.
double TTexnikoCalculator::GetKmPos() const { return FData.fKmPos + FRoad.StartKilometer(); }

// Repeats the steps of CalcTexnikoGeometry up to the embankment, without the cross-section source.
// It overwrites the culvert's placing and curves, so a caller that needs the earlier invert or
// levels must copy them first.
bool TTexnikoCalculator::Prepare()
{
    LastError.clear();
    TexnikoSizes(FData, Sizes.HeightCalc, Sizes.WidthCalc);
    if (!PlaceOnRoad(FData, FRoad, Sizes.WidthCalc)) {
        Error("Ο δρόμος δεν έχει άκρα καταστρώματος στη θέση του τεχνικού");
        return false;
    }
    if (!CalcGround(FData, FRoad, Terrain, &Sizes.GroundSeed)) {
        Error("Δεν ήταν δυνατή η λήψη εδάφους");
        return false;
    }
    if (!PranesFromParLines(FData, FRoad, Terrain) && !PranesFromComputedSections(FData, FRoad) &&
        !PranesFromDiagrams(FData, FRoad, Terrain, Sizes.HeightCalc)) {
        Error("Δεν βρέθηκαν πρανή");
        return false;
    }
    return true;
}

// Needs a successful Prepare before it, because the top is found on the embankment curve stored
// there. Level 3 is set only when the heads and wings succeed too.
void TTexnikoCalculator::ApplyBottom(const vcTVector2& L, const vcTVector2& R)
{
    if (!StoreBottom(FData, FRoad, L, R)) {
        Error("Δεν ήταν δυνατός ο υπολογισμός της βάσης του τεχνικού");
        return;
    }
    auto pranes = SectionCurve(FData.fPranes);
    vcTVector2 TL{}, TR{};
    if (!CalcTop(*pranes, Sizes.HeightCalc, L, R, TL, TR)) {
        Error("Πολύ μεγάλο ύψος για το πάνω μέρος του τεχνικού");
        return;
    }
    StoreTop(FData, TL, TR);
    if (CalcHeads(FData, Sizes.WidthCalc, EdgeLine(FRoad, -102, -101), EdgeLine(FRoad, 102, 101)) && CalcWings(FData))
        FData.fState.fCalcLevel = 3;
}

void TTexnikoCalculator::RecalcKeepingBottom()
{
    TOrzTexnikoState& s = FData.fState;
    // Copied by value because s refers to the live state, which Prepare is about to change.
    const vcTVector3 oldL = s.fBottomL, oldR = s.fBottomR;
    const double oldSlope = s.fSlope, oldAxis = s.fAxisAltitude, oldLeftKm = s.fLeftKmPos, oldRightKm = s.fRightKmPos;
    // Only an invert once found is kept: a culvert that never got one holds
    // the record's zero points, hundreds of kilometres from the road.
    const bool hadBottom = s.fCalcLevel >= 2;
    bool ok = Prepare();
    TexnikoSizes(FData, Sizes.HeightCalc, Sizes.WidthCalc);
    if (!ok)
        return;
    vcTVector2 L{}, R{};
    // Without a usable earlier invert it is searched from the ground, as in a complete
    // calculation.
    if (!hadBottom || std::isnan(oldL.Z) || std::isnan(oldR.Z)) {
        auto pranes = SectionCurve(FData.fPranes);
        auto ground = SectionCurve(FData.fGround);
        if (!BottomFromGround(*pranes, *ground, FData.fH0, s.fLeftSideType, s.fRightSideType, L, R)) {
            Error("Η γραμμή του τεχνικού δεν συναντά το έδαφος κάτω από τα πρανή επιχώματος (ο δρόμος είναι σε όρυγμα εκεί)");
            return;
        }
        if (!StoreBottom(FData, FRoad, L, R)) {
            Error("Δεν ήταν δυνατός ο υπολογισμός της βάσης του τεχνικού");
            return;
        }
    } else {
        // The invert stays where it was found.
        s.fBottomL = oldL;
        s.fBottomR = oldR;
        s.fSlope = oldSlope;
        s.fAxisAltitude = oldAxis;
        s.fLeftKmPos = oldLeftKm;
        s.fRightKmPos = oldRightKm;
        // Records that the invert is known even if a later step fails, so the next edit finds
        // hadBottom true and keeps it again.
        s.fCalcLevel = 2;
        // Turns the kept plan points back into section coordinates around the newly placed centre.
        // With the centre at (100, 200) and the left end at (94, 192, 50), the distance is 10 and
        // L becomes (-10, 50); the minus sign marks the left side.
        L = polyra::vcVector2(-std::hypot(oldL.X - s.fCenter.X, oldL.Y - s.fCenter.Y), oldL.Z);
        R = polyra::vcVector2(std::hypot(oldR.X - s.fCenter.X, oldR.Y - s.fCenter.Y), oldR.Z);
    }
    auto pranes = SectionCurve(FData.fPranes);
    vcTVector2 TL{}, TR{};
    if (!CalcTop(*pranes, Sizes.HeightCalc, L, R, TL, TR)) {
        Error("Πολύ μεγάλο ύψος για το πάνω μέρος του τεχνικού");
        return;
    }
    StoreTop(FData, TL, TR);
    if (CalcHeads(FData, Sizes.WidthCalc, EdgeLine(FRoad, -102, -101), EdgeLine(FRoad, 102, 101)) && CalcWings(FData))
        s.fCalcLevel = 3;
}

// The plan outline again after a change of an angle, a width or a length.
void TTexnikoCalculator::Reshape()
{
    TBracket bracket(FRoad);
    TexnikoSizes(FData, Sizes.HeightCalc, Sizes.WidthCalc);
    if (CalcHeads(FData, Sizes.WidthCalc, EdgeLine(FRoad, -102, -101), EdgeLine(FRoad, 102, 101)))
        CalcWings(FData);
}

// Field refers to a member of FData, so the new value is in place before the recalculation reads
// it. Full tells whether the invert is searched again or kept.
void TTexnikoCalculator::SetVertical(double& Field, double Value, bool Full)
{
    if (!Calculated())
        return;
    // Written as a negated comparison so that a NaN is refused too; zero passes.
    if (!(Value >= 0) || !std::isfinite(Value)) {
        Refuse(Positive);
        return;
    }
    TBracket bracket(FRoad);
    Field = Value;
    if (Full) {
        Recalc();
    } else {
        RecalcKeepingBottom();
    }
}

void TTexnikoCalculator::SetHeight(double v) { SetVertical(FData.fHeight, v, false); }
void TTexnikoCalculator::SetDiameter(double v) { SetVertical(FData.fDiameter, v, false); }
void TTexnikoCalculator::SetKoronidaH(double v) { SetVertical(FData.fKoronidaH, v, false); }
void TTexnikoCalculator::SetKoronidaPer(double v) { SetVertical(FData.fKoronidaPer, v, false); }
void TTexnikoCalculator::SetPlakaH(double v) { SetVertical(FData.fPlakaH, v, false); }
// H0 enters the search for the invert, so a kept invert would not answer to the new value.
void TTexnikoCalculator::SetH0(double v) { SetVertical(FData.fH0, v, true); }
void TTexnikoCalculator::SetFytika(double v) { SetVertical(FData.fFytika, v, true); }

// Unlike the other angles this one needs the complete calculation, not just a new outline. On a
// road that is not calculated the angle is stored and CalcTexnikoAuto returns at once.
void TTexnikoCalculator::SetPhi(double Value)
{
    if (!AngleOk(Value)) {
        Refuse(BadAngle);
        return;
    }
    FData.fPhi = Value;
    CalcTexnikoAuto();
}

void TTexnikoCalculator::SetAngle(double& Field, double Value)
{
    if (!Calculated())
        return;
    if (!AngleOk(Value)) {
        Refuse(BadAngle);
        return;
    }
    Field = Value;
    Reshape();
}

void TTexnikoCalculator::SetPhiL(double v) { SetAngle(FData.fPhiL, v); }
void TTexnikoCalculator::SetPhiR(double v) { SetAngle(FData.fPhiR, v); }
void TTexnikoCalculator::SetPhi1(double v) { SetAngle(FData.fPhi1, v); }
void TTexnikoCalculator::SetPhi2(double v) { SetAngle(FData.fPhi2, v); }
void TTexnikoCalculator::SetPhi3(double v) { SetAngle(FData.fPhi3, v); }
void TTexnikoCalculator::SetPhi4(double v) { SetAngle(FData.fPhi4, v); }

void TTexnikoCalculator::SetPositive(double& Field, double Value)
{
    if (!Calculated())
        return;
    // Zero is refused here, unlike in SetVertical.
    if (!(Value > 0) || !std::isfinite(Value)) {
        Refuse(Positive);
        return;
    }
    Field = Value;
    Reshape();
}

void TTexnikoCalculator::SetWidth(double v)
{
    if (!Calculated())
        return;
    if (!(v > 0) || !std::isfinite(v)) {
        Refuse(Positive);
        return;
    }
    FData.fWidth = v;
    TexnikoSizes(FData, Sizes.HeightCalc, Sizes.WidthCalc);
    Reshape();
}

void TTexnikoCalculator::SetSxaraWidthL(double v) { SetPositive(FData.fSxaraWidthL, v); }
void TTexnikoCalculator::SetSxaraWidthR(double v) { SetPositive(FData.fSxaraWidthR, v); }
void TTexnikoCalculator::SetFinalL(double v) { SetPositive(FData.fFinalL, v); }

// Stored is written even when the station is refused, so callers may use it only after a true
// result. With a start of 1000 and a stored end of 2500, a typed 1200 gives 200 and is accepted,
// while 900 gives -100 and 3600 gives 2600, both refused.
bool TTexnikoCalculator::StoredStation(double Value, double& Stored) const
{
    // The stored station is the typed one less the start chainage: a typed
    // station before the road's start is refused by what is stored.
    Stored = Value - FRoad.StartKilometer();
    const TRoadPI* last = FRoad.iPI(-1);
    // A road without vertices has an end of 0, which leaves its start as the only accepted
    // station.
    const double end = last ? last->KKiloPos + last->AVDVA : 0.0;
    if (!std::isfinite(Value) || Stored < 0 || Stored > end) {
        Refuse("Μη έγκυρη χιλιομετρική θέση");
        return false;
    }
    return true;
}

void TTexnikoCalculator::SetKmPos(double Value)
{
    double stored = 0;
    // The road is tested first, so an uncalculated road brings no message about the station.
    if (!Calculated() || !StoredStation(Value, stored))
        return;
    TBracket bracket(FRoad);
    FData.fKmPos = stored;
    Recalc();
}

void TTexnikoCalculator::SetName(const std::string& Value) { FData.fName = Value; }

void TTexnikoCalculator::SetType(int Value)
{
    if (!Calculated())
        return;
    // Values other than 0 and 1 are all stored as -1, which also leaves the name as it was.
    const int type = Value == 0 ? 0 : Value == 1 ? 1 : -1;
    if (type == FData.fTexType)
        return;
    {
        // The inner block closes the bracket before the name changes and the project is told.
        TBracket bracket(FRoad);
        FData.fTexType = type;
        TexnikoSizes(FData, Sizes.HeightCalc, Sizes.WidthCalc);
        RecalcKeepingBottom();
    }
    if (type == 0)
        FData.fName = TranslateText("Κιβωτοειδής οχετός");
    else if (type == 1)
        FData.fName = TranslateText("Σωληνωτός οχετός");
    if (TProject* project = FRoad.Project())
        project->Change();
}

// Sets station, kind, name and dimensions in one go, with one bracket and one calculation where
// separate setters would run one for each value. On a road that is not calculated only the name is
// taken.
void TTexnikoCalculator::Define(const TTexnikoDefinition& D)
{
    if (!Calculated()) {
        FData.fName = D.Name;
        return;
    }
    double stored = 0;
    if (!StoredStation(D.Station, stored))
        return;
    const bool pipe = D.Kind == 1;
    // Everything is checked before anything is stored, so a refused definition leaves the culvert
    // as it was. Only the dimensions of the chosen kind count: a pipe is not refused for its
    // width.
    const bool sized = pipe ? D.Diameter >= 0 && std::isfinite(D.Diameter)
                            : D.Width > 0 && std::isfinite(D.Width) && D.Height >= 0 && std::isfinite(D.Height);
    if (!sized) {
        Refuse(Positive);
        return;
    }
    {
        TBracket bracket(FRoad);
        FData.fKmPos = stored;
        FData.fTexType = pipe ? 1 : 0;
        FData.fName = D.Name;
        // The dimensions of the other kind keep their earlier values.
        if (pipe) {
            FData.fDiameter = D.Diameter;
        } else {
            FData.fWidth = D.Width;
            FData.fHeight = D.Height;
        }
        TexnikoSizes(FData, Sizes.HeightCalc, Sizes.WidthCalc);
        Recalc();
    }
    if (TProject* project = FRoad.Project())
        project->Change();
}

// Uses the numbering of SetLevel's Which. Numbers outside 0 to 3 are ignored, and nothing is
// recalculated until a level or the slope is edited.
void TTexnikoCalculator::SetFixedPoint(int Value)
{
    if (Value >= 0 && Value <= 3)
        FData.fFixedPoint = Value;
}

// Which: 0 left level, 1 axis level, 2 right level, 3 slope (percent).
void TTexnikoCalculator::SetLevel(int Which, double v)
{
    if (!Calculated())
        return;
    TBracket bracket(FRoad);
    // A copy, because Prepare works on the live state and the solver needs the levels from before
    // it.
    const TOrzTexnikoState s = FData.fState;  // the quantities before Prepare
    // The slope is stored in percent but solved as a fraction.
    const double zL = s.fBottomL.Z, zR = s.fBottomR.Z, zA = s.fAxisAltitude, slope = s.fSlope / 100;
    if (!Prepare())
        return;
    const int fixed = FData.fFixedPoint;
    if (fixed == Which)
        return;
    auto pranes = SectionCurve(FData.fPranes);
    const double H0 = FData.fH0;
    vcTVector2 L{}, R{};
    bool ok = false;
    // The edited quantity and the fixed one give the solver.
    const auto level = [&](int q) { return q == Which ? (q == 3 ? v / 100 : v) : q == 0 ? zL : q == 1 ? zA : q == 2 ? zR : slope; };
    // Sorting the pair lets six branches cover every combination of two different quantities,
    // whichever of them was edited. Setting the slope to 2 with the left level fixed gives a = 0
    // and b = 3, so BottomFromLeftSlope receives the old left level and 0.02.
    const int a = std::min(Which, fixed), b = std::max(Which, fixed);
    if (a == 0 && b == 1)
        ok = BottomFromLeftAxis(*pranes, H0, level(0), level(1), L, R);
    else if (a == 0 && b == 2)
        ok = BottomFromLeftRight(*pranes, H0, level(0), level(2), L, R);
    else if (a == 0 && b == 3)
        ok = BottomFromLeftSlope(*pranes, H0, level(0), level(3), L, R);
    else if (a == 1 && b == 2)
        ok = BottomFromAxisRight(*pranes, H0, level(1), level(2), L, R);
    else if (a == 1 && b == 3)
        ok = BottomFromAxisSlope(*pranes, H0, level(1), level(3), L, R);
    else if (a == 2 && b == 3)
        ok = BottomFromRightSlope(*pranes, H0, level(2), level(3), L, R);
    if (ok)
        ApplyBottom(L, R);
}

void TTexnikoCalculator::SetAltitudeL(double v) { SetLevel(0, v); }
void TTexnikoCalculator::SetAltitude(double v) { SetLevel(1, v); }
void TTexnikoCalculator::SetAltitudeR(double v) { SetLevel(2, v); }
void TTexnikoCalculator::SetSlope(double v) { SetLevel(3, v); }

}  // namespace vialtro
