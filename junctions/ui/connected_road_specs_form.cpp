/*
 * Runs the dialog that edits the corners and widenings of one access, or the stored defaults when
 * EditingDefaults is set. Filling goes from the access to the frames in F and C, and
 * FillIntersectionFromForm takes the same way back. Quarters count from 1 while the frame arrays
 * and tabs count from 0. EditingDefaults has to be set before the first fill, because it decides
 * how many frames are made and which quarters are handled. The two free functions at the end build
 * the form, choose its mode and act on its result.
 */
#include "junctions/ui/connected_road_specs_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "graphics/grx.h"
#include "junctions/ui/connected_corridor_frame.h"
#include "junctions/ui/connected_ras_frame.h"
#include "junctions/ui/intersection_specs_form.h"
#include "junctions/ui/number_boxes.h"
#include "junctions/ui/stagona_frame.h"
#include "plan/ui/oriz_form.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "ui/line_edit_numbers.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vialtro {

namespace {

QString Tr(const char* s) { return QString::fromStdString(TranslateText(s)); }

constexpr int FormWidth = 378;
constexpr int NarrowFormWidth = 383;
constexpr int WideFormWidth = 525;

// A box checked against a minimum, then, when that left no hint, against
// the value the calculation used.
void MinimumThenMark(QLineEdit* Box, double Minimum, double Entered, double Used)
{
    // The limit goes first because its hint takes precedence; the comparison of entered and used
    // value runs only on a box still without one.
    MarkBelowMinimum(Box, Minimum, Entered);
    if (!NumberBoxHinted(Box))
        MarkCalculatedValue(Box, Entered, Used);
}

// The same two steps against an upper limit.
void MaximumThenMark(QLineEdit* Box, double Maximum, double Entered, double Used)
{
    MarkAboveMaximum(Box, Maximum, Entered);
    if (!NumberBoxHinted(Box))
        MarkCalculatedValue(Box, Entered, Used);
}

}  // namespace

bool SecondaryRoadOneWay(const TIntersection& Access)
{
    const TRoad* sec = Access.SecRoad();
    return sec && sec->Options.UniDirectional;
}

// The pairing is its own inverse, so applying it twice gives the starting quarter. Anything
// outside 1 to 4 gives 0, which callers must test before using it as an index.
int TConnectedRoadSpecsForm::OtherSideQuarter(int q)
{
    static const int other[] = {3, 4, 1, 2};
    return q >= 1 && q <= 4 ? other[q - 1] : 0;
}

TConnectedRoadSpecsForm::TConnectedRoadSpecsForm(QWidget* Parent)
    : TSpecsForm(Parent, "ConnectedRoadSpecsForm", FormWidth, NarrowFormWidth, WideFormWidth)
{
    NumberBoxLabel(edIslandOpeningWidth)->setText(Tr("Περιθώριο νησίδας 2"));
}

// Null for a quarter outside 1 to 4 and for a slot whose frame has not been created, as with
// quarters 3 and 4 while defaults are edited.
TRasFrame* TConnectedRoadSpecsForm::CornerFrame(int q) const { return q >= 1 && q <= 4 ? F[q - 1] : nullptr; }
QWidget* TConnectedRoadSpecsForm::LaneFrame(int q) const { return q >= 1 && q <= 4 ? C[q - 1] : nullptr; }

void TConnectedRoadSpecsForm::CreateRasFrames()
{
    // Defaults need two frames only, entry and exit. The frames get the address of FillingForm
    // rather than its value, so they see each later change of the flag.
    RecreateFrames(F, EditingDefaults ? 2 : 4, "RasFrame", true, &FillingForm);
}

void TConnectedRoadSpecsForm::CreateCorridorFrames()
{
    RecreateFrames(C, EditingDefaults ? 2 : 4, "CorrFrame", false);
}

bool TConnectedRoadSpecsForm::NormalOrder(int q) const
{
    // Without a real access to ask, quarters 1 and 4 count as normal. In defaults mode this makes
    // the entry page normal and the exit page reversed, which decides the taper length that each
    // one shows and stores.
    if (EditingDefaults || !myIntersection)
        return q == 1 || q == 4;
    return myIntersection->isNormalOrder(q);
}

