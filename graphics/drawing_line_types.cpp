#include "graphics/drawing_line_types.h"

namespace vialtro {

void TDrawingLineTypes::Load(TKesFile& archive) { FRemap = LoadDrawingLineTypes(archive); }

void TDrawingLineTypes::Save(TKesFile& archive) { SaveDrawingLineTypes(archive); }

void RegisterDrawingLineTypes(TProjectModelRegistry& registry)
{
    registry.DrawingLineTypes = [](TProject&) { return std::make_unique<TDrawingLineTypes>(); };
}

}  // namespace vialtro
