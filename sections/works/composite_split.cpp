/*
 * Gives each sub-section of a composite section its own part of the composite's curves and, when
 * the roads have separate design lines, of its areas. The path is splitters to limits, Prepare to
 * empty the sub-section, then one copy function per curve, chosen by fCode. Cutting, comparing
 * with the ground and adding stubs happen in the composite section's offsets, and the copy is
 * moved into the sub-section's offsets after that. Copies carry the id of their master in TmpReal,
 * which Relink needs once the curves are in place. Finally the sub-section is computed anew or,
 * with areas carried over, only its results are gathered.
 */
#include "sections/works/composite_split.h"

#include "core/message_box.h"
#include "core/real_point.h"
#include "core/translate.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/embado.h"
#include "sections/sec_item.h"
#include "sections/sec_point_list_geometry.h"
#include "sections/sec_set.h"
#include "sections/section_index.h"
#include "sections/works/composite_send.h"
#include "sections/works/composite_transfer.h"
#include "sections/works/works_closing.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace vialtro {

namespace {

// Used for offsets and heights alike: two values no further apart than this count as the same
// point or the same level.
constexpr double Tol = 1e-5;
constexpr int32_t GuideFamily = 19;
constexpr int32_t GroundFamily = 2;

// Stretch of one road in the composite section's offsets. A side left Undefined has no splitter
// and is open, so it must be tested with Defined before any arithmetic.
struct TLimits {
    double L = Undefined;
    double R = Undefined;
};

bool Defined(double v) { return v != Undefined; }

// Families cut at the limits from BelowTexSplitter; those of AboveGroup take the limits from
// AboveTexSplitter. The codes 1 and 3 are in neither group because SplitComp_AllCurves tests for
// them separately.
bool BelowGroup(int32_t f)
{
    return f == 4 || f == 9 || f == 10 || f == 11 || f == 15 || f == 17 || f == 23;
}
bool AboveGroup(int32_t f) { return f == 6 || f == 8 || f == 13 || f == 18; }

// The offsets of the road's splitters in one list of the composite
// section: the last whose right road it is, the first whose left road it
// is.
TLimits FindLimits(const TObjectListOf<TSplitterItem>& list, int32_t road)
{
    // With splitters 1|2 at -3 and 2|3 at 5, road 2 gets L = -3 and R = 5, while road 1 gets only
    // R = -3 and stays open on the left. The result depends on the order of the list, since one
    // loop keeps the last match and the other stops at the first.
    TLimits lim;
    for (const TSplitterItem* s : list)
        if (s->RoadidR == road)
            lim.L = s->x();
    for (const TSplitterItem* s : list)
        if (s->RoadidL == road) {
            lim.R = s->x();
            break;
        }
    return lim;
}

// Bits that can be combined, telling CopyPoints which attributes to carry besides the position.
enum TPointCopy : int32_t { pcBasic = 1, pcRoad = 2, pcFyt = 4, pcCodes = 8 };

void CopyPoints(const TCurve& master, TCurve& c, int32_t what)
{
    // A point for which NewPointXY returns null is left out, so the copy can have fewer points
    // than master and indexes of the two must not be paired.
    for (const TSecPoint* p : master.PList) {
        TSecPoint* q = c.NewPointXY(-1, *p);
        if (!q)
            continue;
        if (what & pcBasic) {
            CopyGroupPointMarks(*p, *q);
        }
        if (what & pcRoad)
            q->Road = p->Road;
        if (what & pcFyt)
            q->FytFlag = p->FytFlag;
        if (what & pcCodes) {
            q->fCode = p->fCode;
            q->eCode = p->eCode;
            q->eId = p->eId;
        }
    }
}

TCurve* NewCopy(const TCurve& master, TDiatomh& d)
{
    // The copy gets its own id in d; TmpReal keeps the id of master so that Relink can translate
    // references between curves.
    TCurve* c = d.NewCurveByEKS(master.eCode(), master.Klados, master.Side());
    master.CopyPropertiesTo(c);
    c->TmpReal = master.id;
    return c;
}

void Finish(TDiatomh& comp, TDiatomh& d, TCurve& c, int32_t road)
{
    // Last step for a copied curve, to be run once all work in the composite section's offsets is
    // done: after TransferCurveX neither the limits nor the composite's ground can be compared
    // with it. An empty curve is accepted and just skips the transfer.
    c.PList.OrgFirst = nullptr;
    c.PList.OrgLast = nullptr;
    c.Road = road;
    for (TSecPoint* p : c.PList)
        p->Road = road;
    c.Arrange();
    if (c.Count() > 0)
        TransferCurveX(comp, d, c);
    c.ReCalcLimits();
}

// Where the segment from point i to i + 1 meets X = x: the point itself at
// an end, else a point inserted there; -1 when it does not.
int32_t MeetVertical(TCurve& c, int32_t i, double x, int32_t road, bool design)
{
    // For a segment from (0, 10) to (4, 12) and x = 1 a point is inserted at height 10 + 2 * 1 / 4
    // = 10.5 and i + 1 is returned. An insertion lengthens the curve, so callers must read Count()
    // again afterwards.
    const double x0 = c.GetX(i), x1 = c.GetX(i + 1);
    if (x < std::min(x0, x1) - Tol || x > std::max(x0, x1) + Tol)
        return -1;
    // These two tests also protect the division below: a vertical segment at x ends here, and past
    // them x lies strictly between two different offsets.
    if (std::fabs(x0 - x) <= Tol)
        return i;
    if (std::fabs(x1 - x) <= Tol)
        return i + 1;
    const double y = c.GetY(i) + (c.GetY(i + 1) - c.GetY(i)) * (x - x0) / (x1 - x0);
    TSecPoint* p = c.NewPoint(i + 1, spPoint, x, y, 0);
    p->Road = road;
    p->Klados = c.Point(i + 1).Klados;
    p->Side = c.Point(i + 1).Side;
    p->FytFlag = c.Point(i + 1).FytFlag;
    if (design)
        p->DimSet = 0;
    return i + 1;
}

// The copy cut to the road's stretch and to the limits; whether each end
// was cut. False, the copy emptied, when neither a stretch nor a limit
// crossing was found.
bool CutToRoad(TCurve& c, int32_t road, const TLimits& lim, bool design, bool& startCut, bool& endCut)
{
    // Two cuts follow each other: first by the Road of the points, then by the limits. Either is
    // enough to keep the copy, and the limits are searched only within what the first one left.
    startCut = endCut = false;
    int32_t n = c.Count();
    if (n < 2) {
        c.ClearPoints();
        return false;
    }
    // The Road of a point speaks for the segment that ends at it, so the search starts at 1 and
    // the point before the run is kept as its start. With roads 1 1 2 2 2 3 and road 2, first is 2
    // and e is 4; points 1 to 4 stay and both ends count as cut. Only the first run is taken.
    int32_t first = -1;
    for (int32_t i = 1; i < n; ++i)
        if (c.Point(i).Road == road) {
            first = i;
            break;
        }
    bool found = false;
    if (first >= 0) {
        int32_t e = first;
        while (e + 1 < n && c.Point(e + 1).Road == road)
            ++e;
        // The tail goes first, while first and e still match the indexes of the curve.
        for (int32_t k = n - 1; k > e; --k)
            c.DeletePoint(k);
        for (int32_t k = 0; k < first - 1; ++k)
            c.DeletePoint(0);
        startCut = first - 1 > 0;
        endCut = e < n - 1;
        found = true;
        n = c.Count();
    }
    int32_t start = 0, end = n - 1;
    // The left limit takes the first crossing from the start, the right limit the last crossing
    // from the end, so a curve that crosses a limit several times keeps its widest stretch. A
    // limit that is not met leaves its end where it was.
    if (Defined(lim.L))
        for (int32_t i = 0; i + 1 < c.Count(); ++i)
            if (const int32_t at = MeetVertical(c, i, lim.L, road, design); at >= 0) {
                start = at;
                startCut = true;
                found = true;
                break;
            }
    // Counted again because the left limit may have inserted a point. The search below stops at
    // start, so a point inserted for the right limit comes after it and start stays valid.
    end = c.Count() - 1;
    if (Defined(lim.R))
        for (int32_t i = c.Count() - 2; i >= start; --i)
            if (const int32_t at = MeetVertical(c, i, lim.R, road, design); at >= 0) {
                end = at;
                endCut = true;
                found = true;
                break;
            }
    if (!found) {
        c.ClearPoints();
        return false;
    }
    for (int32_t k = c.Count() - 1; k > end; --k)
        c.DeletePoint(k);
    for (int32_t k = 0; k < start; ++k)
        c.DeletePoint(0);
    return c.Count() > 0;
}

bool HeightOn(TCurve& line, double x, double& y)
{
    // The return value must be checked before y is used: it is false when YatX finds no height at
    // x.
    line.ReCalcLimits();
    int32_t at = -1;
    return line.YatX(x, y, at, 1);
}

// A copy of an end point added beyond it, dy away.
void Stub(TCurve& c, bool atStart, double dy)
{
    // The new point keeps the X of the end, so the stub is vertical. At the start it becomes point
    // 0, otherwise it is appended.
    const TSecPoint& e = atStart ? c.Point(0) : c.Point(c.Count() - 1);
    TSecPoint* p = c.NewPoint(atStart ? 0 : -1, e);
    p->SetY(e.Y() + dy);
}

void CompCopyTexNew(TDiatomh& comp, const TCurve& master, TDiatomh& d, int32_t road, const TLimits& lim)
{
    // Fills the design line that d already has instead of adding a curve. Once it has points, a
    // further master of the same family is ignored.
    TCurve* c = d.Tex();
    if (!c || c->Count() > 0)
        return;
    c->TmpReal = master.id;
    CopyPoints(master, *c, pcBasic | pcRoad);
    bool s = false, e = false;
    if (!CutToRoad(*c, road, lim, true, s, e)) {
        Finish(comp, d, *c, road);
        return;
    }
    // Only ends made by cutting are treated; an end that master had itself stays as it is. The
    // ground is read at the composite section's offsets, so this must come before Finish.
    TCurve* ground = comp.FysPer();
    for (bool atStart : {true, false}) {
        if (!(atStart ? s : e) || c->Count() == 0)
            continue;
        TSecPoint& end = atStart ? c->Point(0) : c->Point(c->Count() - 1);
        double g;
        // A cut end off the ground is extended by 100 towards it: an end at 12 over ground at 10
        // gets a stub to -88, over ground at 15 one to 112. The end mark is cleared before Stub
        // copies the point, because the cut point is then no longer the outermost.
        if (HeightOn(*ground, end.X(), g) && std::fabs(end.Y() - g) > Tol) {
            const bool lower = g < end.Y() - Tol;
            end.DimSet &= ~DimFlagBit(dfTexEnd);
            Stub(*c, atStart, lower ? -100 : 100);
        }
    }
    // Set after the stubs, so the marks sit on the outermost points whether or not a stub was
    // added.
    if (c->Count() > 0) {
        c->Point(0).DimSet |= DimFlagBit(dfTexEnd);
        c->Point(c->Count() - 1).DimSet |= DimFlagBit(dfTexEnd);
    }
    Finish(comp, d, *c, road);
}

void CompCopyFytNew(TDiatomh& comp, const TCurve& master, TDiatomh& d, int32_t road, const TLimits& lim)
{
    TCurve* c = NewCopy(master, d);
    CopyPoints(master, *c, pcFyt | pcRoad);
    bool s = false, e = false;
    if (!CutToRoad(*c, road, lim, false, s, e)) {
        Finish(comp, d, *c, road);
        return;
    }
    // Each cut end that is off the ground is tied to it by a vertical stub of exactly the missing
    // height, g - end.Y(). Where the ground has no height at that offset the end stays loose.
    TCurve* ground = comp.Fys();
    ground->ReCalcLimits();
    for (bool atStart : {true, false}) {
        if (!(atStart ? s : e) || c->Count() == 0)
            continue;
        const TSecPoint& end = atStart ? c->Point(0) : c->Point(c->Count() - 1);
        double g;
        if (!HeightOn(*ground, end.X(), g))
            continue;
        if (std::fabs(end.Y() - g) <= Tol)
            continue;
        Stub(*c, atStart, g - end.Y());
    }
    // Marks are built anew for the cut shape: 1 for a point on the ground line, 2 for one off it,
    // and 4 later for a change between the two. The test needs the composite section's offsets,
    // hence its place before Finish.
    const auto onGround = [&](const TSecPoint& p) {
        int32_t index = -1, code = 0;
        return FindSegmentOfPoint(p.X(), p.Y(), *ground, index, code);
    };
    for (TSecPoint* p : c->PList) {
        p->Road = road;
        p->fCode = c->fCode;
        p->eCode = c->eCode();
        p->Tomh = 0;
        p->eId = c->id;
        p->FytFlag = onGround(*p) ? 1 : 2;
    }
    // Runs along the ground at either end are reduced to their last point: 1 1 2 2 1 1 becomes 1 2
    // 2 1. The count test keeps at least one point when the whole curve lies on the ground.
    while (c->Count() >= 2 && c->Point(0).FytFlag == 1 && c->Point(1).FytFlag == 1)
        c->DeletePoint(0);
    while (c->Count() >= 2 && c->Point(c->Count() - 1).FytFlag == 1 && c->Point(c->Count() - 2).FytFlag == 1)
        c->DeletePoint(c->Count() - 1);
    // Works on marks already changed to its left, so only the first point of a run turns into 4: 1
    // 2 2 1 becomes 1 4 2 1. The two end points are not touched here.
    for (int32_t i = 1; i + 1 < c->Count(); ++i) {
        const int32_t before = c->Point(i - 1).FytFlag;
        int32_t& f = c->Point(i).FytFlag;
        if ((f == 2 && before == 1) || (f == 1 && before == 2))
            f = 4;
    }
    if (c->Count() >= 2 && c->Point(c->Count() - 1).FytFlag == 2 && c->Point(c->Count() - 2).FytFlag == 2)
        c->Point(c->Count() - 1).FytFlag = 4;
    Finish(comp, d, *c, road);
    for (TSecPoint* p : c->PList)
        p->eId = c->id;
}

void CompCopyCurveNew(TDiatomh& comp, const TCurve& master, TDiatomh& d, int32_t road, const TLimits& lim,
                      int32_t UpDown)
{
    TCurve* c = NewCopy(master, d);
    CopyPoints(master, *c, pcFyt | pcRoad);
    bool s = false, e = false;
    // Each cut end gets a vertical stub of 1, downwards for UpDown 1 and upwards for any other
    // value. If nothing of the road was found the curve stays empty, and RemoveCurvesWith01Points
    // is called after all masters are copied.
    if (CutToRoad(*c, road, lim, false, s, e)) {
        if (s)
            Stub(*c, true, UpDown == 1 ? -1 : 1);
        if (e)
            Stub(*c, false, UpDown == 1 ? -1 : 1);
        // Nothing but the stub on a splitter line.
        if (c->Count() == 2 && std::fabs(c->GetX(0) - c->GetX(1)) <= Tol &&
            ((Defined(lim.L) && std::fabs(c->GetX(0) - lim.L) <= Tol) ||
             (Defined(lim.R) && std::fabs(c->GetX(0) - lim.R) <= Tol))) {
            d.DelCurve(c);
            return;
        }
    }
    Finish(comp, d, *c, road);
}

void CompCopyAnyCurve(TDiatomh& comp, const TCurve& master, TDiatomh& d, int32_t road, const TLimits& lim)
{
    // No cutting here: the curve is copied whole as soon as its leftmost or rightmost offset lies
    // within the limits. With limits -3 and 5 a curve from 4 to 9 is copied in full, one from 6 to
    // 9 is not. An undefined limit is replaced by one far outside.
    if (master.fCode == GuideFamily || master.Count() == 0)
        return;
    const double L = Defined(lim.L) ? lim.L : -1e9;
    const double R = Defined(lim.R) ? lim.R : 1e9;
    double lo = 1e300, hi = -1e300;
    for (const TSecPoint* p : master.PList) {
        lo = std::min(lo, p->X());
        hi = std::max(hi, p->X());
    }
    const auto inside = [&](double x) { return x >= L - Tol && x <= R + Tol; };
    if (!inside(lo) && !inside(hi))
        return;
    TCurve* c = NewCopy(master, d);
    CopyPoints(master, *c, pcFyt | pcRoad);
    Finish(comp, d, *c, road);
}

void CompCopyTexPer(TDiatomh& comp, const TCurve& master, TDiatomh& d, int32_t road, const TLimits& lim)
{
    // The cut is made on a scratch curve in the composite section's offsets, so master stays
    // unchanged; the points kept are moved one by one and appended to the outline of d. If no
    // limit is met the whole outline is taken.
    TCurve* c = d.TexPer();
    TCurve part(&d);
    CopyPoints(master, part, pcRoad | pcFyt | pcCodes);
    int32_t start = 0, end = part.Count() - 1;
    if (Defined(lim.L))
        for (int32_t i = 0; i + 1 < part.Count(); ++i)
            if (const int32_t at = MeetVertical(part, i, lim.L, road, false); at >= 0) {
                start = at;
                break;
            }
    end = part.Count() - 1;
    if (Defined(lim.R))
        for (int32_t i = part.Count() - 2; i >= start; --i)
            if (const int32_t at = MeetVertical(part, i, lim.R, road, false); at >= 0) {
                end = at;
                break;
            }
    for (int32_t i = start; i <= end && i < part.Count(); ++i) {
        TSecPoint* q = c->NewPoint(-1, part.Point(i));
        q->Road = road;
        q->SetX(TransferX(comp, d, q->X()));
    }
    c->PList.OrgFirst = nullptr;
    c->PList.OrgLast = nullptr;
    // The order must be settled before the marks below, since a mirrored transfer reverses left
    // and right. The sides are compared with the axis of d and therefore need the moved offsets.
    c->MakeClockWise();
    const double axis = d.Axes[2].X;
    for (TSecPoint* p : c->PList)
        p->Side = p->X() <= axis + Tol ? 1 : 2;
    // The end marks go to the first and the last point of these families, not to the ends of the
    // outline itself. If a single point qualifies it receives the mark once from each loop, with
    // the same result.
    const auto edge = [](int32_t f) { return f == 1 || f == 6 || f == 8 || f == 13; };
    for (int32_t i = 0; i < c->Count(); ++i)
        if (edge(c->Point(i).fCode)) {
            c->Point(i).DimSet |= DimFlagBit(dfTexEnd);
            break;
        }
    for (int32_t i = c->Count() - 1; i >= 0; --i)
        if (edge(c->Point(i).fCode)) {
            c->Point(i).DimSet |= DimFlagBit(dfTexEnd);
            break;
        }
    c->ReCalcLimits();
}

TEmbado* CopyArea(TDiatomh& comp, const TEmbado& area, TDiatomh& d)
{
    // The area is copied before it is moved, so the source keeps its offsets. Both measures are
    // stored as magnitudes, whatever sign the copy brought.
    TEmbado* e = d.NewEmbado(area.Kind);
    area.CopyTo(e);
    TransferAreaX(comp, d, *e);
    e->SetEmbado(std::fabs(e->Embado()));
    e->SetMhkos(std::fabs(e->Mhkos()));
    return e;
}

std::vector<const TEmbado*> AreasOf(const TDiatomh& comp, const TCurve& master)
{
    // Asks with a rising at until null comes back; a curve without areas gives an empty vector,
    // which CompCopyCurveEmbWithSplit tests for.
    std::vector<const TEmbado*> r;
    int32_t at = 0;
    while (const TEmbado* e = comp.EmbadoByCurveId(master.id, at)) {
        r.push_back(e);
        ++at;
    }
    return r;
}

void CompCopyCurveEmb(TDiatomh& comp, const TCurve& master, TDiatomh& d, int32_t road)
{
    // Whole copy without any cutting, for curves of a single road and families that have no
    // splitters.
    TCurve* c = NewCopy(master, d);
    CopyPoints(master, *c, pcBasic);
    c->PList.OrgFirst = nullptr;
    c->PList.OrgLast = nullptr;
    c->Arrange();
    TransferCurveX(comp, d, *c);
    c->Road = road;
    for (const TEmbado* e : AreasOf(comp, master))
        CopyArea(comp, *e, d)->CurveId = master.id;
}

// One curve per area of master: the area cut to the limits and the curve
// rebuilt from the boundary points that came from master (with the point
// before each run, or the whole stretch between the first and the last of
// them for topsoil).
void CompCopyCurveEmbWithSplit(TDiatomh& comp, const TCurve& master, TDiatomh& d, int32_t road, const TLimits& lim,
                               bool topsoil, TWorksClosing& closing)
{
    // Without an area there is no boundary to rebuild the curve from, so it is copied uncut.
    const std::vector<const TEmbado*> areas = AreasOf(comp, master);
    if (areas.empty()) {
        CompCopyCurveEmb(comp, master, d, road);
        return;
    }
    for (const TEmbado* area : areas) {
        // Splitting changes the area it works on, hence the scratch copy; the composite section's
        // own area must remain whole for the next road.
        TEmbado cut(&comp);
        area->CopyTo(&cut);
        if (Defined(lim.L))
            cut.SplitEmbadoExtended(lim.L, 2, master.fCode, master.Side(), master.EpendKind);
        if (Defined(lim.R))
            cut.SplitEmbadoExtended(lim.R, 1, master.fCode, master.Side(), master.EpendKind);
        TCurve* c = NewCopy(master, d);
        // A closed boundary repeats its first point at the end; dropping the repeat keeps it from
        // being put into the curve twice.
        int32_t n = cut.Count();
        if (n > 1 && SecPointsEqual(cut.PList.GetItem(0), cut.PList.GetItem(n - 1)))
            --n;
        // The eId of a boundary point names the curve it came from, which is how the curve is
        // found again after the cut.
        const auto fromMaster = [&](int32_t i) { return cut.PList.GetItem(i)->eId == master.id; };
        const auto put = [&](int32_t i) {
            const TSecPoint& p = *cut.PList.GetItem(i);
            TSecPoint* q = c->NewPointXY(-1, p);
            if (!q)
                return;
            CopyGroupPointMarks(p, *q);
            if (topsoil)
                q->FytFlag = p.FytFlag;
        };
        // With master id 7 and boundary ids 3 7 7 5 5 7 3, topsoil takes points 1 to 5 without a
        // gap, other families 0 1 2 and 4 5. If no point came from master, a stays -1 and the
        // curve remains empty.
        if (topsoil) {
            int32_t a = -1, z = -1;
            for (int32_t i = 0; i < n; ++i)
                if (fromMaster(i)) {
                    if (a < 0)
                        a = i;
                    z = i;
                }
            for (int32_t i = a; a >= 0 && i <= z; ++i)
                put(i);
        } else {
            for (int32_t i = 0; i < n; ++i)
                if (fromMaster(i) && (i == 0 || !fromMaster(i - 1))) {
                    if (i > 0)
                        put(i - 1);
                    for (int32_t j = i; j < n && fromMaster(j); ++j)
                        put(j);
                }
        }
        c->PList.OrgFirst = nullptr;
        c->PList.OrgLast = nullptr;
        c->Arrange();
        if (c->Count() > 0)
            TransferCurveX(comp, d, *c);
        if (topsoil)
            closing.TrimFytikaEnds(d, *c);
        // Made from the cut area while that is still in the composite section's offsets, because
        // CopyArea does the transfer itself. It is tied to the new curve's id.
        TEmbado* e = CopyArea(comp, cut, d);
        e->CurveId = c->id;
        // For this family the measure is taken along the rebuilt curve alone, through a scratch
        // area holding just its points, and replaces the one copied from the area.
        if (master.fCode == 13 && c->Count() > 1) {
            TEmbado len(&d);
            for (const TSecPoint* p : c->PList)
                len.NewPointXY(-1, *p);
            len.CalcMhkos(c->Side(), c->EpendKind);
            e->SetMhkos(std::fabs(len.Mhkos()));
        }
    }
}

void Relink(TDiatomh& d)
{
    // Copied curves that snap to another still name it by its id in the composite section. If
    // master 40 became curve 7 here, a reference to 40 is changed to 7. It has to run after every
    // master is copied, as the target may come later in the list than the curve that refers to it.
    // Without a match the reference is left alone.
    for (TCurve* c : d.Curves) {
        if (c->SnapTo() != 1)
            continue;
        for (const TCurve* t : d.Curves)
            if (std::lround(t->TmpReal) == c->id2SnapTo()) {
                c->Setid2SnapTo(t->id);
                break;
            }
    }
}

void Prepare(TDiatomh& comp, TDiatomh& d, int32_t road)
{
    // Must precede the copying: curves left from an earlier split would otherwise stand beside the
    // new ones, and a filled design line would make CompCopyTexNew return at once.
    d.FysSplitter.Clear();
    for (const TSplitterItem* s : comp.FysSplitter)
        if (s->Locked && (s->RoadidL == road || s->RoadidR == road))
            NewSplitter(d, s->Roadid, d.FysSplitter, TransferX(comp, d, s->x()), -1)->Locked = true;
    // Backwards, so that a deletion does not shift the indexes still to be visited.
    for (int32_t i = d.Curves.Count() - 1; i >= 0; --i) {
        TCurve* c = d.Curves.GetItem(i);
        if (c->fCode != GroundFamily && c->fCode != GuideFamily)
            d.DelCurve(c);
    }
    d.Embada.Clear();
    d.CalcedSthles.Clear();
    d.NeedSave = true;
    d.CompLocked = true;
    d.FytType = 4;
    d.FytYfistamenosDel = false;
    d.OdoYfistamenosDel = false;
}

}  // namespace

