#pragma once
// Complete video states: one 3D object together with the video state to
// record of it, in a block container of two record-stream blocks, beside
// two loose files in the video states folder that hold the same state and
// object in their compact in-memory form (what the render grid reads).
#include "view3d/video/video_state.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace vialtro {

class TKesFile;
class TT3dObject;
class TVialtro3d;

inline constexpr const char* CompleteStateObjectBlockName = "T3dObject (r2007.03.02)";
inline constexpr const char* CompleteStateVideoBlockName = "VideoState (r2007.03.02)";

// A container that is no complete state: a block missing, or an object
// the project cannot show (its terrain is not in the project, its road
// model unreadable).
class ECompleteStateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The loose files of a complete state: Folder / (Base + " (msState).dat")
// and Folder / (Base + " (msObject).dat"), Base the file's name without
// folder and extension.
std::filesystem::path CompleteStateLooseStateFile(const std::filesystem::path& FileName,
                                                  const std::filesystem::path& Folder);
std::filesystem::path CompleteStateLooseObjectFile(const std::filesystem::path& FileName,
                                                   const std::filesystem::path& Folder);

// The two loose files alone, Folder / (Base + " (msState).dat") and
// Folder / (Base + " (msObject).dat"), Folder made when missing: what the
// render grid's "task create 'Base'" reads. Base must be a bare file name
// (std::invalid_argument otherwise, and nothing is written).
void SaveCompleteStateLooseFiles(const std::string& Base, const std::filesystem::path& Folder, TT3dObject& Object,
                                 const TT3dVideoState& State);

// Writes the container anew (the object's block, then the state's), then
// the two loose files into Folder, which is made when missing.
void SaveCompleteStateFiles(const std::filesystem::path& FileName, const std::filesystem::path& Folder,
                            TT3dObject& Object, const TT3dVideoState& State);

struct TCompleteState {
    std::unique_ptr<TT3dObject> Object;  // a new object of the scene, not in its list
    std::unique_ptr<TT3dVideoState> State;
};

// Reads both blocks. Raises ECompleteStateError (see above), EVideoStateError
// for a state record out of range and the container's own errors for a file
// that is no container; the scene is not changed either way.
TCompleteState ReadCompleteState(TKesFile& File, TVialtro3d& Scene, const TVideoCameraFactory& CameraFactory);
TCompleteState ReadCompleteState(const std::filesystem::path& FileName, TVialtro3d& Scene,
                                 const TVideoCameraFactory& CameraFactory);

}  // namespace vialtro
