#pragma once
// The interval colour scale of terrains: a value list cuts the axis into
// intervals, a colour list gives the colours, and one shade per interval
// is sampled evenly from the colour list. A value is coloured flat (its
// interval's shade) or blended (between the shades of neighbouring
// intervals). The drawing code reaches a scale through the virtual
// operations, which test doubles may replace.
#include "terrain/scale_lists.h"

#include "engine/colors.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vialtro {

class TStream;

// A value that no interval of a scale holds, asked for a blended colour.
class EColorScaleInterval : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TColorScale2 {
public:
    TColorScale2() = default;
    TColorScale2(const TColorScale2& Other) { CopyFrom(Other); }
    TColorScale2& operator=(const TColorScale2& Other)
    {
        if (this != &Other)
            CopyFrom(Other);
        return *this;
    }
    virtual ~TColorScale2() = default;

    std::string Name;

    const TListOfReals& Values() const { return FValues; }
    const TListOfColors& Colors() const { return FColors; }
    const TListOfColors& Shades() const { return FShades; }
    // The list copied in; the shades follow when the other list is not
    // empty (EScaleList when the values hold no interval, the new values
    // kept).
    void SetValues(const TListOfReals& List);
    void SetColors(const TListOfColors& List);
    // Values, colours and shades emptied; the name stays.
    void Clear();
    // One shade per interval, the colour list sampled at k (C - 1) / (N - 1).
    void UpdateShades();

    bool IncludesNegInfinity() const { return FValues.IncludesNegInfinity(); }
    bool IncludesPosInfinity() const { return FValues.IncludesPosInfinity(); }
    TRealInterval GetInterval(int32_t Index) const { return FValues.GetInterval(Index); }
    int32_t IntervalCount() const { return FValues.IntervalCount(); }
    int32_t GetIndexFromValue(double Value) const { return FValues.GetIndexFromValue(Value); }
    double GetPositionFromValue(double Value, int32_t Quantums) const
    {
        return FValues.GetPositionFromValue(Value, Quantums);
    }
    polyra::vcTColor3 GetColorFromPosition(double Position) const { return FShades.GetColorFromPosition(Position); }

    // Name, values and colours; shades when both are there.
    void CopyFrom(const TColorScale2& ColorScale);
    std::unique_ptr<TColorScale2> Clone() const { return std::make_unique<TColorScale2>(*this); }

    // ---- what the drawing code asks ----
    // The shade of the interval that holds Value; shade 0 when none does.
    virtual polyra::vcTColor3 GetColorFromValue(double Value) const;
    // The shades blended at the value's position; EColorScaleInterval
    // "Containing interval not found for value %f" when no interval holds it.
    virtual polyra::vcTColor3 GetColorFromValue(double Value, int32_t Quantums) const;
    virtual bool IsSingleInfiniteInterval() const { return FValues.IsSingleInfiniteInterval(); }
    virtual double MinRealValue() const { return FValues.MinRealValue(); }
    virtual double MaxRealValue() const { return FValues.MaxRealValue(); }
    // The number of intervals.
    virtual int32_t GetCount() const { return FValues.IntervalCount(); }
    virtual polyra::vcTColor3 GetShadeColor(int32_t i) const { return FShades.GetColor(i); }
    virtual std::vector<double> GetLimits() const { return FValues.Values(); }

private:
    friend void ReadColorScale2(TStream& St, TColorScale2& Scale);
    TListOfReals FValues;
    TListOfColors FColors;
    TListOfColors FShades;
};

// The scale's record form inside an open record: the value count and the
// values, the colour count and the colours (R, G, B), little-endian; name
// and shades are not stored. Reading replaces the scale's values and
// colours as stored and derives the shades. EScaleList on a count that the
// record cannot hold, a NaN, or fewer than two values; the scale is then
// unchanged.
void ReadColorScale2(TStream& St, TColorScale2& Scale);
void WriteColorScale2(TStream& St, const TColorScale2& Scale);

}  // namespace vialtro
