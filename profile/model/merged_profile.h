#pragma once
// The merged profile of a merge of three roads: a help road over the main
// road and a chosen branch gets stations and a profile that receives the
// mandatory points of both; the grade line designed on it is later copied
// back to the branch and to the main road, with a split point at the
// junction in the three profiles.
namespace vialtro {

class TInterMerge;

// The help road built and stationed, its profile made from the plan and
// given the mandatory points of the branch and of the main road; the help
// plan road then goes (its road set and profile stay).
void CreateMergedProfile(TInterMerge& Merge);
// The merged grade line copied into the chosen branch's and the main road's
// profiles (one undo block in each profile touched) and a split point at
// the junction's elevation added to the three profiles.
void UpdateSecondaryLses(TInterMerge& Merge);

// Lets the plan's merges run the two (InterMergeHooks()).
void RegisterMergedProfile();

}  // namespace vialtro
