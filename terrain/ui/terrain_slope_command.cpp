#include "terrain/ui/terrain_slope_command.h"

#include "core/translate.h"
#include "graphics/grx.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/triangulation/triangulate_terrain.h"
#include "terrain/ui/select_slopes_form.h"
#include "terrain/ui/terrain_analyzer_form.h"
#include "terrain/ui/view_progress.h"
#include "terrain/validation/terrain_progress_panel.h"
#include "terrain/validation/validate_terrain.h"

#include <QApplication>
#include <QInputDialog>

#include <cstdio>
#include <memory>

namespace vialtro {
namespace {

std::string Fixed2(double v)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}

// The work view exists for this one call. Without a Grx, the triangulation gets a null view.
bool Triangulate(TTerrain& T, TGrx* Grx)
{
    std::unique_ptr<TGrxTerrainWorkView> work;
    if (Grx) work = std::make_unique<TGrxTerrainWorkView>(*Grx);
    return TriangulateTerrain(T, work.get(), false);
}

}  // namespace

TTerrain* CreateTerrainFromLineSlope(std::vector<TSlopeLineVertex> Line, const TSlopeCommandHost& Host)
{
    // Wraps the optional host callback, so the calls below need no test of their own. Without a
    // location the point is passed as 0, 0.
    auto message = [&](const std::string& text, bool locate = false, double x = 0, double y = 0) {
        if (Host.Message) Host.Message(text, locate, x, y);
    };
    if (!Host.TerrainSet || Line.size() < 3) return nullptr;
    TSlopeTerrainBuilder b;
    b.Line = std::move(Line);
    // The line then runs counter-clockwise: the right-hand normals point
    // outward. The copy is reversed, so no undo is recorded.
    b.Orient();

    TSelectSlopesForm form(Host.Owner);
    form.TerrainSet = Host.TerrainSet;
    // With a host hook the dialog isn't executed here, so FormShow is called by hand first; the
    // comma expression then yields the hook's answer.
    const bool ok = Host.RunDialog ? (form.FormShow(), Host.RunDialog(form)) : form.exec() == QDialog::Accepted;
    if (!ok) return nullptr;
    b.Ground = form.Ground();
    // A ground that isn't chosen or a slope that can't be read ends the command before any terrain
    // is created.
    if (!b.Ground || !TSelectSlopesForm::SlopeOf(*form.gdValuesCut, b.CutSlope) ||
        !TSelectSlopesForm::SlopeOf(*form.gdValuesFill, b.FillSlope))
        return nullptr;

    if (b.Ground->TerrainMode == 1) {
        const TTerrainDEM2& d = b.Ground->DEM2;
        // The cast comes before the multiplication so that the product is 64-bit: 50000 by 50000
        // cells is 2,500,000,000, beyond a 32-bit int.
        b.LodStep = SlopeLodStep(static_cast<int64_t>(d.XCount) * d.YCount);
        // The question is asked when a reduction is suggested; a step of 1 goes straight to the
        // rays.
        if (b.LodStep > 1) {
            const std::string caption = TranslateText("Δημιουργία εδάφους");
            const std::string prompt = TranslateText("Ανάλυση DEM") + " - " + TranslateText("Τρέχουσα πυκνότητα Χ") +
                                       ": " + Fixed2(d.XDistance) + "m" + " - " + TranslateText("Μείωση κατά (φορές)");
            int32_t step = b.LodStep;
            bool answered = false;
            if (Host.AskStep) {
                answered = Host.AskStep(caption, prompt, step);
            } else {
                step = QInputDialog::getInt(Host.Owner, QString::fromStdString(caption), QString::fromStdString(prompt),
                                            b.LodStep, 1, 1000000, 1, &answered);
            }
            if (!answered) return nullptr;
            b.LodStep = std::max(1, step);  // a reduction below 1 would never advance the raster scan
        }
    }

    {
        TViewProgress progress(Host.Grx ? Host.Grx->RenderTarget() : nullptr,
                               TranslateText("Γίνεται δημιουργία εδάφους."));
        // The lambda refers to the local progress object, so it is cleared right after CastRays,
        // before that object goes out of scope.
        b.Progress = [&](double f) { progress.Set(f); };
        const bool cast = b.CastRays();
        b.Progress = nullptr;
        if (!cast) {
            // A ray flagged TooShort gets no marker, but its start point is still reported in the
            // message.
            if (!b.Miss.TooShort && Host.Marker) Host.Marker(b.Miss);
            message(TranslateTextFmt("Δεν βρέθηκε τομή με το %s από το σημείο: ", {b.Ground->Name}) +
                        Fixed2(b.Miss.From.X) + " " + Fixed2(b.Miss.From.Y),
                    true, b.Miss.From.X, b.Miss.From.Y);
            return nullptr;
        }
    }

    // Created after the last early return, so a cancelled dialog or a missed ray adds no terrain
    // to the set.
    TTerrain* t = Host.TerrainSet->NewTerrain();
    // A failure here is reported and the build goes on with the toe as it stands.
    if (!b.SimplifyToe())
        message(TranslateText("Πρόβλημα στην γραμμή σχεδίου. Παρακαλώ ελέγξτε την γεωμετρία της."));
    b.ThinToe(0.005);
    b.BuildTerrain(*t);

    if (!Triangulate(*t, Host.Grx)) {
        std::unique_ptr<TGrxTerrainWorkView> work;
        if (Host.Grx) work = std::make_unique<TGrxTerrainWorkView>(*Host.Grx);
        ValidateTerrain(*t, work.get(), false);
        {
            // The analyzer form is used without being shown. The block destroys it before
            // FreeValidationData drops the data it was working with.
            TAnalyzerForm repair(Host.Owner);
            repair.Grx = Host.Grx;
            repair.SetGround(*t);
            repair.DoAutomaticRepair();
        }
        FreeValidationData();
        message(TranslateText("Έγινε έλεγχος εδάφους."));
        // The second attempt uses the project's own view instead of the line's view.
        if (!Triangulate(*t, Host.ProjectGrx))
            message(TranslateText("Δεν μπόρεσε να τριγωνοποιηθεί το νέο έδαφος. Παρακαλώ κάντε Έλεγχο Εδάφους από το "
                                  "μενού Έδαφος."));
    }
    // The terrain is returned even when the second triangulation fails, so a result that isn't
    // null doesn't prove that it is triangulated.
    return t;
}

}  // namespace vialtro
