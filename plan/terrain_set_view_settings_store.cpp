/*
 * Stores the settings as nested records and reads them back field by field in the same order.
 * Saving and loading functions form pairs that must change together, since position is what tells
 * one field from another. Loading overwrites a field only with a complete, acceptable value, so
 * the target must hold its defaults beforehand. It must also be bound to its volume and terrain
 * set, because chunk and terrain entries are matched by position. An opened record is closed even
 * when its fields were read in part, which moves the stream on to the next one.
 */
#include "plan/terrain_set_view_settings_store.h"

#include "plan/terrain_set_view_settings.h"
#include "plan/terrain_volume_legend.h"

#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "engine/polygon_pattern.h"
#include "graphics/polygon_pattern.h"
#include "terrain/color_scale2.h"
#include "terrain/color_scale_legend.h"
#include "terrain/scale_lists.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_volume.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

using Source = TTerrainSetShadingColorSource;

// ---- writing ----

// One record: opened, filled by body, closed.
template <class F>
void Record(TStream& St, F body)
{
    StreamBeginRecord(St);
    body(TFieldWriter(St));
    StreamEndRecord(St);
}

void Src(TFieldWriter& w, const TTerrainSetShadingCommon& c) { w.Byte(static_cast<uint8_t>(c.Source)); }

// ---- reading ----

// The fields of an open record, each kept at its value when the record
// ends before it or holds no sound value for it.
class TIn {
public:
    explicit TIn(TStream& St) : R(St) {}
    void Bool(bool& f)
    {
        // Whether the record held the value is known only after the read, hence the copy before f
        // is touched; the other readers here work alike.
        const bool v = R.Bool();
        if (R.Complete())
            f = v;
    }
    void Src(Source& f)
    {
        const uint8_t v = R.Byte();
        // The bound relies on csSlope being the last source; one added after it would be ignored
        // on loading until this test is changed.
        if (R.Complete() && v <= static_cast<uint8_t>(Source::csSlope))
            f = static_cast<Source>(v);
    }
    void Color(uint32_t& f)
    {
        const uint32_t v = R.UInt32();
        // Keeps the low 24 bits, as saving does: 0xFF336699 is stored and read as 0x336699.
        if (R.Complete())
            f = v & 0xFFFFFFu;
    }
    void Real(double& f)
    {
        const double v = R.Double();
        if (R.Complete() && std::isfinite(v))
            f = v;
    }
    void Int(int32_t& f)
    {
        const int32_t v = R.Int32();
        if (R.Complete())
            f = v;
    }
    bool Complete() const { return R.Complete(); }

    TFieldReader R;
};

// One record read by body when it is there; closed in every case. False
// when there was none.
template <class F>
bool ReadRec(TStream& St, F body)
{
    // A negative result means no record, yet StreamEndRecord is still owed. The return value says
    // that a record was there, not that it held all its fields.
    const bool present = StreamReadRecord(St) >= 0;
    if (present) {
        TIn in(St);
        body(in);
    }
    StreamEndRecord(St);
    return present;
}

void WriteScale(TStream& St, const TTerrainSetColorMappingCommon& M)
{
    static const TColorScale2 empty;
    WriteColorScale2(St, M.ColorScale ? *M.ColorScale : empty);
}

// The stored scale into the mapping's scale (a sound one only); false
// when the record holds none, and the rest of the record is then unread.
bool ReadScale(TStream& St, TTerrainSetColorMappingCommon& M)
{
    // Read into a local scale first, so that a broken record leaves the mapping's own scale as it
    // was.
    TColorScale2 read;
    try {
        ReadColorScale2(St, read);
        // A scale must have intervals with their shades and, unless it is the one infinite
        // interval, finite limits that the drawing can span.
        if (read.GetCount() <= 0 || read.Shades().Count() < read.GetCount())
            return false;
        // Testing the difference catches an infinite or NaN limit and also a span too wide for a
        // double: limits of -1e308 and 1e308 are finite, but their difference overflows to
        // infinity and the scale is refused.
        if (!read.IsSingleInfiniteInterval() && !std::isfinite(read.MaxRealValue() - read.MinRealValue()))
            return false;
    } catch (const EScaleList&) {
        return false;
    }
    TColorScale2& scale = M.Scale();
    // The mapping's scale keeps its own name, not the stored one, so the name is carried across
    // the clearing and copying.
    const std::string name = scale.Name;
    scale.Clear();
    scale.CopyFrom(read);
    scale.Name = name;
    return true;
}

