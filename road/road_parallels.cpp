// The parallel lines of a road: the list, the default offsets of the line
// ids, the offset of a line after the widenings, and the rebuild of the
// standard lines from the road options and the widenings.
#include "document/project.h"
#include "geometry/plane_geometry.h"
#include "road/diaplat.h"
#include "road/diaplat_walk.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/road_axis_cache.h"
#include "road/road_built_lines.h"
#include "road/road_pi.h"
#include "road/road_plan_links.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

// Returns the azimuth of the axis at CurKilo and puts in x, y the point Dist away along the
// normal. The axis lookup is kept by station, so parallel lines asking for the same station share
// it and differ just in Dist. Without a cache the work goes straight to PointPerpToAxis.
double TRoad::PerpToAxisShared(double CurKilo, double Dist, double& x, double& y, int& Koryfi, int KoryfiHint) const
{
    int element = -1;
    if (!FAxisCache)
        return PointPerpToAxis(CurKilo, Dist, x, y, Koryfi, element, KoryfiHint);
    bool fresh = false;
    // Find can come back with null; the entry is then worked out in this local one and is gone
    // after the call.
    TAxisCache::TEntry uncached{};
    TAxisCache::TEntry* found = FAxisCache->Find(CurKilo, fresh);
    if (!found)
        fresh = true;
    TAxisCache::TEntry& e = found ? *found : uncached;
    if (fresh) {
        e.X = e.Y = 0;
        e.Az = ExtItemsofAxis(CurKilo, e.X, e.Y, e.Koryfi, element, KoryfiHint);
        if (e.Koryfi >= 0 && e.Az != Undefined) {
            // The normal is the azimuth less 90 degrees: Az 90 gives an angle of 0, so cos 1 and
            // sin 0, and Dist 3.5 moves x by 3.5. Keeping the two factors spares the trigonometry
            // for the next Dist at this station.
            const double n = DegToRad(e.Az - 90);
            e.NormalCos = std::cos(n);
            e.NormalSin = std::sin(n);
        }
    }
    Koryfi = e.Koryfi;
    // On a failed lookup x and y stay as the caller passed them, so Koryfi and the returned
    // azimuth have to be checked first.
    if (Koryfi < 0 || e.Az == Undefined)
        return e.Az;
    x = e.X + Dist * e.NormalCos;
    y = e.Y + Dist * e.NormalSin;
    return e.Az;
}

namespace {

int SignOf(int v) { return v < 0 ? -1 : 1; }

}  // namespace

TParLine* TRoad::ParLine(int i) const
{
    return i >= 0 && i < ParLinesCount() ? ParLinesList[static_cast<size_t>(i)].get() : nullptr;
}

// Gives the first line in list order with this id, or null.
TParLine* TRoad::ParLineByID(int aID) const
{
    for (const auto& l : ParLinesList)
        if (l->ID == aID)
            return l.get();
    return nullptr;
}

// The list owns the line. The returned pointer survives later growth of the list, since the vector
// moves the owning pointers and not the lines, and it ends with DelParLine. An id already in the
// list is not looked for.
TParLine* TRoad::NewParLine(int aID)
{
    ParLinesList.push_back(std::make_unique<TParLine>(this, aID));
    return ParLinesList.back().get();
}

// An unknown id ends as a null line, which the other overload ignores.
void TRoad::DelParLine(int aID) { DelParLine(ParLineByID(aID)); }

void TRoad::PartLeaving() const
{
    if (TProject* project = Project())
        project->AllGrxItemsLeaving();
}

// Removes a line in a fixed order: the project is told while the line still exists, then what
// refers to it is cleared, and the line is freed last.
void TRoad::DelParLine(const TParLine* line)
{
    if (!line)
        return;
    PartLeaving();
    // The records are keyed by address. One left behind could be taken for that of a later line
    // allocated at the same place.
    if (FBuiltLines)
        FBuiltLines->Lines.erase(line);
    for (auto it = ParLinesList.begin(); it != ParLinesList.end(); ++it)
        if (it->get() == line) {
            // No other line keeps the freed one as its parent.
            for (const auto& l : ParLinesList)
                if (l->Parent == line)
                    l->Parent = nullptr;
            ParLinesList.erase(it);
            return;
        }
}

