#pragma once
// What an engine window (vcTWindow) decides without a window system: its
// border icons, the size limits of the window and of its client area and
// how one follows the other through the frame, the edge docking between
// engine windows, the system commands and the one full-screen context.
#include "engine/vector_types.h"

#include <cstdint>
#include <vector>

namespace polyra {

class vcTContext;

enum vcTBorderIcon : uint32_t {
    vcbiCaption = 1,
    vcbiSystemMenu = 2,
    vcbiMinimize = 4,
    vcbiMaximize = 8,
};
using vcTBorderIcons = uint32_t;

// Minimize or Maximize brings the system menu, the system menu the caption.
vcTBorderIcons vcCompleteBorderIcons(vcTBorderIcons Icons);

// The window styles an engine window is made with (the numbers of the
// window system of the original), and what the window system here is asked
// for from them.
constexpr uint32_t WS_POPUP = 0x80000000u;
constexpr uint32_t WS_VISIBLE = 0x10000000u;
constexpr uint32_t WS_CLIPSIBLINGS = 0x04000000u;
constexpr uint32_t WS_CLIPCHILDREN = 0x02000000u;
constexpr uint32_t WS_CAPTION = 0x00C00000u;
constexpr uint32_t WS_BORDER = 0x00800000u;
constexpr uint32_t WS_SYSMENU = 0x00080000u;
constexpr uint32_t WS_THICKFRAME = 0x00040000u;
constexpr uint32_t WS_MINIMIZEBOX = 0x00020000u;
constexpr uint32_t WS_MAXIMIZEBOX = 0x00010000u;
constexpr uint32_t WS_EX_TOPMOST = 0x00000008u;
constexpr uint32_t WS_EX_TOOLWINDOW = 0x00000080u;
constexpr uint32_t WS_EX_APPWINDOW = 0x00040000u;

struct vcTWindowStyles {
    uint32_t Style = 0, ExStyle = 0;
};

// The styles of a window of Style (0 plain popup, 1 border, 2 sizing frame
// as application windows, 3 border and 4 sizing frame as tool windows,
// others a plain tool window) with Icons, in State 0 (normal) or 3 (full
// screen: a visible topmost popup); the states 1 and 2 keep the styles of
// the last creation (Last).
vcTWindowStyles vcWindowStyles(int32_t Style, vcTBorderIcons Icons, bool StayOnTop, bool Visible, int32_t State,
                               const vcTWindowStyles& Last);

// The system commands a window receives (the values the window system of
// the original numbers them with).
constexpr int32_t SC_MINIMIZE = 0xF020;
constexpr int32_t SC_MAXIMIZE = 0xF030;
constexpr int32_t SC_RESTORE = 0xF120;
constexpr int32_t SC_SCREENSAVE = 0xF140;
constexpr int32_t SC_MONITORPOWER = 0xF170;

// Receives the changes of a vcTSizeConstraints: Index 0 the window's
// limits, 1 the client area's; Mask 1 min width, 2 min height, 4 max width,
// 8 max height.
class vcTConstraintsOwner {
public:
    virtual ~vcTConstraintsOwner() = default;
    virtual void ConstraintsChanged(int32_t Index, int32_t Mask) = 0;
};

class vcTSizeConstraints {
public:
    vcTSizeConstraints(vcTConstraintsOwner* AOwner, int32_t AIndex) : FOwner(AOwner), FIndex(AIndex) {}

    vcTConstraintsOwner* Owner() const { return FOwner; }
    int32_t Index() const { return FIndex; }
    int32_t MinWidth() const { return FMinWidth; }
    int32_t MinHeight() const { return FMinHeight; }
    int32_t MaxWidth() const { return FMaxWidth; }
    int32_t MaxHeight() const { return FMaxHeight; }

    void SetMinWidth(int32_t Value);
    void SetMinHeight(int32_t Value);
    void SetMaxWidth(int32_t Value);
    void SetMaxHeight(int32_t Value);
    void SetMinSize(int32_t pMinWidth, int32_t pMinHeight);
    void SetMaxSize(int32_t pMaxWidth, int32_t pMaxHeight);

    // Sets the values without telling the owner (the owner deriving one
    // set of limits from the other).
    int32_t FMinWidth = 0, FMinHeight = 0, FMaxWidth = 2147483647, FMaxHeight = 2147483647;

private:
    void Changed(int32_t Mask);
    vcTConstraintsOwner* FOwner;
    int32_t FIndex;
};

// Which limits were set last as client limits (the window limits follow
// from them) rather than as window limits.
struct vcTClientLimitFlags {
    bool MinWidth = false, MinHeight = false, MaxWidth = false, MaxHeight = false;
};

// Marks the limits named in Mask as set last through the client limits
// (Index 1) or the window limits (Index 0).
void vcMarkConstraints(vcTClientLimitFlags& Flags, int32_t Index, int32_t Mask);
// Derives, for each limit, the window limit from the client limit (flag
// set) or the client limit from the window limit, across the frame
// NonClient (left, top, right, bottom thickness).
void vcUpdateConstraints(vcTSizeConstraints& Window, vcTSizeConstraints& Client, const vcTClientLimitFlags& Flags,
                         const vcTRectanglei& NonClient);

// One edge of a dock site: Id 0 does not dock; DockList the ids 0 ... 63 it
// docks to (bit i for id i); Threshold in pixels.
struct vcTDockArea {
    int32_t Id = 0;
    uint64_t DockList = 0;
    int32_t Threshold = 16;
};

class vcTDockSite {
public:
    vcTDockArea Left, Top, Right, Bottom;
    // The value on all four edges.
    void SetId(int32_t Value);
    void SetDockList(uint64_t Value);
    void SetThreshold(int32_t Value);
    bool Docks() const { return Left.Id || Top.Id || Right.Id || Bottom.Id; }
};

// Another engine window as docking sees it.
struct vcTDockNeighbour {
    vcTRectanglei Rect;  // Left, Top, Right, Bottom
    const vcTDockSite* Site;
};

// The proposed window rectangle R of a window with the dock site Self moved
// onto the edges of its neighbours that it docks to.
void vcDockRect(vcTRectanglei& R, const vcTDockSite& Self, const std::vector<vcTDockNeighbour>& Others);

// The context that is full screen, or null. While one is, no other engine
// window and no control context presents.
vcTContext*& vcFullScreenContext();

}  // namespace polyra
