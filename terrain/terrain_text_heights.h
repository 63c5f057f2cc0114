#pragma once
// Point heights taken from numbers written beside the points: every point
// of the terrain whose place, moved by (Dx, Dy), lies within a thousandth
// of a text's place takes that text's number as its height.
#include <cstdint>
#include <vector>

namespace vialtro {

class TTerrain;

struct TTerrainTextHeight {
    double X = 0, Y = 0;
    double Z = 0;
};

// The count of matches (a point near two texts counts twice; the later
// text in the list wins). Texts with a place or a number that is not
// finite match nothing.
int32_t SetHeightsFromTexts(TTerrain& Terrain, const std::vector<TTerrainTextHeight>& Texts, double Dx, double Dy);

}  // namespace vialtro
