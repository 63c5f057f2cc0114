#pragma once
// The corner of one quarter of an access: the corner frame of the
// intersection dialog without the four-radius and taper-with-three-radii
// corners and the automatic radii, its taper corners with one length each,
// and the access's own values: the margin from the ring ("Περιθώριο"), the
// radius increase ("Προσαύξηση R") and the button that copies the corner
// to the other side of the access.
#include "junctions/ui/ras_frame.h"

class QToolButton;

namespace vialtro {

class TConnectedRasFrame : public TRasFrame {
    Q_OBJECT
public:
    explicit TConnectedRasFrame(QWidget* Parent, const bool* Filling);

    QLabel* Label2;
    QToolButton* SyncButton;
    QLineEdit* edArcOffset;
    QLineEdit* edRadiusOffset;
};

}  // namespace vialtro
