/*
 * Maps numbers to colours over a list of zones ordered by threshold. The value lookups and ordered
 * inserts start from FirstFrom, a linear search that gives the insertion place or, when strict,
 * the place just after the zone holding the value. The blended lookup goes in two steps, from
 * value to fractional zone position and from position to colour.
 */
#include "engine/color_scale.h"

#include "core/error.h"

#include <cmath>
#include <string>

namespace polyra {

namespace {

[[noreturn]] void IndexError(int32_t Index)
{
    throw vialtro::EVialtroError("List index out of bounds (" + std::to_string(Index) + ")");
}

vcTColor3 Blend(const vcTColor3& A, const vcTColor3& B, double F) { return vcColor3Lerp(A, B, F); }
vcTColor4 Blend(const vcTColor4& A, const vcTColor4& B, double F) { return vcColor4Lerp(A, B, F); }

}  // namespace

template <class Z, class C>
Z& vcTColorScaleOf<Z, C>::GetItem(int32_t Index)
{
    if (Index < 0 || Index >= Count())
        IndexError(Index);
    return FItems[size_t(Index)];
}

template <class Z, class C>
const Z& vcTColorScaleOf<Z, C>::GetItem(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        IndexError(Index);
    return FItems[size_t(Index)];
}

template <class Z, class C>
void vcTColorScaleOf<Z, C>::SetItem(int32_t Index, const Z& Zone)
{
    GetItem(Index) = Zone;
}

template <class Z, class C>
void vcTColorScaleOf<Z, C>::Delete(int32_t Index)
{
    // Called for its range check alone, so that erase gets a valid position.
    GetItem(Index);
    FItems.erase(FItems.begin() + Index);
}

template <class Z, class C>
int32_t vcTColorScaleOf<Z, C>::FirstFrom(double Value, bool Strict) const
{
    int32_t i = 0;
    // The negated tests let a not-a-number run past every zone, which yields Count. With
    // thresholds 0, 10 and 20, the value 10 gives 1, or 2 when strict.
    while (i < Count() && (Strict ? !(FItems[size_t(i)].Value > Value) : !(FItems[size_t(i)].Value >= Value)))
        ++i;
    return i;
}

template <class Z, class C>
void vcTColorScaleOf<Z, C>::InsertZone(int32_t Index, double Value, const C& Color)
{
    if (Index < Count() && FItems[size_t(Index)].Value == Value) {
        FItems[size_t(Index)].Color = Color;
        return;
    }
    // Color is copied into the new zone before the list grows, so it may refer to a colour held in
    // the list itself.
    Z zone;
    zone.Value = Value;
    zone.Color = Color;
    FItems.insert(FItems.begin() + Index, zone);
}

template <class Z, class C>
void vcTColorScaleOf<Z, C>::Insert(double Value)
{
    if (FItems.empty())
        IndexError(0);
    const int32_t i = FirstFrom(Value, false);
    const C color = FItems[size_t(i > 0 ? i - 1 : 0)].Color;
    InsertZone(i, Value, color);
}

template <class Z, class C>
void vcTColorScaleOf<Z, C>::Insert(double Value, const C& Color)
{
    InsertZone(FirstFrom(Value, false), Value, Color);
}

template <class Z, class C>
void vcTColorScaleOf<Z, C>::Add(double Value, const C& Color)
{
    if (!FItems.empty() && FItems.back().Value == Value)
        FItems.back().Color = Color;
    else
        InsertZone(Count(), Value, Color);
}

template <class Z, class C>
int32_t vcTColorScaleOf<Z, C>::GetIndexFromValue(double Value) const
{
    const int32_t i = FirstFrom(Value, true);
    return i > 0 ? i - 1 : 0;
}

template <class Z, class C>
double vcTColorScaleOf<Z, C>::GetPositionFromValue(double Value, int32_t Quantums) const
{
    const int32_t i = FirstFrom(Value, true);
    if (i == 0)
        return 0;
    if (i == Count())
        return Count() - 1;
    // The strict search leaves lo <= Value < hi, so the divisor is positive.
    const double lo = FItems[size_t(i) - 1].Value, hi = FItems[size_t(i)].Value;
    double t = (Value - lo) / (hi - lo);
    // Between thresholds 10 and 20 the value 17 gives t = 0.7; with Quantums = 4 that becomes
    // floor(2.8) / 4 = 0.5.
    if (Quantums > 0)
        t = std::floor(Quantums * t) / Quantums;
    return (i - 1) + t;
}

template <class Z, class C>
C vcTColorScaleOf<Z, C>::GetColorFromPosition(double Position) const
{
    if (FItems.empty())
        return C{};
    const double k = std::floor(Position);
    // Written as a negation so that a not-a-number also takes the first colour.
    if (!(k >= 0))
        return FItems.front().Color;
    // Returning here keeps i + 1 below inside the list.
    if (k >= Count() - 1)
        return FItems.back().Color;
    const size_t i = size_t(k);
    return Blend(FItems[i].Color, FItems[i + 1].Color, Position - k);
}

template <class Z, class C>
C vcTColorScaleOf<Z, C>::GetColorFromValue(double Value) const
{
    if (FItems.empty())
        return C{};
    return FItems[size_t(GetIndexFromValue(Value))].Color;
}

template <class Z, class C>
C vcTColorScaleOf<Z, C>::GetColorFromValue(double Value, int32_t Quantums) const
{
    if (FItems.empty())
        return C{};
    return GetColorFromPosition(GetPositionFromValue(Value, Quantums));
}

template <class Z, class C>
void vcTColorScaleOf<Z, C>::CopyFrom(const vcTColorScaleOf& Scale)
{
    // Without this test a self-copy would clear the list before reading it.
    if (&Scale == this)
        return;
    Clear();
    // Inserting at Count keeps the order and any equal neighbours as they are. Specified is not
    // carried over; it is false in the copies.
    for (const Z& z : Scale.FItems)
        InsertZone(Count(), z.Value, z.Color);
}

// The member bodies are in this source file, so the scale types used elsewhere have to be
// instantiated here.
template class vcTColorScaleOf<vcTColorZone3, vcTColor3>;
template class vcTColorScaleOf<vcTColorZone4, vcTColor4>;

}  // namespace polyra
