/*
 * Moves the values of an at-grade intersection into the dialog's controls and back, for one real
 * intersection or for the program-wide defaults. Filling builds the frames, loads corners, turning
 * lanes and islands, and only then drops the FillingForm flag; reading back takes the general page
 * first, then the frames in the same order. Defaults mode runs the same two paths over a temporary
 * intersection with a single quarter frame, whose two island sets live in the options of quarters
 * 1 and 2. Quarters count from 1 in the options but from 0 in the frame arrays and tab pages, so
 * most accesses shift by one. The last function hands the dialogs to the rest of the program as
 * callbacks.
 */
#include "junctions/ui/intersection_specs_form.h"

#include "core/translate.h"
#include "document/project.h"
#include "graphics/grx.h"
#include "junctions/ui/connected_road_specs_form.h"
#include "junctions/ui/corridor_frame.h"
#include "junctions/ui/number_boxes.h"
#include "junctions/ui/ras_frame.h"
#include "junctions/ui/stagona_frame.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_workspace.h"
#include "road/horiz.h"
#include "road/intersection_dialogs.h"
#include "road/plan_junctions.h"
#include "ui/line_edit_numbers.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Tr(const char* s) { return QString::fromStdString(TranslateText(s)); }

constexpr int FormWidth = 382;
constexpr int WideFormWidth = 540;

}  // namespace

// The record is filled by position, so the values must stay in the member order of
// TIntersectionWide. Options is used from index 1, so the copy moves quarter 1 to slot 0 and
// quarter 4 to slot 3, while Quarter itself is passed on still counted from 1.
void AssignDefaultsFromIntersection(TIntersectionDefaults& Defaults, const TIntersection& x, int Quarter)
{
    const TIntersectionDefaults::TIntersectionWide wide{
        x.IslandMaxWidth, x.IslandWidth,  x.IslandEndWidth, x.IslandStartArc, x.IslandHeadArc,
        x.IslandEndArc,   x.IslandOpeningWidth, x.IslandMargin, x.IslandLength2, x.MainIncLeft,
        x.MainIncRight,   x.MainDecLeft,  x.MainDecRight};
    const TIntersectionOptions options[4] = {x.Options[1], x.Options[2], x.Options[3], x.Options[4]};
    Defaults.AssignFromIntersection(wide, options, Quarter);
}

TIntersectionSpecsForm::TIntersectionSpecsForm(QWidget* Parent)
    : TSpecsForm(Parent, "IntersectionSpecsForm", FormWidth, FormWidth, WideFormWidth)
{
    connect(btnAutoWidths, &QPushButton::clicked, this, &TIntersectionSpecsForm::btnAutoWidthsClick);
}

// A quarter outside 1 to 4 gives null, and so does a quarter whose frame does not exist, so
// callers have to test the result.
TRasFrame* TIntersectionSpecsForm::CornerFrame(int q) const { return q >= 1 && q <= 4 ? F[q - 1] : nullptr; }
QWidget* TIntersectionSpecsForm::LaneFrame(int q) const { return q >= 1 && q <= 4 ? C[q - 1] : nullptr; }

void TIntersectionSpecsForm::CreateRasFrames()
{
    RecreateFrames(F, EditingDefaults ? 1 : 4, "RasFrame", true, &FillingForm);
}

void TIntersectionSpecsForm::CreateCorridorFrames() { RecreateFrames(C, EditingDefaults ? 1 : 4, "CorrFrame", false); }

