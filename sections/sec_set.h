#pragma once
// The cross-section set of a road set: every section of the road, held in
// memory through the station index, one of them current, and the free
// section in which typical sections are edited; with the set's message
// list, road options, bench options and earth-category defaults.
#include "core/date_time.h"
#include "core/real_point.h"
#include "geometry/section_constants.h"
#include "sections/chainage_groups.h"
#include "sections/diatomh.h"
#include "sections/dxf_sections.h"
#include "sections/section_catalogue.h"
#include "sections/section_index.h"
#include "sections/sec_messages.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

class TKesFile;
class TRoadSet;

// The container's blocks whose names begin with prefix, compared ignoring
// case, as directory entries in directory order.
std::vector<int32_t> BlocksWithPrefix(const TKesFile& AF, std::string_view prefix);

struct TSecRoadOptions {
    std::string RoadDescription;
    std::array<double, 2> PlatosCirc{3.75, 3.75};
    std::array<double, 2> EpNorm{2.5, 2.5};
    std::array<double, 2> EpErisma{4, 4};
    double EpiklDiff = 8;
    double EpiklOuterCurve = 6;
    int32_t EpiklErismaType = 1;
    double MaxPaginaKlish = 10;
    double MaxEpiklish = 10;
    double MSOHeight = 2.5;
    double MSOMinLength = 8;
    double MSODistBetween = 16;
    double EpiklStrag = 4;

    bool operator==(const TSecRoadOptions&) const = default;
};

// The bench options every new set starts with.
TAnabOptions DefaultAnabOptions();

// Where a new section goes: outside the index or into it.
enum class DiaMode { dmFree, dmIndexed };

// Editing states.
inline constexpr int32_t ssSections = 1;
inline constexpr int32_t ssTypicals = 2;

class TSec : public TCloneable, public TSectionSetLink, public TSectionOptionsHost {
public:
    explicit TSec(TCloneable* aOwner = nullptr);
    ~TSec() override;

    bool Composite() const { return _Composite; }
    // Switching on makes the conversion list anew; off drops it.
    void SetComposite(bool Value);
    int32_t State() const { return _State; }
    void SetState(int32_t Value) { _State = Value; }
    int32_t RoadSetId() const { return _RoadSetId; }
    // The sections' blocks are named after the set anew.
    void SetRoadSetId(int32_t Value);
    int32_t RoadVer() const { return _RoadVer; }
    // The stem of the set's block names: "Sec" or "ComSec", the road-set id
    // and "_v" with the version.
    std::string SecDescriptor() const;
    TRoadSet* GetRoadSet() const;

    // A new section at a station: free, or in the index (false, nothing
    // made, when another lies within 0.0005). Not made current.
    bool NewDiatByKmAA(const std::string& aName, double aKmAA, DiaMode aMode, TDiatomh*& aDia);
    bool NewDiatByKmPos(const std::string& aName, double aKmPos, DiaMode aMode, TDiatomh*& aDia);
    // The section of an index position; nullptr outside. Making it current
    // starts its undo history afresh.
    TDiatomh* GetCSectionByIndex(int32_t indexpos);
    TDiatomh* GetCSectionById(int32_t aid);
    void DelDiatById(int32_t aid);
    void DelDiatByIndex(int32_t aIndex);
    void ClearDiatomesFromMem();
    void SaveDiatomh();
    // The section of DiatomhId current; the first one, with a message, when
    // it is gone.
    void ReloadDiatomh();
    void NextDiatomh();
    void PrevDiatomh();
    // An index without sections gets the placeholder "??" at -1e10.
    TDiatomh* EnsurePlaceholder(bool needSave);
    // The placeholder goes once the set holds a section of its own, when
    // nothing was drawn in it; true when it went.
    bool DropEmptyPlaceholder();

