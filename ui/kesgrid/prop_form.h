#pragma once
// The cell format dialog of the spreadsheet grid: font name, size, colour
// and styles, alignment, text direction, wrapping, the line style of each
// outer side of the selection and of the lines between its cells, and the
// fill colour. The grid writes the selection's values into Fields() (the
// cells describe themselves, Export/ImportProperties of the cells), shows the
// dialog, and on OK the cells take back what Fields() holds. The dialog
// changes no cell; it shows the values, lets the user change them and marks
// the styles and the wrapping the user touched.
//
// Colours are 0xBBGGRR; NoColor stands for "the cells differ".
#include "ui/kesgrid/cells.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSlider;
class QTabWidget;
class QToolButton;
class QPushButton;

namespace vialtro::kesgrid {

// Red + 3 × green + blue above 637.
bool IsLightColor(uint32_t color);
// The translated name of one of the 16 named colours, else the three
// fractions of 255 ("0.502, 0.502, 0.502").
std::string ColorToText(uint32_t color);
// A translated colour name or three comma-separated fractions from 0 to 1;
// anything else is NoColor.
uint32_t TextToColor(const std::string& text);
// The colour of a palette position (page 0 to 4, column and row 0 to 4).
uint32_t GetColor(int page, int col, int row);

class TWorkGrid_PropFrm : public QDialog {
    Q_OBJECT
public:
    explicit TWorkGrid_PropFrm(QWidget* parent = nullptr);
    ~TWorkGrid_PropFrm() override;

    TCellFormatFields& Fields() { return FFields; }

    // The controls, for the grid's tests and the look.
    QTabWidget* Pages() const { return FPages; }
    QLineEdit* FontEdit() const { return FFontEdit; }
    QListWidget* FontListBox() const { return FFontListBox; }
    QLineEdit* SizeEdit() const { return FSizeEdit; }
    QLineEdit* ColorEdit() const { return FColorEdit; }
    QLineEdit* ColorEdit2() const { return FColorEdit2; }
    QComboBox* ColorTypeCombo() const { return FColorTypeCombo; }
    QCheckBox* BoldBox() const { return FBoldBox; }
    QCheckBox* ItalicsBox() const { return FItalicsBox; }
    QCheckBox* UnderlineBox() const { return FUnderlineBox; }
    QCheckBox* StrikeoutBox() const { return FStrikeoutBox; }
    QCheckBox* WrapCheckBox() const { return FWrapCheckBox; }
    QLineEdit* AngleEdit() const { return FAngleEdit; }
    QSlider* AngleBar() const { return FAngleBar; }
    // Palette buttons (first and second palette), line styles, the five
    // side buttons (top, left, inner, right, bottom) and the nine positions.
    QToolButton* ColorButton(int i) const { return FColorButtons[static_cast<size_t>(i)]; }
    QToolButton* ColorButton2(int i) const { return FColorButtons2[static_cast<size_t>(i)]; }
    QToolButton* TypeButton(int style) const { return FTypeButtons[static_cast<size_t>(style)]; }
    QToolButton* SideButton(int i) const { return FSideButtons[static_cast<size_t>(i)]; }
    QToolButton* AlignButton(int i) const { return FAlignButtons[static_cast<size_t>(i)]; }
    uint32_t ColorEditColor() const { return FColor; }
    uint32_t ColorEdit2Color() const { return FColor2; }
    int ColorPage() const { return FColorPage; }
    // The style of the line-style button that is down (-1 none).
    int CurrentType() const;

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    enum TSide { sdTop = 0, sdLeft = 1, sdInner = 2, sdRight = 3, sdBottom = 4 };
    QWidget* MakeFontPage();
    QWidget* MakeAlignPage();
    QWidget* MakeBorderPage();
    QWidget* MakePalette(std::array<QToolButton*, 25>& buttons, bool second, QPushButton*& back,
                         QPushButton*& forward);
    void UpdateColors();
    void UpdateTypes();
    void UpdatePreview();
    void UpdateFontSizes();
    void UpdateColorBox();
    void UpdateColorBox2();
    void SeekFontName();
    void FillFontData();
    void UpdateBorderButtons();
    void UpdateAlignButton();
    void UpdateAngleEdit();
    void UpdateAngleBar();
    void UpdateAnglePreview();
    void FixAngle();
    int GetHAngle() const;
    void SetEditColor(QLineEdit* edit, uint32_t color);
    void FontEditChange();
    void ColorSpeedBtn(bool second, int index);
    void ColorEditChange(bool second);
    void ColorTypeComboChange();
    void PageStep(bool second, int step);
    void SpeedBorderButtonClick(int side);
    void SpeedButtonAlignClick(int k);
    void AngleEditChange();
    void AngleBarChange();
    int32_t& SideField(int side);

    TCellFormatFields FFields;
    std::vector<std::string> FontNames;
    std::vector<std::vector<int>> FontSizes;
    bool FFontsFilled = false;
    int Status = 0;
    bool FPrintableTyped = false;
    std::string LastSeek;
    int FColorPage = 0;
    uint32_t FColor = 0;
    uint32_t FColor2 = 0;
    bool FAngleBusy = false;

    QTabWidget* FPages = nullptr;
    QLineEdit* FFontEdit = nullptr;
    QListWidget* FFontListBox = nullptr;
    QLineEdit* FSizeEdit = nullptr;
    QListWidget* FSizeListBox = nullptr;
    QLineEdit* FColorEdit = nullptr;
    QLineEdit* FColorEdit2 = nullptr;
    QComboBox* FColorTypeCombo = nullptr;
    QCheckBox* FBoldBox = nullptr;
    QCheckBox* FItalicsBox = nullptr;
    QCheckBox* FUnderlineBox = nullptr;
    QCheckBox* FStrikeoutBox = nullptr;
    QCheckBox* FWrapCheckBox = nullptr;
    QLineEdit* FAngleEdit = nullptr;
    QSlider* FAngleBar = nullptr;
    QLabel* FImage1 = nullptr;
    QLabel* FImage2 = nullptr;
    std::array<QToolButton*, 25> FColorButtons{};
    std::array<QToolButton*, 25> FColorButtons2{};
    std::array<QToolButton*, 8> FTypeButtons{};
    std::array<QToolButton*, 5> FSideButtons{};
    std::array<QToolButton*, 9> FAlignButtons{};
    QPushButton* FButton1 = nullptr;
    QPushButton* FButton2 = nullptr;
    QPushButton* FButton3 = nullptr;
    QPushButton* FButton4 = nullptr;
};

}  // namespace vialtro::kesgrid
