/*
 * Builds the ready-made colour scales and turns values into colours. A scale is a list of stops,
 * each with a value and a colour, and the lookups expect the values in ascending order. A value
 * can be coloured in two ways: GetColorFromValue gives the flat colour of its zone, while
 * GetPositionFromValue followed by GetColorFromPosition blends between neighbouring stops.
 */
#include "document/color_scale.h"

#include "core/translate.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace vialtro {

namespace {

struct TRgb {
    double R, G, B;
};

constexpr TRgb Black{0, 0, 0}, White{1, 1, 1}, Red{1, 0, 0}, Orange{1, 0.5, 0}, Blue{0, 0, 1}, SkyBlue{0, 0.5, 1},
    DarkRed{0.5, 0, 0}, Navy{0, 0, 0.5}, Yellow{1, 1, 0}, YellowGreen{0.5, 1, 0}, Green{0, 1, 0};

void Add(TColorScale& scale, double value, TRgb c) { scale.Stops.push_back({value, c.R, c.G, c.B}); }

// The colours a + k/n (b - a), k = 0..n, at the given values (n + 1 of them).
void AddRange(TColorScale& scale, std::initializer_list<double> values, TRgb a, TRgb b)
{
    const int n = static_cast<int>(values.size()) - 1;
    int k = 0;
    for (double v : values) {
        // The blend goes by the index, not by the value: for 0, 5, 20, 50, 100 the middle stop 20
        // gets exactly half of each colour. A single value would divide by zero, so it takes
        // colour a.
        const double t = n > 0 ? static_cast<double>(k) / n : 0.0;
        Add(scale, v, {a.R + t * (b.R - a.R), a.G + t * (b.G - a.G), a.B + t * (b.B - a.B)});
        ++k;
    }
}

TColorScale Named(const char* name)
{
    TColorScale s;
    s.Name = TranslateText(name);
    return s;
}

}  // namespace

std::vector<TColorScale> DefaultColorScales()
{
    std::vector<TColorScale> scales;

    TColorScale s = Named("Κλίσεις Οδοστρώματος 1");
    // Green rises by 0.125 per stop here: 0, 0.125, 0.25, 0.375, 0.5.
    AddRange(s, {0, 0.5, 1, 1.5, 2}, Red, Orange);
    Add(s, 2.5, Black);
    scales.push_back(std::move(s));

    // The scale was moved from above; assigning a whole new one gives it a defined state again.
    s = Named("Κλίσεις Οδοστρώματος 2");
    AddRange(s, {0, 0.5, 1, 1.5, 2}, Blue, SkyBlue);
    Add(s, 2.5, Black);
    scales.push_back(std::move(s));

    s = Named("Κλίσεις Οδοστρώματος 3");
    AddRange(s, {0, 0.5, 1, 1.5, 2, 3}, White, Orange);
    // The second range starts with the colour that ended the first, so 3 and 4 are both Orange and
    // the change of hue has no jump.
    AddRange(s, {4, 5, 6, 8, 10, 20}, Orange, DarkRed);
    scales.push_back(std::move(s));

    s = Named("Κλίσεις Οδοστρώματος 4");
    AddRange(s, {0, 0.5, 1, 1.5, 2, 3}, White, SkyBlue);
    AddRange(s, {4, 5, 6, 8, 10, 20}, SkyBlue, Navy);
    scales.push_back(std::move(s));

    s = Named("Κλίσεις Οδοστρώματος 5");
    const std::pair<double, TRgb> fifth[] = {{0, Navy},          {0.5, Blue},       {1, SkyBlue},
                                             {1.5, {0, 1, 1}},   {2, {0, 1, 0.5}},  {3, Green},
                                             {4, YellowGreen},   {5, Yellow},       {6, Orange},
                                             {8, Red},           {10, {1, 0, 0.5}}, {20, {1, 0, 1}}};
    for (const auto& [v, c] : fifth)
        Add(s, v, c);
    scales.push_back(std::move(s));

    s = Named("Κλίσεις Εδάφους 1");
    AddRange(s, {0, 5, 20, 50, 100}, Red, Orange);
    scales.push_back(std::move(s));

    s = Named("Κλίσεις Εδάφους 2");
    AddRange(s, {0, 5, 20, 50, 100}, Blue, SkyBlue);
    scales.push_back(std::move(s));

    s = Named("Ορατότητα 1");
    for (const auto& [v, c] : std::initializer_list<std::pair<double, TRgb>>{
             {0, Red}, {100, Orange}, {200, Yellow}, {300, YellowGreen}, {400, Green}, {500, Green}})
        Add(s, v, c);
    scales.push_back(std::move(s));

    s = Named("Ορατότητα 2");
    for (const auto& [v, c] : std::initializer_list<std::pair<double, TRgb>>{
             {0, Red}, {50, Orange}, {100, Yellow}, {150, YellowGreen}, {200, Green}, {250, Green}})
        Add(s, v, c);
    scales.push_back(std::move(s));

    s = Named("Κλίσεις δακτυλίου");
    AddRange(s, {0, 2, 2.25, 2.5, 2.75, 3}, White, Orange);
    AddRange(s, {3.25, 3.5, 3.75, 4, 4.5, 5}, Orange, DarkRed);
    scales.push_back(std::move(s));

    return scales;
}

