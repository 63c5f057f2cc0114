#include "geometry/line.h"

#include "geometry/line_segment_levels.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <new>
#include <string>
#include <utility>

namespace vialtro {

namespace {

constexpr double Tolerance = 1e-4;

// The line's comparisons, inline where the crossings searches and the
// insertions call them for every segment and point.
inline int Compare1e4(double a, double b)
{
    if (std::fabs(a - b) < Tolerance)
        return 0;
    return a > b ? 1 : 2;
}

// a at or below b within the tolerance.
inline bool AtOrBelow(double a, double b)
{
    const int r = Compare1e4(a, b);
    return r == 0 || r == 2;
}

inline bool Between1e4(double a, double b, double c)
{
    return (AtOrBelow(a, b) && AtOrBelow(b, c)) || (AtOrBelow(c, b) && AtOrBelow(b, a));
}

inline bool LevelCrossing(double x1, double y1, double x2, double y2, double Y, double& x)
{
    if (Compare1e4(y1, y2) != 0) {
        if (Between1e4(y1, Y, y2)) {
            x = (x2 * y1 - x1 * y2 + (x1 - x2) * Y) / (y1 - y2);
            return true;
        }
        x = LineInfinity;
        return false;
    }
    if (Compare1e4(Y, (y1 + y2) / 2) != 0)
        return false;
    if (AtOrBelow(x, x1))
        x = x1;
    else if (AtOrBelow(x2, x))
        x = x2;
    return true;
}

// The state machine of the peak marks: 0 start, 1 falling, 2 falling then
// rising (a minimum behind), 3 rising then falling (a maximum behind), 4
// rising. Step classes: 0 flat, 1 falling, 2 rising.
int PeakState(int state, int step)
{
    switch (state) {
    case 0: return step == 0 ? 0 : (step == 1 ? 1 : 4);
    case 1:
    case 3: return step == 2 ? 2 : 1;
    default: return step == 1 ? 3 : 4;
    }
}

// The state machine of the run marks: 1 on a flat step, 2 when a run has
// just ended.
int RunState(int state, int step)
{
    if (state == 2)
        return step == 0 ? 1 : 0;
    if (step == 0)
        return 1;
    return state == 0 ? 0 : 2;
}

// The value rounded to 4 significant digits, written with 8 decimals.
std::string FixedDescr(double v)
{
    char buf[400];
    if (std::isfinite(v) && v != 0) {
        auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 3);
        std::from_chars(buf, r.ptr, v);
    }
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 8);
    return std::string(buf, r.ptr);
}

}  // namespace

int CompareReal1e4(double a, double b) { return Compare1e4(a, b); }

bool BetweenReal1e4(double a, double b, double c) { return Between1e4(a, b, c); }

bool LevelCrossingOfSegment(double x1, double y1, double x2, double y2, double Y, double& x)
{
    return LevelCrossing(x1, y1, x2, y2, Y, x);
}

// ---- TLinePoint ----

void TLinePoint::UpdateOwner() const
{
    if (OwnerLine)
        OwnerLine->UpdateMarks();
}

bool TLinePoint::IsMaximum() const
{
    UpdateOwner();
    return FIsMaximum;
}

bool TLinePoint::IsMinimum() const
{
    UpdateOwner();
    return FIsMinimum;
}

TLinePoint* TLinePoint::PeakStart() const
{
    UpdateOwner();
    return FPeakStart;
}

TLinePoint* TLinePoint::PeakEnd() const
{
    UpdateOwner();
    return FPeakEnd;
}

TLinePoint* TLinePoint::HorStart() const
{
    UpdateOwner();
    return FHorStart;
}

TLinePoint* TLinePoint::HorEnd() const
{
    UpdateOwner();
    return FHorEnd;
}

TLinePoint* TLinePoint::Next() const
{
    if (!OwnerLine || Index + 1 >= OwnerLine->Count() || Index < 0)
        return nullptr;
    return OwnerLine->FPoints[static_cast<size_t>(Index + 1)];
}

// ---- TLineList ----

TLineList::~TLineList() { Clear(); }

int32_t TLineList::Add(std::unique_ptr<TLine> ALine)
{
    if (!FOwns)
        throw EListIndexError("The list does not own its lines");
    FLines.push_back(nullptr);
    FLines.back() = ALine.release();
    return Count() - 1;
}

int32_t TLineList::Add(TLine* ALine)
{
    if (FOwns)
        return Add(std::unique_ptr<TLine>(ALine));
    FLines.push_back(ALine);
    return Count() - 1;
}

TLine* TLineList::getline(int32_t n) const
{
    if (n < 0 || n >= Count())
        throw EListIndexError("List index out of bounds (" + std::to_string(n) + ")");
    return FLines[static_cast<size_t>(n)];
}

