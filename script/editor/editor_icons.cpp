#include "script/editor/editor_icons.h"

#include "engine/color_scale.h"
#include "engine/colors.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vialtro {

using namespace polyra;

namespace {

// The symbols are drawn four times larger than their bitmaps.
constexpr int Big = 64;
constexpr uint32_t KeepViewport = vcsmViewport;

uint32_t Argb(const vcTColor3& c, double alpha)
{
    return vcColor4ToARGB(vcTColor4{c.R, c.G, c.B, alpha});
}

const vcTColor3 White{1, 1, 1};

// A drawing layer of the enlarged symbol: a colour surface and a surface
// whose alpha the symbol's shape is drawn into.
struct TEditorIconLayer {
    TEditorIconLayer()
    {
        vcCreateSurfaceViewport(ColorS, Big, Big, ColorV);
        vcCreateSurfaceViewport(AlphaS, Big, Big, AlphaV);
    }
    // The colour surface takes its alpha from the alpha surface's pixels.
    void Combine() { ColorS->SetAlphaFromSurface(*AlphaS, 3); }
    // The layer's colour drawn with its alpha onto this layer's colour.
    void Overlay(const TEditorIconLayer& layer)
    {
        for (int32_t y = 0; y < Big; ++y) {
            auto* d = reinterpret_cast<uint32_t*>(ColorS->GetScanlineOffset(y));
            const auto* s = reinterpret_cast<const uint32_t*>(layer.ColorS->GetScanlineOffset(y));
            for (int32_t x = 0; x < Big; ++x) {
                const double a = (s[x] >> 24) / 255.0;
                const double da = (d[x] >> 24) / 255.0;
                uint32_t out = uint32_t(std::lround((a + da * (1 - a)) * 255)) << 24;
                for (int c = 0; c < 3; ++c) {
                    const double sc = (s[x] >> (8 * c)) & 255, dc = (d[x] >> (8 * c)) & 255;
                    out |= uint32_t(std::lround(dc + (sc - dc) * a)) << (8 * c);
                }
                d[x] = out;
            }
        }
    }
    // Draws into the alpha surface, cleared, with the window of the
    // enlarged symbol (y up) and the colour given.
    template <class F>
    void DrawShape(uint32_t color, F draw)
    {
        vcPushState(KeepViewport);
        vcSetViewport(AlphaV);
        AlphaS->Fill(0, 1);
        vcSetWindow(0, Big, 0, Big);
        vcSetTransformation(true);
        vcSetSurfaceShaderOp(1);
        vcSetColor(color);
        vcPushMatrix();
        vcLoadIdentity();
        draw();
        vcPopMatrix();
        vcPopState();
    }
    std::unique_ptr<vcTSurface> ColorS, AlphaS;
    vcTViewport* ColorV = nullptr;
    vcTViewport* AlphaV = nullptr;
};

void DrawArrow()
{
    static const double corners[][2] = {{7, 0}, {7, 3}, {3, 3}, {3, 11}, {7, 11}, {7, 14}, {14, 7}};
    vcBegin(vcpmPolygonFilled);
    for (const auto& c : corners)
        vcVertex2(c[0], c[1]);
    vcEnd();
}

// The base layer reduced to the bitmap's size, its alpha dropped.
QImage Reduced(const TEditorIconLayer& base, int width, int height)
{
    std::unique_ptr<vcTSurface> small;
    vcCreateSurface(small, width, height);
    base.ColorS->ResizeTo(*small);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), small->GetScanlineOffset(y), size_t(width) * 4);
    return image.convertToFormat(QImage::Format_RGB888);
}

}  // namespace

TEditorIcon::TEditorIcon(int width, int height) : Bitmap(width, height, QImage::Format_RGB888)
{
    Bitmap.fill(Qt::white);
}

