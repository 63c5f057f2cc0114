#pragma once
// The typical sections' answers to the curves of the typical-section view
// (sections/typical_editing.h): the typical section of a section is the one
// of its set with the section's typical-section id.
namespace vialtro {

class TCurve;
class TDiatomh;
class TSecPoint;
class TTypikh;

// The typical section the section shows; nullptr when its set holds none
// of that id.
TTypikh* TypikhOfSection(const TDiatomh& section);
// A module for aCurve appended to typ's level being edited, with the
// curve's work and family codes, no snapping and the level's side. Its
// first point lies at the curve's first point by fixed offsets from
// BasePnt's typical point (from the level's axis when BasePnt has none),
// every further point by fixed offsets from the one before. The module
// records the curve's id and the curve its module, level and carriageway;
// the curve's snapping is switched off, in every case. False, no module
// made, without a level being edited, without a point or with a point that
// is not finite.
bool ConvertCurveToModule(TTypikh& typ, TCurve& aCurve, const TSecPoint* BasePnt);
// Registers the answers above with the section curves.
void RegisterTypicalEditing();

}  // namespace vialtro