void TLineList::setLine(int32_t n, TLine* NewLine)
{
    getline(n);
    if (FOwns)
        const std::unique_ptr<TLine> old(FLines[static_cast<size_t>(n)]);
    FLines[static_cast<size_t>(n)] = NewLine;
}

void TLineList::setLine(int32_t n, std::unique_ptr<TLine> NewLine)
{
    if (!FOwns)
        throw EListIndexError("The list does not own its lines");
    getline(n);
    setLine(n, NewLine.release());
}

void TLineList::Clear()
{
    if (FOwns)
        for (TLine* line : FLines)
            const std::unique_ptr<TLine> old(line);
    FLines.clear();
}

// ---- TLine: construction and lookups ----

TLine::TLine(const TLine& SomeLine, int32_t n1, int32_t n2)
{
    const int32_t count = SomeLine.Count();
    if (n1 < 0)
        n1 = 0;
    if (n2 < 0 || n2 >= count)
        n2 = count - 1;
    std::vector<TLinePoint*> copies(static_cast<size_t>(std::max(count, 0)), nullptr);
    for (int32_t i = n1; i <= n2; ++i) {
        const TLinePoint* p = SomeLine.FPoints[static_cast<size_t>(i)];
        copies[static_cast<size_t>(i)] = FPoints[static_cast<size_t>(Add(p->X, p->Y))];
    }
    for (int32_t i = n1; i <= n2; ++i) {
        const TLinePoint* c = SomeLine.FPoints[static_cast<size_t>(i)]->Corresponding;
        if (c && c->OwnerLine == &SomeLine && c->Index >= n1 && c->Index <= n2)
            copies[static_cast<size_t>(i)]->Corresponding = copies[static_cast<size_t>(c->Index)];
    }
}

TLine::TLine(const TLine& SomeLine, double x1, double x2)
{
    if (x1 > x2)
        std::swap(x1, x2);
    double y1, y2;
    int32_t b1, a1, c1, b2, a2, c2;
    if (!SomeLine.AcquireX(x1, y1, b1, a1, c1) || !SomeLine.AcquireX(x2, y2, b2, a2, c2))
        return;
    const auto& src = SomeLine.FPoints;
    Add(x1, y1);
    const int32_t first = Compare1e4(src[static_cast<size_t>(c1)]->X, x1) == 0 ? c1 : a1;
    int32_t last = b2;
    if (Compare1e4(src[static_cast<size_t>(c2)]->X, x2) == 0) {
        const TLinePoint* at = src[static_cast<size_t>(c2)];
        last = at->EndOfProperty ? at->EndOfProperty->Index : c2;
    }
    std::vector<std::pair<const TLinePoint*, TLinePoint*>> copied;
    if (first >= 0)
        for (int32_t i = first; i <= last; ++i) {
            const TLinePoint* p = src[static_cast<size_t>(i)];
            copied.emplace_back(p, FPoints[static_cast<size_t>(Add(p->X, p->Y))]);
        }
    Add(x2, y2);
    for (auto [p, copy] : copied) {
        const TLinePoint* c = p->Corresponding;
        if (!c || !Between1e4(x1, c->X, x2))
            continue;
        const auto it = std::find_if(copied.begin(), copied.end(), [c](const auto& e) { return e.first == c; });
        if (it != copied.end()) {
            copy->Corresponding = it->second;
        } else {
            double y;
            const int32_t at = YAtX(c->X, y);
            if (at >= 0 && Compare1e4(FPoints[static_cast<size_t>(at)]->X, c->X) == 0)
                copy->Corresponding = FPoints[static_cast<size_t>(at)];
        }
    }
}

TLine::~TLine() = default;

TLinePoint* TLine::getpoint(int32_t n) const
{
    if (n < 0 || n >= Count())
        throw EListIndexError("List index out of bounds (" + std::to_string(n) + ")");
    return FPoints[static_cast<size_t>(n)];
}

double TLine::fArea() const
{
    if (!FAreaValid)
        RecomputeArea();
    return FArea;
}

void TLine::RecomputeArea() const
{
    FAreaValid = true;
    const size_t n = FPoints.size();
    if (n == 0)
        return;
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        const TLinePoint& p = *FPoints[i];
        const TLinePoint& q = *FPoints[i + 1 == n ? 0 : i + 1];
        sum += p.X * q.Y - q.X * p.Y;
    }
    FArea = sum / 2;
}

void TLine::UpdateMarks() const
{
    if (FMarksValid)
        return;
    FMarksValid = true;
    auto* self = const_cast<TLine*>(this);
    self->FindPeaks();
    self->FindHorSegments();
}

void TLine::TakeExtent(double X, double Y)
{
    fMinX = std::min(fMinX, X);
    fMaxX = std::max(fMaxX, X);
    fMinY = std::min(fMinY, Y);
    fMaxY = std::max(fMaxY, Y);
}

// ---- TLine: the store of points ----

