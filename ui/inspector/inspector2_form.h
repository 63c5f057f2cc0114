#pragma once
// TInspector2Form: the docked inspector of a work window. It shows the
// merged properties of the bound view's selection as pages of rows, edits
// them in every selected object under the bound undo history, fades in and
// out when it floats and auto-hides, and keeps its options in the stored
// options. A work window binds it (SetBinding) when it becomes current and
// calls Refill after every change of its selection or selected objects.
#include "ui/inspector/inspector_form_base.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

class QComboBox;
class QMenu;
class QTimer;
class QToolButton;

namespace vialtro {

class IInspectorView;
class TInspectorFader;
class TInspectorGridView;
class TInspectorPresenter;
class TInspectorPropertyFilterForm;
class TScriptConditionEvaluator;
struct TScriptCondition;
class TObjectInspector;
class TProject;
class TSidebarControl;
class TTabSet;
class TUndo;

class TInspector2Form : public TInspectorFormBase {
    Q_OBJECT
public:
    explicit TInspector2Form(QWidget* parent = nullptr);
    ~TInspector2Form() override;

    // The view, project and undo history of the current work window, or
    // nothing; the window then shows the blank panel until the next Refill.
    void SetBinding(IInspectorView* grx, TProject* project, TUndo* undo);
    IInspectorView* BoundView() const;
    void Refill();
    void UpdateProperties();
    void UpdatePropertyEditorBlank();
    // The work window's selection handler: fades a floating auto-hiding
    // window in or out (unless shown explicitly), then refills.
    void SelectionChanged();
    void FadeIn();
    void FadeOut();
    // The Properties command: opaque, no fade, shown.
    void ShowExplicitly();
    // Fits the floating window's height to its rows, and makes it wide
    // enough for every value (within the screen).
    void FitHeight();
    void FitWidth();
    // The object filter, opened under its tool button; refilled whenever
    // the groups are rebuilt while it is open.
    void OpenPropertyFilter();
    // "Αντικείμενα σαν λίστα": the property rows (the selected ones when
    // any is) of every object as a table, modal; the inspector shows the
    // written values at once and is filled again when it closes.
    void OpenListForm();
    // Set by tests: runs the list form instead of showing it modally.
    std::function<void(class TInspectorListForm&)> ListFormRunner;
    TInspectorPropertyFilterForm* PropertyFilterForm() const;
    // Deselects the objects the filter let not through, drops the enabled
    // conditions and rebuilds the groups; the filter closes when none is
    // left.
    void KeepSelected();
    // The filter's conditions: a copy of an accepted new one appended, one
    // deleted, all deleted; each time the selection is read again with
    // them and the filter refilled.
    void AddCondition(const TScriptCondition& condition);
    void DeleteCondition(TScriptCondition& condition);
    void ClearConditions();
    void ConditionsChanged();

    TInspectorPresenter& Presenter() const { return *FPresenter; }
    TInspectorGridView& Grid() const { return *FGrid; }
    TSidebarControl& Sidebar() const { return *FSidebar; }
    QComboBox& ObjectSelector() const { return *FSelector; }
    TTabSet& Tabs() const { return *FTabs; }
    QWidget& BlankPanel() const { return *FBlank; }
    QMenu& ContextMenu() const { return *FContext; }
    // Builds the visibility menu as it opens.
    void FillVisibilityMenu(QMenu& menu);
    TInspectorFader& Fader() const { return *FFader; }

    // The clock of the fades, milliseconds; the system's by default.
    std::function<uint32_t()> Clock;
    void SetOnFillDefaultProperties(std::function<void(TObjectInspector&)> handler);
    std::function<void()> OnPrevItem, OnNextItem;
    bool ExplicitlyShown = false;

    // After the window was docked or floated: the floating window's height
    // fitted (auto size), the tool buttons updated.
    void DockingEnds() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // While docked, Delete is taken and does nothing: it must not reach the
    // main window's delete of the work window's selection.
    bool event(QEvent* event) override;

private:
    void BuildContextMenu();
    void UpdateLayout();
    // The rows the grid holds, in pixels.
    int HeldRowsHeight() const;
    // The widest name (with its indent) and the widest value of the
    // property rows, as the grid's font draws them.
    std::pair<int, int> ColumnWidths() const;
    // Every row fits the grid: none is left scrolled off above from a
    // smaller size.
    void ShowFromTheFirstRowWhenAllFit();
    void UpdateControls();
    void FillObjectSelector();
    void RefillPropertyFilter();
    void SelectorChosen(int index);
    void TabChosen(int index);
    void FadeTick();
    bool BoundWithProject() const;

    std::unique_ptr<TInspectorFader> FFader;
    TInspectorGridView* FGrid;
    // Evaluates the filter's script conditions on the selected objects;
    // it outlives the presenter whose reader holds it.
    std::unique_ptr<TScriptConditionEvaluator> FConditionEvaluator;
    std::unique_ptr<TInspectorPresenter> FPresenter;
    QComboBox* FSelector;
    QToolButton *FAutoResize, *FDisplayMode, *FShowAsList, *FObjectFilter, *FVisibility;
    TTabSet* FTabs;
    TSidebarControl* FSidebar;
    QWidget* FBlank;
    QMenu* FContext;
    QMenu* FVisibilityMenu;
    QTimer* FTimer;
    QPointer<TInspectorPropertyFilterForm> FPropertyFilterForm;
    bool FFilling = false;
    // While FitHeight lays the form out again across the width it took.
    bool FWidening = false;
};

}  // namespace vialtro
