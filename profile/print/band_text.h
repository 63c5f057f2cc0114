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

// A row of names along the road (the sections' names), level and centred
// on their stations, the last one always written: a name is written where
// it stands Gap clear of the name written before it and of the last one.
// X is where the name's page writes it (PlaceTextOnPage: moved inside the
// page's edges), so that a name moved in at an edge keeps clear too.
struct TNameRow {
    double Gap = 0;
    double LastLeft = 1e300;  // the left end of the last name
    double Right = -1e300;    // the right end of the name written before
    // Whether the name of half width Half at X is written; if so it is
    // the one the next name keeps clear of.
    bool Take(double X, double Half, bool Last)
    {
        if (!Last && !(Right + Gap < X - Half && LastLeft - Gap > X + Half))
            return false;
        Right = X + Half;
        return true;
    }
};

}  // namespace vialtro::profileprint
