#pragma once
// TD_SetPointFlagsForm ("Ορισμός σημαιών"): the ten dimension flags of the
// point selected in the section view, ticked and unticked at once. In a
// cross section the flags are the point's own and the section is taken off
// its typical section, in one undo step; in the typical-section state they
// belong to the typical point (or slope step) that produced the point, and
// the typical section is computed again through the typical panel. One
// shared tool window serves the program.
#include "geometry/section_constants.h"
#include "sections/ui/section_edit_host.h"
#include "sections/ui/typical_panel_link.h"

#include <QWidget>

#include <array>
#include <cstdint>

class QCheckBox;

namespace vialtro {

class TCurve;
class TDiaForm;
class TGrxDia;
class TSecPoint;
class TSecProjectModel;

class TD_SetPointFlagsForm : public QWidget {
    Q_OBJECT
public:
    explicit TD_SetPointFlagsForm(QWidget* Parent = nullptr);
    ~TD_SetPointFlagsForm() override;

    // By tag (the flag number) 0..9.
    std::array<QCheckBox*, 10> Boxes{};
    TSecProjectModel* aSec = nullptr;
    TGrxDia* aGrx = nullptr;
    TDiaForm* DForm = nullptr;
    ITypicalPanelLink* TForm = nullptr;
    // The undo blocks and computation of the section window's panel.
    TSectionEditHost CForm;
    TSecPoint* aPoint = nullptr;
    bool RealTimeUpdate = false;

    void PointToSetFlagsForm(TSecProjectModel* Sec, TGrxDia* Grx, TSecPoint* Point);
    void DisableAll();
    // The section window goes: the dialog forgets its section, view and
    // point and hides.
    void LetGo();
    // A click on any box.
    void cbClick();
    // The ticked boxes as a flag set.
    TDimSet Mask() const;
    // The shown section's line holding the point and its index; false when
    // the point is no longer in the shown section.
    bool Locate(const TSecPoint* Point, TCurve*& Line, int32_t& Index) const;

protected:
    void showEvent(QShowEvent* E) override;
    void hideEvent(QHideEvent* E) override;

private:
    void Show(TDimSet Set);
    void LookUpAgainInView(bool Report);
};

TD_SetPointFlagsForm& SetPointFlagsForm();
void FreeSetPointFlagsForm();
// The program's dialog exists and is shown.
bool SharedFlagsFormVisible();

}  // namespace vialtro
