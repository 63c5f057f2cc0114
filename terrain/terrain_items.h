#pragma once
// The plan-view face of a terrain's elements. Points, triangles, edges and
// terrain lines are plain records in the terrain's lists; a view that
// lists, picks, snaps to or selects one of them holds a TTerrainElementItem
// instead: a drawable item bound to (terrain, kind, list index) that reads
// and writes the element's own flags (selected, limits invalidated).
//
// The terrain keeps the items it handed out, one per element asked for,
// with stable addresses; an item whose index no longer lies in its list
// answers as an empty item (no limits, no distance, draws nothing). A view
// takes items again through TTerrain::ElementItem when it rebuilds its
// list.
#include "graphics/grx_item.h"
#include "terrain/terrain_element_kind.h"

#include <cstdint>
#include <string>

namespace vialtro {

class TTerrain;

// The snap codes of a terrain point and of a triangle edge.
inline constexpr int SnapTerrainPoint = 155;
inline constexpr int SnapTerrainEdge = 156;

class TTerrainElementItem;
class TTerrainLine;

// The insertion protocol of terrain lines (drawing a line, extending it and
// moving its vertices by picking terrain points), given by the editing
// layer above the terrain; without one a line takes no part in insertions.
class ITerrainLineInsertion {
public:
    virtual ~ITerrainLineInsertion() = default;
    virtual int PreCreate(TTerrainElementItem& Line, int Mode) = 0;
    virtual int PreInsert(TTerrainElementItem& Line, double px, double py, bool pfinal) = 0;
    virtual void PreDraw(TTerrainElementItem& Line) = 0;
    virtual int PreDone(TTerrainElementItem& Line) = 0;
    // The line while it is edited, in place of its selection marks.
    virtual void DrawEdited(TTerrainElementItem& Line) = 0;
};

// Installs the protocol; returns the one it replaces.
ITerrainLineInsertion* SetTerrainLineInsertion(ITerrainLineInsertion* Insertion);
ITerrainLineInsertion* TerrainLineInsertion();

// The line pattern of a terrain line: its line type, factor and inversion,
// at the project's print scale.
void SetTerrainLinePattern(const TTerrain& Terrain, const TTerrainLine& Line);

class TTerrainElementItem : public TGrxItem {
public:
    TTerrainElementItem(TTerrain& ATerrain, TTerrainElementKind AKind, int32_t AIndex);

    TTerrain& Terrain;
    const TTerrainElementKind Kind;
    const int32_t Index;

    // Whether the index lies in its list.
    bool Valid() const;

    bool GetSelected() const override;
    void SetSelected(bool value) override;
    // Points: the point itself; triangles and edges: the box of their
    // vertices; lines: the box of their points.
    double GetmaxX() const override;
    double GetmaxY() const override;
    double GetminX() const override;
    double GetminY() const override;
    bool GetLimitsInvalidated() const override;
    void SetLimitsInvalidated(bool value) override;
    // Clears the mark and widens the view's limits (the base).
    void ReCalcLimits() override;

    // Points: max(|dx|, |dy|); triangles: 0 inside or on the border, else
    // the largest double; lines: the nearest vertex (by max(|dx|, |dy|)) or
    // segment within the view's click tolerance, else 1e100; edges: the
    // distance from the segment.
    double DistFromItem(double xi, double yi, TFloatData& floatData) override;
    // Points (155) and edges (156, the foot on the edge's infinite line),
    // while the view allows snapping to them and the distance is below its
    // snap tolerance; -98765 otherwise.
    double SnapOnItem(double xi, double yi, double& sX, double& sY, int& SnapRes) override;
    // Points: bounds included; lines: their box wholly inside; triangles and
    // edges never.
    bool IsItemInBox(double aX1, double aY1, double aX2, double aY2, bool PartialSelect) override;
    // Selects the element; a point and a line make themselves the view's
    // current sub-item (a line its vertex nearest the click), a closed line
    // marks the view's sub-items as wrapping.
    bool SelectItem() override;
    bool SelectItemAt(double xi, double yi) override;
    // Lines: the view's current vertex when it has one (answer true), else
    // the centre of the box (answer false), as for every other kind.
    bool GetSubObjectCenter(double& xc, double& yc) const override;

    // Lines take part in insertions through the installed protocol; other
    // elements, and lines without one, as any item.
    int PreCreate(int mode) override;
    int PreInsert(double px, double py, bool pfinal) override;
    void PreDraw() override;
    int PreDone() override;

    // The selection marks in the selection colour 0x5454FC; a line being
    // edited is drawn by the insertion protocol.
    void DrawSelected() override;
    // Points: a white marker at the moved or turned place.
    void DrawSpecial(double XOff, double YOff, double aAngle, double ScaleX, double ScaleY) override;
    // The plan view's hover mark of a triangle: green, filled at 0.2 and outlined.
    void DrawHot();
    // The flip mark of an edge: its two triangles in green when the diagonal
    // can be exchanged (flip status 0), in red otherwise.
    void DrawFlipState();

    // Points, triangles and lines get their deletion mark; the terrain's
    // deletion pass removes them (a line at once would move another line
    // into its index). Edges go only with their triangles.
    void DeleteItem() override;

    // "Σημείο εδάφους %s" of a point: its name, or its number (1-based)
    // when it has none.
    std::string ObjectName(bool Plural, const TFloatData& floatData) const override;
    std::string ObjectIdentifier() const override;
    // A point's name, or its number when it has no name; empty for any
    // other element.
    std::string PointDesignation() const;
};

}  // namespace vialtro
