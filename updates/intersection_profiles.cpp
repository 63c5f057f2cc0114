/*
 * Turns the places where an intersection's two roads cross in plan into mandatory points and, for
 * an access, carries the heights found there on to the branch's grade line and the helper roads'
 * guide lines. SyncProfiles drives it: the crossing points feed CreateProfilePolyOnSec, and the
 * helper roads follow unless that step has just made a line or found a gap. A new branch line is
 * therefore left for the user to check, and a further exchange serves the helpers. Changes are
 * recorded in undo blocks that TExchangeBlocks opens first and closes before the closing message
 * box.
 */
#include "updates/intersection_profiles.h"

#include "core/message_box.h"
#include "core/msg_event.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "geometry/plane_geometry.h"
#include "graphics/color_ref.h"
#include "profile/model/lse.h"
#include "profile/model/lse_poly_pi.h"
#include "profile/model/mhko_line.h"
#include "profile/model/poly_line.h"
#include "profile/model/two_level_crossing.h"
#include "road/horiz.h"
#include "road/intersection_steps.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_services.h"
#include "updates/helper_guide_profiles.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

namespace {

// The guide lines' colour as the settings keep it (0x00BBGGRR).
constexpr uint32_t GuideLineColorRef = 11053224;
// The radius of the middle vertex of a new branch grade line.
constexpr double BranchCurveRadius = 300;

// A null project, a negative id and a model of another kind all give null, so callers have one
// case to test.
TLse* ProfileOf(const TProject* project, int32_t roadSetId)
{
    return project && roadSetId >= 0 ? dynamic_cast<TLse*>(project->LseByRoadSetId(roadSetId)) : nullptr;
}

void WorkWindowMessage(TProject* project, const std::string& text)
{
    // The text is dropped when no form handler is registered or there is no project.
    if (const auto& add = RoadServices().ActiveFormMessage; add && project)
        add(*project, text);
}

// Records a made or removed item in the profile's open undo block; without
// one the removal is done at once.
void Made(TLse& lse, TCloneable* item)
{
    // Without an open block the new item simply stays in the profile, with no undo record.
    if (TUndo* undo = lse.GetUndo(); undo && undo->StartedBlock())
        undo->AddAction(atCreated, item);
}

void Remove(TLse& lse, TCloneable* item)
{
    if (TUndo* undo = lse.GetUndo(); undo && undo->StartedBlock())
        undo->AddAction(atDeleted, item);
    else
        item->DeleteItem();
}

// The undo blocks of one exchange: one in the history of each profile it
// may change, opened before anything changes and closed (an empty one
// leaves nothing) at the end.
class TExchangeBlocks {
public:
    // Null and repeated profiles are skipped, so a profile passed twice still gets one block and
    // one change notice. A history that already has a started block is joined, not owned: it does
    // not enter FOpened, and whoever started it must close it.
    explicit TExchangeBlocks(std::initializer_list<TLse*> profiles)
    {
        for (TLse* lse : profiles) {
            if (!lse || std::find(FProfiles.begin(), FProfiles.end(), lse) != FProfiles.end())
                continue;
            // Kept even when the profile has no undo history, because Close notifies each profile
            // listed here.
            FProfiles.push_back(lse);
            if (TUndo* undo = lse->GetUndo(); undo && !undo->StartedBlock()) {
                undo->NewBlock(TranslateText("Ανταλλαγή στοιχείων μηκοτομών"));
                FOpened.push_back(undo);
            }
        }
    }
    ~TExchangeBlocks() { Close(); }
    // Both lists are emptied, so the destructor's call after an explicit one does nothing. The
    // blocks are finished before the profiles are told of the change.
    void Close()
    {
        for (TUndo* undo : FOpened)
            undo->BlockDone();
        FOpened.clear();
        for (TLse* lse : FProfiles)
            lse->Change();
        FProfiles.clear();
    }

private:
    std::vector<TLse*> FProfiles;
    std::vector<TUndo*> FOpened;
};

// The point on the line from P through Q at station X (P when the line is
// upright).
TRealPoint AtStation(TRealPoint P, TRealPoint Q, double X)
{
    if (std::abs(P.xi - Q.xi) < 1e-9)
        return P;
    return {X, P.yi + (Q.yi - P.yi) / (Q.xi - P.xi) * (X - P.xi)};
}

// Reference copies do not count, so a profile holding just those raises no question about deleting
// grade lines.
bool HasDesignGradeLine(const TLse& lse)
{
    for (int64_t i = 0; i < lse.PLines.Count(); ++i)
        if (const TPolyLine* line = lse.PLines[i]; line && IsDesignGradeLine(*line))
            return true;
    return false;
}

}  // namespace