void TIntersectionSpecsForm::FillFormFromIntersection(TIntersection* AIntersection)
{
    if (!AIntersection)
        return;
    BeginFill(*AIntersection);
    CreateRasFrames();
    // The loops run over four quarters in both modes; with defaults the fill functions return at
    // once for quarters 2 to 4, which have no frame.
    for (int q = 1; q <= 4; ++q)
        FillFormRas(*AIntersection, q, q);
    CreateCorridorFrames();
    for (int q = 1; q <= 4; ++q)
        FillFormCorridor(*AIntersection, q);
    // Connected after the boxes are filled, so that the fill does not run the slot for half-loaded
    // quarters. The first update therefore has to be called by hand. C[1] is quarter 2, whose lane
    // decides what quarter 3 may use.
    if (!EditingDefaults && C[1]) {
        for (QCheckBox* c : {C[1]->chkMLeft, C[1]->chkMLeftLane})
            connect(c, &QCheckBox::toggled, this, &TIntersectionSpecsForm::ShowLeftLaneUses);
        ShowLeftLaneUses();
    }
    CreateStagonaFrames();
    FillFormStagones(Stagona[0], 1);
    FillFormStagones(Stagona[1], 2);
    // One quarter stands for all four in the defaults, so the pages of quarters 2 to 4 are hidden
    // and only the first stays beside the island pages.
    if (EditingDefaults) {
        TB1->hide();
        for (int tab : {1, 2, 3})
            PageControl1->setTabVisible(tab, false);
    } else {
        for (int q = 1; q <= 4; ++q)
            SetQuarterState(q - 1, q, false);
    }
    FillingForm = false;
}

// Two sources are mixed on purpose: the parameters come from A, but the corner type and labels
// from the edited intersection when there is one. Loading defaults from a temporary intersection
// thus keeps the type the quarter already has.
void TIntersectionSpecsForm::FillFormRas(const TIntersection& A, int iForm, int jInt)
{
    if (iForm < 1 || iForm > 4 || jInt < 1 || jInt > 4 || (EditingDefaults && iForm > 1) || !F[iForm - 1])
        return;
    TRasFrame& f = *F[iForm - 1];
    const TIntersection& x = myIntersection ? *myIntersection : A;
    f.SetCornerType(x.Options[jInt].QuarterType);
    if (!EditingDefaults)
        ShowCornerLabels(f, jInt);
    f.ShowParams(A.Options[jInt]);
    f.PrepareAutoFields();
}

// With defaults the single frame shows two islands: the second set of boxes takes the entry island
// from the options of quarter 1, the first set the exit island from those of quarter 2. These
// assignments must follow ShowOptions, which is given quarter 1 alone.
void TIntersectionSpecsForm::FillFormCorridor(const TIntersection& A, int q)
{
    if (q < 1 || q > 4 || (EditingDefaults && q > 1) || !C[q - 1])
        return;
    TCorridorFrame& c = *C[q - 1];
    c.ShowOptions(A.Options[q]);
    if (EditingDefaults) {
        // The entry island of quarters 1 and 4 and the exit island of
        // quarters 2 and 3.
        const TIntersectionOptions& entry = A.Options[1];
        const TIntersectionOptions& exit = A.Options[2];
        c.chkMRightCorridor2->setChecked(entry.RightCorridor);
        SetEditReal(c.edMRCorrWidth2, entry.RightTurnCorridorWidth);
        SetEditReal(c.edMRTrigLeftWidth2, entry.LeftTurnCorridorWidth);
        SetEditReal(c.edMRTrigOffset2, entry.TriangIslandOffset);
        SetEditReal(c.edMRTrigRadius2, entry.TriangIslandRadius);
        SetEditReal(c.edMRConstrRadius2, entry.TriangIslandConstrRadius);
        c.chkMRightCorridor->setChecked(exit.RightCorridor);
        SetEditReal(c.edMRCorrWidth, exit.RightTurnCorridorWidth);
        SetEditReal(c.edMRTrigLeftWidth, exit.LeftTurnCorridorWidth);
        SetEditReal(c.edMRTrigOffset, exit.TriangIslandOffset);
        SetEditReal(c.edMRTrigRadius, exit.TriangIslandRadius);
        SetEditReal(c.edMRConstrRadius, exit.TriangIslandConstrRadius);
        c.ShowSecondSet(true);
    } else {
        c.ShowSecondSet(false);
        // Outside the defaults the second set is hidden, but its check box still lends its
        // caption: the one island of quarters 1 and 4 is an entry island.
        if (q == 1 || q == 4)
            c.chkMRightCorridor->setText(c.chkMRightCorridor2->text());
    }
}