// A block of points: its header, padded to a cache line so that the points
// after it start on one, then room for Room points, of which the first Used
// are made. The blocks of a store are chained from the last back.
struct TLine::TPointStore::TBlock {
    static constexpr size_t Align = 64;
    // The first block holds a few points (most lines are short); each next
    // one twice its predecessor's, up to about 32 KiB.
    static constexpr int32_t FirstRoom = 4;
    static constexpr int32_t MostRoom = 256;
    TBlock* Prev;
    int32_t Used;
    int32_t Room;
    static constexpr size_t HeaderBytes = (sizeof(TBlock*) + 2 * sizeof(int32_t) + Align - 1) / Align * Align;
    TLinePoint* Points() { return reinterpret_cast<TLinePoint*>(reinterpret_cast<char*>(this) + HeaderBytes); }
};

TLine::TPointStore::~TPointStore()
{
    while (TBlock* b = FLast) {
        TLinePoint* points = b->Points();
        for (int32_t i = 0; i < b->Used; ++i)
            points[i].~TLinePoint();
        FLast = b->Prev;
        ::operator delete(static_cast<void*>(b), std::align_val_t(TBlock::Align));
    }
}

TLinePoint* TLine::TPointStore::Make()
{
    if (!FLast || FLast->Used == FLast->Room) {
        const int32_t room = FLast ? std::min(FLast->Room * 2, TBlock::MostRoom) : TBlock::FirstRoom;
        void* raw = ::operator new(TBlock::HeaderBytes + sizeof(TLinePoint) * static_cast<size_t>(room),
                                   std::align_val_t(TBlock::Align));
        auto* b = ::new (raw) TBlock{FLast, 0, room};
        FLast = b;
    }
    TLinePoint* p = ::new (static_cast<void*>(FLast->Points() + FLast->Used)) TLinePoint();
    ++FLast->Used;
    return p;
}

TLinePoint* TLine::NewPoint(double X, double Y)
{
    TLinePoint* p = FStore.Make();
    p->OwnerLine = this;
    p->X = X;
    p->Y = Y;
    p->ID = Count();
    return p;
}

void TLine::InsertAt(int32_t pos, TLinePoint* p)
{
    if (pos == Count()) {
        p->Index = pos;
        FPoints.push_back(p);
    } else {
        FPoints.insert(FPoints.begin() + pos, p);
        Renumber(pos);
    }
    Changed();
}

void TLine::Renumber(int32_t from)
{
    for (int32_t i = std::max(from, 0); i < Count(); ++i)
        FPoints[static_cast<size_t>(i)]->Index = i;
}

int32_t TLine::SimpleAdd(double x, double y)
{
    TLinePoint* p = FStore.Make();
    p->OwnerLine = this;
    p->X = x;
    p->Y = y;
    TakeExtent(x, y);
    FPoints.push_back(p);
    FLevelIndex.reset();
    FLevelQueries = 0;
    return Count() - 1;
}

bool TLine::AcquireX(double X, double& Y, int32_t& nBefore, int32_t& nAfter, int32_t& nClosest) const
{
    const int32_t count = Count();
    auto at = [this](int32_t i) { return FPoints[static_cast<size_t>(i)]; };
    int32_t a = count / 2, lo = 1, hi = count - 1;
    while (count >= 2 && hi >= lo) {
        const TLinePoint* p = at(a);
        if (p->BelongsTo)
            p = p->BelongsTo;
        const TLinePoint* r = p->Index > 0 ? at(p->Index - 1) : p;
        if (Compare1e4(X, r->X) == 0) {
            if (r->BelongsTo)
                r = r->BelongsTo;
            nClosest = r->Index;
            nBefore = nClosest - 1;
            nAfter = p->Index == count ? -1 : p->Index;
            Y = r->Y;
            return true;
        }
        if (Compare1e4(X, p->X) == 0) {
            nClosest = p->Index;
            nBefore = nClosest - 1;
            nAfter = p->EndOfProperty ? p->EndOfProperty->Index + 1 : a + 1;
            if (nAfter == count)
                nAfter = -1;
            Y = p->Y;
            return true;
        }
        if (Compare1e4(X, r->X) == 1 && Compare1e4(p->X, X) == 1) {
            nBefore = r->Index;
            nAfter = p->Index;
            nClosest = Compare1e4(X - r->X, p->X - X) == 2 ? nBefore : nAfter;
            Y = r->Y + (p->Y - r->Y) * (X - r->X) / (p->X - r->X);
            return true;
        }
        if (Compare1e4(r->X, X) == 1)
            hi = a - 1;
        else
            lo = a + 1;
        a = (lo + hi) / 2;
    }
    if (count == 0) {
        nClosest = nBefore = nAfter = -1;
        Y = -LineInfinity;
        return false;
    }
    const TLinePoint* first = at(0);
    if (count == 1 && Compare1e4(X, first->X) == 0) {
        nClosest = 0;
        nBefore = nAfter = -1;
        Y = first->Y;
    } else if (X < first->X) {
        nClosest = 0;
        nBefore = -1;
        nAfter = 0;
        Y = -LineInfinity;
    } else {
        nClosest = nBefore = count - 1;
        nAfter = -1;
        Y = LineInfinity;
    }
    return false;
}

