/*
 * Builds the line along which topsoil is stripped in a cross section and adapts it to existing
 * roads, to the extent of the works and to manual switching. AddFytika starts from the ground
 * line, lowers it by FytDepth, has SetFytikaUp lift it back to the ground over an existing road,
 * and closes it into its area. FixFytikaApoPranh shortens a finished line to the works plus a
 * margin, and ToggleFyt switches one stretch between ground and depth. They share the flag on each
 * point, which tells how the line arrives there: along the ground, at depth or by a vertical step.
 * Code that inserts or deletes points has to keep these flags consistent, because trimming and
 * switching go by them and not by the heights.
 */
#include "sections/pipeline/topsoil.h"

#include "core/text_helpers.h"
#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "document/project.h"
#include "graphics/grx.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/pipeline/closing.h"
#include "sections/sec_messages.h"
#include "sections/sec_point_list_geometry.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace vialtro {

namespace {

// Used for heights as well as for X, so two points closer than this count as one place.
inline constexpr double Tol = 1e-5;
// Compared with == throughout, so it has to be exactly the value that the ground and diagram
// look-ups give for a missing height.
inline constexpr double NoValue = -98765;
inline constexpr int32_t TopsoilFamily = 3;
inline constexpr int32_t TopsoilWork = 3;

// Topsoil flags.
inline constexpr int32_t ffGround = 1;
// A ground of three points gives the flags 1, 4, 2, 2, 4: start on the ground, step down, two
// stretches at depth, step up. The flag of the first point describes no stretch, as nothing leads
// to it.
inline constexpr int32_t ffDepth = 2;
inline constexpr int32_t ffStep = 4;

bool SameX(double a, double b) { return std::fabs(a - b) <= Tol; }

double Ground(TDiatomh& section, double x) { return GroundHeightAt(x, section); }

int32_t& Flag(TCurve& c, int32_t i) { return c.Point(i).FytFlag; }

// The message list's echo as it was, back when leaving.
class TEchoGuard {
public:
    // A null list is accepted and makes the whole guard do nothing.
    explicit TEchoGuard(TSecErrorList* errors) : Errors(errors), Was(errors != nullptr && errors->Echo()) {}
    ~TEchoGuard() { Restore(); }
    // May run more than once, as it sets the remembered state and does not toggle. AddFytika calls
    // it early and the destructor repeats it on the way out.
    void Restore()
    {
        if (Errors != nullptr)
            Was ? Errors->EchoOn() : Errors->EchoOff();
    }
    void On()
    {
        if (Errors != nullptr)
            Errors->EchoOn();
    }

private:
    TSecErrorList* Errors;
    bool Was;
};

TCurve* NewTopsoil(TDiatomh& section) { return section.NewCurveByEKS(TopsoilWork, klSingle, sdCentre); }

// A line stripped from its second point to its last but one: 1, 4, 2 ...
// 2, 4.
void SetStrippedFlags(TCurve& c)
{
    for (int32_t i = 0; i < c.Count(); ++i)
        Flag(c, i) = ffDepth;
    if (c.Count() >= 2) {
        // These lines overwrite the depth flag set above at the two ends. With only two points the
        // second one is both step down and step up, which is the same flag.
        Flag(c, 0) = ffGround;
        Flag(c, 1) = ffStep;
        Flag(c, c.Count() - 1) = ffStep;
    }
    c.ReCalcLimits();
}

// The ground points moved down by the depth between the first and the last
// ground point: 1, 4, 2 ... 2, 4.
void AddFullStrippedCurve(TDiatomh& section)
{
    // Ground (0, 10), (5, 11), (10, 10) with a depth of 0.3 becomes (0, 10), (0, 9.7), (5, 10.7),
    // (10, 9.7), (10, 10). The first and last ground points appear twice, which makes the vertical
    // steps.
    TCurve* ground = section.Fys();
    TCurve* c = NewTopsoil(section);
    const int32_t n = ground->Count();
    if (n == 0)
        return;
    c->NewPoint(-1, spPoint, ground->GetX(0), ground->GetY(0), 0);
    for (int32_t i = 0; i < n; ++i) {
        TSecPoint* p = c->NewPointXY(-1, ground->Point(i));
        // NewPointXY may give no point, in which case a plain one is made from the coordinates.
        if (p == nullptr)
            p = c->NewPoint(-1, spPoint, ground->GetX(i), ground->GetY(i), 0);
        p->SetY(ground->GetY(i) - section.FytDepth);
    }
    c->NewPoint(-1, spPoint, ground->GetX(n - 1), ground->GetY(n - 1), 0);
    SetStrippedFlags(*c);
}

// The zone from the axis; no curve when the zone is empty or the ground has
// no height at a limit.
void AddZoneFromAxis(TDiatomh& section)
{
    TCurve* ground = section.Fys();
    if (ground->Count() < 2)
        return;
    const double axis = section.Axes[2].X;
    double LeftX = axis - section.FytEpixLeft * section.DxFactor;
    double RightX = axis + section.FytEpixRight * section.DxFactor;
    // The zone cannot reach beyond the ground. With the axis at 0, widths of 6 and 8, a factor of
    // 1 and ground from -5 to 40, it runs from -5 to 8.
    LeftX = std::max(LeftX, ground->GetX(0));
    RightX = std::min(RightX, ground->GetX(ground->Count() - 1));
    // Written as a negation so that a limit that is not a number also ends here.
    if (!(RightX > LeftX + Tol))
        return;
    const double gl = Ground(section, LeftX), gr = Ground(section, RightX);
    if (gl == NoValue || gr == NoValue)
        return;
    TCurve* c = NewTopsoil(section);
    const double d = section.FytDepth;
    c->NewPoint(-1, spPoint, LeftX, gl, 0);
    c->NewPoint(-1, spPoint, LeftX, gl - d, 0);
    for (int32_t i = 0; i < ground->Count(); ++i) {
        const double x = ground->GetX(i);
        // Ground points at the limits themselves are left out, because the steps already have
        // points there.
        if (x > LeftX + Tol && x < RightX - Tol) {
            TSecPoint* p = c->NewPointXY(-1, ground->Point(i));
            if (p == nullptr)
                p = c->NewPoint(-1, spPoint, x, ground->GetY(i), 0);
            p->SetY(ground->GetY(i) - d);
        }
    }
    c->NewPoint(-1, spPoint, RightX, gr - d, 0);
    c->NewPoint(-1, spPoint, RightX, gr, 0);
    SetStrippedFlags(*c);
}

void DeleteTopsoil(TDiatomh& section) { section.DelCurveByFKS(-1, TopsoilFamily, 0, 0); }

// Where a limit cuts the line: an existing point (of equal X, the lowest or
// highest of a run of them), or a new point on the segment it crosses.
struct TCut {
    int32_t At = -1;     // the point's index; for a new point the index it is inserted at
    bool New = false;
    double Y = 0;        // a new point's height
    int32_t Source = -1; // the point a new one copies
    int32_t FlagFrom = -1;
};

// Among the points of equal X from `from` on (by step), the lowest
// (highest) one.
int32_t PickOfEqualX(const TCurve& c, int32_t from, int32_t step, bool highest)
{
    // Each point is compared with the starting one and not with its neighbour, so a chain of tiny
    // shifts cannot stretch the run. Of equal heights the first one met wins.
    int32_t best = from;
    for (int32_t i = from + step; i >= 0 && i < c.Count() && SameX(c.GetX(i), c.GetX(from)); i += step) {
        const bool better = highest ? c.GetY(i) > c.GetY(best) : c.GetY(i) < c.GetY(best);
        if (better)
            best = i;
    }
    return best;
}

// The height of the segment a-b at x; nullopt for a vertical segment or x
// outside it.
std::optional<double> SegmentYAt(const TCurve& c, int32_t a, int32_t b, double x)
{
    const double x1 = c.GetX(a), x2 = c.GetX(b);
    if (std::fabs(x2 - x1) <= Tol)
        return std::nullopt;
    const double lo = std::min(x1, x2), hi = std::max(x1, x2);
    if (x < lo - Tol || x > hi + Tol)
        return std::nullopt;
    // Linear interpolation: between (0, 10) and (10, 12), x = 5 gives 11.
    return c.GetY(a) + (c.GetY(b) - c.GetY(a)) * (x - x1) / (x2 - x1);
}

// Walks from the left to the first point at or beyond the limit. For points at x = 0, 0, 5, 10 and
// a limit of 4 it stops at index 2, and the new point goes in there, copying that point because
// its flag describes the stretch being cut.
std::optional<TCut> LeftCut(const TCurve& c, double LeftX, bool highest)
{
    for (int32_t i = 0; i < c.Count(); ++i) {
        const double x = c.GetX(i);
        if (SameX(x, LeftX))
            return TCut{PickOfEqualX(c, i, 1, highest), false, 0, -1, -1};
        if (x > LeftX) {
            // The line starts to the right of the limit, so there is nothing to cut.
            if (i == 0)
                return std::nullopt;
            const std::optional<double> y = SegmentYAt(c, i - 1, i, LeftX);
            if (!y)
                return std::nullopt;
            return TCut{i, true, *y, i, i - 1};
        }
    }
    return std::nullopt;
}

// The mirror of LeftCut, walking from the right end. The new point goes in after the point found,
// hence i + 1, and takes its flag from there if the copied one is a step.
std::optional<TCut> RightCut(const TCurve& c, double RightX, bool highest)
{
    const int32_t last = c.Count() - 1;
    for (int32_t i = last; i >= 0; --i) {
        const double x = c.GetX(i);
        if (SameX(x, RightX))
            return TCut{PickOfEqualX(c, i, -1, highest), false, 0, -1, -1};
        if (x < RightX) {
            if (i == last)
                return std::nullopt;
            const std::optional<double> y = SegmentYAt(c, i, i + 1, RightX);
            if (!y)
                return std::nullopt;
            return TCut{i + 1, true, *y, i, i + 1};
        }
    }
    return std::nullopt;
}

// A cut's new point put in; the index of the cut point.
int32_t ApplyCut(TCurve& c, const TCut& cut, double x)
{
    if (!cut.New)
        return cut.At;
    // Read before the insertion, which moves the points from cut.At onwards and would make
    // FlagFrom point to another one.
    const int32_t flagFrom = c.Point(cut.FlagFrom).FytFlag;
    TSecPoint* p = c.NewPoint(cut.At, c.Point(cut.Source));
    p->SetX(x);
    p->SetY(cut.Y);
    // A new point in the middle of a stretch is not reached by a step, so a copied step flag gives
    // way to that of the neighbour on the other side.
    if (p->FytFlag == ffStep)
        p->FytFlag = flagFrom;
    return cut.At;
}

TSecPoint* InsertAt(TCurve& c, int32_t index, double x, double y, int32_t flag)
{
    TSecPoint* p = c.NewPoint(index, spPoint, x, y, 0);
    p->FytFlag = flag;
    return p;
}

}  // namespace

