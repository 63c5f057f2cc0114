#include "script/editor/editor_icons.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

constexpr int Big = 64;

QColor ScaleColor(const TIconColorScale& scale, double t)
{
    if (scale.empty())
        return Qt::black;
    if (t <= scale.front().At)
        return scale.front().Color;
    for (size_t i = 1; i < scale.size(); ++i)
        if (t <= scale[i].At) {
            const double f = (t - scale[i - 1].At) / std::max(scale[i].At - scale[i - 1].At, 1e-12);
            const QColor& a = scale[i - 1].Color;
            const QColor& b = scale[i].Color;
            return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * f),
                                    static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * f),
                                    static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * f));
        }
    return scale.back().Color;
}

// A layer whose colour takes its alpha from a white mask drawn apart.
QImage Combine(const QImage& color, const QImage& alpha)
{
    QImage out = color.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* c = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* a = reinterpret_cast<const QRgb*>(alpha.constScanLine(y));
        for (int x = 0; x < out.width(); ++x)
            c[x] = qRgba(qRed(c[x]), qGreen(c[x]), qBlue(c[x]), qAlpha(a[x]));
    }
    return out;
}

QImage Mask() { QImage m(Big, Big, QImage::Format_ARGB32); m.fill(Qt::transparent); return m; }

QImage Filled(QColor color) { QImage m(Big, Big, QImage::Format_ARGB32); m.fill(color); return m; }

// The colour layer of a symbol: the gradient along the scale over the
// square, from its top-left to its bottom-right corner.
QImage Gradient(const TIconColorScale& scale)
{
    QImage g(Big, Big, QImage::Format_ARGB32);
    for (int y = 0; y < Big; ++y)
        for (int x = 0; x < Big; ++x)
            g.setPixelColor(x, y, ScaleColor(scale, (x + y + 1.0) / (2.0 * Big)));
    return g;
}

void Overlay(QImage& base, const QImage& layer)
{
    QPainter p(&base);
    p.drawImage(0, 0, layer);
}

QImage Reduce(const QImage& base, int width, int height)
{
    return base.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB888);
}

QPolygonF ArrowPolygon(double dx, double dy)
{
    static const QPointF corners[] = {{7, 0}, {7, 3}, {3, 3}, {3, 11}, {7, 11}, {7, 14}, {14, 7}};
    QPolygonF polygon;
    for (const QPointF& c : corners)
        polygon << QPointF(c.x() * 4 + dx, c.y() * 4 + dy);
    return polygon;
}

QImage ArrowMask(double dx, double dy, double alpha)
{
    QImage mask = Mask();
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(1, 1, 1, static_cast<float>(alpha)));
    p.drawPolygon(ArrowPolygon(dx, dy));
    return mask;
}

}  // namespace

TEditorIcon::TEditorIcon(int width, int height) : Bitmap(width, height, QImage::Format_RGB888)
{
    Bitmap.fill(Qt::white);
}

void TEditorIconArrow::Redraw(QColor background, const TIconColorScale& colors)
{
    QImage base = Filled(background);
    // The shadow: half-transparent black, 4 pixels right of and below the
    // arrow (the polygon is symmetric about its middle row).
    const QImage shadow = Combine(Filled(QColor(0, 0, 0, 0)), ArrowMask(4, 10, 0.5));
    const QImage arrow = Combine(Gradient(colors), ArrowMask(0, 6, 1.0));
    Overlay(base, shadow);
    Overlay(base, arrow);
    Bitmap = Reduce(base, Bitmap.width(), Bitmap.height());
}

TEditorIconCircle::TEditorIconCircle(int width, int height, int radius) : TEditorIcon(width, height), Radius(radius) {}

void TEditorIconCircle::Redraw(QColor background, const TIconColorScale& colors)
{
    QImage base = Filled(background);
    QImage shadowMask = Mask();
    const int r = Radius + 4;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const double d = std::min(1.0, std::sqrt(double(dx * dx + dy * dy)) / r);
            const int x = 32 + dx + 4, y = 32 + dy + 4;
            if (x >= 0 && y >= 0 && x < Big && y < Big)
                shadowMask.setPixelColor(x, y, QColor::fromRgbF(1, 1, 1, static_cast<float>(1 - d * d * d)));
        }
    const QImage shadow = Combine(Filled(QColor(0, 0, 0, 0)), shadowMask);
    QImage discMask = Mask();
    {
        QPainter p(&discMask);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(32, 32), Radius, Radius);
    }
    const QImage disc = Combine(Gradient(colors), discMask);
    Overlay(base, shadow);
    Overlay(base, disc);
    Bitmap = Reduce(base, Bitmap.width(), Bitmap.height());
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
    auto scale = [](QColor mid, QColor end) { return TIconColorScale{{0, Qt::white}, {0.5, mid}, {1, end}}; };
    const TIconColorScale blue = scale(QColor::fromRgbF(0, 0.5f, 1), QColor::fromRgbF(0, 0, 0.5f));
    const TIconColorScale amber = scale(QColor::fromRgbF(1, 0.75f, 0), QColor::fromRgbF(0.5f, 0.375f, 0));
    const TIconColorScale orange = scale(QColor::fromRgbF(1, 0.5f, 0), QColor::fromRgbF(0.5f, 0, 0));
    const TIconColorScale red = scale(QColor::fromRgbF(1, 0, 0), QColor::fromRgbF(0.5f, 0, 0));
    for (size_t i = 0; i < Sets.size(); ++i) {
        const QColor background = ColorValueToQColor(options.Pages[i].Attributes[ekSidebarLeft].Color);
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
