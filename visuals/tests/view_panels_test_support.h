#pragma once
// Helpers of the panel and icon tests: the icon tables built for the
// lifetime of a guard (the engine's curve setting put back after), and a
// one-entry translation table for the column caption's tagged text.
#include "core/translate.h"
#include "engine/mesh_generators.h"
#include "visuals/view_icons.h"

namespace vialtro::testing {

class TViewIconsGuard {
public:
    TViewIconsGuard() : Quality(polyra::vcMeshCurveQuality()) { InitializeViewIcons(); }
    ~TViewIconsGuard()
    {
        FinalizeViewIcons();
        polyra::vcSetMeshCurveQuality(Quality);
    }
    TViewIconsGuard(const TViewIconsGuard&) = delete;
    TViewIconsGuard& operator=(const TViewIconsGuard&) = delete;

private:
    double Quality;
};

// "Γενικά#Misc#" in Greek and English, the language given by its code.
class TMiscCaptionTexts {
public:
    explicit TMiscCaptionTexts(const char* Language)
    {
        TGroupEntry misc;
        misc.Texts = {"Γενικά#Misc#", "General", "", ""};
        SetTranslations({misc}, {true, true, false, false});
        SetTranslationLanguages("EL", Language);
    }
    ~TMiscCaptionTexts() { FreeTranslations(); }
    TMiscCaptionTexts(const TMiscCaptionTexts&) = delete;
    TMiscCaptionTexts& operator=(const TMiscCaptionTexts&) = delete;
};

}  // namespace vialtro::testing