// Gives a vertex from which a walk along the axis can start for this station. The binary search
// needs group ends that do not decrease. With ends 0, 100, 250, 400 and station 100 it settles on
// vertex 2 and returns 1. Beyond the last end it returns n - 2, and an uncalculated road gives 0.
int TRoad::AxisHintAt(double station) const
{
    const int n = PICount();
    if (n < 2 || !Calculated)
        return 0;
    // The first vertex whose curve group ends after the station; the walk
    // from there stops at once.
    int lo = 0, hi = n - 1;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (station >= KorEndXth(mid))
            lo = mid + 1;
        else
            hi = mid;
    }
    // One vertex back, so that a group ending exactly at the station is
    // still walked past as the walk from the start would.
    return std::max(lo - 1, 0);
}

double TRoad::DefaultParPlatos(int id) const
{
    const TRoadOptions& o = Options;
    switch (id) {
    case 0: return 0;
    case 51: return o.PlatosRight;
    case -51: return -o.PlatosLeft;
    case 101: return o.PlatosRight + o.ErismaRight;
    case -101: return -(o.PlatosLeft + o.ErismaLeft);
    case 240: return o.SecAxisRight;
    case -240: return -o.SecAxisLeft;
    case 245: return o.PlatosRight - o.LeaRight;
    case -245: return -(o.PlatosLeft - o.LeaLeft);
    case 250: return o.NisidaRight;
    case -250: return -o.NisidaLeft;
    case 260: return o.SweptPathDistRight;
    case -260: return -o.SweptPathDistLeft;
    default: return 666;
    }
}

// Offset of line ParId at Xth: the default, plus the full width of the widenings already passed,
// plus the part reached in the one that contains Xth. With default 3.5 and a widening of 0.5 from
// 100 to 140, station 100 gives 3.5 and station 140 gives 4.0. On the left the same case runs from
// -3.5 to -4.0.
double TRoad::DiaplatBefore(double Xth, int ParId, int& iPrevDiapl, int& iDiapl, int& idDiapl) const
{
    double W = DefaultParPlatos(ParId);
    const double s = SignOf(ParId);
    iDiapl = -1;
    iPrevDiapl = -1;
    const int n = static_cast<int>(DiaplatList.size());
    for (int k = 0; k < n; ++k) {
        const TDiaplat& d = *DiaplatList[static_cast<size_t>(k)];
        if (!d.Valid || d.ParID != ParId)
            continue;
        if (Xth >= d.Xth2) {
            W += s * d._Width;
            iPrevDiapl = k;
        } else if (Xth > d.Xth1) {
            iDiapl = k;
            iPrevDiapl = k;
            // Stopping here relies on the list being in station order: a widening listed after
            // this one adds nothing.
            break;
        }
    }
    // Code 2 stands for a station outside a widening; inside one, DiafPlatos can replace it.
    idDiapl = 2;
    if (iDiapl >= 0) {
        TDiaplat& d = *DiaplatList[static_cast<size_t>(iDiapl)];
        W += s * d.DiafPlatos(Xth - d.Xth1, idDiapl);
    }
    return W;
}

double TRoad::DiaplatWidth(double Xth, int ParId, int& iDiapl, int& idDiapl) const
{
    int prev = -1;
    return DiaplatBefore(Xth, ParId, prev, iDiapl, idDiapl);
}

