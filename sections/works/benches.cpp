/*
 * Turns straight bench lines into steps along a section's AnabPer line, which is the ground joined
 * with the design, and closes the bench areas through TWorksClosing. AddAutoAnabs looks along that
 * line for slopes that need benches, and ReCreateAnab lays an existing bench anew; both pass a
 * two-point curve to CreateAnabSteps, which lets TStepBuilder walk from one end to the other.
 * AnabPer is shared by all of them, so it has to be rebuilt and its limits recalculated before
 * steps are measured against it. Problems are reported to the section's message list, and the
 * outcome of the closing is kept in CalcOk.
 */
#include "sections/works/benches.h"

#include "core/translate.h"
#include "sections/curve.h"
#include "sections/curve_join.h"
#include "sections/diatomh.h"
#include "sections/sec_point_list_geometry.h"
#include "sections/sec_set.h"
#include "sections/section_index.h"
#include "sections/tomes.h"
#include "sections/works/works_closing.h"
#include "sections/works_catalogue.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

namespace {

struct TPt {
    double x = 0;
    double y = 0;
};

// Slopes are in percent. At or below Flat a tread is drawn exactly level, and from Vertical on, a
// rise of 1000 to 1, it is drawn straight up or down.
constexpr double Flat = 1e-5;
constexpr double Vertical = 100000;
constexpr double LastStepTolerance = 1e-5;
constexpr double Far = 1e9;
constexpr int32_t BisectionTries = 50;
// A step found by halving is accepted when its height is within this distance of the wanted one.
// BisectionTries ends the search when the ground offers no such place.
constexpr double BisectionTolerance = 0.005;

// A section without a message list drops the text silently, so callers must also signal failure by
// their result.
void AddError(TDiatomh& section, const std::string& text)
{
    if (section.Errors)
        section.Errors->AddMsg(secError, &section, text);
}

// The options belong to the section set that owns the section. A section with no owner, or one of
// another type, gets the defaults.
TAnabOptions BenchOptions(const TDiatomh& section)
{
    if (const auto* set = dynamic_cast<const TSec*>(section.Owner))
        return set->AnabOptions;
    return DefaultAnabOptions();
}

// The end of a tread of slope s (percent) and width w from p towards d.
TPt Tread(TPt p, double s, double w, int d)
{
    // On a vertical tread w is measured as height, so x stays where it was and d plays no part.
    if (std::fabs(s) >= Vertical)
        return {p.x, p.y + (s > 0 ? w : -w)};
    if (std::fabs(s) <= Flat)
        return {p.x + d * w, p.y};
    // A positive slope falls in the direction of travel, whichever way d points. From (0, 10) with
    // s = 5, w = 2 and d = 1 the tread ends at (2, 9.9).
    return {p.x + d * w, p.y - s * w / 100};
}

// Returns false when the curve gives no height at x; y is to be used only after true.
bool HeightAt(const TCurve& c, double x, double& y)
{
    int32_t index = -1;
    return c.YatX(x, y, index, 1);
}

// The line takes its code from like but is not added to the section, so it vanishes with the
// returned pointer and does not show up among the section's curves.
std::unique_ptr<TCurve> ScratchLine(TDiatomh& section, const TCurve& like, TPt a, TPt b)
{
    auto line = section.NewCurveByEKSNoAdd(like.eCode(), 0, 0);
    line->NewPoint(-1, spPoint, a.x, a.y, 0);
    line->NewPoint(-1, spPoint, b.x, b.y, 0);
    line->ReCalcLimits();
    return line;
}

// The line from a towards b, run on far beyond b and raised by dy, cut at
// its first crossing with the outline beyond a; the crossing in c.
bool RaisedCrossing(TDiatomh& section, const TCurve& like, TCurve& ap, TPt a, TPt b, double dy, TPt& c,
                    std::unique_ptr<TCurve>& line)
{
    // The line is extended before it is raised and trimmed, and its limits are recalculated after
    // both, because each moves its points. The caller gets the raised, trimmed line back as well
    // and can go on using it.
    line = ScratchLine(section, like, a, b);
    line->ExtentCurve(Far, esLast);
    if (dy != 0)
        line->Translate(0, dy, 0);
    line->ReCalcLimits();
    if (!line->TrimCurve(ap, esLast, 2, 2, 1, 1, false) || line->Count() < 2)
        return false;
    // The line has two points, and trimming its far end moves the second one onto the crossing, so
    // point 1 is the result. Point 0 is still a, raised by dy.
    c = {line->GetX(1), line->GetY(1)};
    return std::isfinite(c.x) && std::isfinite(c.y);
}

// The height at ex of the line from a through b run on far beyond b.
bool RunOnHeight(TCurve& line, double ex, double& y)
{
    // Lengthens the caller's line for good. The extension is needed again even for a line from
    // RaisedCrossing, as that one now ends at its crossing.
    line.ExtentCurve(Far, esLast);
    line.ReCalcLimits();
    return HeightAt(line, ex, y);
}

// Walks from S to E and collects the outline in pts. Apart from S, points come in pairs, the inner
// corner of a step and then its point on the ap line, and the merging of a last step relies on
// this. The curve an only lends its code; it is not changed here, so a failed walk can simply be
// dropped. The builder keeps references and must not outlive the curves.
class TStepBuilder {
public:
    TStepBuilder(TDiatomh& section, TCurve& an, TCurve& ap, const TAnabOptions& o, TPt S, TPt E)
        : section(section), an(an), ap(ap), o(o), S(S), E(E)
    {
        // Widths are scaled by DxFactor and the slope by KlisiFactor, while StepY and StepYMin are
        // used as given. With StepX 2 and DxFactor 0.5 the steps are 1 wide.
        w = o.StepX * section.DxFactor;
        wmin = o.StepXMin * section.DxFactor;
        s = o.StepKlish * section.KlisiFactor;
        d = S.x < E.x ? 1 : -1;
        pts.push_back(S);
    }

