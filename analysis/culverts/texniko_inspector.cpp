// What the inspector shows of a culvert: its design values edited through
// the calculator's setters, the values of its vertical structure and its
// invert levels, which the section view edits with its checks, and the
// picture of its section.
#include "analysis/culverts/orz_texniko_item.h"

#include "analysis/culverts/texniko_section_paint.h"
#include "core/translate.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"
#include "properties/dialog_editors.h"
#include "properties/object_inspector.h"
#include "properties/property_procs.h"
#include "properties/value_kinds.h"
#include "road/road.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

// Hook that opens the section view; while nothing is assigned, ShowSectionView does nothing.
std::function<void(TOrzTexnikoItem&)> TOrzTexnikoItem::SectionView;

void TOrzTexnikoItem::CalcSetName(const std::string& Value)
{
    if (TTexnikoCalculator* c = Calc())
        c->SetName(Value);
}

// The stored station leaves out the road's start chainage: 350 stored on a road starting at 12000
// shows as 12350. Without a road the stored value is shown as it is.
double TOrzTexnikoItem::ShownKmPos() const
{
    const TRoad* road = Road();
    return FData.fKmPos + (road ? road->StartKilometer() : 0);
}

void TOrzTexnikoItem::ShowSectionView()
{
    if (!FKept && SectionView)
        SectionView(*this);
}

// Lets the view stand where a row expects a setter of a real. The typed number is dropped, so the
// field keeps its value unless the view changes it.
void TOrzTexnikoItem::ShowSectionViewValue(double) { ShowSectionView(); }

