// What a typical section registers with the object inspector.
#include "sections/typical/typ_typikh.h"

#include "core/property_types.h"
#include "properties/general_property.h"
#include "properties/object_inspector.h"
#include "properties/property_procs.h"
#include "properties/typed_editors.h"
#include "properties/value_kinds.h"
#include "sections/typical/typ_odostrosia.h"

namespace vialtro {

int32_t TTypikh::RegisterMultiProperties(TObjectInspector& inspector)
{
    inspector.Start();
    const TTypOdostrosia* first = Odostrosia(0);
    const int32_t n = first ? first->Levels.Count() : 0;
    for (int32_t i = 0; i < n; ++i) {
        inspector.AddIndexProperty(PropertyType(ptTypicalLevel), MakeGetter<&TTypikh::GetLevelName>(this),
                                   MakeSetter<&TTypikh::SetLevelName>(this), PropertyClassOf<TStringProperty>(), this);
        inspector.AddIndexProperty(PropertyType(ptTypicalLineWidth), MakeGetter<&TTypikh::Paxos>(this),
                                   MakeSetter<&TTypikh::SetPaxos>(this), PropertyClassOf<TRealProperty>(), this);
        if (!DyoKladoi)
            continue;
        auto* merged = dynamic_cast<TGlyphBooleanProperty*>(
            inspector.AddIndexProperty(PropertyType(ptTypicalUniform), MakeGetter<&TTypikh::Eniaio>(this),
                                       MakeSetter<&TTypikh::SetEniaio>(this), PropertyClassOf<TGlyphBooleanProperty>(),
                                       this));
        if (merged) {
            merged->BitmapResTrue = "LEVEL_ENIAIO";
            merged->BitmapResFalse = "LEVEL_SPLIT";
        }
    }
    return n;
}

}  // namespace vialtro
