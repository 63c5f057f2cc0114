/*
 * Closes the work lines of a section by trimming them against target lines, one family at a time.
 * CloseCurve deals with a single line, while the family functions sort the lines, look them up by
 * position and pass on the ones still open. UsedState is the shared mark, and a non-zero value
 * keeps a line out of further closing until it is reset elsewhere. The composite forms repeat a
 * closing for each sub-section by setting CurRoad, which filters the lines by road. Topsoil has
 * its own path, since its lines reshape the ground outline and are then merged into one.
 */
#include "sections/pipeline/closing.h"

#include "core/translate.h"
#include "sections/curve.h"
#include "sections/curve_trim_shape.h"
#include "sections/diatomh.h"
#include "sections/pipeline/sek_closing.h"
#include "sections/sec_messages.h"
#include "sections/sec_point_list_geometry.h"
#include "sections/section_index.h"
#include "sections/works_catalogue.h"

#include <algorithm>
#include <vector>

namespace vialtro {

namespace {

inline constexpr int32_t TopsoilFamily = 3;
inline constexpr int32_t TroughFamily = 4;
inline constexpr int32_t PavementFamily = 6;
inline constexpr int32_t EmbankmentMaterialFamily = 9;
inline constexpr int32_t LiningFamily = 13;
inline constexpr int32_t ExcavationLevelFamily = 23;
// A work code, passed when a curve is created, and not a family code, although both numbers are 3
// for topsoil.
inline constexpr int32_t TopsoilWork = 3;

// Lower lines first: -1 when a lies below b.
int CompareCurvesByHeight(const TCurve& a, const TCurve& b)
{
    return const_cast<TCurve&>(a).isUpDownFrom(const_cast<TCurve&>(b)) == 2 ? -1 : 0;
}

void SortFamily(TDiatomh& section, int32_t afcode, int32_t sortBy)
{
    if (sortBy == 0)
        section.SortFKSBy(CompareCurvesById, afcode, 0, 0);
    else if (sortBy == 1)
        section.SortFKSBy(CompareCurvesByHeight, afcode, 0, 0);
}

// A section without its own catalogue takes the rule from the built-in one.
int32_t FamilySortRule(const TDiatomh& section, int32_t afcode)
{
    const TErgasies* cat = section.CurveCatalogue();
    return (cat != nullptr ? *cat : BuiltInErgasies()).Family(afcode).SortBy;
}

// Whether the family closing takes the line: of the current road (any
// while CurRoad is -1) and not used yet.
bool Takes(const TDiatomh& section, const TCurve& c)
{
    return (section.CurRoad == -1 || c.Road == section.CurRoad) && c.UsedState == 0;
}

// The family's lines in list order, each given to close until it fails;
// lines are looked up afresh after every closing, which may add pieces of
// a split line (used already) to the list.
template <class Close>
bool CloseFamily(TDiatomh& section, int32_t afcode, Close&& close)
{
    int32_t idx = -1;
    for (int32_t k = 0;; ++k) {
        // k counts the skipped lines as well, so it is a position in the family and the walk ends
        // at the first position that has no line.
        TCurve* c = section.CurveByFKS(k, idx, afcode, 0, 0);
        if (c == nullptr)
            return true;
        if (Takes(section, *c) && !close(*c))
            return false;
    }
}

void CopyOutline(TDiatomh& section, TCurve* outline)
{
    // The copy is taken from the ground outline as it stands now, so FysPer must be filled before
    // a closing that relies on this.
    outline->ClearPoints();
    section.FysPer()->CopyPointsTo(outline);
    outline->ReCalcLimits();
}

bool CalcSplitLines(TDiatomh& section, int32_t afcode, TCurve* outline,
                    bool (*closeLine)(TCurve*, TCurve*, bool, bool))
{
    // With no lines the function leaves before the outline is refilled, so the outline then keeps
    // whatever points it had.
    if (section.CurveByFKSCount(afcode, 0, 0) == 0)
        return true;
    section.SortFKSBy(CompareCurvesById, afcode, 0, 0);
    CopyOutline(section, outline);
    TCurve* tex = section.Tex();
    return CloseFamily(section, afcode, [&](TCurve& c) {
        if (!closeLine(&c, tex, section.CalcWithEmbado, true))
            return false;
        // Marked only after success; a line whose closing fails ends the walk before reaching
        // this.
        c.UsedState = 1;
        return true;
    });
}

// The sub-sections of a composite section in join order, while CalcOk
// holds: CurRoad set to each one's road, the steps taken, then the closing.
template <class Close>
bool ForEachSubSection(TDiatomh& section, TCurve& tp, const TCompositeRoadSteps& steps, Close&& close)
{
    // Without sub-sections the current CalcOk is handed back unchanged. After a walk CurRoad stays
    // at the last road visited, and the composite computation sets it back to -1 later.
    if (!section.SubDiats || !section.SubDiats->Diat)
        return section.CalcOk;
    const int32_t n = section.SubDiats->Diat->Count();
    for (int32_t k = 0; k < n && section.CalcOk; ++k) {
        const TDiatJoinOrderItem* rec = section.SubDiats->DiatRec(k);
        if (rec == nullptr || !rec->Valid || rec->Diatomh == nullptr)
            continue;
        section.CurRoad = rec->RoadId;
        if (steps.FixWalls)
            steps.FixWalls(section, tp);
        if (steps.FixPavementSides)
            steps.FixPavementSides(section);
        section.CalcOk = close();
    }
    return section.CalcOk;
}

}  // namespace

void RefillGroundOutline(TDiatomh& section)
{
    TCurve* outline = section.FysPer();
    outline->ClearPoints();
    section.Fys()->CopyPointsTo(outline);
    outline->ReCalcLimits();
}

bool CloseCurve(TCurve& main, bool WithEmbado)
{
    const TFamilyItem& family = main.Catalogue().Family(main.fCode);
    // Such a family needs no target, so its lines are marked before any lookup and cannot fail
    // here.
    if (family.TargetTrimFunction == tfAsIs) {
        main.UsedState = 1;
        return true;
    }
    TDiatomh* section = main.Section();
    int32_t idx = -1;
    TCurve* target = section != nullptr ? section->CurveByFKS(0, idx, family.TargetfCode, 0, 0) : nullptr;
    // When a family is its own target the first line found may be main itself. Trimming a line
    // against itself is excluded, and it is reported like a missing target.
    if (target != nullptr && target != &main)
        return TrimAndShapeCurve(main, *target, WithEmbado, true);
    main.AddMsg(secError, TranslateTextFmt("Δεν υπάρχει η γραμμή στόχος για την \"%s\"", {main.GetNameId()}));
    return false;
}

bool CalcGenCurves(TDiatomh& section, int32_t afcode)
{
    if (section.CurveByFKSCount(afcode, 0, 0) == 0)
        return true;
    SortFamily(section, afcode, FamilySortRule(section, afcode));
    return CloseFamily(section, afcode, [&](TCurve& c) { return CloseCurve(c, section.CalcWithEmbado); });
}

bool CalcOdostrosia(TDiatomh& section, double& Left, double& Right)
{
    // The range starts inverted so that the first measured layer sets both ends. Layers from -5 to
    // 4 and from -6 to 3 give -6 and 4; with nothing measured Left stays greater than Right.
    Left = 1e9;
    Right = -1e9;
    if (section.CurveByFKSCount(PavementFamily, 0, 0) == 0 || section.TexPer()->Count() <= 1)
        return true;
    section.SortFKSBy(CompareCurvesByCalcOrder, PavementFamily, 0, 0);
    const auto widen = [&](TCurve& c) {
        // Closing moves points, so the limits are taken afresh. An empty line is left out, as it
        // has no extent to add.
        c.ReCalcLimits();
        if (c.Count() == 0)
            return;
        Left = std::min(Left, c.minX());
        Right = std::max(Right, c.maxX());
    };
    int32_t idx = -1;
    for (int32_t k = 0;; ++k) {
        TCurve* c = section.CurveByFKS(k, idx, PavementFamily, 0, 0);
        if (c == nullptr)
            return true;
        // The road is tested here and not through Takes, because a layer closed earlier must still
        // widen the range.
        if (section.CurRoad != -1 && c->Road != section.CurRoad)
            continue;
        if (c->UsedState == 0 && !CloseCurve(*c, section.CalcWithEmbado))
            return false;
        widen(*c);
    }
}

bool CalcOdostrosiaComposite(TDiatomh& section, TCurve& tp, const TCompositeRoadSteps& steps)
{
    return ForEachSubSection(section, tp, steps, [&] {
        // The range is required by CalcOdostrosia but not used for a composite section, so it is
        // dropped for each road.
        double left = 0, right = 0;
        return CalcOdostrosia(section, left, right);
    });
}

bool CalcEpendyseisComposite(TDiatomh& section, TCurve& tp, const TCompositeRoadSteps& steps)
{
    // Carries only the wall step, so the pavement sides are not fixed during the linings' walk.
    TCompositeRoadSteps wallsOnly;
    wallsOnly.FixWalls = steps.FixWalls;
    return ForEachSubSection(section, tp, wallsOnly, [&] { return CalcEpendysh(section, false); });
}

bool CalcEpendysh(TDiatomh& section, bool WithAddItems, const std::function<bool(TDiatomh&)>& AddAutoLinings)
{
    bool result = true;
    // A failure here makes the final answer false but does not stop the closing of the linings
    // that are present.
    if (WithAddItems && section.MeTypikh == 1 && AddAutoLinings)
        result = AddAutoLinings(section);
    if (section.CurveByFKSCount(LiningFamily, 0, 0) == 0)
        return result;
    SortFamily(section, LiningFamily, FamilySortRule(section, LiningFamily));

    TSecErrorList* errors = section.Errors;
    // Matched by PopEcho after the loop. The loop must therefore be left by break and not by
    // return, or the error list would keep the changed echo state.
    if (errors != nullptr)
        errors->PushEcho();
    const auto echo = [&](bool on) {
        if (errors != nullptr)
            on ? errors->EchoOn() : errors->EchoOff();
    };
    const bool fromTypical = section.MeTypikh != 0;
    int32_t idx = -1;
    for (int32_t k = 0;; ++k) {
        TCurve* c = section.CurveByFKS(k, idx, LiningFamily, 0, 0);
        if (c == nullptr)
            break;
        if (!Takes(section, *c))
            continue;
        // The messages of this try are held back because a failure may still be repaired below;
        // echo is on again before anything is reported.
        echo(false);
        const bool first = CloseCurve(*c, section.CalcWithEmbado);
        echo(true);
        if (first)
            continue;
        if (!fromTypical) {
            c->AddMsg(secError, TranslateTextFmt("Η γραμμή \"%s\" δεν έχει αρκετές τομές.", {c->GetName()}));
            result = false;
            continue;
        }
        TCurve* tex = section.Tex();
        const bool left = c->Side() == sdLeft;
        // The repair needs an end point on the design line and at least one point in the lining to
        // extend from.
        if (tex == nullptr || tex->Count() == 0 || c->Count() == 0) {
            c->AddMsg(secError, TranslateTextFmt("Η γραμμή \"%s\" δεν έχει αρκετές τομές.", {c->GetName()}));
            result = false;
            continue;
        }
        // A left lining gets the design line's first point put before its own, any other lining
        // gets the last point appended. With a design line from -6 to 6, a left lining starting at
        // -5.8 then starts at -6. The former end point has its DimSet cleared because it now lies
        // inside the line.
        if (left) {
            c->Point(0).DimSet = 0;
            c->NewPoint(0, spPoint, tex->GetX(0), tex->GetY(0), 0);
        } else {
            c->Point(c->Count() - 1).DimSet = 0;
            c->NewPoint(-1, spPoint, tex->GetX(tex->Count() - 1), tex->GetY(tex->Count() - 1), 0);
        }
        c->ReCalcLimits();
        if (CloseCurve(*c, section.CalcWithEmbado)) {
            const char* text =
                left ? "Η \"%s\" δεν είχε τομή και διορθώθηκε αυτόματα. Παρακαλώ κάνετε έλεγχο ορθότητας (Αριστερή "
                       "πλευρά)."
                     : "Η \"%s\" δεν είχε τομή και διορθώθηκε αυτόματα. Παρακαλώ κάνετε έλεγχο ορθότητας (Δεξιά "
                       "πλευρά).";
            // The message carries the index of the lining's end on the repaired side, 0 on the
            // left and the last point on the right.
            c->AddMsg(secWarning, TranslateTextFmt(text, {c->GetName()}), left ? 0 : c->Count() - 1);
        } else {
            const char* text = left ? "Η \"%s\" δεν είχε τομή αν και διορθώθηκε αυτόματα (Αριστερή πλευρά)."
                                    : "Η \"%s\" δεν είχε τομή αν και διορθώθηκε αυτόματα (Δεξιά πλευρά).";
            c->AddMsg(secError, TranslateTextFmt(text, {c->GetName()}));
            result = false;
        }
    }
    if (errors != nullptr)
        errors->PopEcho();
    return result;
}

bool CalcSkafes(TDiatomh& section)
{
    if (section.CurveByFKSCount(TroughFamily, 0, 0) == 0)
        return true;
    section.SortFKSBy(CompareCurvesById, TroughFamily, 0, 0);
    return CloseFamily(section, TroughFamily, [&](TCurve& c) { return CloseCurve(c, section.CalcWithEmbado); });
}

bool CalcSek(TDiatomh& section)
{
    return CalcSplitLines(section, ExcavationLevelFamily, section.SekPer(), &CloseSek);
}

bool CalcKStrosT(TDiatomh& section)
{
    return CalcSplitLines(section, EmbankmentMaterialFamily, section.SFPer(), &CloseKStrosT);
}

bool CalcFytika(TDiatomh& section)
{
    // Done before looking for a topsoil line, so the outline holds the ground even when there is
    // none to close.
    RefillGroundOutline(section);
    TCurve* c = section.Fyt();
    if (c == nullptr)
        return true;
    if (c->Count() < 2) {
        section.DelCurve(c);
        return true;
    }
    if (c->UsedState != 0)
        return true;
    return CloseCurve(*c, section.CalcWithEmbado);
}

bool CalcFytikaComposite(TDiatomh& section)
{
    // Gathered before the first trimming, so that changes to the curve list during the trimming do
    // not affect which lines are taken.
    std::vector<TCurve*> topsoil;
    int32_t idx = -1;
    for (int32_t k = 0; TCurve* c = section.CurveByFKS(k, idx, TopsoilFamily, 0, 0); ++k)
        topsoil.push_back(c);
    if (topsoil.empty())
        return true;
    TCurve* outline = section.FysPer();
    bool last = true;
    for (auto at = topsoil.rbegin(); at != topsoil.rend(); ++at)
        last = TrimAndShapeCurve(**at, *outline, false, true);
    if (!last)
        return false;
    // The outline now carries the topsoil shape in points of the topsoil family. The pointers
    // gathered above must not be used after this deletion.
    section.DelCurveByFKS(-1, TopsoilFamily, 0, 0);

    // The stretch of the outline that the topsoil lines now run along,
    // with one ground point on either side.
    int32_t first = -1, lastAt = -1;
    for (int32_t i = 0; i < outline->Count(); ++i)
        if (outline->Point(i).fCode == TopsoilFamily) {
            if (first < 0)
                first = i;
            lastAt = i;
        }
    TCurve* c = nullptr;
    if (first >= 0) {
        // One neighbour on each side is included, held within the outline. Topsoil points 3 to 6
        // of a 10-point outline copy points 2 to 7; a stretch starting at point 0 has no earlier
        // neighbour.
        const int32_t from = std::max(first - 1, 0);
        const int32_t to = std::min(lastAt + 1, outline->Count() - 1);
        c = section.NewCurveByEKS(TopsoilWork, klSingle, 0);
        for (int32_t i = from; i <= to; ++i)
            c->NewPoint(-1, outline->Point(i));
    }
    // The shaped stretch has been copied, so the outline can return to plain ground before the
    // merged line is closed.
    RefillGroundOutline(section);
    if (c == nullptr)
        return false;
    if (c->Count() < 2) {
        c->ClearPoints();
        c->isCompCurve = true;
        return true;
    }
    c->SetPointFlags({-1}, {}, -1, -1);
    TCurve* ground = section.Fys();
    for (int32_t i = 0; i < c->Count(); ++i) {
        TSecPoint& p = c->Point(i);
        p.eId = c->id;
        int32_t seg = -1, code = 0;
        // 1 marks a point lying on the ground line and 2 a point off it; the next loop depends on
        // these values.
        p.FytFlag = FindSegmentOfPoint(p.X(), p.Y(), *ground, seg, code) ? 1 : 2;
    }
    // The second point of each change between on and off becomes 4. The loop reads flags it has
    // already changed, so 1, 2, 2, 1 becomes 1, 4, 2, 4 while 1, 2, 1 becomes 1, 4, 1.
    for (int32_t i = 1; i < c->Count(); ++i) {
        const int32_t a = c->Point(i - 1).FytFlag, b = c->Point(i).FytFlag;
        if ((a == 1 && b == 2) || (a == 2 && b == 1))
            c->Point(i).FytFlag = 4;
    }
    c->ReCalcLimits();
    const bool closed = CloseCurve(*c, section.CalcWithEmbado);
    c->isCompCurve = true;
    return closed;
}

}  // namespace vialtro
