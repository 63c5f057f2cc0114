/*
 * Keeps lists of limits and of colours in a tree of folders, and works out evenly stepped limits
 * for a range. GetPositionFromValue turns a value into a position among the limits, and
 * GetColorFromPosition turns such a position into a blended colour. The searches read the limits
 * in stored order and look for infinity at the ends, so they need a list built by Insert or
 * appended in ascending order. Folders own their contents, while items made by NewList and
 * NewGroup point back through a plain Owner pointer, which Clone uses.
 */
#include "terrain/scale_lists.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vialtro {

namespace {

// Folds a to z to upper case byte by byte, so "Slope" equals "SLOPE"; other bytes, such as
// accented letters in UTF-8, must match exactly.
bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = char(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = char(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

// Saturates first, because converting a double outside the int32_t range is undefined behaviour;
// 3e9 gives INT32_MAX.
int32_t Floor32(double v)
{
    const double f = std::floor(v);
    return f >= 2147483647.0 ? INT32_MAX : f <= -2147483648.0 ? INT32_MIN : int32_t(f);
}

int32_t Ceil32(double v)
{
    const double c = std::ceil(v);
    return c >= 2147483647.0 ? INT32_MAX : c <= -2147483648.0 ? INT32_MIN : int32_t(c);
}

}  // namespace

bool IsNegInfinity(double Value) { return std::isinf(Value) && Value < 0; }
bool IsPosInfinity(double Value) { return std::isinf(Value) && Value > 0; }

// ---- value lists ----

int32_t TListOfReals::FindInsertIndex(double Value) const
{
    if (IsNegInfinity(Value))
        return 0;
    if (IsPosInfinity(Value))
        return IncludesPosInfinity() ? Count() - 1 : Count();
    // Finds the first limit not below Value, stepping over a leading minus infinity. In {0, 5, 10}
    // the value 5 gives index 1, the place of the equal limit, which lets InsertAt recognise the
    // duplicate.
    for (int32_t i = 0; i < Count(); ++i) {
        const double v = FValues[size_t(i)];
        if (!IsNegInfinity(v) && (IsPosInfinity(v) || !(v < Value)))
            return i;
    }
    return Count();
}

void TListOfReals::InsertAt(int32_t Index, double Value)
{
    // Just the limit at Index is compared, which suffices after FindInsertIndex on a sorted list.
    // A direct caller has to choose an Index that keeps the order.
    if (Index < Count() && FValues[size_t(Index)] == Value)
        return;
    FValues.insert(FValues.begin() + std::clamp(Index, 0, Count()), Value);
}

void TListOfReals::Insert(double Value) { InsertAt(FindInsertIndex(Value), Value); }

void TListOfReals::DeleteValue(int32_t Index)
{
    if (Index < 0 || Index >= Count())
        throw EScaleList("List index out of bounds");
    FValues.erase(FValues.begin() + Index);
}

void TListOfReals::DeleteInterval(int32_t Index)
{
    if (Index < 0 || Index > Count() - 2)
        throw EScaleList("Cannot delete interval");
    if (Count() == 2)
        throw EScaleList("Cannot delete last interval");
    // Interval i lies between limits i and i + 1. In {0, 10, 20} deleting interval 0 leaves {0,
    // 20}; deleting the last one, 1, leaves {0, 10}.
    FValues.erase(FValues.begin() + Index + 1);
}

bool TListOfReals::IncludesNegInfinity() const { return Count() > 0 && IsNegInfinity(FValues.front()); }
bool TListOfReals::IncludesPosInfinity() const { return Count() > 0 && IsPosInfinity(FValues.back()); }
bool TListOfReals::IsSingleInfiniteInterval() const
{
    return Count() == 2 && IsNegInfinity(FValues[0]) && IsPosInfinity(FValues[1]);
}

int32_t TListOfReals::GetIndexFromValue(double Value) const
{
    if (IsNegInfinity(Value))
        return IncludesNegInfinity() ? 0 : -1;
    if (IsPosInfinity(Value))
        return IncludesPosInfinity() ? Count() - 2 : -1;
    if (std::isnan(Value))
        return -1;
    // The first finite limit above Value closes the interval that holds it. With {0, 10, 20}, 10
    // stops at i = 2 and gives 1, while -3 stops at i = 0 and gives -1.
    for (int32_t i = 0; i < Count(); ++i) {
        const double v = FValues[size_t(i)];
        if (!std::isinf(v) && v > Value)
            return i - 1;
    }
    if (Count() == 0)
        return -1;
    // No finite limit lies above Value here. The last interval takes it if open to plus infinity
    // or ending exactly at Value: with {0, 10, 20}, 20 gives 1 and 25 gives -1.
    if (IncludesPosInfinity() || FValues.back() == Value)
        return Count() - 2;
    return -1;
}

// An unbounded interval has no length to interpolate over, so a value in it takes the position of
// the infinite limit. With {-inf, 0, 10, +inf}, -5 gives 0, 5 gives 1.5 and 50 gives 3.
double TListOfReals::GetPositionFromValue(double Value, int32_t Quantums) const
{
    const int32_t k = GetIndexFromValue(Value);
    if (k < 0)
        return -1;
    if (IsSingleInfiniteInterval() && k == 0)
        throw EScaleList("Cannot interpolate between negative and positive infinity");
    if (IncludesNegInfinity() && k == 0)
        return 0;
    if (IncludesPosInfinity() && k == Count() - 2)
        return k + 1;
    const double lo = FValues[size_t(k)], hi = FValues[size_t(k) + 1];
    double t = hi != lo ? (Value - lo) / (hi - lo) : 0;
    // Rounds the fraction down to a multiple of 1 / Quantums; with 4 quantums 0.6 becomes
    // floor(2.4) / 4 = 0.5.
    if (Quantums > 0)
        t = std::floor(Quantums * t) / Quantums;
    return k + t;
}

double TListOfReals::MinRealValue() const
{
    if (Count() == 0)
        throw EScaleList("List does not contain any values");
    if (Count() == 1) {
        if (std::isinf(FValues[0]))
            throw EScaleList("List does not contain any real values");
        return FValues[0];
    }
    if (IsSingleInfiniteInterval())
        throw EScaleList("List does not contain any real values");
    return IncludesNegInfinity() ? FValues[1] : FValues[0];
}

double TListOfReals::MaxRealValue() const
{
    if (Count() == 0)
        throw EScaleList("List does not contain any values");
    if (Count() == 1) {
        if (std::isinf(FValues[0]))
            throw EScaleList("List does not contain any real values");
        return FValues[0];
    }
    if (IsSingleInfiniteInterval())
        throw EScaleList("List does not contain any real values");
    return IncludesPosInfinity() ? FValues[FValues.size() - 2] : FValues.back();
}

void TListOfReals::CopyFrom(const TListOfReals& List)
{
    Name = List.Name;
    System = List.System;
    FValues = List.FValues;
}

void TListOfReals::MergeWith(const TListOfReals& List)
{
    // A copy is walked because List may be this list, and Insert can reallocate the vector under
    // the loop.
    const std::vector<double> values = List.FValues;
    for (double v : values)
        Insert(v);
}

TListOfReals& TListOfReals::Clone() const
{
    if (!Owner)
        throw EScaleList("List has no owner");
    TListOfReals& copy = Owner->NewList();
    copy.CopyFrom(*this);
    return copy;
}

bool TListOfReals::GetRangeOfRealInterval(double& Range) const
{
    // F and L index the first and last finite limits. {-inf, 0, 10, +inf} gives F = 1, L = 2 and a
    // range of 10; {-inf, 5} gives F = L = 1 and fails.
    const int32_t F = IncludesNegInfinity() ? 1 : 0;
    const int32_t L = IncludesPosInfinity() ? Count() - 2 : Count() - 1;
    if (F < Count() - 1 && L > 0) {
        Range = FValues[size_t(L)] - FValues[size_t(F)];
        return true;
    }
    return false;
}

bool TListOfReals::GetRequiredRealSize(double MinIntervalSize, double& RequiredRealSize) const
{
    double range = 0;
    if (!GetRangeOfRealInterval(range))
        return false;
    double S = std::numeric_limits<double>::max();
    for (int32_t i = 0; i + 1 < Count(); ++i) {
        const double a = FValues[size_t(i)], b = FValues[size_t(i) + 1];
        if (!std::isinf(a) && !std::isinf(b))
            S = std::min(S, b - a);
    }
    // With {0, 10, 40} and MinIntervalSize 5 the span is 40 and the smallest interval 10, giving 5
    // * 40 / 10 = 20, of which that interval takes a quarter, 5.
    RequiredRealSize = MinIntervalSize * range / S;
    return true;
}

// ---- colour lists ----

void TListOfColors::Insert(int32_t Index, const polyra::vcTColor3& Color)
{
    FColors.insert(FColors.begin() + std::clamp(Index, 0, Count()), Color);
}

void TListOfColors::Delete(int32_t Index)
{
    if (Index < 0 || Index >= Count())
        throw EScaleList("List index out of bounds");
    FColors.erase(FColors.begin() + Index);
}

void TListOfColors::Exchange(int32_t Index1, int32_t Index2)
{
    std::swap(FColors.at(size_t(Index1)), FColors.at(size_t(Index2)));
}

polyra::vcTColor3 TListOfColors::GetColorFromPosition(double Position) const
{
    if (FColors.empty())
        return {0, 0, 0};
    // The negated test also catches NaN, and the -1 that GetPositionFromValue returns for an
    // unplaced value gets the first colour.
    if (!(Position >= 0))
        return FColors.front();
    const double fk = std::floor(Position);
    // Compared as doubles before the cast, so a huge position goes to the last colour rather than
    // overflowing. Position 1.25 blends three quarters of colour 1 with a quarter of colour 2.
    if (fk < double(Count() - 1)) {
        const size_t k = size_t(fk);
        const double t = Position - fk;
        const polyra::vcTColor3& a = FColors[k];
        const polyra::vcTColor3& b = FColors[k + 1];
        return {a.R + t * (b.R - a.R), a.G + t * (b.G - a.G), a.B + t * (b.B - a.B)};
    }
    return FColors.back();
}

void TListOfColors::CopyFrom(const TListOfColors& List)
{
    Name = List.Name;
    System = List.System;
    FColors = List.FColors;
}

void TListOfColors::MergeWith(const TListOfColors& List)
{
    // A vector may not insert a range of its own elements, so the copy lets a list be merged with
    // itself.
    const std::vector<polyra::vcTColor3> colors = List.FColors;
    FColors.insert(FColors.end(), colors.begin(), colors.end());
}

TListOfColors& TListOfColors::Clone() const
{
    if (!Owner)
        throw EScaleList("List has no owner");
    TListOfColors& copy = Owner->NewList();
    copy.CopyFrom(*this);
    return copy;
}

// ---- folders ----

template <class TList>
void TScaleListGroup<TList>::Clear()
{
    Groups.clear();
    Lists.clear();
}

template <class TList>
TScaleListGroup<TList>& TScaleListGroup<TList>::NewGroup()
{
    // The vector holds pointers, so the returned reference survives later additions; it dies with
    // DeleteGroup or Clear.
    Groups.push_back(std::make_unique<TScaleListGroup>(this));
    return *Groups.back();
}

template <class TList>
TList& TScaleListGroup<TList>::NewList()
{
    Lists.push_back(std::make_unique<TList>(this));
    return *Lists.back();
}

template <class TList>
void TScaleListGroup<TList>::DeleteGroup(int32_t Index)
{
    if (Index < 0 || Index >= GroupCount())
        throw EScaleList("List index out of bounds");
    Groups.erase(Groups.begin() + Index);
}

template <class TList>
void TScaleListGroup<TList>::DeleteList(int32_t Index)
{
    if (Index < 0 || Index >= ListCount())
        throw EScaleList("List index out of bounds");
    Lists.erase(Lists.begin() + Index);
}

template <class TList>
TScaleListGroup<TList>* TScaleListGroup<TList>::GetGroup(std::string_view AName) const
{
    for (const auto& g : Groups)
        if (SameName(g->Name, AName))
            return g.get();
    return nullptr;
}

template <class TList>
TList* TScaleListGroup<TList>::GetList(std::string_view AName) const
{
    for (const auto& l : Lists)
        if (SameName(l->Name, AName))
            return l.get();
    return nullptr;
}

template <class TList>
void TScaleListGroup<TList>::CopyFrom(const TScaleListGroup& Group, bool Append)
{
    if (&Group == this) {
        if (!Append)
            return;
    }
    // Copies are made before anything is dropped, so that a group may
    // copy one of its own descendants.
    std::vector<std::unique_ptr<TScaleListGroup>> groups;
    std::vector<std::unique_ptr<TList>> lists;
    // Gathering the copies in local vectors also keeps this loop from walking a growing vector
    // when Group is this group.
    for (const auto& g : Group.Groups) {
        auto copy = std::make_unique<TScaleListGroup>(this);
        copy->CopyFrom(*g, false);
        groups.push_back(std::move(copy));
    }
    for (const auto& l : Group.Lists) {
        auto copy = std::make_unique<TList>(this);
        copy->CopyFrom(*l);
        lists.push_back(std::move(copy));
    }
    // Name and System are read before Clear, which destroys Group when it is a descendant.
    if (!Append) {
        Name = Group.Name;
        System = Group.System;
        Clear();
    }
    for (auto& g : groups)
        Groups.push_back(std::move(g));
    for (auto& l : lists)
        Lists.push_back(std::move(l));
}

template <class TList>
void TScaleListGroup<TList>::MergeWith(const TScaleListGroup& Group)
{
    for (const auto& s : Group.Groups) {
        if (TScaleListGroup* same = GetGroup(s->Name))
            same->MergeWith(*s);
        else
            NewGroup().CopyFrom(*s, false);
    }
    for (const auto& l : Group.Lists) {
        // The name is looked up afresh for each list, so two lists of one new name in Group end up
        // merged, unless the first is a system list.
        TList* same = GetList(l->Name);
        if (!same)
            NewList().CopyFrom(*l);
        else if (!same->System)
            same->MergeWith(*l);
    }
}

template <class TList>
void TScaleListGroup<TList>::ExtractFrom(const TScaleListGroup& Group, bool ASystem)
{
    Name = Group.Name;
    System = Group.System;
    for (const auto& s : Group.Groups)
        if (s->ContainsSystem(ASystem)) {
            TScaleListGroup& g = NewGroup();
            g.ExtractFrom(*s, ASystem);
        }
    for (const auto& l : Group.Lists)
        if (l->System == ASystem)
            NewList().CopyFrom(*l);
}

template <class TList>
TScaleListGroup<TList>& TScaleListGroup<TList>::Clone() const
{
    if (!Owner)
        throw EScaleList("Group has no owner");
    TScaleListGroup& copy = Owner->NewGroup();
    copy.CopyFrom(*this, false);
    return copy;
}

template <class TList>
bool TScaleListGroup<TList>::ContainsSystem(bool ASystem) const
{
    // The folder's own flag counts, so ExtractFrom also keeps an empty folder whose flag matches.
    if (System == ASystem)
        return true;
    for (const auto& g : Groups)
        if (g->ContainsSystem(ASystem))
            return true;
    for (const auto& l : Lists)
        if (l->System == ASystem)
            return true;
    return false;
}

template <class TList>
void TScaleListGroup<TList>::SetSystemRecursively(bool ASystem)
{
    System = ASystem;
    for (const auto& g : Groups)
        g->SetSystemRecursively(ASystem);
    for (const auto& l : Lists)
        l->System = ASystem;
}

// The member templates are defined in this source file, so these instantiations let other units
// link against both kinds of folder.
template class TScaleListGroup<TListOfReals>;
template class TScaleListGroup<TListOfColors>;

// ---- interval helpers ----

double SnapToInteger(double X, double Tolerance)
{
    // A quotient such as 3.0000000000001, a rounding error past 3, becomes 3, so that Ceil32 does
    // not go on to 4.
    const double I = std::trunc(X);
    return std::fabs(X - I) <= Tolerance ? I : X;
}

void IntervalsFromStep(double Min, double Max, double Step, double& Lo, double& Hi, int32_t& Count)
{
    if (Step == 0) {
        Lo = Min;
        Hi = Max;
        Count = 0;
        return;
    }
    // The limits widen to multiples of Step: 3 to 17 with Step 5 gives floor(0.6) = 0 and
    // ceil(3.4) = 4, hence 0 to 20 in 4 intervals.
    Lo = Step * Floor32(SnapToInteger(Min / Step, 1e-12));
    Hi = Step * Ceil32(SnapToInteger(Max / Step, 1e-12));
    const double n = std::nearbyint((Hi - Lo) / Step);
    Count = n >= 2147483647.0 ? INT32_MAX : n <= -2147483648.0 ? INT32_MIN : int32_t(n);
}

void IntervalsFromCount(double Min, double Max, bool AdjustStep, int32_t Count, double& Lo, double& Hi, double& Step)
{
    const double raw = Count != 0 ? (Max - Min) / Count : 0;
    if (Count == 0 || !(raw > 0)) {
        Step = 0;
        Lo = Min;
        Hi = Max;
        return;
    }
    if (AdjustStep) {
        // M is the power of ten at or above raw. For 0 to 23 with Count 7, raw is about 3.29 and M
        // is 10; of 1, 2, 2.5, 5 and 10 the nearest is 2.5. On a tie the smaller step stays, as
        // the comparison is strict.
        const double M = std::pow(10.0, std::ceil(std::log10(raw)));
        Step = M / 10;
        for (double c : {M / 5, M / 4, M / 2, M})
            if (std::fabs(c - raw) < std::fabs(Step - raw))
                Step = c;
    } else {
        Step = raw;
    }
    // The resulting count is discarded and can differ from Count: the step of 2.5 above gives
    // limits 0 to 25, which is 10 intervals, not 7.
    int32_t n = 0;
    IntervalsFromStep(Min, Max, Step, Lo, Hi, n);
}

}  // namespace vialtro
