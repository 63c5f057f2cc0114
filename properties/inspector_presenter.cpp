#include "properties/inspector_presenter.h"

#include "core/case_fold.h"
#include "core/translate.h"
#include "properties/inspector_grid.h"
#include "properties/inspector_view.h"
#include "properties/property_editor.h"
#include "properties/property_error.h"
#include "properties/value_kinds.h"
#include "properties/visual_states.h"

#include <algorithm>

namespace vialtro {

TInspectorPresenter::TInspectorPresenter(IInspectorGrid& grid) : FGrid(grid)
{
    Options = TInspectorOptions::FromSettings();
    Reader.MassInspectThreshold = Options.MassInspectThreshold;
}

void TInspectorPresenter::Refill()
{
    Reader.Conditions.clear();
    Reader.DoCollectItemGroups();
    UpdateProperties();
}

void TInspectorPresenter::UpdateProperties()
{
    Style.GetStyleParameters(Options.Style, Options.SizeConfiguration, PixelsPerInch);
    std::string caption;
    if (TabIndex >= 0 && TabIndex < static_cast<int>(PageTabs.size()))
        caption = PageTabs[static_cast<size_t>(TabIndex)];
    std::string identifier;
    const int current = FGrid.GetRow();
    if (current > 0 && current < FGrid.GetRowCount())
        if (TObjectProperty* p = FGrid.GetRowData(current).ObjectProperty)
            identifier = p->Identifier;
    // The rows refer to the properties of the last merge.
    FGrid.Clear();

    Reader.MassInspectThreshold = Options.MassInspectThreshold;
    Reader.ReadProperties(false, Options.PageMode == pmSinglePage);
    PageTabs.clear();
    for (TPropertyGroup* page : Reader.ObjectInspector.PropertyPages)
        PageTabs.push_back(page->Name);

    if (PageTabs.empty()) {
        UpdatePropertyEditorBlank();
        return;
    }
    const int pageIndex = GetPropertyPageOrFirstPage(caption);
    SidebarVisible = (Style.VisiblePointers & cpRight) || Reader.ObjectInspector.BlockCount > 1;
    InsertProperties(Options.PageMode == pmMultiPage ? pageIndex : -1);
    TabIndex = pageIndex;
    const int target = GetPropertyOrFirstSelectableRow(identifier);
    FGrid.SetRow(target);
}

void TInspectorPresenter::UpdatePropertyEditorBlank()
{
    FGrid.Clear();
    FGrid.SetRow(-1);
    TabIndex = -1;
    SidebarVisible = false;
}

void TInspectorPresenter::InsertProperties(int pageIndex)
{
    auto& pages = Reader.ObjectInspector.PropertyPages;
    for (bool measure : {true, false}) {
        FGrid.Clear();
        FGrid.SetCalculateHeightOnly(measure);
        FGrid.InsertPropertyRow(std::string(), 1, rdDummy, nullptr);
        if (pageIndex < 0) {
            for (TPropertyGroup* page : pages)
                InsertPropertyPageInner(*page);
        } else if (pageIndex < static_cast<int>(pages.size())) {
            InsertPropertyPageInner(*pages[static_cast<size_t>(pageIndex)]);
        }
    }
    FGrid.SetCalculateHeightOnly(false);
}

void TInspectorPresenter::InsertPropertyPageInner(TPropertyGroup& page)
{
    if (Options.Style == 1) {
        TPropertyGroup flat;
        flat.Level = -1;
        flat.Collector = &Reader.ObjectInspector;
        flat.FlattenPropertyGroup(page);
        InsertPropertyGroup(flat);
    } else {
        InsertPropertyGroup(page);
    }
}

void TInspectorPresenter::InsertPropertyGroup(TPropertyGroup& group)
{
    std::vector<TObjectProperty*> members = group.Properties;
    if (Style.SortingMode == smSortAllLevels || (Style.SortingMode == smSortTopLevel && group.Level == -1)) {
        if (Style.ShowHeadings)
            std::stable_sort(members.begin(), members.end(),
                             [](const TObjectProperty* a, const TObjectProperty* b) { return a->Name < b->Name; });
        else
            std::stable_sort(members.begin(), members.end(), [](const TObjectProperty* a, const TObjectProperty* b) {
                return a->GetFullName() < b->GetFullName();
            });
    }
    const bool minimized = IsPropertyMinimized(group.Identifier);
    if (Style.ShowSpacing && group.Level == 0 && FGrid.PropertyRowCount() > 1)
        FGrid.InsertPropertyRow(std::string(), static_cast<int>(Style.SpacingSize), rdSpacing, nullptr);
    if (group.Level >= 0 && Style.ShowHeadings) {
        const int height = group.Level == 0 ? Style.DefaultPropertyGroupHeight : Style.DefaultPropertyHeight;
        const int row = FGrid.InsertPropertyRow(group.Name, height, rdPropertyGroup, &group);
        if (row >= 0)
            CreateHeadingButtons(row, group, minimized);
    }
    if (minimized)
        return;
    for (TObjectProperty* member : members) {
        if (auto* sub = dynamic_cast<TPropertyGroup*>(member))
            InsertPropertyGroup(*sub);
        else
            InsertPropertyRow(static_cast<TGeneralProperty&>(*member));
    }
}

void TInspectorPresenter::InsertPropertyRow(TGeneralProperty& property)
{
    TPropertyEditor* editor = property.PropertyEditor;
    int height = -1;
    if (property.GetAttributes() & paResizable)
        height = GetPropertyHeight(property.GetClassIdentifier());
    if (height < 0)
        height = property.GetVisualHeight();
    if (height < 0)
        height = Style.DefaultPropertyHeight;
    const std::string text = FGrid.CalculateHeightOnly() || !editor ? std::string() : editor->GetExactValue();
    FGrid.InsertPropertyRow(text, height, rdProperty, &property);
}

void TInspectorPresenter::CreateHeadingButtons(int row, TPropertyGroup& group, bool minimized)
{
    TRowData& data = FGrid.GetRowData(row);
    const std::string identifier = group.Identifier;
    auto add = [&](bool visible, int image, const char* hint, std::function<void(TRowDataButton&)> click) {
        TRowDataButton& b = data.AddButton();
        b.Visible = visible;
        b.IconIndex = image;
        b.Hint = TranslateText(hint);
        b.OnClick = std::move(click);
    };
    auto toggle = [this, identifier](TRowDataButton&) {
        TObjectPropertyVisualState& state = GetVisualState(identifier);
        state.Minimized = !state.Minimized;
        UpdateProperties();
    };
    if (group.Buttons & gbCollapseExpand) {
        add(!minimized, 1, "Άναδίπλωση", toggle);
        add(minimized, 2, "Επέκταση", toggle);
    }
    if (!minimized && (group.Buttons & gbPrevNext)) {
        add(true, 4, "Επόμενο αντικείμενο", [this](TRowDataButton&) {
            if (Reader.NextSubItem())
                UpdateProperties();
        });
        add(true, 3, "Προηγούμενο αντικείμενο", [this](TRowDataButton&) {
            if (Reader.PrevSubItem())
                UpdateProperties();
        });
    }
    if (minimized && (group.Buttons & gbClose))
        add(true, 0, "Κλείσιμο", [this, identifier](TRowDataButton&) {
            SetPropertyVisible(identifier, false);
            UpdateProperties();
        });
}

void TInspectorPresenter::ClickButton(int row, int i)
{
    TRowDataButton& button = FGrid.GetRowData(row).Buttons.at(static_cast<size_t>(i));
    if (!button.OnClick)
        return;
    // A copy: the handler may refill the grid, which drops the button.
    TRowDataButton copy = button;
    copy.OnClick(copy);
}

void TInspectorPresenter::CloseGroup(TObjectProperty& group)
{
    SetPropertyVisible(group.Identifier, false);
    UpdateProperties();
}

void TInspectorPresenter::ToggleGroup(TObjectProperty& group)
{
    TObjectPropertyVisualState& state = GetVisualState(group.Identifier);
    state.Minimized = !state.Minimized;
    UpdateProperties();
}

// ---- rows ----

TGeneralProperty* TInspectorPresenter::GetProperty(int row) const
{
    if (row < 0 || row >= FGrid.GetRowCount())
        return nullptr;
    TRowData& data = FGrid.GetRowData(row);
    return data.Tag == rdProperty ? dynamic_cast<TGeneralProperty*>(data.ObjectProperty) : nullptr;
}

TPropertyEditor* TInspectorPresenter::GetPropertyEditor(int row) const
{
    TGeneralProperty* p = GetProperty(row);
    return p ? p->PropertyEditor : nullptr;
}

TGeneralProperty* TInspectorPresenter::GetCurrentProperty() const
{
    if (FGrid.GetRow() == 0)
        throw EPropertyError("Invalid row");
    return GetProperty(FGrid.GetRow());
}

TPropertyEditor* TInspectorPresenter::GetCurrentPropertyEditor() const
{
    TGeneralProperty* p = GetCurrentProperty();
    return p ? p->PropertyEditor : nullptr;
}

void TInspectorPresenter::SetCurrentRow(int row)
{
    if (row == 0)
        throw EPropertyError("Invalid row");
    FGrid.SetRow(row);
}

int TInspectorPresenter::GetCurrentRow() const
{
    return FGrid.GetRow();
}

bool TInspectorPresenter::IsSelectableRow(int row) const
{
    TGeneralProperty* p = GetProperty(row);
    return p && !p->ReadOnly;
}

int TInspectorPresenter::GetPrevSelectableRow(int index) const
{
    for (int r = std::min(index, FGrid.GetRowCount()) - 1; r >= 0; --r)
        if (IsSelectableRow(r))
            return r;
    return -1;
}

int TInspectorPresenter::GetNextSelectableRow(int index) const
{
    for (int r = std::max(index, -1) + 1; r < FGrid.GetRowCount(); ++r)
        if (IsSelectableRow(r))
            return r;
    return -1;
}

int TInspectorPresenter::GetNextOwnerSelectableRow(int index) const
{
    auto owner = [this](int row) -> TObjectProperty* {
        TGeneralProperty* p = GetProperty(row);
        return p ? p->Owner : nullptr;
    };
    auto runEnd = [&](int from) {
        int last = from;
        for (int r = GetNextSelectableRow(from); r >= 0 && owner(r) == owner(from); r = GetNextSelectableRow(r))
            last = r;
        return last;
    };
    const int b = GetNextSelectableRow(index);
    if (b >= 0 && owner(b) != owner(index))
        return runEnd(b);
    return runEnd(index);
}

int TInspectorPresenter::GetPrevOwnerSelectableRow(int index) const
{
    auto owner = [this](int row) -> TObjectProperty* {
        TGeneralProperty* p = GetProperty(row);
        return p ? p->Owner : nullptr;
    };
    auto runStart = [&](int from) {
        int first = from;
        for (int r = GetPrevSelectableRow(from); r >= 0 && owner(r) == owner(from); r = GetPrevSelectableRow(r))
            first = r;
        return first;
    };
    const int a = GetPrevSelectableRow(index);
    if (a >= 0 && owner(a) != owner(index))
        return runStart(a);
    return runStart(index);
}

int TInspectorPresenter::FindPropertyRow(const std::string& identifier) const
{
    if (identifier.empty())
        return -1;
    for (int r = 0; r < FGrid.GetRowCount(); ++r)
        if (TGeneralProperty* p = GetProperty(r); p && SameTextIgnoringCase(p->Identifier, identifier))
            return r;
    return -1;
}

int TInspectorPresenter::GetPropertyOrFirstSelectableRow(const std::string& identifier) const
{
    const int row = FindPropertyRow(identifier);
    return row >= 0 ? row : GetNextSelectableRow(-1);
}

int TInspectorPresenter::GetPropertyPageOrFirstPage(const std::string& page) const
{
    for (size_t i = 0; i < PageTabs.size(); ++i)
        if (PageTabs[i] == page)
            return static_cast<int>(i);
    return 0;
}

// ---- editing ----

std::string TInspectorPresenter::GetEditText(int row) const
{
    TPropertyEditor* editor = GetPropertyEditor(row);
    return editor ? editor->GetExactValue() : std::string();
}

bool TInspectorPresenter::CommitEdit(const std::string& text)
{
    TPropertyEditor* editor = GetCurrentPropertyEditor();
    if (!editor)
        return false;
    TUndo* undo = Reader.Grx && Reader.Grx->SelectedCount() > 0 ? Undo : nullptr;
    const bool accepted = editor->SetValue(text, undo);
    const TGeneralProperty* property = editor->GetProperty();
    if (accepted && (!(editor->GetAttributes() & paEditNormal) || (property && property->RereadAfterSet)))
        UpdateProperties();
    return accepted;
}

bool TInspectorPresenter::EditButtonClick()
{
    TPropertyEditor* editor = GetCurrentPropertyEditor();
    if (!editor || !(editor->GetAttributes() & paEditDialog) || !editor->Edit())
        return false;
    return CommitEdit(editor->GetExactValue());
}

void TInspectorPresenter::RowHeightChanged(int row, int height)
{
    TGeneralProperty* property = GetProperty(row);
    if (!property || height <= 0)
        return;
    GetVisualState(property->GetClassIdentifier()).Height = height;
    UpdateProperties();
}

std::string TInspectorPresenter::CycleValue(const std::string& text, bool forward) const
{
    TPropertyEditor* editor = GetCurrentPropertyEditor();
    if (!editor)
        return text;
    std::vector<std::string> values;
    editor->GetValues([&](const std::string& v) { values.push_back(v); });
    if (values.empty())
        return text;
    const auto it = std::find(values.begin(), values.end(), text);
    if (it == values.end())
        return values.front();
    const auto n = static_cast<std::ptrdiff_t>(values.size());
    std::ptrdiff_t p = it - values.begin();
    p = forward ? (p + 1) % n : (p + n - 1) % n;
    return values[static_cast<size_t>(p)];
}

void TInspectorPresenter::SetPage(int pageIndex)
{
    TabIndex = pageIndex;
    InsertProperties(pageIndex);
    FGrid.SetRow(GetNextSelectableRow(-1));
}

// ---- sidebar ----

int TInspectorPresenter::SidebarCount(int row) const
{
    if (row < 0 || row >= FGrid.GetRowCount())
        return -1;
    TObjectProperty* p = FGrid.GetRowData(row).ObjectProperty;
    if (!p || p->InstanceCount == Reader.ObjectInspector.BlockCount)
        return -1;
    return p->InstanceCount;
}

namespace {

void PropagateSelected(TPropertyGroup& group, bool selected)
{
    for (TObjectProperty* member : group.Properties) {
        if (auto* data = static_cast<TRowData*>(member->Data))
            data->Selected = selected;
        if (auto* sub = dynamic_cast<TPropertyGroup*>(member))
            PropagateSelected(*sub, selected);
    }
}

}  // namespace

void TInspectorPresenter::ToggleRowSelected(int row)
{
    TRowData& data = FGrid.GetRowData(row);
    data.Selected = !data.Selected;
    if (auto* group = dynamic_cast<TPropertyGroup*>(data.ObjectProperty))
        PropagateSelected(*group, data.Selected);
}

bool TInspectorPresenter::IsAtLeastOneRowSelected() const
{
    for (int r = 0; r < FGrid.GetRowCount(); ++r)
        if (FGrid.GetRowData(r).Selected)
            return true;
    return false;
}

std::string TInspectorPresenter::RowHint(int row) const
{
    TGeneralProperty* property = GetProperty(row);
    if (!property)
        return {};
    std::string text;
    if (property->InstanceCount != Reader.ObjectInspector.BlockCount)
        text = SidebarHint(row);
    if (auto* real = dynamic_cast<TRealProperty*>(property); real && real->ValueDisparity() != 0) {
        if (!text.empty())
            text += "\n\n";
        text += FullRealText(real->GetRealValue(-1));
    }
    return text;
}

std::string TInspectorPresenter::SidebarHint(int row) const
{
    TPropertyEditor* editor = GetPropertyEditor(row);
    if (!editor)
        return {};
    std::string text;
    for (int i = 0; i < editor->BlockSet.Count(); ++i) {
        const TBlockDescriptor d = editor->BlockSet.GetItem(i);
        if (!text.empty())
            text += ", ";
        text += d.Name + " (" + std::to_string(d.Count) + ")";
    }
    return text;
}

}  // namespace vialtro