// Tells whether a widening on the given side reaches into the stretch; Side 0 looks at both sides.
// It is enough to test the last widening begun before EndXth, as the list is in station order. A
// widening from 100 to 140 counts for 130 to 200 but not for 140 to 200.
bool TRoad::DiaplatBetween(int Side, double StartXth, double EndXth) const
{
    for (int id : {51, -51, 101, -101, 245, -245}) {
        if ((id > 0 && Side < 0) || (id < 0 && Side > 0))
            continue;
        int prev = -1, cur = -1, code = 2;
        DiaplatBefore(EndXth, id, prev, cur, code);
        if (prev >= 0 && DiaplatList[static_cast<size_t>(prev)]->Xth2 > StartXth)
            return true;
    }
    return false;
}

bool TRoad::NeedsLea(int parId) const
{
    if (DefaultParPlatos(parId) != DefaultParPlatos(SignOf(parId) * 51))
        return true;
    for (const auto& d : DiaplatList)
        if (d->ParID == parId)
            return true;
    return false;
}

// Adds the points of one widening. W comes in as the offset before it and goes out as the offset
// after it, so the caller can chain widenings in list order.
void TRoad::AddDiaplatPoints(TParLine& line, TDiaplat& d, double& W) const
{
    double Xth1 = d.Xth1, Xth1T = d.Xth1, W1 = 0, Xth2T = d.Xth2, W2 = 0, Xth2 = d.Xth2;
    CalcDiaplatPoints(d, Xth1, Xth1T, W1, Xth2T, W2, Xth2);
    const double s = SignOf(line.ID);
    const double Wd = d._Width, L = d._Length;
    const double W0 = W;
    // The first code belongs to the stretch before the point and the second to the one after it,
    // so neighbouring points agree on the code between them. _Ld is the distance of an inner point
    // from the outer end of its part: with Xth1 100 and Xth1T 115 it is 15.
    auto add = [&](int id1, int id2, double offset, double r, double station, double ld) {
        TParPoint* p = line.NewPoint();
        p->_SetID1(static_cast<uint8_t>(id1));
        p->_SetID2(static_cast<uint8_t>(id2));
        p->FollowAxis = true;
        p->_SetW(offset);
        p->_SetR(r);
        p->_SetXth(station);
        p->_Ld = ld;
        p->_StartW = W0;
        p->_StopW = W0 + s * Wd;
    };
    const double Wn = W0 + s * Wd;
    switch (d._DiaplType) {
    case DiaplArcs:
        add(2, 21, W0, d._R1, Xth1, 0);
        add(21, 2, W0 + W1, d._R1, Xth1T, Xth1T - Xth1);
        add(2, 22, Wn - W2, d._R2, Xth2T, Xth2 - Xth2T);
        add(22, 2, Wn, d._R2, Xth2, 0);
        break;
    case DiaplParabolas:
        add(2, 33, W0, d._R1 * 4 * L, Xth1, 0);
        add(33, 2, W0 + W1, d._R1 * 4 * L, Xth1T, Xth1T - Xth1);
        add(2, 34, Wn - W2, d._R2 * 4 * L, Xth2T, Xth2 - Xth2T);
        add(34, 2, Wn, d._R2 * 4 * L, Xth2, 0);
        break;
    case DiaplQuadratic:
        // For this type and the cubic one _R holds a constant of the curve made from the length:
        // with L 40 it is 800 here and 16000 there.
        add(2, 33, W0, L * L / 2, Xth1, 0);
        add(33, 34, W0 + W1, L * L / 2, Xth1T, Xth1T - Xth1);
        add(34, 2, Wn, L * L / 2, Xth2, 0);
        break;
    case DiaplCubic:
        add(2, 35, W0, L * L * L / 4, Xth1, 0);
        add(35, 36, W0 + W1, L * L * L / 4, Xth1T, Xth1T - Xth1);
        add(36, 2, Wn, L * L * L / 4, Xth2, 0);
        break;
    case DiaplBlend:
        add(2, 37, W0, L, Xth1, 0);
        add(37, 2, Wn, L, Xth2, 0);
        break;
    default:
        // An unknown type adds no points and leaves W alone.
        return;
    }
    W = Wn;
}

