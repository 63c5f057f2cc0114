#pragma once
// In-view panels: small floating groups of controls (gui2_controls.h) drawn
// in a 3D view's 2D overlay under an optional title bar. A panel with a
// title bar can be minimised to the bar, closed, dragged, snapped 4 pixels
// under or above another panel, and attached under the panel above it, so
// that a column of attached panels behaves as one panel with thin
// separators.
//
// Coordinates are whole overlay pixels, y downwards: a panel's Position in
// the overlay, a control's relative to its panel, a title-bar button's
// relative to the bar. Drawing goes through the engine's 2D interface into
// the current viewport's surface; the title-bar and check-bar gradients are
// stored straight into its pixels.
//
// The view owns its panels (TGui2PanelHost), a panel its controls (the
// title bar included), a control its icon object but not the icon's mesh,
// which belongs to the icon table (gui2_icons.h). Main thread only.
#include "visuals/gui2_controls.h"

#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TGui2Panel;
class TGui2TitleBar;

enum TGui2PanelState : int32_t {
    psNormal,     // fully shown
    psMinimized,  // only the title bar is shown and hit
    psAttached,   // hanging under the panel above; the title bar is a separator
};

using TGui2PanelOnShow = void (*)(TGui2Panel* Self);

// A hit on a panel, for the view's hit records.
struct THitGui2 {
    int32_t PanelIndex = 0;  // in the view's panel list
    int32_t Index = 0;  // control index
    int32_t SubIndex = -1;  // button of a button panel, -1 for none
    TGui2Control* Control = nullptr;
    TGui2PanelButton* SubControl = nullptr;
    bool SliderHit = false;
    double SliderAnchor = 0;
};

// The side of a view that holds in-view panels: its panel list, which
// snapping searches, and the pause of its world caching that a button with
// an animating custom renderer asks for before its click handler.
class TGui2PanelHost {
public:
    TGui2PanelHost();
    virtual ~TGui2PanelHost();
    TGui2PanelHost(const TGui2PanelHost&) = delete;
    TGui2PanelHost& operator=(const TGui2PanelHost&) = delete;

    std::vector<std::unique_ptr<TGui2Panel>> Gui2Panels;

    int32_t Gui2PanelCount() const { return int32_t(Gui2Panels.size()); }
    // A new empty panel appended to the list.
    TGui2Panel* CreateGui2Panel();
    virtual void CachingSuspend() {}
    // Before a frame: fills the panels' contacts and offers the attach
    // button only to a normal panel with a title bar whose top lies exactly
    // 4 pixels under the bottom of another visible, not minimised panel at
    // the same x.
    void g2PreRender();
};

class TGui2Panel {
public:
    explicit TGui2Panel(TGui2PanelHost* AGrx);
    ~TGui2Panel();
    TGui2Panel(const TGui2Panel&) = delete;
    TGui2Panel& operator=(const TGui2Panel&) = delete;

    TGui2PanelHost* Grx;
    polyra::vcTVector2i Position{};  // top-left corner in overlay pixels
    polyra::vcTVector2i Size{};  // title bar included
    TGui2PanelState State = psNormal;
    bool Visible = true;
    TGui2TitleBar* TitleBar = nullptr;
    // [0] the panel whose bottom edge this one touches from below, [1] the
    // panel touching this one's bottom edge from below.
    TGui2Panel* Contact[2] = {nullptr, nullptr};
    // [0] the panel this one is attached under, [1] the one attached under it.
    TGui2Panel* Attached[2] = {nullptr, nullptr};
    // Controls that touch the bottom-right and the bottom-left corner.
    std::vector<TGui2Control*> CornerL, CornerR;
    // In insertion order; after Finalize the title bar is the last.
    std::vector<std::unique_ptr<TGui2Control>> Controls;
    TGui2PanelOnShow OnShow = nullptr;

