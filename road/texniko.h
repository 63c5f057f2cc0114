#pragma once
// The road structures (box and pipe culverts) as the road sees them: the
// item with the values the road reads, and its calculator with the setters
// and computations. The culvert subsystem registers its own structures
// through RoadServices().NewTexniko; without it a road keeps every
// structure as the record it was stored in (TRoadKeptTexniko), reads the
// values it needs from that record, and writes what its setters change back
// into it, so that nothing of a stored culvert is lost.
#include "core/real_point.h"
#include "graphics/grx_item.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vialtro {

class TRoad;
class TStream;

// A point of a structure in space.
struct TTexnikoPoint3 {
    double X = 0, Y = 0, Z = 0;
};

// A structure described whole, as a row of a structures file gives it.
struct TTexnikoDefinition {
    double Station = 0;  // with the road set's start offset, as SetKmPos takes it
    int Kind = 0;        // 0 box culvert, 1 pipe culvert
    std::string Name;
    double Width = 0, Height = 0;  // a box culvert's
    double Diameter = 0;           // a pipe culvert's
};

// The setters and computations of one structure. The setters that change
// its geometry take their values only while the road is calculated, and
// change them inside the road's slope bracket (ResetPranhForTexnika before,
// FixPranhForTexnika after).
class TOrzTexnikoCalculator {
public:
    virtual ~TOrzTexnikoCalculator() = default;
    // The structure's geometry from the road's sections and the ground;
    // true, with calculation level 3, when it was computed.
    virtual bool CalcTexnikoAuto() = 0;
    // Cuts the road's land-take (121) and deck (101) lines of both sides at
    // the structure's wing ends.
    virtual void CutParLines() = 0;
    // The chainage with the road set's start offset: refused with "Μη
    // έγκυρη χιλιομετρική θέση" when negative or, less the start offset,
    // beyond the end of the last vertex's curve group.
    virtual void SetKmPos(double Value) = 0;
    virtual void SetName(const std::string& Name) = 0;
    // Only kinds 0 and 1 result; a change renames the structure by its kind.
    virtual void SetType(int Kind) = 0;
    // Refused with "Πρέπει να εισάγετε θετικό αριθμό." for a width ≤ 0, a
    // height or a diameter < 0.
    virtual void SetWidth(double Value) = 0;
    virtual void SetHeight(double Value) = 0;
    virtual void SetDiameter(double Value) = 0;
    // Station, kind, name and sizes at once, with the setters' refusals; a
    // calculator that computes the structure computes it once, as defined,
    // so that the road's messages are those of this structure alone. This
    // one calls the setters in that order.
    virtual void Define(const TTexnikoDefinition& Definition);
};

class TOrzTexniko : public TBoundedGrxItem {
public:
    explicit TOrzTexniko(TCloneable* aOwner = nullptr) : TBoundedGrxItem(aOwner) {}

    std::string ObjectIdentifier() const override { return "OrzTexniko"; }

    virtual std::string Name() const = 0;
    virtual int TexType() const = 0;       // 0 box culvert, 1 pipe culvert
    virtual double KmPos() const = 0;      // without the road set's start offset
    virtual double Width() const = 0;
    virtual double Height() const = 0;
    virtual double Diameter() const = 0;
    virtual TTexnikoPoint3 TopL() const = 0;
    virtual TTexnikoPoint3 TopR() const = 0;
    virtual double Slope() const = 0;      // percent
    virtual int CalcLevel() const = 0;     // 3: fully calculated
    virtual int64_t ID() const = 0;
    // A new identity (a copy of a road gets ids of its own).
    virtual void SetID(int64_t Value) = 0;
    virtual TOrzTexnikoCalculator& Calculator() = 0;

    // The road that owns the structure, nullptr when it is detached.
    TRoad* Road() const;
    // Resets the road's slopes, takes the structure out of the road's list,
    // cuts the lines again and frees the structure: this object is gone
    // when the call returns (a detached structure is only freed by its
    // holder).
    void DeleteItem() override;

    // "Κιβωτοειδής οχετός", "Σωληνωτός οχετός", "Τεχνικό" for other kinds
    // (translated).
    static std::string DefaultName(int Kind);
};

// A structure kept as its stored record: the values the road reads come
// from the record's fields; the setters write into them. Its geometry is
// the stored one: this build cannot compute a culvert, so a change of its
// station, kind or size leaves it uncalculated (level 0).
class TRoadKeptTexniko : public TOrzTexniko {
public:
    // A new structure (a box culvert at station 0 with sizes 2 m, level 0,
    // named by its kind) with an id from the project when AllocateID and
    // the road belongs to one, else -1 (loading reads it).
    TRoadKeptTexniko(TRoad* aOwner, bool AllocateID);
    ~TRoadKeptTexniko() override;

    // The structure's own record (one record of the stream, culvert layout).
    void SaveToStream(TStream& St) const override;
    // False, with the structure as it was, when no record follows.
    bool Load(TStream& St);
    void LoadFromStream(TStream& St) override { Load(St); }

    std::string Name() const override { return FName; }
    int TexType() const override;
    double KmPos() const override;
    double Width() const override;
    double Height() const override;
    double Diameter() const override;
    TTexnikoPoint3 TopL() const override;
    TTexnikoPoint3 TopR() const override;
    double Slope() const override;
    int CalcLevel() const override;
    int64_t ID() const override;
    void SetID(int64_t Value) override;
    TOrzTexnikoCalculator& Calculator() override { return *FCalculator; }

    // The record's data as it will be written.
    const std::string& Bytes() const { return FBytes; }

private:
    friend class TKeptTexnikoCalculator;
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;
    // Where the fields after the name lie; false when the record is too
    // short for the fixed part.
    size_t Base() const { return 4 + FNameBytes; }
    bool HasField(size_t offset, size_t size) const { return Base() + offset + size <= FBytes.size(); }
    double Real(size_t offset, double Default) const;
    void PutReal(size_t offset, double v);
    void PutInt32(size_t offset, int32_t v);
    // The offset of the closing calculation level, npos when the record
    // has none.
    size_t CalcLevelAt() const;
    void SetName(const std::string& Name);
    // The stored geometry no longer fits: level 0.
    void Uncalculate();

    std::string FBytes;
    std::string FName;
    size_t FNameBytes = 0;
    std::unique_ptr<TOrzTexnikoCalculator> FCalculator;
};

}  // namespace vialtro
