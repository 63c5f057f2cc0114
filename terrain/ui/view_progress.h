#pragma once
// A one-stage progress box of a terrain command, drawn into a view's frame
// (the engine context the view renders to) in its lower right corner. The
// box is drawn again only when its percentage changes: the commands report
// far more often than that.
#include "ui/workwindow/progress_bar.h"

#include <string>

namespace polyra {
class vcTContext;
}

namespace vialtro {

class TViewProgress {
public:
    // Target: the view's frame; none draws nothing.
    TViewProgress(polyra::vcTContext* Target, const std::string& Caption);
    void Set(double Fraction);
    // How often the box has been drawn.
    int32_t Draws() const { return FDraws; }

private:
    polyra::vcTContext* FTarget;
    TVProgressBar FBar;
    std::string FShown;
    int32_t FDraws = 0;
};

}  // namespace vialtro
