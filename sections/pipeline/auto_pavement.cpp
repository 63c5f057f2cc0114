/*
 * Chooses carriageways and slope sets for both sides of a section, builds the pavement from them
 * and then computes the slope of each side. The two entry points check the section and hand it to
 * a TAutoPavement that serves one run and writes its choices straight into the section's fields.
 * Run has two paths: slopes fixed in advance are built once, while otherwise fill or cut is tried
 * first and a failed side gets the other kind in one second attempt. Slopes come after the
 * pavement in each attempt, so the second attempt removes the generated curves and builds the
 * pavement again.
 */
#include "sections/pipeline/auto_pavement.h"

#include "core/real_point.h"
#include "core/translate.h"
#include "geometry/plane_geometry.h"
#include "sections/diatomh.h"
#include "sections/pipeline/compute_section.h"
#include "sections/pipeline/pavement.h"
#include "sections/pipeline/side_slopes.h"
#include "sections/sec_set.h"
#include "sections/typical/typ_typikh.h"
#include "sections/works_catalogue.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

namespace {

// Without an error list the text is dropped, and the false that the caller returns is then the
// only sign of the failure.
void Error(TDiatomh& dia, const std::string& text, const void* data = nullptr)
{
    if (dia.Errors)
        dia.Errors->AddMsg(secError, &dia, text, data);
}

// Holds references to the computation, its section and its typical section, so it must not outlive
// them. The constructor dereferences c.Typ, which is why the entry points test it for null before
// creating one.
class TAutoPavement {
public:
    TAutoPavement(TSectionComputation& c, bool twoBranches) : C(c), D(c.Dia), T(*c.Typ), Two(twoBranches) {}

