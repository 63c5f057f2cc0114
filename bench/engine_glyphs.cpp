// Glyph work at the sizes text output meets: filling an atlas of the
// printable ASCII codes (the OpenGL text path) at label and title sizes, an
// atlas of ASCII and Greek, and single glyph requests that hit the cache
// (the software text path drawing a line of a plan label).
#include "engine/font_manager.h"

#include <benchmark/benchmark.h>

using namespace polyra;

namespace {

const vcTMatrix2 Identity = {{{1, 0}, {0, 1}}};

void FillAtlas(benchmark::State& State, int32_t Size, bool Greek)
{
    vcTFontManager fonts;
    fonts.SetFont("DejaVu Sans", {}, Size, vcfaSuperSampling4x4);
    vcTCharacterSet set;
    set.Insert(32, 126);
    if (Greek)
        set.Insert(0x386, 0x3CE);
    for (auto _ : State) {
        vcTCharacterSurface* atlas = fonts.RequestCharacterSurface(set, Identity);
        benchmark::DoNotOptimize(atlas->Offset);
        fonts.DiscardCharacterSurface(atlas);
        // Drop it, so that the next pass composes again.
        fonts.CharacterSurfaceCache->SetCapacity(1, 0);
        fonts.CharacterSurfaceCache->SetCapacity(0, 0);
    }
    State.SetItemsProcessed(State.iterations() * set.Count);
}

void AsciiAtlas(benchmark::State& State) { FillAtlas(State, int32_t(State.range(0)), false); }
BENCHMARK(AsciiAtlas)->Arg(8)->Arg(12)->Arg(32)->Unit(benchmark::kMillisecond);

void AsciiGreekAtlas(benchmark::State& State) { FillAtlas(State, 12, true); }
BENCHMARK(AsciiGreekAtlas)->Unit(benchmark::kMillisecond);

void CachedGlyphs(benchmark::State& State)
{
    vcTFontManager fonts;
    fonts.SetFont("DejaVu Sans", {}, 10, vcfaSuperSampling4x4);
    const char text[] = "Km 12+345.67 R=250.00 A=120.00";
    for (auto _ : State)
        for (const char* c = text; *c; ++c) {
            vcTCharacter* g = fonts.RequestCharacter(*c, Identity);
            benchmark::DoNotOptimize(g->Offset);
            fonts.DiscardCharacter(g);
        }
    State.SetItemsProcessed(State.iterations() * int64_t(sizeof text - 1));
}
BENCHMARK(CachedGlyphs);

}  // namespace
