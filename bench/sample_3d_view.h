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

// The sample read into Project, and its 3D view with the road object
// current; null, with the reason in Error, when there is none.
inline vialtro::TGrx3d* OpenSampleRoadView(vialtro::TProject& Project, const char*& Error)
{
    using namespace vialtro;
    if (!Project.ReadDocument(VIALTRO_SAMPLE)) {
        Error = "the sample does not open";
        return nullptr;
    }
    auto* grx = dynamic_cast<TGrx3d*>(Project.FindOrCreateGrx3d());
    if (!grx || grx->Scene.Count() < 2) {
        Error = "the sample has no road object";
        return nullptr;
    }
    grx->SetCurrentT3dObjectIndex(1);
    return grx;
}

}  // namespace bench
