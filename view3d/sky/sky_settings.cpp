/*
 * Holds the defaults, copying and stream format of the sky settings. Saving writes one outer
 * record with seven inner ones: state index, fog, sun, moon, clouds, stars and lighting. Fields
 * carry no names, so SaveToStream and LoadFromStream must keep the same order. Loading overwrites
 * only what arrives whole, then clamps the two values that select presets and texture sizes.
 */
#include "view3d/sky/sky_settings.h"

#include "document/field_stream.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "view3d/sky/sky_state.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

// Reads the fields of one nested record; what does not come whole keeps
// its value.
class TSkyRecordReader {
public:
    TSkyRecordReader(TStream& Stream, int32_t Length) : Reader(Stream, Length) {}
    void Double(double& V)
    {
        // The value is read before the test, because Complete can tell only afterwards whether it
        // arrived whole. The other readers follow the same order.
        const double d = Reader.Double();
        if (Reader.Complete() && std::isfinite(d))
            V = d;
    }
    void Int32(int32_t& V)
    {
        const int32_t d = Reader.Int32();
        if (Reader.Complete())
            V = d;
    }
    void Bool(bool& V)
    {
        const uint8_t d = Reader.Byte();
        if (Reader.Complete())
            V = d != 0;
    }
    void FogKind(TT3dFogKind& V)
    {
        const uint8_t d = Reader.Byte();
        // Bytes above 2 name no fog kind and are dropped, so the enum never holds an undeclared
        // value from a stream.
        if (Reader.Complete() && d <= fkExp2)
            V = TT3dFogKind(d);
    }

private:
    TFieldReader Reader;
};

// Opens one inner record, lets Read take its fields and closes it. Without a record it returns
// before the closing call, so opens and closes stay paired and the caller's values stand.
template <class F>
void ReadNested(TStream& Stream, F&& Read)
{
    const int32_t length = StreamReadRecord(Stream);
    if (length < 0)
        return;
    {
        // A plain stream (a video state sent over the network) answers the
        // record controls with 0 and holds the fields end to end: its
        // length is not known, not empty.
        TSkyRecordReader r(Stream, dynamic_cast<TRecordStream*>(&Stream) ? length : -1);
        Read(r);
    }
    StreamEndRecord(Stream);
}

// WithPhase is false for the sun, whose Phase keeps its own value through a copy even though it
// travels in the stream.
void CopyBody(TT3dSkyBodySettings& D, const TT3dSkyBodySettings& S, bool WithPhase)
{
    D.Theta = S.Theta;
    D.Size = S.Size;
    D.Flare = S.Flare;
    D.LensFlares = S.LensFlares;
    if (WithPhase)
        D.Phase = S.Phase;
}

}  // namespace

TT3dSkySettings::TT3dSkySettings() = default;
TT3dSkySettings::~TT3dSkySettings() = default;

void TT3dSkySettings::SetDefaults()
{
    Visible = true;
    StateIndex = 0;
    // These braces fill the structs by position, so reordering the fields in the header would
    // silently move the defaults.
    Fog = {fkLinear, 0.1};
    Sun.Theta = 0.6108652353286743;
    Sun.Size = 1;
    Sun.Flare = 1;
    Sun.LensFlares = 1;
    // Theta is 90 degrees; the phase of 0.75 stands for three quarters of a turn.
    Moon = {1.5707963705062866, 1, 1, 1, 0.75};
    // Quality 2 gives a texture 512 texels wide, and Cover 10 of 20 a density of 0.5 before a
    // preset's adjustments.
    Clouds = {2, 10, 0.0, 0.5, 2.5, 1.0, 0.0, 1.0, 1.0};
    Stars.Intensity = 1;
    Lighting.AffectedByClouds = true;
}

