/*
 * Builds, repairs, loads, saves and copies the print settings of cross-sections, held as plain
 * fields plus a keyed list of print layers. The constructor fills in defaults; values then arrive
 * from a project block (Load) or from an ini file (LoadDefaults), and both routes run Sanitize
 * before they put back layers for codes that have none. Saving writes the same fields in the same
 * order or under the same keys as loading, so each read and write pair has to change together.
 * Layers are looked up by code but are unique by name, which is why name clashes are handled
 * wherever a layer is added or renamed.
 */
#include "sections/print/print_prefs.h"

#include "core/real_point.h"
#include "core/folders.h"
#include "core/my_ini_file.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "road/record_reader.h"

#include <cmath>
#include <system_error>

namespace vialtro {

namespace {

// The row index is the layer code, so the rows must stay in the order of TSecLayerCode; inserting
// one in the middle would shift the defaults of the codes after it. The first two columns are keys
// for TranslateText, not final texts.
constexpr TSecLayerDefault LayerDefaults[SecLayerCount] = {
    {"Περιγραφή δρόμου", "ROAD_DESCRIPTION#Layer Name#", 0.15, 1},
    {"Ον.-Χ.θ. διατομής", "SEC_INFO#Layer Name#", 0.15, 1},
    {"Υπόμνημα ποσοτήτων", "POSOTHTES#Layer Name#", 0.10, 1},
    {"Ποσοστά", "PER_CENT#Layer Name#", 0.10, 1},
    {"Διαστασιολόγηση", "DIASTASEIS#Layer Name#", 0.10, 1},
    {"Υψ. Αναφοράς", "H_REF#Layer Name#", 0.11, 1},
    {"Στοιχεία Άξονα", "V_AXES#Layer Name#", 0.11, 4},
    {"Υπόμνημα Δx-Η", "DX_H#Layer Name#", 0.10, 1},
    {"Πλαίσιο", "BOXES#Layer Name#", 0.10, 1},
    {"Κλίμακα", "KLIMAKA#Layer Name#", 0.10, 1},
    {"Διαστ. Πρανών", "SIDESLOPES_DIM#Layer Name#", 0.10, 1},
};
// Stands in for a code without a row, so that SecLayerDefault can return a reference for whatever
// code it is given.
constexpr TSecLayerDefault NoLayer = {"", "", 0.10, 1};

// Indexed in step with TPrintPrefs::Scale: a bad value in slot i is replaced by the entry at i.
// The numbers repeat the member's initializer in the class, so change both together.
constexpr std::array<int32_t, 5> DefaultScales{50, 100, 200, 250, 500};

// The isfinite test is needed for infinity, which would pass v > 0; NaN fails both tests.
bool Positive(double v) { return std::isfinite(v) && v > 0; }
bool NotNegative(double v) { return std::isfinite(v) && v >= 0; }
// The caller has already evaluated ok on the value passed as v, so this overwrites v with def only
// when that test failed.
void Keep(double& v, bool ok, double def)
{
    if (!ok)
        v = def;
}

// LoadFrom and SaveTo share these section names; changing one means that ini files already saved
// no longer match, and their values are passed over for the current ones.
const char* const StringsSection = "CSECTIONS Print Strings";
const char* const ScalesSection = "CSECTIONS Print Scales";
const char* const LayoutSection = "CSECTIONS Page Layout";
const char* const LayersSection = "CSECTIONS Layers Settings";

// The number is the layer's position in the list, not its code: position 3 gives "CSECTIONS Layer
// 3", and the code is stored inside that section as CodeNo.
std::string LayerSection(int32_t i) { return "CSECTIONS Layer " + std::to_string(i); }

// A layer made from the default of its code.
std::unique_ptr<TSecLayerItem> DefaultLayer(int32_t code, int32_t color)
{
    const TSecLayerDefault& d = SecLayerDefault(code);
    auto item = std::make_unique<TSecLayerItem>();
    item->code = code;
    // Translation happens here, once: the item keeps the texts of the language in use when it is
    // made. A later language change reaches the captions through UpdateDefLayers, while the name,
    // being the key, stays.
    item->Caption = TranslateText(d.Caption);
    item->Name = TranslateText(d.Name);
    // Set to continuous whatever the table says. The constructor replaces it with the table's
    // type, and the loading paths set type 4 for slVAxes afterwards.
    item->LType = 1;
    item->Color = color;
    // In 1/100 mm, so 10 is a pen of 0.10 mm.
    item->LWidth = 10;
    item->Printable = true;
    item->FontName = "Arial";
    item->FontSize = d.FontSize;
    item->Decs = 2;
    return item;
}

}  // namespace

// Returns a reference to constant data that lives as long as the program. For example code 6 gives
// the row with font size 0.11 and line type 4, while -1 or 11 gives NoLayer.
const TSecLayerDefault& SecLayerDefault(int32_t code)
{
    return code >= 0 && code < SecLayerCount ? LayerDefaults[code] : NoLayer;
}

std::string PrintPrefsBlockName(std::string_view secDescriptor)
{
    return std::string(secDescriptor) + "_PrintPrefs";
}

std::filesystem::path PrintPrefsDefaultsFile()
{
    // Checked again at each call, so once SaveDefaults has written VialtroPrn.ini the next load
    // takes it instead of PelvoPrn.ini. With ec passed, a failed check does not throw but counts
    // as a missing file.
    const std::filesystem::path current = SettingsFolder / "VialtroPrn.ini";
    std::error_code ec;
    return std::filesystem::exists(current, ec) ? current : SettingsFolder / "PelvoPrn.ini";
}

// The three suffixes are translated at each call and so follow the current language, unlike layer
// names, which are fixed when the layer is made.
std::string AxisLayerSuffix() { return TranslateText("_AXIS#CSEC Layer Suffix Name#"); }
std::string KmPosLayerSuffix() { return TranslateText("_KMPOS#CSEC Layer Suffix Name#"); }
std::string NameLayerSuffix() { return TranslateText("_NAME#CSEC Layer Suffix Name#"); }

// ---- TSecLayerItem -------------------------------------------------------------------------

TSecLayerItem::TSecLayerItem() { Key = &Name; }

// The fields have no tags, so their order is the format and must match SaveToStream. The name is
// filled in here, which is why an item is loaded before it is added to a list keyed by name.
bool TSecLayerItem::LoadFromStream(TStream& St)
{
    return ReadRecordFields(St, [this](TRecordReader& r) {
        r.Int32(code);
        r.Text(Caption);
        r.Text(Name);
        r.Int32(LType);
        r.Int32(Color);
        r.Int32(LWidth);
        r.Bool(Printable);
        r.Text(FontName);
        r.Double(FontSize);
        r.Int32(Decs);
    });
}

void TSecLayerItem::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Int32(code);
    w.AnsiText(Caption);
    w.AnsiText(Name);
    w.Int32(LType);
    w.Int32(Color);
    w.Int32(LWidth);
    w.Bool(Printable);
    w.AnsiText(FontName);
    w.Double(FontSize);
    w.Int32(Decs);
    StreamEndRecord(St);
}

