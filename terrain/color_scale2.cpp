/*
 * Keeps one shade per value interval in step with a value list and a colour list, and answers
 * colour lookups from those shades. Setting either list rebuilds the shades once the other holds
 * something, so the two may be set in either order. The flat lookup falls back to the first shade,
 * while the blended one throws when no interval holds the value. The stream functions store just
 * the two lists, and reading derives the shades again.
 */
#include "terrain/color_scale2.h"

#include "core/stream.h"

#include <cmath>
#include <cstdio>

namespace vialtro {

void TColorScale2::SetValues(const TListOfReals& List)
{
    FValues.CopyFrom(List);
    if (FColors.Count() > 0)
        UpdateShades();
}

void TColorScale2::SetColors(const TListOfColors& List)
{
    FColors.CopyFrom(List);
    if (FValues.Count() > 0)
        UpdateShades();
}

void TColorScale2::Clear()
{
    FValues.Clear();
    FColors.Clear();
    FShades.Clear();
}

void TColorScale2::UpdateShades()
{
    const int32_t N = FValues.IntervalCount();
    // Thrown before FShades is touched, so the former shades stay beside the new values.
    if (N == 0)
        throw EScaleList("List of numbers must contain at least one complete interval");
    // Spreads the colour list end to end over the intervals: 3 colours and 5 intervals give a step
    // of 0.5 and samples at 0, 0.5, 1, 1.5 and 2. A single interval samples position 0, which also
    // avoids dividing by zero.
    const double step = N == 1 ? 0 : double(FColors.Count() - 1) / double(N - 1);
    FShades.Clear();
    for (int32_t k = 0; k < N; ++k)
        FShades.Append(FColors.GetColorFromPosition(k * step));
}

void TColorScale2::CopyFrom(const TColorScale2& ColorScale)
{
    if (&ColorScale == this)
        return;
    Name = ColorScale.Name;
    FValues.CopyFrom(ColorScale.FValues);
    FColors.CopyFrom(ColorScale.FColors);
    // Without this, shades of the former lists would remain when one of the copied lists is empty.
    FShades.Clear();
    if (FValues.Count() > 0 && FColors.Count() > 0)
        UpdateShades();
}

polyra::vcTColor3 TColorScale2::GetColorFromValue(double Value) const
{
    const int32_t k = FValues.GetIndexFromValue(Value);
    if (FShades.Count() == 0)
        return {0, 0, 0};
    return FShades.GetColor(k >= 0 && k < FShades.Count() ? k : 0);
}

polyra::vcTColor3 TColorScale2::GetColorFromValue(double Value, int32_t Quantums) const
{
    const double P = FValues.GetPositionFromValue(Value, Quantums);
    if (P == -1) {
        char text[96];
        std::snprintf(text, sizeof text, "Containing interval not found for value %.2f", Value);
        throw EColorScaleInterval(text);
    }
    return FShades.GetColorFromPosition(P);
}

// ---- the record form ----

namespace {

int32_t ReadCount(TStream& St)
{
    int32_t n = 0;
    if (St.Read(&n, 4) != 4)
        throw EScaleList("Colour scale record ends early");
    if (n < 0)
        throw EScaleList("Colour scale record holds a negative count");
    return n;
}

double ReadReal(TStream& St)
{
    double v = 0;
    if (St.Read(&v, 8) != 8)
        throw EScaleList("Colour scale record ends early");
    if (std::isnan(v))
        throw EScaleList("Colour scale record holds a value that is not a number");
    return v;
}

}  // namespace

void ReadColorScale2(TStream& St, TColorScale2& Scale)
{
    // Read one by one: a count larger than the record ends at the first
    // missing value, whatever it claims.
    TListOfReals values;
    const int32_t n = ReadCount(St);
    for (int32_t i = 0; i < n; ++i)
        values.Append(ReadReal(St));
    TListOfColors colors;
    const int32_t c = ReadCount(St);
    for (int32_t i = 0; i < c; ++i) {
        // Declarators are initialised from left to right, so the three reads follow the stored
        // order R, G, B.
        const double r = ReadReal(St), g = ReadReal(St), b = ReadReal(St);
        colors.Append({r, g, b});
    }
    TColorScale2 read;
    // CopyFrom below copies the name too, so the present one has to travel through the temporary.
    read.Name = Scale.Name;
    read.FValues.CopyFrom(values);
    read.FColors.CopyFrom(colors);
    read.UpdateShades();
    Scale.CopyFrom(read);
}

void WriteColorScale2(TStream& St, const TColorScale2& Scale)
{
    const int32_t n = Scale.Values().Count();
    St.WriteBuffer(&n, 4);
    for (double v : Scale.Values().Values())
        St.WriteBuffer(&v, 8);
    const int32_t c = Scale.Colors().Count();
    St.WriteBuffer(&c, 4);
    for (const polyra::vcTColor3& col : Scale.Colors().Colors()) {
        const double rgb[3] = {col.R, col.G, col.B};
        St.WriteBuffer(rgb, 24);
    }
}

}  // namespace vialtro
