// The pieces the generators of the repository's projects share: a road
// from its vertices, a jittered grid of terrain points inside a perimeter,
// the profile of a road over the terrain and its computed cross sections.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace vialtro {

class TLse;
class TProject;
class TRoad;
class TRoadSet;
class TTerrain;

// One vertex of a sample road: its position and, for an inner vertex, its
// clothoid group (radius, entry and exit clothoid parameters).
struct TSampleVertex {
    double X, Y, R, A1, A2;
};

// Everything a project generator registers before it makes a project: the
// texts of the language (EL: the Greek texts without their context tags;
// any other code: the repository's translation table in that language, and
// the program's texts made from it, as the program sets them at its
// start), the default print options of roads, the terrain, drawing,
// network, profile, diagram, page, section and 3D scene models (without a
// stored 3D view) and the plan view's pictures. False, with a message,
// when the table cannot be read or does not hold the language.
bool RegisterSampleModels(std::string_view Language = "EL");
// The texts of the language alone, as RegisterSampleModels sets them. The
// program's texts made from the table stay as another language set them:
// a generator makes its Greek projects first.
bool SetSampleLanguage(std::string_view Language);

// Fills a road with the vertices and calculates it.
void BuildSampleRoad(TRoad& road, std::span<const TSampleVertex> vertices);

// The terrain's points over the area X0..X1, Y0..Y1: the perimeter's
// points on the straight edges every Step first, then a grid a cell inside
// them jittered by a fixed linear congruential sequence from Seed, so that
// the file is the same every run. Heights from Ground, to the millimetre.
void AddGridTerrain(TTerrain& t, double X0, double Y0, double X1, double Y1, double Step,
                    const std::function<double(double, double)>& Ground, uint32_t Seed);

// One terrain point, its height to the millimetre; its index.
int32_t AddTerrainPoint(TTerrain& t, double x, double y, double z);

// The profile of the road: its cross-section stations, the terrain under
// them as the ground line and a rock line 1.5 m below, a grade line of four
// vertices with two vertical curves and a mandatory point over it.
bool FillSampleProfile(TLse& lse, const TRoad& road, TTerrain& terrain);

// The cross sections of the road set as the plan-to-sections update makes
// them, computed from one typical section of three pavement layers at the
// grade line's height; with TwoBranches the typical section carries two
// carriageways.
bool FillSampleSections(TProject& project, TRoadSet& roadSet, const TRoad& road, TLse& lse, bool TwoBranches = false);

}  // namespace vialtro
