/*
 * Calls the registration function of each of the seven dialogs in turn; every form header supplies
 * its own, so a further dialog needs its include and its call here.
 */
#include "sections/ui/section_set_dialogs.h"

#include "sections/ui/emb_form.h"
#include "sections/ui/import_diagram_form.h"
#include "sections/ui/import_from_lib_form.h"
#include "sections/ui/maz_sec_info_form.h"
#include "sections/ui/pososta_form.h"
#include "sections/ui/prefs_form.h"
#include "sections/ui/xth_group_form.h"

namespace vialtro {

void RegisterSectionSetDialogs()
{
    RegisterXThGroupForm();
    RegisterPrefsForm();
    RegisterPosostaForm();
    RegisterEmbForm();
    RegisterImportDiagramForm();
    RegisterImportFromLibForm();
    RegisterMazSecInfoForm();
}

}  // namespace vialtro
