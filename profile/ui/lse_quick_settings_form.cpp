// The profile's quick settings: the trees of what the profile view shows
// and snaps to, and the mapping of every node to its setting.
#include "profile/ui/lse_quick_settings_form.h"

#include "core/error.h"
#include "core/translate.h"
#include "graphics/drawing_layer.h"
#include "profile/grx_lse.h"
#include "profile/model/lse.h"
#include "profile/model/lse_stripes.h"
#include "profile/model/mandatory_point.h"
#include "profile/model/mhko_line.h"
#include "profile/model/poly_line.h"

#include <QTimer>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace vialtro {

namespace {

std::string Tr(const char* s) { return TranslateText(s); }

// Guards a node's index before it reaches a profile list. With three lines, 0 to 2 pass, while -1
// and 3 fail.
template <typename List>
bool InList(const List& L, int32_t Index)
{
    return Index >= 0 && Index < static_cast<int64_t>(L.Count());
}

}  // namespace

TLseQuickSettingsForm::TLseQuickSettingsForm(QWidget* Parent) : TQuickSettingsForm(Parent)
{
    setObjectName("LseQuickSettingsForm");
    setWindowTitle(QString::fromStdString(Tr("Επιλογές Μηκοτομής")));
}

TLseQuickSettingsForm::TKind TLseQuickSettingsForm::Refresh()
{
    // Lse is null when there is no view or the view has no profile. The kind is then still
    // kProfile, so code for the profile tree has to test Lse before using it.
    Lse = GrxLse ? GrxLse->Lse() : nullptr;
    if (!Lse)
        return kProfile;
    switch (Lse->LseMode) {
    case 0:
    case 1:
    case 4: return kProfile;
    case 2: return kAreas;
    case 3: return kMassHaul;
    default: throw EVialtroError("Unknown Lse mode");
    }
}

// The ids given here are the contract with the other methods: DoRegenerateRightSide switches on
// the same numbers to fill the right tree, and ProfileCheck maps the check boxes to their flags. A
// new node needs its id in each of these places.
void TLseQuickSettingsForm::DoRegenerateLeftSide()
{
    // Id 6 occurs in both trees but leads to different flags: DiagramCheck resolves it in these
    // modes, ProfileCheck in the profile tree.
    if (Refresh() != kProfile) {
        NewRootHeading(Tr("Γενικά"), 0);
        NewRootCheck(Tr("Στοιχεία πινάκων"), 6);
        return;
    }
    NewRootHeading(Tr("Γενικά"), 0);
    NewRootCheck(Tr("Σχέδιο"), 2);
    NewRootCheck(Tr("Στοιχεία πινάκων"), 6);
    NewRootCheck(Tr("Διαγράμματα"), 13);
    NewRootCheck(Tr("Εδάφη"), 18);
    NewRootCheck(Tr("Ερυθρές"), 22);
    NewRootCheck(Tr("Τεχνικά"), 28);
    NewRootCheck(Tr("Υποχρεωτικά σημεία"), 30);
    NewRootHeading(Tr("Προσέγγιση"), 32);
}

