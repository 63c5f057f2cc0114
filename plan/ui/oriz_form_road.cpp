// The plan window's commands that open its dialogs: the road's
// specifications, the road templates, the vertex list and the statistics.
#include "road/road.h"

#include "plan/ui/oriz_form.h"

#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/grx.h"
#include "plan/ui/koryfes_list_form.h"
#include "plan/ui/oriz_stats_form.h"
#include "plan/ui/prefs_form.h"
#include "plan/ui/road_form.h"
#include "road/road_services.h"

#include <QDialog>

namespace vialtro {

int TOrizForm::ShowModal(QDialog& Dialog) { return ExecDialog ? ExecDialog(Dialog) : Dialog.exec(); }

void TOrizForm::mi_RoadPropertiesClick()
{
    TRoad* road = CurrentRoadOrSelect(false).Road;
    if (!road || !Project || !FGrx)
        return;
    TRoadForm form(this);
    form.Undo = GetUndo();
    form.ParentForm = this;
    form.FillFormFromRoad(*Project, road);
    if (ShowModal(form) != QDialog::Accepted)
        return;
    FGrx->ClearSelected();
    TUndo* undo = GetUndo();
    if (undo) {
        undo->NewBlock(TranslateText("Αλλαγή παραμέτρων δρόμου"));
        undo->AddAction(atModified, road);
    }
    form.FillRoadFromForm(road->Options, road);
    if (undo)
        undo->BlockDone();
    if (road->SafetyTable)
        road->SafetyTable->SetCalculated(false);
    road->SelectItem();
    SelectionChanged();
    FGrx->ChangeWorld();
}

void TOrizForm::mi_RoadDefaultPropertiesClick()
{
    if (!Project)
        return;
    TRoadForm form(this);
    form.Undo = GetUndo();
    form.ParentForm = this;
    if (!form.BackupTemplates())
        return;
    form.FillFormFromRoad(*Project, nullptr);
    if (ShowModal(form) == QDialog::Accepted)
        form.SaveTemplate();
    else
        form.RestoreTemplates();
}

void TOrizForm::mi_OrizStatsClick()
{
    if (!Project)
        return;
    TOrizStatsForm form(this);
    form.Ergo = Project;
    ShowModal(form);
}

void TOrizForm::mi_PrefsClick()
{
    TPrefsForm form(this);
    form.Grx = FGrx;
    if (form.SetDataToForm(Project))
        ShowModal(form);
}

void TOrizForm::mi_KoryfesListClick()
{
    TRoad* road = CurrentRoadOrSelect(false).Road;
    if (!road || !Project || road->PICount() < 1)
        return;
    TfrmKoryfesList form(this);
    form.Ergo = Project;
    form.Undo = GetUndo();
    form.Grx = FGrx;
    form.OnSelectionChanged = [this] { SelectionChanged(); };
    form.SetRoad(road);
    if (ShowModal(form) == QDialog::Accepted)
        Project->Change();
    if (FGrx)
        FGrx->ChangeWorld();
}

}  // namespace vialtro
