// The road selection dialog: the list, its preselection and the preview of
// the road in question.
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "graphics/grx.h"
#include "road/horiz.h"
#include "road/road.h"
#include "plan/ui/select_road_form.h"

#include "core/natural_compare.h"
#include "core/translate.h"
#include "plan/ui/dialog_buttons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include <algorithm>

namespace vialtro {

namespace {

QString Tr(const char* s) { return QString::fromStdString(TranslateText(s)); }

// Handed out by reference so that ComboBox1Change can overwrite it. The value outlives each dialog
// and possibly the road itself, so it must be compared with live pointers and not dereferenced.
const TRoad*& LastChosen()
{
    static const TRoad* road = nullptr;
    return road;
}

// Whether the road's box overlaps the view's world window.
bool RoadInView(TGrx& View, TRoad& Road)
{
    // A box whose minimum exceeds its maximum counts as out of view without asking the view: x
    // from 10 to -10 fails the first test and AbsBoxInWorld isn't called.
    return Road.GetminX() <= Road.GetmaxX() && Road.GetminY() <= Road.GetmaxY() &&
           View.AbsBoxInWorld(Road.GetminX(), Road.GetminY(), Road.GetmaxX(), Road.GetmaxY());
}

}  // namespace

const TRoad* LastChosenRoad() { return LastChosen(); }

TSelectRoadForm::TSelectRoadForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("SelectRoadForm");
    setWindowTitle(Tr("Επιλογή Δρόμου"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(Tr("Επιλέξτε δρόμο:"), this);
    auto* g = new QVBoxLayout(group);
    ComboBox1 = new QComboBox(group);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setMaxVisibleItems(15);
    ComboBox1->setMinimumWidth(240);
    g->addWidget(ComboBox1);
    layout->addWidget(group);
    chkAllRoads = new QCheckBox(Tr("Όλοι οι δρόμοι"), this);
    chkAllRoads->setObjectName("chkAllRoads");
    layout->addWidget(chkAllRoads);
    AddDialogButtons(this, layout);
    // The activated signal comes only from a choice by the user. The setCurrentIndex calls in
    // FillForm therefore don't reach ComboBox1Change, which would overwrite the last chosen road
    // and move the plan.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(chkAllRoads, &QCheckBox::toggled, this, [this] { chkAllRoadsClick(); });
}

TSelectRoadForm::~TSelectRoadForm() = default;

void TSelectRoadForm::Reset(bool AllRoadsOption)
{
    FRoads.clear();
    ComboBox1->clear();
    chkAllRoads->setVisible(AllRoadsOption);
    chkAllRoads->setChecked(false);
    // Unticking a box that was already clear emits no toggled signal, so the list is enabled here
    // outright.
    ComboBox1->setEnabled(true);
}

// Each row carries its road set id as item data, which lets RoadOfEntry find the road however the
// names were sorted. Equal names keep the order they came in.
void TSelectRoadForm::AddSorted(std::vector<std::pair<std::string, int32_t>> entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return LogicalStringCompare(a.first, b.first) < 0; });
    for (const auto& [name, id] : entries)
        ComboBox1->addItem(QString::fromStdString(name), id);
    ComboBox1->setCurrentIndex(entries.empty() ? -1 : 0);
}

void TSelectRoadForm::FillForm(TProject& Ergo, int32_t Road1Id, int32_t Road2Id, TOrizForm* Plan)
{
    FPlan = Plan;
    Reset(false);
    const auto* plan = dynamic_cast<const THoriz*>(Ergo.Horiz.get());
    for (int32_t id : {Road1Id, Road2Id}) {
        const TRoadSet* set = Ergo.Manager ? Ergo.Manager->RoadSetById(id) : nullptr;
        // The row is added even when the set or its plan road is absent, so both ids keep their
        // place. Such a row resolves to no road, and AskRoadOfTwo then returns -1.
        ComboBox1->addItem(QString::fromStdString(set ? set->Name : std::string()), id);
        if (TRoad* road = plan ? plan->RoadByRoadSetID(id) : nullptr)
            FRoads.push_back(road);
    }
    ComboBox1->setCurrentIndex(0);
}

void TSelectRoadForm::FillForm(TProject& Ergo, bool AllRoadsOption)
{
    FPlan = nullptr;
    Reset(AllRoadsOption);
    const auto* plan = dynamic_cast<const THoriz*>(Ergo.Horiz.get());
    std::vector<std::pair<std::string, int32_t>> entries;
    if (Ergo.Manager)
        for (const auto& set : Ergo.Manager->RoadSets)
            if (TRoad* road = plan ? plan->RoadByRoadSetID(set->Id) : nullptr; road && set->RoadExists()) {
                entries.emplace_back(set->Name, set->Id);
                FRoads.push_back(road);
            }
    AddSorted(std::move(entries));
}

