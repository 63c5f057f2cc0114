#pragma once
// TfrmDebugTexnika: one plan culvert in section along its axis, with its
// vertical structure and invert levels to edit. The engine panel shows the
// ground, the embankment section and the structure as the calculator paints
// them, with an optional grid, the road axis, zoom and a distance tool;
// the edits beside it hold the clear height (or diameter), the coping
// height and margin, the slab, the topsoil and the external wing height,
// and the left, right and axis invert levels and the slope with the one of
// them that stays fixed. Every accepted value goes at once to the culvert
// through its calculator's setters; there is no OK or Cancel.
//
// The opener creates the window, sets Texniko, calls FormShow (which
// raises when no culvert is set), shows it modally and frees it.
#include "engine/vector_types.h"

#include <QDialog>

#include <string>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QToolButton;

namespace vialtro {

class TOrzTexnikoItem;
class TPolyraPanel;

class TfrmDebugTexnika : public QDialog {
public:
    explicit TfrmDebugTexnika(QWidget* Parent = nullptr);
    ~TfrmDebugTexnika() override;

    // The problem an edit shows: 0 not positive, 1 not a number, 2 coping
    // margin above the coping height, 3 structure below the embankment.
    enum : int { NoProblem = -1, NotPositive = 0, NotNumeric = 1, CopingProblem = 2, StructureProblem = 3 };

    // The culvert shown; not owned.
    TOrzTexnikoItem* Texniko = nullptr;

    // Centres the panel on the invert, fills the edits, sets the caption
    // with the culvert's name and station (with the road set's start
    // chainage) and marks the checks that fail. Raises "Δεν έχει οριστεί
    // τεχνικό." without a culvert.
    void FormShow();
    // Scales and centres the panel on the structure and its embankment;
    // false, changing nothing, before the panel has a size.
    bool FitView();

    // ---- handlers ----
    void cmdCanvasClick();
    void cmdMeasureClick();
    void cmdResetClick();
    void optFixedClick();
    // The one change handler of all ten edits.
    void txtHeightChange(QLineEdit* Edit);

    // ---- checks ----
    // The coping height is at least the coping margin.
    bool CopingValid() const;
    // At level 3: the underside of the top slab at the left top end stands
    // at least H0 above the invert line under it. False below level 3 and
    // for an invert of no plan length.
    bool StructureValid() const;

    // The quantity the culvert keeps (0 left, 1 axis, 2 right, 3 slope) of
    // a radio item, and back.
    static int FixedPointOfItem(int Item);
    static int ItemOfFixedPoint(int FixedPoint);
    // "L=", the length, "  s=", the slope in percent (or "NaN", "+Inf",
    // "-Inf" for a measure without horizontal length), "  dX=", "  dH=".
    static std::string MeasureText(const polyra::vcTVector2& P1, const polyra::vcTVector2& P2);

    // A value of the culvert was changed (an edit applied, the fixed
    // quantity chosen, the levels reset).
    bool Edited = false;

    // The problem an edit shows, NoProblem when none.
    int ProblemOf(const QLineEdit* Edit) const;
    std::vector<std::string> Problems;

    bool CanvasVisible = false;
    // 0 idle, 1 the first point follows the mouse, 2 the second does.
    int MeasuringMode = 0;
    polyra::vcTVector2 MeasuringPoint1{}, MeasuringPoint2{};

    QToolButton* cmdCanvas = nullptr;
    QToolButton* cmdMeasure = nullptr;
    QToolButton* cmdHidden = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel0 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QWidget* Panel1 = nullptr;
    QGroupBox* optFixed = nullptr;
    QButtonGroup* optFixedItems = nullptr;
    QRadioButton* optFixedButtons[4]{};
    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLineEdit* txtHeightL = nullptr;
    QLineEdit* txtHeightR = nullptr;
    QLineEdit* txtHeightMiddle = nullptr;
    QLineEdit* txtSlope = nullptr;
    QPushButton* cmdReset = nullptr;
    QLineEdit* txtHeight = nullptr;
    QLineEdit* txtKoronidaH = nullptr;
    QLineEdit* txtKoronidaPer = nullptr;
    QLineEdit* txtPlakaH = nullptr;
    QLineEdit* txtFytika = nullptr;
    QLineEdit* txtExternalPterHeight = nullptr;
    TPolyraPanel* pnl = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;

private:
    struct TEditRow {
        QLabel* Label = nullptr;
        QLineEdit* Edit = nullptr;
        int Tag = NoProblem;
        bool Structure = false;
    };
    TEditRow* Row(const QLineEdit* Edit);
    const TEditRow* Row(const QLineEdit* Edit) const;
    QLineEdit* AddEdit(QWidget* Box, const char* Name, const char* Caption, bool Structure);
    void TexnikoToForm();
    // Every level edit but Excluded (nullptr: all four) from the culvert.
    void UpdateHeights(QLineEdit* Excluded);
    void SetProblem(QLineEdit* Edit, int Index);
    void ClearProblem(int Index);
    void CheckStructure(QLineEdit* Edit);
    void UpdateStatusBar();
    void DrawMeasurement() const;
    void pnlPaint();
    void LevelEditsEnabled(int Item);
    void Repaint();

    std::vector<TEditRow> FRows;
    // Set while the edits are filled from the culvert: their change is not
    // an edit.
    bool FStructureDetached = false, FLevelsDetached = false;
    // The view was fitted at the panel's shown size.
    bool FFittedShown = false;
};

// Shows the section view of the culvert modally; a failure to show it is
// reported in an error box. Its edits are one step of the plan's history
// and mark the project; true when the culvert was edited.
bool ShowTexnikoSectionView(TOrzTexnikoItem& Texniko, QWidget* Parent = nullptr);

}  // namespace vialtro
