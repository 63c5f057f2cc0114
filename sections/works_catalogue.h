#pragma once
// The earthwork catalogue of a cross-section set: the families of lines
// (how they are computed, trimmed and joined), the works (the line and
// material categories with their look) and the mass-table columns the works
// feed, with the families' calculation order. Sections store only work and
// family codes and look everything else up here; a lookup of a code the
// catalogue does not hold answers the built-in default item of its kind
// (code 0).
//
// Stored as one record stream named by the section set's descriptor and
// "_TypErgasies": four lists (the old calculation order, always written
// empty, the families, the works, the columns) in the format of
// keyed_list.h. Texts are Windows-1253 in the file.
#include "document/cloneable.h"
#include "sections/keyed_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

class TKesFile;

// How a family is computed in a composite section set.
enum class FamilyCompCalcWay : uint8_t { fcwNone, fcwPerRoad, fcwCommon };

class TCodeItem : public TKeyItem {
public:
    std::string_view ClassName() const override { return "TCodeItem"; }
    TCodeItem() { Key = &Code; }
    int32_t Code = 0;
    void SaveToStream(TStream& St) const override;
    bool LoadFromStream(TStream& St) override;
};

class TFactorItem : public TKeyItem {
public:
    std::string_view ClassName() const override { return "TFactorItem"; }
    TFactorItem() { Key = &sCode; }
    int32_t sCode = 0;
    double Factor = 0;
    void SaveToStream(TStream& St) const override;
    bool LoadFromStream(TStream& St) override;
};

// A sub-column of a column. A list of sub-columns copied from a catalogue
// column holds code items (class "TCodeItem", no total stored).
class TYposthlhItem : public TKeyItem {
public:
    std::string_view ClassName() const override { return AsCode ? "TCodeItem" : "TYposthlhItem"; }
    TYposthlhItem() { Key = &ypCode; }
    int32_t ypCode = 0;
    double ypTotal = 0;
    // Written and read as a code item when the list is one of code items.
    bool AsCode = false;
    void SaveToStream(TStream& St) const override;
    bool LoadFromStream(TStream& St) override;
};

// A list of sub-columns: of "TYposthlhItem", or of "TCodeItem".
class TYposthlhList : public TKeyedList<TYposthlhItem> {
public:
    TYposthlhList() : TKeyedList("TYposthlhItem") {}
    // Inserts a sub-column of that code and total 0 at idx (at the end when
    // idx is negative or past the end); its position, or -1 when the code
    // is there already.
    int32_t NewYposthlh(int32_t idx, int32_t aypCode);
    void DelYposthlh(int32_t aypCode);
    // The sub-columns as code items, totals dropped.
    void CopyCodesTo(TYposthlhList& target) const;
    bool CodeItems() const { return ClassName == "TCodeItem"; }
    void SaveToStream(TStream& St) const;
    bool LoadFromStream(TStream& St);
};

class TCodeList : public TKeyedList<TCodeItem> {
public:
    TCodeList() : TKeyedList("TCodeItem") {}
    void AddCode(int32_t code);
    void CopyTo(TCodeList& target) const;
    void SaveToStream(TStream& St) const { SaveKeyedList(*this, St); }
    bool LoadFromStream(TStream& St);
};

class TFamilyItem : public TKeyItem {
public:
    std::string_view ClassName() const override { return "TFamilyItem"; }
    TFamilyItem();
    int32_t fCode() const { return _fCode; }
    // Ignored on a built-in family.
    void SetfCode(int32_t v)
    {
        if (!_Master)
            _fCode = v;
    }
    bool Master() const { return _Master; }
    void SetMaster() { _Master = true; }

    std::string Name;
    int32_t ScreenOrder = 100000;
    int32_t CalcOrder = -1000;
    FamilyCompCalcWay CalcPerRoad = FamilyCompCalcWay::fcwNone;
    bool Expanded = false;
    int32_t TargetfCode = 0;
    int32_t TargetTrimFunction = 0;
    int32_t TargetJoinWay = 1;
    int32_t ShapedByfCode = 0;
    int32_t BoundaryfCode = 12;
    int32_t SortBy = 0;
    int32_t TSSide = 4;
    int32_t FTSOrder = 4, LTSOrder = 4;
    int32_t FTScope = 1, LTScope = 1;
    TCodeList InValidTomes;
    TCodeList SplitTomes;
    // The family's works in screen order (not owned), by SortFamilyMembers.
    std::vector<class TErgasiaItem*> Ergs;