void TIntersectionSpecsForm::ShowLeftLaneUses()
{
    if (EditingDefaults || !myIntersection)
        return;
    using TUse = TCorridorFrame::TLeftLaneUse;
    for (int q : {1, 4})
        if (C[q - 1])
            C[q - 1]->SetLeftLaneUse(TUse::None);
    if (!C[2])
        return;
    // In a twin pair quarter 2 belongs to the intersection whose quarter 1
    // is not active.
    const TIntersection& x = *myIntersection;
    // If quarter 1 is active here and a twin exists, quarter 2 is the twin's; otherwise this
    // intersection serves as its own source.
    const TIntersection* twin = x.TwinExists ? x.TwinIntersection() : nullptr;
    const TIntersection* second = twin && x.Options[1].Active ? twin : &x;
    bool lane2 = false;
    // Its own quarter 2 is read from the check boxes, so a tick counts before it is applied. The
    // twin has no boxes in this form, so its stored options are used.
    if (second == &x) {
        lane2 = C[1] && C[1]->chkMLeft->isChecked() && C[1]->chkMLeftLane->isChecked();
    } else {
        const TIntersectionOptions& o = second->Options[2];
        lane2 = o.LeftTurn && o.LeftWaitingLane;
    }
    C[2]->SetLeftLaneUse(lane2 ? TUse::LengthsOnly : TUse::Own);
}

// The general page is read first because the limits below work on its values. Nothing is checked
// for valid numbers here; the defaults dialog calls CheckBoxes before it comes to this point.
void TIntersectionSpecsForm::FillIntersectionFromForm()
{
    if (!myIntersection)
        return;
    TIntersection& x = *myIntersection;
    ReadGeneralPage(x);
    if (!EditingDefaults) {
        // The opening is first raised to the island width and then cut to the maximum, so the
        // maximum wins. With island 4, opening 3 and maximum 3.5 it goes to 4 and ends at 3.5.
        if (x.IslandWidth > x.IslandOpeningWidth)
            x.IslandOpeningWidth = x.IslandWidth;
        if (x.IslandOpeningWidth > x.IslandMaxWidth)
            x.IslandOpeningWidth = x.IslandMaxWidth;
    }
    const int last = EditingDefaults ? 1 : 4;
    for (int q = 1; q <= last; ++q)
        FillIntersectionFromRas(x, q);
    for (int q = 1; q <= last; ++q)
        FillIntersectionFromCorridor(q);
    for (int s = 1; s <= 2; ++s)
        FillIntersectionFromStagones(s);
}

void TIntersectionSpecsForm::FillIntersectionFromRas(TIntersection& A, int q)
{
    if (q < 1 || q > 4 || !F[q - 1])
        return;
    A.Options[q].QuarterType = F[q - 1]->GetCornerType();
    F[q - 1]->ReadParams(A.Options[q]);
}

