#pragma once
// The pages of the general options dialog, one per section of its tree.
// Each copies its settings (core/program_settings.h, core/language.h) into
// its controls in WriteToFrame and back in ReadFromFrame.
#include "ui/options/options_frame.h"

#include <array>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace vialtro {

class TGeneralOptionsFrame : public TOptionsFrame {
    Q_OBJECT
public:
    using TOptionsFrame::TOptionsFrame;
};

// "Εκκίνηση": the welcome screen and the version check.
class TGeneralOptionsStartupFrame : public TGeneralOptionsFrame {
    Q_OBJECT
public:
    explicit TGeneralOptionsStartupFrame(TOptionsForm* Owner);
    std::string GetFrameDescription() const override;
    void ReadFromFrame() override;
    void WriteToFrame() override;
    QCheckBox *cbWelcomeScreen, *cbPresentation, *cbPresentationAnimated, *cbPresentationDelay;
    QLineEdit* edPresentationDelayPeriod;
    QCheckBox* cbAutomaticVersionCheck;
    QPushButton* bnCheckNow;

private:
    void CheckNow();
};

// "Εμφάνιση": antialiasing, rendering and hints.
class TGeneralOptionsDisplayFrame : public TGeneralOptionsFrame {
    Q_OBJECT
public:
    explicit TGeneralOptionsDisplayFrame(TOptionsForm* Owner);
    std::string GetFrameDescription() const override;
    void ReadFromFrame() override;
    void WriteToFrame() override;
    void UpdateFrameControlState() override;
    QCheckBox *cbSoftwareAntialiasing, *cbHardwareAntialiasing;
    QComboBox* cmbQuality;
    QCheckBox *cbSoftwareRenderingOnly, *cbShowHintUnderMouse;

private:
    bool FHardware;
    int FQuality;
    bool FSoftwareOnly;
};

// "Χάραξη": angle units, the azimuth axis and the decimals of exports.
class TGeneralOptionsRoadFrame : public TGeneralOptionsFrame {
    Q_OBJECT
public:
    explicit TGeneralOptionsRoadFrame(TOptionsForm* Owner);
    std::string GetFrameDescription() const override;
    void ReadFromFrame() override;
    void WriteToFrame() override;
    QRadioButton *rbDegrees, *rbGrads, *rbAxisX, *rbAxisY;
    QLineEdit *edXYDecs, *edKMDecs;
};

// "Μηκοτομή": the profile's decimals and the step of the cascade.
class TGeneralOptionsLseFrame : public TGeneralOptionsFrame {
    Q_OBJECT
public:
    explicit TGeneralOptionsLseFrame(TOptionsForm* Owner);
    std::string GetFrameDescription() const override;
    void ReadFromFrame() override;
    void WriteToFrame() override;
    // Screen Δx, Δy, slopes, then ASCII Δx, Δy, slopes.
    std::array<QLineEdit*, 6> edDecs;
    QLineEdit* edStepKatarrakti;
    QCheckBox *cbRangeCheckXth, *cbPrintOverlapping;
};

// "Διατομές": the sections' decimals and the libraries of new projects.
class TGeneralOptionsCSecFrame : public TGeneralOptionsFrame {
    Q_OBJECT
public:
    explicit TGeneralOptionsCSecFrame(TOptionsForm* Owner);
    std::string GetFrameDescription() const override;
    void ReadFromFrame() override;
    void WriteToFrame() override;
    // Edit XY, Show Klish, Show XY, Export XY, Export KM.
    std::array<QLineEdit*, 5> edDecs;
    // Tasks, typicals, drawings, walls.
    std::array<QLineEdit*, 4> edLibraries;
    std::array<QPushButton*, 4> bnLibraries;
    std::array<std::string, 4> Pending;

private:
    void ChooseLibrary(int Index);
};

