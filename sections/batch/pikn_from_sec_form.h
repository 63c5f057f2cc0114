#pragma once
// "Πύκνωση με Θέσεις από Διατομές": stations of a plan road placed where
// the chosen cross sections of its road set lie in the plan, the road's
// stations over the runs of chosen sections deleted first when asked.
#include "sections/batch/dia_select_form.h"

class QCheckBox;

namespace vialtro {

class TRoad;

class TPiknFromSecForm : public TD_DiaSelectForm {
public:
    TPiknFromSecForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner);

    // The run: one undo block of the road's history a run.
    void CalcBtnClick() override;

    TRoad* myRoad = nullptr;  // set by the opener
    QCheckBox* chkDeleteExisting = nullptr;
    QCheckBox* chkNamesFromCSec = nullptr;
};

// The stations the run makes: with DeleteExisting, the road's stations
// within each run of consecutive chosen sections that project on the road
// are deleted (a section not chosen, or not projecting, ends a run) and
// automatic stations switched off; then a station at each chosen section's
// chainage, named after it with NamesFromSections, else (after deleting)
// the stations from the first new one renumbered. Chainages[i] is section
// i's projected chainage (-98765 where it does not project), Chosen[i]
// whether it is chosen. How many stations were added.
int PlaceStationsAtSections(TRoad& Road, const std::vector<double>& Chainages, const std::vector<bool>& Chosen,
                            const std::vector<std::string>& Names, bool DeleteExisting, bool NamesFromSections);

}  // namespace vialtro
