// The widenings of a road: the list, their extents and validity, the
// transition stations of each type, the re-stationing at every
// recalculation, the automatic widenings of the curves and the repair of
// the vertex pairs of two-vertex curves.
#include "core/log.h"
#include "core/msg_event.h"
#include "core/translate.h"
#include "document/road_set.h"
#include "geometry/cycle_element.h"
#include "geometry/egg_element.h"
#include "core/message_box.h"
#include "road/dia_place.h"
#include "road/diaplat.h"
#include "road/diaplat_walk.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_built_lines.h"
#include "road/road_hooks.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace vialtro {

// Keeps a road's list of widenings in step with the axis it lies on. DiaplatChanged runs the whole
// chain: it drops the lines taken from the sections, lets CalculateDiaplat settle extents,
// validity and corner points, then recalculates the parallel lines and the widths at the stations.
// When the axis moves, UpdateDiaplatKiloPos deletes the widenings owned by curves, projects the
// others onto the new axis and has NewAutoDiaplat make the curve ones again in a batch, so the
// chain runs after the last of them. Ownership by a curve is held in two places, MasterKor on the
// widening and AutoDiaplat on the vertex, and they must agree.
TRoadHooks& RoadHooks()
{
    static TRoadHooks hooks;
    return hooks;
}

