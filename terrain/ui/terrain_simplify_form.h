#pragma once
// The window of the terrain-driven simplifier: options, runs previewed as
// coloured points (eliminated, kept, locked) under a pan-and-zoom camera, and
// the commit of the last run's marks. Nothing changes the terrain before
// CommitResults.
#include "engine/vector_types.h"
#include "engine/vectors.h"
#include "terrain/simplification/terrain_simplification.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace vialtro {

class TTerrain;
class TTerrainSimplifyForm;

enum TSimplifyActionTag { spNone = 0, spPan = 1 };

struct TSimplifyAction {
    TSimplifyActionTag Tag = spNone;
    int AnchorSX = 0, AnchorSY = 0;
    polyra::vcTVector2 AnchorW = polyra::vcVector2(0, 0);
};

struct TSimplifyCamera {
    polyra::vcTVector2 Position = polyra::vcVector2(0, 0);  // world point at the preview's centre
    double Scale = 1;                   // pixels per world unit
    TSimplifyAction Action;
};

// The preview surface; it paints through its window.
class TSimplifyPreview : public QWidget {
public:
    explicit TSimplifyPreview(TTerrainSimplifyForm& AForm, QWidget* Parent);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    TTerrainSimplifyForm& Form;
};

class TTerrainSimplifyForm : public QDialog {
public:
    // The plan positions of the road axes, sampled at every unit of station;
    // asked for only when the road-distance option is used.
    using TRoadAxes = std::function<std::vector<polyra::vcTArrayOfVector2>()>;

    explicit TTerrainSimplifyForm(QWidget* Parent = nullptr);
    ~TTerrainSimplifyForm() override;

    QGroupBox* gbOptions = nullptr;
    QLabel* lbDescription = nullptr;
    QRadioButton* rbUseSphere = nullptr;
    QLineEdit* edSphereRadius = nullptr;
    QRadioButton* rbUseCylinder = nullptr;
    QLineEdit* edCylinderRadius = nullptr;
    QLineEdit* edCylinderHeight = nullptr;
    QCheckBox* cbPreserveLinePoints = nullptr;
    QCheckBox* cbPreserveTerrainCloseToRoads = nullptr;
    QLineEdit* edMinDistanceFromRoads = nullptr;
    QPushButton* bnRun = nullptr;
    QPushButton* bnOk = nullptr;
    QPushButton* bnCancel = nullptr;
    QGroupBox* gbPreview = nullptr;
    TSimplifyPreview* Preview = nullptr;
    QStatusBar* sbStatusBar = nullptr;
    QLabel* lbPanels[3] = {nullptr, nullptr, nullptr};
    QProgressBar* pbProgress = nullptr;

    terrain_simplification::TTerrainSimplify TerrainSimplify;
    double MinDistanceCovered = -1;
    bool TestHasBeenRun = false;
    TSimplifyCamera Camera;
    TTerrain* Terrain = nullptr;
    TRoadAxes RoadAxes;

    // Binds the window to the terrain; false, after the error's message was
    // shown and with the terrain untouched, when the terrain's points
    // cannot be simplified (a point outside the project's range).
    bool Initialize(TTerrain& ATerrain, TRoadAxes ARoadAxes);
    // One run; false, with nothing changed, when an edit does not hold a number.
    bool RunAlgorithm();
    // Deletes the triangles touching an eliminated point, then the points.
    void CommitResults();
    void ComputeRoadDistances();
    void OptionsToControls();
    bool ControlsToOptions();
    void UpdateView();
    void UpdateStatusBar();
    void ZoomExtents();
    polyra::vcTVector2 ScreenToWorld(int X, int Y) const;
    void ResetCameraAction();
    // Zooms about the screen point by the wheel's delta.
    void WheelZoom(int X, int Y, int Delta);
    void PaintPreview(QPainter& P, int W, int H) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // The first showing fits the camera to the laid-out preview.
    void showEvent(QShowEvent* e) override;

private:
    bool Shown = false;
};

// The smallest distance from (X, Y) to the segments of Polyline; the largest
// double when it has no segment.
double DistanceToPolyline(const polyra::vcTArrayOfVector2& Polyline, double X, double Y);

}  // namespace vialtro
