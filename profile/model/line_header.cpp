/*
 * Copies a line style between headers, moves it to and from a binary record and an ini section,
 * and keeps an owned list of styles in axis order. Cloning runs through NewClone, which supplies a
 * fresh header, and AssignTo, which lets the base copy its part and hands the rest to CopyTo. The
 * stream pair identifies a field by its position alone, so writer and reader must name the same
 * fields in the same order; the ini pair finds each field by its key.
 */
#include "profile/model/line_header.h"

#include "core/my_ini_file.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "road/record_reader.h"

#include <algorithm>

namespace vialtro {

// Owner is not touched, so the target keeps its place in the object tree. A field added to the
// class has to be added here too, or clones lose it without notice.
void TLineHeader::CopyTo(TLineHeader& cln) const
{
    cln.code = code;
    cln.Visible = Visible;
    cln.Name = Name;
    cln.AxisName = AxisName;
    cln.Color = Color;
    cln.AxisColor = AxisColor;
    cln.Layer = Layer;
    cln.LWidth = LWidth;
    cln.LType = LType;
    cln.LTypeFactor = LTypeFactor;
    cln.PrintAxis = PrintAxis;
    cln.PrintLine = PrintLine;
    cln.AxisLayer = AxisLayer;
    cln.AxisFont = AxisFont;
    cln.AxisFontSize = AxisFontSize;
    cln.AxisOrder = AxisOrder;
    cln.AxisDecs = AxisDecs;
    cln.AxisH = AxisH;
    cln.Horizontal = Horizontal;
}

std::unique_ptr<TCloneable> TLineHeader::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TLineHeader>(aOwner ? aOwner : Owner);
}

void TLineHeader::AssignTo(TCloneable& clone) const
{
    TCloneable::AssignTo(clone);
    // The cast to a reference throws std::bad_cast when clone is not a TLineHeader.
    CopyTo(dynamic_cast<TLineHeader&>(clone));
}

void TLineHeader::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    // The five texts lead the record in exactly the order LoadFromStream reads them. A new field
    // can only go after Horizontal: put anywhere earlier, it would shift every later field of the
    // records already stored.
    for (const std::string* s : {&Name, &Layer, &AxisName, &AxisLayer, &AxisFont})
        w.AnsiText(*s);
    w.Int32(code);
    w.Bool(Visible);
    w.Int32(Color);
    w.Int32(LWidth);
    w.Int32(LType);
    w.Double(LTypeFactor);
    w.Bool(PrintAxis);
    w.Bool(PrintLine);
    w.Double(AxisFontSize);
    w.Int32(AxisOrder);
    w.Int32(AxisDecs);
    w.Int32(AxisColor);
    w.Double(AxisH);
    w.Bool(Horizontal);
    StreamEndRecord(St);
}

void TLineHeader::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    // A negative length means that no record was opened, so the matching StreamEndRecord must not
    // run either.
    if (length < 0)
        return;
    TRecordReader r(St, length);
    for (std::string* s : {&Name, &Layer, &AxisName, &AxisLayer, &AxisFont})
        r.Text(*s);
    r.Int32(code);
    r.Bool(Visible);
    r.Int32(Color);
    r.Int32(LWidth);
    r.Int32(LType);
    r.Double(LTypeFactor);
    r.Bool(PrintAxis);
    r.Bool(PrintLine);
    r.Double(AxisFontSize);
    r.Int32(AxisOrder);
    r.Int32(AxisDecs);
    r.Int32(AxisColor);
    r.Double(AxisH);
    r.Bool(Horizontal);
    StreamEndRecord(St);
}