std::unique_ptr<TSecLayerItem> TSecLayerItem::CopyTo(TSecLayerItem* Target) const
{
    // Stays null when the caller supplied a Target; a non-null result therefore means a new item
    // that the caller owns.
    std::unique_ptr<TSecLayerItem> made;
    if (!Target) {
        made = std::make_unique<TSecLayerItem>();
        Target = made.get();
    }
    // The fields are copied one by one and Key is not among them: the target's Key goes on
    // pointing at its own Name, as its constructor set it.
    Target->code = code;
    Target->Caption = Caption;
    Target->Name = Name;
    Target->LType = LType;
    Target->Color = Color;
    Target->LWidth = LWidth;
    Target->Printable = Printable;
    Target->FontName = FontName;
    Target->FontSize = FontSize;
    Target->Decs = Decs;
    return made;
}

// ---- TPrintPrefs ---------------------------------------------------------------------------

TPrintPrefs::TPrintPrefs(TCloneable* aOwner) : TCloneable(aOwner)
{
    ScaleStr = TranslateText("ΚΛΙΜΑΚΑ");
    CSecNameStr = TranslateText("ΔΙΑΤΟΜΗ");
    // Adding the codes in ascending order puts each layer at the position equal to its code, the
    // arrangement UpdateDefLayers looks for first.
    for (int32_t code = 0; code < SecLayerCount; ++code) {
        // These first layers are white and take their line type from the table, whereas layers put
        // back after loading get colour 0.
        auto item = DefaultLayer(code, 0xFFFFFF);
        item->LType = SecLayerDefault(code).LType;
        AddLayer(std::move(item));
    }
}

