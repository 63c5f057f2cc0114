// The plan window's contour command: the current terrain's contours made
// anew and clipped by the drawing's clipping lines.
#include "plan/ui/oriz_form.h"

#include "document/project.h"
#include "core/log.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "geometry/kor_element.h"
#include "graphics/drawing.h"
#include "graphics/grx.h"
#include "plan/contour_clippers.h"
#include "terrain/terrain.h"
#include "terrain/terrain_contouring.h"
#include "terrain/ui/view_progress.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace vialtro {

namespace {

// Every line of the drawing that clips contours, layer by layer, becomes a
// clipper of the terrain; then the clippers cut its contours.
void ClipContoursByDrawing(TTerrain& T, TDrawing* Drawing)
{
    T.ClipperList.clear();
    AddDrawingClippers(T, Drawing);
    T.ApplyClippers();
    T.InvalidateStreams();
}

}  // namespace

void TOrizForm::mi_CalculateContoursClick()
{
    if (!FGrx)
        return;
    TTerrain* t = TerrainToWorkOn(CurrentTerrainOfSet());
    if (!t)
        return;
    IdleAction();
    TTerrainContouring contouring;
    std::unique_ptr<TViewProgress> progress;
    std::string shown;
    contouring.Progress = [&](const std::string& Caption, double Fraction) {
        if (!progress || Caption != shown) {
            shown = Caption;
            progress = std::make_unique<TViewProgress>(FGrx->RenderTarget(), Caption);
        }
        progress->Set(Fraction);
    };
    const bool raster = t->TerrainMode == 1;
    int32_t step = 1;
    if (raster) {
        const TTerrainDEM2& dem = t->DEM2;
        if (TTerrainContouring::DemTooLarge(dem)) {
            LogLine("Cannot contour. DEM width/height bigger than 26754.");
            ShowMessageBox(TranslateText("Δεν μπορούν να γίνουν ισοϋψείς."), TMsgKind::Error);
            return;
        }
        const double cells = static_cast<double>(dem.XCount) * static_cast<double>(dem.YCount);
        double factor = std::nearbyint(cells / 16000000.0);
        if (factor > 1) {
            const std::string caption = TranslateText("Υπολογισμός ισοϋψών") + " - " +
                                        TranslateText("Τρέχουσα πυκνότητα Χ") + ": " + FixedText(dem.XDistance, 2) +
                                        "m";
            const std::string prompt = TranslateText("Ανάλυση DEM") + ": " + TranslateText("Μείωση κατά (φορές)");
            const std::optional<double> typed = AskNumber(caption, prompt, FixedText(factor, 0));
            if (!typed)
                return;
            // A whole number of nodes, or nothing is computed.
            if (*typed != std::floor(*typed)) {
                ShowMessageBox(TranslateText("Μη αποδεκτός αριθμός."), TMsgKind::Error);
                return;
            }
            factor = *typed;
        }
        step = factor < 1 ? 1 : static_cast<int32_t>(std::min<double>(factor, std::numeric_limits<int32_t>::max()));
    }
    // The contours are kept with the terrain: new ones are a step of the
    // history, which gives the earlier ones back; the same ones again
    // leave none.
    TerrainDialogStep(*t, "Υπολογισμός Ισοϋψών", [&] {
        if (raster) {
            contouring.PrepareDemContouring(*t, false, step);
            contouring.ComputeDemContourCrossings();
        } else {
            contouring.PrepareTinContouring(*t);
            contouring.ComputeTinContourCrossings();
        }
        contouring.BuildContours();
        ClipContoursByDrawing(*t, GetDrawing());
    });
    FGrx->ZSearchSeed = -1;
    FGrx->ChangeWorld();
    UpdateCursor();
}

}  // namespace vialtro
