// Every test of the profile model runs with the translation table loaded
// and Greek as the current language, as the program runs by default: texts
// come back as they stand, without their context tags.
#include "core/translate.h"

#include <gtest/gtest.h>

namespace {

class TGreekTexts : public ::testing::Environment {
public:
    void SetUp() override
    {
        vialtro::SetTranslations({}, {true, false, false, false});
        vialtro::SetTranslationLanguages("EL", "EL");
    }
    void TearDown() override { vialtro::FreeTranslations(); }
};

const auto* const Registered = ::testing::AddGlobalTestEnvironment(new TGreekTexts);

}  // namespace
