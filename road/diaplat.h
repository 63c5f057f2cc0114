#pragma once
// TDiaplat: a widening element of a road. It changes the offset of one
// parallel line (signed id ParID) by Width metres over a transition near
// the station Xth, by one of five laws (Type). Widenings that move together
// (the pavement edge with its deck and hard-shoulder lines) form a chain
// through Master and Slave. The road owns its widenings, sorted by Xth.
#include "graphics/grx_item.h"
#include "properties/inspectable.h"

#include <cstdint>
#include <string>

namespace vialtro {

class TRoad;

// The creators of widenings as the plan container knows them: an
// interchange (kind 0), a road merge (1) or an intersection (2), by their
// index in the container's lists.
class TDiaplatCreators {
public:
    virtual ~TDiaplatCreators() = default;
    // The index and kind of a creator; -1 when the container does not hold it.
    virtual int32_t CreatorIndex(const TCloneable* creator, uint8_t& kind) const = 0;
    // The creator of a kind and index; nothing when there is none.
    virtual TCloneable* CreatorAt(uint8_t kind, int32_t index) const = 0;
    // The kind of a creator: 0, 1 or 2; -1 for an object of no such kind.
    virtual int CreatorKind(const TCloneable* creator) const = 0;
    // The road set id of the road that an interchange diverges; -1 for any
    // other creator.
    virtual int32_t DivergeRoadId(const TCloneable* creator) const = 0;
};

// The transition laws.
inline constexpr int32_t DiaplArcs = 0;        // straight taper between two arcs
inline constexpr int32_t DiaplParabolas = 1;   // straight taper between two quadratic parabolas
inline constexpr int32_t DiaplQuadratic = 2;   // two quadratic halves
inline constexpr int32_t DiaplCubic = 3;       // two cubic halves
inline constexpr int32_t DiaplBlend = 4;       // one cubic blend

class TDiaplat : public TBoundedGrxItem, public IInspectable {
public:
    explicit TDiaplat(TRoad* aOwner);
    ~TDiaplat() override;

    bool Undoable() const override { return true; }
    std::string ObjectIdentifier() const override { return "Road widening"; }
    // "Διαπλατύνσεις"; or the name of the widened line's kind and the road's name.
    std::string ObjectName(bool Plural, const TFloatData& floatData) const override;
    void Translate(double XOff, double YOff, double ZOff) override;
    void Rotate(double XOff, double YOff, double aAngle) override;
    void Scale(double XOff, double YOff, double ScaleX, double ScaleY) override;
    // Removes the widening from its road, which frees it; its chain
    // partners no longer refer to it.
    void DeleteItem() override;
    void SaveToStream(TStream& St) const override;
    void LoadFromStream(TStream& St) override;

    // ---- the plan item ----
    // The symbol triangle beside the line and the end arrows, in the
    // line's colour (half-transparent yellow while invalid); nothing for a
    // junction's widening while the plan view hides them, for an access's
    // widening at its crossing (unless the view shows debug marks), or
    // without the line.
    void Draw() override;
    void DrawSelected() override;
    // The arrows at both ends and the triangle's outline in the current
    // colour; ArrowsOnLine leaves out an arrow where the line has no point.
    void DrawSymbol(bool ArrowsOnLine);
    // A small circle at the line's point at each end of a valid widening.
    void Print() override;
    // 0 strictly inside the symbol triangle, else 1e100.
    double DistFromItem(double xi, double yi, TFloatData& floatData) override;
    // Selects the widening as a whole; whether a sub-item was current.
    bool SelectItemAt(double xi, double yi) override;
    // The triangle and the line's end points of a valid widening of a
    // calculated road.
    void ReCalcLimits() override;
    // The symbol: centred on the line's middle between Xth1 and Xth2, half
    // a metre off it to the outside, its square end downstream for a
    // widening; false without the line or its middle point.
    bool SymbolTriangle(TRealPoint& A, TRealPoint& B, TRealPoint& C) const;
    // Page "Γενικά", group "Διάφορα": chainage, width, length, type and
    // the two radii (arc type) or tangent lengths (parabola type).
    void RegisterProperties(TObjectInspector& oi) override;
    double Chainage() const;
    // The inspector's writes: the value through its setter, the fixes of
    // the parabola type's lengths, and the road's interchanges on the
    // widening's side after it marked for recalculation.
    void SetChainage(double value);
    void SetWidthRow(double value);
    void SetLengthRow(double value);
    void SetTypeRow(int32_t value);
    void SetR1Row(double value);
    void SetR2Row(double value);
    void InspectorChanged();
    // Placing by the mouse: modes 0 and 2 wait for clicks; each click
    // puts the widening at the clicked station on the clicked side (a
    // carriageway axis keeps its side) and asks again while it is
    // invalid; on an accepted click the pavement and axis widenings get
    // their slaves on the other lines of the side (-3), without a click the
    // widening is dropped (-2) in mode 0.
    int PreCreate(int mode) override;
    int PreInsert(double px, double py, bool pfinal) override;
    void PreDraw() override;
    int PreDone() override;
    std::string PrePrompt() override;

    TRoad* Road() const;
    int Index() const;

    // The change of offset at distance Xi after Xth1, and the code of the
    // transition piece there.
    double DiafPlatos(double Xi, int& idDiapl);
    // The preview points, the stations and the verdict on validity, with a
    // road message when the widening is invalid.
    bool CalcDiaplatRest();
    // The widening has no length that its kind can be built on: the tapers
    // between parabolas, and between arcs with a first radius, need one; the
    // quadratic, cubic and blended kinds at least 0.01.
    bool WithoutLength() const;
    // The parameter the line points of an entry or exit piece carry: the
    // arc radius (type 0), 4 L R (type 1), L²/2, L³/4 or L.
    double TransitionParameter(bool entry) const;

    // ---- setters ----
    void SetXth(double value);
    void SetWidth(double value);
    void SetLength(double value);
    void SetR1(double value);
    void SetR2(double value);
    void SetDiaplType(int32_t value);

    double Xth() const { return _Xth; }
    double Width() const { return _Width; }
    double Length() const { return _Length; }
    double R1() const { return _R1; }
    double R2() const { return _R2; }
    int32_t DiaplType() const { return _DiaplType; }

    // Links the chain from the stored indexes once the road has read all
    // its widenings.
    void LinkStoredChain();

    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, X3 = 0, Y3 = 0;
    double Xth1 = 0, Xth2 = 0;
    double _Xth = 0;
    double _Width = 2;
    double _Length = 5;
    double _R1 = 2, _R2 = 2;
    int32_t _DiaplType = 0;
    bool Valid = false;
    int32_t ParID = 0;
    TDiaplat* Slave = nullptr;
    TDiaplat* Master = nullptr;
    int32_t MasterKor = -1;
    TCloneable* CreatedBy = nullptr;
    uint8_t OwnerKind = 0;
    // As read from a record, until the road and the plan container link
    // them: the chain partners' and the creator's indexes (-1 for none).
    int32_t StoredSlave = -1, StoredMaster = -1, StoredCreator = -1;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;

private:
    // The recalculation and notifications after a value changed.
    void ValueChanged();
    void CutMaster();
    // Runs a setter on the slave and re-links it.
    template <class F>
    void ToSlave(F&& set);
};

}  // namespace vialtro
