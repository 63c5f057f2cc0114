#pragma once
// TPrintRoadPrefsForm: "Προδιαγραφές εκτύπωσης στοιχείων δρόμου", road by
// road, how the plan print and the DXF export draw a road: colour, line
// type, width and layer of each kind of line, font, size and layer of each
// kind of text, the switches and distances of the road's drawing, and the
// symbols and rows of its vertex tables. The edits go into the roads
// directly (no undo); the program-wide defaults can be copied from and to
// the shown road.
#include <QDialog>
#include <QFrame>

#include <array>
#include <functional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace vialtro {

class TColorSelector;
class TLineTypeSelector;
class TLineWidthSelector;
class TOrizForm;
class TProject;
class TRoad;

// The in-place editor of a vertex-table cell: one edit box over the whole
// frame. Tab, Enter and Esc end the edit (Esc first puts back the value it
// began with); then OnExit runs.
class TPriorityEditor : public QFrame {
    Q_OBJECT
public:
    explicit TPriorityEditor(QWidget* Parent = nullptr);
    void Execute();
    void SetValue(const QString& Value);
    QString GetValue() const;
    QLineEdit* Numberedit;
    std::function<void()> OnExit;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Leave();
    QString FValue;
    bool FLeaving = false;
};

class TPrintRoadPrefsForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrintRoadPrefsForm(QWidget* Parent = nullptr);

    // Builds the option rows and the road list (the plan's roads in plan
    // order) and shows the first road.
    void InitForm(TProject* Project);
    // The road of road-list entry Hint; below 0 the selected entry's.
    TRoad* GetRoad(int Hint = -1) const;

    void ShowRoadOptions();
    void StoreRoadOptions(int Hint = -1);
    void FillVertexTableList();
    void StoreVertexTableList();
    // "Επιλογή όλων" from the road list's checks.
    void UpdateCheckAll();
    // Starts editing vertex-table cell (Row, Column), as a press on it does
    // once the event loop runs; false for a cell that cannot be edited.
    bool BeginCellEdit(int Row, int Column);
    // Writes the editor's text into the cell being edited.
    void EndCellEdit();

    // Asks for a font, preset with the given one; false when cancelled.
    std::function<bool(QFont& Font)> PickFont;

    struct TLineRow {
        QCheckBox* Check;
        TColorSelector* Color;
        TLineTypeSelector* LnType;
        TLineWidthSelector* LnWidth;
        QLineEdit* Layer;
    };
    struct TLetterRow {
        QCheckBox* Check;
        TColorSelector* Color;
        QPushButton* FontButton;
        QLineEdit* FontName;
        QLineEdit* Size;
        QLineEdit* Layer;
    };
    std::array<TLineRow, 27> LineOption{};
    std::array<TLetterRow, 8> LetterOption{};

    QTabWidget* Pages;
    QListWidget* RoadList;
    QCheckBox* chkAll;
    QTabBar* GroupTabs;
    QTreeWidget* VertexTable;
    TPriorityEditor* Editor;
    QCheckBox* chkFilledRoad;
    QCheckBox* chkDiaOffRoad;
    QCheckBox* chkIsoInRoad;
    QCheckBox* chkPointsInRoad;
    QCheckBox* chkDiatomesRight;
    QCheckBox* chkDistInCycle;
    QRadioButton* radDiaVert;
    QRadioButton* radDiaParallel;
    QLineEdit* edMaxRadLength;
    QLineEdit* edEkatometraInterval;
    QButtonGroup* radLayerSuffix;  // 0 "Καθόλου", 1 "Στην αρχή", 2 "Στο τέλος"
    QLineEdit* edPranhInterval;
    QCheckBox* chkBlockTables;
    QPushButton* btnDefaults;
    QPushButton* btnCopyToDefaults;
    QPushButton* btnOK;

    int PreviousItemIndex = -1;
    QTreeWidgetItem* FItem = nullptr;
    int FColumn = -1;

protected:
    void showEvent(QShowEvent* Event) override;
    void WidenToShownPage();

private:
    void BuildRows();
    void RoadSelected(int Index);
    void RoadChecked(int Index);
    void CheckAllClicked();
    void GroupChanged(int Group);
    void FontClicked(int Row);
    void ResetToDefaults();
    void CopyToDefaults();

    TProject* Ergo = nullptr;
    std::vector<TRoad*> Roads;
    int FGroup = 0;
    bool DontCallchkAllClick = false;
    bool SkipChkAllUpdate = false;
    bool FFilling = false;
};

// The plan window's "Εκτύπωση > Προδιαγραφές Εκτύπωσης Δρόμων": the dialog
// over the plan's roads, modal; nothing when the plan has no road.
void ShowRoadPrintPrefs(TOrizForm& Plan);

}  // namespace vialtro
