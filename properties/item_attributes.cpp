#include "properties/item_attributes.h"

#include "core/translate.h"
#include "document/project.h"
#include "properties/object_inspector.h"

#include <variant>

namespace vialtro {

void AddItemAttributes(TObjectInspector& oi, const TCloneable& item)
{
    oi.OpenPage(TranslateText("Πρόσθετα"));
    if (TProject* project = item.Project()) {
        auto it = project->ItemAttributes.find(&item);
        if (it != project->ItemAttributes.end())
            for (TAttribute& a : it->second) {
                if (auto* s = std::get_if<std::string>(&a.Value))
                    oi.AddString(a.Name, s, TSetProcType{});
                else if (auto* n = std::get_if<uint32_t>(&a.Value))
                    oi.AddInteger(a.Name, n, TSetProcType{});
                else if (auto* r = std::get_if<double>(&a.Value))
                    oi.AddReal(a.Name, r, TSetProcType{});
            }
    }
    oi.ClosePage();
}

}  // namespace vialtro
