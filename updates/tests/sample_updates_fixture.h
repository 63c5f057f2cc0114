/*
 * Loads the sample project into a fresh set of registered models for each test and gives the tests
 * pointers into it. Setup swaps process-wide state (the model registry, the message-box handler
 * and the update hooks) and teardown puts it back, so one test's answers and hooks don't reach the
 * next. Tests change the road or terrain, run an update, then compare the resulting sections with
 * the stations and the terrain.
 */
#pragma once
// The sample project opened with the models the updates touch, scripted
// message-box answers and the updates' hooks saved and put back.
#include "core/message_box.h"
#include "core/real_point.h"
#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "graphics/drawing.h"
#include "document/project.h"
#include "document/road_set.h"
#include "profile/model/lse_project_model.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/road.h"
#include "sections/curve.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_point.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_start.h"
#include "updates/sections_from_plan.h"
#include "updates/update_messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace vialtro::testing {


inline std::filesystem::path SamplePath()
{
    // Three levels are stripped before the sample is appended: /r/x/y/z would give
    // /r/samples/Sample.qzw.
    return std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "samples" / "Sample.qzw";
}

// The height of a section line at an offset, along its points.
inline bool LineHeightAt(const TCurve& Line, double X, double& Y)
{
    for (int32_t i = 0; i + 1 < Line.Count(); ++i) {
        const double x1 = Line.GetX(i), x2 = Line.GetX(i + 1);
        // Both ends count as inside, and x2 > x1 skips vertical steps, which would divide by zero.
        // Between (0, 10) and (4, 12), X = 1 gives 10 + 2 * 1 / 4 = 10.5.
        if (X >= x1 && X <= x2 && x2 > x1) {
            Y = Line.GetY(i) + (Line.GetY(i + 1) - Line.GetY(i)) * (X - x1) / (x2 - x1);
            return true;
        }
    }
    // Y is left untouched here, as for an empty or one-point line.
    return false;
}

class SampleUpdates : public ::testing::Test {
protected:
    void SetUp() override
    {
        SavedRegistry = ProjectModelRegistry();
        ProjectModelRegistry() = TProjectModelRegistry{};
        RegisterTerrainModels(ProjectModelRegistry());
        RegisterPlanNetwork(ProjectModelRegistry());
        RegisterProfileModel(ProjectModelRegistry());
        RegisterDiagrams(ProjectModelRegistry());
        RegisterSectionSet(ProjectModelRegistry());
        RegisterPlanDrawing(ProjectModelRegistry());
        SavedBox = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Asked.push_back(r.Text);
            return Answer;
        });
        SavedHooks = UpdateHooks();
        Project = std::make_unique<TProject>();
        // A fatal failure here skips the test body but not TearDown, so everything to be restored
        // is saved above this line.
        ASSERT_TRUE(Project->LoadFromFile(SamplePath()));
        Plan = dynamic_cast<THoriz*>(Project->Horiz.get());
        ASSERT_NE(Plan, nullptr);
        for (const auto& set : Project->Manager->RoadSets)
            if (set->SecExists && !Set)
                Set = set.get();
        ASSERT_NE(Set, nullptr);
        Road = Plan->RoadByRoadSetID(Set->Id);
        ASSERT_NE(Road, nullptr);
        Terrain = dynamic_cast<TTerrainSet&>(*Project->TerrainSet).CurrentTerrain;
        ASSERT_NE(Terrain, nullptr);
    }
    void TearDown() override
    {
        // The project goes first, while the registry it was loaded with is still in place.
        Project.reset();
        SetMessageBoxHandler(SavedBox);
        UpdateHooks() = SavedHooks;
        ProjectModelRegistry() = SavedRegistry;
    }
    TSecProjectModel* Sections(bool composite = false) const
    {
        return dynamic_cast<TSecProjectModel*>(Project->SecByRoadSetId(Set->Id, composite));
    }
    // Every station has exactly one section at its station, with its plan
    // point and skew, whose ground meets the terrain at three offsets.
    void ExpectSectionsAtEveryStation()
    {
        TSecProjectModel* sec = Sections();
        ASSERT_NE(sec, nullptr);
        // Equal counts let the loop pair section k with station k, which also requires the
        // stations to be in index order.
        ASSERT_EQ(sec->SecIndex.Count(), static_cast<int32_t>(Road->DiaPlaceList.size()));
        for (size_t k = 0; k < Road->DiaPlaceList.size(); ++k) {
            const TDiaPlace& p = *Road->DiaPlaceList[k];
            const TIndexItem* e = sec->SecIndex.GetItem(static_cast<int32_t>(k));
            ASSERT_NE(e->Diatomh, nullptr);
            const TDiatomh& d = *e->Diatomh;
            EXPECT_NEAR(e->KmAA, p.KiloPos, 0.0005) << p.Name;
            EXPECT_NEAR(d.KmAA(), p.KiloPos, 0.0005) << p.Name;
            EXPECT_EQ(d.Name(), p.Name);
            EXPECT_EQ(d.HorX, p.X);
            EXPECT_EQ(d.HorY, p.Y);
            EXPECT_EQ(d.Gonia, p.Angle);
            TCurve* ground = const_cast<TDiatomh&>(d).Fys();
            ASSERT_GE(ground->Count(), 2) << p.Name;
            EXPECT_EQ(ground->Point(0).IsWhat, -1);
            EXPECT_EQ(ground->Point(ground->Count() - 1).IsWhat, -1);
            // Skew in radians. With a = 0, offset 11.5 is sampled at (p.X - 11.5, p.Y); with a at
            // 90 degrees, at (p.X, p.Y - 11.5).
            const double a = (p.DiaAngle() - p.Angle) * std::numbers::pi / 180;
            for (double x : {-7.25, 0.0, 11.5}) {
                double y = 0, z = 0;
                ASSERT_TRUE(LineHeightAt(*ground, x, y)) << p.Name << " " << x;
                ASSERT_TRUE(Terrain->GetZFromXY(p.X - x * std::cos(a), p.Y - x * std::sin(a), z));
                EXPECT_NEAR(y, z, 1e-9) << p.Name << " " << x;
            }
        }
    }

    // Owns what the raw pointers below refer to; they dangle once it is reset.
    std::unique_ptr<TProject> Project;
    THoriz* Plan = nullptr;
    TRoadSet* Set = nullptr;
    TRoad* Road = nullptr;
    TTerrain* Terrain = nullptr;
    std::vector<std::string> Asked;
    // Returned for every question, so a test sets it before running the update.
    int Answer = mrYes;

private:
    TProjectModelRegistry SavedRegistry;
    TMessageBoxHandler SavedBox;
    TUpdateHooks SavedHooks;
};

}  // namespace vialtro::testing
