/*
 * Builds, resets, stores and looks up the settings of one 3D view. The view object owns one entry
 * per scene object and per road, and resetting it cascades to each entry, which also hooks its
 * cameras to the view's ChangeWorld callback. Saving writes the switches and then the object
 * entries in list order; loading reads them back by position, so both sides must name the same
 * fields in the same order. The legend query works its answer out from these settings on each
 * call.
 */
#include "view3d/scene/view_settings.h"

#include "core/log.h"
#include "core/program_settings.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "terrain/color_scale_legend.h"
#include "terrain/terrain.h"
#include "terrain/terrain_view_settings.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace vialtro {

namespace {

// The log line of a stored value that no member of its kind has. Built by
// appending: GCC 12 warns falsely of a copy out of bounds in a chain of
// string additions inlined here.
std::string UnknownValueLine(const char* name, unsigned value)
{
    std::string line = "3D view settings: ";
    line += name;
    line += ' ';
    line += std::to_string(value);
    line += " is unknown; kept as it was";
    return line;
}

constexpr double RightAngle = 1.5707963267948966;

// The fields of one settings record; a field that does not come whole
// keeps its value, an enumeration byte out of range is logged and ignored.
class TSettingsRecord {
public:
    TSettingsRecord(TStream& St, int32_t Length) : Reader(St, Length) {}
    void Bool(bool& V)
    {
        const uint8_t b = Reader.Byte();
        if (Reader.Complete())
            V = b != 0;
    }
    void Skip(int32_t Count) { Reader.Skip(Count); }
    void Int32(int32_t& V)
    {
        const int32_t i = Reader.Int32();
        if (Reader.Complete())
            V = i;
    }
    // Last is the highest member, so E must count up from 0 without gaps. For ViewMode with Last =
    // vmInset, which is 3, a stored 3 is taken, while 4 is logged and V stays.
    template <class E>
    void Enum(E& V, uint8_t Last, const char* Name)
    {
        const uint8_t b = Reader.Byte();
        if (!Reader.Complete())
            return;
        if (b <= Last)
            V = E(b);
        else
            LogLine(UnknownValueLine(Name, b));
    }

private:
    TFieldReader Reader;
};

// Reads one record; false when there is none left.
template <class F>
bool ReadSettingsRecord(TStream& St, F&& Read)
{
    // A negative length means that no record follows. Zero still counts as a record, which the
    // empty record at the head of each object entry relies on.
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return false;
    {
        TSettingsRecord r(St, length);
        Read(r);
    }
    StreamEndRecord(St);
    return true;
}

}  // namespace

// ---------------------------------------------------------------- one object

TT3dObjectViewSettings::TT3dObjectViewSettings(TT3dViewSettings* AOwner, TCameraScene* AT3dObject,
                                               const TTerrain* ATerrain)
    : Owner(AOwner), T3dObject(AT3dObject)
{
    // The near and far limits match those in SetDefaults, but the height limits, the external flag
    // and the change callback are set only there, so a new entry needs SetDefaults before use.
    for (auto& c : Cameras)
        c = std::make_unique<TCamera>(this, RightAngle, 1, 20000);
    for (auto& c : CamerasExt)
        c = std::make_unique<TCamera>(this, RightAngle, 10, 100000);
    Terrain = std::make_unique<TTerrainViewSettings>();
    Terrain->Terrain = ATerrain;
    if (ATerrain)
        for (const auto& layer : ATerrain->Layers)
            Terrain->InsertLayer(layer.get());
    Terrain->SetDefaults();
}

// Defined here, where TTerrainViewSettings is a complete type; the header merely declares it, and
// unique_ptr can't delete an incomplete type.
TT3dObjectViewSettings::~TT3dObjectViewSettings() = default;

TCameraView* TT3dObjectViewSettings::CameraView() const { return Owner ? Owner->Owner : nullptr; }

