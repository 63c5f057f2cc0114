#pragma once
// The sample project opened with the models its sections need, its first
// road set with sections rebuilt from the plan (or as the file keeps them),
// message boxes answered Yes and the registry and the updates' hooks put
// back afterwards.
#include "core/message_box.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "profile/model/lse_project_model.h"
#include "road/horiz.h"
#include "road/road.h"
#include "sections/project/sec_project_model.h"
#include "terrain/terrain_start.h"
#include "updates/sections_from_plan.h"
#include "updates/update_messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vialtro::testing {

class TSampleSectionsTest : public ::testing::Test {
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
        SavedBox = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Asked.push_back(r.Text);
            return Answer;
        });
        SavedHooks = UpdateHooks();
        const std::filesystem::path sample =
            std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path().parent_path() /
            "samples" / SampleFile();
        Project = std::make_unique<TProject>();
        ASSERT_TRUE(Project->LoadFromFile(sample));
        for (const auto& rs : Project->Manager->RoadSets)
            if (rs->SecExists && !Set)
                Set = rs.get();
        ASSERT_NE(Set, nullptr);
        if (RebuildsSections()) {
            ASSERT_TRUE(UpdateSectionsFromPlan(*Project, Set->Id, psRebuild | psSilent));
        }
        auto* plan = dynamic_cast<THoriz*>(Project->Horiz.get());
        ASSERT_NE(plan, nullptr);
        Road = plan->RoadByRoadSetID(Set->Id);
        ASSERT_NE(Road, nullptr);
        Sec = dynamic_cast<TSecProjectModel*>(Project->SecByRoadSetId(Set->Id, false));
        ASSERT_NE(Sec, nullptr);
    }
    // The sample opened (Greek by default) and whether its sections are
    // rebuilt from the plan.
    virtual const char* SampleFile() const { return "Sample.qzw"; }
    virtual bool RebuildsSections() const { return true; }
    void TearDown() override
    {
        Project.reset();
        SetMessageBoxHandler(SavedBox);
        UpdateHooks() = SavedHooks;
        ProjectModelRegistry() = SavedRegistry;
    }

    std::unique_ptr<TProject> Project;
    TRoadSet* Set = nullptr;
    TRoad* Road = nullptr;
    TSecProjectModel* Sec = nullptr;
    std::vector<std::string> Asked;
    int Answer = mrYes;

private:
    TProjectModelRegistry SavedRegistry;
    TMessageBoxHandler SavedBox;
    TUpdateHooks SavedHooks;
};

}  // namespace vialtro::testing
