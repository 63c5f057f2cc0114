// The road structure as the road sees it, and the structure kept as its
// stored record.
//
// The record of a culvert: the name (an int32 byte count and the ANSI
// bytes), then, from the end of the name:
//     0 station, 8 skew, 16 height, 24 width, 32 diameter   (doubles)
//    40 kind (int32), 44 four wing angles, wing length, two head angles,
//   100 fixed level (int32), 104 coping height, slab, coping margin,
//   128 centre (x, y), 144 invert level at the axis,
//   152 invert left, 176 invert right, 200 top left, 224 top right (x, y, z),
//   248 slope, 256 id (int64), 264 two flag bytes, 266 profile id (int64),
//   274 right and left invert stations, 290 the two side kinds (int32),
//   298 grating widths left and right, 314 topsoil depth twice,
//   330 a nested record of the outline points, a nested record of the two
//   section curves, the wing height and the calculation level (int32).
#include "road/texniko.h"

#include "core/codepage.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/stream_helpers.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace vialtro {

namespace {

constexpr size_t OfsKmPos = 0, OfsHeight = 16, OfsWidth = 24, OfsDiameter = 32, OfsType = 40, OfsTopL = 200,
                 OfsTopR = 224, OfsSlope = 248, OfsID = 256, OfsFlags = 264, OfsOutline = 330;
constexpr size_t npos = std::string::npos;

uint64_t GetLE(const std::string& b, size_t at, int n)
{
    uint64_t v = 0;
    for (int k = 0; k < n; ++k)
        v |= static_cast<uint64_t>(static_cast<uint8_t>(b[at + static_cast<size_t>(k)])) << (8 * k);
    return v;
}

void PutLE(std::string& b, size_t at, uint64_t v, int n)
{
    for (int k = 0; k < n; ++k)
        b[at + static_cast<size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

void AddLE(std::string& b, uint64_t v, int n)
{
    b.resize(b.size() + static_cast<size_t>(n));
    PutLE(b, b.size() - static_cast<size_t>(n), v, n);
}

void AddReal(std::string& b, double d)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof d);
    AddLE(b, bits, 8);
}

// The record of a culvert as it is created.
std::string NewRecord(const std::string& ansiName, int64_t id)
{
    std::string b;
    AddLE(b, ansiName.size(), 4);
    b += ansiName;
    for (double v : {0.0, 0.0, 2.0, 2.0, 2.0})  // station, skew, height, width, diameter
        AddReal(b, v);
    AddLE(b, 0, 4);  // box culvert
    for (double v : {45.0, 45.0, 45.0, 45.0, 1.5, 0.0, 0.0})
        AddReal(b, v);
    AddLE(b, 0, 4);  // the left invert level stays fixed
    for (double v : {0.25, 0.07, 0.125})
        AddReal(b, v);
    for (int k = 0; k < 2 + 1 + 4 * 3 + 1; ++k)  // centre, axis level, four ends, slope
        AddReal(b, 0.0);
    AddLE(b, static_cast<uint64_t>(id), 8);
    AddLE(b, 0, 2);
    AddLE(b, static_cast<uint64_t>(int64_t{-1}), 8);  // no profile structure
    AddReal(b, 0.0);
    AddReal(b, 0.0);
    AddLE(b, 0, 4);
    AddLE(b, 0, 4);
    for (double v : {1.5, 1.5, 0.3, 0.3})
        AddReal(b, v);
    // Nested records: the six front and six back outline points, then the
    // two empty section curves.
    AddLE(b, 4 + 12 * 16, 4);
    AddLE(b, 6, 4);
    b.append(12 * 16, '\0');
    AddLE(b, 8, 4);
    AddLE(b, 0, 4);
    AddLE(b, 0, 4);
    AddReal(b, 0.25);
    AddLE(b, 0, 4);
    return b;
}

// The stored station's limit: the end of the last vertex's curve group.
double RoadEnd(const TRoad& road)
{
    const TRoadPI* last = road.iPI(-1);
    return last ? last->KKiloPos + last->AVDVA : 0.0;
}

}  // namespace

// ---- the structure ----

TRoad* TOrzTexniko::Road() const { return dynamic_cast<TRoad*>(Owner); }

void TOrzTexniko::DeleteItem()
{
    TRoad* road = Road();
    if (!road)
        return;
    // Only a calculated structure cuts the road's slope lines: one never
    // calculated (given up before it was placed) leaves them as they are.
    const bool cuts = CalcLevel() == 3;
    if (cuts)
        road->ResetPranhForTexnika();
    auto it = std::find_if(road->Texnika.begin(), road->Texnika.end(),
                           [this](const std::unique_ptr<TOrzTexniko>& t) { return t.get() == this; });
    if (it == road->Texnika.end())
        return;
    std::unique_ptr<TOrzTexniko> self = std::move(*it);
    road->Texnika.erase(it);
    if (cuts)
        road->FixPranhForTexnika();
    // self frees this structure here.
}

