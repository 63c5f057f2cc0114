/*
 * Draws a progress box with immediate engine calls and derives what it shows from one stored
 * fraction per stage. SetProgress writes the fraction of the stage that Stage selects, CellLevels
 * and PercentText turn fractions into brightness and text, and ShowProgress draws both in one
 * synchronous pass. The caller sets Stage before SetProgress and needs a current engine context
 * for ShowProgress to draw anything.
 */
#include "ui/workwindow/progress_bar.h"

#include "core/translate.h"
#include "engine/context.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/rounding.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/text_output.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vialtro {

using namespace polyra;

TVProgressBar::TVProgressBar(int32_t StageCount)
    : Caption(TranslateText("Γίνεται υπολογισμός:")), FProgress(static_cast<size_t>(std::max(StageCount, 0)), 0.0)
{
}

// A Stage outside the list throws std::out_of_range; a negative one turns into a huge index and
// throws too.
void TVProgressBar::SetProgress(double Value) { FProgress.at(static_cast<size_t>(Stage)) = Value; }

std::vector<double> TVProgressBar::CellLevels(int32_t AStage) const
{
    std::vector<double> levels(16, 0.1);
    double p = Progress(AStage);
    // NaN and both infinities count as 0, and the clamp keeps the cast to int32_t below in range.
    p = std::isfinite(p) ? std::clamp(p, 0.0, 1.0) : 0.0;
    const double cells = 16 * p;
    const int32_t full = static_cast<int32_t>(std::floor(cells));
    for (int32_t i = 0; i < full && i < 16; ++i)
        levels[static_cast<size_t>(i)] = 0.5;
    // For p = 0.53, cells is 8.48: eight cells get 0.5 and the ninth 0.1 + 0.4 * 0.48 = 0.292. At
    // p = 1, full is 16 and no partial cell is left.
    const double r = cells - full;
    if (r > 0 && full < 16)
        levels[static_cast<size_t>(full)] = 0.1 + 0.4 * r;
    return levels;
}

std::string TVProgressBar::PercentText() const
{
    // Unlike SetProgress, a Stage outside the list doesn't throw here but reads as 0. Finite
    // values aren't clamped: 1.5 gives 150%.
    const double p = Stage >= 0 && Stage < StageCount() ? Progress(Stage) : 0;
    const int32_t percent = std::isfinite(p) ? vcRoundToInt32(p * 100) : 0;
    char text[16];
    std::snprintf(text, sizeof text, "%3d%%", percent);
    return text;
}

void TVProgressBar::ShowProgress() const
{
    vcTContext* context = vcGetContext();
    if (!context)
        return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double ppi = screen ? screen->logicalDotsPerInch() : 96;
    const auto S = [&](int32_t n) { return vcRoundToInt32(n * ppi / 96); };
    const int32_t W = context->GetWidth(), H = context->GetHeight();
    vcPushState(vcsmAll);
    vcSetTransformation(false);
    // At 96 dpi with W = 1000, right is 952 and left 761, which makes 192 pixels with both edges
    // counted.
    const int32_t right = W - S(48), bottom = H - S(48), left = right - S(191), top = bottom - S(90);
    vcClearRect(left, top, S(192), S(90));
    vcSetCurveQuality(0.1);
    vcSetColor4f(0, 0.2f, 0, 0.1f);
    vcRoundRectFilled(left + 1, top + 1, right - 1, bottom - 1, S(12));
    vcSetColor4f(1, 1, 1, 1);
    vcRoundRectOutline(left + 1, top + 1, right - 1, bottom - 1, S(12));
    vcSetTextAlignment(static_cast<vcTRectAlignment>(6));
    vcSetTextHeight(10);
    vcTextOut(left + S(17), top + S(20), Caption);
    for (int32_t i = 0; i < StageCount(); ++i) {
        const int32_t x = left + S(16), y = top + S(40) + 16 * i;
        const std::vector<double> levels = CellLevels(i);
        for (int32_t c = 0; c < 16; ++c) {
            vcSetColor4f(0, static_cast<float>(levels[static_cast<size_t>(c)]), 0, 1);
            vcRectangleFilled(x + c * S(8), y, x + c * S(8) + S(6), y + S(4));
        }
    }
    vcSetColor4f(0.5f, 0.5f, 0, 1);
    vcSetTextAlignment(static_cast<vcTRectAlignment>(3));
    vcTextOut(left + S(150), top + S(16) * Stage + S(42), PercentText());
    context->Update(left, top, S(192), S(90), left, top);
    vcPopState();
}

}  // namespace vialtro