TPrintPrefs::~TPrintPrefs() = default;

void TPrintPrefs::DefValues() { LoadDefaults(); }

TSecLayerItem* TPrintPrefs::LayerAt(int32_t i) const
{
    // The cast relies on the list holding nothing but TSecLayerItem objects, which holds because
    // AddLayer is the one way in. The list still owns the item, so the pointer ends with Clear or
    // with the deletion of that layer.
    return i >= 0 && i < DefLayers.Count() ? static_cast<TSecLayerItem*>(DefLayers.GetItem(i)) : nullptr;
}

TSecLayerItem* TPrintPrefs::Layer(int32_t code) const
{
    // A linear search, since the list is keyed by name and not by code. While two layers share a
    // code the one nearer the front wins, the same one that Sanitize keeps.
    for (int32_t i = 0; i < DefLayers.Count(); ++i)
        if (TSecLayerItem* l = LayerAt(i); l->code == code)
            return l;
    return nullptr;
}

int32_t TPrintPrefs::AddLayer(std::unique_ptr<TSecLayerItem> item)
{
    return DefLayers.Add(std::unique_ptr<TKeyItem>(std::move(item)));
}

void TPrintPrefs::UpdateDefLayers()
{
    for (int32_t code = 0; code < SecLayerCount; ++code) {
        // With codes 0, 1, 3 in the list, code 2 finds code 3 at position 2 and no layer
        // elsewhere, so it is appended at position 3. Code 3 then finds code 2 at its position but
        // exists elsewhere, and is left alone with its caption.
        TSecLayerItem* at = LayerAt(code);
        if (at && at->code == code) {
            at->Caption = TranslateText(SecLayerDefault(code).Caption);
            continue;
        }
        if (Layer(code))
            continue;
        // A layer of another code may hold the default name: the new one
        // then takes the name with its code, so that every code has a layer.
        std::unique_ptr<TSecLayerItem> item = DefaultLayer(code, 0);
        // Without the suffix AddLayer would turn down the duplicate name and the code would stay
        // without a layer. For code 3 the name gets "_3" at its end.
        if (DefLayers.KeyExist(item->Name) >= 0)
            item->Name += "_" + std::to_string(code);
        AddLayer(std::move(item));
    }
    // Applied to stored layers as well as to new ones, so a line type read for slVAxes does not
    // survive loading.
    for (int32_t i = 0; i < DefLayers.Count(); ++i)
        if (TSecLayerItem* l = LayerAt(i); l->code == slVAxes)
            l->LType = 4;
}

void TPrintPrefs::RefreshAllNames()
{
    // The current text itself is the lookup key, not the Greek text the constructor started from,
    // so a title read from the ini file is looked up as it stands.
    CSecNameStr = TranslateText(CSecNameStr);
    ScaleStr = TranslateText(ScaleStr);
}

