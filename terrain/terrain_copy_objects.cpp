/*
 * Copies chosen points, lines and triangles out of one or more source terrains into a target
 * terrain. CollectTerrainObjects turns the item list into lists of terrain and index, and both the
 * question shown to the user and the copy itself work from those lists. Points are copied first,
 * because lines and triangles are then rewritten through a map from source point to new point. The
 * target's state is cloned before the first change, and its links, normals and extents are rebuilt
 * once after the last.
 */
#include "terrain/terrain_copy_objects.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/undo.h"
#include "terrain/terrain.h"
#include "terrain/terrain_items.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace vialtro {

namespace {

// Per source terrain, whether each point is taken.
class TTakenPoints {
public:
    explicit TTakenPoints(TTerrainObjectsToCopy& AObjects) : FObjects(AObjects) {}
    void Take(TTerrain& Terrain, int32_t Index)
    {
        // Lines and triangles pass their point entries unchecked, and a triangle can hold -1 for a
        // vertex, so an index outside the list is dropped here.
        if (Index < 0 || Index >= Terrain.PointCount())
            return;
        // The first point of a terrain creates an empty vector, which is then sized to that
        // terrain's point count. Later calls rely on the count staying the same while the items
        // are walked.
        std::vector<bool>& taken = FTaken[&Terrain];
        if (taken.empty())
            taken.resize(static_cast<size_t>(Terrain.PointCount()));
        if (taken[static_cast<size_t>(Index)])
            return;
        taken[static_cast<size_t>(Index)] = true;
        FObjects.Points.push_back({&Terrain, Index});
    }

private:
    TTerrainObjectsToCopy& FObjects;
    std::unordered_map<const TTerrain*, std::vector<bool>> FTaken;
};

std::string CountLine(size_t Count, const char* One, const char* Many)
{
    // A count of 1 picks the singular and 2 or more the plural. Zero does not arrive here, as the
    // caller leaves out empty lists.
    return "    " + std::to_string(Count) + " " + TranslateText(Count == 1 ? One : Many) + "\n";
}

}  // namespace

TTerrainObjectsToCopy CollectTerrainObjects(const std::vector<TGrxItem*>& Items)
{
    TTerrainObjectsToCopy objects;
    TTakenPoints taken(objects);
    for (TGrxItem* item : Items) {
        auto* e = dynamic_cast<TTerrainElementItem*>(item);
        // Validity is asked before Index is used, since the triangle list below is indexed without
        // a range check of its own.
        if (!e || !e->Valid())
            continue;
        TTerrain& t = e->Terrain;
        switch (e->Kind) {
        case TTerrainElementKind::tePoint:
            taken.Take(t, e->Index);
            break;
        case TTerrainElementKind::teLine:
            objects.Lines.push_back({&t, e->Index});
            for (const int32_t p : t.GetLine(e->Index).POBPointList)
                taken.Take(t, p);
            break;
        case TTerrainElementKind::teTriangle:
            objects.Triangles.push_back({&t, e->Index});
            for (const int32_t p : t.TriangleList[static_cast<size_t>(e->Index)].Points)
                taken.Take(t, p);
            break;
        default:
            break;
        }
    }
    return objects;
}

std::string CopyTerrainObjectsQuestion(const TTerrainObjectsToCopy& Objects, const std::string& TargetName)
{
    std::string text = TranslateText("Θέλετε να αντιγραφούν τα παρακάτω στοιχεία:") + "\n\n";
    if (!Objects.Points.empty())
        text += CountLine(Objects.Points.size(), "σημείο", "σημεία");
    if (!Objects.Lines.empty())
        text += CountLine(Objects.Lines.size(), "γραμμή εδάφους", "γραμμές εδάφους");
    if (!Objects.Triangles.empty())
        text += CountLine(Objects.Triangles.size(), "τρίγωνο", "τρίγωνα εδάφους");
    return text + "\n" + TranslateText("στο έδαφος") + " " + TargetName + "?";
}

