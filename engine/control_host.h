#pragma once
// vcTControlHost, what a control context (vcTControl) needs of the widget it
// is bound to, kept free of any toolkit: its place and size, its parent, the
// invalidation, and the painting of pixel rows into the window it paints
// into. The user interface implements it over its widget.
#include <cstdint>
#include <memory>

namespace polyra {

// An OpenGL context on a control's window (8-bit RGBA, depth 24, stencil
// 8), sharing its objects with every other context of the engine.
class vcTOnScreenOpenGL {
public:
    virtual ~vcTOnScreenOpenGL() = default;
    // Makes the context current on its window and brings the graphics
    // adapter up to date; false when refused.
    virtual bool MakeCurrent() = 0;
    virtual bool DoneCurrent() = 0;
    virtual bool IsCurrent() const = 0;
    virtual bool SwapBuffers() = 0;
    // The identity the texture manager registers.
    virtual void* Context() const = 0;
    // The samples of the format obtained.
    virtual int32_t Samples() const = 0;
    // The control's client area is now Width x Height (at least 1 x 1); a
    // context on the window itself follows the window and does nothing.
    virtual void Resize(int32_t Width, int32_t Height) { (void)Width, (void)Height; }
};

class vcTControlHost {
public:
    virtual ~vcTControlHost() = default;

    // A windowed control paints into itself; any other into its parent.
    virtual bool Windowed() const = 0;
    // The host of the parent window, null when there is none.
    virtual vcTControlHost* ParentHost() const = 0;
    // The place in the parent and the sizes of the control.
    virtual int32_t Left() const = 0;
    virtual int32_t Top() const = 0;
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    virtual int32_t ClientWidth() const = 0;
    virtual int32_t ClientHeight() const = 0;
    // Asks for a repaint of the control.
    virtual void Invalidate() = 0;

    // Painting into this window, for one present: BeginPaint is false when
    // the window cannot be painted (the present is skipped); RectVisible
    // tells whether any of the rectangle is visible; PaintRows copies Rows
    // rows of Width 32-bit pixels ($AARRGGBB) to DstX, DstY; EndPaint is
    // false when the window could not be let go.
    virtual bool BeginPaint() = 0;
    virtual bool RectVisible(int32_t X, int32_t Y, int32_t Width, int32_t Height) const = 0;
    virtual void PaintRows(const uint8_t* Pixels, int64_t Pitch, int32_t Width, int32_t Rows, int32_t DstX,
                           int32_t DstY) = 0;
    virtual bool EndPaint() = 0;
    // Where the present under way may write the rectangle's pixels itself:
    // the address of the pixel at X, Y and the pitch, when the whole
    // rectangle is visible and the window's pixels are plain 32-bit rows in
    // memory with nothing drawn over them; null otherwise (the rows then go
    // through PaintRows). Writing there is the same as PaintRows of the
    // same rows.
    virtual uint8_t* DirectRows(int32_t X, int32_t Y, int32_t Width, int32_t Height, int64_t& Pitch)
    {
        (void)X, (void)Y, (void)Width, (void)Height, (void)Pitch;
        return nullptr;
    }

    // An OpenGL context on this window with up to Samples samples, current
    // on return; null when the window offers none.
    virtual std::unique_ptr<vcTOnScreenOpenGL> CreateOpenGL(int32_t Samples)
    {
        (void)Samples;
        return nullptr;
    }
};

}  // namespace polyra
