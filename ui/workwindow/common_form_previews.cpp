// The edit previews of a work window, drawn over the cached view on every
// pointer move, and the clicks that apply move, rotate, scale, mirror and
// paste to the view's selection in one undo block; the zoom and selection
// boxes and the measuring tool.
#include "ui/workwindow/common_form.h"

#include "core/translate.h"
#include "document/undo.h"
#include "engine/context.h"
#include "engine/state.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/text_output.h"
#include "engine/text_placement.h"
#include "engine/transforms_2d.h"
#include "graphics/clip_list.h"
#include "graphics/drawing_item.h"
#include "graphics/grx.h"
#include "graphics/screen_drawing.h"
#include "ui/workwindow/copy_paste.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace vialtro {

using namespace polyra;

namespace {

constexpr uint32_t SolidPattern = 0xFFFFFFFF;
constexpr uint32_t DashedPattern = 0xFFFF0000;

std::string Fixed(double v, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

double Direction(double dx, double dy)
{
    if (dx == 0 && dy == 0)
        return 720;
    double a = std::atan2(dy, dx) * 180 / M_PI;
    if (a < 0)
        a += 360;
    if (a >= 360)
        a -= 360;
    return a;
}

// A label of the measure at a world point, in its colour.
struct TMeasureLabel {
    double X = 0, Y = 0;
    std::string Text;
    float R = 0, G = 0, B = 0;
};

double Normalized(double a)
{
    a = std::fmod(a, 360);
    if (a < 0)
        a += 360;
    return a;
}

void Box(double l, double b, double r, double t, float R, float G, float B)
{
    vcSetLinePatternIndex(SolidPattern);
    vcSetColor4f(R, G, B, 0.1f);
    vcBegin(vcpmPolygonFilled);
    vcVertex2(l, b);
    vcVertex2(r, b);
    vcVertex2(r, t);
    vcVertex2(l, t);
    vcEnd();
    vcSetColor4f(R, G, B, 1);
    vcBegin(vcpmLineStrip);
    vcVertex2(l, b);
    vcVertex2(r, b);
    vcVertex2(r, t);
    vcVertex2(l, t);
    vcVertex2(l, b);
    vcEnd();
}

}  // namespace

void TCommonForm::ShowMovePrompt()
{
    TGrx* grx = Grx();
    AddMsg(TranslateText("Δώστε το τελικό σημείο") + " (Dx: " + Fixed(grx->CurrentData.PreX, 3) +
               "  Dy: " + Fixed(grx->CurrentData.PreY, 3) + ")",
           2);
    ShowInputForm();
}

vcTRectangle TCommonForm::AspectZoomBox() const
{
    TGrx* grx = Grx();
    const double w = grx ? grx->ContextWidth() : 1, h = grx ? grx->ContextHeight() : 1;
    const double a = h > 0 ? w / h : 1;
    double dx = ZoomBox.X2 - ZoomBox.X1, dy = ZoomBox.Y2 - ZoomBox.Y1;
    const auto sign = [](double v) { return v < 0 ? -1.0 : v > 0 ? 1.0 : 0.0; };
    if (a >= 1)
        dy = sign(dy) * std::fabs(dx) / a;
    else
        dx = sign(dx) * std::fabs(dy) * a;
    vcTRectangle r{};
    r.Left = std::min(ZoomBox.X1, ZoomBox.X1 + dx);
    r.Right = std::max(ZoomBox.X1, ZoomBox.X1 + dx);
    r.Bottom = std::min(ZoomBox.Y1, ZoomBox.Y1 + dy);
    r.Top = std::max(ZoomBox.Y1, ZoomBox.Y1 + dy);
    return r;
}

void TCommonForm::DrawZoomBox()
{
    const vcTRectangle r = AspectZoomBox();
    Box(r.Left, r.Bottom, r.Right, r.Top, 0, 0.5f, 0);
}

void TCommonForm::DrawSelectionBox() { Box(ZoomBox.X1, ZoomBox.Y1, ZoomBox.X2, ZoomBox.Y2, 0, 0, 0.5f); }

void TCommonForm::FocusZoomBox()
{
    TGrx* grx = Grx();
    if (!grx)
        return;
    if (std::fabs(ZoomBox.X2 - ZoomBox.X1) > 0.05 && std::fabs(ZoomBox.Y2 - ZoomBox.Y1) > 0.05) {
        const vcTRectangle r = AspectZoomBox();
        grx->SetExtents(r.Left, r.Right, r.Bottom, r.Top);
    }
}

void TCommonForm::DrawSnapMarker()
{
    if (TGrx* grx = Grx())
        DrawPointMarker(Pnt[0].xi, Pnt[0].yi, grx->CurrentData.PreSnap);
}

void TCommonForm::DrawSelectedMovePreview()
{
    TGrx* grx = Grx();
    if (!grx)
        return;
    TCurrentData& d = grx->CurrentData;
    vcSetLinePatternIndex(SolidPattern);
    DrawPointMarker(DownPos.X, DownPos.Y, d.PreSnap);
    if (InsertPhase != 0)
        return;
    vcSetColor4f(1, 0, 0, 1);
    DrawPointMarker(Pnt[0].xi, Pnt[0].yi, 3);
    vcSetColor4f(0, 0, 1, 1);
    vcLine(Pnt[0].xi, Pnt[0].yi, DownPos.X, DownPos.Y);
    d.PreAngle = d.PreScaleX = d.PreScaleY = Undefined;
    d.PreX = DownPos.X - Pnt[0].xi;
    d.PreY = DownPos.Y - Pnt[0].yi;
    grx->DrawSpecial(grx->SelectedItems);
    ShowMovePrompt();
}

void TCommonForm::DrawPastePreview()
{
    TGrx* grx = Grx();
    if (!grx)
        return;
    TCurrentData& d = grx->CurrentData;
    TClipList& clip = ClipList();
    d.PreAngle = d.PreScaleX = d.PreScaleY = Undefined;
    d.PreX = DownPos.X - clip.BaseX;
    d.PreY = DownPos.Y - clip.BaseY;
    vcSetColor4f(1, 0, 0, 1);
    DrawPointMarker(DownPos.X, DownPos.Y, 3);
    std::vector<TGrxItem*> items;
    for (const auto& item : clip.ItemList)
        if (auto* grxItem = dynamic_cast<TGrxItem*>(item.get()))
            items.push_back(grxItem);
    grx->DrawSpecial(items);
    ShowMovePrompt();
}

void TCommonForm::DrawRotatePreview()
{
    TGrx* grx = Grx();
    if (!grx)
        return;
    TCurrentData& d = grx->CurrentData;
    vcSetLinePatternIndex(SolidPattern);
    DrawPointMarker(DownPos.X, DownPos.Y, d.PreSnap);
    if (InsertPhase != 0)
        return;
    vcSetColor4f(1, 0, 0, 1);
    DrawPointMarker(Pnt[0].xi, Pnt[0].yi, 3);
    vcSetColor4f(0, 0, 1, 1);
    vcLine(Pnt[0].xi, Pnt[0].yi, DownPos.X, DownPos.Y);
    d.PreScaleX = d.PreScaleY = Undefined;
    d.PreX = Pnt[0].xi;
    d.PreY = Pnt[0].yi;
    d.PreAngle = Normalized(Direction(DownPos.X - Pnt[0].xi, DownPos.Y - Pnt[0].yi));
    grx->DrawSpecial(grx->SelectedItems);
    AddMsg(TranslateText("Δώστε τη γωνία περιστροφής") + " (" + TranslateText("Γωνία") + ": " +
               Fixed(d.PreAngle, 4) + "°)",
           2);
    ShowInputForm();
}

double TCommonForm::PixelLength(double x1, double y1, double x2, double y2) const
{
    TGrx* grx = Grx();
    double px1, py1, px2, py2;
    grx->WorldToPixel(x1, y1, px1, py1);
    grx->WorldToPixel(x2, y2, px2, py2);
    return std::hypot(px2 - px1, py2 - py1);
}

void TCommonForm::DrawScaleMirrorPreview()
{
    TGrx* grx = Grx();
    if (!grx)
        return;
    TCurrentData& d = grx->CurrentData;
    vcSetLinePatternIndex(SolidPattern);
    if (_MouseFunc == 108) {
        vcSetColor4f(1, 0, 0, 1);
        DrawPointMarker(DownPos.X, DownPos.Y, d.PreSnap);
    }
    if (InsertPhase != 0)
        return;
    vcSetColor4f(0, 0, 1, 1);
    double l, r, b, t;
    grx->GetExtents(l, r, b, t);
    switch (_MouseFunc) {
    case 108:
        vcLine(Pnt[0].xi, Pnt[0].yi, DownPos.X, DownPos.Y);
        vcSetColor4f(1, 0, 0, 1);
        DrawPointMarker(Pnt[0].xi, Pnt[0].yi, 3);
        d.PreScaleX = PixelLength(Pnt[0].xi, Pnt[0].yi, DownPos.X, DownPos.Y) * 0.01;
        d.PreScaleY = d.PreScaleX;
        d.PreX = Pnt[0].xi;
        d.PreY = Pnt[0].yi;
        break;
    case 110:
        vcLine(l, DownPos.Y, r, DownPos.Y);
        vcSetColor4f(1, 0, 0, 1);
        DrawPointMarker(DownPos.X, DownPos.Y, d.PreSnap);
        d.PreScaleX = 1;
        d.PreScaleY = -1;
        d.PreX = 0;
        d.PreY = DownPos.Y;
        break;
    case 111:
        vcLine(DownPos.X, b, DownPos.X, t);
        vcSetColor4f(1, 0, 0, 1);
        DrawPointMarker(DownPos.X, DownPos.Y, d.PreSnap);
        d.PreScaleX = -1;
        d.PreScaleY = 1;
        d.PreX = DownPos.X;
        d.PreY = 0;
        break;
    default: return;
    }
    d.PreAngle = Undefined;
    if (d.PreScaleX != 0 || d.PreScaleY != 0)
        grx->DrawSpecial(grx->SelectedItems);
    if (_MouseFunc == 108)
        AddMsg(TranslateText("Δώστε το ποσοστό μεγέθυνσης") + " (" + Fixed(d.PreScaleX * 100, 2) + "%)", 2);
    else
        AddMsg(TranslateText("Δώστε το σημείο αντιστροφής."), 2);
    ShowInputForm();
}

double TCommonForm::MeasureLabelHeight()
{
    const auto& screen = GrxServices().ScreenDPIScale;
    return 12 * (screen ? screen() : 1.0);
}

void TCommonForm::DrawMeasurePreview()
{
    TGrx* grx = Grx();
    MeasureLabelBounds.clear();
    if (!grx)
        return;
    vcSetLinePatternOffset(0);
    vcSetLinePatternIndex(SolidPattern);
    DrawPointMarker(DownPos.X, DownPos.Y, grx->CurrentData.PreSnap);
    if (InsertPhase < 0)
        return;
    // Pixel distances as world distances.
    const double ux = 1 / grx->ViewScaleX, uy = 1 / grx->ViewScaleY;
    std::vector<TMeasureLabel> labels;
    double total = 0;
    for (int32_t i = 0; i <= InsertPhase; ++i) {
        const TRealPoint S = Pnt[static_cast<size_t>(i)];
        const bool last = i == InsertPhase;
        const TRealPoint E = last ? TRealPoint{DownPos.X, DownPos.Y} : Pnt[static_cast<size_t>(i) + 1];
        const double length = std::hypot(E.xi - S.xi, E.yi - S.yi);
        total += length;
        vcSetLinePatternIndex(SolidPattern);
        vcSetColor4f(0, 0.7f, 0, 1);
        vcLine(S.xi, S.yi, E.xi, E.yi);
        labels.push_back({(S.xi + E.xi) / 2 + 4 * ux, (S.yi + E.yi) / 2 - 4 * uy, Fixed(length, 3), 0, 0.7f, 0});
        if (last) {
            vcSetLinePatternIndex(DashedPattern);
            vcLine(S.xi, S.yi, E.xi, S.yi);
            vcLine(E.xi, S.yi, E.xi, E.yi);
            labels.push_back({(S.xi + E.xi) / 2, S.yi + 12 * uy, Fixed(E.xi - S.xi, 3), 0, 0.7f, 0});
            labels.push_back({E.xi + 3 * ux, (S.yi + E.yi) / 2, Fixed(E.yi - S.yi, 3), 0, 0.7f, 0});
        }
        if (!IsProfileWindow()) {
            const double f = Direction(E.xi - S.xi, E.yi - S.yi);
            double g = 0;
            if (i > 0) {
                const TRealPoint P = Pnt[static_cast<size_t>(i) - 1];
                g = Direction(P.xi - S.xi, P.yi - S.yi);
            }
            const double angle = Normalized(f - g);
            vcSetLinePatternIndex(SolidPattern);
            vcArc(S.xi, S.yi, 10 * ux, g * M_PI / 180, f * M_PI / 180, true);
            labels.push_back({S.xi + 8 * ux, S.yi - 8 * uy, Fixed(angle, 4) + "°", 0, 0.9f, 0.1f});
        }
    }
    // Each label where it belongs, or the nearest free place a few lines
    // below or above it, or left out: none is written over another. They
    // are placed and written in pixels, of one height at every zoom.
    const auto overlaps = [](const vcTRectangle& a, const vcTRectangle& b) {
        return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
    };
    const double height = MeasureLabelHeight();
    vcPushState(vcsmMatrix | vcsmText | vcsmColor);
    vcSetTransformation(false);
    for (const TMeasureLabel& l : labels) {
        double x, y;
        grx->WorldToPixel(l.X, l.Y, x, y);
        const vcTRectangle b = vcTextBounds(x, y, height, l.Text);
        const vcTRectangle at{{{std::min(b.Left, b.Right) - 2, std::min(b.Top, b.Bottom) - 2,
                                std::max(b.Left, b.Right) + 2, std::max(b.Top, b.Bottom) + 2}}};
        const double step = at.Bottom - at.Top;
        for (int k = 0; k <= 12; ++k) {
            // 0, one line down, one up, two down, ...
            const double shift = (k + 1) / 2 * (k % 2 ? 1 : -1) * step;
            vcTRectangle box = at;
            box.Top += shift;
            box.Bottom += shift;
            if (std::any_of(MeasureLabelBounds.begin(), MeasureLabelBounds.end(),
                            [&](const vcTRectangle& o) { return overlaps(box, o); }))
                continue;
            MeasureLabelBounds.push_back(box);
            vcSetColor4f(l.R, l.G, l.B, 1);
            vcTextOutHeight(x, y + shift, height, l.Text);
            break;
        }
    }
    vcPopState();
    AddMsg(TranslateText("Απόσταση") + ": " + Fixed(total, 5), 2);
    double z0 = 0, z1 = 0;
    const auto& terrainZ = WorkWindowHooks().TerrainZ;
    const TRealPoint lastStart = Pnt[static_cast<size_t>(InsertPhase)];
    const double lastLength = std::hypot(DownPos.X - lastStart.xi, DownPos.Y - lastStart.yi);
    if (IsPlanWindow() && InsertPhase == 0 && terrainZ && terrainZ(*this, DownPos.X, DownPos.Y, z1) &&
        terrainZ(*this, Pnt[0].xi, Pnt[0].yi, z0) && lastLength > 1e-5)
        AddMsg("Dh: " + Fixed(z1 - z0, 3) + "  " + TranslateText("Κλίση") + " %: " + Fixed((z1 - z0) / lastLength * 100, 2),
               3);
    else
        ClearMsg(3);
    vcSetLinePatternIndex(SolidPattern);
}

void TCommonForm::StartMeasure()
{
    SetMouseFunc(170);
    InsertPhase = -1;
    AddMsg(TranslateText("Δώστε το πρώτο σημείο"), 2);
    ShowInputForm();
    UpdateCursor();
}

void TCommonForm::MeasureClick(bool Left, double x, double y)
{
    if (!Left) {
        EndEditCommand();
        return;
    }
    if (InsertPhase >= 99)
        return;
    ++InsertPhase;
    Pnt[static_cast<size_t>(InsertPhase)] = {x, y};
}

void TCommonForm::MeasurePointAt(double X, double Y, bool Extension)
{
    if (InsertPhase >= 99)
        return;
    double sx, sy;
    SnapPointer(X, Y, sx, sy, Extension);
    DownPos.X = sx;
    DownPos.Y = sy;
    MeasureClick(true, sx, sy);
    DrawPreviewFrame();
}

void TCommonForm::StartEditCommand(int32_t mf)
{
    SetMouseFunc(mf);
    const bool mirror = mf == 110 || mf == 111 || mf == 800;
    InsertPhase = mirror ? 0 : -1;
    AddMsg(TranslateText(mirror ? "Δώστε το σημείο αντιστροφής." : "Δώστε το σημείο αναφοράς."), 2);
    ShowInputForm();
    UpdateCursor();
}

void TCommonForm::EndEditCommand()
{
    SetMouseFunc(0);
    ClearMsg(-1);
    if (TGrx* grx = Grx())
        grx->ClearExtMarks();
    UpdateCursor();
}

void TCommonForm::ApplyToSelection(const std::string& Caption, void (TCommonForm::*Apply)())
{
    TGrx* grx = Grx();
    // Every state before anything moves: the acts first, then the change.
    if (TUndo* undo = GetUndo()) {
        undo->NewBlock(TranslateText(Caption));
        for (TGrxItem* item : grx->SelectedItems)
            undo->AddAction(atModified, item);
    }
    (this->*Apply)();
    if (TUndo* undo = GetUndo())
        undo->BlockDone();
    EndEditCommand();
}

void TCommonForm::MoveSelectedClick(double x, double y)
{
    TGrx* grx = Grx();
    if (!grx)
        return;
    const int32_t phase = InsertPhase++;
    if (phase == -1) {
        Pnt[0] = {x, y};
    } else if (phase == 0) {
        TCurrentData& d = grx->CurrentData;
        d.PreAngle = d.PreScaleX = d.PreScaleY = Undefined;
        d.PreX = x - Pnt[0].xi;
        d.PreY = y - Pnt[0].yi;
        ApplyToSelection("Μετακίνηση Αντικειμένων", &TCommonForm::TranslateSelected);
    }
}

void TCommonForm::RotateSelectedClick(double x, double y)
{
    TGrx* grx = Grx();
    if (!grx)
        return;
    const int32_t phase = InsertPhase++;
    if (phase == -1) {
        Pnt[0] = {x, y};
    } else if (phase == 0) {
        TCurrentData& d = grx->CurrentData;
        d.PreScaleX = d.PreScaleY = Undefined;
        d.PreX = Pnt[0].xi;
        d.PreY = Pnt[0].yi;
        d.PreAngle = Direction(x - Pnt[0].xi, y - Pnt[0].yi);
        ApplyToSelection("Περιστροφή Αντικειμένων", &TCommonForm::RotateSelected);
    }
}

void TCommonForm::ScaleMirrorSelectedClick(double x, double y)
{
    TGrx* grx = Grx();
    if (!grx)
        return;
    const int32_t phase = InsertPhase++;
    if (phase == -1) {
        Pnt[0] = {x, y};
        return;
    }
    if (phase != 0)
        return;
    TCurrentData& d = grx->CurrentData;
    const char* caption = nullptr;
    switch (_MouseFunc) {
    case 108:
        d.PreScaleX = d.PreScaleY = PixelLength(Pnt[0].xi, Pnt[0].yi, x, y) * 0.01;
        d.PreX = Pnt[0].xi;
        d.PreY = Pnt[0].yi;
        caption = "Μεγέθυνση Αντικειμένων";
        break;
    case 110:
        d.PreScaleX = 1;
        d.PreScaleY = -1;
        d.PreX = 0;
        d.PreY = y;
        caption = "Αντιστροφη κατά X";
        break;
    case 111:
    case 800:
        d.PreScaleX = -1;
        d.PreScaleY = 1;
        d.PreX = x;
        d.PreY = 0;
        caption = _MouseFunc == 111 ? "Αντιστροφη κατά Y" : "Νέο τοιχίο κατά X";
        break;
    default: --InsertPhase; return;
    }
    d.PreAngle = Undefined;
    if (d.PreScaleX == 0 && d.PreScaleY == 0) {
        --InsertPhase;  // a zero factor: the command keeps waiting
        return;
    }
    ApplyToSelection(caption, &TCommonForm::ScaleSelected);
}

void TCommonForm::PasteAt(double x, double y)
{
    TGrx* grx = Grx();
    TDrawing* drawing = GetDrawing();
    if (!grx || !drawing)
        return;
    DownPos.X = x;
    DownPos.Y = y;
    TUndo* undo = GetUndo();
    if (undo)
        undo->NewBlock(TranslateText("Επικόλληση αντικειμένων"));
    TCopyPaste(Project).Paste(*grx, *drawing, undo);
    if (undo)
        undo->BlockDone();
    SetMouseFunc(0);
    ClearMsg(2);
    SelectionChanged();
}

void TCommonForm::TransformSelected(int32_t Op)
{
    TGrx* grx = Grx();
    if (!grx)
        return;
    const TCurrentData& d = grx->CurrentData;
    const auto& hook = WorkWindowHooks().TransformItem;
    for (TGrxItem* item : grx->SelectedItems) {
        if (dynamic_cast<TDrawingItem*>(item)) {
            if (Op == 0)
                item->Translate(d.PreX, d.PreY, 0);
            else if (Op == 1)
                item->Rotate(d.PreX, d.PreY, d.PreAngle);
            else
                item->Scale(d.PreX, d.PreY, d.PreScaleX, d.PreScaleY);
        } else if (hook) {
            hook(*this, *item, Op);
        }
    }
    SelectionChanged();
}

void TCommonForm::TranslateSelected() { TransformSelected(0); }

void TCommonForm::RotateSelected() { TransformSelected(1); }

void TCommonForm::ScaleSelected() { TransformSelected(2); }

void TCommonForm::DrawPreviewFrame()
{
    TGrx* grx = Grx();
    if (!grx || !grx->GetContext())
        return;
    vcPushState(vcsmContext);
    vcSetContext(grx->GetContext());
    vcPushState(vcsmAll);
    // The view's world transform, as its paint loads it.
    vcLoadIdentity();
    vcTranslate(-grx->ViewX, -grx->ViewY);
    vcScaleAbout(grx->ViewScaleX, grx->ViewScaleY, grx->ViewX, grx->ViewY);
    vcClear();
    switch (_MouseFunc) {
    case 102: DrawZoomBox(); break;
    case 105: DrawSelectionBox(); break;
    case 106: DrawSelectedMovePreview(); break;
    case 107: DrawRotatePreview(); break;
    case 108:
    case 110:
    case 111: DrawScaleMirrorPreview(); break;
    case 109: DrawPastePreview(); break;
    case 170: DrawMeasurePreview(); break;
    case 171: DrawSnapMarker(); break;
    default: DrawModePreview(); break;
    }
    if (_MouseFunc >= 106 && _MouseFunc <= 111 && _MouseFunc != 109)
        grx->DrawExtSnapsPreview();
    vcPopState();
    vcUpdate(0);
    vcPopState();
}

}  // namespace vialtro
