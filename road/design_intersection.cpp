/*
 * Works out the geometry of a junction of two roads, or of an access when ConnectedRoad is set,
 * and reports the outcome through messages. CalculateIntersection drives the work: crossing, trial
 * widenings, choice of active quarters, final widenings, islands, edge lines and corners, then
 * helper roads for an access. Parts of it go through the shared table of IntersectionSteps, whose
 * entries may be empty and are tested before each call. Failures before the corners are solved end
 * in Failed, which takes the widenings off both roads.
 */
#include "road/design_intersection.h"

#include "core/translate.h"
#include "road/horiz.h"
#include "road/intersection_islands.h"
#include "road/intersection_steps.h"
#include "road/road.h"
#include "road/road_hooks.h"
#include "road/road_services.h"

#include <utility>

namespace vialtro {

TIntersectionSteps& IntersectionSteps()
{
    // Built on first use and handed out by mutable reference, so entries can be set or replaced at
    // run time. Entries not assigned in this initialiser keep their default state.
    static TIntersectionSteps steps = [] {
        TIntersectionSteps s;
        s.CalcFixedMiddleAxes = [](TIntersection& x) { x.CalcFixedMiddleAxes(); };
        // The helper roads follow the fixed-middle axes of the quarters:
        // without the step that computes those there is nothing to build.
        s.CreateHelperAxes = [](TIntersection& x) {
            // The table is read when the step runs, not while it is being built: a later change to
            // CalcFixedMiddleAxes counts, and the static's initialiser does not re-enter itself.
            if (IntersectionSteps().CalcFixedMiddleAxes)
                x.CreateHelperAxes();
        };
        s.CalcTeardrops = [](TIntersection& x) {
            // The teardrop results in out live only for this call; the median island is derived
            // from them, so it has to come second.
            TTeardropOutputs out;
            CalculateIslands(x, x, x, out, x.Options);
            if (IslandMedianCase(x.Options))
                CalcMedianIslandFrom(x, out, x.Options);
        };
        s.CalculateTwins = [](TIntersection& self, TIntersection& twin) { CalculateTwin(self, twin); };
        s.PiknosiOnHelperAndMore = [](TIntersection& x, bool In) {
            x.PiknosiOnHelperAndMore(In ? x.InRoadId : x.OutRoadId);
        };
        return s;
    }();
    return steps;
}

TIntersectionFactory& IntersectionFactory()
{
    static TIntersectionFactory factory;
    return factory;
}

std::unique_ptr<TIntersection> MakeIntersection(THoriz* aOwner)
{
    // An unset factory, or one that answers null, falls through to TDesignIntersection, so the
    // caller gets an object either way.
    if (const TIntersectionFactory& f = IntersectionFactory())
        if (std::unique_ptr<TIntersection> made = f(aOwner))
            return made;
    return std::make_unique<TDesignIntersection>(aOwner);
}

void TDesignIntersection::SyncWidthDiagrams()
{
    // The secondary road is synchronised in both cases; an access leaves the main road's diagrams
    // alone and does its helper roads last.
    if (!ConnectedRoad)
        SyncIntersectionDiagramsMain();
    SyncIntersectionDiagramsSec();
    if (ConnectedRoad)
        SyncWidthDiagramsHelpers();
}

void TDesignIntersection::SyncIntersectionDiagramsMain()
{
    if (const auto& step = IntersectionSteps().SyncIntersectionDiagramsMain)
        step(*this);
}

void TDesignIntersection::SyncIntersectionDiagramsSec()
{
    if (const auto& step = IntersectionSteps().SyncIntersectionDiagramsSec)
        step(*this);
}

void TDesignIntersection::SyncWidthDiagramsHelpers()
{
    if (const auto& step = IntersectionSteps().SyncWidthDiagramsHelpers)
        step(*this);
}

void TDesignIntersection::Failed()
{
    Calculated = false;
    // Either road can be null here, because CalculateIntersection also calls this when a road was
    // not found.
    for (TRoad* road : {MainRoad(), SecRoad()})
        if (road) {
            ClearDiaplats(road);
            road->DiaplatChanged();
        }
    ReCalcLimits();
    SaveMessage(2, TranslateTextFmt(ConnectedRoad ? "Ο υπολογισμός της πρόσβασης %s απέτυχε."
                                                  : "Ο υπολογισμός του κόμβου %s απέτυχε.",
                                    {Name}));
}

bool TDesignIntersection::CalculateIntersection(bool AllowFlip)
{
    const TIntersectionSteps& steps = IntersectionSteps();
    const bool access = ConnectedRoad;
    const auto restart = [this] {
        ClearMessages();
        OrizSession = PlanSessionCounter;
    };
    const auto adjust = [&](int ParId, TQuarterRec& R) { AdjustQuarterLineLengths(ParId, R); };

    // The flag goes down on entry, which the twin check below relies on. The quarters are all
    // switched on again before FindCrossing, so that none stays off merely because of an earlier
    // run.
    DoRecalc = false;
    for (int q = 1; q <= 4; ++q)
        Options[q].Active = true;
    IslandList.clear();
    V_Connected = {};
    MainRoadParlines = SecRoadParlines = PrecalcedPranh = false;

    TRoad* main = MainRoad();
    TRoad* sec = SecRoad();
    // The order of the tests matters: FindCrossing is reached only with two existing, calculated
    // roads. Messages are cleared before Failed, or its own message would be lost.
    if (!main || !sec || !main->Calculated || !sec->Calculated || !FindCrossing()) {
        restart();
        Failed();
        return false;
    }

    // Two T-junctions on opposite sides of one main road are calculated as
    // a pair, by whichever of the two comes first.
    if (!access) {
        TwinExists = false;
        TIntersection* twin = steps.CalculateTwins ? TwinIntersection() : nullptr;
        if (twin) {
            if (twin->DoRecalc)
                twin->FindCrossing();
            bool complementary = true;
            // Each quarter must be active in exactly one of the two: 1 and 3 here with 2 and 4
            // there make a pair, while a quarter active in both, or in neither, rules it out.
            for (int q = 1; q <= 4; ++q)
                complementary = complementary && Options[q].Active != twin->Options[q].Active;
            if (complementary) {
                TwinExists = twin->TwinExists = true;
                // The junction that comes first has lowered its own DoRecalc, so the second finds
                // it down and does not calculate the pair again.
                if (twin->DoRecalc)
                    steps.CalculateTwins(*this, *twin);
                return true;
            }
        }
    }

    restart();
    SaveMessage(1, TranslateTextFmt(access ? "Υπολογισμός πρόσβασης %s" : "Υπολογισμός κόμβου %s", {Name}));
    RSAxis = TQuarterRec();
    for (TQuarterRec* r : {&ROdo, &RKat, &RLea, &RSAxis})
        r->RValid.V.fill(true);

    bool result = true;
    bool fixed = true;
    double beforeLeft = -1, afterLeft = -1, beforeRight = -1, afterRight = -1;
    const auto widenings = [&](bool trial) {
        if (access)
            return CreateAccessWidenings(trial, *this, *this);
        return CreateIntersectionWidenings(trial, fixed, beforeLeft, afterLeft, beforeRight, afterRight, *this,
                                           *this);
    };
    // The trial's answer is not used: its widenings only give the lines from which the active
    // quarters are settled.
    widenings(true);
    result = CalcRoadLineSect(51, ROdo);
    if (access)
        for (int q = 1; q <= 4; ++q) {
            // Restoring the entered values first keeps one run's access adjustments from piling up
            // on those of the run before.
            Options[q].RestoreEntered();
            Options[q].AdjustForAccess(isNormalOrder(q));
        }
    adjust(51, ROdo);

    const auto active = [this](int q) { return Options[q].Active; };
    // At least one of quarters 1 and 2 and one of 3 and 4 are needed. Otherwise the roads are
    // swapped and the calculation starts over, with AllowFlip false so that it happens at most
    // once.
    if (!(active(1) || active(2)) || !(active(3) || active(4))) {
        bool onStart = false;
        if (!AllowFlip || HalfSecond(onStart)) {
            Failed();
            CalculateHandles();
            ReCalcLimits();
            return false;
        }
        // The trial widenings of this attempt must not shape the retry.
        ClearDiaplats(main);
        ClearDiaplats(sec);
        main->DiaplatChanged();
        sec->DiaplatChanged();
        SwapRoads();
        return CalculateIntersection(false);
    }
    // Quarters survive only as the pairs 1-3 and 2-4. With 1, 2 and 4 active, 1 goes off and 2-4
    // remains; with just 1 and 4 active, the test above passes but both pairs break and the
    // calculation fails.
    if (!active(1) || !active(3))
        Options[1].Active = Options[3].Active = false;
    if (!active(2) || !active(4))
        Options[2].Active = Options[4].Active = false;
    if (!active(1) && !active(2)) {
        Failed();
        return false;
    }

    ClearDiaplats(main);
    ClearDiaplats(sec);
    main->DiaplatChanged();
    sec->DiaplatChanged();
    // The final widenings and the median's opening change the roads'
    // lines once, before the islands read them.
    const bool mainBatch = main->BeginDiaplatBatch(), secBatch = sec->BeginDiaplatBatch();
    const bool fitted = widenings(false);
    const TIntersectionOptions &Q2 = Options[2], &Q3 = Options[3];
    // A left turn with a waiting lane opens the median only if its pair is active: quarter 2
    // depends on 1-3, quarter 3 on 2-4.
    const bool median = !access && fitted &&
                        ((Q2.LeftTurn && Q2.LeftWaitingLane && active(1) && active(3)) ||
                         (Q3.LeftTurn && Q3.LeftWaitingLane && active(2) && active(4)));
    if (median)
        CreateMedianWidenings(fixed, beforeLeft, afterLeft, beforeRight, afterRight, *this, *this);
    // Each End takes back the value its own Begin answered. Both batches close before fitted is
    // tested, so the failing path does not leave one open.
    sec->EndDiaplatBatch(secBatch);
    main->EndDiaplatBatch(mainBatch);
    if (!fitted) {
        SaveMessage(3, TranslateText("Επικάλυψη με προϋπάρχουσες διαπλατύνσεις στην περιοχή του κόμβου."));
        CalculateHandles();
        Failed();
        return false;
    }

    if (access) {
        TIsland& island = NewIsland(30);
        island.ParId = -1;
        island.Segments = island.Helper = true;
    } else {
        if (steps.CalcTeardrops)
            steps.CalcTeardrops(*this);
        if (median && steps.CalcMedianIsland)
            steps.CalcMedianIsland(*this);
    }
    adjust(51, ROdo);
    CalcQuarterWidths();

    // A failed ROdo line skips this one and, through result, the corners as well; the adjustments
    // still run.
    if (result)
        result = CalcRoadLineSect(101, RKat);
    adjust(101, RKat);
    CalcRoadLineSect(245, RLea);
    adjust(245, RLea);
    const bool twoWay = !sec->Options.UniDirectional;
    if (access && twoWay) {
        CalcRoadLineSect(240, RSAxis);
        adjust(240, RSAxis);
    }
    main->CalculateParlines();
    sec->CalculateParlines();

    // RSAxis stands last so that a count of 3 leaves it out; it has a line only for an access
    // whose secondary road is two-way. The loop stops at the first line whose corners fail.
    std::pair<TQuarterRec*, int> lines[] = {{&ROdo, 51}, {&RKat, 101}, {&RLea, 245}, {&RSAxis, 240}};
    const int count = access && twoWay ? 4 : 3;
    for (int i = 0; i < count && result; ++i)
        result = access ? SolveAccessCorners(*lines[i].first, lines[i].second)
                        : SolveCorners(*lines[i].first, lines[i].second);
    if (!access && result)
        KeepTeardropsOnPavement(*this);

    if (access && result) {
        // Must precede CreateHelperAxes below, as the helper roads follow these axes.
        if (steps.CalcFixedMiddleAxes)
            steps.CalcFixedMiddleAxes(*this);
        SetSecLimits();
    }
    CalculateMarkPoints();
    CalculateHandles();
    Calculated = result;

    if (access && result) {
        // An id whose road no longer exists is reset to -1 before the helper steps read it.
        for (int32_t* id : {&InRoadId, &OutRoadId})
            if (*id != -1 && !RoadById(*id))
                *id = -1;
        // Held false while the helper axes are made and PiknosiOnSec runs, and raised again before
        // the helper roads get their own pass.
        HelpRoadPiknosiAllowed = false;
        if (steps.CreateHelperAxes)
            steps.CreateHelperAxes(*this);
        PiknosiOnSec();
        HelpRoadPiknosiAllowed = true;
        if (steps.PiknosiOnHelperAndMore) {
            steps.PiknosiOnHelperAndMore(*this, true);
            steps.PiknosiOnHelperAndMore(*this, false);
        }
        // The ids are read only now, after CreateHelperAxes; one without a road is passed over.
        for (int32_t id : {InRoadId, OutRoadId})
            if (TRoad* helper = RoadById(id); helper && RoadHooks().CalcDiaplacesEpikl)
                RoadHooks().CalcDiaplacesEpikl(*helper);
        if (steps.UpdateHelperSecIfNeeded) {
            steps.UpdateHelperSecIfNeeded(*this, true);
            steps.UpdateHelperSecIfNeeded(*this, false);
        }
        if (RoadServices().UpdateWorkspaceButtons)
            RoadServices().UpdateWorkspaceButtons();
    }

    ReCalcLimits();
    // The interchange's message has the same Greek text: the tag gives the
    // at-grade junction its own word in the other languages.
    if (result)
        SaveMessage(1, TranslateTextFmt(access ? "Υπολογίστηκε η πρόσβαση %s." : "Υπολογίστηκε ο κόμβος %s.#Intersection#",
                                        {Name}));
    return result;
}

}  // namespace vialtro
