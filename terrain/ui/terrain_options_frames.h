#pragma once
// The pages of the terrain options dialog. Each is bound to live model
// objects: WriteToFrame copies their values into the controls when the
// dialog opens, ReadFromFrame copies them back when it is confirmed.
// Numbers are shown and read with '.' whatever the locale; a box that does
// not hold a number is reported by FindInvalidControl before anything is
// committed (ReadFromFrame raises EConvertError for it when called anyway).
// The grids write the model at once, whatever the dialog's outcome.
#include "ui/options/options_frame.h"
#include "ui/options/options_tab_frame.h"

#include <memory>
#include <string>
#include <vector>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QFont;
class QGroupBox;
class QPushButton;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QTabWidget;

namespace vialtro {

class TCloneable;
class TColorScaleDefinitionFrame;
class TColorSelector;
struct TTerrainSetShading;
class TLineWidthSelector;
class TTerrainDxfExportSettings;
class TObjectInspector;
class TProject;
class TPropertyGrid2;
class TTerrain;
class TTerrainLayer;
class TTerrainSet;
class TTerrainViewSettings;
struct TTerrainSetViewSettingsVolume;
class TTerrainVolumeClassSettings;

// A page bound to one terrain (or none).
class TTerrainOptionsFrame : public TOptionsFrame {
    Q_OBJECT
public:
    using TOptionsFrame::TOptionsFrame;
    TTerrain* Terrain = nullptr;

protected:
    TProject* Project() const;
    TTerrainSet* TerrainSet() const;
    // Every terrain's render streams dropped and the project marked changed.
    void InvalidateTerrainsAndChange() const;
    // Runs UpdateFrameControlState when the user clicks the control.
    void RunsControlState(QAbstractButton* Button);
};

class TTerrainOptionsTabFrame : public TOptionsTabFrame {
    Q_OBJECT
public:
    using TOptionsTabFrame::TOptionsTabFrame;
    // CreateFrame, then the new page bound to the terrain.
    template <class T>
    T* CreateTerrainFrame(const std::string& Text, TTerrain* ATerrain)
    {
        T* frame = CreateFrame<T>(Text);
        frame->Terrain = ATerrain;
        return frame;
    }
};

// "Έργο" of the insertion section: how terrain lines are inserted
// (program settings of "Terrain Settings").
class TTerrainOptionsInsertionSetFrame : public TOptionsFrame {
    Q_OBJECT
public:
    explicit TTerrainOptionsInsertionSetFrame(TOptionsForm* Owner);
    std::string GetFrameDescription() const override;
    void ReadFromFrame() override;
    void WriteToFrame() override;
    void UpdateFrameControlState() override;
    QWidget* FindInvalidControl() override;

    QCheckBox* cbTerrainLinePointInclusion;
    QLabel* stTerrainLinePointInclusion1;
    QLineEdit* edTerrainLinePointInclusionAngle;
    QLabel* stTerrainLinePointInclusion2;
    QCheckBox* cbBreaklineInsertMode;
    QRadioButton* rbDuringInsert;
    QRadioButton* rbAfterInsert;
    QCheckBox* cbTerrainLineValidation;
};

// The point naming of one terrain.
class TTerrainOptionsInsertionFrame : public TTerrainOptionsFrame {
    Q_OBJECT
public:
    explicit TTerrainOptionsInsertionFrame(TOptionsForm* Owner);
    std::string GetFrameDescription() const override;
    void ReadFromFrame() override;
    void WriteToFrame() override;
    void UpdateFrameControlState() override;
    QWidget* FindInvalidControl() override;

    QCheckBox* cbPointNaming;
    QLineEdit* edPointPrefix;
    QLineEdit* edPointSuffix;
};

// The contour and triangle calculation of one terrain. A contour step that
// is not above zero is refused like a box without a number.
class TTerrainOptionsCalculationFrame : public TTerrainOptionsFrame {
    Q_OBJECT
public:
    explicit TTerrainOptionsCalculationFrame(TOptionsForm* Owner);
    std::string GetFrameDescription() const override;
    void ReadFromFrame() override;
    void WriteToFrame() override;
    void UpdateFrameControlState() override;
    QWidget* FindInvalidControl() override;

