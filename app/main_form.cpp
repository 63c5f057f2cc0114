#include "app/main_form.h"

#include "core/folders.h"
#include "core/log.h"

#include <algorithm>

namespace vialtro {

std::vector<TMainForm*> MainFormList;

TMainForm::TMainForm()
{
    setObjectName("MainForm");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(ProgramTitle));
    resize(1024, 720);
    MainFormList.push_back(this);
}

TMainForm::~TMainForm() { MainFormList.erase(std::remove(MainFormList.begin(), MainFormList.end(), this), MainFormList.end()); }

bool TMainForm::OpenRequestedFile(const std::filesystem::path& file)
{
    LogLine("Open request: " + file.string());
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    return true;
}

}  // namespace vialtro