void TPrintPrefs::Sanitize()
{
    // The replacement values here and below repeat the initializers in the class; a changed
    // default has to be changed in both places.
    for (size_t i = 0; i < Scale.size(); ++i)
        if (Scale[i] <= 0)
            Scale[i] = DefaultScales[i];
    if (DiatomesPerPageType != 1 && DiatomesPerPageType != 2)
        DiatomesPerPageType = 2;
    if (DiatomesPerPageCount < 1)
        DiatomesPerPageCount = 4;
    if (HorVerScan != 1 && HorVerScan != 2)
        HorVerScan = 2;
    Keep(BankAr, NotNegative(BankAr), 2);
    Keep(BankDe, NotNegative(BankDe), 2);
    Keep(AxisAr, NotNegative(AxisAr), 15);
    Keep(AxisDe, NotNegative(AxisDe), 15);
    Keep(BetweenXcm, Positive(BetweenXcm), 0.5);
    Keep(BetweenYcm, Positive(BetweenYcm), 0.5);
    // Unlike the spacings above, this distance may be zero or negative: -0.3 stays, while NaN,
    // infinity and the Undefined marker become 0.3.
    Keep(DimDycm, std::isfinite(DimDycm) && DimDycm != Undefined, 0.3);
    Keep(PageMarginsCm.Top, NotNegative(PageMarginsCm.Top), 0);
    Keep(PageMarginsCm.Left, NotNegative(PageMarginsCm.Left), 0);
    Keep(PageMarginsCm.Right, NotNegative(PageMarginsCm.Right), 0);
    Keep(PageMarginsCm.Bottom, NotNegative(PageMarginsCm.Bottom), 0);
    if (HAxisFrom < 0 || HAxisFrom > 2)
        HAxisFrom = 0;
    // The field is unsigned, so the upper limit is the one check it needs.
    if (DxfStyle > 1)
        DxfStyle = 1;
    if (DxfVirtPageWidth <= 0)
        DxfVirtPageWidth = 841;
    if (DxfVirtPageHeight <= 0)
        DxfVirtPageHeight = 1189;
    // The job keeps one layer a code: codes outside 0..10 and repeated
    // codes go.
    std::array<bool, SecLayerCount> seen{};
    for (int32_t i = 0; i < DefLayers.Count();) {
        TSecLayerItem* l = LayerAt(i);
        // The range tests come first because the code then indexes seen. Of layers with the same
        // code the first stays.
        if (l->code < 0 || l->code >= SecLayerCount || seen[static_cast<size_t>(l->code)]) {
            // The index is not advanced, because the next layer moves into this position. With
            // codes 4, 4, 12 the layer at 0 stays and position 1 is deleted twice, which leaves
            // one layer.
            DefLayers.Delete(i);
            continue;
        }
        seen[static_cast<size_t>(l->code)] = true;
        // The code is known to be in range here, so the replacement size comes from the table and
        // not from NoLayer.
        if (!Positive(l->FontSize))
            l->FontSize = SecLayerDefault(l->code).FontSize;
        if (l->LWidth < 0)
            l->LWidth = 10;
        if (l->Decs < 0 || l->Decs > 12)
            l->Decs = 2;
        ++i;
    }
}