std::string TOrzTexniko::DefaultName(int Kind)
{
    switch (Kind) {
    case 0: return TranslateText("Κιβωτοειδής οχετός");
    case 1: return TranslateText("Σωληνωτός οχετός");
    default: return TranslateText("Τεχνικό");
    }
}

// ---- the calculators ----

void TOrzTexnikoCalculator::Define(const TTexnikoDefinition& D)
{
    SetKmPos(D.Station);
    SetType(D.Kind);
    SetName(D.Name);
    if (D.Kind == 1) {
        SetDiameter(D.Diameter);
    } else {
        SetWidth(D.Width);
        SetHeight(D.Height);
    }
}

// ---- the kept structure's calculator ----

class TKeptTexnikoCalculator : public TOrzTexnikoCalculator {
public:
    explicit TKeptTexnikoCalculator(TRoadKeptTexniko& t) : T(t) {}

    // No culvert geometry is computed in this build: the structure keeps
    // what its record holds.
    bool CalcTexnikoAuto() override { return false; }
    // The cut needs the computed wing ends of the culvert geometry.
    void CutParLines() override {}

    void SetKmPos(double Value) override
    {
        TRoad* road = Calculated();
        if (!road)
            return;
        const double stored = Value - road->StartKilometer();
        if (!std::isfinite(Value) || Value < 0 || stored < 0 || stored > RoadEnd(*road)) {
            ShowMessageBox(TranslateText("Μη έγκυρη χιλιομετρική θέση"), TMsgKind::Error);
            return;
        }
        Change(*road, [&] { T.PutReal(OfsKmPos, stored); });
    }

    void SetName(const std::string& Name) override { T.SetName(Name); }

    void SetType(int Kind) override
    {
        TRoad* road = Calculated();
        if (!road)
            return;
        const int kind = Kind == 1 ? 1 : 0;
        if (kind == T.TexType())
            return;
        Change(*road, [&] {
            T.PutInt32(OfsType, kind);
            T.SetName(TOrzTexniko::DefaultName(kind));
        });
        if (TProject* project = road->Project())
            project->Change();
    }

    void SetWidth(double Value) override { SetSize(OfsWidth, Value, Value <= 0); }
    void SetHeight(double Value) override { SetSize(OfsHeight, Value, Value < 0); }
    void SetDiameter(double Value) override { SetSize(OfsDiameter, Value, Value < 0); }

private:
    TRoad* Calculated() const
    {
        TRoad* road = T.Road();
        return road && road->Calculated ? road : nullptr;
    }

    template <class F>
    void Change(TRoad& road, F&& change)
    {
        road.ResetPranhForTexnika();
        change();
        T.Uncalculate();
        road.FixPranhForTexnika();
    }

    void SetSize(size_t offset, double Value, bool refused)
    {
        TRoad* road = Calculated();
        if (!road)
            return;
        if (refused || !std::isfinite(Value)) {
            ShowMessageBox(TranslateText("Πρέπει να εισάγετε θετικό αριθμό."), TMsgKind::Error);
            return;
        }
        Change(*road, [&] { T.PutReal(offset, Value); });
    }

    TRoadKeptTexniko& T;
};

// ---- the kept structure ----

TRoadKeptTexniko::TRoadKeptTexniko(TRoad* aOwner, bool AllocateID)
    : TOrzTexniko(aOwner), FCalculator(std::make_unique<TKeptTexnikoCalculator>(*this))
{
    int64_t id = -1;
    if (AllocateID)
        if (TProject* project = aOwner ? aOwner->Project() : nullptr; project && project->Manager)
            id = project->Manager->AllocateTexnikoID();
    FName = DefaultName(0);
    const std::string ansi = Utf8ToAnsi(FName);
    FNameBytes = ansi.size();
    FBytes = NewRecord(ansi, id);
}

TRoadKeptTexniko::~TRoadKeptTexniko() = default;

void TRoadKeptTexniko::SaveToStream(TStream& St) const
{
    StreamBeginRecord(St);
    TFieldWriter(St).Bytes(FBytes.data(), static_cast<int32_t>(FBytes.size()));
    StreamEndRecord(St);
}

bool TRoadKeptTexniko::Load(TStream& St)
{
    const int32_t size = StreamReadRecord(St);
    if (size < 0)
        return false;
    std::string bytes(static_cast<size_t>(size), '\0');
    const int32_t got = St.Read(bytes.data(), size);
    bytes.resize(static_cast<size_t>(std::max(got, 0)));
    StreamEndRecord(St);
    FBytes = std::move(bytes);
    // The name: its byte count, bounded by the record.
    FNameBytes = 0;
    FName.clear();
    if (FBytes.size() >= 4) {
        const uint64_t n = GetLE(FBytes, 0, 4);
        FNameBytes = static_cast<size_t>(std::min<uint64_t>(n, FBytes.size() - 4));
        FName = AnsiToUtf8(std::string_view(FBytes).substr(4, FNameBytes));
    }
    SetLimitsInvalidated(true);
    return true;
}

