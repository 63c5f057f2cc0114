/*
 * Gives the inspector and the undo history access to one terrain point, found anew by its index in
 * the terrain's point list at each call. Getters read the point's fields and setters pass on to
 * the point's own; when the index is no longer valid, reads give neutral values and writes do
 * nothing. For undo, UndoCompanion hands out a state object bound to the item: copying it into a
 * detached state takes a snapshot, and copying a snapshot back runs the setters.
 * RegisterProperties binds the same accessors to the inspector's pages, after having the terrain
 * compute the totals that two of them read.
 */
#include "terrain/terrain_point_item.h"

#include "core/translate.h"
#include "document/undo.h"
#include "geometry/property_page_captions.h"
#include "properties/object_inspector.h"
#include "properties/property_group.h"
#include "terrain/terrain.h"
#include "terrain/terrain_layer.h"
#include "terrain/terrain_point.h"

namespace vialtro {

namespace {

// A shared caption, or its translation before the start-up filled them.
std::string Caption(const std::string& filled, const char* text)
{
    return filled.empty() ? TranslateText(text) : filled;
}

// The editable values of one point: bound to the live item, or a detached
// copy of them. Copying into a live state writes the point back through
// its setters.
class TTerrainPointState : public TCloneable {
public:
    explicit TTerrainPointState(TTerrainPointItem* aLive) : TCloneable(aLive), Live(aLive) {}

    bool Undoable() const override { return true; }

    // Null in a detached copy. It decides what a copy does in AssignTo: a state with an item reads
    // from or writes to the point, one without uses Values.
    TTerrainPointItem* const Live;
    struct TValues {
        std::string Name;
        std::string Layer;
        double X = 0, Y = 0, Z = 0;
        int32_t Color = 0;
        bool Enabled = true;
        // The arrangement of the point list the values were read from.
        uint64_t Generation = 0;
    } Values;

protected:
    // The clone has no item, so it keeps the values as they were while the point goes on changing.
    std::unique_ptr<TCloneable> NewClone(TCloneable*) const override
    {
        return std::make_unique<TTerrainPointState>(nullptr);
    }