// A missing profile or ground line is told to the user, while a missing grade line only gives
// false.
bool SecRoadLsePolyExists(TIntersection& x)
{
    TProject* project = x.Project();
    TLse* L = ProfileOf(project, x.SecondaryRoadId);
    if (!L) {
        WorkWindowMessage(project, x.Name + " " + TranslateText("Δεν βρέθηκε Μηκοτομή"));
        return false;
    }
    if (L->MLines.Count() == 0) {
        WorkWindowMessage(project, x.Name + " " + TranslateText("Δεν βρέθηκε έδαφος στη Μηκοτομή"));
        return false;
    }
    return L->PLines.Count() > 0;
}

// Both points are read as station (xi) and height (yi) on the secondary road's profile. Both flags
// stay false when the road, its profile or its ground line is missing, and also when the existing
// line fits, so the caller cannot tell these cases apart by the flags.
void CreateProfilePolyOnSec(TIntersection& x, TRealPoint MainAxisOnSec, TRealPoint MainSideOnSec,
                            bool& JustCreatedPoly, bool& GapExists)
{
    JustCreatedPoly = GapExists = false;
    const TRoad* sec = x.SecRoad();
    TProject* project = x.Project();
    if (!sec)
        return;
    // Tells which end of the secondary road lies at the main road: it picks the vertex that is
    // compared with A, and the order of the vertices of a new line.
    bool OnStart = false;
    x.HalfSecond(OnStart);
    const TRoadSet* set = sec->GetRoadSet();
    const std::string Prefix = TranslateTextFmt("Δρόμος \"%s\":", {set ? set->Name : sec->Name()});
    TLse* L = ProfileOf(project, x.SecondaryRoadId);
    if (!L) {
        WorkWindowMessage(project, Prefix + " " + TranslateText("Δεν βρέθηκε Μηκοτομή"));
        return;
    }
    if (L->MLines.Count() == 0 || L->MLines[0]->Points.Count() < 2) {
        WorkWindowMessage(project, Prefix + " " + TranslateText("Δεν βρέθηκε έδαφος στη Μηκοτομή"));
        return;
    }
    const TRealPoint A = MainAxisOnSec, S = MainSideOnSec;
    // Whatever grade line the profile has prevents a new one, and the first in the list is the one
    // compared. With A at 52.45, an end vertex at 52.30 misses by 0.15 and is a gap; one at 52.38
    // misses by 0.07 and is not.
    if (L->PLines.Count() > 0) {
        WorkWindowMessage(project, Prefix + " " + TranslateText("Η ερυθρά δεν τροποποιήθηκε"));
        const TPolyLine* first = L->PLines[0];
        if (first && first->PIList.Count() > 0) {
            const double y0 = first->PIList[OnStart ? 0 : first->PIList.Count() - 1]->y;
            GapExists = std::abs(A.yi - y0) > 0.1;
        }
        return;
    }
    JustCreatedPoly = true;
    const TMhkoLine* G = L->MLines[0];
    const double gFirst = G->GetPointX(0), gLast = G->GetPointX(static_cast<int>(G->Points.Count() - 1));
    // The main road's cross fall carried on to ten times the distance from
    // its axis to its pavement edge, at most to half the branch.
    const double AS = PointDistance(A, S);
    // An AS of 3.5 on a branch 200 long gives min(35, 100) = 35; on a branch 40 long it gives
    // min(35, 20) = 20, so the vertex stays within the half nearer the main road.
    const double d = std::min(10 * AS, sec->EndXth() / 2);
    // When S coincides with A there is no direction to carry on, and the line is made of two
    // vertices at A's height.
    const bool middle = AS > 1e-6 && d > 1e-6;
    const TRealPoint Q = middle ? PointOnLineAtDist(1, d, A, S) : A;
    std::vector<TRealPoint> pis;
    // The vertices run from the start of the road to its end in both cases. Beyond Q the line is
    // level as far as the end of the ground line.
    if (OnStart)
        pis = {A, Q, {gLast, Q.yi}};
    else
        pis = {{gFirst, Q.yi}, Q, A};
    // Q stands at index 1 in either order, so one erase serves both.
    if (!middle)
        pis.erase(pis.begin() + 1);
    TPolyLine* P = L->NewPLine();
    for (const TRealPoint& p : pis)
        P->Addpoint(-1, p.xi, p.yi);
    // The count is read back from the line instead of being taken from pis, and the steps below
    // test it before they index a vertex.
    const int64_t n = P->PIList.Count();
    if (middle && n == 3)
        P->PIList[1]->SetRadius(BranchCurveRadius);
    // The leg at the main road reaches the branch's end there.
    if (OnStart && n >= 2 && P->PIList[0]->x > 0) {
        // The end vertex slides along its own leg, so the slope is kept. With vertices (2, 100)
        // and (12, 101) the height at station 0 is 100 + 1 / 10 * (0 - 2) = 99.8.
        const TRealPoint e = AtStation({P->PIList[0]->x, P->PIList[0]->y}, {P->PIList[1]->x, P->PIList[1]->y}, 0);
        P->PIList[0]->SetX(e.xi);
        P->PIList[0]->SetY(e.yi);
    } else if (!OnStart && n >= 2 && sec->EndXth() > P->PIList[n - 1]->x) {
        const TRealPoint e = AtStation({P->PIList[n - 1]->x, P->PIList[n - 1]->y},
                                       {P->PIList[n - 2]->x, P->PIList[n - 2]->y}, sec->EndXth());
        P->PIList[n - 1]->SetX(e.xi);
        P->PIList[n - 1]->SetY(e.yi);
    }
    // Comes after the radius and the moved end vertex, since both change the line's geometry.
    P->CalcAllPIs();
    Made(*L, P);
}

