#pragma once
// vcTControl, the rendering context of a control in a window: it presents
// its surface into the window of its control (the control itself when it is
// windowed, else the control's parent at the control's place). Control
// contexts are registered in the host record of that window (vcTWinControl).
// The control is reached through vcTControlHost, which must outlive the
// context and keep its parent while the context exists.
//
// OpenGL control contexts draw through an on-screen OpenGL context that the
// host makes for its window (vcTControlHost::CreateOpenGL).
#include "engine/context.h"

#include <memory>

namespace polyra {

class vcTControlHost;
class vcTWinControl;
class vcTOnScreenOpenGL;

class vcTControl : public vcTContext {
public:
    // A software context bound to AControl, sized to its client area.
    explicit vcTControl(vcTControlHost* AControl);
    // An OpenGL context on AControl's window with up to Samples samples
    // (8-bit RGBA, depth 24, stencil 8 whatever is asked): raises
    // EPolyraOpenGLInitializationFailed when OpenGL cannot be had; a failed
    // set-up leaves nothing behind.
    vcTControl(vcTControlHost* AControl, int32_t ColorBits, int32_t DepthBits, int32_t StencilBits,
               int32_t Samples, bool StrictMatch);
    ~vcTControl() override;

    bool Painting = false;
    vcTControlHost* Control = nullptr;

    // The host record of Parent (null when none), the window painted into,
    // and the place of the control in it.
    vcTWinControl* Form() const;
    vcTControlHost* Parent() const;
    int32_t Left() const;
    int32_t Top() const;
    int32_t Right() const;
    int32_t Bottom() const;

    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    int32_t GetClientWidth() const override;
    int32_t GetClientHeight() const override;
    // Records the mode; only software gamma (1) has an effect, in Update.
    void ApplyGammaRamp(int32_t Mode) override;
    // The surface follows the control's client size.
    void Resize() override;
    // Presents the whole surface with Painting set.
    void Refresh() override;
    // Presents a rectangle into Parent at the control's place; with software
    // gamma in row blocks of BlockSize bytes through the scratch surface.
    void Update(const vcTSurface& SrcSurface, int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight,
                int32_t DstX, int32_t DstY) override;
    // The rows into Parent at the control's place, each only its columns:
    // straight into the window's pixels where it offers them, else painted
    // as Update does in bands of up to 16 rows, each the columns of all its
    // rows (there the window shows the surface's pixels already).
    void UpdateRows(const vcTSurface& SrcSurface, int32_t Y,
                    std::span<const std::pair<int32_t, int32_t>> Columns) override;
    using vcTContext::Update;
    // Repaints the control, except while RealTime is set.
    void Invalidate();

    void SetContext() override;
    bool ReleaseRenderingContext() override;
    bool SwapBuffers() override;
    // The on-screen OpenGL context, null in software mode.
    vcTOnScreenOpenGL* OpenGL() const { return FOpenGL.get(); }

private:
    void CopyToHost(const vcTSurface& SrcSurface, int32_t SrcX, int32_t SrcY, int32_t Width, int32_t Height,
                    vcTControlHost& Target, int32_t DstX, int32_t DstY);

    vcTControlHost* FParent = nullptr;
    std::unique_ptr<vcTOnScreenOpenGL> FOpenGL;
};

}  // namespace polyra
