#include "road/tests/intersection_fixture.h"

#include "core/road_options.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "road/dia_place.h"
#include "road/diaplat.h"
#include "road/horiz.h"
#include "road/intersection_steps.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_insert.h"
#include "road/road_pi.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace vialtro::test_junction {

namespace {

// The points become vertices in the given order, so the first one is station 0. Widths and
// vertices are set before Calculate, which works from them.
TRoad* NewRoad(THoriz& plan, std::initializer_list<std::pair<double, double>> points)
{
    TRoad* road = plan.NewRoad(true);
    TRoadOptions& o = road->Options;
    o.PlatosLeft = o.PlatosRight = 3.5;
    o.ErismaLeft = o.ErismaRight = 1.0;
    o.LeaLeft = o.LeaRight = 0.5;
    for (auto [x, y] : points) {
        TRoadPI* pi = road->NewPI();
        pi->X = x;
        pi->Y = y;
    }
    road->Calculate();
    return road;
}

}  // namespace

std::string Num(double v)
{
    // Infinities come out as "nan" too.
    if (!std::isfinite(v))
        return "nan";
    // Rounding comes before the zero test: -0.0004 rounds to negative zero, which equals 0 and is
    // replaced by a plain 0.0, giving "0.000" without a sign.
    const double r = std::round(v * 1000) / 1000;
    char buf[64];
    // to_chars ignores the locale, so the decimal mark is a point on every machine.
    const auto res = std::to_chars(buf, buf + sizeof buf, r == 0 ? 0.0 : r, std::chars_format::fixed, 3);
    return std::string(buf, res.ptr);
}

std::string Pt(TRealPoint p) { return Num(p.xi) + " " + Num(p.yi); }

// The old registry is copied in the initializer list, before the body overwrites it.
TJunctionPlan::TJunctionPlan(TKind kind, double Angle, const std::function<void(TProjectModelRegistry&)>& Register)
    : Saved(std::make_unique<TProjectModelRegistry>(ProjectModelRegistry()))
{
    // Starting from an empty registry keeps models registered elsewhere out of this project; it
    // must be filled before TProject is created. The unchecked cast to THoriz below relies on
    // RegisterPlanNetwork.
    ProjectModelRegistry() = TProjectModelRegistry();
    RegisterPlanNetwork(ProjectModelRegistry());
    if (Register)
        Register(ProjectModelRegistry());
    Project = std::make_unique<TProject>();
    Plan = static_cast<THoriz*>(Project->Horiz.get());
    Main = NewRoad(*Plan, {{0, 0}, {2000, 0}});
    const double a = Angle * 3.14159265358979323846 / 180;
    // In floating point the cosine of 90 degrees is not quite zero, so the upright case is written
    // out to keep the road exactly vertical. At 60 degrees dx is 300 and dy about 519.615.
    const double dx = Angle == 90 ? 0 : 600 * std::cos(a), dy = Angle == 90 ? 600 : 600 * std::sin(a);
    // A crossing road runs 600 m to either side, so it meets the main road at its own station 600;
    // the other kinds start there at station 0.
    Sec = kind == TKind::Crossing ? NewRoad(*Plan, {{1000 - dx, -dy}, {1000 + dx, dy}})
                                  : NewRoad(*Plan, {{1000, 0}, {1000 + dx, dy}});
    const bool access = kind == TKind::Access;
    // The straight main road gives up its vertices and becomes the ring, keeping its road set id
    // and widths.
    if (access) {
        while (Main->PICount() > 0)
            Main->DeletePI(0);
        TRoadEditState drawn;
        // Centre first, then a point on the circle: the radius is 25 and the ring passes through
        // the secondary road's start at (1000, 0).
        drawn.PrePnt = {{1000, -25}, {1000, 0}};
        CreateCircularPIs(*Main, drawn, false, Undefined, false);
        Main->Options.UniDirectional = true;
        Main->Calculate();
    }
    X = Plan->NewInterSection(access);
    X->MainRoadId = Main->RoadSetID;
    X->SecondaryRoadId = Sec->RoadSetID;
    if (access) {
        X->ConnectedRoad = true;
        X->DefaultOptions();
    }
}