    // ---- composite links ----
    // All but Comp_DeleteGuides do nothing in an ordinary set.
    // Links every composite section to the sections of other roads whose
    // main-road station lies within 0.0005 of it.
    void Comp_BuildLinks();
    // The same with the default order built anew from the roads linked;
    // links and roads that were there before keep their Valid flag and
    // order number, each join order its OneTex and WithOrder.
    void Comp_ReBuildLinks();
    // Drops the links whose road has no ordinary set or no such section any
    // more, then the roads no composite section links from the default
    // order.
    void Comp_FixLinksIntegrity();
    // The default order anew: every linked road, in the order met.
    void Comp_BuildDefRoadOrder();
    // Every composite section takes the road order of the default order.
    void Comp_OrderDiatsByDefRoadOrder();
    // After a load: the stored links resolved to the sections of the other
    // sets, links to missing sections dropped.
    void FixCompositeStructure();
    // The links of a section (as a composite section or as a sub-section)
    // removed, before it goes.
    void DelCrossSectionLinks(TDiatomh* aDia);
    // In every section the last guide curve of that road deleted.
    void Comp_DeleteGuides(int32_t RoadId);
    // The ordinary sections of the road leave: Comp_FixLinksIntegrity and
    // Comp_DeleteGuides, with what they change kept: each section that
    // holds a guide curve of the road as it was, and as a composite set
    // the links of each composite section and the default order. Nothing
    // when nothing changes.
    std::unique_ptr<TCloneable> Comp_RoadLeaves(int32_t RoadId);
    // What Comp_RoadLeaves kept put back, the road's sections back in the
    // project.
    void Comp_RoadReturns(TCloneable& Left);
    // The links of each composite section and the default order as they
    // are, for Comp_RoadReturns to put back (the sections joined found
    // again by their ids); nothing in an ordinary set.
    std::unique_ptr<TCloneable> Comp_LinksKept() const;
    // A composite set about to go: every sub-section of its stations drops
    // its link and the guide curves of other roads.
    void Comp_ReleaseSubSections();
    // The same, with what it changes kept: the sub-sections of the other
    // sets as they were and the links of each composite cross section.
    // Nothing in an ordinary set, or when nothing is linked.
    std::unique_ptr<TCloneable> Comp_SetLeaves();
    // What Comp_SetLeaves kept put back, the set back in the project: the
    // sub-sections as they were and the links to them, found again by
    // their ids (those gone since are dropped).
    void Comp_SetReturns(TCloneable& Left);
    // The sub-sections as they are, with the links to them and the build
    // stamps of their sets, for Comp_SetReturns to put back: what a command
    // over the sub-sections changes, kept by ids, so that a sub-section
    // gone since is passed over. Nothing in an ordinary set.
    std::unique_ptr<TCloneable> Comp_SubSectionsKept() const;
    // After a load or for a new project: links repaired when the default
    // order lists roads, else built and ordered.
    void InitializeComposite();
    // The ordinary set of a road in the same project; nullptr when none.
    TSec* OrdinarySetOf(int32_t roadSetId) const;

    // ---- the set's blocks ----
    // The set block, the index block and every section's block; raises
    // when a block cannot be written.
    void Save(TKesFile& AF);
    // Nothing when the container holds no set block.
    void Load(TKesFile& AF);
    // The two halves of Load: the set block (false, nothing changed, when
    // the container holds none), then the index with every section and the
    // current section.
    bool LoadSetBlock(TKesFile& AF);
    void LoadSections(TKesFile& AF);
    // The sections of the index's entries from first on, made and read from
    // their blocks as one after another would read them: the same
    // sections, messages, damage marks and, where one raises, the same
    // sections made before it. The blocks' bytes are read in order on this
    // thread (the container's progress and checks see them as ever) while
    // the work threads decode the sections from them.
    void ReadSectionBlocks(TKesFile& AF, int32_t first);
    void SaveSetRecord(TStream& St) const;
    // The chainage groups and layer table at the end of the set block,
    // read after the records that follow the join order (afterOrder, -1
    // when those cannot be followed); a tail kept from tailStart is cut
    // where they begin.
    void ReadGroupsAndLayers(TStream& set, int64_t tailStart, int64_t afterOrder);
    void LoadSetRecord(TStream& St);
    // Deletes every section block of the set from the container.
    void ClearDiatomesFromDisk(TKesFile& AF) const;
    // The records of the set block after the set record, kept as read
    // until their owners read them: barrier definitions, join order,
    // typical ground, conversion list, groups and layer mappings.
    std::string SetBlockTail;
    // A composite set whose barrier definitions could be followed keeps
    // its join order apart: SetBlockTail holds the barrier definitions,
    // DefRoadOrder is written from the object, SetBlockTailAfterOrder holds
    // the rest.
    bool TailHoldsOrder = false;
    std::string SetBlockTailAfterOrder;
    // Where the chainage groups and the DXF layer table lie in the set
    // block, which they end. lpNew: a set never read, whose block holds
    // the records before them only when its owner writes the barrier
    // definitions; lpNoGround: the block read ended before the ground of
    // the typical preview, which Save writes (with a composite set's
    // conversion list) before them; lpAfterTail: the kept tail ends where
    // they begin; lpUnknown: the tail could not be followed, so they stay
    // in it as read and Save writes no others.
    enum TListsPlace { lpNew, lpNoGround, lpAfterTail, lpUnknown };
    TListsPlace ListsPlace = lpNew;
    // Whether the barrier definitions after the set record stay at the
    // head of SetBlockTail as read: a tail whose first records could not
    // be followed as two barrier definitions, or that the set's owner did
    // not take (ReadBarrierDefinitions). Otherwise the owner writes them.
    bool BarriersInTail = false;
    // The position of the typical section of the typical section being
    // edited, as stored.
    int32_t TypicalPos = 0;
    // The four reserved bytes of the build stamps, carried over.
    int32_t BuildReserved = 0;
    // Some section of the index edited by hand since its ground last came
    // from the plan (TDiatomh::HandEdited).
    bool HoldsHandEdits() const;