bool TPrintPrefs::LoadFromStream(TStream& St)
{
    // The order of the reads is the record format and must match SaveToStream. The two title texts
    // are not part of the record; they come from the ini file or the constructor.
    const bool read = ReadRecordFields(St, [this](TRecordReader& r) {
        for (bool& e : ScaleEnabled)
            r.Bool(e);
        for (int32_t& s : Scale)
            r.Int32(s);
        r.Int32(DiatomesPerPageType);
        r.Int32(DiatomesPerPageCount);
        r.Int32(HorVerScan);
        r.Double(BankAr);
        r.Double(BankDe);
        r.Double(BetweenXcm);
        r.Double(BetweenYcm);
        r.Bool(DimArrows);
        r.Bool(DimAtTop);
        r.Double(DimDycm);
        r.Bool(DimYpomnhma);
        r.Double(PageMarginsCm.Top);
        r.Double(PageMarginsCm.Bottom);
        r.Double(PageMarginsCm.Left);
        r.Double(PageMarginsCm.Right);
        r.Double(AxisAr);
        r.Double(AxisDe);
        r.Bool(TrimByBank);
        r.Bool(TrimByAxis);
        r.Int32(HAxisFrom);
        r.Byte(DxfStyle);
        r.Int32(DxfVirtPageWidth);
        r.Int32(DxfVirtPageHeight);
    });
    bool whole = read;
    // The layer list follows the record in the stream, so it is not tried when the record could
    // not be read; the layers already present then stay.
    if (read) {
        RKeyListHeader header;
        if (!ReadKeyListHeader(St, header)) {
            whole = false;
        } else {
            // Clearing waits until the header has been read and announces layers, so an unreadable
            // header or an empty list leaves the present layers in place.
            if (header.Count > 0)
                DefLayers.Clear();
            // Each layer is a record of its own: a count beyond the records
            // the block holds ends where they end.
            for (int32_t i = 0; i < header.Count; ++i) {
                auto item = std::make_unique<TSecLayerItem>();
                if (!item->LoadFromStream(St)) {
                    whole = false;
                    break;
                }
                // A layer whose name is already in the list is not added; UpdateDefLayers below
                // then gives its code a default layer.
                AddLayer(std::move(item));
            }
            whole = whole && header.Complete;
        }
    }
    // Runs even after a failed read, since part of the values may have been taken over. It must
    // come before UpdateDefLayers: dropping bad or repeated codes first lets that call see which
    // codes lack a layer.
    Sanitize();
    UpdateDefLayers();
    return whole;
}

void TPrintPrefs::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    for (bool e : ScaleEnabled)
        w.Bool(e);
    for (int32_t s : Scale)
        w.Int32(s);
    w.Int32(DiatomesPerPageType);
    w.Int32(DiatomesPerPageCount);
    w.Int32(HorVerScan);
    w.Double(BankAr);
    w.Double(BankDe);
    w.Double(BetweenXcm);
    w.Double(BetweenYcm);
    w.Bool(DimArrows);
    w.Bool(DimAtTop);
    w.Double(DimDycm);
    w.Bool(DimYpomnhma);
    w.Double(PageMarginsCm.Top);
    w.Double(PageMarginsCm.Bottom);
    w.Double(PageMarginsCm.Left);
    w.Double(PageMarginsCm.Right);
    w.Double(AxisAr);
    w.Double(AxisDe);
    w.Bool(TrimByBank);
    w.Bool(TrimByAxis);
    w.Int32(HAxisFrom);
    w.Byte(DxfStyle);
    w.Int32(DxfVirtPageWidth);
    w.Int32(DxfVirtPageHeight);
    StreamEndRecord(St);
    // Written after the record is closed, because LoadFromStream looks for the list header behind
    // the record. The class name is the one TSecLayerItem::ClassName returns.
    DefLayers.SaveToStream(St, "TSecLayerItem");
}

void TPrintPrefs::Load(TKesFile& AF, std::string_view secDescriptor)
{
    const std::string name(PrintPrefsBlockName(secDescriptor));
    if (AF.FindEntry(name) < 0)
        return;
    TRecordStream s(AF, name);
    // A false result marks the file, yet the values that were read remain in use after their
    // repair.
    if (!LoadFromStream(s))
        AF.SetCorrupt();
}

void TPrintPrefs::Save(TKesFile& AF, std::string_view secDescriptor) const
{
    TRecordStream s = TRecordStream::CreateNew(AF, PrintPrefsBlockName(secDescriptor));
    SaveToStream(s);
    s.Close();
}

