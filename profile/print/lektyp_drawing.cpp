// The profile's own drawing on a print page: the items of its printable
// layers whose bounds meet the page, the texts in a pass of their own.
#include "geometry/space_helpers.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_string.h"
#include "profile/print/lektyp.h"
#include "profile/print/printing_page.h"

namespace vialtro {

namespace {

// Edges closer to parallel than this do not cross.
constexpr double ParallelDeterminant = 1e-5;

}  // namespace

bool TLEktyp::BoxOnPage(const profileprint::TPrintingPage* page, double minX, double minY, double maxX, double maxY)
{
    if (!page)
        return true;
    // The page's world window, clockwise, closed back to its first corner.
    const double x1 = page->WX1(), y1 = page->WY1(), x2 = page->WX2(), y2 = page->WY2();
    const double px[5] = {x1, x1, x2, x2, x1}, py[5] = {y1, y2, y2, y1, y1};
    return PageIntersectsBox(true, px, py, minX, minY, maxX, maxY, ParallelDeterminant);
}

void TLEktyp::PrintDrawing(TDrawing& drawing, const std::string& overlayLayer, const profileprint::TPrintingPage* page,
                           bool nonTexts, bool texts) const
{
    if (!drawing.PrintOptions.Print)
        return;
    for (int32_t l = 0; l < drawing.Count(); ++l) {
        TDrawingLayer* layer = drawing.Layer(l);
        if (!layer || !layer->Printable || layer->Name == overlayLayer)
            continue;
        for (int32_t i = 0; i < layer->Count(); ++i) {
            TDrawingItem* item = layer->Item(i);
            if (!item || item->IsDrawingImage() ||
                !BoxOnPage(page, item->GetminX(), item->GetminY(), item->GetmaxX(), item->GetmaxY()))
                continue;
            auto* text = dynamic_cast<TDrawingString*>(item);
            if (!text) {
                if (nonTexts)
                    item->Print();
                continue;
            }
            if (!texts)
                continue;
            // The texts print at the exaggerated elevation with an
            // undistorted vertical scale, so they keep their shape.
            const double y = text->Y;
            text->Y = y * PRatio;
            try {
                text->Print();
            } catch (...) {
                text->Y = y;
                throw;
            }
            text->Y = y;
        }
    }
}

}  // namespace vialtro
