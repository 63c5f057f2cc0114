/*
 * Runs the drawing library's set-up and tear-down as plain lists of calls, in which the order of
 * the lines is the order of the work.
 */
#include "graphics/graphics_start.h"

#include "graphics/drawing.h"
#include "graphics/drawing_line_types.h"
#include "graphics/line_type.h"
#include "graphics/polygon_pattern_library.h"
#include "graphics/project_image_set.h"
#include "graphics/project_polygon_patterns.h"
#include "graphics/screen_drawing.h"

#include "core/program_globals.h"
#include "core/program_settings.h"

namespace vialtro {

void RegisterGraphicsModels(TProjectModelRegistry& registry)
{
    RegisterImageSet(registry);
    RegisterPolygonPatterns(registry);
    RegisterDrawingLineTypes(registry);
    RegisterPlanDrawing(registry);
}

void StartGraphics()
{
    BuildGammaTable();
    ScreenFontName = FixedFontName;
    ScreenFontHeight = FixedFontHeight;
    LoadMarkerImages();
    CreateLineTypes();
    InitPolygonPatterns();
    CreateVolumePatterns();
    CreateIslandPattern();
    CreateDockSitePattern();
}

void StopGraphics()
{
    // Mirrors StartGraphics from its last line upwards; the gamma table and the screen font have
    // no release. A resource added there needs its release at the mirrored place here.
    FreeDockSitePattern();
    FreeIslandPattern();
    FreeVolumePatterns();
    FreePolygonPatterns();
    FreeLineTypes();
    FreeMarkerImages();
}

}  // namespace vialtro
