#pragma once
// The access specifications dialog ("Προδιαγραφές Πρόσβασης"): the corner
// and the two widenings of each quarter of an access, with the values the
// calculation used beside the entered ones, the access information of each
// quarter and the copy of a corner to the other side; in its defaults mode
// the defaults of access entries and exits, written to the settings file.
#include "junctions/ui/specs_form.h"

#include <functional>

namespace vialtro {

class TConnectedCorridorFrame;
class TConnectedRasFrame;
class TRasFrame;
class TIntersection;
class TOrizForm;
class TProject;

class TConnectedRoadSpecsForm : public TSpecsForm {
    Q_OBJECT
public:
    explicit TConnectedRoadSpecsForm(QWidget* Parent = nullptr);

    // The other corner of an access: 1 -> 3, 2 -> 4, 3 -> 1, 4 -> 2.
    static int OtherSideQuarter(int q);

    void FillFormFromIntersection(TIntersection* AIntersection) override;
    void FillIntersectionFromForm() override;
    // Corner frame F[iForm] from the entered values of quarter jInt of
    // AIntersection, each box marked where the calculation used another
    // value or the value breaks its limit; the corner type, order, labels
    // and enabling come from the page's quarter of the edited access.
    void FillFormRas(const TIntersection& AIntersection, int iForm, int jInt);
    // Widening frame C[Frame] from quarter Source of AIntersection, with
    // the access information of the quarter.
    void FillFormCorridor(const TIntersection& AIntersection, int Frame, int Source);
    void FillIntersectionFromRas(TIntersection& AIntersection, int q);
    void FillIntersectionFromCorridor(int q);
    void CreateRasFrames();
    void CreateCorridorFrames();
    // Whether the page's quarter runs its corner in the normal order.
    bool NormalOrder(int q) const;

    void mi_DefaultsClick() override;
    void PageControl1Change(int Page) override;
    // "⇔": after a Yes, the other corner of the access takes this page's
    // corner type and values, the radii increased by "Προσαύξηση R".
    void SyncButtonClick();

    TRasFrame* CornerFrame(int Quarter) const override;
    QWidget* LaneFrame(int Quarter) const override;

    TConnectedRasFrame* F[4] = {nullptr, nullptr, nullptr, nullptr};
    TConnectedCorridorFrame* C[4] = {nullptr, nullptr, nullptr, nullptr};

protected:
    bool EditsAccess() const override { return true; }
};

// Whether the access's secondary road is one-way; an access without one
// counts as two-way.
bool SecondaryRoadOneWay(const TIntersection& Access);

// The dialog of the access in the plan window, on the page of the view's
// current corner, captioned with its name; OK applies once more.
void ShowAccessSpecs(TOrizForm& Plan, TIntersection& Access);
// The defaults dialog of access entries and exits through a temporary
// access of the project; on OK both records, written to the settings file.
bool EditAccessDefaults(TProject& Project, QWidget* Parent, const std::function<int(QDialog&)>& Show);

}  // namespace vialtro
