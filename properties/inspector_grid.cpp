#include "properties/inspector_grid.h"

#include "properties/object_property.h"

namespace vialtro {

int TInspectorRowList::InsertPropertyRow(const std::string& caption, int height, TRowDataTag tag,
                                         TObjectProperty* property)
{
    FHeight += height;
    if (tag == rdProperty)
        ++FPropertyRows;
    if (FMeasure)
        return -1;
    TRow row;
    row.Text = caption;
    row.Height = height;
    row.Data = std::make_unique<TRowData>();
    row.Data->Tag = tag;
    row.Data->ObjectProperty = property;
    if (property)
        property->Data = row.Data.get();
    FRows.push_back(std::move(row));
    return static_cast<int>(FRows.size()) - 1;
}

void TInspectorRowList::Clear()
{
    for (auto& row : FRows)
        if (row.Data->ObjectProperty)
            row.Data->ObjectProperty->Data = nullptr;
    FRows.clear();
    FRow = -1;
    FHeight = 0;
    FPropertyRows = 0;
}

}  // namespace vialtro
