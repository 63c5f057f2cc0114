#pragma once
// The computed columns of the mass table of a section: the lengths and
// areas its area items give, through the column factors the works
// catalogue assigns to each area's work, beside the values added by hand.
namespace vialtro {

class TDiatomh;
class TErgasies;

// The measured length, area and count of every column zeroed, then the
// empty columns removed.
void CalcedSthlesZeroAuto(TDiatomh& dia);
// The hand-added length and area of every column zeroed, then the empty
// columns removed.
void CalcedSthlesZeroPlus(TDiatomh& dia);
// Removes every column whose values are all zero (within 1e-12) and that
// counts no area.
void CalcedSthlesPack(TDiatomh& dia);
// The columns measured anew from the section's areas: each area adds its
// length and its area, times the factor, and one to the count of every
// column its work feeds (the column made when missing); the hand-added
// values stay.
void CalcedSthlesCompute(TDiatomh& dia, const TErgasies& catalogue);

}  // namespace vialtro
