#pragma once
// THints: the hint of a view, the box that tells what lies under the
// pointer. It keeps the current hint (its mark-up and where it points),
// decides when the box shows and hides, and draws it over the view; it
// holds the palette and the two themes of style templates that hint texts
// refer to (theme 0 for software drawing, 1 for OpenGL).
//
// While no hint shows (hsClear), every pointer move or key press restarts
// the waiting time; a timer calls Process, which asks the view for the hint
// under the pointer once the pointer has rested "Auto Show Delay" ms, and
// hides a shown hint after "Auto Hide Delay" ms. A hint hidden so
// (hsHidden) waits for the next pointer move to start over. With a 200 ms
// timer a resting pointer gets its hint 2000 to 2200 ms after its last
// move.
//
// Ticks are unsigned 32-bit milliseconds, compared as differences (safe
// across the counter's wrap-around); the clock is injectable. Main thread
// only.
#include "engine/colors.h"
#include "engine/vector_types.h"
#include "visuals/hint_layout.h"
#include "visuals/hint_position.h"
#include "visuals/hint_texture.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vialtro {

enum THintState : int32_t { hsClear, hsShown, hsHidden };

struct THint {
    // The camera that projects World in a 3D view; none in 2D views.
    const void* Camera = nullptr;
    THintPosition Position;
    std::string Text;  // mark-up
    // Draws the hint's custom cells; none: they stay empty.
    THintOnCustomDrawEvent OnCustomDraw;

    // Differs in what the box shows: place or text.
    bool SameAs(const THint& Other) const;
};

// What the hints need of their view.
class THintsView {
public:
    virtual ~THintsView() = default;
    // The hint of what lies at the client point; false for none.
    virtual bool GetHint(int32_t X, int32_t Y, THint& Hint) = 0;
    // The pointer in client pixels of the view's control; false: unknown.
    virtual bool PointerPosition(int32_t& X, int32_t& Y) = 0;
    // The hint changed: the view redraws.
    virtual void HintChanged() = 0;
    // The size of the view's drawing area.
    virtual void ViewSize(int32_t& W, int32_t& H) const = 0;
    // Where the box points, in the pixels the box is drawn in; false when
    // the hint's point cannot be projected.
    virtual bool HintAnchor(const THint& Hint, double& X, double& Y) = 0;
};

struct THintSettings {
    bool AutoShow = true;
    int32_t AutoShowDelay = 2000;  // ms
    bool AutoHide = true;
    int32_t AutoHideDelay = 8000;  // ms
};
// The program's "Hint Settings", delays below 0 taken as 0.
THintSettings ProgramHintSettings();

// Milliseconds of the steady clock, as 32 bits.
uint32_t SteadyTickCount();

class THints : public THintLayoutOwner {
public:
    explicit THints(THintsView* AOwner, std::function<uint32_t()> ATicks = SteadyTickCount);

    THintsView* Owner;
    // The view object the custom drawing of a hint receives.
    void* Grx = nullptr;
    THintState State = hsClear;
    uint32_t TimeStamp = 0;
    THint Hint;
    THintSettings Settings = ProgramHintSettings();
    // Colour 0 black and 1 white from the start.
    std::vector<polyra::vcTColor3> Colors;
    std::array<std::vector<THintLayoutTemplate>, 2> Templates;
    int32_t ThemeIndex = 0;

    // The index of an equal colour, or of the colour appended.
    int32_t AddColor(double R, double G, double B);
    // A default template appended to both themes; its index.
    int32_t NewTemplate();
    // Takes the palette and both themes (the templates become this hints').
    void SetPalette(const std::vector<polyra::vcTColor3>& AColors,
                    const std::array<std::vector<THintLayoutTemplate>, 2>& AThemes);
    void SetState(THintState AState);
    // A pointer move or key press: restarts the wait, and a hidden hint
    // starts over; a shown hint follows the pointer (Update).
    void PointerMoved(int32_t X, int32_t Y);
    // The hint under the pointer at once (the space bar).
    void RequestHint();
    void Update(int32_t X, int32_t Y);
    // One tick of the hint timer.
    void Process();
    // Draws the shown hint over the view, in the software back end with
    // theme 0 or through OpenGL (pixels from the top left) with theme 1;
    // raises EHmlError for bad mark-up (nothing is drawn then).
    void Render(bool Software = true);
    // The texture the custom cells drawn through an image share.
    THintCustomDrawTexture Texture;

    // ---- THintLayoutOwner ----
    int32_t ColorCount() const override { return int32_t(Colors.size()); }
    int32_t TemplateCount() const override { return int32_t(Templates[size_t(ThemeIndex)].size()); }
    const THintLayoutTemplate& GetTemplate(int32_t Index) const override;
    double TextWidth(const std::string& Text, const THintLayoutTemplate& Template) const override;
    polyra::vcTColor3 GetColor(int32_t Index) const override;
    void ViewSize(int32_t& W, int32_t& H) const override;
    bool HasCustomDraw() const override { return Hint.OnCustomDraw != nullptr; }
    void CustomDraw(const THintLayoutCell& Cell) override;
    THintCustomDrawTexture* SharedTexture() override { return &Texture; }

private:
    uint32_t Elapsed() const { return FTicks() - TimeStamp; }
    std::function<uint32_t()> FTicks;
};

}  // namespace vialtro
