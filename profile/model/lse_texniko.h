#pragma once
// TLseTexniko: a culvert as the longitudinal profile shows it, a box or a
// pipe section standing on its invert level at its station, with the ends
// of the culvert when a calculated plan culvert gave them. It is placed by
// hand or made from a plan culvert, which it names by id (fOrzID) as the
// plan culvert names it (its fLseID); it prints its shape and a vertical
// label on profile prints. Profile coordinates: X the station (without the
// road set's start chainage), Y the level.
//
// Because the culvert crosses the road at the skew fPhi, its section cut
// along the road axis is wider than its clear width: the half width drawn,
// printed and hit is (width or diameter) / 2 / cos(fPhi); the limits and
// the placing preview keep the clear width.
#include "engine/vector_types.h"
#include "graphics/grx_item.h"
#include "properties/inspectable.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vialtro {

class TGenericOutput;
class TGrx;
class TLse;
struct TGrxLseViewVars;
class TStream;

// The values a profile structure stores, at those of a new one.
struct TLseTexnikoData {
    int64_t fID = -1;
    int64_t fOrzID = -1;
    std::string fName;  // UTF-8
    polyra::vcTVector2 fLeft{};
    polyra::vcTVector2 fCenter{};
    polyra::vcTVector2 fRight{};
    bool fCalculated = false;
    double fHeight = 2, fWidth = 2, fDiameter = 2;
    double fSlope = 0;  // percent
    int32_t fTexType = 0;  // 0 box, 1 pipe
    double fKoronidaH = 0.25, fPlakaH = 0.07, fKoronidaPer = 0.125;
    double fPhi = 0;  // degrees
};

// The record's bytes, without the record stream's framing: the id and the
// plan culvert's id (int64), the name (int32 byte count, Windows-1253
// bytes), centre, left and right end (x, y), the calculated flag (a byte),
// height, width, diameter, the type (int32), coping height, slab, coping
// margin, slope, skew, and a reserved byte written 0.
std::string WriteLseTexnikoRecord(const TLseTexnikoData& Data);
// Reads the bytes over Data: fields a shorter record lacks keep their
// values. False, with Data unspecified, when a field is cut short, the
// name passes the record, a size is not finite, a level, station or the
// slope is infinite, the skew is not strictly between -90 and 90 (or not a
// number), or the type is not -1, 0 or 1.
bool ReadLseTexnikoRecord(std::string_view Bytes, TLseTexnikoData& Data);

class TLseTexniko : public TBoundedGrxItem, public IInspectable, public TLseTexnikoData {
public:
    // A structure of the profile; with AllocateID an id from the project's
    // counter shared with the plan culverts, else -1.
    TLseTexniko(TCloneable* aOwner, bool AllocateID);

    TLse* Lse() const;
    const std::string& Name() const { return fName; }
    int64_t ID() const { return fID; }
    int64_t OrzID() const { return fOrzID; }
    double KmPos() const { return fCenter.X; }
    double BaseAltitude() const { return fCenter.Y; }
    bool Calculated() const { return fCalculated; }

    // The clear height of its type (0 for a type it does not know) and the
    // half width along the road with the skew.
    double SectionHeight() const;
    double SkewHalfWidth() const;

    // The section in the structure colour (blue while it is the current
    // item), with the culvert's ends faint when they are known and the view
    // asks for them; only the preview while it is being placed.
    void Draw() override;
    // The shape on a profile print, in the structures' line style.
    void Print() override;
    void PrintTo(TGenericOutput& Output) const;
    // The vertical label (name and size, station) with its leader and the
    // level mark, in the print style of code 34.
    void PrintText(TGenericOutput& Output) const;
    void ReCalcLimits() override;
    double DistFromItem(double xi, double yi, TFloatData& FloatData) override;
    // A second click on the selected structure answers true: a move.
    bool SelectItemAt(double xi, double yi) override;
    void RegisterProperties(TObjectInspector& oi) override;
    std::string ObjectName(bool Plural, const TFloatData& FloatData) const override;
    std::string ObjectIdentifier() const override { return "Profile structure"; }
    void SaveToStream(TStream& St) const override;
    void LoadFromStream(TStream& St) override;
    // False, with the structure as it was, when no record came or the
    // record is refused (ReadLseTexnikoRecord).
    bool LoadStructure(TStream& St);
    // Taken out of the profile's list and freed.
    void DeleteItem() override;

    // Placing (mode 1, a new structure: -3) and moving (mode 2: -4); any
    // other mode raises "Invalid mode". The final click is the middle of
    // the section. PreDone answers -3 when a new structure is placed (it
    // takes its id then when it has none), 0 when a moved one is, -2 for an
    // abandoned new structure (to be deleted), -1 for an abandoned move.
    int PreCreate(int mode) override;
    int PreInsert(double px, double py, bool pfinal) override;
    void PreDraw() override;
    int PreDone() override;
    std::string PrePrompt() override;

    // The inspector's setters; all but the name mark the project changed,
    // and the sizes, station, level and slope clear fCalculated.
    void LseSetName(const std::string& Value);
    void LseSetType(int32_t Value);
    void LseSetWidth(double Value);
    void LseSetHeight(double Value);
    void LseSetDiameter(double Value);
    // The station as the user sees it: with the road set's start chainage.
    void LseSetKmPos(double Value);
    double LseGetKmPos() const;
    void LseSetBaseAltitude(double Value);
    void LseSetSlope(double Value);
    void LseSetKoronidaH(double Value);
    void LseSetPlakaH(double Value);
    void LseSetKoronidaPer(double Value);

    polyra::vcTVector2 fPreCenter{};

    // The display settings of a profile view (the view registers them);
    // without them the ends are drawn.
    static std::function<const TGrxLseViewVars*(const TGrx&)> ViewVarsOf;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    // Everything but the id and the link: copying into a structure (as
    // undo does) keeps its own id and link.
    void AssignTo(TCloneable& clone) const override;

private:
    void Edited();
    void Shape(const polyra::vcTVector2& Base, bool Skewed) const;
};

}  // namespace vialtro
