// The plan window's "Προεπισκόπηση...": the print preview window over the
// project's pages, opening on the page selected in the plan; and
// "Διαγραφή Σελίδων", which takes every page away in one undo step.
#include "plan/ui/oriz_form.h"
#include "plan/ui/print_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/grx.h"
#include "plan/printing.h"
#include "plan/printing_page.h"

#include <algorithm>

namespace vialtro {

void ShowPlanPrintForm(TOrizForm& Form)
{
    TPrinting* printing = Form.Project ? ProjectPrinting(*Form.Project) : nullptr;
    TGrx* grx = Form.Grx();
    if (!printing || !grx)
        return;
    if (printing->Count() == 0) {
        ShowMessageBox(TranslateText("Δεν υπάρχουν σελίδες προς εκτύπωση."), TMsgKind::Information);
        return;
    }
    int32_t first = 0;
    if (grx->SelectedCount() == 1)
        if (auto* page = dynamic_cast<TPrintingPage*>(grx->SelectedItems.front())) {
            const auto& pages = printing->PlaisiaList;
            const auto at = std::find_if(pages.begin(), pages.end(), [page](const auto& p) { return p.get() == page; });
            if (at != pages.end())
                first = static_cast<int32_t>(at - pages.begin());
        }
    TPrintForm form(Form.Project, grx, &Form);
    form.ActivePage = first;
    form.ShowActivePage();
    Form.ShowModal(form);
}

void DeleteAllPrintPages(TOrizForm& Form)
{
    TPrinting* printing = Form.Project ? ProjectPrinting(*Form.Project) : nullptr;
    if (!printing || !Form.Grx())
        return;
    Form.IdleAction();
    Form.Grx()->ClearSelected();
    Form.SelectionChanged();
    if (printing->Count() == 0) {
        ShowMessageBox(TranslateText("Δεν υπάρχουν σελίδες προς εκτύπωση."), TMsgKind::Information);
        return;
    }
    TUndo* undo = Form.Project->OrizUndo.get();
    if (!undo) {
        printing->PlaisiaList.clear();
    } else {
        undo->NewBlock(TranslateText("Διαγραφή όλων των σελίδων"));
        // The history puts deleted objects back newest first, each at the
        // end of the list: the last page goes first so that undoing the
        // block gives the pages back in their order.
        std::vector<TPrintingPage*> pages;
        for (const auto& p : printing->PlaisiaList)
            pages.push_back(p.get());
        for (auto it = pages.rbegin(); it != pages.rend(); ++it)
            undo->AddAction(atDeleted, *it);
        undo->BlockDone();
    }
    printing->CurrentPrintingPage = nullptr;
    Form.Project->Change();
    Form.Grx()->ChangeWorld();
}

}  // namespace vialtro
