/*
 * Draws a library curve as a scaled polyline with its vertices and base point. The window is
 * computed anew from the points at each paint, and only a pointer to the curve is held, so the
 * curve must stay alive until SetDrawing replaces it.
 */
#include "sections/ui/sxedio_preview.h"

#include "sections/libraries/lib_curve.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vialtro {

TSxedioWindow SxedioPreviewWindow(const TLibCurve& Curve)
{
    TSxedioWindow w;
    if (Curve.Count() == 0)
        return w;
    double minX = Curve.GetPoint(0)->X, maxX = minX, minY = Curve.GetPoint(0)->Y, maxY = minY;
    for (int32_t i = 1; i < Curve.Count(); ++i) {
        const TLibPoint* p = Curve.GetPoint(i);
        minX = std::min(minX, p->X);
        maxX = std::max(maxX, p->X);
        minY = std::min(minY, p->Y);
        maxY = std::max(maxY, p->Y);
    }
    double dx = maxX - minX, dy = maxY - minY;
    if (dx == 0 && dy == 0)
        dx = dy = 1;
    else if (dx == 0)
        dx = dy;
    else if (dy == 0)
        dy = dx;
    // A level line from (0,0) to (10,0) takes 10 as its height too, giving X -0.5..10.5 and Y
    // -0.5..0.5.
    w.MinX = minX - 0.05 * dx;
    w.MaxX = maxX + 0.05 * dx;
    w.MinY = minY - 0.05 * dy;
    w.MaxY = maxY + 0.05 * dy;
    return w;
}

TSxedioPreview::TSxedioPreview(QWidget* Parent) : QWidget(Parent)
{
    // Qt then does not clear the background, so paintEvent has to fill the whole box itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(120, 100);
}

void TSxedioPreview::SetDrawing(const TLibCurve* Curve, int32_t BasePoint)
{
    FCurve = Curve;
    FBasePoint = BasePoint;
    update();
}

void TSxedioPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!FCurve || FCurve->Count() == 0)
        return;
    const TSxedioWindow w = SxedioPreviewWindow(*FCurve);
    const double ww = w.MaxX - w.MinX, wh = w.MaxY - w.MinY;
    // The negated tests also catch NaN, and the divisions below need a positive size.
    if (!(ww > 0) || !(wh > 0) || !std::isfinite(ww) || !std::isfinite(wh))
        return;
    // One scale for both axes, the window centred in the box.
    const double scale = std::min(width() / ww, height() / wh);
    const double ox = (width() - ww * scale) / 2, oy = (height() - wh * scale) / 2;
    // World Y grows upwards and widget Y downwards, hence the subtraction from the height.
    const auto at = [&](const TLibPoint& q) {
        return QPointF(ox + (q.X - w.MinX) * scale, height() - oy - (q.Y - w.MinY) * scale);
    };
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path(at(*FCurve->GetPoint(0)));
    for (int32_t i = 1; i < FCurve->Count(); ++i)
        path.lineTo(at(*FCurve->GetPoint(i)));
    p.setPen(QPen(Qt::black, 1));
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (int32_t i = 0; i < FCurve->Count(); ++i)
        p.drawEllipse(at(*FCurve->GetPoint(i)), 1.5, 1.5);
    // Base point 1 is index 0; a null result draws no dot.
    if (const TLibPoint* base = FCurve->GetPoint(FBasePoint - 1)) {
        p.setBrush(Qt::red);
        p.drawEllipse(at(*base), 3.0, 3.0);
    }
}

}  // namespace vialtro