// Rebuilds one line from its start point, its widenings, its end point and the vertices between.
// Returns null for a road without vertices and for a 245 line that is not needed; otherwise the
// caller gets the list's line, whose address stays the same if it already existed.
TParLine* TRoad::UpdateParLine(int parId, TParLine* Parent, bool Force)
{
    if (PICount() == 0)
        return nullptr;
    const double E = iPI(-1)->KKiloPos;
    TParLine* line = ParLineByID(parId);
    // While held, a line whose rebuild would read what its last one read,
    // and that is still as that rebuild left it, is kept.
    TBuiltLines* built = FRebuildingLines ? FBuiltLines.get() : nullptr;
    if (built) {
        built->InputsOf(*this, parId, Parent == line ? nullptr : Parent, Force);
        const auto it = line ? built->Lines.find(line) : built->Lines.end();
        if (it != built->Lines.end()) {
            const TBuiltLines::TBuilt& b = it->second;
            // Equal inputs alone are not enough, since the line may have been altered after its
            // rebuild. The points and the four limits must match too.
            if (b.Inputs == built->Scratch && line->GetminX() == b.MinX && line->GetminY() == b.MinY &&
                line->GetmaxX() == b.MaxX && line->GetmaxY() == b.MaxY && TBuiltLines::SamePoints(*line, b.Points)) {
                line->Parent = Parent == line ? nullptr : Parent;
                line->Quiet = false;
                line->ResetDrawing();
                line->SetLimitsInvalidated(true);
                // The hint state goes back to what it was after the recorded rebuild, so a kept
                // line acts like one just rebuilt.
                line->SetAxisHintState(b.Hint, b.HintXth);
                line->Changed();
                return line;
            }
        }
    } else if (FBuiltLines && line) {
        // A rebuild outside CalculateParlines makes the record outdated, so it goes before the
        // points change.
        FBuiltLines->Lines.erase(line);
    }
    if (line) {
        // Made again as a new line: the limits of its old points go too.
        line->Clear();
        line->ClearLimits();
        line->SetLimitsInvalidated(true);
    }
    if (!Force && std::abs(parId) == 245 && !NeedsLea(parId)) {
        DelParLine(line);
        return nullptr;
    }
    if (!line)
        line = NewParLine(parId);
    line->Parent = Parent == line ? nullptr : Parent;
    // One notice of the change for the whole rebuild.
    line->Quiet = true;

    auto point = [line](int code, bool follow, double offset, double station) {
        TParPoint* p = line->NewPoint();
        p->_SetID1(static_cast<uint8_t>(code));
        p->_SetID2(static_cast<uint8_t>(code));
        p->FollowAxis = follow;
        p->_SetW(offset);
        p->_SetXth(station);
        return p;
    };
    // W runs through the widenings: 3.5 with widths 0.5 and 1.0 on the right reaches 5.0 at the
    // end point.
    double W = DefaultParPlatos(parId);
    point(2, true, W, 0);
    for (const auto& d : DiaplatList)
        if (d->Valid && d->ParID == line->ID)
            AddDiaplatPoints(*line, *d, W);
    point(2, true, W, E);

    // The vertices as the lines read them, gathered once while the lines
    // are rebuilt together: each line would otherwise visit every vertex and
    // its elements, all over memory on a long road.
    std::vector<TAxisCache::TVertex> own;
    std::vector<TAxisCache::TVertex>& vertices = FAxisCache ? FAxisCache->Vertices : own;
    // A flag is tested and not the size, because a road with no inner vertices rightly gathers an
    // empty list.
    if (!FAxisCache || !FAxisCache->VerticesGathered) {
        vertices.clear();
        for (int i = 1; i <= PICount() - 2; ++i) {
            const TRoadPI& pi = *iPI(i);
            if (pi.KorType == KorAuxiliary)
                continue;
            double length = 0;
            for (const auto& e : pi.Elements)
                length += e->Length;
            TAxisCache::TVertex v{length < 0.001, pi.KKiloPos, pi.X, pi.Y, pi.Alpha, pi.Beta, pi.Delta, pi.Lamda, 0, 0};
            if (!v.Corner) {
                // A length of at least 0.001 means there is at least one element, so first and
                // last are not null.
                const TKorElement* first = pi.Element(0);
                const TKorElement* last = pi.Element(-1);
                v.Start = first->Kilopos;
                v.End = last->Kilopos + last->Length;
            }
            vertices.push_back(v);
        }
        if (FAxisCache)
            FAxisCache->VerticesGathered = true;
    }

    TDiaplatWalk walk(*this, parId);
    for (const TAxisCache::TVertex& pi : vertices) {
        if (pi.Corner) {
            int iD = -1, c = 2;
            const double w = walk.Width(pi.KKiloPos, iD, c);
            double a = AngleNearerToSum(pi.Alpha, pi.Delta, pi.Beta) ? pi.Lamda : pi.Lamda + 180;
            double dist;
            if (std::fabs(pi.Beta) < 1e-4 || std::fabs(pi.Beta - 180) < 1e-4) {
                a = pi.Delta + 90;
                dist = w;
            } else {
                // The corner lies on the bisector, far enough out to be w from both legs: Beta 90
                // and w 3 give 3 / 0.7071 = 4.243. Near 0 the sine would vanish, so the branch
                // above uses the normal to Delta and w itself.
                dist = w / std::sin(DegToRad(pi.Beta / 2));
            }
            TParPoint* p = point(2, false, w, pi.KKiloPos);
            p->_X = pi.X - dist * std::cos(DegToRad(a));
            p->_Y = pi.Y - dist * std::sin(DegToRad(a));
            line->ExpandLimits(p->_X, p->_Y);
            const int k = line->IndexOfPoint(p);
            if (TParPoint* before = line->iPoint(k - 1); before && k > 0)
                before->FollowAxis = false;
            continue;
        }
        for (double station : {pi.Start, pi.End})
            walk.AddCurveEndPoint(*line, station);
    }
    // Quiet must be off before Changed, or the one notice of the rebuild would be lost.
    line->Quiet = false;
    line->Changed();
    if (built) {
        TBuiltLines::TBuilt& b = built->Lines[line];
        // Scratch still holds the inputs gathered at the start of this call, which the next
        // rebuild compares against.
        b.Inputs = built->Scratch;
        b.Points = TBuiltLines::PointsOf(*line);
        b.MinX = line->GetminX();
        b.MinY = line->GetminY();
        b.MaxX = line->GetmaxX();
        b.MaxY = line->GetmaxY();
        line->AxisHintState(b.Hint, b.HintXth);
        b.Serial = built->NextSerial++;
    }
    return line;
}

