/*
 * Small model objects hand an inspector the addresses of their own fields together with setters,
 * so an edit made through the grid lands in the object and is counted. TGridObjects owns such
 * objects and the inspector they register with. Call Add for the objects first, then Register to
 * run one merge over them, then MixProperties to flatten the merged tree into a list. The
 * inspector works on the objects' memory, so they have to live as long as its properties are used.
 */
#pragma once
// Small model objects for the property grid tests: each registers a name,
// a length (real), a count, a flag and a kind (a pick list of three), and
// may leave the length out.
#include "document/cloneable.h"
#include "properties/object_inspector.h"
#include "properties/property_procs.h"
#include "properties/value_kinds.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro::testing {

class TKindProperty : public TStringProperty {
public:
    std::string GetClassIdentifier() const override { return "TKindProperty"; }
    TEditorAttributes GetAttributes() const override { return paEditList; }
    // Indexes 0 to 2 pick a value; -1, 3 and anything else outside answer an empty string rather
    // than read past the array.
    std::string GetListValue(int i) override
    {
        static const char* const values[] = {"Α", "Β", "Γ"};
        return i >= 0 && i < 3 ? values[i] : std::string();
    }
};

class TGridObject : public TCloneable {
public:
    bool Undoable() const override { return true; }
    std::string Name;
    double Length = 0;
    int32_t Count = 0;
    bool Flag = false;
    std::string Kind = "Α";
    bool HasLength = true;
    // Goes up by one per setter call, even when the value is unchanged. Assigning a field
    // directly, as the tests do for their set-up, is not counted.
    int Writes = 0;

    void SetName(std::string v) { Name = std::move(v), ++Writes; }
    void SetLength(double v) { Length = v, ++Writes; }
    void SetCount(int32_t v) { Count = v, ++Writes; }
    void SetFlag(bool v) { Flag = v, ++Writes; }
    void SetKind(std::string v) { Kind = std::move(v), ++Writes; }

    void Register(TObjectInspector& oi)
    {
        oi.NewBlock("Αντικείμενο");
        oi.PushOwnerObject(this);
        oi.Open("Στοιχεία");
        oi.AddString("Όνομα", &Name, MakeSetter<&TGridObject::SetName>(this));
        // An object without a length gives a merge whose objects do not all have the same
        // properties. HasLength must therefore be set before Register runs.
        if (HasLength)
            oi.AddReal("Μήκος", &Length, MakeSetter<&TGridObject::SetLength>(this));
        oi.AddInteger("Πλήθος", &Count, MakeSetter<&TGridObject::SetCount>(this));
        oi.AddBoolean("Σημαία", &Flag, MakeSetter<&TGridObject::SetFlag>(this));
        oi.Add("Είδος", PropertyClassOf<TKindProperty>(), &Kind, MakeSetter<&TGridObject::SetKind>(this));
        oi.Close();
        oi.PopOwnerObject();
        oi.EndBlock();
    }

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override
    {
        return std::make_unique<TGridObject>();
    }
    // Copies the five registered values. The cast relies on the clone being a TGridObject, which
    // is what NewClone makes.
    void AssignTo(TCloneable& clone) const override
    {
        auto& o = static_cast<TGridObject&>(clone);
        o.Name = Name;
        o.Length = Length;
        o.Count = Count;
        o.Flag = Flag;
        o.Kind = Kind;
    }
};

// Objects registered in one merge that keeps every property.
struct TGridObjects {
    // Held by pointer: the references Add returns and the field addresses given to the inspector
    // stay valid when the vector grows.
    std::vector<std::unique_ptr<TGridObject>> Objects;
    TObjectInspector Inspector;

    TGridObject& Add(const std::string& name, double length, int32_t count = 0)
    {
        Objects.push_back(std::make_unique<TGridObject>());
        TGridObject& o = *Objects.back();
        o.Name = name;
        o.Length = length;
        o.Count = count;
        return o;
    }
    // The mix's properties, one per column.
    std::vector<TGeneralProperty*> MixProperties() const
    {
        std::vector<TGeneralProperty*> out;
        // A std::function, so that the lambda can call itself for nested groups. The walk goes
        // depth first and keeps the order of registration within the tree; an item that is neither
        // a general property nor a group is passed over.
        std::function<void(const TPropertyGroup&)> add = [&](const TPropertyGroup& g) {
            for (TObjectProperty* item : g.Properties) {
                if (auto* p = dynamic_cast<TGeneralProperty*>(item))
                    out.push_back(p);
                else if (auto* sub = dynamic_cast<TPropertyGroup*>(item))
                    add(*sub);
            }
        };
        add(*Inspector.CurrentMix);
        return out;
    }
    void Register()
    {
        Inspector.AllProperties = true;
        Inspector.DisplayMode = dmShowAll;
        Inspector.NewMerge();
        for (auto& o : Objects)
            o->Register(Inspector);
        Inspector.EndMerge();
    }
};

}  // namespace vialtro::testing