void TT3dObjectViewSettings::SetDefaults()
{
    ViewMode = vmSingle;
    ViewLocked = false;
    // The callback holds the owner's address and looks up ChangeWorld at each call, so a function
    // assigned later takes effect and an empty one is passed over. The owner can't be copied or
    // moved, so the address holds as long as it lives.
    const auto invalidate = [owner = Owner] {
        if (owner && owner->ChangeWorld)
            owner->ChangeWorld();
    };
    for (auto& c : Cameras) {
        c->FOV = RightAngle;
        c->NearZ = 1;
        c->FarZ = 20000;
        c->AsFree.MaxHeight = 5000;
        c->InvalidateProc = invalidate;
    }
    for (auto& c : CamerasExt) {
        c->FOV = RightAngle;
        c->NearZ = 10;
        c->FarZ = 100000;
        c->AsFree.MaxHeight = 40000;
        c->ExternalView = true;
        c->InvalidateProc = invalidate;
    }
    Terrain->SetDefaults();
    Road = TT3dRoadViewSettings();
}

// Cameras, layout, lock, owner and scene object stay as they are, so settings can pass between
// entries of different objects.
void TT3dObjectViewSettings::CopyFrom(const TT3dObjectViewSettings& Other)
{
    Terrain->CopyFrom(*Other.Terrain);
    Road = Other.Road;
}

void TT3dObjectViewSettings::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    // An empty record marks the start of an entry. LoadFromStream probes for it to tell a further
    // entry from the end of the data.
    StreamBeginRecord(St);
    StreamEndRecord(St);
    StreamBeginRecord(St);
    w.Bool(Road.CrossSections);
    w.Bool(Road.Lighting);
    w.Byte(Road.LightingMode);
    w.Bool(Road.Visibility.Graph);
    w.Bool(Road.Visibility.OnCamera);
    w.Bool(Road.Visibility.ColorScale);
    w.Int32(Road.Visibility.ColorScaleIndex);
    w.Bool(Road.Visibility.ColorScaleContinuous);
    StreamEndRecord(St);
    Cameras[0]->SaveToStream(St);
    Cameras[1]->SaveToStream(St);
    StreamBeginRecord(St);
    w.Byte(ViewMode);
    w.Bool(ViewLocked);
    StreamEndRecord(St);
}

bool TT3dObjectViewSettings::LoadFromStream(TStream& St)
{
    // A missing marker returns before any member has changed. The later reads ignore their
    // results: an entry cut short after the marker keeps its remaining values and still counts as
    // loaded.
    if (!ReadSettingsRecord(St, [](TSettingsRecord&) {}))
        return false;
    // Fields are known by position alone. The full record has 11 bytes; if it stops after 8, the
    // first six fields load, while ColorScaleIndex, with two of its four bytes, and
    // ColorScaleContinuous keep their values. New fields therefore belong at the end.
    ReadSettingsRecord(St, [&](TSettingsRecord& r) {
        r.Bool(Road.CrossSections);
        r.Bool(Road.Lighting);
        r.Enum(Road.LightingMode, rlSmooth, "road lighting mode");
        r.Bool(Road.Visibility.Graph);
        r.Bool(Road.Visibility.OnCamera);
        r.Bool(Road.Visibility.ColorScale);
        r.Int32(Road.Visibility.ColorScaleIndex);
        r.Bool(Road.Visibility.ColorScaleContinuous);
    });
    Cameras[0]->LoadFromStream(St);
    Cameras[1]->LoadFromStream(St);
    ReadSettingsRecord(St, [&](TSettingsRecord& r) {
        r.Enum(ViewMode, vmInset, "view mode");
        r.Bool(ViewLocked);
    });
    return true;
}

// ---------------------------------------------------------------- the view

TT3dViewSettings::TT3dViewSettings(TCameraView* AOwner, const std::vector<TSceneObject>& Objects, int32_t RoadCount,
                                   std::function<void()> AChangeWorld)
    : Owner(AOwner), TerrainShading(std::make_unique<TTerrainSetShading>()), ChangeWorld(std::move(AChangeWorld))
{
    TerrainShading->ColorMapping.Elevation.Gamma = DisplayGamma;
    for (const TSceneObject& o : Objects)
        T3dObjectViewSettings.push_back(std::make_unique<TT3dObjectViewSettings>(this, o.Object, o.Terrain));
    for (int32_t i = 0; i < RoadCount; ++i)
        RoadViewSettings.push_back(std::make_unique<TRoadViewSettings>());
    SetDefaults();
}

