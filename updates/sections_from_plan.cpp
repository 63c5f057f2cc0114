#include "updates/sections_from_plan.h"

#include "core/date_time.h"
#include "core/message_box.h"
#include "core/real_point.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/prefs.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/pipeline/section_pass.h"
#include "sections/project/chainage_group_apply.h"
#include "sections/project/sec_project_model.h"
#include "sections/works/set_defaults.h"
#include "sections/sec_point.h"
#include "sections/sec_set.h"
#include "sections/sec_splitters.h"
#include "sections/sec_item.h"
#include "sections/works/composite_send.h"
#include "sections/works/walls.h"
#include "sections/works_catalogue.h"
#include "terrain/terrain.h"
#include "updates/profile_section_updates.h"
#include "terrain/terrain_path.h"
#include "terrain/terrain_set.h"
#include "updates/section_ground.h"
#include "updates/update_messages.h"

#include <cmath>
#include <exception>
#include <memory>
#include <set>
#include <numbers>

namespace vialtro {

namespace {

double Radians(double Degrees) { return Degrees * std::numbers::pi / 180.0; }

// The working settings of one run.
struct TRun {
    bool Ground = false;
    bool Stations = false;
    bool DeleteAll = false;
    bool AddNew = false;
    bool DeleteOld = false;
    int32_t MatchMode = smByStation;
    int32_t WorkCode = 1;
    bool ChooseLine = false;
    bool Partial = false;
    double From = 0, To = 0;
    double XYTolerance = 0.01;
    TDCurveParams CurveParams;
};

int32_t Match(const TSecIndexList& Index, const TDiaPlace& P, int32_t Mode, double XYTolerance)
{
    switch (Mode) {
    case smByName:
        for (int32_t i = 0; i < Index.Count(); ++i)
            if (Index.GetItem(i)->Name == P.Name)
                return i;
        return -1;
    case smByAxisXY: return Index.IndexOfAxisXY(P.X, P.Y, XYTolerance);
    default: return Index.KmAAExist(P.KiloPos, StationTolerance);
    }
}

// The line of the work that receives the terrain's points. A new line of
// a layer, solid or wall work takes the branch and side of its placement.
TCurve* TargetLine(TDiatomh& D, int32_t WorkCode, const TDCurveParams& Params)
{
    switch (WorkCode) {
    case 1: return D.Fys();
    case 2: return D.Tex();
    case 3: {
        int32_t at = -1;
        if (TCurve* c = D.CurveByEKS(0, at, 3, 0, 0))
            return c;
        return D.NewCurveByEKS(3, 0, 0);
    }
    default: {
        // Branch, side and what the family takes besides (the order of
        // calculation of a layer, the line a solid rests on, a wall's
        // slope and kind) from the placement.
        TCurve* c = D.NewCurveByEKS(WorkCode, 0, 0);
        if (c)
            FixCurveParams(D, Params, *c);
        return c;
    }
    }
}

std::string StationText(const TDiaPlace& P) { return ChainageText(P.GetChainage()); }

// One station's ground: the section and its line, what was sampled for it
// and the place of its remark among the run's remarks.
struct TGroundJob {
    TDiatomh* Section = nullptr;
    const TDiaPlace* Place = nullptr;
    TCurve* Line = nullptr;
    std::unique_ptr<TCurve> Sampled;
    TSectionLineGeometry Geometry;
    size_t RemarkAt = 0;
    bool Error = false, Discontinuity = false;
    int32_t NoGround = 0;
};

}  // namespace

void ObliqueEdgeWidth(const TDiaPlace& P, int32_t LineId, double& Width, double& Station)
{
    double w = 0;
    switch (LineId) {
    case -101: w = P.KatPlatosLeft; break;
    case -51: w = P.OdoPlatosLeft; break;
    case 51: w = P.OdoPlatosRight; break;
    case 101: w = P.KatPlatosRight; break;
    default: w = 0; break;
    }
    const TRoad* road = P.Road();
    const double b = Radians(P.DiaAngle() - P.Angle);
    const double s = LineId < 0 ? -1 : 1;
    double station = P.KiloPos;
    if (road && LineId != 0) {
        for (int k = 0; k < 12; ++k) {
            double d = 0;
            const double qx = P.X - s * w * std::cos(b), qy = P.Y - s * w * std::sin(b);
            const double at = road->KmPosOfPoint(qx, qy, d, 0);
            if (at == Undefined || !std::isfinite(d))
                break;
            station = at;
            int iD = -1, idD = 2;
            const double W = std::fabs(road->DiaplatWidth(station, LineId, iD, idD));
            const double w2 = w + (W - std::fabs(d));
            if (std::fabs(std::fabs(d) - W) < 0.001) {
                double d2 = 0;
                const double at2 =
                    road->KmPosOfPoint(P.X - s * w2 * std::cos(b), P.Y - s * w2 * std::sin(b), d2, 0);
                if (at2 != Undefined)
                    station = at2;
                w = w2;
                break;
            }
            if (k > 10)
                break;
            w = w2;
        }
    }
    Width = w;
    Station = station;
    const TUpdateHooks& hooks = UpdateHooks();
    if (hooks.FixObliqueWidthMain)
        hooks.FixObliqueWidthMain(P, LineId, Width);
    if (hooks.FixObliqueWidthSec && hooks.FixObliqueWidthSec(P, LineId, Width) && road) {
        double d = 0;
        const double at = road->KmPosOfPoint(P.X - s * Width * std::cos(b), P.Y - s * Width * std::sin(b), d, 0);
        if (at != Undefined)
            Station = at;
    }
}

namespace {

void SetObliqueWidths(TDiatomh& S, const TDiaPlace& P)
{
    ObliqueEdgeWidth(P, 51, S.ObliqueOdoRight, S.XthOdoRight);
    ObliqueEdgeWidth(P, -51, S.ObliqueOdoLeft, S.XthOdoLeft);
    ObliqueEdgeWidth(P, 101, S.ObliqueKatRight, S.XthKatRight);
    ObliqueEdgeWidth(P, -101, S.ObliqueKatLeft, S.XthKatLeft);
}

// The group of typical choices that applies at a station: the set's own
// chainage group there, else the nearest section on either side that has a
// typical section and is not one of the new ones (the nearer one when both
// have one); none when nothing applies.
std::unique_ptr<TXThGroupItem> GroupAt(const TSecProjectModel& Set, double KmAA, const std::set<int32_t>& Created)
{
    if (Set.XThGroup)
        for (int32_t i = 0; i < Set.XThGroup->Count(); ++i) {
            const TXThGroupItem* g = Set.XThGroup->Group(i);
            if (g && KmAA >= g->XThStart - GroupRangeTolerance && KmAA <= g->XThEnd + GroupRangeTolerance &&
                g->TypId >= 0 && Set.TypikhById(g->TypId))
                return std::unique_ptr<TXThGroupItem>(g->clone());
        }
    const TIndexItem *before = nullptr, *after = nullptr;
    for (const TIndexItem* e : Set.SecIndex) {
        if (!e->Diatomh || Created.count(e->id) || e->Diatomh->MeTypikh == 0 || !Set.TypikhById(e->Diatomh->TypikhId))
            continue;
        if (e->KmAA <= KmAA)
            before = e;
        else if (!after)
            after = e;
    }
    const TIndexItem* from = before && after ? (KmAA - before->KmAA <= after->KmAA - KmAA ? before : after)
                                             : (before ? before : after);
    return from ? GroupFromSection(*from->Diatomh, Set) : nullptr;
}

// The new sections of an automatic update given their typical sections and
// computed, in the set's order, then the kept ones computed again (their
// station, plan data, ground, grade height or widths may have moved with
// the road); every section the update made, computed or moved on the plan
// and leaves uncomputed (which keeps no areas) named in the remarks, in
// the set's order: those without a typical section (nothing applied to a
// new one, an old one never had one), then the others (a computation
// failed, an old one never computed).
void DesignSections(TSecProjectModel& Set, const std::set<int32_t>& Created, const std::set<int32_t>& Kept,
                    const std::set<int32_t>& Moved, std::vector<std::string>& Remarks)
{
    std::set<const TDiatomh*> lacking;
    std::vector<std::pair<TDiatomh*, std::unique_ptr<TXThGroupItem>>> chosen;
    for (const TIndexItem* e : Set.SecIndex) {
        if (!e->Diatomh || !Created.count(e->id))
            continue;
        std::unique_ptr<TXThGroupItem> g = GroupAt(Set, e->KmAA, Created);
        if (!g) {
            lacking.insert(e->Diatomh.get());
            continue;
        }
        chosen.emplace_back(e->Diatomh.get(), std::move(g));
    }
    for (auto& [section, group] : chosen) {
        // The group narrowed to the section's own station.
        group->XThStart = group->XThEnd = section->KmAA();
        ApplyChangesGroupAll(Set, *group, [&](const std::vector<TDiatomh*>& sections, TTypikh&) {
            ComputeSetSections(Set, sections);
        });
        // A computed section as a load leaves it, without the empty
        // outlines of its computation: what Undo and Redo read back is what
        // the edit made.
        if (section->CalcOk)
            section->RemoveCurvesWith01Points();
    }
    std::vector<TDiatomh*> kept;
    for (const TIndexItem* e : Set.SecIndex)
        if (e->Diatomh && Kept.count(e->id) && !Created.count(e->id))
            kept.push_back(e->Diatomh.get());
    ComputeSetSections(Set, kept);
    // Those computed again as a load leaves them too.
    for (TDiatomh* d : kept)
        if (d->CalcOk)
            d->RemoveCurvesWith01Points();
    // Sections that follow a typical section of a road without a grade
    // line have no height to be computed at: the remark says why.
    if (!chosen.empty() || !kept.empty())
        if (TProject* project = Set.Project())
            if (std::string missing = NoGradeLineText(*project, Set.TSec::RoadSetId()); !missing.empty())
                Remarks.push_back(std::move(missing));
    std::vector<std::string> without, failed;
    for (const TIndexItem* e : Set.SecIndex) {
        const TDiatomh* d = e->Diatomh.get();
        if (!d || d->CalcOk || !(Created.count(e->id) || Kept.count(e->id) || Moved.count(e->id)))
            continue;
        const bool typical = d->MeTypikh != 0 && Set.TypikhById(d->TypikhId);
        (lacking.count(d) || !typical ? without : failed).push_back(d->Name());
    }
    const auto joined = [](const std::vector<std::string>& Names) {
        std::string all;
        for (const std::string& n : Names)
            all += (all.empty() ? "" : ", ") + n;
        return all;
    };
    if (!without.empty())
        Remarks.push_back(TranslateTextFmt("Δεν βρέθηκε τυπική διατομή για τις διατομές: %s", {joined(without)}));
    if (!failed.empty())
        Remarks.push_back(TranslateTextFmt("Δεν υπολογίστηκαν οι διατομές: %s", {joined(failed)}));
}

}  // namespace

void SetSectionPlanData(TDiatomh& S, const TDiaPlace& P, const TRoad& Road)
{
    S.HorX = P.X;
    S.HorY = P.Y;
    S.Gonia = P.Angle;
    S.Azimuth = P.Azimuth(0, 0);
    if (std::fabs(S.Gonia) >= 0.001)
        S.SetWithObliqueData(true);
    if (P.Dependence != 0) {
        S.MainRoadId = P.MainRoadId;
        S.ReversedKPos = P.ReversedKPos;
        S.DistFromMain = P.ReversedKPos ? -P.DistFromMain : P.DistFromMain;
        S.KPosofMain = P.KPosofMain;
    } else {
        S.MainRoadId = Road.RoadSetID;
        S.DistFromMain = 0;
        S.KPosofMain = P.KiloPos;
        S.ReversedKPos = false;
    }
    SetObliqueWidths(S, P);
}

bool UpdateSectionsFromPlan(TProject& Project, int32_t RoadSetId, int32_t Options, std::vector<std::string>* Messages,
                            const std::function<void()>& Proceeding)
{
    // 1. The road.
    auto* plan = dynamic_cast<THoriz*>(Project.Horiz.get());
    TRoad* road = plan ? plan->RoadByRoadSetID(RoadSetId) : nullptr;
    if (!road) {
        ReportUpdateMessage(TranslateTextFmt("Δεν βρέθηκε δρόμος με id %s", {std::to_string(RoadSetId)}), Messages,
                            TMsgKind::Error);
        return false;
    }
    if (road->DiaPlaceList.empty()) {
        ReportUpdateMessage(TranslateText("Ο επιλεγμένος δρόμος δεν έχει διατομές."), Messages, TMsgKind::Error);
        return false;
    }
    const bool composite = Options & psComposite;
    const bool useTriangles = !Project.Prefs || Project.Prefs->UseTriangles;
    if (composite && !useTriangles) {
        ReportUpdateMessage(TranslateText("Η ενημέρωση σύνθετου δρόμου δε γίνεται από ζώνες διατομών."), Messages,
                            TMsgKind::Error);
        return false;
    }
    // 2. A composite set needs the sections of the roads that depend on it.
    if (composite) {
        bool dependent = false;
        for (const auto& other : plan->RoadList) {
            if (other.get() == road || !road->IsMainOf(*other))
                continue;
            dependent = true;
            const auto* own = dynamic_cast<const TSec*>(Project.SecByRoadSetId(other->RoadSetID, false));
            if (!own) {
                ReportUpdateMessage(
                    TranslateTextFmt("Πρέπει να προηγηθεί ενημέρωση διατομών του δρόμου \"%s\".", {other->Name()}),
                    Messages, TMsgKind::Error);
                return false;
            }
            if (own->BuildInfo.RoadBuildNo < other->BuildInfo.RoadBuildNo) {
                ReportUpdateMessage(
                    TranslateTextFmt("Οι διατομές του δρόμου \"%s\" δεν είναι ενημερωμένες.", {other->Name()}),
                    Messages, TMsgKind::Error);
                return false;
            }
        }
        if (!dependent) {
            ReportUpdateMessage(TranslateText("Δεν βρέθηκε εξαρτημένος δρόμος."), Messages, TMsgKind::Error);
            return false;
        }
    }
    // 3. The road set and the run's settings.
    TRoadSet* roadSet = Project.Manager ? Project.Manager->RoadSetById(RoadSetId) : nullptr;
    if (!roadSet) {
        ReportUpdateMessage(TranslateTextFmt("Δεν βρέθηκε RoadSet με RoadSetid = %s", {std::to_string(RoadSetId)}),
                            Messages, TMsgKind::Error);
        return false;
    }
    auto* sec = dynamic_cast<TSec*>(Project.SecByRoadSetId(RoadSetId, composite));
    const bool silent = Options & psSilent;
    bool rebuild = Options & psRebuild;
    bool automatic = (Options & psAuto) && !rebuild;
    const bool keepEdited = automatic && (Options & psKeepHandEdited);
    if (automatic && !sec) {
        automatic = false;
        rebuild = true;
    }
    TRun run;
    if (rebuild) {
        run.Ground = true;
        run.DeleteAll = run.AddNew = true;
    } else if (automatic) {
        run.Ground = run.Stations = run.AddNew = run.DeleteOld = true;
        run.MatchMode = smByAxisXY;
    } else {
        run.Ground = Options & psGround;
        run.Stations = Options & psStations;
        run.ChooseLine = Options & psChooseLine;
    }

    // 4. An existing set: the question or the options dialog.
    if (sec) {
        if (automatic) {
            run.XYTolerance = 0.01;
        } else if (rebuild) {
            if (!silent) {
                const std::string question =
                    TranslateTextFmt("Θέλετε να γίνει ενημέρωση εδάφους των Διατομών από το δρόμο \"%s\";",
                                     {road->Name()}) +
                    "\r" + TranslateText("Προσοχή: Θα διαγραφούν οι προϋπάρχουσες διατομές.");
                if (ShowMessageBoxEx(question, TMsgKind::Confirmation,
                                     MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
                    return false;
            }
        } else {
            const auto& dialog = UpdateHooks().OrizToSecDialog;
            if (!dialog)
                return false;
            TOrizToSecSettings s;
            if (auto* model = dynamic_cast<TSecProjectModel*>(sec); model && model->Ergasies) {
                s.Catalogue = model->Ergasies.get();
                const TErgasiaChoices choices = model->Ergasies->ErgasiesChoices(1, false, {});
                for (const TErgasiaChoice& c : choices.Entries)
                    if (c.Work)
                        s.Works.push_back({c.Text, c.Work->eCode()});
            }
            s.ReadGround = run.ChooseLine;
            s.DoSync = run.Stations;
            const double start = roadSet->Options.StartKilometer;
            s.MinKilopos = road->PIList.empty() ? start : road->PIList.front()->InfoKKiloPos();
            s.MaxKilopos = (road->PIList.empty() ? start + road->EndXth() : road->PIList.back()->InfoKKiloPos()) + 0.01;
            s.From = s.MinKilopos;
            s.To = s.MaxKilopos - 0.01;
            if (!dialog(s))
                return false;
            run.AddNew = s.AddNew;
            run.DeleteOld = s.DeleteOld;
            run.DeleteAll = s.DeleteAll;
            run.WorkCode = s.WorkCode;
            run.MatchMode = s.MatchMode;
            run.XYTolerance = s.XYTolerance;
            run.Partial = s.Partial && !s.DeleteAll;
            run.From = s.From - start;
            run.To = s.To - start;
            run.CurveParams = s.CurveParams;
        }
    }
    if (Proceeding) {
        Proceeding();
        // The caller may have taken the set away as it went ahead (old
        // composite sections replaced): a new one is made below.
        sec = dynamic_cast<TSec*>(Project.SecByRoadSetId(RoadSetId, composite));
    }

    // 5. A missing set.
    if (!sec) {
        const TProjectModelRegistry& registry = ProjectModelRegistry();
        if (!registry.SectionSet)
            return false;
        std::unique_ptr<TSectionSetModel> made = registry.SectionSet(Project);
        made->SetRoadSetId(RoadSetId);
        made->SetComposite(composite);
        if (auto* fresh = dynamic_cast<TSecProjectModel*>(made.get()))
            LoadDefaults(*fresh);
        sec = dynamic_cast<TSec*>(made.get());
        if (!sec)
            return false;
        if (composite) {
            roadSet->CompSecExists = true;
            // A new composite set works with the catalogue of the road's
            // ordinary set.
            auto* model = dynamic_cast<TSecProjectModel*>(sec);
            auto* ordinary = dynamic_cast<TSecProjectModel*>(Project.SecByRoadSetId(RoadSetId, false));
            if (model && ordinary && model->Ergasies && ordinary->Ergasies)
                ordinary->Ergasies->CloneObject(*model->Ergasies);
        } else {
            roadSet->SecExists = true;
        }
        Project.SecList.push_back(std::move(made));
        run.DeleteAll = run.AddNew = run.Ground = true;
    }
    if (automatic || run.DeleteOld)
        for (int32_t i = 0; i < sec->SecIndex.Count(); ++i)
            sec->SecIndex.GetItem(i)->Checked = true;

    // 6. Preparation.
    run.Ground = run.Ground || run.ChooseLine;
    for (const auto& view : Project.ListOfGrx)
        if (view && view->ViewType() == ViewTypeSections && view->RoadSetId() == RoadSetId)
            view->ClearSelected();
    sec->BuildInfo.RoadBuildNo = road->BuildInfo.RoadBuildNo;
    sec->BuildInfo.RoadBuildDate = road->BuildInfo.RoadBuildDate;
    sec->BuildInfo.SecBuildNo = 0;
    sec->BuildInfo.SecBuildDate = DateTimeNow();
    bool terrainError = false;
    int32_t noGround = 0;
    // The stations the terrain did not reach whose ground the profile gave.
    int32_t levelGround = 0;
    std::string levelLine;
    std::vector<std::string> own;
    if ((run.Ground && run.WorkCode == 1) || run.Stations) {
        const TRoadOptions& o = road->Options;
        sec->Options.RoadDescription = o.RoadDescription;
        sec->Options.PlatosCirc = {o.PlatosCircLeft, o.PlatosCircRight};
        sec->Options.EpNorm = {o.EpNormLeft, o.EpNormRight};
        sec->Options.EpErisma = {o.EpErismaLeft, o.EpErismaRight};
        sec->Options.EpiklDiff = o.EpiklDiff;
        sec->Options.EpiklOuterCurve = o.EpiklOuterCurve;
        sec->Options.EpiklErismaType = o.EpiklErismaType;
    }
    if (run.DeleteAll)
        sec->ClearDiatomesFromMem();
    // Every section starts at its own station, which the matching below
    // changes: the stations are moved whenever they are synchronised or the
    // match is by axis, and a station left from another tool's work (or
    // none, in a set read from the file) moved them all to it.
    if (run.Stations || run.MatchMode == smByAxisXY)
        for (int32_t i = 0; i < sec->SecIndex.Count(); ++i)
            sec->SecIndex.GetItem(i)->NewKmAA = sec->SecIndex.GetItem(i)->KmAA;

    // 7. The stations.
    if (run.Ground || run.Stations) {
        const bool closed = road->IsRoadClosed();
        // The sections made for new stations, the computed ones kept, and
        // the uncomputed ones kept whose place or direction on the plan
        // moved.
        std::set<int32_t> created, computed, moved;
        int32_t seed = -1;
        auto* terrains = dynamic_cast<TTerrainSet*>(Project.TerrainSet.get());
        TTerrain* terrain = terrains ? terrains->CurrentTerrain : nullptr;
        TTerrainPath* zones = !useTriangles && terrain ? terrain->Path.get() : nullptr;
        if (zones)
            zones->ProjectionBegin();
        const size_t count = road->DiaPlaceList.size();
        std::vector<TGroundJob> jobs;
        const auto inRange = [&](const TDiaPlace& P) {
            return !run.Partial || (P.KiloPos >= run.From && P.KiloPos <= run.To);
        };
        for (size_t k = 0; k < count; ++k) {
            const TDiaPlace& P = *road->DiaPlaceList[k];
            TDiatomh* section = nullptr;
            const int32_t mode = closed && k + 1 == count ? smByStation : run.MatchMode;
            const int32_t at = Match(sec->SecIndex, P, mode, run.XYTolerance);
            if (at >= 0) {
                TIndexItem* e = sec->SecIndex.GetItem(at);
                e->Checked = false;
                if (!inRange(P))
                    continue;
                section = e->Diatomh.get();
                if (keepEdited && section && section->HandEdited)
                    continue;
                if (section && section->CalcOk)
                    computed.insert(e->id);
                if (run.Stations && section) {
                    if (run.MatchMode == smByName || run.MatchMode == smByAxisXY)
                        e->NewKmAA = P.KiloPos;
                    if (run.MatchMode == smByStation || run.MatchMode == smByAxisXY)
                        section->SetName(P.Name);
                    const double x = section->HorX, y = section->HorY, azimuth = section->Azimuth;
                    SetSectionPlanData(*section, P, *road);
                    const bool away = std::fabs(section->HorX - x) > 0.0005 || std::fabs(section->HorY - y) > 0.0005 ||
                                      std::fabs(section->Azimuth - azimuth) > 1e-6;
                    if (!section->CalcOk && away)
                        moved.insert(e->id);
                }
                if (!run.Ground)
                    section = nullptr;
            } else if (run.AddNew) {
                if (!inRange(P))
                    continue;
                TDiatomh* made = nullptr;
                if (run.MatchMode == smByAxisXY) {
                    double temporary = P.KiloPos;
                    if (!run.DeleteAll && sec->SecIndex.Count() > 0)
                        temporary = sec->SecIndex.GetItem(0)->KmAA - 1;
                    if (sec->NewDiatByKmAA(P.Name, temporary, DiaMode::dmIndexed, made) && made && made->Index)
                        made->Index->NewKmAA = P.KiloPos;
                    else
                        own.push_back(TranslateTextFmt("Στη νέα Χ.Θ. %s υπάρχει άλλη διατομή αντί της %s",
                                                       {StationText(P), P.Name}));
                } else {
                    if (sec->NewDiatByKmAA(P.Name, P.KiloPos, DiaMode::dmIndexed, made) && made && made->Index)
                        made->Index->NewKmAA = made->Index->KmAA;
                    else
                        own.push_back(TranslateTextFmt("Στη Χ.Θ. %s υπάρχει άλλη διατομή αντί της %s",
                                                       {StationText(P), P.Name}));
                }
                if (made && made->Index) {
                    created.insert(made->Index->id);
                    made->Index->Checked = false;
                    SetSectionPlanData(*made, P, *road);
                    section = made;
                } else {
                    made = nullptr;
                }
            }
            if (!section)
                continue;
            // The ground is sampled into a line of its own and takes the
            // place of the old one only when the terrain gave no error, so
            // that a failed walk never destroys the section's line.
            TCurve* line = TargetLine(*section, run.WorkCode, run.CurveParams);
            if (!line)
                continue;
            TGroundJob job;
            job.Section = section;
            job.Place = &P;
            job.Line = line;
            job.Sampled = section->NewCurveByEKSNoAdd(line->eCode(), 0, 0);
            job.Geometry = SectionLineOf(P, composite);
            job.RemarkAt = own.size();
            jobs.push_back(std::move(job));
        }

        // The stations' ground, sampled by the worker pass: each worker on a
        // path of its own over the terrain, which no one changes meanwhile,
        // each station from the triangle the quadtree gives, so that any
        // number of workers samples what one does. Projected terrain points
        // go through the terrain's one zone index, on one worker.
        const bool paths = useTriangles && terrain && terrain->Path && !jobs.empty();
        int32_t workers = 1;
        if (paths) {
            terrain->PrepareWalks();
            workers = SectionPassWorkers(static_cast<int32_t>(jobs.size()));
        }
        std::vector<std::unique_ptr<TTerrainPath>> ownPaths;
        for (int32_t w = 0; paths && w < workers; ++w)
            ownPaths.push_back(std::make_unique<TTerrainPath>(terrain));
        const double reduction = road->Options.DiaDEMSecPointsReduction;
        const auto sample = [&](int32_t w, int32_t i) {
            TGroundJob& job = jobs[static_cast<size_t>(i)];
            if (!paths) {
                GetSecPoints(*job.Place, *job.Sampled, composite, seed, job.Error, job.Discontinuity, job.NoGround);
                return;
            }
            int32_t from = -1;
            AppendSectionPoints(SampleSectionPaths(*terrain, job.Geometry, reduction, from, job.Error,
                                                   job.Discontinuity, job.NoGround,
                                                   ownPaths[static_cast<size_t>(w)].get()),
                                *job.Sampled);
        };
        const auto& progress = UpdateHooks().SectionProgress;
        if (const std::exception_ptr failure =
                RunSectionWorkers(static_cast<int32_t>(jobs.size()), workers, sample,
                                  [&progress](int32_t done, int32_t n) {
                                      if (progress)
                                          progress(done, n);
                                  }))
            std::rethrow_exception(failure);
        if (zones)
            zones->ProjectionEnd();

        // The sampled lines in the stations' order, their remarks where the
        // stations' other remarks put them.
        std::vector<std::pair<size_t, std::string>> remarks;
        for (TGroundJob& job : jobs) {
            TDiatomh* section = job.Section;
            TCurve* line = job.Line;
            noGround += job.NoGround;
            if (job.Error)
                terrainError = true;
            else {
                line->ClearPoints();
                for (int32_t i = 0; i < job.Sampled->Count(); ++i)
                    if (TSecPoint* q = line->NewPoint(-1, spPoint, job.Sampled->GetX(i), job.Sampled->GetY(i), 0))
                        q->IsWhat = job.Sampled->Point(i).IsWhat;
                line->ReCalcLimits();
                // A station the terrain does not reach takes the profile's
                // ground height there, level across its zone.
                if (job.NoGround > 0 && line->Count() == 0 && run.WorkCode == 1 && !composite &&
                    LevelGroundFromProfile(*job.Place, *line, &levelLine)) {
                    noGround -= job.NoGround;
                    ++levelGround;
                }
            }
            if (run.WorkCode == 1) {
                // The section's ground is the plan's again: an edit by hand
                // is no longer in it to lose.
                if (!job.Error)
                    section->HandEdited = false;
                for (int32_t i = 0; i < line->Count(); ++i)
                    if (line->Point(i).IsWhat == 4)
                        if (TSplitterItem* splitter = NewSplitter(*section, RoadSetId, skGround, line->GetX(i)))
                            splitter->Locked = true;
                SetObliqueWidths(*section, *job.Place);
            }
            section->NeedSave = true;
            // The remark names the station the section stands at once the
            // run ends: a section the run moves (or makes, at a temporary
            // station before the first) goes to its plan station.
            if (job.Discontinuity)
                remarks.emplace_back(
                    job.RemarkAt,
                    TranslateTextFmt("Διατομή %s, (%sm), %s",
                                     {section->Name(),
                                      run.Stations || run.MatchMode == smByAxisXY ? StationText(*job.Place)
                                                                                  : ChainageText(section->GetKmPos()),
                                      TranslateText("Η γραμμή έχει σημεία ασυνέχειας")}));
            Project.ForceSave = true;
        }
        for (auto r = remarks.rbegin(); r != remarks.rend(); ++r)
            own.insert(own.begin() + static_cast<std::ptrdiff_t>(r->first), std::move(r->second));

        // 8. Old sections, new stations, the current section.
        if (run.DeleteOld)
            for (int32_t i = sec->SecIndex.Count(); i-- > 0;)
                if (const TIndexItem* e = sec->SecIndex.GetItem(i);
                    e->Checked && !(keepEdited && e->Diatomh && e->Diatomh->HandEdited))
                    sec->DelDiatByIndex(i);
        if (run.Stations || run.MatchMode == smByAxisXY) {
            for (int32_t i = 0; i < sec->SecIndex.Count(); ++i) {
                TIndexItem* e = sec->SecIndex.GetItem(i);
                if (e->KmAA != e->NewKmAA) {
                    e->KmAA = e->NewKmAA;
                    if (e->Diatomh)
                        e->Diatomh->Set_KmAA(e->NewKmAA);
                }
            }
            sec->SecIndex.SortByKmPos();
            // Two stations of the road closer than two sections may lie
            // would leave two sections there once moved: the later of
            // the new ones goes, with the remark of a refused station.
            for (int32_t i = sec->SecIndex.Count() - 1; i > 0; --i) {
                TIndexItem* e = sec->SecIndex.GetItem(i);
                TIndexItem* before = sec->SecIndex.GetItem(i - 1);
                if (std::fabs(e->KmAA - before->KmAA) >= StationTolerance)
                    continue;
                const bool laterIsNew = created.count(e->id) != 0;
                const int32_t drop = laterIsNew || created.count(before->id) == 0 ? i : i - 1;
                TIndexItem* gone = sec->SecIndex.GetItem(drop);
                const TDiaPlace* place = nullptr;
                for (const auto& p : road->DiaPlaceList)
                    if (p->Name == gone->Name && std::fabs(p->KiloPos - gone->KmAA) < StationTolerance)
                        place = p.get();
                own.push_back(TranslateTextFmt("Στη νέα Χ.Θ. %s υπάρχει άλλη διατομή αντί της %s",
                                               {place ? StationText(*place) : ChainageText(gone->GetKmPos()),
                                                gone->Name}));
                sec->DelDiatByIndex(drop);
            }
        }
        // 8a. An automatic update keeps the design: each section made for a
        // new station takes the typical section that applies there and is
        // computed from it, and every computed section it kept is computed
        // again, as a fresh calculation of the project would.
        if (automatic && (!created.empty() || !computed.empty()))
            if (auto* model = dynamic_cast<TSecProjectModel*>(sec)) {
                DesignSections(*model, created, computed, moved, own);
                // Those computations are the update's own: the set stands
                // as the plan left it, with no later edit of the user's
                // for the next plan edit to ask about.
                sec->BuildInfo.SecBuildNo = 0;
                // They read the profile as the plan's update left it.
                if (const TProfileModel* lse = Project.LseByRoadSetId(RoadSetId)) {
                    sec->BuildInfo.LseBuildNo = lse->BuildInfo().LseBuildNo;
                    sec->BuildInfo.LseBuildDate = lse->BuildInfo().LseBuildDate;
                }
            }
        if (sec->SecIndex.Count() > 0) {
            TIndexItem* first = sec->SecIndex.GetItem(0);
            sec->DiatomhId = first->id;
            sec->Diatomh = first->Diatomh.get();
            sec->ReloadDiatomh();
        }
        sec->SetState(ssSections);
    }

    // 9. A composite set links its sections with those of its roads.
    if (sec->Composite()) {
        if (auto* model = dynamic_cast<TSecProjectModel*>(sec); model && model->Ergasies)
            model->Ergasies->FixErgasiesComposite();
        sec->Comp_BuildLinks();
        sec->Comp_BuildDefRoadOrder();
        sec->Comp_OrderDiatsByDefRoadOrder();
        // Each section's ground to the rest of its group.
        for (int32_t i = 0; i < sec->SecIndex.Count(); ++i)
            if (TDiatomh* d = sec->SecIndex.GetItem(i)->Diatomh.get())
                SendFysikoToOthers(*d);
    }

    // 10. The remarks on single sections.
    bool result = true;
    if (!own.empty()) {
        if (silent) {
            if (Messages)
                Messages->insert(Messages->end(), own.begin(), own.end());
        } else if (const auto& show = UpdateHooks().ShowMessages) {
            show(own);
        } else if (Messages) {
            Messages->insert(Messages->end(), own.begin(), own.end());
        }
    }
    // 11. The terrain report.
    if (levelGround > 0)
        ReportUpdateMessage(LevelGroundText(levelGround, levelLine), Messages, TMsgKind::Information);
    if (run.Ground && (noGround > 0 || terrainError)) {
        std::string first, second;
        if (terrainError) {
            first = TranslateText("Το έδαφος περιέχει τρίγωνα με προβλήματα. Πρέπει να γίνει έλεγχος εδάφους.");
            result = false;
        }
        if (noGround == 1)
            second = TranslateText("Δεν βρέθηκε έδαφος για 1 διατομή.");
        else if (noGround > 1)
            second = TranslateTextFmt("Δεν βρέθηκε έδαφος για %s διατομές.", {std::to_string(noGround)});
        ReportUpdateMessage(first + "\r" + second, Messages, TMsgKind::Information);
    }
    return result;
}

}  // namespace vialtro
