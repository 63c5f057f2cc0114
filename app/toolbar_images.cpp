/*
 * Draws toolbar icons in code instead of loading image files. A caller asks for a picture by name,
 * the name selects a drawing function from a table built on first use, and that function paints
 * onto a fresh transparent pixmap scaled from the grid to the wanted size. The small shape helpers
 * are shared between pictures and leave their pen and brush set on the painter, so a step that
 * needs another colour sets it after calling them. Later shapes cover earlier ones, which makes
 * the order of calls inside a picture part of its look.
 */
#include "app/toolbar_images.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <functional>
#include <map>

namespace vialtro {

namespace {

// Every picture is drawn on a 24 by 24 grid.
using TDraw = std::function<void(QPainter&)>;

// Being at namespace scope, these can be used by the picture lambdas without a capture.
const QColor Ink(40, 52, 72);
const QColor Paper(250, 250, 246);
const QColor Accent(230, 126, 20);
const QColor Blue(40, 110, 200);
const QColor Green(60, 150, 70);
const QColor Red(200, 50, 40);

// The top right corner is cut off by 4 units, so w and h must both be larger than 4. Page(p, 4, 3)
// runs from (4, 3) to (16, 19), with the cut going from (12, 3) to (16, 7).
void Page(QPainter& p, double x, double y, double w = 12, double h = 16)
{
    QPainterPath path;
    path.moveTo(x, y);
    path.lineTo(x + w - 4, y);
    path.lineTo(x + w, y + 4);
    path.lineTo(x + w, y + h);
    path.lineTo(x, y + h);
    path.closeSubpath();
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Paper);
    p.drawPath(path);
}

// The head has a fixed size whatever the length of the shaft: each barb goes 5 units back and 4 to
// the side. From (5, 12) to (19, 12), u is (1, 0) and n is (0, 1), so the barbs end at (14, 16)
// and (14, 8).
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c)
{
    p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    // With equal end points there is no direction to normalise, and the division below would be by
    // zero.
    if (len <= 0)
        return;
    const QPointF u = d / len, n(-u.y(), u.x());
    p.drawLine(to, to - u * 5 + n * 4);
    p.drawLine(to, to - u * 5 - n * 4);
}

void Folder(QPainter& p)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(QColor(240, 196, 90));
    QPainterPath path;
    path.moveTo(3, 7);
    path.lineTo(9, 7);
    path.lineTo(11, 9);
    path.lineTo(21, 9);
    path.lineTo(21, 19);
    path.lineTo(3, 19);
    path.closeSubpath();
    p.drawPath(path);
}

void Floppy(QPainter& p)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Blue);
    p.drawRoundedRect(QRectF(4, 4, 16, 16), 1.5, 1.5);
    p.setBrush(Paper);
    p.drawRect(QRectF(7, 4, 10, 6));
    p.drawRect(QRectF(7, 13, 10, 7));
}

// Always centred on the grid, so it can be laid over another shape. Eight teeth stand 45 degrees
// apart, from radius 6 to 9.
void Gear(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 8; ++i) {
        const double a = i * 3.14159265358979 / 4;
        p.drawLine(QPointF(12 + 6 * std::cos(a), 12 + 6 * std::sin(a)), QPointF(12 + 9 * std::cos(a), 12 + 9 * std::sin(a)));
    }
    p.setPen(QPen(c, 2));
    p.setBrush(Paper);
    // Drawn after the teeth to hide their inner ends: radius 5.5 plus half the pen width reaches
    // 6.5, past the start of the teeth at 6.
    p.drawEllipse(QPointF(12, 12), 5.5, 5.5);
}

void Magnifier(QPainter& p)
{
    p.setPen(QPen(Ink, 2.2, Qt::SolidLine, Qt::RoundCap));
    // The handle starts inside the lens, about 5.7 units from its centre against a radius of 6.
    // The filled lens must come second to cover that end.
    p.drawLine(QPointF(14, 14), QPointF(20, 20));
    p.setBrush(QColor(200, 225, 250));
    p.setPen(QPen(Ink, 1.6));
    p.drawEllipse(QPointF(10, 10), 6, 6);
}

// The three faces share their corner points, with the back edges shifted by (5, -5). Moving one
// corner means changing it in each face that uses it.
void Cube(QPainter& p)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(QColor(120, 170, 230));
    const QPointF front[4] = {{4, 9}, {15, 9}, {15, 20}, {4, 20}};
    p.drawPolygon(front, 4);
    p.setBrush(QColor(170, 205, 245));
    const QPointF top[4] = {{4, 9}, {9, 4}, {20, 4}, {15, 9}};
    p.drawPolygon(top, 4);
    p.setBrush(QColor(80, 130, 200));
    const QPointF side[4] = {{15, 9}, {20, 4}, {20, 15}, {15, 20}};
    p.drawPolygon(side, 4);
}

