#pragma once
// The numbers of the bands under a printed profile.
#include <cstdint>
#include <string>

namespace vialtro::profileprint {

// v rounded to decs decimals (0 to 20), exact halves to the even
// neighbour.
double BandRound(double v, int32_t decs);
// v rounded so and written with decs decimals, '.' as the point, no
// thousands separator.
std::string BandNumber(double v, int32_t decs);
// v in its shortest form of at most digits significant digits, without
// trailing zeros.
std::string GeneralNumber(double v, int32_t digits = 12);
// The metres of v within its kilometre: v less its whole kilometres
// (towards zero), so that a negative value keeps its sign.
double MetresInKilometre(double v);

}  // namespace vialtro::profileprint
