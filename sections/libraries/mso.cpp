/*
 * Builds, copies and streams one side's barrier definition, and handles the pair that a set
 * stores. Saving writes a fixed record and then the outline, and loading reads them in the same
 * order. LoadMsoPair falls back on Default for an outline that comes back without points.
 */
#include "sections/libraries/mso.h"

#include "core/translate.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "road/record_reader.h"

namespace vialtro {

namespace {

// The standard outline of the left side, in metres.
constexpr double LeftOutline[18][2] = {
    {0, 0},       {0, -1},      {-0.1, -1},   {-0.1, 0.6}, {0, 0.6},    {0, 0.4},
    {0.1, 0.4},   {0.12, 0.42}, {0.12, 0.48}, {0.1, 0.5},  {0.06, 0.5}, {0.06, 0.6},
    {0.1, 0.6},   {0.12, 0.62}, {0.12, 0.68}, {0.1, 0.7},  {0, 0.7},    {0, 0},
};

}  // namespace

void TMso::Default()
{
    isDefault = true;
    eCode = 17;
    fCode = 14;
    C.Clear();
    if (side == 1) {
        C.Name = TranslateText("Τυποποιημένο Αριστερά");
        for (const auto& p : LeftOutline)
            C.NewPoint(-1, p[0], p[1]);
    } else {
        C.Name = TranslateText("Τυποποιημένο Δεξιά");
        // Negating x flips the turning direction and walking the table from 17 down to 0 flips it
        // back, so both sides run the same way round. Point 2, (-0.1, -1), becomes (0.1, -1). A
        // zero x is written as 0.0, since negating it would give -0.0.
        for (int i = 17; i >= 0; --i)
            C.NewPoint(-1, LeftOutline[i][0] == 0 ? 0.0 : -LeftOutline[i][0], LeftOutline[i][1]);
    }
}

void TMso::CopyTo(TMso& aTo) const
{
    if (&aTo == this)
        return;
    aTo.side = side;
    aTo.eCode = eCode;
    aTo.isDefault = isDefault;
    C.CopyTo(aTo.C);
}

bool TMso::LoadFromStream(TStream& St)
{
    if (!ReadRecordFields(St, [this](TRecordReader& r) {
            r.Int32(side);
            r.Int32(eCode);
            r.Int32(fCode);
            // Steps over the 8 + 4 reserved bytes that SaveToStream writes as zeros before the
            // mark.
            r.Skip(12);
            r.Bool(isDefault);
        }))
        return false;
    C.LoadFromStream(St);
    return true;
}

void TMso::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Int32(side);
    w.Int32(eCode);
    w.Int32(fCode);
    w.Int64(0);
    w.Int32(0);
    w.Bool(isDefault);
    w.Byte(0);
    StreamEndRecord(St);
    C.SaveToStream(St);
}

void LoadMsoPair(std::array<TMso, 2>& Mso, TStream& St)
{
    for (size_t i = 0; i < Mso.size(); ++i) {
        Mso[i].LoadFromStream(St);
        if (Mso[i].C.Count() == 0) {
            // Default picks the outline by side, so the side must be set before the call.
            Mso[i].side = static_cast<int32_t>(i) + 1;
            Mso[i].Default();
        }
    }
}

void SaveMsoPair(const std::array<TMso, 2>& Mso, TStream& St)
{
    for (const TMso& m : Mso)
        m.SaveToStream(St);
}

}  // namespace vialtro