void ProjectSecAndRoundOnHelper(TIntersection& x, TLse* Lse)
{
    if (!Lse)
        return;
    // Goes backwards so that a removal does not shift the lines still to be visited. Clearing the
    // old copies first keeps repeated exchanges from piling them up.
    for (int64_t i = Lse->PLines.Count() - 1; i >= 0; --i)
        if (TPolyLine* line = Lse->PLines[i]; line && !IsDesignGradeLine(*line))
            Remove(*Lse, line);
    TProject* project = x.Project();
    const int32_t color = PackDrawingColor(UnpackColorRef(GuideLineColorRef));
    const std::string axis = TranslateText("Άξονας");
    const std::pair<int32_t, const char*> sources[] = {{x.MainRoadId, "_Round"}, {x.SecondaryRoadId, "_Leg"}};
    for (const auto& [id, suffix] : sources) {
        TLse* from = ProfileOf(project, id);
        // The old copies are already gone here, so a road without a profile or grade line is left
        // with no copy on the helper's profile.
        if (!from || from->PLines.Count() == 0)
            continue;
        TPolyLine* line = Lse->NewPLineFromLseRoad(from);
        if (!line)
            continue;
        line->SetName(axis + suffix);
        line->KoryfesProps.Color = color;
        line->CurveProps.Color = color;
        Made(*Lse, line);
    }
}