// Adds a point where a curve begins or ends, with the offset and code the widenings give there.
// The line must already hold its widening points, because their values are taken over from the
// point before.
void TDiaplatWalk::AddCurveEndPoint(TParLine& line, double station)
{
    TParPoint* p = line.NewPoint();
    p->FollowAxis = true;
    p->_SetXth(station);
    int iD = -1, c = 2;
    p->_SetW(Width(station, iD, c));
    // The point went to the end of the line, or before the first point
    // with a greater station.
    int k = line.Count() - 1;
    if (line.iPoint(k) != p) {
        const auto& points = line.ParPoints;
        // Equal stations keep the new point last among them, so it stands just before the first
        // greater station. The plain search covers the case where it does not.
        const auto after = std::upper_bound(points.begin(), points.end(), station,
                                            [](double v, const std::unique_ptr<TParPoint>& q) { return v < q->_Xth; });
        k = static_cast<int>(after - points.begin()) - 1;
        if (k < 0 || points[static_cast<size_t>(k)].get() != p)
            k = line.IndexOfPoint(p);
    }
    const TParPoint* p1 = line.iPoint(k - 1);
    const TParPoint* p2 = line.iPoint(k - 2);
    // Two points at a station are kept, a third is not: with 250, 250 and the new 250, the new one
    // is removed below.
    const bool repeated = k > 1 && p1 && p2 && p1->_Xth == p->_Xth && p2->_Xth == p->_Xth;
    p->_SetID1(static_cast<uint8_t>(c));
    p->_SetID2(static_cast<uint8_t>(c));
    if (p1 && k > 0) {
        p->_SetR(p1->_R);
        p->_StartW = p1->_StartW;
        p->_StopW = p1->_StopW;
    }
    if (iD >= 0) {
        const TDiaplat& d = *FRoad.DiaplatList[static_cast<size_t>(iD)];
        // Same measure as for the widening's own points: with Xth1 100, station 108 in the entry
        // part gives 8; with Xth2 140, station 130 in the exit part gives 10.
        if (IsEntryCode(c))
            p->_Ld = station - d.Xth1;
        else if (IsExitCode(c))
            p->_Ld = d.Xth2 - station;
    }
    if (repeated)
        line.DeletePoint(k);
}