    // ---- what the sections ask ----
    int32_t SetRoadId() const override { return _RoadSetId; }
    std::string SetDescriptor() const override { return SecDescriptor(); }
    TSecErrorList* SetErrors() const override { return Errors.get(); }
    const TSectionWorks* SetWorks() const override { return nullptr; }
    TPosostaArray SetPososta() const override { return Pososta; }
    int32_t SetState() const override { return _State; }
    double SetStartKilometer() const override;
    bool MoveSectionTo(TDiatomh& section, double km) override;
    void RenameIndexEntry(int32_t id, const std::string& name) override;
    std::string SetRoadDescription() const override { return Options.RoadDescription; }
    double SectionMaxEpiklish() const override { return Options.MaxEpiklish; }
    std::optional<bool> HasTypikh(int32_t) const override { return std::nullopt; }

    std::unique_ptr<TSecErrorList> Errors;
    TSecIndexList SecIndex;
    TDiatomh* Diatomh = nullptr;
    int32_t DiatomhId = -1;
    std::unique_ptr<TDiatomh> TypDiatomh;
    TBuildInfo BuildInfo;
    bool TypViewModules = false;
    bool DimShow = false;
    TSecRoadOptions Options;
    TAnabOptions AnabOptions = DefaultAnabOptions();
    TPosostaArray Pososta{};
    TPosostaNameArray PosostaName{};
    TPosostaArray PosostaKatal{};
    TPosostaArray SyntelEpipl{};
    std::unique_ptr<TCurve> Clip;
    bool FirstCheckEpix = false;
    std::unique_ptr<TDiatJoinOrder> DefRoadOrder;
    std::unique_ptr<TUniqueList> ConvList;
    std::unique_ptr<TXThGroupList> XThGroup = std::make_unique<TXThGroupList>(ktReal);
    std::unique_ptr<TDxfLayerList> DxfToDia = std::make_unique<TDxfLayerList>(ktInteger);
    int32_t DiatsOK = 0, Diats2Recalc = 0, DiatsExamined = 0;

protected:
    // The two barrier definitions that follow the set record belong to the
    // libraries the project's set holds: reading answers whether they were
    // taken (they can be followed as records when it is called); the set
    // alone takes none and writes none, keeping them in its tail.
    virtual bool ReadBarrierDefinitions(TStream&) { return false; }
    virtual void WriteBarrierDefinitions(TStream&) const {}
    // Whether WriteBarrierDefinitions writes them.
    virtual bool WritesBarrierDefinitions() const { return false; }

private:
    // Links every sub-section of the other roads to the composite section
    // at its station; onLink is told each road linked.
    template <class F>
    void Comp_LinkSubSections(F onLink);
    // Each composite cross section of these ids takes the links as they
    // were kept, the sections joined found again by their ids.
    void RestoreLinks(const std::vector<std::pair<int32_t, std::unique_ptr<TDiatJoinOrder>>>& Links);
    TDiatomh* MakeSection(TIndexItem& entry, bool composite, TSectionMaking making = TSectionMaking::Standard);
    void RenameSectionBlocks();
    void MakeCurrent(TDiatomh* d);

    bool _Composite = false;
    int32_t _State = ssSections;
    int32_t _RoadSetId = 0;
    int32_t _RoadVer = 0;
    // Between the set record and the sections of a load: the record came
    // from a set built since its ground update that keeps no record of
    // edits by hand.
    bool FEditsUnrecorded = false;
};

}  // namespace vialtro
