/*
 * Supplies the view's side of drawing and creating items: the click counting for point-by-point
 * creation, and an adapter that forwards to a TGrx. DrawingViewOf chooses between a view that
 * answers for itself and one shared adapter.
 */
#include "graphics/drawing_view.h"

#include "core/log.h"
#include "graphics/grx.h"

#include <algorithm>

namespace vialtro {

int32_t CollectCreationPoint(TDrawingCurrentData& cd, double px, double py, bool pfinal, int32_t Points)
{
    // With Points = 2 and PrePhase starting at -1, the first click fills slot 0 and answers 1, the
    // second fills slot 1 and answers 0.
    const int32_t slot = cd.PrePhase + 1;
    if (slot >= 0 && slot < static_cast<int32_t>(cd.PrePnt.size()))
        cd.PrePnt[static_cast<size_t>(slot)] = {px, py};
    // A move has already stored its point above, but does not advance the step.
    if (!pfinal || cd.PreState != 0)
        return -1;
    ++cd.PrePhase;
    if (cd.PrePhase >= Points - 1) {
        cd.PreFinished = true;
        return 0;
    }
    return 1;
}

int32_t FinishPointEdit(TDrawingCurrentData& cd, bool pfinal)
{
    if (!pfinal || cd.PreState != 0)
        return -1;
    cd.PreFinished = true;
    return 0;
}

void IDrawingView::AddFormMessage(const std::string& Text) { LogLine(Text); }

void TGrxDrawingView::WidenLimits(double x0, double y0, double x1, double y1)
{
    // Reversed limits mean an empty item and must not widen the view.
    if (x0 > x1 || y0 > y1)
        return;
    FGrx->minX = std::min(FGrx->minX, x0);
    FGrx->minY = std::min(FGrx->minY, y0);
    FGrx->maxX = std::max(FGrx->maxX, x1);
    FGrx->maxY = std::max(FGrx->maxY, y1);
}

void TGrxDrawingView::SetExtPntCandidate(IExtensionVertex* Candidate, uint32_t TimeLocked)
{
    FGrx->ExtPntCandidate = Candidate;
    FGrx->ExtPntTimeLocked = TimeLocked;
}

uint32_t TGrxDrawingView::TickCount() const { return GrxServices().TickCount ? GrxServices().TickCount() : 0; }

// The view object's own steps, which every item starts with.
bool TGrxDrawingView::SelectItem(TGrxItem& Item) { return Item.TGrxItem::SelectItem(); }

int32_t TGrxDrawingView::PreCreate(TGrxItem& Item, int32_t Mode) { return Item.TGrxItem::PreCreate(Mode); }

int32_t TGrxDrawingView::PreInsert(TGrxItem& Item, double px, double py, bool pfinal)
{
    // The qualified name bypasses virtual dispatch; items call this from their own PreInsert, so a
    // virtual call would recurse without end.
    return Item.TGrxItem::PreInsert(px, py, pfinal);
}

int32_t TGrxDrawingView::PreDone(TGrxItem& Item) { return Item.TGrxItem::PreDone(); }

IDrawingView* DrawingViewOf(const TGrxItem& Item)
{
    TProjectView* view = Item.GetGrxView();
    if (!view)
        return nullptr;
    if (auto* drawing = dynamic_cast<IDrawingView*>(view))
        return drawing;
    auto* grx = dynamic_cast<TGrx*>(view);
    if (!grx)
        return nullptr;
    // One plain answer, pointed at the view asked about (the model runs on
    // the main thread only).
    static TGrxDrawingView plain(*grx);
    // The static is constructed only once, so each call must retarget it. The returned pointer
    // follows the latest call and should not be kept.
    plain.Retarget(*grx);
    return &plain;
}

}  // namespace vialtro
