// The plan window's "Προεπισκόπηση...": the print preview window over the
// project's pages, opening on the page selected in the plan.
#include "plan/ui/oriz_form.h"
#include "plan/ui/print_form.h"

#include "core/message_box.h"
#include "core/translate.h"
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
        ShowMessageBoxEx(TranslateText("Δεν υπάρχουν σελίδες προς εκτύπωση."), TMsgKind::Error,
                         MsgButtons({TMsgButton::OK}));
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

}  // namespace vialtro
