#pragma once
// TT3dUpdateForm: the small window that stays on top while a scene object
// is rebuilt from the plan, telling the step under way (0 to 24).
#include "view3d/scene/scene_objects.h"

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;

namespace vialtro {

class TT3dUpdateForm : public QDialog {
    Q_OBJECT
public:
    explicit TT3dUpdateForm(QWidget* Owner);

    // The progress of the rebuild: the step's text and the bar at Index,
    // drawn at once.
    void UpdateT3dObjectCallback(int32_t Index, int32_t Count);
    // The callback bound to this window.
    TProgressCallback Callback();
    // The text shown for a step.
    static std::string StepText(int32_t Index);

    QLabel* lbCurrentTask = nullptr;
    QProgressBar* pbCurrentTask = nullptr;
};

// Rebuilds the road object of the terrain and the road sets with the
// progress window shown over Owner; the object made, or null.
TT3dObject* UpdateT3dObjectWithProgress(QWidget* Owner, TVialtro3d& Scene, int32_t TerrainId,
                                        const TRoadSetIds& RoadSetIds);
// The same, then the outcome in a message box: the success, or the reason
// the build failed (the scene is then as it was). Built runs on the object
// made before the box shows. True on success.
bool RunT3dUpdate(QWidget* Owner, TVialtro3d& Scene, int32_t TerrainId, const TRoadSetIds& RoadSetIds,
                  const std::function<void(TT3dObject&)>& Built = {});

}  // namespace vialtro
