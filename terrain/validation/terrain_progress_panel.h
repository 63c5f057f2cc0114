#pragma once
// The progress panel of the terrain's long runs (triangulation and
// validation): a 192 x 136 box 48 pixels in from the bottom right corner of
// the view, with the run's title, six rows of sixteen blocks and the
// current stage's percentage; and the view adapter that draws it over a
// plan view.

#include "terrain/validation/terrain_work_view.h"

#include <cstdint>
#include <functional>

namespace vialtro {

class TGrx;

// Draws the panel into the current context with its transformation off;
// Width and Height are the context's pixels, DPIScale the screen's pixels
// per inch over 96.
void DrawTerrainWorkProgress(const TTerrainWorkProgress& Progress, int32_t Width, int32_t Height, double DPIScale);

// The runs' view interface over a 2D view: caching and the change mark go
// to the view; the panel is drawn into its context and presented at once.
class TGrxTerrainWorkView : public TTerrainWorkView {
public:
    explicit TGrxTerrainWorkView(TGrx& View) : FView(View) {}
    void CachingOn() override;
    void CachingOff() override;
    void ChangeWorld() override;
    void DrawProgress(const TTerrainWorkProgress& Progress) override;
    // Hands the text to Reported, when there is one (the runs log theirs).
    void Report(const std::string& Text) override;
    // The view the runs work in, for the windows they open.
    TGrx& View() const { return FView; }
    // What a window the runs open tells the view's own window when it
    // changes the view's selection (none: nobody is told).
    std::function<void()> SelectionChanged;
    // Where the runs' reports go: the messages of the view's own window.
    std::function<void(const std::string&)> Reported;

private:
    TGrx& FView;
};

}  // namespace vialtro
