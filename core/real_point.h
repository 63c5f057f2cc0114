#pragma once
// Plain records shared by the whole model. Fields are in declaration order.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vialtro {

// The value that marks a coordinate, station, angle or height without value.
inline constexpr double Undefined = -98765.0;

// The largest plan coordinate (|x| or |y|, in metres) the model accepts. Up to
// it a station or a coordinate still keeps its millimetres in a double (1e9 m
// has an ulp of about 1.2e-7 m) and the grid indexes can still address cells;
// roads, terrain points and imports refuse anything beyond it or non-finite.
inline constexpr double MaxProjectCoordinate = 1e9;

// True when the value is finite and within +-MaxProjectCoordinate.
inline bool IsProjectCoordinate(double v) { return std::isfinite(v) && std::fabs(v) <= MaxProjectCoordinate; }

// The largest height (|z|, in metres) a ground point may have: any height on
// Earth with any local datum's offset lies well inside it; a height beyond it
// is a broken file or a sentinel value, and would spoil the legends, slopes
// and every ground line drawn through it.
inline constexpr double MaxProjectHeight = 1e5;

// True when the value is finite and within +-MaxProjectHeight.
inline bool IsProjectHeight(double v) { return std::isfinite(v) && std::fabs(v) <= MaxProjectHeight; }

struct TRealPoint {
    double xi = 0.0;
    double yi = 0.0;
};
using TRealPointArray = std::vector<TRealPoint>;
using TRealPointArray20 = std::array<TRealPoint, 20>;

inline TRealPoint MakeRealPoint(double x, double y) { return TRealPoint{x, y}; }

// True when either coordinate is a NaN; infinities and Undefined are not.
inline bool RealPointIsNan(const TRealPoint& p) { return std::isnan(p.xi) || std::isnan(p.yi); }

struct TRealRect {
    double Left = 0.0;
    double Top = 0.0;
    double Right = 0.0;
    double Bottom = 0.0;
};

struct TPointf {
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};

// One vertex of a drawn path: pen-up flag, forced flag, colour index and the
// bulge of the segment that starts here. Packed to its stored size of 35 bytes.
#pragma pack(push, 1)
struct TDrawPnt {
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    std::uint8_t PenUp = 0;
    bool Forced = false;
    std::uint8_t Color = 0;
    double Bulge = 0.0;
};
#pragma pack(pop)
static_assert(sizeof(TDrawPnt) == 35);
using TDrawPntArray = std::vector<TDrawPnt>;

// Build number and time of the last computation of a road, its profile and
// its cross sections. Times are day counts as doubles.
struct TBuildInfo {
    std::int32_t RoadBuildNo = 0;
    std::int32_t LseBuildNo = 0;
    std::int32_t SecBuildNo = 0;
    double RoadBuildDate = 0.0;
    double LseBuildDate = 0.0;
    double SecBuildDate = 0.0;
};

}  // namespace vialtro
