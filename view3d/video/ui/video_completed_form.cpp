/*
 * Copies what a recorder wrote into the record that the video information dialog shows, and opens
 * that dialog under the title of a finished recording.
 */
#include "view3d/video/ui/video_completed_form.h"

#include "view3d/video/avi_video.h"
#include "view3d/video/frame_video.h"

namespace vialtro {

TVideoInformation RecordedVideoInformation(const vcTVideoRecorder& Recorder, bool Avi, uint32_t CreationTime)
{
    TVideoInformation i;
    i.FileName = Recorder.FileName;
    i.FileSize = Recorder.FileSize;
    // The description is a pointer into the recorder, so the recorder must outlive the returned
    // record. For frames, or another recorder type, the field keeps its default.
    if (Avi)
        if (const auto* avi = dynamic_cast<const vcTVideoRecorderAVI*>(&Recorder))
            i.CodecDescription = &avi->Codec.Description;
    i.Width = Recorder.Width, i.Height = Recorder.Height, i.Rate = Recorder.Rate;
    i.FrameCount = Recorder.FrameIndex;
    i.CreationTime = CreationTime;
    return i;
}

TT3dVideoCreatedForm::TT3dVideoCreatedForm(const vcTVideoRecorder& Recorder, bool Avi, uint32_t CreationTime,
                                           QWidget* Parent)
    : TVideoInformationForm(RecordedVideoInformation(Recorder, Avi, CreationTime), "Ολοκλήρωση Εγγραφής", Parent)
{
    setObjectName(Avi ? "T3dVideoCreatedAVIForm" : "T3dVideoCreatedFramesForm");
}

}  // namespace vialtro
