#pragma once
// TDisplayControl, the display area of the snapshot and video windows: the
// image rendered off screen (at the output size, whatever the window's) is
// kept in a display texture and drawn shrunk to fit the control and centred,
// with a white frame and a drop shadow, or in full screen on black with the
// key caption under it. The owning window gives the control its padding and
// event handlers, calls SetImageSize on every resize and Draw from its paint
// handler; the control draws nothing by itself.
#include "engine/qt/polyra_control.h"
#include "engine/vector_types.h"
#include "engine/vectors.h"
#include "view3d/video/display_texture.h"

#include <functional>
#include <memory>

namespace polyra {
class vcTControl;
class vcTSurface;
}

namespace vialtro {

class TInputManager;

class TDisplayControl : public polyra::TPolyraControl {
    Q_OBJECT
public:
    explicit TDisplayControl(QWidget* Parent = nullptr);
    ~TDisplayControl() override;

    std::unique_ptr<polyra::vcTControl> Context;
    TDisplayMode Mode = TDisplayMode::dmSoftware;
    polyra::vcTVector2i Padding = polyra::vcVector2i(0, 0);  // pixels kept free round the image, in width and height
    bool FullScreen = false;           // black, no shadow, the key caption under the image
    bool Valid = false;                // an image size is set and the image is drawn
    bool TopDown = false;              // the first texture row is shown at the bottom edge
    bool Disabled = false;             // the image is drawn grey
    TDisplayGeometry Geometry;         // image size, display position and size
    std::unique_ptr<TDisplayTexture> DisplayTexture;

    // Makes the engine context on this control (OpenGL: 32 colour bits, no
    // depth or stencil, no multisampling; raises when OpenGL cannot be had)
    // and the texture of the same mode. Needs the control parented.
    void CreateDisplay(TDisplayMode AMode);
    // Frees the texture, the grey shader and the context.
    void DestroyDisplay();
    // The image's size; fits it into the client area less the padding.
    // The pointer over a valid display drives the input manager in image
    // pixels (rounded to even): buttons, moves, and the wheel twice a notch;
    // keys go to it first. Changed follows a button, the wheel or a key the
    // input manager took.
    void RouteInput(TInputManager& Input, std::function<void()> Changed);
    void SetImageSize(int32_t Width, int32_t Height);
    // The surface into the display texture, with this control's context
    // current while it goes there: an OpenGL texture is a name of that
    // context, and the image usually comes from rendering in another one
    // (the recording context), which leaves no context current after it.
    // Without a display texture nothing happens.
    void ShowImage(const polyra::vcTSurface& Surface);
    polyra::vcTVector2 ClientToImage(int32_t X, int32_t Y) const;
    // Draws the background, and when Valid the image, its frame and in full
    // screen the caption, and presents it.
    void Draw();

    polyra::vcTVector2i ImageSize() const { return polyra::vcVector2i(Geometry.ImageWidth, Geometry.ImageHeight); }
    polyra::vcTVector2i DisplayPos() const { return polyra::vcVector2i(Geometry.DisplayX, Geometry.DisplayY); }
    polyra::vcTVector2i DisplaySize() const
    {
        return polyra::vcVector2i(Geometry.DisplayWidth, Geometry.DisplayHeight);
    }

private:
    void DrawImage();
    void DrawFrame();
    void DrawCaption(const std::string& Text);

    bool UseGLSL = false;
    uint32_t MonoShader = 0, MonoProgram = 0;
};

}  // namespace vialtro
