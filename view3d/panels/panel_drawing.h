#pragma once
// Drawing of the panels shown inside a 3D view, in window pixels with y
// downwards: the style records every panel part uses, the primitives that
// draw either through the engine's 2D immediate mode (Software true) or
// straight through OpenGL immediate mode (Software false, the view's OpenGL
// context current), the clip helpers, the vector icons of the tool-bar
// buttons and the rectangle list that paints translucent areas without
// blending a pixel twice.
//
// Render thread only: the arc builders share one point buffer and the
// scroll bars one rectangle list.
#include "engine/colors.h"
#include "engine/line_mesh.h"
#include "engine/vector_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro::panels3d {

using polyra::vcTColor4;
using polyra::vcTVector2i;

struct TDebugPanelColors {
    vcTColor4 Pen{};    // lines, outlines, text
    vcTColor4 Brush{};  // fills
};

enum TDebugPanelFontStyle : uint8_t { fsBold, fsItalics, fsShadowed };

struct TDebugPanelFontStyles {
    uint8_t Bits = 0;
    bool Contains(TDebugPanelFontStyle S) const { return (Bits >> S) & 1; }
    TDebugPanelFontStyles& Include(TDebugPanelFontStyle S)
    {
        Bits = uint8_t(Bits | (1 << S));
        return *this;
    }
    friend bool operator==(TDebugPanelFontStyles, TDebugPanelFontStyles) = default;
};

struct TDebugPanelTextStyle {
    std::string Font;
    // fsShadowed is no font attribute: the drawer paints the text a second
    // time, first, offset and in a shadow colour.
    TDebugPanelFontStyles FontStyles;
    int32_t FontSize = 0;  // pixels

    // Font name, bold and italics, and the text height of the engine's
    // text state.
    void SetStyle() const;
};

struct TDebugPanelNodeStyle {
    vcTVector2i Border{};  // inner margins, horizontal and vertical
    TDebugPanelColors Colors;
    TDebugPanelTextStyle Text;
};

struct TDebugPanelNodeStyleSet {
    TDebugPanelNodeStyle Normal, Hot, Disabled;
};

struct TDebugPanelButtonColors {
    vcTColor4 Normal{}, Hot{}, Disabled{};
};

// Corners P1 (top left) and P2 (bottom right). Two rectangles that share an
// edge coordinate do not overlap; one whose P1 and P2 share an X or a Y is
// empty.
struct TRectangle {
    bool Valid = false;
    vcTVector2i P1{}, P2{};
};

TDebugPanelColors PanelColors(const vcTColor4& Pen, const vcTColor4& Brush);
TDebugPanelTextStyle PanelTextStyle(const std::string& Font, TDebugPanelFontStyles FontStyles, int32_t FontSize);
TDebugPanelNodeStyle PanelNodeStyle(vcTVector2i Border, const TDebugPanelColors& Colors,
                                    const TDebugPanelTextStyle& Text);
TDebugPanelNodeStyleSet PanelNodeStyleSet(const TDebugPanelNodeStyle& Normal, const TDebugPanelNodeStyle& Hot,
                                          const TDebugPanelNodeStyle& Disabled);

// False, R unchanged, when Clip is empty or does not meet R; otherwise R
// becomes the intersection.
bool PanelClipRectangle(const TRectangle& Clip, TRectangle& R);

// The current colour with its alpha times Opacity, in both back ends.
void PanelSetColor(const vcTColor4& Color, double Opacity, bool Software);

void PanelDrawLine(vcTVector2i P1, vcTVector2i P2, bool Software);
void PanelDrawTriangle(vcTVector2i P1, vcTVector2i P2, vcTVector2i P3, bool Software);
void PanelDrawRectangle(vcTVector2i P1, vcTVector2i P2, bool Software);
// One segment per bit: 1 top, 2 right, 4 bottom, 8 left, in that order.
void PanelDrawRectangleSides(vcTVector2i P1, vcTVector2i P2, uint32_t Sides, bool Software);
void PanelFillRectangle(vcTVector2i P1, vcTVector2i P2, bool Software);
// Quadrants with y down: 0 lower right, 1 lower left, 2 upper left, 3 upper right.
void PanelFillQuarterDisc(vcTVector2i Centre, int32_t Radius, int32_t Quadrant, bool Software);
// Corner bits 1 top left, 2 top right, 4 bottom right, 8 bottom left.
void PanelDrawRoundedRectangle(vcTVector2i P1, vcTVector2i P2, int32_t Radius, uint32_t Corners, bool Software);
// The mesh's lines at Origin + Scale * (x, y), z ignored.
void PanelDrawLineMesh(vcTVector2i Origin, double Scale, const polyra::vcTLineMesh& Mesh, bool Software);
// Text with its baseline starting at (X, Y) in the engine's text state.
void PanelDrawText(double X, double Y, const std::string& Text, bool Software);
// The text extent width in the engine's text state.
double PanelTextWidth(const std::string& Text);

// Pushes the scissor state and clips to R (widened by 2 pixels on every
// side in software); PanelEndClip pops it.
void PanelBeginClip(const TRectangle& R, bool Software);
void PanelEndClip();

// The shared point buffer of the arc builders.
struct TPanelPolygonPoints {
    std::vector<polyra::vcTVector2> Points;
    int32_t Count = 0;
    void Clear() { Count = 0; }
    void Add(double X, double Y);
};
TPanelPolygonPoints& PanelPolygonPoints();
// Seven points from the quadrant's start angle to its end angle, appended.
void PanelAddQuarterArc(int32_t Quadrant, double CX, double CY, double R);

// The tool-bar icons, each a new mesh centred on the origin.
std::unique_ptr<polyra::vcTLineMesh> PanelIconBack();
std::unique_ptr<polyra::vcTLineMesh> PanelIconForward();
std::unique_ptr<polyra::vcTLineMesh> PanelIconRoot();
std::unique_ptr<polyra::vcTLineMesh> PanelIconButtonsShown();
std::unique_ptr<polyra::vcTLineMesh> PanelIconButtonsHidden();
std::unique_ptr<polyra::vcTLineMesh> PanelIconExpand();
std::unique_ptr<polyra::vcTLineMesh> PanelIconCollapse();
std::unique_ptr<polyra::vcTLineMesh> PanelIconMinimize();
std::unique_ptr<polyra::vcTLineMesh> PanelIconRestore();
std::unique_ptr<polyra::vcTLineMesh> PanelIconMaximize();
std::unique_ptr<polyra::vcTLineMesh> PanelIconClose();

// Rectangles that never overlap once inserted; removed or split entries
// keep their slots as invalid ones.
class TRectangleList {
public:
    std::vector<TRectangle> Rectangles;
    int32_t RectangleCount = 0;

    void Clear() { RectangleCount = 0; }
    void Add(const TRectangle& R);
    // Subtracts P1-P2, then appends it.
    void Insert(vcTVector2i P1, vcTVector2i P2);
    void Remove(vcTVector2i P1, vcTVector2i P2);
    void Subtract(const TRectangle& R);
    void RenderL(bool Software) const;
    void RenderF(bool Software) const;
};

// The list the scroll bars paint their backgrounds with.
TRectangleList& PanelRectangles();

}  // namespace vialtro::panels3d