// The order matters: the undo blocks must be open before the first point is placed, and the
// crossing points must be known before the branch line can be made or checked.
void SyncProfiles(TIntersection& x, int32_t CallerRoadSetID)
{
    TProject* project = x.Project();
    THoriz* plan = x.Plan();
    TRoad* main = x.MainRoad();
    TRoad* sec = x.SecRoad();
    TLse* LM = ProfileOf(project, x.MainRoadId);
    TLse* LS = ProfileOf(project, x.SecondaryRoadId);
    // One profile is enough to go on; the exchange is refused only when both are missing.
    if (!LM && !LS) {
        ShowMessageBox(TranslateText("Δεν έχει γίνει ενημέρωση Μηκοτομής και στους 2 δρόμους."), TMsgKind::Error);
        return;
    }
    if (!plan || !main || !sec)
        return;
    // Such a road gets a message, shown before anything changes, and the exchange goes on with the
    // heights as they are.
    for (TRoad* road : {main, sec})
        if (const TRoadSet* set = road->GetRoadSet(); set && (set->LseToHor() == 2 || set->LseToHor() == 3))
            road->SaveRoadMessage(3, TranslateTextFmt("Δεν έχει γίνει ενημέρωση ερυθράς του Δρόμου \"%s\" από τη Μηκοτομή.",
                                                      {road->Name()}));
    main->ShowRoadMessages();
    sec->ShowRoadMessages();

    // For a plain intersection both stay null, which TExchangeBlocks skips.
    TLse* LIn = x.ConnectedRoad ? ProfileOf(project, x.InRoadId) : nullptr;
    TLse* LOut = x.ConnectedRoad ? ProfileOf(project, x.OutRoadId) : nullptr;
    TExchangeBlocks blocks{LM, LS, LIn, LOut};

    // ---- the mandatory points ----
    const std::string mainName = main->Name(), secName = sec->Name();
    TRealPoint MainAxisOnSec, RightOnSec, LeftOnSec;
    const int a = NewMandAtRoadCross(*plan, main->ParLineByID(0), sec->ParLineByID(0), MainAxisOnSec,
                                     TranslateTextFmt("Άξονας Δρόμου \"%s\"", {mainName}),
                                     TranslateTextFmt("Άξονας Δρόμου \"%s\"", {secName}), true, x.InterX, x.InterY);
    const int b = NewMandAtRoadCross(*plan, main->ParLineByID(51), sec->ParLineByID(0), RightOnSec,
                                     TranslateTextFmt("Δεξί οδόστρωμα Δρόμου \"%s\"", {mainName}), "", false,
                                     x.InterX, x.InterY);
    const int c = NewMandAtRoadCross(*plan, main->ParLineByID(-51), sec->ParLineByID(0), LeftOnSec,
                                     TranslateTextFmt("Αριστερό οδόστρωμα Δρόμου \"%s\"", {mainName}), "", false,
                                     x.InterX, x.InterY);
    // The axis crossing counts for both roads, and only when the call answers 2; the edge
    // crossings count for the secondary road alone. With a = 2, b = 1 and c = 0 the message tells
    // of 2 points on the secondary road and 1 on the main road.
    const int nS = (b > 0 ? 1 : 0) + (c > 0 ? 1 : 0) + (a == 2 ? 1 : 0);
    const int nM = a == 2 ? 1 : 0;

    // ---- an access's branch and helper roads ----
    std::string E;
    if (x.ConnectedRoad) {
        const bool oneWay = sec->Options.UniDirectional;
        bool Created = false, Gap = false, Modified = false;
        bool inCreated = false, inIncompatible = false, outCreated = false, outIncompatible = false;
        const int side = x.isImperial_Connected();
        // With side 0, S is the axis point itself, so AS is 0 and a new branch line gets no middle
        // vertex.
        const TRealPoint S = side == 0 ? MainAxisOnSec : side < 0 ? LeftOnSec : RightOnSec;
        CreateProfilePolyOnSec(x, MainAxisOnSec, S, Created, Gap);
        if (!Created && !Gap) {
            // The flags are kept apart per helper road so that the closing message can name the
            // one that does not fit.
            const auto refresh = [&](int32_t id) {
                if (id == x.InRoadId)
                    CreateHelperGuideProfiles(x, id, inCreated, inIncompatible);
                else
                    CreateHelperGuideProfiles(x, id, outCreated, outIncompatible);
            };
            // The deletion has to come before refresh: with the design lines gone a new one can be
            // proposed, while after a No the existing line is checked instead. Modified makes the
            // message speak of a changed line and not of a new one.
            const auto own = [&](int32_t id, TLse* lse) {
                // The design grade lines the user drew go only when the user
                // agrees.
                if (lse && HasDesignGradeLine(*lse) &&
                    ShowMessageBoxEx(TranslateText("Να διαγραφούν οι ερυθρές του βοηθητικού άξονα;"),
                                     TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) == mrYes)
                    Modified = DeleteHelperGradeLines(*project, id);
                refresh(id);
                ProjectSecAndRoundOnHelper(x, lse);
            };
            if (CallerRoadSetID >= 0 && CallerRoadSetID == x.InRoadId) {
                own(x.InRoadId, LIn);
            } else if (CallerRoadSetID >= 0 && CallerRoadSetID == x.OutRoadId) {
                own(x.OutRoadId, LOut);
            } else if (CallerRoadSetID == -1) {
                // Both helper roads are served without a question, so their design grade lines are
                // kept. A caller id that is neither -1 nor one of the two helpers refreshes
                // nothing.
                refresh(x.InRoadId);
                refresh(x.OutRoadId);
                ProjectSecAndRoundOnHelper(x, LIn);
                ProjectSecAndRoundOnHelper(x, LOut);
            }
        }
        const auto line = [&E](const char* text) { E += "\r" + TranslateText(text); };
        if (Gap)
            line("H ερυθρά του κλάδου δεν είναι συμβατή με τον δακτύλιο. Αφού ελεγχθεί, να ξαναγίνει ανταλλαγή "
                 "στοιχείων μηκοτομών ");
        if (inIncompatible)
            line("H ερυθρά του βοηθητικού εισόδου δεν είναι συμβατή με τον δακτύλιο.");
        if (outIncompatible)
            line("H ερυθρά του βοηθητικού εξόδου δεν είναι συμβατή με τον δακτύλιο.");
        if (Created) {
            if (!Gap)
                line("Δημιουργήθηκε η ερυθρά του κλάδου. Αφού ελεγχθεί, να ξαναγίνει ανταλλαγή στοιχείων μηκοτομών ");
            // Finishes the sentence begun by the line above, so it is added without a break; a
            // one-way road gets the wording for a single helper axis.
            E += TranslateText(oneWay ? "για να δημιουργηθεί η ερυθρά στον βοηθητικό άξονα"
                                      : "για να δημιουργηθούν οι ερυθρές στους βοηθητικούς άξονες");
        } else if (inCreated || outCreated) {
            if (!oneWay && inCreated && outCreated)
                line("Δημιουργήθηκαν ερυθρές στους βοηθητικούς άξονες.");
            else if (Modified && CallerRoadSetID != -1)
                line("Τροποποιήθηκε η ερυθρά του βοηθητικού άξονα.");
            else
                line("Δημιουργήθηκε ερυθρά στον βοηθητικό άξονα.");
        }
    }
    // Closed by hand so that the history is complete and the profiles are notified before the
    // message box waits for the user.
    blocks.Close();

    if (CallerRoadSetID != -1)
        ShowMessageBox(TranslateText("Ενημερώθηκαν οι γραμμές-οδηγοί.") + E, TMsgKind::Information);
    else if (nM <= 0)
        ShowMessageBox(TranslateTextFmt("Τοποθετήθηκαν %d υποχρεωτικά σημεία στον δρόμο \"%s\".", {nS, secName}) + E,
                       TMsgKind::Information);
    else
        ShowMessageBox(TranslateTextFmt("Τοποθετήθηκαν %d υποχρεωτικά σημεία στον δρόμο \"%s\" και %d στο δρόμο \"%s\"",
                                        {nS, secName, nM, mainName}) +
                           E,
                       TMsgKind::Information);
}

