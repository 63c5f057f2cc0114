// The swept-path command of a road: both sides computed, their tracks
// thinned and merged into the inner and outer envelope, the outcome
// reported.
#include "analysis/swept/swept_path_calc.h"
#include "core/translate.h"
#include "geometry/plane_geometry.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace vialtro {

namespace {

// A point of Line at station x and offset w (plan position from the axis).
void SetPoint(TParPoint& p, double x, double w, uint8_t id1, uint8_t id2, bool follow, int32_t top)
{
    p._Xth = x;
    p._ID1 = id1;
    p._ID2 = id2;
    p.FollowAxis = follow;
    p.Top = top;
    // The offset is set last, when the station and the axis flag it goes with are already in
    // place.
    p._SetW(w);
}

void CopyPoint(TParPoint& to, const TParPoint& from, int32_t top)
{
    // Plan position and offset are both taken over as they stand, without _SetW. Only Top differs
    // from the source: the callers pass the id of the track the point came from, so the envelope
    // keeps its origin point by point.
    to._X = from._X;
    to._Y = from._Y;
    to._Xth = from._Xth;
    to._W = from._W;
    to._ID1 = from._ID1;
    to._ID2 = from._ID2;
    to.FollowAxis = from.FollowAxis;
    to.Top = top;
}

bool StationLess(const std::unique_ptr<TParPoint>& a, const std::unique_ptr<TParPoint>& b) { return a->_Xth < b->_Xth; }

// The points appended to Line since First join the earlier ones in station
// order; of two at one station the earlier one stays first.
void MergeAppended(TParLine& Line, size_t First)
{
    // Both ranges must already be in station order. First is an index and not an iterator because
    // appending may reallocate the vector. With First = 0, or nothing appended, the line stays as
    // it is.
    auto& pts = Line.ParPoints;
    std::inplace_merge(pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(First), pts.end(), StationLess);
}

// Whether a point at offset w lies beyond the width Other has at its station
// towards the side Sa (+1 the greater offsets, -1 the smaller): where Other
// has no width the point is taken.
bool Beyond(double Sa, double w, double Other) { return Other == Undefined || Sa * (w - Other) < 0; }

// Removes the inner points (the first and the last stay) for which Drop holds.
template <class F>
void DropInner(TParLine& Line, F Drop)
{
    auto& pts = Line.ParPoints;
    if (pts.size() < 3)
        return;
    const auto last = pts.end() - 1;
    // The range ends before the last point, so Drop is never asked about either end and the line
    // keeps its full length.
    const auto kept = std::remove_if(pts.begin() + 1, last, [&](const std::unique_ptr<TParPoint>& p) { return Drop(*p); });
    pts.erase(kept, last);
}

// Cuts a line to the stations 0 ... End, with a point at each cut.
void ClipLine(TParLine& Line, double End)
{
    auto& pts = Line.ParPoints;
    if (pts.empty())
        return;
    // Gives the index of the point at station x, inserting one if there is none, or -1 where the
    // line has no width or position there. The caller then leaves that end uncut.
    const auto cutAt = [&](double x) {
        int i = Line.ParPointAtXth(x);
        if (i >= 0)
            return i;
        // The width has to be read before the insertion, while the line still holds only its own
        // points.
        const double w = Line.GetWidthAtXth(x);
        i = Line.GetParallelPos(x, 0);
        if (i < 0 || w == Undefined)
            return -1;
        TParPoint* p = Line.InsertPoint(i);
        SetPoint(*p, x, w, ParStraight, ParStraight, true, 0);
        return i;
    };
    if (pts.front()->_Xth < 0) {
        const int i = cutAt(0);
        if (i > 0)
            pts.erase(pts.begin(), pts.begin() + i);
    }
    // The end index is looked up only after the front has been cut, as that erasure shifts the
    // indices.
    if (!pts.empty() && pts.back()->_Xth > End) {
        const int i = cutAt(End);
        if (i >= 0 && i + 1 < static_cast<int>(pts.size()))
            pts.erase(pts.begin() + i + 1, pts.end());
    }
}

}  // namespace