// One of the two diagrams is enough here, although FytExistingRoadLimits needs both. A road with
// just one diagram therefore ends in that method's error and is not passed over.
bool HasExistingRoad(const TDiagrammata* diagrams)
{
    return diagrams != nullptr && (diagrams->DiagrammaByCode(-5) != nullptr || diagrams->DiagrammaByCode(5) != nullptr);
}

bool FytExistingRoadLimits(TDiatomh& section, const TDiagrammata* diagrams, double& LeftX, double& RightX)
{
    // A missing diagram, a missing value and a value that is not finite are all treated alike, as
    // no value.
    const auto value = [&](int32_t code) -> std::optional<double> {
        if (diagrams == nullptr || diagrams->DiagrammaByCode(code) == nullptr)
            return std::nullopt;
        const double v = diagrams->DiagValueAt(code, section.KmAA(), NoValue);
        if (!std::isfinite(v) || v == NoValue)
            return std::nullopt;
        return v;
    };
    const std::optional<double> left = value(-5), right = value(5);
    if (!left || !right) {
        if (section.Errors != nullptr)
            section.Errors->AddMsg(secError, &section,
                                   TranslateTextFmt("Η Εξαίρεση Φυτικών απέτυχε. Ελέγξτε τα διαγράμματα υφιστάμενου "
                                                    "δρόμου στη Χ.Θ. %s για έλλειψη τιμών.",
                                                    {ChainageText(section.GetKmPos())}));
        return false;
    }
    const double axis = section.Axes[2].X;
    LeftX = axis - *left * section.DxFactor;
    RightX = axis + *right * section.DxFactor;
    // Widths 3 on the left and -5 on the right about an axis at 0 give the limits -3 and -5. They
    // are swapped after a warning, so the caller always gets them in order when the result is
    // true.
    if (RightX < LeftX - Tol) {
        if (section.Errors != nullptr)
            section.Errors->AddMsg(secWarning, &section,
                                   TranslateTextFmt("Ελέγξτε τα διαγράμματα υφιστάμενου δρόμου στη Χ.Θ. %s για "
                                                    "δίπλωμα μεταξύ τους.",
                                                    {ChainageText(section.GetKmPos())}));
        std::swap(LeftX, RightX);
    }
    return true;
}

