#pragma once
// One cross section of a road set: a station with a name and an id, the
// curves of the section drawing, the three lists of splitters, the settings
// that steer its computation and its own undo history. The curves are
// found, counted, sorted, created and deleted by their family or work code,
// branch and side (0 in a query matches any branch or side).
#include "document/undo_client.h"
#include "geometry/section_constants.h"
#include "sections/curve.h"
#include "sections/default_works.h"
#include "sections/embado.h"
#include "sections/sec_item.h"
#include "sections/sec_messages.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vialtro {

class TDiatomh;
class TDiatJoinOrder;
class TErgasies;
class TIndexItem;
class TKesFile;
struct TBlockBytes;
class TRecordStream;
class TStream;
class TUndo;

// What a section asks of the set that owns it.
class TSectionSetLink {
public:
    virtual ~TSectionSetLink() = default;
    virtual int32_t SetRoadId() const = 0;
    // The name the set's blocks begin with.
    virtual std::string SetDescriptor() const = 0;
    virtual TSecErrorList* SetErrors() const = 0;
    // The set's works catalogue; nullptr while it has none.
    virtual const TSectionWorks* SetWorks() const = 0;
    // The set's full catalogue with the families' trimming rules; nullptr
    // for the built-in one.
    virtual const TErgasies* SetCatalogue() const { return nullptr; }
    virtual TPosostaArray SetPososta() const = 0;
    // 2 while a typical section is being edited.
    virtual int32_t SetState() const = 0;
    virtual double SetStartKilometer() const = 0;
    // Moves the section's index entry to the station, keeping the index in
    // station order; false when another section lies within 0.0005.
    virtual bool MoveSectionTo(TDiatomh& section, double km) = 0;
    // The index entry of that id takes the name.
    virtual void RenameIndexEntry(int32_t id, const std::string& name) = 0;
    // The road's description, for messages.
    virtual std::string SetRoadDescription() const = 0;
    // Whether the set holds a typical section of that id; nothing while
    // the set keeps no typical sections of its own.
    virtual std::optional<bool> HasTypikh(int32_t id) const = 0;
    // The set's typical section of that id as the owner of messages;
    // nullptr when there is none.
    virtual TSecMsgOwner* TypikhMsgOwner(int32_t id) const
    {
        (void)id;
        return nullptr;
    }
};

// A berm point of a side.
struct TXHPoint {
    double X = 0;
    double H = 0;
    int32_t code = 0;
};

// A computed mass-table column of a section, keyed by its code.
class TCalcedSthlh : public TKeyItem {
public:
    TCalcedSthlh() { Key = &sCode; }
    std::string_view ClassName() const override { return "TCalcedSthlh"; }
    bool LoadFromStream(TStream& St) override;
    void SaveToStream(TStream& St) const override;
    bool AllZero() const { return Mhkos == 0 && Embado == 0 && ePlus == 0 && mPlus == 0 && trMetra == 0; }

    int32_t sCode = 0;
    double Mhkos = 0, Embado = 0, ePlus = 0, mPlus = 0;
    int32_t trMetra = 0;
};

inline constexpr double UnsetKmAA = -1e10;
inline constexpr double DegreeRadians = 0.017453292519943295;

struct TBarrierRec {
    int32_t CurveId = -1;
    bool Active = false;
    double X = -98765;
    double Y = -98765;
};

// How a section is made: with the standard curves of a new section, or to
// be read from its block at once, without the standard curves its record
// replaces (Load gives them to it when no record comes).
enum class TSectionMaking { Standard, ForReading };

class TDiatomh : public TUndoClient, public TCurveHost, public TSectionItemHost, public TSecMsgOwner {
public:
    explicit TDiatomh(TCloneable* aOwner, bool aComposite = false);
    TDiatomh(TCloneable* aOwner, bool aComposite, TSectionMaking making);
    ~TDiatomh() override;

    // ---- properties ----
    const std::string& Name() const { return _Name; }
    // An indexed section's index entry takes the name too.
    void SetName(const std::string& Value);
    int32_t id() const { return _id; }
    // Also names the section's block after it.
    void Setid(int32_t Value);
    const std::string& DiaDescriptor() const { return _DiaDescriptor; }
    double KmAA() const { return _KmAA; }
    // An indexed section moves only where no other lies within 0.0005;
    // false when it could not.
    bool SetKmAA(double Value);
    void Set_KmAA(double Value) { _KmAA = Value; }
    double GetKmPos() const;
    bool SetKmAAByKmPos(double akmpos);
    bool WithObliqueData() const { return _WithObliqueData; }
    void SetWithObliqueData(bool Value);