// The project goes while the registry it was built with is still in place. Nested plans must end
// in reverse order, since each one puts back the registry it found. Plan and the other raw
// pointers end with the project.
TJunctionPlan::~TJunctionPlan()
{
    Project.reset();
    ProjectModelRegistry() = *Saved;
}

// Makes no call on the intersection; calculating it at the new place is up to the caller.
void TJunctionPlan::MoveSecondary(double dx)
{
    for (int i = 0; i < Sec->PICount(); ++i)
        Sec->iPI(i)->X += dx;
    Sec->Calculate();
}

void RegisterSecCornerStandIns()
{
    TIntersectionSteps& steps = IntersectionSteps();
    steps.SecCornerXths = [](const TIntersection& x, const TQuarterRec& R, double& X1L, double& X2L, double& X1R,
                             double& X2R) {
        for (const int s : {-1, +1}) {
            const int qb = x.QuarterFromSecSideSign(s, -1), qa = x.QuarterFromSecSideSign(s, +1);
            // Stays -1 for both ends when neither quarter of the side is active. With corners at
            // 590 and 610 on a 1200 m road, both active give 590 to 610, only the later one 0 to
            // 610, only the earlier one 590 to 1200.
            double a = -1, b = -1;
            if (x.QuarterActive(qb) && x.QuarterActive(qa)) {
                a = x.SecXthOfCorner(R, s, -1);
                b = x.SecXthOfCorner(R, s, +1);
            } else if (x.QuarterActive(qa)) {
                a = 0;
                b = x.SecXthOfCorner(R, s, +1);
            } else if (x.QuarterActive(qb)) {
                a = x.SecXthOfCorner(R, s, -1);
                b = x.SecRoad() ? x.SecRoad()->EndXth() : -1;
            }
            (s < 0 ? X1L : X1R) = a;
            (s < 0 ? X2L : X2R) = b;
        }
    };
    steps.SecCornerSidePoints = [](const TIntersection& x, const TQuarterRec& R, int s, double X2, double WB,
                                   double WA, double& XthB, TRealPoint& PB, double& XthA, TRealPoint& PA) {
        const int qb = x.QuarterFromSecSideSign(s, -1), qa = x.QuarterFromSecSideSign(s, +1);
        // An inactive quarter yields a station only, 0 or the caller's X2; its point is left as
        // the caller passed it.
        XthB = x.QuarterActive(qb) ? x.SecCornerXth1(R, s, -1, WB, PB) : 0;
        XthA = x.QuarterActive(qa) ? x.SecCornerXth1(R, s, +1, WA, PA) : X2;
    };
}

// Stored golden texts are compared with this output, so a changed label, order or number format
// makes them differ.
std::string DumpIntersection(const TIntersection& x)
{
    std::string out;
    const auto line = [&out](const std::string& s) { out += s + "\n"; };
    line("calculated " + std::to_string(x.Calculated ? 1 : 0));
    line("crossing " + Num(x.InterX) + " " + Num(x.InterY) + " main " + Num(x.MainXth) + " sec " + Num(x.SecXth));
    line("flipped " + std::to_string(x.FlippedRoad2 ? 1 : 0) + " angle " + Num(x.InterAngle));
    for (int q = 1; q <= 4; ++q)
        line("quarter " + std::to_string(q) + " active " + std::to_string(x.Options[q].Active ? 1 : 0) +
             " pavement crossing " + Pt(x.ROdo.Cross[q]) + " deck widths " + Num(x.Options[q].DeckWidthMain) + " " +
             Num(x.Options[q].DeckWidthSec) + " shoulder widths " + Num(x.Options[q].ShoulderWidthMain) + " " +
             Num(x.Options[q].ShoulderWidthSec));
    line("handles " + Pt(x.P13) + " / " + Pt(x.P34) + " / " + Pt(x.P42) + " / " + Pt(x.P21));
    line("outer handles " + Pt(x.P13T) + " / " + Pt(x.P34T) + " / " + Pt(x.P42T) + " / " + Pt(x.P21T));
    const std::pair<const char*, const TRoad*> roads[] = {{"main", x.MainRoad()}, {"secondary", x.SecRoad()}};
    for (auto [name, road] : roads) {
        if (!road)
            continue;
        // Widenings with another creator are left out, even on the same road.
        for (const auto& d : road->DiaplatList)
            if (d->CreatedBy == &x)
                line(std::string(name) + " widening " + std::to_string(d->ParID) + " at " + Num(d->Xth()) +
                     " width " + Num(d->Width()) + " length " + Num(d->Length()) + " type " +
                     std::to_string(d->DiaplType()) + (d->Master ? " slave" : ""));
    }
    for (const auto& m : x.MessageList)
        line("message " + std::to_string(m.Kind) + " " + m.Text);
    return out;
}

