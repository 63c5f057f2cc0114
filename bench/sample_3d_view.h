#pragma once
// For the benchmarks that draw the 3D view: the sample project's view on
// its road object.
#include "diagrams/model/diagrammata.h"
#include "document/project.h"
#include "document/project_models.h"
#include "profile/model/lse_project_model.h"
#include "road/horiz.h"
#include "sections/project/sec_project_model.h"
#include "terrain/terrain_start.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/project/project_scene.h"

#include <memory>

namespace bench {

// The models of the sample, registered before its project is made (a
// project takes the models registered when it is made).
inline void RegisterSampleModels()
{
    using namespace vialtro;
    RegisterTerrainModels(ProjectModelRegistry());
    RegisterPlanNetwork(ProjectModelRegistry());
    RegisterProfileModel(ProjectModelRegistry());
    RegisterDiagrams(ProjectModelRegistry());
    RegisterSectionSet(ProjectModelRegistry());
    RegisterProjectScene3d();
}

// The sample's project and its 3D view with the road object current; no
// view, with the reason in Error, when there is none.
struct TSampleRoadView {
    std::unique_ptr<vialtro::TProject> Project;
    vialtro::TGrx3d* View = nullptr;
    const char* Error = "";
};

inline TSampleRoadView OpenSampleRoadView()
{
    using namespace vialtro;
    RegisterSampleModels();
    TSampleRoadView s;
    s.Project = std::make_unique<TProject>();
    if (!s.Project->ReadDocument(VIALTRO_SAMPLE)) {
        s.Error = "the sample does not open";
        return s;
    }
    auto* grx = dynamic_cast<TGrx3d*>(s.Project->FindOrCreateGrx3d());
    if (!grx || grx->Scene.Count() < 2) {
        s.Error = "the sample has no road object";
        return s;
    }
    grx->SetCurrentT3dObjectIndex(1);
    s.View = grx;
    return s;
}

}  // namespace bench