// Frames are created before they are filled, and FillingForm is dropped only after the last box
// and page are set. A null access leaves the form as it was.
void TConnectedRoadSpecsForm::FillFormFromIntersection(TIntersection* AIntersection)
{
    if (!AIntersection)
        return;
    BeginFill(*AIntersection);
    CreateRasFrames();
    // The loop covers four quarters in both modes; with defaults, FillFormRas itself turns 3 and 4
    // away.
    for (int q = 1; q <= 4; ++q)
        FillFormRas(*AIntersection, q, q);
    CreateCorridorFrames();
    for (int q = 1; q <= 4; ++q)
        FillFormCorridor(*AIntersection, q, q);
    CreateStagonaFrames();
    FillFormStagones(Stagona[0], 1);
    FillFormStagones(Stagona[1], 2);
    for (int tab : {PageS1, PageS2, PageGeneral})
        PageControl1->setTabVisible(tab, false);
    // Tabs 2 and 3 are the pages of quarters 3 and 4, which have no frames in this mode.
    if (EditingDefaults) {
        TB1->hide();
        PageControl1->setTabVisible(2, false);
        PageControl1->setTabVisible(3, false);
    } else {
        for (int q = 1; q <= 4; ++q)
            SetQuarterState(q - 1, q, true);
    }
    FillingForm = false;
}

