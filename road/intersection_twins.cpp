// Two T-junctions facing each other across one main road, calculated as one
// four-leg intersection: shared main-road widenings, the islands of each
// side by the junction that holds it, one median clip.
#include "core/translate.h"
#include "road/intersection_islands.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_services.h"

#include <utility>

namespace vialtro {

namespace {

// Code and R must belong together: 51 goes with ROdo, 101 with RKat and 245 with RLea.
void LinePass(TIntersection& x, int Code, TQuarterRec& R) { x.AdjustQuarterLineLengths(Code, R); }

bool SolveLine(TIntersection& x, TQuarterRec& R, int Code)
{
    return x.ConnectedRoad ? x.SolveAccessCorners(R, Code) : x.SolveCorners(R, Code);
}

}  // namespace

// Changes both junctions and their roads, also when it answers false. An early failure goes
// through fail; a line or corner that cannot be solved later only clears result, and the remaining
// unguarded steps still run, so both junctions get their handles and limits.
bool CalculateTwin(TIntersection& Self, TIntersection& Twin)
{
    for (TIntersection* x : {&Self, &Twin}) {
        x->ClearMessages();
        x->OrizSession = PlanSessionCounter;
        // Cleared before any step can fail, so a failed calculation does not leave the mark set.
        x->DoRecalc = false;
        for (int q = 1; q <= 4; ++q)
            x->Options[q].Active = true;
        x->IslandList.clear();
    }
    Twin.MainRoadParlines = Twin.SecRoadParlines = Twin.PrecalcedPranh = false;

    TRoad* main = Self.MainRoad();
    TRoad* sec = Self.SecRoad();
    TRoad* twinMain = Twin.MainRoad();
    TRoad* twinSec = Twin.SecRoad();
    // Self is cleaned and marked; Twin, whose islands are gone already, is
    // marked not calculated too and told why.
    const auto fail = [&] {
        Self.Calculated = false;
        // The roads are tested because fail also serves the case where one of them is missing.
        for (TRoad* road : {main, sec})
            if (road) {
                Self.ClearDiaplats(road);
                road->DiaplatChanged();
            }
        Self.ReCalcLimits();
        Self.SaveMessage(2, TranslateTextFmt("Ο υπολογισμός του κόμβου %s απέτυχε.", {Self.Name}));
        Twin.Calculated = false;
        Twin.ReCalcLimits();
        Twin.SaveMessage(2, TranslateTextFmt("Ο υπολογισμός του κόμβου %s απέτυχε.", {Twin.Name}));
        return false;
    };
    // The order matters: FindCrossing is reached only when all four roads exist and are
    // calculated, and Twin's only when Self's succeeded.
    if (!main || !sec || !twinMain || !twinSec || !main->Calculated || !sec->Calculated || !twinMain->Calculated ||
        !twinSec->Calculated || !Self.FindCrossing() || !Twin.FindCrossing())
        return fail();

    // All quarters were set active above, so this choice relies on FindCrossing having run. If
    // quarter 1 is inactive in Self, First is Twin. The references stay fixed even if quarters are
    // switched off later.
    TIntersection& First = Self.Options[1].Active ? Self : Twin;
    TIntersection& Second = &First == &Self ? Twin : Self;
    bool fixed = true;
    double beforeLeft = -1, afterLeft = -1, beforeRight = -1, afterRight = -1;
    // First of two passes; its answer is not used. The same fixed flag and four stations go
    // through both passes and on to the median widenings.
    Self.CreateIntersectionWidenings(true, fixed, beforeLeft, afterLeft, beforeRight, afterRight, First, Second);

    bool result = Self.CalcRoadLineSect(51, Self.ROdo);
    if (result)
        result = Twin.CalcRoadLineSect(51, Twin.ROdo);
    LinePass(Self, 51, Self.ROdo);
    LinePass(Twin, 51, Twin.ROdo);

    TQuarterArray<TIntersectionOptions>& o = Self.Options;
    // Quarters 1 and 3 stand or fall together, as do 2 and 4: with 1 active and 3 inactive, both
    // are switched off.
    if (!o[1].Active || !o[3].Active)
        o[1].Active = o[3].Active = false;
    if (!o[2].Active || !o[4].Active)
        o[2].Active = o[4].Active = false;
    if (!o[1].Active && !o[2].Active && !o[3].Active && !o[4].Active)
        return fail();

    // The widenings of both junctions are taken off before the second pass creates them again. The
    // main road is cleared once for each junction, since they share it.
    Self.ClearDiaplats(main);
    Twin.ClearDiaplats(main);
    main->DiaplatChanged();
    Self.ClearDiaplats(sec);
    sec->DiaplatChanged();
    Twin.ClearDiaplats(twinSec);
    twinSec->DiaplatChanged();

    // Unlike the first pass, this one decides: a false answer is reported as an overlap and ends
    // the calculation.
    if (!Self.CreateIntersectionWidenings(false, fixed, beforeLeft, afterLeft, beforeRight, afterRight, First,
                                          Second)) {
        Self.SaveMessage(3, TranslateText("Επικάλυψη με προϋπάρχουσες διαπλατύνσεις στην περιοχή του κόμβου."));
        Self.CalculateHandles();
        return fail();
    }

    // The pair's options: quarters 1 and 3 of First, 2 and 4 of Second.
    TQuarterArray<TIntersectionOptions> pair;
    // These are copies, so a later change to a junction's own options does not reach pair.
    pair[1] = First.Options[1];
    pair[3] = First.Options[3];
    pair[2] = Second.Options[2];
    pair[4] = Second.Options[4];
    // Decided on the combined quarters, because neither junction alone holds both sides of the
    // main road.
    const bool median = IslandMedianCase(pair);
    if (median)
        Self.CreateMedianWidenings(fixed, beforeLeft, afterLeft, beforeRight, afterRight, First, Second);
    TTeardropOutputs out;
    // Both calls write to the same out, which the median island then reads, so it must come after
    // them.
    CalculateIslands(Self, First, Second, out, pair);
    CalculateIslands(Twin, First, Second, out, pair);
    if (median)
        CalcMedianIslandFrom(Self, out, pair);

    LinePass(Self, 51, Self.ROdo);
    LinePass(Twin, 51, Twin.ROdo);
    Self.CalcQuarterWidths();
    Twin.CalcQuarterWidths();
    // The result test is inside the loop, so a failure on Self also skips Twin.
    for (TIntersection* x : {&Self, &Twin})
        if (result) {
            result = x->CalcRoadLineSect(101, x->RKat);
            LinePass(*x, 101, x->RKat);
        }
    for (TIntersection* x : {&Self, &Twin}) {
        // The answer for 245 is not kept here; that line can fail the pair only when its corners
        // are solved below.
        x->CalcRoadLineSect(245, x->RLea);
        LinePass(*x, 245, x->RLea);
    }
    // The lines are calculated anew after the widenings and before the corners are solved.
    main->CalculateParlines();
    sec->CalculateParlines();
    twinSec->CalculateParlines();

    for (TIntersection* x : {&Self, &Twin}) {
        if (result)
            result = SolveLine(*x, x->ROdo, 51);
        if (result)
            result = SolveLine(*x, x->RKat, 101);
        if (result)
            result = SolveLine(*x, x->RLea, 245);
    }
    if (result)
        for (TIntersection* x : {&Self, &Twin}) KeepTeardropsOnPavement(*x);

    // One median clip for the pair, on Self.
    TMedianClip& a = Self.MedianClip;
    const TMedianClip& b = Twin.MedianClip;
    // A negative station means unset, and only those are taken from Twin: -1 against 120 becomes
    // 120, while 80 stays 80.
    for (auto [mine, theirs] : {std::pair{&a.LeftStartXth, b.LeftStartXth}, std::pair{&a.LeftStopXth, b.LeftStopXth},
                                std::pair{&a.RightStartXth, b.RightStartXth},
                                std::pair{&a.RightStopXth, b.RightStopXth}})
        if (*mine < 0)
            *mine = theirs;
    // Must follow the merge, because b refers to this same clip.
    Twin.MedianClip = TMedianClip();
    for (TIntersection* x : {&Self, &Twin}) {
        x->CalculateMarkPoints();
        x->CalculateHandles();
        x->Calculated = result;
        x->ReCalcLimits();
    }
    if (result)
        Self.SaveMessage(1, TranslateTextFmt("Υπολογίστηκαν οι κόμβοι %s και %s.", {Self.Name, Twin.Name}));
    return result;
}

}  // namespace vialtro
