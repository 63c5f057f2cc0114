/*
 * Prepares the TKorVars set of a one-vertex group and checks it before the geometry is derived.
 * The loader fills in positions, values of the previous curve and superelevation, but not the
 * radius, lengths and shifts, which must be in v before the check runs. The check stops at the
 * first failure, so a bad vertex yields a single message.
 */
#include "road/transition_group_inputs.h"

#include "core/msg_event.h"
#include "core/translate.h"
#include "geometry/plane_geometry.h"
#include "road/kor_vars.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <cmath>

namespace vialtro {

void LoadGroupNeighbours(const TRoad& road, int i, TKorVars& v)
{
    const TRoadPI* pi = road.iPI(i);
    v.i = i;
    v.Prev = {road.iPI(i - 1)->X, road.iPI(i - 1)->Y};
    v.P = {pi->X, pi->Y};
    v.Next = {road.iPI(i + 1)->X, road.iPI(i + 1)->Y};
    v.c = PointDistance(v.Prev, v.P);
    // Without such a vertex PrevKAT and PrevZapoT keep whatever v held on entry.
    if (const TRoadPI* prev = road.PrevKorPI(i)) {
        v.PrevKAT = prev->KAT;
        v.PrevZapoT = prev->ZapoT;
    }
    v.MaxEpCurve = pi->MaxEpCurve;
    v.MaxEpCurve2 = pi->MaxEpCurve2;
    v.DsCycle = pi->DsCycle;
    v.EpiklInLine = pi->EpiklInLine;
}

int CheckTransitionGroupInputs(TRoad& road, const TRoadPI& pi, TKorVars& v)
{
    auto inputError = [&](const char* text) {
        road.SaveRoadMessage(2, TranslateTextFmt("%s για την κορυφή %s", {TranslateText(text), pi.TopLabel}),
                             NewMsgEvent(1, pi.X, pi.Y));
        return KorBadInput;
    };
    // The finite test matters because a NaN radius would make every later comparison with it false
    // and so pass.
    if (v.R == Undefined || !std::isfinite(v.R))
        return inputError("Δεν έχει οριστεί ακτίνα");
    // Tested before the lengths and shifts, so a sharp corner is accepted even when those are
    // still undefined.
    if (v.R < 0.01) {
        v.R = v.A1 = v.L1 = v.e1 = v.A2 = v.L2 = v.e2 = 0;
    } else {
        const double R = v.R;
        if (v.e1 == Undefined)
            return inputError("Δεν έχει οριστεί εκτροπή εισόδου");
        if (v.e2 == Undefined)
            return inputError("Δεν έχει οριστεί εκτροπή εξόδου");
        if (v.L1 == Undefined)
            return inputError("Δεν έχει οριστεί μήκος κλωθοειδούς εισόδου");
        if (v.L2 == Undefined)
            return inputError("Δεν έχει οριστεί μήκος κλωθοειδούς εξόδου");
        // Length and shift of a side must be zero together or nonzero together; both zero means
        // the side has no transition, and it then passes the ordinate check as 0 > 0 is false.
        if (v.L1 == 0 && v.e1 != 0)
            return inputError("Μηδενικό μήκος κλωθοειδούς εισόδου");
        if (v.L2 == 0 && v.e2 != 0)
            return inputError("Μηδενικό μήκος κλωθοειδούς εξόδου");
        if (v.L1 != 0 && v.e1 == 0)
            return inputError("Μηδενική εκτροπή εισόδου");
        if (v.L2 != 0 && v.e2 == 0)
            return inputError("Μηδενική εκτροπή εξόδου");
        // The first two series terms of the clothoid's ordinate at its end, which the shift may
        // not exceed. R = 100 and L = 60 give 6 - 0.039 = 5.961, so a shift of 1.5 passes and one
        // of 6 is refused.
        auto endOrdinate = [R](double L) { return L * L / (6 * R) - std::pow(L, 4) / (336 * R * R * R); };
        if (v.e1 > endOrdinate(v.L1))
            return inputError("Απαράδεκτα δεδομένα εισόδου");
        if (v.e2 > endOrdinate(v.L2))
            return inputError("Απαράδεκτα δεδομένα εξόδου");
    }
    return KorOk;
}

}  // namespace vialtro