TT3dViewSettings::~TT3dViewSettings() = default;

// Resets the existing entries in place; none is added or removed, so pointers to them stay good.
// ChangeWorld isn't called here directly.
void TT3dViewSettings::SetDefaults()
{
    Grid = true;
    GridFilled = false;
    Shadows = true;
    Gui = true;
    Gui2 = TT3dGui2ViewSettings();
    Gui3 = TT3dGui3ViewSettings();
    T3dObject = true;
    Drawing = true;
    Roads = false;
    TerrainShading->SetDefaults();
    for (auto& s : T3dObjectViewSettings)
        s->SetDefaults();
    for (auto& s : RoadViewSettings)
        s->SetDefaults();
}

TT3dObjectViewSettings& TT3dViewSettings::InsertT3dObject(TCameraScene* AT3dObject, const TTerrain* ATerrain,
                                                          int32_t Index)
{
    // With three entries, -1 and 7 both give 3, the end, while 1 puts the new entry before the
    // second. The entries lie behind unique_ptr, so references to the others outlive the shift.
    // Order matters because stored entries are matched by position.
    const size_t at = Index < 0 ? T3dObjectViewSettings.size() : std::min(size_t(Index), T3dObjectViewSettings.size());
    auto& made = *T3dObjectViewSettings.insert(T3dObjectViewSettings.begin() + std::ptrdiff_t(at),
                                              std::make_unique<TT3dObjectViewSettings>(this, AT3dObject, ATerrain));
    made->SetDefaults();
    return *made;
}

// Destroys the entry with its cameras, so pointers and references to it end here; an object
// without an entry changes nothing.
void TT3dViewSettings::RemoveT3dObject(const TCameraScene* AT3dObject)
{
    const int32_t i = GetT3dObjectViewSettingsIndex(AT3dObject);
    if (i >= 0)
        T3dObjectViewSettings.erase(T3dObjectViewSettings.begin() + i);
}

// Throws for a bad index, whereas the overload that takes an object answers null when it has no
// entry.
TT3dObjectViewSettings& TT3dViewSettings::GetT3dObjectViewSettings(int32_t Index) const
{
    if (Index < 0 || size_t(Index) >= T3dObjectViewSettings.size())
        throw std::out_of_range("3D object view settings not found");
    return *T3dObjectViewSettings[size_t(Index)];
}

int32_t TT3dViewSettings::GetT3dObjectViewSettingsIndex(const TCameraScene* AT3dObject) const
{
    for (size_t i = 0; i < T3dObjectViewSettings.size(); ++i)
        if (T3dObjectViewSettings[i]->T3dObject == AT3dObject)
            return int32_t(i);
    return -1;
}

TT3dObjectViewSettings* TT3dViewSettings::GetT3dObjectViewSettings(const TCameraScene* AT3dObject) const
{
    const int32_t i = GetT3dObjectViewSettingsIndex(AT3dObject);
    return i < 0 ? nullptr : T3dObjectViewSettings[size_t(i)].get();
}

TRoadViewSettings& TT3dViewSettings::GetRoadViewSettings(int32_t Index) const
{
    if (Index < 0 || size_t(Index) >= RoadViewSettings.size())
        throw std::out_of_range("Road view settings not found");
    return *RoadViewSettings[size_t(Index)];
}

void TT3dViewSettings::InsertRoad(int32_t Index)
{
    const auto at = Index < 0 ? RoadViewSettings.size() : std::min(size_t(Index), RoadViewSettings.size());
    RoadViewSettings.insert(RoadViewSettings.begin() + std::ptrdiff_t(at), std::make_unique<TRoadViewSettings>());
}

// An index outside the list is ignored, unlike in GetRoadViewSettings, which throws.
void TT3dViewSettings::RemoveRoad(int32_t Index)
{
    if (Index >= 0 && size_t(Index) < RoadViewSettings.size())
        RoadViewSettings.erase(RoadViewSettings.begin() + Index);
}

