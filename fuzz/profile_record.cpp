// A profile's record and its view's block as they may be found in a
// project file: the input's first four bytes give the length n of the
// profile block "Lse3_v0" of road set 3 (taken modulo what follows), the
// next n bytes are that block and the rest is the view's block. Reading
// never reads past a block, believes counts only as far as a block can hold
// them, and either gives a whole profile with finite, non-negative stations
// or refuses it and leaves the profile as it was created; the view keeps one
// layer setting per layer of the profile's drawing at most and a scale that
// can be shown. Both are written again.
#include "fuzz_block_file.h"
#include "fuzz_temp_file.h"

#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/block_stream.h"
#include "graphics/drawing.h"
#include "graphics/layer_view_vars.h"
#include "profile/grx_lse.h"
#include "profile/model/lse_project_model.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20) || size < 4)
        return 0;
    uint32_t n = 0;
    std::memcpy(&n, data, 4);
    n %= static_cast<uint32_t>(size - 4 + 1);
    try {
        const auto& file = fuzz::TempFilePath("profile_record.qzw");
        {
            auto out = TKesFile::Rewrite(file);
            for (auto [name, from, count] : {std::tuple{"Lse3_v0", data + 4, size_t{n}},
                                             std::tuple{"Grx1", data + 4 + n, size - 4 - n}}) {
                TBlockStream block = TBlockStream::CreateNew(*out, name);
                block.Write(from, static_cast<int32_t>(count));
                block.Close();
            }
            out->Close();
        }
        auto container = TKesFile::CreateRead(file);
        TProject project;
        TRoadSet* set = project.Manager->AddRoadSet(3);
        auto model = std::make_unique<TLseProjectModel>(&project);
        TLse& lse = *model;
        lse.SetRoadSetId(set->Id);
        project.LseList.push_back(std::move(model));
        lse.Drawing->NewLayer("Κείμενα");
        const bool loaded = lse.Load(*container);
        if (!loaded && (!lse.Sections.Empty() || !lse.MLines.Empty() || !lse.PLines.Empty() ||
                        !lse.MandatoryPoints.Empty()))
            __builtin_trap();  // a refused profile is left whole as created
        if (lse.LseMode != 0)
            __builtin_trap();
        for (const auto& s : lse.Sections)
            if (!std::isfinite(s->x) || s->x < 0)
                __builtin_trap();
        if (!std::isfinite(lse.Interp_Interval) || lse.Interp_Interval < 0)
            __builtin_trap();
        lse.FixIntegrity();
        for (const auto& line : lse.PLines)
            if (line->PIList.Count() < 2000)
                line->CalcAllPIs();
        TGrxLse view(&project);
        if (view.Load(*container, "Grx1")) {
            if (view.RoadSetId() != 3 || view.DrawingLayers.size() > static_cast<size_t>(lse.Drawing->Count()))
                __builtin_trap();
            if (!(view.ViewScaleX > 0) || !(view.ViewScaleY > 0) || !std::isfinite(view.ViewX))
                __builtin_trap();
        }
        container->Close();
        auto out = TKesFile::Rewrite(file);
        lse.Save(*out);
        view.Save(*out, "Grx1");
        out->Close();
    } catch (const std::exception&) {
        // A container that cannot be made or read is refused with an error.
    }
    return 0;
}