    // ---- finding curves ----
    TCurve* CurveByFKS(int32_t aidx, int32_t& idxInList, int32_t afcode, int32_t aklados, int32_t aside) const;
    int32_t CurveByFKSCount(int32_t afcode, int32_t aklados, int32_t aside) const;
    TCurve* CurveByEKS(int32_t aidx, int32_t& idxInList, int32_t aecode, int32_t aklados, int32_t aside) const;
    int32_t CurveByEKSCount(int32_t aecode, int32_t aklados, int32_t aside) const;
    TCurve* CurveById(int32_t aId) const;
    // The last curve's next and the first's previous are themselves.
    TCurve* Next(const TCurve* acur) const;
    TCurve* Prev(const TCurve* acur) const;

    // Its ground line is missing or has fewer than two points: no
    // computation can give the section earthworks.
    bool HasNoGround() const;
    // The standard curves, created when missing (branch and side 3).
    TCurve* Fys();
    TCurve* Tex();
    TCurve* Fyt();
    TCurve* FysPer() { return Standard(-1); }
    TCurve* TexPer() { return Standard(-2); }
    TCurve* SFPer() { return Standard(-3); }
    TCurve* AnabPer() { return Standard(-4); }
    TCurve* AkatPer() { return Standard(-5); }
    TCurve* Kat() { return Standard(-6); }
    TCurve* SekPer() { return Standard(-7); }

    // ---- sorting the curves of a family or work in their own places ----
    using TCurveCompare = int (*)(const TCurve&, const TCurve&);
    void SortFKSBy(TCurveCompare aCompare, int32_t afcode, int32_t aklados, int32_t aside);
    void SortEKSBy(TCurveCompare aCompare, int32_t aecode, int32_t aklados, int32_t aside);
    void SortAllById();

    // ---- creating and deleting ----
    TCurve* NewCurve();
    TCurve* NewCurveByEKS(int32_t aecode, int32_t aklados, int32_t aside);
    TCurve* NewModByEKS(int32_t aecode, int32_t aklados, int32_t aside);
    std::unique_ptr<TCurve> NewCurveByEKSNoAdd(int32_t aecode, int32_t aklados, int32_t aside);
    // A new area of a kind (0 computed, 1 drawn by the user) with the set's
    // road id, added to the areas.
    TEmbado* NewEmbado(int32_t Kind);
    // From position indStart on, the first area made from that curve;
    // indStart receives its position. nullptr (indStart kept) when none.
    TEmbado* EmbadoByCurveId(int32_t id, int32_t& indStart) const;
    // aidx negative: every match.
    void DelCurveByFKS(int32_t aidx, int32_t afcode, int32_t aklados, int32_t aside);
    void DelCurveByEKS(int32_t aidx, int32_t aecode, int32_t aklados, int32_t aside);
    void DelCurve(TCurve* aCurve);
    // A curve, an area or a splitter (of exactly those classes) removed and
    // freed.
    bool RemoveItem(TCloneable* item);
    void RemoveCurvesWith01Points();
    void RemoveCurvesWithAutoRmv();
    // The curves of ShapeList that are still curves of the section, in
    // list order.
    std::vector<TCurve*> ShapeCurves() const;
    // Keeping the ground lines or not, the section emptied as new.
    void Reset(bool KeepFysiko);
    // Removes the part of the section left of xPos (aSideToCrop 1) or right
    // of it (2): the work curves are cut there with a 1 cm stub towards the
    // line they are later trimmed against, curves wholly in the removed part
    // are removed. The ground and the outlines stay as they are.
    void CropDiatomh(int32_t aSideToCrop, double xPos);

    // The section's block: written whole or the error raised, with the
    // section still to be saved; read when the container holds it (a block
    // of another section is told of, damage marks the container).
    void Save(TKesFile& AF);
    void Load(TKesFile& AF);
    void SaveToStream(TStream& St) const;
    // False when the block belongs to another section (its id differs) and
    // was left unread; the user is told.
    bool LoadFromStream(TStream& St);
    // As Load, from the block's bytes read before (TBlockStream::ReadWhole),
    // touching nothing shared but what it reads of its set, so that the
    // sections of a set may be read on several threads at once: it tells
    // the user nothing and leaves the container as it is. False when the
    // block belongs to another section, for the caller to tell
    // (ShowWrongBlock); Damaged when the block was found damaged, for the
    // caller to mark the container.
    bool LoadFromBytes(TKesFile& AF, const TBlockBytes& Bytes, bool& Damaged);
    void ShowWrongBlock() const;

