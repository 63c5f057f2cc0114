#include "road/road.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/undo.h"
#include "graphics/grx.h"
#include "profile/model/lse.h"
#include "profile/model/poly_line.h"
#include "road/horiz.h"
#include "road/sight/safety_table.h"

#include "app/main_form.h"
#include "app/safety_command.h"
#include "plan/ui/oriz_form.h"
#include "road/sight/ui/safety_form.h"

#include <exception>

namespace vialtro {

namespace {

// The current grade line of the road set's profile; none without one.
TPolyLine* CurrentGradeLine(TProject& Project, int32_t RoadSetId)
{
    auto* lse = dynamic_cast<TLse*>(Project.LseByRoadSetId(RoadSetId));
    if (!lse || lse->CurrentPoly() < 0 || lse->CurrentPoly() >= lse->PLines.Count())
        return nullptr;
    return lse->PLines[lse->CurrentPoly()];
}

// The safety table and, where it found an operating speed, the needed
// sight distance; the warning when the table found no grade line of the
// profile. An error of the computation is shown and leaves what was there.
void ComputeSafety(TRoad& Road)
{
    // The table and the lengths found are kept with the road: the project
    // is marked when they differ from what it held (a table computed again
    // over an unchanged road marks nothing).
    TProject* project = Road.Project();
    // One step of the road's history, none when the computation found what
    // the road held.
    TUndo* undo = Road.GetUndo();
    struct TStep {
        TUndo* Undo;
        ~TStep()
        {
            if (Undo)
                Undo->BlockDone();
        }
    } step{undo && !undo->StartedBlock() ? undo : nullptr};
    if (step.Undo) {
        step.Undo->NewCheckedBlock(TranslateText("Κριτήρια Ασφαλείας"), true);
        step.Undo->AddAction(atModified, &Road);
    }
    const auto before = project && !step.Undo ? project->SavedBlocks() : std::vector<TProject::TSavedBlock>();
    if (!Road.SafetyTable && RoadServices().NewSafetyTable)
        Road.SafetyTable = RoadServices().NewSafetyTable(Road);
    auto* table = dynamic_cast<sight::TSafetyTable*>(Road.SafetyTable.get());
    if (!table) {
        if (project && !step.Undo)
            project->MarkChangedSince(before);
        return;
    }
    try {
        table->Calculate();
        if (!table->LsePoly())
            ShowMessageBox(FinishText(TranslateText("Δεν έχει γίνει ενημέρωση της οριζοντιογραφίας από την "
                                                    "μηκοτομή.#13Οι κατά μήκος κλίσεις θα θεωρηθούν μηδενικές.")),
                           TMsgKind::Warning);
        if (table->V85Line)
            Road.FindNeededVisLength();
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
    if (project && !step.Undo)
        project->MarkChangedSince(before);
}

}  // namespace

void SafetyCriteriaCommand(TMainForm& Form)
{
    if (!Form.Project)
        return;
    TProject& project = *Form.Project;
    TCommonForm* work = Form.CurrentWorkspace();
    auto* horiz = dynamic_cast<THoriz*>(project.Horiz.get());
    TRoad* road = nullptr;
    TPolyLine* grade = nullptr;
    if (auto* plan = dynamic_cast<TOrizForm*>(work)) {
        road = plan->CurrentRoadOrSelect(false).Road;
        if (!road)
            return;
        if (road->Calculated) {
            grade = CurrentGradeLine(project, road->RoadSetID);
            ComputeSafety(*road);
        } else {
            ShowMessageBox(FinishText(TranslateText("Ο επιλεγμένος δρόμος δεν είναι υπολογισμένος.")),
                           TMsgKind::Error);
        }
    } else {
        const auto* view = work ? dynamic_cast<const TProjectView*>(work->Grx()) : nullptr;
        const int32_t roadSetId = view ? view->RoadSetId() : -1;
        if (roadSetId < 0) {
            ShowMessageBox(TranslateText("Πρέπει να επιλέξετε ένα δρόμο."), TMsgKind::Error);
            return;
        }
        road = horiz ? horiz->RoadByRoadSetID(roadSetId) : nullptr;
        grade = CurrentGradeLine(project, roadSetId);
        if (road && road->Calculated)
            ComputeSafety(*road);
    }
    if (!road && !grade)
        return;
    sight::TSafetyForm dialog(&Form);
    dialog.Road = road;
    dialog.Grx = work ? work->Grx() : nullptr;
    if (auto* plan = dynamic_cast<TOrizForm*>(work))
        dialog.Grx = plan->Grx();
    dialog.Erythra = grade;
    dialog.InitForm();
    dialog.exec();
}

}  // namespace vialtro
