#pragma once
// The nine tours of the start page's sidebar, written as code against the
// track model: each builder adds one track of a demonstration project
// under "WelcomeScreen" in the resources folders, with its nodes, and
// closes it.
#include "visuals/animation_track.h"

#include <filesystem>
#include <memory>

namespace vialtro {

void AddTrackIntersections(TAnimationTrackList& List);
void AddTrackHorizontal1(TAnimationTrackList& List);
void AddTrackHorizontal2(TAnimationTrackList& List);
void AddTrackHorizontal3(TAnimationTrackList& List);
void AddTrack3d1(TAnimationTrackList& List);
void AddTrack3d2(TAnimationTrackList& List);
void AddTrackMountainRoad(TAnimationTrackList& List);
void AddTrackTwoBranchCrossSection(TAnimationTrackList& List);
void AddTrackProceduralSky(TAnimationTrackList& List);

// The tracks the sidebar plays: the first five, and with rendering allowed
// (SoftwareOnly false) the four rendered ones after them.
std::unique_ptr<TAnimationTrackList> MakeDemonstrationTracks(bool SoftwareOnly);

// The file in the folder whose name equals Name but for letter case (the
// exact name first); Folder / Name when none does.
std::filesystem::path FindFileIgnoringCase(const std::filesystem::path& Folder, const std::string& Name);

// Short, uniform labels in the loaded project of the track (through its
// demonstration views): terrain points named by their terrain's prefix and
// index, road vertices by the vertex prefix and index, section stations by
// the road's prefix for their kind and their index.
void NormalizeDemonstrationLabels(TAnimationTrack& Track);

}  // namespace vialtro