// ReadOptions comes first in both modes, because the code after it replaces or limits what it
// stored. With defaults, the frame of quarter 1 also writes the exit island into the options of
// quarter 2, the mirror of FillFormCorridor.
void TIntersectionSpecsForm::FillIntersectionFromCorridor(int q)
{
    if (!myIntersection || q < 1 || q > 4 || !C[q - 1])
        return;
    TIntersection& x = *myIntersection;
    const TCorridorFrame& c = *C[q - 1];
    c.ReadOptions(x.Options[q]);
    if (EditingDefaults) {
        TIntersectionOptions& entry = x.Options[1];
        entry.RightCorridor = c.chkMRightCorridor2->isChecked();
        entry.RightTurnCorridorWidth = EditReal(c.edMRCorrWidth2);
        entry.LeftTurnCorridorWidth = EditReal(c.edMRTrigLeftWidth2);
        entry.TriangIslandOffset = EditReal(c.edMRTrigOffset2);
        entry.TriangIslandRadius = EditReal(c.edMRTrigRadius2);
        entry.TriangIslandConstrRadius = EditReal(c.edMRConstrRadius2);
        TIntersectionOptions& exit = x.Options[2];
        exit.RightCorridor = c.chkMRightCorridor->isChecked();
        exit.RightTurnCorridorWidth = EditReal(c.edMRCorrWidth);
        exit.LeftTurnCorridorWidth = EditReal(c.edMRTrigLeftWidth);
        exit.TriangIslandOffset = EditReal(c.edMRTrigOffset);
        exit.TriangIslandRadius = EditReal(c.edMRTrigRadius);
        exit.TriangIslandConstrRadius = EditReal(c.edMRConstrRadius);
    } else if (q == 2 || q == 3) {
        // The shift of a left turn stays within its lane and the island.
        TIntersectionOptions& o = x.Options[q];
        // The island width comes from its box, the lane width from the options just read. For a
        // lane of 3.25 and an island of 2 the limit is 5.25: a shift of 6 is stored as 5.25 and
        // one of -1 as 0.
        const double limit = o.LeftTurnDecLaneWidth + EditReal(edIslandWidth);
        if (o.LeftTurnWidenWidth > limit)
            o.LeftTurnWidenWidth = limit;
        if (o.LeftTurnWidenWidth < 0)
            o.LeftTurnWidenWidth = 0;
    }
}

void TIntersectionSpecsForm::btnAutoWidthsClick()
{
    if (!C[1] || !C[2] || !CheckBoxes())
        return;
    const double w = EditReal(edIslandWidth);
    const TCorridorFrame& c2 = *C[1];
    const TCorridorFrame& c3 = *C[2];
    const bool l2 = c2.chkMLeft->isChecked() && c2.chkMLeftLane->isChecked();
    const bool l3 = c3.chkMLeft->isChecked() && c3.chkMLeftLane->isChecked();
    double left = 0, right = 0;
    if (l2) {
        right = EditReal(c2.edMLWidRight);
        left = EditReal(c2.edMLDecLaneWidth) + w - right;
    } else if (l3) {
        left = EditReal(c3.edMLWidRight);
        right = EditReal(c3.edMLDecLaneWidth) + w - left;
    }
    SetEditReal(edMainIncLeft, left);
    SetEditReal(edMainDecLeft, left);
    SetEditReal(edMainIncRight, right);
    SetEditReal(edMainDecRight, right);
}

// The default values are built in a temporary intersection on the same plan, so the edited one
// stays untouched. Only the page shown is refilled: page 0 is quarter 1, and the island pages
// count from PageS1. Other pages are left alone.
void TIntersectionSpecsForm::mi_DefaultsClick()
{
    if (!myIntersection)
        return;
    FillingForm = true;
    TIntersection temp(myIntersection->Plan());
    temp.DefaultOptions();
    IslandsOfDefaults(temp);
    const int p = PageControl1->currentIndex();
    if (p >= 0 && p < 4) {
        FillFormRas(temp, p + 1, p + 1);
        FillFormCorridor(temp, p + 1);
    } else if (p == PageS1 || p == PageS2) {
        FillFormStagones(temp.StagonaOptions[p - PageS1], p - PageS1 + 1);
    }
    FillingForm = false;
}

// The view's Item is the quarter counted from 0, the same as the page index; -1 means that no
// quarter is marked. It must be set before DrawSelected and the redraw.
void TIntersectionSpecsForm::PageControl1Change(int Page)
{
    TGrx* view = OrizForm ? OrizForm->Grx() : nullptr;
    if (!view || !myIntersection)
        return;
    if (Page >= 0 && Page < 4) {
        view->CurrentData.Item = Page;
    } else {
        view->CurrentData.Item = -1;
        view->CurrentData.Count = 0;
    }
    myIntersection->DrawSelected();
    view->ChangeWorld();
}