// "3D": camera sensitivity, the recording history and the hints.
class TGeneralOptions3DFrame : public TGeneralOptionsFrame {
    Q_OBJECT
public:
    explicit TGeneralOptions3DFrame(TOptionsForm* Owner);
    std::string GetFrameDescription() const override;
    void ReadFromFrame() override;
    void WriteToFrame() override;
    void UpdateFrameControlState() override;
    QSlider *tbMove, *tbRotate, *tbZoom;
    QSpinBox* udHistoryLimit;
    QCheckBox* cbAutoShow;
    QSlider* tbShowDelay;
    QLabel* lbShowDelay;
    QCheckBox* cbAutoHide;
    QSlider* tbHideDelay;
    QLabel* lbHideDelay;
    // The render grid's bind address and what opening it means.
    QLineEdit* edGridBindAddress;
    QLabel* lbGridBindAddressNote;
    QWidget* FindInvalidControl() override;
    std::string InvalidControlMessage(QWidget* Bad) const override;

    // The text of a delay label.
    static std::string DelayText(int Milliseconds);
};

// "Αρχεία": autosave, backups, locks, thumbnails and export folders.
class TGeneralOptionsFilesFrame : public TGeneralOptionsFrame {
    Q_OBJECT
public:
    explicit TGeneralOptionsFilesFrame(TOptionsForm* Owner);
    std::string GetFrameDescription() const override;
    void ReadFromFrame() override;
    void WriteToFrame() override;
    // A number outside what the page keeps is refused with its range.
    QWidget* FindInvalidControl() override;
    std::string InvalidControlMessage(QWidget* Bad) const override;
    // The minutes between automatic saves the page keeps.
    static constexpr int MinAutoSaveEvery = 5, MaxAutoSaveEvery = 1440;
    QCheckBox* cbAutoSave;
    QLineEdit* edAutoSaveEvery;
    QLineEdit* edMaxBackupFiles;
    QCheckBox *cbBackupWithQzw, *cbLockFiles, *cbNetThumbnails;
    QRadioButton *rbSameAsProject, *rbRememberLast;
    QCheckBox* cbExportComposite;
};

// "GIS": the WMS server, its layer and the coordinate systems.
class TGeneralOptionsGISFrame : public TGeneralOptionsFrame {
    Q_OBJECT
public:
    explicit TGeneralOptionsGISFrame(TOptionsForm* Owner);
    std::string GetFrameDescription() const override;
    void ReadFromFrame() override;
    void WriteToFrame() override;
    void OnCommit() override;
    QLineEdit* edUrl;
    QPushButton *bnRefresh, *bnHelp;
    QComboBox *cmbLayer, *cmbWmsCrs;
    QLineEdit *edProjectCrs, *edDemCrs;
    QCheckBox *cbBackgroundDownload, *cbNoCorrection;
    bool Changed = false;

    // Requests the capabilities when the address is longer than 10
    // characters and fills the lists from them.
    void Refresh();
    // The help button with the keyboard modifiers held.
    void Help(bool Ctrl, bool Shift);

    // The address that "Request=GetCapabilities" opens.
    static std::string CapabilitiesUrl(const std::string& Url);

private:
    void FillLayers();
    void FillSystems();
    bool FFilling = false;
};

// "Τοπικές ρυθμίσεις": the language of the next start and the design
// specifications.
class TGeneralOptionsRegionalSettingsFrame : public TGeneralOptionsFrame {
    Q_OBJECT
public:
    explicit TGeneralOptionsRegionalSettingsFrame(TOptionsForm* Owner);
    std::string GetFrameDescription() const override;
    void ReadFromFrame() override;
    void WriteToFrame() override;
    QComboBox *cmbLanguage, *cmbCountry;
};

// "Γενικά": the dock layouts (changed at once) and the drawing-properties
// tool bar.
class TGeneralOptionsMiscFrame : public TGeneralOptionsFrame {
    Q_OBJECT
public:
    explicit TGeneralOptionsMiscFrame(TOptionsForm* Owner);
    std::string GetFrameDescription() const override;
    void ReadFromFrame() override;
    void WriteToFrame() override;
    void UpdateFrameControlState() override;
    QCheckBox* cbDrawingAttributes;
    QListWidget* lbLayouts;
    QPushButton *bnStore, *bnDelete, *bnRename;
    QLineEdit* edRename;

    void FillLayouts();
    void StoreLayout();
    void DeleteLayout();
    void StartRename();
    void FinishRename(bool Store);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};

}  // namespace vialtro