bool CopyTerrainObjectsToTerrain(const std::vector<TGrxItem*>& Items, TTerrain& Target)
{
    const TTerrainObjectsToCopy objects = CollectTerrainObjects(Items);
    // A copy into the terrain the elements are of would only lay duplicates
    // over them.
    const auto ofTarget = [&Target](const TTerrainObjectsToCopy::TPointRef& r) { return r.Terrain == &Target; };
    // One element of the target is enough to refuse the whole copy. Lines and triangles are tested
    // on their own because one without a valid point leaves no trace in Points.
    if (std::any_of(objects.Points.begin(), objects.Points.end(), ofTarget) ||
        std::any_of(objects.Lines.begin(), objects.Lines.end(), ofTarget) ||
        std::any_of(objects.Triangles.begin(), objects.Triangles.end(), ofTarget)) {
        ShowMessageBox(TranslateTextFmt("Τα στοιχεία ανήκουν ήδη στο έδαφος %s. Ορίστε ως τρέχον το έδαφος στο οποίο "
                                        "θα αντιγραφούν.",
                                        {Target.Name}),
                       TMsgKind::Error);
        return false;
    }
    // The question comes before the first change, so cancelling leaves the target and its history
    // untouched.
    if (ShowMessageBoxEx(CopyTerrainObjectsQuestion(objects, Target.Name), TMsgKind::Confirmation,
                         MsgButtons({TMsgButton::OK, TMsgButton::Cancel})) != mrOk)
        return false;
    // One step of the target's history: its elements as they were.
    TUndo* undo = Target.GetUndo();
    // The clone has to be made before the first NewPoint, or the history step would already hold
    // part of the copy.
    std::unique_ptr<TCloneable> before = undo ? Target.ElementsUndoState().CloneObject() : nullptr;
    // Source point -> new point. The target may be a source too: the
    // sources are read by value before the target's lists grow.
    std::map<std::pair<const TTerrain*, int32_t>, int32_t> copied;
    const bool naming = Target.Settings.PointNaming;
    Target.Settings.PointNaming = false;
    for (const auto& ref : objects.Points) {
        const TTerrainPoint source = ref.Terrain->GetPoint(ref.Index);
        TTerrainPoint& p = Target.NewPoint();
        p.FName = source.FName;
        p.FX = source.FX;
        p.FY = source.FY;
        p.FZ = source.FZ;
        p.SetEnabled(source.GetEnabled());
        // The key needs the terrain as well as the index: point 5 of one source and point 5 of
        // another are different points and get separate entries.
        copied[{ref.Terrain, ref.Index}] = p.Index;
    }
    Target.Settings.PointNaming = naming;
    const auto newPoint = [&](const TTerrain* T, int32_t I) {
        const auto it = copied.find({T, I});
        // A source point that was not copied gives -1. The line loop skips such an entry, while a
        // triangle stores it as its vertex.
        return it == copied.end() ? -1 : it->second;
    };
    for (const auto& ref : objects.Lines) {
        const TTerrainLine source = ref.Terrain->GetLine(ref.Index);
        TTerrainLine& l = Target.NewLine(source.FPOBType);
        l.FLType = source.FLType;
        l.FLTypeFactor = source.FLTypeFactor;
        l.FLTypeInvert = source.FLTypeInvert;
        // The index is kept and the line fetched again for each point, so the loop does not lean
        // on the reference while NewPoint works on the target.
        const int32_t line = l.Index;
        for (const int32_t p : source.POBPointList)
            if (const int32_t n = newPoint(ref.Terrain, p); n >= 0)
                Target.GetLine(line).NewPoint(Target, n);
    }
    for (const auto& ref : objects.Triangles) {
        const TTerrainTriangle source = ref.Terrain->TriangleList[static_cast<size_t>(ref.Index)];
        TTerrainTriangle& t = Target.NewTriangle();
        for (int k = 0; k < 3; ++k)
            t.Points[k] = newPoint(ref.Terrain, source.Points[k]);
    }
    Target.SetVertexOrder();
    Target.LinkTriangles();
    Target.LinkPointsToTriangles();
    Target.LinkPointsToLines();
    Target.GenerateNormals();
    Target.CalculateExtents();
    Target.Change();
    if (undo)
        undo->AddModifiedStep(TranslateText("Αντιγραφή στοιχείων εδάφους"), &Target.ElementsUndoState(),
                              std::move(before));
    return true;
}

}  // namespace vialtro
