// Presenting a drawn frame (see engine_present.h): the sample project's plan
// view (its terrain's triangles, points and edges, the roads, rulers) drawn
// at 1920 x 1080 with the extents in view, then presented 100 times into an
// engine control, plain and with software gamma in blocks of 64 KiB, beside
// QPainter::drawImage of the same image into the same widget, timed in the
// same run. The gamma present is timed with every mapping way the processor
// runs, as bench_engine_present does for its gradient.
#include "bench/engine_present.h"

#include "document/project.h"
#include "engine/off_screen.h"
#include "graphics/graphics_start.h"
#include "plan/grx_oriz.h"
#include "road/horiz.h"
#include "terrain/terrain_start.h"

#include <cstdio>
#include <cstdlib>

using namespace vialtro;
using namespace vialtro::bench;
using polyra::vcTMappingPath;

namespace {

// The plan view of the sample project, drawn as the program draws it.
TPresentFrame SamplePlanView()
{
    TProjectModelRegistry saved = ProjectModelRegistry();
    RegisterGraphicsModels(ProjectModelRegistry());
    RegisterTerrainModels(ProjectModelRegistry());
    RegisterPlanNetwork(ProjectModelRegistry());
    RegisterPlanView(ProjectModelRegistry());
    TPresentFrame frame;
    {
        TProject project;
        if (!project.LoadFromFile(VIALTRO_SAMPLE_PROJECT)) {
            std::fprintf(stderr, "cannot open %s\n", VIALTRO_SAMPLE_PROJECT);
            std::exit(1);
        }
        TGrxOriz* view = nullptr;
        for (const auto& v : project.ListOfGrx)
            if (!view)
                view = dynamic_cast<TGrxOriz*>(v.get());
        if (!view) {
            std::fprintf(stderr, "the sample project has no plan view\n");
            std::exit(1);
        }
        project.GrxInProject = view;
        view->CreateDemonstrationContext(PresentWidth, PresentHeight);
        polyra::vcSetContext(view->ContextD.get());
        view->ZoomExtents();
        view->ChangeWorld();
        view->RenderScene();
        const polyra::vcTSurface& s = *view->ContextD->Surface;
        frame.resize(size_t(PresentWidth) * PresentHeight);
        for (int32_t y = 0; y < PresentHeight; ++y)
            for (int32_t x = 0; x < PresentWidth; ++x)
                frame[size_t(y) * PresentWidth + x] = s.GetPixel(x, y);
        polyra::vcSetContext(nullptr);
    }
    ProjectModelRegistry() = saved;
    return frame;
}

void Register()
{
    static const TPresentFrame frame = SamplePlanView();
    struct TCase {
        const char* Name;
        bool Gamma;
        vcTMappingPath Path;
    };
    for (const TCase& c : {TCase{"BM_PlanViewPresentPlain", false, vcTMappingPath::AVX512VBMI},
                           TCase{"BM_PlanViewPresentGamma", true, vcTMappingPath::AVX512VBMI},
                           TCase{"BM_PlanViewPresentGammaWordPermutes", true, vcTMappingPath::AVX512BW},
                           TCase{"BM_PlanViewPresentGammaGathers", true, vcTMappingPath::AVX2},
                           TCase{"BM_PlanViewPresentGammaLookups", true, vcTMappingPath::Plain}})
        benchmark::RegisterBenchmark(c.Name, [c](benchmark::State& State) {
            RunPresents(State, frame, c.Gamma, c.Path);
        })->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) { return RunPresentBenchmarks(argc, argv, Register); }
