#pragma once
// Drawing a terrain line by picking terrain points, extending it before or
// after a vertex and moving a vertex: the line's part in the work window's
// insertion protocol. Every new segment is validated (the chain through the
// points on the way, crossings with other lines) and the chain, not only
// the picked point, becomes part of the line; a breakline is forced into
// the network as the setting "Breakline Insert Mode" says.
//
// Modes: 0 a new line (an empty line made current first), 1 extending
// before the current vertex, 2 after it, 3 moving it.
#include "terrain/editing/terrain_line_validation.h"
#include "terrain/terrain_items.h"
#include "terrain/triangulation/terrain_cavity.h"

#include <functional>
#include <memory>
#include <string>

namespace vialtro {

class TTerrainLine;

class TTerrainLineInsertion : public ITerrainLineInsertion {
public:
    int PreCreate(TTerrainElementItem& Line, int Mode) override;
    int PreInsert(TTerrainElementItem& Line, double px, double py, bool pfinal) override;
    void PreDraw(TTerrainElementItem& Line) override;
    int PreDone(TTerrainElementItem& Line) override;
    void DrawEdited(TTerrainElementItem& Line) override;

    // The validation of the terrain being edited (made at its first edit).
    TTerrainLineValidation& Validation(TTerrain& Terrain);
    // Told of every breakline segment that could not be made an edge of the
    // network (the plan window puts it in its message tree).
    std::function<void(const std::string&)> Warn;

    // The chain's preview in the plan view: the chain in the line's colour
    // (red and dashed when it is refused), marks on the points on and near
    // it, its near points and crossings, and a circle when the line refused
    // the picked point. The stored chain as a dashed line with its inner
    // points marked.
    void DrawPOBExtension(const TTerrain& Terrain, const TTerrainLine& Line, int PreIndex);
    void DrawPOBChord(const TTerrain& Terrain, const TTerrainLine& Line);

private:
    // The chain inserted into the line at the current vertex v.
    void InsertPointsF(TTerrain& T, TTerrainLine& L, int32_t P2);
    void InsertPointsB(TTerrain& T, TTerrainLine& L, int32_t P2);
    void InsertPointsS(TTerrain& T, TTerrainLine& L);
    void InsertPointsE(TTerrain& T, TTerrainLine& L);
    void InsertPointsA(TTerrain& T, TTerrainLine& L, int32_t P2);
    void Finish(TTerrain& T, TTerrainLine& L);
    void Force(TTerrain& T, int32_t P1, int32_t P2, int32_t State);
    // The segments the network refused, in the warnings; none while the
    // terrain has no network.
    void Report(const TTerrain& T, const std::vector<struct TBreaklineSegmentRefusal>& Refused);

    std::unique_ptr<TTerrainLineValidation> FValidation;
    TTerrainCavity FCavity;
    class TGrx* FGrx = nullptr;
};

// The program's protocol, installed on first use.
TTerrainLineInsertion& ProgramTerrainLineInsertion();

}  // namespace vialtro
