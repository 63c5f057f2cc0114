#pragma once
// The land parcel TKthma and its parts: the expropriated parts
// (TKthmaApalPart), each split into the area the public compensates, the
// owner's self-compensating area and the trigona the roadside owners owe,
// the combined expropriated parts and the remaining parts (TKthmaRemPart).
// A parcel's name is a label of the parcels work's name grid; its id comes
// from the work's id broker.
#include "engine/vectors.h"
#include "parcels/items/kthm_polygon.h"
#include "parcels/items/text_grid.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro::parcels {

class TKthma;

// Side code of a piece: bit k set when it lies left of expropriation axis k.
inline constexpr uint32_t NoSide = 4294967295u;
// The id of a parcel that has none.
inline constexpr int64_t NoKthmaID = 4294967295;
// The debtor of a trigono ring moved there by hand.
inline constexpr int64_t ManualDebtor = 2147483647;

class TKthmaPart : public TKthmPolygon {
public:
    explicit TKthmaPart(vialtro::TCloneable* aOwner = nullptr);
    double GetSurface() const { return fPolySet->CalcSurface(); }
    // Page "Γενικά", group "Βασικά": the name and the read-only "Εμβαδό";
    // a trigono also shows the parcel that owes the ring of the current
    // vertex ("Δημιουργήθηκε από").
    void RegisterProperties(vialtro::TObjectInspector& oi) override;
    std::string ObjectName(bool Plural, const vialtro::TFloatData& floatData) const override;
    std::string ObjectIdentifier() const override { return "KthmaPart"; }
    void SaveToStream(vialtro::TStream& St) const override;
    void LoadFromStream(vialtro::TStream& St) override { LoadRecord(St); }
    bool LoadRecord(vialtro::TStream& St);
    // The name of the parcel owing the ring of the current vertex, for a
    // trigono: "???" when no parcel has that id, empty without a vertex.
    std::string CreatedBy() const;

protected:
    std::unique_ptr<vialtro::TCloneable> NewClone(vialtro::TCloneable* aOwner) const override;
    void AssignTo(vialtro::TCloneable& clone) const override;
};

class TKthmaRemPart : public TKthmaPart {
public:
    explicit TKthmaRemPart(vialtro::TCloneable* aOwner = nullptr) : TKthmaPart(aOwner) {}
    std::string ObjectIdentifier() const override { return "KthmaRemPart"; }
    void SaveToStream(vialtro::TStream& St) const override;
    void LoadFromStream(vialtro::TStream& St) override { LoadRecord(St); }
    bool LoadRecord(vialtro::TStream& St);
    void CopyTo(TKthmPolygon& Target) const override;
    uint32_t Side() const { return fSide; }
    void SetSide(uint32_t Value) { fSide = Value; }

protected:
    std::unique_ptr<vialtro::TCloneable> NewClone(vialtro::TCloneable* aOwner) const override;

private:
    uint32_t fSide = NoSide;
};

class TKthmaApalPart : public TKthmPolygon {
public:
    explicit TKthmaApalPart(vialtro::TCloneable* aOwner = nullptr);
    ~TKthmaApalPart() override;

    // Its own name and those of its three areas, for the parcel named Name.
    void SetNames(const std::string& Name);
    // A ring into the trigona, owed by the parcel of id Debtor.
    void AddTrigono(TVertexList* AList, int64_t Debtor);
    // Every ring of ASet (which gives them up).
    void AddTrigono(TPolySet& ASet, int64_t Debtor);
    // -1 past the array.
    int64_t GetTrigonoDebtor(int32_t n) const;
    const std::vector<int64_t>& TrigonoDebtors() const { return fTrigonoDebtors; }

    // One ring moved between the areas; nothing when AList is not a ring of
    // the source.
    void ConvertEpivPartToApalEpivPart(TVertexList* AList);
    void ConvertApalEpivPartToEpivPart(TVertexList* AList);
    void ConvertEpivPartToTrigono(TVertexList* AList);
    void ConvertApalEpivPartToTrigono(TVertexList* AList);
    void ConvertTrigonoToApalEpiv(TVertexList* AList);
    void ConvertTrigonoToEpiv(TVertexList* AList);

