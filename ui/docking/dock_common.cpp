/*
 * Holds the sizes and images of the dock titles and paints title buttons and title strips with
 * them. InitializeDockCommon sets DockMetrics, then fills DockImageSets and DockResizablePanel
 * from the image manager. An icon state is kept twice: as a plain surface for blending and as a
 * premultiplied bitmap for painting. Disabled and pressed states show their own bitmap, while the
 * others mix the None and Hot surfaces by the hover fade. FinalizeDockCommon drops the images
 * again.
 */
#include "ui/docking/dock_common.h"

#include "engine/rounding.h"
#include "engine/surface.h"
#include "ui/docking/dockable_form_base.h"
#include "ui/icons/image_manager.h"

#include <QPainter>
#include <QRect>

#include <chrono>
#include <cmath>

namespace vialtro {

using namespace polyra;

TDockMetrics DockMetrics;
TDockButtonImages DockImageSets[DockImageSetCount];
std::unique_ptr<TDockResizablePanel> DockResizablePanel;

namespace {

// Created on first use, so it can be called from another file's static initializer. While the
// function is empty, DockTickCount reads the steady clock.
std::function<uint32_t()>& Clock()
{
    static std::function<uint32_t()> clock;
    return clock;
}

// The position here is the index in DockImageSets, so reordering the names gives the buttons other
// images.
const char* const ButtonIconNames[11] = {"IconDash",          "IconCloseH",       "IconCloseV",     "IconDash",
                                         "IconCarets",        "IconArrowUp",      "IconArrowDown",  "IconCircleLarge",
                                         "IconCircleSmall",   "IconMaximizePanel", "IconRestorePanel"};
const char* const SplitterIconNames[4] = {"IconSplitterHLeft", "IconSplitterHRight", "IconSplitterVTop",
                                          "IconSplitterVBottom"};
constexpr int32_t StateFlags[4] = {0, bsDisabled, bsHot, bsDown};

// Tests the flags in the same order as SelectStateImage, so that an image stored for a state is
// the one found again for it. Change both together.
TDockButtonImage& StateSlot(TDockButtonImages& Images, int32_t State)
{
    if (State & bsDisabled)
        return Images.Disabled;
    if (State & bsDown)
        return Images.Down;
    if (State & bsHot)
        return Images.Hot;
    return Images.None;
}

void LoadSet(TDockButtonImages& Images, const std::string& Name)
{
    for (const int32_t state : StateFlags)
        SetStateImage(Images, state, ImageManager->Get(Name + ButtonStateSuffix(state)));
}

}  // namespace

// At scale 1.5, 11 gives 16.5 and so 16, while 17 gives 25.5 and so 26.
int32_t DockScaled(int32_t Value, double S) { return vcRoundToInt32(Value * S); }

void SetDockMetrics(double S)
{
    TDockMetrics& m = DockMetrics;
    m.Scale = S;
    m.DockTitleSize = DockScaled(24, S);
    m.DockButtonWidth = DockScaled(16, S);
    m.DockButtonHeight = DockScaled(16, S);
    m.DockSplitterSize = DockScaled(16, S);
    m.DockCaptionGap = DockScaled(4, S);
    m.DockCaptionFontSize = 8;
    m.DockButtonMargin = DockScaled(4, S);
    m.DockButtonSpacing = DockScaled(2, S);
    m.DockPanelSplitterSize = DockScaled(17, S);
    m.DockSplitterButtonMajor = DockScaled(64, S);
    m.DockSplitterButtonMinor = DockScaled(11, S);
}

// The cast keeps the low 32 bits, so the count starts again at 0 after about 49.7 days. An elapsed
// time stays right across that point if it is taken as an unsigned difference.
uint32_t DockTickCount()
{
    if (Clock())
        return Clock()();
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SetDockTickCount(std::function<uint32_t()> AClock) { Clock() = std::move(AClock); }

// Flags can be combined and the strongest wins: disabled, then down, then hot. State 6, hot and
// down, gives Down.
const TDockButtonImage& TDockButtonImages::SelectStateImage(int32_t State) const
{
    if (State & bsDisabled)
        return Disabled;
    if (State & bsDown)
        return Down;
    if (State & bsHot)
        return Hot;
    return None;
}

// Qt's premultiplied format needs colour channels no larger than alpha. The division drops the
// fraction: red 200 at alpha 128 becomes 25600 / 255 = 100.
QImage PremultipliedBitmap(const vcTSurface& Surface)
{
    QImage image(Surface.Width, Surface.Height, QImage::Format_ARGB32_Premultiplied);
    for (int32_t y = 0; y < Surface.Height; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int32_t x = 0; x < Surface.Width; ++x) {
            const uint32_t p = Surface.GetPixel(x, y), a = p >> 24;
            const uint32_t r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255, b = (p & 0xFF) * a / 255;
            out[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    return image;
}

// Mixes the four channels, alpha included, and premultiplies once at the end. Factor 0 gives None
// and 1 gives Hot; 0.25 between 100 and 200 gives 125. Factor has to stay within 0 to 1, since a
// result above 255 would spill into the next channel of the pixel.
QImage BlendedBitmap(const vcTSurface& None, const vcTSurface& Hot, double Factor)
{
    if (None.Width != Hot.Width || None.Height != Hot.Height)
        throw std::runtime_error("Surfaces must have the same size");
    // Written straight into the pixels: SetPixel would go through the
    // engine's current surface combiner.
    vcTSurface blend(None.Width, None.Height, 32, true);
    for (int32_t y = 0; y < None.Height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(blend.GetScanlineOffset(y));
        for (int32_t x = 0; x < None.Width; ++x) {
            const uint32_t a = None.GetPixel(x, y), b = Hot.GetPixel(x, y);
            uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
                out |= static_cast<uint32_t>(vcRoundToInt32(ca + (cb - ca) * Factor)) << shift;
            }
            row[x] = out;
        }
    }
    return PremultipliedBitmap(blend);
}

void SetStateImage(TDockButtonImages& Images, int32_t State, const vcTSurface& Icon)
{
    TDockButtonImage& slot = StateSlot(Images, State);
    const double s = DockMetrics.Scale;
    // Icons are only ever enlarged: at 1.5 a 16 x 16 icon becomes 24 x 24, at 1 or below it keeps
    // its size. Either way the slot gets a new surface, so a copied set that shares the old one
    // keeps it unchanged.
    if (s > 1) {
        auto scaled = std::make_shared<vcTSurface>(vcRoundToInt32(Icon.Width * s), vcRoundToInt32(Icon.Height * s), 32,
                                                   true);
        Icon.ResizeTo(*scaled);
        slot.Surface = std::move(scaled);
    } else {
        auto copy = std::make_shared<vcTSurface>(Icon.Width, Icon.Height, 32, true);
        copy->CopyFrom(Icon);
        slot.Surface = std::move(copy);
    }
    slot.Bitmap = PremultipliedBitmap(*slot.Surface);
}

void ReleaseImages(TDockButtonImages& Images)
{
    for (TDockButtonImage* i : {&Images.None, &Images.Disabled, &Images.Hot, &Images.Down}) {
        i->Surface.reset();
        i->Bitmap = QImage();
    }
}

// ---------------------------------------------------------------------------

QRect TDockButton::BoundsRect() const { return QRect(Left, Top, Width, Height); }

void TDockButton::SetBoundsRect(const QRect& R)
{
    Left = R.left();
    Top = R.top();
    Width = R.width();
    Height = R.height();
}

namespace {

// The zone of a title button's docked form, null for other buttons.
TDockZoneEx* ButtonZone(const QWidget* Control)
{
    const auto* form = dynamic_cast<const TDockableFormBase*>(Control);
    return form ? form->GetZone() : nullptr;
}

}  // namespace

// With a zone at Left 20 and a button at Left 30, x = 5 is 35 in the site and 15 in the zone.
// Without a Control the site point is returned as it is.
QPoint TDockButton::ClientToScreen(const QPoint& P) const
{
    const QPoint site = QPoint(Left, Top) + P;
    if (const TDockZoneEx* zone = ButtonZone(Control)) {
        // The zone converts points relative to its own top-left.
        const TDockPoint s = zone->ClientToScreen({site.x() - zone->Left(), site.y() - zone->Top()});
        return QPoint(s.X, s.Y);
    }
    return Control ? Control->mapToGlobal(site) : site;
}

// Undoes ClientToScreen in reverse, so the zone's Left and Top are added here and the button's own
// are subtracted last.
QPoint TDockButton::ScreenToClient(const QPoint& P) const
{
    QPoint site = P;
    if (const TDockZoneEx* zone = ButtonZone(Control)) {
        const TDockPoint z = zone->ScreenToClient({P.x(), P.y()});
        site = QPoint(z.X + zone->Left(), z.Y + zone->Top());
    } else if (Control) {
        site = Control->mapFromGlobal(P);
    }
    return site - QPoint(Left, Top);
}

int32_t TDockButton::GetState() const
{
    int32_t state = 0;
    if (!Enabled)
        state |= bsDisabled;
    if (HotInfo.Hot)
        state |= bsHot;
    if (Down)
        state |= bsDown;
    return state;
}

void TDockButton::Draw(QPainter& Canvas) const
{
    const int32_t state = GetState();
    const TDockButtonImage& image = Images.SelectStateImage(state);
    if (!image.Bitmap.isNull()) {
        // Disabled and pressed show one fixed image. Otherwise ChangeFactor, not the Hot flag,
        // decides the mix, which lets the picture change gradually.
        if (!Enabled || Down)
            Canvas.drawImage(Left, Top, image.Bitmap);
        else if (Images.None.Surface && Images.Hot.Surface)
            Canvas.drawImage(Left, Top, BlendedBitmap(*Images.None.Surface, *Images.Hot.Surface, HotInfo.ChangeFactor));
        return;
    }
    const QColor fill = !Enabled ? QColor(128, 128, 128) : Down ? QColor(255, 0, 0) : HotInfo.Hot ? QColor(255, 128, 0)
                                                                                              : QColor(0, 128, 0);
    Canvas.fillRect(BoundsRect(), fill);
}

// ---------------------------------------------------------------------------

TDockResizablePanel::~TDockResizablePanel()
{
    for (TDockButtonImages* set : {&HCorner1, &HCorner2, &HMiddle, &VCorner1, &VCorner2, &VMiddle})
        ReleaseImages(*set);
}

void TDockResizablePanel::GetImages(int32_t ACornerSize, int32_t AMiddleSize, int32_t AMinorSize)
{
    CornerSize = ACornerSize;
    MiddleSize = AMiddleSize;
    MinorSize = AMinorSize;
    const std::pair<TDockButtonImages*, const char*> sets[] = {{&HCorner1, "TitleCorner1H"}, {&HCorner2, "TitleCorner2H"},
                                                                {&HMiddle, "TitleMiddleH"},   {&VCorner1, "TitleCorner1V"},
                                                                {&VCorner2, "TitleCorner2V"}, {&VMiddle, "TitleMiddleV"}};
    for (const auto& [set, name] : sets)
        LoadSet(*set, name);
}

int32_t TDockResizablePanel::GetState(bool Enabled, bool Down, const THotInfo& HotInfo)
{
    return (Enabled ? 0 : bsDisabled) | (HotInfo.Hot ? bsHot : 0) | (Down ? bsDown : 0);
}

void TDockResizablePanel::Draw(QPainter& Canvas, const QRect& Rect, bool Enabled, bool Down, const THotInfo& HotInfo,
                               bool Horizontal) const
{
    const int32_t state = GetState(Enabled, Down, HotInfo);
    // Follows the rule of TDockButton::Draw, but a set without a None or Hot surface falls back to
    // the bitmap of its state.
    auto bitmap = [&](const TDockButtonImages& set) {
        if (Enabled && !Down && set.None.Surface && set.Hot.Surface)
            return BlendedBitmap(*set.None.Surface, *set.Hot.Surface, HotInfo.ChangeFactor);
        return set.SelectStateImage(state).Bitmap;
    };
    const int32_t left = Rect.left(), top = Rect.top(), right = Rect.left() + Rect.width(),
                  bottom = Rect.top() + Rect.height();
    if (Horizontal) {
        Canvas.drawImage(left, top, bitmap(HCorner1));
        const QImage middle = bitmap(HMiddle);
        // In a strip 100 wide with corners and tiles of 8, tiles start at 8, 16 and so on up to
        // 88. The last one reaches 96, past the right corner's start at 92, so that corner is
        // drawn after the tiles.
        for (int32_t x = left + CornerSize; x < right - CornerSize; x += MiddleSize)
            Canvas.drawImage(x, top, middle);
        Canvas.drawImage(right - CornerSize, top, bitmap(HCorner2));
    } else {
        Canvas.drawImage(left, bottom - CornerSize, bitmap(VCorner1));
        const QImage middle = bitmap(VMiddle);
        for (int32_t y = top + CornerSize; y < bottom - CornerSize; y += MiddleSize)
            Canvas.drawImage(left, y, middle);
        Canvas.drawImage(left, top, bitmap(VCorner2));
    }
}

void InitializeDockCommon(double PixelsPerInch)
{
    const double s = PixelsPerInch / 96;
    // Has to come first: SetStateImage reads DockMetrics.Scale while the icons load, and GetImages
    // is given DockTitleSize. 144 pixels per inch give a scale of 1.5.
    SetDockMetrics(s);
    for (int i = 0; i < 11; ++i)
        LoadSet(DockImageSets[i], ButtonIconNames[i]);
    // Sets 11 to 14 follow the eleven button sets and fill DockImageSets to its fifteen.
    for (int i = 0; i < 4; ++i)
        LoadSet(DockImageSets[11 + i], SplitterIconNames[i]);
    DockResizablePanel = std::make_unique<TDockResizablePanel>();
    DockResizablePanel->GetImages(DockScaled(8, s), DockScaled(8, s), DockMetrics.DockTitleSize);
}

// The sets are globals and would otherwise hold their images until the program ends.
void FinalizeDockCommon()
{
    for (TDockButtonImages& set : DockImageSets)
        ReleaseImages(set);
    DockResizablePanel.reset();
}

}  // namespace vialtro