// Returns true also when there is no topsoil, since an absent line is no failure; false comes from
// missing road limits or from a lifting or closing that failed. Type 4 keeps the line it finds,
// whatever the depth. Type 1 builds a line if there is none, type 2 makes a zone about the axis,
// and other types rebuild the full width.
bool AddFytika(TDiatomh& section, const TDiagrammata* diagrams)
{
    RefillGroundOutline(section);
    TEchoGuard echo(section.Errors);

    if (section.FytType == 4) {
        TCurve* c = section.Fyt();
        if (c == nullptr)
            return true;
        // Fewer than three points cannot enclose an area.
        if (c->Count() < 3) {
            section.DelCurve(c);
            return true;
        }
        // Here the closing comes before the road is taken out, the reverse of the other types, and
        // the flags are set afterwards because the closing may change the points.
        bool r = CloseCurve(*c, false);
        // The closing empties a line that lies along the ground.
        for (int32_t i = 0; i < c->Count(); ++i)
            Flag(*c, i) = ffDepth;
        if (c->Count() > 0) {
            Flag(*c, 0) = ffStep;
            Flag(*c, c->Count() - 1) = ffStep;
        }
        if (section.FytYfistamenosDel && HasExistingRoad(diagrams)) {
            double LeftX = 0, RightX = 0;
            if (!FytExistingRoadLimits(section, diagrams, LeftX, RightX))
                return false;
            r = SetFytikaUp(section, c, LeftX, RightX);
            if (r) {
                TrimFytikaEnds(*c);
                if (c->Count() < 3)
                    section.DelCurve(c);
            }
        }
        return r;
    }

    if (section.FytDepth <= 0) {
        DeleteTopsoil(section);
        return true;
    }
    if (section.FytType == 1) {
        if (section.Fyt() != nullptr) {
            // An existing line is kept, so stretches switched by hand survive a new computation.
            // Further topsoil curves are removed until one is left.
            while (section.CurveByFKSCount(TopsoilFamily, 0, 0) > 1)
                section.DelCurveByFKS(1, TopsoilFamily, 0, 0);
        } else
            AddFullStrippedCurve(section);
    } else if (section.FytType == 2) {
        DeleteTopsoil(section);
        AddZoneFromAxis(section);
    } else {
        DeleteTopsoil(section);
        AddFullStrippedCurve(section);
    }

    TCurve* c = section.Fyt();
    bool r = true;
    if (c == nullptr)
        return r;
    TrimFytikaEnds(*c);
    if (c->Count() <= 2) {
        section.DelCurve(c);
        return r;
    }
    if (section.FytYfistamenosDel && HasExistingRoad(diagrams)) {
        double LeftX = 0, RightX = 0;
        // The echo is on only while the limits are looked up, so that their messages are echoed;
        // the earlier state returns before the line is changed.
        echo.On();
        r = FytExistingRoadLimits(section, diagrams, LeftX, RightX);
        echo.Restore();
        if (r) {
            r = SetFytikaUp(section, c, LeftX, RightX);
            if (r) {
                TrimFytikaEnds(*c);
                if (c->Count() < 3) {
                    section.DelCurve(c);
                    return r;
                }
            }
        }
    }
    // After a failure the line stays in the section unclosed and the caller gets false.
    if (r)
        r = CloseCurve(*c, false);
    return r;
}

