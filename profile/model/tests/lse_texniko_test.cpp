// The profile's structures: placing and moving by the middle of the
// section, the skew that widens the shape and the hit but not the limits,
// the printed labels, the clone from nothing, the record with its golden
// bytes and its refusals, and the profile's block of structures.
#include "profile_test_view.h"

#include "output_test_support.h"
#include "profile_test_support.h"

#include "core/error.h"
#include "document/manager.h"
#include "core/memory_stream.h"
#include "document/stream_helpers.h"
#include "profile/model/lse_texniko.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

using namespace vialtro;
using namespace vialtro::testing;

namespace {

// The labels as texts with their place; a text's extent is a tenth of its
// length per character.
class TLabelOutput : public TRecordingOutput {
public:
    polyra::vcTVector2 PrnStringSize(const std::string& Text, const std::string&, polyra::vcTFontStyles, double,
                                     double) override
    {
        return {0.1 * static_cast<double>(Text.size()), 0.1};
    }
    void PrnStringF(const std::string& Text, polyra::vcTRectAlignment Align, const std::string&, polyra::vcTFontStyles,
                    int32_t Color, double, double Angle, double X, double Y, double) override
    {
        Texts.push_back({Text, Align, Angle, X, Y, Color});
    }
};

TEST(ProfileStructure, AClickIsTheMiddleOfTheSectionAndTheAnswersFollowThePhase)
{
    const struct {
        int Type;
        double Size, Base;
    } cases[] = {{0, 2, 51}, {1, 1, 51.5}};
    for (const auto& c : cases) {
        TProfileInView p;
        TLseTexniko* t = p.Lse->NewTexniko();
        t->fTexType = c.Type;
        t->fHeight = t->fDiameter = c.Size;
        t->fCalculated = true;
        EXPECT_EQ(p.Start(*t, 1), -3);
        EXPECT_EQ(t->PreInsert(90, 40, false), -4);
        EXPECT_EQ(t->fCenter.X, 0);  // a mouse move only moves the preview
        EXPECT_EQ(t->PreInsert(100, 52, true), 0);
        EXPECT_EQ(t->fCenter.X, 100);
        EXPECT_EQ(t->fCenter.Y, c.Base);
        EXPECT_EQ(t->PreDone(), -3) << "a new structure placed is complete";
        EXPECT_FALSE(t->fCalculated);
    }
    TProfileInView p;
    TLseTexniko* t = p.Lse->NewTexniko();
    EXPECT_EQ(t->Name(), "Τεχνικό 1");
    // Abandoned: a new structure is to be deleted, a move changes nothing.
    p.Start(*t, 1);
    EXPECT_EQ(t->PreDone(), -2);
    p.Start(*t, 2);
    t->PreInsert(5, 5, false);
    EXPECT_EQ(t->PreDone(), -1);
    EXPECT_EQ(t->fCenter.X, 0);
    p.View->SetCurrentItem(t);
    try {
        t->PreCreate(3);
        FAIL() << "mode 3 accepted";
    } catch (const EVialtroError& e) {
        EXPECT_STREQ(e.what(), "Invalid mode");
    }
}

TEST(ProfileStructure, ASkewWidensTheShapeAndTheHitButNotTheLimits)
{
    TProfileInView p;
    p.View->MouseClickNearX = p.View->MouseClickNearY = 0;
    TLseTexniko* t = p.Lse->NewTexniko();
    t->fCenter = {100, 50};
    TFloatData fd;
    const struct {
        int Type;
        double Phi, X, Y, Dist;
    } cases[] = {
        {0, 0, 100.9, 51, 0},   {0, 0, 101.1, 51, 1e10},  {0, 60, 101.9, 51, 0}, {0, 60, 102.1, 51, 1e10},
        {1, 60, 101.9, 51, 0},  {1, 60, 100, 52.1, 1e100}, {1, 0, 101.1, 51, 1e100}, {2, 0, 100, 51, 1e10},
    };
    for (const auto& c : cases) {
        t->fTexType = c.Type;
        t->fPhi = c.Phi;
        EXPECT_EQ(t->DistFromItem(c.X, c.Y, fd), c.Dist) << c.Type << " " << c.Phi << " " << c.X << " " << c.Y;
    }
    t->fTexType = 0;
    t->fPhi = 60;
    EXPECT_NEAR(t->SkewHalfWidth(), 2, 1e-12);
    t->ReCalcLimits();
    EXPECT_NEAR(t->GetmaxX() - t->GetminX(), 2, 1e-12);
    // Printed twice as wide.
    TRecordingOutput out;
    t->PrintTo(out);
    ASSERT_FALSE(out.Lines.empty() && out.Polygons.empty());
    double lo = 1e9, hi = -1e9;
    for (const auto& l : out.Lines)
        lo = std::min({lo, l.X1, l.X2}), hi = std::max({hi, l.X1, l.X2});
    for (const auto& poly : out.Polygons)
        for (const auto& q : poly)
            lo = std::min(lo, q.X), hi = std::max(hi, q.X);
    EXPECT_NEAR(hi - lo, 4, 1e-9);
}

TEST(ProfileStructure, LabelsCarryTheSizesOrTheDiameterInCentimetresAndOnlyWhenBothStylesPrint)
{
    TProfileInView p;
    TLseTexniko* t = p.Lse->NewTexniko();
    t->fName = "n";
    t->fCenter = {200, 40};
    TLineHeader* style = p.Lse->Printing.DefPrints.ByCode(34);
    ASSERT_NE(style, nullptr);
    style->AxisDecs = 2;
    const auto label = [&] {
        TLabelOutput out;
        t->PrintText(out);
        return out.Texts.empty() ? std::string() : out.Texts[0].Text;
    };
    EXPECT_EQ(label(), "n - 2.00 X 2.00");
    t->fTexType = 1;
    t->fDiameter = 0.8;
    EXPECT_EQ(label(), "n Φ80");
    TLabelOutput out;
    t->PrintText(out);
    ASSERT_EQ(out.Texts.size(), 3u);
    EXPECT_EQ(out.Texts[1].Text, "Χ.Θ. 0+200.00");
    EXPECT_EQ(out.Texts[1].Angle, 90);
    style->Visible = false;
    EXPECT_EQ(label(), "");
    style->Visible = true;
    p.Lse->TexnikaProps.PrintLine = false;
    EXPECT_EQ(label(), "");
}

TEST(ProfileStructure, ACloneFromNothingHasANewIdAndNoLinkACopyIntoOneKeepsItsOwn)
{
    TProfileInView p;
    TLseTexniko* t = p.Lse->NewTexniko();
    t->fOrzID = 12;
    t->fWidth = 3.5;
    t->fCalculated = true;
    auto clone = t->CloneObject(nullptr);
    auto* c = dynamic_cast<TLseTexniko*>(clone.get());
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->fID, -1);
    EXPECT_NE(c->fID, t->fID);
    EXPECT_EQ(c->fOrzID, -1);
    EXPECT_EQ(c->fWidth, 3.5);
    EXPECT_TRUE(c->fCalculated);
    TLseTexniko other(p.Lse.get(), false);
    other.fID = 40;
    other.fOrzID = 41;
    t->CloneObject(other);
    EXPECT_EQ(other.fID, 40);
    EXPECT_EQ(other.fOrzID, 41);
    EXPECT_EQ(other.fWidth, 3.5);
}