// The set of rows is decided once per call from the record as it is then: kept or not, type,
// calculation level and side types. A change to one of these shows only after the rows are
// registered again.
void TOrzTexnikoItem::RegisterProperties(TObjectInspector& oi)
{
    const auto list = [&](const std::string& caption, int32_t* value, const TSetProcType& set,
                          std::initializer_list<const char*> items) {
        if (auto* l = dynamic_cast<TListProperty*>(oi.Add(caption, PropertyClassOf<TListProperty>(), value, set))) {
            std::vector<std::string> texts;
            for (const char* t : items)
                texts.push_back(TranslateText(t));
            l->SetStrings(std::move(texts));
        }
    };
    const TSetProcType view = MakeSetter<&TOrzTexnikoItem::ShowSectionViewValue>(this);
    // The row reads the field directly, but its setter only opens the view, so the value is not
    // written from here.
    const auto dialog = [&](const char* caption, double* value) {
        oi.Add(TranslateText(caption), PropertyClassOf<TRealDialogProperty>(), value, view);
    };
    // A level row: typing into the row of the fixed quantity opens the view
    // as the button of the others does.
    const auto level = [&](const char* caption, double* value, int fixed) {
        if (FData.fFixedPoint == fixed)
            oi.AddReal(TranslateText(caption), value, view);
        else
            dialog(caption, value);
    };
    const TOrzTexnikoState& s = FData.fState;
    oi.OpenPage(TranslateText("Γενικά#Standard#"));
    oi.Open(TranslateText("Διάφορα"));
    if (FKept) {
        // A record this build cannot read is shown, not edited.
        oi.AddString(TranslateText("Όνομα"), &FData.fName, TSetProcType{});
        oi.AddReal(TranslateText("Χ.Θ."), MakeGetter<&TOrzTexnikoItem::ShownKmPos>(this), TSetProcType{});
        // The early return skips the closing calls at the end, so the group and the page are
        // closed here.
        oi.Close();
        oi.ClosePage();
        return;
    }
    oi.AddString(TranslateText("Όνομα"), &FData.fName, MakeSetter<&TOrzTexnikoItem::CalcSetName>(this));
    // Why the culvert is not calculated where it stands, as the messages
    // said it.
    if (TTexnikoCalculator* c = Calc(); c && FData.fState.fCalcLevel != 3 && !c->Reason().empty())
        oi.AddString(TranslateText("Κατάσταση"), &c->LastError, TSetProcType{});
    // A new station or skew calculates the culvert again, where it may
    // not be calculated (or now is): the rows follow.
    const auto reread = [](TGeneralProperty* p) {
        if (p)
            p->RereadAfterSet = true;
    };
    // Uses a getter because the shown station is a sum and not a field; the setter receives the
    // typed station and takes the start chainage off again.
    reread(oi.AddReal(TranslateText("Χ.Θ."), MakeGetter<&TOrzTexnikoItem::ShownKmPos>(this),
                      MakeSetter<&TOrzTexnikoItem::CalcSet<&TTexnikoCalculator::SetKmPos>>(this)));
    reread(oi.AddReal(TranslateText("Γωνία"), &FData.fPhi,
                      MakeSetter<&TOrzTexnikoItem::CalcSet<&TTexnikoCalculator::SetPhi>>(this)));
    list(TranslateText("Τύπος"), &FData.fTexType, MakeSetter<&TOrzTexnikoItem::CalcSetInt<&TTexnikoCalculator::SetType>>(this),
         {"Κιβωτοειδής οχετός", "Σωληνωτός οχετός"});
    if (FData.fTexType == 0) {
        oi.AddReal(TranslateText("Πλάτος (καθαρό)"), &FData.fWidth,
                   MakeSetter<&TOrzTexnikoItem::CalcSet<&TTexnikoCalculator::SetWidth>>(this));
        dialog("Ύψος (καθαρό)", &FData.fHeight);
    }
    if (FData.fTexType == 1)
        dialog("Διάμετρος", &FData.fDiameter);
    // Slope and levels are results of a complete calculation, so these rows appear only at level
    // 3.
    if (s.fCalcLevel == 3) {
        // The order of the texts gives the stored number, 0 for the left level up to 3 for the
        // slope. The comparisons below rely on it.
        list(TranslateText("Σταθερό μέγεθος"), &FData.fFixedPoint,
             MakeSetter<&TOrzTexnikoItem::CalcSetInt<&TTexnikoCalculator::SetFixedPoint>>(this),
             {"Αριστερό υψόμετρο", "Υψόμετρο άξονα", "Δεξί υψόμετρο", "Κλίση"});
        oi.AddReal(TranslateText("Κλίση (%)"), &FData.fState.fSlope, FData.fFixedPoint == 3 ? view : TSetProcType{});
        // With fFixedPoint 1 the axis row is a plain number row and both ends are dialog rows.
        // With 3 all three levels are dialog rows, and the slope row above gets the view as its
        // setter instead of an empty one.
        level("Υψόμετρο αριστερού άκρου", &FData.fState.fBottomL.Z, 0);
        level("Υψόμετρο άξονα", &FData.fState.fAxisAltitude, 1);
        level("Υψόμετρο δεξιού άκρου", &FData.fState.fBottomR.Z, 2);
    }
    const auto angle = [&](const char* caption, double* value, const TSetProcType& set) {
        oi.AddReal(TranslateText(caption), value, set);
    };
    // Type 0 is a head in fill, with a face angle and two wing angles; type 1 is a head in cut,
    // with a grating width. For another type the side gets no rows.
    if (s.fLeftSideType == 0) {
        angle("Γωνία αριστερής όψης", &FData.fPhiL, MakeSetter<&TOrzTexnikoItem::CalcSet<&TTexnikoCalculator::SetPhiL>>(this));
        angle("Γωνία πτερυγότοιχου 3", &FData.fPhi3, MakeSetter<&TOrzTexnikoItem::CalcSet<&TTexnikoCalculator::SetPhi3>>(this));
        angle("Γωνία πτερυγότοιχου 4", &FData.fPhi4, MakeSetter<&TOrzTexnikoItem::CalcSet<&TTexnikoCalculator::SetPhi4>>(this));
    }
    if (s.fLeftSideType == 1)
        angle("Πλάτος σχάρας αρ.", &FData.fSxaraWidthL,
              MakeSetter<&TOrzTexnikoItem::CalcSet<&TTexnikoCalculator::SetSxaraWidthL>>(this));
    if (s.fRightSideType == 0) {
        angle("Γωνία δεξιάς όψης", &FData.fPhiR, MakeSetter<&TOrzTexnikoItem::CalcSet<&TTexnikoCalculator::SetPhiR>>(this));
        angle("Γωνία πτερυγότοιχου 1", &FData.fPhi1, MakeSetter<&TOrzTexnikoItem::CalcSet<&TTexnikoCalculator::SetPhi1>>(this));
        angle("Γωνία πτερυγότοιχου 2", &FData.fPhi2, MakeSetter<&TOrzTexnikoItem::CalcSet<&TTexnikoCalculator::SetPhi2>>(this));
    }
    if (s.fRightSideType == 1)
        angle("Πλάτος σχάρας δεξιά", &FData.fSxaraWidthR,
              MakeSetter<&TOrzTexnikoItem::CalcSet<&TTexnikoCalculator::SetSxaraWidthR>>(this));
    // This is a length, not an angle: the helper just adds a number row. It sets how far each
    // wing's return runs beyond its foot.
    angle("Τελικό μήκος", &FData.fFinalL, MakeSetter<&TOrzTexnikoItem::CalcSet<&TTexnikoCalculator::SetFinalL>>(this));
    // The vertical sizes go through the section view, unlike the rows above that call a calculator
    // setter directly.
    dialog("Ύψος κορωνίδας", &FData.fKoronidaH);
    dialog("Πάχος πλάκας", &FData.fPlakaH);
    dialog("Περιθώριο κορωνίδας", &FData.fKoronidaPer);
    dialog("Φυτικά δε.", &FData.fFytika);
    dialog("Εξωτ. ύψος πτερυγ.", &FData.fH0);
    oi.Close();
    oi.Open(TranslateText("Εικόνα"));
    oi.Add("2d", PropertyClassOf<TStructureImageProperty>(), nullptr, TSetProcType{});
    oi.Close();
    oi.ClosePage();
}

