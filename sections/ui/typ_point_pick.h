#pragma once
// The picking of a typical point in the section view for the dialogs of
// the typical-section panel: the text that names the point and the view's
// selection on it, and the pick of the view's selected point.
#include "sections/sec_point.h"

#include <string>

namespace vialtro {

class TGrxDia;
class TSecProjectModel;

// The label of the point (the line of the typical working section that
// carries it, with the point's place, or the line's outer end on the side);
// the view selects that point. Pnt is cleared and "Μη ορισμένο σημείο." is
// the text when no line carries it.
std::string ShowTypPointInView(TSecProjectModel* Sec, TGrxDia* Grx, TTypPointRec& Pnt, int32_t Side);

enum class TTypPick { None, NoTypicalPoint, WrongSide, BarrierPoint, Taken };
// The view's selected point of the typical working section: None without
// one; NoTypicalPoint clears Pnt; WrongSide and BarrierPoint (when refused)
// leave Pnt; Taken sets it. Text is the new label where Pnt changed.
TTypPick PickTypPoint(TSecProjectModel* Sec, TGrxDia* Grx, int32_t Side, bool RefuseBarrier, TTypPointRec& Pnt,
                      std::string& Text);

}  // namespace vialtro
