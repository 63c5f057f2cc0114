// A section view's block as it may be found in a project file, for a
// project with the section set of road set 7. Reading never reads past the
// block and either takes a view of that set with a window that can be
// shown, the lines never hidden, or refuses it and leaves the view as it
// was created. The view is written again.
#include "fuzz_temp_file.h"

#include "document/block_stream.h"
#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "sections/project/sec_project_model.h"
#include "sections/view/grx_dia.h"

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    try {
        const auto& file = fuzz::TempFilePath("section_view_block.qzw");
        {
            auto out = TKesFile::Rewrite(file);
            TBlockStream block = TBlockStream::CreateNew(*out, "Grx0");
            block.Write(data, static_cast<int32_t>(size));
            block.Close();
            out->Close();
        }
        TProject project;
        project.Manager->AddRoadSet(7);
        auto set = std::make_unique<TSecProjectModel>(&project);
        set->SetRoadSetId(7);
        project.SecList.push_back(std::move(set));
        auto container = TKesFile::CreateRead(file);
        TGrxDia view(&project);
        if (view.Load(*container, "Grx0")) {
            if (view.RoadSetId() != 7 || view.Composite() || view.ViewVars.HideLines || view.isNew)
                __builtin_trap();
            if (!(view.ViewScaleX > 0) || !(view.ViewScaleY > 0) || !std::isfinite(view.ViewX) ||
                !std::isfinite(view.ViewY) || !std::isfinite(view.ViewScaleX) || !std::isfinite(view.ViewScaleY))
                __builtin_trap();
            if (!view.ViewVars.RulersVisible || !view.ViewVars.InfoVisible)
                __builtin_trap();
        } else if (!view.isNew || view.RoadSetId() != -1 || view.ViewScaleX != 1 || view.ViewX != 0) {
            __builtin_trap();  // a refused block leaves the view as created
        }
        container->Close();
        auto out = TKesFile::Rewrite(file);
        view.Save(*out, "Grx0");
        out->Close();
    } catch (const std::exception&) {
    }
    return 0;
}
