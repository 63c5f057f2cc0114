#pragma once
// The terrain check window "Έλεγχος Εδάφους": the findings of the last
// validation in three trees (structure, excepted points, geometry), the
// user's action for each listed item, the system actions the repair takes
// by itself, the preview of every action ("Σύνολο Ενεργειών"), and the
// repair on OK. The window frames and marks items in the plan view it is
// given; it runs no check itself.

#include "terrain/validation/validation_repair.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vialtro {

class TGrx;
class TTerrain;

// The data of one item or finding node of a tree.
struct TNodeEvent {
    QTreeWidgetItem* Owner = nullptr;
    int32_t State = 0;
    int64_t ItemIndex = 0;
    int32_t ItemClass = 0;
    int32_t GroundIndex = 0;
    int32_t GroundSegment = 0;
    bool IsFinding = false;
    tnTEvent Event;  // finding nodes
};

class TAnalyzerForm : public QDialog {
public:
    explicit TAnalyzerForm(QWidget* Parent = nullptr);
    ~TAnalyzerForm() override;

    void SetGround(TTerrain& AGround);
    // The plan view items are selected and framed in; none in tests.
    TGrx* Grx = nullptr;
    // Told after each change the window makes to the view's selection (a
    // finding selected, the view cleared on closing), so that the view's
    // window and its inspector follow.
    std::function<void()> SelectionChanged;

    // Builds the lists with their default actions and repairs at once,
    // without showing the window; nothing when the trees were built.
    void DoAutomaticRepair();

    // The pages, by place: structure, excepted, geometry, actions.
    QTabWidget* Pages() const { return pcAnalysis; }
    QTreeWidget* Tree(int Tab) const { return FTabs[static_cast<size_t>(Tab)].Tree; }
    QTableWidget* ActionGrid() const { return sgActionList; }
    QLabel* ActionLabel() const { return lbActionList; }
    QLabel* EmptyLabel(int Tab) const { return FTabs[static_cast<size_t>(Tab)].Empty; }
    QCheckBox* RelinkBox() const { return FTabs[0].Check; }
    QCheckBox* MergeBox() const { return FTabs[2].Check; }
    TValidationRepair* Repairs() const { return FRepair.get(); }
    // The tab's action radio buttons by action (nullptr where it has none).
    QRadioButton* ActionButton(int Tab, int32_t Action) const
    {
        return FTabs[static_cast<size_t>(Tab)].Radio[static_cast<size_t>(Action)];
    }
    QLabel* SystemActionLabel(int Tab, bool Argument) const
    {
        return Argument ? FTabs[static_cast<size_t>(Tab)].ActionArg : FTabs[static_cast<size_t>(Tab)].Action;
    }
    QLineEdit* SelectedItemBox(int Tab) const { return FTabs[static_cast<size_t>(Tab)].SearchBox; }
    // Makes the node the tab's current one, as a click does; false when the
    // node cannot be selected (groups, general findings, findings that name
    // no item).
    bool SelectNode(int Tab, QTreeWidgetItem* Node);

protected:
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void done(int Result) override;

private:
    struct TTreeTab {
        QWidget* Page = nullptr;
        QGroupBox* Group1 = nullptr;
        QTreeWidget* Tree = nullptr;
        QLabel* Empty = nullptr;
        QToolButton *Expand = nullptr, *Collapse = nullptr, *Search = nullptr, *ZoomIn = nullptr,
                    *ZoomOut = nullptr, *View = nullptr, *ViewEvent = nullptr;
        QLineEdit* SearchBox = nullptr;
        QGroupBox* Group2 = nullptr;
        std::array<QRadioButton*, 4> Radio{};
        QLabel *Action = nullptr, *ActionArg = nullptr;
        std::array<QToolButton*, 4> All{};
        QCheckBox* Check = nullptr;
        QProgressBar* Completed = nullptr;
        TNodeEvent* Current = nullptr;
        std::vector<QWidget*> Contents;  // hidden while the trees are built
    };

    void BuildTreeTab(int Tab, const char* Name, const char* Caption, const char* GroupCaption,
                      const char* EmptyText, bool Activate, bool Deactivate, bool WithViewEvent,
                      const char* CheckCaption, const char* CheckHint);
    void FillTrees();
    void ResetTab(int Tab);
    QTreeWidgetItem* Group(int Tab, const char* Text);
    QTreeWidgetItem* CreateNode(int32_t State, size_t ListIndex, int32_t ListClass, QTreeWidgetItem* Parent);
    // A point's finding that another point lies on it, or nearly.
    static bool Coincidence(const tnTEvent& Event, int32_t ListClass);
    void MirrorCoincidences(int32_t State, QTreeWidgetItem* Group);
    TNodeEvent* NodeOf(QTreeWidgetItem* Item) const;
    void UpdateNodeStates();
    void UpdateControls(int Tab);
    void UpdateActionMultiple(int Tab, int32_t Class);
    void ShowSystemAction(int Tab, int32_t ActionSys, int64_t Arg1, int32_t Arg2);
    void SetAction(int Tab, int32_t Action);
    void SetActionMultiple(int Tab, int32_t Action);
    void FindItem(int Tab);
    void ShowTabContents(bool Done);
    void FillActionList();
    void CheckBoxClicked();
    void ViewItem(int64_t ItemIndex, int32_t ItemClass);
    void ZoomSelected();
    void ZoomWorld(double Factor);
    void ViewEvent(int Tab);
    void UpdateHint(int Tab, QTreeWidgetItem* Item);
    void ClearView();

    QTabWidget* pcAnalysis = nullptr;
    QLabel* lbActionList = nullptr;
    QTableWidget* sgActionList = nullptr;
    QProgressBar* pbImportAnalysis = nullptr;
    QPushButton *bnOk = nullptr, *bnCancel = nullptr;
    std::array<TTreeTab, 3> FTabs;

    TTerrain* Ground = nullptr;
    std::unique_ptr<TValidationRepair> FRepair;
    bool Initialized = false;
    bool Updating = false;
    bool FViewFlag = false;
    int32_t FMultipleClass = 0;
    std::array<bool, 3> TabVisible{};
    std::array<size_t, 3> NodeCounts{};
    std::vector<std::unique_ptr<TNodeEvent>> FNodes;
    std::vector<QTreeWidgetItem*> FFindingNodes;
    // Item nodes by the item's place in its result list, per tree and kind.
    std::array<std::array<std::vector<QTreeWidgetItem*>, 5>, 3> FNodesByList;
};

// Validates the terrain with its triangles, shows the findings modally over
// the owner and frees the validation data. SelectionChanged is told after
// each change the window makes to the view's selection.
void RunTerrainValidation(TTerrain& Terrain, TGrx* Grx, QWidget* Owner,
                          const std::function<void()>& SelectionChanged = {});

// Registers the window with the triangulation, which opens it when its
// pre-check fails on a run that asks for it.
void RegisterTerrainValidationWindow();

}  // namespace vialtro
