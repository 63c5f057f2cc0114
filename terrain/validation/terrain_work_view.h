#pragma once
// What the terrain's long runs (triangulation, validation) need of the view
// they run in: world caching around the run, the progress panel in its
// corner, the redraw mark at the end, and what the run has to tell. The plan view registers its
// implementation; a run without a view passes none.

#include <array>
#include <cstdint>
#include <string>

namespace vialtro {

// The progress of a run: six stage rows, each a fraction 0 to 1, the stage
// now running, and the panel's title (already translated and formatted).
struct TTerrainWorkProgress {
    std::array<double, 6> Fraction{};
    int32_t Stage = 0;
    std::string Title;
};

class TTerrainWorkView {
public:
    virtual ~TTerrainWorkView() = default;
    virtual void CachingOn() = 0;
    virtual void CachingOff() = 0;
    virtual void ChangeWorld() = 0;
    // Draws the progress panel over the view and presents it.
    virtual void DrawProgress(const TTerrainWorkProgress& Progress) = 0;
    // Tells the user what the run found or left out (the text already
    // translated); the view's window lists it among its messages.
    virtual void Report(const std::string& Text) = 0;
};

}  // namespace vialtro
