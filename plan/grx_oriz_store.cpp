// The plan view's block of the project file.
//
// Record: Int32 0, ViewX, ViewY, ViewScaleX, ViewScaleY (doubles), three
// bytes 0 and Int32 0, then 49 switch bytes (FlagBytes below). Then three
// multi-records: the drawing layers (two bytes each: Visible, Selectable),
// an empty one, and the roads (28 bytes and the Int32 ShowPathAllLeftRight
// as the 26th field).
#include "plan/grx_oriz.h"

#include "plan/plan_contents.h"
#include "plan/terrain_set_view_settings.h"
#include "plan/terrain_set_view_settings_store.h"

#include "core/log.h"
#include "document/field_stream.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "graphics/drawing.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vialtro {

namespace {

// One switch byte: the field it comes from, and whether reading sets it
// (the volume and terrain bytes are written but not read back: their
// settings come with the terrain view settings). No field: a byte 0.
struct TFlagByte {
    bool* Field;
    bool Read;
};

std::vector<TFlagByte> FlagBytes(TGrxPlanViewSettings& v, bool& workspaceVisible)
{
    TTerrainSetViewSettings& ts = *v.TerrainSet;
    TFlagByte zero{nullptr, false};
    auto kept = [](bool& f) { return TFlagByte{&f, true}; };
    auto shown = [](bool& f) { return TFlagByte{&f, false}; };
    return {kept(v.RoadsVisible),
            shown(ts.Terrain.Visible),
            kept(v.TerrainSelectable),
            zero,
            shown(ts.Volume.Fillings.Visible),
            zero,
            shown(ts.Volume.Cuttings.Visible),
            shown(ts.Volume.PrismLighting),
            shown(ts.Volume.Verbose),
            shown(ts.Volume.Legend),
            kept(v.DrawingVisible),
            kept(v.DrawingPointsVisible),
            kept(v.PlaisiaVisible),
            kept(v.GridVisible),
            kept(v.OrizSelectable),
            kept(v.DrawingSelectable),
            kept(v.EktypSelectable),
            kept(v.SnapDrawingPoint),
            kept(v.SnapDrawingLine),
            kept(v.SnapDrawingExt),
            kept(v.SnapRoadKor),
            kept(v.SnapRoadDia),
            kept(v.SnapRoadLine),
            kept(v.SnapRoadLinePoint),
            kept(v.SnapGroundPoint),
            kept(v.SnapGroundTriangleLine),
            zero,
            zero,
            zero,
            zero,
            kept(v.SnapDrawingIntersection),
            zero,
            kept(v.IntersectionsVisible),
            kept(v.IntersectionsHelperVisible),
            kept(v.IntersectionsZebrasVisible),
            kept(v.IntersectionsHandlesVisible),
            kept(v.SnapDrawingMiddleOfLine),
            kept(v.SnapHorizontal),
            kept(v.SnapVertical),
            kept(v.SnapPerp),
            kept(v.IntersectionsDebugVisible),
            kept(v.IntersectionsDiaplatVisible),
            zero,
            zero,
            zero,
            kept(workspaceVisible),
            kept(v.SnapRoadIntersection),
            kept(v.IntersectionsHelpElementsVisible),
            kept(v.IntersectionsHelpPointsVisible)};
}

// The road record's bytes before and after its Int32.
std::vector<bool*> RoadBytesBefore(TRoadLayerViewVars& r)
{
    return {&r.Visible,          &r.Selectable,          &r.KatastrVisible,        &r.PranhVisible,
            &r.KthmOriaVisible,  &r.SecVisible,          &r.MhkoVisible,           &r.DiaplatVisible,
            &r.SecLinesVisible,  &r.KorDetail,           &r.SecMode,               &r.PolyLineVisible,
            &r.AxisVisible,      &r.RoadFilled,          &r.ShowNeededFreeSpace,   &r.RoadSlopes,
            &r.ShowOpticalRays,  &r.ShowAvailFreeSpace,  &r.ShowTexnika,           &r.ShowTexnikaCaption,
            &r.ShowTexnikaFilled, &r.SecNamesVisible,    &r.ShowSweptPathDetails,  &r.ShowSweptPathFrontWheels,
            &r.ShowSweptPathEdges};
}

std::vector<bool*> RoadBytesAfter(TRoadLayerViewVars& r)
{
    return {&r.ShowSweptPathAxis, &r.RoadHelpersVisible, &r.MhkoMandatoryVisible};
}

// A byte into a field when the record still holds one.
void ReadBool(TFieldReader& r, bool& field)
{
    if (r.Remaining() >= 1)
        field = r.Bool();
}

// Reads a multi-record, handing each record's fields to read; stops at a
// record that does not come whole.
template <class F>
void ReadMultiRecord(TRecordStream& rs, F read)
{
    const int32_t count = StreamReadMultiRecord(rs);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t n = StreamReadRecord(rs);
        if (n < 0)
            break;
        TFieldReader r(rs, n);
        read(r);
        StreamEndRecord(rs);
    }
    if (count >= 0)
        StreamEndMultiRecord(rs);
}

