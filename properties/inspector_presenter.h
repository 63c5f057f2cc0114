#pragma once
// TInspectorPresenter: the inspector window without its widgets. It reads
// the view's selection (TInspectorReader), lays the merged pages out as
// rows of the value grid by the window's style, keeps the current page and
// property across refills, moves the current row by the keyboard's rules
// and commits edited values through the property editors. The window
// (ui/inspector) shows what it builds and passes its events on.
#include "properties/inspector_options.h"
#include "properties/inspector_reader.h"
#include "properties/inspector_style.h"

#include <string>
#include <vector>

namespace vialtro {

class IInspectorGrid;
class TGeneralProperty;
class TPropertyEditor;
class TUndo;

class TInspectorPresenter {
public:
    explicit TInspectorPresenter(IInspectorGrid& grid);

    // Recollects the object kinds (conditions cleared) and updates.
    void Refill();
    // Re-reads and redisplays, keeping the current page and property.
    void UpdateProperties();
    // Fills the grid with page pageIndex, or every page for -1; measuring
    // first, then building.
    void InsertProperties(int pageIndex);
    // Empties the grid: the blank state.
    void UpdatePropertyEditorBlank();

    // ---- rows ----
    TGeneralProperty* GetProperty(int row) const;
    TPropertyEditor* GetPropertyEditor(int row) const;
    // "Invalid row" while row 0 is current.
    TGeneralProperty* GetCurrentProperty() const;
    TPropertyEditor* GetCurrentPropertyEditor() const;
    // "Invalid row" for row 0.
    void SetCurrentRow(int row);
    int GetCurrentRow() const;
    bool IsSelectableRow(int row) const;
    int GetPrevSelectableRow(int index) const;
    int GetNextSelectableRow(int index) const;
    int GetPrevOwnerSelectableRow(int index) const;
    int GetNextOwnerSelectableRow(int index) const;
    int FindPropertyRow(const std::string& identifier) const;
    int GetPropertyOrFirstSelectableRow(const std::string& identifier) const;
    int GetPropertyPageOrFirstPage(const std::string& page) const;

    // ---- editing ----
    // The text the in-place editor starts with for the row.
    std::string GetEditText(int row) const;
    // Writes text to the current row's objects (under the undo history
    // when objects are selected); false when refused. A list or dialog
    // value re-reads everything.
    bool CommitEdit(const std::string& text);
    // The value after (or before) text among the current editor's values;
    // the first when text is none of them.
    std::string CycleValue(const std::string& text, bool forward) const;
    // The edit button of a dialog row: the current editor's dialog; when it
    // returns true its value text is committed as typed. False when the
    // dialog was cancelled or the row has none.
    bool EditButtonClick();
    // The user sized a row: the height is stored for the class identifier
    // of the row's property (resizable properties of that class take it)
    // and the rows are laid out again.
    void RowHeightChanged(int row, int height);
    // Tab change: shows that page and makes its first editable row current.
    void SetPage(int pageIndex);

    // ---- group heading buttons ----
    // Runs button i of the row (its handler may refill the grid).
    void ClickButton(int row, int i);
    void CloseGroup(TObjectProperty& group);
    void ToggleGroup(TObjectProperty& group);

    // ---- sidebar ----
    // The count the strip shows for a row (InstanceCount when it differs
    // from the blocks read), else -1.
    int SidebarCount(int row) const;
    // Flips the row's mark; a group passes it to the rows of its members.
    void ToggleRowSelected(int row);
    bool IsAtLeastOneRowSelected() const;
    // "Block (count), ..." of the row's property; empty for a group.
    std::string SidebarHint(int row) const;
    // The value grid's hint of a property row: the blocks and their counts
    // when the property is not in every block read, then (after a blank
    // line) the full value of a real shown rounded; empty when neither.
    std::string RowHint(int row) const;

    // The page captions of the tabs, and the current tab.
    std::vector<std::string> PageTabs;
    int TabIndex = -1;
    bool SidebarVisible = false;

    TInspectorReader Reader;
    TInspectorOptions Options;
    TInspectorStyle Style;
    TUndo* Undo = nullptr;
    int PixelsPerInch = 96;

private:
    void InsertPropertyGroup(TPropertyGroup& group);
    void InsertPropertyPageInner(TPropertyGroup& page);
    void InsertPropertyRow(TGeneralProperty& property);
    void CreateHeadingButtons(int row, TPropertyGroup& group, bool minimized);

    IInspectorGrid& FGrid;
};

}  // namespace vialtro