// Two accesses may be involved. A supplies the numbers from its quarter jInt, while x, the edited
// access when there is one, supplies what belongs to the page iForm. They differ when
// mi_DefaultsClick loads defaults from a temporary access.
void TConnectedRoadSpecsForm::FillFormRas(const TIntersection& A, int iForm, int jInt)
{
    if (iForm < 1 || iForm > 4 || jInt < 1 || jInt > 4 || (EditingDefaults && iForm > 2) || !F[iForm - 1])
        return;
    TConnectedRasFrame& f = *F[iForm - 1];
    const TIntersection& x = myIntersection ? *myIntersection : A;
    f.SetCornerType(x.Options[iForm].QuarterType);
    const bool normal = NormalOrder(iForm);
    if (!EditingDefaults)
        ShowCornerLabels(f, iForm);
    const TIntersectionOptions& o = A.Options[jInt];
    // Two views of one record: W reads the fields the calculation works with, E the copy of what
    // was entered. The boxes show E, and W serves only for the marks.
    const TCornerParams& W = o;
    const TCornerParams& E = o.Entered;
    // The taper corner shows one length but the record has two. This picks the one that
    // FillIntersectionFromRas does not set to zero: TaperLT2 in normal order, otherwise TaperLT1.
    // The two places must agree, or the box would show 0 after a save.
    const double TCornerParams::*lt = normal ? &TCornerParams::TaperLT2 : &TCornerParams::TaperLT1;
    SetEditReal(f.ed1R, E.RasRadius);
    SetEditReal(f.ed4R1, E.AashtoRadius1);
    SetEditReal(f.ed4R2, E.AashtoRadius2);
    SetEditReal(f.ed4R3, E.AashtoRadius3);
    SetEditReal(f.ed4Ofs1, E.AashtoOffset1);
    SetEditReal(f.ed4Ofs2, E.AashtoOffset2);
    SetEditReal(f.ed2R1, E.RasRadius1);
    SetEditReal(f.ed2R2, E.RasRadius2);
    SetEditReal(f.ed2R3, E.RasRadius3);
    SetEditAngle(f.ed2Angle1, E.RasRadiusAngle1, NumberBoxLabel(f.ed2Angle1));
    SetEditAngle(f.ed2Angle3, E.RasRadiusAngle3, NumberBoxLabel(f.ed2Angle3));
    SetEditReal(f.ed3R, E.ClothRadius);
    SetEditReal(f.ed3A1, E.ClothParam1);
    SetEditReal(f.ed3A2, E.ClothParam2);
    SetEditReal(f.ed5R, E.TaperRadius);
    SetEditReal(f.ed5LT1, E.*lt);
    SetEditReal(f.ed5Ofs1, E.TaperOffset1);
    SetEditReal(f.ed5Ofs2, E.TaperOffset2);
    SetEditReal(f.ed6R1, E.Taper2Radius1);
    SetEditReal(f.ed6R2, E.Taper2Radius2);
    SetEditReal(f.ed6LT, E.Taper2LT);
    SetEditReal(f.ed6Ofs, E.Taper2Offset);
    SetEditReal(f.ed6Ofs2, E.Taper2Offset2);

    MarkCalculatedValue(f.ed1R, E.RasRadius, W.RasRadius);
    // An outer radius should be at least 1.2 times the middle one. With used radii of 20 outside
    // and 18 in the middle the minimum is max(20, 21.6) = 21.6, so an entered 20 falls short.
    MinimumThenMark(f.ed2R1, std::max(W.RasRadius1, 1.2 * W.RasRadius2), E.RasRadius1, W.RasRadius1);
    MarkCalculatedValue(f.ed2R2, E.RasRadius2, W.RasRadius2);
    MinimumThenMark(f.ed2R3, std::max(W.RasRadius3, 1.2 * W.RasRadius2), E.RasRadius3, W.RasRadius3);
    MarkCalculatedValue(f.ed2Angle1, E.RasRadiusAngle1, W.RasRadiusAngle1);
    MarkCalculatedValue(f.ed2Angle3, E.RasRadiusAngle3, W.RasRadiusAngle3);
    MinimumThenMark(f.ed4R1, std::max(W.AashtoRadius1, 1.2 * W.AashtoRadius2), E.AashtoRadius1, W.AashtoRadius1);
    MarkCalculatedValue(f.ed4R2, E.AashtoRadius2, W.AashtoRadius2);
    MinimumThenMark(f.ed4R3, std::max(W.AashtoRadius3, 1.2 * W.AashtoRadius2), E.AashtoRadius3, W.AashtoRadius3);
    MarkCalculatedValue(f.ed4Ofs1, E.AashtoOffset1, W.AashtoOffset1);
    MarkCalculatedValue(f.ed4Ofs2, E.AashtoOffset2, W.AashtoOffset2);
    MarkCalculatedValue(f.ed5R, E.TaperRadius, W.TaperRadius);
    // The limit is the smaller of the entry itself and twice the radius. With a radius of 12, an
    // entered 30 is held against 24, while an entered 20 is held against 20 and passes.
    MarkAboveMaximum(f.ed5LT1, std::min(E.*lt, 2 * W.TaperRadius), E.*lt);
    MarkCalculatedValue(f.ed3R, E.ClothRadius, W.ClothRadius);
    // The clothoid parameters are limited to 1.5 times the used radius: with a radius of 20, an
    // entered 40 is held against 30.
    MaximumThenMark(f.ed3A1, std::min(E.ClothParam1, 1.5 * W.ClothRadius), E.ClothParam1, W.ClothParam1);
    MaximumThenMark(f.ed3A2, std::min(E.ClothParam2, 1.5 * W.ClothRadius), E.ClothParam2, W.ClothParam2);
    MarkCalculatedValue(f.ed6R1, E.Taper2Radius1, W.Taper2Radius1);
    // Here the second radius depends on the first, unlike the three-radius corners above, where
    // the outer ones depend on the middle one.
    MinimumThenMark(f.ed6R2, std::max(W.Taper2Radius2, 1.2 * W.Taper2Radius1), E.Taper2Radius2, W.Taper2Radius2);
    MarkAboveMaximum(f.ed6LT, std::min(E.Taper2LT, 2 * W.Taper2Radius1), E.Taper2LT);
    // This box has limits on both sides: at most half the second radius, then, if that left no
    // hint, at least 0.1.
    MarkAboveMaximum(f.ed6Ofs2, std::min(E.Taper2Offset2, 0.5 * W.Taper2Radius2), E.Taper2Offset2);
    if (!NumberBoxHinted(f.ed6Ofs2))
        MinimumThenMark(f.ed6Ofs2, 0.1, E.Taper2Offset2, W.Taper2Offset2);

    // Hidden first and shown again only where it applies, since the same frame can be filled more
    // than once.
    f.SyncButton->hide();
    if (!EditingDefaults && SecondaryRoadOneWay(x)) {
        // With a one-way secondary road each corner uses just one of the two offsets, so the other
        // box is disabled. Only the corner that uses the radius increase offers the copy.
        if (x.ConnectedAndCorner(iForm)) {
            f.edRadiusOffset->setEnabled(false);
        } else {
            f.edArcOffset->setEnabled(false);
            f.SyncButton->show();
            // Loading defaults fills an existing frame again. Without the unique connection each
            // fill would add another, and one click would ask its question several times.
            connect(f.SyncButton, &QToolButton::clicked, this, &TConnectedRoadSpecsForm::SyncButtonClick,
                    Qt::UniqueConnection);
        }
    }
    // These two come from the record itself, not from the entered copy, and get no mark.
    SetEditReal(f.edArcOffset, o.RoundaboutInnerOffset);
    SetEditReal(f.edRadiusOffset, o.MedianRadiusOffset);
    f.PrepareAutoFields();
}

