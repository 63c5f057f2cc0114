#include "sections/pipeline/auto_pavement.h"

#include "core/translate.h"
#include "sections/diatomh.h"
#include "sections/pipeline/compute_section.h"
#include "sections/pipeline/pavement.h"
#include "sections/pipeline/side_slopes.h"
#include "sections/sec_set.h"
#include "sections/typical/typ_typikh.h"
#include "sections/works_catalogue.h"

#include <string>

namespace vialtro {

namespace {

void Error(TDiatomh& dia, const std::string& text, const void* data = nullptr)
{
    if (dia.Errors)
        dia.Errors->AddMsg(secError, &dia, text, data);
}

class TAutoPavement {
public:
    TAutoPavement(TSectionComputation& c) : C(c), D(c.Dia), T(*c.Typ) {}

    bool Run(bool asIs);

private:
    bool HasOdos(int32_t id) const { return id != -1 && T.OdostrosiaById(id) != nullptr; }
    bool HasPranh(int32_t id) const { return id != -1 && T.PranesById(id) != nullptr; }
    // The pavement of the section's carriageways; false, with the message
    // as an error, when it could not be built.
    bool Build()
    {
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
    bool Slope(int32_t side, bool fill)
    {
        if (fill)
            return CalcPranhEpix(D, T, side, side == 1 ? D.PranhELid : D.PranhERid);
        return CalcPranhOryg(D, T, side, side == 1 ? D.PranhOLid : D.PranhORid);
    }
    void SideErrors(bool okL, bool okR)
    {
        TCurve* tex = D.Tex();
        const std::string ground = C.Catalogue().Ergasia(D.FysPer()->eCode()).Name;
        if (!okL)
            Error(D, TranslateTextFmt("Το πρώτο τμήμα της \"%s\" δεν τέμνει την \"%s\".", {tex->GetName(), ground}),
                  tex);
        if (!okR)
            Error(D,
                  TranslateTextFmt("Το τελευταίο τμήμα της \"%s\" δεν τέμνει την \"%s\".", {tex->GetName(), ground}),
                  tex);
    }
    // Barriers, the optional drawing and the rounding of the slopes.
    void Finish()
    {
        if (C.Stages.PlaceBarriers)
            C.Stages.PlaceBarriers(C, D.id() == -1);
        std::string err;
        if (C.Stages.AddEpilSxedia)
            err = C.Stages.AddEpilSxedia(C, 3);
        if (!err.empty())
            Error(D, err);
        else if (C.Stages.RoundSlopes)
            C.Stages.RoundSlopes(C);
    }

    TSectionComputation& C;
    TDiatomh& D;
    TTypikh& T;
};

bool TAutoPavement::Run(bool asIs)
{
    D.tMods.Clear();
    const int32_t idMax = D.Curves.idMax;
    if (D.id() == -1)
        D.Mso[0].Active = D.Mso[1].Active = true;
    const std::string typName = T.Name();

    if (asIs) {
        for (int32_t* id : {&D.OdoLid, &D.OdoRid})
            if (!HasOdos(*id))
                *id = -1;
        for (int32_t* id : {&D.PranhLid, &D.PranhRid, &D.PranhELid, &D.PranhERid, &D.PranhOLid, &D.PranhORid})
            if (!HasPranh(*id))
                *id = -1;
        const bool noPranh = D.PranhLid == -1 || D.PranhRid == -1;
        const bool noOdos = D.OdoLid == -1 || D.OdoRid == -1;
        if (noPranh || noOdos) {
            const char* text = noPranh && noOdos ? "Δεν υπάρχουν τα χρησιμοποιημένα πρανή και οδοστρωσίες της τυπικής \"%s\"."
                               : noPranh         ? "Δεν υπάρχουν τα χρησιμοποιημένα πρανή της τυπικής \"%s\"."
                                                 : "Δεν υπάρχουν οι χρησιμοποιημένες οδοστρωσίες της τυπικής \"%s\".";
            Error(D, TranslateTextFmt(text, {typName}));
            return false;
        }
    } else {
        if (D.ManPranh) {
            if ((D.PranhLid != -1 && !HasPranh(D.PranhLid)) || (D.PranhRid != -1 && !HasPranh(D.PranhRid))) {
                Error(D, TranslateTextFmt("Δεν βρέθηκαν τα επιλεγμένα πρανή της τυπικής \"%s\".", {typName}));
                return false;
            }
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
    }
    if (D.ManOdos && (!HasOdos(D.OdoLid) || !HasOdos(D.OdoRid))) {
        Error(D, TranslateTextFmt("Δεν βρέθηκαν οι επιλεγμένες οδοστρωσίες της τυπικής \"%s\".", {typName}));
        return false;
    }

    if (D.ManPranh) {
        if (!Build())
            return false;
        const bool okL = CalcPranh(D, T, 1, D.PranhLid);
        const bool okR = CalcPranh(D, T, 2, D.PranhRid);
        SideErrors(okL, okR);
        Finish();
        return okL && okR;
    }

    const TSec* set = C.Set();
    const bool fillFirst = set && set->FirstCheckEpix;
    if (!D.ManOdos) {
        D.OdoLid = fillFirst ? T.DefOdosEL : T.DefOdosOL;
        D.OdoRid = fillFirst ? T.DefOdosER : T.DefOdosOR;
    }
    if (!Build())
        return false;
    bool okL = Slope(1, fillFirst);
    bool okR = Slope(2, fillFirst);
    if (!(okL && okR)) {
        if (!D.ManOdos) {
            if (!okL)
                D.OdoLid = fillFirst ? T.DefOdosOL : T.DefOdosEL;
            if (!okR)
                D.OdoRid = fillFirst ? T.DefOdosOR : T.DefOdosER;
        }
        D.RemoveCurvesWithAutoRmv();
        D.Curves.idMax = idMax;
        D.tMods.Clear();
        if (!Build())
            return false;
        okL = Slope(1, okL ? fillFirst : !fillFirst);
        okR = Slope(2, okR ? fillFirst : !fillFirst);
        if (okL && okR) {
            D.ManPranh = D.ManOdos = D.ManKladoi = D.ManFytika = true;
            D.DyoKladoi = false;
        }
    }
    SideErrors(okL, okR);
    Finish();
    return okL && okR;
}

}  // namespace

bool AutoOdostrosiaPranhNew(TSectionComputation& c, bool asIs)
{
    if (c.Dia.MeTypikh != 1 || c.Dia.DyoKladoi || !c.Typ)
        return false;
    return TAutoPavement(c).Run(asIs);
}

}  // namespace vialtro