// The place the panel keeps (read, set up or dropped by the user), so that
// it docks there again when read; not where the last paint's layout found
// room for it.
void WritePlacement(TStream& St, const TDrawablePanel* Panel)
{
    // The panel is constant and its current position may differ from its kept place, so the kept
    // place goes into a throwaway legend that is written instead. Without a panel the layout is
    // written all the same, docked top left, to keep the record's shape.
    TColorScaleLegend scratch(static_cast<TGrx*>(nullptr));
    scratch.Align = Panel ? Panel->Place.Align : TDrawablePanelAlign::alTopLeft;
    if (Panel) {
        scratch.Left = Panel->Place.Left;
        scratch.Top = Panel->Place.Top;
        scratch.Collapsed = Panel->Collapsed;
    }
    WriteDrawablePanelLayout(St, scratch);
}

void ReadPlacement(TStream& St, TDrawablePanel* Panel)
{
    if (Panel) {
        ReadDrawablePanelLayout(St, *Panel);
        return;
    }
    // The stored layout is still read, into a legend that is thrown away, so that the stream moves
    // past it.
    TColorScaleLegend none(static_cast<TGrx*>(nullptr));
    ReadDrawablePanelLayout(St, none);
}

}  // namespace

// ---- layer, terrain view ----

void SaveTerrainLayerSettings(TStream& St, const TTerrainLayerSettings& Layer)
{
    Record(St, [&](TFieldWriter w) {
        w.Bool(Layer.Visible);
        w.Bool(Layer.Selectable);
        w.UInt32(Layer.Color & 0xFFFFFFu);
    });
}

void LoadTerrainLayerSettings(TStream& St, TTerrainLayerSettings& Layer)
{
    ReadRec(St, [&](TIn& in) {
        in.Bool(Layer.Visible);
        in.Bool(Layer.Selectable);
        in.Color(Layer.Color);
    });
}

// Neither the terrain nor ForPrinting is stored, so loading has to pair these records with
// existing entries by position.
void WriteTerrainViewSettings(TStream& St, const TTerrainViewSettings& S)
{
    StreamBeginRecord(St);
    Record(St, [&](TFieldWriter w) {
        w.Bool(S.Visible);
        w.Bool(S.Selectable);
        w.UInt32(S.Color & 0xFFFFFFu);
    });
    Record(St, [&](TFieldWriter w) {
        w.Bool(S.Points);
        w.Bool(S.PointElevations);
        w.Bool(S.PointNames);
    });
    Record(St, [&](TFieldWriter w) {
        w.Bool(S.Lines);
        w.Bool(S.Breaklines);
        w.Bool(S.Boundaries);
    });
    Record(St, [&](TFieldWriter w) {
        w.Bool(S.Triangles);
        w.Bool(S.TriangleEdges);
        w.Bool(S.TriangleFaces);
    });
    Record(St, [&](TFieldWriter w) {
        w.Bool(S.Contours);
        w.Bool(S.ContourElevations);
        w.Bool(S.ContourSplines);
        w.Double(S.ContourSplineFactor);
        w.Double(S.HeightTextDistance);
    });
    // No count is written: the reader stops at the first layer record it does not find.
    StreamBeginRecord(St);
    for (const TTerrainLayerSettings& l : S.Layers)
        SaveTerrainLayerSettings(St, l);
    StreamEndRecord(St);
    Record(St, [&](TFieldWriter w) {
        for (int32_t d : S.DecimalPlaces)
            w.Int32(d);
    });
    StreamEndRecord(St);
}

