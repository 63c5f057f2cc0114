// The calculation driver of a road: every vertex's station and curve group
// in order, the failure state, and the follow-up updates of what hangs on
// the axis, of the profile and of the cross sections.
#include "core/message_box.h"
#include "core/msg_event.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/road_set_design.h"
#include "geometry/plane_geometry.h"
#include "road/road.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/diaplat.h"
#include "road/par_line.h"
#include "road/road_hooks.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include "core/date_time.h"

#include <cmath>
#include <exception>
#include <utility>

namespace vialtro {

namespace {

// The road's stations, kept by its road set's design before a calculation
// lets them go. A preview leaves the road without stations: the first
// calculation of a drag keeps those the design was made on, and the last
// one finds them still there.
void KeepStationsForDesign(const TRoad& Road)
{
    TRoadSet* set = Road.DiaPlaceList.empty() ? nullptr : Road.GetRoadSet();
    TRoadSetDesign* design = set ? set->Design() : nullptr;
    if (!design)
        return;
    std::vector<TAxisPlace> stations;
    stations.reserve(Road.DiaPlaceList.size());
    for (const auto& p : Road.DiaPlaceList)
        stations.push_back({p->KiloPos, p->X, p->Y});
    design->KeepStations(std::move(stations));
}

// Whether the calculation is a plan edit of a road that stood on its
// stations before: such an edit keeps its road set's profile and sections
// up to date and makes none the set has not got (a road's first
// calculation, as a new or an imported road has, makes them).
bool EditOfStationedRoad(const TRoad& Road)
{
    TRoadSet* set = Road.GetRoadSet();
    const TRoadSetDesign* design = set ? set->Design() : nullptr;
    return design && !design->KeptStations().empty();
}

}  // namespace

int TRoad::CalculateKorGeneral(int aNPoint)
{
    TRoadPI* pi = iPI(aNPoint);
    if (!pi)
        return 0;
    double station = 0;
    if (aNPoint > 0) {
        double xth, px, py;
        EndofPrevKor(aNPoint, xth, px, py);
        station = xth + Distance2D(px, py, pi->X, pi->Y);
    }
    pi->KKiloPos = station;
    if (TKorElement* first = pi->Element(0))
        first->Kilopos = station;
    return 0;
}

void TRoad::Calculate(bool Preview)
{
    if (!AutoCalculate)
        return;
    FPreviewBase.clear();
    ForgetStationIndex();
    // A second calculation held for its junctions leaves the stations of
    // the first: the design is still on them.
    if (!FDesignPending)
        KeepStationsForDesign(*this);
    // The end the diagrams of the calculated road reach: that of its last
    // station, or of the last one its previews cleared.
    double oldEnd = Undefined;
    if (Calculated && !Preview)
        oldEnd = DiaPlaceList.empty() ? FClearedStationsEnd : DiaPlaceList.back()->KiloPos;
    if (Calculated)
        UnCalculate();
    OrizSession = PlanSessionCounter;
    if (SafetyTable)
        SafetyTable->SetCalculated(false);
    ClearRoadMsg();
    if (PICount() < 2)
        return;
    struct TPreviewScope {
        bool& flag;
        ~TPreviewScope() { flag = false; }
    } scope{FPreviewing};
    FPreviewing = Preview;
    if (!Preview)
        SaveRoadMessage(1, TranslateTextFmt("Υπολογισμός δρόμου (%s):", {Name()}));
    CheckSlavery();
    int sum = 0;
    const TRoadServices& services = RoadServices();
    // Coordinates beyond the project's range (where a station no longer
    // keeps its millimetres) or not numbers at all are refused.
    auto refused = [this](int j) {
        const TRoadPI* p = iPI(j);
        return p && !(IsProjectCoordinate(p->X) && IsProjectCoordinate(p->Y));
    };
    for (int i = 0; i < PICount(); ++i) {
        TRoadPI* pi = iPI(i);
        if (refused(i)) {
            // A vertex read from a damaged file, or put far out.
            VertexError(i, std::isfinite(pi->X) && std::isfinite(pi->Y)
                               ? "Κορυφή %s: Οι συντεταγμένες της κορυφής είναι εκτός της περιοχής του έργου."
                               : "Κορυφή %s: Οι συντεταγμένες της κορυφής δεν είναι αριθμοί.");
            pi->CalcError = true;
            sum += 3;
            continue;
        }
        // The groups next to a refused vertex are built from its point: they
        // are left as they are (an unknown curve type still says so).
        const int kind = pi->KorType;
        const bool known = kind == KorNone || kind == KorAuxiliary || kind == KorClassic || kind == KorKanistr ||
                           kind == KorCubic || kind == KorEgg || kind == KorTwoClassic || kind == KorTwoArcs ||
                           services.CurveRoutines.count(kind) > 0;
        const bool nearRefused = refused(i - 2) || refused(i - 1) || refused(i + 1) || refused(i + 2);
        if (known && nearRefused) {
            pi->CalcError = true;
            sum += 3;
            continue;
        }
        if (!nearRefused)
            CalculateKorGeneral(i);
        int result = 0;
        switch (pi->KorType) {
        case KorNone:
        case KorAuxiliary:
            break;
        case KorClassic:
            result = CalculateKorClassic(i);
            break;
        case KorKanistr:
            result = CalculateKorKanistr(i);
            break;
        case KorCubic:
            result = CalculateKorCubic(i);
            break;
        case KorEgg:
        case KorTwoClassic:
        case KorTwoArcs:
            result = CalculateKorEgg(i);
            break;
        default: {
            const auto it = services.CurveRoutines.find(pi->KorType);
            if (it != services.CurveRoutines.end()) {
                result = it->second(*this, i);
            } else {
                VertexError(i, "Κορυφή %s: Άγνωστος τύπος καμπύλης.");
                result = 3;
            }
            break;
        }
        }
        pi->CalcError = result > 0;
        sum += result;
    }
    for (const auto& pi : PIList)
        pi->UpdateGroupBox();
    // Nothing searched while the groups were made is kept.
    ForgetStationIndex();
    if (sum != 0) {
        Calculated = false;
        UnCalculate();
    } else {
        Calculated = true;
    }
    if (Calculated) {
        if (!NeedRecalc)
            UpdateDiaplatKiloPos(Preview);
        DiaplatChanged();
        CalculateLseDiagrams();
        if (!Preview) {
            UpdateBuildInfo();
            if (!NeedRecalc) {
                if (IsRoadClosed()) {
                    TRealPoint center;
                    if (IsCircularRoad(center)) {
                        GradeOptions.Center = center;
                    } else {
                        const TRoadPI* first = iPI(0);
                        TRealPoint half;
                        ItemsofAxis((first->KKiloPos + iPI(-1)->KKiloPos) / 2, half);
                        GradeOptions.Center = {(first->X + half.xi) / 2, (first->Y + half.yi) / 2};
                    }
                }
                CalculateEpiklDiagrams(0);
                // The structures follow the road they stand on.
                RecalcTexnikaInOrder();
                auto* container = dynamic_cast<TRoadPlanContainer*>(Owner);
                if (!(container && container->DensifyHelpRoad(*this)) && AutoDiaPlace) {
                    Piknosi(-1, -1);
                    CalculateLseDiagrams();
                }
            }
            for (int i = 1; i < PICount() - 1; ++i) {
                TRoadPI* pi = iPI(i);
                const double s = pi->KmPosOfPoint(pi->X, pi->Y);
                if (s != Undefined)
                    pi->KKiloPos = s;
            }
            // The vertex tables follow their vertices on the new axis.
            for (int i = 0; i < PICount(); ++i)
                iPI(i)->ResetPinakaki(-1);
            SlopeTesselation.reset();
            FClearedStationsEnd = Undefined;
            SaveRoadMessage(1, TranslateTextFmt("Ο δρόμος (%s) υπολογίστηκε.", {Name()}));
            if (FJunctionsFirstHolds > 0) {
                // After the junctions: the end from before the first
                // calculation held.
                if (!FDesignPending)
                    FPendingOldEnd = oldEnd;
                FDesignPending = true;
                FPendingCalculated = true;
            } else {
                DesignOnNewAxis(oldEnd);
            }
        }
    }
    if (!Calculated && !Preview)
        SaveRoadMessage(1, TranslateTextFmt("Ο δρόμος (%s) δεν μπορεί να υπολογιστεί.", {Name()}));
    if (Calculated && Preview && !NeedRecalc)
        KeepPreviewBase();
    ReCalcLimits();
    if (services.ChangeWorld)
        services.ChangeWorld(*this);
}

void TRoad::DesignOnNewAxis(double OldEnd, bool AxisCalculated)
{
    // The widenings of the road's junctions, which the widths just rebuilt
    // from the road's own widenings left out, over the new stations, before
    // the profile and the sections read them.
    if (auto* plan = dynamic_cast<THoriz*>(Owner))
        plan->SyncJunctionWidths(*this);
    if (OldEnd != Undefined && RoadHooks().DiagramsFollowRoadEnd)
        RoadHooks().DiagramsFollowRoadEnd(*this, OldEnd);
    AutoUpdateLse(AxisCalculated);
    AutoUpdateSec(AxisCalculated);
}

void TRoad::CalculateWithJunctions()
{
    TJunctionsFirst design(*this);
    {
        struct TStale {
            bool& Flag;
            ~TStale() { Flag = false; }
        } stale{FJunctionWideningsStale};
        FJunctionWideningsStale = true;
        Calculate();
    }
    if (const auto& mark = RoadServices().MarkForRecalcInterchanges)
        mark(*this);
    design.Release();
}

TRoad::TJunctionsFirst::TJunctionsFirst(TRoad& Road) : FRoad(&Road) { ++Road.FJunctionsFirstHolds; }

TRoad::TJunctionsFirst::~TJunctionsFirst()
{
    if (!FRoad)
        return;
    // Unwinding, the updates are given up with the edit.
    if (std::uncaught_exceptions() > 0) {
        if (--FRoad->FJunctionsFirstHolds == 0)
            FRoad->FDesignPending = FRoad->FPendingCalculated = false;
        return;
    }
    Release();
}

void TRoad::TJunctionsFirst::WidthsChanged()
{
    if (FRoad)
        FRoad->FDesignPending = true;
}

void TRoad::TJunctionsFirst::Release()
{
    TRoad* road = std::exchange(FRoad, nullptr);
    if (!road || --road->FJunctionsFirstHolds > 0 || !road->FDesignPending)
        return;
    road->FDesignPending = false;
    const bool calculated = std::exchange(road->FPendingCalculated, false);
    const double oldEnd = std::exchange(road->FPendingOldEnd, Undefined);
    if (road->Calculated)
        road->DesignOnNewAxis(oldEnd, calculated);
}

void TRoad::UnCalculate()
{
    Calculated = false;
    FPreviewBase.clear();
    ForgetStationIndex();
    for (const auto& pi : PIList)
        pi->ClearCachedItems();
    if (!NeedRecalc) {
        if (!DiaPlaceList.empty())
            FClearedStationsEnd = DiaPlaceList.back()->KiloPos;
        DiaPlaceList.clear();
        for (const auto& line : ParLinesList)
            line->Clear();
        ParLinesList.clear();
    }
    ResetPranh();
    SlopeTesselation.reset();
    const TRoadServices& services = RoadServices();
    if (services.ChangeWorld)
        services.ChangeWorld(*this);
}

void TRoad::UpdateBuildInfo()
{
    ++BuildInfo.RoadBuildNo;
    BuildInfo.RoadBuildDate = DateTimeNow();
}

void TRoad::AutoUpdateLse(bool MayMake)
{
    const TRoadSet* set = GetRoadSet();
    if (!set || !(set->AutoUpdateOrizToLseGround || set->AutoUpdateOrizToLsePoly))
        return;
    // A plan edit keeps a profile up to date; it makes none (the update
    // from the plan does, when the user asks for it). Nor does a change of
    // the widths alone: a road read from a file on its stations has kept
    // none of them before its first calculation.
    const TProject* project = Project();
    if (!project || (!project->LseByRoadSetId(set->Id) && (!MayMake || EditOfStationedRoad(*this))))
        return;
    // Without a question; the ground changes only where the road moved.
    int32_t flags = 0x1000 | 0x100000;
    if (set->AutoUpdateOrizToLseGround)
        flags |= 0x4;
    if (set->AutoUpdateOrizToLsePoly)
        flags |= 0x20 | 0x400;
    TRoadServices& services = RoadServices();
    if (!services.UpdateHub)
        return;
    std::vector<std::string> report;
    // The closing message only when the profile was brought up to date.
    if (services.UpdateHub->UpdateProfileFromPlan(Project(), RoadSetID, flags, report)) {
        for (const std::string& line : report)
            SaveRoadMessage(1, line);
        if (services.UpdateWorkspaceButtons)
            services.UpdateWorkspaceButtons();
        SaveRoadMessage(1, TranslateText("Έγινε η ενημέρωση της Μηκοτομής από την Οριζοντιογραφία."));
    }
}

void TRoad::AutoUpdateSec(bool MayMake)
{
    const TRoadSet* set = GetRoadSet();
    if (!set || !set->AutoUpdateOrizToSec)
        return;
    TRoadServices& services = RoadServices();
    if (!services.UpdateHub)
        return;
    // Nor does it make a section set.
    const TProject* project = Project();
    const TSectionSetModel* sections = project ? project->SecByRoadSetId(set->Id, false) : nullptr;
    if (!sections && (!MayMake || EditOfStationedRoad(*this)))
        return;
    // The question is about what the update would lose: a section edited
    // by hand since the last ground update. Sections only computed since
    // (each computation counts the set's build on) lose nothing. No keeps
    // those edited by hand as the user left them, and the others follow the
    // road as it now is, whether its widths alone changed (a junction's
    // corners) or its axis too (a branch deleted, a road calculated).
    int32_t flags = 0x5000;
    if (!DiaPlaceList.empty() && sections && sections->HoldsHandEdits()) {
        const std::string caption = Name() + " - " + TranslateText("Ενημέρωση Διατομών.");
        if (ShowCustomDialog(caption,
                             TranslateText(
                                 // clang-format off
                                 "Έχουν γίνει αλλαγές στις Διατομές που θα χαθούν, να γίνει η ενημέρωση εδάφους;"),
                             // clang-format on
                             TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes) {
            // The update's "keep the sections edited by hand".
            flags |= 0x8000;
        }
    }
    std::vector<std::string> report;
    if (services.UpdateHub->UpdateSectionsFromPlan(Project(), RoadSetID, flags, report)) {
        for (const std::string& line : report)
            SaveRoadMessage(1, line);
        if (services.UpdateWorkspaceButtons)
            services.UpdateWorkspaceButtons();
        SaveRoadMessage(1, TranslateText("Έγινε ενημέρωση των Διατομών από την Οριζοντιογραφία."));
    }
}

// ---- the diagrams of the road set ----
// The vertex pairs, widenings, lines and stations have their own files
// (road_widenings.cpp, road_parallels.cpp, road_stations.cpp).

void TRoad::CalculateLseDiagrams()
{
    if (const auto& hook = RoadHooks().CalculateLseDiagrams)
        hook(*this);
}

void TRoad::CalculateEpiklDiagrams(int mode)
{
    if (const auto& hook = RoadHooks().CalculateEpiklDiagrams)
        hook(*this, mode != 0);
}

}  // namespace vialtro
