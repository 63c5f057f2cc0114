#pragma once
// TDxfViewer: a small read-only preview of a project document inside a
// panel of a dialog, in an engine control of its own: the plan's roads and
// its drawing over a grey sheet, panned by dragging with any button and
// zoomed about the pointer by the wheel. It owns its preview project,
// apart from the user's projects.
#include "engine/vector_types.h"
#include "engine/vectors.h"

#include <QObject>

#include <filesystem>
#include <memory>
#include <string>

class QMouseEvent;
class QWheelEvent;
class QWidget;

namespace polyra {
class TPolyraControl;
class vcTControl;
}  // namespace polyra

namespace vialtro {

class TGrx;
class TProject;

class TDxfViewer : public QObject {
    Q_OBJECT
public:
    enum class TCameraActionTag { caaNone, caaPan };
    struct TCameraAction {
        TCameraActionTag Tag = TCameraActionTag::caaNone;
        polyra::vcTVector2i AnchorS = polyra::vcVector2i(0, 0);
        polyra::vcTVector2 AnchorW = polyra::vcVector2(0, 0);
    };
    struct TCamera {
        polyra::vcTVector2 Position = polyra::vcVector2(0, 0);  // the world point at the control's centre
        double Scale = 1;                   // pixels per world unit
        TCameraAction Action;
    };

    // The control fills Panel; no preview project yet.
    TDxfViewer(QObject* AOwner, QWidget* Panel);
    ~TDxfViewer() override;

    // An empty preview project with a plan view and a current terrain.
    void NewProject();
    // The project document for preview; a missing file or one that does not
    // load leaves no preview project (the grey sheet alone).
    void LoadQzw(const std::filesystem::path& FileName);
    // Fits the preview's limits into the panel; nothing for empty limits.
    void ZoomExtents();
    // Colours the preview drawing's layers named Layer1 and Layer2, or with
    // Undo gives them back the colours saved by the last call without Undo.
    void HighLightLayer(const std::string& Layer1, const std::string& Layer2, bool Undo, int Color);
    void ResetCameraAction();
    TGrx* GetGrx() const;
    TProject* GetProject() const { return Project.get(); }

    // The world point under a control pixel.
    polyra::vcTVector2 ScreenToWorld(int X, int Y) const;
    // The wheel's zoom factor for a delta: |delta| / 1000 + 1, at most 2,
    // its reciprocal for delta <= 0.
    static double WheelFactor(int Delta);

    TCamera Camera;
    polyra::TPolyraControl* PolyraControl;
    std::unique_ptr<polyra::vcTControl> Context;
    QWidget* Panel;
    std::unique_ptr<TProject> Project;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void FreeProject();
    void Paint();
    void MouseDown(QMouseEvent* E);
    void MouseMove(QMouseEvent* E);
    void MouseUp(QMouseEvent* E);
    bool Wheel(QWheelEvent* E);
    void Invalidate();
};

}  // namespace vialtro
