#include "app/shell_commands.h"

#include "app/main_form.h"
#include "core/outside_programs.h"
#include "plan/ui/oriz_form.h"
#include "ui/shell/general_options_form.h"
#include "ui/shell/shell_services.h"
#include "ui/workwindow/common_form.h"

namespace vialtro {

void GeneralOptionsCommand(TMainForm& Form, bool Full)
{
    TShellServices& services = ShellServices();
    services.StoreDockSettings = [&Form] { Form.StoreDockSettings(); };
    if (!services.OpenUrl)
        services.OpenUrl = [](const std::string& Url) { OpenWithSystem(Url); };
    TCommonForm* work = Form.CurrentWorkspace();
    const bool ok = ExecuteGeneralOptions(&Form, Form.Project.get(), work ? work->Grx() : nullptr);
    services.StoreDockSettings = nullptr;
    if (ok && Full)
        if (auto* plan = dynamic_cast<TOrizForm*>(work))
            plan->WMSOk = true;
    Form.RefreshDockConfigurations();
}

}  // namespace vialtro