bool SplitComp_AllCurves(TDiatomh& comp, TWorksClosing& closing, std::vector<std::string>& failed)
{
    if (!comp.Composite || !comp.SubDiats)
        return true;
    bool ok = true;
    // This decides the whole treatment: one common design line means curves are cut and the
    // sub-section computed afresh, separate lines mean finished areas are carried over and CalcOk
    // is set without a computation.
    const bool oneTex = comp.SubDiats->OneTex;
    for (int32_t k = 0; k < comp.SubDiats->Diat->Count(); ++k) {
        const TDiatJoinOrderItem* link = comp.SubDiats->DiatRec(k);
        if (!link || !link->Diatomh)
            continue;
        TDiatomh& d = *link->Diatomh;
        const int32_t road = link->RoadId;
        const TLimits below = FindLimits(comp.BelowTexSplitter, road);
        const TLimits above = FindLimits(comp.AboveTexSplitter, road);
        Prepare(comp, d, road);
        // The pointers are copied out, so the loops do not walk comp.Curves itself while the
        // helpers work on comp.
        const std::vector<TCurve*> masters(comp.Curves.begin(), comp.Curves.end());
        if (oneTex) {
            d.MeTypikh = 0;
            d.CalcOk = false;
            for (const TCurve* m : masters) {
                const int32_t f = m->fCode;
                // The ground is skipped because Prepare left the sub-section's own in place; guide
                // lines are turned away in CompCopyAnyCurve.
                if (f == GroundFamily || f < 0)
                    continue;
                if (f == 3)
                    CompCopyFytNew(comp, *m, d, road, below);
                else if (f == 1)
                    CompCopyTexNew(comp, *m, d, road, below);
                else if (BelowGroup(f))
                    CompCopyCurveNew(comp, *m, d, road, below, 2);
                else if (AboveGroup(f))
                    CompCopyCurveNew(comp, *m, d, road, above, 1);
                else
                    CompCopyAnyCurve(comp, *m, d, road, above);
            }
            // Before the removal of short curves, so that references are translated while all
            // copies still exist.
            Relink(d);
            d.RemoveCurvesWith01Points();
            // A failure is recorded and the loop goes on; the remaining sub-sections are still
            // split.
            if (!closing.ComputeSection(d)) {
                ok = false;
                failed.push_back(d.Name());
            }
        } else {
            d.MeTypikh = 3;
            d.CalcOk = true;
            for (const TCurve* m : masters) {
                const int32_t f = m->fCode;
                // Has to be tested first, as the next branch skips all other negative codes.
                if (f == -2)
                    CompCopyTexPer(comp, *m, d, road, above);
                else if (f == GroundFamily || f < 0 || f == GuideFamily)
                    continue;
                else if (!m->isCompCurve) {
                    if (m->Road == road)
                        CompCopyCurveEmb(comp, *m, d, road);
                } else if (f == 3)
                    CompCopyCurveEmbWithSplit(comp, *m, d, road, below, true, closing);
                else if (BelowGroup(f))
                    CompCopyCurveEmbWithSplit(comp, *m, d, road, below, false, closing);
                else if (AboveGroup(f))
                    CompCopyCurveEmbWithSplit(comp, *m, d, road, above, false, closing);
                else
                    CompCopyCurveEmb(comp, *m, d, road);
            }
            closing.CalcedSthlesCompute(d);
        }
    }
    return ok;
}

void Comp_SplitDiatsFromComposite(TSec& set, TWorksClosing& closing)
{
    if (!set.Composite())
        return;
    std::vector<std::string> failed;
    // The result of each call is not needed here, since failed collects the names over all
    // composite sections.
    for (TIndexItem* entry : set.SecIndex)
        if (TDiatomh* comp = entry->Diatomh.get())
            SplitComp_AllCurves(*comp, closing, failed);
    if (failed.empty()) {
        ShowMessageBox(TranslateText("Η ενημέρωση έγινε κανονικά.#Update subdiats from composite#"),
                       TMsgKind::Information);
        return;
    }
    std::string names;
    for (const std::string& n : failed)
        names += (names.empty() ? "" : ", ") + n;
    ShowMessageBox(TranslateTextFmt("Η ενημέρωση έγινε, αλλά οι διατομές %s δεν υπολογίστηκαν.", {names}),
                   TMsgKind::Warning);
}

}  // namespace vialtro
