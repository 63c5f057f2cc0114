#include "sections/ui/typical_commands.h"

#include "sections/ui/dia_form.h"
#include "ui/workwindow/section_commands.h"

namespace vialtro {

void RegisterTypicalSectionCommands()
{
    const auto editor = [](TCommonForm& Form, TSec*) {
        if (auto* form = dynamic_cast<TDiaForm*>(&Form))
            form->ToggleTypicalPointEditor();
    };
    SectionCommands()["Διόρθωση σημείου"] = editor;
    SectionCommands()["Διόρθωση Σημείου"] = editor;
}

}  // namespace vialtro