void TPrintPrefs::LoadFrom(const TMyIniFile& ini)
{
    // Each read passes the member's present value as its fallback, so a key the file lacks changes
    // nothing. DimYpomnhma and a layer's Decs are not read here; the project record carries them.
    ScaleStr = ini.ReadString(StringsSection, "Scale Text", ScaleStr);
    CSecNameStr = ini.ReadString(StringsSection, "CSection Text", CSecNameStr);
    for (size_t i = 0; i < Scale.size(); ++i) {
        // The keys count from 1: array slot 0 is "Scale 1 Select" and "Scale 1 Value".
        const std::string n = std::to_string(i + 1);
        ScaleEnabled[i] = ini.ReadBool(ScalesSection, "Scale " + n + " Select", ScaleEnabled[i]);
        Scale[i] = ini.ReadInteger(ScalesSection, "Scale " + n + " Value", Scale[i]);
    }
    DiatomesPerPageType = ini.ReadInteger(LayoutSection, "SecsPerPage Select (1.ByCount 2.Infinite)", DiatomesPerPageType);
    DiatomesPerPageCount = ini.ReadInteger(LayoutSection, "SecsPerPage Count", DiatomesPerPageCount);
    HorVerScan = ini.ReadInteger(LayoutSection, "SecsFillType (1.Hor 2.Vert)", HorVerScan);
    BetweenXcm = ini.ReadFloat(LayoutSection, "Horizontal Spacing", BetweenXcm);
    BetweenYcm = ini.ReadFloat(LayoutSection, "Vertical Spacing", BetweenYcm);
    DimArrows = ini.ReadBool(LayoutSection, "Dimension Arrows", DimArrows);
    DimAtTop = ini.ReadBool(LayoutSection, "Dimension At Top", DimAtTop);
    DimDycm = ini.ReadFloat(LayoutSection, "Dimension Spacing", DimDycm);
    BankAr = ini.ReadFloat(LayoutSection, "Left Bank Limmit", BankAr);
    BankDe = ini.ReadFloat(LayoutSection, "Right Bank Limmit", BankDe);
    AxisAr = ini.ReadFloat(LayoutSection, "Left Axis Limmit", AxisAr);
    AxisDe = ini.ReadFloat(LayoutSection, "Right Axis Limmit", AxisDe);
    TrimByAxis = ini.ReadBool(LayoutSection, "Limmit by Axis", TrimByAxis);
    TrimByBank = ini.ReadBool(LayoutSection, "Limmit by Bank", TrimByBank);
    PageMarginsCm.Top = ini.ReadFloat(LayoutSection, "Top Margin", PageMarginsCm.Top);
    PageMarginsCm.Bottom = ini.ReadFloat(LayoutSection, "Bottom Margin", PageMarginsCm.Bottom);
    PageMarginsCm.Left = ini.ReadFloat(LayoutSection, "Left Margin", PageMarginsCm.Left);
    PageMarginsCm.Right = ini.ReadFloat(LayoutSection, "Right Margin", PageMarginsCm.Right);
    HAxisFrom = ini.ReadInteger(LayoutSection, "H Axis From (0.LSE 1.TexPer)", HAxisFrom);
    const int style = ini.ReadInteger(LayoutSection, "Dxf Style", DxfStyle);
    // Reduced to 0 or 1 while still an int; stored directly in the 8-bit field, 256 would turn
    // into 0 instead of 1.
    DxfStyle = style == 0 ? 0 : 1;
    DxfVirtPageWidth = ini.ReadInteger(LayoutSection, "Dxf Virt Page Width", DxfVirtPageWidth);
    DxfVirtPageHeight = ini.ReadInteger(LayoutSection, "Dxf Virt Page Height", DxfVirtPageHeight);
    // Sections are read for the positions the list has now; this loop adds no layers, so the list
    // must be filled beforehand, as the constructor does.
    for (int32_t i = 0; i < DefLayers.Count(); ++i) {
        TSecLayerItem* l = LayerAt(i);
        const std::string s = LayerSection(i);
        l->code = ini.ReadInteger(s, "CodeNo", l->code);
        l->Caption = ini.ReadString(s, "Caption", l->Caption);
        // The name is the layer's key: a name another layer has stays unread.
        const std::string name = ini.ReadString(s, "Name", l->Name);
        // The check is against the names the layers have at this moment: position 0 cannot take a
        // name that position 3 still holds, even if the file renames position 3 further on. A
        // match at i itself is the layer's own name.
        const int32_t holder = DefLayers.KeyExist(name);
        if (holder < 0 || holder == i)
            l->Name = name;
        l->Printable = ini.ReadBool(s, "Printable", l->Printable);
        l->FontName = ini.ReadString(s, "FontName", l->FontName);
        l->FontSize = ini.ReadFloat(s, "FontSize", l->FontSize);
        l->LType = ini.ReadInteger(s, "LineType", l->LType);
        l->LWidth = ini.ReadInteger(s, "LineWidth", l->LWidth);
        l->Color = ini.ReadInteger(s, "Color", l->Color);
    }
    // Comes after the layer loop because CodeNo is read there unchecked and may be out of range or
    // repeat another layer's code.
    Sanitize();
    // A code dropped above comes back; the captions stay as the file has
    // them where the layers stand at their codes.
    for (int32_t code = 0; code < SecLayerCount; ++code)
        if (!Layer(code)) {
            // Same making and naming as in UpdateDefLayers, which is not called here because it
            // would replace the captions just read from the file.
            std::unique_ptr<TSecLayerItem> item = DefaultLayer(code, 0);
            if (DefLayers.KeyExist(item->Name) >= 0)
                item->Name += "_" + std::to_string(code);
            AddLayer(std::move(item));
        }
    for (int32_t i = 0; i < DefLayers.Count(); ++i)
        if (TSecLayerItem* l = LayerAt(i); l->code == slVAxes)
            l->LType = 4;
}

