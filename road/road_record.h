#pragma once
// What a road keeps of its stored record that no class of this program
// reads yet: the structures, the sight-distance curves and print job and
// the slope settings' neighbours keep their bytes from loading to saving
// and are written back unchanged.
#include "document/cloneable.h"
#include "road/road_services.h"

#include <cstdint>
#include <string>

namespace vialtro {

class TStream;

// One record of the stream, kept with its data as read.
class TRoadKeptRecord : public TRoadPrintRecord {
public:
    explicit TRoadKeptRecord(TCloneable* aOwner = nullptr) : TRoadPrintRecord(aOwner) {}
    // Opens the next record and keeps its data; false, with nothing kept,
    // when there is no record.
    bool Load(TStream& St) override;
    // Writes the record back.
    void Save(TStream& St) const override;
    std::string Bytes;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;
};

// A sight-distance curve kept as its stored fields: a count, then per node
// its X, Y, chainage and two flags.
// A new node lies at its point, its chainage not set (-1), valid and not
// clipped.
class TRoadKeptSightCurve : public TRoadSightCurve {
public:
    TRoadKeptSightCurve();
    // False, with what came kept, when the stream ends before the nodes.
    bool Load(TStream& St);
    void Save(TStream& St) const;
    void SaveToStream(TStream& St) const override { Save(St); }
    bool LoadFromStream(TStream& St) override { return Load(St); }
    void Clear() override;
    void AddAfterLast(double X, double Y) override;
    int Count() const override;
    void Point(int i, double& X, double& Y) const override;
    std::string Bytes;
};

}  // namespace vialtro
