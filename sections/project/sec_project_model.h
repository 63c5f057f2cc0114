#pragma once
// TSecProjectModel: a road set's cross-section set as the project holds it.
// Beside the set's own blocks (the set block, the index and one block per
// section) it keeps the works catalogue, the diagrams used while typical
// sections are edited and the typical sections, each in its block, and it
// writes the road set's diagrams under the set's name, with the drawing and
// wall libraries and the two barrier definitions, and its earthworks
// tables. Blocks of the set that nothing here reads (the print
// preferences) stay with the project as they were read.
#include "document/project_models.h"
#include "profile/masshaul/mass_haul_sections.h"
#include "sections/earthworks/xom_pinakas.h"
#include "sections/libraries/lib_gfx.h"
#include "sections/libraries/mso.h"
#include "sections/libraries/toixia_lib.h"
#include "sections/print/print_prefs.h"
#include "sections/print/section_print_job.h"
#include "sections/project/sec_members_state.h"
#include "sections/project/sec_typicals_state.h"
#include "sections/project/sec_works_links_state.h"
#include "sections/sec_set.h"
#include "sections/typ_root.h"
#include "sections/typical/section_transfer.h"
#include "sections/typical/typ_lookup.h"
#include "sections/typical/typ_station_source.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TDiagrammata;
class TErgasies;
class TSecIndexState;
class TTypikh;
class TUndo;

