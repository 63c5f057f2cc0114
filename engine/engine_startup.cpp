#include "engine/engine_startup.h"

#include "engine/application.h"
#include "engine/builtin_patterns.h"
#include "engine/gpu_program.h"
#include "engine/mesh_generators.h"
#include "engine/mesh_scratch.h"
#include "engine/model_3ds.h"
#include "engine/polygon_pattern.h"
#include "engine/raster_frame.h"
#include "engine/scratch_surface.h"
#include "engine/surface.h"
#include "engine/text_placement.h"
#include "engine/transforms_3d.h"
#include "engine/triangle_mesh.h"
#include "engine/vector_text.h"

#include <cfenv>
#include <memory>

namespace polyra {

namespace {

int32_t StartCount = 0;
std::unique_ptr<vcTSurface> Small;
vcTViewport* SmallView = nullptr;

}  // namespace

bool vcEngineStarted() { return StartCount > 0; }

vcTSurface* vcSmallSurface() { return Small.get(); }

vcTViewport* vcSmallViewport() { return SmallView; }

void vcStartEngine()
{
    if (StartCount++ > 0)
        return;
    // Floating-point exceptions stay masked: a division by zero gives an
    // infinity, never a signal.
    fedisableexcept(FE_ALL_EXCEPT);
    vcGetApplication();
    vcInitVectorText();
    vcScratchSurface();
    // The rasteriser's tables.
    vcSWBilinearWeights();
    vcSWReciprocalTable();
    vcCreateBuiltInPatterns();
    vcSWSlopeLengthTable();
    // The 3D matrices and the surface of small renderings.
    vcResetTransforms3();
    vcCreateSurfaceViewport(Small, 16, 16, SmallView);
    vcEnterChunkNames3ds();
    vcDefaultMaterial3ds();
    // Mesh defaults.
    vcSetMeshColor(vcColor4(1, 1, 1, 1));
    vcSetMeshCurveMode(0);
    vcSetMeshCurveQuality(0.1);
    vcTextLineSpacing = 1.2;
    vcCreateSortedFaceList();
    TGPUProgram& program = vcColorMappingProgram();
    program.Id = 0;
}

void vcStopEngine()
{
    if (StartCount == 0 || --StartCount > 0)
        return;
    vcFreeSortedFaceList();
    vcFreeSurface(Small);
    SmallView = nullptr;
    vcResetTransforms3();
    vcDoneVectorText();
    vcFreeScratchSurface();
    vcReleaseMeshScratch();
    vcFreePolygonPatterns();
    vcFreeBuiltInPatterns();
    vcClearChunkNames3ds();
    vcColorMappingProgram().Id = 0;
}

}  // namespace polyra
