/*
 * Links the shared line types to the project's life cycle: registration supplies a model factory
 * and a block caption, loading replaces the number map, and saving passes the archive to the
 * shared writer.
 */
#include "graphics/drawing_line_types.h"

#include "core/translate.h"

namespace vialtro {

void TDrawingLineTypes::Load(TKesFile& archive) { FRemap = LoadDrawingLineTypes(archive); }

void TDrawingLineTypes::Save(TKesFile& archive) { SaveDrawingLineTypes(archive); }

void RegisterDrawingLineTypes(TProjectModelRegistry& registry)
{
    registry.DrawingLineTypes = [](TProject&) { return std::make_unique<TDrawingLineTypes>(); };
    registry.BlockParts.push_back([](const TProject&, const std::string& name) {
        return name == DrawingLineTypesBlock ? TranslateText("Οι τύποι γραμμών του σχεδίου") : std::string();
    });
}

}  // namespace vialtro
