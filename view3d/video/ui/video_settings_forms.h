#pragma once
// The option dialogs of the video pages: the recording options of the
// recorder page's state ("Επιλογές Δημιουργίας Video"), applied to the
// preview while the dialog is open and undone on Cancel, and the program's
// general video options ("Γενικές Επιλογές Video").
#include "view3d/video/video_production.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QSlider;
class QTabWidget;

namespace vialtro {

class TT3dVideoState;

class TT3dVideoRecordSettingsForm : public QDialog {
    Q_OBJECT
public:
    explicit TT3dVideoRecordSettingsForm(QWidget* Parent = nullptr);
    ~TT3dVideoRecordSettingsForm() override;

    // The state is edited in place; a copy is kept for Cancel.
    void ImportSettings(TT3dVideoState& AVideoState);

    std::function<void()> InvalidateWorld;
    std::function<void()> UpdateDisplay;

    QTabWidget* pcSettings = nullptr;
    QSlider *trMotionBlurDensity = nullptr, *trAntialiasingCPU = nullptr, *trAntialiasingGPU = nullptr,
            *trQuality = nullptr;
    QCheckBox *cbMotionBlurAdaptive = nullptr, *cbMotionBlurJittering = nullptr, *cbOverlayVersion = nullptr,
              *cbOverlayLogo = nullptr;
    QComboBox* coFCCHandler = nullptr;

    // Cancel: the state as it was imported.
    void reject() override;

private:
    void ControlsToState(bool Redraw);
    void UpdateHints();

    bool Initializing = false;
    TT3dVideoState* VideoState = nullptr;
    std::unique_ptr<TT3dVideoState> VideoStateBackup;
};

// "Επιλογές Παραγωγής Video": the codec and quality kept with the
// producer's settings.
class TT3dVideoProduceSettingsForm : public QDialog {
    Q_OBJECT
public:
    explicit TT3dVideoProduceSettingsForm(QWidget* Parent = nullptr);
    void ImportSettings(const TT3dVideoProductionState& AState);
    // The state with the "X265" code and the chosen quality.
    TT3dVideoProductionState ExportSettings() const;

    QComboBox* coFCCHandler = nullptr;
    QSlider* trQuality = nullptr;

private:
    TT3dVideoProductionState VideoState;
};

class TT3dVideoSettingsForm : public QDialog {
    Q_OBJECT
public:
    explicit TT3dVideoSettingsForm(QWidget* Parent = nullptr);

    // The boxes take the program's settings, and give them back.
    void ImportSettings();
    void ExportSettings() const;

    QCheckBox *cbNotificationSound, *cbAutoFileOpen, *cbFileKeep, *cbAutoFileName, *cbPreviewPostProcessing,
        *cbAutoRewind, *cbIgnoreEncodingState;
};

}  // namespace vialtro
