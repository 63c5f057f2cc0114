#pragma once
// Plan lines through chosen points of consecutive cross sections of a set:
// the top or foot of the walls, the pairs of the side point lists, or the
// point a record chooses. Each section's point becomes a plan point through
// the section's axis point and azimuth; the points of consecutive sections
// form one line, which breaks where a section gives none, and knows half the
// station distance to the sections beyond its ends.
#include "sections/xyz_line.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vialtro {

class TSec;
struct TFromSecUpdateRec;

using TToixioLines = std::vector<std::unique_ptr<TToixioLine>>;

// The station that stands for the set's first section (as a start) or its
// last (as an end).
inline constexpr double WholeSetStation = 4294967295.0;

// Wall lines ("Wall %d") on side ToixioSide (1 left, 2 right): each
// section's first wall curve of that side, its highest (PointUD 1) or
// lowest (2) point, the outer (PointIO) or inner of equally high ones.
void MakeHorToixiaLines(TSec& Set, TToixioLines& Lines, int32_t ToixioSide, int32_t PointUD, bool PointIO,
                        double KmAAStart, double KmAAStop);
// Pairs of lines ("Pagina %d", both of a pair) through the pairs of each
// section's left (PaginaSide 1) or right side points, one pair of each
// section per pass, passes repeated while a section still had a pair.
void MakeHorPaginesLines(TSec& Set, TToixioLines& Lines, int32_t PaginaSide, double KmAAStart, double KmAAStop);
// Lines ("Line %d") through the point Upd chooses in each section.
void MakeSelectiveLines(TSec& Set, TToixioLines& Lines, int32_t PaginaSide, const TFromSecUpdateRec& Upd,
                        double KmAAStart, double KmAAStop);

}  // namespace vialtro