void TPrintPrefs::SaveTo(TMyIniFile& ini) const
{
    // The section and key texts, "Limmit" included, must stay letter for letter as LoadFrom has
    // them, or a saved value would not be found again.
    ini.WriteString(StringsSection, "Scale Text", ScaleStr);
    ini.WriteString(StringsSection, "CSection Text", CSecNameStr);
    for (size_t i = 0; i < Scale.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        ini.WriteBool(ScalesSection, "Scale " + n + " Select", ScaleEnabled[i]);
        ini.WriteInteger(ScalesSection, "Scale " + n + " Value", Scale[i]);
    }
    ini.WriteInteger(LayoutSection, "SecsPerPage Select (1.ByCount 2.Infinite)", DiatomesPerPageType);
    ini.WriteInteger(LayoutSection, "SecsPerPage Count", DiatomesPerPageCount);
    ini.WriteInteger(LayoutSection, "SecsFillType (1.Hor 2.Vert)", HorVerScan);
    ini.WriteFloat(LayoutSection, "Horizontal Spacing", BetweenXcm);
    ini.WriteFloat(LayoutSection, "Vertical Spacing", BetweenYcm);
    ini.WriteBool(LayoutSection, "Dimension Arrows", DimArrows);
    ini.WriteBool(LayoutSection, "Dimension At Top", DimAtTop);
    ini.WriteFloat(LayoutSection, "Dimension Spacing", DimDycm);
    ini.WriteFloat(LayoutSection, "Left Bank Limmit", BankAr);
    ini.WriteFloat(LayoutSection, "Right Bank Limmit", BankDe);
    ini.WriteFloat(LayoutSection, "Left Axis Limmit", AxisAr);
    ini.WriteFloat(LayoutSection, "Right Axis Limmit", AxisDe);
    ini.WriteBool(LayoutSection, "Limmit by Axis", TrimByAxis);
    ini.WriteBool(LayoutSection, "Limmit by Bank", TrimByBank);
    ini.WriteFloat(LayoutSection, "Top Margin", PageMarginsCm.Top);
    ini.WriteFloat(LayoutSection, "Bottom Margin", PageMarginsCm.Bottom);
    ini.WriteFloat(LayoutSection, "Left Margin", PageMarginsCm.Left);
    ini.WriteFloat(LayoutSection, "Right Margin", PageMarginsCm.Right);
    ini.WriteInteger(LayoutSection, "H Axis From (0.LSE 1.TexPer)", HAxisFrom);
    ini.WriteInteger(LayoutSection, "Dxf Style", DxfStyle);
    ini.WriteInteger(LayoutSection, "Dxf Virt Page Width", DxfVirtPageWidth);
    ini.WriteInteger(LayoutSection, "Dxf Virt Page Height", DxfVirtPageHeight);
    ini.WriteInteger(LayersSection, "Default Layers No", 10);
    // Sections are numbered by position, and LoadFrom takes them up by position too; CodeNo ties
    // the section to its layer code.
    for (int32_t i = 0; i < DefLayers.Count(); ++i) {
        const TSecLayerItem* l = LayerAt(i);
        const std::string s = LayerSection(i);
        ini.WriteInteger(s, "CodeNo", l->code);
        ini.WriteString(s, "Caption", l->Caption);
        ini.WriteString(s, "Name", l->Name);
        ini.WriteBool(s, "Printable", l->Printable);
        ini.WriteString(s, "FontName", l->FontName);
        ini.WriteFloat(s, "FontSize", l->FontSize);
        ini.WriteInteger(s, "LineType", l->LType);
        ini.WriteInteger(s, "LineWidth", l->LWidth);
        ini.WriteInteger(s, "Color", l->Color);
    }
}

