/*
 * Answers the print job's requests for target, regions and drawing by handing them on to the
 * profile view and the job it holds by reference, so both must outlive this object.
 */
#include "profile/ui/lse_print_view.h"

#include "document/prefs.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "profile/grx_lse.h"

namespace vialtro {

void TLsePrintView::SetPrn(TGenericOutput* driver) { Grx.TGrx::Prn = driver; }

std::vector<TLEktyp::IPrintView::TRegion> TLsePrintView::DrawingRegions() const
{
    // Refilled at each call, because the loop below copies whatever ClippingRegions holds at that
    // moment.
    Grx.FindClippingRegions();
    std::vector<TRegion> regions;
    regions.reserve(Grx.ClippingRegions.size());
    for (const TGrxLse::TClippingRegion& r : Grx.ClippingRegions)
        regions.push_back({r.x1, r.x2, r.iSec});
    return regions;
}

void TLsePrintView::PrintProfileDrawing(const profileprint::TPrintingPage* page, bool nonTexts, bool texts)
{
    TDrawing* drawing = Grx.Drawing();
    if (!drawing)
        return;
    const TProject* project = Grx.Project();
    const std::string overlay = project && project->Prefs ? project->Prefs->PrnOverlayLayer : std::string();
    Job.PrintDrawing(*drawing, overlay, page, nonTexts, texts);
}

}  // namespace vialtro
