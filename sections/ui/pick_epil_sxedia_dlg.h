#pragma once
// The drawing picker "Επιλογή Σχεδίου": a drawing of the set's drawings
// library chosen in a list with its preview and base point, then placed as
// a new line of a work in the current section, or handed back as a barrier
// outline. Deleting and fetching drawings act on the library at once.
#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace vialtro {

class TCurve;
class TDiaForm;
class TDiatomh;
class TGrxDia;
class TLibCurve;
class TSecProjectModel;
class TSectionControlForm;
class TSxedioPreview;
class TTypicalControlForm;
class TTypikh;

// Where a chosen drawing is placed on its anchor.
enum class TSxedioPos { Centre, Left, Right };

// A drawing made a new line of work eCode in section D on branch Klados
// (1 left, 2 right, 3 the single one), clockwise, moved so that it meets
// the branch's axis point: with AutoPos off or at the centre its leftmost
// point at the axis less half the drawing's width and its base point at
// the axis height; left, the point Count - BasePntNo (0-based) on the axis;
// right, the base point. nullptr when the drawing has no points or the
// line cannot be made.
TCurve* PlaceDrawingInSection(TDiatomh& D, const TLibCurve& Drawing, int32_t eCode, int32_t Klados, bool AutoPos,
                              TSxedioPos Pos, int32_t BasePntNo);

// A drawing made a new line of work eCode in the typical-section view View
// of typical section T and then a module of T's edited level. DrawingsKlados
// 1, 2 or 3 puts it into T's drawings carriageway of that branch (left,
// right, single; the left and single ones on their right side, the right one
// on its left) and makes that carriageway's first level the one edited; 0
// adds it to the carriageway already edited, on its branch. On a left side
// the line is anticlockwise and BasePntNo is counted from its other end
// (Count - BasePntNo + 1), else it is clockwise; it is then moved to the
// branch's axis point as PlaceDrawingInSection does. The line is removed
// when it stays empty. nullptr when the drawing has no points or there is
// no carriageway to take it.
TCurve* PlaceDrawingInTypical(TTypikh& T, TDiatomh& View, const TLibCurve& Drawing, int32_t eCode,
                              int32_t DrawingsKlados, bool AutoPos, TSxedioPos Pos, int32_t& BasePntNo);

class TD_PickEpilSxediaDlg : public QDialog {
public:
    enum PanelFlag { pErgasia = 1, pKlados = 2, pPosition = 4 };
    enum TargetMode { tgEpilSxedia = 0, tgTypModule = 1, tgCurve = 2, tgMSOL = 3, tgMSOR = 4 };

    explicit TD_PickEpilSxediaDlg(QWidget* Parent = nullptr);

    // The works of the families in fCodes offered for the new line.
    void LoadStandards(TSecProjectModel* aSec, TGrxDia* aGrx, TDiaForm* aDForm, TSectionControlForm* aCForm,
                       TTypicalControlForm* aTForm, const std::vector<int32_t>& fCodes);
    // The work of the new line given.
    void LoadStandards(TSecProjectModel* aSec, TGrxDia* aGrx, TDiaForm* aDForm, TSectionControlForm* aCForm,
                       TTypicalControlForm* aTForm, int32_t aeCode, const std::string& aName);

    void FillList();
    void LinesListChange();
    // Tag 0 first, -2 last, else a step; no wrapping.
    void BtnNextPrevClick(int32_t Tag);
    void BasePntUpDownClick();
    void BtnDelClick();
    void BtnLoadQzwClick();
    void BtnImportClick();
    void OkBtnClick();
    void ApplyDrawing();

    TSecProjectModel* Sec = nullptr;
    TGrxDia* Grx = nullptr;
    TDiaForm* DForm = nullptr;
    TSectionControlForm* CForm = nullptr;
    TTypicalControlForm* TForm = nullptr;
    int32_t BasePntNo = -1;
    int32_t eCode = 0;
    std::string Name;
    TLibCurve* CurDrawing = nullptr;
    int Panels = pErgasia | pKlados | pPosition;
    TargetMode ToWhat = tgCurve;
    // The line made by the last OK, or none.
    TCurve* NewLine = nullptr;
    // The typical-section line made by the last OK, to be placed with the
    // mouse; none when it was placed on the axis or none was made.
    TCurve* aCurve = nullptr;

    QWidget* ErgPanel = nullptr;
    QComboBox* CurveCombo = nullptr;
    QWidget* KladosPanel = nullptr;
    QLabel* KladosM = nullptr;
    QRadioButton* KladosL = nullptr;
    QRadioButton* KladosR = nullptr;
    QWidget* PosPanel = nullptr;
    QRadioButton* PosM = nullptr;
    QRadioButton* PosL = nullptr;
    QRadioButton* PosR = nullptr;
    QCheckBox* AutoPos = nullptr;
    TSxedioPreview* PaintBox = nullptr;
    QComboBox* LinesList = nullptr;
    QSpinBox* BasePntUpDown = nullptr;
    QToolButton *BtnFirst = nullptr, *BtnPrev = nullptr, *BtnNext = nullptr, *BtnLast = nullptr;
    QPushButton* BtnDel = nullptr;
    QPushButton* BtnLoadQzw = nullptr;
    QPushButton* BtnImport = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // The file chosen: Kind 0 a project file, 1 a text to import; empty
    // when none. A file dialog unless replaced (tests).
    std::function<std::string(int Kind)> ChooseFile;

private:
    void CommonInit();
    void ArrangePanels();
};

// Registers the section window's "Εισαγωγή γραμμής από βιβλιοθήκη".
void RegisterPickDrawingCommand();

}  // namespace vialtro