void TPrintPrefs::LoadDefaults()
{
    const std::unique_ptr<TMyIniFile> ini = OpenSettingsFile(PrintPrefsDefaultsFile());
    LoadFrom(*ini);
}

void TPrintPrefs::SaveDefaults() const
{
    std::error_code ec;
    // A folder that already exists is no error, and with ec passed a failure does not throw.
    std::filesystem::create_directories(SettingsFolder, ec);
    TMyIniFile ini(SettingsFolder / "VialtroPrn.ini");
    SaveTo(ini);
    ini.UpdateFile();
}

void TPrintPrefs::CopyTo(TPrintPrefs& T) const
{
    T.ScaleStr = ScaleStr;
    T.CSecNameStr = CSecNameStr;
    T.ScaleEnabled = ScaleEnabled;
    T.Scale = Scale;
    T.DiatomesPerPageType = DiatomesPerPageType;
    T.DiatomesPerPageCount = DiatomesPerPageCount;
    T.HorVerScan = HorVerScan;
    T.TrimByBank = TrimByBank;
    T.TrimByAxis = TrimByAxis;
    T.BankAr = BankAr;
    T.BankDe = BankDe;
    T.AxisAr = AxisAr;
    T.AxisDe = AxisDe;
    T.BetweenXcm = BetweenXcm;
    T.BetweenYcm = BetweenYcm;
    T.DimArrows = DimArrows;
    T.DimAtTop = DimAtTop;
    T.DimDycm = DimDycm;
    T.DimYpomnhma = DimYpomnhma;
    T.PageMarginsCm = PageMarginsCm;
    T.HAxisFrom = HAxisFrom;
    T.DxfStyle = DxfStyle;
    T.DxfVirtPageWidth = DxfVirtPageWidth;
    T.DxfVirtPageHeight = DxfVirtPageHeight;
    // Must stand before Clear: copying an object onto itself would otherwise delete the very
    // layers about to be copied. The field assignments above do no harm in that case.
    if (&T == this)
        return;
    T.DefLayers.Clear();
    // The copies are new items owned by T, added in the same order, so positions and codes
    // correspond in both objects.
    for (int32_t i = 0; i < DefLayers.Count(); ++i)
        T.AddLayer(LayerAt(i)->CopyTo());
}

std::unique_ptr<TCloneable> TPrintPrefs::NewClone(TCloneable* aOwner) const
{
    // Made with the constructor's defaults; AssignTo then supplies the values, and CopyTo replaces
    // the default layers. A null aOwner gives the clone the same owner as this object.
    return std::make_unique<TPrintPrefs>(aOwner ? aOwner : Owner);
}

void TPrintPrefs::AssignTo(TCloneable& clone) const
{
    // A clone of another type gives a null pointer and is left untouched.
    if (auto* t = dynamic_cast<TPrintPrefs*>(&clone))
        CopyTo(*t);
}

}  // namespace vialtro