void ReadTerrainViewSettings(TStream& St, TTerrainViewSettings& S)
{
    if (StreamReadRecord(St) >= 0) {
        // The && chain stops at the first missing record and then leaves the layers and decimal
        // places alone too. A record that is present but short does not stop it; its absent fields
        // keep their values.
        const bool fixed = ReadRec(St, [&](TIn& in) {
            in.Bool(S.Visible);
            in.Bool(S.Selectable);
            in.Color(S.Color);
        }) && ReadRec(St, [&](TIn& in) {
            in.Bool(S.Points);
            in.Bool(S.PointElevations);
            in.Bool(S.PointNames);
        }) && ReadRec(St, [&](TIn& in) {
            in.Bool(S.Lines);
            in.Bool(S.Breaklines);
            in.Bool(S.Boundaries);
        }) && ReadRec(St, [&](TIn& in) {
            in.Bool(S.Triangles);
            in.Bool(S.TriangleEdges);
            in.Bool(S.TriangleFaces);
        }) && ReadRec(St, [&](TIn& in) {
            in.Bool(S.Contours);
            in.Bool(S.ContourElevations);
            in.Bool(S.ContourSplines);
            in.Real(S.ContourSplineFactor);
            in.Real(S.HeightTextDistance);
        });
        if (fixed) {
            // The layers by position: missing ones keep their defaults, surplus
            // ones are skipped when the record closes.
            if (StreamReadRecord(St) >= 0) {
                for (TTerrainLayerSettings& l : S.Layers) {
                    bool present = false;
                    // Reads the same fields as LoadTerrainLayerSettings, but keeps the result,
                    // which the loop needs to stop at the end of the stored layers. Both must
                    // follow SaveTerrainLayerSettings.
                    present = ReadRec(St, [&](TIn& in) {
                        in.Bool(l.Visible);
                        in.Bool(l.Selectable);
                        in.Color(l.Color);
                    });
                    if (!present)
                        break;
                }
            }
            StreamEndRecord(St);
            ReadRec(St, [&](TIn& in) {
                for (int32_t& d : S.DecimalPlaces)
                    in.Int(d);
            });
        }
    }
    StreamEndRecord(St);
}

// ---- shading ----

void SaveTerrainSetColorMapping(TStream& St, const TTerrainSetColorMapping& M)
{
    // Three mapping records follow inside the outer one, in the order aspect, elevation, slope,
    // then the record of the shared legend switch. Elevation alone has the extra Boundaries flag
    // between Continuous and the placement.
    StreamBeginRecord(St);
    StreamBeginRecord(St);
    WriteScale(St, M.Aspect);
    TFieldWriter(St).Bool(M.Aspect.Continuous);
    WritePlacement(St, M.Aspect.Legend.get());
    StreamEndRecord(St);
    StreamBeginRecord(St);
    WriteScale(St, M.Elevation);
    TFieldWriter(St).Bool(M.Elevation.Continuous);
    TFieldWriter(St).Bool(M.Elevation.Boundaries);
    WritePlacement(St, M.Elevation.Legend.get());
    StreamEndRecord(St);
    StreamBeginRecord(St);
    WriteScale(St, M.Slope);
    TFieldWriter(St).Bool(M.Slope.Continuous);
    WritePlacement(St, M.Slope.Legend.get());
    StreamEndRecord(St);
    Record(St, [&](TFieldWriter w) { w.Bool(M.Legend); });
    StreamEndRecord(St);
}

void LoadTerrainSetColorMapping(TStream& St, TTerrainSetColorMapping& M)
{
    if (StreamReadRecord(St) >= 0) {
        // Reads one mapping; boundaries is null for the mappings that store no such flag. When
        // ReadScale refuses the scale, the flags and placement behind it are left unread and
        // closing the record skips them, so the next mapping starts in the right place.
        auto mapping = [&St](TTerrainSetColorMappingCommon& c, bool* boundaries) {
            if (StreamReadRecord(St) >= 0 && ReadScale(St, c)) {
                TIn in(St);
                in.Bool(c.Continuous);
                if (boundaries)
                    in.Bool(*boundaries);
                if (in.Complete())
                    ReadPlacement(St, c.Legend.get());
            }
            StreamEndRecord(St);
        };
        mapping(M.Aspect, nullptr);
        mapping(M.Elevation, &M.Elevation.Boundaries);
        mapping(M.Slope, nullptr);
        ReadRec(St, [&](TIn& in) { in.Bool(M.Legend); });
        // The elevation scale and flags may have changed, so a texture made from them no longer
        // holds.
        M.Elevation.InvalidateTexture();
    }
    StreamEndRecord(St);
}