// Appends to Panels without clearing it, in the order aspect, elevation, slope. Though const, it
// updates the aspect legend, which is reached through pointers.
void TT3dViewSettings::GetVisiblePanels(const TT3dObjectViewSettings* Current,
                                        std::vector<TColorScaleLegend*>& Panels) const
{
    using enum TTerrainSetShadingColorSource;
    if (!T3dObject || !TerrainShading->ColorMapping.Legend || !Current || !Current->Terrain->Visible)
        return;
    const TTerrainViewSettings& tv = *Current->Terrain;
    const TTerrain* terrain = tv.Terrain;
    const bool faces = tv.Triangles && tv.TriangleFaces && terrain && terrain->TriangleCount() > 0;
    const TTerrainSetShading& sh = *TerrainShading;
    const auto add = [&](TColorScaleLegend* Legend) {
        if (Legend)
            Panels.push_back(Legend);
    };
    if (faces && sh.Triangles.Source == csAspect && sh.ColorMapping.Aspect.Legend) {
        // The aspect legend shows the aspect mapping's own scale.
        TColorScaleLegend& l = *sh.ColorMapping.Aspect.Legend;
        // The legend borrows the mapping's scale, so it is handed over anew on each call to follow
        // a scale that has since been replaced.
        l.ColorScale = sh.ColorMapping.Aspect.ColorScale.get();
        l.Continuous = sh.ColorMapping.Aspect.Continuous;
        add(&l);
    }
    const bool pointsByElevation =
        tv.Points && terrain && terrain->PointCount() > 0 && sh.Points.Source == csElevation;
    // Points, faces and contours share one elevation legend: if points and contours are both
    // coloured by elevation, it is still added once.
    if (pointsByElevation || (faces && sh.Triangles.Source == csElevation) ||
        (tv.Contours && terrain && terrain->ContourCount() > 0 && sh.Contours.Source == csElevation))
        add(sh.ColorMapping.Elevation.Legend.get());
    if (faces && sh.Triangles.Source == csSlope)
        add(sh.ColorMapping.Slope.Legend.get());
}

void TT3dViewSettings::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Bool(Grid);
    w.Bool(GridFilled);
    w.Bool(Shadows);
    // Holds the fourth of the record's 16 bytes, which LoadFromStream passes over with Skip(1).
    // Without it, the twelve switches after it would be read one place off.
    w.Byte(0);
    w.Bool(Gui);
    w.Bool(Gui2.Visible);
    w.Bool(Gui2.Camera);
    w.Bool(Gui2.World);
    w.Bool(Gui2.Terrain);
    w.Bool(Gui3.Visible);
    w.Bool(Gui3.AxisSystem);
    w.Bool(Gui3.AxisSystemS);
    w.Bool(Gui3.Compass);
    w.Bool(Gui3.Lighting);
    w.Bool(Gui3.Legend);
    w.Bool(T3dObject);
    StreamEndRecord(St);
    for (const auto& s : T3dObjectViewSettings)
        s->SaveToStream(St);
}

void TT3dViewSettings::LoadFromStream(TStream& St)
{
    ReadSettingsRecord(St, [&](TSettingsRecord& r) {
        r.Bool(Grid);
        r.Bool(GridFilled);
        r.Bool(Shadows);
        r.Skip(1);
        r.Bool(Gui);
        r.Bool(Gui2.Visible);
        r.Bool(Gui2.Camera);
        r.Bool(Gui2.World);
        r.Bool(Gui2.Terrain);
        r.Bool(Gui3.Visible);
        r.Bool(Gui3.AxisSystem);
        r.Bool(Gui3.AxisSystemS);
        r.Bool(Gui3.Compass);
        r.Bool(Gui3.Lighting);
        r.Bool(Gui3.Legend);
        r.Bool(T3dObject);
    });
    // The entries carry no count: a file saved with fewer scene objects ends
    // early, and one saved with more has entries this list has no room for.
    for (auto& s : T3dObjectViewSettings)
        if (!s->LoadFromStream(St))
            break;
}

}  // namespace vialtro