void TLseQuickSettingsForm::DoRegenerateRightSide(int32_t Id, int32_t)
{
    const TKind kind = Refresh();
    if (kind != kProfile) {
        // The mass-haul line's band rows would be listed under node 6; no
        // mass-haul line can be made yet, so there are none.
        if (Id == 0)
            NewRootCheck(Tr("Κάνναβος"), 1);
        return;
    }
    switch (Id) {
    case 0: NewRootCheck(Tr("Κάνναβος"), 1); break;
    case 2: {
        NewRootCheck(Tr("Σημεία γραμμών Σχεδίου"), 3);
        TQuickSettingsObject& layers = NewRootHeading(Tr("Επίπεδα"), 4);
        if (GrxLse)
            for (size_t i = 0; i < GrxLse->DrawingLayers.size(); ++i) {
                // The cast is unchecked, so LayerObj must hold a TDrawingLayer or null; null gives
                // an empty caption. The node carries the layer's position in DrawingLayers, which
                // ProfileCheck uses to find the layer again.
                const auto* layer = static_cast<const TDrawingLayer*>(GrxLse->DrawingLayers[i]->LayerObj);
                layers.NewCheck(layer ? layer->Name : std::string(), 5, static_cast<int32_t>(i));
            }
        break;
    }
    case 6: {
        if (Lse && Lse->Stripes)
            for (int32_t i = 0; i < Lse->Stripes->CountStripes(); ++i)
                NewRootCheck(Lse->Stripes->iStripe(i)->Caption, 7, i);
        TQuickSettingsObject& how = NewRootHeading(Tr("Προβολή στοιχείων"), 8);
        // These two radios stand for one Boolean, Lse->Interpolate. DataToState and StateToData
        // tell them apart by group index, where 1 means interpolation is on, so their order
        // matters.
        how.NewRadio(Tr("Ανά διατομή"), 9);
        TQuickSettingsObject& between = how.NewRadio(Tr("Με παρεμβολή ανά (m)"), 10);
        char interval[64];
        // Three decimals, so an interval of 20 shows as 20.000. TextToData reads the edited text
        // back.
        std::snprintf(interval, sizeof interval, "%.3f", Lse ? Lse->Interp_Interval : 0.0);
        between.NewEdit(interval, 11);
        between.NewCheck(Tr("Απόκρυψη διαδοχικών όμοιων τιμών"), 12);
        break;
    }
    case 13:
        NewRootCheck(Tr("Επίκλιση αριστερά"), 14);
        NewRootCheck(Tr("Επίκλιση δεξιά"), 15);
        NewRootCheck(Tr("Ευθυγραμμίες καμπύλες"), 16);
        NewRootCheck(Tr("Άξονας"), 17);
        break;
    case 18: {
        if (Lse)
            for (int64_t i = 0; i < Lse->MLines.Count(); ++i)
                NewRootCheck(Lse->MLines[i]->Props.Name, 19, static_cast<int32_t>(i));
        // The same lines are listed twice: as check boxes (19), found by Index and showing or
        // hiding a line, and as radios (21), found by GroupIndex and choosing the current one.
        TQuickSettingsObject& current = NewRootHeading(Tr("Τρέχον έδαφος"), 20);
        if (Lse)
            for (int64_t i = 0; i < Lse->MLines.Count(); ++i)
                current.NewRadio(Lse->MLines[i]->Props.Name, 21, static_cast<int32_t>(i));
        break;
    }
    case 22: {
        if (Lse)
            for (int64_t i = 0; i < Lse->PLines.Count(); ++i) {
                const auto index = static_cast<int32_t>(i);
                // The three boxes of a grade line share its index and differ in id: 23 is the flag
                // of the line itself, 24 that of its KoryfesProps and 25 that of its CurveProps.
                TQuickSettingsObject& line = NewRootCheck(Lse->PLines[i]->KoryfesProps.Name, 23, index);
                line.NewCheck(Tr("Πολυγωνική"), 24, index);
                line.NewCheck(Tr("Καμπύλη"), 25, index);
            }
        TQuickSettingsObject& current = NewRootHeading(Tr("Τρέχουσα πολυγωνική"), 26);
        if (Lse)
            for (int64_t i = 0; i < Lse->PLines.Count(); ++i)
                current.NewRadio(Lse->PLines[i]->KoryfesProps.Name, 27, static_cast<int32_t>(i));
        break;
    }
    case 28: NewRootCheck(Tr("Προβολή αριστερού-δεξιού άκρου"), 29); break;
    case 30:
        if (Lse)
            for (int64_t i = 0; i < Lse->MandatoryPoints.Count(); ++i)
                NewRootCheck(Lse->MandatoryPoints[i]->fCaption, 31, static_cast<int32_t>(i));
        break;
    case 32: {
        // Adds a heading with its snap check boxes. Each id in the lists below must also have a
        // case in ProfileCheck, otherwise reading its state raises an error.
        const auto group = [this](const char* caption, int32_t id,
                                  std::initializer_list<std::pair<const char*, int32_t>> items) {
            TQuickSettingsObject& h = NewRootHeading(Tr(caption), id);
            for (const auto& [c, i] : items)
                h.NewCheck(Tr(c), i);
        };
        group("Σχέδιο", 33,
              {{"Σε σημείο", 34}, {"Σε γραμμή", 35}, {"Σε επέκταση γραμμής", 36}, {"Σε μέσο γραμμής", 37},
               {"Σε κατακόρυφο", 38}, {"Σε οριζόντιο", 39}, {"Σε κάθετο", 40}});
        group("Μηκοτομή", 41,
              {{"Σε πολυγωνική", 42}, {"Σε καμπύλη", 43}, {"Σε έδαφος", 44}, {"Σε υποχρεωτικό σημείο", 45},
               {"Σε Χ.Θ. διατομής", 46}});
        break;
    }
    default: break;
    }
}

