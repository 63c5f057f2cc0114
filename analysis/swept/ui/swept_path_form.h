#pragma once
// TSweptPathForm, "Ανάλυση Τροχιών Οχημάτων": the vehicle library window.
// The user picks the current design vehicle from the library list, looks at
// it (its profile drawing above, a schematic of the whole combination in
// plan below), edits user vehicles unit by unit in the pages beside it,
// duplicates and deletes vehicles, and sets the options of a swept-path
// computation (side, layer of placed vehicles, step, auxiliary elements).
//
// The opener creates the window, hides what its task does not need
// (HideOptions, HideSide, HideLayer), calls FillForm, shows it modally and
// after OK reads Side().
#include "engine/vector_types.h"
#include "engine/vectors.h"

#include <QDialog>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class QToolButton;
class QWheelEvent;

namespace polyra {
class TPolyraControl;
class vcTControl;
}  // namespace polyra

namespace vialtro {

class TCar;
class TDrawing;
class TGrx;
class TProject;

class TSweptPathForm : public QDialog {
public:
    explicit TSweptPathForm(QWidget* Parent = nullptr);
    ~TSweptPathForm() override;

    // ---- the window frame ----
    // Fills the list from the library (sorted by family, then name), the
    // options from the settings, the unit pages and the preview.
    void FillForm();
    // The layouts of the openers: the option column hidden (the vehicle
    // panel widened to the left), the side choice hidden, or the layer
    // choice hidden; the controls below move up.
    void HideOptions();
    void HideSide();
    void HideLayer();
    // The side chosen: 0 both, 1 left, 2 right.
    int Side() const;

    // The handlers of the list and the buttons.
    void CarListClick();
    void CarListDblClick();
    void btnDuplicateCarClick();
    void btnDeleteCarClick();
    void btnEditFileClick();
    void btnReloadClick();
    // The options into the settings, the selected vehicle current.
    void ApplyOptions();
    // Asks whether the edits of the vehicle are to be saved; false when the
    // user cancelled.
    bool SaveQuestion();

    // Asks for a text (the name of a duplicate), Value holding the proposal;
    // false when cancelled. A test puts its own answer here.
    std::function<bool(const std::string& Caption, const std::string& Prompt, std::string& Value)> InputQuery;
    // Shows a vehicle file in the file manager.
    std::function<void(const std::filesystem::path& File)> ShowFile;

    // The selected vehicle's name, empty with none.
    std::string SelectedName() const;
    // The text of a list item: "[" family "] " name.
    static std::string ItemText(const std::string& Name, const TCar& Car);
    // The library's names sorted by family, then name, by code units.
    static std::vector<std::string> SortedNames();

    // The project of the opener (not used by the window).
    TProject* Project = nullptr;
    bool formHasChanges = false;

    // ---- the unit pages ----
    struct TEditMinMax {
        double Min = -10, Max = 1000;
    };
    // The unit's length as the pages show it: Length when positive, else the
    // sum of its parts (for the last unit of a combination corrected by its
    // pin).
    static double DisplayedUnitLength(const TCar& Car, int32_t iPart);
    // A field key as its layer suffix: "0WB" gives "WB_0", "1FrontWheels2"
    // gives "FrontWheels_12".
    static std::string LayerSuffix(const std::string& Key);
    // Whether unit 2 of the vehicle is a semitrailer (not a drawbar trailer).
    static bool IsSemitrailer(const TCar& Car);
    void RebuildCarPanel();
    void ApplyCarEdits();
    std::map<std::string, QLineEdit*> Edits;
    std::map<const QLineEdit*, TEditMinMax> EditRanges;
    std::map<std::string, QComboBox*> Combos;
    // The unit under the mouse (0-based), -1 for none.
    int32_t currentPart = -1;
    std::vector<QLabel*> InfoLines;
    std::vector<QTabWidget*> UnitPages;

    // ---- the preview ----
    enum class TCameraActionTag { caaNone, caaPan };
    struct TCameraAction {
        TCameraActionTag Tag = TCameraActionTag::caaNone;
        polyra::vcTVector2i AnchorS = polyra::vcVector2i(0, 0);
        polyra::vcTVector2 AnchorW = polyra::vcVector2(0, 0);
    };
    struct TCamera {
        polyra::vcTVector2 Position = polyra::vcVector2(0, 0);
        double Scale = 1;
        TCameraAction Action;
    };
    // The profile drawing of the selected vehicle, else of its parent; none
    // when neither has one or it does not read.
    void LoadDrawing();
    // The drawing moved and scaled into the unit square about the origin;
    // an empty drawing stays as it is.
    void DrawingRecenter();
    void DrawDrawing() const;
    void ResetCameraAction();
    void ZoomPreviewExtents();
    // The dimension and label of a numeric field turned blue (Enter) or
    // given their colours back.
    void HighlightField(const QLineEdit* Edit, bool Enter);
    // The wheel over the window: the unit pages scroll, the preview zooms
    // about the pointer; false elsewhere.
    bool PreviewWheel(const QPoint& Global, int Delta);
    polyra::vcTVector2 ScreenToDrawing(int X, int Y) const;
    // The height of the drawing area: the whole preview in full view, else
    // its upper half.
    int DrawingHeight() const;
    TDrawing* Drawing() const;
    TGrx* DrawingView() const;
    TCamera Camera;
    double angleFactor = 0;
    int32_t CarColor = 0x004080, DimColor = 0x666666, LabColor = 0x00509F;

    // ---- controls ----
    QListWidget* CarList = nullptr;
    QPushButton *btnEditFile = nullptr, *btnReload = nullptr, *btnDuplicateCar = nullptr, *btnDeleteCar = nullptr;
    QWidget* stackPanel1 = nullptr;
    QGroupBox *radDirection = nullptr, *radSide = nullptr, *radLayer = nullptr;
    QButtonGroup *radDirectionItems = nullptr, *radSideItems = nullptr, *radLayerItems = nullptr;
    QLineEdit* edLayer = nullptr;
    QLabel* lblSweptStep = nullptr;
    QLineEdit* edSweptStep = nullptr;
    QCheckBox* chk_Debug = nullptr;
    QGroupBox* mainCarPanel = nullptr;
    QWidget* InfoPanel = nullptr;
    QScrollArea* CarSettingsBox = nullptr;
    QWidget* gbPreview = nullptr;
    polyra::TPolyraControl* PolyraControl = nullptr;
    QToolButton *btnFullProfileView = nullptr, *btnZoomExtends = nullptr;
    QPushButton *Button1 = nullptr, *Button4 = nullptr, *Button5 = nullptr;
    QPushButton *Button2 = nullptr, *Button3 = nullptr;

    void accept() override;
    void reject() override;

protected:
    void wheelEvent(QWheelEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    void SelectName(const std::string& Name);
    void ShowSelected();
    void BuildUnitPages(QTabWidget& Pages, TCar& Car, int32_t i);
    int FieldLeft() const;
    void FieldChanged(QObject* Control);
    void SetUpPreview();
    void FreePreview();
    void Paint();
    void ChooseLayerColor(int32_t& Color);
    void Invalidate();

    std::unique_ptr<polyra::vcTControl> Context;
    std::unique_ptr<TProject> FDrawingProject;
    // The colours the highlighted layers had.
    int32_t FSavedLab = 0, FSavedDim = 0;
    bool FApplyQueued = false, FFilling = false;
};

}  // namespace vialtro
