#pragma once
// The coordinate bands of a printed section sheet (the Dx-H legend): boxed
// rows under the drawing in which every printed curve whose work asks for
// it writes the offsets and heights of its points. Curves of one work share
// a row unless they overlap in X; rows follow the works' print order. The
// measuring pass builds the rows and reserves their room under the drawing;
// the drawing pass draws them at the placed sheet.
#include "sections/print/sheet_dimensions.h"

#include "sections/curve.h"

#include <memory>
#include <vector>

namespace vialtro {

class TErgasiaItem;
class TErgasies;
class TUniqueList;

// The rows of one sheet, top down; each row a TMultiAxisItem of the
// section model whose Erg is the work (TErgasiaItem).
using TCoordBands = std::vector<std::unique_ptr<TMultiAxisItem>>;

// Measuring: Rows rebuilt from the sheet's printed curves, the drawing area
// widened, the sheet's rectangle set from it and lowered under the rows,
// and a print layer (the work's layer with the axis suffix) added to
// PrintLayers for every row's work. Drawing: the rows drawn.
void PrintCoordBands(TSheetPass& Pass, TCoordBands& Rows, const std::vector<TCurve*>& mCurves,
                     const TErgasies& Works, TUniqueList& PrintLayers);

}  // namespace vialtro
