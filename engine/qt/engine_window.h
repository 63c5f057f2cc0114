#pragma once
// vcTWindow, a rendering context with a top-level window of its own (a
// QWindow presented through a backing store, or through OpenGL), windowed
// or full screen. Its handlers of close, paint, activation, system
// commands, keys, mouse and wheel may be replaced by the owner; the default
// mouse handlers keep the engine's mouse state (vcMouse), the default close
// does nothing (the window stays), the default paint presents a frame.
// Every engine window is listed in vcWindows while it exists.
//
// The window rectangle (frame included) and the client rectangle are in
// screen coordinates; whichever was set last is the authority, and the
// other follows through the frame the window system gives. Styles: 0 plain
// popup, 1 with border, 2 with sizing frame (application windows), 3 border
// and 4 sizing frame as tool windows, other values a plain tool window;
// border icons ask for the caption, the system menu with close, minimise
// and maximise buttons. The window system decorates the frame and may
// ignore these wishes; a border cannot be asked without a sizing frame.
//
// No display mode is changed: full screen covers the screen at its mode
// (the display adapter reports any other mode). The system commands that
// the window system gives (minimise, maximise, restore by the user) arrive
// as SC_MINIMIZE, SC_MAXIMIZE and SC_RESTORE after the fact: a handler
// that refuses one puts the window back.
//
// A move or resize by the user reaches the window after the fact as well,
// and the window system tells neither its start nor its end: the first
// change not made by the engine starts one (OnEnterSizeMove), and it ends
// (OnExitSizeMove) when no change has come for SizeMoveQuiet milliseconds.
// Each change goes through OnWindowPosChanging, which may move the proposed
// rectangle (docking); the window is then put where the handler says.
#include "engine/context.h"
#include "engine/window_layout.h"

#include <QRect>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QBackingStore;
class QCursor;
class QMargins;
class QWindow;

namespace polyra {

class vcTOnScreenOpenGL;

// The limits of the window rectangle while the user resizes it.
struct vcTMinMaxInfo {
    int32_t MinTrackWidth = 0, MinTrackHeight = 0, MaxTrackWidth = 0, MaxTrackHeight = 0;
};

// What a size change made the window: OnSize's Kind.
constexpr int32_t SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2;

class vcTWindow : public vcTContext, public vcTConstraintsOwner {
public:
    // A software window, hidden, with a client area of 1 x 1.
    vcTWindow();
    // The same drawing with OpenGL on the window (8-bit RGBA, depth 24,
    // stencil 8, up to Samples samples); "OpenGL initialization failed"
    // when no context can be made.
    vcTWindow(int32_t ColorBits, int32_t DepthBits, int32_t StencilBits, int32_t Samples, bool StrictMatch);
    ~vcTWindow() override;

    std::function<void()> OnClose, OnPaint;
    std::function<void(int Key)> OnKeyDown, OnKeyUp;
    // The system command handler: true when the command was carried out,
    // false when refused. The default is DefOnSysCommand.
    std::function<bool(int32_t Command)> OnSysCommand;
    // Activation changed; Minimised tells whether the window is minimised.
    // The default is DefOnActivate.
    std::function<void(bool Minimised)> OnActivate;

    // SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE set the state and show the
    // window so; the screen saver and monitor power-off commands are
    // refused; others are carried out (there is nothing to do).
    bool DefOnSysCommand(int32_t Command);
    // The engine application is active while the window is not minimised.
    void DefOnActivate(bool Minimised);
    // Hands a system command to OnSysCommand.
    bool SysCommand(int32_t Command);

    // The handlers of moving and sizing, each first the default of the same
    // name (DefOn...), which a replacement may call.
    // Proposed is the window rectangle about to be taken, which the handler
    // may change.
    std::function<void(vcTRectanglei& Proposed)> OnWindowPosChanging;
    // After a size change; Kind SIZE_RESTORED, SIZE_MINIMIZED or
    // SIZE_MAXIMIZED.
    std::function<void(int32_t Kind)> OnSize;
    // Each step of a move, of a resize by the user; the start and end of one.
    std::function<void()> OnMoving, OnSizing, OnEnterSizeMove, OnExitSizeMove;
    // The limits of the window rectangle the user may resize to.
    std::function<void(vcTMinMaxInfo& Info)> OnGetMinMaxInfo;
    // The size of an owner-drawn item of the window (it has none of its own).
    std::function<void(int32_t& Width, int32_t& Height)> OnMeasureItem;

    // Docks the proposed rectangle when the dock site docks; marks the
    // window for a repaint when it grew beyond its size at the start of the
    // move or resize, else repaints a window so marked.
    void DefOnWindowPosChanging(vcTRectanglei& Proposed);
    // Unless resizing: the rectangles read again, and the surface resized
    // unless minimised.
    void DefOnSize(int32_t Kind);
    // The rectangles read again.
    void DefOnMoving();
    // The rectangles read again and the surface resized.
    void DefOnSizing();
    // The window limits of Constraints.
    void DefOnGetMinMaxInfo(vcTMinMaxInfo& Info);
    // 80 x 32.
    void DefOnMeasureItem(int32_t& Width, int32_t& Height);
    // Resizing, and the window size noted.
    void DefOnEnterSizeMove();
    // Not resizing; the rectangles read again, the surface resized when the
    // window size changed.
    void DefOnExitSizeMove();

