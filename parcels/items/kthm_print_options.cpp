/*
 * Writes the print options as nested records and reads them back, one small record for each kind
 * of line, area or lettering inside one outer record. TRecordReader does the checking for the
 * parts: after the first field that is missing or short it reads nothing more, and the fields not
 * reached keep the values they had. Fields carry no tags in the stream, so their order alone tells
 * them apart, and each save routine and its load routine must be changed together.
 */
#include "parcels/items/kthm_print_options.h"
#include "parcels/items/kthm_stream.h"

#include "core/codepage.h"
#include "core/stream.h"
#include "document/stream_helpers.h"

#include <algorithm>

namespace vialtro::parcels {

namespace {

void WriteInt(TStream& St, int32_t v) { St.Write(&v, 4); }

// The fields of one record, read while they are there.
class TRecordReader {
public:
    // fOk starts false when the record can't be opened, which turns every later read into a no-op.
    explicit TRecordReader(TStream& St) : fSt(St), fOk(StreamReadRecord(St) >= 0) {}
    // Closes the record after a failure too, so that record levels stay paired for the caller.
    ~TRecordReader() { StreamEndRecord(fSt); }
    TRecordReader(const TRecordReader&) = delete;
    TRecordReader& operator=(const TRecordReader&) = delete;
    void Bool(bool& v)
    {
        uint8_t b = 0;
        // The inner assignment latches the failure, and v is written only when the byte really
        // came.
        if (fOk && (fOk = fSt.Read(&b, 1) == 1))
            v = b != 0;
    }
    void Int(int32_t& v)
    {
        int32_t i = 0;
        if (fOk && (fOk = fSt.Read(&i, 4) == 4))
            v = i;
    }
    void Double(double& v)
    {
        double d = 0;
        if (fOk && (fOk = fSt.Read(&d, 8) == 8))
            v = d;
    }
    // ANSI text: the length, then the bytes; a text cut off by the end of
    // the record fails.
    void Text(std::string& v)
    {
        int32_t n = 0;
        if (!fOk || !(fOk = fSt.Read(&n, 4) == 4 && n >= 0))
            return;
        std::string bytes;
        char chunk[4096];
        // Reads in chunks, so the length is not trusted for one big allocation: 5000 bytes come as
        // 4096 and then 904, while a huge damaged length fails as soon as the data ends.
        while (static_cast<int32_t>(bytes.size()) < n) {
            const int32_t want = std::min<int32_t>(static_cast<int32_t>(sizeof chunk), n - static_cast<int32_t>(bytes.size()));
            const int32_t got = fSt.Read(chunk, want);
            if (got <= 0) {
                fOk = false;
                return;
            }
            bytes.append(chunk, static_cast<size_t>(got));
        }
        v = AnsiToUtf8(bytes);
    }
    bool Ok() const { return fOk; }

private:
    TStream& fSt;
    bool fOk;
};

}  // namespace

void TKthmPrintOptions::TLinePrintOptions::SaveToStream(TStream& St) const
{
    StreamBeginRecord(St);
    WriteBool(St, Printable);
    WriteInt(St, LineColor);
    WriteInt(St, LineType);
    WriteInt(St, LineWidth);
    // Holds the place that LoadFromStream reads into reserved; dropping it would shift the layer
    // text behind it.
    WriteInt(St, 0);
    StreamWriteAnsiText(Layer, St);
    StreamEndRecord(St);
}

bool TKthmPrintOptions::TLinePrintOptions::LoadFromStream(TStream& St)
{
    TRecordReader r(St);
    int32_t reserved = 0;
    r.Bool(Printable);
    r.Int(LineColor);
    r.Int(LineType);
    r.Int(LineWidth);
    r.Int(reserved);
    r.Text(Layer);
    return r.Ok();
}

void TKthmPrintOptions::TAreaPrintOptions::SaveToStream(TStream& St) const
{
    StreamBeginRecord(St);
    WriteBool(St, Printable);
    WriteInt(St, AreaColor);
    WriteInt(St, 0);
    StreamWriteAnsiText(Layer, St);
    StreamEndRecord(St);
}

bool TKthmPrintOptions::TAreaPrintOptions::LoadFromStream(TStream& St)
{
    TRecordReader r(St);
    int32_t reserved = 0;
    r.Bool(Printable);
    r.Int(AreaColor);
    r.Int(reserved);
    r.Text(Layer);
    return r.Ok();
}

void TKthmPrintOptions::TLetterPrintOptions::SaveToStream(TStream& St) const
{
    StreamBeginRecord(St);
    WriteBool(St, Printable);
    WriteInt(St, Color);
    StreamWriteAnsiText(FontName, St);
    St.Write(&FontSize, 8);
    StreamWriteAnsiText(Layer, St);
    StreamEndRecord(St);
}

bool TKthmPrintOptions::TLetterPrintOptions::LoadFromStream(TStream& St)
{
    TRecordReader r(St);
    r.Bool(Printable);
    r.Int(Color);
    r.Text(FontName);
    r.Double(FontSize);
    r.Text(Layer);
    return r.Ok();
}

void TKthmPrintOptions::TGenSettings::SaveToStream(TStream& St) const
{
    StreamBeginRecord(St);
    WriteBool(St, Printable);
    StreamEndRecord(St);
}

bool TKthmPrintOptions::TGenSettings::LoadFromStream(TStream& St)
{
    TRecordReader r(St);
    r.Bool(Printable);
    return r.Ok();
}

TKthmPrintOptions::TKthmPrintOptions()
{
    Apal.Layer = "ZONH_APAL";
    Epiv.Layer = "ZONH_EPIV";
    OldRoad.Layer = "ZONH_PALIOU_DROMOU";
    Kthmata.Layer = "KTHMATA";
    EpivArea.Layer = "APO_DHMOSIO";
    // With red in the lowest byte, 0xFF0000 is full blue, 0x00A800 a green and 0x0000A8 a red.
    EpivArea.AreaColor = 0xFF0000;
    ApalEpivArea.Layer = "AUTOAPOZHMIOSEIS";
    ApalEpivArea.AreaColor = 0x00A800;
    TrigonoArea.Layer = "APO_PARODIOUS";
    TrigonoArea.AreaColor = 0x0000A8;
    Indices.Layer = "DEIKTES";
    Indices.FontSize = 0.25;
    KthmNames.Layer = "ONOMATA_KTHMATON";
    KthmNames.FontSize = 0.4;
}

void TKthmPrintOptions::SavetoStream(TStream& St) const
{
    StreamBeginRecord(St);
    // This order differs from that of the members, and LoadFromStream repeats it.
    Apal.SaveToStream(St);
    Epiv.SaveToStream(St);
    OldRoad.SaveToStream(St);
    GenSettings.SaveToStream(St);
    Indices.SaveToStream(St);
    KthmNames.SaveToStream(St);
    EpivArea.SaveToStream(St);
    ApalEpivArea.SaveToStream(St);
    TrigonoArea.SaveToStream(St);
    Kthmata.SaveToStream(St);
    StreamEndRecord(St);
}

bool TKthmPrintOptions::LoadFromStream(TStream& St)
{
    // A record that fails to open is still closed, as TRecordReader does for the parts.
    if (StreamReadRecord(St) < 0) {
        StreamEndRecord(St);
        return false;
    }
    bool ok = Apal.LoadFromStream(St);
    // The test of ok before each call stops at the first failure, so the later parts keep their
    // present settings.
    ok = ok && Epiv.LoadFromStream(St);
    ok = ok && OldRoad.LoadFromStream(St);
    ok = ok && GenSettings.LoadFromStream(St);
    ok = ok && Indices.LoadFromStream(St);
    ok = ok && KthmNames.LoadFromStream(St);
    ok = ok && EpivArea.LoadFromStream(St);
    ok = ok && ApalEpivArea.LoadFromStream(St);
    ok = ok && TrigonoArea.LoadFromStream(St);
    ok = ok && Kthmata.LoadFromStream(St);
    StreamEndRecord(St);
    return ok;
}

}  // namespace vialtro::parcels