    // A copy that is not built-in.
    std::unique_ptr<TFamilyItem> clone() const;
    void SaveToStream(TStream& St) const override;
    bool LoadFromStream(TStream& St) override;

private:
    int32_t _fCode = 0;
    bool _Master = false;
};

class TErgasiaItem : public TKeyItem {
public:
    std::string_view ClassName() const override { return "TErgasiaItem"; }
    TErgasiaItem();
    int32_t eCode() const { return _eCode; }
    // Sets the area work eCodePlus too; both ignored on a built-in work.
    void SeteCode(int32_t v)
    {
        if (!_Master)
            _eCode = _eCodePlus = v;
    }
    int32_t fCode() const { return _fCode; }
    void SetfCode(int32_t v)
    {
        if (!_Master)
            _fCode = v;
    }
    int32_t eCodePlus() const { return _eCodePlus; }
    void SeteCodePlus(int32_t v) { _eCodePlus = v; }
    int32_t eCodeMinus() const { return _eCodeMinus; }
    void SeteCodeMinus(int32_t v) { _eCodeMinus = v; }
    bool Master() const { return _Master; }
    void SetMaster() { _Master = true; }

    std::string Name;
    int32_t OrderInFamily = 100000;
    int32_t LType = 1;
    bool Invert = false;
    bool Visible = true;
    bool PrintLine = true;
    bool PrintCoords = true;
    bool Used = false;  // a mark of a computation; not stored
    int32_t PrintAxisOrder = 0;
    int32_t LWidth = 10;
    int32_t Color = 11053224;
    std::string Layer;
    TKeyedList<TFactorItem> SeSthlh{"TFactorItem"};

    // The family's name, a blank and the work's name; the catalogue gives
    // the family.
    std::string NameBig(const class TErgasies& catalogue) const;
    // Stores the text after its first blank (trimmed) as the name.
    void SetNameBig(std::string_view value);
    // The settings into cln, which is then not built-in.
    void CopyTo(TErgasiaItem& cln) const;
    std::unique_ptr<TErgasiaItem> clone() const;
    void AddFactor(int32_t sCode, double factor);
    void SaveToStream(TStream& St) const override;
    bool LoadFromStream(TStream& St) override;

private:
    int32_t _eCode = 0;
    bool _Master = false;
    int32_t _fCode = 0;
    int32_t _eCodePlus = 0;
    int32_t _eCodeMinus = 0;
};

class TSthlhItem : public TKeyItem {
public:
    std::string_view ClassName() const override { return "TSthlhItem"; }
    TSthlhItem();
    int32_t sCode = 0;
    int32_t ScreenOrder = 100000;
    int32_t SynPlin = -1;
    TYposthlhList Yposthles;
    std::string Name;
    bool YpomnhmaShow = true;
    int32_t YpomnhmaKind = 1;
    int32_t YpomnhmaOrder = 0;
    std::string XomatName1, XomatName2;
    bool Expanded = false;

    void CopyTo(TSthlhItem& cln) const;
    std::unique_ptr<TSthlhItem> clone() const;
    void SaveToStream(TStream& St) const override;
    bool LoadFromStream(TStream& St) override;
};

// A column of one earthworks table.
class TXomSthlhItem : public TKeyItem {
public:
    std::string_view ClassName() const override { return "TXomSthlhItem"; }
    TXomSthlhItem() { Key = &sCode; }
    int32_t sCode = 0;
    int32_t SynPlin = -1;
    TYposthlhList Yposthles;
    TYposthlhItem* Yposthlh(int32_t idx) const { return Yposthles.Item(idx); }
    std::unique_ptr<TXomSthlhItem> clone() const;
    void SaveToStream(TStream& St) const override;
    bool LoadFromStream(TStream& St) override;
};

class TOrderItem {
public:
    int32_t fCode = 0;
    int32_t Order = -1000;
    bool Calced = false;
    FamilyCompCalcWay CalcPerRoad = FamilyCompCalcWay::fcwNone;
    int32_t Key() const { return Order; }
    void SaveToStream(TStream& St) const;
    bool LoadFromStream(TStream& St);
};

