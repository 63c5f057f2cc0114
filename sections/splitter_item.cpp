// What a splitter shows and how it is placed: its marker through the
// engine, its properties and the steps of placing one with the pointer.
#include "sections/sec_item.h"

#include "core/translate.h"
#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "graphics/grx.h"
#include "properties/code_editors.h"
#include "properties/general_property.h"
#include "properties/object_inspector.h"
#include "properties/property_procs.h"

#include <cmath>

namespace vialtro {

namespace {

// Each hex digit 1 is the bits 0001, so one bit in four is set; SolidMask sets all 32.
constexpr uint32_t DottedMask = 0x11111111;
constexpr uint32_t SolidMask = 0xFFFFFFFF;

// An arrow pointing at the line at gx from one side (dir -1 from the left,
// +1 from the right), at height b, filled and then outlined.
void Arrow(double gx, double b, double s, double dir)
{
    // Offsets from the line before scaling: the tip stands 3 away, the head ends at 9 and the
    // shaft at 15. With s = 2 and dir = -1 the tip falls at gx - 6. The eighth point repeats the
    // first, so that the line strip closes the outline.
    const double xs[] = {3, 9, 9, 15, 15, 9, 9, 3};
    const double ys[] = {0, 4, 2, 2, -2, -2, -4, 0};
    for (int32_t kind : {polyra::vcpmPolygon, polyra::vcpmLineStrip}) {
        polyra::vcBegin(kind);
        for (int i = 0; i < 8; ++i)
            polyra::vcVertex2(gx + dir * xs[i] * s, b + ys[i] * s);
        polyra::vcEnd();
    }
}

}  // namespace

// Takes a world x but draws in pixels, so the marker keeps its size at any zoom and spans the
// window's height less 21 scaled pixels at each end.
void TSplitterItem::DrawMarker(double at, float r, float g, float b)
{
    TGrx* grx = GetGrx();
    if (!grx)
        return;
    const double s = grx->DPIScale;
    double px = 0, py = 0;
    grx->WorldToPixel(at, grx->ViewY, px, py);
    const double gx = std::round(px);
    const double height = grx->ContextHeight();
    polyra::vcPushState(polyra::vcsmLine | polyra::vcsmPolygon | polyra::vcsmColor | polyra::vcsmMatrix);
    polyra::vcSetColor4f(r, g, b, 0.8f);
    polyra::vcSetLinePatternIndex(DottedMask);
    polyra::vcSetLinePatternScale(1);
    polyra::vcSetLinePatternOffset(0);
    polyra::vcSetTransformation(false);
    polyra::vcSetPolygonFillMode(2);
    polyra::vcBegin(polyra::vcpmLines);
    polyra::vcVertex2(gx, 21 * s);
    polyra::vcVertex2(gx, height - 21 * s);
    polyra::vcEnd();
    // The arrows' outlines are lines too: without this they would take the dotted pattern.
    polyra::vcSetLinePatternIndex(SolidMask);
    const double base = 30 * s;
    Arrow(gx, base, s, -1);
    Arrow(gx, base, s, 1);
    polyra::vcSetTransformation(true);
    polyra::vcPopState();
    // The marker has no height of its own in the world, so both bounds take the view's y as of
    // this drawing.
    SetminY(grx->ViewY);
    SetmaxY(grx->ViewY);
}

// Kind goes before Locked: a locked splitter of kind skBelowDesign still shows red.
void TSplitterItem::Draw()
{
    if (Kind == skBelowDesign)
        DrawMarker(_x, 1, 0, 0);
    else if (Kind == skAboveDesign)
        DrawMarker(_x, 1, 1, 1);
    else if (Locked)
        DrawMarker(_x, 0, 1, 1);
    else
        DrawMarker(_x, 0, 1, 0);
}

void TSplitterItem::DrawSelected() { DrawMarker(_x, 0, 0, 1); }

// Only the x offset counts, and _x itself stays as it is.
void TSplitterItem::DrawSpecial(double XOff, double, double, double, double) { DrawMarker(_x + XOff, 0, 0, 1); }

double TSplitterItem::SnapOnItem(double xi, double yi, double& sX, double& sY, int& SnapRes)
{
    sX = xi;
    sY = yi;
    SnapRes = 150;
    return Undefined;
}

void TSplitterItem::RegisterProperties(TObjectInspector& oi)
{
    oi.OpenPage(TranslateText("Γενικά#Standard#"));
    oi.Open(TranslateText("Βασικά"));
    oi.AddReal(TranslateText("Δx από άξονα"), MakeGetter<&TSplitterItem::x>(this), MakeSetter<&TSplitterItem::Setx>(this));
    oi.Add(TranslateText("Δρόμος Αριστ."), PropertyClassOf<TD_RoadProperty>(), &RoadidL,
           MakeSetter<&TSplitterItem::SetRoadidL>(this));
    oi.Add(TranslateText("Δρόμος Δεξιά"), PropertyClassOf<TD_RoadProperty>(), &RoadidR,
           MakeSetter<&TSplitterItem::SetRoadidR>(this));
    oi.Close();
    oi.ClosePage();
}

// PrePhase carries the placing from step to step: -2 until the pointer gives a point, 0 while it
// moves, 1 once a point is final.
int TSplitterItem::PreCreate(int mode)
{
    const int base = TBoundedGrxItem::PreCreate(mode);
    if (base != 0)
        return base;
    TCurrentData& data = GetGrx()->CurrentData;
    data.PreX = 0;
    data.PreY = 0;
    data.PrePhase = -2;
    return mode != 0 ? -4 : 1;
}

int TSplitterItem::PreInsert(double px, double py, bool pfinal)
{
    const int base = TBoundedGrxItem::PreInsert(px, py, pfinal);
    TGrx* grx = GetGrx();
    if (base < 0 || !grx)
        return base;
    TCurrentData& data = grx->CurrentData;
    data.PreX = px;
    data.PreY = py;
    // Only a negative phase is raised, so a later move doesn't take back a final point.
    if (data.PrePhase < 0)
        data.PrePhase = 0;
    if (pfinal) {
        data.PrePhase = 1;
        return 0;
    }
    return base;
}

void TSplitterItem::PreDraw()
{
    // At phase -2 PreX is still the 0 set by PreCreate, not a place pointed at.
    if (TGrx* grx = GetGrx(); grx && grx->CurrentData.PrePhase != -2)
        DrawMarker(grx->CurrentData.PreX, 0, 0, 1);
}

int TSplitterItem::PreDone()
{
    TGrx* grx = GetGrx();
    // Copied before the base call, so that the phase and point used below are those the placing
    // ended with, whatever that call does to CurrentData.
    const TCurrentData data = grx ? grx->CurrentData : TCurrentData();
    const int base = TBoundedGrxItem::PreDone();
    if (base != 0)
        return base;
    // No final point was given: x stays unchanged.
    if (data.PrePhase <= 0)
        return data.PreMode != 0 ? -1 : -2;
    Setx(data.PreX);
    return data.PreMode != 0 ? -4 : -3;
}

std::string TSplitterItem::PrePrompt() { return TranslateText("Δώστε Χ κατάκλισης"); }

}  // namespace vialtro
