// The editor tests run with the engine started, the line types made and
// the shared texts set, as the program has them after start-up.
#include "core/global_texts.h"
#include "engine/engine_startup.h"
#include "graphics/line_type.h"

#include <gtest/gtest.h>

namespace {

class TEditorEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        vialtro::SetGlobalTexts();
        polyra::vcStartEngine();
        vialtro::CreateLineTypes();
    }
    void TearDown() override
    {
        vialtro::FreeLineTypes();
        polyra::vcStopEngine();
    }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new TEditorEnvironment);

}  // namespace