void WriteTerrainShading(TStream& St, const TTerrainSetShading& S)
{
    StreamBeginRecord(St);
    Record(St, [&](TFieldWriter w) { Src(w, S.Points); });
    Record(St, [&](TFieldWriter w) { Src(w, S.Lines); });
    StreamBeginRecord(St);
    TFieldWriter(St).Byte(static_cast<uint8_t>(S.Triangles.Source));
    Record(St, [&](TFieldWriter w) {
        const TTerrainSetShadingTriangleLighting& l = S.Triangles.Lighting;
        w.Bool(l.Enabled);
        w.Double(l.Direction.X);
        w.Double(l.Direction.Y);
        w.Double(l.Direction.Z);
        w.Double(l.Ambient);
    });
    StreamEndRecord(St);
    Record(St, [&](TFieldWriter w) { Src(w, S.Contours); });
    SaveTerrainSetColorMapping(St, S.ColorMapping);
    StreamEndRecord(St);
}

void ReadTerrainShading(TStream& St, TTerrainSetShading& S)
{
    if (StreamReadRecord(St) >= 0) {
        // Unlike the terrain view's chain, these results are ignored: a missing record keeps its
        // own values and the next is still tried.
        ReadRec(St, [&](TIn& in) { in.Src(S.Points.Source); });
        ReadRec(St, [&](TIn& in) { in.Src(S.Lines.Source); });
        if (StreamReadRecord(St) >= 0) {
            TIn src(St);
            src.Src(S.Triangles.Source);
            // This asks whether the byte was there, not whether it was accepted: an unknown source
            // keeps the old one, and the lighting is still read.
            if (src.Complete())
                ReadRec(St, [&](TIn& in) {
                    TTerrainSetShadingTriangleLighting& l = S.Triangles.Lighting;
                    in.Bool(l.Enabled);
                    in.Real(l.Direction.X);
                    in.Real(l.Direction.Y);
                    in.Real(l.Direction.Z);
                    in.Real(l.Ambient);
                });
        }
        StreamEndRecord(St);
        ReadRec(St, [&](TIn& in) { in.Src(S.Contours.Source); });
        LoadTerrainSetColorMapping(St, S.ColorMapping);
    }
    StreamEndRecord(St);
}

// ---- terrain part ----

void SaveTerrainSetViewSettingsTerrain(TStream& St, const TTerrainSetViewSettingsTerrain& T)
{
    StreamBeginRecord(St);
    Record(St, [&](TFieldWriter w) { w.Bool(T.Visible); });
    WriteTerrainShading(St, T.Shading);
    StreamBeginRecord(St);
    TFieldWriter(St).Int32(T.Count());
    for (const auto& s : T.Settings)
        WriteTerrainViewSettings(St, *s);
    StreamEndRecord(St);
    StreamEndRecord(St);
}

// Entries are created before the stored ones are read, since stored entries carry no terrain and
// go to existing ones by index. The terrains of the set must therefore come in the order they had
// when saved.
void LoadTerrainSetViewSettingsTerrain(TStream& St, TTerrainSetViewSettingsTerrain& T,
                                       const TTerrainSet* TerrainSet)
{
    // Every terrain of the set gets its entry, read or not, so that lookups
    // by terrain never miss one.
    auto insertAll = [&] {
        if (TerrainSet)
            for (const auto& t : TerrainSet->Terrains)
                T.InsertTerrain(t.get());
    };
    if (StreamReadRecord(St) < 0) {
        StreamEndRecord(St);
        insertAll();
        return;
    }
    ReadRec(St, [&](TIn& in) { in.Bool(T.Visible); });
    ReadTerrainShading(St, T.Shading);
    if (StreamReadRecord(St) >= 0) {
        TIn in(St);
        int32_t count = -1;
        in.Int(count);
        insertAll();
        // Five stored entries for three terrains give min(5, 3) = 3, and closing the record skips
        // the other two; two stored for three leave the third at its defaults. A negative or
        // absent count reads nothing.
        const int32_t n = std::min<int64_t>(std::max(count, 0), T.Count());
        for (int32_t i = 0; i < n; ++i)
            ReadTerrainViewSettings(St, T.GetViewSettings(i));
    } else {
        insertAll();
    }
    StreamEndRecord(St);
    StreamEndRecord(St);
}

void LoadTerrainSetViewSettingsTerrain(TStream& St, TTerrainSetViewSettingsTerrain& T)
{
    LoadTerrainSetViewSettingsTerrain(St, T, nullptr);
}

// ---- volume ----

