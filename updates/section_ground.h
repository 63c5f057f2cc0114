#pragma once
// The ground of one cross-section station taken from the project's current
// terrain as the points of a section line: offsets from the axis (negative
// to the left) and heights, out to the road's zone widths. Sampled along
// paths over the terrain's triangles or raster (preference UseTriangles),
// or, without it, by projecting the terrain points of a zone along the road
// onto the section line. A composite section's paths go on through the
// stations of the roads that depend on the station.
#include "core/real_point.h"
#include "road/dia_place.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {

class TCurve;
class TProject;
class TTerrain;
class TTerrainPath;

// One sampled point: 4 marks the crossing from the section's own zone
// into a dependent road's zone, -1 any other point.
struct CPoint {
    double x = 0;
    double y = 0;
    int32_t isBreakPoint = -1;
};

// Ascending by offset (negative, zero, positive).
int CompareSectionPointOffsets(const CPoint& a, const CPoint& b);

// The points of a raster sampling (sorted by offset) thinned: points that
// lie within Tolerance of the line through the last kept point and its
// follower are dropped; the first and the last always stay.
std::vector<CPoint> ReduceDemSectionPoints(const std::vector<CPoint>& Points, double Tolerance);

// One station's section line in plan: the axis point, the zone's left and
// right ends, the ends of a composite extension beyond them (-98765 when a
// side has none) and the dependent roads' axis points on the way.
struct TSectionLineGeometry {
    double X = 0, Y = 0;
    double LX = 0, LY = 0, RX = 0, RY = 0;
    double LEX = Undefined, LEY = Undefined, REX = Undefined, REY = Undefined;
    TExtraPoints Extra;
};

// The ground along the two paths of a section line over a terrain's
// triangles or raster (the terrain's mode): the left path's points from
// its far end to the axis, then the right path's from the axis out, a
// raster sampling sorted by offset and thinned by DemReduction when that
// exceeds 0.0001. Arguments as GetSecPoints.
// With a path of its own (OwnPath) the terrain, prepared for walks
// (TTerrain::PrepareWalks), is only read: several such samplings may run at
// once, each on its own path.
std::vector<CPoint> SampleSectionPaths(TTerrain& Terrain, const TSectionLineGeometry& Line, double DemReduction,
                                       int32_t& SeedTriangle, bool& TerrainError, bool& Discontinuity,
                                       int32_t& NoGroundCount, TTerrainPath* OwnPath = nullptr);

// The section line of a station: its zone's ends by the road's zone widths,
// and with WithDependents a composite section's extension through the
// stations of the roads that depend on it.
TSectionLineGeometry SectionLineOf(const TDiaPlace& Place, bool WithDependents);

// Appends sampled points to Curve as GetSecPoints does.
void AppendSectionPoints(const std::vector<CPoint>& Points, TCurve& Curve);

// Whether the project's ground is sampled along paths over the terrain
// (preference UseTriangles) rather than by projecting its points.
bool SamplesTerrainPaths(const TProject& Project);

// Appends the sampled points to Curve. SeedTriangle starts the terrain
// search (-1 when none is known) and receives the triangle of the station's
// axis point; TerrainError is set (never cleared) when the terrain raised
// an error; Discontinuity tells whether a path crossed a gap of the
// terrain; NoGroundCount grows by one when no terrain was found (also when
// the project has no current terrain).
void GetSecPoints(const TDiaPlace& Place, TCurve& Curve, bool WithDependents, int32_t& SeedTriangle,
                  bool& TerrainError, bool& Discontinuity, int32_t& NoGroundCount);

// The ground of a station that the terrain does not reach, from its road
// set's profile: the height of the profile's current ground line at the
// station (a LandXML road's own ground line, a height a plan edit kept),
// level across the station's zone by the road's zone widths, appended to
// Curve. False, and Curve untouched, when the profile has no valid height
// there; LineName receives the ground line's name.
bool LevelGroundFromProfile(const TDiaPlace& Place, TCurve& Curve, std::string* LineName = nullptr);

// What the ground update and the LandXML import say of the Count sections
// whose ground the profile's line LineName gave.
std::string LevelGroundText(int32_t Count, const std::string& LineName);

}  // namespace vialtro
