#pragma once
// A large project as a detailed survey of the corridor makes it: the sample
// opened (its road sets, plan, profile, cross sections, terrain and 3D
// scene) and, beside its terrain, a survey of the whole corridor every few
// metres: points on a jittered grid inside a perimeter over the sample's
// ground, triangulated by the program's triangulator, with the central road
// built in 3D on it as the 3D scene's update builds it. With the default
// step of 4.8 m (some 280,000 points) the file comes to about 52 MB. The
// models are those the sample generator registers (RegisterSampleModels).
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "samples/sample_parts.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/triangulation/triangulate_terrain.h"
#include "view3d/scene/scene_objects.h"

#include <cmath>
#include <filesystem>
#include <string>

namespace vialtro::bench {

inline constexpr double LargeSurveyStep = 4.8;

// The sample opened and the survey added; an empty string, or what failed.
inline std::string MakeLargeProject(TProject& Project, const std::filesystem::path& Sample,
                                    double Step = LargeSurveyStep)
{
    if (!Project.LoadFromFile(Sample))
        return "the sample " + Sample.string() + " does not open";
    auto* terrains = dynamic_cast<TTerrainSet*>(Project.TerrainSet.get());
    auto* scene = dynamic_cast<TVialtro3d*>(Project.Vialtro3d.get());
    if (!terrains || !scene || Project.Manager->RoadSets.empty())
        return "the sample holds no terrain set, 3D scene or road set";
    // The sample's rolling ground, so that the survey lies on its terrain.
    auto ground = [](double x, double y) {
        return 140 + 18 * std::sin((x - 476000) / 430) + 11 * std::cos((y - 4205000) / 310) +
               6 * std::sin((x + y - 8681000) / 170);
    };
    TTerrain& survey = *terrains->NewTerrain();
    survey.Name = "Detailed survey";
    survey.Settings.PointNaming = false;
    survey.Settings.MaximumEdgeLength = 60;
    AddGridTerrain(survey, 476300, 4205050, 479900, 4206850, Step, ground, 20270102);
    survey.LinkPointsToLines();
    if (!TriangulateTerrain(survey, nullptr, false))
        return "the survey does not triangulate";
    if (!scene->UpdateT3dObject(survey.Id, {Project.Manager->RoadSets.front()->Id}, nullptr))
        return "the central road is not built in 3D on the survey";
    return {};
}

}  // namespace vialtro::bench
