#pragma once
// What the terrain library registers with the program at start-up.
namespace vialtro {

struct TProjectModelRegistry;

// Every project made afterwards owns a terrain set (TTerrainSet).
void RegisterTerrainModels(TProjectModelRegistry& registry);

}  // namespace vialtro