// Known separates two reasons for a null result. Id 19 with index 5 in a list of three lines gives
// null with Known true: a valid node whose line is gone. An id without a case gives null with
// Known false, which the callers turn into an exception.
bool* TLseQuickSettingsForm::ProfileCheck(int32_t Id, int32_t Index, bool& Known)
{
    // Set before the view is tested, so without a view no id is reported as unknown and the boxes
    // read as unticked.
    Known = true;
    if (!GrxLse)
        return nullptr;
    TGrxLseViewVars& v = GrxLse->ViewVars;
    switch (Id) {
    case 1: return &v.GridVisible;
    case 2: return &v.DrawingVisible;
    case 3: return &v.DrawingPointsVisible;
    case 5:
        // The sign is tested before the conversion to size_t, which would turn -1 into a huge
        // position.
        return Index >= 0 && Index < static_cast<int32_t>(GrxLse->DrawingLayers.size())
                   ? &GrxLse->DrawingLayers[static_cast<size_t>(Index)]->Visible
                   : nullptr;
    case 6: return &v.CarpetVisible;
    case 7:
        return Lse && Lse->Stripes && Index >= 0 && Index < Lse->Stripes->CountStripes()
                   ? &Lse->Stripes->iStripe(Index)->Visible
                   : nullptr;
    // This flag belongs to the profile, not to the view, hence the test of Lse.
    case 12: return Lse ? &Lse->HideSameValues : nullptr;
    case 13: return &v.ShowDiagramms;
    case 14: return &v.ShowLEpikl;
    case 15: return &v.ShowREpikl;
    case 16: return &v.ShowEk;
    case 17: return &v.ShowZeroLevel;
    case 18: return &v.MLinesVisible;
    case 19: return Lse && InList(Lse->MLines, Index) ? &Lse->MLines[Index]->Props.Visible : nullptr;
    case 22: return &v.PLinesVisible;
    case 23: return Lse && InList(Lse->PLines, Index) ? &Lse->PLines[Index]->Visible : nullptr;
    case 24: return Lse && InList(Lse->PLines, Index) ? &Lse->PLines[Index]->KoryfesProps.Visible : nullptr;
    case 25: return Lse && InList(Lse->PLines, Index) ? &Lse->PLines[Index]->CurveProps.Visible : nullptr;
    case 28: return &v.TexnikaVisible;
    case 29: return &v.TexnikaFrontBack;
    case 30: return &v.MandatoryPointsVisible;
    case 31:
        return Lse && InList(Lse->MandatoryPoints, Index) ? &Lse->MandatoryPoints[Index]->Visible : nullptr;
    case 34: return &v.SnapToDrawingPoint;
    case 35: return &v.SnapToDrawingLine;
    case 36: return &v.SnapToDrawingLineExt;
    case 37: return &v.SnapToMiddleOfDrawingLine;
    case 38: return &v.SnapVertical;
    case 39: return &v.SnapHorizontal;
    case 40: return &v.SnapPerp;
    case 42: return &v.SnapToPLine;
    case 43: return &v.SnapToRedLine;
    case 44: return &v.SnapToMLine;
    case 45: return &v.SnapToMPoint;
    case 46: return &v.SnapToSec;
    default: Known = false; return nullptr;
    }
}

// Called just after Refresh has answered kAreas or kMassHaul, so a mode other than 2 here is 3,
// the mass-haul diagram. The pointer goes straight into the view's settings: DataToState reads
// through it and StateToData writes through it.
bool* TLseQuickSettingsForm::DiagramCheck(int32_t Id)
{
    if (!GrxLse || !Lse)
        return nullptr;
    TGrxLse::TCarpetVars& c = Lse->LseMode == 2 ? GrxLse->SurfViewVars : GrxLse->BrucknerViewVars;
    return Id == 1 ? &c.GridVisible : Id == 6 ? &c.CarpetVisible : nullptr;
}

