/*
 * Pins down the binary record a culvert is saved in: its exact bytes, its round trip, and what
 * reading makes of shorter, longer or damaged ones. SampleCulvert() supplies a filled culvert,
 * WriteTexnikoRecord() turns it into bytes, and the tests probe or overwrite single fields before
 * ReadTexnikoRecord() sees them. Field offsets count from the end of the name, whose length
 * varies, so tests that touch fields first work out base as 4 plus the name's size in code page
 * 1253.
 */
#include "analysis/culverts/texniko_record.h"

#include "core/codepage.h"
#include "road/road.h"
#include "road/texniko.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

namespace vialtro {
namespace {

// Copies the bytes out because the fields are packed without padding, so a double can start at an
// unaligned address. There is no bounds check: at + 8 must not pass the end of b.
double RealAt(const std::string& b, size_t at)
{
    double d = 0;
    std::memcpy(&d, b.data() + at, 8);
    return d;
}

int32_t Int32At(const std::string& b, size_t at)
{
    int32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

int64_t Int64At(const std::string& b, size_t at)
{
    int64_t v = 0;
    std::memcpy(&v, b.data() + at, 8);
    return v;
}

void PutReal(std::string& b, size_t at, double d) { std::memcpy(b.data() + at, &d, 8); }
void PutInt32(std::string& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); }

// One computed culvert with a value in every field.
TOrzTexnikoData SampleCulvert()
{
    TOrzTexnikoData d;
    d.fName = "Κιβωτοειδής οχετός";
    // Height 2.5 against a new culvert's 2, fLseID 9 against -1 and fH0 0.3 against 0.25 differ
    // from the defaults, so a field skipped on reading shows up as its default value.
    d.fKmPos = 120.5;
    d.fPhi = 12.5;
    d.fHeight = 2.5;
    d.fWidth = 3;
    d.fDiameter = 1.2;
    d.fPhi1 = 40, d.fPhi2 = 41, d.fPhi3 = 42, d.fPhi4 = 43, d.fFinalL = 1.75, d.fPhiL = 5, d.fPhiR = -5;
    d.fFixedPoint = 3;
    d.fID = 7;
    d.fLseID = 9;
    d.fSxaraWidthL = 1.25;
    d.fSxaraWidthR = 1.5;
    d.fFytika = 0.35;
    d.fH0 = 0.3;
    TOrzTexnikoState& s = d.fState;
    s.fCenter = {1000, 2000};
    s.fAxisAltitude = 101.5;
    s.fBottomL = {990, 2000, 101.25};
    s.fBottomR = {1010, 2000, 101.75};
    s.fTopL = {992, 2000, 105};
    s.fTopR = {1008, 2000, 105.5};
    s.fSlope = 2.5;
    s.fLeftKmPos = 119.5;
    s.fRightKmPos = 121.5;
    s.fLeftSideType = 0;
    s.fRightSideType = 1;
    for (int i = 0; i < 6; ++i) {
        s.fFront[i] = {990.0 + 4 * i, 2001.5};
        s.fBack[i] = {990.0 + 4 * i, 1998.5};
    }
    s.fCalcLevel = 3;
    // Three embankment points and two ground points set the size of the curve block: at 26 bytes a
    // point, 4 + 78 + 4 + 52 = 138. The 1 ending the first ground point is its Clipped mark,
    // checked again after loading.
    d.fPranes = {{-20, 100, -1, 0, 0}, {0, 106, -1, 0, 0}, {20, 100, -1, 1, 0}};
    d.fGround = {{-70, 99.7, 50, 0, 1}, {70, 99.2, 190, 0, 0}};
    return d;
}

// Offsets in the record after the name.
constexpr size_t Flags = 264, LseID = 266, RightKm = 274, LeftKm = 282, Fytika = 314, Outline = 330;

TEST(TexnikoRecord, OneCulvertWritesItsGoldenBytes)
{
    const TOrzTexnikoData d = SampleCulvert();
    const std::string b = WriteTexnikoRecord(d);
    const std::string ansi = Utf8ToCp1253(d.fName);
    ASSERT_EQ(Int32At(b, 0), static_cast<int32_t>(ansi.size()));
    ASSERT_EQ(b.substr(4, ansi.size()), ansi);
    // The name has 18 characters, one byte each in code page 1253 but 35 bytes in UTF-8. So base
    // is 22, and d.fName.size() would shift every offset.
    const size_t base = 4 + ansi.size();
    EXPECT_EQ(RealAt(b, base + 0), 120.5);
    EXPECT_EQ(Int32At(b, base + 40), 0);
    EXPECT_EQ(Int32At(b, base + 100), 3);
    EXPECT_EQ(b[base + Flags], 0);
    EXPECT_EQ(b[base + Flags + 1], 0);
    EXPECT_EQ(Int64At(b, base + 256), 7);
    EXPECT_EQ(Int64At(b, base + LseID), 9);
    EXPECT_EQ(RealAt(b, base + RightKm), 121.5);  // the right end's station first
    EXPECT_EQ(RealAt(b, base + LeftKm), 119.5);
    EXPECT_EQ(RealAt(b, base + Fytika), 0.35);
    EXPECT_EQ(RealAt(b, base + Fytika + 8), 0.35);
    EXPECT_EQ(Int32At(b, base + Outline), 4 + 12 * 16);  // nested record size
    EXPECT_EQ(Int32At(b, base + Outline + 4), 6);
    EXPECT_EQ(RealAt(b, base + Outline + 8), 990);            // front 1
    EXPECT_EQ(RealAt(b, base + Outline + 8 + 6 * 16 + 8), 1998.5);  // back 1, Y
    // A nested size leaves out its own four bytes, hence the extra 4 when stepping over a block.
    // The curves start at base + 530 and the tail at base + 530 + 4 + 138 = base + 672. With fH0
    // and the level the record ends at base + 684, which is 706 bytes for this name.
    const size_t curves = base + Outline + 4 + 4 + 12 * 16;
    EXPECT_EQ(Int32At(b, curves), 4 + 3 * 26 + 4 + 2 * 26);
    EXPECT_EQ(Int32At(b, curves + 4), 3);
    const size_t tail = curves + 4 + Int32At(b, curves);
    EXPECT_EQ(RealAt(b, tail), 0.3);
    EXPECT_EQ(Int32At(b, tail + 8), 3);
    EXPECT_EQ(b.size(), tail + 12);

    // The whole record against the committed golden bytes.
    const std::string goldenFile = std::string(VIALTRO_TEST_DATA) + "/one_culvert.rec";
    // With the variable set, even to nothing, the run records the current bytes as the new golden
    // file instead of checking them against the old one. The temporary stream closes at the end of
    // the statement, so the bytes are written out before the file is opened for reading.
    if (std::getenv("VIALTRO_UPDATE_GOLDEN"))
        std::ofstream(goldenFile, std::ios::binary | std::ios::trunc) << b;
    std::ifstream in(goldenFile, std::ios::binary);
    ASSERT_TRUE(in) << "golden record missing";
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(golden.str(), b);
}

TEST(TexnikoRecord, SaveLoadSaveIsByteIdentical)
{
    const std::string first = WriteTexnikoRecord(SampleCulvert());
    TOrzTexnikoData back;
    ASSERT_TRUE(ReadTexnikoRecord(first, back));
    EXPECT_EQ(back.fName, "Κιβωτοειδής οχετός");
    EXPECT_EQ(back.fState.fRightKmPos, 121.5);
    EXPECT_EQ(back.fState.fLeftKmPos, 119.5);
    EXPECT_EQ(back.fGround.size(), 2u);
    EXPECT_EQ(back.fGround[0].Clipped, 1);
    EXPECT_EQ(back.fState.fCalcLevel, 3);
    EXPECT_EQ(WriteTexnikoRecord(back), first);

    // NaN levels of an unfinished culvert come back as NaN.
    TOrzTexnikoData open = SampleCulvert();
    open.fState.fBottomL.Z = std::numeric_limits<double>::quiet_NaN();
    open.fState.fCalcLevel = 1;
    const std::string b = WriteTexnikoRecord(open);
    TOrzTexnikoData openBack;
    ASSERT_TRUE(ReadTexnikoRecord(b, openBack));
    EXPECT_TRUE(std::isnan(openBack.fState.fBottomL.Z));
    // NaN is unequal to itself, so the field above needs isnan. Comparing bytes works all the
    // same, and holds only if the NaN's bits survive the trip.
    EXPECT_EQ(WriteTexnikoRecord(openBack), b);
}

TEST(TexnikoRecord, TheRoadsKeptRecordOfANewCulvertReadsAsANewCulvert)
{
    TRoad road;
    TRoadKeptTexniko kept(&road, false);
    TOrzTexnikoData d;
    ASSERT_TRUE(ReadTexnikoRecord(kept.Bytes(), d));
    EXPECT_EQ(d.fName, "Κιβωτοειδής οχετός");
    EXPECT_EQ(d.fHeight, 2);
    EXPECT_EQ(d.fWidth, 2);
    EXPECT_EQ(d.fDiameter, 2);
    EXPECT_EQ(d.fPhi1, 45);
    EXPECT_EQ(d.fFinalL, 1.5);
    EXPECT_EQ(d.fKoronidaH, 0.25);
    EXPECT_EQ(d.fPlakaH, 0.07);
    EXPECT_EQ(d.fKoronidaPer, 0.125);
    EXPECT_EQ(d.fSxaraWidthL, 1.5);
    EXPECT_EQ(d.fFytika, 0.3);
    EXPECT_EQ(d.fH0, 0.25);
    EXPECT_EQ(d.fLseID, -1);
    EXPECT_EQ(d.fState.fCalcLevel, 0);
    // Writing back what was read must give the road's own bytes, so the two sides cannot drift
    // apart in layout or defaults unnoticed.
    EXPECT_EQ(WriteTexnikoRecord(d), kept.Bytes());
}

// The record without its wing height and calculation level, as an older
// version wrote it, with the two flag bytes set as given.
std::string WithoutTail(uint8_t first, uint8_t second)
{
    TOrzTexnikoData d = SampleCulvert();
    std::string b = WriteTexnikoRecord(d);
    // Twelve bytes are the 8-byte fH0 and the 4-byte level, so the cut falls between fields, right
    // after the curves.
    b.resize(b.size() - 12);
    const size_t base = 4 + Utf8ToCp1253(d.fName).size();
    b[base + Flags] = static_cast<char>(first);
    b[base + Flags + 1] = static_cast<char>(second);
    return b;
}

TEST(TexnikoRecord, ARecordWithoutTheTailTakesTheLevelFromItsFlags)
{
    struct Case {
        uint8_t first, second;
        int level;
    };
    // The second flag outranks the first: 1,0 gives level 3, but 1,1 gives level 1 just as 0,1
    // does.
    for (const Case c : {Case{0, 0, 0}, Case{1, 0, 3}, Case{0, 1, 1}, Case{1, 1, 1}}) {
        TOrzTexnikoData d;
        ASSERT_TRUE(ReadTexnikoRecord(WithoutTail(c.first, c.second), d));
        EXPECT_EQ(d.fState.fCalcLevel, c.level) << int(c.first) << int(c.second);
        EXPECT_EQ(d.fH0, 0.25);
    }
    // The level at the end, when present, wins over the flags.
    std::string b = WriteTexnikoRecord(SampleCulvert());
    const size_t base = 4 + Utf8ToCp1253(SampleCulvert().fName).size();
    b[base + Flags + 1] = 1;
    TOrzTexnikoData d;
    ASSERT_TRUE(ReadTexnikoRecord(b, d));
    EXPECT_EQ(d.fState.fCalcLevel, 3);
}

TEST(TexnikoRecord, AnOlderShortRecordKeepsTheNewCulvertsValues)
{
    const std::string full = WriteTexnikoRecord(SampleCulvert());
    const size_t base = 4 + Utf8ToCp1253(SampleCulvert().fName).size();
    TOrzTexnikoData d;
    // Cuts right after the two flag bytes, at base + 266 where fLseID would begin. Ending between
    // fields is accepted, and what follows keeps its defaults: -1, 1.5 and 0.3 instead of the
    // sample's 9, 1.25 and 0.35.
    ASSERT_TRUE(ReadTexnikoRecord(full.substr(0, base + Flags + 2), d));
    EXPECT_EQ(d.fKmPos, 120.5);
    EXPECT_EQ(d.fLseID, -1);
    EXPECT_EQ(d.fSxaraWidthL, 1.5);
    EXPECT_EQ(d.fFytika, 0.3);
    // Bytes a newer version appended are skipped.
    TOrzTexnikoData e;
    ASSERT_TRUE(ReadTexnikoRecord(full + std::string(40, '\x55'), e));
    EXPECT_EQ(WriteTexnikoRecord(e), full);
}

TEST(TexnikoRecord, DamagedOrImpossibleRecordsAreRefused)
{
    const TOrzTexnikoData sample = SampleCulvert();
    const std::string full = WriteTexnikoRecord(sample);
    const size_t base = 4 + Utf8ToCp1253(sample.fName).size();
    const size_t curves = base + Outline + 4 + 4 + 12 * 16;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;
    // Each change works on its own copy of the intact record, so a case carries one fault and its
    // refusal can be put down to that.
    const auto with = [&](const char* what, auto change) {
        std::string b = full;
        change(b);
        cases.push_back({what, b});
    };
    with("name longer than the record", [&](std::string& b) { PutInt32(b, 0, 1 << 30); });
    with("negative name length", [&](std::string& b) { PutInt32(b, 0, -1); });
    with("skew NaN", [&](std::string& b) { PutReal(b, base + 8, nan); });
    with("skew 90", [&](std::string& b) { PutReal(b, base + 8, 90); });
    with("skew -90", [&](std::string& b) { PutReal(b, base + 8, -90); });
    with("infinite width", [&](std::string& b) { PutReal(b, base + 24, INFINITY); });
    with("type 2", [&](std::string& b) { PutInt32(b, base + 40, 2); });
    with("fixed quantity 4", [&](std::string& b) { PutInt32(b, base + 100, 4); });
    with("side kind 7", [&](std::string& b) { PutInt32(b, base + 290, 7); });
    with("curve count past its record", [&](std::string& b) { PutInt32(b, curves + 4, 1000000); });
    // This size stays below bit 28, so it is refused for its length. The next case has the right
    // size, 196, and is refused for that bit.
    with("nested size past the record", [&](std::string& b) { PutInt32(b, base + Outline, 0x0FFFFFFF); });
    with("nested record flag", [&](std::string& b) { PutInt32(b, base + Outline, 0x10000000 | (4 + 12 * 16)); });
    with("level 9", [&](std::string& b) { PutInt32(b, b.size() - 4, 9); });
    // Five of the eight bytes of fKmPos remain. A cut inside a field is refused, unlike one
    // between fields.
    cases.push_back({"field cut short", full.substr(0, base + 5)});
    cases.push_back({"level cut short", full.substr(0, full.size() - 2)});
    cases.push_back({"no name length", full.substr(0, 3)});
    for (const Case& c : cases) {
        TOrzTexnikoData d;
        EXPECT_FALSE(ReadTexnikoRecord(c.bytes, d)) << c.what;
    }
    // The skew just inside the limit is kept.
    std::string b = full;
    PutReal(b, base + 8, 89.9);
    TOrzTexnikoData d;
    EXPECT_TRUE(ReadTexnikoRecord(b, d));
    EXPECT_EQ(d.fPhi, 89.9);
    // A type of -1 (sizes not recomputed) is one of the table's values.
    PutInt32(b, base + 40, -1);
    EXPECT_TRUE(ReadTexnikoRecord(b, d));
}

}  // namespace
}  // namespace vialtro
