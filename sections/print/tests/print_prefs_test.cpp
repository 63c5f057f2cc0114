// Section print preferences: their defaults, the project record (golden
// bytes, short and damaged records), the layer list's repair, and the
// defaults file with its older name.
#include "sections/print/print_prefs.h"

#include "core/folders.h"
#include "core/my_ini_file.h"
#include "core/translate.h"
#include "core/tests/test_folders.h"
#include "document/kes_file.h"
#include "document/block_stream.h"
#include "document/field_stream.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace vialtro {
namespace {

namespace fs = std::filesystem;

// An empty table: keys come back without their context tags, unlogged.
const bool TranslationsReady = [] {
    // Runs while the statics are initialised, so the table is set before any test body builds a
    // TPrintPrefs.
    SetTranslations({}, {});
    return true;
}();

// The settings folder pointed at a fresh folder for one test.
struct TSettingsHere {
    testing::TempFolder Folder;
    // Initialised before the constructor's body runs, so it holds the folder from before the
    // switch.
    TPath Old = SettingsFolder;
    TSettingsHere() { SettingsFolder = Folder.Path; }
    // The body runs before the members are destroyed: the global stops naming the temporary folder
    // before that folder's object goes.
    ~TSettingsHere() { SettingsFolder = Old; }
};

// Codes in list order rather than sorted, so a comparison also checks the layers' places.
std::vector<int32_t> Codes(const TPrintPrefs& p)
{
    std::vector<int32_t> c;
    for (int32_t i = 0; i < p.LayerCount(); ++i)
        c.push_back(p.LayerAt(i)->code);
    return c;
}

// Writes p under the prefix SEC7, which makes the block SEC7_PrintPrefs. The file name is fixed,
// so a folder holds one saved set at a time.
fs::path Saved(const TPrintPrefs& p, const fs::path& folder)
{
    const fs::path file = folder / "prefs.qzw";
    auto c = TKesFile::Create(file);
    p.Save(*c, "SEC7");
    // Closed before the path is returned, as callers open the file for reading at once.
    c->Close();
    return file;
}

// The block's raw content, without going through the record reader, so tests can compare, cut or
// re-store it byte for byte.
std::string BlockBytes(const fs::path& file, const std::string& name)
{
    auto c = TKesFile::CreateRead(file);
    TBlockStream b(*c, name);
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// A block holding exactly these bytes, read back into p.
bool LoadBytes(TPrintPrefs& p, const std::string& bytes, const fs::path& folder, bool* corrupt = nullptr)
{
    const fs::path file = folder / "bytes.qzw";
    {
        auto out = TKesFile::Create(file);
        // The name has to be the prefix given to Load below followed by _PrintPrefs, or Load would
        // not find the block.
        TBlockStream b = TBlockStream::CreateNew(*out, "SEC7_PrintPrefs");
        b.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
        // The block is closed before its container, and both before the file is opened again for
        // reading.
        b.Close();
        out->Close();
    }
    auto in = TKesFile::CreateRead(file);
    // Loads over p as it stands, so a test can set fields beforehand and see which of them the
    // bytes replace.
    p.Load(*in, "SEC7");
    // Read after Load, since it is the loading that meets the damage.
    if (corrupt)
        *corrupt = in->Corrupt();
    return true;
}

TEST(SectionPrintPrefs, DefaultsAreTheListedOnes)
{
    TPrintPrefs p;
    EXPECT_EQ(p.Scale, (std::array<int32_t, 5>{50, 100, 200, 250, 500}));
    EXPECT_EQ(p.ScaleEnabled, (std::array<bool, 5>{false, true, true, false, false}));
    EXPECT_EQ(p.DiatomesPerPageType, 2);
    EXPECT_EQ(p.DiatomesPerPageCount, 4);
    EXPECT_EQ(p.HorVerScan, 2);
    EXPECT_TRUE(p.TrimByBank);
    EXPECT_FALSE(p.TrimByAxis);
    EXPECT_EQ(p.BankAr, 2);
    EXPECT_EQ(p.BankDe, 2);
    EXPECT_EQ(p.AxisAr, 15);
    EXPECT_EQ(p.AxisDe, 15);
    EXPECT_EQ(p.BetweenXcm, 0.5);
    EXPECT_EQ(p.BetweenYcm, 0.5);
    EXPECT_TRUE(p.DimArrows);
    EXPECT_EQ(p.DimDycm, 0.3);
    EXPECT_EQ(p.DxfStyle, 1);
    EXPECT_EQ(p.DxfVirtPageWidth, 841);
    EXPECT_EQ(p.DxfVirtPageHeight, 1189);
    EXPECT_EQ(p.ScaleStr, "ΚΛΙΜΑΚΑ");
    ASSERT_EQ(p.LayerCount(), 11);
    for (int32_t code = 0; code < 11; ++code) {
        const TSecLayerItem* l = p.Layer(code);
        ASSERT_NE(l, nullptr);
        // In fresh preferences a layer's place in the list equals its code; after loading a stored
        // list this need not hold.
        EXPECT_EQ(p.LayerAt(code), l);
        // Code 6 is the axis layer, the one that is not of type 1.
        EXPECT_EQ(l->LType, code == 6 ? 4 : 1);
        EXPECT_EQ(l->Color, 0xFFFFFF);
        EXPECT_EQ(l->LWidth, 10);
        EXPECT_EQ(l->FontName, "Arial");
        EXPECT_EQ(l->Decs, 2);
        EXPECT_TRUE(l->Printable);
    }
    EXPECT_EQ(p.Layer(0)->Name, "ROAD_DESCRIPTION");
    EXPECT_DOUBLE_EQ(p.Layer(0)->FontSize, 0.15);
    EXPECT_DOUBLE_EQ(p.Layer(5)->FontSize, 0.11);
    EXPECT_EQ(p.Layer(10)->Caption, "Διαστ. Πρανών");
    // The list keeps one layer a name.
    auto twin = std::make_unique<TSecLayerItem>();
    twin->Name = "ROAD_DESCRIPTION";
    EXPECT_EQ(p.AddLayer(std::move(twin)), -1);
}

TEST(SectionPrintPrefs, RecordHoldsTheFieldsInTheirOrderWithMarginsTopBottomLeftRight)
{
    testing::TempFolder folder;
    TPrintPrefs p;
    // Four different values, so that a swap shows: memory order is top, left, right, bottom, while
    // the record stores top, bottom, left, right.
    p.PageMarginsCm = {1.5, 2.5, 3.5, 4.5};  // Top, Left, Right, Bottom
    p.HAxisFrom = 2;
    const std::string bytes = BlockBytes(Saved(p, folder.Path), "SEC7_PrintPrefs");
    const fs::path golden = fs::path(VIALTRO_TEST_DATA) / "golden" / "section_print_prefs.bin";
    // With the variable set, the golden file is rewritten from the current bytes and the
    // comparison below then checks them against themselves. Set it only for an intended change of
    // the format.
    if (std::getenv("VIALTRO_UPDATE_GOLDEN")) {
        fs::create_directories(golden.parent_path());
        std::ofstream(golden, std::ios::binary) << bytes;
    }
    // A missing golden file reads as an empty string, so the comparison fails rather than passing
    // unnoticed.
    std::ifstream in(golden, std::ios::binary);
    const std::string want((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, want);
    // The first record: 5 flags, 5 scales, 3 ints, 4 doubles, 2 flags, a
    // double, a flag, 4 margins, 2 doubles, 2 flags, an int, a byte, 2 ints.
    int32_t size = 0;
    std::memcpy(&size, bytes.data(), 4);
    // 143 bytes: the fields are packed without padding, and the length does not count its own four
    // bytes.
    EXPECT_EQ(size, 5 + 20 + 12 + 32 + 2 + 8 + 1 + 32 + 16 + 2 + 4 + 1 + 8);
    // 84 bytes in, the length prefix included. That is no multiple of 8, so the doubles are copied
    // out with memcpy instead of being read in place.
    const size_t margins = 4 + 5 + 20 + 12 + 32 + 2 + 8 + 1;
    double top = 0, bottom = 0, left = 0, right = 0;
    std::memcpy(&top, bytes.data() + margins, 8);
    std::memcpy(&bottom, bytes.data() + margins + 8, 8);
    std::memcpy(&left, bytes.data() + margins + 16, 8);
    std::memcpy(&right, bytes.data() + margins + 24, 8);
    EXPECT_EQ(top, 1.5);
    EXPECT_EQ(bottom, 4.5);
    EXPECT_EQ(left, 2.5);
    EXPECT_EQ(right, 3.5);

    TPrintPrefs back;
    auto c = TKesFile::CreateRead(folder.Path / "prefs.qzw");
    back.Load(*c, "SEC7");
    EXPECT_FALSE(c->Corrupt());
    EXPECT_EQ(back.PageMarginsCm.Bottom, 4.5);
    EXPECT_EQ(back.HAxisFrom, 2);
    EXPECT_EQ(Codes(back), Codes(p));
}

TEST(SectionPrintPrefs, AShortRecordLeavesTheLaterFieldsAndAMissingOneEverything)
{
    testing::TempFolder folder;
    TPrintPrefs p;
    // Neither this nor AxisAr below is at its default (841 and 15), so a field that was reset
    // would differ from one left alone.
    p.DxfVirtPageWidth = 420;
    p.AxisAr = 7;
    // Only the scales: flags and values.
    std::string fields;
    for (bool e : {true, false, false, false, true})
        fields += char(e ? 1 : 0);
    for (int32_t s : {20, 100, 200, 250, 1000})
        fields.append(reinterpret_cast<const char*>(&s), 4);
    std::string bytes;
    // 25 here: five flags of one byte and five scales of four. Nothing follows the record, not
    // even a layer list, so the eleven layers have to stay too.
    const int32_t size = static_cast<int32_t>(fields.size());
    bytes.append(reinterpret_cast<const char*>(&size), 4);
    bytes += fields;
    LoadBytes(p, bytes, folder.Path);
    EXPECT_EQ(p.Scale[0], 20);
    EXPECT_EQ(p.Scale[4], 1000);
    EXPECT_TRUE(p.ScaleEnabled[0]);
    EXPECT_EQ(p.DxfVirtPageWidth, 420);
    EXPECT_EQ(p.AxisAr, 7);
    EXPECT_EQ(p.LayerCount(), 11);

    TPrintPrefs untouched;
    untouched.BankAr = 9;
    // A valid container without the block, unlike the short record above.
    auto c = TKesFile::Create(folder.Path / "empty.qzw");
    c->Close();
    auto in = TKesFile::CreateRead(folder.Path / "empty.qzw");
    untouched.Load(*in, "SEC7");
    EXPECT_EQ(untouched.BankAr, 9);
}

// A stored list of layers written item by item.
std::string WithLayers(const TPrintPrefs& base, const std::vector<TSecLayerItem*>& items, const fs::path& folder)
{
    const fs::path file = folder / "layers.qzw";
    {
        auto c = TKesFile::Create(file);
        TRecordStream s = TRecordStream::CreateNew(*c, "SEC7_PrintPrefs");
        TPrintPrefs copy;
        base.CopyTo(copy);
        // Otherwise the stored list would begin with the default layers instead of holding just
        // the given items.
        copy.ClearLayers();
        // Copies go into the list, which owns its layers; the items remain the caller's and may
        // live on the stack.
        for (TSecLayerItem* i : items)
            copy.AddLayer(i->CopyTo());
        copy.SaveToStream(s);
        s.Close();
        c->Close();
    }
    return BlockBytes(file, "SEC7_PrintPrefs");
}

TEST(SectionPrintPrefs, LoadedLayersGetEveryCodeOnceAndTheAxisLayerDashed)
{
    testing::TempFolder folder;
    TPrintPrefs base;
    TSecLayerItem keep, axis, outside, repeatedCode, repeatedName;
    keep.code = 0;
    keep.Name = "ROAD";
    keep.Caption = "old caption";
    keep.Color = 0x123456;
    keep.LWidth = 35;
    keep.FontSize = 0.4;
    keep.FontName = "Liberation Sans";
    axis.code = 6;
    axis.Name = "AXES";
    axis.LType = 2;
    axis.FontSize = 0.2;
    outside.code = 42;
    outside.Name = "FAR";
    outside.FontSize = 0.1;
    repeatedCode.code = 6;
    repeatedCode.Name = "AXES2";
    repeatedCode.FontSize = 0.1;
    repeatedName.code = 3;
    repeatedName.Name = "ROAD";
    repeatedName.FontSize = 0.1;
    const std::string bytes = WithLayers(base, {&keep, &axis, &outside, &repeatedCode, &repeatedName}, folder.Path);
    TPrintPrefs p;
    LoadBytes(p, bytes, folder.Path);
    // FAR falls out because 42 is outside 0 to 10, and AXES2 because AXES took code 6 first. The
    // two layers kept and the nine put back make eleven.
    ASSERT_EQ(p.LayerCount(), 11);
    // Kept at their places: code 0 first (its caption the current one),
    // code 6 second; then the missing codes in order.
    EXPECT_EQ(Codes(p), (std::vector<int32_t>{0, 6, 1, 2, 3, 4, 5, 7, 8, 9, 10}));
    const TSecLayerItem* road = p.Layer(0);
    EXPECT_EQ(road->Caption, "Περιγραφή δρόμου");
    EXPECT_EQ(road->Color, 0x123456);
    EXPECT_EQ(road->LWidth, 35);
    EXPECT_EQ(road->FontName, "Liberation Sans");
    EXPECT_EQ(p.Layer(6)->Name, "AXES");
    // Stored as type 2: the axis layer's type is forced on loading, while its stored name is kept.
    EXPECT_EQ(p.Layer(6)->LType, 4);
    // The layers that came back: type 1, colour 0, width 10.
    const TSecLayerItem* added = p.Layer(3);
    // The default name of code 3, not ROAD, which the layer of code 0 holds.
    EXPECT_EQ(added->Name, "PER_CENT");
    EXPECT_EQ(added->LType, 1);
    // Not the 0xFFFFFF of fresh preferences: a layer put back by the repair differs from a default
    // one in colour.
    EXPECT_EQ(added->Color, 0);
    EXPECT_EQ(added->LWidth, 10);
    EXPECT_EQ(p.Layer(42), nullptr);

    // An empty stored list keeps the layers there are.
    TPrintPrefs q;
    // A colour no default has, so a list rebuilt from the defaults would be noticed.
    q.Layer(2)->Color = 77;
    LoadBytes(q, WithLayers(base, {}, folder.Path), folder.Path);
    EXPECT_EQ(q.LayerCount(), 11);
    EXPECT_EQ(q.Layer(2)->Color, 77);
}

TEST(SectionPrintPrefs, ValuesThatCannotBeRightComeBackAsDefaults)
{
    testing::TempFolder folder;
    TPrintPrefs bad;
    // The first two must come back as 50 and 100; the other three already equal their defaults.
    bad.Scale = {0, -100, 200, 250, 500};
    // NaN compares false with everything, so a test for negative values alone would let it
    // through.
    bad.BetweenXcm = std::numeric_limits<double>::quiet_NaN();
    bad.BetweenYcm = -1;
    bad.PageMarginsCm.Left = -3;
    // Infinity passes a lower bound, so it checks that the value must also be finite.
    bad.PageMarginsCm.Top = std::numeric_limits<double>::infinity();
    bad.DiatomesPerPageType = 7;
    bad.HorVerScan = 0;
    bad.DxfVirtPageWidth = 0;
    bad.HAxisFrom = 9;
    bad.Layer(4)->FontSize = -1;
    TPrintPrefs p;
    // The opposite of what the record holds, so the last check can tell a flag that was read from
    // one left alone.
    p.ScaleEnabled[0] = true;
    LoadBytes(p, BlockBytes(Saved(bad, folder.Path), "SEC7_PrintPrefs"), folder.Path);
    EXPECT_EQ(p.Scale, (std::array<int32_t, 5>{50, 100, 200, 250, 500}));
    EXPECT_EQ(p.BetweenXcm, 0.5);
    EXPECT_EQ(p.BetweenYcm, 0.5);
    EXPECT_EQ(p.PageMarginsCm.Left, 0);
    EXPECT_EQ(p.PageMarginsCm.Top, 0);
    EXPECT_EQ(p.DiatomesPerPageType, 2);
    EXPECT_EQ(p.HorVerScan, 2);
    EXPECT_EQ(p.DxfVirtPageWidth, 841);
    EXPECT_EQ(p.HAxisFrom, 0);
    EXPECT_DOUBLE_EQ(p.Layer(4)->FontSize, 0.10);
    // Not a value that could not be right: the choice of scales stays.
    EXPECT_FALSE(p.ScaleEnabled[0]);
}

TEST(SectionPrintPrefs, ACutLayerListMarksTheContainerCorruptAndKeepsWhatCame)
{
    testing::TempFolder folder;
    TPrintPrefs full;
    std::string bytes = BlockBytes(Saved(full, folder.Path), "SEC7_PrintPrefs");
    // The layers stand at the end of the block, so the cut falls in their list and the record of
    // fields before it stays whole.
    bytes.resize(bytes.size() - 30);
    TPrintPrefs p;
    bool corrupt = false;
    LoadBytes(p, bytes, folder.Path, &corrupt);
    EXPECT_TRUE(corrupt);
    // Codes lost with the cut are put back, so every code can still be looked up after a damaged
    // load.
    EXPECT_EQ(p.LayerCount(), 11);
    for (int32_t code = 0; code < 11; ++code)
        EXPECT_NE(p.Layer(code), nullptr) << code;
}

TEST(SectionPrintPrefs, DefaultsFileRoundTripsAndTheOlderNameIsReadWhenTheNewIsMissing)
{
    TSettingsHere here;
    TPrintPrefs a;
    a.ScaleStr = "SCALE";
    a.Scale[3] = 333;
    a.ScaleEnabled[3] = true;
    a.BankAr = 4.25;
    a.PageMarginsCm = {1, 2, 3, 4};
    a.DxfStyle = 0;
    a.HAxisFrom = 1;
    a.Layer(7)->FontName = "DejaVu Sans";
    a.Layer(7)->Color = 0xFF;
    a.Layer(7)->Decs = 5;
    a.DimYpomnhma = true;
    a.SaveDefaults();
    const fs::path file = here.Folder.Path / "VialtroPrn.ini";
    ASSERT_TRUE(fs::exists(file));
    {
        // A scope of its own, so this reader is gone before the preferences open the same file.
        TMyIniFile ini(file);
        // Section and key names are part of the file format: with a changed spelling, values in
        // existing files would no longer be found.
        EXPECT_EQ(ini.ReadFloat("CSECTIONS Page Layout", "Left Bank Limmit", 0), 4.25);
        // The last layer's index, 10, not the count of 11.
        EXPECT_EQ(ini.ReadInteger("CSECTIONS Layers Settings", "Default Layers No", 0), 10);
        EXPECT_EQ(ini.ReadString("CSECTIONS Layer 7", "FontName", ""), "DejaVu Sans");
    }
    TPrintPrefs b;
    b.LoadDefaults();
    EXPECT_EQ(b.ScaleStr, "SCALE");
    EXPECT_EQ(b.Scale[3], 333);
    EXPECT_TRUE(b.ScaleEnabled[3]);
    EXPECT_EQ(b.BankAr, 4.25);
    EXPECT_EQ(b.PageMarginsCm.Bottom, 4);
    EXPECT_EQ(b.DxfStyle, 0);
    EXPECT_EQ(b.HAxisFrom, 1);
    EXPECT_EQ(b.Layer(7)->FontName, "DejaVu Sans");
    EXPECT_EQ(b.Layer(7)->Color, 0xFF);
    // Neither is in the file.
    EXPECT_EQ(b.Layer(7)->Decs, 2);
    EXPECT_FALSE(b.DimYpomnhma);

    // Renamed rather than copied, so only the older name is there to be read.
    fs::rename(file, here.Folder.Path / "PelvoPrn.ini");
    TPrintPrefs c;
    c.LoadDefaults();
    EXPECT_EQ(c.Scale[3], 333);
    // Saving goes to the new name even when the values came from the older file.
    c.SaveDefaults();
    EXPECT_TRUE(fs::exists(file));
}

TEST(SectionPrintPrefs, ADefaultsFileCannotLeaveACodeWithoutItsOneLayer)
{
    TSettingsHere here;
    {
        TMyIniFile ini(here.Folder.Path / "VialtroPrn.ini");
        // Code 5 already belongs to another layer and -4 is out of range. Taken as they are, they
        // would leave codes 2 and 3 without a layer.
        ini.WriteInteger("CSECTIONS Layer 2", "CodeNo", 5);
        ini.WriteInteger("CSECTIONS Layer 3", "CodeNo", -4);
        ini.WriteString("CSECTIONS Layer 4", "Name", "ROAD_DESCRIPTION");
        // A project record's captions give way to the current ones on loading; one from the
        // defaults file is kept.
        ini.WriteString("CSECTIONS Layer 1", "Caption", "Δική μου λεζάντα");
        ini.WriteInteger("CSECTIONS Layer 6", "LineType", 1);
        // Put on disk before the scope ends, because LoadDefaults reads the file itself.
        ini.UpdateFile();
    }
    TPrintPrefs p;
    p.LoadDefaults();
    EXPECT_EQ(p.LayerCount(), 11);
    for (int32_t code = 0; code < 11; ++code) {
        int n = 0;
        for (int32_t i = 0; i < p.LayerCount(); ++i)
            n += p.LayerAt(i)->code == code ? 1 : 0;
        // The count of eleven is not enough: two layers of code 5 and none of code 2 would also
        // give it.
        EXPECT_EQ(n, 1) << code;
    }
    // The caption stays as the file has it; the axis layer stays dashed; a
    // name another layer has is not taken.
    EXPECT_EQ(p.Layer(1)->Caption, "Δική μου λεζάντα");
    EXPECT_EQ(p.Layer(6)->LType, 4);
    // The name from the file belongs to layer 0, so layer 4 keeps its default one.
    EXPECT_EQ(p.Layer(4)->Name, "DIASTASEIS");
}

TEST(SectionPrintPrefs, ACloneHoldsCopiesOfEveryLayer)
{
    TPrintPrefs a;
    a.BankDe = 6;
    a.Layer(9)->LWidth = 50;
    std::unique_ptr<TCloneable> clone = a.CloneObject();
    auto* b = dynamic_cast<TPrintPrefs*>(clone.get());
    // The clone comes back as the base type; the cast checks that it really is a full set of
    // preferences.
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->BankDe, 6);
    ASSERT_NE(b->Layer(9), a.Layer(9));
    EXPECT_EQ(b->Layer(9)->LWidth, 50);
    // Changed on the clone after the copy: a layer shared by both would show 1 in the original.
    b->Layer(9)->LWidth = 1;
    EXPECT_EQ(a.Layer(9)->LWidth, 50);
}

}  // namespace
}  // namespace vialtro