int32_t TLine::YAtX(double x, double& y) const
{
    int32_t b, a, c;
    return AcquireX(x, y, b, a, c) ? c : -1;
}

int32_t TLine::FindNearestPoint(double x) const
{
    double y;
    int32_t b, a, c;
    AcquireX(x, y, b, a, c);
    return c;
}

int32_t TLine::FindPointAfter(double x) const
{
    double y;
    int32_t b, a, c;
    AcquireX(x, y, b, a, c);
    return a;
}

int32_t TLine::FindPointBefore(double x) const
{
    double y;
    int32_t b, a, c;
    AcquireX(x, y, b, a, c);
    return b;
}

double TLine::FindYNearest(double y) const
{
    double best = getpoint(0)->Y;
    for (const auto& p : FPoints)
        if (std::fabs(p->Y - y) < std::fabs(best - y) - Tolerance)
            best = p->Y;
    return best;
}

int32_t TLine::FindPrevPeak(double X) const
{
    double y;
    int32_t b, a, c;
    if (!AcquireX(X, y, b, a, c))
        return -1;
    for (int32_t i = b; i >= 0; --i)
        if (FPoints[static_cast<size_t>(i)]->PeakStart())
            return i;
    return 0;
}

int32_t TLine::FindNextPeak(double X) const
{
    double y;
    int32_t b, a, c;
    if (!AcquireX(X, y, b, a, c))
        return -1;
    if (a >= 0)
        for (int32_t i = a; i < Count(); ++i)
            if (FPoints[static_cast<size_t>(i)]->PeakStart())
                return i;
    return Count() - 1;
}

int32_t TLine::FindLowerLocalMax(double x1, double x2) const
{
    const int32_t n = Count();
    int32_t best = -1;
    double bestY = 0;
    auto consider = [&](int32_t pos, double y) {
        if (pos >= 0 && (best < 0 || Compare1e4(y, bestY) == 2)) {
            best = pos;
            bestY = y;
        }
    };
    if (n < 2)
        return -1;
    const TLinePoint& first = *FPoints.front();
    const TLinePoint& last = *FPoints.back();
    if (x1 <= -LineInfinity && Compare1e4(FPoints[1]->Y, first.Y) == 2)
        consider(0, first.Y);
    const TLine part(*this, x1 <= -LineInfinity ? first.X : x1, x2 >= LineInfinity ? last.X : x2);
    for (const auto& q : part.FPoints)
        if (q->IsMaximum())
            consider(FindNearestPoint(q->X), q->Y);
    if (x2 >= LineInfinity && Compare1e4(FPoints[static_cast<size_t>(n - 2)]->Y, last.Y) == 2)
        consider(n - 1, last.Y);
    return best;
}

int32_t TLine::FindHigherLocalMin(double x1, double x2) const
{
    if (Count() < 2)
        return -1;
    const TLine part(*this, x1 <= -LineInfinity ? FPoints.front()->X : x1,
                     x2 >= LineInfinity ? FPoints.back()->X : x2);
    int32_t best = -1;
    double bestY = 0;
    for (const auto& q : part.FPoints)
        if (q->IsMinimum() && (best < 0 || Compare1e4(q->Y, bestY) == 1)) {
            best = FindNearestPoint(q->X);
            bestY = q->Y;
        }
    return best;
}

void TLine::FindCenterOfMass(double& x, double& y) const
{
    x = y = 0;
    if (FPoints.empty())
        return;
    for (const auto& p : FPoints) {
        x += p->X;
        y += p->Y;
    }
    x /= Count();
    y /= Count();
}

std::string TLine::GetPointDescr(int32_t n, int32_t Code) const
{
    const TLinePoint* p = getpoint(n);
    switch (Code) {
    case 0: return FixedDescr(p->X);
    case 1: return FixedDescr(p->Y);
    case 2: return p->Caption;
    default: return "";
    }
}

// ---- insertion ----

