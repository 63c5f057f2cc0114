#pragma once
// The ramp dialogs: the specifications of a direct ramp or a loop
// ("Προδιαγραφές απευθείας κλάδου", "Προδιαγραφές βρόχου") for the
// program's defaults or one ramp road, and the creation of ramps at a
// crossing, one row per quarter ("Δημιουργία απευθείας κλάδων",
// "Δημιουργία βρόχων"). The fill routines show an option record (the lane
// length with its taper); the read routines write it back with the limits
// that keep the ramp buildable.
#include "road/plan_junctions.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vialtro {

class TRoad;

class TDirectInterForm : public QDialog {
    Q_OBJECT
public:
    explicit TDirectInterForm(QWidget* Parent = nullptr);

    // AEditingDefaults: the caption says so; ShowApply: the Apply button
    // of a ramp road (a direct ramp or a loop). With a road of two
    // interchanges (not for defaults)
    // the curve and widths come from its interchanges, and a parameter
    // whose diverge uses an egg curve cannot be edited.
    void FillFormFromData(const TDirectRampOptions& Options, bool AEditingDefaults, bool ShowApply, TRoad* Road);
    void FillFormFromDataLoop(const TLoopOptions& Options, bool AEditingDefaults, bool ShowApply, TRoad* Road);
    // The record with the limits: a radius of at least 5, a lane at least
    // the common length and 0.11, a carriageway at least the incoming
    // lanes, and with the road's interchanges each parameter at most the
    // one that turns through the interchange's ramp angle.
    void FillDataFromForm(TDirectRampOptions& Options) const;
    void FillDataFromFormLoop(TLoopOptions& Options) const;
    // The distance edits follow the check box.
    void chkUseDistClick();
    // Apply on a ramp road: its interchanges withdrawn and the ramp built
    // again in its quarter on the same road with the dialog's options, in
    // one undo block "Αλλαγή προδιαγραφών κλάδου" (undone, with an error
    // box, when the ramp cannot be built); the dialog then shows the new
    // interchanges' values. Whether the ramp was rebuilt.
    bool btnApplyClick();
    QLabel* LabelOf(const QLineEdit* Edit) const;

    bool EditingDefaults = false;
    TRoad* myRoad = nullptr;

    QGroupBox* GroupBox1;
    QLineEdit* edSrcRoadLane;
    QLineEdit* edSrcRoadTransLEA;
    QLineEdit* edDecTotalLength;
    QLineEdit* edTransLength;
    QGroupBox* GroupBox2;
    QLineEdit* edDstRoadWidth;
    QLineEdit* edDstRoadErisma;
    QLineEdit* edDstRoadLEA;
    QLineEdit* edDstWidenLength;
    QLineEdit* edDstRadius;
    QLineEdit* edDstParam;
    QLineEdit* edD1Length;
    QLineEdit* edSrcTotalRoadLane;
    QLineEdit* edDstParam2;
    QGroupBox* gpDist;
    QCheckBox* chkUseDist;
    QLineEdit* edDist;
    QLineEdit* edExtraDist;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    QPushButton* btnApply;

private:
    void Prepare(const TRampOptions& Options, bool AEditingDefaults, bool ShowApply, TRoad* Road,
                 TRampOptions& Shown);
    // The thirteen values in the edits, the lane with its taper.
    void ShowRamp(const TRampOptions& o);
    void ReadRamp(TRampOptions& o) const;
    // The parameters cut to the interchanges' ramp angles.
    void LimitParams(TRampOptions& o, bool loop) const;
    QString FCaption;
};

class TIntersectionRampForm : public QDialog {
    Q_OBJECT
public:
    explicit TIntersectionRampForm(QWidget* Parent = nullptr);

    // The four rows from the direct ramp or the loop defaults; loop mode
    // narrows the dialog so that the distance panel is left out.
    void FillFormFromData();
    void FillFormFromDataLoop();
    // One record per quarter: a copy of the defaults with the row's values.
    void FillDataFromForm(TDirectRampOptions& O1, TDirectRampOptions& O2, TDirectRampOptions& O3,
                          TDirectRampOptions& O4) const;
    void FillDataFromFormLoop(TLoopOptions& O1, TLoopOptions& O2, TLoopOptions& O3, TLoopOptions& O4) const;
    // The defaults dialog of the mode; on OK the defaults are saved and the
    // rows refilled. Show runs it (modally when not given).
    void btnDefaultsClick();
    void chkDistClick();

    bool Loop = false;
    std::function<int(QDialog&)> ShowDefaults;

    std::array<QCheckBox*, 4> cbQuarter;
    std::array<QLineEdit*, 4> edR, edA, edB;
    QWidget* pnlDist;
    std::array<QCheckBox*, 4> chkDist;
    std::array<QLineEdit*, 4> edDist, edExtraDist;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    QPushButton* btnDefaults;
};

// The plan window's commands for the defaults of new direct ramps and
// loops: the dialog over the default set; on OK the set as the dialog left
// it, saved to the settings. Show runs the dialog modally. False on Cancel.
bool EditDirectRampDefaults(QWidget* Parent, const std::function<int(QDialog&)>& Show);

struct TInterQuarterRequest;

// The quarter dialog of the ramp builders of a crossing: the creation
// dialog in the request's mode, a quarter's box ticked when it was asked
// for and enabled only when it is available. On OK the mask of the ticked
// available quarters (bit 1 quarter 1 .. bit 8 quarter 4) with the rows'
// options in O (direct ramps) or L (loops); 0 with the arrays untouched on
// Cancel. Show runs the dialog (modally when not given).
int RunInterQuarterDialog(QWidget* Parent, const TInterQuarterRequest& Request, TDirectRampOptions (&O)[4],
                          TLoopOptions (&L)[4], const std::function<int(QDialog&)>& Show);
// Makes it the plan's quarter dialog (InterQuarterDialog()).
void RegisterInterQuarterDialog();
bool EditLoopDefaults(QWidget* Parent, const std::function<int(QDialog&)>& Show);
// The plan window's command on a direct ramp or a loop: the dialog over a
// copy of the defaults of its kind, showing the road's interchanges, with
// Apply; on OK the ramp rebuilt with the dialog's options as Apply does.
// Show runs the dialog modally (exec when not given). Whether the ramp was
// rebuilt on OK; false on Cancel and for a road that is no ramp.
bool EditRampSpecs(QWidget* Parent, TRoad& Road, const std::function<int(QDialog&)>& Show);

}  // namespace vialtro
