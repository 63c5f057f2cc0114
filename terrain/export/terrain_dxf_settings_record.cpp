/*
 * Writes the terrain DXF export settings to a stream and reads them back as nested records, one
 * helper pair per settings struct. Record and ReadRecordOf put the begin and end calls around a
 * lambda that handles the fields, and Put and Get move the single values. Fields carry no tags, so
 * each load function must read in exactly the order, widths and nesting its save function writes.
 * Loading works onto objects that already hold defaults: whatever the stream does not supply keeps
 * the value it had. Layer and terrain entries are matched by position, not by name.
 */
#include "terrain/export/terrain_dxf_settings_record.h"

#include "core/log.h"
#include "document/stream_helpers.h"
#include "terrain/export/terrain_dxf_settings.h"

#include <bit>
#include <cstring>
#include <string>

namespace vialtro {

namespace {

// Put and Get copy the bytes of a value as they lie in memory, so the byte order of the machine
// becomes that of the record.
static_assert(std::endian::native == std::endian::little, "the record's fields are little-endian");

// The size of T is the size of the stored field. Callers name T explicitly, so that changing the
// type of a member does not silently change the record.
template <class T>
void Put(TStream& s, T v)
{
    s.WriteBuffer(&v, sizeof v);
}

// A field not there whole leaves the target as it was.
template <class T>
void Get(TStream& s, T& v)
{
    // Reading into a temporary keeps a short read from half overwriting v: with 2 of the 4 bytes
    // of a colour left, the colour stays what it was.
    T read{};
    if (s.Read(&read, sizeof read) == static_cast<int32_t>(sizeof read))
        v = read;
}

void PutBool(TStream& s, bool v) { Put<uint8_t>(s, v ? 1 : 0); }

void GetBool(TStream& s, bool& v)
{
    // Seeded with the present value, so that a failed Get hands the same flag back. Any byte other
    // than 0 counts as true.
    uint8_t b = v ? 1 : 0;
    Get(s, b);
    v = b != 0;
}

// One record around the fields, written or read.
template <class F>
void Record(TStream& s, F&& fields)
{
    StreamBeginRecord(s);
    fields();
    StreamEndRecord(s);
}

// With no record to read, fields is not run and StreamEndRecord is not called, so the targets stay
// as they are. Otherwise the end call follows even when the lambda returns early, because a return
// inside it leaves only the lambda.
template <class F>
void ReadRecordOf(TStream& s, F&& fields)
{
    if (StreamReadRecord(s) < 0)
        return;
    fields();
    StreamEndRecord(s);
}

}  // namespace

void SaveTerrainDxfExportSettingsGeneric(TStream& Stream, const TTerrainDxfExportSettingsGeneric& S)
{
    Record(Stream, [&] {
        PutBool(Stream, S.Output);
        StreamWriteAnsiText(S.Layer, Stream);
        Put<uint32_t>(Stream, S.Color);
    });
}

void LoadTerrainDxfExportSettingsGeneric(TStream& Stream, TTerrainDxfExportSettingsGeneric& S)
{
    ReadRecordOf(Stream, [&] {
        GetBool(Stream, S.Output);
        StreamReadAnsiText(S.Layer, Stream);
        Get(Stream, S.Color);
    });
}

void SaveTerrainDxfExportSettingsLine(TStream& Stream, const TTerrainDxfExportSettingsLine& S)
{
    Record(Stream, [&] {
        PutBool(Stream, S.Output);
        StreamWriteAnsiText(S.Layer, Stream);
        Put<uint32_t>(Stream, S.Color);
        Put<int32_t>(Stream, S.LineWidth);
        StreamWriteAnsiText(S.LineType, Stream);
    });
}

void LoadTerrainDxfExportSettingsLine(TStream& Stream, TTerrainDxfExportSettingsLine& S)
{
    ReadRecordOf(Stream, [&] {
        GetBool(Stream, S.Output);
        StreamReadAnsiText(S.Layer, Stream);
        Get(Stream, S.Color);
        Get(Stream, S.LineWidth);
        StreamReadAnsiText(S.LineType, Stream);
    });
}

void SaveTerrainDxfExportSettingsText(TStream& Stream, const TTerrainDxfExportSettingsText& S)
{
    Record(Stream, [&] {
        PutBool(Stream, S.Output);
        StreamWriteAnsiText(S.Layer, Stream);
        Put<uint32_t>(Stream, S.Color);
        StreamWriteAnsiText(S.FontName, Stream);
        // The styles go out as two flag bytes, not as the bit set, so the record does not depend
        // on the numeric values of vcTFontStyle.
        PutBool(Stream, (S.FontStyle & vcfsBold) != 0);
        PutBool(Stream, (S.FontStyle & vcfsItalics) != 0);
        Put<double>(Stream, S.TextSize);
        Put<int32_t>(Stream, S.DecimalPlaces);
    });
}

void LoadTerrainDxfExportSettingsText(TStream& Stream, TTerrainDxfExportSettingsText& S)
{
    ReadRecordOf(Stream, [&] {
        GetBool(Stream, S.Output);
        StreamReadAnsiText(S.Layer, Stream);
        Get(Stream, S.Color);
        StreamReadAnsiText(S.FontName, Stream);
        // The current styles are the fallback for each flag on its own: if only the bold byte can
        // be read, italics stays as it was.
        bool bold = (S.FontStyle & vcfsBold) != 0, italic = (S.FontStyle & vcfsItalics) != 0;
        GetBool(Stream, bold);
        GetBool(Stream, italic);
        // Built anew from the two flags, so any other bit in FontStyle is dropped.
        S.FontStyle = static_cast<vcTFontStyles>((bold ? vcfsBold : 0) | (italic ? vcfsItalics : 0));
        Get(Stream, S.TextSize);
        Get(Stream, S.DecimalPlaces);
    });
}

void SaveTerrainLayerDxfExportSettings(TStream& Stream, const TTerrainLayerDxfExportSettings& S)
{
    Record(Stream, [&] {
        PutBool(Stream, S.Output);
        Put<uint32_t>(Stream, S.Color);
    });
}

void LoadTerrainLayerDxfExportSettings(TStream& Stream, TTerrainLayerDxfExportSettings& S)
{
    ReadRecordOf(Stream, [&] {
        GetBool(Stream, S.Output);
        Get(Stream, S.Color);
    });
}

void SaveTerrainDxfExportSettings(TStream& Stream, const TTerrainDxfExportSettings& S)
{
    Record(Stream, [&] {
        Record(Stream, [&] { PutBool(Stream, S.Output); });
        Record(Stream, [&] {
            // The count comes first because the loader needs it to know how many layer records to
            // read before the record ends.
            Put<int32_t>(Stream, static_cast<int32_t>(S.Layers.size()));
            for (const auto& l : S.Layers)
                SaveTerrainLayerDxfExportSettings(Stream, *l);
        });
        SaveTerrainDxfExportSettingsGeneric(Stream, S.Points);
        SaveTerrainDxfExportSettingsText(Stream, S.PointNames);
        SaveTerrainDxfExportSettingsText(Stream, S.PointElevations);
        SaveTerrainDxfExportSettingsLine(Stream, S.PointDecorations);
        SaveTerrainDxfExportSettingsLine(Stream, S.Breaklines);
        SaveTerrainDxfExportSettingsLine(Stream, S.Boundaries);
        SaveTerrainDxfExportSettingsGeneric(Stream, S.Triangles);
        // The contour kinds form one group, with the spline values in a further record inside it.
        // The loader has to open the same levels.
        Record(Stream, [&] {
            SaveTerrainDxfExportSettingsLine(Stream, S.ContoursMajor);
            SaveTerrainDxfExportSettingsText(Stream, S.ContoursMajorElevations);
            SaveTerrainDxfExportSettingsLine(Stream, S.ContoursMinor);
            SaveTerrainDxfExportSettingsText(Stream, S.ContoursMinorElevations);
            Record(Stream, [&] {
                PutBool(Stream, S.ContourSplines);
                Put<double>(Stream, S.ContourSplineFactor);
                Put<double>(Stream, S.HeightTextDistance);
            });
        });
    });
}

void LoadTerrainDxfExportSettings(TStream& Stream, TTerrainDxfExportSettings& S)
{
    ReadRecordOf(Stream, [&] {
        ReadRecordOf(Stream, [&] { GetBool(Stream, S.Output); });
        ReadRecordOf(Stream, [&] {
            // Stays 0 when the count cannot be read, so no layer record is touched and every entry
            // keeps its values.
            int32_t count = 0;
            Get(Stream, count);
            // S must already have its layer entries, since none are created here. With 5 stored
            // and 3 present, the first three are read; with 2 stored and 3 present, the third
            // keeps its values. A negative count reads nothing.
            const auto have = static_cast<int32_t>(S.Layers.size());
            if (count != have)
                LogLine("Terrain DXF settings: " + std::to_string(count) + " stored layers for " +
                        std::to_string(have) + " terrain layers; paired by position");
            // A count is trusted no further than the entries there are:
            // stored records beyond them are skipped with the record.
            for (int32_t i = 0; i < count && i < have; ++i)
                LoadTerrainLayerDxfExportSettings(Stream, *S.Layers[static_cast<size_t>(i)]);
        });
        LoadTerrainDxfExportSettingsGeneric(Stream, S.Points);
        LoadTerrainDxfExportSettingsText(Stream, S.PointNames);
        LoadTerrainDxfExportSettingsText(Stream, S.PointElevations);
        LoadTerrainDxfExportSettingsLine(Stream, S.PointDecorations);
        LoadTerrainDxfExportSettingsLine(Stream, S.Breaklines);
        LoadTerrainDxfExportSettingsLine(Stream, S.Boundaries);
        LoadTerrainDxfExportSettingsGeneric(Stream, S.Triangles);
        ReadRecordOf(Stream, [&] {
            LoadTerrainDxfExportSettingsLine(Stream, S.ContoursMajor);
            LoadTerrainDxfExportSettingsText(Stream, S.ContoursMajorElevations);
            LoadTerrainDxfExportSettingsLine(Stream, S.ContoursMinor);
            LoadTerrainDxfExportSettingsText(Stream, S.ContoursMinorElevations);
            ReadRecordOf(Stream, [&] {
                GetBool(Stream, S.ContourSplines);
                Get(Stream, S.ContourSplineFactor);
                Get(Stream, S.HeightTextDistance);
            });
        });
    });
}

void SaveTerrainSetDxfExportSettings(TStream& Stream, const TTerrainSetDxfExportSettings& S)
{
    Record(Stream, [&] {
        Record(Stream, [&] {
            PutBool(Stream, S.Output);
            PutBool(Stream, S.VolumeOutput);
            PutBool(Stream, S.TerrainOutput);
        });
        Record(Stream, [&] {
            Put<int32_t>(Stream, static_cast<int32_t>(S.Terrains.size()));
            for (const auto& t : S.Terrains)
                SaveTerrainDxfExportSettings(Stream, *t);
        });
    });
}

// InsertTerrain appends, so S should come without terrain entries; those already there would stay
// in front of the new ones.
void LoadTerrainSetDxfExportSettings(TStream& Stream, TTerrainSetDxfExportSettings& S,
                                     const std::vector<TTerrain*>& Terrains)
{
    ReadRecordOf(Stream, [&] {
        ReadRecordOf(Stream, [&] {
            GetBool(Stream, S.Output);
            GetBool(Stream, S.VolumeOutput);
            GetBool(Stream, S.TerrainOutput);
        });
        ReadRecordOf(Stream, [&] {
            // No list size equals -1, so an unreadable count is never taken for a project with 0
            // terrains.
            int32_t count = -1;
            Get(Stream, count);
            // Leaves only the inner lambda. The flags read above stay in force, and both records
            // are still closed.
            if (count != static_cast<int32_t>(Terrains.size()))
                return;
            // Each new entry starts with defaults and one layer entry per layer of its terrain,
            // which is what the pairing by position in LoadTerrainDxfExportSettings needs. A
            // terrain whose record is missing keeps those defaults.
            for (TTerrain* t : Terrains)
                LoadTerrainDxfExportSettings(Stream, S.InsertTerrain(t));
        });
    });
}

}  // namespace vialtro