// The helper role is tried before the secondary one, so a road that has both is answered as a
// helper road, with its own id as caller. When the road is secondary to several accesses, the
// first one found is taken.
TIntersection* AccessOfProfileRoad(TProject& Project, int32_t RoadSetId, int32_t& CallerRoadSetID)
{
    CallerRoadSetID = -1;
    auto* plan = dynamic_cast<THoriz*>(Project.Horiz.get());
    const TRoad* road = plan && RoadSetId >= 0 ? plan->RoadByRoadSetID(RoadSetId) : nullptr;
    if (!road)
        return nullptr;
    if (TIntersection* x = plan->GetIntersectionWithHelpRoad_Connected(road)) {
        CallerRoadSetID = RoadSetId;
        return x;
    }
    TIntersection *first = nullptr, *last = nullptr;
    if (plan->GetIntersectionsWithSecRoad_Connected(road, first, last) > 0 && first)
        return first;
    return nullptr;
}

// Fills the three hooks through which the intersections reach this code, so it has to run before
// an exchange is started from them.
void RegisterIntersectionProfiles()
{
    TIntersectionSteps& steps = IntersectionSteps();
    steps.SyncProfiles = [](TIntersection& x, int32_t caller) { SyncProfiles(x, caller); };
    steps.SecRoadLsePolyExists = [](TIntersection& x) { return SecRoadLsePolyExists(x); };
    steps.AccessOfProfileRoad = [](TProject& project, int32_t id, int32_t& caller) {
        return AccessOfProfileRoad(project, id, caller);
    };
}

}  // namespace vialtro
