/*
 * Binds Greek menu captions to handlers that run dialogs over a set of sections.
 * RegisterBatchSectionCommands fills the table; a handler then receives a form and a section,
 * casts them to the section window and its set, and quietly does nothing when a cast fails. Many
 * handlers pass their dialog to ShowBatchDialog, which makes the whole modal run one undo step.
 * Others record steps themselves, since they have more to do inside the step or need several. Once
 * a modal dialog closes, the window is refreshed, because the dialog may have changed what it
 * shows.
 */
#include "sections/batch/batch_commands.h"

#include "sections/batch/ependysh_props_form.h"
#include "sections/batch/export_ascii_form.h"
#include "sections/batch/import_ascii_lines_form.h"
#include "sections/batch/import_dia_form.h"
#include "sections/batch/maz_comp_props_form.h"
#include "sections/batch/maz_crop_diats_form.h"
#include "sections/batch/maz_anab_form.h"
#include "sections/batch/maz_calc_form.h"
#include "sections/batch/maz_diax_form.h"
#include "sections/batch/maz_sync_curve_form.h"
#include "sections/batch/maz_egarsies_form.h"
#include "sections/batch/maz_diax_diats_form.h"
#include "sections/batch/maz_exyg_form.h"
#include "sections/batch/maz_fix_visibility_form.h"
#include "sections/batch/maz_mso_form.h"
#include "sections/batch/maz_sxedia_form.h"
#include "sections/batch/maz_them_form.h"
#include "sections/batch/maz_toixia_form.h"
#include "sections/batch/point_to_diagr_form.h"
#include "sections/batch/strog_pranon_form.h"
#include "diagrams/model/diagrammata.h"
#include "document/project.h"
#include "sections/project/sec_project_model.h"
#include "sections/project/set_index_state.h"
#include "sections/typical/typ_typikh.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/section_control_form.h"
#include "sections/view/grx_dia.h"
#include "ui/dialogs/shared_dialogs.h"
#include "ui/workwindow/section_commands.h"
#include "sections/batch/select4print_form.h"
#include "sections/batch/sxedia_prefs_form.h"
#include "core/translate.h"
#include "document/project.h"

#include <QFileDialog>

#include <map>

