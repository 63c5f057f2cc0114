#include "sections/ui/typical_commands.h"

#include "core/translate.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/typical/typ_typikh.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/new_typ_grammh_dlg.h"
#include "sections/ui/typical_control_form.h"
#include "sections/view/grx_dia.h"
#include "ui/workwindow/section_commands.h"

#include <QRadioButton>

namespace vialtro {

namespace {
// The drawing library's placement of a typical line, where its command is.
constexpr const char* LibraryLineCommand = "Εισαγωγή γραμμής τυπικής από βιβλιοθήκη";

void NewTypicalLine(TDiaForm& Form)
{
    TSecProjectModel* sec = Form.Sec;
    TGrxDia* grx = Form.DiaGrx();
    TDiatomh* d = sec ? sec->TypDiatomh.get() : nullptr;
    if (!sec || !grx || !d || sec->State() != ssTypicals)
        return;
    Form.MyClearActions();
    grx->ClearSelected();
    TD_NewTypGrammhDlg dlg(&Form);
    dlg.ParentForm = &Form;
    dlg.LoadStandards(sec);
    dlg.rbLibrary->setEnabled(SectionCommandRegistered(LibraryLineCommand));
    if (Form.ShowModal(dlg) != QDialog::Accepted)
        return;
    int32_t code = 0;
    std::string name;
    bool fromLibrary = false;
    dlg.GetValues(code, name, fromLibrary);
    TTypicalControlForm& panel = *Form.TypicalPanel;
    panel.StartTypUndo(TranslateText("Εισαγωγή γραμμής"));
    if (fromLibrary) {
        Form.LibraryLineCode = code;
        Form.LibraryLineName = name;
        Form.RunRegistered(LibraryLineCommand);
    } else if (TCurve* line = d->NewCurveByEKS(code, 0, 0)) {
        // Its points are taken by click; when it ends it becomes a module
        // of the level chosen.
        line->AutoRemove = false;
        Form.SetMouseFunc(401);
        line->SelectItem();
        grx->SetCurrentItem(line);
        Form.BeginInsertItem(0, TranslateText("Εισαγωγή γραμμής"));
    }
    panel.StopUndo();
    Form.SelectionChanged();
}
}  // namespace

void RegisterTypicalSectionCommands()
{
    const auto editor = [](TCommonForm& Form, TSec*) {
        if (auto* form = dynamic_cast<TDiaForm*>(&Form))
            form->ToggleTypicalPointEditor();
    };
    // The menu's "Edit Point" reaches it through the section point
    // editor's command, which passes it on among the typical sections.
    SectionCommands()["Διόρθωση σημείου"] = editor;
    SectionCommands()["Εισαγωγή γραμμής τυπικής"] = [](TCommonForm& Form, TSec*) {
        if (auto* form = dynamic_cast<TDiaForm*>(&Form))
            NewTypicalLine(*form);
    };
}

}  // namespace vialtro
