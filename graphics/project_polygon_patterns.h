#pragma once
// A project's hatch patterns: the list of the patterns its drawings use,
// which the block "Polygon patterns (r2011.03.03)" holds in that order
// (drawing items store a geometric pattern as the code 4 + its position),
// and the project's own patterns, those it brought along that the system
// list does not hold.
//
// The block is one record: an int32 count, then that many pattern records
// (polygon_pattern.h). On loading, a stored pattern that the system list
// holds (same namespace and name, letter case ignored) is replaced in its
// place by the system pattern, so positions stay valid; the rest become the
// project's own patterns.
#include "document/project_models.h"
#include "graphics/polygon_pattern_library.h"

#include <functional>

namespace vialtro {

inline constexpr const char* PolygonPatternsBlock = "Polygon patterns (r2011.03.03)";

class TProjectPolygonPatterns : public TProjectModel {
public:
    void Load(TKesFile& archive) override;
    void Save(TKesFile& archive) override;

    // A pattern that a drawing uses; a geometric pattern not yet listed is
    // appended. Its position in the list.
    int32_t AddUsed(TPolygonPattern* Pattern);
    // The pattern of that name: the system list first, then the project's own.
    TPolygonPattern* GetDrawingPolygonPattern(std::string_view Namespace, std::string_view Name) const;
    // Adopts a copy of a pattern as one of the project's own (when neither
    // list knows it); the pattern the project now uses.
    TPolygonPattern* AdoptCustomPattern(const TPolygonPattern& Pattern);

    // In the block's order; system patterns are not owned.
    std::vector<TPolygonPattern*> UsedPolygonPatterns;
    TPolygonPatternList CustomPatterns;
    // Called by the save, with the list emptied, to collect the patterns of
    // the drawings, views and print pages; without it the list is written as
    // it stands.
    std::function<void(TProjectPolygonPatterns&)> CollectUsedPolygonPatterns;
};

// The project's patterns model; nullptr when the project has none.
TProjectPolygonPatterns* ProjectPolygonPatterns(TProject& project);

// Makes every project created afterwards read and write its hatch patterns.
void RegisterPolygonPatterns(TProjectModelRegistry& registry);

}  // namespace vialtro