    // StepStart 1 walks up from the lower end, and other values walk down from the higher one.
    // StepKind chooses what is kept: 0 the width, 1 the rise, 2 both as minimums.
    bool Build()
    {
        if (o.StepStart == 1) {
            if (o.StepKind == 0)
                return LowerFixedWidth();
            if (o.StepKind == 1)
                return LowerFixedRise();
            if (o.StepKind == 2)
                return LowerWidthAndRise();
        } else {
            if (o.StepKind == 0)
                return HigherFixedWidth();
            if (o.StepKind == 1)
                return HigherFixedRise();
            if (o.StepKind == 2)
                return HigherWidthAndRise();
        }
        // An unknown kind ends here without a message, and the caller falls back to the straight
        // line.
        return false;
    }

    std::vector<TPt> pts;

private:
    bool Fail(const char* text)
    {
        AddError(section, TranslateText(text));
        return false;
    }
    // Gives the x where the next step ends. Multiplying by d lets one comparison serve both
    // directions. From 0 towards 5 with w = 2 and wmin = 1.5 it gives 2, and then 5 and not 4,
    // since the strip of 1 left over would be too narrow for a step.
    double Clamp(double from) const
    {
        double x = from + d * w;
        if (d * x >= d * E.x || std::fabs(E.x - x) < wmin)
            x = E.x;
        return x;
    }
    // Clamp sets the last x to exactly E.x, but the halving search can also end close to it, hence
    // the tolerance.
    bool IsLast(double x) const { return std::fabs(x - E.x) < LastStepTolerance; }
    // Every step but the last advances by a full width at least, so the
    // bench's width bounds the count of steps.
    int32_t WidthSteps() const { return 2 + static_cast<int32_t>(std::ceil(std::fabs(E.x - S.x) / w)); }
    // A generous limit that only stops a walk which makes no progress: a height of 3 with steps of
    // 1 allows 16.
    int32_t RiseSteps() const { return 4 + 4 * static_cast<int32_t>(std::ceil(std::fabs(E.y - S.y) / o.StepY)); }

    bool LowerFixedWidth()
    {
        // Each pass lays a tread of the full width from the last point and then goes vertically to
        // the ap line at the same x. On ground y = x with level treads of 2, starting at (0, 0),
        // it adds (2, 0), (2, 2), (4, 2) and (4, 4).
        double x = S.x;
        for (int32_t n = 0; d * x < d * E.x; ++n) {
            if (n > WidthSteps())
                return Fail("Υπολογισμός βαθμίδων αναβαθμού (Α101)");
            const TPt L = pts.back();
            x = Clamp(L.x);
            const TPt T = Tread(L, s, std::fabs(L.x - x), d);
            double gy;
            if (!HeightAt(ap, x, gy))
                return Fail("Υπολογισμός βαθμίδων αναβαθμού (Α101)");
            pts.push_back(T);
            pts.push_back({x, gy});
        }
        return true;
    }

