/*
 * Connects the road to the sight-distance finders: functions from here go into the RoadServices
 * table, and a call sets up a finder, runs it and hands back its result. The finders work on
 * TCurve while callers pass the abstract TRoadSightCurve, so AsCurve and OnSightCurves bridge the
 * two, copying points only where the class differs. Needed free space and profile visibility first
 * recalculate the road's safety table, because they take its V85 line; plan visibility does not
 * use it.
 */
#include "road/sight/sight_services.h"
#include "road/sight/visibility_print.h"

#include "core/error.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/project.h"
#include "document/road_set.h"
#include "profile/model/lse.h"
#include "profile/model/lse_poly_pi.h"
#include "profile/model/poly_line.h"
#include "road/road.h"
#include "road/road_services.h"
#include "road/sight/available_visibility.h"
#include "road/sight/curve_view.h"
#include "road/sight/lse_available_visibility.h"
#include "road/sight/needed_free_space.h"
#include "road/sight/safety_table.h"
#include "road/sight/total_visibility.h"

#include <memory>

namespace vialtro::sight {

namespace {

// The curve itself when it is one of this kernel's, else a copy of its
// points into Copy.
const TCurve& AsCurve(const TRoadSightCurve& C, std::unique_ptr<TCurve>& Copy)
{
    // The result refers either to C or to the copy, so the caller's Copy must live as long as the
    // reference is used. It stays null when no copy is needed.
    if (const auto* c = dynamic_cast<const TCurve*>(&C))
        return *c;
    Copy = std::make_unique<TCurve>(64);
    for (int i = 0; i < C.Count(); ++i) {
        double x = 0, y = 0;
        C.Point(i, x, y);
        Copy->AddAfterLast(x, y);
    }
    return *Copy;
}

// The road's safety table, made when missing and computed anew.
TSafetyTable& CalculatedTable(TRoad& road)
{
    // A table of another class counts as missing and is replaced, which destroys it. Calculate
    // rebuilds the V85 line on every call, so a V85Line pointer taken earlier must not be kept.
    auto* t = dynamic_cast<TSafetyTable*>(road.SafetyTable.get());
    if (!t) {
        road.SafetyTable = std::make_unique<TSafetyTable>(&road);
        t = static_cast<TSafetyTable*>(road.SafetyTable.get());
    }
    t->Calculate();
    return *t;
}

// Null when the road has no road set or when the set's diagrams are not a TDiagrammata.
TDiagrammata* DiagramsOf(const TRoad& road)
{
    TRoadSet* set = road.GetRoadSet();
    return set ? dynamic_cast<TDiagrammata*>(set->Diagrammata.get()) : nullptr;
}

// Runs a finder on curves of this kernel: the road's own when they are,
// else fresh ones whose points are copied over at the end.
template <class TRun>
void OnSightCurves(TRoadSightCurve& Left, TRoadSightCurve& Right, TRun run)
{
    auto* l = dynamic_cast<TCurve*>(&Left);
    auto* r = dynamic_cast<TCurve*>(&Right);
    std::unique_ptr<TCurve> ownL, ownR;
    // One foreign curve is enough to send both sides to fresh curves. The own pointers then tell
    // the loop below that there is something to copy.
    if (!l || !r) {
        ownL = std::make_unique<TCurve>(128);
        ownR = std::make_unique<TCurve>(128);
        l = ownL.get();
        r = ownR.get();
    }
    run(*l, *r);
    for (auto [own, into] : {std::pair{ownL.get(), &Left}, std::pair{ownR.get(), &Right}}) {
        if (!own)
            continue;
        // Cleared only after run has returned, so a finder that raises leaves the caller's curves
        // as they were. Only X and Y are carried over.
        into->Clear();
        for (pCurveNode n = own->First(); n; n = n->fNext)
            into->AddAfterLast(n->fPoint.X, n->fPoint.Y);
    }
}

}  // namespace

void FindRoadNeededFreeSpace(TRoad& road, TRoadSightCurve& Left, TRoadSightCurve& Right)
{
    // Calculated before the curves are touched. The finder only borrows table.V85Line, which is
    // null if the line could not be built.
    TSafetyTable& table = CalculatedTable(road);
    OnSightCurves(Left, Right, [&](TCurve& l, TCurve& r) {
        TNeededFreeSpaceFinder f;
        f.fRoad = &road;
        f.fV85Line = table.V85Line.get();
        f.fDiagrammata = DiagramsOf(road);
        f.fNeededFreeSpaceLeft = &l;
        f.fNeededFreeSpaceRight = &r;
        f.FindNeededFreeSpace();
    });
}

void FindRoadPlanVisibility(TRoad& road, TRoadSightCurve& Left, TRoadSightCurve& Right)
{
    OnSightCurves(Left, Right, [&](TCurve& l, TCurve& r) {
        TAvailableVisibilityFinder f;
        f.fRoad = &road;
        f.fAvailableLengthL = &l;
        f.fAvailableLengthR = &r;
        f.FindAvailableVisibility();
    });
}

void FindRoadProfileVisibility(TRoad& road, TRoadSightCurve& Left, TRoadSightCurve& Right)
{
    TSafetyTable& table = CalculatedTable(road);
    // The grade line of the road set's profile diagram, owned by the road
    // set's profile (whose options give the eye height) when there is one.
    TLse* lse = nullptr;
    if (const TProject* project = road.Project())
        lse = dynamic_cast<TLse*>(project->LseByRoadSetId(road.RoadSetID));
    TPolyLine grade(lse);
    if (const TDiagrammata* diags = DiagramsOf(road))
        if (const TDiagramma* d = diags->DiagrammaByCode(0))
            for (const TDiagrammaPoint& p : d->Points())
                grade.Addpoint(-1, p.X, p.Y)->_ArcRadius = p.R;
    // Follows the loop because the points and their radii have to be in place first. Without a
    // diagram of code 0 the line gets no points, and the finder still runs.
    grade.CalcAllPIs();
    OnSightCurves(Left, Right, [&](TCurve& l, TCurve& r) {
        TLseAvailableVisibilityFinder f;
        f.fPLine = &grade;
        f.fRoad = &road;
        f.fV85Line = table.V85Line.get();
        f.fAvailVisLengthL = &l;
        f.fAvailVisLengthR = &r;
        f.FindAvailVisLength();
    });
}

// Has to run before these services are called through the table. The lambdas capture nothing; each
// call makes its own finder or object.
void RegisterSightServices()
{
    RegisterVisibilityPrint();
    TRoadServices& s = RoadServices();
    s.NewSafetyTable = [](TRoad& road) -> std::unique_ptr<TRoadSafetyTable> {
        return std::make_unique<TSafetyTable>(&road);
    };
    s.FindNeededFreeSpace = FindRoadNeededFreeSpace;
    s.FindOrzAvailableVisibility = FindRoadPlanVisibility;
    s.FindLseAvailableVisibility = FindRoadProfileVisibility;
    s.PaintSightCurve = [](const TRoadSightCurve& Curve, uint32_t Colour) {
        TCurveView view;
        view.DrawMarkers = true;
        view.LineColor = view.MarkerColor = Colour;
        view.EnumEdges = false;
        std::unique_ptr<TCurve> copy;
        view.Draw(AsCurve(Curve, copy));
    };
    s.NewSightCurve = [](int PoolSize) -> std::unique_ptr<TRoadSightCurve> {
        return std::make_unique<TCurve>(PoolSize);
    };
    s.FindLowerCurve = [](const TRoadSightCurve& A, const TRoadSightCurve& B, TRoadSightCurve& Lower) {
        std::unique_ptr<TCurve> ca, cb;
        TTotalVisibilityFinder f;
        f.fCurveA = &AsCurve(A, ca);
        f.fCurveB = &AsCurve(B, cb);
        // The finder leaves the lower curve in fUpperCurve, despite the name. A TCurve receives it
        // directly; another class gets the points from a local curve afterwards.
        if (auto* out = dynamic_cast<TCurve*>(&Lower)) {
            f.fUpperCurve = out;
            f.FindLowerCurve(0);
            return;
        }
        TCurve out(256);
        f.fUpperCurve = &out;
        f.FindLowerCurve(0);
        Lower.Clear();
        for (pCurveNode n = out.First(); n; n = n->fNext)
            Lower.AddAfterLast(n->fPoint.X, n->fPoint.Y);
    };
    s.FindAvailToNeededRatio = [](double Multiplier, const TRoadSightCurve& Available,
                                  const TRoadSightCurve& Needed) {
        // Both holders must outlive FindRatio, which reads the curves through pointers.
        std::unique_ptr<TCurve> ca, cn;
        TAvailToNeededFiner f;
        f.fNeededMultiplier = Multiplier;
        f.fTtlAvailVisLength = &AsCurve(Available, ca);
        f.fNeededVisLength = &AsCurve(Needed, cn);
        f.FindRatio();
        return f.fRatio;
    };
}

}  // namespace vialtro::sight
