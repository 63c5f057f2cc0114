#pragma once
// vcTWindow, a rendering context with a top-level window of its own (a
// QWindow presented through a backing store). Its handlers of close, paint,
// keys, mouse and wheel may be replaced by the owner; the default mouse
// handlers keep the engine's mouse state (vcMouse), the default close does
// nothing (the window stays), the default paint presents a frame. Every
// engine window is listed in vcWindows while it exists.
#include "engine/context.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QBackingStore;
class QWindow;

namespace polyra {

class vcTWindow : public vcTContext {
public:
    // A software window, hidden, with a client area of 1 x 1.
    vcTWindow();
    ~vcTWindow() override;

    std::function<void()> OnClose, OnPaint;
    std::function<void(int Key)> OnKeyDown, OnKeyUp;

    void SetTitle(const std::string& Title);
    const std::string& Title() const { return FTitle; }
    void SetVisible(bool Visible);
    bool Visible() const;
    // The client area becomes exactly Width x Height; the window rectangle
    // is larger by the frame.
    void SetClientSize(int32_t Width, int32_t Height);

    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    int32_t GetClientWidth() const override;
    int32_t GetClientHeight() const override;
    // The surface follows the client size.
    void Resize() override;
    // The client area white.
    void Refresh() override;
    // Presents a rectangle at DstX, DstY; with software gamma the whole
    // surface goes through the ramp into the scratch surface first.
    void Update(const vcTSurface& SrcSurface, int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight,
                int32_t DstX, int32_t DstY) override;
    using vcTContext::Update;

    QWindow* Window() const;

    class TPlatformWindow;

private:
    std::unique_ptr<TPlatformWindow> FWindow;
    std::unique_ptr<QBackingStore> FStore;
    std::string FTitle;
};

std::vector<vcTWindow*>& vcWindows();

}  // namespace polyra
