#pragma once
// TManager: the road-set manager, the project's list of road sets. It hands
// out road-set ids and culvert ids, stores the road sets in the block
// "Manager" (and their diagrams in "UniDiagrams <id>"), keeps the road sets
// in step with the models (FixIntegrity) and deletes a road's parts.
//
// Block "Manager" (record stream): a record with MaxId (int32), the number of
// road sets n (int32) and MaxTexnikoID (int64); then n records, one per road
// set: Id (int32), Name (ANSI text), then bytes: whether the plan road exists,
// LseExists, SecExists, CompSecExists and the four automatic update switches.
//
// The states of a road set's models (TRoadSet::HorToLse ...):
//   HorToLse  0 no profile, 1 no plan road, 2 profile never built from the road
//   HorToSec  0 no plan road, 1 no section set, 2 never built from the road
//   LseToHor  0 no plan road, 1 no profile, 2 road never built from the profile
//   LseToSec  0 no ordinary section set, 1 no profile, 2 never built from it
//   SecToHor  0 no plan road, 1 no section set, 2 road never built from it
// then 4 when the build numbers agree and 3 when they do not.
#include "document/road_set.h"
#include "document/undo_client.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TKesFile;
class TManager;
class TProfileModel;
class TProject;
class TSectionSetModel;
class TUndo;

// The profile and ordinary section sets of one road set taken out of the
// project in one undoable step. While the deletion is done the act that
// recorded it owns this object and, through it, the models; undone, the
// models are back in the project and the manager keeps the empty holder
// for a redo.
class TRoadSetModelsRemoval : public TCloneable {
public:
    TRoadSetModelsRemoval(TManager* aOwner, int32_t aRoadSetId);
    ~TRoadSetModelsRemoval() override;
    bool Undoable() const override { return true; }
    int32_t RoadSetId;
    // What the removal takes out of the project: the profiles, the
    // ordinary section sets, the composite set, or several of them.
    bool TakesProfiles = true;
    bool TakesSections = true;
    bool TakesComposite = false;
    std::vector<std::unique_ptr<TProfileModel>> Profiles;
    std::vector<std::unique_ptr<TSectionSetModel>> Sections;
    // The composite set, its place in the project's list of section sets,
    // and what its leaving changed in the other sets and in its own links.
    std::unique_ptr<TSectionSetModel> Composite;
    size_t CompositeAt = 0;
    std::unique_ptr<TCloneable> CompositeLeft;
    // What the sections' leaving changed in the other sets (their guide
    // curves of the road, a composite set's links), each under its road
    // set's id and kind, put back when the sections are.
    struct TLeftInSet {
        int32_t RoadSetId = -1;
        bool Composite = false;
        std::unique_ptr<TCloneable> Left;
    };
    std::vector<TLeftInSet> LeftInOthers;
};

// TStructureCounterState: the project's structure counter as an object of
// the history. A command that numbers structures records it as modified
// (TManager::StructureCounter) with them, and Undo and Redo put the counter
// back with the structures, so that Save writes it as it was.
class TStructureCounterState : public TCloneable {
public:
    // Live when given its manager; a stored copy when not.
    explicit TStructureCounterState(TManager* aLive = nullptr);
    bool Undoable() const override { return true; }

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;

private:
    TManager* FLive;
    int64_t FHeld = 0;
};

class TManager : public TUndoClient {
public:
    explicit TManager(TProject* aOwner);
    ~TManager() override;

    // A new road set: with Id -1 the next id of the manager, else Id as
    // given. Its name is "Δρόμος <k+1>", k the number of the last road set
    // named "Δρόμος <k>" with k > 0 (1 when none). It is registered with the
    // project.
    TRoadSet* AddRoadSet(int32_t id);
    TRoadSet* RoadSetById(int32_t id) const;
    // The road set takes the name: the project is marked changed and the
    // windows that list roads read them again. The same name changes
    // nothing.
    void RenameRoadSet(TRoadSet& set, const std::string& name);
    int HorRoadCount() const;
    int64_t AllocateTexnikoID();
    // The structure counter (MaxTexnikoID) as the history records it.
    TStructureCounterState& StructureCounter() { return FStructureCounter; }

    // Writes "Manager" and the road sets' diagrams: every road set an open
    // keeps (OutlivesAnOpen).
    void Save(TKesFile& archive);
    // Reads "Manager"; a missing block changes nothing. A record that cannot
    // be used (a count beyond the block, a repeated or negative id) marks the
    // container Corrupt and is skipped.
    void Load(TKesFile& archive);
    // Sets each road set's flags from the models, removes the road sets of
    // which nothing remains and adds one for every plan road without.
    void FixIntegrity();
    // The road set of the plan road with this id when nothing but that road
    // holds it (no profile, no section set): the road set that goes with
    // the road. Nothing without a plan network.
    TRoadSet* RoadSetOnlyOfRoad(int32_t id) const;
    // The road set that a new plan road's creation takes with it: the one
    // made with the road (whatever it holds by now came from the road), or
    // one that holds nothing but the road.
    TRoadSet* RoadSetOfNewRoad(int32_t id) const;
    // Whether the road set holds anything (a plan road, a profile, a
    // section set), its flags set from the models first: one that holds
    // nothing is removed by FixIntegrity and not written by Save.
    bool OutlivesAnOpen(TRoadSet& set) const;

