#pragma once
// Two steps of the automatic pavement and slopes: the rounding of the outer
// end of each side slope with a circular arc, and the joining of the
// pavement layers and linings that the typical section marks as one across
// the two branches of a section.
namespace vialtro {

class TDiatomh;
class TTypikh;

// Each side in cut or fill whose slope set (of typ) is Rounded gets the
// corner between the slope and the ground replaced by four points: the
// tangent point on the ground, two points of the arc and the tangent point
// on the slope, the tangents min(Tmax, Tfac x slope height) long. A side
// whose corner is straight or vertical, or where either tangent point
// cannot be found, keeps its corner. Always true.
bool CalcStrogPranon(TDiatomh& section, const TTypikh& typ);

// In a two-branch section, every pavement layer (lining) of branch 1 that
// belongs to a unified layer is joined at its corner at the main axis with
// the first layer of branch 2 of the same unified layer, which is deleted;
// lines snapped to the deleted layer snap to the joined one.
void MakeEniaiesStroseis(TDiatomh& section);
void MakeEniaiaEpendysh(TDiatomh& section);

}  // namespace vialtro