void SaveTerrainSetVolumeClass(TStream& St, const TTerrainVolumeClassSettings& C)
{
    StreamBeginRecord(St);
    TFieldWriter w(St);
    w.Bool(C.Visible);
    w.UInt32(C.Color & 0xFFFFFFu);
    if (C.Pattern && C.Pattern->Tag == ppGeometric) {
        SavePolygonPattern(St, *C.Pattern);
    } else {
        // No hatch to store (none in the program's library): an empty
        // record, which reading passes over.
        StreamBeginRecord(St);
        StreamEndRecord(St);
    }
    w.Int32(static_cast<int32_t>(C.Chunks.size()));
    for (const auto& c : C.Chunks)
        Record(St, [&](TFieldWriter r) { r.Bool(c->Visible); });
    StreamEndRecord(St);
}

void LoadTerrainSetVolumeClass(TStream& St, TTerrainVolumeClassSettings& C)
{
    // The entries must match the class's chunks before the stored count is compared with their
    // number.
    C.MatchChunks();
    if (StreamReadRecord(St) >= 0) {
        TIn in(St);
        in.Bool(C.Visible);
        in.Color(C.Color);
        if (in.Complete()) {
            // Loaded aside and copied only when it holds a pattern, so a record without a hatch
            // leaves the present one in place.
            TPolygonPattern read(ppGeometric, "", "", nullptr);
            if (LoadPolygonPattern(St, read) && read.Pattern)
                C.Pattern->CopyFrom(read);
            TIn count(St);
            int32_t n = -1;
            count.Int(n);
            // Another number of chunks than the class has: the chunks keep
            // their defaults.
            if (count.Complete() && n == static_cast<int32_t>(C.Chunks.size()))
                for (auto& c : C.Chunks)
                    if (!ReadRec(St, [&](TIn& r) { r.Bool(c->Visible); }))
                        break;
        }
    }
    StreamEndRecord(St);
}

void SaveTerrainSetVolume(TStream& St, const TTerrainSetViewSettingsVolume& V)
{
    StreamBeginRecord(St);
    Record(St, [&](TFieldWriter w) {
        // LoadTerrainSetVolume lists the same seven flags in the same order; the two lists must be
        // edited together.
        for (bool b : {V.Visible, V.Prisms, V.PrismEdges, V.PrismLighting, V.Verbose, V.Centroids, V.Legend})
            w.Bool(b);
    });
    WritePlacement(St, V.LegendPanel.get());
    SaveTerrainSetVolumeClass(St, V.Cuttings);
    SaveTerrainSetVolumeClass(St, V.Fillings);
    StreamEndRecord(St);
}

void LoadTerrainSetVolume(TStream& St, TTerrainSetViewSettingsVolume& V)
{
    if (StreamReadRecord(St) >= 0) {
        ReadRec(St, [&](TIn& in) {
            for (bool* b : {&V.Visible, &V.Prisms, &V.PrismEdges, &V.PrismLighting, &V.Verbose, &V.Centroids,
                            &V.Legend})
                in.Bool(*b);
        });
        ReadDrawablePanelLayout(St, *V.LegendPanel);
        LoadTerrainSetVolumeClass(St, V.Cuttings);
        LoadTerrainSetVolumeClass(St, V.Fillings);
    }
    StreamEndRecord(St);
}

// ---- the set ----

void SaveTerrainSetViewSettings(TStream& St, const TTerrainSetViewSettings& S)
{
    StreamBeginRecord(St);
    TFieldWriter(St).Bool(S.Visible);
    SaveTerrainSetVolume(St, S.Volume);
    SaveTerrainSetViewSettingsTerrain(St, S.Terrain);
    StreamEndRecord(St);
}

void LoadTerrainSetViewSettings(TStream& St, TTerrainSetViewSettings& S)
{
    if (StreamReadRecord(St) >= 0) {
        TIn in(St);
        in.Bool(S.Visible);
        LoadTerrainSetVolume(St, S.Volume);
        // S.TerrainSet is filled in by SetRenderer, so that has to run first; while it is null,
        // terrains get no entries here.
        LoadTerrainSetViewSettingsTerrain(St, S.Terrain, S.TerrainSet);
    } else {
        // Called even with no record for the set, because it also gives every terrain of the set
        // its entry.
        LoadTerrainSetViewSettingsTerrain(St, S.Terrain, S.TerrainSet);
    }
    StreamEndRecord(St);
}

}  // namespace vialtro
