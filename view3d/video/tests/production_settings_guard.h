/*
 * Copies the production settings, which are globals, into its members when it is built and assigns
 * them back when it is destroyed. A test fixture holds one as a member, so the globals return to
 * their former values even when an assertion ends the test early.
 */
#pragma once
// Keeps the program's [Video Production Settings] for the tests that change
// them, and puts them back when it goes.
#include "core/global_texts.h"
#include "core/program_settings.h"

#include <array>

namespace vialtro::testing {

class TProductionSettingsGuard {
public:
    TProductionSettingsGuard()
        : FTag(ProductionTag), FResolutions(ProducerResolutions),
          FValues{ProductionTypicalWidth, ProductionTypicalHeight, ProductionTypicalRate, ProductionCustomWidth,
                  ProductionCustomHeight, ProductionCustomRate, ProductionQuality}
    {
    }
    ~TProductionSettingsGuard()
    {
        ProductionTag = FTag;
        ProducerResolutions = FResolutions;
        // The indices follow the order of the constructor's initializer list. A value moved or
        // added there must change here too, or one setting comes back as another.
        ProductionTypicalWidth = FValues[0];
        ProductionTypicalHeight = FValues[1];
        ProductionTypicalRate = FValues[2];
        ProductionCustomWidth = FValues[3];
        ProductionCustomHeight = FValues[4];
        ProductionCustomRate = FValues[5];
        ProductionQuality = FValues[6];
    }
    // A copy would write the saved values back a second time when it goes, over anything set in
    // between.
    TProductionSettingsGuard(const TProductionSettingsGuard&) = delete;
    TProductionSettingsGuard& operator=(const TProductionSettingsGuard&) = delete;

private:
    int FTag;
    TResolutionPresets FResolutions;
    std::array<int, 7> FValues;
};

}  // namespace vialtro::testing
