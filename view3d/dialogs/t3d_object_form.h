#pragma once
// TT3dObjectForm: the manager of a project's scene objects: one row per
// object with its name (which the user may edit), its terrain and the
// roads of its road models; the selected object can be rebuilt from the
// plan or removed. Changes apply at once and mark the project changed.
#include <QDialog>

#include <functional>
#include <string>

class QAction;
class QTableWidget;
class QToolBar;

namespace vialtro {

class TCommonForm;
class TGrx3d;
class TProject;
class TVialtro3d;

class TT3dObjectForm : public QDialog {
    Q_OBJECT
public:
    explicit TT3dObjectForm(QWidget* Owner);
    ~TT3dObjectForm() override;

    // One row per scene object; the tool buttons follow the selected one.
    void UpdateControls();
    // The object of a row becomes the selected one (column 1 cells only).
    void SelectCell(int Row, int Column);
    // Editing a name: its text and object are kept, the buttons disabled;
    // the commit renames the object unless the text is blank.
    void BeginRename(int Row);
    void CommitRename(const QString& Text);
    bool Renaming() const { return StoredT3dObjectIndex >= 0; }
    // Rebuild of the selected object from the plan, with the progress
    // window; the outcome in a message box.
    void tbUpdateClick();
    // Removal of the selected object; the selection stays in the list.
    void tbDeleteClick();
    // The roads of an object's road models, ", " between, "<??>" for a road
    // set without a plan road.
    std::string RoadNames(int32_t Index) const;

    TVialtro3d* Scene() const;

    TProject* Project = nullptr;
    // The 3D window: its controls follow a change of the object it shows.
    TCommonForm* ParentForm = nullptr;
    TGrx3d* Grx = nullptr;
    int32_t T3dObjectIndex = 0;
    std::string StoredT3dObjectName;
    int32_t StoredT3dObjectIndex = -1;
    QToolBar* ToolBar = nullptr;
    QAction* tbUpdate = nullptr;
    QAction* tbDelete = nullptr;
    QTableWidget* sgT3dObjects = nullptr;

private:
    // The project is changed: saving is asked for on closing; the 3D window
    // and the main menu follow.
    void ProjectChanged(bool WindowControls);
    bool FFilling = false;
};

}  // namespace vialtro