void Chart(QPainter& p)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Paper);
    p.drawRect(QRectF(3, 4, 18, 16));
    p.setPen(QPen(Green, 2));
    p.drawPolyline(QPolygonF({{5, 17}, {9, 11}, {13, 14}, {19, 7}}));
}

// Keys are matched exactly, including case and number prefix. The order of entries has no effect,
// but a repeated key would be dropped silently in favour of the first one.
const std::map<QString, TDraw>& Pictures()
{
    static const std::map<QString, TDraw> pictures = {
        {"00_zivurod_new", [](QPainter& p) { Page(p, 6, 4); p.setPen(QPen(Accent, 2)); p.drawLine(17, 15, 17, 21); p.drawLine(14, 18, 20, 18); }},
        {"01_zivurod_openfile", [](QPainter& p) { Folder(p); }},
        {"02_zivurod_save", [](QPainter& p) { Floppy(p); }},
        {"09_zivurod_genpref", [](QPainter& p) { Page(p, 4, 4); Gear(p, Accent); }},
        {"10_zivurod_ergoadmin",
         [](QPainter& p) {
             Page(p, 4, 3);
             p.setPen(QPen(Blue, 2));
             // Gives four text lines, at y = 8, 11, 14 and 17.
             for (int y = 8; y <= 17; y += 3)
                 p.drawLine(8, y, 16, y);
             p.setPen(QPen(Accent, 2));
             p.drawLine(17, 14, 21, 20);
         }},
        {"03_zivurod_undo", [](QPainter& p) { Arrow(p, {19, 15}, {6, 10}, Blue); }},
        {"04_zivurod_redo", [](QPainter& p) { Arrow(p, {5, 15}, {18, 10}, Blue); }},
        {"05_zivurod_cut",
         [](QPainter& p) {
             p.setPen(QPen(Ink, 1.8));
             p.drawLine(8, 4, 15, 15);
             p.drawLine(16, 4, 9, 15);
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QPointF(7, 18), 3, 3);
             p.drawEllipse(QPointF(17, 18), 3, 3);
         }},
        {"06_zivurod_copy", [](QPainter& p) { Page(p, 4, 3); Page(p, 9, 7); }},
        {"07_zivurod_paste",
         [](QPainter& p) {
             p.setPen(QPen(Ink, 1.2));
             p.setBrush(QColor(190, 140, 80));
             p.drawRoundedRect(QRectF(4, 5, 14, 16), 1.5, 1.5);
             // The sheet reaches (20, 22) while the board ends at (18, 21), so it sticks out at
             // the lower right.
             Page(p, 10, 9, 10, 13);
         }},
        {"08_zivurod_delete",
         [](QPainter& p) {
             p.setPen(QPen(Red, 3, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(6, 6, 18, 18);
             p.drawLine(18, 6, 6, 18);
         }},
        {"17_zivurod_left2", [](QPainter& p) { Arrow(p, {19, 12}, {5, 12}, Green); }},
        {"18_zivurod_right2", [](QPainter& p) { Arrow(p, {5, 12}, {19, 12}, Green); }},
        {"11_zivurod_measure",
         [](QPainter& p) {
             p.setPen(QPen(Ink, 1.2));
             p.setBrush(QColor(240, 210, 100));
             p.drawRect(QRectF(2, 9, 20, 7));
             // A step of 3 flips between odd and even x, which alternates the marks: short at 5,
             // 11 and 17, long at 8, 14 and 20.
             for (int x = 5; x < 21; x += 3)
                 p.drawLine(QPointF(x, 9), QPointF(x, x % 2 ? 12 : 13.5));
         }},
        {"12_zivurod_zoomextents",
         [](QPainter& p) {
             p.setPen(QPen(Ink, 1.2, Qt::DashLine));
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(3, 3, 18, 18));
             Arrow(p, {12, 12}, {5, 5}, Blue);
             Arrow(p, {12, 12}, {19, 19}, Blue);
         }},
        {"13_zivurod_zoomwindow", [](QPainter& p) { Magnifier(p); }},
        {"20_zivurod_win_conf",
         [](QPainter& p) {
             p.setPen(QPen(Ink, 1.2));
             p.setBrush(Paper);
             p.drawRect(QRectF(3, 4, 18, 16));
             p.setBrush(QColor(120, 170, 230));
             p.drawRect(QRectF(3, 4, 6, 16));
             p.drawRect(QRectF(9, 15, 12, 5));
         }},
        {"21_zivurod_obj_prop",
         [](QPainter& p) {
             p.setPen(QPen(Ink, 1.2));
             p.setBrush(Paper);
             p.drawRect(QRectF(4, 3, 16, 18));
             p.setPen(QPen(Blue, 1.6));
             for (int y = 7; y < 20; y += 4) {
                 p.drawLine(7, y, 10, y);
                 p.drawLine(12, y, 17, y);
             }
         }},
        {"22_zivurod_3Dwin", [](QPainter& p) { Cube(p); }},
        {"23_zivurod_diagr", [](QPainter& p) { Chart(p); }},
        {"24_zivurod_diagrammata",
         [](QPainter& p) {
             Chart(p);
             p.setPen(QPen(Accent, 2.5, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(13, 19, 21, 11);
         }},
        {"n19_zivurod_proj_mngt_NEW",
         [](QPainter& p) {
             Folder(p);
             Gear(p, Blue);
         }},
        {"25_zivurod_repeat_ALT",
         [](QPainter& p) {
             p.setPen(QPen(Green, 2.2, Qt::SolidLine, Qt::RoundCap));
             p.setBrush(Qt::NoBrush);
             // Qt takes arc angles in sixteenths of a degree, counterclockwise from three o'clock.
             // This arc runs from 30 to 310 degrees and starts near (18, 8.5), where the arrow
             // head below is placed.
             p.drawArc(QRectF(5, 5, 14, 14), 30 * 16, 280 * 16);
             Arrow(p, {15, 4}, {18, 8}, Green);
         }},
        {"00_vialtromain_new", [](QPainter& p) { Page(p, 6, 4); p.setPen(QPen(Accent, 2)); p.drawLine(17, 15, 17, 21); p.drawLine(14, 18, 20, 18); }},
        {"01_vialtromain_openfile", [](QPainter& p) { Folder(p); }},
        {"02_vialtromain_help",
         [](QPainter& p) {
             p.setPen(QPen(Blue, 1.5));
             p.setBrush(QColor(220, 235, 252));
             p.drawEllipse(QPointF(12, 12), 9, 9);
             QFont f("DejaVu Sans");
             // A pixel size follows the painter's scaling like the other grid lengths, whereas a
             // point size would also depend on the device resolution.
             f.setPixelSize(13);
             f.setBold(true);
             p.setFont(f);
             p.drawText(QRectF(3, 3, 18, 18), Qt::AlignCenter, "?");
         }},
        {"03_vialtromain_edu_video",
         [](QPainter& p) {
             p.setPen(QPen(Ink, 1.2));
             p.setBrush(QColor(60, 60, 70));
             p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
             p.setBrush(Accent);
             // Without this the triangle would get the dark outline set for the screen.
             p.setPen(Qt::NoPen);
             const QPointF play[3] = {{10, 8}, {16, 12}, {10, 16}};
             p.drawPolygon(play, 3);
         }},
        {"06_vialtromain_settings", [](QPainter& p) { Gear(p, Ink); }},
        {"00_general_horiz",
         [](QPainter& p) {
             p.setPen(QPen(QColor(90, 90, 90), 4, Qt::SolidLine, Qt::RoundCap));
             p.setBrush(Qt::NoBrush);
             QPainterPath road;
             road.moveTo(3, 20);
             road.cubicTo(10, 20, 8, 4, 21, 4);
             p.drawPath(road);
             // The same path is stroked again, thinner and dashed, to put a centre line on the
             // grey road.
             p.setPen(QPen(Qt::white, 1, Qt::DashLine));
             p.drawPath(road);
         }},
        {"01_general_lse",
         [](QPainter& p) {
             p.setPen(QPen(QColor(140, 100, 60), 1.5));
             p.drawPolyline(QPolygonF({{2, 16}, {7, 12}, {12, 17}, {17, 10}, {22, 13}}));
             p.setPen(QPen(Red, 2));
             p.drawPolyline(QPolygonF({{2, 15}, {12, 12}, {22, 11}}));
         }},
        {"02_general_csec",
         [](QPainter& p) {
             p.setPen(QPen(QColor(140, 100, 60), 1.5));
             p.drawPolyline(QPolygonF({{2, 12}, {8, 15}, {16, 14}, {22, 11}}));
             p.setPen(QPen(Ink, 2));
             p.drawPolyline(QPolygonF({{3, 18}, {8, 13}, {16, 13}, {21, 18}}));
         }},
        {"03_general_3D", [](QPainter& p) { Cube(p); }},
    };
    return pictures;
}

}  // namespace

// An unknown name gives a null icon, which callers can test with isNull(). Nothing is cached here,
// so each call paints again. side is in logical pixels and must be positive.
QIcon ToolBarImage(const QString& name, int side, qreal devicePixelRatio)
{
    const auto it = Pictures().find(name);
    if (it == Pictures().end())
        return {};
    // Sized in device pixels: side 32 at ratio 1.5 gives 48 by 48.
    QPixmap pixmap(QSize(side, side) * devicePixelRatio);
    // Must be set before the painter is opened, so that it works in logical pixels. The scale
    // below then only has to map 24 grid units to side.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap has undefined content, and the pictures do not cover the whole area.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 24.0, side / 24.0);
    it->second(p);
    // Painting has to be finished before the pixmap is handed to the icon.
    p.end();
    return QIcon(pixmap);
}

}  // namespace vialtro