std::string DumpAccess(const TIntersection& x)
{
    using F = TConnectedQuarterRec;
    std::string out = DumpIntersection(x);
    const auto line = [&out](const std::string& s) { out += s + "\n"; };
    for (int q = 1; q <= 4; ++q) {
        if (!x.Options[q].Active)
            continue;
        // Printed even when the axis is not crossed, so the values may then be ones no calculation
        // has filled.
        const TConnectedQuarterRec& v = x.V_Connected[q];
        line("axis " + std::to_string(q) + " crossed " + std::to_string(v.Crossed() ? 1 : 0) + " radii " +
             Num(v.At(F::fRadius)) + " " + Num(v.At(F::fRadius1)) + " " + Num(v.At(F::fRadius3)) + " angles " +
             Num(v.At(F::fAngle1)) + " " + Num(v.At(F::fAngle3)) + " main angle " + Num(v.At(F::fMainAngle)) +
             " start width " + Num(v.At(F::fStartWidth)) + " at " + Num(v.At(F::fStartXth)));
        line("axis " + std::to_string(q) + " start " + Pt(v.PointAt(F::fStart)) + " middles " +
             Pt(v.PointAt(F::fMid1)) + " / " + Pt(v.PointAt(F::fMid2)) + " / " + Pt(v.PointAt(F::fMid3)) + " / " +
             Pt(v.PointAt(F::fMid4)));
        line("axis " + std::to_string(q) + " vertex " + Pt(v.PointAt(F::fPI)) + " tangent " +
             Pt(v.PointAt(F::fSecTangent)) + " edge " + Pt(v.PointAt(F::fMainEdgePoint)) + " main axis " +
             Pt(v.PointAt(F::fMainAxisPoint)) + " centre " + Pt(v.PointAt(F::fCenter)));
        line("axis " + std::to_string(q) + " connection " + Num(v.At(F::fSecLimitXth)) + " lane width " +
             Num(v.At(F::fSecWidth)) + " effective " + Num(v.At(F::fEffectiveLength)) + " offset " +
             Num(v.At(F::fWideningOffset)));
    }
    const THoriz* plan = x.Plan();
    // A negative id means no helper road. The entry road comes before the exit road, and an id
    // without a road in the plan is passed over.
    for (const int32_t id : {x.InRoadId, x.OutRoadId}) {
        const TRoad* road = plan && id >= 0 ? plan->RoadByRoadSetID(id) : nullptr;
        if (!road)
            continue;
        line("helper " + road->Name() + " calculated " + std::to_string(road->Calculated ? 1 : 0) + " length " +
             Num(road->EndXth()));
        for (int i = 0; i < road->PICount(); ++i)
            line("  vertex " + Pt({road->iPI(i)->X, road->iPI(i)->Y}) + " kind " +
                 std::to_string(road->iPI(i)->KorType));
        for (const auto& d : road->DiaPlaceList)
            line("  station " + Num(d->KiloPos) + " code " + std::to_string(d->Code) + " " + d->Name);
    }
    return out;
}

}  // namespace vialtro::test_junction