    QLineEdit* edContourStep;
    QLineEdit* edMajorContourStep;
    QCheckBox* cbMaximumEdgeLength;
    QLineEdit* edMaximumEdgeLength;
    QCheckBox* cbAlternateCalcMethod;
};

// The smallest volume of a counted chunk (program settings).
class TTerrainOptionsVolumeCalculationFrame : public TOptionsFrame {
    Q_OBJECT
public:
    explicit TTerrainOptionsVolumeCalculationFrame(TOptionsForm* Owner);
    std::string GetFrameDescription() const override;
    void ReadFromFrame() override;
    void WriteToFrame() override;
    void UpdateFrameControlState() override;
    QWidget* FindInvalidControl() override;

    QCheckBox* cbMinimumVolumeUsed;
    QLineEdit* edMinimumVolume;
    QLabel* lbMinimumVolumeUnit;
};

// How the volume results are shown in a view or on paper.
class TTerrainOptionsVolumeDisplayFrame : public TTerrainOptionsFrame {
    Q_OBJECT
public:
    explicit TTerrainOptionsVolumeDisplayFrame(TOptionsForm* Owner);
    ~TTerrainOptionsVolumeDisplayFrame() override;
    std::string GetFrameDescription() const override;
    void ReadFromFrame() override;
    void WriteToFrame() override;
    void UpdateFrameControlState() override;
    void OnCommit() override;
    void Initialize() override;

    TTerrainSetViewSettingsVolume* Settings = nullptr;
    QCheckBox *cbPrisms, *cbPrismEdges, *cbPrismLighting, *cbVerbose, *cbCentroids, *cbLegend;
    QGroupBox* gbVolumeChunks;
    TPropertyGrid2* pgVolumeClasses;
    TPropertyGrid2* pgVolumeChunks;
    std::unique_ptr<TObjectInspector> ObjectInspector1, ObjectInspector2;

    void UpdateVolumeClassGrid();
    // The chunks of the class, or the grid hidden when it has none.
    void UpdateVolumeChunkGrid(TTerrainVolumeClassSettings* Class);
    void SetVolumeClassVisible(bool Value);
    void SetVolumeClassColor(int32_t Value);
    void SetVolumeClassPattern(const std::string& Value);
    void SetVolumeChunkVisible(bool Value);

private:
    std::vector<std::unique_ptr<TCloneable>> FClassRows, FChunkRows;
};

// Which elements of one terrain a view shows (or, with Printing, a print
// job prints), its colour and its layers.
class TTerrainOptionsViewElementsFrame : public TTerrainOptionsFrame {
    Q_OBJECT
public:
    explicit TTerrainOptionsViewElementsFrame(TOptionsForm* Owner);
    ~TTerrainOptionsViewElementsFrame() override;
    std::string GetFrameDescription() const override;
    void ReadFromFrame() override;
    void WriteToFrame() override;
    void UpdateFrameControlState() override;
    void OnCommit() override;
    void Initialize() override;
    QWidget* FindInvalidControl() override;

    TTerrainViewSettings* Settings = nullptr;
    bool Printing = false;
    QGroupBox *gbTerrain, *gbElements;
    QCheckBox *cbVisible, *cbSelectable;
    QLabel* lbColor;
    TColorSelector* ColorSelector;
    QCheckBox *cbPoints, *cbPointElevations, *cbPointNames, *cbLines, *cbBreaklines, *cbBoundaries, *cbTriangles,
        *cbTriangleEdges, *cbTriangleFaces, *cbContours, *cbContourElevations, *cbContourSplines;
    QSlider* tbContourSplines;
    QLineEdit* edHeightStrDist;
    QLineEdit *edDecimalPlacesPoints, *edDecimalPlacesMajorContours, *edDecimalPlacesMinorContours;
    TPropertyGrid2* pgTerrainLayers;
    std::unique_ptr<TObjectInspector> ObjectInspector;