void TEditorIconArrow::Redraw(const vcTColor3& background, const vcTColorScale4& colors)
{
    TEditorIconLayer base, shadow, arrow;
    base.ColorS->Fill(Argb(background, 0), 1);
    // A half-transparent black arrow moved right and down, then the arrow
    // in the colours of the scale moved up.
    shadow.DrawShape(Argb(White, 0.5), [] {
        vcTranslate(4, -2);
        vcScale(4, 4);
        DrawArrow();
    });
    shadow.ColorS->Fill(0, 1);
    shadow.Combine();
    arrow.DrawShape(Argb(White, 1), [] {
        vcTranslate(0, 2);
        vcScale(4, 4);
        DrawArrow();
    });
    arrow.ColorS->FillGradient(0, 0, Big, Big, colors);
    arrow.Combine();
    base.Overlay(shadow);
    base.Overlay(arrow);
    Bitmap = Reduced(base, Bitmap.width(), Bitmap.height());
}

TEditorIconCircle::TEditorIconCircle(int width, int height, int radius) : TEditorIcon(width, height), Radius(radius) {}

void TEditorIconCircle::Redraw(const vcTColor3& background, const vcTColorScale4& colors)
{
    TEditorIconLayer base, shadow, disc;
    base.ColorS->Fill(Argb(background, 0), 1);
    // A soft black disc 4 pixels larger, its centre 4 pixels right of and
    // below the symbol's.
    shadow.AlphaS->Fill(0, 1);
    const int r = Radius + 4;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const double d = std::min(1.0, std::sqrt(double(dx * dx + dy * dy)) / r);
            const int x = 32 + dx + 4, y = 32 + dy + 4;
            if (x >= 0 && y >= 0 && x < Big && y < Big)
                *reinterpret_cast<uint32_t*>(shadow.AlphaS->GetPixelOffset(x, y)) = Argb(White, 1 - d * d * d);
        }
    shadow.ColorS->Fill(0, 1);
    shadow.Combine();
    const double radius = Radius;
    disc.DrawShape(Argb(White, 1), [radius] { vcCircleFilled(32, 32, radius); });
    disc.ColorS->FillGradient(0, 0, Big, Big, colors);
    disc.Combine();
    base.Overlay(shadow);
    base.Overlay(disc);
    Bitmap = Reduced(base, Bitmap.width(), Bitmap.height());
}

TEditorIconSet::TEditorIconSet()
{
    Trace = std::make_unique<TEditorIconArrow>(16, 16);
    for (auto& e : Errors)
        e = std::make_unique<TEditorIconArrow>(16, 16);
    for (auto& pair : Breakpoints) {
        pair[0] = std::make_unique<TEditorIconCircle>(16, 16, 20);
        pair[1] = std::make_unique<TEditorIconCircle>(16, 16, 14);
    }
}

void TEditorIcons::Redraw(const TEditorOptions& options)
{
    // Three opaque stops each: white, the colour, its darker end.
    const auto scale = [](vcTColor3 mid, vcTColor3 end) {
        vcTColorScale4 s;
        s.Add(0, vcTColor4{1, 1, 1, 1});
        s.Add(0.5, vcTColor4{mid.R, mid.G, mid.B, 1});
        s.Add(1, vcTColor4{end.R, end.G, end.B, 1});
        return s;
    };
    const vcTColorScale4 blue = scale({0, 0.5, 1}, {0, 0, 0.5});
    const vcTColorScale4 amber = scale({1, 0.75, 0}, {0.5, 0.375, 0});
    const vcTColorScale4 orange = scale({1, 0.5, 0}, {0.5, 0, 0});
    const vcTColorScale4 red = scale({1, 0, 0}, {0.5, 0, 0});
    for (size_t i = 0; i < Sets.size(); ++i) {
        const QColor sidebar = ColorValueToQColor(options.Pages[i].Attributes[ekSidebarLeft].Color);
        const vcTColor3 background{sidebar.redF(), sidebar.greenF(), sidebar.blueF()};
        TEditorIconSet& set = Sets[i];
        set.Trace->Redraw(background, blue);
        set.Errors[0]->Redraw(background, amber);
        set.Errors[1]->Redraw(background, orange);
        set.Errors[2]->Redraw(background, red);
        for (auto& icon : set.Breakpoints[0])
            icon->Redraw(background, orange);
        for (auto& icon : set.Breakpoints[1])
            icon->Redraw(background, red);
    }
}

}  // namespace vialtro