// Lifts the line to the ground between the limits and leaves the rest at depth. A line at depth
// from x = 0 to 10 with limits 4 and 6 becomes: depth to 4, step up, ground to 6, step down, depth
// to 10. Limits that coincide or miss the line change nothing and count as success. The caller
// must check the number of points afterwards, as a road covering the whole line leaves fewer than
// three.
bool SetFytikaUp(TDiatomh& section, TCurve* c, double LeftX, double RightX)
{
    if (LeftX > RightX)
        std::swap(LeftX, RightX);
    if (SameX(LeftX, RightX) || LeftX == NoValue || RightX == NoValue)
        return true;
    if (c == nullptr || c->Count() < 2)
        return false;
    const double firstX = c->GetX(0), lastX = c->GetX(c->Count() - 1);
    if (LeftX >= lastX - Tol || RightX <= firstX + Tol)
        return true;
    LeftX = std::max(LeftX, firstX);
    RightX = std::min(RightX, lastX);

    // The lowest of several points at one X is wanted, which is the one at depth, because the step
    // up to the ground is added below. The left cut is made before the right one is looked for, so
    // the right index already counts the new point.
    std::optional<TCut> lc = LeftCut(*c, LeftX, false);
    int32_t l = lc ? ApplyCut(*c, *lc, LeftX) : 0;
    std::optional<TCut> rc = RightCut(*c, RightX, false);
    int32_t r = rc ? ApplyCut(*c, *rc, RightX) : c->Count() - 1;
    if (r < l)
        return true;
    // Runs backwards so that the indices still to be deleted hold.
    for (int32_t i = r - 1; i > l; --i)
        c->DeletePoint(i);
    r = l + (r > l ? 1 : 0);
    c->ReCalcLimits();
    if (!lc || !rc || r == l)
        return true;

    // The middle along the ground.
    const double lx = c->GetX(l), rx = c->GetX(r);
    // The flags belong to the stretch arriving at each point: depth up to the left cut, then a
    // step up, then ground up to the right cut, and a step down to the depth point after it.
    Flag(*c, l) = ffDepth;
    InsertAt(*c, l + 1, lx, Ground(section, lx), ffStep);
    ++r;
    Flag(*c, r) = ffStep;
    InsertAt(*c, r, rx, Ground(section, rx), ffGround);
    int32_t at = l + 2;
    TCurve* ground = section.Fys();
    for (int32_t i = 0; i < ground->Count(); ++i) {
        const double x = ground->GetX(i), y = ground->GetY(i);
        if (x < lx - Tol || x >= rx - Tol)
            continue;
        // A ground point on the step already made stays out.
        if (SameX(x, lx) && std::fabs(y - c->GetY(l + 1)) <= Tol)
            continue;
        TSecPoint* p = InsertAt(*c, at++, x, y, ffGround);
        p->IsWhat = 3;
    }
    c->ReCalcLimits();
    // Lifting at an end of the line leaves a stretch on the ground outside the stripped part,
    // which is removed here.
    TrimFytikaEnds(*c);
    return true;
}