void TSweptPathCalc::OptimizeParLines(int SideSign)
{
    for (int j = 311; j <= 375; ++j) {
        if (j == 315)
            continue;
        TParLine* line = Road.ParLineByID(j * SideSign);
        if (!line)
            continue;
        auto& pts = line->ParPoints;
        std::vector<char> marked;
        // Each pass removes at most every other point, so a straight run needs several. Nine close
        // points in line lose 4 in the first pass and 2 in the second, which leaves 3; a pass with
        // fewer than 3 removals is the last.
        for (int pass = 0; pass < 50; ++pass) {
            const int n = static_cast<int>(pts.size());
            marked.assign(static_cast<size_t>(n), 0);
            int count = 0;
            for (int l = 0; l < n - 2;) {
                const TParPoint& p = *pts[static_cast<size_t>(l)];
                TParPoint& q = *pts[static_cast<size_t>(l + 1)];
                const TParPoint& r = *pts[static_cast<size_t>(l + 2)];
                // Points more than 1.0 apart in station are not thinned, so a removal leaves a gap
                // of at most 2.0.
                if (q._Xth - p._Xth > 1.0 || r._Xth - q._Xth > 1.0) {
                    ++l;
                    continue;
                }
                // The test runs in station and offset, not in plan, so a track parallel to a
                // curved axis counts as straight and thins out as well.
                if (PointNearSegmentXY(p._Xth, p._W, r._Xth, r._W, q._Xth, q._W, 0.0001)) {
                    q._PenUp = 1;
                    marked[static_cast<size_t>(l + 1)] = 1;
                    ++count;
                }
                // The step of two makes r the next p. The neighbours a point was tested against
                // therefore survive the pass.
                l += 2;
            }
            if (count > 0) {
                size_t k = 0;
                // The predicate ignores the point and goes by position: k moves on by one per call
                // and must stay in step with marked.
                const auto kept = std::remove_if(pts.begin(), pts.end(), [&](const std::unique_ptr<TParPoint>&) {
                    return marked[k++] != 0;
                });
                pts.erase(kept, pts.end());
            }
            if (count < 3)
                break;
        }
        line->ResetDrawing();
        line->Changed();
    }
}

void TSweptPathCalc::CreateCombinedSweptPath(int SideSign)
{
    const int S = SideSign;
    for (int i = 1; i <= 2; ++i) {
        // Sa turns the comparison round between the two envelopes and between the two sides. With
        // Sa = 1 the smaller offset wins in Beyond, so 2.40 is taken over 2.50; with Sa = -1 the
        // larger one does.
        const double Sa = S * (i == 1 ? 1.0 : -1.0);
        const int eid = (300 + i) * S;
        TParLine* E = Road.ParLineByID(eid);
        if (E)
            E->Clear();
        else
            E = Road.NewParLine(eid);
        E->Quiet = true;
        const TParLine* A = Road.ParLineByID((310 + i) * S);
        const TParLine* B = Road.ParLineByID((312 + i) * S);
        // The seed: the front corners and the edges at the last rear axle,
        // each where it lies beyond the other.
        const auto seed = [&](const TParLine* from, const TParLine* other) {
            if (!from)
                return;
            const size_t first = E->ParPoints.size();
            const int n = from->Count();
            int hint = 0;
            for (int k = 0; k < n; ++k) {
                const TParPoint& p = *from->ParPoints[static_cast<size_t>(k)];
                const double w = other ? other->GetWidthAtXthHinted(p._Xth, hint) : Undefined;
                // The first and last points of both seed tracks are taken even where they do not
                // lie beyond, so the envelope spans the stations of both.
                if (k == 0 || k == n - 1 || Beyond(Sa, p._W, w))
                    CopyPoint(*E->NewPoint(), p, from->ID);
            }
            MergeAppended(*E, first);
        };
        seed(A, B);
        seed(B, A);
        // Every other track joins where it lies beyond what the envelope
        // holds so far; a point halfway joins it back where it stops.
        for (int j = 317; j <= 375; ++j) {
            const int k = (j + i - 1) * S;
            const TParLine* T = Road.ParLineByID(k);
            if (!T || T->Count() == 0)
                continue;
            const size_t first = E->ParPoints.size();
            // New points wait here until the whole track has been compared. Widths are thus read
            // from the envelope as it was before this track, and its points stay in station order.
            std::vector<std::unique_ptr<TParPoint>> added;
            bool taken = false;
            const TParPoint* prev = nullptr;
            for (const auto& pp : T->ParPoints) {
                const TParPoint& p = *pp;
                // An envelope that is still empty has no width, so the whole track is taken.
                const double w = first > 0 ? E->GetWidthAtXth(p._Xth) : Undefined;
                if (Beyond(Sa, p._W, w)) {
                    auto c = std::make_unique<TParPoint>(E);
                    CopyPoint(*c, p, k);
                    added.push_back(std::move(c));
                    taken = true;
                } else if (taken && prev) {
                    // The track has just fallen back inside. With the last taken point at station
                    // 10 and this one at 12, a point at 11 with the envelope's own width closes
                    // the stretch.
                    const double xm = (prev->_Xth + p._Xth) / 2;
                    const double wm = E->GetWidthAtXth(xm);
                    if (wm != Undefined) {
                        auto c = std::make_unique<TParPoint>(E);
                        SetPoint(*c, xm, wm, p._ID1, p._ID2, p.FollowAxis, eid);
                        added.push_back(std::move(c));
                    }
                    taken = false;
                }
                prev = &p;
            }
            for (auto& c : added)
                E->ParPoints.push_back(std::move(c));
            MergeAppended(*E, first);
            // Clears the older points that the track now outdoes by more than 0.001. The track's
            // own points differ from it by nothing and stay.
            DropInner(*E, [&](const TParPoint& p) {
                const double w = T->GetWidthAtXth(p._Xth);
                return w != Undefined && Sa * (p._W - w) > 0.001;
            });
        }
        E->Quiet = false;
        E->ResetDrawing();
        E->Changed();
    }
    // The tracks can go only now, after the loop has built both envelopes from them.
    for (int id = 319; id <= 376; ++id)
        if (Road.ParLineByID(id * S))
            Road.DelParLine(id * S);
    const double end = Road.EndXth();
    for (int id = 301; id <= 376; ++id)
        if (TParLine* line = Road.ParLineByID(id * S); line && line->Count() > 0) {
            line->Quiet = true;
            // Clipping comes last, so the merge could still use the parts of the tracks that run
            // past the ends of the road.
            ClipLine(*line, end);
            line->Quiet = false;
            line->ResetDrawing();
            line->Changed();
        }
}