void TConnectedRoadSpecsForm::FillFormCorridor(const TIntersection& A, int Frame, int Source)
{
    if (Frame < 1 || Frame > 4 || Source < 1 || Source > 4 || (EditingDefaults && Frame > 2) || !C[Frame - 1])
        return;
    TConnectedCorridorFrame& c = *C[Frame - 1];
    // A temporary access has no roads: the edited access answers for the
    // quarter of the page shown.
    const bool own = A.SecondaryRoadId >= 0 || !myIntersection;
    const TIntersection& asked = own ? A : *myIntersection;
    // ActiveQuarter can be 0 when the page shown is no quarter; quarter 1 is asked then, to stay
    // within range.
    const int askedQuarter = own ? Source : std::max(ActiveQuarter(), 1);
    c.ShowWidenings(A.Options[Source]);
    // With a one-way secondary road the island row is shown but cannot be edited.
    if (!EditingDefaults && SecondaryRoadOneWay(asked)) {
        for (QWidget* w : std::initializer_list<QWidget*>{c.chkCDia2, c.edCDiaStartDist2, c.edCDiaLength2,
                                                          c.edCDiaWidth2, c.edCDiaR12, c.edCDiaR22})
            w->setEnabled(false);
    }
    // An inactive quarter leaves the group untouched, and a new frame starts with it hidden. The
    // wording comes from the access that was asked, the figures from the record in A.
    if (A.Options[Source].Active && !EditingDefaults) {
        bool corner = false;
        const bool entry = asked.ConnectedInOrOut(askedQuarter, corner);
        if (corner) {
            c.grpInfo->hide();
        } else {
            c.grpInfo->show();
            c.ShowInfo(entry, A.V_Connected[Source]);
        }
    }
}

// Writes into myIntersection, which in defaults mode is the temporary access handed to the fill.
// Only quarters that have frames are read.
void TConnectedRoadSpecsForm::FillIntersectionFromForm()
{
    if (!myIntersection)
        return;
    TIntersection& x = *myIntersection;
    ReadGeneralPage(x);
    const int last = EditingDefaults ? 2 : 4;
    for (int q = 1; q <= last; ++q) {
        FillIntersectionFromRas(x, q);
        FillIntersectionFromCorridor(q);
    }
    for (int s = 1; s <= 2; ++s)
        FillIntersectionFromStagones(s);
}

// Counterpart of FillFormRas. It writes the record's own fields, not the entered copy from which
// the boxes are filled.
void TConnectedRoadSpecsForm::FillIntersectionFromRas(TIntersection& A, int q)
{
    if (q < 1 || q > 4 || !F[q - 1])
        return;
    const TConnectedRasFrame& f = *F[q - 1];
    TIntersectionOptions& o = A.Options[q];
    o.QuarterType = f.GetCornerType();
    o.RasRadius = EditReal(f.ed1R);
    o.RasRadius1 = EditReal(f.ed2R1);
    o.RasRadius2 = EditReal(f.ed2R2);
    o.RasRadius3 = EditReal(f.ed2R3);
    o.RasRadiusAngle1 = EditAngle(f.ed2Angle1);
    o.RasRadiusAngle3 = EditAngle(f.ed2Angle3);
    o.ClothRadius = EditReal(f.ed3R);
    o.ClothParam1 = EditReal(f.ed3A1);
    o.ClothParam2 = EditReal(f.ed3A2);
    o.TaperRadius = EditReal(f.ed5R);
    // One length: the ratio of the corner's secondary end, the other none.
    o.TaperLT1 = o.TaperLT2 = EditReal(f.ed5LT1);
    (NormalOrder(q) ? o.TaperLT1 : o.TaperLT2) = 0;
    // The taper offsets have hidden boxes and are stored as zero whatever those boxes hold.
    o.TaperOffset1 = o.TaperOffset2 = 0;
    o.Taper2Radius1 = EditReal(f.ed6R1);
    o.Taper2Radius2 = EditReal(f.ed6R2);
    o.Taper2LT = EditReal(f.ed6LT);
    o.Taper2Offset = EditReal(f.ed6Ofs);
    o.Taper2Offset2 = EditReal(f.ed6Ofs2);
    o.AashtoRadius1 = EditReal(f.ed4R1);
    o.AashtoRadius2 = EditReal(f.ed4R2);
    o.AashtoRadius3 = EditReal(f.ed4R3);
    o.AashtoOffset1 = EditReal(f.ed4Ofs1);
    o.AashtoOffset2 = EditReal(f.ed4Ofs2);
    o.RoundaboutInnerOffset = EditReal(f.edArcOffset);
    o.MedianRadiusOffset = EditReal(f.edRadiusOffset);
    // Has to follow all the assignments above, because the next fill shows the boxes from Entered.
    if (!EditingDefaults)
        o.KeepEntered();
}

