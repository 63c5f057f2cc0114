#pragma once
// TT3dSkySettingsForm: the environment dialog of a 3D view. It edits a
// private copy of the view's sky (state, fog, sun, moon, stars, clouds) and
// shows it over the backdrop terrain through a small camera of its own;
// "Εφαρμογή" and "Εντάξει" hand the sky of the last preview back to the
// view. The preview is drawn in an off-screen OpenGL context and shown as
// a picture.
#include "view3d/sky/sky_camera.h"
#include "view3d/sky/sky_settings.h"

#include <QDialog>
#include <QImage>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QMenu;
class QPushButton;
class QSlider;
class QTabWidget;
class QToolButton;

namespace polyra {
class vcTOffScreen;
}

namespace vialtro {

class TGrx3d;
class TT3dSky;
class TTerrainDEM;
class TTerrainDEMRenderer;
class TSkyPreviewControl;

// One track bar of the sky: its position from the settings and back.
struct TSkyTrack {
    const char* Name;
    const char* Page;
    const char* Group;
    const char* Label;
    int32_t Max;
    int32_t Tick;
    std::function<void(TT3dSkySettings&, int32_t)> Write;
    std::function<double(const TT3dSkySettings&)> Read;  // the position, unrounded
};
const std::vector<TSkyTrack>& SkyTracks();
// The position a bar shows for the settings: rounded half to even, held to
// the bar's range.
int32_t SkyTrackPosition(const TSkyTrack& Track, const TT3dSkySettings& Settings);

class TT3dSkySettingsForm : public QDialog {
    Q_OBJECT
public:
    explicit TT3dSkySettingsForm(QWidget* Owner);
    ~TT3dSkySettingsForm() override;

    // Binds the dialog to the view and loads a copy of its sky.
    void ImportSky(TGrx3d* AGrx);
    // The sky of the last preview back to the view (nothing when no
    // preview was made since the last export); the view redraws.
    void ExportSky();
    // The controls into the copy's requested settings, applied.
    void UpdatePreviewSky();
    void SkySettingChanged();
    void UpdateToolButtons();
    // The preview picture anew (empty without OpenGL).
    void RenderPreview();
    const QImage& PreviewImage() const { return FPreview; }
    QSlider* Track(const char* Name) const;

    void tbSkyStateClick();
    void StepTrack(QSlider* Bar, int32_t Step, bool Wrap);

    TGrx3d* Grx = nullptr;
    std::unique_ptr<TT3dSky> Sky;
    TT3dSkyCamera Camera;
    TTerrainDEM* SampleTerrain = nullptr;
    std::unique_ptr<TTerrainDEMRenderer> TerrainRenderer;
    bool SuspendPreview = false;
    bool SettingsChanged = false;
    bool LightingChanged = false;
    bool HitTerrain = false;
    polyra::vcTVector3 HitPoint{};

    QTabWidget* pcSkySettings = nullptr;
    QComboBox* cbSkyState = nullptr;
    QComboBox* cbFogType = nullptr;
    TSkyPreviewControl* pnPreview = nullptr;
    QToolButton* tbPreviewAutoUpdate = nullptr;
    QToolButton* tbPreviewUpdate = nullptr;
    QToolButton* tbSkyState = nullptr;
    QMenu* pmSkyState = nullptr;
    QToolButton* tbSunPositionLeft = nullptr;
    QToolButton* tbSunPositionRight = nullptr;
    QToolButton* tbCloudCoverInc = nullptr;
    QToolButton* tbCloudCoverDec = nullptr;
    QToolButton* tbCloudOffsetDec = nullptr;
    QToolButton* tbCloudOffsetInc = nullptr;
    QToolButton* tbMoonPositionLeft = nullptr;
    QToolButton* tbMoonPositionRight = nullptr;
    QToolButton* tbMoonPhaseChange = nullptr;
    // The preview options (page "Terrain (*)", hidden).
    QSlider* tbDrawingDistance = nullptr;
    QCheckBox* cbWireframe = nullptr;
    QCheckBox* cbInformation = nullptr;
    QCheckBox* cbUseShaders = nullptr;
    QCheckBox* cbUseBufferObjects = nullptr;
    QCheckBox* cbLODEnabled = nullptr;
    QSlider* tbLODQuality = nullptr;
    QCheckBox* cbLODLinkMerging = nullptr;
    QCheckBox* cbLODLinkColoring = nullptr;
    QCheckBox* cbLODCrackFixing = nullptr;
    QPushButton* bnOk = nullptr;
    QPushButton* bnApply = nullptr;
    QPushButton* bnCancel = nullptr;

    // The preview's input: keys, buttons and moves at control pixels.
    bool PreviewKeyDown(int Key, Qt::KeyboardModifiers Shift);
    void PreviewMouseDown(Qt::MouseButton Button, int X, int Y);
    void PreviewMouseMove(Qt::MouseButtons Buttons, int X, int Y);
    void PreviewMouseUp(Qt::MouseButton Button);
    void PreviewResized(int Width, int Height);

private:
    void RelightBackdrop();
    double GetBodyVisibility(const class TCelestialBody& Body) const;
    void RenderFrame();
    void InvalidatePreview();
    std::unique_ptr<polyra::vcTOffScreen> FContext;
    bool FContextFailed = false;
    QImage FPreview;
    std::vector<QSlider*> FTracks;
};

}  // namespace vialtro
