#pragma once
// The cross-section stations and profile points an interchange places: the
// named stations of its key points on the main road, and the mandatory
// points that make the diverging road's grade line follow the main road's
// carriageway across the gore.

namespace vialtro {

class TInterchange;

// The station of the diverging road where its curve toward the main road
// starts: from the second vertex's curve when the interchange lies nearer
// to the road's first vertex, else from the curve before the last vertex;
// -98765 when the road has too few vertices or elements.
double RampCurveStation(const TInterchange& inter);

// Stations named after the interchange with the letters Β, Α, Ε, Δ, Ζ, Γ
// (code 11) on the main road: the end of the common length, the station,
// the deck and the pavement crossing, the ditch crossing (inside the road
// only) and the gore point at the ramp curve (only before the pavement
// crossing on the ramp, and only where the gore has a point there). The
// old station of each name goes first, whether or not a new one is added;
// then the stations' widths and cross slopes. Nothing without both roads.
void PiknosiOnMain(TInterchange& inter);

class TDiaPlace;

// The stations of the diverging road near the interchange: those of the
// gore zone replaced by stations that depend on the main road's (up to the
// ramp curve, at the junction end, across the gore's edges, the gore
// centre line and the line from the pavement to the ditch crossing), then
// the gore widths in the diagrams and the stations' widths and slopes.
// Nothing without both roads or before the diverging road is calculated.
void PiknosiOnDiverge(TInterchange& inter);
// A station of the diverging road that depends on the main-road station
// myD where its section line (100 m either side) crosses the line through
// the pavement and deck crossings (from one step before the first to three
// steps past the second); none when they do not cross.
TDiaPlace* PiknosiFromMainOnEdges(TInterchange& inter, const TDiaPlace& myD);
// For each main-road station strictly between a and b where the main road
// has a gore point: a dependent station of the diverging road through it.
void PiknosiZebraStations(TInterchange& inter, double a, double b);

// The mandatory points of the diverging road's profile under the
// interchange's name, one per station of the diverging road that follows
// a main-road station: the main grade line there plus the main cross slope
// over the distance across the main road (less the half-axis offset when
// that is below a third of it) less the ramp's cross slope over the
// distance across the ramp; inside the common length the distance between
// the two stations and no ramp term. A station whose gore point is missing
// gets no point. Without the profile or the main grade line a message
// (none from an inversion); from an inversion nothing is done unless the
// profile has points of the interchange.
void CreateLseObligPoints(TInterchange& inter, bool FromInvert);

}  // namespace vialtro
