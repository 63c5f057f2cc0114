#pragma once
// An alignment that comes from outside as a run of geometric elements
// (straights, circular arcs and transition spirals), from a LandXML file or a
// drawing polyline, and the builder that turns it into a plan road: one
// vertex per curve group at the crossing of the group's outer tangents, the
// group's radius and spiral lengths on the vertex.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TProject;

// One element, from its start point to its end point.
class TAlignmentBase {
public:
    virtual ~TAlignmentBase() = default;
    // L a straight, C an arc, S a spiral; 0 for an element of no known kind.
    virtual char KindLetter() const { return 0; }
    double StartX = 0, StartY = 0;
    double EndX = 0, EndY = 0;
};

class TAlignmentLine : public TAlignmentBase {
public:
    char KindLetter() const override { return 'L'; }
};

class TAlignmentCurve : public TAlignmentBase {
public:
    char KindLetter() const override { return 'C'; }
    bool Ccw = false;
    double Radius = 0;
    double CenterX = std::numeric_limits<double>::quiet_NaN();
    double CenterY = std::numeric_limits<double>::quiet_NaN();
};

enum class TSpiralType { stClothoid, stCubic, stBloss };

class TAlignmentSpiral : public TAlignmentBase {
public:
    char KindLetter() const override { return 'S'; }
    double Length = 0;
    double RadiusEnd = 0, RadiusStart = 0;
    bool Ccw = false;
    TSpiralType SpiType = TSpiralType::stClothoid;
    // The angle (radians), total offsets and tangent lengths as the source
    // gives them.
    double Theta = 0, TotalY = 0, TotalX = 0, TanLong = 0, TanShort = 0;
    // The crossing of the spiral's two tangents.
    double PIX = std::numeric_limits<double>::quiet_NaN();
    double PIY = std::numeric_limits<double>::quiet_NaN();
};

using TAlignmentElements = std::vector<std::unique_ptr<TAlignmentBase>>;

// The curve-group patterns, in the order they are tried.
const std::vector<std::string>& AlignmentPatterns();

// The index in AlignmentPatterns() of the first pattern whose letters are
// the kind letters of the elements from i on; -1 when none matches.
int MatchAlignmentPattern(const TAlignmentElements& elements, int i);

// A new road of the project's plan built from the elements, named roadName
// and described by description when they are not empty, its road set
// starting at startStation; the road is calculated and its road-set id
// answered. A run that forms no curve group, an element with a coordinate,
// radius or length that is not a finite positive size, coinciding vertices
// and a group whose outer tangents are parallel are refused: the partly
// built road is removed, "Άγνωστη ακολουθία καμπυλών: " with the letters
// of up to four elements from the place goes to the active work window,
// and the answer is -1.
int32_t BuildRoadFromAlignmentElements(TProject& project, const TAlignmentElements& elements,
                                       const std::string& roadName, const std::string& description,
                                       double startStation);

}  // namespace vialtro