void TSweptPathCalc::CreateSweptPath(int Side)
{
    if (Side < 0 || Side > 2)
        return;
    struct TSide {
        int S;
        const char* Name;
        const char* Place;
        bool Run = false, Ok = false;
        TErrorRecord Rec;
    };
    TSide sides[2] = {{-1, "Αριστερά", "Αριστερά, όχημα %d, ΧΘ %f", false, false, {}}, {1, "Δεξιά", "Δεξιά, όχημα %d, ΧΘ %f", false, false, {}}};
    // Side 0 runs both sides, 1 only the left and 2 only the right.
    sides[0].Run = Side == 0 || Side == 1;
    sides[1].Run = Side == 0 || Side == 2;
    for (TSide& side : sides)
        if (side.Run)
            side.Ok = DrawSweptPath(2, side.S, side.Rec);
    for (TSide& side : sides) {
        if (!side.Run)
            continue;
        if (side.Ok) {
            // Thinning must come before the merge, which deletes most of the track lines it has
            // read.
            OptimizeParLines(side.S);
            CreateCombinedSweptPath(side.S);
        } else {
            // A failed side also loses the envelopes of an earlier run, so no outdated result
            // stays on the road.
            for (int id = 301; id <= 375; ++id)
                if (Road.ParLineByID(id * side.S))
                    Road.DelParLine(id * side.S);
        }
    }
    for (const TSide& side : sides) {
        if (!side.Run)
            continue;
        // A run that could not start has told why itself.
        if (!side.Ok && side.Rec.AngleDiff <= 5)
            continue;
        const std::string done = side.Rec.Stopped
                                     ? TranslateTextFmt("Οι τροχιές υπολογίστηκαν μόνο έως τη ΧΘ %f.", {side.Rec.StopXth})
                                     : TranslateText("Έγινε υπολογισμός τροχιών.");
        // An excess angle is reported even when the run succeeded. Ok with AngleDiff = 3 names the
        // unit and station and then the outcome; a failed run with AngleDiff = 8 ends with the
        // text that no calculation is possible.
        if (side.Ok && side.Rec.AngleDiff <= 0) {
            Report(TranslateText(side.Name) + ": " + done, side.Rec.Stopped);
            continue;
        }
        std::string text = TranslateTextFmt(side.Place, {side.Rec.Part, side.Rec.Xth}) + ": " +
                           TranslateTextFmt("Υπέρβαση γωνίας στροφής κατά %f°.", {side.Rec.AngleDiff}) + " ";
        text += side.Ok ? done : TranslateText("Ο υπολογισμός τροχιών δεν μπορεί να γίνει.");
        Report(text, true);
    }
}

}  // namespace vialtro