int32_t TLine::Add(double X, double Y)
{
    // A point beyond the last one, as lines built in station order give
    // them: appended without the search, which would find the same place.
    if (const int32_t count = Count(); count > 0 && Compare1e4(X, FPoints.back()->X) == 1) {
        TakeExtent(X, Y);
        InsertAt(count, NewPoint(X, Y));
        return count;
    }
    double y;
    int32_t nBefore, nAfter, nClosest;
    AcquireX(X, y, nBefore, nAfter, nClosest);
    TakeExtent(X, Y);
    if (nClosest < 0 || Compare1e4(FPoints[static_cast<size_t>(nClosest)]->X, X) != 0) {
        InsertAt(nBefore + 1, NewPoint(X, Y));
        return nBefore + 1;
    }
    TLinePoint* H = FPoints[static_cast<size_t>(nClosest)];
    TLinePoint* E = H->EndOfProperty;
    if (Compare1e4(Y, H->Y) == 0)
        return H->Index;
    if (!E) {
        TLinePoint* p = NewPoint(X, Y);
        p->BelongsTo = H;
        H->EndOfProperty = p;
        const int32_t pos = H->Index + 1;
        InsertAt(pos, p);
        return pos;
    }
    // A step: rising from H to E, or falling. "Beyond" is below the head of
    // a rising step and above the head of a falling one.
    const bool rising = H->Y <= E->Y;
    const int beyondHead = rising ? 2 : 1, beyondEnd = rising ? 1 : 2;
    if (Compare1e4(Y, H->Y) == beyondHead) {
        TLinePoint* p = NewPoint(X, Y);
        TLinePoint* head = p;
        head->EndOfProperty = E;
        for (int32_t i = H->Index; i <= E->Index; ++i)
            FPoints[static_cast<size_t>(i)]->BelongsTo = head;
        H->EndOfProperty = nullptr;
        const int32_t pos = H->Index;
        InsertAt(pos, p);
        return pos;
    }
    const int toEnd = Compare1e4(Y, E->Y);
    if (toEnd == 0)
        return E->Index;
    if (toEnd == beyondEnd) {
        TLinePoint* p = NewPoint(X, Y);
        p->BelongsTo = H;
        H->EndOfProperty = p;
        const int32_t pos = E->Index + 1;
        InsertAt(pos, p);
        return pos;
    }
    for (int32_t i = H->Index + 1; i <= E->Index; ++i) {
        TLinePoint* m = FPoints[static_cast<size_t>(i)];
        const int c = Compare1e4(m->Y, Y);
        if (c == 0)
            return i;
        if (c == beyondEnd) {
            TLinePoint* p = NewPoint(X, Y);
            p->BelongsTo = H;
            InsertAt(i, p);
            return i;
        }
    }
    return E->Index;
}

std::vector<TLinePoint*> TLine::AddPoints(const std::vector<std::pair<double, double>>& XY)
{
    const int32_t n = Count();
    std::vector<size_t> order(XY.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return XY[a].first < XY[b].first; });
    // The point of the line after which each clear point goes in, -1 for
    // the points that need the full insertion.
    std::vector<int32_t> before(XY.size(), -1);
    for (size_t k = 0; k < order.size(); ++k) {
        const double X = XY[order[k]].first;
        double y;
        int32_t nBefore, nAfter, nClosest;
        if (!std::isfinite(X) || !AcquireX(X, y, nBefore, nAfter, nClosest) || nClosest < 0 ||
            Compare1e4(FPoints[static_cast<size_t>(nClosest)]->X, X) == 0)
            continue;
        if ((k > 0 && Compare1e4(XY[order[k - 1]].first, X) == 0) ||
            (k + 1 < order.size() && Compare1e4(XY[order[k + 1]].first, X) == 0))
            continue;
        before[order[k]] = nBefore;
    }
    std::vector<size_t> simple;
    for (size_t i : order)
        if (before[i] >= 0)
            simple.push_back(i);
    std::vector<TLinePoint*> made(XY.size(), nullptr);
    std::vector<TLinePoint*> merged;
    merged.reserve(FPoints.size() + simple.size());
    size_t k = 0;
    for (int32_t i = 0; i < n; ++i) {
        merged.push_back(FPoints[static_cast<size_t>(i)]);
        for (; k < simple.size() && before[simple[k]] == i; ++k) {
            const auto [X, Y] = XY[simple[k]];
            TLinePoint* p = NewPoint(X, Y);
            p->ID = n + static_cast<int32_t>(simple[k]);
            TakeExtent(X, Y);
            made[simple[k]] = p;
            merged.push_back(p);
        }
    }
    FPoints = std::move(merged);
    Renumber(0);
    Changed();
    for (size_t i = 0; i < XY.size(); ++i)
        if (!made[i]) {
            const int32_t at = Add(XY[i].first, XY[i].second);
            made[i] = at >= 0 ? FPoints[static_cast<size_t>(at)] : nullptr;
        }
    return made;
}

int32_t TLine::Add(double X)
{
    double y;
    int32_t b, a, c;
    if (!AcquireX(X, y, b, a, c))
        return -1;
    return Add(X, y);
}