    void AddControl(std::unique_ptr<TGui2Control> Control);
    // The bar is kept apart until Finalize makes it the last control.
    void CreateTitleBar(int32_t AHeight, const polyra::vcTColor3& AColor1, const polyra::vcTColor3& AColor2,
                        std::string ACaption);
    TGui2Label* CreateLabel(polyra::vcTVector2i APosition, polyra::vcTVector2i ASize,
                            const polyra::vcTColor3& AColor, std::string AHint);
    TGui2PushButton* CreatePushButton(polyra::vcTVector2i APosition, polyra::vcTVector2i ASize,
                                      const polyra::vcTColor3& AColor, std::string AHint);
    TGui2CheckButton* CreateCheckButton(polyra::vcTVector2i APosition, polyra::vcTVector2i ASize,
                                        const polyra::vcTColor3& AColor, std::string AHint);
    TGui2RadioButton* CreateRadioButton(polyra::vcTVector2i APosition, polyra::vcTVector2i ASize,
                                        const polyra::vcTColor3& AColor, std::string AHint);
    TGui2Slider* CreateSlider(polyra::vcTVector2i APosition, polyra::vcTVector2i ASize,
                              const polyra::vcTColor3& AColor, std::string AHint);
    TGui2PushButtonPanel* CreatePushButtonPanel(polyra::vcTVector2i APosition, polyra::vcTVector2i ASize,
                                                const polyra::vcTColor3& AColor, std::string AHint);
    TGui2CheckButtonPanel* CreateCheckButtonPanel(polyra::vcTVector2i APosition, polyra::vcTVector2i ASize,
                                                  const polyra::vcTColor3& AColor, std::string AHint);
    // Lays the panel out once its controls are added: the controls move
    // under the title bar, which gets its attach, minimise and close buttons.
    void Finalize();
    // A column hides under a minimised or hidden top panel.
    bool GetVisible() const;
    // The extent of the controls other than the title bar, counted from the
    // leftmost and topmost one.
    polyra::vcTVector2i GetClientSize() const;
    // Code 0: CornerL, 1: CornerR, others ignored.
    void AddCorner(int32_t Code, TGui2Control* AControl);
    void ComputeCorners();
    // Attaches under Contact[0] (State psAttached) or detaches from
    // Attached[0] (State psNormal), reshaping the title bar.
    void Restructure();
    // Hit test at the overlay point (X, Y): Index is the winning control
    // (the last hit in list order), SubIndex the button of a winning button
    // panel.
    bool GetControlsHit(int32_t X, int32_t Y, int32_t& Index, int32_t& SubIndex);
    // Moves the panel and, down the column, the panels attached under it.
    void SetPosition(int32_t X, int32_t Y);
    // A drag request: snapping, or detaching when an attached panel is
    // dragged more than 16 pixels away.
    void ReqPosition(int32_t X, int32_t Y);
    void Render();

private:
    std::unique_ptr<TGui2TitleBar> FTitleBar;  // until Finalize
    template <class T>
    T* CreateControl(polyra::vcTVector2i APosition, polyra::vcTVector2i ASize, const polyra::vcTColor3& AColor,
                     std::string AHint);
};

class TGui2TitleBar : public TGui2ButtonPanel {
public:
    TGui2TitleBar(TGui2Panel* AOwner, int32_t AHeight, const polyra::vcTColor3& AColor1,
                  const polyra::vcTColor3& AColor2, std::string ACaption);

    polyra::vcTColor3 Color1;  // the gradient's left end
    polyra::vcTColor3 Color2;  // its right end, and the hover colour
    std::string Caption;
    std::string CaptionF;  // the caption given at creation
    int32_t HeightF;  // full height
    int32_t HeightA = 4;  // height while the panel is attached

    TGui2PanelButton* AddButton(polyra::vcTVector2i APosition, polyra::vcTVector2i ASize,
                                const polyra::vcTLineMesh* AIcon, polyra::vcTVector2i AIconPosition,
                                std::string AHint) override;
    void Render() override;
};

// A horizontal gradient from C1 at X1 to C2 at X2 stored into the pixels of
// rows Y1 .. Y2 of the current viewport's surface (overlay pixels, no
// blending and no transform), clipped to the viewport's scissor; a gradient
// one pixel wide is C1.
void Gui2PixelGradient(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const polyra::vcTColor4& C1,
                       const polyra::vcTColor4& C2);
// Text with a half-transparent black shadow 2 pixels down and right, in the
// text alignment and font styles in force.
void Gui2ShadowedText(const polyra::vcTColor4& Color, double X, double Y, double Height, const std::string& Text);

}  // namespace vialtro