void ShowIntersectionSpecs(TOrizForm& Plan, TIntersection& Intersection)
{
    TIntersectionSpecsForm form(&Plan);
    form.OrizForm = &Plan;
    form.FillFormFromIntersection(&Intersection);
    const int item = Plan.Grx() ? Plan.Grx()->CurrentData.Item : -1;
    // FillingForm is raised around the page switch, as it is a change by the program and not by
    // the user. An item outside 0 to 3 opens the first page.
    form.FillingForm = true;
    form.PageControl1->setCurrentIndex(item < 0 || item > 3 ? 0 : item);
    form.FillingForm = false;
    if (Plan.ShowModal(form) == QDialog::Accepted)
        form.btnApplyClick();
    if (Plan.Grx())
        Plan.Grx()->ChangeWorld();
}

bool EditIntersectionDefaults(TProject& Project, QWidget* Parent, const std::function<int(QDialog&)>& Show)
{
    TIntersection temp(dynamic_cast<THoriz*>(Project.Horiz.get()));
    temp.StagonaOptions[0].Major = true;
    temp.StagonaOptions[1].Major = false;
    temp.DefaultStagonesOptions(1, false);
    temp.DefaultStagonesOptions(2, false);
    TIntersectionSpecsForm form(Parent);
    // Must be set before the fill, which takes the number of frames, the island sets and the
    // hidden pages from it.
    form.EditingDefaults = true;
    form.FillFormFromIntersection(&temp);
    form.btnApply->setText(Tr("Αρχικές τιμές"));
    form.GrowForDefaults();
    form.PageControl1->setTabText(0, Tr("Τεταρτημόριο"));
    form.PageControl1->setTabText(TSpecsForm::PageS1, Tr("Μεγάλη Σταγόνα"));
    form.PageControl1->setTabText(TSpecsForm::PageS2, Tr("Μικρή Σταγόνα"));
    // An empty Show falls back to exec. The boxes are checked only after OK; if one is refused the
    // result is false and no defaults are changed or saved.
    if ((Show ? Show(form) : form.exec()) != QDialog::Accepted || !form.CheckBoxes())
        return false;
    form.FillIntersectionFromForm();
    // Quarter 1 is the one the single frame was read into; the exit island travels along in the
    // options of quarter 2.
    AssignDefaultsFromIntersection(IntersectionDefaults(), temp, 1);
    IntersectionDefaults().SaveToIni();
    MajorIslandDefaults() = temp.StagonaOptions[0];
    MajorIslandDefaults().SaveToIni();
    MinorIslandDefaults() = temp.StagonaOptions[1];
    MinorIslandDefaults().SaveToIni();
    return true;
}

void RegisterIntersectionDialogs()
{
    TIntersectionDialogs& d = IntersectionDialogs();
    d.ShowSpecifications = [](TIntersection& x) {
        TOrizForm* plan = OrizFormOf(x.Project());
        if (!plan)
            return;
        if (x.ConnectedRoad)
            ShowAccessSpecs(*plan, x);
        else
            ShowIntersectionSpecs(*plan, x);
    };
    // Captured by copy in the two handlers below, which outlive this function. It pairs the parent
    // with the way to run the dialog, so that the defaults can be edited without a plan window
    // too, then with a null parent and a plain exec.
    const auto shown = [](TProject& Project) {
        TOrizForm* plan = OrizFormOf(&Project);
        return std::pair<QWidget*, std::function<int(QDialog&)>>{
            plan, [plan](QDialog& d) { return plan ? plan->ShowModal(d) : d.exec(); }};
    };
    d.EditIntersectionDefaults = [shown](TProject& Project) {
        auto [parent, show] = shown(Project);
        EditIntersectionDefaults(Project, parent, show);
    };
    d.EditAccessDefaults = [shown](TProject& Project) {
        auto [parent, show] = shown(Project);
        EditAccessDefaults(Project, parent, show);
    };
}

}  // namespace vialtro