    // The road set's plan road, with the junctions the plan takes with it
    // (the plan asks first when askUser): one step of the project's history,
    // or acts of the block already open. False when the plan refused.
    bool DeleteRoad(int32_t id, bool askUser);
    void DeleteLse(int32_t id);
    void DeleteSec(int32_t id);
    // The road set's composite sections freed with no record in the
    // history: for an update that builds them anew outside it.
    void DeleteCompSec(int32_t id);
    // The road set whole: its road as DeleteRoad deletes it, its profile,
    // sections and composite sections, and the set; one step of the
    // project's history, which Undo gives back whole (the composite set
    // with its links and the sub-sections of the other roads as they
    // were). Nothing when the plan refused the road.
    void DeleteRoadSet(int32_t id, bool askUser);
    // DeleteLse then DeleteSec of the road set; inside an open block of the
    // project's history recorded as one deletion, which undo reverses (the
    // models come back into the project), else the models are freed.
    void DeleteLseAndSec(int32_t id);
    // The road set's profile, respectively its ordinary sections, deleted
    // as one step of the project's history named after it (or as acts of
    // the block already open), with the set when nothing else holds it:
    // undo gives them back, redo takes them again. Without a history the
    // models are freed.
    void DeleteLseStep(int32_t id);
    void DeleteSecStep(int32_t id);
    // The same for the road set's composite sections.
    void DeleteCompSecStep(int32_t id);
    // The profile and ordinary section sets of the road set, just made,
    // recorded as created in the open block of the project's history: undo
    // takes them out of the project, redo brings them back. Nothing without
    // an open block or without such models.
    void RecordLseAndSecCreated(int32_t id);
    // The same for the road set's profile alone, just made beside sections
    // it may have had before.
    void RecordLseCreated(int32_t id);
    // The same for the road set's composite set, just made.
    void RecordCompSecCreated(int32_t id);
    // For an edit of the road set's composite set in place that its step
    // gives back: in the open block of the project's history the set is
    // recorded as deleted (the act keeps it as it was) and a copy read from
    // what Save writes of it takes its place, linked to the other sets'
    // sections as it was. The edit works on the copy, which
    // RecordCompSecCreated records once it is done. False, nothing changed,
    // without an open block or a composite set.
    bool CopyCompSecForEdit(int32_t id);

    // Road sets, and the removals of a road set's profile and section sets;
    // other objects are handed back.
    std::unique_ptr<TCloneable> AddItem(std::unique_ptr<TCloneable> item) override;
    std::unique_ptr<TCloneable> ExtractItem(TCloneable* item) override;
    // The newest road set's id handed back when an undo takes its
    // creation back, so that the counter Save writes is as it was.
    void CreationUndone(const TCloneable& item) override;

    // The road set's ordinary sections freed to be replaced by others of the
    // same ids (a stored design put back); what the other sets held of them
    // (guide curves, a composite set's links) is handed back, for
    // GiveBackToOthers once the others are in.
    std::vector<TRoadSetModelsRemoval::TLeftInSet> DeleteSecToReplace(int32_t id);
    // What the other sets held of a road set's sections, the sections back
    // in the project; newest first.
    void GiveBackToOthers(std::vector<TRoadSetModelsRemoval::TLeftInSet>& Left);

    TProject* ProjectOwner() const { return FProject; }
    // The block the road sets are stored in.
    static constexpr const char* Block = "Manager";
    // Whether the road sets last read said that their plan road existed
    // when they were saved: the plan's block is then part of the file.
    bool PlanRoadsInFile() const { return FPlanRoadsInFile; }
    // The highest road-set id in use or handed out, -1 at the start. It is
    // kept at least as high as every road set's id, so that a new id never
    // repeats one in use.
    int32_t MaxId = -1;
    int64_t MaxTexnikoID = 0;
    std::vector<std::unique_ptr<TRoadSet>> RoadSets;

private:
    bool FPlanRoadsInFile = false;
    TStructureCounterState FStructureCounter{this};
    std::unique_ptr<TRoadSet> NewRoadSet();
    // The removal's models out of the project, respectively back into it,
    // the set's flags and the windows that list roads following.
    void Take(TRoadSetModelsRemoval& removal);
    void GiveBack(TRoadSetModelsRemoval& removal);
    void DeleteModelsStep(int32_t id, bool Profiles, bool Sections, bool Composite, const std::string& Caption);
    // The road set's models of these kinds recorded as deleted in the open
    // block of the history (the act takes them out), the removal that
    // holds them returned; nullptr when the set holds none of them.
    TRoadSetModelsRemoval* RecordModelsRemoval(TUndo& Undo, int32_t id, bool Profiles, bool Sections, bool Composite);
    // The road set's composite set out of the project (its window closed,
    // the sub-sections released): its place in the list in At, what its
    // leaving changed in Left.
    std::unique_ptr<TSectionSetModel> TakeCompSec(int32_t id, size_t& At, std::unique_ptr<TCloneable>& Left);
    // The road set's profiles, respectively ordinary section sets, out of
    // the project (their windows closed, composite links repaired).
    std::vector<std::unique_ptr<TProfileModel>> TakeLse(int32_t id);
    // The ordinary sets of the road set out of the project; the other sets
    // lose their guide curves of the road and their links to it, kept in
    // Left when given.
    std::vector<std::unique_ptr<TSectionSetModel>> TakeSec(int32_t id,
                                                           std::vector<TRoadSetModelsRemoval::TLeftInSet>* Left = nullptr);
    // Removals not held by the history: those whose deletion is undone,
    // kept for a redo, and a new one until the history takes it.
    std::vector<std::unique_ptr<TRoadSetModelsRemoval>> FUndoneRemovals;
    // The id that AddRoadSet(-1) hands out: MaxId plus 1.
    int32_t NextFreeId();
    TProject* FProject;
};

}  // namespace vialtro