    void CopyTo(TKthmPolygon& Target) const override;
    // The three areas filled with their print colours and layers.
    void PrintTo(vialtro::TGenericOutput& Output) const override;
    std::string ObjectIdentifier() const override { return "KthmaApalPart"; }
    void SaveToStream(vialtro::TStream& St) const override;
    void LoadFromStream(vialtro::TStream& St) override { LoadRecord(St); }
    bool LoadRecord(vialtro::TStream& St);

    uint32_t Side() const { return fSide; }
    void SetSide(uint32_t Value) { fSide = Value; }
    TKthmaPart* EpivPart() const { return fEpivPart.get(); }
    TKthmaPart* ApalEpivPart() const { return fApalEpivPart.get(); }
    TKthmaPart* Trigono() const { return fTrigono.get(); }

protected:
    std::unique_ptr<vialtro::TCloneable> NewClone(vialtro::TCloneable* aOwner) const override;
    void AssignTo(vialtro::TCloneable& clone) const override;

private:
    // AList out of From's set, unfreed; false when it is not one of its rings.
    static bool TakeRing(TKthmaPart& From, TVertexList* AList);
    uint32_t fSide = 0;
    std::unique_ptr<TKthmaPart> fEpivPart;
    std::unique_ptr<TKthmaPart> fApalEpivPart;
    std::unique_ptr<TKthmaPart> fTrigono;
    std::vector<int64_t> fTrigonoDebtors;
};

class TKthma : public TKthmPolygon {
public:
    explicit TKthma(vialtro::TCloneable* aOwner = nullptr);
    ~TKthma() override;

    bool Undoable() const override { return true; }
    void CopyTo(TKthmPolygon& Target) const override;
    std::string ActBeginStr(int32_t mode) const override;
    std::string ObjectName(bool Plural, const vialtro::TFloatData& floatData) const override;
    std::string ObjectIdentifier() const override { return "Kthma"; }
    void RegisterProperties(vialtro::TObjectInspector& oi) override;
    // At most one vertex in all: -2 (the parcel is deleted); a new or edited
    // parcel has its rings normalised and its name placed again.
    int PreDone() override;
    void ReCalcLimits() override;
    // Its expropriated parts, its outline and its name in an ellipse.
    void PrintTo(vialtro::TGenericOutput& Output) const override;
    void SaveToStream(vialtro::TStream& St) const override;
    void LoadFromStream(vialtro::TStream& St) override { LoadRecord(St); }
    bool LoadRecord(vialtro::TStream& St);

    // ---- name ----
    std::string KthmaName() const { return fNameItem->Text(); }
    // The label and the names of every part.
    void SetKthmaName(const std::string& NewName);
    // The inspector's setter: a parcel whose name was a number asks its work
    // to renumber the parcels after it.
    void SetNameProp(const std::string& NewName);
    TTextGridItem* NameItem() const { return fNameItem; }
    TVector2 NamePos() const { return TVector2{fNameItem->Point.X, fNameItem->Point.Y}; }
    void SetNamePos(const TVector2& p) { fNameItem->Point = polyra::vcVector2(p.X, p.Y); }
    // Inside the parcel; the simple placement where that fails.
    void FindNamePos();

