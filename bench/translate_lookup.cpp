// The translation lookup runs for nearly every text the program shows: a
// table of the program's size (a few thousand entries) and lookups of texts
// that are in it and texts that are not.
#include "core/translate.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Keys(size_t count)
{
    std::vector<std::string> keys;
    for (size_t i = 0; i < count; ++i)
        keys.push_back("Κείμενο του προγράμματος αριθμός " + std::to_string(i) + "#ctx#");
    return keys;
}

void LoadTable(const std::vector<std::string>& keys)
{
    std::vector<vialtro::TGroupEntry> entries;
    for (const std::string& k : keys) {
        vialtro::TGroupEntry e;
        e.Texts[0] = k;
        e.Texts[1] = "Program text " + k.substr(k.size() - 10);
        entries.push_back(std::move(e));
    }
    vialtro::SetTranslations(std::move(entries), {true, true, false, false});
    vialtro::SetTranslationLanguages("EL", "EN");
}

void BM_TranslateText(benchmark::State& state)
{
    const auto keys = Keys(static_cast<size_t>(state.range(0)));
    LoadTable(keys);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vialtro::TranslateText(keys[i]));
        i = (i + 7919) % keys.size();
    }
    state.SetItemsProcessed(state.iterations());
    vialtro::FreeTranslations();
}
BENCHMARK(BM_TranslateText)->Arg(1000)->Arg(5000);

void BM_TranslateTextMissing(benchmark::State& state)
{
    LoadTable(Keys(5000));
    const std::string missing = "Κείμενο που δεν υπάρχει στον πίνακα";
    for (auto _ : state)
        benchmark::DoNotOptimize(vialtro::TranslateText(missing));
    state.SetItemsProcessed(state.iterations());
    vialtro::FreeTranslations();
}
BENCHMARK(BM_TranslateTextMissing);

void BM_TranslateTextFmt(benchmark::State& state)
{
    std::vector<vialtro::TGroupEntry> entries(1);
    entries[0].Texts[0] = "Ο δρόμος %s έχει %d κορυφές";
    entries[0].Texts[1] = "Road %s has %d vertices";
    vialtro::SetTranslations(std::move(entries), {true, true, false, false});
    vialtro::SetTranslationLanguages("EL", "EN");
    for (auto _ : state)
        benchmark::DoNotOptimize(vialtro::TranslateTextFmt("Ο δρόμος %s έχει %d κορυφές", {"Α1", 12}));
    state.SetItemsProcessed(state.iterations());
    vialtro::FreeTranslations();
}
BENCHMARK(BM_TranslateTextFmt);

}  // namespace
