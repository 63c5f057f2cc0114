#pragma once
// The longitudinal profile of a roundabout ring. A ring is a closed road
// whose surface lies on one inclined plane, or on two planes that meet along
// a line through the ring's centre; the road's grade options give the
// height at the centre and each plane's direction of fall and slope (%).
// The ring's update writes into the road set's profile a ground line of the
// surface height at every station of the road ("_Round") and a grade line
// of straight grades and vertical curves that follows the surface around
// the ring ("_RoundAbout"); older lines of those endings are replaced.
//
// The profile lives above the road library: it registers the writer
// (RoadServices().RoundAboutProfile) at start-up, and tests register their
// own. A writer makes its changes one step of the profile's history, which
// ends when the writer goes; a writer made while another one's step is open
// adds to that step.
#include "core/real_point.h"

#include <string>
#include <vector>

namespace vialtro {

class TRoad;
struct TGradeOptions;

inline constexpr const char* RoundAboutGroundSuffix = "_Round";
inline constexpr const char* RoundAboutGradeSuffix = "_RoundAbout";

// The surface height at one station of the road.
struct TRoundAboutStationHeight {
    double Station = 0;
    std::string Name;
    double Height = 0;
};

// A vertex of the ring's grade line. FitRadius: a vertical curve that does
// not fit between its neighbours has its radius reduced.
struct TRoundAboutGradeVertex {
    double Station = 0;
    double Height = 0;
    double ArcRadius = 0;
    bool FitRadius = false;
};

// The road set's profile as the ring's update writes it.
class TRoundAboutProfile {
public:
    virtual ~TRoundAboutProfile() = default;
    // Every ground line whose name ends in "_Round" goes; a new one named
    // Name holds the heights at the profile's stations (interpolated by
    // station where the profile's stations are not the road's; the road's
    // stations become the profile's when it has none).
    virtual void ReplaceGroundLine(const std::string& Name, const std::vector<TRoundAboutStationHeight>& Heights) = 0;
    // Every grade line whose name ends in "_RoundAbout" goes; a new one, its
    // name ending so, becomes the current grade line with these vertices,
    // is recomputed, and each curve marked FitRadius that does not fit has
    // its radius reduced.
    virtual void ReplaceGradeLine(const std::vector<TRoundAboutGradeVertex>& Vertices) = 0;
    // Every mandatory point of the profile goes (a ring whose length
    // changed).
    virtual void DeleteMandatoryPoints() = 0;
};

// The planes of a ring as the update uses them: the dividing direction H
// (0..180: the second plane holds the directions strictly between H and
// H + 180), each plane's slope and direction, and whether there is one
// plane. Usable is false when two planes do not meet in a line inside the
// angle between their directions.
struct TRoundAboutPlanes {
    double H = 0;
    double Slope1 = 0, Slope2 = 0;
    double Theta1 = 0, Theta2 = 0;
    bool Single = true;
    bool Usable = true;
};
TRoundAboutPlanes RoundAboutPlanes(const TGradeOptions& G);

// The surface height at a plan point: Height + rho (-s / 100) cos(psi -
// theta), with rho and psi the point's distance and direction from the
// centre and (s, theta) the plane that holds it.
double RoundAboutSurfaceHeight(const TGradeOptions& G, const TRoundAboutPlanes& Planes, TRealPoint P);

// The vertices of the ring's grade line, from the dividing direction PhiK
// and the planes (as UpdateRoundAboutProfilePoly takes them). False, with
// nothing given, when the road's axis does not cross the direction PhiK.
bool RoundAboutGradeLine(TRoad& Road, double PhiK, double Theta1, double Theta2, double Slope1, double Slope2,
                         bool SingleGrade, std::vector<TRoundAboutGradeVertex>& Vertices);

}  // namespace vialtro
