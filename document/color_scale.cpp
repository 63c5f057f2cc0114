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
    AddRange(s, {0, 0.5, 1, 1.5, 2}, Red, Orange);
    Add(s, 2.5, Black);
    scales.push_back(std::move(s));

    s = Named("Κλίσεις Οδοστρώματος 2");
    AddRange(s, {0, 0.5, 1, 1.5, 2}, Blue, SkyBlue);
    Add(s, 2.5, Black);
    scales.push_back(std::move(s));

    s = Named("Κλίσεις Οδοστρώματος 3");
    AddRange(s, {0, 0.5, 1, 1.5, 2, 3}, White, Orange);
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
        const double v = std::isfinite(c) ? std::clamp(c, 0.0, 1.0) : 0.0;
        return static_cast<unsigned>(std::lround(v * 255));
    };
    return (byte(stop.R) << 16) | (byte(stop.G) << 8) | byte(stop.B);
}

void UnpackScaleColor(unsigned rgb, TColorScaleStop& stop)
{
    stop.R = ((rgb >> 16) & 0xFF) / 255.0;
    stop.G = ((rgb >> 8) & 0xFF) / 255.0;
    stop.B = (rgb & 0xFF) / 255.0;
}

}  // namespace vialtro