// Work and column code conversions for the sections of one road.
class TConvertItem : public TKeyItem {
public:
    std::string_view ClassName() const override { return "TConvertItem"; }
    TConvertItem() { Key = &RoadId; }
    int32_t RoadId = 0;
    std::vector<int32_t> eConv, sConv;
    void SaveToStream(TStream& St) const override;
    bool LoadFromStream(TStream& St) override;
};

// One entry of a list of works to choose from: the work's full name.
struct TErgasiaChoice {
    std::string Text;
    TErgasiaItem* Work = nullptr;
};

// The works a work box offers, sorted by their text, and the entry it
// selects.
struct TErgasiaChoices {
    std::vector<TErgasiaChoice> Entries;
    int32_t Selected = -1;
};

class TErgasies : public TCloneable {
public:
    explicit TErgasies(TCloneable* aOwner = nullptr);

    // The built-in families, works and columns.
    void Defaults();
    void DefaultFamilies();
    void DefaultErgasies();
    void DefaultStiles();
    void DefaultErgasiesForConvert() {}
    void InitAfterLoad();

    // The item of that code, else the built-in default; remembered in cFam,
    // cErg, cSthl.
    TFamilyItem& Family(int32_t afCode);
    TErgasiaItem& Ergasia(int32_t aeCode);
    TSthlhItem& Sthlh(int32_t asCode);
    const TFamilyItem& Family(int32_t afCode) const;
    const TErgasiaItem& Ergasia(int32_t aeCode) const;
    const TSthlhItem& Sthlh(int32_t asCode) const;
    std::string GetfName(int32_t afCode) { return Family(afCode).Name; }
    std::string GeteName(int32_t aeCode) { return Ergasia(aeCode).Name; }
    std::string GetsName(int32_t asCode) { return Sthlh(asCode).Name; }

    int32_t GetTargetfCode(int32_t f) { return Family(f).TargetfCode; }
    int32_t GetTargetTrimFunction(int32_t f) { return Family(f).TargetTrimFunction; }
    int32_t GetTargetJoinWay(int32_t f) { return Family(f).TargetJoinWay; }
    int32_t GetShapedByfCode(int32_t f) { return Family(f).ShapedByfCode; }
    int32_t GetBoundaryfCode(int32_t f) { return Family(f).BoundaryfCode; }
    int32_t GetTSSide(int32_t f) { return Family(f).TSSide; }
    int32_t GetFTSOrder(int32_t f) { return Family(f).FTSOrder; }
    int32_t GetLTSOrder(int32_t f) { return Family(f).LTSOrder; }
    int32_t GetFTScope(int32_t f) { return Family(f).FTScope; }
    int32_t GetLTScope(int32_t f) { return Family(f).LTScope; }
    int32_t GetVTCount(int32_t f) { return Family(f).InValidTomes.Count(); }
    int32_t GetVTCode(int32_t f, int32_t i);
    int32_t GetSTCount(int32_t f) { return Family(f).SplitTomes.Count(); }
    int32_t GetSTCode(int32_t f, int32_t i);
    int32_t GeteCodeEmbPlus(int32_t e) { return Ergasia(e).eCodePlus(); }
    int32_t GeteCodeEmbMinus(int32_t e) { return Ergasia(e).eCodeMinus(); }
    int32_t GetSCount(int32_t e) { return Ergasia(e).SeSthlh.Count(); }
    int32_t GetSCode(int32_t e, int32_t i);
    double GetSFactor(int32_t e, int32_t i);

    // Names compare case-folded; nullptr when none matches.
    TErgasiaItem* ErgasiaByName(std::string_view name) const;
    TErgasiaItem* ErgasiaByNameBig(std::string_view name) const;
    TErgasiaItem* ErgasiaByFamily(int32_t afCode, int32_t index) const;
    int32_t ErgasiaByFamilyCount(int32_t afCode) const;
    TErgasiaItem* ErgasiaByFamilyOrder(int32_t afCode, int32_t index) const;
    TFamilyItem* FamilyByName(std::string_view name) const;
    TFamilyItem* FamilyByOrder(int32_t index) const;
    TSthlhItem* SthlhByOrder(int32_t index) const;