// Limits the line to the works in the section plus a margin on each side, taken from the fill
// width where that side's state is 1 and from the cut width otherwise. Works from x = -12 to 14
// with margins of 1 give a line from -13 to 15, but never beyond its present ends.
void FixFytikaApoPranh(TDiatomh& section)
{
    const double a = (section.XomStateL == 1 ? section.FytEpixLeft : section.FytOrygLeft) * section.DxFactor;
    const double b = (section.XomStateR == 1 ? section.FytEpixRight : section.FytOrygRight) * section.DxFactor;
    TCurve* tp = section.TexPer();
    const auto isWork = [](const TSecPoint& p) { return p.fCode != 2 && p.fCode != TopsoilFamily; };
    std::optional<double> leftEnd, rightEnd;
    for (int32_t i = 1; i < tp->Count(); ++i)
        if (isWork(tp->Point(i))) {
            // The code of an outline point belongs to the segment that ends there, so the first
            // work segment begins one point earlier. On the right the point itself is the end.
            leftEnd = tp->GetX(i - 1);
            break;
        }
    for (int32_t i = tp->Count() - 1; i >= 0; --i)
        if (isWork(tp->Point(i))) {
            rightEnd = tp->GetX(i);
            break;
        }
    TCurve* tex = section.Tex();
    // An outline without work segments falls back on the ends of the design line.
    if (!leftEnd && tex != nullptr && tex->Count() > 0)
        leftEnd = tex->GetX(0);
    if (!rightEnd && tex != nullptr && tex->Count() > 0)
        rightEnd = tex->GetX(tex->Count() - 1);
    if (!leftEnd || !rightEnd)
        return;
    TCurve* c = section.Fyt();
    if (c == nullptr || c->Count() == 0)
        return;
    const double firstX = c->GetX(0), lastX = c->GetX(c->Count() - 1);
    double LeftX = *leftEnd - a, RightX = *rightEnd + b;
    if (LeftX < firstX + Tol)
        LeftX = firstX;
    if (RightX > lastX - Tol)
        RightX = lastX;

    // The highest point at an equal X is wanted, so a cut at an existing step takes its ground
    // point and no new step is needed. Both cuts are found before the line is changed, so leaving
    // early keeps it whole.
    const std::optional<TCut> lc = LeftCut(*c, LeftX, true);
    const std::optional<TCut> rc = RightCut(*c, RightX, true);
    if (!lc || !rc)
        return;
    // Positions in halves of a point: a new point lies before its index.
    const int32_t lPos = 2 * lc->At - (lc->New ? 1 : 0);
    // A new point at index 3 gets 5, between the existing points 2 and 3, which count as 4 and 6.
    // Two new points in one segment compare as equal and are both accepted.
    const int32_t rPos = 2 * rc->At - (rc->New ? 1 : 0);
    // An empty zone (negative widths) leaves the line as it is.
    if (rPos < lPos)
        return;
    // The right cut first, so that the left cut's index holds.
    int32_t r = ApplyCut(*c, *rc, RightX);
    const int32_t l = ApplyCut(*c, *lc, LeftX);
    // The left point, inserted at or before the right one, pushes it one place on.
    if (lc->New && lc->At <= r)
        ++r;
    // The right end goes first, while r still counts from the old beginning.
    while (c->Count() > r + 1)
        c->DeletePoint(c->Count() - 1);
    for (int32_t i = 0; i < l; ++i)
        c->DeletePoint(0);

    const auto onGround = [&](int32_t i) {
        const double g = Ground(section, c->GetX(i));
        return g != NoValue && std::fabs(c->GetY(i) - g) <= Tol;
    };
    // A cut at depth needs its vertical step: the point becomes the foot of the step and a ground
    // point is put before it. Without a ground height there the end stays at depth.
    if (c->Count() > 0 && !onGround(0)) {
        Flag(*c, 0) = ffStep;
        const double g = Ground(section, c->GetX(0));
        if (g != NoValue)
            InsertAt(*c, 0, c->GetX(0), g, ffGround);
    }
    if (c->Count() > 0 && !onGround(c->Count() - 1)) {
        const int32_t last = c->Count() - 1;
        // The last point is now reached along the depth, and the appended ground point takes over
        // the step.
        Flag(*c, last) = ffDepth;
        const double g = Ground(section, c->GetX(last));
        if (g != NoValue)
            InsertAt(*c, -1, c->GetX(last), g, ffStep);
    }
    TrimFytikaEnds(*c);
    c->ReCalcLimits();
    if (c->Count() < 3)
        section.DelCurve(c);
}