// Drops the entries beyond the project's count, logging them.
template <class T>
void DropExtras(std::vector<std::unique_ptr<T>>& list, size_t count, const char* what)
{
    if (list.size() <= count)
        return;
    LogLine("Plan view: " + std::to_string(list.size() - count) + " stored " + what +
            " settings beyond the project's dropped");
    list.resize(count);
}

}  // namespace

void TGrxOriz::Save(TKesFile& AF, const std::string& BName)
{
    TRecordStream rs = TRecordStream::CreateNew(AF, BName);
    TFieldWriter w(rs);
    StreamBeginRecord(rs);
    w.Int32(0);
    w.Double(ViewX);
    w.Double(ViewY);
    w.Double(ViewScaleX);
    w.Double(ViewScaleY);
    for (int k = 0; k < 3; ++k)
        w.Byte(0);
    w.Int32(0);
    bool workspaceVisible = WorkspaceVisible;
    for (const TFlagByte& b : FlagBytes(ViewVars, workspaceVisible))
        w.Bool(b.Field && *b.Field);
    StreamEndRecord(rs);

    StreamBeginMultiRecord(rs);
    const int32_t layers = Contents().Drawing() ? Contents().Drawing()->Count() : 0;
    for (int32_t i = 0; i < layers; ++i) {
        const TLayerViewVars& vv = *DrawingLayerSettings(i);
        StreamBeginRecord(rs);
        w.Bool(vv.Visible);
        w.Bool(vv.Selectable);
        StreamEndRecord(rs);
    }
    StreamEndMultiRecord(rs);

    StreamBeginMultiRecord(rs);
    StreamEndMultiRecord(rs);

    StreamBeginMultiRecord(rs);
    const int32_t roads = static_cast<int32_t>(Contents().Roads().size());
    for (int32_t i = 0; i < roads; ++i) {
        TRoadLayerViewVars& vv = *RoadSettings(i);
        StreamBeginRecord(rs);
        for (bool* f : RoadBytesBefore(vv))
            w.Bool(*f);
        w.Int32(vv.ShowPathAllLeftRight);
        for (bool* f : RoadBytesAfter(vv))
            w.Bool(*f);
        StreamEndRecord(rs);
    }
    StreamEndMultiRecord(rs);
    rs.Close();
    // The terrain view settings in their own block.
    TTerrainSetViewSettings& ts = *ViewVars.TerrainSet;
    ts.Volume.Cuttings.MatchChunks();
    ts.Volume.Fillings.MatchChunks();
    TRecordStream trs = TRecordStream::CreateNew(AF, TerrainViewSettingsBlock);
    SaveTerrainSetViewSettings(trs, ts);
    trs.Close();
}