    // ---- parts ----
    TKthmaApalPart* NewApalPart();
    TKthmaApalPart* NewUniApalPart();
    TKthmaRemPart* NewRemPart();
    int32_t ApalPartCount() const { return static_cast<int32_t>(fApalParts.size()); }
    int32_t UniApalPartCount() const { return static_cast<int32_t>(fUniApalParts.size()); }
    int32_t RemPartCount() const { return static_cast<int32_t>(fRemParts.size()); }
    TKthmaApalPart* ApalPart(int32_t i) const { return fApalParts.at(static_cast<size_t>(i)).get(); }
    TKthmaApalPart* UniApalPart(int32_t i) const { return fUniApalParts.at(static_cast<size_t>(i)).get(); }
    TKthmaRemPart* RemPart(int32_t i) const { return fRemParts.at(static_cast<size_t>(i)).get(); }
    void DelApalPart(int32_t n) { fApalParts.at(static_cast<size_t>(n)).reset(); }
    void DelUniApalPart(int32_t n) { fUniApalParts.at(static_cast<size_t>(n)).reset(); }
    void DelRemPart(int32_t n) { fRemParts.at(static_cast<size_t>(n)).reset(); }
    void PackApalParts();
    void PackRemParts();
    void ClearApalParts() { fApalParts.clear(); }
    void ClearUniApalParts() { fUniApalParts.clear(); }
    void ClearRemParts() { fRemParts.clear(); }
    // Each ring of ASet the only ring of a new part of that side; ASet is
    // emptied.
    void AddApalPartsFromPolySet(TPolySet& ASet, uint32_t Side);
    void AddRemPartsFromPolySet(TPolySet& ASet, uint32_t Side);
    bool HasSide(uint32_t Side) const;
    // Two expropriated parts on sides 0 and 1 with the work's combining on.
    bool GetisCombinable(bool CombineApal) const;

    // ---- areas ----
    double CalcSurface() const { return fPolySet->CalcSurface(); }
    double CalcTotalApalSurface() const;
    double CalcTotalApalSurface(uint32_t SideCode) const;
    double CalcTotalApalEpivSurface() const;
    double CalcTotalApalEpivSurface(uint32_t SideCode) const;
    double CalcTotalEpivSurface() const;
    double CalcTotalEpivSurface(uint32_t SideCode) const;
    double CalcTotalTrigonoSurface() const;
    double CalcTotalRemSurface() const;
    double CalcTotalRemSurface(uint32_t SideCode) const;
    // The trigona of the other parcels' parts of that side owed by this one.
    double CalcTotalTrigonaToOthers(const std::vector<TKthma*>& Parcels, uint32_t SideCode) const;

    bool IsPublic() const { return fIsPublic; }
    void SetIsPublic(bool Value) { fIsPublic = Value; }
    bool HalfEpsilon() const { return fHalfEpsilon; }
    void SetHalfEpsilon(bool Value) { fHalfEpsilon = Value; }
    bool ShowInTable() const { return fShowInTable; }
    void SetShowInTable(bool Value) { fShowInTable = Value; }
    bool SplitbyAxis() const { return fSplitbyAxis; }
    void SetSplitbyAxis(bool Value) { fSplitbyAxis = Value; }
    int64_t ID() const { return fID; }
    void SetID(int64_t Value) { fID = Value; }

    // The texts of the parcel table, one list per column.
    static constexpr int32_t PinColumns = 12;
    std::array<std::vector<std::string>, PinColumns> KthmPinData;
    int32_t StartRow = 0;
    // The road set ids of the zones that cross the parcel.
    std::vector<int32_t> fRelatedRoads;

protected:
    std::unique_ptr<vialtro::TCloneable> NewClone(vialtro::TCloneable* aOwner) const override;
    void AssignTo(vialtro::TCloneable& clone) const override;

private:
    std::vector<std::unique_ptr<TKthmaApalPart>> fApalParts;
    std::vector<std::unique_ptr<TKthmaApalPart>> fUniApalParts;
    std::vector<std::unique_ptr<TKthmaRemPart>> fRemParts;
    bool fIsPublic = false;
    bool fHalfEpsilon = true;
    bool fShowInTable = true;
    bool fSplitbyAxis = true;
    TTextGridItem* fNameItem;
    int64_t fID = NoKthmaID;
};

// The parcel of that id among Parcels, nothing when none has it.
TKthma* KthmaWithID(const std::vector<TKthma*>& Parcels, int64_t ID);

}  // namespace vialtro::parcels
