/*
 * Keeps a project's preferences and stores them as one record whose fields have no names, only
 * positions. SaveFields writes them in a fixed order and Load reads them back in the same order,
 * so a change to one needs the same change in the other. The constructor sets the defaults that
 * stay wherever Load finds no usable value. The print scale and page type go through setters,
 * because the project or its Printing object may have to hear of them or hold them.
 */
#include "document/prefs.h"

#include "core/program_settings.h"
#include "document/field_stream.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"

#include <cmath>

namespace vialtro {

namespace {

// Refuses NaN and both infinities, which a damaged record can hold as eight ordinary bytes.
bool Finite(double v) { return std::isfinite(v); }
bool Positive(double v) { return std::isfinite(v) && v > 0; }
// Both ends are accepted: 0 and 20 pass, -1 and 21 do not.
bool Decimals(int32_t v) { return v >= 0 && v <= 20; }

// Blanks and control characters count as empty.
bool Blank(const std::string& s)
{
    // The bytes are taken as unsigned so that letters above 127, such as Greek ones in ANSI text,
    // count as text; as signed chars they would be negative and look blank.
    for (unsigned char c : s)
        if (c > ' ')
            return false;
    return true;
}

// The DXF layer names in the order of the record, each with the name a new
// project holds and a blank one is given when loaded.
struct TLayer {
    std::string TPrefs::*Field;
    const char* Default;
};
// The constructor, SaveFields and Load all walk this table, so its order is the file's order.
// Swapping two rows would exchange those names in files already saved, and adding a row would
// shift every field after the names.
constexpr TLayer DxfLayers[] = {
    {&TPrefs::DxfLayerTriangles, "TRIGONA"}, {&TPrefs::DxfLayerPoints, "POINTS"},
    {&TPrefs::DxfLayerKthmata, "KTHMATA"},   {&TPrefs::DxfLayerIndexPoints, "INDEXPOINTS"},
    {&TPrefs::DxfLayerRoad, "DROMOS"},       {&TPrefs::DxfLayerRoadKatastroma, "KATASTROMA"},
    {&TPrefs::DxfLayerRoadPrani, "PRANI"},   {&TPrefs::DxfLayerRoadOria, "ORIA"},
};

}  // namespace

// The grid's colours, label texts, fonts, ruler border and tick length come from the program
// settings. Load discards the stored values of these, so what is set here still stands after a
// file is read.
TPrefs::TPrefs(TCloneable* aOwner) : TCloneable(aOwner)
{
    PlGrid.GridStep = 100;
    PlGrid.CrossLen = 1;
    PlGrid.CrossFontSize = 0.16;
    PlGrid.Rulers = true;
    PlGrid.RulerFontSize = 0.16;
    PlGrid.RulerBorder = 0.1;
    PlGrid.RulerTickLen = 0.1;
    PlGrid.CrossColor = static_cast<uint32_t>(PlotGridLineColor);
    PlGrid.CrossLabelColor = static_cast<uint32_t>(PlotGridLabelsColor);
    PlGrid.CrossLabelX = PlotGridCrossXText;
    PlGrid.CrossLabelY = PlotGridCrossYText;
    PlGrid.CrossFont = PlotGridFont;
    PlGrid.RulerFont = PlotGridFont;
    PlGrid.RulerColor = static_cast<uint32_t>(PlotGridLineColor);
    PlGrid.RulerBorder = PlotGridRulerBorder;
    PlGrid.RulerTickLen = PlotGridRulerTickLen;
    // A new project holds the DXF layer names an open gives it, so that it
    // reads back as it was saved.
    for (const TLayer& layer : DxfLayers)
        if (Blank(this->*layer.Field))
            this->*layer.Field = layer.Default;
}

// Without a project or an owner the new scale is still stored, but nobody is told.
void TPrefs::ScaleChanged()
{
    if (TProject* project = Project(); project && Owner)
        project->PrintScaleChanged();
}

void TPrefs::SetPrintScaleX(double value)
{
    // Setting the scale it already has must not reach the project as a change.
    if (value == _PrintScaleX)
        return;
    _PrintScaleX = value;
    ScaleChanged();
}

void TPrefs::SetPrintScaleY(double value)
{
    if (value == _PrintScaleY)
        return;
    _PrintScaleY = value;
    ScaleChanged();
}

// While the project has a Printing object that object holds the page type, and FPageType is
// neither read nor written; it serves only when there is none.
int32_t TPrefs::PageType() const
{
    const TProject* project = Project();
    return project && project->Printing ? project->Printing->PageType() : FPageType;
}

void TPrefs::SetPageType(int32_t value)
{
    TProject* project = Project();
    if (project && project->Printing)
        project->Printing->SetPageType(value);
    else
        FPageType = value;
}

void TPrefs::Save(TKesFile& archive)
{
    TRecordStream rs = TRecordStream::CreateNew(archive, BlockName);
    StreamBeginRecord(rs);
    SaveFields(rs);
    StreamEndRecord(rs);
    rs.Close();
}

void TPrefs::SaveFields(TStream& stream) const
{
    TFieldWriter w(stream);
    // One scale stands for both axes in the record: Load gives this value to X and Y alike.
    w.Double(_PrintScaleX);
    w.Int32(PageType());
    // Filler that keeps later fields in place: two int32 and four doubles, 2*4 + 4*8 = 40 bytes,
    // which Load skips in one call.
    for (int i = 0; i < 2; ++i)
        w.Int32(-1);
    for (int i = 0; i < 4; ++i)
        w.Double(-1.0);
    w.Double(NoOldRoadShift);
    w.Double(-1.0);
    w.Int32(DXF_Text_Ax_Direction);
    for (int i = 0; i < 3; ++i)
        w.Byte(0);
    w.Int32(PlGrid.GridType);
    w.Double(PlGrid.GridStep);
    w.Int32(PlGrid.CrossUnit);
    w.Double(PlGrid.CrossLen);
    // Load ignores this colour and the other program settings below, but they are still written
    // because the fields after them are found by position.
    w.UInt32(PlGrid.CrossColor);
    w.Bool(PlGrid.CrossLabel);
    w.AnsiText(PlGrid.CrossLabelX);
    w.AnsiText(PlGrid.CrossLabelY);
    w.UInt32(PlGrid.CrossLabelColor);
    w.AnsiText(PlGrid.CrossFont);
    w.Double(PlGrid.CrossFontSize);
    w.Bool(PlGrid.Rulers);
    w.AnsiText(PlGrid.RulerFont);
    w.Double(PlGrid.RulerFontSize);
    w.UInt32(PlGrid.RulerColor);
    w.Double(PlGrid.RulerBorder);
    w.Double(PlGrid.RulerTickLen);
    for (int i = 0; i < 6; ++i)
        w.Int32(-1);
    for (const TLayer& layer : DxfLayers)
        w.AnsiText(this->*layer.Field);
    // Raw bytes without a length: four slots of 32 bytes, 128 in all.
    for (const auto& slot : Bookmarks)
        w.Bytes(slot.data(), static_cast<int32_t>(slot.size()));
    w.Bool(UseTriangles);
    w.Int32(PrnRoadLengthAcc);
    w.Int32(PrnGroundAcc);
    w.AnsiText(PrnOverlayLayer);
    w.Int32(PrnRoadAngleAcc);
    w.Bool(PrnDegAngleUnits);
    for (int i = 0; i < 3; ++i)
        w.Byte(0);
    w.Int32(KlothEditType);
    w.Int32(KanistrEditType);
    w.Int32(DefaultParabolaType);
    w.Bool(PrnRoad3DAxis);
    w.Bool(ParabProjection);
    w.Bool(ParabLengthAccurate);
    w.Double(PrnRoadDxfStep);
    // A further field belongs after this one, at the end: a shorter, older record then just ends
    // before it and the default stays.
    w.Bool(OMOEAbsS);
}

void TPrefs::Load(TKesFile& archive)
{
    TRecordStream rs(archive, BlockName);
    if (!rs.HasBlock())
        return;
    const int32_t length = StreamReadRecord(rs);
    if (length < 0) {
        archive.SetCorrupt();
        return;
    }
    TFieldReader r(rs, length);
    bool badValue = false;
    // Each field is taken when it came whole and is acceptable; a record of
    // an older version simply ends, and what it lacks keeps its default.
    auto take = [&](auto& field, auto value, bool acceptable) {
        // The value was read before this call, as its argument, so Complete tells whether that
        // very read succeeded. A refused value leaves the field alone, yet its bytes are consumed
        // and the next field is still read from its right place.
        if (!r.Complete())
            return;
        if (acceptable)
            field = value;
        else
            badValue = true;
    };

    // A scale of 0, a negative one or NaN is refused for both axes, which keep what they had.
    double scale = r.Double();
    if (r.Complete()) {
        if (Positive(scale)) {
            SetPrintScaleX(scale);
            SetPrintScaleY(scale);
        } else {
            badValue = true;
        }
    }
    const int32_t pageType = r.Int32();
    if (r.Complete())
        SetPageType(pageType);
    r.Skip(2 * 4 + 4 * 8);
    {
        const double v = r.Double();
        take(NoOldRoadShift, v, Finite(v));
    }
    r.Skip(8);
    take(DXF_Text_Ax_Direction, r.Int32(), true);
    r.Skip(3);
    {
        const int32_t v = r.Int32();
        take(PlGrid.GridType, v, v >= 0 && v <= 2);
    }
    {
        const double v = r.Double();
        take(PlGrid.GridStep, v, Positive(v));
    }
    {
        const int32_t v = r.Int32();
        take(PlGrid.CrossUnit, v, v >= 0);
    }
    {
        const double v = r.Double();
        take(PlGrid.CrossLen, v, Finite(v));
    }
    // The reads whose results are dropped must stay: they move the reader past the stored bytes,
    // and a text's size is known only by reading it.
    r.UInt32();  // CrossColor: the program setting's
    take(PlGrid.CrossLabel, r.Bool(), true);
    r.AnsiText();  // CrossLabelX, CrossLabelY, CrossLabelColor and CrossFont:
    r.AnsiText();  // the program settings'
    r.UInt32();
    r.AnsiText();
    {
        const double v = r.Double();
        take(PlGrid.CrossFontSize, v, Finite(v));
    }
    take(PlGrid.Rulers, r.Bool(), true);
    r.AnsiText();  // RulerFont
    {
        const double v = r.Double();
        take(PlGrid.RulerFontSize, v, Finite(v));
    }
    r.UInt32();  // RulerColor, RulerBorder, RulerTickLen
    r.Double();
    r.Double();
    r.Skip(6 * 4);

    // A name that did not come whole is not taken. A blank one is taken and then replaced by its
    // default below, without marking the container Corrupt.
    for (const TLayer& layer : DxfLayers) {
        std::string name = r.AnsiText();
        if (r.Complete())
            this->*layer.Field = name;
    }
    // Empty layer names are never kept, whether the file had them or not.
    for (const TLayer& layer : DxfLayers)
        if (Blank(this->*layer.Field))
            this->*layer.Field = layer.Default;

    // Read into a local array first, so that a record ending in the second slot, say, changes none
    // of the four bookmarks.
    std::array<std::array<uint8_t, 32>, 4> marks{};
    for (auto& slot : marks)
        r.Bytes(slot.data(), static_cast<int32_t>(slot.size()));
    take(Bookmarks, marks, true);
    take(UseTriangles, r.Bool(), true);
    {
        // Each count is judged by itself: with 25 and 3 stored, the first is refused and keeps its
        // value while the second becomes 3.
        const int32_t length = r.Int32();
        take(PrnRoadLengthAcc, length, Decimals(length));
        const int32_t ground = r.Int32();
        take(PrnGroundAcc, ground, Decimals(ground));
    }
    take(PrnOverlayLayer, r.AnsiText(), true);
    {
        const int32_t v = r.Int32();
        take(PrnRoadAngleAcc, v, Decimals(v));
    }
    take(PrnDegAngleUnits, r.Bool(), true);
    r.Skip(3);
    // The three fields are listed in the order SaveFields writes them; a negative value is
    // refused.
    for (int32_t* field : {&KlothEditType, &KanistrEditType, &DefaultParabolaType}) {
        const int32_t v = r.Int32();
        take(*field, v, v >= 0);
    }
    take(PrnRoad3DAxis, r.Bool(), true);
    take(ParabProjection, r.Bool(), true);
    take(ParabLengthAccurate, r.Bool(), true);
    {
        const double v = r.Double();
        take(PrnRoadDxfStep, v, Positive(v));
    }
    take(OMOEAbsS, r.Bool(), true);
    StreamEndRecord(rs);
    // Reported once, after the last field, so that one bad value does not cost the good ones that
    // follow it. A record that merely ends early does not set badValue.
    if (badValue)
        archive.SetCorrupt();
}

}  // namespace vialtro