void TSelectRoadForm::FillForm(const std::vector<TRoad*>& Roads, const std::vector<bool>& Visible,
                               bool AllRoadsOption, TOrizForm* Plan)
{
    FPlan = Plan;
    Reset(AllRoadsOption);
    // A road past the end of Visible counts as hidden, and null roads are skipped: with roads A,
    // null, B and visibility true, true only A is listed.
    for (size_t i = 0; i < Roads.size(); ++i)
        if (Roads[i] && i < Visible.size() && Visible[i])
            FRoads.push_back(Roads[i]);
    std::vector<std::pair<std::string, int32_t>> entries;
    for (TRoad* road : FRoads)
        entries.emplace_back(road->Name(), road->RoadSetID);
    AddSorted(std::move(entries));

    TGrx* view = Plan ? Plan->Grx() : nullptr;
    if (!view)
        return;
    // Keeps the order of FRoads, not the sorted order of the list, so the fallback to its front
    // may select a row other than the first.
    std::vector<TRoad*> inView;
    for (TRoad* road : FRoads)
        if (RoadInView(*view, *road))
            inView.push_back(road);
    // The last chosen road is only compared, never used, until found in view.
    const auto inViewAs = [&](const TRoad* r) -> TRoad* {
        const auto it = std::find(inView.begin(), inView.end(), r);
        return r && it != inView.end() ? *it : nullptr;
    };
    TRoad* candidate = inViewAs(dynamic_cast<const TRoad*>(Plan->LastRoadSelected.get()));
    if (!candidate)
        candidate = inViewAs(LastChosen());
    if (!candidate && !inView.empty())
        candidate = inView.front();
    if (!candidate)
        return;
    // Remembered so that ComboBox1Change or done can take the highlight off again.
    PrevRoad = candidate;
    ComboBox1->setCurrentIndex(ComboBox1->findData(candidate->RoadSetID));
    if (!RoadInView(*view, *candidate))
        Plan->AnimateCenterObject(*candidate);
    candidate->PreviewDraw = true;
    Redraw();
}

TRoad* TSelectRoadForm::RoadOfEntry(int Index) const
{
    if (Index < 0 || Index >= ComboBox1->count())
        return nullptr;
    // Rows may be sorted while FRoads keeps the order it was filled in, so the row number can't
    // index it. With FRoads holding Road 10 and Road 2, row 0 is Road 2, whose id matches at
    // FRoads[1].
    const int32_t id = ComboBox1->itemData(Index).toInt();
    for (TRoad* road : FRoads)
        if (road->RoadSetID == id)
            return road;
    return nullptr;
}

void TSelectRoadForm::ComboBox1Change()
{
    // The old highlight goes first, so choosing the same road again ends with the flag set.
    if (PrevRoad)
        PrevRoad->PreviewDraw = false;
    TRoad* road = RoadOfEntry(ComboBox1->currentIndex());
    LastChosen() = road;
    if (!FPlan || !FPlan->Grx() || !road) {
        Redraw();
        return;
    }
    PrevRoad = road;
    road->PreviewDraw = true;
    Redraw();
    FPlan->AnimateCenterObject(*road);
}

void TSelectRoadForm::chkAllRoadsClick() { ComboBox1->setEnabled(!chkAllRoads->isChecked()); }

// QDialog's accept and reject both end here, so the highlight is removed on OK and on Cancel
// alike.
void TSelectRoadForm::done(int Result)
{
    // The preview ends with the dialog; the road stays PrevRoad.
    if (PrevRoad)
        PrevRoad->PreviewDraw = false;
    Redraw();
    QDialog::done(Result);
}

void TSelectRoadForm::Redraw()
{
    if (FPlan && FPlan->FormGrx)
        FPlan->FormGrx->ChangeWorld();
}

TRoadSelection TSelectRoadForm::SelectedRoad() const
{
    TRoadSelection s;
    s.AllRoads = chkAllRoads->isChecked();
    // The list keeps its row while the all-roads box disables it, so Road can be set together with
    // AllRoads and doesn't by itself mean that one road was asked for.
    s.Road = RoadOfEntry(ComboBox1->currentIndex());
    return s;
}

std::optional<TRoadSelection> SelectRoadInDialog(TOrizForm& Plan, const std::vector<TRoad*>& Roads,
                                                 bool AllRoadsOption)
{
    // Without a plan link all roads count as visible. With one, the index in Roads is the number
    // passed to RoadVisible, so Roads has to follow the link's numbering.
    std::vector<bool> visible(Roads.size(), true);
    if (IOrizPlanLink* link = Plan.PlanLink())
        for (size_t i = 0; i < Roads.size(); ++i)
            visible[i] = link->RoadVisible(static_cast<int32_t>(i));
    TSelectRoadForm form(&Plan);
    form.FillForm(Roads, visible, AllRoadsOption, &Plan);
    if (Plan.ShowModal(form) != QDialog::Accepted)
        return std::nullopt;
    return form.SelectedRoad();
}

int32_t AskRoadOfTwo(QWidget* Parent, TProject& Ergo, int32_t Road1Id, int32_t Road2Id,
                     const std::function<int(QDialog&)>& Show)
{
    TSelectRoadForm form(Parent);
    form.FillForm(Ergo, Road1Id, Road2Id);
    if ((Show ? Show(form) : form.exec()) != QDialog::Accepted)
        return -1;
    const TRoad* road = form.SelectedRoad().Road;
    return road ? road->RoadSetID : -1;
}

}  // namespace vialtro