    bool LowerFixedRise()
    {
        // The tread line raised by StepY meets the ap line where the ground has risen one step
        // above the tread. On ground y = x / 2 with a level tread and a step of 1, the raised line
        // from (0, 0) crosses at (2, 1), so (2, 0) and (2, 1) are added.
        for (int32_t n = 0; pts.back().y < E.y; ++n) {
            if (n > RiseSteps())
                return Fail("Υπολογισμός βαθμίδων αναβαθμού (Α102)");
            const TPt L = pts.back();
            // T0 only gives the tread its direction; the length of 0.1 does not reach the result.
            const TPt T0 = Tread(L, s, 0.1, d);
            std::unique_ptr<TCurve> line;
            TPt C;
            bool ok = RaisedCrossing(section, an, ap, L, T0, o.StepY, C, line);
            if (ok && E.y > C.y) {
                double y;
                // The raised line is the level of the next tread, so its gap to E at E.x is the
                // rise that would be left. With E at 2.1, the next tread at 2 and StepYMin 0.3,
                // the 0.1 left is too low, and this step is made the last.
                if (RunOnHeight(*line, E.x, y) && std::fabs(E.y - y) < o.StepYMin)
                    ok = false;
            }
            if (ok && C.y <= E.y) {
                pts.push_back(Tread(L, s, std::fabs(L.x - C.x), d));
                pts.push_back(C);
                continue;
            }
            // The last step follows the unraised tread as far as E.x and then rises to E, so it
            // can be higher or lower than StepY.
            auto last = ScratchLine(section, an, L, T0);
            double y;
            if (!RunOnHeight(*last, E.x, y))
                return Fail("Υπολογισμός βαθμίδων αναβαθμού (Α102)");
            pts.push_back({E.x, y});
            pts.push_back(E);
            break;
        }
        return true;
    }

    // The last step, too low, joined to the one before it.
    void MergeLastStepLower()
    {
        // pts has an odd count here: S alone, or S followed by pairs. With a step before this one,
        // entry n - 3 is where its tread began, and that tread is drawn on to E.x while the step's
        // own corner and end point are replaced. With S alone, one step covers the whole bench.
        const size_t n = pts.size();
        if (n > 2) {
            const TPt Q = pts[n - 3];
            pts[n - 2] = Tread(Q, s, std::fabs(E.x - Q.x), d);
            pts[n - 1] = E;
        } else {
            pts.push_back(Tread(S, s, std::fabs(E.x - S.x), d));
            pts.push_back(E);
        }
    }

    // Tries the full width first and lengthens the tread only when the step comes out lower than
    // StepY. Heights are measured at right angles to the tread, not vertically.
    bool LowerWidthAndRise()
    {
        double x = S.x;
        for (int32_t n = 0; d * x < d * E.x; ++n) {
            if (n > WidthSteps())
                return Fail("Υπολογισμός βαθμίδων αναβαθμού (Α104)");
            const TPt L = pts.back();
            x = Clamp(L.x);
            const TPt T = Tread(L, s, std::fabs(L.x - x), d);
            double gy;
            if (!HeightAt(ap, x, gy))
                return Fail("Υπολογισμός βαθμίδων αναβαθμού (Α104)");
            double D = DistancePointToLine(L.x, L.y, T.x, T.y, x, gy);
            if (IsLast(x) && D < o.StepYMin) {
                MergeLastStepLower();
                return true;
            }
            // Searches between x and E.x by halving. From x = 2 with E.x = 10 the first try is 6;
            // if the step is too high there, the next is 4, otherwise 8. T may stay as it was,
            // because a longer tread lies on the same line through L and T.
            if (!IsLast(x) && D < o.StepY) {
                double delta = std::fabs(E.x - x) / 2;
                bool found = false;
                for (int32_t k = 0; k < BisectionTries; ++k) {
                    x += d * delta;
                    double y;
                    // Where the ap line has no height, the one from the previous try is kept.
                    if (HeightAt(ap, x, y))
                        gy = y;
                    D = DistancePointToLine(L.x, L.y, T.x, T.y, x, gy);
                    if (std::fabs(D - o.StepY) < BisectionTolerance) {
                        pts.push_back(Tread(L, s, std::fabs(L.x - x), d));
                        pts.push_back({x, gy});
                        found = true;
                        break;
                    }
                    delta = D > o.StepY ? -std::fabs(delta) / 2 : std::fabs(delta) / 2;
                }
                if (!found)
                    return Fail("Μη σύγκλιση στον υπολογισμό βαθμίδων αναβαθμού (Α103)");
                // The points of this step were added inside the search, so the common ending below
                // must be skipped.
                continue;
            }
            pts.push_back(T);
            pts.push_back({x, gy});
        }
        return true;
    }

