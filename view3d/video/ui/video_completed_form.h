#pragma once
// "Ολοκλήρωση Εγγραφής": what a finished recording wrote, an AVI file (with
// its codec) or frames.
#include "view3d/video/ui/video_form_player.h"

namespace vialtro {

class vcTVideoRecorder;

class TT3dVideoCreatedForm : public TVideoInformationForm {
    Q_OBJECT
public:
    // CreationTime: the milliseconds the recording took.
    TT3dVideoCreatedForm(const vcTVideoRecorder& Recorder, bool Avi, uint32_t CreationTime, QWidget* Parent = nullptr);
};

// The information of a recorder that has ended.
TVideoInformation RecordedVideoInformation(const vcTVideoRecorder& Recorder, bool Avi, uint32_t CreationTime);

}  // namespace vialtro
