/*
 * Converts the current terrain between a triangulated network (mode 0) and a raster (mode 1). Both
 * commands first ask for and check their number, so a cancelled or refused answer changes nothing,
 * and then run the conversion through TerrainKindStep. That function records the terrain and its
 * view settings, runs the change, brings the windows up to date and closes the step. The question
 * for the raster step and the sampling into a separate raster can also be called on their own.
 */
#include "plan/ui/oriz_form_terrain_raster.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "graphics/grx.h"
#include "plan/grx_oriz.h"
#include "plan/ui/import_step.h"
#include "plan/ui/oriz_form.h"
#include "terrain/terrain.h"
#include "terrain/terrain_raster_conversion.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_view.h"
#include "terrain/terrain_view_settings.h"
#include "ui/workwindow/progress_bar.h"

#include <cmath>
#include <optional>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

namespace vialtro {

namespace {

TTerrain* CurrentTerrain(TOrizForm& Form)
{
    auto* set = Form.Project ? dynamic_cast<TTerrainSet*>(Form.Project->TerrainSet.get()) : nullptr;
    return set ? set->CurrentTerrain : nullptr;
}

// The share done into the progress display.
std::function<void(double)> ShowShare(TVProgressBar& Progress)
{
    // The returned function keeps a reference to the progress bar, so it must not be used after
    // the bar is gone; the callers here pass it to a conversion within the bar's own scope.
    return [&Progress](double Share) {
        Progress.SetProgress(Share);
        Progress.ShowProgress();
    };
}

void Refuse(const char* Text) { ShowMessageBoxEx(TranslateText(Text), TMsgKind::Error, MsgButtons({TMsgButton::OK})); }

}  // namespace

// The order matters: the terrain and its view settings are kept before Run replaces them, and
// Finish names the step only after the settings have been reset and the windows updated. Without a
// project Run is not called at all.
void TerrainKindStep(TOrizForm& Form, TTerrain& T, const char* Caption, const std::function<void()>& Run)
{
    if (!Form.Project)
        return;
    TImportStep step(*Form.Project);
    step.KeepTerrain(T);
    if (auto* oriz = dynamic_cast<TGrxOriz*>(Form.Grx()))
        step.KeepTerrainView(oriz->TerrainViewUndoState(T));
    Run();
    if (auto* view = dynamic_cast<ITerrainView*>(Form.Grx())) {
        try {
            view->TerrainViewSettings(T).SetDefaults();
        } catch (const std::out_of_range&) {
            // the view keeps no settings of this terrain
        }
    }
    T.CalculateExtents();
    T.InvalidateStreams();
    T.Change();
    Form.UpdateForms();
    // The terrain commands follow the terrain's new kind; the locks of the
    // drawing, the roads and the print pages stay as they were.
    Form.ViewStateSet();
    if (TGrx* g = Form.Grx()) {
        g->ZSearchSeed = -1;
        g->ChangeWorld();
    }
    step.Finish(TranslateText(Caption));
}

// Each refusal shows its reason and gives nullopt, so a caller only has to stop. The triangles are
// checked first, as there is nothing to sample without them.
std::optional<double> AskTerrainRasterStep(TOrizForm& Form, const TTerrain& T)
{
    if (T.TriangleCount() == 0) {
        ShowMessageBoxEx(TranslateText("Δεν μπορεί να γίνει μετατροπή σε μη τριγωνοποιημένο έδαφος."),
                         TMsgKind::Warning, MsgButtons({TMsgButton::OK}));
        return std::nullopt;
    }
    const std::optional<double> d =
        Form.AskNumber("Μέγεθος καννάβου", "Δώστε την απόσταση μεταξύ των σημείων του DEM", "10");
    if (!d)
        return std::nullopt;
    // The step is checked before anything is made: a step of 0 or less
    // would divide by zero, a tiny one ask for a raster beyond memory.
    if (!(*d > 0)) {
        // The negated test also refuses a NaN, which a plain comparison with d <= 0 would let
        // through.
        Refuse("Πρέπει να εισάγετε θετικό αριθμό.");
        return std::nullopt;
    }
    int32_t nx = 0, ny = 0;
    // Only the size test is needed here; nx and ny are not used further.
    if (!RasterSizeOfTerrain(T, *d, nx, ny)) {
        Refuse("Ο κάναβος έχει πάρα πολλά σημεία: δώστε μεγαλύτερες αποστάσεις.");
        return std::nullopt;
    }
    return d;
}

void SampleTerrainRasterShown(TTerrain& T, double D, TTerrainDEM2& Raster)
{
    TVProgressBar progress(1);
    progress.Caption = TranslateText("Γίνεται μετατροπή εδάφους.");
    SampleTerrainRaster(T, D, ShowShare(progress), Raster);
}

void ConvertTerrainToDem(TOrizForm& Form)
{
    TTerrain* t = CurrentTerrain(Form);
    if (!t || t->TerrainMode != 0)
        return;
    // The warning appears only when there are triangles to lose. A terrain without them goes on to
    // AskTerrainRasterStep, which refuses it with its own message.
    if (t->TriangleCount() > 0 &&
        ShowMessageBoxEx(TranslateText("Προσοχή. Το υπάρχον έδαφος (TIN) θα διαγραφεί. Συνέχεια;"),
                         TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    const std::optional<double> d = AskTerrainRasterStep(Form, *t);
    if (!d)
        return;
    TerrainKindStep(Form, *t, "Μετατροπή σε DEM", [&] {
        TVProgressBar progress(1);
        progress.Caption = TranslateText("Γίνεται μετατροπή εδάφους.");
        ConvertTerrainToRaster(*t, *d, ShowShare(progress));
    });
}

void ConvertTerrainToTin(TOrizForm& Form)
{
    TTerrain* t = CurrentTerrain(Form);
    if (!t || t->TerrainMode != 1)
        return;
    const TTerrainDEM2& r = t->DEM2;
    // The product is formed in 64 bits: a raster of 50000 by 50000 has 2500000000 points, more
    // than a 32-bit integer holds.
    const int32_t proposed = ProposedRasterThinning(int64_t(r.XCount) * int64_t(r.YCount));
    char density[64];
    std::snprintf(density, sizeof density, "%.2f", r.XDistance);
    const std::string caption = TranslateText("Μετατροπή Εδάφους DEM σε TIN") + " - " +
                                TranslateText("Τρέχουσα πυκνότητα Χ") + ": " + density + "m";
    const std::string prompt = TranslateText("Ανάλυση DEM") + ": " + TranslateText("Μείωση κατά (φορές)");
    const std::optional<double> k = Form.AskNumber(caption, prompt, std::to_string(proposed));
    if (!k)
        return;
    // The thinning is a whole number, so 2.5 is refused. A NaN is caught here too, since it
    // differs from itself; an infinity passes and is stopped by the range test below.
    if (*k != std::floor(*k)) {
        ShowMessageBox(TranslateText("Μη αποδεκτός αριθμός."), TMsgKind::Error);
        return;
    }
    // These bounds make the later cast to int32_t exact.
    if (*k < 1 || *k > double(INT32_MAX)) {
        Refuse("Πρέπει να εισάγετε θετικό αριθμό.");
        return;
    }
    TerrainKindStep(Form, *t, "Μετατροπή σε TIN", [&] {
        TVProgressBar progress(1);
        progress.Caption = TranslateText("Γίνεται εισαγωγή σημείων.");
        ConvertRasterToPoints(*t, static_cast<int32_t>(*k), ShowShare(progress));
    });
}

}  // namespace vialtro
