#pragma once
// TTerrainElementsState: a terrain's elements as the undo history records
// them. The terrain's own state object (TTerrain::ElementsUndoState) is
// bound to the live terrain; a copy of it holds the points, triangles,
// edges, lines and their per-point tables. Copying a held state into the
// live one puts the terrain back as it was: the same elements at the same
// indexes, so that the triangulation needs no new calculation.
//
// The contours are elements too (Save writes them with the terrain): a
// held state keeps copies of them, which the live terrain takes back.
//
// A raster terrain's elements are its mode and its raster, held the same
// way: an import that turns a network into a raster is undone exactly. The
// terrain's place in the plan's drawing order goes with them, so that a
// change of the order is a step of the history too.
//
// The selection marks of the elements are not recorded: they belong to the
// views, whose lists of selected items name elements by index, and stay as
// the views left them when a recorded state is put back.
//
// Points, triangles and lines are records of the terrain and cannot be
// recorded one by one; a command that deletes some of them records the
// terrain's state once as modified, marks the elements and runs the
// terrain's deletion pass.
#include "document/cloneable.h"
#include "terrain/terrain_contour.h"
#include "terrain/terrain_dem2.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_triangle.h"
#include "terrain/terrain_triangle_edge.h"
#include "terrain/terrain_volume.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TTerrain;
class TTerrainLayer;

class TTerrainElementsState : public TCloneable {
public:
    // Bound to the live terrain (its owner), or a held copy (no terrain).
    explicit TTerrainElementsState(TTerrain* aLive);

    bool Undoable() const override { return true; }

    TTerrain* const Live;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable*) const override;
    void AssignTo(TCloneable& clone) const override;

private:
    struct TElements {
        std::vector<TTerrainPoint> Points;
        std::vector<TTerrainPointPOBdata> PointLines;
        bool HasPointTriangles = false;
        std::vector<TTerrainPointTriangleData> PointTriangles;
        bool HasPointShading = false;
        std::vector<TTerrainPointShadingData> PointShading;
        bool HasPointTexts = false;
        std::vector<TTerrainPointTextData> PointTexts;
        std::vector<TTerrainTriangle> Triangles;
        std::vector<TTerrainTriangleShading> Shading;
        std::vector<float> Intensity;
        std::vector<TTerrainTriangleEdge> Edges;
        std::vector<TTerrainLine> Lines;
        // Loose copies, never changed once taken: states share them.
        std::vector<std::shared_ptr<const TTerrainContour>> Contours;
        int32_t Mode = 0;
        TTerrainDEM2 Raster;
        int32_t ZIndex = 0;
        uint64_t PointListGeneration = 0;
    };
    static TElements Read(const TTerrain& T);
    static void Write(const TElements& E, TTerrain& T);
    TElements Held;
};

// TTerrainVolumeState: the terrain set's volume as the undo history records
// it, the same way: the volume's own state object (TTerrainVolume::UndoState)
// is bound to the live volume, a copy holds what the volume's block keeps.
// An edit that clears the volume with the terrain it was reckoned from (an
// import replacing that terrain) records it, and Undo gives it back.
class TTerrainVolumeState : public TCloneable {
public:
    // Bound to the live volume (owned by the terrain set, aOwner), or a
    // held copy (no volume).
    TTerrainVolumeState(TCloneable* aOwner, TTerrainVolume* aLive);

    bool Undoable() const override { return true; }

    TTerrainVolume* const Live;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable*) const override;
    void AssignTo(TCloneable& clone) const override;

private:
    TTerrainVolume::TKept Held;
};

// TTerrainNameState: the name of a terrain, or of one of its layers, as the
// history records a rename, the same way: the state bound to the live
// terrain (and layer) is the terrain's own (TTerrain::NameUndoState), a
// copy holds the name, and for a terrain the names that show it elsewhere
// (the 3D scene's objects of it), as Shown reads them. Put back, the name
// tells Renamed, with those names as they were, so that what shows the
// name elsewhere follows.
class TTerrainNameState : public TCloneable {
public:
    TTerrainNameState(TTerrain* aLive, TTerrainLayer* aLayer);

    bool Undoable() const override { return true; }

    TTerrain* const Live;
    TTerrainLayer* const Layer;
    // The names that show the terrain elsewhere, read with its own.
    static std::function<std::vector<std::string>(const TTerrain&)> Shown;
    // Told after the history gave the live terrain or layer a name back,
    // with the name it had before and the names that showed the terrain
    // elsewhere when the name given back was its own.
    static std::function<void(TTerrain&, TTerrainLayer*, const std::string& OldName,
                              const std::vector<std::string>& Shown)>
        Renamed;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable*) const override;
    void AssignTo(TCloneable& clone) const override;

private:
    std::string Name() const;
    std::vector<std::string> ShownNames() const;
    std::string Held;
    std::vector<std::string> HeldShown;
};

}  // namespace vialtro
