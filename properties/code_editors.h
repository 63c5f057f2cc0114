#pragma once
// The editors of a cross-section curve's codes: snapping mode, branch,
// side, cut or fill, road set, work (drawn with the work's colour), and
// the snapped curve and calculation order picked in the section window.
// The section model implements the small owner interfaces below on its
// curves, areas and views.
#include "properties/value_kinds.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {

// One work of an earthwork catalogue.
struct TCatalogueWork {
    int32_t Code = 0;
    std::string FullName;  // family name, a blank, work name
    uint32_t Color = 0;    // 00RRGGBB
};

class IEarthworkCatalogue {
public:
    virtual ~IEarthworkCatalogue() = default;
    // In catalogue order.
    virtual std::vector<TCatalogueWork> Works() const = 0;
    // Nothing when the catalogue has no work of that code.
    virtual const TCatalogueWork* WorkByCode(int32_t code) const = 0;
    virtual const TCatalogueWork* WorkByFullName(const std::string& fullName) const = 0;
};

// A section curve or area as its work editor sees it.
class IWorkCodeOwner {
public:
    virtual ~IWorkCodeOwner() = default;
    // The catalogue of the section set owning the curve; nothing when none.
    virtual const IEarthworkCatalogue* WorkCatalogue() const = 0;
    // Areas list every work, curves those above code 3.
    virtual bool IsSectionArea() const = 0;
};

// A section view: where the pick of a snapped curve or calculation order
// starts and what it picked.
class ISectionPickView {
public:
    virtual ~ISectionPickView() = default;
    // Remembers the inspector row and puts the window into object picking.
    virtual void StartObjectPick(int32_t inspectorRow) = 0;
    // The picked section curve's id and calculation order; false when the
    // picked item is no section curve.
    virtual bool PickedCurve(int32_t& id, int32_t& calcOrder) const = 0;
    // The inspector window's current row.
    virtual int32_t InspectorRow() const = 0;
};

// A fixed table of translated texts over 0..n-1.
class TCodeListProperty : public TIntegerProperty {
public:
    TEditorAttributes GetAttributes() const override { return paEditList | paReadOnly; }
    std::string GetValue(int idx) override { return CodeText(GetIntegerValue(idx)); }
    bool SetValue(int idx, const std::string& s) override;
    std::string GetListValue(int i) override;

protected:
    virtual std::string CodeText(int value) const = 0;
    virtual int CodeFromText(const std::string& s) const = 0;
};

class TD_SnapToProperty : public TCodeListProperty {
public:
    std::string GetClassIdentifier() const override { return "TD_SnapToProperty"; }

protected:
    std::string CodeText(int value) const override;
    int CodeFromText(const std::string& s) const override;
};

class TD_KladosProperty : public TCodeListProperty {
public:
    std::string GetClassIdentifier() const override { return "TD_KladosProperty"; }

protected:
    std::string CodeText(int value) const override;
    int CodeFromText(const std::string& s) const override;
};

class TD_SideProperty : public TCodeListProperty {
public:
    std::string GetClassIdentifier() const override { return "TD_SideProperty"; }

protected:
    std::string CodeText(int value) const override;
    int CodeFromText(const std::string& s) const override;
};

class TD_OrygEpixProperty : public TCodeListProperty {
public:
    std::string GetClassIdentifier() const override { return "TD_OrygEpixProperty"; }

protected:
    std::string CodeText(int value) const override;
    int CodeFromText(const std::string& s) const override;
};

// The road sets of the owner's project, by short name.
class TD_RoadProperty : public TIntegerProperty {
public:
    std::string GetClassIdentifier() const override { return "TD_RoadProperty"; }
    TEditorAttributes GetAttributes() const override { return paEditList | paReadOnly; }
    std::string GetValue(int idx) override;
    bool SetValue(int idx, const std::string& s) override;
    std::string GetListValue(int i) override;
};

class TD_ErgasiaProperty : public TIntegerProperty {
public:
    std::string GetClassIdentifier() const override { return "TD_ErgasiaProperty"; }
    TEditorAttributes GetAttributes() const override { return paEditList | paReadOnly | paCustomDrawValue; }
    std::string GetValue(int idx) override;
    bool SetValue(int idx, const std::string& s) override;
    std::string GetListValue(int i) override;
    void ListDrawValue(const std::string& value, IPropCanvas& canvas, const TPropRect& rect, bool selected,
                       bool drawingList) override;

private:
    const IEarthworkCatalogue* Catalogue() const;
    std::vector<TCatalogueWork> Listed() const;
};

class TD_SnapItemProperty : public TIntegerProperty {
public:
    std::string GetClassIdentifier() const override { return "TD_SnapItemProperty"; }
    TEditorAttributes GetAttributes() const override { return paEditDialog | paReadOnly; }
    // Stores the picked curve's id; true whether or not a curve was picked.
    bool SetValue(int idx, const std::string& s) override;
    bool Edit() override;

    ISectionPickView* aGrx = nullptr;
};

class TD_CalcOrderProperty : public TIntegerProperty {
public:
    std::string GetClassIdentifier() const override { return "TD_CalcOrderProperty"; }
    TEditorAttributes GetAttributes() const override { return paEditDialog | paReadOnly; }
    // Stores the picked curve's calculation order + 1.
    bool SetValue(int idx, const std::string& s) override;
    bool Edit() override;

    ISectionPickView* aGrx = nullptr;
};

}  // namespace vialtro