// Fits the section's extent into the current window and lets the calculator paint it. Without a
// calculator or an extent the picture stays empty.
void TOrzTexnikoItem::DrawInspectorSection()
{
    TTexnikoCalculator* c = Calc();
    double x0, y0, x1, y1;
    if (!c || !TexnikoSectionExtent(FData, x0, y0, x1, y1))
        return;
    // The row's window is in pixels with the origin 200 below its centre.
    double l, r, b, t;
    polyra::vcGetWindow(l, r, b, t);
    // Absolute values, so the window's edges may come in either order.
    const double w = std::fabs(r - l), h = std::fabs(t - b);
    // One scale for both axes keeps the proportions, and 0.9 leaves a margin. A section of 20 by 5
    // in a window of 400 by 300 gives min(18, 54) = 18, so it is drawn 360 wide. The 1e-3 floor
    // avoids dividing by zero for a flat extent.
    const double k = std::min(0.9 * w / std::max(x1 - x0, 1e-3), 0.9 * h / std::max(y1 - y0, 1e-3));
    // Written as a negation so that a NaN scale is rejected too.
    if (!(k > 0) || !std::isfinite(k))
        return;
    polyra::vcPushMatrix();
    // The steps act on a point from the last to the first: the middle of the section moves to the
    // origin, is scaled, and is then raised by 200 to the centre of the row.
    polyra::vcTranslate(0, 200);
    polyra::vcScale(k, k);
    polyra::vcTranslate(-(x0 + x1) / 2, -(y0 + y1) / 2);
    c->InspectorDrawSec();
    polyra::vcPopMatrix();
}

}  // namespace vialtro