void TConnectedRoadSpecsForm::FillIntersectionFromCorridor(int q)
{
    if (myIntersection && q >= 1 && q <= 4 && C[q - 1])
        C[q - 1]->ReadWidenings(myIntersection->Options[q]);
}

// Loads defaults into the current page only. They go to the boxes and not to the access, which
// changes when the form is next read back.
void TConnectedRoadSpecsForm::mi_DefaultsClick()
{
    if (!myIntersection)
        return;
    FillingForm = true;
    TIntersection temp(myIntersection->Plan());
    temp.ConnectedRoad = true;
    temp.DefaultOptions();
    IslandsOfDefaults(temp);
    const int p = PageControl1->currentIndex();
    if (p >= 0 && p < 4) {
        bool corner = false;
        // Options 1 of the temporary access holds the entry defaults and Options 2 the exit ones.
        // If the page of quarter 3 is an exit, frame F[2] is therefore filled from Options[2].
        const int j = myIntersection->ConnectedInOrOut(p + 1, corner) ? 1 : 2;
        FillFormRas(temp, p + 1, j);
        FillFormCorridor(temp, p + 1, j);
    } else if (p == PageS1 || p == PageS2) {
        FillFormStagones(temp.StagonaOptions[p - PageS1], p - PageS1 + 1);
    }
    FillingForm = false;
}

