#pragma once
// The shared machinery of the dock titles: the dock metrics scaled by the
// screen's pixels per inch, the hover fade record, the four-state button
// images taken from the image manager, the small title buttons and the
// painter of title strips.
//
// Sizes round to the nearest integer with halves to even. The millisecond
// tick count and the pixels per inch can be replaced (tests inject them).
#include "core/hot_info.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QPainter;
class QRect;
class QPoint;
class QWidget;

namespace polyra {
class vcTSurface;
}

namespace vialtro {

struct TDockMetrics {
    int32_t DockTitleSize = 24;
    int32_t DockButtonWidth = 16;
    int32_t DockButtonHeight = 16;
    int32_t DockSplitterSize = 16;
    int32_t DockCaptionGap = 4;
    int32_t DockCaptionFontSize = 8;
    int32_t DockButtonMargin = 4;
    int32_t DockButtonSpacing = 2;
    int32_t DockPanelSplitterSize = 17;
    int32_t DockSplitterButtonMajor = 64;
    int32_t DockSplitterButtonMinor = 11;
    double Scale = 1;  // pixels per inch / 96
};

extern TDockMetrics DockMetrics;
void SetDockMetrics(double S);
// round(Value x S), halves to even.
int32_t DockScaled(int32_t Value, double S);

// The 32-bit millisecond tick count (wrapping); tests set their own clock.
uint32_t DockTickCount();
void SetDockTickCount(std::function<uint32_t()> Clock);


enum TDockButtonStateFlag : int32_t { bsDisabled = 1, bsHot = 2, bsDown = 4 };
enum class TDockButtonAlign { baStart, baEnd };

struct TDockButtonImage {
    std::shared_ptr<polyra::vcTSurface> Surface;
    QImage Bitmap;  // premultiplied copy of Surface
};

struct TDockButtonImages {
    TDockButtonImage None, Disabled, Hot, Down;
    const TDockButtonImage& SelectStateImage(int32_t State) const;
};

// The icon copied (scaled by the screen scale when above 1) into the
// state's image, its bitmap rebuilt.
void SetStateImage(TDockButtonImages& Images, int32_t StateFlags, const polyra::vcTSurface& Icon);
// A premultiplied bitmap of a surface (blue, green, red times alpha / 255).
QImage PremultipliedBitmap(const polyra::vcTSurface& Surface);
// The Hot surface over the None surface with weight Factor, premultiplied;
// "Surfaces must have the same size" otherwise.
QImage BlendedBitmap(const polyra::vcTSurface& None, const polyra::vcTSurface& Hot, double Factor);
void ReleaseImages(TDockButtonImages& Images);

// The fifteen image sets of the title and splitter buttons.
constexpr int DockImageSetCount = 15;
extern TDockButtonImages DockImageSets[DockImageSetCount];

class TDockButton {
public:
    int32_t Tag = 0;
    TDockButtonAlign Align = TDockButtonAlign::baEnd;
    QWidget* Control = nullptr;
    bool Visible = true, Enabled = true, Down = false;
    int32_t Width = 16, Height = 16;
    int32_t Left = 0, Top = 0;  // BoundsRect's top-left; its size is Width x Height
    THotInfo HotInfo;
    std::string Hint;
    TDockButtonImages Images;
    std::function<void(TDockButton&)> OnClick;

    QRect BoundsRect() const;
    void SetBoundsRect(const QRect& R);
    bool GetHot() const { return HotInfo.Hot; }
    int32_t GetState() const;
    // A point relative to the button's top-left on the screen and back: a
    // title button's bounds are dock-site points, converted through the
    // zone of its docked form; any other button's are points of Control.
    QPoint ClientToScreen(const QPoint& P) const;
    QPoint ScreenToClient(const QPoint& P) const;
    void Draw(QPainter& Canvas) const;
};

// The painter of title strips: rounded ends and a tiled middle.
class TDockResizablePanel {
public:
    int32_t CornerSize = 8, MiddleSize = 8, MinorSize = 24;
    TDockButtonImages HCorner1, HCorner2, HMiddle, VCorner1, VCorner2, VMiddle;
    ~TDockResizablePanel();
    void GetImages(int32_t ACornerSize, int32_t AMiddleSize, int32_t AMinorSize);
    void Draw(QPainter& Canvas, const QRect& Rect, bool Enabled, bool Down, const THotInfo& HotInfo,
              bool Horizontal) const;
    static int32_t GetState(bool Enabled, bool Down, const THotInfo& HotInfo);
};

extern std::unique_ptr<TDockResizablePanel> DockResizablePanel;

// After the icons are in the image manager: metrics for the pixels per inch,
// the button and splitter image sets and the title painter.
void InitializeDockCommon(double PixelsPerInch);
void FinalizeDockCommon();

}  // namespace vialtro