    // One more than the largest code, at least 101.
    int32_t NewFamilyCode() const;
    int32_t NewErgasiaCode() const;
    int32_t NewSthlhCode() const;

    void FixCalcOrder();
    void ConvertCalcOrderOldToNew();
    void MakeRoomAfterCalcOrders(int32_t room);
    void FixErgasiesComposite();
    void FixErgasiesIntegrity();
    void SortForScreen();
    void SortFamiliesByName();
    // less compares two works.
    template <class Less>
    void SortFamilyMembers(TFamilyItem& fi, Less less);
    void RefreshAllNames();
    // The works of a work box: with ShowHidden the works of negative family
    // codes, then those of the families in fCodes in turn (every family of
    // code 0 or more when it is empty); sorted by full name (the fixed
    // case-folded comparison, equal names in that order), the first entry
    // of work defeCode selected, else the last.
    TErgasiaChoices ErgasiesChoices(int32_t defeCode, bool ShowHidden, const std::vector<int32_t>& fCodes) const;

    // The catalogue record of descriptor + "_TypErgasies"; a missing record
    // reads nothing. Load runs InitAfterLoad after the lists.
    void Load(TKesFile& AF, std::string_view descriptor);
    void Save(TKesFile& AF, std::string_view descriptor);
    // The four lists as stored.
    void SaveToStream(TStream& St) const;
    // False where the stream could not be followed to its end.
    bool LoadFromStream(TStream& St);

    // A deep copy: no built-in families or works, defaults of its own.
    std::unique_ptr<TErgasies> Clone(TCloneable* aOwner = nullptr) const;
    // The lists stored as SaveToStream wrote them in place of those held,
    // the items remembered back on the built-in defaults; false where the
    // stream could not be followed to its end.
    bool ReadListsAgain(TStream& St);

    TFamilyItem* cFam = nullptr;
    TErgasiaItem* cErg = nullptr;
    TSthlhItem* cSthl = nullptr;
    TCodeList CalcOrderOld;
    // Ascending by Order; equal orders in family-list order.
    std::vector<TOrderItem> CalcOrder;
    TKeyedList<TFamilyItem> Families{"TFamilyItem"};
    TKeyedList<TErgasiaItem> Ergasies{"TErgasiaItem"};
    TKeyedList<TSthlhItem> Sthles{"TSthlhItem"};
    TFamilyItem DefFam;
    TErgasiaItem DefErg;
    TSthlhItem DefSthlh;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;

private:
    // The lists emptied, the remembered items on the built-in defaults.
    void ClearLists();
};

// The name of the block of a section set's catalogue.
std::string ErgasiesBlockName(std::string_view descriptor);

// Comparisons for the catalogue's lists (-1, 0, 1, ascending).
int CompareFamiliesByScreenOrder(const TFamilyItem& a, const TFamilyItem& b);
int CompareFamiliesByCalcOrder(const TFamilyItem& a, const TFamilyItem& b);
int CompareFamiliesByName(const TFamilyItem& a, const TFamilyItem& b);
// A catalogue with the built-in families, works and columns, for what has
// no catalogue of its own.
const TErgasies& BuiltInErgasies();

int CompareErgasiesByOrderInFamily(const TErgasiaItem& a, const TErgasiaItem& b);
int CompareErgasiesByPrintAxisOrder(const TErgasiaItem& a, const TErgasiaItem& b);
int CompareErgasiesByName(const TErgasiaItem& a, const TErgasiaItem& b);
int CompareSthlesByYpomnhmaOrder(const TSthlhItem& a, const TSthlhItem& b);

template <class Less>
void TErgasies::SortFamilyMembers(TFamilyItem& fi, Less less)
{
    fi.Ergs.clear();
    for (TErgasiaItem* e : Ergasies)
        if (e->fCode() == fi.fCode())
            fi.Ergs.push_back(e);
    std::stable_sort(fi.Ergs.begin(), fi.Ergs.end(), [&](const TErgasiaItem* a, const TErgasiaItem* b) {
        return less(*a, *b);
    });
    for (size_t i = 0; i < fi.Ergs.size(); ++i)
        fi.Ergs[i]->OrderInFamily = static_cast<int32_t>(i);
}

}  // namespace vialtro