void TT3dSkySettings::CopyFrom(const TT3dSkySettings& Other)
{
    if (&Other == this)
        return;
    // Visible is copied but not stored in streams. States is left out because its unique pointers
    // belong to one sky.
    Visible = Other.Visible;
    StateIndex = Other.StateIndex;
    Fog = Other.Fog;
    CopyBody(Sun, Other.Sun, false);
    CopyBody(Moon, Other.Moon, true);
    Clouds = Other.Clouds;
    Stars = Other.Stars;
    Lighting = Other.Lighting;
}

void TT3dSkySettings::SaveToStream(TStream& Stream) const
{
    TFieldWriter w(Stream);
    StreamBeginRecord(Stream);
    StreamBeginRecord(Stream);
    w.Int32(StateIndex);
    StreamEndRecord(Stream);
    StreamBeginRecord(Stream);
    w.Byte(uint8_t(Fog.Kind));
    w.Double(Fog.Density);
    StreamEndRecord(Stream);
    // Both bodies share one layout, so the sun's Phase is written as well and keeps the two
    // records alike.
    for (const TT3dSkyBodySettings* b : {&Sun, &Moon}) {
        StreamBeginRecord(Stream);
        for (double v : {b->Theta, b->Size, b->Flare, b->LensFlares, b->Phase})
            w.Double(v);
        StreamEndRecord(Stream);
    }
    StreamBeginRecord(Stream);
    w.Int32(Clouds.Quality);
    w.Int32(Clouds.Cover);
    for (double v : {Clouds.Offset, Clouds.Sharpness, Clouds.Extinction, Clouds.LightSourceZ, Clouds.Brightness,
                     Clouds.Contrast, Clouds.Gamma})
        w.Double(v);
    StreamEndRecord(Stream);
    StreamBeginRecord(Stream);
    w.Double(Stars.Intensity);
    StreamEndRecord(Stream);
    StreamBeginRecord(Stream);
    w.Bool(Lighting.AffectedByClouds);
    StreamEndRecord(Stream);
    StreamEndRecord(Stream);
}

bool TT3dSkySettings::LoadFromStream(TStream& Stream)
{
    const int32_t length = StreamReadRecord(Stream);
    // Nothing has been changed yet when no record follows, so a false return leaves the settings
    // as they were.
    if (length < 0)
        return false;
    ReadNested(Stream, [&](TSkyRecordReader& r) { r.Int32(StateIndex); });
    ReadNested(Stream, [&](TSkyRecordReader& r) {
        r.FogKind(Fog.Kind);
        r.Double(Fog.Density);
    });
    // The loop order must match the one in SaveToStream, as nothing in the stream tells sun from
    // moon.
    for (TT3dSkyBodySettings* b : {&Sun, &Moon})
        ReadNested(Stream, [&](TSkyRecordReader& r) {
            for (double* v : {&b->Theta, &b->Size, &b->Flare, &b->LensFlares, &b->Phase})
                r.Double(*v);
        });
    ReadNested(Stream, [&](TSkyRecordReader& r) {
        r.Int32(Clouds.Quality);
        r.Int32(Clouds.Cover);
        for (double* v : {&Clouds.Offset, &Clouds.Sharpness, &Clouds.Extinction, &Clouds.LightSourceZ,
                          &Clouds.Brightness, &Clouds.Contrast, &Clouds.Gamma})
            r.Double(*v);
    });
    ReadNested(Stream, [&](TSkyRecordReader& r) { r.Double(Stars.Intensity); });
    ReadNested(Stream, [&](TSkyRecordReader& r) { r.Bool(Lighting.AffectedByClouds); });
    StreamEndRecord(Stream);
    // An index outside the presets would make every application fail, and
    // a quality beyond the offered ones would ask for textures of 2^31 texels.
    StateIndex = std::clamp(StateIndex, 0, SkyStateCount - 1);
    // Quality 9 becomes 3, a texture side of 2^10 = 1024.
    Clouds.Quality = std::clamp(Clouds.Quality, 0, SkyCloudQualityMax);
    return true;
}

}  // namespace vialtro