// The first crossing of the level with the segments (j, j + 1) for j from
// first up to last (forward), or (j - 1, j) for j from first down to last.
bool TLine::CrossingFrom(int32_t first, int32_t last, bool forward, double level, double x, double& xc) const
{
    auto at = [this](int32_t i) { return FPoints[static_cast<size_t>(i)]; };
    for (int32_t j = first; forward ? j <= last : j >= last; j += forward ? 1 : -1) {
        const TLinePoint* p = forward ? at(j) : at(j - 1);
        const TLinePoint* q = forward ? at(j + 1) : at(j);
        double cx = x;
        if (LevelCrossingOfSegment(p->X, p->Y, q->X, q->Y, level, cx)) {
            xc = cx;
            return true;
        }
    }
    return false;
}

int32_t TLine::AddLinked(double X, double Y, double xc, TDirection dir)
{
    if (dir == dirFront) {
        TLinePoint* a = FPoints[static_cast<size_t>(Add(X, Y))];
        TLinePoint* b = FPoints[static_cast<size_t>(Add(xc, Y))];
        a->Corresponding = b;
        return b->Index;
    }
    TLinePoint* c = FPoints[static_cast<size_t>(Add(xc, Y))];
    TLinePoint* a = FPoints[static_cast<size_t>(Add(X, Y))];
    c->Corresponding = a;
    return c->Index;
}

int32_t TLine::Add(double X, TDirection dir)
{
    double Yx;
    int32_t nBefore, nAfter, nClosest;
    if (!AcquireX(X, Yx, nBefore, nAfter, nClosest) || nClosest < 0)
        return -1;
    const int32_t n = Count();
    double xc = 0;
    bool found = false;
    if (Compare1e4(FPoints[static_cast<size_t>(nClosest)]->X, X) != 0) {
        if (dir == dirFront) {
            if (nAfter < 0 || nAfter == n - 1)
                return -1;
            found = CrossingFrom(nAfter, n - 2, true, Yx, X, xc);
        } else {
            if (nBefore <= 0)
                return -1;
            found = CrossingFrom(nBefore, 1, false, Yx, X, xc);
        }
    } else {
        const int32_t I = nClosest;
        if (dir == dirFront) {
            if (I >= n - 2)
                return -1;
            found = CrossingFrom(I + 1, n - 2, true, Yx, X, xc);
        } else {
            if (I <= 1)
                return -1;
            found = CrossingFrom(I - 1, 1, false, Yx, X, xc);
        }
    }
    return found ? AddLinked(X, Yx, xc, dir) : -1;
}

int32_t TLine::Add(int32_t n, TDirection dir)
{
    if (n < 0 || n >= Count() || (dir == dirBack && n <= 1) || (dir == dirFront && n >= Count() - 2))
        return -1;
    TLinePoint* P = FPoints[static_cast<size_t>(n)];
    double xc = 0;
    const bool found = dir == dirBack ? CrossingFrom(n - 1, 1, false, P->Y, P->X, xc)
                                      : CrossingFrom(n + 1, Count() - 2, true, P->Y, P->X, xc);
    if (!found)
        return -1;
    const int32_t at = Add(xc, P->Y);
    if (at < 0)
        return -1;
    TLinePoint* c = FPoints[static_cast<size_t>(at)];
    // Within the tolerance the crossing may be P itself (or fall on its
    // step): a point is never linked to itself nor against the direction.
    if (dir == dirBack ? c->Index >= P->Index : c->Index <= P->Index)
        return -1;
    if (dir == dirBack)
        c->Corresponding = P;
    else
        P->Corresponding = c;
    return c->Index;
}

namespace {

// One segment (p, q) of the walk over a line's segments for the crossings
// of the level Y: a segment well above or below the level is passed at
// once, as LevelCrossingOfSegment would leave it (a sloping one unsets the
// walk's state x); a crossing within LBorder .. RBorder goes into out.
void WalkSegment(const TLinePoint& p, const TLinePoint& q, double Y, double LBorder, double RBorder, double& x,
                 TLine& out)
{
    if (Y < std::min(p.Y, q.Y) - 2 * Tolerance || Y > std::max(p.Y, q.Y) + 2 * Tolerance) {
        if (std::fabs(p.Y - q.Y) >= Tolerance)
            x = LineInfinity;
        return;
    }
    if (LevelCrossing(p.X, p.Y, q.X, q.Y, Y, x) && Between1e4(LBorder, x, RBorder))
        out.Add(x, Y);
}

}  // namespace

struct TLine::TLevelIndex {
    explicit TLevelIndex(const TLine& line)
        : Levels(line.FPoints.size(), [&](size_t j) { return line.FPoints[j]->Y; })
    {
        // For each segment, the last sloping one before it (-1 for none):
        // a sloping segment that the walk passes unsets its state.
        const size_t n = Levels.Segments();
        SlopingBefore.resize(n);
        int32_t last = -1;
        for (size_t j = 0; j < n; ++j) {
            SlopingBefore[j] = last;
            if (std::fabs(line.FPoints[j]->Y - line.FPoints[j + 1]->Y) >= Tolerance)
                last = static_cast<int32_t>(j);
        }
    }
    detail::TSegmentBands Levels;
    std::vector<int32_t> SlopingBefore;
};

