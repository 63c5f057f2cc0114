/*
 * Runs the rebuild of a road object behind a small progress window and reports the result.
 * RunT3dUpdate calls UpdateT3dObjectWithProgress, which puts the window on the stack and hands its
 * callback to the scene. The scene reports steps through that callback while the call is still
 * running, so the window must draw itself without help from the event loop.
 */
#include "view3d/dialogs/t3d_update_form.h"

#include "core/message_box.h"
#include "core/translate.h"

#include <QLabel>

#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace vialtro {

TT3dUpdateForm::TT3dUpdateForm(QWidget* Owner) : QDialog(Owner)
{
    setObjectName("T3dUpdateForm");
    setWindowTitle(QString::fromStdString(TranslateText("Ενημέρωση 3D")));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    lbCurrentTask = new QLabel(this);
    lbCurrentTask->setObjectName("lbCurrentTask");
    pbCurrentTask = new QProgressBar(this);
    pbCurrentTask->setObjectName("pbCurrentTask");
    pbCurrentTask->setRange(0, 24);
    pbCurrentTask->setValue(0);
    pbCurrentTask->setTextVisible(false);
    auto* box = new QVBoxLayout(this);
    box->addWidget(lbCurrentTask);
    box->addWidget(pbCurrentTask);
    setFixedSize(360, 84);
}

std::string TT3dUpdateForm::StepText(int32_t Index)
{
    switch (Index) {
    case 0: return TranslateText("Ανάγνωση δρόμου");
    case 22: return TranslateText("Δημιουργία τρισδιάστατου δρόμου");
    case 23: return TranslateText("Ολοκλήρωση ενημέρωσης");
    default: return TranslateText("Συναρμογή εδάφους#ShowProgress#");
    }
}

void TT3dUpdateForm::UpdateT3dObjectCallback(int32_t Index, int32_t /*Count*/)
{
    lbCurrentTask->setText(QString::fromStdString(StepText(Index)));
    // QProgressBar ignores a value outside its range, so the index is clamped first: 30 moves the
    // bar to 24 instead of leaving it where it was.
    pbCurrentTask->setValue(std::clamp(Index, pbCurrentTask->minimum(), pbCurrentTask->maximum()));
    repaint();
}

TProgressCallback TT3dUpdateForm::Callback()
{
    // The lambda holds a bare this, so it must not be called after the window is gone.
    return [this](int32_t Index, int32_t Count) { UpdateT3dObjectCallback(Index, Count); };
}

TT3dObject* UpdateT3dObjectWithProgress(QWidget* Owner, TVialtro3d& Scene, int32_t TerrainId,
                                        const TRoadSetIds& RoadSetIds)
{
    TT3dUpdateForm progress(Owner);
    progress.show();
    progress.UpdateT3dObjectCallback(0, 24);
    return Scene.UpdateT3dObject(TerrainId, RoadSetIds, progress.Callback());
}

bool RunT3dUpdate(QWidget* Owner, TVialtro3d& Scene, int32_t TerrainId, const TRoadSetIds& RoadSetIds,
                  const std::function<void(TT3dObject&)>& Built)
{
    try {
        TT3dObject* object = UpdateT3dObjectWithProgress(Owner, Scene, TerrainId, RoadSetIds);
        if (!object)
            return false;
        // Built runs inside the try, so an exception from it is also shown as an error and gives
        // false. A null object has already returned false without a message.
        if (Built)
            Built(*object);
    } catch (const std::exception& e) {
        ShowMessageBoxEx(e.what(), TMsgKind::Error, MsgButtons({TMsgButton::OK}));
        return false;
    }
    // The progress window was destroyed when the call above returned, so it can't cover this box.
    ShowMessageBoxEx(TranslateText("Η ενημέρωση του 3D έγινε με επιτυχία."), TMsgKind::Information,
                     MsgButtons({TMsgButton::OK}));
    return true;
}

}  // namespace vialtro
