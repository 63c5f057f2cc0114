#include "profile/masshaul/bruckner_bands.h"

#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "profile/masshaul/bruckner_line.h"

#include <array>

namespace vialtro {

namespace {

constexpr std::array<int32_t, 10> DefaultOrder{0, 4, 5, 1, 2, 3, 6, 7, 8, 9};

constexpr std::array<TBrucknerBandKind, 10> Kinds{{
    {"Χιλιομ. θέση (m)", true, false, 0xFF003000, 0},
    {"Εμβ. ορυγμάτων", true, false, 0xFF303000, 0},
    {"Εμβ. επιχωμάτων", true, false, 0xFF303000, 0},
    {"Διαφορά εμβ. (m2)", true, false, 0xFF303000, 0},
    {"Όνομα διατομής", true, false, 0xFF003000, 0},
    {"Απ. μεταξύ (m)", true, true, 0xFF003000, 0xFF001000},
    {"Ορύγματα (m3)", true, true, 0xFF300000, 0xFF100000},
    {"Επιχώματα (m3)", true, true, 0xFF300000, 0xFF100000},
    {"Διαφορά όγκων#Bruckner Carpet#", true, true, 0xFF300000, 0xFF100000},
    {"Bruckner", false, false, 0xFF303030, 0},
}};

void Complete(std::vector<TBrucknerBand>& bands)
{
    for (int32_t code : DefaultOrder) {
        bool present = false;
        for (const TBrucknerBand& b : bands)
            present = present || b.Mode == code;
        if (!present)
            bands.push_back({code, true, false});
    }
    for (size_t i = 0; i < bands.size(); ++i)
        bands[i].DrawProjections = i == 0;
}

}  // namespace

const TBrucknerBandKind* BrucknerBandKind(int32_t code)
{
    return code >= 0 && code < static_cast<int32_t>(Kinds.size()) ? &Kinds[static_cast<size_t>(code)] : nullptr;
}

void TBrucknerBandList::SetState()
{
    Bands.clear();
    Complete(Bands);
}

const TBrucknerBand* TBrucknerBandList::ByCode(int32_t code) const
{
    for (const TBrucknerBand& b : Bands)
        if (b.Mode == code)
            return &b;
    return nullptr;
}

void TBrucknerBandList::SaveToStream(TStream& st) const
{
    TFieldWriter w(st);
    StreamBeginRecord(st);
    w.Int32(static_cast<int32_t>(Bands.size()));
    for (const TBrucknerBand& b : Bands) {
        w.Bool(b.Visible);
        w.Int32(b.Mode);
    }
    StreamEndRecord(st);
}

void TBrucknerBandList::LoadFromStream(TStream& st)
{
    const int32_t length = StreamReadRecord(st);
    if (length < 0)
        throw EMassHaulError("The mass-haul band list is missing");
    TFieldReader r(st, length);
    const int32_t n = r.Count(5);
    std::vector<TBrucknerBand> bands;
    for (int32_t i = 0; i < n && r.Complete(); ++i) {
        const bool visible = r.Bool();
        const int32_t code = r.Int32();
        if (!r.Complete())
            break;
        if (!BrucknerBandKind(code))
            throw EMassHaulError("Invalid mode for stripe");
        bool present = false;
        for (const TBrucknerBand& b : bands)
            present = present || b.Mode == code;
        if (!present)
            bands.push_back({code, visible, false});
    }
    if (!r.Complete())
        throw EMassHaulError("The mass-haul band list is cut short");
    StreamEndRecord(st);
    Complete(bands);
    Bands = std::move(bands);
}

}  // namespace vialtro