    // Inside a move or resize by the user; the window grew during one and
    // is to be repainted; the window size when it began.
    bool Resizing = false, NeedsUpdate = false;
    int32_t PreviousWidth = 0, PreviousHeight = 0;
    // Milliseconds without a change that end a move or resize.
    int32_t SizeMoveQuiet = 200;

    // The cursor over the window.
    void SetCursor(const QCursor& Cursor);
    // The styles the window was last made with (WS_... and WS_EX_...).
    uint32_t GDIStyle() const { return FStyles.Style; }
    uint32_t GDIExStyle() const { return FStyles.ExStyle; }

    void SetTitle(const std::string& Title);
    const std::string& Title() const { return FTitle; }
    void SetStyle(int32_t Style);
    int32_t Style() const { return FStyle; }
    // Completed by vcCompleteBorderIcons.
    void SetIcons(vcTBorderIcons Icons);
    vcTBorderIcons Icons() const { return FIcons; }
    void SetStayOnTop(bool StayOnTop);
    bool StayOnTop() const { return FStayOnTop; }
    void SetVisible(bool Visible);
    bool Visible() const;
    // 0 normal, 1 minimised, 2 maximised, 3 full screen.
    int32_t State() const { return FState; }

    const vcTRectanglei& Rect() const { return FRect; }
    const vcTRectanglei& ClientRect() const { return FClientRect; }
    // The frame thickness left, top, right, bottom.
    const vcTRectanglei& NonClientSize() const { return FNonClientSize; }
    void SetRect(const vcTRectanglei& R);
    void SetPos(int32_t X, int32_t Y);
    void SetSize(int32_t pWidth, int32_t pHeight);
    void SetClientRect(const vcTRectanglei& R);
    void SetClientPos(int32_t X, int32_t Y);
    // The client area becomes exactly Width x Height; the window rectangle
    // is larger by the frame.
    void SetClientSize(int32_t Width, int32_t Height);

    void Activate();
    void Minimize();
    void Maximize();
    void Restore();

    // Full screen at the screen's mode (another mode is reported by the
    // display adapter); another full-screen engine window leaves full
    // screen first. SetWindowed returns to the state and rectangle from
    // before, with a client area of Width x Height.
    void SetFullScreen(int32_t Width, int32_t Height, int32_t Format);
    void SetWindowed(int32_t Width, int32_t Height);

    // The limits of the window and of its client area (16383 x 16383 at
    // most); whichever was set last holds, the other follows through the
    // frame, also when the frame changes.
    vcTSizeConstraints Constraints{this, 0};
    vcTSizeConstraints ClientConstraints{this, 1};
    void ConstraintsChanged(int32_t Index, int32_t Mask) override;
    // How the window docks to the edges of other engine windows when it is
    // placed or moved.
    vcTDockSite DockSite;

    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    int32_t GetClientWidth() const override;
    int32_t GetClientHeight() const override;
    // Device gamma is never performed: mode 2 becomes software gamma.
    void ApplyGammaRamp(int32_t Mode) override;
    // The surface follows the client size.
    void Resize() override;
    // The client area white.
    void Refresh() override;
    // Presents a rectangle at DstX, DstY; with software gamma the whole
    // surface goes through the ramp into the scratch surface first. Nothing
    // while the window is minimised or another context is full screen.
    void Update(const vcTSurface& SrcSurface, int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight,
                int32_t DstX, int32_t DstY) override;
    using vcTContext::Update;
    void SetContext() override;
    bool ReleaseRenderingContext() override;
    bool SwapBuffers() override;

    QWindow* Window() const;
    vcTOnScreenOpenGL* OpenGL() const { return FOpenGL.get(); }

    class TPlatformWindow;

private:
    void Create();
    void RecreateWindow();
    // The frame thickness into FNonClientSize, and returned.
    QMargins ReadFrame();
    void UpdateRects();
    void ApplyRect();
    void ReadRects();
    void UpdateConstraints();
    void EnterFullScreen(int32_t Width, int32_t Height);
    void LeaveFullScreen();
    void StateChangedBySystem();
    // A move or resize not made by the engine.
    void MovedBySystem(bool Sized);
    void EndSizeMove();

    std::unique_ptr<TPlatformWindow> FWindow;
    std::unique_ptr<QBackingStore> FStore;
    std::unique_ptr<vcTOnScreenOpenGL> FOpenGL;
    std::string FTitle;
    int32_t FStyle = 0;
    vcTBorderIcons FIcons = 0;
    int32_t FState = 0;
    bool FStayOnTop = false, FVisible = false;
    bool FClientPos = true, FClientSize = true;
    vcTClientLimitFlags FClientLimits;
    vcTRectanglei FRect{}, FClientRect{}, FNonClientSize{};
    int32_t FStoredState = 0;
    vcTRectanglei FStoredRect{};
    bool FApplying = false;
    bool FInSizeMove = false;
    // Where the engine last put the client area.
    QRect FApplied;
    vcTWindowStyles FStyles;
};

std::vector<vcTWindow*>& vcWindows();

}  // namespace polyra