namespace {

double Sgn(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

}  // namespace

double TRoad::StartKilometer() const
{
    const TRoadSet* set = GetRoadSet();
    return set ? set->Options.StartKilometer : 0;
}

// ---- the list ----

TDiaplat* TRoad::iDiaplat(int i) const
{
    // Negative indices count from the end: with 5 widenings, -1 gives entry 4 and -5 entry 0,
    // while -6 stays negative and gives null.
    const int n = static_cast<int>(DiaplatList.size());
    if (i < 0)
        i += n;
    return i >= 0 && i < n ? DiaplatList[static_cast<size_t>(i)].get() : nullptr;
}

int TRoad::IndexOfDiaplat(const TDiaplat* d) const
{
    for (size_t i = 0; i < DiaplatList.size(); ++i)
        if (DiaplatList[i].get() == d)
            return static_cast<int>(i);
    return -1;
}

// The list owns the widening. The returned pointer survives later insertions and sorting, because
// those move the unique_ptr and not the object. An index outside the list appends.
TDiaplat* TRoad::NewDiaplat(int ParId, int i)
{
    auto d = std::make_unique<TDiaplat>(this);
    d->ParID = ParId;
    TDiaplat* raw = d.get();
    if (i < 0 || i >= static_cast<int>(DiaplatList.size()))
        DiaplatList.push_back(std::move(d));
    else
        DiaplatList.insert(DiaplatList.begin() + i, std::move(d));
    return raw;
}

TDiaplat* TRoad::NewDiaplat(int ParId, double Xth, double Width, double Length, double R1, double R2,
                            int DiaplType, TDiaplat* Master)
{
    TDiaplat* d = NewDiaplat(ParId, -1);
    d->SetXth(Xth);
    d->_Width = Width;
    d->_Length = Length;
    d->_R1 = R1;
    d->_DiaplType = DiaplType;
    d->SetR2(R2);
    // The link is made last, so the setters above run while d has no neighbour in a chain to pass
    // values to.
    if (Master) {
        Master->Slave = d;
        d->Master = Master;
    }
    return d;
}

TDiaplat* TRoad::NewDiaplatWithErisma(int Side, double Xth, double Width, double Length, double R1, double R2,
                                      int DiaplType)
{
    TDiaplat* a = NewDiaplat(Side * 51, Xth, Width, Length, R1, R2, DiaplType, nullptr);
    NewDiaplat(Side * 101, Xth, Width, Length, R1, R2, DiaplType, a);
    return a;
}

void TRoad::DeleteDiaplat(const TDiaplat* d)
{
    for (auto it = DiaplatList.begin(); it != DiaplatList.end(); ++it)
        if (it->get() == d) {
            PartLeaving();
            // Both neighbours are unlinked before the object dies, and the chain is not joined
            // again: deleting B from A -> B -> C leaves A without a slave and C without a master.
            for (const auto& o : DiaplatList) {
                if (o->Master == d)
                    o->Master = nullptr;
                if (o->Slave == d)
                    o->Slave = nullptr;
            }
            DiaplatList.erase(it);
            return;
        }
}

void TRoad::SortDiaplat(TDiaplat* d)
{
    const int a = IndexOfDiaplat(d);
    if (a < 0)
        return;
    // The move leaves an empty slot, which must be erased before the search because the comparison
    // dereferences the entries it visits.
    std::unique_ptr<TDiaplat> owned = std::move(DiaplatList[static_cast<size_t>(a)]);
    DiaplatList.erase(DiaplatList.begin() + a);
    const double x = d->_Xth;
    // The remaining entries must already be in station order. A widening goes after those at its
    // own station: 20 put back among 10, 20, 20, 30 lands at index 3.
    auto at = std::upper_bound(DiaplatList.begin(), DiaplatList.end(), x,
                               [](double v, const std::unique_ptr<TDiaplat>& p) { return v < p->_Xth; });
    DiaplatList.insert(at, std::move(owned));
}

void TRoad::LinkDiaplats()
{
    for (const auto& d : DiaplatList)
        d->LinkStoredChain();
    // A stored chain that comes back to a widening it passed (A -> B -> A)
    // would make the setters pass a value on without end: each chain is
    // cut where it first returns, and a master that is not the widening
    // whose slave it names is dropped.
    const size_t n = DiaplatList.size();
    // Holds start + 1 of the last walk that passed each widening, so 0 means not visited and marks
    // of earlier walks need no clearing.
    std::vector<size_t> seenIn(n, 0);
    std::unordered_map<const TDiaplat*, size_t> index;
    index.reserve(n);
    for (size_t i = 0; i < n; ++i)
        index.emplace(DiaplatList[i].get(), i);
    for (size_t start = 0; start < n; ++start) {
        TDiaplat* d = DiaplatList[start].get();
        while (d) {
            const size_t i = index[d];
            if (seenIn[i] == start + 1)
                break;
            seenIn[i] = start + 1;
            TDiaplat* next = d->Slave;
            // For A -> B -> A walked from A, both carry the mark 1 when B names A again, so B
            // loses its slave, and A its master if that was B.
            if (next && seenIn[index[next]] == start + 1) {
                LogLine("Widening chain of road " + std::to_string(RoadSetID) + " closes on itself: cut");
                d->Slave = nullptr;
                if (next->Master == d)
                    next->Master = nullptr;
                break;
            }
            d = next;
        }
    }
    for (const auto& d : DiaplatList)
        if (d->Master && d->Master->Slave != d.get())
            d->Master = nullptr;
}

bool TRoad::CheckDiaplatsOrder() const
{
    // Equal stations count as ordered, in agreement with SortDiaplat.
    for (size_t i = 1; i < DiaplatList.size(); ++i)
        if (DiaplatList[i]->_Xth < DiaplatList[i - 1]->_Xth) {
            ShowMessageBox(TranslateText("Λάθος ταξινομημένες διαπλατύνσεις"), TMsgKind::Error);
            return false;
        }
    return true;
}

void TRoad::CleanUpFromDependecies()
{
    // Without a creator, a widening is no longer passed over in UpdateDiaplatKiloPos and is
    // stationed again like the others.
    for (const auto& d : DiaplatList) {
        d->CreatedBy = nullptr;
        d->StoredCreator = -1;
    }
}

int TRoad::InvalidDiaplatsCount() const
{
    int n = 0;
    for (const auto& d : DiaplatList)
        n += d->Valid ? 0 : 1;
    return n;
}

// ---- extents and validity ----

bool TRoad::CalcDiaplatPoints(TDiaplat& Diapl, double& Xth1, double& Xth1T, double& W1, double& Xth2T, double& W2,
                              double& Xth2) const
{
    // Offsets to the left are negative, so a negative ParID turns the sign of W1 and W2. An early
    // return can leave outputs unwritten; callers must give them starting values.
    const double s = Diapl.ParID < 0 ? -1 : 1;
    const double X = Diapl._Xth, L = Diapl._Length, Wd = Diapl._Width;
    const double R1 = Diapl._R1, R2 = Diapl._R2;
    if (std::fabs(Wd) < 1e-7) {
        Xth1 = Xth1T = X;
        Xth2 = Xth2T = X + L;
        return false;
    }
    switch (Diapl._DiaplType) {
    case DiaplArcs: {
        double e;
        if (std::fabs(L) < 1e-7) {
            if (R1 != 0)
                return false;
            // A widening without length is a step across the road, accepted here with R1 = 0
            // alone.
            e = M_PI / 2;
        } else {
            e = std::atan(std::fabs(Wd) / L);
        }
        // Tangent lengths of the arcs that round the two corners of the taper. With Wd = 3, L = 4
        // and R1 = 6, tan(e / 2) is 1/3 and t1 is 2: the arc starts at X - 2 and touches the taper
        // at X + 1.6, with an offset of 1.2.
        const double t1 = R1 * std::tan(e / 2), t2 = R2 * std::tan(e / 2);
        Xth1 = X - t1;
        Xth2 = X + L + t2;
        Xth1T = X + t1 * std::cos(e);
        Xth2T = X + L - t2 * std::cos(e);
        W1 = t1 * std::sin(e) * Sgn(Wd) * s;
        W2 = t2 * std::sin(e) * Sgn(Wd) * s;
        // For a step the roundings use up width instead of length, so the sum is held against
        // |Wd|; t1 is 0 there and t2 equals R2.
        if (std::fabs(e - M_PI / 2) < 1e-17)
            return t1 + t2 < std::fabs(Wd);
        return L >= t1 * std::cos(e) + t2 * std::cos(e);
    }
    case DiaplParabolas: {
        // Without a length the taper has no angle: the widening cannot be
        // built (and is reported as such).
        if (R1 + R2 > std::fabs(L) || std::fabs(L) < 1e-7)
            return false;
        const double e = std::atan(std::fabs(Wd) / L);
        // R1 and R2 are lengths along the road here, not radii: each parabola reaches that far to
        // both sides of its corner. With X = 100, L = 20, Wd = 3 and R1 = 5 the first runs from 95
        // to 105 and ends at an offset of 0.75.
        Xth1 = X - R1;
        Xth2 = X + L + R2;
        Xth1T = X + R1;
        Xth2T = X + L - R2;
        W1 = R1 * std::tan(e) * Sgn(Wd) * s;
        W2 = R2 * std::tan(e) * Sgn(Wd) * s;
        if (std::fabs(e - M_PI / 2) < 1e-17)
            return R1 + R2 < std::fabs(Wd);
        return L >= R1 + R2;
    }
    case DiaplQuadratic:
    case DiaplCubic:
    case DiaplBlend:
        if (std::fabs(L) < 0.01)
            return false;
        Xth1 = X;
        Xth2 = X + L;
        if (Diapl._DiaplType == DiaplBlend) {
            Xth1T = X;
            Xth2T = X + L;
        } else {
            // Both inner points fall on the middle, where half the width is reached: 3 m over 20 m
            // from station 100 gives 110 and 1.5 m.
            Xth1T = Xth2T = X + L / 2;
        }
        W1 = W2 = Wd / 2 * s;
        return L >= 0;
    default:
        return false;
    }
}

namespace {

// Steps 1 to 3 of the widening pass: extents, owners, road range, overlaps.
void WideningExtents(TRoad& road)
{
    const double E = road.PICount() > 0 ? road.iPI(-1)->KKiloPos : 0;
    for (const auto& d : road.DiaplatList) {
        d->Valid = true;
        // A widening made for a curve counts while its vertex still carries the AutoDiaplat flag;
        // -1 marks one that no curve owns.
        if (d->MasterKor != -1) {
            const TRoadPI* owner = road.iPI(d->MasterKor);
            d->Valid = owner && owner->AutoDiaplat;
        }
        // The current extents serve as starting values, so they stay when CalcDiaplatPoints
        // returns before writing any.
        double x1 = d->Xth1, x1t = d->Xth1, w1 = 0, x2t = d->Xth2, w2 = 0, x2 = d->Xth2;
        road.CalcDiaplatPoints(*d, x1, x1t, w1, x2t, w2, x2);
        d->Xth1 = x1;
        d->Xth2 = x2;
    }
    for (const auto& d : road.DiaplatList)
        if (d->Xth1 < 0 || d->Xth2 > E)
            d->Valid = false;
    // The valid widenings of one line do not meet each other, so the one
    // that starts last before a widening's end is the only one it can meet.
    std::unordered_map<int, std::multimap<double, double>> taken;
    // List order decides: of two that meet, the earlier entry stays valid, and a rejected one
    // blocks no other.
    for (const auto& d : road.DiaplatList) {
        if (!d->Valid)
            continue;
        auto& line = taken[d->ParID];
        // With 10-20 and 40-50 taken, a widening 15-30 is held against 10-20, the last to start
        // before 30, and is rejected since 15 <= 20.
        auto it = line.lower_bound(d->Xth2);
        bool meets = false;
        if (it != line.begin()) {
            auto p = std::prev(it);
            const double key = p->first;
            // Entries that share the same start are not ordered by their end, so the whole group
            // is looked at.
            for (;; --p) {
                if (p->first != key)
                    break;
                if (d->Xth1 <= p->second)
                    meets = true;
                if (p == line.begin())
                    break;
            }
        }
        if (meets)
            d->Valid = false;
        else
            line.emplace(d->Xth1, d->Xth2);
    }
}

}  // namespace

void TRoad::CalculateDiaplat()
{
    if (PICount() == 0)
        return;
    WideningExtents(*this);
    if (!FBuiltLines) {
        for (const auto& d : DiaplatList)
            d->CalcDiaplatRest();
        return;
    }
    // While held, a widening found valid before from the same values, the
    // same extent and the same starting offset gets what it got then. The
    // offsets are summed in list order, as CalcDiaplatRest sums them.
    std::unordered_map<int, double> offsets;
    for (const auto& d : DiaplatList) {
        auto at = offsets.find(d->ParID);
        if (at == offsets.end())
            at = offsets.emplace(d->ParID, DefaultParPlatos(d->ParID)).first;
        const auto inputs = TBuiltLines::RestInputs(*d, at->second);
        const auto kept = FBuiltLines->Rests.find(d.get());
        if (d->Valid && kept != FBuiltLines->Rests.end() && kept->second.Inputs == inputs) {
            const TBuiltLines::TRest& r = kept->second;
            d->Xth1 = r.Xth1;
            d->Xth2 = r.Xth2;
            d->X1 = r.X1;
            d->Y1 = r.Y1;
            d->X2 = r.X2;
            d->Y2 = r.Y2;
            d->X3 = r.X3;
            d->Y3 = r.Y3;
            // The kept values bypass CalcDiaplatRest, so the limits must be marked as out of date
            // here.
            d->SetLimitsInvalidated(true);
        } else if (d->CalcDiaplatRest() && d->Valid) {
            FBuiltLines->Rests[d.get()] = {inputs, d->Xth1, d->Xth2, d->X1, d->Y1, d->X2, d->Y2, d->X3, d->Y3};
        } else {
            // A failed or invalid widening must not leave an older result behind for a later pass
            // to match.
            FBuiltLines->Rests.erase(d.get());
        }
        // Added after the widening is handled, since its own input is the offset before it. On
        // line -51 a width of 1.5 takes -3.5 to -5, and a closing width of -1.5 brings it back.
        if (d->Valid)
            at->second += (d->ParID < 0 ? -1 : 1) * d->_Width;
    }
}

void TRoad::CalcDiaplacesWidths()
{
    // The stations are in chainage order: each line is walked once.
    TDiaplatWalk odoL(*this, -51), odoR(*this, 51), katL(*this, -101), katR(*this, 101);
    int i = -1, c = 2;
    for (const auto& d : DiaPlaceList) {
        // Offsets of the left lines are negative; the sign is turned so both sides store positive
        // widths.
        d->OdoPlatosLeft = -odoL.Width(d->KiloPos, i, c);
        d->OdoPlatosRight = odoR.Width(d->KiloPos, i, c);
        d->KatPlatosLeft = -katL.Width(d->KiloPos, i, c);
        d->KatPlatosRight = katR.Width(d->KiloPos, i, c);
        // The user's widths start again from the calculated ones at each call.
        d->OdoUserLeft = d->OdoPlatosLeft;
        d->OdoUserRight = d->OdoPlatosRight;
        d->KatUserLeft = d->KatPlatosLeft;
        d->KatUserRight = d->KatPlatosRight;
    }
}

namespace {

// The lines the sections gave the plan: the land-take lines and limits.
bool LineFromSections(const TParLine& Line)
{
    switch (std::abs(Line.ID)) {
    case 52:
    case 102:
    case 111:
    case 121:
    case 131:
    case 141:
    case 142:
    case 143:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool TRoad::HasLinesFromSec() const
{
    for (int i = 0; i < ParLinesCount(); ++i)
        if (LineFromSections(*ParLine(i)))
            return true;
    return false;
}

void TRoad::DeUpdateFromSec()
{
    // Backwards, so a deletion does not shift the lines still to be tested.
    for (int i = ParLinesCount() - 1; i >= 0; --i)
        if (const TParLine* line = ParLine(i); LineFromSections(*line))
            DelParLine(line);
    // Hooks may be unset, so each is tested before it is called.
    if (RoadHooks().ResetPranh)
        RoadHooks().ResetPranh(*this);
}

void TRoad::DeleteBoundDiaplatsFromKor(int iKor)
{
    // A negative index is refused although iPI accepts one: -1 is also the MasterKor of widenings
    // that no curve owns, and the loop would delete those.
    TRoadPI* pi = iKor >= 0 ? iPI(iKor) : nullptr;
    if (!pi)
        return;
    for (int i = static_cast<int>(DiaplatList.size()) - 1; i >= 0; --i) {
        // Covers a list that DeleteItem shortened by more than one entry.
        if (i >= static_cast<int>(DiaplatList.size()))
            continue;
        TDiaplat* d = DiaplatList[static_cast<size_t>(i)].get();
        if (d->MasterKor == iKor)
            d->DeleteItem();
    }
    pi->AutoDiaplat = false;
}

void TRoad::DiaplatChanged()
{
    if (!Calculated)
        return;
    if (FDiaplatBatch) {
        // While the automatic widenings are being made, a change only marks
        // the extents and validity that the next curve reads for refreshing
        // (NewAutoDiaplat); the whole chain runs after.
        FBatchDirty = true;
        return;
    }
    DeUpdateFromSec();
    CalculateDiaplat();
    CalculateParlines();
    if (RoadHooks().CalculateWidthDiagrams)
        RoadHooks().CalculateWidthDiagrams(*this, 0);
    CalcDiaplacesWidths();
    if (SafetyTable)
        SafetyTable->SetCalculated(false);
}

// Batches may nest: the caller hands the answer back to EndDiaplatBatch. The outer call gets false
// and the inner one true, so the inner end does nothing and the outer one runs the chain.
bool TRoad::BeginDiaplatBatch()
{
    const bool was = FDiaplatBatch;
    if (!was)
        FBatchDirty = false;
    FDiaplatBatch = true;
    return was;
}

void TRoad::EndDiaplatBatch(bool wasOpen)
{
    if (wasOpen)
        return;
    // Must be lowered before DiaplatChanged, which would otherwise just set the dirty mark and
    // return.
    FDiaplatBatch = false;
    if (FBatchDirty) {
        FBatchDirty = false;
        DiaplatChanged();
    }
}

void TRoad::UpdateDiaplatKiloPos(bool Preview)
{
    // The widenings of curves are made anew further down from the AutoDiaplat flags; a preview
    // returns before that and stays without them.
    for (int i = static_cast<int>(DiaplatList.size()) - 1; i >= 0; --i) {
        TDiaplat* d = DiaplatList[static_cast<size_t>(i)].get();
        if (d->MasterKor != -1)
            d->DeleteItem();
    }
    const auto* creators = dynamic_cast<const TDiaplatCreators*>(Owner);
    // The loop walks a copy of the pointers, so a change of the list's order while stations are
    // set does not make it skip or repeat one.
    std::vector<TDiaplat*> rest;
    rest.reserve(DiaplatList.size());
    for (const auto& d : DiaplatList)
        rest.push_back(d.get());
    for (TDiaplat* d : rest) {
        // A widening made by a divergence of this same road keeps its station.
        if (d->CreatedBy && creators && creators->CreatorKind(d->CreatedBy) == 0 &&
            creators->DivergeRoadId(d->CreatedBy) == RoadSetID)
            continue;
        double dist = 0;
        // X1, Y1 is still the plan point of the last calculation. Projecting it on the new axis
        // keeps the widening at its place on the ground, so this has to come before
        // CalculateDiaplat, which replaces the point.
        const double x = KmPosOfPoint(TRealPoint{d->X1, d->Y1}, dist);
        if (x != Undefined)
            d->SetXth(x);
        else
            d->Valid = false;
    }
    if (Preview)
        return;
    // Counted before the loop, which clears and sets these flags.
    int k = 0;
    for (const auto& pi : PIList)
        k += pi->AutoDiaplat ? 1 : 0;
    FDiaplatBatch = true;
    // The stations have just changed, so the first curve has to refresh the extents before it
    // looks for free room.
    FBatchDirty = true;
    for (int i = 1; i <= PICount() - 2; ++i) {
        TRoadPI* pi = iPI(i);
        if (pi->AutoDiaplat) {
            // NewAutoDiaplat refuses a vertex whose flag is set. Cleared here, the flag returns if
            // the widenings are placed and stays off otherwise.
            pi->AutoDiaplat = false;
            NewAutoDiaplat(i, 0);
        }
    }
    FDiaplatBatch = false;
    DiaplatChanged();
    // Reads the validity that DiaplatChanged has just worked out, so it must follow it.
    FixAutoDiaplats();
    if (k == 1)
        SaveRoadMessage(1, TranslateText("Τοποθετήθηκε διαπλάτυνση σε καμπύλη σε 1 κορυφή."));
    else if (k > 1)
        SaveRoadMessage(1, TranslateTextFmt("Τοποθετήθηκαν διαπλατύνσεις σε καμπύλη σε %s κορυφές.",
                                            {std::to_string(k)}));
}

// ---- vertex pairs ----

namespace {

// The curve kinds that take up the next vertex as well.
bool PairingKind(int32_t k) { return k == KorEgg || k == KorTwoClassic || k == KorTwoArcs || k == 25; }

}  // namespace

void TRoad::CheckSlavery()
{
    const int n = PICount();
    // The forward order settles competing pairs: with eggs on vertices 2 and 3, vertex 2 turns 3
    // into an auxiliary, which then claims nothing from vertex 4.
    for (int i = 0; i < n; ++i) {
        TRoadPI* pi = iPI(i);
        if (i >= 1 && pi->KorType == KorAuxiliary && !PairingKind(iPI(i - 1)->KorType)) {
            pi->KorType = KorClassic;
            pi->DefaultElements();
        }
        if (PairingKind(pi->KorType) && i < n - 1) {
            TRoadPI* next = iPI(i + 1);
            next->KorType = KorAuxiliary;
            next->DefaultElements();
        }
    }
}

// ---- automatic widenings ----

namespace {

// Gives 0 for a null element or one that is no arc, which leads to no widening for it.
double ArcRadius(const TKorElement* e)
{
    const auto* arc = dynamic_cast<const TGeneralCycleElement*>(e);
    return arc ? arc->R : 0;
}

// The lengths of the standard design vehicles.
constexpr double VehicleLengths[6] = {4.0, 8.0, 10.0, 8.5, 9.0, 11.7};

}  // namespace

// Opens a widening along the curve's first element and closes it along the last, so the extra
// width holds in between. The tests that refuse a curve come before the first new widening: an
// answer of false has added none and left AutoDiaplat as it was.
bool TRoad::NewAutoDiaplat(int iKor, double WidthThreshold)
{
    TRoadPI* V = iPI(iKor);
    if (!V || V->KorType == KorAuxiliary || V->AutoDiaplat || V->ElementCount() == 0)
        return false;
    // The inner side of the turn, in the sign of the line numbers: -1 for left.
    const int s = V->LeftTurnKor() ? -1 : 1;
    const TKorElement* E0 = V->Element(0);
    const TKorElement* Elast = V->Element(-1);
    const TKorElement* E2 = V->Element(2);
    // T: the width is shared between both sides of the road instead of going to the inner side
    // alone.
    bool T = false;
    if (V->KorType == KorTwoClassic) {
        const auto* egg = dynamic_cast<const TEggElement*>(E2);
        const double r = egg ? egg->R1 : ArcRadius(E2);
        T = E2 && r <= 30;
    }
    double X1 = E0->Kilopos, L1 = E0->Length;
    // A short element is stretched to 15 around its middle: 9 long at station 100 becomes 97 to
    // 112. The 7.5 used below is the rounding given to both ends of each widening.
    if (L1 < 15) {
        X1 -= (15 - L1) / 2;
        L1 = 15;
    }
    // The opening, rounding included, must end before the egg's middle element, which gets its own
    // step; 0.001 keeps them from touching.
    if (V->KorType == KorEgg && E2 && E2->Kilopos < X1 + L1 + 7.5)
        X1 = E2->Kilopos - L1 - 7.5 - 0.001;
    double X2 = Elast->Kilopos, L2 = Elast->Length;
    if (L2 < 15) {
        X2 -= (15 - L2) / 2;
        L2 = 15;
    }
    // The room between the two roundings. If it is negative, both widenings give way by half: X1 =
    // 100, L1 = 15 and X2 = 120 give -10.001, so X1 becomes 94.9995 and X2 125.0005, leaving 0.001
    // between them.
    const double g = X2 - (X1 + L1 + 7.5 + 7.5) - 0.001;
    if (g < 0) {
        X1 += g / 2;
        X2 -= g / 2;
    }
    if (X1 - 7.5 < 0)
        return false;
    if (FDiaplatBatch && FBatchDirty) {
        WideningExtents(*this);
        FBatchDirty = false;
    }
    int iD = -1, c = 2;
    const double WL = std::fabs(DiaplatWidth(X1 - 7.5, -51, iD, c));
    const double WR = std::fabs(DiaplatWidth(X1 - 7.5, 51, iD, c));
    // Tests both ends of both widenings for one already there. On the inner side it refuses the
    // curve; on the outer side it gives up just the sharing.
    for (double x : {X1 - 7.5, X1 + L1 + 7.5, X2 - 7.5, X2 + L2 + 7.5}) {
        int left = -1, right = -1;
        DiaplatWidth(x, -51, left, c);
        DiaplatWidth(x, 51, right, c);
        if ((s < 0 ? left : right) >= 0)
            return false;
        if (T && (left >= 0 || right >= 0))
            T = false;
    }
    const double m = std::max(Options.CircLane, 3.0);
    // Lanes are counted on each side from the width ahead of the curve: 7 and 3.5 with lanes of
    // 3.5 make 2 + 1 = 3.
    const double n = std::nearbyint(WL / m) + std::nearbyint(WR / m);
    const int vt = Options.VehicleType;
    // A vehicle type beyond the table counts as a length of the user's.
    const double cv = vt < 0 || vt > 5 ? Options.VehicleLength : VehicleLengths[vt];
    // The extra width one lane needs for a vehicle of length cv on radius R: 10 on a radius of 50
    // gives 50 - sqrt(2400), about 1.01. A length beyond R is cut to R, which keeps the root real
    // and gives R itself.
    auto perLane = [cv](double R) {
        const double cc = std::min(cv, R);
        return R - std::sqrt(std::max(R * R - cc * cc, 0.0));
    };
    double A, B, M = 0;
    if (V->KorType == KorEgg) {
        const double R1 = ArcRadius(V->Element(1)), R2 = ArcRadius(V->Element(3));
        const double w1 = n * perLane(R1), w2 = n * perLane(R2);
        // An egg is refused when both the first arc's width and the change between the arcs stay
        // under the threshold.
        if (WidthThreshold > std::fabs(w1) && WidthThreshold > std::fabs(w1 - w2))
            return false;
        // The three steps add up to zero: needs of 1.0 and 1.6 open by 1.0, add 0.6 on the middle
        // element and close by 1.6.
        A = w1;
        B = -w2;
        M = w2 - w1;
    } else {
        double R = ArcRadius(V->Element(1));
        // The tighter arc rules, as one width serves both.
        if (V->KorType == KorTwoArcs)
            R = std::min(R, ArcRadius(V->Element(3)));
        double w = n * perLane(R);
        const double Win = s == -1 ? WL : WR;
        // Keeps the widened inner edge at least 2 from the arc's centre: R = 15 with 7 already
        // there allows 6. If no room is left, w turns negative and the threshold test refuses the
        // curve.
        if (w > R - Win - 2)
            w = R - Win - 2;
        if (w < WidthThreshold)
            return false;
        if (T) {
            A = w / 2;
            B = -w / 2;
        } else {
            A = w;
            B = -w;
        }
    }
    auto side = [&](int o) {
        for (int k = 0; k < 2; ++k) {
            const double X = k == 0 ? X1 : X2;
            const double Wd = k == 0 ? A : B;
            const double L = k == 0 ? L1 : L2;
            TDiaplat* pav = NewDiaplatWithErisma(o, X, Wd, L, 7.5, 7.5, 1);
            pav->MasterKor = iKor;
            TDiaplat* deck = pav->Slave;
            if (deck)
                deck->MasterKor = iKor;
            if (NeedsLea(o * 245)) {
                TDiaplat* lea = NewDiaplat(o * 245, X, Wd, L, 7.5, 7.5, 1, deck);
                lea->MasterKor = iKor;
            }
        }
    };
    if (T) {
        const int o = -s;
        side(o);
        bool swept = DefaultParPlatos(o * 260) != 0;
        for (const auto& d : DiaplatList)
            swept = swept || d->ParID == 260;
        if (swept) {
            NewDiaplat(o * 260, X1, A, L1, 7.5, 7.5, 1, nullptr)->MasterKor = iKor;
            NewDiaplat(o * 260, X2, B, L2, 7.5, 7.5, 1, nullptr)->MasterKor = iKor;
        }
    }
    V->AutoDiaplat = true;
    side(s);
    if (V->KorType == KorEgg && E2) {
        TDiaplat* chain[3] = {};
        const int ids[3] = {51, 101, 245};
        for (int k = 0; k < 3; ++k) {
            // The egg's step between its two arcs runs over the middle element without roundings;
            // M is negative when the second arc needs less width.
            TDiaplat* d = NewDiaplat(s * ids[k], -1);
            d->MasterKor = iKor;
            d->SetXth(E2->Kilopos);
            d->_Length = E2->Length;
            d->_Width = M;
            d->_DiaplType = 1;
            d->_R1 = 0;
            d->SetR2(0);
            chain[k] = d;
        }
        chain[1]->Master = chain[0];
        chain[0]->Slave = chain[1];
        chain[2]->Master = chain[1];
        chain[1]->Slave = chain[2];
    }
    return true;
}

void TRoad::FixAutoDiaplats()
{
    // One invalid widening is enough to clear the vertex's flag. Its widenings stay in the list,
    // but the next pass finds them all invalid through their owner, and the next stationing
    // deletes them without making new ones.
    for (const auto& d : DiaplatList)
        if (d->MasterKor != -1 && !d->Valid)
            if (TRoadPI* pi = iPI(d->MasterKor))
                pi->AutoDiaplat = false;
}

}  // namespace vialtro
