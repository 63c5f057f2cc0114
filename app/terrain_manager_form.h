#pragma once
// TTerrainManagerForm2: "Διαχείριση Εδάφους", the modal dialog in which the
// user manages the project's terrains and the layers of the chosen one. Two
// property grids, one row per terrain and one row per layer of the current
// terrain, show the name, the switches of the plan view's settings and of
// the print settings, the colour and read-only counts and statistics; tool
// buttons create, copy and delete terrains and layers, select their points
// in the plan view, copy the selected terrain objects into a terrain and
// import or export a layer's points as text. Every change goes into the
// live model at once; closing undoes nothing.
//
// The layer export writes one line per point of the layer, X, Y, Z with 3
// decimals and the name, separated by ", " or, for a ".csv" file (in any
// letter case), by the program's list separator and a space. The file is
// UTF-8 with CR LF line ends, a name holding the separator, a quote or a
// line end is quoted as the grids' delimited exports quote it, and the file
// is replaced atomically.
#include "terrain/ui/terrain_point_import_form.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QSplitter;
class QToolBar;
class QAction;
class QWidget;

namespace vialtro {

class TCommonForm;
class TGrx;
class TObjectInspector;
class TProject;
class TPropertyGrid2;
class TTerrain;
class TTerrainLayer;
class TTerrainSet;
class TTerrainSetViewSettings;
class TTerrainManagerRow;
class TGeneralProperty;

// The text of the layer export: the points of Terrain in Layer, in the
// terrain's point order, for a file of the given name.
std::string TerrainLayerExportText(const TTerrain& Terrain, const TTerrainLayer* Layer,
                                   const std::filesystem::path& FileName);

class TTerrainManagerForm2 : public QDialog {
public:
    explicit TTerrainManagerForm2(QWidget* Owner);
    ~TTerrainManagerForm2() override;

    // ---- set by the caller ----
    TCommonForm* ParentForm = nullptr;
    TProject* Project = nullptr;
    TGrx* Grx = nullptr;
    TTerrainSetViewSettings* TerrainSetViewSettings = nullptr;
    // The print job's terrain settings; without them the printable columns
    // are left out.
    TTerrainSetViewSettings* TerrainSetPrintSettings = nullptr;
    bool AlignDecimalNumbers = false;
    int IndicateApproximation = 0;
    bool HighlightCurrentRow = true, KeepHighlight = true;

    // ---- what later models register ----
    // The export's file; the save dialog unless set (tests).
    std::function<std::optional<std::filesystem::path>()> ChooseExportFile;
    // The import's file and dialogs; the open dialog and modal dialogs
    // unless set (tests). The progress is drawn in Grx's frame.
    TTerrainPointImportCalls ImportCalls;

    TTerrain* CurrentTerrain = nullptr;
    TTerrainLayer* CurrentTerrainLayer = nullptr;

    void UpdateTerrains();
    void UpdateTerrainLayers();
    void UpdateControls();
    // The terrain or layer of the cell being edited, else of the current
    // row.
    TTerrain* GetCurrentTerrain() const;
    TTerrainLayer* GetCurrentTerrainLayer() const;

    // ---- the grids' setters ----
    void SetTerrainName(const std::string& Name);
    void SetTerrainVisible(bool Value);
    void SetTerrainSelectable(bool Value);
    void SetTerrainPrintable(bool Value);
    void SetTerrainColor(int32_t Color);
    void SetTerrainLayerName(const std::string& Name);
    void SetTerrainLayerVisible(bool Value);
    void SetTerrainLayerSelectable(bool Value);
    void SetTerrainLayerPrintable(bool Value);
    void SetTerrainLayerColor(int32_t Color);

    // ---- the tool buttons ----
    void tbNewTerrainClick();
    void tbCopyTerrainClick();
    void tbDeleteTerrainClick();
    void tbSelectTerrainClick();
    void tbCopySelectedClick();
    void tbAutoResizeTerrainColumnsClick();
    void tbNewTerrainLayerClick();
    void tbDeleteTerrainLayerClick();
    void tbSelectTerrainLayerClick();
    void tbExportTerrainLayerClick();
    void tbImportTerrainLayerClick();
    // Writes the current layer's points to the file; false (and a
    // message) when it cannot.
    bool ExportTerrainLayer(const std::filesystem::path& FileName);
    // The width a grid needs (the auto-size command's measure).
    // Sizes each column to its title and values (buttons included); the
    // columns' total width.
    int SizeColumnsToContent(TPropertyGrid2& Grid);
    int RequiredWidth(TPropertyGrid2& Grid);

    TPropertyGrid2* pgTerrains = nullptr;
    TPropertyGrid2* pgTerrainLayers = nullptr;
    QLabel* lbTerrains = nullptr;
    QLabel* lbTerrainLayers = nullptr;
    QToolBar* tbTerrains = nullptr;
    QToolBar* tbTerrainLayers = nullptr;
    QWidget* pnTerrains = nullptr;
    QWidget* pnTerrainLayers = nullptr;
    QSplitter* spSplitter = nullptr;
    QPushButton* bnOk = nullptr;
    QAction *tbNewTerrain = nullptr, *tbCopyTerrain = nullptr, *tbDeleteTerrain = nullptr,
            *tbSelectTerrain = nullptr, *tbCopySelected = nullptr, *tbAutoResizeTerrainColumns = nullptr,
            *tbNewTerrainLayer = nullptr, *tbDeleteTerrainLayer = nullptr, *tbSelectTerrainLayer = nullptr,
            *tbExportTerrainLayer = nullptr, *tbImportTerrainLayer = nullptr;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    TTerrainSet* TerrainSet() const;
    bool ViewSwitchStep(TTerrain* Terrain, TTerrainLayer* Layer, const char* Caption,
                        const std::function<bool()>& Edit);
    TPropertyGrid2* CreateGrid(QWidget* Panel);
    void PropertiesDrawCell(TPropertyGrid2& Grid, int Col, int Row, const QRect& Rect);
    void PropertiesSelectCell(TPropertyGrid2& Grid, int Col, int Row);
    void PropertiesToggleProperty(TPropertyGrid2& Grid, int Col, int Row);
    // The grid filled from the inspector, its first selectable cell current;
    // false when it has none (no terrain, no layer).
    bool FillGrid(TPropertyGrid2& Grid, TObjectInspector& Inspector);
    void AddSortButton();
    void ClearPlanSelection();
    void ChangeWorld();
    void ParentUpdateControls();
    // The window's properties read again: the selected items show the
    // names of their terrain and layer.
    void ParentNamesChanged();
    int Scaled(int Pixels) const;

    std::unique_ptr<TObjectInspector> ObjectInspectorTerrains, ObjectInspectorTerrainLayers;
    std::vector<std::unique_ptr<TTerrainManagerRow>> FTerrainRows, FLayerRows;
    bool FSplitterPlaced = false;
};

}  // namespace vialtro
