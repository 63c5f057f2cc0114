#include "profile/model/merged_profile.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "profile/model/lse.h"
#include "profile/model/mandatory_point.h"
#include "profile/model/poly_line.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/interchange_hooks.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <cmath>
#include <string>
#include <vector>

namespace vialtro {

namespace {

TLse* GetLse(TProject* project, int32_t roadSetId)
{
    return project && roadSetId >= 0 ? dynamic_cast<TLse*>(project->LseByRoadSetId(roadSetId)) : nullptr;
}

void Error(const std::string& text) { ShowMessageBox(text, TMsgKind::Error); }

std::string NameOf(const TRoad* road) { return road ? road->Name() : std::string(); }

double HandleDistance(const TInterMerge& m, const TRoadPI& pi) { return std::hypot(pi.X - m.HandleX, pi.Y - m.HandleY); }

// Whether the handle is nearer the road's last vertex than its first.
bool EndsAtHandle(const TInterMerge& m, const TRoad& road)
{
    return HandleDistance(m, *road.iPI(0)) > HandleDistance(m, *road.iPI(-1));
}

bool HasStations(const TRoad& road) { return !road.DiaPlaceList.empty(); }

// A copy of a mandatory point at another station.
void CopyPoint(TLse& to, const TMandatoryPoint& from, double station)
{
    TMandatoryPoint* p = to.NewMandatoryPoint();
    p->fCaption = from.fCaption;
    p->fX = station;
    p->fY = from.fY;
}

// The profile's current grade line emptied, or a new one; recorded in the
// profile's open block.
TPolyLine* EmptiedGradeLine(TLse& lse)
{
    TUndo* undo = lse.GetUndo();
    if (TPolyLine* poly = lse.Tex()) {
        if (undo)
            undo->AddAction(atModified, poly);
        poly->PIList.Clear();
        return poly;
    }
    TPolyLine* poly = lse.NewPLine();
    if (undo)
        undo->AddAction(atCreated, poly);
    return poly;
}

void AddSplitPoint(TLse& lse, double station, double elevation)
{
    TMandatoryPoint* p = lse.NewMandatoryPoint();
    p->fCaption = TranslateText("ΣΔ#Junction Mandatory Point Name - Split Point#");
    p->fX = station;
    p->fY = elevation;
    if (TUndo* undo = lse.GetUndo())
        undo->AddAction(atCreated, p);
}

}  // namespace

void CreateMergedProfile(TInterMerge& m)
{
    TProject* project = m.Project();
    TRoad* main = m.MainRoad();
    if (!project || !main || main->PICount() < 2)
        return;
    if (!HasStations(*main)) {
        Error(TranslateTextFmt("Δεν έχει γίνει πύκνωση στον δρόμο %s.", {main->Name()}));
        return;
    }
    TLse* Lm = GetLse(project, main->RoadSetID);
    if (!Lm) {
        Error(TranslateTextFmt("Δεν βρέθηκε η Μηκοτομή του δρόμου %s.", {main->Name()}));
        return;
    }
    const int32_t chosen = m.AskRampRoad();
    if (chosen == -1)
        return;
    m.SelectedRoadId = chosen;
    TRoad* ramp = m.RampRoad();
    if (ramp && !HasStations(*ramp)) {
        Error(TranslateTextFmt("Δεν έχει γίνει πύκνωση στον δρόμο %s.", {ramp->Name()}));
        return;
    }
    TLse* Lr = ramp ? GetLse(project, ramp->RoadSetID) : nullptr;
    if (ramp && !Lr) {
        Error(TranslateTextFmt("Δεν βρέθηκε η Μηκοτομή του κλάδου %s.", {ramp->Name()}));
        return;
    }
    // A chosen road that is neither branch is told by the help road.
    if (!m.CreateHelpRoad() || !ramp)
        return;
    TRoad* help = m.HelpRoad();
    if (!help || !help->Calculated) {
        Error(TranslateText("Δεν υπολογίστηκε ο βοηθητικός δρόμος."));
        return;
    }

    // The help road's stations: those of the road it begins with over the
    // whole road, then those of the other over its stretch, the outer ends
    // named after the junction's single and double parts.
    const double S = m.SplitXth();
    const auto nameLast = [&](const char* text) {
        if (!help->DiaPlaceList.empty())
            help->DiaPlaceList.back()->Name = TranslateText(text);
    };
    const auto nameFirst = [&](const char* text) {
        if (!help->DiaPlaceList.empty())
            help->DiaPlaceList.front()->Name = TranslateText(text);
    };
    if (m.MainRoadSign) {
        help->PiknosiFrom(*main, nullptr, -1, -1, false, 45);
        nameLast("ΤΔΙΠ#Junction station name - End of Double#");
        help->PiknosiFrom(*ramp, nullptr, 0, S, false, 45);
        nameFirst("ΑΜΟΝ#Junction station name - Start of Single#");
    } else {
        help->PiknosiFrom(*ramp, nullptr, -1, -1, false, 45);
        nameLast("ΤΜΟΝ#Junction station name - End of Single#");
        help->PiknosiFrom(*main, nullptr, 0, S - 0.0001, false, 45);
        nameFirst("ΑΔΙΠ#Junction station name - Start of Double#");
    }
    const bool rampEndsAtJunction = EndsAtHandle(m, *ramp);

    // The help profile from the plan (its ground line, made when missing),
    // without a question.
    if (TRoadUpdateHub* hub = RoadServices().UpdateHub) {
        std::vector<std::string> report;
        hub->UpdateProfileFromPlan(project, m.HelpRoadId, 4100, report);
    }
    TLse* Lh = GetLse(project, m.HelpRoadId);
    if (!Lh)
        return;
    Lh->DelAllMandatoryPoints();
    if (TPolyLine* old = Lh->Tex()) {
        Lh->SetCurrentPoly(-1);
        Lh->RemoveItem(old);
    }
    // The branch's points: in their order when the branch runs the help
    // road's way, else reversed from its end.
    const double E = ramp->EndXth();
    const int64_t nr = Lr->MandatoryPoints.Count();
    if (rampEndsAtJunction == m.MainRoadSign) {
        for (int64_t i = 0; i < nr; ++i) {
            const TMandatoryPoint& p = *Lr->MandatoryPoints[i];
            CopyPoint(*Lh, p, m.MainRoadSign ? p.fX : p.fX + S);
        }
    } else {
        for (int64_t i = nr - 1; i >= 0; --i) {
            const TMandatoryPoint& p = *Lr->MandatoryPoints[i];
            CopyPoint(*Lh, p, m.MainRoadSign ? E - p.fX : E - p.fX + S);
        }
    }
    for (int64_t i = 0; i < Lm->MandatoryPoints.Count(); ++i) {
        const TMandatoryPoint& p = *Lm->MandatoryPoints[i];
        CopyPoint(*Lh, p, m.MainRoadSign ? p.fX + S : p.fX);
    }
    // Only the help road set and its profile stay: the help road, made for
    // this run, goes without a step of its own.
    if (auto* plan = dynamic_cast<THoriz*>(m.Owner))
        if (TRoad* road = plan->RoadByRoadSetID(m.HelpRoadId))
            plan->ExtractItem(road);
    if (project->Manager)
        project->Manager->FixIntegrity();
}

void UpdateSecondaryLses(TInterMerge& m)
{
    TProject* project = m.Project();
    if (!project)
        return;
    const TRoadSet* helpSet = project->Manager && m.HelpRoadId >= 0 ? project->Manager->RoadSetById(m.HelpRoadId) : nullptr;
    if (!helpSet) {
        Error(TranslateText("Πρέπει να προηγηθεί δημιουργία ενιαίας μηκοτομής."));
        return;
    }
    TLse* Lh = GetLse(project, m.HelpRoadId);
    TPolyLine* H = Lh ? Lh->Tex() : nullptr;
    if (!H) {
        Error(TranslateTextFmt("Δεν βρέθηκε η βοηθητική ερυθρά %s.", {helpSet->Name}));
        return;
    }
    TRoad* ramp = m.RampRoad();
    TRoad* other = m.NotRampRoad();
    TRoad* main = m.MainRoad();
    TLse* profiles[3] = {nullptr, nullptr, nullptr};
    const TRoad* roads[3] = {ramp, other, main};
    for (int k = 0; k < 3; ++k) {
        profiles[k] = roads[k] && roads[k]->PICount() >= 2 ? GetLse(project, roads[k]->RoadSetID) : nullptr;
        if (!profiles[k]) {
            Error(TranslateTextFmt("Δεν βρέθηκε η Μηκοτομή του δρόμου %s.", {NameOf(roads[k])}));
            return;
        }
    }
    TLse& Lr = *profiles[0];
    TLse& Ln = *profiles[1];
    TLse& Lm = *profiles[2];
    const bool rampEndsAtJunction = EndsAtHandle(m, *ramp);
    const bool otherEndsAtJunction = EndsAtHandle(m, *other);
    const double S = m.SplitXth();
    const double E = ramp->EndXth();
    // The merged line's elevation at the junction, read before any line
    // changes.
    double Y = Undefined;
    const bool haveY = H->Curve.YatX(S, Y) != -1 && std::isfinite(Y) && Y != Undefined;
    const std::string caption = TranslateText("Ενημέρωση επιμέρους μηκοτομών");
    for (TLse* lse : {&Lr, &Ln, &Lm})
        if (TUndo* undo = lse->GetUndo())
            undo->NewBlock(caption);

    // The branch's grade line from the merged one, turned round when the
    // branch runs against the help road.
    TPolyLine* rampLine = EmptiedGradeLine(Lr);
    const int64_t n = H->PIList.Count();
    if (rampEndsAtJunction == m.MainRoadSign) {
        for (int64_t i = 0; i < n; ++i) {
            const TLsePolyPI& pi = *H->PIList[i];
            rampLine->Addpoint(-1, m.MainRoadSign ? pi.x : pi.x - S, pi.y);
        }
    } else {
        for (int64_t i = n - 1; i >= 0; --i) {
            const TLsePolyPI& pi = *H->PIList[i];
            rampLine->Addpoint(-1, m.MainRoadSign ? E - pi.x : E - pi.x + S, pi.y);
        }
    }
    rampLine->CalcAllPIs();
    TPolyLine* mainLine = EmptiedGradeLine(Lm);
    for (int64_t i = 0; i < n; ++i) {
        const TLsePolyPI& pi = *H->PIList[i];
        mainLine->Addpoint(-1, m.MainRoadSign ? pi.x - S : pi.x, pi.y);
    }
    mainLine->CalcAllPIs();

    // The split points at the junction, beside those of earlier runs; none
    // when the merged line does not reach the junction.
    if (haveY) {
        AddSplitPoint(Lr, rampEndsAtJunction ? ramp->EndXth() : 0, Y);
        AddSplitPoint(Lm, m.MainRoadSign ? 0 : main->EndXth(), Y);
        AddSplitPoint(Ln, otherEndsAtJunction ? other->EndXth() : 0, Y);
    }
    for (TLse* lse : {&Lr, &Ln, &Lm}) {
        if (TUndo* undo = lse->GetUndo())
            undo->BlockDone();
        lse->Change();
    }
    ShowMessageBox(TranslateText("Εγινε ενημέρωση των επιμέρους μηκοτομών."), TMsgKind::Information);
}

void RegisterMergedProfile()
{
    InterMergeHooks().CreateMergedProfile = [](TInterMerge& m) { CreateMergedProfile(m); };
    InterMergeHooks().UpdateSecondaryLses = [](TInterMerge& m) { UpdateSecondaryLses(m); };
}

}  // namespace vialtro
