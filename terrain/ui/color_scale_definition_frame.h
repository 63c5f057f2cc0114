#pragma once
// TColorScaleDefinitionFrame: an embeddable panel that edits the limits and
// the colours of one colour scale, shows the resulting intervals beside a
// strip of their shades, and reaches the equal-interval dialog, the
// numerical scale library and the colour scale library. The owner fills the
// two lists, calls UpdateControls and reads ColorScale and the two check
// boxes back; the frame never writes the model itself.
#include "terrain/color_scale2.h"
#include "terrain/scale_lists.h"

#include <QFrame>

#include <functional>

class QCheckBox;
class QDialog;
class QLineEdit;
class QAbstractButton;
class QTableWidget;

namespace vialtro {

class TNumericalScaleCreationForm;

class TColorScaleDefinitionFrame : public QFrame {
public:
    explicit TColorScaleDefinitionFrame(QWidget* Owner = nullptr);

    TListOfReals ListOfReals;
    TListOfColors ListOfColors;
    // Rebuilt from the two lists at every refresh; it stays as it was while
    // the limits form no interval or there is no colour.
    TColorScale2 ColorScale;
    int32_t RealIndex = 0, ColorIndex = 0;
    // Presets the equal-interval dialog before it is shown.
    std::function<void(TNumericalScaleCreationForm&)> OnDefineValues;
    // Shows a dialog the frame opened; true for OK (QDialog::exec when empty).
    std::function<bool(QDialog&)> RunDialog;
    // The colour dialog of a double click on the colours grid.
    std::function<bool(polyra::vcTColor3& Color)> PickColor;

    QWidget* pbColorScale;
    QTableWidget* sgColorScale;
    QLineEdit* edValue;
    // Tool buttons: a glyph, the action's name as their hint.
    QAbstractButton *bnInsertValue, *bnDeleteValue, *bnDefineValues, *bnNumericalLibrary;
    QTableWidget* sgListOfReals;
    QTableWidget* dgListOfColors;
    QAbstractButton *bnInsertColor, *bnDeleteColor, *bnMoveUp, *bnMoveDown, *bnReverse, *bnColorLibrary;
    QCheckBox *cbContinuous, *cbBoundaries;

    void UpdateControls();
    void SetAnchors() {}

    void InsertValueClick();
    void DeleteValueClick();
    void DefineValuesClick();
    void NumericalLibraryClick();
    void InsertColorClick();
    void DeleteColorClick();
    void MoveColorClick(int Step);
    void ReverseClick();
    void ColorDoubleClick();
    void ColorLibraryClick();

    // The shade strip, lined up with the interval grid's rows from its top
    // visible row on.
    void PaintShades(QPainter& Painter) const;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    bool Run(QDialog& Dialog, QAbstractButton* Button);
    bool FRefreshing = false;
};

}  // namespace vialtro