double TRoadKeptTexniko::Real(size_t offset, double Default) const
{
    if (!HasField(offset, 8))
        return Default;
    const uint64_t bits = GetLE(FBytes, Base() + offset, 8);
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return std::isfinite(d) ? d : Default;
}

void TRoadKeptTexniko::PutReal(size_t offset, double v)
{
    if (!HasField(offset, 8))
        return;
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    PutLE(FBytes, Base() + offset, bits, 8);
}

void TRoadKeptTexniko::PutInt32(size_t offset, int32_t v)
{
    if (HasField(offset, 4))
        PutLE(FBytes, Base() + offset, static_cast<uint32_t>(v), 4);
}

int TRoadKeptTexniko::TexType() const
{
    return HasField(OfsType, 4) ? static_cast<int32_t>(GetLE(FBytes, Base() + OfsType, 4)) : 0;
}

double TRoadKeptTexniko::KmPos() const { return Real(OfsKmPos, 0); }
double TRoadKeptTexniko::Width() const { return Real(OfsWidth, 2); }
double TRoadKeptTexniko::Height() const { return Real(OfsHeight, 2); }
double TRoadKeptTexniko::Diameter() const { return Real(OfsDiameter, 2); }

TTexnikoPoint3 TRoadKeptTexniko::TopL() const
{
    return {Real(OfsTopL, 0), Real(OfsTopL + 8, 0), Real(OfsTopL + 16, 0)};
}

TTexnikoPoint3 TRoadKeptTexniko::TopR() const
{
    return {Real(OfsTopR, 0), Real(OfsTopR + 8, 0), Real(OfsTopR + 16, 0)};
}

double TRoadKeptTexniko::Slope() const { return Real(OfsSlope, 0); }

int64_t TRoadKeptTexniko::ID() const
{
    return HasField(OfsID, 8) ? static_cast<int64_t>(GetLE(FBytes, Base() + OfsID, 8)) : -1;
}

void TRoadKeptTexniko::SetID(int64_t Value)
{
    if (HasField(OfsID, 8))
        PutLE(FBytes, Base() + OfsID, static_cast<uint64_t>(Value), 8);
}

size_t TRoadKeptTexniko::CalcLevelAt() const
{
    size_t at = Base() + OfsOutline;
    for (int k = 0; k < 2; ++k) {  // the two nested records
        if (at + 4 > FBytes.size())
            return npos;
        const uint64_t packed = GetLE(FBytes, at, 4);
        if ((packed >> 28) != 0)
            return npos;
        at += 4 + (packed & 0x0FFFFFFF);
    }
    at += 8;  // the wing height
    return at + 4 <= FBytes.size() ? at : npos;
}

int TRoadKeptTexniko::CalcLevel() const
{
    int level = 0;
    if (HasField(OfsFlags, 2)) {
        if (FBytes[Base() + OfsFlags] != 0)
            level = 3;
        if (FBytes[Base() + OfsFlags + 1] != 0)
            level = 1;
    }
    if (const size_t at = CalcLevelAt(); at != npos)
        level = static_cast<int32_t>(GetLE(FBytes, at, 4));
    return level;
}

void TRoadKeptTexniko::SetName(const std::string& Name)
{
    const std::string ansi = Utf8ToAnsi(Name);
    std::string bytes;
    AddLE(bytes, ansi.size(), 4);
    bytes += ansi;
    if (FBytes.size() > 4 + FNameBytes)
        bytes.append(FBytes, 4 + FNameBytes, std::string::npos);
    FBytes = std::move(bytes);
    FNameBytes = ansi.size();
    FName = AnsiToUtf8(ansi);
}

void TRoadKeptTexniko::Uncalculate()
{
    if (HasField(OfsFlags, 2)) {
        FBytes[Base() + OfsFlags] = 0;
        FBytes[Base() + OfsFlags + 1] = 0;
    }
    if (const size_t at = CalcLevelAt(); at != npos)
        PutLE(FBytes, at, 0, 4);
}

std::unique_ptr<TCloneable> TRoadKeptTexniko::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TRoadKeptTexniko>(dynamic_cast<TRoad*>(aOwner), false);
}

void TRoadKeptTexniko::AssignTo(TCloneable& clone) const
{
    TOrzTexniko::AssignTo(clone);
    auto& c = static_cast<TRoadKeptTexniko&>(clone);
    c.FBytes = FBytes;
    c.FName = FName;
    c.FNameBytes = FNameBytes;
}

}  // namespace vialtro
