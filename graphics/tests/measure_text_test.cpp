// Measuring a text outside any drawing (a print or an export, where no
// viewport is current): the width grows with the text and the size, and
// the engine's settings are left as they were, without a word from it.
#include "graphics/measure_text.h"

#include "engine/current_state.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/utils.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace vialtro;

// Every text measured in a print said "No current viewport" and "Global
// state stack empty" to the log, thousands of times a print, and left the
// measured font and height as the current ones.
TEST(MeasureText, WithoutAViewportItMeasuresSilentlyAndLeavesTheSettingsAsTheyWere)
{
    ASSERT_EQ(polyra::vcGetViewport(), nullptr);
    std::vector<std::string> said;
    const polyra::vcTDebugOutputHandler previous =
        polyra::vcSetDebugOutputHandler([&](std::string_view t) { said.emplace_back(t); });
    const double height = polyra::vcCurrentState.TextHeight;
    const std::string font = polyra::vcCurrentState.TextFont;
    double w1 = 0, h1 = 0, w2 = 0, h2 = 0, w3 = 0, h3 = 0;
    MeasureText("1314.49m", "DejaVu Sans", polyra::vcTFontStyles{}, 0.25, 1000, w1, h1);
    MeasureText("1314.49m 146596.80", "DejaVu Sans", polyra::vcTFontStyles{}, 0.25, 1000, w2, h2);
    MeasureText("1314.49m", "DejaVu Sans", polyra::vcTFontStyles{}, 0.5, 1000, w3, h3);
    polyra::vcSetDebugOutputHandler(previous);
    EXPECT_TRUE(said.empty()) << said.front();
    EXPECT_DOUBLE_EQ(h1, 2.5);
    EXPECT_GT(w1, 0);
    EXPECT_GT(w2, w1);
    EXPECT_NEAR(w3, 2 * w1, 0.1 * w1);
    EXPECT_EQ(polyra::vcCurrentState.TextHeight, height);
    EXPECT_EQ(polyra::vcCurrentState.TextFont, font);
}

// A profile's flag sizes, which Save writes, are widths of texts: after the
// 3D window's resources were loaded the glyph size the last drawing left (8
// instead of the engine's 32) made them otherwise, and an export changed
// what Save writes. Whatever text settings a drawing leaves, the same text
// measures the same, and the settings stay as that drawing left them.
TEST(MeasureText, AWidthDoesNotDependOnTheTextSettingsTheLastDrawingLeft)
{
    polyra::vcTState kept;
    kept.Load(polyra::vcsmText);
    const polyra::vcTState defaults(polyra::vcsmText);
    defaults.Store();
    double expected = 0, h = 0;
    MeasureText("Χ.Θ. = 999+999.99", "Arial", polyra::vcTFontStyles{}, 0.25, 100, expected, h);
    ASSERT_GT(expected, 0);
    struct TLeft {
        const char* Name;
        void (*Set)();
    };
    const TLeft rows[] = {
        {"glyph size 8", [] { polyra::vcSetTextFontSize(8); }},
        {"glyph size 12", [] { polyra::vcSetTextFontSize(12); }},
        {"no smoothing", [] { polyra::vcSetTextSmoothing(false); }},
        {"smoothing 2x2", [] { polyra::vcCurrentState.TextSmoothingMode = polyra::vctsSuperSampling2x2; }},
        {"height in pixels", [] { polyra::vcSetTextHeightUnits(1); }},
        {"another font", [] { polyra::vcSetTextFont("DejaVu Serif"); }},
    };
    for (const TLeft& row : rows) {
        defaults.Store();
        row.Set();
        const polyra::vcTState left = [] {
            polyra::vcTState s;
            s.Load(polyra::vcsmText);
            return s;
        }();
        double w = 0;
        MeasureText("Χ.Θ. = 999+999.99", "Arial", polyra::vcTFontStyles{}, 0.25, 100, w, h);
        EXPECT_EQ(w, expected) << row.Name;
        EXPECT_EQ(polyra::vcCurrentState.TextFontSize, left.TextFontSize) << row.Name;
        EXPECT_EQ(polyra::vcCurrentState.TextSmoothing, left.TextSmoothing) << row.Name;
        EXPECT_EQ(polyra::vcCurrentState.TextHeightUnits, left.TextHeightUnits) << row.Name;
        EXPECT_EQ(polyra::vcCurrentState.TextFont, left.TextFont) << row.Name;
    }
    kept.Store();
}