std::unique_ptr<TLine> TLine::FindIntersections(double Y, double LBorder, double RBorder) const
{
    // A missing level meets nothing (the tolerant comparisons would take it
    // for a crossing of every segment).
    if (std::isnan(Y))
        return std::make_unique<TLine>();
    // One question after a change is answered by the walk: an index costs
    // a walk to build.
    if (++FLevelQueries < 2 && !FLevelIndex)
        return CrossingsByWalk(Y, LBorder, RBorder);
    if (!FLevelIndex)
        FLevelIndex = std::make_shared<const TLevelIndex>(*this);
    return CrossingsByIndex(Y, LBorder, RBorder);
}

std::unique_ptr<TLine> TLine::CrossingsByIndex(double Y, double LBorder, double RBorder) const
{
    // The walk's answer from the segments whose level range holds Y, in
    // order: the walk's state (x, which a level segment clamps) is what the
    // previous such segment left, unless a sloping segment outside the
    // range came between and unset it.
    auto out = std::make_unique<TLine>();
    const TLevelIndex& index = *FLevelIndex;
    // Each candidate gives at most one crossing.
    out->FPoints.reserve(index.Levels.Candidates(Y));
    double x = 0;
    int32_t previous = -1;
    index.Levels.ForEach(Y, [&](size_t j) {
        const TLinePoint& p = *FPoints[j];
        const TLinePoint& q = *FPoints[j + 1];
        if (index.SlopingBefore[j] > previous)
            x = LineInfinity;
        previous = static_cast<int32_t>(j);
        // A segment within the index's wider range only is passed as the
        // walk passes it.
        WalkSegment(p, q, Y, LBorder, RBorder, x, *out);
    });
    return out;
}

std::unique_ptr<TLine> TLine::CrossingsByWalk(double Y, double LBorder, double RBorder) const
{
    auto out = std::make_unique<TLine>();
    double x = 0;
    for (size_t i = 0; i + 1 < FPoints.size(); ++i)
        WalkSegment(*FPoints[i], *FPoints[i + 1], Y, LBorder, RBorder, x, *out);
    return out;
}

std::unique_ptr<TLine> TLine::IntersectionsOfSegments(double Y, int32_t first, int32_t last, int32_t& start) const
{
    // A sloping segment sets the state x of the crossings search (to its
    // crossing or to none), whatever it was: the search from the last one
    // before first finds the crossings the search from the line's start
    // finds on these segments.
    const auto fixesState = [this](int32_t i) {
        const TLinePoint& p = *FPoints[static_cast<size_t>(i)];
        const TLinePoint& q = *FPoints[static_cast<size_t>(i + 1)];
        return std::fabs(p.Y - q.Y) >= Tolerance && Compare1e4(p.Y, q.Y) != 0;
    };
    start = std::max(first, 0);
    while (start > 0 && !fixesState(start - 1))
        --start;
    if (start > 0)
        --start;
    auto out = std::make_unique<TLine>();
    double x = 0;
    for (int32_t i = start; i < last && i + 1 < Count(); ++i) {
        const TLinePoint& p = *FPoints[static_cast<size_t>(i)];
        const TLinePoint& q = *FPoints[static_cast<size_t>(i + 1)];
        if (Y < std::min(p.Y, q.Y) - 2 * Tolerance || Y > std::max(p.Y, q.Y) + 2 * Tolerance) {
            if (std::fabs(p.Y - q.Y) >= Tolerance)
                x = LineInfinity;
            continue;
        }
        if (LevelCrossingOfSegment(p.X, p.Y, q.X, q.Y, Y, x))
            out->Add(x, Y);
    }
    return out;
}

int32_t TLine::MixWithInterceptionsAtY(double Y, double LBorder, double RBorder)
{
    const std::unique_ptr<TLine> crossings = FindIntersections(Y, LBorder, RBorder);
    TLinePoint* previous = nullptr;
    for (const auto& c : crossings->FPoints) {
        // A crossing within the tolerance of a point (not of a step) is
        // that point: the level meets the line there. The point is brought
        // to the level, so that the chord stays level and no step of the
        // chord's making (a spike of the line's height at the station)
        // appears beside it.
        double y;
        int32_t nBefore, nAfter, nClosest;
        TLinePoint* p = nullptr;
        if (AcquireX(c->X, y, nBefore, nAfter, nClosest) && nClosest >= 0) {
            TLinePoint* q = FPoints[static_cast<size_t>(nClosest)];
            if (Compare1e4(q->X, c->X) == 0 && Compare1e4(q->Y, Y) != 0 && !q->BelongsTo &&
                !q->EndOfProperty) {
                q->Y = Y;
                TakeExtent(q->X, q->Y);
                Changed();
                p = q;
            }
        }
        if (!p)
            p = FPoints[static_cast<size_t>(Add(c->X, c->Y))];
        if (previous && previous != p)
            previous->Corresponding = p;
        previous = p;
    }
    for (const auto& p : FPoints)
        if (p->HorStart() && p->HorEnd() != p)
            p->Corresponding = nullptr;
    return crossings->Count();
}