    // The works of the set's catalogue, or the default ones.
    const TSectionWorks& Works() const;

    // ---- copies ----
    // The settings that steer the computation into cln, with WithNameKm
    // also the name and the station; the oblique factors follow cln's
    // oblique mode. Not copied: the manual branches and topsoil flags, the
    // barrier records, the composite links, the current road, the id and the
    // block name.
    void CopyPropertiesTo(TDiatomh& cln, bool WithNameKm) const;
    // cln's curves (each clone keeping its id), areas, computed columns and
    // the three splitter lists replaced by clones of this section's.
    void CopyCurvesEmbadaTo(TDiatomh& cln) const;
    // Between projects: the clones' work codes (non-negative ones) renumbered
    // through eCnv and the columns' codes through sCnv, both indexed by the
    // old code (a code outside a table stays); cln's splitters are left.
    using TConvArray = std::vector<int32_t>;
    void CopyCurvesEmbadaTo(TDiatomh& cln, const TConvArray& eCnv, const TConvArray& sCnv) const;

    // ---- the undo hooks: curves and splitters ----
    std::unique_ptr<TCloneable> AddItem(std::unique_ptr<TCloneable> item) override;
    std::unique_ptr<TCloneable> ExtractItem(TCloneable* item) override;
    TUndo* GetUndo() override { return SecUndo.get(); }
    bool Undoable() const override { return true; }
    // A step of the section's own history is an edit by hand (the section
    // window's edits are its steps; the computation takes its mark back).
    void RecordedBeforeEdit(TUndo& History) override;
    // The section's lines as the file keeps them, in the order of their
    // ids: equal bytes, the same lines.
    std::string LinesBytes() const;
    // A change of the user's doing outside the section's own history (a
    // batch work, an import): the section counts as edited by hand when
    // its lines are no longer those of LinesBefore (LinesBytes() taken
    // before the change).
    void NoteEditByHand(const std::string& LinesBefore);

    // ---- what curves, splitters and messages ask ----
    int32_t CurveRoadId() const override;
    std::vector<TCurve*> CurvesOfFamily(int32_t fCode) const override;
    const TErgasies* CurveCatalogue() const override;
    TSecErrorList* CurveErrors() const override { return Errors; }
    TSecMsgOwner* CurveMsgOwner() override { return this; }
    std::string CurveSectionName() const override { return _Name; }
    bool RemoveSectionItem(TCloneable* item) override { return RemoveItem(item); }
    bool IsComposite() const override { return Composite; }
    int32_t JoinCount() const override;
    int32_t JoinRoadId(int32_t k) const override;
    double JoinAxisX(int32_t k) const override;
    std::string RoadShortName(int32_t roadId) const override;
    bool IsSectionMsgOwner() const override { return true; }
    // Its name; a section without one ("??") by its station.
    std::string MsgOwnerName() const override;
    // The typical-section editing section (id below 0) records its messages
    // under the typical section it shows.
    TSecMsgOwner* EditingTypical() const override;

    std::string ObjectName() const;
    std::string ObjectIdentifier() const { return "Cross section"; }

    TSectionSetLink* Set() const { return dynamic_cast<TSectionSetLink*>(Owner); }