namespace vialtro {

namespace {

// After a batch command that changes sections: the current section is one of
// them, so its panel and picture show it as it is now (as stepping away and
// back would), and the window's commands follow.
void AfterBatchChange(TDiaForm& window)
{
    // The panel is refreshed only while it holds a section. A window lacking a panel or a picture
    // skips that part and still updates its commands.
    if (window.SectionControlForm && window.SectionControlForm->Sec)
        window.SectionControlForm->UpdateMyControls();
    if (TGrxDia* grx = window.DiaGrx())
        grx->ChangeWorld();
    window.UpdateControls();
}

}  // namespace

// Name is the untranslated text, since TranslateText is applied here; passing an already
// translated one would look it up twice.
int ShowBatchDialog(TDiaForm& Window, const char* Name, QDialog& Dialog)
{
    // This is a local list, so adding the diagrams affects this step alone. They are added before
    // the dialog opens because EditStep has to know beforehand which objects the run may change.
    std::vector<TCloneable*> objects = Window.SetObjects();
    if (TDiagrammata* diagrams = Window.Sec ? Window.Sec->Diagrammata() : nullptr)
        objects.push_back(diagrams);
    // Rejected stands unless the function given to EditStep runs and stores the dialog's own
    // result. That function refers to locals here, so it may run only while this call is still
    // active.
    int result = QDialog::Rejected;
    Window.EditStep(TranslateText(Name), objects, [&] { result = Window.ShowModal(Dialog); });
    return result;
}

namespace {

// The typical section last used for a batch computation, per set.
std::map<const TSec*, int32_t>& LastBatchTypikh()
{
    // The map keeps an id and not a pointer, so the typical section is looked up in its set anew
    // at the next opening. The memory lasts as long as the program runs and is not written to the
    // project here.
    static std::map<const TSec*, int32_t> last;
    return last;
}

// Computes with a typical section that is remembered from one opening to the next. It calls
// EditStep itself with the set's objects, so unlike ShowBatchDialog it does not add the diagrams
// to the step.
void MazCalc(TCommonForm& Form, TSec* Sec)
{
    auto* set = dynamic_cast<TSecProjectModel*>(Sec);
    auto* window = dynamic_cast<TDiaForm*>(&Form);
    if (!set || !window)
        return;
    TD_MazCalcForm form(set, window->DiaGrx(), window);
    // At the first opening for a set there is no entry, and the form keeps the choice it was
    // constructed with.
    if (const auto it = LastBatchTypikh().find(set); it != LastBatchTypikh().end())
        form.DTyp = set->TypikhById(it->second);
    // The sections it computed are one step of the section shown.
    window->EditStep(TranslateText("Μαζικός Υπολογισμός"), window->SetObjects(), [&] { window->ShowModal(form); });
    // Read after the dialog has closed, whatever its result. A null choice leaves the earlier
    // entry in place, so the last real choice is offered again.
    if (form.DTyp)
        LastBatchTypikh()[set] = form.DTyp->id;
    AfterBatchChange(*window);
}

// Works from the section now loaded, hence the extra test of Diatomh; the batch handler that
// follows needs just the set. No step is opened at this level.
void StrogPranon(TCommonForm& Form, TSec* Sec)
{
    auto* set = dynamic_cast<TSecProjectModel*>(Sec);
    auto* window = dynamic_cast<TDiaForm*>(&Form);
    if (!set || !window || !set->Diatomh)
        return;
    TD_StrogPranonForm form(window, set);
    window->ShowModal(form);
    AfterBatchChange(*window);
}

void MazStrogPranon(TCommonForm& Form, TSec* Sec)
{
    auto* set = dynamic_cast<TSecProjectModel*>(Sec);
    auto* window = dynamic_cast<TDiaForm*>(&Form);
    if (!set || !window)
        return;
    TD_MazStrogPranonForm form(set, window->DiaGrx(), window);
    ShowBatchDialog(*window, "Στρογγύλευση Πρανών", form);
    AfterBatchChange(*window);
}

// The form lives on the stack and ShowBatchDialog returns after it closes, so the set and the
// picture it was given outlast it. The other handlers with a local form rely on the same order.
void MazAnab(TCommonForm& Form, TSec* Sec)
{
    auto* set = dynamic_cast<TSecProjectModel*>(Sec);
    auto* window = dynamic_cast<TDiaForm*>(&Form);
    if (!set || !window)
        return;
    TD_MazAnabForm form(set, window->DiaGrx(), window);
    ShowBatchDialog(*window, "Εισαγωγή Αναβαθμών", form);
    AfterBatchChange(*window);
}

void MazToixia(TCommonForm& Form, TSec* Sec)
{
    auto* set = dynamic_cast<TSecProjectModel*>(Sec);
    auto* window = dynamic_cast<TDiaForm*>(&Form);
    if (!set || !window)
        return;
    // The default walls the form offers go with its step.
    std::vector<TCloneable*> objects = window->SetObjects();
    window->EditStep(TranslateText("Εισαγωγή Τοιχίων"), objects, [&] {
        // The walls are offered before the form is constructed, so its constructor already finds
        // them in the set. Both happen inside the step: moved outside, the walls would be added
        // without being part of what Undo takes back.
        set->OfferDefaultWalls();
        TD_MazToixiaForm form(set, window->DiaGrx(), window);
        window->ShowModal(form);
    });
    AfterBatchChange(*window);
}

// This form is given no picture; the refresh afterwards redraws it through the window.
void MazMSO(TCommonForm& Form, TSec* Sec)
{
    auto* set = dynamic_cast<TSecProjectModel*>(Sec);
    auto* window = dynamic_cast<TDiaForm*>(&Form);
    if (!set || !window)
        return;
    TD_MazMSOForm form(set, window);
    ShowBatchDialog(*window, "Διαχείριση ΜΣΟ", form);
    AfterBatchChange(*window);
}

void MazExyg(TCommonForm& Form, TSec* Sec)
{
    auto* set = dynamic_cast<TSecProjectModel*>(Sec);
    auto* window = dynamic_cast<TDiaForm*>(&Form);
    if (!set || !window)
        return;
    TD_MazExygForm form(set, window->DiaGrx(), window);
    ShowBatchDialog(*window, "Εισαγωγή Εξυγιάνσεων", form);
    AfterBatchChange(*window);
}

void MazThem(TCommonForm& Form, TSec* Sec)
{
    auto* set = dynamic_cast<TSecProjectModel*>(Sec);
    auto* window = dynamic_cast<TDiaForm*>(&Form);
    if (!set || !window)
        return;
    TD_MazThemForm form(set, window->DiaGrx(), window);
    ShowBatchDialog(*window, "Εισαγωγή Θεμελιώσεων", form);
    AfterBatchChange(*window);
}

void MazSxedia(TCommonForm& Form, TSec* Sec)
{
    auto* set = dynamic_cast<TSecProjectModel*>(Sec);
    auto* window = dynamic_cast<TDiaForm*>(&Form);
    if (!set || !window)
        return;
    TD_MazSxediaForm form(set, window->DiaGrx(), window);
    ShowBatchDialog(*window, "Ανάθεση Σχεδίων", form);
    AfterBatchChange(*window);
}

void MazDiax(TCommonForm& Form, TSec* Sec)
{
    auto* set = dynamic_cast<TSecProjectModel*>(Sec);
    auto* window = dynamic_cast<TDiaForm*>(&Form);
    if (!set || !window)
        return;
    TD_MazDiaxForm form(set, window->DiaGrx(), window);
    ShowBatchDialog(*window, "Διαχείριση Γραμμών", form);
    window->UpdateControls();
}

void MazFixVisibility(TCommonForm& Form, TSec* Sec)
{
    auto* set = dynamic_cast<TSecProjectModel*>(Sec);
    auto* window = dynamic_cast<TDiaForm*>(&Form);
    if (!set || !window)
        return;
    TD_MazFixVisibilityForm form(set, window->DiaGrx(), window);
    ShowBatchDialog(*window, "Βελτίωση Ορατότητας", form);
    AfterBatchChange(*window);
}

// The lining dialog stays open beside the window and frees itself on
// closing.
void EpendProps(TCommonForm& Form, TSec* Sec)
{
    auto* set = dynamic_cast<TSecProjectModel*>(Sec);
    auto* window = dynamic_cast<TDiaForm*>(&Form);
    if (!set || !window || !set->Diatomh)
        return;
    // Created with new because show() returns at once and the dialog outlives this function.
    // FormInit hands it the set, the picture and the panel before it becomes visible, and the
    // window is told of it before showing as well.
    auto* form = new TD_EpendPropsForm(window);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->FormInit(set, window->DiaGrx(), window->SectionControlForm);
    window->KeepFloatingWindow(*form);
    form->show();
}

// ShowBatchDialog matters here for the diagrams it adds to the step: a step holding the set's
// objects alone would not list the object that a new diagram goes into.
void PointToDiagr(TCommonForm& Form, TSec* Sec)
{
    auto* set = dynamic_cast<TSecProjectModel*>(Sec);
    auto* window = dynamic_cast<TDiaForm*>(&Form);
    if (!set || !window)
        return;
    TD_PointToDiagrForm form(set, window->DiaGrx(), window);
    ShowBatchDialog(*window, "Δημιουργία Διαγράμματος από Σημείο", form);
    window->UpdateControls();
}

// The dialog as a whole is not a step. It calls back into the window for each run, and the
// callbacks open their own steps, so several runs in one opening can be undone separately.
void MazDiaxDiats(TCommonForm& Form, TSec* Sec)
{
    auto* set = dynamic_cast<TSecProjectModel*>(Sec);
    auto* window = dynamic_cast<TDiaForm*>(&Form);
    if (!set || !window)
        return;
    TD_MazDiaxDiatsForm form(set, window->DiaGrx(), window);
    form.AfterNewCurrent = [window] { window->AfterLoadingNewDiatomh(); };
    // Each run is one step of the section shown after it. A deletion
    // shows the first section left before the others leave the index,
    // which keeps them for Undo: the step is in a history that stays.
    form.DeleteSections = [window, set](const std::vector<int32_t>& At, int32_t KeepId) {
        // The selection and the current item are dropped before the section is replaced, so the
        // picture does not go on referring to items of the section being left.
        if (TGrxDia* grx = window->DiaGrx()) {
            grx->ClearSelected();
            grx->SetCurrentItem(nullptr);
        }
        // The id comes first, as ReloadDiatomh takes no argument and goes by what the set holds.
        set->DiatomhId = KeepId;
        set->ReloadDiatomh();
        // Leaving is called for the whole list before the first Remove, while the positions in At
        // still point at the sections meant. The step then covers the index alone, and positions
        // are removed in the order the form gave them.
        TSecIndexState& index = set->IndexState();
        for (int32_t i : At)
            if (const TIndexItem* entry = set->SecIndex.GetItem(i))
                index.Leaving(entry->id);
        window->EditStep(TranslateText("Διαχείριση Διατομών"), {&index}, [&] {
            for (int32_t i : At)
                index.Remove(i);
        });
    };
    // SetObjects is asked at the time of the call and not when the form is set up, because the
    // section shown may have changed between two runs.
    form.EditLines = [window](const std::function<void()>& Edit) {
        window->EditStep(TranslateText("Διαχείριση Διατομών"), window->SetObjects(), Edit);
    };
    window->ShowModal(form);
    window->UpdateControls();
}

void MazEgarsies(TCommonForm& Form, TSec* Sec)
{
    auto* set = dynamic_cast<TSecProjectModel*>(Sec);
    auto* window = dynamic_cast<TDiaForm*>(&Form);
    if (!set || !window)
        return;
    TD_MazEgarsiesForm form(set, window->DiaGrx(), window);
    ShowBatchDialog(*window, "Έδαφος από Εγκάρσιες Κλίσεις#CSEC#", form);
    AfterBatchChange(*window);
}

void ImportDia(TCommonForm& Form, TSec* Sec)
{
    auto* set = dynamic_cast<TSecProjectModel*>(Sec);
    auto* window = dynamic_cast<TDiaForm*>(&Form);
    if (!set || !window)
        return;
    QFileDialog ask(window, QString::fromStdString(TranslateText("Εισαγωγή Διατομών")));
    ask.setFileMode(QFileDialog::ExistingFile);
    ask.setNameFilter("Vialtro (*.qzw)");
    // The project's file name gives the starting folder; without a project an empty text is
    // passed.
    SetOpenDialogInitialDir(ask, window->Project ? window->Project->FName.string() : std::string());
    if (ask.exec() != QDialog::Accepted || ask.selectedFiles().isEmpty())
        return;
    TD_ImportDiaForm form(set, window->DiaGrx(), window);
    // The chosen file is read before the dialog is shown. When SetData returns false the command
    // ends here and the window is left as it was.
    if (!form.SetData(ask.selectedFiles().front().toStdString()))
        return;
    window->ShowModal(form);
    // Runs whether the dialog was accepted or not, so the window follows the set in both cases.
    window->AfterLoadingNewDiatomh();
    window->UpdateControls();
}

void MazSyncCurve(TCommonForm& Form, TSec* Sec)
{
    auto* set = dynamic_cast<TSecProjectModel*>(Sec);
    auto* window = dynamic_cast<TDiaForm*>(&Form);
    if (!set || !window)
        return;
    TD_MazSyncCurveForm form(set, window->DiaGrx(), window);
    ShowBatchDialog(*window, "Αποστολή Γραμμών (Συνθ. Διατομές)", form);
    AfterBatchChange(*window);
}

void SxediaPrefs(TCommonForm& Form, TSec* Sec)
{
    auto* set = dynamic_cast<TSecProjectModel*>(Sec);
    auto* window = dynamic_cast<TDiaForm*>(&Form);
    if (!set || !window)
        return;
    TD_SxediaPrefsForm form(set, window->Project, window);
    // OK marks the project only when the settings it hands back differ.
    const auto before = window->Project ? window->Project->SavedBlocks() : std::vector<TProject::TSavedBlock>();
    // ShowModal stands first in the condition, so the dialog opens even without a project. After a
    // cancel nothing is compared or marked.
    if (window->ShowModal(form) == QDialog::Accepted && window->Project)
        window->Project->MarkChangedSince(before);
    window->UpdateControls();
}

// A command takes two arguments, so this passes the mode for printing and leaves AskDxfFile empty.
void Select4Print(TCommonForm& Form, TSec* Sec) { ShowSelect4Print(Form, Sec, 0); }

}  // namespace

void ShowSelect4Print(TCommonForm& Form, TSec* Sec, int32_t DxfMode, std::function<std::string()> AskDxfFile)
{
    auto* set = dynamic_cast<TSecProjectModel*>(Sec);
    auto* window = dynamic_cast<TDiaForm*>(&Form);
    if (!set || !window)
        return;
    // The window's pending actions are cleared before the form is built on its picture.
    window->MyClearActions();
    TD_Select4PrintForm form(set, window->DiaGrx(), window);
    form.Project = window->Project;
    form.SetDxfMode(DxfMode);
    // An empty function is not copied over, so the form keeps its own AskDxfFile.
    if (AskDxfFile)
        form.AskDxfFile = std::move(AskDxfFile);
    window->ShowModal(form);
    window->UpdateControls();
}

// The keys are the untranslated captions and have to match the looked-up text exactly, "#CSEC#"
// included. Registering a caption again replaces its handler.
void RegisterBatchSectionCommands()
{
    SectionCommands()["Μαζικός Υπολογισμός"] = MazCalc;
    SectionCommands()["Εκτύπωση Διατομών"] = Select4Print;
    SectionCommands()["Προδιαγραφές Εκτύπωσης"] = SxediaPrefs;
    // This key and the next differ only in the case of one letter, yet they are two commands: the
    // first rounds the section loaded, the second opens the batch form. Changing the case of
    // either would make one overwrite the other.
    SectionCommands()["Στρογγύλευση πρανών"] = StrogPranon;
    SectionCommands()["Στρογγύλευση Πρανών"] = MazStrogPranon;
    SectionCommands()["Εισαγωγή Αναβαθμών"] = MazAnab;
    SectionCommands()["Εισαγωγή Τοιχίων"] = MazToixia;
    SectionCommands()["Διαχείριση ΜΣΟ"] = MazMSO;
    SectionCommands()["Εισαγωγή Εξυγιάνσεων"] = MazExyg;
    SectionCommands()["Εισαγωγή Θεμελιώσεων"] = MazThem;
    SectionCommands()["Δημιουργία Διαγράμματος από Σημείο"] = PointToDiagr;
    SectionCommands()["Βελτίωση Ορατότητας"] = MazFixVisibility;
    SectionCommands()["Διαχείριση Γραμμών"] = MazDiax;
    SectionCommands()["Ανάθεση Σχεδίων"] = MazSxedia;
    SectionCommands()["Εισαγωγή Επένδυσης Πρανών"] = EpendProps;
    SectionCommands()["Αποστολή Γραμμών (Συνθ. Διατομές)"] = MazSyncCurve;
    SectionCommands()["Έδαφος από Εγκάρσιες Κλίσεις#CSEC#"] = MazEgarsies;
    SectionCommands()["Διαχείριση Διατομών"] = MazDiaxDiats;
    SectionCommands()["Εισαγωγή Διατομών"] = ImportDia;
    RegisterImportAsciiLinesForm();
    RegisterExportAsciiCommands();
    RegisterMazCompPropsForm();
    RegisterMazCropDiatsForm();
}

}  // namespace vialtro
