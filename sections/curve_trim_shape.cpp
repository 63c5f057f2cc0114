/*
 * Fits a work line to its bounding line LCurve in a fixed order: extend it and shape the closed
 * shapes it crosses, trim or split it, make the areas, join, then shape what rests on it.
 * TrimAndShapeCurve and TrimAndShapeCurveManual only fill a TTrimRules and share
 * TrimAndShapeByRules, while the Tex functions run the design line through their own sequence of
 * steps. Areas come before the join because the join writes into the same LCurve they are measured
 * against. UsedState carries over between calls: a line at 1 is passed over when the lines of an
 * id are gathered.
 */
#include "sections/curve_trim_shape.h"

#include "core/translate.h"
#include "sections/curve.h"
#include "sections/curve_areas.h"
#include "sections/curve_join.h"
#include "sections/curve_shaping.h"
#include "sections/diatomh.h"
#include "sections/sec_messages.h"
#include "sections/tomes.h"
#include "sections/trim_to_curve.h"
#include "sections/works_catalogue.h"

#include <algorithm>
#include <vector>

namespace vialtro {

namespace {

// Length handed to ExtentReduceCurve, large so that the ends overshoot and the cut back to the
// bounding line decides where they finish.
inline constexpr double Extension = 1e9;
inline constexpr int32_t WallFamily = 12;

// How a line is trimmed: its family's rules or the caller's.
struct TTrimRules {
    int32_t TrimFunction = tfTrim;
    int32_t JoinWay = 0;
    int32_t Side = esBoth;
    // The orders, depths and WithErrors below are read only when Manual is set. Side counts when
    // ends are trimmed; a split works with esBoth whatever Side says.
    bool Manual = false;
    int32_t FSOrder = 0, LSOrder = 0, FDepth = 0, LDepth = 0;
    bool WithErrors = true;
};

// Ways 1 to 4 write into the bounding line; 0, 5 or a negative way skips the join, which then
// cannot fail.
bool JoinsIntoTarget(int32_t way) { return way >= 1 && way <= 4; }

// Null for a curve with no owner or an owner of another class; callers then skip the steps that
// need the section's lists.
TDiatomh* SectionOf(const TCurve& c) { return dynamic_cast<TDiatomh*>(c.Owner); }

// Each public function passes through here before the line is altered, so a line of one point or
// none is refused unchanged.
bool HasTwoPoints(const TCurve& main)
{
    if (main.Count() >= 2)
        return true;
    main.AddMsg(secError, TranslateTextFmt("Η γραμμή \"%s\" έχει λιγότερα από 2 σημεία.", {main.GetNameId()}));
    return false;
}

// One shape can cross several lines of the same id, and a split collects them all in one list; a
// double entry would be shaped against the bounding line twice.
void Remember(std::vector<TCurve*>& list, TCurve* c)
{
    if (std::find(list.begin(), list.end(), c) == list.end())
        list.push_back(c);
}

struct TShapeOutcome {
    bool Found = false;
    bool Failed = false;
};

// c extended at the selected ends and cut back to L, then every closed
// shape of the shaping family that crosses it shaped into it, the ones that
// took remembered; the ends that run along L removed when any shape was
// found.
TShapeOutcome ExtendAndShape(TCurve& c, TCurve& L, int32_t side, bool stopAtFailure, std::vector<TCurve*>& shaped)
{
    TShapeOutcome out;
    c.ExtentReduceCurve(Extension, side, L);
    if (TDiatomh* section = SectionOf(c)) {
        // pos and found carry the search from one call to the next, so they are set up once,
        // outside the loop.
        int32_t pos = 0;
        TCurve* found = nullptr;
        while (FindSnapCurveCrossing(*section, c, pos, found, 0)) {
            out.Found = true;
            if (ShapeClosedAgainst(*found, c))
                Remember(shaped, found);
            else {
                // With three crossing shapes of which the second fails, stopAtFailure leaves one
                // remembered and the third untried; without it two are remembered and Failed still
                // stays true.
                out.Failed = true;
                if (stopAtFailure)
                    break;
            }
        }
    }
    // Meeting a shape is enough, even if its shaping failed; when none was met the ends stay as
    // extended for the trim that follows.
    if (out.Found)
        TrimCurveOverlap(c, L);
    return out;
}

// The lines to split: main's own and the other unused lines of its id.
std::vector<TCurve*> LinesOfId(TCurve& main)
{
    // Gathered into a separate list first, so that the caller does not walk section->Curves while
    // it splits the lines.
    std::vector<TCurve*> lines;
    if (TDiatomh* section = SectionOf(main)) {
        for (TCurve* c : section->Curves)
            if (c->id == main.id && c->UsedState != 1)
                lines.push_back(c);
    } else if (main.UsedState != 1)
        lines.push_back(&main);
    return lines;
}

bool TrimAndShapeByRules(TCurve& main, TCurve& LCurve, const TTrimRules& rules, bool WithEmbado, bool MarkUsed)
{
    if (!HasTwoPoints(main))
        return false;
    // Leaves before anything is extended, so neither line changes shape; the line is marked used
    // whatever MarkUsed says.
    if (rules.TrimFunction == tfAsIs) {
        if (WithEmbado)
            main.CreateEmbado(false);
        main.UsedState = 1;
        return true;
    }

    std::vector<TCurve*> shaped;
    TCurveList pieces{false};
    bool result = true;
    if (rules.TrimFunction == tfSplit) {
        // Every line of the id is split, even after one failed; the step
        // fails when any of them did.
        for (TCurve* c : LinesOfId(main)) {
            const TShapeOutcome shaping = ExtendAndShape(*c, LCurve, esBoth, rules.Manual, shaped);
            const int32_t before = pieces.Count();
            bool ok = c->SplitInMany(&LCurve, pieces, rules.JoinWay);
            // pieces grows over all the lines, so only the count taken before tells what this line
            // gave: 3 before and 3 after means none. A line that left nothing because it is to be
            // removed automatically is no failure.
            if (!ok && pieces.Count() == before && c->ToBeRemoved && c->AutoRemove)
                ok = true;
            if (rules.Manual && shaping.Failed)
                ok = false;
            result = result && ok;
        }
    } else {
        // The shaping outcome is not looked at here; the trim alone decides the result. Manual
        // runs pass their own search orders and depths, the others leave them to TrimCurve.
        ExtendAndShape(main, LCurve, rules.Side, true, shaped);
        result = rules.Manual ? main.TrimCurve(LCurve, rules.Side, rules.FSOrder, rules.LSOrder, rules.FDepth,
                                               rules.LDepth, rules.WithErrors)
                              : main.TrimCurve(LCurve, rules.Side);
        // After a failed trim the list stays empty, which also switches off the shape and
        // snapped-line steps below.
        if (result)
            pieces.AddNotOwned(&main);
    }

    if (result)
        for (TCurve* piece : pieces) {
            // The first failed join ends the loop: later pieces get no areas, no join and no used
            // mark.
            if (!result)
                break;
            const int32_t way = rules.Manual ? rules.JoinWay : piece->GetJoinWay();
            if (WithEmbado)
                CreateAreasBetween(piece, &LCurve, way);
            if (JoinsIntoTarget(rules.JoinWay))
                result = JoinAtoBinN(piece, &LCurve, &LCurve, way);
            piece->UsedState = 1;
        }

    // Both loops below put UsedState back to 0 unless this holds, so that the shapes and snapped
    // lines can serve the next line too.
    const bool keepUsed = MarkUsed || rules.Manual;
    if (pieces.Count() > 0 && result)
        for (TCurve* s : shaped) {
            ShapeClosedBetween(*s, LCurve, &LCurve, WithEmbado);
            if (!keepUsed)
                s->UsedState = 0;
        }
    if (pieces.Count() > 0)
        if (TDiatomh* section = SectionOf(main)) {
            int32_t pos = 0;
            TCurve* snapped = nullptr;
            // result is tested first, so a failure ends the search. Each snapped line meets LCurve
            // as the joins and earlier snapped lines left it.
            while (result && NextSnappedCurve(*section, main.id, pos, snapped)) {
                result = TrimAndShape(*snapped, LCurve, &LCurve, WithEmbado);
                if (!keepUsed)
                    snapped->UsedState = 0;
            }
        }
    return result;
}

// The design line shaped, its shapes kept in the section's ShapeList.
void ShapeDesignLine(TCurve& main, TCurve& LCurve)
{
    TDiatomh* section = SectionOf(main);
    // Emptied even when no shape will be found, so the list never mixes shapes of an earlier line
    // with this one's.
    if (section)
        section->ShapeList.Clear();
    std::vector<TCurve*> shaped;
    ExtendAndShape(main, LCurve, main.GetTrimSide(), true, shaped);
    if (section)
        for (TCurve* s : shaped)
            section->ShapeList.AddNotOwned(s);
}

// Areas with WithEmbado, the join by the join way, main used.
bool FinishDesignLine(TCurve& main, TCurve& LCurve, bool WithEmbado)
{
    const int32_t way = main.GetJoinWay();
    if (WithEmbado)
        CreateAreasBetween(&main, &LCurve, way);
    bool result = true;
    if (JoinsIntoTarget(way))
        result = JoinAtoBinN(&main, &LCurve, &LCurve, way);
    // Set even when the join failed; the failure travels only in the result.
    main.UsedState = 1;
    return result;
}

}  // namespace

bool TrimAndShapeCurve(TCurve& main, TCurve& LCurve, bool WithEmbado, bool MarkUsed)
{
    // Trim function and join way come from the family, the side from the line itself.
    const TFamilyItem& fam = main.Catalogue().Family(main.fCode);
    TTrimRules rules;
    rules.TrimFunction = fam.TargetTrimFunction;
    rules.JoinWay = fam.TargetJoinWay;
    rules.Side = main.GetTrimSide();
    return TrimAndShapeByRules(main, LCurve, rules, WithEmbado, MarkUsed);
}

bool TrimAndShapeCurveManual(TCurve& main, TCurve& LCurve, int32_t TargetTrimFunction, int32_t TargetJoinWay,
                             int32_t TrimSide, int32_t FSOrder, int32_t LSOrder, int32_t FDepth, int32_t LDepth,
                             bool WithErrors, bool WithEmbado)
{
    TTrimRules rules;
    rules.TrimFunction = TargetTrimFunction;
    rules.JoinWay = TargetJoinWay;
    rules.Side = TrimSide;
    rules.Manual = true;
    rules.FSOrder = FSOrder;
    rules.LSOrder = LSOrder;
    rules.FDepth = FDepth;
    rules.LDepth = LDepth;
    rules.WithErrors = WithErrors;
    return TrimAndShapeByRules(main, LCurve, rules, WithEmbado, true);
}

bool TrimAndShapeTexComposite(TCurve& main, TCurve& LCurve, bool WithEmbado, bool, bool)
{
    if (!HasTwoPoints(main))
        return false;
    // Shaping has to come first, as it extends the line that the trim then cuts.
    ShapeDesignLine(main, LCurve);
    if (!TrimCurveToCurve(main, LCurve, main.GetTrimSide(), false))
        return false;
    return FinishDesignLine(main, LCurve, WithEmbado);
}

bool TrimAndShapeTexSecondStage(TCurve& main, TCurve& LCurve, bool WithEmbado, bool, bool)
{
    if (!HasTwoPoints(main))
        return false;
    // ShapeList is not cleared here, unlike in the two functions that shape the line first.
    if (!TrimCurveToCurve(main, LCurve, main.GetTrimSide(), false))
        return false;
    return FinishDesignLine(main, LCurve, WithEmbado);
}

bool TrimAndShapeTexFirstStage(TCurve& main, TCurve& LCurve, bool, bool, bool)
{
    if (!HasTwoPoints(main))
        return false;
    ShapeDesignLine(main, LCurve);
    if (!TrimCurveToCurve(main, LCurve, main.GetTrimSide(), false))
        return false;

    bool cut = false;
    if (TDiatomh* section = SectionOf(main)) {
        // Picked out before any cutting, so the cuts do not run inside the walk over
        // section->Curves.
        std::vector<TCurve*> walls;
        for (TCurve* c : section->Curves)
            if (c != &main && c->fCode == WallFamily && c->SnapTo() == 2)
                walls.push_back(c);
        for (TCurve* wall : walls) {
            // Found afresh for each wall, because an earlier wall may have cut main and moved or
            // removed its crossings.
            TTomes T;
            main.FindTomes(*wall, T);
            if (T.GetCount() == 0 || !wall->ToixioActive)
                continue;
            if (CutAtWall(main, *wall))
                cut = true;
            main.SetPointsSide(section->Axes[2].X);
        }
    }
    // A line cut at a wall ends on the wall's face: it is carried on from
    // there to the outline again.
    if (cut) {
        // Order matters: the stretches along the outline go first, then the ends are extended
        // again and trimmed. The side is read once, after the cuts, so that extension and trim
        // treat the same ends.
        TrimCurveOverlap(main, LCurve);
        const int32_t side = main.GetTrimSide();
        main.ExtentReduceCurve(Extension, side, LCurve);
        if (!TrimCurveToCurve(main, LCurve, side, false))
            return false;
    }

    bool result = true;
    const int32_t way = main.GetJoinWay();
    if (JoinsIntoTarget(way))
        result = JoinAtoBinN(&main, &LCurve, &LCurve, way);
    main.UsedState = 1;
    return result;
}

}  // namespace vialtro
