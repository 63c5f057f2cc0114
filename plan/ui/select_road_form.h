#pragma once
// TSelectRoadForm: the road selection dialog ("Επιλογή Δρόμου"). The plan
// window opens it when a command needs a road and none is current: the
// visible roads by name in natural order (runs of digits by value, letters
// without regard to case), optionally the all-roads box. While the user
// moves through the list the road in question is previewed (drawn
// highlighted) and the plan is centred on it.
#include "plan/ui/oriz_form.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;

namespace vialtro {

class TProject;
class TRoad;

class TSelectRoadForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectRoadForm(QWidget* Parent = nullptr);
    ~TSelectRoadForm() override;

    // The plan's roads in plan order with their layer's visibility in the
    // plan view; the plan window previews and centres (none: no preview).
    // The visible roads are listed, the all-roads box shown as asked and
    // unticked, and the road in view the window last selected, else the
    // one last chosen in any such dialog, else the first in view, is
    // preselected and previewed.
    void FillForm(const std::vector<TRoad*>& Roads, const std::vector<bool>& Visible, bool AllRoadsOption,
                  TOrizForm* Plan);
    // Exactly the two road sets, in the given order, by their names: no
    // sorting, no all-roads box and no preview until the entry changes (and
    // then only with a plan window).
    void FillForm(TProject& Ergo, int32_t Road1Id, int32_t Road2Id, TOrizForm* Plan = nullptr);
    // The roads of a project without views: every road set, in the
    // manager's order, that still has a plan road, sorted by name; nothing
    // is previewed.
    void FillForm(TProject& Ergo, bool AllRoadsOption);
    TRoadSelection SelectedRoad() const;

    QComboBox* ComboBox1;
    QCheckBox* chkAllRoads;
    TRoad* PrevRoad = nullptr;

    void ComboBox1Change();
    void chkAllRoadsClick();

protected:
    void done(int Result) override;

private:
    TRoad* RoadOfEntry(int Index) const;
    void Reset(bool AllRoadsOption);
    void AddSorted(std::vector<std::pair<std::string, int32_t>> entries);
    void Preview(TRoad* Road);
    void Redraw();

    std::vector<TRoad*> FRoads;
    TOrizForm* FPlan = nullptr;
};

// The road last chosen in the list of any road selection dialog; only ever
// compared with live roads.
const TRoad* LastChosenRoad();

// The dialog over exactly two road sets, in the order given, shown by Show
// (modally when not given); the road set of the road chosen, -1 on Cancel
// or when the entry has no plan road.
int32_t AskRoadOfTwo(QWidget* Parent, TProject& Ergo, int32_t Road1Id, int32_t Road2Id,
                     const std::function<int(QDialog&)>& Show = {});

// The plan window's road selection: the dialog over the window's roads,
// the user's choice, nothing on Cancel.
std::optional<TRoadSelection> SelectRoadInDialog(TOrizForm& Plan, const std::vector<TRoad*>& Roads,
                                                 bool AllRoadsOption);

}  // namespace vialtro