// AxisH is not among the keys, so it travels only in the stream form.
void TLineHeader::SaveToIni(TMyIniFile& Ini, std::string_view Section) const
{
    Ini.WriteInteger(Section, "Code", code);
    Ini.WriteBool(Section, "Visible", Visible);
    Ini.WriteString(Section, "Layer", Layer);
    Ini.WriteString(Section, "Name", Name);
    Ini.WriteInteger(Section, "Color", Color);
    Ini.WriteInteger(Section, "LWidth", LWidth);
    Ini.WriteInteger(Section, "LType", LType);
    Ini.WriteFloat(Section, "LTypeFactor", LTypeFactor);
    Ini.WriteBool(Section, "PrintAxis", PrintAxis);
    Ini.WriteBool(Section, "PrintLine", PrintLine);
    Ini.WriteString(Section, "AxisName", AxisName);
    Ini.WriteInteger(Section, "AxisColor", AxisColor);
    Ini.WriteString(Section, "AxisLayer", AxisLayer);
    Ini.WriteString(Section, "AxisFont", AxisFont);
    Ini.WriteFloat(Section, "AxisFontSize", AxisFontSize);
    Ini.WriteInteger(Section, "AxisDecs", AxisDecs);
    Ini.WriteBool(Section, "Horizontal", Horizontal);
    Ini.WriteInteger(Section, "AxisOrder", AxisOrder);
}

void TLineHeader::LoadFromIni(const TMyIniFile& Ini, std::string_view Section)
{
    // Each read passes the field's present value as the fallback, so a partial section overlays a
    // filled header: an LWidth of 10 stays 10 when its key is absent.
    code = Ini.ReadInteger(Section, "Code", code);
    Visible = Ini.ReadBool(Section, "Visible", Visible);
    Layer = Ini.ReadString(Section, "Layer", Layer);
    Name = Ini.ReadString(Section, "Name", Name);
    Color = Ini.ReadInteger(Section, "Color", Color);
    LWidth = Ini.ReadInteger(Section, "LWidth", LWidth);
    LType = Ini.ReadInteger(Section, "LType", LType);
    LTypeFactor = Ini.ReadFloat(Section, "LTypeFactor", LTypeFactor);
    PrintAxis = Ini.ReadBool(Section, "PrintAxis", PrintAxis);
    PrintLine = Ini.ReadBool(Section, "PrintLine", PrintLine);
    AxisName = Ini.ReadString(Section, "AxisName", AxisName);
    AxisColor = Ini.ReadInteger(Section, "AxisColor", AxisColor);
    AxisLayer = Ini.ReadString(Section, "AxisLayer", AxisLayer);
    AxisFont = Ini.ReadString(Section, "AxisFont", AxisFont);
    AxisFontSize = Ini.ReadFloat(Section, "AxisFontSize", AxisFontSize);
    AxisDecs = Ini.ReadInteger(Section, "AxisDecs", AxisDecs);
    Horizontal = Ini.ReadBool(Section, "Horizontal", Horizontal);
    AxisOrder = Ini.ReadInteger(Section, "AxisOrder", AxisOrder);
}

int CompareAxisOrder(const TLineHeader& A, const TLineHeader& B)
{
    // Compared rather than subtracted, as the difference of two distant int32 orders would
    // overflow.
    if (A.AxisOrder == B.AxisOrder)
        return 0;
    return A.AxisOrder < B.AxisOrder ? -1 : 1;
}

TLineHeader* TLineAxesList::Add(std::unique_ptr<TLineHeader> item)
{
    FItems.push_back(std::move(item));
    // The header lives on the heap, so this pointer survives growth of the list and sorting, until
    // the item is replaced or the list cleared.
    return FItems.back().get();
}

TLineHeader* TLineAxesList::ByCode(int aCode) const
{
    // Codes need not be unique (new headers share -1), and the first match depends on the current
    // order, so sorting can change the answer.
    for (const auto& h : FItems)
        if (h->code == aCode)
            return h.get();
    return nullptr;
}

void TLineAxesList::SortByAxisOrder()
{
    std::stable_sort(FItems.begin(), FItems.end(), [](const auto& a, const auto& b) {
        return CompareAxisOrder(*a, *b) < 0;
    });
}

}  // namespace vialtro
