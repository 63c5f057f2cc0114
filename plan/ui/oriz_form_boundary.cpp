// The plan window's boundary adjustment, its colour scales and its slope
// areas by zone.
#include "road/horiz.h"
#include "road/road.h"

#include "plan/grx_oriz.h"
#include "plan/ui/oriz_form.h"

#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "document/stream_helpers.h"
#include "graphics/grx.h"
#include "terrain/terrain.h"
#include "terrain/terrain_boundary_adjust.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_set.h"
#include "terrain/ui/color_scale_form.h"
#include "terrain/ui/terrain_slopes_form.h"

#include <QAction>

namespace vialtro {

namespace {

TTerrainSet* TerrainSetOf(TProject* Project)
{
    return Project ? dynamic_cast<TTerrainSet*>(Project->TerrainSet.get()) : nullptr;
}

bool InSet(const TTerrainSet* Set, const TTerrain* T)
{
    if (Set && T)
        for (const auto& t : Set->Terrains)
            if (t.get() == T)
                return true;
    return false;
}

}  // namespace

void TOrizForm::mi_EditColorScalesClick()
{
    if (!Project)
        return;
    TColorScaleForm form(this);
    form.ForgetRoadSlopeColouring = [](TProject& P) {
        if (auto* plan = dynamic_cast<THoriz*>(P.Horiz.get()))
            for (const auto& road : plan->RoadList)
                road->SlopeTesselation.reset();
    };
    form.ImportColorScales(*Project);
    if (ShowModal(form) == QDialog::Accepted) {
        const auto saved = [this] { return StreamedBytes([this](TStream& s) { Project->SaveColorScaleFields(s); }); };
        const std::string before = saved();
        // The scales are saved with the project: changed, they are one step
        // of the entry's name, which gives back the scales they replaced.
        auto* view = dynamic_cast<TGrxOriz*>(FGrx);
        TUndo* undo = view ? GetUndo() : nullptr;
        std::unique_ptr<TCloneable> kept = undo ? view->ColorScalesUndoState().CloneObject() : nullptr;
        form.ExportColorScales(*Project);
        if (saved() != before) {
            if (kept)
                undo->AddModifiedStep(TranslateText("Χρωματικές Κλίμακες"), &view->ColorScalesUndoState(),
                                      std::move(kept));
            else
                Project->MarkChanged();
        }
    }
    if (FGrx)
        FGrx->ChangeWorld();
}

void TOrizForm::mi_CalculateTerrainSlopeAreaClick()
{
    if (!Project || !FGrx)
        return;
    IdleAction();
    TTerrainSlopesForm* form = TTerrainSlopesForm::Shared();
    // Made here when the program made none at its start.
    if (!form)
        form = new TTerrainSlopesForm(window());
    form->ImportData(*Project, FGrx);
    KeepFloatingWindow(*form, [form = QPointer<TTerrainSlopesForm>(form)] {
        if (form)
            form->LetGo();
    });
    form->show();
    form->raise();
    UpdateCursor();
}

TBoundariesForm* TOrizForm::BoundariesForm()
{
    if (!FBoundaryForm)
        FBoundaryForm = TBoundariesForm::Shared();
    // Made here when the program made none at its start.
    if (!FBoundaryForm)
        FBoundaryForm = new TBoundariesForm(window());
    return FBoundaryForm;
}

void TOrizForm::mi_AdjustBoundaryClick(int32_t MouseFunction)
{
    IdleAction();
    if (!FGrx || FBoundary)
        return;
    TTerrain* t = TerrainToWorkOn(CurrentTerrainOfSet());
    if (!t)
        return;
    auto* e = FGrx->SelectedCount() == 1 ? dynamic_cast<TTerrainElementItem*>(FGrx->SelectedAt(0)) : nullptr;
    if (!e || &e->Terrain != t || e->Kind != TTerrainElementKind::teLine || !e->Valid()) {
        ShowMessageBox(TranslateText("Επιλέξτε μία περίμετρο ή μία όαση του τρέχοντος εδάφους."), TMsgKind::Information);
        return;
    }
    const int32_t index = e->Index;
    // One adjustment at a time: another window's ends as its Cancel ends it.
    TBoundariesForm* form = BoundariesForm();
    if (form->Adjustment)
        form->bnCancelClick();
    SetMouseFunc(MouseFunction);
    // The adjustment takes the line out and makes it again at its end: one
    // step of the entry's name, the terrain recorded as it was now, when
    // what Save writes has changed at the end (a Cancel gives the line
    // back).
    const bool oasis = t->GetLine(index).FPOBType == pobOasis;
    FBoundaryStep.Caption = MouseFunction == 510 ? (oasis ? "Προσαρμογή όασης (συστολή)" : "Προσαρμογή περιμέτρου (διαστολή)")
                                                 : (oasis ? "Προσαρμογή όασης (διαστολή)" : "Προσαρμογή περιμέτρου (συστολή)");
    FBoundaryStep.Before = TerrainBefore(*t);
    FBoundaryStep.Changed = nullptr;
    if (Project)
        FBoundaryStep.Changed = [project = Project, before = Project->SavedBlocks()] {
            return project->SavedBlocks() != before;
        };
    FBoundary = std::make_shared<TBoundaryAdjustment>(*t, t->GetLine(index));
    FBoundaryTerrain = t;
    FGrx->ClearSelected();
    DeleteTerrainLine(*t, index);
    t->InvalidateStreams();
    // The plan drawn once without the line; the overlay goes over that image.
    FGrx->ChangeWorld();
    FGrx->CachingOn();
    form->Adjustment = FBoundary.get();
    form->MouseFunction = MouseFunction;
    QPointer<TOrizForm> self(this);
    form->OnRefresh = [self] {
        if (self)
            self->DrawPreviewFrame();
    };
    form->OnZoom = [self](double Factor) {
        if (self && self->FGrx)
            self->FGrx->ZoomWorld(Factor);
    };
    FBoundaryFinished = connect(form, &QDialog::finished, this, [this] { EndAdjustBoundary(); });
    form->FormShow();
    UpdateCursor();
    if (MouseFunction == 510) {
        ShowModal(*form);
        EndAdjustBoundary();
    } else {
        form->show();
        form->raise();
    }
}

void TOrizForm::EndAdjustBoundary()
{
    if (!FBoundary)
        return;
    const std::shared_ptr<TBoundaryAdjustment> adjustment = std::move(FBoundary);
    FBoundary.reset();
    disconnect(FBoundaryFinished);
    if (FBoundaryForm) {
        FBoundaryForm->Adjustment = nullptr;
        FBoundaryForm->OnRefresh = nullptr;
        FBoundaryForm->OnZoom = nullptr;
        if (FBoundaryForm->isVisible())
            FBoundaryForm->hide();
    }
    if (FGrx)
        FGrx->CachingOff();
    // The terrain may have gone while the window was open: nothing to give back to.
    TTerrain* t = InSet(TerrainSetOf(Project), FBoundaryTerrain) ? FBoundaryTerrain : nullptr;
    FBoundaryTerrain = nullptr;
    TBoundaryStep step = std::move(FBoundaryStep);
    FBoundaryStep = {};
    if (t) {
        const int32_t index = adjustment->CreateLine(*t);
        t->InvalidateStreams();
        t->Change();
        if (step.Changed && step.Changed())
            TerrainStep(*t, step.Caption.c_str(), std::move(step.Before));
        if (FGrx) {
            FGrx->ClearSelected();
            t->ElementItem(TTerrainElementKind::teLine, index).SelectItem();
        }
    }
    TCommonForm::IdleAction();
    if (FGrx)
        FGrx->ChangeWorld();
    SelectionChanged();
    UpdateCursor();
}

void TOrizForm::CancelAdjustBoundary()
{
    if (!FBoundary)
        return;
    if (FBoundaryForm)
        FBoundaryForm->bnCancelClick();
    else
        FBoundary->Cancel();
    EndAdjustBoundary();
}

void TOrizForm::UpdateAdjustBoundaryEntries()
{
    int32_t kind = -1;
    if (FGrx && FGrx->SelectedCount() == 1)
        if (const auto* e = dynamic_cast<const TTerrainElementItem*>(FGrx->SelectedAt(0));
            e && e->Kind == TTerrainElementKind::teLine && e->Valid())
            kind = e->Terrain.POBList[static_cast<size_t>(e->Index)].FPOBType;
    const bool on = kind == pobOasis || kind == pobPerimeter;
    if (QAction* a = Command("mi_AdjustBoundary"))
        a->setEnabled(on);
    // An oasis shrinks with the first entry, a perimeter grows with it.
    const bool perimeter = kind == pobPerimeter;
    if (QAction* a = Command("mi_AdjustBoundary1"))
        a->setText(QString::fromStdString(TranslateText(perimeter ? "Διαστολή" : "Συστολή")));
    if (QAction* a = Command("mi_AdjustBoundary2"))
        a->setText(QString::fromStdString(TranslateText(perimeter ? "Συστολή" : "Διαστολή")));
    if (QAction* a = Command("mi_AutoAdjustBoundary"))
        a->setEnabled(on);
}

}  // namespace vialtro