bool TLine::InsStepAtX(double x, double DY, TDirection dir)
{
    double Y;
    int32_t nBefore, nAfter, nClosest;
    if (!AcquireX(x, Y, nBefore, nAfter, nClosest))
        return false;
    auto move = [&](int32_t from, int32_t to) {
        for (int32_t i = std::max(from, 0); i <= to && i < Count(); ++i) {
            TLinePoint& p = *FPoints[static_cast<size_t>(i)];
            p.Y += DY;
            fMinY = std::min(fMinY, p.Y);
            fMaxY = std::max(fMaxY, p.Y);
        }
    };
    if (dir == dirBack) {
        const int32_t at =
            Compare1e4(FPoints[static_cast<size_t>(nClosest)]->X, x) == 0 ? nClosest : Add(x);
        move(0, at);
        Add(x, Y);
    } else if (Compare1e4(x, FPoints.front()->X) == 0) {
        move(0, Count() - 1);
    } else {
        Add(x, Y);
        const int32_t raised = Add(x, Y + DY);
        move(raised + 1, Count() - 1);
    }
    Changed();
    return true;
}

// ---- marks ----

int32_t TLine::FindPeaks()
{
    for (const auto& p : FPoints) {
        p->FIsMaximum = p->FIsMinimum = false;
        p->FPeakStart = p->FPeakEnd = nullptr;
    }
    const int32_t n = Count();
    if (n <= 2)
        return 0;
    auto at = [this](int32_t i) { return FPoints[static_cast<size_t>(i)]; };
    int state = 0;
    for (int32_t i = 1; i < n; ++i) {
        state = PeakState(state, Compare1e4(0, at(i)->Y - at(i - 1)->Y));
        if (state == 2 || state == 3) {
            TLinePoint* p = at(i - 1);
            p->FPeakEnd = p;
            (state == 2 ? p->FIsMinimum : p->FIsMaximum) = true;
        }
    }
    int32_t marks = 0;
    state = 0;
    for (int32_t i = n - 2; i >= 0; --i) {
        state = PeakState(state, Compare1e4(0, at(i)->Y - at(i + 1)->Y));
        if (state == 2 || state == 3) {
            TLinePoint* p = at(i + 1);
            p->FPeakStart = p;
            (state == 2 ? p->FIsMinimum : p->FIsMaximum) = true;
            ++marks;
        }
    }
    for (int32_t i = 0; i < n; ++i) {
        TLinePoint* P = at(i);
        if (!P->FPeakStart)
            continue;
        int32_t j = i;
        while (j < n && !at(j)->FPeakEnd) {
            at(j)->FPeakStart = P;
            at(j)->FIsMaximum = P->FIsMaximum;
            at(j)->FIsMinimum = P->FIsMinimum;
            ++j;
        }
        if (j == n)
            break;
        TLinePoint* Q = at(j);
        Q->FPeakStart = P;
        for (int32_t k = i; k <= j; ++k)
            at(k)->FPeakEnd = Q;
        i = j;
    }
    return marks;
}

int32_t TLine::FindHorSegments()
{
    for (const auto& p : FPoints)
        p->FHorStart = p->FHorEnd = nullptr;
    const int32_t n = Count();
    if (n < 2)
        return 0;
    auto at = [this](int32_t i) { return FPoints[static_cast<size_t>(i)]; };
    int32_t closed = 0;
    int state = 0;
    for (int32_t i = 1; i < n; ++i) {
        state = RunState(state, Compare1e4(0, at(i)->Y - at(i - 1)->Y));
        if (state == 2) {
            at(i - 1)->FHorEnd = at(i - 1);
            ++closed;
        }
    }
    state = 0;
    for (int32_t i = n - 2; i >= 0; --i) {
        state = RunState(state, Compare1e4(0, at(i)->Y - at(i + 1)->Y));
        if (state == 2)
            at(i + 1)->FHorStart = at(i + 1);
    }
    for (int32_t i = 0; i < n; ++i) {
        TLinePoint* P = at(i);
        if (!P->FHorStart)
            continue;
        int32_t j = i;
        while (j < n - 1 && !at(j)->FHorEnd) {
            at(j)->FHorStart = P;
            ++j;
        }
        TLinePoint* Q = at(j);
        Q->FHorStart = P;
        for (int32_t k = i; k <= j; ++k)
            at(k)->FHorEnd = Q;
        i = j;
    }
    return closed;
}

}  // namespace vialtro