// Turns a setting into the index of the image its node shows. Refresh comes first, so the profile
// and its mode are current before an id is interpreted.
int32_t TLseQuickSettingsForm::DataToState(int32_t Id, int32_t Index, int32_t, int32_t GroupIndex)
{
    switch (Refresh()) {
    case kAreas:
    case kMassHaul: {
        if (bool* b = DiagramCheck(Id))
            return CheckStateImage(*b);
        if (Id == 7)  // a band row of the mass-haul line: there is none
            return CheckStateImage(false);
        // Ids without a switch get image 0 in the areas mode, while the mass-haul mode raises an
        // error for them.
        if (Lse && Lse->LseMode == 2)
            return 0;
        throw EVialtroError("Unknown node id");
    }
    case kProfile: break;
    }
    switch (Id) {
    case 9:
    // Image 7 is the chosen radio, 6 the other. With Interpolate true, group index 1 compares true
    // == true and gives 7, and group index 0 compares true == false and gives 6. Without a profile
    // both give 6.
    case 10: return Lse && Lse->Interpolate == (GroupIndex == 1) ? 7 : 6;
    // Without a profile -1 is passed as the current line, which is no position in a list.
    case 21: return RadioStateImage(Lse ? Lse->CurrentMhko : -1, GroupIndex);
    case 27: return RadioStateImage(Lse ? Lse->CurrentPoly() : -1, GroupIndex);
    default: break;
    }
    bool known = false;
    if (bool* b = ProfileCheck(Id, Index, known))
        return CheckStateImage(*b);
    if (!known)
        throw EVialtroError("Unknown node id: " + std::to_string(Id));
    return CheckStateImage(false);
}

// The reverse of DataToState, with the same order of tests: diagram modes first, then the radios,
// then the check boxes.
void TLseQuickSettingsForm::StateToData(int32_t Id, int32_t StateIndex, int32_t Index, int32_t, int32_t GroupIndex)
{
    const bool ticked = IsCheckedImage(StateIndex);
    switch (Refresh()) {
    case kAreas:
    case kMassHaul: {
        if (bool* b = DiagramCheck(Id))
            *b = ticked;
        else if (Id != 7)
            throw EVialtroError("Unknown node id");
        return;
    }
    case kProfile: break;
    }
    switch (Id) {
    // The ticked state is not looked at for radios; the group index of the node alone decides the
    // new value.
    case 9:
    case 10:
        if (Lse)
            Lse->Interpolate = GroupIndex == 1;
        return;
    case 21:
        // The index is tested against the list as it is now, so a node built before a line was
        // removed cannot make a missing line current.
        if (Lse && InList(Lse->MLines, GroupIndex))
            Lse->CurrentMhko = GroupIndex;
        return;
    case 27:
        if (Lse && InList(Lse->PLines, GroupIndex))
            Lse->SetCurrentPoly(GroupIndex);
        return;
    default: break;
    }
    bool known = false;
    // A known node whose target is missing is passed over silently; just an unknown id raises.
    if (bool* b = ProfileCheck(Id, Index, known))
        *b = ticked;
    else if (!known)
        throw EVialtroError("Unknown node id");
}

void TLseQuickSettingsForm::TextToData(int32_t Id, int32_t, int32_t, int32_t, const std::string& Text)
{
    if (Refresh() != kProfile || Id != 11)
        throw EVialtroError("Unknown node id");
    double v = 0;
    // The whole text must be a number: "12,5" stops at the comma and is refused, as is a leading
    // space or plus sign. The finite test is needed because from_chars accepts "inf" and "nan".
    const auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), v);
    // The band rows step by the interval: a zero, negative or unreadable
    // one is refused and the interval stays.
    if (ec != std::errc() || end != Text.data() + Text.size() || !std::isfinite(v) || v <= 0 || !Lse) {
        // The node shows the kept interval again once the edit has ended.
        QTimer::singleShot(0, this, [this] { UpdateControls(); });
        return;
    }
    Lse->Interp_Interval = v;
}

}  // namespace vialtro
