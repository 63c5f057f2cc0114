#pragma once
// A project's share of the program's line types: when the project is read,
// the user-defined types of its DrawingLineTypes block join the shared list,
// and the map from the numbers stored in this project to the numbers of the
// list is kept for the plan drawing, which applies it to the line types of
// its items as it reads them (the drawing's block comes after this one).
// When the project is saved, the list's user-defined types are written.
#include "document/project_models.h"
#include "graphics/line_type.h"

namespace vialtro {

class TDrawingLineTypes : public TProjectModel {
public:
    void Load(TKesFile& archive) override;
    void Save(TKesFile& archive) override;
    // The numbers of the last project read; every number maps to itself
    // (user-defined ones to continuous) before anything was read.
    const TLineTypeRemap& Remap() const { return FRemap; }

private:
    TLineTypeRemap FRemap;
};

// Makes every project created afterwards read and write its line types.
void RegisterDrawingLineTypes(TProjectModelRegistry& registry);

}  // namespace vialtro