    // Walking down, the riser comes first and the tread after it. The tread is laid back from the
    // ground point towards L, so a positive slope falls inwards. From (0, 4) on ground y = 4 - x
    // with a level tread of 2 it adds (0, 2) and (2, 2).
    bool HigherFixedWidth()
    {
        double x = S.x;
        for (int32_t n = 0; d * x < d * E.x; ++n) {
            if (n > WidthSteps())
                return Fail("Υπολογισμός βαθμίδων αναβαθμού (Α105)");
            const TPt L = pts.back();
            x = Clamp(L.x);
            double gy;
            if (!HeightAt(ap, x, gy))
                return Fail("Υπολογισμός βαθμίδων αναβαθμού (Α105)");
            const TPt R = Tread({x, gy}, s, std::fabs(x - L.x), -d);
            // The riser takes its x from L and not from R, so it stays vertical even when the
            // tread itself is vertical and R does not come back to L.x.
            pts.push_back({L.x, R.y});
            pts.push_back({x, gy});
        }
        return true;
    }

    bool HigherFixedRise()
    {
        const int32_t bound = 2 + static_cast<int32_t>(std::ceil(std::fabs(S.y - E.y) / o.StepY));
        TPt C;
        int32_t n = 0;
        do {
            if (n++ > bound)
                return Fail("Υπολογισμός βαθμίδων αναβαθμού (Α106)");
            const TPt L = pts.back();
            // Goes down one step height from L, but not below E. The tread then runs outwards with
            // slope -s, which is the same inward fall as in the other walks, seen from its inner
            // end.
            TPt F{L.x, L.y - o.StepY};
            if (F.y < E.y)
                F.y = E.y;
            const TPt T0 = Tread(F, -s, 0.1, d);
            std::unique_ptr<TCurve> line;
            if (!RaisedCrossing(section, an, ap, F, T0, 0, C, line))
                return Fail("Υπολογισμός βαθμίδων αναβαθμού (Α106)");
            // When less than StepYMin would remain above E, or the crossing is already below it,
            // this step ends at E itself and its corner is worked back from there. Setting C to E
            // also ends the loop.
            if (E.y > C.y - o.StepYMin) {
                C = E;
                F = Tread(E, s, std::fabs(E.x - F.x), -d);
            }
            pts.push_back(F);
            pts.push_back(C);
        } while (C.y > E.y);
        return true;
    }

    void MergeLastStepHigher()
    {
        // The counterpart for walking down: entry n - 3 is the top of the previous step's riser,
        // and its corner is placed at the height of a tread laid back from E. With S alone, a
        // single step leads to E.
        const size_t n = pts.size();
        if (n > 2) {
            const TPt Q = pts[n - 3];
            pts[n - 2] = Tread(E, s, std::fabs(E.x - Q.x), -d);
            pts[n - 1] = E;
        } else {
            pts.push_back(Tread(E, s, std::fabs(E.x - S.x), -d));
            pts.push_back(E);
        }
    }

    bool HigherWidthAndRise()
    {
        double x = S.x;
        for (int32_t n = 0; d * x < d * E.x; ++n) {
            if (n > WidthSteps())
                return Fail("Υπολογισμός βαθμίδων αναβαθμού (Α108)");
            const TPt L = pts.back();
            x = Clamp(L.x);
            double gy;
            if (!HeightAt(ap, x, gy))
                return Fail("Υπολογισμός βαθμίδων αναβαθμού (Α108)");
            TPt R = Tread({x, gy}, s, std::fabs(x - L.x), -d);
            // Here the step height is the distance from L, the top of the riser, to the line of
            // the tread below it.
            double D = DistancePointToLine(R.x, R.y, x, gy, L.x, L.y);
            if (IsLast(x) && D < o.StepYMin) {
                MergeLastStepHigher();
                return true;
            }
            if (!IsLast(x) && D < o.StepY) {
                double delta = std::fabs(E.x - x) / 2;
                bool found = false;
                for (int32_t k = 0; k < BisectionTries; ++k) {
                    x += d * delta;
                    double y;
                    if (HeightAt(ap, x, y))
                        gy = y;
                    // Unlike in the walk upwards, the tread hangs from the ground point, so each
                    // try moves it and R has to be worked out again. The R of the accepted try is
                    // the one added after the search.
                    R = Tread({x, gy}, s, std::fabs(x - L.x), -d);
                    D = DistancePointToLine(R.x, R.y, x, gy, L.x, L.y);
                    if (std::fabs(D - o.StepY) < BisectionTolerance) {
                        found = true;
                        break;
                    }
                    delta = D > o.StepY ? -std::fabs(delta) / 2 : std::fabs(delta) / 2;
                }
                if (!found)
                    return Fail("Μη σύγκλιση στον υπολογισμό βαθμίδων αναβαθμού (Α107)");
            }
            pts.push_back({L.x, R.y});
            pts.push_back({x, gy});
        }
        return true;
    }

