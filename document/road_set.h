#pragma once
// TRoadSet: one road of a project across its models. The plan road, its
// profile, its ordinary and its composite cross-section set all carry the
// road set's id, by which the project finds them. The road-set manager
// (TManager) holds the road sets.
#include "document/cloneable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vialtro {

class TManager;
class TRoadSetDesign;
class TRoadSetDiagrams;

struct TRoadSetOptions {
    double StartKilometer = 0;  // the station of the road's start, added to plan stations
    double PlatosCircLeft = 0;
    double PlatosCircRight = 0;
};

class TRoadSet : public TCloneable {
public:
    explicit TRoadSet(TManager* aOwner);
    ~TRoadSet() override;

    bool Undoable() const override { return true; }

    // Whether the plan has a road with this road set's id.
    bool RoadExists() const;
    // The name for narrow places: cut to 13 characters and ".." when it has
    // 16 or more.
    std::string ShortName() const;
    void SetDefaultOptions();

    // How one model stands against another, by build numbers:
    // 0 and 1 a model is missing (see manager.h), 2 never built,
    // 3 out of date, 4 up to date.
    int HorToLse() const;
    int LseToHor() const;
    int HorToSec(bool composite) const;
    int SecToHor(bool composite) const;
    int LseToSec(bool composite) const;

    TManager* Manager() const;
    // The road set's profile, sections and diagrams as the plan's history
    // records them with the road (made on first use).
    TRoadSetDesign* Design();
    // The design when one was made, else nullptr.
    TRoadSetDesign* MadeDesign() const { return FDesign.get(); }

    std::string Name;
    int32_t Id = -1;
    bool LseExists = false;
    bool SecExists = false;
    bool CompSecExists = false;
    bool AutoUpdateOrizToLseGround = true;
    bool AutoUpdateOrizToLsePoly = true;
    bool AutoUpdateOrizToSec = true;
    bool AutoUpdateSecToOriz = true;
    // The road set's diagrams; absent while no diagram model is registered.
    std::unique_ptr<TRoadSetDiagrams> Diagrammata;
    TRoadSetOptions Options;
    int32_t TerrainId = -1;
    // Made with its plan road, for it alone (a new road's set): whatever
    // the set holds by the time the road's creation is recorded (the
    // profile and sections the road's first calculation made while it was
    // drawn) came from that road, and goes and comes back with it. Not
    // part of its state.
    bool MadeWithItsRoad = false;
    // Whether the project was marked changed outside the history when the
    // set was made with its road: a road thrown away as it is drawn takes
    // its profile and sections with it, and the mark their automatic
    // update gave. Not part of its state.
    bool ProjectMarkedWhenMade = false;
    // While the set is out of the project, held by the history: what the
    // project's other models dropped with it (its 3D objects), given back
    // when it joins again. Not part of its state.
    std::unique_ptr<TCloneable> LeftWith;
    // While the set is out of the project: the models of it that the
    // project still held when it left (a TRoadSetModelsRemoval), given back
    // when it joins again and freed with it before its diagrams.
    std::unique_ptr<TCloneable> ModelsLeftWith;

protected:

    // A clone takes only the options, the automatic updates and the
    // diagrams; one made without a target has the same manager.
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;

private:
    std::unique_ptr<TRoadSetDesign> FDesign;
};

}  // namespace vialtro
