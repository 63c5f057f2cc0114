#pragma once
// The choice of the video compressor before an AVI recording: the encoders
// with their four-character codes, and the quality 0 (smallest file) to 10
// (best picture).
#include "view3d/video/avi_video.h"

#include <QDialog>

class QSpinBox;
class QTreeWidget;

namespace vialtro {

class TVideoCompressionDialog : public QDialog {
    Q_OBJECT
public:
    // The codec of code FCCHandler is selected when listed, else the first.
    TVideoCompressionDialog(const std::vector<vcTVideoCodec>& Codecs, uint32_t FCCHandler, int32_t Quality,
                            QWidget* Parent = nullptr);

    // The code of the selected codec, 0 when none is selected.
    uint32_t SelectedFCCHandler() const;
    int32_t SelectedQuality() const;
    QTreeWidget& CodecList() { return *FList; }
    QSpinBox& QualityEdit() { return *FQuality; }

private:
    std::vector<vcTVideoCodec> FCodecs;
    QTreeWidget* FList;
    QSpinBox* FQuality;
};

// Shows the dialog for the recorder's codecs and, when the user accepts,
// takes the chosen code and quality into the recorder. True for OK.
bool CompressionShowDialog(vcTVideoRecorderAVI& Recorder, QWidget* Parent);

}  // namespace vialtro
