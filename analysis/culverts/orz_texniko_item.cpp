/*
 * Keeps a culvert in one of two states, live or kept, and makes the other operations respect it.
 * Loading chooses the state; saving, moving, renumbering and recalculating branch on it. The
 * road's calls pass through a small adapter to Calc(), which yields no calculator for a kept
 * record and otherwise hands over the one that works on FData. Register has to run before roads
 * can make these culverts.
 */
#include "analysis/culverts/orz_texniko_item.h"

#include "analysis/culverts/texniko_batch.h"
#include "analysis/culverts/texniko_cut.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/stream_helpers.h"
#include "road/road.h"
#include "road/road_services.h"
#include "terrain/terrain_set.h"

#include <cmath>

namespace vialtro {

// A missing road, project or terrain set, or a set of another type, ends in nullptr; dynamic_cast
// passes a null pointer through.
TTerrain* CurrentTerrainOf(const TRoad* road)
{
    const TProject* project = road ? road->Project() : nullptr;
    auto* set = project ? dynamic_cast<TTerrainSet*>(project->TerrainSet.get()) : nullptr;
    return set ? set->CurrentTerrain : nullptr;
}

// The road's calls on the culvert, handed to its calculator.
class TItemRoadCalculator : public TOrzTexnikoCalculator {
public:
    explicit TItemRoadCalculator(TOrzTexnikoItem& t) : T(t) {}

