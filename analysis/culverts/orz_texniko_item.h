#pragma once
// A road's culvert with its own geometry: the record's data, the
// calculator and the road's view of it. A record this build cannot read is
// kept as it was stored and written back unchanged; such a culvert is not
// recalculated and its setters change nothing.
#include "analysis/culverts/texniko_calculator.h"
#include "analysis/culverts/texniko_record.h"
#include "properties/inspectable.h"
#include "properties/preview_editors.h"
#include "road/texniko.h"

#include <functional>
#include <memory>
#include <string>

namespace vialtro {

class TGenericOutput;
class TRoadLayerViewVars;
class TTerrain;

// The current terrain of the road's project; nullptr without one.
TTerrain* CurrentTerrainOf(const TRoad* road);

class TOrzTexnikoItem : public TOrzTexniko, public IInspectable, public IStructureImageOwner {
public:
    // A new box culvert with the values of a new culvert, named by its
    // type, with an id from the project when AllocateID and the road
    // belongs to one, else -1.
    TOrzTexnikoItem(TRoad* aOwner, bool AllocateID);
    ~TOrzTexnikoItem() override;

    void SaveToStream(TStream& St) const override;
    void LoadFromStream(TStream& St) override;

    std::string ObjectIdentifier() const override { return "Road structure"; }
    // "Τεχνικά"; one culvert "Τεχνικό (name)" (translated).
    std::string ObjectName(bool Plural, const TFloatData& FloatData) const override;
    std::string Name() const override { return FData.fName; }
    int TexType() const override { return FData.fTexType; }
    double KmPos() const override { return FData.fKmPos; }
    double Width() const override { return FData.fWidth; }
    double Height() const override { return FData.fHeight; }
    double Diameter() const override { return FData.fDiameter; }
    TTexnikoPoint3 TopL() const override;
    TTexnikoPoint3 TopR() const override;
    double Slope() const override { return FData.fState.fSlope; }
    int CalcLevel() const override { return FData.fState.fCalcLevel; }
    int64_t ID() const override { return FData.fID; }
    // A kept record takes the new id into its bytes where it holds one.
    void SetID(int64_t Value) override;
    TOrzTexnikoCalculator& Calculator() override { return *FRoadCalculator; }

    const TOrzTexnikoData& Data() const { return FData; }
    // The data to write by the links with the profile, which keep the
    // calculation consistent themselves; a kept record's data only shows.
    TOrzTexnikoData& EditData() { return FData; }
    // Its placing, moving and deletion are recorded in the plan's history.
    bool Undoable() const override { return !FKept; }
    // The calculator with every setter; nullptr for a kept record.
    TTexnikoCalculator* Calc();
    // Whether the culvert is a record kept unread.
    bool Kept() const { return FKept; }

    // Moves the centre, the ends and the outline; the station, the stations
    // of the ends and the section curves stay.
    void Translate(double XOff, double YOff, double ZOff) override;

    // Registers the culvert as the one roads make.
    static void Register();

    // On the plan: white when complete, red below; filled when the road's
    // display settings ask; a complete culvert shows its flow arrow and,
    // when asked, its caption. Nothing while its road is being edited.
    void Draw() override;
    void DrawSelected() override;
    // The outline again over every item, so that a junction whose layer
    // lies over the road does not hide it.
    void DrawOnTopItems() override;
    // The extent of the outline with its wings.
    void ReCalcLimits() override;
    // Printed through the view's output: outline and wings in the road's
    // culvert line option, and for a complete culvert its name, station and
    // invert levels in its letter option.
    void Print() override;

    // Placing (mode 0, a new culvert) and moving (mode 1) by the station
    // of the pointer on the road; a point before the road's start or beyond
    // the end of its last curve changes nothing and keeps the tool waiting.
    // PreDone answers -3 for a placed new culvert and -4 for a moved one,
    // both then calculated, -2 for an abandoned new one (to be deleted) and
    // -1 for an abandoned move, which restores what was.
    int PreCreate(int mode) override;
    int PreInsert(double px, double py, bool pfinal) override;
    void PreDraw() override;
    int PreDone() override;
    // Inside the outline of body and wings (without the wing ends) a click
    // counts as near; anywhere else not at all.
    double DistFromItem(double xi, double yi, TFloatData& FloatData) override;
    // A second click on the selected culvert answers true: the start of a
    // move.
    bool SelectItemAt(double xi, double yi) override;
    void PrintTo(TGenericOutput& Output) const;
    // The rows of the inspector: the design values through the calculator's
    // setters, the values of the vertical structure and the invert levels
    // as rows that open the section view, and the section's picture.
    void RegisterProperties(TObjectInspector& oi) override;
    // The section fitted into the inspector row's window.
    void DrawInspectorSection() override;
    // Opens the section view of the culvert (the window registers it at
    // start-up); nothing without one.
    void ShowSectionView();
    static std::function<void(TOrzTexnikoItem&)> SectionView;

    // The display settings of a road in the view it is drawn in; without
    // them a culvert is drawn filled and with its caption.
    static std::function<const TRoadLayerViewVars*(const TRoad&)> RoadViewSettings;

private:
    friend class TItemRoadCalculator;
    // The inspector's reach into the calculator.
    template <void (TTexnikoCalculator::*M)(double)>
    void CalcSet(double Value)
    {
        if (TTexnikoCalculator* c = Calc())
            (c->*M)(Value);
        // The outline moved: the plan's extent of the culvert follows it.
        SetLimitsInvalidated(true);
    }
    template <void (TTexnikoCalculator::*M)(int)>
    void CalcSetInt(int32_t Value)
    {
        if (TTexnikoCalculator* c = Calc())
            (c->*M)(Value);
        SetLimitsInvalidated(true);
    }
    void CalcSetName(const std::string& Value);
    double ShownKmPos() const;
    // A value committed to a row that opens the section view: not stored.
    void ShowSectionViewValue(double);
    bool ShowFilled() const;
    bool ShowCaption() const;
    bool RoadBeingEdited() const;
    TOrzTexnikoState FOldState;
    double FOldKmPos = 0;
    void RenderFilled() const;
    void Render() const;
    void RenderDetails() const;
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;

    TOrzTexnikoData FData;
    bool FKept = false;
    std::string FKeptBytes;
    std::unique_ptr<TTexnikoCalculator> FCalc;
    std::unique_ptr<TOrzTexnikoCalculator> FRoadCalculator;
};

}  // namespace vialtro
