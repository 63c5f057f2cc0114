#pragma once
// "Προδιαγραφές Εκτύπωσης Διατομών": the print preferences of one section
// set, on three pages: the layout (scales, sections per page, scanning,
// ground limits, spacings, margins, dimensioning, titles, red-line height,
// the virtual DXF page), the eleven text layers, and the print order and
// marks of the works and of the quantity columns of the set's catalogue.
// The preferences change only on OK or on saving the user's defaults;
// loading the defaults changes them at once.
#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QComboBox;

namespace vialtro {

class TColorSelector;
class TD_SortLinesFrame;
class TD_SortSthlesFrame;
class TProject;
class TSecProjectModel;

class TD_SxediaPrefsForm : public QDialog {
    Q_OBJECT
public:
    // Project gives the colour lists (may be none).
    TD_SxediaPrefsForm(TSecProjectModel* ASec, TProject* Project, QWidget* AOwner);
    ~TD_SxediaPrefsForm() override;

    void PrefsToForm();
    void FormToPrefs();
    void SaveDefClick();
    void LoadDefClick();
    // Which controls can be used, from the choices made.
    void UpdateDependencies();

    // One row of the texts page.
    struct TLetterRow {
        QCheckBox* Check = nullptr;
        TColorSelector* Color = nullptr;
        QLineEdit* FontName = nullptr;
        QPushButton* FontButton = nullptr;
        QLineEdit* Size = nullptr;
        QSpinBox* Decs = nullptr;
        QLineEdit* Layer = nullptr;
    };

    TSecProjectModel* aSec;
    std::array<TLetterRow, 11> LetterOption;
    TD_SortLinesFrame* lFrame = nullptr;
    TD_SortSthlesFrame* sFrame = nullptr;
    // Asks for a font; false when cancelled (the platform's font dialog).
    std::function<bool(QFont& Font)> PickFont;

    QTabWidget* Pages = nullptr;
    std::array<QCheckBox*, 5> ScaleEnabled{};
    std::array<QLineEdit*, 5> ScaleBox{};
    QRadioButton* DiatomesPerPageType1 = nullptr;
    QRadioButton* DiatomesPerPageType2 = nullptr;
    QLineEdit* DiatomesPerPageCount = nullptr;
    QSpinBox* CountArrows = nullptr;
    QRadioButton* HorVerScan1 = nullptr;
    QRadioButton* HorVerScan2 = nullptr;
    QCheckBox* TrimByFysChk = nullptr;
    QLineEdit* FysAr = nullptr;
    QLineEdit* FysDe = nullptr;
    QCheckBox* TrimByAxisChk = nullptr;
    QLineEdit* AxAr = nullptr;
    QLineEdit* AxDe = nullptr;
    std::array<QLabel*, 4> TrimLabels{};
    QLineEdit* ed_BetweenX = nullptr;
    QLineEdit* ed_BetweenY = nullptr;
    QLineEdit* ed_MarginTop = nullptr;
    QLineEdit* ed_MarginBottom = nullptr;
    QLineEdit* ed_MarginLeft = nullptr;
    QLineEdit* ed_MarginRight = nullptr;
    QRadioButton* rb_DimAtTopOn = nullptr;
    QRadioButton* rb_DimAtTopOff = nullptr;
    QLineEdit* ed_DimDy = nullptr;
    QRadioButton* rb_DimArrowsOff = nullptr;
    QRadioButton* rb_DimArrowsOn = nullptr;
    QLineEdit* edScaleStr = nullptr;
    QLineEdit* edCsecNameStr = nullptr;
    std::array<QRadioButton*, 3> rbHErythras{};
    QCheckBox* chkUseVirtualPage = nullptr;
    QGroupBox* VirtualPageGroup = nullptr;
    QLineEdit* edDxfVirtualPageW = nullptr;
    QLineEdit* edDxfVirtualPageH = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* SaveDefBut = nullptr;
    QPushButton* LoadDefBut = nullptr;

protected:
    void showEvent(QShowEvent* E) override;

private:
    void FontClicked(int Row);
    int px(int v) const;
};

}  // namespace vialtro
