#pragma once
// Ground points given to a new project as a user gives them: File > New in
// the main window, the plan shown, and a text file of "x,y,z,name" lines
// read by the plan's Import > Ground points with its column dialog's
// defaults.
#include "app/main_form.h"
#include "core/program_settings.h"
#include "plan/ui/oriz_form.h"
#include "ui/controls/import_ascii_form.h"

#include <QAction>
#include <QApplication>

#include <filesystem>
#include <functional>
#include <string>

namespace vialtro::testing {

// The plan window of a new project; nullptr when there is none.
inline TOrizForm* NewProjectPlan(TMainForm*& Form)
{
    Form = MainFormList.front()->NewFileOriz();
    if (!Form)
        return nullptr;
    Form->show();
    Form->Action("mi_ShowOriz")->trigger();
    QApplication::processEvents();
    return dynamic_cast<TOrizForm*>(Form->CurrentWorkspace());
}

// The points of File imported into the current terrain of Plan's project;
// WhileChoosing runs as the file dialog would be shown.
inline void ImportGroundPoints(TOrizForm& Plan, const std::filesystem::path& File,
                               const std::function<void()>& WhileChoosing = {})
{
    Plan.ChooseFile = [File, WhileChoosing](bool, const std::string&, const std::string&) {
        if (WhileChoosing)
            WhileChoosing();
        return File.string();
    };
    AsciiDelimiters = ",";
    AsciiDelimiters2.clear();
    AsciiMergeDelimiters = false;
    Plan.ExecDialog = [](QDialog& d) {
        if (auto* columns = dynamic_cast<TImportASCIIForm*>(&d))
            columns->ReadOptions();
        return int(QDialog::Accepted);
    };
    if (QAction* import = Plan.findChild<QAction*>("mi_LoadASCIIGroundPoints"))
        import->trigger();
    QApplication::processEvents();
    Plan.ExecDialog = nullptr;
}

}  // namespace vialtro::testing