void TConnectedRoadSpecsForm::SyncButtonClick()
{
    const int p = ActiveQuarter();
    const int t = OtherSideQuarter(p);
    // On a page that is no quarter both p and t are 0. Testing p first keeps the array from being
    // indexed with -1.
    if (!p || !F[p - 1] || !F[t - 1])
        return;
    if (ShowCustomDialog(TranslateText("Συγχρονισμός συναρμογών"),
                         TranslateText("Θέλετε να συγχρονιστεί η άλλη πλευρά;"), TMsgKind::Confirmation,
                         MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    // Nothing is copied from a corner whose values do not read.
    if (!CheckBoxes())
        return;
    TConnectedRasFrame& from = *F[p - 1];
    TConnectedRasFrame& to = *F[t - 1];
    const int type = from.GetCornerType();
    to.SetCornerType(type);
    const double d = EditReal(from.edRadiusOffset);
    // Adds its second argument on the way: with an increase of 1.5, a radius of 12 arrives as
    // 13.5. Radii are copied with d, angles and lengths with 0.
    const auto copy = [&](QLineEdit* TConnectedRasFrame::*Box, double Add) {
        SetEditReal(to.*Box, EditReal(from.*Box) + Add);
    };
    using F_ = TConnectedRasFrame;
    // Only boxes of the chosen corner type are copied; those of the other types keep their values
    // on the other page. The access itself is not touched here.
    switch (type) {
    case RasSimple: copy(&F_::ed1R, d); break;
    case Ras3:
        for (auto b : {&F_::ed2R1, &F_::ed2R2, &F_::ed2R3})
            copy(b, d);
        copy(&F_::ed2Angle1, 0);
        copy(&F_::ed2Angle3, 0);
        break;
    case Cloth:
        copy(&F_::ed3R, d);
        copy(&F_::ed3A1, 0);
        copy(&F_::ed3A2, 0);
        break;
    case Aashto3:
        for (auto b : {&F_::ed4R1, &F_::ed4R2, &F_::ed4R3})
            copy(b, d);
        copy(&F_::ed4Ofs1, 0);
        copy(&F_::ed4Ofs2, 0);
        break;
    case Taper:
        copy(&F_::ed5R, d);
        copy(&F_::ed5LT1, 0);
        break;
    case Taper2:
        copy(&F_::ed6R1, d);
        copy(&F_::ed6R2, d);
        copy(&F_::ed6LT, 0);
        copy(&F_::ed6Ofs2, 0);
        break;
    default: break;
    }
}

// Keeps the view's current corner in step with the tab. An access uses either quarters 1 and 3 or
// 2 and 4, and QuarterValid(1) tells which. Pages 0 and 3 give item 0, pages 2 and 1 give item 1;
// ShowAccessSpecs applies the same mapping in reverse.
void TConnectedRoadSpecsForm::PageControl1Change(int Page)
{
    TGrx* view = OrizForm ? OrizForm->Grx() : nullptr;
    if (!view || !myIntersection)
        return;
    if (Page >= 0 && Page < 4) {
        if (myIntersection->QuarterValid(1))
            view->CurrentData.Item = Page == 0 ? 0 : 1;
        else
            view->CurrentData.Item = Page == 1 ? 1 : 0;
    }
    myIntersection->DrawSelected();
    view->ChangeWorld();
}

void ShowAccessSpecs(TOrizForm& Plan, TIntersection& Access)
{
    TConnectedRoadSpecsForm form(&Plan);
    form.OrizForm = &Plan;
    form.FillFormFromIntersection(&Access);
    const bool valid1 = Access.QuarterValid(1);
    const int item = Plan.Grx() ? Plan.Grx()->CurrentData.Item : -1;
    // Item 0 opens page 0 if quarter 1 is valid, otherwise page 3; any higher item opens page 2 or
    // page 1. Without a view or a current item, page 0 is opened.
    const int page = item < 0 ? 0 : item == 0 ? (valid1 ? 0 : 3) : (valid1 ? 2 : 1);
    // The flag is raised again because the fill has already dropped it, and this page change is
    // made by the program, not by the user.
    form.FillingForm = true;
    form.PageControl1->setCurrentIndex(page);
    form.FillingForm = false;
    form.setWindowTitle(QString::fromStdString(TranslateTextFmt("Προδιαγραφές Πρόσβασης %s", {Access.Name})));
    if (Plan.ShowModal(form) == QDialog::Accepted)
        form.btnApplyClick();
    // The view is refreshed after Cancel as well as after OK.
    if (Plan.Grx())
        Plan.Grx()->ChangeWorld();
}

bool EditAccessDefaults(TProject& Project, QWidget* Parent, const std::function<int(QDialog&)>& Show)
{
    TIntersection temp(dynamic_cast<THoriz*>(Project.Horiz.get()));
    temp.ConnectedRoad = true;
    temp.DefaultOptions();
    temp.StagonaOptions[0].Major = true;
    temp.StagonaOptions[1].Major = false;
    temp.DefaultStagonesOptions(1, false);
    temp.DefaultStagonesOptions(2, false);
    TConnectedRoadSpecsForm form(Parent);
    // Must come before the fill, which creates two frames instead of four because of it.
    form.EditingDefaults = true;
    form.FillFormFromIntersection(&temp);
    form.setWindowTitle(Tr("Προδιαγραφές Πρόσβασης"));
    form.btnApply->setText(Tr("Αρχικές τιμές"));
    form.PageControl1->setTabText(0, Tr("Στοιχεία εισόδου"));
    form.PageControl1->setTabText(1, Tr("Στοιχεία εξόδου"));
    form.PageControl1->setTabText(TSpecsForm::PageS1, Tr("Μεγάλη Σταγόνα"));
    form.PageControl1->setTabText(TSpecsForm::PageS2, Tr("Μικρή Σταγόνα"));
    form.GrowForDefaults();
    // An empty Show means that the form runs itself. The boxes are checked only after OK, and if
    // one does not read, nothing is saved.
    if ((Show ? Show(form) : form.exec()) != QDialog::Accepted || !form.CheckBoxes())
        return false;
    form.FillIntersectionFromForm();
    // Quarter 1 of the temporary access carries the entry values and quarter 2 the exit values;
    // the flag given to SaveConnected tells the two records apart.
    AssignDefaultsFromIntersection(AccessEntryDefaults(), temp, 1);
    AccessEntryDefaults().SaveConnected(true);
    AssignDefaultsFromIntersection(AccessExitDefaults(), temp, 2);
    AccessExitDefaults().SaveConnected(false);
    return true;
}

}  // namespace vialtro