unsigned PackScaleColor(const TColorScaleStop& stop)
{
    auto byte = [](double c) {
        // NaN and infinities become 0, since clamp would let a NaN through to lround, which has no
        // defined result for it.
        const double v = std::isfinite(c) ? std::clamp(c, 0.0, 1.0) : 0.0;
        // Rounded to nearest: 0.5 gives 127.5 and so 128, which makes Orange 0xFF8000.
        return static_cast<unsigned>(std::lround(v * 255));
    };
    return (byte(stop.R) << 16) | (byte(stop.G) << 8) | byte(stop.B);
}

void UnpackScaleColor(unsigned rgb, TColorScaleStop& stop)
{
    // Sets only the colour; the stop's value and flag stay. A packed 128 comes back as about
    // 0.502, so 0.5 does not survive the round trip exactly.
    stop.R = ((rgb >> 16) & 0xFF) / 255.0;
    stop.G = ((rgb >> 8) & 0xFF) / 255.0;
    stop.B = (rgb & 0xFF) / 255.0;
}

// ---- the zones ----

void TColorScale::Insert(int32_t Index, double Value, const TColorScaleRgb& Color)
{
    // An index out of range inserts at the nearer end, whereas Delete ignores one.
    const int32_t at = std::clamp(Index, int32_t{0}, Count());
    Stops.insert(Stops.begin() + at, TColorScaleStop{Value, Color.R, Color.G, Color.B, false});
}

void TColorScale::Delete(int32_t Index)
{
    if (Index >= 0 && Index < Count())
        Stops.erase(Stops.begin() + Index);
}

int32_t TColorScale::GetIndexFromValue(double Value) const
{
    if (Stops.empty())
        return -1;
    // Starting at 1 puts values below the first stop into zone 0. With stops 0, 0.5, 1, the value
    // 0.7 gives 1 and -3 gives 0. A NaN fails each comparison and ends in the last zone.
    int32_t i = 1;
    while (i < Count() && !(Value < Stops[static_cast<size_t>(i)].Value))
        ++i;
    return i - 1;
}

double TColorScale::GetPositionFromValue(double Value, int32_t Quantums) const
{
    if (Stops.empty())
        return -1;
    int32_t i = 1;
    while (i < Count() && !(Stops[static_cast<size_t>(i)].Value > Value))
        ++i;
    // An infinite first value cannot be interpolated from, and past the last stop there is nothing
    // to interpolate towards; both give the whole index.
    if ((i == 1 && std::isinf(Stops[0].Value)) || i == Count())
        return i - 1;
    const double a = Stops[static_cast<size_t>(i) - 1].Value, b = Stops[static_cast<size_t>(i)].Value;
    // Between stops 10 and 20, the value 13 gives t = 0.3; with 4 quantums that drops to 0.25.
    // Below the first stop t is negative, which GetColorFromPosition shows as the first colour.
    double t = b != a ? (Value - a) / (b - a) : 0;
    if (Quantums > 0)
        t = std::floor(Quantums * t) / Quantums;
    return i - 1 + t;
}

TColorScaleRgb TColorScale::GetColorFromPosition(double Position) const
{
    if (Stops.empty())
        return {};
    // Written with a negation so that NaN also takes the first colour.
    if (!(Position >= 0))
        return {Stops[0].R, Stops[0].G, Stops[0].B};
    const double fk = std::floor(Position);
    // Compared as doubles before the cast, because a huge or infinite position does not fit an
    // integer. Position 1.25 lies a quarter of the way from stop 1 to stop 2.
    if (fk < static_cast<double>(Count() - 1)) {
        const size_t k = static_cast<size_t>(fk);
        const double t = Position - fk;
        const TColorScaleStop& a = Stops[k];
        const TColorScaleStop& b = Stops[k + 1];
        return {a.R + t * (b.R - a.R), a.G + t * (b.G - a.G), a.B + t * (b.B - a.B)};
    }
    const TColorScaleStop& last = Stops.back();
    return {last.R, last.G, last.B};
}

TColorScaleRgb TColorScale::GetColorFromValue(double Value) const
{
    const int32_t k = GetIndexFromValue(Value);
    if (k < 0)
        return {};
    const TColorScaleStop& z = Stops[static_cast<size_t>(k)];
    return {z.R, z.G, z.B};
}

void TColorScale::CopyFrom(const TColorScale& ColorScale)
{
    // Without this, copying a scale onto itself would clear its own Specified flags below.
    if (&ColorScale == this)
        return;
    Name = ColorScale.Name;
    Stops = ColorScale.Stops;
    for (TColorScaleStop& z : Stops)
        z.Specified = false;
}

}  // namespace vialtro