    void UpdateTerrainLayersGrid();
    void SetTerrainLayerVisible(bool Value);
    void SetTerrainLayerColor(int32_t Value);

protected:
    // When the layer grid is resized its last column reaches the grid's
    // edge, as long as it keeps at least 16 pixels.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    std::vector<std::unique_ptr<TCloneable>> FLayerRows;
    QWidget* FLayerViewport = nullptr;
};

// How one terrain goes into DXF files, element by element: a check box per
// element and its layer, colour, line width and type or font, size and
// decimals.
class TTerrainOptionsExportFrame : public TTerrainOptionsFrame {
    Q_OBJECT
public:
    explicit TTerrainOptionsExportFrame(TOptionsForm* Owner);
    std::string GetFrameDescription() const override;
    void ReadFromFrame() override;
    void WriteToFrame() override;
    void UpdateFrameControlState() override;
    void Initialize() override;
    QWidget* FindInvalidControl() override;

    // The editors of one element's row; those the element has not are null.
    struct TRow {
        QCheckBox* Check = nullptr;
        QLineEdit* Layer = nullptr;
        TColorSelector* Color = nullptr;
        TLineWidthSelector* Width = nullptr;
        QComboBox* Type = nullptr;
        QLineEdit* Font = nullptr;
        QPushButton* FontButton = nullptr;
        QLineEdit* Size = nullptr;
        QLineEdit* Decimals = nullptr;
    };
    // The rows in their order on the page: points, point names, point
    // elevations, breaklines, boundaries, triangles, major contours and
    // their elevations, minor contours and their elevations.
    enum TRowIndex { rPoints, rPointNames, rPointElevations, rBreaklines, rBoundaries, rTriangles,
                     rContoursMajor, rContourElevationsMajor, rContoursMinor, rContourElevationsMinor, RowCount };
    std::array<TRow, RowCount> Rows;

    TTerrainDxfExportSettings* Settings = nullptr;
    QCheckBox* cbTerrain;
    QCheckBox* cbContourSplines;
    QSlider* tbContourSplines;
    QLineEdit* edHeightStrDist;
    // The font dialog, preset with the given font; false when cancelled.
    std::function<bool(QFont& Font)> PickFont;

    // The font picker of a text row: the chosen name and style go into the
    // settings at once.
    void FontButtonClick(int Row);
};

// How a whole terrain set is coloured and lit in one view or on paper: the
// colour sources of its elements, the triangle lighting with the pad on
// which the user points the light, and the elevation and slope scales.
class TTerrainOptionsShadingFrame : public TTerrainOptionsFrame {
    Q_OBJECT
public:
    explicit TTerrainOptionsShadingFrame(TOptionsForm* Owner);
    std::string GetFrameDescription() const override;
    void ReadFromFrame() override;
    void WriteToFrame() override;
    void OnCommit() override;
    void Initialize() override;

    TTerrainSetShading* Settings = nullptr;
    QComboBox *cbSourcePoints, *cbSourceLines, *cbSourceTriangles, *cbSourceContours;
    // The light pad, 96 by 96: the light's direction as a line from its
    // centre.
    QWidget* PolyraControl;
    QCheckBox* cbLighting;
    QSlider* trAmbient;
    QTabWidget* pcColorMapping;
    TColorScaleDefinitionFrame* ColorScaleElevationFrame;
    TColorScaleDefinitionFrame* ColorScaleSlopeFrame;
    QCheckBox* cbColorMappingLegend;
    QPushButton* btnApplyFrame;

    // A release over the pad at (X, Y) of its client pixels: the light
    // points along ((48 - X) / 48, (Y - 48) / 48, -0.5) normalised, stored
    // at once.
    void PolyraControlMouseUp(int X, int Y);
    void PaintLightPad(QPainter& Painter) const;
    // "Εφαρμογή": this page read and committed without closing the dialog.
    void ApplyFrameClick();
};

// Which elements of the terrain of one 3D object the 3D views show: the
// plan page's switches without labels, splines and numbers, and its layer
// grid. A commit turns point elevations, point names and contour splines off
// and the spline factor back to 1.
class TTerrainOptionsViewElements3dFrame : public TTerrainOptionsViewElementsFrame {
    Q_OBJECT
public:
    explicit TTerrainOptionsViewElements3dFrame(TOptionsForm* Owner);
    std::string GetFrameDescription() const override;
    void ReadFromFrame() override;
    void WriteToFrame() override;
    void UpdateFrameControlState() override;
    QWidget* FindInvalidControl() override { return nullptr; }
};

}  // namespace vialtro
