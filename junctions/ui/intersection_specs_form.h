#pragma once
// The intersection specifications dialog ("Προδιαγραφές Ισόπεδου Κόμβου"):
// the corner and the turning movements of each quarter, the two teardrop
// islands and the main road's median island and widenings of one at-grade
// intersection; in its defaults mode the program-wide defaults of new
// intersections through a temporary one, written to the settings file.
#include "junctions/ui/specs_form.h"

#include <functional>

namespace vialtro {

class TCorridorFrame;
class TIntersection;
class TOrizForm;
class TProject;
class TRasFrame;

class TIntersectionSpecsForm : public TSpecsForm {
    Q_OBJECT
public:
    explicit TIntersectionSpecsForm(QWidget* Parent = nullptr);

    // Every control from the intersection, which becomes the edited one;
    // the frames are made anew.
    void FillFormFromIntersection(TIntersection* AIntersection) override;
    // Every control back into the edited intersection.
    void FillIntersectionFromForm() override;
    // Corner frame F[iForm] from quarter jInt of AIntersection; the corner
    // type, the labels and the angle come from the edited intersection.
    void FillFormRas(const TIntersection& AIntersection, int iForm, int jInt);
    void FillFormCorridor(const TIntersection& AIntersection, int q);
    void FillIntersectionFromRas(TIntersection& AIntersection, int q);
    void FillIntersectionFromCorridor(int q);
    void CreateRasFrames();
    void CreateCorridorFrames();
    // The quarters' left-turn lanes shown as the calculation takes them:
    // only quarters 2 and 3 have one, and beside a lane of quarter 2 the
    // lane of quarter 3 takes its width and shift (of the twin's quarter 2
    // in a pair); follows quarter 2's check boxes.
    void ShowLeftLaneUses();

    // "Προτεινόμενες τιμές": the main road's widenings suggested from the
    // left turns of quarters 2 (first) and 3 and the island width.
    void btnAutoWidthsClick();
    // The values of the defaults on the page shown (not stored before
    // Apply or OK).
    void mi_DefaultsClick() override;
    // The plan marks the quarter of the page shown.
    void PageControl1Change(int Page) override;

    TRasFrame* CornerFrame(int Quarter) const override;
    QWidget* LaneFrame(int Quarter) const override;

    TRasFrame* F[4] = {nullptr, nullptr, nullptr, nullptr};
    TCorridorFrame* C[4] = {nullptr, nullptr, nullptr, nullptr};

protected:
    bool EditsAccess() const override { return false; }
};

// The dialog of the intersection in the plan window, on the page of the
// view's current quarter; OK applies once more.
void ShowIntersectionSpecs(TOrizForm& Plan, TIntersection& Intersection);
// The defaults dialog through a temporary intersection of the project; on
// OK the defaults of new intersections and of the two teardrop islands,
// written to the settings file. Show runs the dialog modally; false on
// Cancel.
bool EditIntersectionDefaults(TProject& Project, QWidget* Parent, const std::function<int(QDialog&)>& Show);

// Copies the options of an intersection's quarter and its own values into
// a defaults record.
void AssignDefaultsFromIntersection(TIntersectionDefaults& Defaults, const TIntersection& Intersection, int Quarter);

// The dialogs of intersections and accesses as the plan window and the
// inspector ask for them (IntersectionDialogs()).
void RegisterIntersectionDialogs();

}  // namespace vialtro
