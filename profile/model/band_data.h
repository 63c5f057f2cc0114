#pragma once
// The rows of a profile's band data: per station (or also at a fixed
// interval between stations) the ground and grade elevations, the grade
// slope with and without the edge ramp gradient and the oblique slopes; the
// cell texts of the band data table and its comma-separated file.
#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {

class TLse;

struct TSectionDescr {
    int32_t fSection = -1;  // the profile station of the row; -1 between stations
    double fX = 0;          // the profile's own station
    double fh = 0, fRedH = 0, fS = 0, fDS = 0, fobl_slope_left = 0, fobl_slope_right = 0;
    bool fValidX = false, fValidH = false, fValidRedH = false, fValidS = false, fValidDS = false,
         fValidObl_left = false, fValidObl_right = false;

    void FillFromSection(TLse& Lse, int32_t n);
    void FillFromInterp(TLse& Lse, double x);
};

// At most this many rows are built.
inline constexpr size_t MaxBandRows = 100000;

// Per station, or with Interpolate also at multiples of the profile's
// interval from the first station (none within 0.01 of a station; an
// interval of 0 or less gives the per-station rows); with HideSame a row
// between stations goes when its slopes repeat those of the last row kept,
// and repeated slopes are left blank. A missing value is never shown as 0.
std::vector<TSectionDescr> BuildBandRows(TLse& Lse, bool Interpolate, bool HideSame);

// The grid's value codes of columns 1 to 9.
inline constexpr int32_t BandColumnCodes[9] = {2, 1, 0, 5, 10, 8, 9, 11, 12};
// The header of a value code (translated but "S" and "S + dS").
std::string BandHeader(int32_t Code);
// The cell of a row for a value code; empty when the value is missing. The
// station carries the road set's start chainage.
std::string BandCell(const TLse& Lse, const TSectionDescr& Row, int32_t Code);
// A number with that many decimals, '.' the decimal point.
std::string BandNumber(double Value, int Decimals);

// The band data file: the header line, then a line a row holding the nine
// cells of the table's row as shown (the chainage with the road set's start
// chainage, grade minus ground); CR LF, ANSI code page, no mark. A name
// holding a comma or a quote is quoted.
std::string BandDataFile(const TLse& Lse, const std::vector<TSectionDescr>& Rows);

}  // namespace vialtro
