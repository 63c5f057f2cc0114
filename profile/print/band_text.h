#pragma once
// The numbers of the bands under a printed profile.
#include "engine/state.h"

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

// A text of a page that runs from From to To along the road: anchored at
// X with Align, turned by Angle degrees, Width long and Height high (both
// in world units along the road). The page its anchor stands on (From to
// To, both edges its own: an anchor on the edge two pages share is written
// whole on both) writes it: X is moved so that the whole text lies Margin
// inside the page. False on another page, which writes it instead.
// The pitch of texts stacked one over another, in text heights: a page
// writes a text on an em of 96/72 of its height, and its letters reach
// from the font's descent to its ascent, about 1.5 text heights.
constexpr double StackedTextPitch = 1.7;

bool PlaceTextOnPage(double& X, polyra::vcTRectAlignment Align, double Angle, double Width, double Height,
                     double From, double To, double Margin);

}  // namespace vialtro::profileprint