    bool CalcTexnikoAuto() override
    {
        // The calculator is asked for at each call and not stored here, so a culvert that becomes
        // kept after a load is refused from then on.
        TTexnikoCalculator* c = T.Calc();
        return c && c->CalcTexnikoAuto();
    }
    void CutParLines() override
    {
        // This works on FData without going through Calc(), so it has to test for a kept record
        // and a missing road itself. The qualified name is needed because the method hides the
        // free function.
        if (!T.Kept() && T.Road())
            vialtro::CutParLines(T.FData, *T.Road());
    }
    void SetKmPos(double Value) override
    {
        if (TTexnikoCalculator* c = T.Calc())
            c->SetKmPos(Value);
    }
    void SetName(const std::string& Name) override
    {
        if (TTexnikoCalculator* c = T.Calc())
            c->SetName(Name);
    }
    void SetType(int Kind) override
    {
        if (TTexnikoCalculator* c = T.Calc())
            c->SetType(Kind);
    }
    void SetWidth(double Value) override
    {
        if (TTexnikoCalculator* c = T.Calc())
            c->SetWidth(Value);
    }
    void SetHeight(double Value) override
    {
        if (TTexnikoCalculator* c = T.Calc())
            c->SetHeight(Value);
    }
    void SetDiameter(double Value) override
    {
        if (TTexnikoCalculator* c = T.Calc())
            c->SetDiameter(Value);
    }
    void Define(const TTexnikoDefinition& Definition) override
    {
        if (TTexnikoCalculator* c = T.Calc())
            c->Define(Definition);
    }

private:
    TOrzTexnikoItem& T;
};

TOrzTexnikoItem::TOrzTexnikoItem(TRoad* aOwner, bool AllocateID)
    : TOrzTexniko(aOwner), FRoadCalculator(std::make_unique<TItemRoadCalculator>(*this))
{
    FData.fName = DefaultName(0);
    if (AllocateID)
        if (TProject* project = aOwner ? aOwner->Project() : nullptr; project && project->Manager)
            FData.fID = project->Manager->AllocateTexnikoID();
    // A culvert without a road gets no calculator, and Calc() then answers nullptr.
    if (aOwner)
        FCalc = std::make_unique<TTexnikoCalculator>(FData, *aOwner);
}

TOrzTexnikoItem::~TOrzTexnikoItem() = default;

std::string TOrzTexnikoItem::ObjectName(bool Plural, const TFloatData&) const
{
    if (Plural)
        return TranslateText("Τεχνικά");
    return TranslateTextFmt("Τεχνικό (%s)", {FData.fName});
}

TTexnikoCalculator* TOrzTexnikoItem::Calc()
{
    if (Kept() || !FCalc)
        return nullptr;
    // Set again at each request, because the project's current terrain may have changed since the
    // last one.
    FCalc->Terrain = CurrentTerrainOf(Road());
    return FCalc.get();
}

TTexnikoPoint3 TOrzTexnikoItem::TopL() const
{
    const vcTVector3& p = FData.fState.fTopL;
    return {p.X, p.Y, p.Z};
}

TTexnikoPoint3 TOrzTexnikoItem::TopR() const
{
    const vcTVector3& p = FData.fState.fTopR;
    return {p.X, p.Y, p.Z};
}

void TOrzTexnikoItem::SaveToStream(TStream& St) const
{
    if (!Kept()) {
        SaveTexnikoRecord(St, FData);
        return;
    }
    StreamBeginRecord(St);
    TFieldWriter(St).Bytes(FKeptBytes.data(), static_cast<int32_t>(FKeptBytes.size()));
    StreamEndRecord(St);
}

void TOrzTexnikoItem::SetID(int64_t Value)
{
    // A live culvert's id sits in FData alone and reaches the stream at the next save.
    if (!FKept) {
        FData.fID = Value;
        return;
    }
    // The id of a record: after the name, 5 reals, an int32, then 7 reals,
    // an int32, 3 reals and 16 reals.
    if (FKeptBytes.size() < 4)
        return;
    uint32_t n = 0;
    // The name's length is stored low byte first. The cast to unsigned char stops bytes from 0x80
    // up from being sign-extended.
    for (int i = 0; i < 4; ++i)
        n |= static_cast<uint32_t>(static_cast<unsigned char>(FKeptBytes[static_cast<size_t>(i)])) << (8 * i);
    constexpr size_t Fixed = 5 * 8 + 4 + 7 * 8 + 4 + 3 * 8 + 16 * 8;
    // Testing n first keeps the unsigned subtraction from wrapping. Fixed is 256, so a name of 4
    // bytes puts the id at 264 and the record needs at least 272 bytes.
    if (n > FKeptBytes.size() || FKeptBytes.size() - n < 4 + Fixed + 8)
        return;
    const size_t at = 4 + n + Fixed;
    const auto u = static_cast<uint64_t>(Value);
    for (int i = 0; i < 8; ++i)
        FKeptBytes[at + static_cast<size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
    // The shown id follows the bytes; when an early return leaves the bytes alone, it stays
    // unchanged as well.
    FData.fID = Value;
}

void TOrzTexnikoItem::LoadFromStream(TStream& St)
{
    TOrzTexnikoData data;  // the values of a new culvert for what an old record lacks
    data.fName = FData.fName;
    std::string bytes;
    bool parsed = false;
    // Without a record the culvert keeps its data and its state.
    if (!LoadTexnikoRecord(St, bytes, data, parsed))
        return;
    if (parsed) {
        FData = std::move(data);
        FKept = false;
        FKeptBytes.clear();
    } else {
        // Kept as stored and written back unchanged; what it shows is what
        // can be read of it.
        FKept = true;
        FKeptBytes = std::move(bytes);
        TOrzTexnikoData shown;
        // Read from FKeptBytes, because bytes has been moved from by now.
        PeekTexnikoRecord(FKeptBytes, shown);
        FData = std::move(shown);
    }
    SetLimitsInvalidated(true);
}

void TOrzTexnikoItem::Translate(double XOff, double YOff, double ZOff)
{
    // Moving the shown data would part it from the bytes that are saved.
    if (Kept())
        return;
    TOrzTexnikoState& s = FData.fState;
    s.fCenter.X += XOff;
    s.fCenter.Y += YOff;
    for (vcTVector3* p : {&s.fBottomL, &s.fBottomR, &s.fTopL, &s.fTopR}) {
        p->X += XOff;
        p->Y += YOff;
        p->Z += ZOff;  // a NaN level stays NaN
    }
    for (int i = 0; i < 6; ++i) {
        s.fFront[i].X += XOff, s.fFront[i].Y += YOff;
        s.fBack[i].X += XOff, s.fBack[i].Y += YOff;
    }
    SetLimitsInvalidated(true);
}

std::unique_ptr<TCloneable> TOrzTexnikoItem::NewClone(TCloneable* aOwner) const
{
    // No id is allocated for a clone: AssignTo copies the source's, and SetID can replace it. An
    // owner that is not a road becomes null, which leaves the clone without a calculator.
    return std::make_unique<TOrzTexnikoItem>(dynamic_cast<TRoad*>(aOwner), false);
}

void TOrzTexnikoItem::AssignTo(TCloneable& clone) const
{
    TOrzTexniko::AssignTo(clone);
    auto& c = static_cast<TOrzTexnikoItem&>(clone);
    c.FData = FData;
    c.FKept = FKept;
    c.FKeptBytes = FKeptBytes;
    // The clone's calculator stays bound to the clone's own data, so only its sizes are copied.
    // Either side may lack a calculator.
    if (c.FCalc && FCalc)
        c.FCalc->Sizes = FCalc->Sizes;
}

void TOrzTexnikoItem::Register()
{
    RoadServices().NewTexniko = [](TRoad& road, bool AllocateID) {
        return std::make_unique<TOrzTexnikoItem>(&road, AllocateID);
    };
    RoadServices().RecalcTexnika = RecalcRoadTexnika;
}

}  // namespace vialtro