// Removes ends that strip nothing, in an order that matters: first a step down and up at a single
// X, then the stretches along the ground that this may lay bare. Flags 1, 1, 1, 4, 2, 4, 1 become
// 1, 4, 2, 4.
void TrimFytikaEnds(TCurve& c)
{
    const auto sameX3 = [&](int32_t a, int32_t b, int32_t d) {
        return SameX(c.GetX(a), c.GetX(b)) && SameX(c.GetX(b), c.GetX(d));
    };
    if (c.Count() > 3 && sameX3(c.Count() - 1, c.Count() - 2, c.Count() - 3)) {
        c.DeletePoint(c.Count() - 1);
        c.DeletePoint(c.Count() - 1);
    }
    if (c.Count() > 3 && sameX3(0, 1, 2)) {
        c.DeletePoint(0);
        c.DeletePoint(0);
    }
    // One ground point must stay before the first step, so the loop looks at the flag of the
    // second point and stops when that is no longer ground.
    while (c.Count() > 1 && Flag(c, 0) != ffDepth && Flag(c, 1) == ffGround)
        c.DeletePoint(0);
    while (c.Count() > 1 && Flag(c, c.Count() - 1) == ffGround)
        c.DeletePoint(c.Count() - 1);
    c.ReCalcLimits();
}

