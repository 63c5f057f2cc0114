/*
 * Checks that sky settings survive defaults, copying, saving and loading. The file-based tests
 * share a fixture that writes one record stream into a container on disk and reads it back through
 * a fresh container, so what they compare has really been stored. One test uses a plain memory
 * stream instead, where no record sizes are available. Loading overlays stored values on what the
 * target already holds, which is why several tests preset the target first.
 */
#include "view3d/sky/sky_settings.h"

#include "document/field_stream.h"
#include "document/kes_file.h"
#include "core/memory_stream.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>

namespace vialtro {
namespace {

class SkySettingsStream : public ::testing::Test {
protected:
    // The test name and process id keep tests that run in parallel from sharing a container.
    std::filesystem::path File =
        std::filesystem::path(::testing::TempDir()) /
        ("sky_settings_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
         std::to_string(::getpid()) + ".qzw");
    void TearDown() override { std::filesystem::remove(File); }

    // Fill gets a newly created, empty stream; a second call within one test replaces the
    // container. The stream is closed before the container that it writes into.
    void Write(const std::function<void(TRecordStream&)>& Fill)
    {
        auto container = TKesFile::Rewrite(File);
        TRecordStream s = TRecordStream::CreateNew(*container, "Sky");
        Fill(s);
        s.Close();
        container->Close();
    }
    // Returns the loader's own result, false when the stream holds no record. Settings is not
    // reset here, so a caller that wants known fallbacks must set them beforehand.
    bool Read(TT3dSkySettings& Settings)
    {
        auto container = TKesFile::CreateRead(File);
        TRecordStream s(*container, "Sky");
        return Settings.LoadFromStream(s);
    }
};

// Sun.Phase is left out because SetDefaults does not touch it. The comparisons are exact, so the
// angles need all their digits: 1.5707963705062866 already departs from pi/2 in the eighth
// decimal.
void ExpectDefaults(const TT3dSkySettings& S)
{
    EXPECT_TRUE(S.Visible);
    EXPECT_EQ(S.StateIndex, 0);
    EXPECT_EQ(S.Fog.Kind, fkLinear);
    EXPECT_EQ(S.Fog.Density, 0.1);
    EXPECT_EQ(S.Sun.Theta, 0.6108652353286743);
    EXPECT_EQ(S.Sun.Size, 1);
    EXPECT_EQ(S.Sun.Flare, 1);
    EXPECT_EQ(S.Sun.LensFlares, 1);
    EXPECT_EQ(S.Moon.Theta, 1.5707963705062866);
    EXPECT_EQ(S.Moon.Phase, 0.75);
    EXPECT_EQ(S.Clouds.Quality, 2);
    EXPECT_EQ(S.Clouds.Cover, 10);
    EXPECT_EQ(S.Clouds.Offset, 0);
    EXPECT_EQ(S.Clouds.Sharpness, 0.5);
    EXPECT_EQ(S.Clouds.Extinction, 2.5);
    EXPECT_EQ(S.Clouds.LightSourceZ, 1);
    EXPECT_EQ(S.Clouds.Brightness, 0);
    EXPECT_EQ(S.Clouds.Contrast, 1);
    EXPECT_EQ(S.Clouds.Gamma, 1);
    EXPECT_EQ(S.Stars.Intensity, 1);
    EXPECT_TRUE(S.Lighting.AffectedByClouds);
}

TEST(SkySettings, DefaultsAndCopyLeaveTheSunPhaseAlone)
{
    TT3dSkySettings s;
    EXPECT_EQ(s.Sun.Phase, 0);
    s.Sun.Phase = 0.3;
    s.SetDefaults();
    ExpectDefaults(s);
    EXPECT_EQ(s.Sun.Phase, 0.3);
    // The two phases start off different from the source to show the contrast: the moon's 0.1 must
    // become 0.75, while the sun's 0.9 must not become 0.3.
    TT3dSkySettings t;
    t.Sun.Phase = 0.9;
    t.Moon.Phase = 0.1;
    t.CopyFrom(s);
    ExpectDefaults(t);
    EXPECT_EQ(t.Sun.Phase, 0.9);
    EXPECT_TRUE(t.States.empty());
}

TEST_F(SkySettingsStream, NineStepsRoundTripWithoutVisibleOrStates)
{
    TT3dSkySettings s;
    s.SetDefaults();
    s.Visible = false;
    s.StateIndex = 7;
    s.Fog = {fkExp2, 0.4};
    s.Sun = {0.1, 0.2, 0.3, 0.4, 0.5};
    s.Moon = {1.1, 1.2, 1.3, 1.4, 1.5};
    s.Clouds = {3, 17, 0.25, 0.75, 4, 0.5, -0.5, 1.5, 0.25};
    s.Stars.Intensity = 0.6;
    s.Lighting.AffectedByClouds = false;
    Write([&](TRecordStream& rs) { s.SaveToStream(rs); });
    // The exact bytes: an outer record holding seven nested ones.
    {
        auto container = TKesFile::CreateRead(File);
        TRecordStream rs(*container, "Sky");
        const int32_t outer = StreamReadRecord(rs);
        // Each nested record adds a four-byte size to its payload: 28 + 4 + 9 + 40 + 40 + 64 + 8 +
        // 1 = 194. The outer record's own size field is not counted. Adding a stored field changes
        // these numbers.
        EXPECT_EQ(outer, 7 * 4 + 4 + (1 + 8) + 40 + 40 + (8 + 56) + 8 + 1);
        const int32_t sizes[] = {4, 9, 40, 40, 64, 8, 1};
        for (int32_t size : sizes) {
            EXPECT_EQ(StreamReadRecord(rs), size);
            // Ending a record with its payload unread moves on to the next one, so the loop can
            // check sizes alone.
            StreamEndRecord(rs);
        }
        StreamEndRecord(rs);
    }
    TT3dSkySettings t;
    t.SetDefaults();
    ASSERT_TRUE(Read(t));
    // Still the default true although false was saved, since visibility is not stored. Sun.Phase,
    // which defaults and copying skip, is stored.
    EXPECT_TRUE(t.Visible);
    EXPECT_EQ(t.StateIndex, 7);
    EXPECT_EQ(t.Fog.Kind, fkExp2);
    EXPECT_EQ(t.Fog.Density, 0.4);
    EXPECT_EQ(t.Sun.Phase, 0.5);
    EXPECT_EQ(t.Moon.LensFlares, 1.4);
    EXPECT_EQ(t.Clouds.Quality, 3);
    EXPECT_EQ(t.Clouds.Cover, 17);
    EXPECT_EQ(t.Clouds.Brightness, -0.5);
    EXPECT_EQ(t.Clouds.Gamma, 0.25);
    EXPECT_EQ(t.Stars.Intensity, 0.6);
    EXPECT_FALSE(t.Lighting.AffectedByClouds);
}

TEST_F(SkySettingsStream, StoredIndexAndQualityOutOfRangeAreHeldToThePresets)
{
    struct TCase {
        int32_t Index, Quality, WantIndex, WantQuality;
    };
    // Indices are held to 0..12 and qualities to 0..3, so 13 and 4 come back as 12 and 3. The last
    // case lies on the bounds and must pass unchanged.
    for (const TCase& c : {TCase{13, 4, 12, 3}, TCase{-1, -5, 0, 0}, TCase{2147483647, 2147483647, 12, 3},
                           TCase{12, 0, 12, 0}}) {
        TT3dSkySettings s;
        s.SetDefaults();
        s.StateIndex = c.Index;
        s.Clouds.Quality = c.Quality;
        Write([&](TRecordStream& rs) { s.SaveToStream(rs); });
        TT3dSkySettings t;
        ASSERT_TRUE(Read(t));
        EXPECT_EQ(t.StateIndex, c.WantIndex) << c.Index;
        EXPECT_EQ(t.Clouds.Quality, c.WantQuality) << c.Quality;
    }
}

TEST_F(SkySettingsStream, ShortOrDamagedRecordsKeepTheFieldsTheyLack)
{
    // Only the index record and half of the fog record; a non-finite sun angle.
    Write([](TRecordStream& rs) {
        TFieldWriter w(rs);
        // The first begin opens the outer record; the nested ones follow in stored order: index,
        // fog, sun.
        StreamBeginRecord(rs);
        StreamBeginRecord(rs);
        w.Int32(4);
        StreamEndRecord(rs);
        StreamBeginRecord(rs);
        w.Byte(9);  // no such fog kind
        StreamEndRecord(rs);
        StreamBeginRecord(rs);
        w.Double(std::numeric_limits<double>::quiet_NaN());
        StreamEndRecord(rs);
        StreamEndRecord(rs);
    });
    TT3dSkySettings t;
    t.SetDefaults();
    ASSERT_TRUE(Read(t));
    EXPECT_EQ(t.StateIndex, 4);
    // Kind 9 is refused, and the absent density stays at 0.1. The NaN angle is dropped too, yet
    // the valid index before them is kept.
    EXPECT_EQ(t.Fog.Kind, fkLinear);
    EXPECT_EQ(t.Fog.Density, 0.1);
    EXPECT_EQ(t.Sun.Theta, 0.6108652353286743);
    EXPECT_EQ(t.Clouds.Cover, 10);
    // Nothing at all: no record.
    Write([](TRecordStream&) {});
    EXPECT_FALSE(Read(t));
}

// A video state sent over the network carries its sky over a plain memory
// stream, whose record controls answer 0: the fields must still be read.
TEST(SkySettings, FieldsOverAPlainStreamAreReadNotSkippedAsEmptyRecords)
{
    TT3dSkySettings s;
    s.StateIndex = 4;
    s.Fog.Density = 0.25;
    s.Clouds.Cover = 3;
    s.Lighting.AffectedByClouds = false;
    TMemoryStream m;
    s.SaveToStream(m);
    // Reading the marker back intact shows that loading consumed exactly the bytes that saving
    // wrote, so data following the sky stays aligned.
    const int32_t marker = 12345;
    m.WriteBuffer(&marker, 4);
    m.SetPosition(0);
    TT3dSkySettings r;
    ASSERT_TRUE(r.LoadFromStream(m));
    EXPECT_EQ(r.StateIndex, 4);
    EXPECT_EQ(r.Fog.Density, 0.25);
    EXPECT_EQ(r.Clouds.Cover, 3);
    EXPECT_FALSE(r.Lighting.AffectedByClouds);
    int32_t after = 0;
    m.ReadBuffer(&after, 4);
    EXPECT_EQ(after, marker);
}

}  // namespace
}  // namespace vialtro
