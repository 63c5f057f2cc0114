#include "sections/pipeline/sek_closing.h"

#include "core/translate.h"
#include "sections/curve.h"
#include "sections/curve_areas.h"
#include "sections/curve_join.h"
#include "sections/diatomh.h"
#include "sections/sec_messages.h"
#include "sections/sec_point_list_geometry.h"
#include "sections/tomes.h"

#include <memory>
#include <string>

namespace vialtro {

namespace {

inline constexpr double Extension = 1e9;
inline constexpr int32_t ExcavationLevelFamily = 23;
inline constexpr int32_t EmbankmentMaterialFamily = 9;
inline constexpr int32_t DesignLineFamily = 1;

// What differs between the two closings.
struct TSplitLineKind {
    int32_t Family;
    // The outline's work code.
    int32_t Outline;
    // True: the line must lie below the outline and above the design line
    // (a cut); false: below the design line and above the outline (a fill).
    bool InCut;
    int32_t AreaWay;
};

constexpr TSplitLineKind SekKind{ExcavationLevelFamily, -7, true, 2};
constexpr TSplitLineKind KStrosTKind{EmbankmentMaterialFamily, -3, false, 1};

TCurve* OutlineOf(TDiatomh& section, const TSplitLineKind& kind)
{
    return kind.Outline == -7 ? section.SekPer() : section.SFPer();
}

// Whether point i carries a crossing.
bool CarriesCrossing(const TSecPoint& p) { return p.Tomh >= 0; }
// A point of the line's own, not one made at a crossing.
bool OwnPoint(const TSecPoint& p) { return p.FytFlag != 1; }

// From point `from` of W, walking by step (+1 towards the end, -1 towards
// the start) without wrapping, the first point that carries a crossing; its
// index when the crossing's extension flag is inOut and the own points
// stepped onto (counted from 1, that point included) do not exceed reach
// (0 or less: any), else -1.
int32_t SearchCrossing(const TCurve& W, int32_t from, int32_t step, int32_t inOut, int32_t reach)
{
    const int32_t n = W.Count();
    if (from < 0 || from >= n)
        return -1;
    int32_t count = 1;
    for (int32_t i = from;; i += step) {
        if (i != from) {
            if (i < 0 || i >= n)
                return -1;
            if (OwnPoint(W.Point(i)))
                ++count;
        }
        const TSecPoint& p = W.Point(i);
        if (!CarriesCrossing(p))
            continue;
        if (p.InOut != inOut)
            return -1;
        if (reach > 0 && count > reach)
            return -1;
        return i;
    }
}

// The start crossing from W's own first point, or the end crossing from
// its own last point (the directions reversed).
int32_t FindEndCrossing(const TCurve& W, int32_t from, bool startEnd, int32_t depth)
{
    const int32_t inward = startEnd ? 1 : -1;
    int32_t at = SearchCrossing(W, from, inward, 0, 1);
    if (at < 0)
        at = SearchCrossing(W, from, -inward, 1, 0);
    if (at < 0)
        at = SearchCrossing(W, from, inward, 0, depth);
    return at;
}

// Every crossing of T inserted into c (curve `which` of the records), from
// the last to the first along c; new points get FytFlag 1, every crossing
// point IsWhat isWhat. False when one could not be inserted.
bool InsertCrossings(TTomes& T, TCurve& c, int32_t which, int32_t isWhat)
{
    const int32_t order = which == 1 ? swCurve1 : swCurve2;
    for (int32_t k = T.GetCount() - 1; k >= 0; --k) {
        TTomhPoint* t = T.GetTomh(k, order);
        if (t == nullptr || TomhToSecPointWithFlags(*t, c, pfFytFlag, 1, {pfIsWhat}, {isWhat}, which) == nullptr)
            return false;
    }
    return true;
}

// Where the crossing lies on D, the record's second curve: at a point (its
// index) or inside the segment that ends at t2 (-1).
int32_t PointOfCrossingOnD(const TTomhPoint& t)
{
    if (t.s2 == 2)
        return t.t2;
    if (t.s2 == 1)
        return t.t2 - 1;
    return -1;
}

bool CloseSplitLine(TCurve* main, TCurve* aTex, bool WithEmbado, bool ErrorsOn, const TSplitLineKind& kind)
{
    TDiatomh* section = main != nullptr ? main->Section() : nullptr;
    if (main == nullptr || aTex == nullptr || section == nullptr)
        return false;
    TCurve* O = OutlineOf(*section, kind);
    if (O == nullptr)
        return false;

    const auto fail = [&](const std::string& text) {
        if (ErrorsOn)
            main->AddMsg(secError, text);
        return false;
    };
    const auto noCrossings = [&]() {
        return fail(TranslateTextFmt("Η γραμμή \"%s\" δεν έχει αποδεκτές τομές.", {main->GetName()}));
    };

    // 1-3: the design line's copy marked at its crossings with the outline.
    TCurve D(section);
    aTex->CopyTo(&D);
    D.id = aTex->id;
    TTomes DO;
    D.FindTomes(*O, DO);
    if (DO.GetCount() < 2)
        return true;
    if (main->Count() < 2)
        return noCrossings();
    D.SetPointFlags({pfFytFlag, pfIsWhat}, {0, 0}, -1, -1);
    if (!InsertCrossings(DO, D, 1, 1))
        return noCrossings();
    D.ReCalcLimits();

    // 4: the working line, open, left to right and extended at both ends.
    TCurve W(section);
    main->CopyTo(&W);
    W.id = main->id;
    if (W.Count() > 2 && W.isClosed())
        W.DeletePoint(W.Count() - 1);
    W.MakeClockWise();
    W.SetPointFlags({pfTomh}, {-1}, -1, -1);
    W.ExtentCurve(Extension, esBoth);
    W.SetPointFlags({pfFytFlag, pfIsWhat}, {0, 0}, -1, -1);

    // 5: its crossings with the design line, then with the outline.
    TTomes WO, WD;
    W.FindTomes(*O, WO);
    W.FindTomes(D, WD);
    if (!InsertCrossings(WD, W, 1, 1) || !InsertCrossings(WO, W, 1, 2))
        return noCrossings();

    // 6-7: the crossings the line starts and ends at.
    const int32_t orgFirst = W.PList.OrgFirst != nullptr ? W.PList.IndexOf(W.PList.OrgFirst) : -1;
    const int32_t orgLast = W.PList.OrgLast != nullptr ? W.PList.IndexOf(W.PList.OrgLast) : -1;
    const int32_t s = FindEndCrossing(W, orgFirst, true, main->GetFirstTDepth());
    const int32_t e = FindEndCrossing(W, orgLast, false, main->GetLastTDepth());
    if (s < 0 && e >= 0)
        return fail(
            TranslateTextFmt("Το πρώτο τμήμα της \"%s\" δεν τέμνει την \"%s\".", {main->GetName(), O->GetName()}));
    if (e < 0 && s >= 0)
        return fail(
            TranslateTextFmt("Το τελευταίο τμήμα της \"%s\" δεν τέμνει την \"%s\".", {main->GetName(), O->GetName()}));
    if (s < 0 || e <= s)
        return noCrossings();

    TSecPoint* startPoint = &W.Point(s);
    TSecPoint* endPoint = &W.Point(e);
    const int32_t startWhat = startPoint->IsWhat;
    const int32_t endWhat = endPoint->IsWhat;
    const TTomhPoint* startRec = startWhat == 1 ? WD.TomhByID(startPoint->Tomh) : nullptr;
    const TTomhPoint* endRec = endWhat == 1 ? WD.TomhByID(endPoint->Tomh) : nullptr;

    // 8: cut to the two crossings.
    while (W.Count() > e + 1)
        W.DeletePoint(W.Count() - 1);
    if (W.PList.OrgLast != nullptr && W.PList.OrgLast != W.PList.Last())
        W.RemoveOriginalEnd(esLast);
    while (W.Count() > 0 && &W.Point(0) != startPoint)
        W.DeletePoint(0);
    if (W.PList.OrgFirst != nullptr && W.PList.OrgFirst != W.PList.First())
        W.RemoveOriginalEnd(esFirst);
    W.PList.OrgFirst = nullptr;
    W.PList.OrgLast = nullptr;

    // 9: no crossing with the outline between the two ends.
    for (int32_t i = W.Count() - 2; i >= 1; --i) {
        const TSecPoint& p = W.Point(i);
        if (CarriesCrossing(p) && p.IsWhat != 1)
            return fail(
                TranslateTextFmt("Η \"%s\" διασταυρώνεται με την \"%s\"", {main->GetNameId(), O->GetNameId()}));
    }

    // 10: the line between the outline and the design line.
    for (int32_t i = W.Count() - 2; i >= 1; --i)
        if (W.Point(i).FytFlag == 1)
            W.DeletePoint(i);
    W.ReCalcLimits();
    O->ReCalcLimits();
    if (kind.InCut) {
        if (W.isUpDownFrom(*O) == 1)
            return fail(TranslateTextFmt("Η \"%s\" είναι πάνω από την \"%s\".", {W.GetNameId(), O->GetNameId()}));
        if (W.isUpDownFrom(D) == 2)
            return fail(TranslateTextFmt("Η \"%s\" είναι κάτω από την \"%s\".", {W.GetNameId(), D.GetName()}));
    } else {
        if (W.isUpDownFrom(D) == 1)
            return fail(TranslateTextFmt("Η \"%s\" είναι πάνω από την \"%s\".", {W.GetNameId(), D.GetNameId()}));
        if (W.isUpDownFrom(*O) == 2)
            return fail(TranslateTextFmt("Η \"%s\" είναι κάτω από την \"%s\".", {W.GetNameId(), O->GetName()}));
    }

    // 11: the boundary: the line, continued along the design line to the
    // outline where it ends on the design line.
    TCurve B(section);
    main->CopyPropertiesTo(&B);
    B.id = main->id;
    for (const TSecPoint* p : W.PList)
        B.NewPoint(-1, *p);
    if (startRec != nullptr) {
        const int32_t at = PointOfCrossingOnD(*startRec);
        for (int32_t i = at >= 0 ? at - 1 : startRec->t2 - 1; i >= 0 && i < D.Count(); --i) {
            B.NewPoint(0, D.Point(i));
            if (D.Point(i).IsWhat == 1)
                break;
        }
    }
    if (endRec != nullptr) {
        const int32_t at = PointOfCrossingOnD(*endRec);
        for (int32_t i = at >= 0 ? at + 1 : endRec->t2; i >= 0 && i < D.Count(); ++i) {
            B.NewPoint(-1, D.Point(i));
            if (D.Point(i).IsWhat == 1)
                break;
        }
    }
    B.ReCalcLimits();
    if (WithEmbado)
        CreateAreasBetween(&B, O, kind.AreaWay);
    JoinAtoBinN(&B, O, O, 3);

    main->ClearPoints();
    W.CopyXYPointsTo(main);
    main->SetPointFlags({-1}, {}, -1, -1);
    main->ReCalcLimits();
    return true;
}

bool CalcCompositeOneTex(TDiatomh& section, const TSplitLineKind& kind)
{
    section.CurRoad = -1;
    std::vector<TCurve*> texes;
    int32_t idx = -1;
    for (int32_t k = 0; TCurve* t = section.CurveByFKS(k, idx, DesignLineFamily, 0, 0); ++k)
        texes.push_back(t);
    TCurve* O = OutlineOf(section, kind);
    O->ClearPoints();
    section.FysPer()->CopyPointsTo(O);
    O->ReCalcLimits();
    if (section.CurveByFKSCount(kind.Family, 0, 0) == 0)
        return true;
    section.SortFKSBy(CompareCurvesById, kind.Family, 0, 0);
    bool result = true;
    for (int32_t k = 0; result; ++k) {
        TCurve* line = section.CurveByFKS(k, idx, kind.Family, 0, 0);
        if (line == nullptr)
            break;
        if (line->UsedState != 0)
            continue;
        line->ReCalcLimits();
        TCurve* tex = nullptr;
        int32_t relation = 0;
        for (TCurve* t : texes) {
            t->ReCalcLimits();
            int32_t overlap = 0;
            relation = XRangeRelation(*line, *t, overlap);
            if (overlap == 1) {
                tex = t;
                break;
            }
        }
        if (tex == nullptr)
            return false;
        if (relation == 4) {
            result = CloseSplitLine(line, tex, true, true, kind);
            if (result) {
                line->UsedState = 1;
                if (tex->isCompCurve)
                    line->AddMsg(secWarning,
                                 TranslateTextFmt("Πρέπει να γίνει έλεγχος ορθότητας εμβαδού. Η \"%s\" έχει τομές με "
                                                  "γραμμή από σύνθεση.",
                                                  {line->GetName()}));
            }
        } else {
            line->AddMsg(secError, TranslateTextFmt("Η γραμμή \"%s\" δεν έχει αποδεκτές τομές.", {line->GetName()}));
            result = false;
        }
    }
    return result;
}

}  // namespace

bool CloseSek(TCurve* main, TCurve* aTex, bool WithEmbado, bool ErrorsOn)
{
    return CloseSplitLine(main, aTex, WithEmbado, ErrorsOn, SekKind);
}

bool CloseKStrosT(TCurve* main, TCurve* aTex, bool WithEmbado, bool ErrorsOn)
{
    return CloseSplitLine(main, aTex, WithEmbado, ErrorsOn, KStrosTKind);
}

bool CalcSekCompositeOneTex(TDiatomh& section) { return CalcCompositeOneTex(section, SekKind); }

bool CalcKStrosTCompositeOneTex(TDiatomh& section) { return CalcCompositeOneTex(section, KStrosTKind); }

}  // namespace vialtro
