#pragma once
// What the program's start-up and exit do for the drawing library, in the
// order they need: the project models it reads and writes, and the
// program-wide drawing resources.
namespace vialtro {

struct TProjectModelRegistry;

// Every project created afterwards reads and writes its images, its hatch
// patterns and the program's drawing line types.
void RegisterGraphicsModels(TProjectModelRegistry& registry);
// After the settings and the translation table: the gamma table, the screen
// font of the settings, the marker images, the line types, the system hatch
// patterns (InitPolygonPatterns, which raises when the program's pattern
// library is missing) and the internal patterns.
void StartGraphics();
// At exit, in the reverse order.
void StopGraphics();

}  // namespace vialtro
