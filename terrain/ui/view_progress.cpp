#include "terrain/ui/view_progress.h"

#include "engine/state_stack.h"

namespace vialtro {

TViewProgress::TViewProgress(polyra::vcTContext* Target, const std::string& Caption) : FTarget(Target), FBar(1)
{
    FBar.Caption = Caption;
}

void TViewProgress::Set(double Fraction)
{
    FBar.SetProgress(Fraction);
    const std::string text = FBar.PercentText();
    if (!FTarget || text == FShown) return;
    FShown = text;
    polyra::vcTContext* previous = polyra::vcGetContext();
    if (previous != FTarget) polyra::vcSetContext(FTarget);
    FBar.ShowProgress();
    ++FDraws;
    if (previous != FTarget) polyra::vcSetContext(previous);
}

}  // namespace vialtro