class TSecProjectModel final : public TSec,
                               public TSectionSetModel,
                               public TTypikhOwner,
                               public TTypikhSet,
                               public TTypStationSource,
                               public IMassHaulSections {
public:
    explicit TSecProjectModel(TCloneable* aOwner);
    ~TSecProjectModel() override;

    // ---- the project's model ----
    void Load(TKesFile& archive) override;
    void Save(TKesFile& archive) override;
    int32_t RoadSetId() const override { return TSec::RoadSetId(); }
    void SetRoadSetId(int32_t roadSetId) override;
    // The road as messages name it: the sections' road description, else
    // the name of the road set.
    std::string SetRoadDescription() const override;
    TBuildInfo BuildInfo() const override { return TSec::BuildInfo; }
    // The stations of the index in station order, the placeholder too.
    std::vector<TSectionStation> SectionStations() const override;
    bool Composite() const override { return TSec::Composite(); }
    void SetComposite(bool composite) override { TSec::SetComposite(composite); }
    void FixCompositeStructure() override { TSec::FixCompositeStructure(); }
    void Comp_FixLinksIntegrity() override { TSec::Comp_FixLinksIntegrity(); }
    void Comp_DeleteGuides(int32_t roadSetId) override { TSec::Comp_DeleteGuides(roadSetId); }
    std::unique_ptr<TCloneable> Comp_RoadLeaves(int32_t roadSetId) override { return TSec::Comp_RoadLeaves(roadSetId); }
    void Comp_RoadReturns(TCloneable& left) override { TSec::Comp_RoadReturns(left); }
    void Comp_ReleaseSubSections() override { TSec::Comp_ReleaseSubSections(); }
    std::unique_ptr<TCloneable> Comp_SetLeaves() override { return TSec::Comp_SetLeaves(); }
    void Comp_SetReturns(TCloneable& left) override { TSec::Comp_SetReturns(left); }
    void InitializeComposite() override { TSec::InitializeComposite(); }
    void AddHistories(std::vector<TUndo*>& List) const override;
    bool HoldsHandEdits() const override { return TSec::HoldsHandEdits(); }

    // ---- what the mass-haul curve of the road set's profile reads ----
    // The sections of the station index in index order, without the
    // placeholder of an empty index: station KmAA, name, and the computed
    // mass-table columns of fill (code 1) and cut (code 2), area plus
    // added area, 0 where the column is missing.
    int32_t SectionCount() const override;
    double SectionStation(int32_t i) const override;
    std::string SectionName(int32_t i) const override;
    double SectionCut(int32_t i) const override;
    double SectionFill(int32_t i) const override;
    bool SectionComputed(int32_t i) const override;
    int32_t SecBuildNo() const override { return TSec::BuildInfo.SecBuildNo; }

    // ---- typical sections ----
    // The first of that id; nullptr when none.
    TTypikh* TypikhById(int32_t id) const;
    // The first whose name equals aName ignoring case; nullptr when none.
    TTypikh* TypikhByName(const std::string& aName) const;
    // A section takes the set's catalogue and messages and is computed
    // from the typical section; the free typical-section section also
    // takes its name (and loses its topsoil lines). With UpdateFields the
    // section takes the typical section's branches, topsoil settings, axis
    // definitions and drawing-selection flags.
    void AssignTypikh(TDiatomh& aDia, TTypikh* aTypikh, bool UpdateFields);
    // The earthworks-only typical section and the three-layer one, each
    // with the default slope sets, appended; the free typical-section
    // section is linked to the second.
    void TypikesDefaults();
    // What a new set takes from the library folder: the default drawings
    // appended, the wall library replaced by the default walls when their
    // files exist.
    void LoadDefaultLibraries();
    // A set whose wall library holds no table (one read from a project that
    // never took the library folder's walls) offers the default walls when
    // a wall window first opens on it: the library takes the tables of the
    // default walls file and the project asks to be saved. Once for each
    // set: tables the user deletes afterwards stay deleted. True when tables
    // came; a default file that cannot be read says why and leaves the
    // library empty.
    bool OfferDefaultWalls();
    // The default walls that OfferDefaultWalls brought taken out again, for
    // a wall window the user left as it came: the library empty as it was,
    // the project's mark as before the offer (WasMarked), and the next wall
    // window offers them again.
    void WithdrawDefaultWalls(bool WasMarked);

    // Removed and freed; the sections computed from it are computed from
    // their points from then on.
    void DelTypikh(TTypikh* tTyp);
    // The sections of the index computed from the typical section (those
    // that follow it, MeTypikh 1; a section switched to its own points no
    // longer counts although it keeps the typical section's id).
    int32_t TypikhUsedBy(const TTypikh& tTyp) const;

    // Every work of code 0 or more marked Used when some curve of some
    // section of the index carries its code; works of negative codes keep
    // their mark.
    void CheckCurvesErgasies();

    // ---- what the sections and the typical sections ask ----
    std::optional<bool> HasTypikh(int32_t id) const override { return TypikhById(id) != nullptr; }
    TSecMsgOwner* TypikhMsgOwner(int32_t id) const override;
    // The works and families of the set's catalogue.
    const TSectionWorks* SetWorks() const override { return FWorks.get(); }
    TErgasies* TypErgasies() const override { return Ergasies.get(); }
    std::string TypDescriptor() const override { return SecDescriptor(); }
    int32_t TypikhCount() const override { return Typikes.Count(); }
    TTypikh* TypikhAt(int32_t index) const override;
    TTypikh& AddTypikh(std::unique_ptr<TTypikh> typ) override;
    TCloneable* TypikhOwner() override { return this; }

    // The road set's diagrams; not owned, nullptr while the road set has
    // none.
    TDiagrammata* Diagrammata() const;
    // What the typical sections are evaluated with: the typical diagrams
    // while typical sections are edited, else the road set's; the set's
    // road options.
    const TDiagrammata* TypCurDiagrammata() const override;
    const TSecRoadOptions& TypRoadOptions() const override { return Options; }

    std::unique_ptr<TErgasies> Ergasies;
    std::unique_ptr<TDiagrammata> TypDiagrammata;
    // The typical sections, in list order, owned.
    TTypRootList Typikes;
    // Which typical sections the list holds, as one object of the history.
    TSecTypicalsState TypicalsState{this};
    // A composite set's conversions of its members' works and its works
    // catalogue, as one object of the history.
    TSecWorksLinksState WorksLinksState{this};
    // A composite set's members' sections, as one object of the history.
    TSecMembersState MembersState{this};
    TLibGfx LibGfx;
    TToixiaLib ToixiaLib;
    // How the set's sections are printed; filled from the user's defaults
    // when the set is made.
    TPrintPrefs PrintPrefs{this};
    // The print job of the set's sections, on these preferences and works.
    std::unique_ptr<TD_Ektyp> Printing;
    // The barrier definitions, left then right.
    std::array<TMso, 2> Mso;
    // The earthworks tables, one with defaults in a new set; the table
    // window edits the first.
    std::unique_ptr<TXomPinakes> Xomatismoi;
    // The chainage groups, the wall library and the build stamp as one
    // object that a section's history records (made on first use).
    TCloneable* ListsState();
    // What a command over the whole set may change, as objects of a
    // section's history: the set's own state (ListsState) and every section
    // of its index, the shown one first.
    std::vector<TCloneable*> StepObjects();
    // The station index as one object that a section's history records, for
    // a section's deletion (made on first use).
    TSecIndexState& IndexState();

private:
protected:
    bool ReadBarrierDefinitions(TStream& St) override;
    void WriteBarrierDefinitions(TStream& St) const override;
    bool WritesBarrierDefinitions() const override { return true; }

private:
    std::unique_ptr<TSectionWorks> FWorks;
    std::unique_ptr<TCloneable> FListsState;
    std::unique_ptr<TSecIndexState> FIndexState;
    bool FDefaultWallsOffered = false;
    // The index entry of mass-haul section i.
    const TIndexItem& MassHaulEntry(int32_t i) const;
    double MassHaulArea(int32_t i, int32_t sCode) const;
};

// Objects of a step over sections (StepObjects, the road's diagrams, the
// road in the plan) recorded in the open block of Undo, each kept whole as
// it was: the road in the plan alone too, since as an act of its own its
// design would take the sections back with it. A section counts as edited
// by hand only when ByHand (otherwise the command itself says which
// sections it edited).
void RecordStepObjects(TUndo& Undo, const std::vector<TCloneable*>& Objects, bool ByHand = false);

// Every project made afterwards holds a TSecProjectModel for each section
// set of its road sets (ProjectModelRegistry().SectionSet); the curves of
// the typical-section view edit the set's typical sections from then on
// (RegisterTypicalEditing), and every profile builds its mass-haul curve
// from the ordinary section set of its road set in its project, as that
// set is when the curve is built (TLse::MassHaulSections).
void RegisterSectionSet(TProjectModelRegistry& registry);

}  // namespace vialtro