    bool Run(bool asIs);

private:
    // An id of -1 stands for no choice and is refused before the typical section is searched.
    bool HasOdos(int32_t id) const { return id != -1 && T.OdostrosiaById(id) != nullptr; }
    bool HasPranh(int32_t id) const { return id != -1 && T.PranesById(id) != nullptr; }
    bool AllOdos() const
    {
        bool all = HasOdos(D.OdoLid) && HasOdos(D.OdoRid);
        if (Two)
            all = all && HasOdos(D.OdoLesid) && HasOdos(D.OdoResid);
        return all;
    }
    bool Build() { return Two ? BuildTwo() : BuildOne(); }
    // The pavement of the single road; false, with the message as an
    // error, when it could not be built.
    bool BuildOne()
    {
        // The ids go in as local copies and are stored back after success, so this method does not
        // replace the section's choice when the build reports a message.
        int32_t l = D.OdoLid, r = D.OdoRid;
        const TSecMsg m = AddOdostrosia(D, T, l, r, 3);
        if (!m.Mess.empty()) {
            Error(D, m.Mess);
            return false;
        }
        D.OdoLid = l;
        D.OdoRid = r;
        return true;
    }
    bool BuildTwo();
    bool Slope(int32_t side, bool fill)
    {
        // Side 1 is the left, any other value the right. Fill and cut each have their own pair of
        // slope ids, so the two attempts of Run do not overwrite each other's choice.
        if (fill)
            return CalcPranhEpix(D, T, side, side == 1 ? D.PranhELid : D.PranhERid);
        return CalcPranhOryg(D, T, side, side == 1 ? D.PranhOLid : D.PranhORid);
    }
    // The default carriageways of a side in fill or in cut.
    void Defaults(int32_t side, bool fill)
    {
        if (side == 1) {
            D.OdoLid = fill ? T.DefOdosEL : T.DefOdosOL;
            D.OdoLesid = fill ? T.DefOdosELes : T.DefOdosOLes;
        } else {
            D.OdoRid = fill ? T.DefOdosER : T.DefOdosOR;
            D.OdoResid = fill ? T.DefOdosERes : T.DefOdosORes;
        }
    }
    // A failed left slope is reported as the first segment of the design line not meeting the
    // ground, a failed right one as the last segment. Both can be reported in the same run.
    void SideErrors(bool okL, bool okR, bool withData)
    {
        TCurve* tex = D.Tex();
        const std::string ground = C.Catalogue().Ergasia(D.FysPer()->eCode()).Name;
        const void* data = withData ? tex : nullptr;
        if (!okL)
            Error(D, TranslateTextFmt("Το πρώτο τμήμα της \"%s\" δεν τέμνει την \"%s\".", {tex->GetName(), ground}),
                  data);
        if (!okR)
            Error(D,
                  TranslateTextFmt("Το τελευταίο τμήμα της \"%s\" δεν τέμνει την \"%s\".", {tex->GetName(), ground}),
                  data);
    }
    // Barriers, the optional drawings, the unified layers and the
    // rounding of the slopes.
    void Finish()
    {
        if (C.Stages.PlaceBarriers)
            C.Stages.PlaceBarriers(C, D.id() == -1);
        bool drawingFailed = false;
        // The single road is drawn as branch 3, two branches as 1 and then 2. A drawing error is
        // reported but does not stop the loop or change the result of Run.
        const std::vector<int32_t> branches = Two ? std::vector<int32_t>{1, 2} : std::vector<int32_t>{3};
        for (int32_t branch : branches) {
            const std::string err = C.Stages.AddEpilSxedia ? C.Stages.AddEpilSxedia(C, branch) : std::string();
            if (!err.empty()) {
                Error(D, err);
                drawingFailed = true;
            }
        }
        // With two branches the slopes are rounded even after a drawing error; for the single road
        // such an error leaves the rounding out.
        if (Two) {
            if (C.Stages.MakeUnifiedLayers)
                C.Stages.MakeUnifiedLayers(C);
            if (C.Stages.RoundSlopes)
                C.Stages.RoundSlopes(C);
        } else if (!drawingFailed && C.Stages.RoundSlopes) {
            C.Stages.RoundSlopes(C);
        }
    }
    void Succeeded()
    {
        // While these flags stay set, a later run takes the fixed path with the ids stored in the
        // section instead of trying fill and cut again.
        D.ManPranh = D.ManOdos = D.ManKladoi = D.ManFytika = true;
        D.DyoKladoi = Two;
    }