    TDiatomh& section;
    TCurve& an;
    TCurve& ap;
    const TAnabOptions o;
    const TPt S, E;
    double w = 0, wmin = 0, s = 0;
    int d = 1;
};

// The points come in a separate list because the curve is emptied first; values still to be used
// must be read from it beforehand.
void SetPoints(TCurve& c, const std::vector<TPt>& pts)
{
    c.ClearPoints();
    for (const TPt& p : pts)
        c.NewPoint(-1, spPoint, p.x, p.y, 0);
    c.ReCalcLimits();
}

bool Finite(TPt p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool OfCurrentRoad(const TDiatomh& section, const TCurve& c)
{
    // A CurRoad of -1 stands for no restriction, so curves of all roads match.
    return section.CurRoad == -1 || c.Road == section.CurRoad;
}

// The family's curves in the family's order: by id, or lower curves first.
std::vector<TCurve*> SortedFamily(TDiatomh& section, int32_t fCode)
{
    std::vector<TCurve*> curves = section.CurvesOfFamily(fCode);
    if (curves.empty())
        return curves;
    // The sorting rearranges section.Curves itself, not just the returned list. A family with any
    // other rule keeps the order it has.
    const int32_t rule = curves.front()->Catalogue().Family(fCode).SortBy;
    if (rule == 0) {
        section.SortFKSBy(CompareCurvesById, fCode, 0, 0);
    } else if (rule == 1) {
        // Exchanges one neighbouring pair at a time and then fetches the family again, as the
        // exchange makes the fetched list out of date. The loop ends after a pass that finds no
        // pair to exchange.
        for (bool exchanged = true; exchanged;) {
            exchanged = false;
            std::vector<TCurve*> now = section.CurvesOfFamily(fCode);
            for (size_t k = 1; k < now.size(); ++k)
                if (now[k]->isUpDownFrom(*now[k - 1]) == 2) {
                    // Curves of other families may lie between the two, so their places are looked
                    // up in the full list of curves.
                    const int32_t a = section.Curves.IndexOf(now[k - 1]);
                    const int32_t b = section.Curves.IndexOf(now[k]);
                    section.Curves.Exchange(a, b);
                    exchanged = true;
                    break;
                }
        }
    }
    return section.CurvesOfFamily(fCode);
}

bool CalcAnabsWith(TDiatomh& section, TWorksClosing& closing, bool composite)
{
    section.FysPer();
    // The family's old areas go first, so that closing the curves again does not leave them beside
    // the new ones.
    DelEmbadaByfCode(section, BenchFamily);
    if (!composite) {
        RebuildAnabPer(section, true);
    } else {
        TCurve* ap = section.AnabPer();
        ap->ClearPoints();
        section.FysPer()->CopyPointsTo(ap);
        ap->ReCalcLimits();
        // Joins the design curves of family 1 one after another, each onto the result of those
        // before. The limits are brought up to date after each join because ap is both the input
        // and the output of the next.
        for (TCurve* design : section.CurvesOfFamily(1)) {
            JoinAtoBinN(design, ap, ap, 2);
            ap->ReCalcLimits();
        }
    }
    for (TCurve* c : section.CurvesOfFamily(BenchFamily))
        if (OfCurrentRoad(section, *c))
            c->UsedState = 0;
    return closing.CalcGenCurves(section, BenchFamily);
}

}  // namespace

void DelEmbadaByfCode(TDiatomh& section, int32_t afCode)
{
    const TSectionWorks& works = section.Works();
    // Runs backwards, so deleting an entry does not shift those still to be visited. Areas drawn
    // by the user are kept even when they belong to the family.
    for (int32_t i = section.Embada.Count() - 1; i >= 0; --i) {
        const TEmbado* e = section.Embada.GetItem(i);
        if (e->Kind != ekUserDrawn && works.Ergasia(e->eCode()).fCode == afCode)
            section.Embada.Delete(i);
    }
}

// Starts again from a copy of the ground line and, when join is set, lays the design line Tex over
// it. Earlier joins are lost, so it can be called repeatedly with the same result.
void RebuildAnabPer(TDiatomh& section, bool join)
{
    TCurve* ap = section.AnabPer();
    TCurve* fp = section.FysPer();
    ap->ClearPoints();
    fp->CopyPointsTo(ap);
    ap->ReCalcLimits();
    if (join)
        JoinAtoBinN(section.Tex(), ap, ap, 2);
    ap->ReCalcLimits();
}

// Uses just the two end points of an and replaces all of its points, either with the steps or,
// when none can be built, with the straight line between the ends. A curve of fewer than two
// points is left alone.
void CreateAnabSteps(TDiatomh& section, TCurve& an, TCurve& ap)
{
    if (an.Count() < 2)
        return;
    const TPt A{an.GetX(0), an.GetY(0)};
    const TPt B{an.GetX(an.Count() - 1), an.GetY(an.Count() - 1)};
    const TAnabOptions o = BenchOptions(section);
    const auto straight = [&] { SetPoints(an, {A, B}); };
    // Written as a negated comparison so that a value that is not a number is refused too; a test
    // for zero or less would let it through. The step sizes are divisors in the step limits.
    if (!(o.StepX > 0) || !(o.StepY > 0) || !std::isfinite(o.StepX) || !std::isfinite(o.StepY) ||
        !(section.DxFactor > 0)) {
        AddError(section, TranslateText("Το οριζόντιο και το κατακόρυφο βήμα των αναβαθμών πρέπει να είναι θετικά."));
        straight();
        return;
    }
    // Ends at nearly the same x give the walk no direction, so the line stays straight without a
    // message.
    if (!Finite(A) || !Finite(B) || std::fabs(A.x - B.x) < LastStepTolerance) {
        straight();
        return;
    }
    TPt S, E;
    // S is where the walk begins: the lower end for StepStart 1, otherwise the higher. When both
    // are equally high, B is the start in either case.
    if (o.StepStart == 1) {
        S = B.y > A.y ? A : B;
        E = B.y > A.y ? B : A;
    } else {
        S = B.y < A.y ? A : B;
        E = B.y < A.y ? B : A;
    }
    ap.ReCalcLimits();
    TStepBuilder builder(section, an, ap, o, S, E);
    // The points gathered before the failure are dropped, so the curve does not end up with part
    // of its steps.
    if (!builder.Build()) {
        straight();
        return;
    }
    SetPoints(an, builder.pts);
    // The walk may have gone against the curve's former direction, so its direction is set anew
    // once the points are in.
    an.MakeClockWise();
    an.ReCalcLimits();
}

bool CalcAnabs(TDiatomh& section, TWorksClosing& closing) { return CalcAnabsWith(section, closing, false); }

bool CalcAnabsComposite(TDiatomh& section, TWorksClosing& closing) { return CalcAnabsWith(section, closing, true); }

// Returns true when at least one bench was added. That is separate from CalcOk, which tells
// whether closing the benches worked, so both have to be looked at.
bool AddAutoAnabs(TDiatomh& section, int32_t aeCode, TWorksClosing& closing)
{
    TCurve* ap = section.AnabPer();
    TCurve* fp = section.FysPer();
    TCurve* tex = section.Tex();
    if (!section.CalcOk) {
        AddError(section, TranslateText("Για την αυτόματη εισαγωγή αναβαθμών η διατομή πρέπει να έχει υπολογιστεί."));
        return false;
    }
    const char* missing = "Για την αυτόματη εισαγωγή αναβαθμών πρέπει να έχει υπολογιστεί η \"%s\".";
    if (fp->Count() <= 1) {
        AddError(section, TranslateTextFmt(missing, {fp->GetName()}));
        return false;
    }
    if (tex->Count() <= 1) {
        AddError(section, TranslateTextFmt(missing, {tex->GetName()}));
        return false;
    }
    if (ap->Count() < 2)
        RebuildAnabPer(section, true);
    ap->ReCalcLimits();
    tex->ReCalcLimits();

    TTomes tomes;
    tex->FindTomes(*ap, tomes);
    // Candidates lie between two neighbouring crossings of the design and ap lines. With fewer
    // than two there is nothing to search, and only the existing benches are worked out again.
    if (tomes.GetCount() < 2) {
        section.CalcOk = CalcAnabs(section, closing);
        return false;
    }
    const TAnabOptions o = BenchOptions(section);
    std::vector<TAnabObj> cands;
    const int32_t apLast = ap->Count() - 1;
    const int32_t texLast = tex->Count() - 1;
    for (int32_t k = 0; k + 1 < tomes.GetCount(); ++k) {
        const TTomhPoint* c = tomes.GetTomh(k, swCurve2);
        const TTomhPoint* c1 = tomes.GetTomh(k + 1, swCurve2);
        // The stretch on ap runs from segment s to the segment ending at vertex e, while dp is a
        // design vertex past the first crossing, held to the last one. Stretches whose indices
        // leave either line are skipped.
        const int32_t s = c->s2 == 3 ? c->t2 - 1 : c->t2;
        const int32_t e = c1->t2;
        int32_t dp = c->s1 == 3 ? c->t1 : c->t1 + 1;
        if (dp > texLast)
            dp = texLast;
        if (s < 0 || s + 1 > apLast || e > apLast || dp < 0)
            continue;
        const double ux = ap->GetX(s + 1) - c->X, uy = ap->GetY(s + 1) - c->Y;
        const double vx = tex->GetX(dp) - c->X, vy = tex->GetY(dp) - c->Y;
        // The cross product tells on which side of ap the design runs. With ap going along (1, 0)
        // and the design along (1, 1) it is 1, so the design lies above; zero or less skips the
        // stretch.
        if (!(ux * vy - uy * vx > 0))
            continue;
        TAnabObj* cur = nullptr;
        // h is the slope of the last segment taken into a candidate. At 0 the test for a change of
        // direction cannot succeed, so the first segment always passes it.
        double h = 0;
        for (int32_t g = s; g <= e - 1; ++g) {
            const double x0 = ap->GetX(g), x1 = ap->GetX(g + 1);
            // A vertical segment has no slope to divide by. It is passed over without closing the
            // current candidate.
            if (x0 == x1)
                continue;
            const double u = (ap->GetY(g + 1) - ap->GetY(g)) * 100 / (x1 - x0);
            // The first and last segments are cut at the crossings, so a candidate does not reach
            // beyond the stretch. A rise of 1 over 4 gives u = 25.
            const TPt start = g == s ? TPt{c->X, c->Y} : TPt{x0, ap->GetY(g)};
            const TPt end = g == e - 1 ? TPt{c1->X, c1->Y} : TPt{x1, ap->GetY(g + 1)};
            // Ground that is too flat ends the candidate but leaves it open to merging, so a short
            // level piece can be bridged later. Ground that is too steep, or a change between
            // rising and falling, closes it for good.
            if (std::fabs(u) < o.GroundKlishMin) {
                cur = nullptr;
            } else if (std::fabs(u) > o.GroundKlishMax) {
                if (cur)
                    cur->Mergable = false;
                cur = nullptr;
                h = 0;
            } else {
                if (u * h < 0) {
                    if (cur)
                        cur->Mergable = false;
                    cur = nullptr;
                }
                if (cur) {
                    cur->lx = end.x;
                    cur->ly = end.y;
                } else {
                    cands.push_back({start.x, start.y, end.x, end.y, true});
                    // The pointer is taken afresh after each push_back, since the vector may move
                    // its entries. A new entry is added only while cur is null, so no older
                    // pointer is in use then.
                    cur = &cands.back();
                }
                h = u;
            }
        }
    }
    // Going backwards lets a run of neighbours collapse in one pass, each into the one before it.
    // With a limit of 0.5, a candidate ending at x 10 and the next starting at 10.4 become one.
    for (size_t k = cands.size(); k-- > 1;)
        if (cands[k].Mergable && cands[k - 1].Mergable &&
            std::fabs(cands[k].fx - cands[k - 1].lx) <= o.GroundDxMin * section.DxFactor) {
            cands[k - 1].lx = cands[k].lx;
            cands[k - 1].ly = cands[k].ly;
            cands.erase(cands.begin() + static_cast<std::ptrdiff_t>(k));
        }
    const auto narrow = [&](const TAnabObj& a) { return std::fabs(a.fx - a.lx) < o.StepXMin * section.DxFactor; };
    const auto low = [&](const TAnabObj& a) { return std::fabs(a.fy - a.ly) < o.StepYMin; };
    // Drops candidates smaller than the smallest step in the measure their kind keeps: width for
    // 0, height for 1 and either of them for 2.
    std::erase_if(cands, [&](const TAnabObj& a) {
        switch (o.StepKind) {
        case 0:
            return narrow(a);
        case 1:
            return low(a);
        case 2:
            return narrow(a) || low(a);
        default:
            return false;
        }
    });
    // Fetched before new curves are created, so candidates are compared with the earlier benches
    // alone. One that shares some x range with any of these is dropped, which prevents doubled
    // benches on a repeated call.
    const std::vector<TCurve*> existing = section.CurvesOfFamily(BenchFamily);
    if (!existing.empty())
        for (size_t k = cands.size(); k-- > 0;) {
            auto line = ScratchLine(section, *ap, {cands[k].fx, cands[k].fy}, {cands[k].lx, cands[k].ly});
            for (TCurve* b : existing) {
                b->ReCalcLimits();
                int32_t overlap = 0;
                XRangeRelation(*line, *b, overlap);
                if (overlap != 0) {
                    cands.erase(cands.begin() + static_cast<std::ptrdiff_t>(k));
                    // The candidate at k is gone, so it must not be compared with the remaining
                    // benches.
                    break;
                }
            }
        }
    // Each candidate becomes a real curve of the section with two points, which are then replaced
    // by the steps.
    for (const TAnabObj& a : cands) {
        TCurve* an = section.NewCurveByEKS(aeCode, 0, 0);
        an->NewPoint(-1, spPoint, a.fx, a.fy, 0);
        an->NewPoint(-1, spPoint, a.lx, a.ly, 0);
        an->ReCalcLimits();
        CreateAnabSteps(section, *an, *ap);
    }
    const bool inserted = !cands.empty();
    // Closes old and new benches together, even when no candidate was left, and the computed
    // columns are renewed afterwards from that result.
    section.CalcOk = CalcAnabs(section, closing);
    closing.CalcedSthlesCompute(section);
    if (!inserted)
        AddError(section, TranslateText("Δεν μπορεί να γίνει αυτόματη εισαγωγή αναβαθμών."));
    return inserted;
}

// Lays the steps of one bench anew from its end points and closes the whole family again in its
// order. The first failure stops the loop, so later curves stay unclosed and CalcOk becomes false.
void ReCreateAnab(TDiatomh& section, TCurve& an, TWorksClosing& closing)
{
    if (section.FysPer()->Count() <= 1) {
        AddError(section, TranslateText("Για την αυτόματη εισαγωγή αναβαθμών πρέπει να έχει υπολογιστεί η διατομή."));
        return;
    }
    DelEmbadaByfCode(section, BenchFamily);
    // The design is joined only when it has at least one segment; otherwise the benches are
    // measured against the ground alone.
    RebuildAnabPer(section, section.Tex()->Count() > 1);
    TCurve* ap = section.AnabPer();
    bool result = true;
    for (TCurve* c : SortedFamily(section, BenchFamily)) {
        if (!result)
            break;
        if (c == &an && an.Count() >= 2) {
            TPt ends[2] = {{an.GetX(0), an.GetY(0)}, {an.GetX(an.Count() - 1), an.GetY(an.Count() - 1)}};
            for (TPt& p : ends) {
                int32_t index = -1, code = 0;
                // An end already on the ap line stays as it is. Otherwise it is moved vertically
                // to the line's height at its x, and an end with no height there makes the whole
                // calculation fail.
                if (FindSegmentOfPoint(p.x, p.y, *ap, index, code))
                    continue;
                double y;
                if (HeightAt(*ap, p.x, y))
                    p.y = y;
                else
                    result = false;
            }
            if (!result)
                break;
            // Former steps are removed first, so that the new ones are built from the corrected
            // ends.
            SetPoints(an, {ends[0], ends[1]});
            CreateAnabSteps(section, an, *ap);
        }
        result = closing.CloseCurve(*c, true);
    }
    section.CalcOk = result;
    closing.CalcedSthlesCompute(section);
}

}  // namespace vialtro
