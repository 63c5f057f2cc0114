#include "sections/earthworks/ui/xom_command.h"

#include "sections/earthworks/ui/xom_form.h"
#include "sections/project/sec_project_model.h"
#include "ui/workwindow/common_form.h"
#include "ui/workwindow/section_commands.h"

namespace vialtro {

void RegisterXomPinakasCommand()
{
    SectionCommands()["Εκτύπωση Πίνακα Χωματισμών"] = [](TCommonForm& Form, TSec* Sec) {
        auto* set = dynamic_cast<TSecProjectModel*>(Sec);
        if (!set || !set->Ergasies || !set->Xomatismoi)
            return;
        OpenXomForm(*set, *set->Ergasies, *set->Xomatismoi, &Form);
    };
}

}  // namespace vialtro
