// The start-up and exit of the drawing library inside a development
// installation, where the build has put the program's pattern library.
#include "graphics/graphics_start.h"

#include "graphics/line_type.h"
#include "graphics/polygon_pattern_library.h"
#include "graphics/screen_drawing.h"

#include "core/folders.h"
#include "document/project_models.h"

#include <gtest/gtest.h>

using namespace vialtro;

TEST(GraphicsStart, StartsWithTheInstalledLibraryAndStopsClean)
{
    TFolderSources sources;
    // HatchPatternsFolder follows from this executable path, so the folders are built before the
    // pattern file is looked for. The assertion ends the test early when that file is absent.
    sources.ExecutablePath = std::filesystem::path(VIALTRO_BINARY_DIR) / "bin" / "vialtro";
    BuildProgramFolders(sources);
    ASSERT_TRUE(std::filesystem::exists(HatchPatternsFolder / "Kestomar.pat")) << HatchPatternsFolder;
    StartGraphics();
    // Four patterns are the least that makes index 3 below valid.
    EXPECT_GT(SystemPolygonPatterns().size(), 3u);
    EXPECT_EQ(SystemPolygonPatterns()[3]->Namespace, "Kestomar");
    EXPECT_EQ(LineTypeCount(), BuiltInLineTypeCount);
    EXPECT_TRUE(MarkerImage(3));
    EXPECT_TRUE(IslandPattern());
    StopGraphics();
    EXPECT_TRUE(SystemPolygonPatterns().empty());
    EXPECT_FALSE(MarkerImage(1));

    // The registry is filled after StopGraphics, so registering the models does not need the
    // drawing library to be running.
    TProjectModelRegistry registry;
    RegisterGraphicsModels(registry);
    EXPECT_TRUE(registry.ImageSet && registry.PolygonPatterns && registry.DrawingLineTypes);
}
