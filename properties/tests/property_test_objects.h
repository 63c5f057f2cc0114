#pragma once
// A small model object for the property tests: a name, a real, an integer
// and a flag, copied for undo, with setters that can be told to refuse.
#include "document/cloneable.h"
#include "properties/object_inspector.h"
#include "properties/property_error.h"

#include <memory>
#include <string>
#include <vector>

namespace vialtro::test {

class TFakeItem : public TCloneable {
public:
    explicit TFakeItem(std::string name = {}, double x = 0, int32_t n = 0, bool flag = false)
        : Name(std::move(name)), X(x), N(n), Flag(flag)
    {
    }
    bool Undoable() const override { return true; }

    std::string GetName() const { return Name; }
    void SetName(const std::string& v) { Name = v; ++Writes; }
    double GetX() const { return X; }
    void SetX(double v)
    {
        if (RefuseX)
            throw EConvertError("refused");
        X = v;
        ++Writes;
        if (Log) Log->push_back(this);
    }
    int32_t GetN() const { return N; }
    void SetN(int32_t v) { N = v; ++Writes; }
    bool GetFlag() const { return Flag; }
    void SetFlag(bool v) { Flag = v; ++Writes; }
    double GetRow(int i) const { return Rows.at(static_cast<size_t>(i)); }
    void SetRow(int i, double v) { Rows.at(static_cast<size_t>(i)) = v; }

    std::string Name;
    double X;
    int32_t N;
    bool Flag;
    std::vector<double> Rows;
    bool RefuseX = false;
    int Writes = 0;
    std::vector<TFakeItem*>* Log = nullptr;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override { return std::make_unique<TFakeItem>(); }
    void AssignTo(TCloneable& clone) const override
    {
        auto& c = static_cast<TFakeItem&>(clone);
        c.Name = Name;
        c.X = X;
        c.N = N;
        c.Flag = Flag;
    }
};

// Registers page "P", group "G" with the real "a" and, when asked, "b".
inline void RegisterPG(TObjectInspector& oi, TFakeItem& item, bool withB)
{
    oi.OpenPage("P");
    oi.Open("G");
    oi.AddReal("a", MakeGetter<&TFakeItem::GetX>(&item), MakeSetter<&TFakeItem::SetX>(&item));
    if (withB)
        oi.AddInteger("b", MakeGetter<&TFakeItem::GetN>(&item), MakeSetter<&TFakeItem::SetN>(&item));
    oi.Close();
    oi.ClosePage();
}

}  // namespace vialtro::test
