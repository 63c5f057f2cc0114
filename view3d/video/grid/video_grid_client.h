#pragma once
// The client node of the video render grid: "task create" makes a video
// task of one item per frame with the 3D object and the video state as its
// two contexts; every frame that comes back is written into the task's
// scratch folder, and a completed task is encoded into an AVI file and
// published into the user's results folder.
#include "grid/client_node.h"
#include "view3d/video/grid/video_grid_payloads.h"

#include <memory>
#include <string>

namespace vialtro {

class TGrx3d;
class TProject;
class TT3dVideoGridClient;

class TT3dVideoGridTask : public TGridNetClientTask {
public:
    explicit TT3dVideoGridTask(TGridNetClientUser& AParent);
    ~TT3dVideoGridTask() override;

    // The saved record (see WriteVideoGridTaskRecord).
    void Serialize(TNetStream& Stream) override;
    void Deserialize(TNetStream& Stream) override;
    // Adds the item of that frame: it requires the object context, then the
    // state context; input and Data hold the frame number; it is thawed.
    void NewFrame(int32_t Index);
    // The fraction of frames done, 0 to 1 (0 for a task of no frames).
    double Progress() const;

    TGridClientContext* T3dObject = nullptr;  // one reference held
    TGridClientContext* State = nullptr;      // one reference held
    std::unique_ptr<TT3dVideoState> VideoState;
    std::string VideoFileName;

private:
    friend class TT3dVideoGridClient;
    // Both contexts leave the scheduler.
    void DeleteContexts();
};

class TT3dVideoGridClientSession : public TGridNetClientSession {
public:
    using TGridNetClientSession::TGridNetClientSession;

    bool TaskValidate() override;
    TGridNetClientTask* TaskCreate() override;
    TGridNetClientTask* TaskRestart(TNetStream& Stream, const std::string& FrozenTaskDirectory) override;

protected:
    // Checks the arguments of "task create" (NAME, or raw, raw, string),
    // reading the two files of the one-argument form; with ValidateOnly
    // nothing more, else the task is made and returned in Task.
    bool DoTask(bool ValidateOnly, TT3dVideoGridTask*& Task);
};

class TT3dVideoGridClient : public TGridNetClient {
public:
    explicit TT3dVideoGridClient(int32_t AId);

    void ItemTerminate(TGridClientTaskItem* Sender) override;
    void TaskTerminate(TGridClientTask* Sender) override;
    // Moves scratch folder + FileName + ".avi" to the results folder under
    // the first name that is free: FileName + ".avi", then " (1)", " (2)" ...
    void PublishFile(TGridNetClientTask& Task, const std::string& FileName) override;
    // Joins the frame files of a completed task into the AVI file in its
    // scratch folder with the state's codec and quality, and returns its
    // path. A codec not installed raises EVideoFailedToFindCodec "Could not
    // find codec"; a frame missing or unreadable, or of another size, raises
    // too. Either way no video file is left and the frames stay.
    std::string EncodeVideo(TT3dVideoGridTask& Task);

    TProject* Project = nullptr;
    TGrx3d* Grx = nullptr;
};

// A video name without its extension: from the last point after the last
// folder separator ("Road.final - Scene" gives "Road").
std::string VideoGridBaseName(const std::string& Name);

// Sets the node's item payloads and session class to the video grid's.
void UseVideoGridClasses(TT3dVideoGridClient& Node);

}  // namespace vialtro