    TSectionComputation& C;
    TDiatomh& D;
    TTypikh& T;
    bool Two;
    // Set by Run before Build, because BuildTwo reads it when the right branch fails.
    bool FixedPath = false;
};

bool TAutoPavement::BuildTwo()
{
    // The ids are passed in order across the road, outer then inner on the left and inner then
    // outer on the right. The last argument of AddOdostrosia is the branch, 1 or 2 here and 3 in
    // BuildOne.
    int32_t lo = D.OdoLid, li = D.OdoLesid;
    TSecMsg m = AddOdostrosia(D, T, lo, li, 1);
    if (!m.Mess.empty()) {
        Error(D, m.Mess);
        return false;
    }
    D.OdoLid = lo;
    D.OdoLesid = li;
    // The left branch's design line, kept while the right one is built.
    std::unique_ptr<TCurve> left = D.NewCurveByEKSNoAdd(16, 1, 3);
    D.Tex()->CopyPointsTo(left.get());
    int32_t ri = D.OdoResid, ro = D.OdoRid;
    m = AddOdostrosia(D, T, ri, ro, 2);
    TCurve& tex = *D.Tex();
    if (!m.Mess.empty()) {
        Error(D, m.Mess);
        // Outside the fixed path the design line goes back to the left branch's points; in the
        // fixed path it stays as the failed build left it.
        if (!FixedPath) {
            tex.ClearPoints();
            left->CopyPointsTo(&tex);
        }
        return false;
    }
    D.OdoResid = ri;
    D.OdoRid = ro;

    // The two design lines joined: the left branch's last segment and the
    // right branch's first segment extended until they meet.
    std::unique_ptr<TCurve> right = D.NewCurveByEKSNoAdd(16, 2, 3);
    tex.CopyPointsTo(right.get());
    tex.ClearPoints();
    const int32_t nl = left->Count(), nr = right->Count();
    TRealPoint joint{};
    bool met = false;
    // Each line needs two points to give a segment that can be extended. Without a finite meeting
    // point met stays false and the two lines are put one after the other.
    if (nl >= 2 && nr >= 2) {
        const TSecPoint& a = left->Point(nl - 2);
        const TSecPoint& b = left->Point(nl - 1);
        const TSecPoint& c = right->Point(0);
        const TSecPoint& d = right->Point(1);
        met = LinesIntersection({a.X(), a.Y()}, {b.X(), b.Y()}, {c.X(), c.Y()}, {d.X(), d.Y()}, joint) &&
              std::isfinite(joint.xi) && std::isfinite(joint.yi);
    }
    // The joint replaces the left line's last point and the right line's first. Lines of 5 and 4
    // points give 4 + 1 + 3 = 8 points with a joint and 9 without.
    for (int32_t i = 0; i < nl - (met ? 1 : 0); ++i)
        tex.NewPoint(-1, left->Point(i));
    if (met) {
        TSecPoint* p = tex.NewPoint(-1, left->Point(nl - 1));
        p->SetX(joint.xi);
        p->SetY(joint.yi);
        p->IsWhat = 2;
        p->IsWhatSide = 3;
    }
    for (int32_t i = met ? 1 : 0; i < nr; ++i)
        tex.NewPoint(-1, right->Point(i));
    tex.ReCalcLimits();
    return true;
}

bool TAutoPavement::Run(bool asIs)
{
    D.tMods.Clear();
    const int32_t idMax = D.Curves.idMax;
    if (D.id() == -1)
        D.Mso[0].Active = D.Mso[1].Active = true;
    const std::string typName = T.Name();

    bool allFound = true;
    if (asIs) {
        // Pointers to the section's own fields, so that an id the typical section lacks can be set
        // to -1 in place.
        std::vector<int32_t*> odos{&D.OdoLid, &D.OdoRid};
        if (Two) {
            odos.push_back(&D.OdoLesid);
            odos.push_back(&D.OdoResid);
        }
        for (int32_t* id : odos)
            if (!HasOdos(*id))
                *id = -1;
        for (int32_t* id : {&D.PranhLid, &D.PranhRid, &D.PranhELid, &D.PranhERid, &D.PranhOLid, &D.PranhORid})
            if (!HasPranh(*id))
                *id = -1;
        const bool noPranh = D.PranhLid == -1 || D.PranhRid == -1;
        bool noOdos = false;
        for (const int32_t* id : odos)
            noOdos = noOdos || *id == -1;
        if (noPranh || noOdos) {
            const char* text = noPranh && noOdos ? "Δεν υπάρχουν τα χρησιμοποιημένα πρανή και οδοστρωσίες της τυπικής \"%s\"."
                               : noPranh         ? "Δεν υπάρχουν τα χρησιμοποιημένα πρανή της τυπικής \"%s\"."
                                                 : "Δεν υπάρχουν οι χρησιμοποιημένες οδοστρωσίες της τυπικής \"%s\".";
            Error(D, TranslateTextFmt(text, {typName}));
            return false;
        }
    } else {
        if (D.ManPranh) {
            // An id of -1 passes here; only a chosen slope set that cannot be found is an error.
            if ((D.PranhLid != -1 && !HasPranh(D.PranhLid)) || (D.PranhRid != -1 && !HasPranh(D.PranhRid))) {
                Error(D, TranslateTextFmt("Δεν βρέθηκαν τα επιλεγμένα πρανή της τυπικής \"%s\".", {typName}));
                return false;
            }
            // Kept slopes imply kept carriageways, so the AllOdos test below applies to them too.
            D.ManOdos = true;
        } else {
            D.PranhELid = T.DefPranEpixL;
            D.PranhERid = T.DefPranEpixR;
            D.PranhOLid = T.DefPranOrygL;
            D.PranhORid = T.DefPranOrygR;
        }
        const auto fallBack = [&](int32_t& id, int32_t def) {
            if (!HasPranh(id))
                id = def;
        };
        fallBack(D.PranhELid, T.DefPranEpixL);
        fallBack(D.PranhERid, T.DefPranEpixR);
        fallBack(D.PranhOLid, T.DefPranOrygL);
        fallBack(D.PranhORid, T.DefPranOrygR);
        allFound = false;
    }
    if (D.ManOdos && !AllOdos()) {
        Error(D, TranslateTextFmt("Δεν βρέθηκαν οι επιλεγμένες οδοστρωσίες της τυπικής \"%s\".", {typName}));
        return false;
    }

    // A single road taken as is, but without kept slopes, does not qualify and goes on to the fill
    // and cut attempts.
    FixedPath = D.ManPranh || (Two && asIs && allFound);
    if (FixedPath) {
        if (!Build())
            return false;
        const bool okL = CalcPranh(D, T, 1, D.PranhLid);
        const bool okR = CalcPranh(D, T, 2, D.PranhRid);
        SideErrors(okL, okR, !Two);
        if (okL && okR && Two)
            Succeeded();
        Finish();
        return okL && okR;
    }

    const TSec* set = C.Set();
    const bool fillFirst = set && set->FirstCheckEpix;
    // With two branches a fill-first choice always starts from the fill
    // defaults and switches a failed side whatever the section keeps.
    const bool keepOdos = D.ManOdos && !(Two && fillFirst);
    if (!keepOdos) {
        Defaults(1, fillFirst);
        Defaults(2, fillFirst);
    }
    if (!Build())
        return false;
    bool okL = Slope(1, fillFirst);
    bool okR = Slope(2, fillFirst);
    // Only the failed side changes kind. With fill first, a good left and a failed right, the left
    // stays in fill and the right takes cut, yet both are computed again because the pavement is
    // rebuilt whole.
    if (!(okL && okR)) {
        if (!keepOdos) {
            if (!okL)
                Defaults(1, !fillFirst);
            if (!okR)
                Defaults(2, !fillFirst);
        }
        // What the first attempt generated must go before the second build, or it would stay
        // beside the new curves. Restoring idMax lets the new curves be numbered from the same
        // start.
        D.RemoveCurvesWithAutoRmv();
        D.Curves.idMax = idMax;
        D.tMods.Clear();
        if (!Build())
            return false;
        // okL and okR on the right still hold the first attempt's answers and select the kind for
        // the second.
        okL = Slope(1, okL ? fillFirst : !fillFirst);
        okR = Slope(2, okR ? fillFirst : !fillFirst);
        if (okL && okR)
            Succeeded();
    } else if (Two) {
        Succeeded();
    }
    SideErrors(okL, okR, true);
    Finish();
    return okL && okR;
}

}  // namespace

bool AutoOdostrosiaPranhNew(TSectionComputation& c, bool asIs)
{
    if (c.Dia.MeTypikh != 1 || c.Dia.DyoKladoi || !c.Typ)
        return false;
    return TAutoPavement(c, false).Run(asIs);
}

// Among sections computed from a typical section, DyoKladoi decides which of the two entry points
// goes ahead; the other returns false without touching the section.
bool AutoOdostrosiaPranh2KladoiNew(TSectionComputation& c, bool asIs)
{
    if (c.Dia.MeTypikh != 1 || !c.Dia.DyoKladoi || !c.Typ)
        return false;
    return TAutoPavement(c, true).Run(asIs);
}

}  // namespace vialtro