TLseTexnikoData Sample()
{
    TLseTexnikoData d;
    d.fID = 7;
    d.fOrzID = 9;
    d.fName = "Κιβωτοειδής οχετός";
    d.fCenter = {120.5, 43.25};
    d.fLeft = {110.25, 43.5};
    d.fRight = {130.75, 43};
    d.fCalculated = true;
    d.fHeight = 2.5;
    d.fWidth = 3;
    d.fDiameter = 1.2;
    d.fTexType = 0;
    d.fKoronidaH = 0.3;
    d.fPlakaH = 0.08;
    d.fKoronidaPer = 0.15;
    d.fSlope = -2.5;
    d.fPhi = 12.5;
    return d;
}

std::string ReadAll(const std::filesystem::path& f)
{
    std::ifstream in(f, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ProfileStructure, TheRecordIsItsGoldenBytesAndEndsInAReservedZero)
{
    const std::string bytes = WriteLseTexnikoRecord(Sample());
    const auto golden = std::filesystem::path(VIALTRO_TEST_DATA) / "profile_structure.rec";
    if (const char* u = std::getenv("VIALTRO_UPDATE_GOLDEN"); u && std::string(u) == "1")
        std::ofstream(golden, std::ios::binary) << bytes;
    EXPECT_EQ(bytes, ReadAll(golden));
    // ids, the name in Windows-1253, three points, the flag, three sizes,
    // the type, five reals and the reserved byte.
    ASSERT_EQ(bytes.size(), 8 + 8 + 4 + 18 + 48 + 1 + 24 + 4 + 40 + 1u);
    EXPECT_EQ(bytes.back(), '\0');
    int64_t id = 0;
    std::memcpy(&id, bytes.data(), 8);
    EXPECT_EQ(id, 7);
    TLseTexnikoData back;
    ASSERT_TRUE(ReadLseTexnikoRecord(bytes, back));
    EXPECT_EQ(WriteLseTexnikoRecord(back), bytes);
    // Any reserved byte reads.
    std::string other = bytes;
    other.back() = '\x7F';
    EXPECT_TRUE(ReadLseTexnikoRecord(other, back));
    // A record that ends after the type keeps the values of a new structure.
    const size_t afterType = 8 + 8 + 4 + 18 + 48 + 1 + 24 + 4;
    TLseTexnikoData shorter;
    ASSERT_TRUE(ReadLseTexnikoRecord(std::string_view(bytes).substr(0, afterType), shorter));
    EXPECT_EQ(shorter.fWidth, 3);
    EXPECT_EQ(shorter.fKoronidaH, 0.25);
    EXPECT_EQ(shorter.fPhi, 0);
}

TEST(ProfileStructure, RecordsWithBadValuesOrCutFieldsAreRefused)
{
    const std::string bytes = WriteLseTexnikoRecord(Sample());
    const size_t name = 16, type = 8 + 8 + 4 + 18 + 48 + 1 + 24, phi = type + 4 + 32;
    const auto put = [&](size_t at, auto v) {
        std::string b = bytes;
        std::memcpy(b.data() + at, &v, sizeof v);
        return b;
    };
    const struct {
        const char* Fault;
        std::string Bytes;
    } cases[] = {
        {"skew NaN", put(phi, std::numeric_limits<double>::quiet_NaN())},
        {"skew 90", put(phi, 90.0)},
        {"skew -90", put(phi, -90.0)},
        {"type 2", put(type, int32_t{2})},
        {"name past the record", put(name, int32_t{100000})},
        {"negative name", put(name, int32_t{-5})},
        {"level infinite", put(name + 4 + 18 + 8, std::numeric_limits<double>::infinity())},
        {"cut inside a field", bytes.substr(0, phi + 3)},
    };
    for (const auto& c : cases) {
        TLseTexnikoData d;
        EXPECT_FALSE(ReadLseTexnikoRecord(c.Bytes, d)) << c.Fault;
    }
}

// A name's bytes that the code page leaves out (read as characters of the
// private use area), or that stand for the euro sign and the dashes, read
// as characters of three UTF-8 bytes each: a
// record that ends after such a name is taken, with the sizes of a new
// structure, and writes back the same bytes again.
TEST(ProfileStructure, ANameOfBytesOutsideTheCodePageReadsAsThreeByteCharacters)
{
    std::string bytes(16, '\0');
    bytes[0] = 7;
    const std::string name = std::string(20, '\xFF') + std::string(20, '\x80') + std::string(24, '\x96');
    const int32_t length = static_cast<int32_t>(name.size());
    bytes.append(reinterpret_cast<const char*>(&length), 4);
    bytes += name;
    TLseTexnikoData d;
    ASSERT_TRUE(ReadLseTexnikoRecord(bytes, d));
    EXPECT_EQ(d.fName.size(), 3 * name.size());
    EXPECT_GT(d.fName.size(), 2 * bytes.size());
    EXPECT_EQ(d.fName.substr(0, 3), "\xEF\xA3\xBB");  // 0xFF, which the code page leaves out: U+F8FB
    EXPECT_EQ(d.fName.substr(60, 3), "\xE2\x82\xAC");  // the euro sign
    EXPECT_EQ(d.fPhi, 0);
    const std::string once = WriteLseTexnikoRecord(d);
    TLseTexnikoData again;
    ASSERT_TRUE(ReadLseTexnikoRecord(once, again));
    EXPECT_EQ(WriteLseTexnikoRecord(again), once);
}

TEST(ProfileStructure, TheProfileSavesItsStructuresAndRefusesABlockWithABadOne)
{
    TProfileInView p;
    TLseTexniko* a = p.Lse->NewTexniko();
    a->fCenter = {100, 40};
    TLseTexniko* b = p.Lse->NewTexniko();
    b->fCenter = {200, 41};
    b->fTexType = 1;
    EXPECT_NE(a->ID(), b->ID());
    const int64_t idA = a->ID();
    TTempContainer c;
    const auto load = [&](TProfileInView& into) {
        bool ok = false;
        c.Read([&](TRecordStream& s) { ok = into.Lse->LoadTexnika(s); });
        return ok;
    };
    const std::string first = c.Write([&](TRecordStream& s) { p.Lse->SaveTexnika(s); });
    TProfileInView q;
    ASSERT_TRUE(load(q));
    ASSERT_EQ(q.Lse->Texnika.Count(), 2);
    ASSERT_NE(q.Lse->TexnikoByID(idA), nullptr);
    EXPECT_EQ(q.Lse->TexnikoByID(idA)->fCenter.X, 100);
    EXPECT_EQ(q.Lse->Texnika[1]->fTexType, 1);
    // Save, load, save gives the same bytes.
    EXPECT_EQ(c.Write([&](TRecordStream& s) { q.Lse->SaveTexnika(s); }), first);
    // A structure without a level is dropped on loading.
    b->fCenter.Y = std::numeric_limits<double>::quiet_NaN();
    c.Write([&](TRecordStream& s) { p.Lse->SaveTexnika(s); });
    TProfileInView r;
    ASSERT_TRUE(load(r));
    EXPECT_EQ(r.Lse->Texnika.Count(), 1);
    // A structure with a skew of 90 refuses the block: nothing is added.
    b->fCenter.Y = 41;
    b->fPhi = 90;
    c.Write([&](TRecordStream& s) { p.Lse->SaveTexnika(s); });
    TProfileInView t;
    EXPECT_FALSE(load(t));
    EXPECT_EQ(t.Lse->Texnika.Count(), 0);
}

}  // namespace
