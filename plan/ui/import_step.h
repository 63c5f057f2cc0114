#pragma once
// TImportStep: an import into the open project as one step of the plan's
// history. Made before the import, it notes what the project holds; Finish
// records as created, in one block, every drawing layer and drawing item,
// every road (with its road set, profile and sections), every terrain and
// every line type the import added, so that one Undo takes the whole import back and Redo
// brings it again. An import that changed the project in ways the step does
// not record (or added nothing the step knows) marks the project changed
// instead, so closing still asks to save it. The marks that the updates set
// while the import ran (the new roads' profiles and sections brought up to
// date) belong to the step and go with it; the layers an import added to a
// terrain that was there are recorded as made, and points that went into
// such a terrain, unless it was kept (KeepTerrain), mark the project
// changed.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace vialtro {

class TCloneable;
class TProject;
class TTerrain;
class TTerrainLayer;

class TImportStep {
public:
    explicit TImportStep(TProject& Project);
    ~TImportStep();
    TImportStep(const TImportStep&) = delete;
    TImportStep& operator=(const TImportStep&) = delete;

    // An import that changes a terrain that is there (a raster replacing
    // it, points added to it): the terrain as it is now, and the terrain
    // set's volume, which a replacement clears, recorded in the block as
    // modified, so that Undo gives them back as they were.
    void KeepTerrain(TTerrain& Terrain);
    // The terrain kept is no part of the step after all (the import left
    // it as it was).
    void ForgetTerrain();
    // A state of a view's settings of the terrain kept (Live, bound to the
    // view's entry) that the import changes: recorded with the terrain, so
    // that Undo shows it as it was shown.
    void KeepTerrainView(TCloneable& Live);

    // The block of the additions under Caption; Changed says the import
    // changed the project. True when the block holds anything.
    bool Finish(const std::string& Caption, bool Changed = true);

private:
    TProject& FProject;
    std::unordered_set<const void*> FLayers, FItems, FRoads;
    std::unordered_map<const void*, int32_t> FTerrainPoints;
    // Each terrain's layers and its current one before the import: a layer
    // the import added to a terrain that was there is recorded as made.
    std::unordered_map<const void*, std::unordered_set<const void*>> FTerrainLayers;
    std::unordered_map<const void*, TTerrainLayer*> FCurrentLayers;
    int32_t FLineTypes;
    bool FMarked;
    TTerrain* FKeptTerrain = nullptr;
    std::unique_ptr<TCloneable> FKeptState;
    std::unique_ptr<TCloneable> FKeptVolume;
    TCloneable* FKeptView = nullptr;
    std::unique_ptr<TCloneable> FKeptViewState;
};

}  // namespace vialtro