bool TGrxOriz::Load(TKesFile& AF, const std::string& BName)
{
    TRecordStream rs(AF, BName);
    if (!rs.HasBlock())
        return false;
    ViewVars.DrawingLayers.clear();
    ViewVars.RoadLayers.clear();
    const int32_t length = StreamReadRecord(rs);
    if (length >= 0) {
        TFieldReader r(rs, length);
        r.Int32();
        double position[4] = {ViewX, ViewY, ViewScaleX, ViewScaleY};
        for (double& p : position)
            if (r.Remaining() >= 8)
                p = r.Double();
        // A position or scale the view cannot use keeps the default.
        if (std::isfinite(position[0]) && std::isfinite(position[1])) {
            ViewX = position[0];
            ViewY = position[1];
            PlaceRead = true;
        }
        for (int k : {2, 3})
            if (std::isfinite(position[k]) && position[k] > 0)
                (k == 2 ? ViewScaleX : ViewScaleY) = std::clamp(position[k], MinViewScale, MaxViewScale);
        if (r.Remaining() >= 7)
            r.Skip(7);
        else
            r.Skip(static_cast<int32_t>(std::max<int64_t>(0, r.Remaining())));
        bool workspaceVisible = WorkspaceVisible;
        for (const TFlagByte& b : FlagBytes(ViewVars, workspaceVisible)) {
            bool value = b.Field ? *b.Field : false;
            ReadBool(r, value);
            if (b.Field && b.Read)
                *b.Field = value;
        }
        WorkspaceVisible = workspaceVisible;
        StreamEndRecord(rs);
    }

    // Each multi-record's count is bounded by the bytes its records take;
    // a damaged one reads as far as it came whole.
    ReadMultiRecord(rs, [this](TFieldReader& r) {
        auto vv = std::make_unique<TLayerViewVars>(nullptr);
        ReadBool(r, vv->Visible);
        ReadBool(r, vv->Selectable);
        ViewVars.DrawingLayers.push_back(std::move(vv));
    });
    ReadMultiRecord(rs, [](TFieldReader&) {});
    ReadMultiRecord(rs, [this](TFieldReader& r) {
        auto vv = std::make_unique<TRoadLayerViewVars>(nullptr);
        for (bool* f : RoadBytesBefore(*vv))
            ReadBool(r, *f);
        if (r.Remaining() >= 4)
            vv->ShowPathAllLeftRight = r.Int32();
        for (bool* f : RoadBytesAfter(*vv))
            ReadBool(r, *f);
        ViewVars.RoadLayers.push_back(std::move(vv));
    });

    // Entries belong to the project's layers and roads by position; missing
    // ones get defaults when first asked for.
    TDrawing* drawing = Contents().Drawing();
    DropExtras(ViewVars.DrawingLayers, drawing ? static_cast<size_t>(drawing->Count()) : 0, "drawing layer");
    for (size_t i = 0; i < ViewVars.DrawingLayers.size(); ++i)
        ViewVars.DrawingLayers[i]->LayerObj = drawing->Layer(static_cast<int32_t>(i));
    const std::vector<TRoad*> roads = Contents().Roads();
    DropExtras(ViewVars.RoadLayers, roads.size(), "road");
    for (size_t i = 0; i < ViewVars.RoadLayers.size(); ++i)
        ViewVars.RoadLayers[i]->LayerObj = roads[i];
    LoadSharedSettings(AF);
    return true;
}

void TGrxOriz::LoadSharedSettings(TKesFile& AF)
{
    // The terrain view settings from their block, or the defaults of every
    // terrain without one.
    TTerrainSetViewSettings& ts = *ViewVars.TerrainSet;
    TTerrainSet* set = Contents().TerrainSet();
    ts.SetRenderer(this, set);
    ts.Terrain.Settings.clear();
    if (TRecordStream trs(AF, TerrainViewSettingsBlock); trs.HasBlock())
        LoadTerrainSetViewSettings(trs, ts);
    if (set)
        for (const auto& t : set->Terrains)
            ts.Terrain.InsertTerrain(t.get());
}

}  // namespace vialtro
