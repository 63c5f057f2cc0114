// The loops of an ordinate line (the mass-haul diagram of a road): every
// horizontal chord that cuts the line off closes a hill above it or a
// valley below it, within which cut and fill balance. The loops become
// perimeters arranged in a containment tree; the distribution chords pass
// through the peaks, and the free-haul chords of a given length lie inside
// the loops.
#include "geometry/line.h"

#include <cmath>

namespace vialtro {

namespace {

constexpr int32_t BisectionSteps = 100;
constexpr double SampleOffset = 0.00015;

// The path from A to T along the line's points and its chords, taking a
// point's chord before its successor: a depth-first search with
// backtracking, kept on a stack of its own (its depth grows with the
// points along a loop). A point from which T cannot be reached is
// remembered, so that no point is searched twice. The path runs from A to
// T; false when T cannot be reached.
class TTracer {
public:
    explicit TTracer(int32_t points) : FDead(static_cast<size_t>(points), 0), FOnPath(static_cast<size_t>(points), 0)
    {
    }

    // A link met that leads back onto the path (a ring of links): the
    // trace abandons that way, and the line is reported.
    bool MetRing() const { return FMetRing; }

    bool Trace(TLinePoint* A, TLinePoint* T, std::vector<TLinePoint*>& path)
    {
        path.clear();
        ++FTrace;
        if (!A || !T)
            return false;
        struct TFrame {
            TLinePoint* Point;
            int Stage;  // 0 entering, 1 its chord tried, 2 both ways tried
        };
        std::vector<TFrame> stack{{A, 0}};
        while (!stack.empty()) {
            TFrame& f = stack.back();
            TLinePoint* p = f.Point;
            if (f.Stage == 0) {
                if (!p || CompareReal1e4(p->X, T->X) == 1 || Dead(p) || !Known(p)) {
                    stack.pop_back();
                    continue;
                }
                if (FOnPath[static_cast<size_t>(p->Index)] == FTrace) {
                    FMetRing = true;
                    stack.pop_back();
                    continue;
                }
                FOnPath[static_cast<size_t>(p->Index)] = FTrace;
                if (p == T) {
                    for (const TFrame& g : stack)
                        path.push_back(g.Point);
                    return true;
                }
                f.Stage = 1;
                stack.push_back({p->Corresponding, 0});
            } else if (f.Stage == 1) {
                f.Stage = 2;
                stack.push_back({p->Next(), 0});
            } else {
                FDead[static_cast<size_t>(p->Index)] = FTrace;
                FOnPath[static_cast<size_t>(p->Index)] = 0;
                stack.pop_back();
            }
        }
        return false;
    }

private:
    bool Known(const TLinePoint* p) const { return p->Index >= 0 && static_cast<size_t>(p->Index) < FDead.size(); }
    bool Dead(const TLinePoint* p) const { return Known(p) && FDead[static_cast<size_t>(p->Index)] == FTrace; }
    std::vector<int32_t> FDead;    // the trace in which a point was found to lead nowhere
    std::vector<int32_t> FOnPath;  // the trace on whose current path a point lies
    int32_t FTrace = 0;
    bool FMetRing = false;
};

std::unique_ptr<TLine> Chord(double x1, double x2, double y)
{
    auto chord = std::make_unique<TLine>();
    chord->Add(x1, y);
    chord->Add(x2, y);
    return chord;
}

bool LevelTest(const TLine& line, double a, double b, double c, bool below)
{
    auto onSide = [&](double y) {
        const int r = CompareReal1e4(y, c);
        return r == 0 || r == (below ? 2 : 1);
    };
    if (CompareReal1e4(a, b) == 0) {
        double y;
        int32_t nBefore, nAfter, nClosest;
        if (!line.AcquireX(a, y, nBefore, nAfter, nClosest))
            return false;
        const TLinePoint* p = line.getpoint(nClosest);
        if (CompareReal1e4(p->X, a) != 0)
            return onSide(y);
        return p->EndOfProperty != nullptr || onSide(p->Y);
    }
    TLine part(line, a, b);
    part.MixWithInterceptionsAtY(c, -LineInfinity, LineInfinity);
    const int32_t n = part.Count();
    if (n == 0)
        return false;
    // A sample to the right must fall on the part; one to the left counts
    // only when it does.
    auto right = [&](double x) {
        double y;
        return part.YAtX(x, y) >= 0 && onSide(y);
    };
    auto left = [&](double x) {
        double y;
        return part.YAtX(x, y) < 0 || onSide(y);
    };
    const TLinePoint* first = part.getpoint(0);
    const TLinePoint* last = part.getpoint(n - 1);
    if (!right(first->X + SampleOffset) || !left(last->X - SampleOffset))
        return false;
    const int32_t from = first->EndOfProperty ? first->EndOfProperty->Index + 1 : 1;
    const int32_t to = last->BelongsTo ? last->BelongsTo->Index - 1 : n - 2;
    for (int32_t i = from; i <= to; ++i) {
        const TLinePoint* p = part.getpoint(i);
        if (!right(p->X + SampleOffset) || !left(p->X - SampleOffset))
            return false;
    }
    return true;
}

// Whether perimeter L contains perimeter A: L's x range covers A's, and A
// hangs below L (both valleys) or sits on it (A a hill).
bool Contains(const TLine& L, const TLine& A)
{
    if (CompareReal1e4(L.fMinX, A.fMinX) == 1 || CompareReal1e4(A.fMaxX, L.fMaxX) == 1)
        return false;
    if (L.fArea() > 0 && A.fArea() > 0 && CompareReal1e4(A.fMaxY, L.fMinY) == 0)
        return true;
    return A.fArea() < 0 && CompareReal1e4(A.fMinY, L.fMaxY) == 0;
}

// The chord of length Lf between the levels topY and bottomY of a
// perimeter, by bisection of the level.
std::unique_ptr<TLine> BisectChord(const TLine& perimeter, double Lf, double topY, double bottomY, bool topWider)
{
    std::unique_ptr<TLine> crossings;
    for (int32_t step = 0; step < BisectionSteps; ++step) {
        const double level = (topY + bottomY) / 2;
        crossings = perimeter.FindIntersections(level, -LineInfinity, LineInfinity);
        const double length =
            crossings->Count() >= 2 ? crossings->getpoint(1)->X - crossings->getpoint(0)->X : 0;
        if (CompareReal1e4(length, Lf) == 0)
            break;
        if ((length < Lf) != topWider)
            topY = level;
        else
            bottomY = level;
    }
    if (!crossings || crossings->Count() < 2)
        return nullptr;
    const TLinePoint* a = crossings->getpoint(0);
    return Chord(a->X, crossings->getpoint(1)->X, a->Y);
}

// The chord of length Lf in a perimeter, or the perimeters that take its
// place (its children), appended to next.
void PlaceChord(const TLine& perimeter, double Lf, TLineList& chords, std::vector<const TLine*>& next)
{
    double tx1 = 0, tx2 = 0, ty = 0, bx1 = 0, bx2 = 0, by = 0;
    const bool sides = perimeter.FindTopBottomWidth(tx1, tx2, ty, bx1, bx2, by);
    const double area = perimeter.fArea();
    if (area == 0)
        return;
    // The side of the chord (the top of a valley, the bottom of a hill) and
    // the opposite side, the peak.
    const bool valley = area > 0;
    const double chordWidth = valley ? tx2 - tx1 : bx2 - bx1;
    if (Lf >= chordWidth || CompareReal1e4(Lf, chordWidth) == 0) {
        chords.Add(valley ? Chord(tx1, tx2, ty) : Chord(bx1, bx2, by));
        return;
    }
    if (!sides)
        return;
    const double peakWidth = valley ? bx2 - bx1 : tx2 - tx1;
    switch (CompareReal1e4(Lf, peakWidth)) {
    case 2:
        for (int32_t i = perimeter.ChildLines.Count() - 1; i >= 0; --i)
            next.push_back(perimeter.ChildLines.getline(i));
        break;
    case 1:
        if (auto chord = BisectChord(perimeter, Lf, ty, by, tx2 - tx1 > bx2 - bx1))
            chords.Add(std::move(chord));
        break;
    default: break;
    }
}

}  // namespace

bool TLine::FindTopBottomWidth(double& TopX1, double& TopX2, double& TopY, double& BottomX1, double& BottomX2,
                               double& BottomY) const
{
    const double area = fArea();
    if (Count() == 0 || area == 0)
        return false;
    const TLinePoint* first = getpoint(0);
    const TLinePoint* last = getpoint(Count() - 1);
    const bool valley = area > 0;
    // The lowest peak of a valley, the highest of a hill; a later point
    // replaces the best only when beyond it by more than 1e-4.
    const TLinePoint* best = nullptr;
    for (const auto& p : FPoints)
        if (p->PeakStart() && (!best || CompareReal1e4(p->Y, best->Y) == (valley ? 2 : 1)))
            best = p.get();
    double& chordX1 = valley ? TopX1 : BottomX1;
    double& chordX2 = valley ? TopX2 : BottomX2;
    double& chordY = valley ? TopY : BottomY;
    chordX1 = first->X;
    chordX2 = last->X;
    chordY = first->Y;
    if (!best)
        return false;
    (valley ? BottomX1 : TopX1) = best->PeakStart()->X;
    (valley ? BottomX2 : TopX2) = best->PeakEnd()->X;
    (valley ? BottomY : TopY) = best->Y;
    return true;
}

std::unique_ptr<TLineList> TLine::FindAllPerimeters() const
{
    auto result = std::make_unique<TLineList>();
    TLine copy(*this, -1, -1);
    copy.FindPeaks();
    copy.MixWithInterceptionsAtYofPeaks();
    copy.Add(0, dirFront);
    copy.Add(copy.Count() - 1, dirBack);
    std::vector<TLinePoint*> points;
    for (const auto& p : copy.FPoints)
        points.push_back(p.get());
    TTracer tracer(copy.Count());
    std::vector<TLinePoint*> path;
    for (TLinePoint* P : points) {
        if (!P->Corresponding || !tracer.Trace(P->Next(), P->Corresponding, path))
            continue;
        auto perimeter = std::make_unique<TLine>();
        perimeter->Add(P->X, P->Y);
        for (const TLinePoint* q : path)
            perimeter->Add(q->X, q->Y);
        result->Add(std::move(perimeter));
    }
    if (tracer.MetRing())
        throw ELineError("The perimeters of the line cannot be traced: its chords form a ring");
    result->OrganizeTree();
    return result;
}

void TLineList::DecomposeTree()
{
    for (TLine* line : FLines) {
        line->ChildLines.Clear();
        line->Parent = nullptr;
    }
}

void TLineList::OrganizeTree()
{
    DecomposeTree();
    for (TLine* A : FLines)
        for (TLine* L : FLines)
            if (L != A && Contains(*L, *A)) {
                A->Parent = L;
                L->ChildLines.Add(A);
                break;
            }
}

std::unique_ptr<TLineList> TLine::FindHelpDistrLines() const
{
    auto result = std::make_unique<TLineList>();
    for (const auto& P : FPoints) {
        if (!P->PeakStart())
            continue;
        const std::unique_ptr<TLine> crossings = FindIntersections(P->Y, -LineInfinity, LineInfinity);
        double y;
        int32_t nBefore, nAfter, nClosest;
        crossings->AcquireX(P->X, y, nBefore, nAfter, nClosest);
        if (nBefore >= 0 && nAfter >= 0)
            result->Add(Chord(crossings->getpoint(nBefore)->X, crossings->getpoint(nAfter)->X, P->Y));
    }
    return result;
}

std::unique_ptr<TLineList> TLine::FindFreeDistances(double Lf) const
{
    auto chords = std::make_unique<TLineList>();
    const TLine full(*this, -1, -1);
    const std::unique_ptr<TLineList> perimeters = full.FindAllPerimeters();
    // The roots first, each perimeter's children in place of it where the
    // chord does not fit, in the order of a depth-first walk.
    std::vector<const TLine*> pending;
    for (int32_t i = perimeters->Count() - 1; i >= 0; --i)
        if (!perimeters->getline(i)->Parent)
            pending.push_back(perimeters->getline(i));
    while (!pending.empty()) {
        const TLine* p = pending.back();
        pending.pop_back();
        PlaceChord(*p, Lf, *chords, pending);
    }
    return chords;
}

bool TLine::OnOppositeSidesOfLevel(const TLine& other, double a, double b, double c) const
{
    return (LineAtOrBelowLevel(*this, a, b, c) && LineAtOrAboveLevel(other, a, b, c)) ||
           (LineAtOrBelowLevel(other, a, b, c) && LineAtOrAboveLevel(*this, a, b, c));
}

bool LineAtOrBelowLevel(const TLine& line, double a, double b, double c) { return LevelTest(line, a, b, c, true); }

bool LineAtOrAboveLevel(const TLine& line, double a, double b, double c) { return LevelTest(line, a, b, c, false); }

bool PerimeterSidesSeparate(const TLine& perimeter, double a, double b, double c)
{
    double tx1, tx2, ty, bx1, bx2, by;
    if (!perimeter.FindTopBottomWidth(tx1, tx2, ty, bx1, bx2, by))
        return false;
    return perimeter.OnOppositeSidesOfLevel(*Chord(tx1, tx2, ty), a, b, c) ||
           perimeter.OnOppositeSidesOfLevel(*Chord(bx1, bx2, by), a, b, c);
}

}  // namespace vialtro
