#pragma once
// A project with a plan, for the plan's tests: while it lives the project
// model registry makes only the plan, and every message box shown is
// collected (and answered 1).
#include "core/message_box.h"
#include "document/project.h"
#include "road/horiz.h"

#include <memory>
#include <string>
#include <vector>

namespace vialtro::test_plan {

struct TPlanProject {
    TProjectModelRegistry Saved = ProjectModelRegistry();
    std::unique_ptr<TProject> Project;
    std::vector<std::string> Boxes;
    TMessageBoxHandler OldHandler;
    TPlanProject()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        OldHandler = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Boxes.push_back(r.Text);
            return 1;
        });
    }
    ~TPlanProject()
    {
        SetMessageBoxHandler(OldHandler);
        Project.reset();
        ProjectModelRegistry() = Saved;
    }
    TPlanProject(const TPlanProject&) = delete;
    TPlanProject& operator=(const TPlanProject&) = delete;
    THoriz& Plan() { return static_cast<THoriz&>(*Project->Horiz); }
};

}  // namespace vialtro::test_plan