// Holds are counted, so they can be nested. The first one creates the records of built lines, and
// the end of the last one drops them with the axis cache.
TRoad::TAxisHold::TAxisHold(TRoad& Road) : FRoad(Road)
{
    if (FRoad.FAxisHolds++ == 0)
        FRoad.FBuiltLines = std::make_unique<TBuiltLines>();
}

TRoad::TAxisHold::~TAxisHold()
{
    if (--FRoad.FAxisHolds == 0) {
        FRoad.FAxisCache.reset();
        FRoad.FBuiltLines.reset();
    }
}

void TRoad::CalculateParlines()
{
    if (PICount() == 0)
        return;
    // The lines share most of their stations: each axis point is found once
    // (and kept after the rebuild while a hold is open).
    const bool held = FAxisHolds > 0;
    if (!held || !FAxisCache)
        FAxisCache = std::make_unique<TAxisCache>(static_cast<size_t>(4 * PICount()) + 4 * DiaplatList.size() + 8);
    // Local guards undo the shared state on an early exit or exception as well as at the normal
    // end.
    struct TDrop {
        std::unique_ptr<TAxisCache>& Cache;
        bool Keep;
        ~TDrop()
        {
            if (!Keep)
                Cache.reset();
        }
    } drop{FAxisCache, held};
    struct TRebuilding {
        bool& Flag;
        bool Was;
        ~TRebuilding() { Flag = Was; }
    } rebuilding{FRebuildingLines, FRebuildingLines};
    // Set before the first line is rebuilt; otherwise UpdateParLine would discard the records
    // instead of comparing with them.
    FRebuildingLines = true;
    UpdateParLine(0);
    TParLine* axisR = UpdateParLine(240);
    TParLine* axisL = UpdateParLine(-240);
    UpdateParLine(260);
    UpdateParLine(-260);
    if (Options.OriogrFollowAxes) {
        UpdateParLine(51, axisR);
        UpdateParLine(101, axisR);
        UpdateParLine(-51, axisL);
        UpdateParLine(-101, axisL);
    } else {
        // Without a parent argument the line's earlier parent is cleared, so switching the option
        // off takes effect here.
        UpdateParLine(51);
        UpdateParLine(-51);
        UpdateParLine(101);
        UpdateParLine(-101);
    }
    if (Options.NisidesFollowAxes) {
        UpdateParLine(250, axisR);
        UpdateParLine(-250, axisL);
    } else {
        UpdateParLine(250);
        UpdateParLine(-250);
    }
    UpdateParLine(245);
    UpdateParLine(-245);
    DropRunawayOutlinePoints();
    if (auto* links = dynamic_cast<TRoadPlanLinks*>(Owner))
        links->MarkJunctionsToCutParLines(*this);
}

}  // namespace vialtro