    // The station-index entry that owns the section.
    TIndexItem* Index = nullptr;
    bool NeedSave = true;
    // Edited by hand since its ground last came from the plan: it holds a
    // change that the plan's ground update would lose (its ground line
    // sampled again, or the section dropped with its station). Computing
    // the section leaves it as it is; the ground update clears it.
    bool HandEdited = false;
    TCurveList tMods;
    TCurveList Mods;
    TCurveList Curves;
    TSecErrorList* Errors = nullptr;
    bool DyoKladoi = false;
    int32_t CurRoad = -1;
    int32_t MeTypikh = 0;
    bool ManOdos = false, ManPranh = false, ManKladoi = false, ManFytika = false;
    bool CalcOk = false;
    TDAxes Axes{};
    TDAxesRef AxesRef{};
    TDimPointArray DimPoints{};
    int32_t OdoLid = -1, OdoRid = -1, OdoLesid = -1, OdoResid = -1;
    int32_t PranhLid = -1, PranhRid = -1, PranhELid = -1, PranhERid = -1, PranhOLid = -1, PranhORid = -1;
    int32_t XomStateL = -1, XomStateR = -1;
    double FytDepth = 0;
    int32_t FytType = 3;
    double FytEpixLeft = 1, FytEpixRight = 1, FytOrygLeft = 1, FytOrygRight = 1;
    bool FytYfistamenosDel = false, OdoYfistamenosDel = false;
    bool EpilSxediaApplySingle = true, EpilSxediaApplyDouble = true;
    TPosostaArray Pososta{};
    double Gonia = 0, EgarsiaKlishF = 0, HorX = 0, HorY = 0;
    double DxFactor = 1, KlisiFactor = 1;
    std::array<TBarrierRec, 2> Mso{};  // left, right
    double Azimuth = 0;
    int32_t MainRoadId = -1;
    double DistFromMain = 0, KPosofMain = 0;
    bool ReversedKPos = false;
    double ObliqueOdoRight = 0, XthOdoRight = 0, ObliqueOdoLeft = 0, XthOdoLeft = 0;
    double ObliqueKatRight = 0, XthKatRight = 0, ObliqueKatLeft = 0, XthKatLeft = 0;
    bool CalcWithEmbado = false;
    bool YfistamenosCalced = false;
    bool Composite = false;
    bool CompLocked = false;
    // The closed shapes that shaped the design line in its last trim; not
    // owned. Read it through ShapeCurves, which skips curves no longer in
    // the section.
    TCurveList ShapeList{false};
    TObjectListOf<TSplitterItem> FysSplitter;
    TObjectListOf<TSplitterItem> BelowTexSplitter;
    TObjectListOf<TSplitterItem> AboveTexSplitter;
    std::vector<TXHPoint> PaginesL, PaginesR;
    // The areas: computed ones and those drawn by the user; owned.
    TObjectListOf<TEmbado> Embada;
    TUniqueList CalcedSthles{ktInteger};
    // Drops the computed columns whose values are all zero.
    void CalcedSthlesPack();
    // Composite sections only: the sub-sections in join order.
    std::unique_ptr<TDiatJoinOrder> SubDiats;
    // A sub-section: the composite section it is joined into; not owned,
    // not stored (the composite set links it after a load).
    TDiatomh* CompositeDia = nullptr;
    // The id of the typical section used, -1 none.
    int32_t TypikhId = -1;
    std::unique_ptr<TUndo> SecUndo;

protected:
    // A new section of the owner set (or aOwner) with the set's composite
    // flag; then the copy for undo: id and index entry, settings with name
    // and station, curves, areas, columns and splitters; the typical-editing
    // section (id -1) also keeps its typical section.
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;

private:
    TCurve* Standard(int32_t aecode);
    // As Reset(false) without the standard curves, which a section's record
    // brings with the rest of its curves.
    void ResetForRead();
    // LoadFromStream without telling the user of a block of another section.
    bool ReadRecords(TStream& St);
    // A section made for reading that was never read gets the standard
    // curves it was made without.
    void GiveStandardCurves();
    // The marks, areas, columns, splitters and berms of Reset.
    void ResetState();
    // The matches of a query in list order.
    std::vector<int32_t> Matches(bool byFamily, int32_t code, int32_t aklados, int32_t aside) const;
    TCurve* Match(bool byFamily, int32_t aidx, int32_t& idxInList, int32_t code, int32_t aklados, int32_t aside) const;
    void SortMatches(bool byFamily, TCurveCompare aCompare, int32_t code, int32_t aklados, int32_t aside);
    void DelMatches(bool byFamily, int32_t aidx, int32_t code, int32_t aklados, int32_t aside);
    TCurve* MakeCurve(int32_t aecode, int32_t aklados, int32_t aside);
    TObjectListOf<TSplitterItem>& SplittersOfKind(int32_t kind);

    bool _WithObliqueData = false;
    // Made for reading and not read yet: without its standard curves.
    bool FStandardPending = false;
    std::string _Name = "??";
    double _KmAA = UnsetKmAA;
    std::string _DiaDescriptor;
    int32_t _id = -1;
};

}  // namespace vialtro