    void AssignTo(TCloneable& clone) const override
    {
        auto& target = static_cast<TTerrainPointState&>(clone);
        // A live source is read at this moment; its own Values stay at their defaults and are not
        // used.
        const TValues v = Live ? Read(*Live) : Values;
        if (!target.Live) {
            target.Values = v;
            return;
        }
        TTerrainPointItem& item = *target.Live;
        // Another point is at the index when the list was arranged anew
        // outside the history (a script's deletion) since the values were
        // read: they are not written into it.
        if (!item.Valid() || v.Generation != item.Terrain.PointListGeneration())
            return;
        // The coordinates are written back unconditionally, the other values where they differ.
        // Undoing a move of X from 3 to 5 thus calls the three coordinate setters and leaves the
        // setters of name, layer, colour and flag uncalled.
        item.SetX(v.X);
        item.SetY(v.Y);
        item.SetZ(v.Z);
        if (item.GetName() != v.Name)
            item.SetName(v.Name);
        if (item.TerrainLayerName() != v.Layer)
            item.SetLayer(v.Layer);
        if (item.GetColor() != v.Color)
            item.SetColor(v.Color);
        // SetEnabled marks the terrain changed and invalidates its streams even when the flag
        // already has the value, hence the test.
        if (item.GetEnabled() != v.Enabled)
            item.SetEnabled(v.Enabled);
    }

private:
    static TValues Read(const TTerrainPointItem& item)
    {
        TValues v;
        v.Name = item.GetName();
        v.Layer = item.TerrainLayerName();
        v.X = item.GetX();
        v.Y = item.GetY();
        v.Z = item.GetZ();
        v.Color = item.GetColor();
        v.Enabled = item.GetEnabled();
        // Taken together with the values, so that AssignTo can tell whether the index still means
        // the same point.
        v.Generation = item.Terrain.PointListGeneration();
        return v;
    }
};

}  // namespace

TTerrainPointItem::TTerrainPointItem(TTerrain& ATerrain, int32_t AIndex)
    : TTerrainElementItem(ATerrain, TTerrainElementKind::tePoint, AIndex)
{
}

TTerrainPointItem::~TTerrainPointItem() = default;

// Null when the item's index is no longer valid; the accessors below rely on this test. The
// pointer goes into the terrain's list, so it is fetched for each call and not kept.
TTerrainPoint* TTerrainPointItem::Point() const
{
    return Valid() ? &Terrain.PointList[static_cast<size_t>(Index)] : nullptr;
}

// The state is made at the first modification and reused after that. It points back to this item
// without owning it, while the item owns the state, so it does not outlive the item.
TCloneable* TTerrainPointItem::UndoCompanion(int actType)
{
    if (actType != atModified || !Valid())
        return nullptr;
    if (!FState)
        FState = std::make_unique<TTerrainPointState>(this);
    return FState.get();
}

// ---- values ----

double TTerrainPointItem::GetX() const
{
    const TTerrainPoint* p = Point();
    return p ? p->FX : 0.0;
}

double TTerrainPointItem::GetY() const
{
    const TTerrainPoint* p = Point();
    return p ? p->FY : 0.0;
}

double TTerrainPointItem::GetZ() const
{
    const TTerrainPoint* p = Point();
    return p ? p->FZ : 0.0;
}

std::string TTerrainPointItem::GetName() const
{
    const TTerrainPoint* p = Point();
    return p ? p->FName : std::string();
}

int32_t TTerrainPointItem::GetColor() const
{
    const TTerrainPoint* p = Point();
    // The colour's 32 bits survive the signed type: 0xFF000000 reads as -16777216, and SetColor
    // casts that back to 0xFF000000.
    return p ? static_cast<int32_t>(p->FColor) : 0;
}

bool TTerrainPointItem::GetEnabled() const
{
    const TTerrainPoint* p = Point();
    // A point that is gone reads as disabled.
    return p && p->GetEnabled();
}

void TTerrainPointItem::SetX(double v)
{
    if (TTerrainPoint* p = Point())
        p->SetX(Terrain, v);
}

void TTerrainPointItem::SetY(double v)
{
    if (TTerrainPoint* p = Point())
        p->SetY(Terrain, v);
}

void TTerrainPointItem::SetZ(double v)
{
    if (TTerrainPoint* p = Point())
        p->SetZ(Terrain, v);
}

void TTerrainPointItem::SetName(const std::string& v)
{
    if (TTerrainPoint* p = Point())
        p->SetName(Terrain, v);
}

void TTerrainPointItem::SetLayer(const std::string& v)
{
    if (TTerrainPoint* p = Point())
        p->SetLayer(Terrain, v);
}

void TTerrainPointItem::SetColor(int32_t v)
{
    if (TTerrainPoint* p = Point())
        p->SetColor(Terrain, static_cast<uint32_t>(v));
}

void TTerrainPointItem::SetEnabled(bool v)
{
    TTerrainPoint* p = Point();
    // Without a point the terrain is not marked changed either.
    if (!p)
        return;
    p->SetEnabled(v);
    // The flag alone would leave the project unsaved and the drawing stale.
    Terrain.Change();
    Terrain.InvalidateStreams();
}

std::vector<std::string> TTerrainPointItem::TerrainLayerNames() const
{
    std::vector<std::string> names;
    names.reserve(Terrain.Layers.size());
    for (const auto& layer : Terrain.Layers)
        names.push_back(layer->Name);
    return names;
}

std::string TTerrainPointItem::TerrainLayerName() const
{
    const TTerrainPoint* p = Point();
    // Empty both for a missing point and for a point without a layer.
    return p && p->FLayer ? p->FLayer->Name : std::string();
}

// ---- the terrain's facts ----

std::string TTerrainPointItem::TerrainName() const { return Terrain.Name; }
int32_t TTerrainPointItem::TerrainPointCount() const { return Terrain.PointCount(); }
double TTerrainPointItem::TerrainMinimumZ() const { return Terrain.MinimumZ; }
double TTerrainPointItem::TerrainMaximumZ() const { return Terrain.MaximumZ; }
double TTerrainPointItem::TerrainArea() const { return Terrain.CachedArea; }
double TTerrainPointItem::TerrainSurface() const { return Terrain.CachedSurface; }

// ---- inspector ----

void TTerrainPointItem::RegisterProperties(TObjectInspector& oi)
{
    const TPropertyPageCaptions& c = PropertyPageCaptions;
    const std::string ground = Caption(c.Ground, "Έδαφος");
    const std::string name = TranslateText("Όνομα");
    const std::string points = TranslateText("Σημεία");
    // Area and surface are sums over the triangles: computed once here, so
    // that reading them for every point of a large selection stays cheap.
    Terrain.CalculateArea();
    Terrain.CalculateSurface();

    oi.OpenPage(Caption(c.Standard, "Γενικά#Standard#"));
    oi.Open(Caption(c.Position, "Θέση"), paOmitInFullName);
    // The accessors are bound to this item, so an edit here goes through the same setters that an
    // undo uses.
    oi.AddReal("X", MakeGetter<&TTerrainPointItem::GetX>(this), MakeSetter<&TTerrainPointItem::SetX>(this));
    oi.AddReal("Y", MakeGetter<&TTerrainPointItem::GetY>(this), MakeSetter<&TTerrainPointItem::SetY>(this));
    oi.AddReal("Z", MakeGetter<&TTerrainPointItem::GetZ>(this), MakeSetter<&TTerrainPointItem::SetZ>(this));
    oi.Close();
    oi.Open(Caption(c.Basic, "Βασικά"), paOmitInFullName);
    oi.AddString(name, MakeGetter<&TTerrainPointItem::GetName>(this), MakeSetter<&TTerrainPointItem::SetName>(this));
    oi.TopGroup().AddTyped<std::string>(TranslateText("Ενότητα"), PropertyClassOf<TTerrainLayerProperty>(),
           MakeGetter<&TTerrainPointItem::TerrainLayerName>(this), MakeSetter<&TTerrainPointItem::SetLayer>(this));
    oi.TopGroup().AddTyped<int32_t>(TranslateText("Χρώμα"), PropertyClassOf<TColorProperty>(), MakeGetter<&TTerrainPointItem::GetColor>(this),
           MakeSetter<&TTerrainPointItem::SetColor>(this));
    oi.AddBoolean(TranslateText("Ενεργοποιημένο"), MakeGetter<&TTerrainPointItem::GetEnabled>(this),
                  MakeSetter<&TTerrainPointItem::SetEnabled>(this));
    oi.Close();
    // The terrain's facts get an empty setter: they can be read from a point but not changed
    // through it.
    oi.Open(ground, paSkipOnSinglePage);
    oi.AddString(name, MakeGetter<&TTerrainPointItem::TerrainName>(this), TSetProcType{});
    oi.AddInteger(points, MakeGetter<&TTerrainPointItem::TerrainPointCount>(this), TSetProcType{});
    oi.Close();
    oi.ClosePage();

    oi.OpenPage(Caption(c.Additional, "Πρόσθετα#Additional#"));
    // Repeats the name and point count of the first page's group and adds heights and totals. The
    // last two getters return cached values, which is why the calculations stand at the top of
    // this method.
    oi.Open(ground);
    oi.AddString(name, MakeGetter<&TTerrainPointItem::TerrainName>(this), TSetProcType{});
    oi.AddInteger(points, MakeGetter<&TTerrainPointItem::TerrainPointCount>(this), TSetProcType{});
    oi.AddReal(TranslateText("Ελάχιστο Z"), MakeGetter<&TTerrainPointItem::TerrainMinimumZ>(this), TSetProcType{});
    oi.AddReal(TranslateText("Μέγιστο Z"), MakeGetter<&TTerrainPointItem::TerrainMaximumZ>(this), TSetProcType{});
    oi.AddReal(TranslateText("Εμβαδό"), MakeGetter<&TTerrainPointItem::TerrainArea>(this), TSetProcType{});
    oi.AddReal(TranslateText("Επιφάνεια"), MakeGetter<&TTerrainPointItem::TerrainSurface>(this), TSetProcType{});
    oi.Close();
    oi.ClosePage();
}

}  // namespace vialtro