// Switches the stretch that ends at Index from ground to depth or back. Index 0 has no stretch and
// a step cannot be switched, so both are ignored. The neighbouring stretches decide whether steps
// are added, moved or removed.
void ToggleFyt(TDiatomh& section, int32_t Index, TGrx* Grx)
{
    int32_t idx = -1;
    TCurve* c = section.CurveByFKS(0, idx, TopsoilFamily, 0, 0);
    if (c == nullptr || Index <= 0 || Index >= c->Count() || Flag(*c, Index) == ffStep)
        return;
    // Nothing arrives at the first point, yet its flag enters the code when Index is 1, so it is
    // set to a fixed value.
    Flag(*c, 0) = ffGround;
    TSecPoint* P = &c->Point(Index - 1);
    TSecPoint* C = &c->Point(Index);
    TSecPoint* N = Index + 1 < c->Count() ? &c->Point(Index + 1) : nullptr;
    int32_t code = 0;
    // The three flags are packed into one number: the previous point adds 1, 2 or 4 for ground,
    // step or depth, the next one 8, 16 or 32, and the current one 64 for ground or 128 for depth.
    // A ground stretch between two steps gives 2 + 16 + 64 = 82.
    code += P->FytFlag == ffGround ? 1 : P->FytFlag == ffDepth ? 4 : P->FytFlag == ffStep ? 2 : 0;
    if (N != nullptr)
        code += N->FytFlag == ffGround ? 8 : N->FytFlag == ffDepth ? 32 : N->FytFlag == ffStep ? 16 : 0;
    code += C->FytFlag == ffGround ? 64 : C->FytFlag == ffDepth ? 128 : 0;
    const auto ground = [&](double x) { return Ground(section, x); };
    const auto depth = [&](double x) { return Ground(section, x) - section.FytDepth; };
    // Looked up afresh each time, because insertions and deletions move the points while the
    // pointers stay the same.
    const auto index = [&](TSecPoint* p) { return c->PList.IndexOf(p); };
    const double px = P->X(), cx = C->X();
    const auto move = [](TSecPoint* p, double x, double y, int32_t flag) {
        p->SetX(x);
        p->SetY(y);
        p->FytFlag = flag;
    };
    // The run P-C moved to the height h between two steps.
    const auto stepRun = [&](const auto& h, int32_t runFlag) {
        // P and C stay where they are and two points go in between them: a step at P's X, then the
        // run to C's X, after which C is reached by a step.
        C->FytFlag = ffStep;
        InsertAt(*c, index(C), cx, h(cx), runFlag);
        InsertAt(*c, index(C) - 1, px, h(px), ffStep);
    };
    // The steps P and C taken out between two runs of N's new kind.
    const auto joinRuns = [&](int32_t flag) {
        // With both steps gone, N is reached directly from the point before P, which already lies
        // at N's height.
        N->FytFlag = flag;
        c->DeletePoint(index(C));
        c->DeletePoint(index(P));
    };
    switch (code) {
    case 65:
    case 73: stepRun(depth, ffDepth); break;
    case 66:
    case 74:
        // The stretch before P is already at depth, so it is lengthened to C's X by moving P
        // there, and no point is added.
        move(P, cx, depth(cx), ffDepth);
        C->FytFlag = ffStep;
        break;
    case 81:
        // The mirror case: the depth begins after C, so the step down moves back to P's X and N
        // now ends a longer run.
        move(C, px, depth(px), ffStep);
        N->FytFlag = ffDepth;
        break;
    case 82: joinRuns(ffDepth); break;
    case 146: joinRuns(ffGround); break;
    case 148:
        N->FytFlag = ffGround;
        move(C, px, ground(px), ffStep);
        break;
    case 162:
        move(P, cx, ground(cx), ffGround);
        C->FytFlag = ffStep;
        break;
    case 164: stepRun(ground, ffGround); break;
    // Other combinations, such as a depth stretch with no point after it, leave the points as they
    // are.
    default: break;
    }
    c->ReCalcLimits();
    if (Grx != nullptr) {
        Grx->CurrentData.Count = c->Count();
        // N is preferred because joinRuns deletes P and C, and in those cases N exists.
        Grx->CurrentData.Item = N != nullptr ? index(N) : index(C);
    }
    if (TProject* project = section.Project())
        project->Change();
}

}  // namespace vialtro
