/*
 * Keeps one structure of the profile, a rectangular section (type 0) or a circular one (type 1),
 * with its binary record, interactive placing, hit test, drawing, printing and inspector rows.
 * fCenter is the middle of the section's bottom, and the hit test, Shape and PrintTo build upward
 * from it. Placing runs PreCreate, PreInsert for the trial and final points, then PreDone, with
 * its phase kept in the drawing's CurrentData. Inspector edits of position, level, slope or main
 * dimensions clear fCalculated, on which the two end sections in Draw depend. The stream and
 * byte-string forms share one pair of field routines.
 */
#include "profile/model/lse_texniko.h"

#include "core/error.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/manager.h"
#include "core/memory_stream.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/stream_helpers.h"
#include "engine/builtin_patterns.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/vectors.h"
#include "geometry/plane_geometry.h"
#include "graphics/generic_output.h"
#include "graphics/grx.h"
#include "graphics/polygon_pattern_library.h"
#include "graphics/screen_drawing.h"
#include "profile/model/lse.h"
#include "profile/model/lse_view_vars.h"
#include "properties/object_inspector.h"
#include "properties/property_procs.h"
#include "properties/value_kinds.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace vialtro {

// Draw asks this hook for the settings of the view; an unset hook or a null answer counts as
// settings that show the end sections.
std::function<const TGrxLseViewVars*(const TGrx&)> TLseTexniko::ViewVarsOf;

// ---- the record ----

namespace {

// ReadFields takes the fields by position alone, so order and widths here must match it exactly.
// Beside the name the record holds 134 bytes: 16 for the two numbers, 48 for the points, 1 for the
// flag, 24 for the sizes, 4 for the type, 40 for the last five values and 1 reserved.
void WriteFields(TFieldWriter& w, const TLseTexnikoData& d)
{
    w.Int64(d.fID);
    w.Int64(d.fOrzID);
    w.AnsiText(d.fName);
    for (const polyra::vcTVector2* v : {&d.fCenter, &d.fLeft, &d.fRight}) {
        w.Double(v->X);
        w.Double(v->Y);
    }
    w.Byte(d.fCalculated ? 1 : 0);
    w.Double(d.fHeight);
    w.Double(d.fWidth);
    w.Double(d.fDiameter);
    w.Int32(d.fTexType);
    for (double v : {d.fKoronidaH, d.fPlakaH, d.fKoronidaPer, d.fSlope, d.fPhi})
        w.Double(v);
    w.Byte(0);
}

// The fields in order while the record lasts; a field cut short, or a
// value outside its set, refuses the record.
bool ReadFields(TFieldReader& r, TLseTexnikoData& d)
{
    // Work goes on in a copy, so a refused record leaves d untouched, and fields past the end of a
    // shorter record keep the values d came with.
    TLseTexnikoData v = d;
    bool ended = false, bad = false;
    // Tells a record that ends between two fields (nothing left, accepted) from one that ends
    // inside a field (refused). With 16 bytes both numbers are read and the rest keeps its values;
    // with 12 bytes the second number finds 4 where it needs 8 and the record is bad. Either
    // outcome stops all later reads.
    const auto has = [&](int64_t n) {
        if (ended || bad)
            return false;
        const int64_t left = r.Remaining();
        if (left == 0) {
            ended = true;
            return false;
        }
        if (left < n) {
            bad = true;
            return false;
        }
        return true;
    };
    if (has(8))
        v.fID = r.Int64();
    if (has(8))
        v.fOrzID = r.Int64();
    if (has(4)) {
        v.fName = r.AnsiText();
        // has(4) vouches for just the first four bytes of the name, whose full length varies, so
        // the reader is asked at once whether all of it was there.
        bad = bad || !r.Complete();
    }
    for (polyra::vcTVector2* p : {&v.fCenter, &v.fLeft, &v.fRight})
        if (has(16)) {
            p->X = r.Double();
            p->Y = r.Double();
        }
    if (has(1))
        v.fCalculated = r.Byte() != 0;
    for (double* p : {&v.fHeight, &v.fWidth, &v.fDiameter})
        if (has(8))
            *p = r.Double();
    if (has(4))
        v.fTexType = r.Int32();
    for (double* p : {&v.fKoronidaH, &v.fPlakaH, &v.fKoronidaPer, &v.fSlope, &v.fPhi})
        if (has(8))
            *p = r.Double();
    if (has(1))
        r.Byte();  // reserved
    if (bad || !r.Complete())
        return false;
    // Points and the slope may be unknown (a structure without a level is
    // dropped by the profile's repair), never infinite; sizes are numbers.
    for (double x : {v.fCenter.X, v.fCenter.Y, v.fLeft.X, v.fLeft.Y, v.fRight.X, v.fRight.Y, v.fSlope})
        if (std::isinf(x))
            return false;
    for (double x : {v.fHeight, v.fWidth, v.fDiameter, v.fKoronidaH, v.fPlakaH, v.fKoronidaPer})
        if (!std::isfinite(x))
            return false;
    // Written as a negated range so that NaN is refused too. The ends are excluded because
    // SkewHalfWidth divides by the cosine of fPhi, which vanishes at 90 degrees. Type -1 passes:
    // it is a structure with neither section.
    if (!(v.fPhi > -90 && v.fPhi < 90) || v.fTexType < -1 || v.fTexType > 1)
        return false;
    d = std::move(v);
    return true;
}

}  // namespace

// Gives the bare fields, without the record framing that SaveToStream puts around them. The memory
// stream is rewound before the read because writing leaves its position at the end.
std::string WriteLseTexnikoRecord(const TLseTexnikoData& Data)
{
    TMemoryStream m;
    TFieldWriter w(m);
    WriteFields(w, Data);
    std::string bytes(static_cast<size_t>(m.Size()), '\0');
    m.Seek(0, TSeekOrigin::soBeginning);
    m.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// Counterpart of WriteLseTexnikoRecord; the length of Bytes takes the place of a record length. On
// false, Data is as it was.
bool ReadLseTexnikoRecord(std::string_view Bytes, TLseTexnikoData& Data)
{
    TMemoryStream m;
    m.Write(Bytes.data(), static_cast<int32_t>(Bytes.size()));
    m.Seek(0, TSeekOrigin::soBeginning);
    TFieldReader r(m, static_cast<int64_t>(Bytes.size()));
    return ReadFields(r, Data);
}

// ---- the structure ----

TLseTexniko::TLseTexniko(TCloneable* aOwner, bool AllocateID) : TBoundedGrxItem(aOwner)
{
    // Without an owner, a project or its manager no number is taken and fID keeps its initial
    // value; PreDone can still assign one when the structure is placed.
    if (AllocateID)
        if (TProject* project = aOwner ? aOwner->Project() : nullptr; project && project->Manager)
            fID = project->Manager->AllocateTexnikoID();
}

TLse* TLseTexniko::Lse() const { return TLse::Of(this); }

double TLseTexniko::SectionHeight() const { return fTexType == 0 ? fHeight : fTexType == 1 ? fDiameter : 0; }

// Half the width the section shows along the profile when it is crossed at the angle fPhi, in
// degrees. A width of 4 gives 2 at 0 degrees and 4 / 2 / 0.5 = 4 at 60. Any type but 0 goes by the
// diameter.
double TLseTexniko::SkewHalfWidth() const
{
    const double w = fTexType == 0 ? fWidth : fDiameter;
    return w / 2 / std::cos(fPhi * std::numbers::pi / 180);
}

std::unique_ptr<TCloneable> TLseTexniko::NewClone(TCloneable* aOwner) const
{
    // The clone draws a new number of its own from the project, and falls back on this structure's
    // owner when none is given.
    return std::make_unique<TLseTexniko>(aOwner ? aOwner : Owner, true);
}

// fID and fOrzID are not among the values copied here, so a clone keeps the number it got in
// NewClone.
void TLseTexniko::AssignTo(TCloneable& clone) const
{
    TBoundedGrxItem::AssignTo(clone);
    auto& c = dynamic_cast<TLseTexniko&>(clone);
    c.fName = fName;
    c.fCenter = fCenter;
    c.fHeight = fHeight;
    c.fWidth = fWidth;
    c.fDiameter = fDiameter;
    c.fTexType = fTexType;
    c.fKoronidaH = fKoronidaH;
    c.fPlakaH = fPlakaH;
    c.fKoronidaPer = fKoronidaPer;
    c.fPhi = fPhi;
    c.fLeft = fLeft;
    c.fRight = fRight;
    c.fCalculated = fCalculated;
    c.fSlope = fSlope;
}

// ---- placing ----

int TLseTexniko::PreCreate(int mode)
{
    TBoundedGrxItem::PreCreate(mode);
    if (TGrx* grx = GetGrx())
        grx->CurrentData.PrePhase = 0;
    // Phase 0 means that no final point has been given yet; PreInsert raises it to 1, and PreDone
    // uses it to tell a placing from one given up. Modes other than 1 and 2 raise an error.
    if (mode == 1)
        return -3;
    if (mode == 2)
        return -4;
    throw EVialtroError("Invalid mode");
}

int TLseTexniko::PreInsert(double px, double py, bool pfinal)
{
    TBoundedGrxItem::PreInsert(px, py, pfinal);
    // A trial point feeds PreDraw alone; fCenter stays as it was until the final one.
    if (!pfinal) {
        fPreCenter = polyra::vcVector2(px, py);
        return -4;
    }
    // The point given is the middle of the section, while fCenter lies at its bottom: a click at
    // level 100 with a height of 2 stores 99.
    fCenter = polyra::vcVector2(px, py - SectionHeight() / 2);
    if (TGrx* grx = GetGrx())
        grx->CurrentData.PrePhase = 1;
    return 0;
}

// Draws around the trial point as the section's middle, with the plain width and no skew, unlike
// Shape, which starts from the bottom.
void TLseTexniko::PreDraw()
{
    using namespace polyra;
    vcPushState(vcsmColor | vcsmLine);
    vcSetColor4f(0, 0.5f, 1, 1);
    if (fTexType == 0)
        vcRectangleOutline(fPreCenter.X - fWidth / 2, fPreCenter.Y - fHeight / 2, fPreCenter.X + fWidth / 2,
                           fPreCenter.Y + fHeight / 2);
    else if (fTexType == 1)
        vcCircleOutline(fPreCenter.X, fPreCenter.Y, fDiameter / 2);
    vcPopState();
}

int TLseTexniko::PreDone()
{
    TGrx* grx = GetGrx();
    TBoundedGrxItem::PreDone();
    if (!grx)
        return -1;
    TCurrentData& data = grx->CurrentData;
    int answer;
    if (data.PrePhase == 1) {
        // The end sections belong to the former place, so they no longer count as calculated.
        fCalculated = false;
        answer = 0;
        if (data.PreMode == 1) {
            // A new structure placed is complete (the window makes it a
            // step); one made without a number takes it now, so that one
            // given up takes none from the project.
            if (fID < 0)
                if (TProject* project = Project(); project && project->Manager)
                    fID = project->Manager->AllocateTexnikoID();
            answer = -3;
        }
    } else {
        // No final point was given: the structure's place is unchanged and no number is taken.
        answer = data.PreMode == 1 ? -2 : -1;
    }
    // Cleared last, since the answer above is worked out from both values.
    data.PrePhase = -1;
    data.PreMode = -1;
    return answer;
}

std::string TLseTexniko::PrePrompt() { return TranslateText("Επιλέξτε τη θέση του τεχνικού (το μέσο της διατομής του)"); }

// ---- hit test, selection, limits ----

double TLseTexniko::DistFromItem(double xi, double yi, TFloatData&)
{
    const TGrx* grx = GetGrx();
    const double nearX = grx ? grx->MouseClickNearX : 0, nearY = grx ? grx->MouseClickNearY : 0;
    const double h = SectionHeight();
    // The test is centred on the section's middle, half its height above fCenter. The click
    // tolerance is added to the full width and height, so half of it falls on each side: a width
    // of 4 with a tolerance of 0.5 is hit within 2.25 of the middle.
    const double cx = fCenter.X, cy = fCenter.Y + h / 2;
    const double w = 2 * SkewHalfWidth() + nearX, hh = h + nearY;
    if (fTexType == 0)
        return std::fabs(xi - cx) < w / 2 && std::fabs(yi - cy) < hh / 2 ? 0 : 1e10;
    if (fTexType == 1)
        return PointInEllipseXY(cx, cy, w / 2, hh / 2, xi, yi) ? 0 : 1e100;
    // A structure of neither type has no area and is never hit.
    return 1e10;
}

bool TLseTexniko::SelectItemAt(double xi, double yi)
{
    SelectItem();
    TGrx* grx = GetGrx();
    TFloatData fd;
    // DistFromItem answers 0 or a huge number, so the limit of 1 simply separates a hit from a
    // miss.
    if (!grx || !(DistFromItem(xi, yi, fd) < 1))
        return false;
    // Read before it is set: the answer is true only for a hit that finds sub-item 1 already
    // chosen, and the first hit just chooses it.
    const bool again = grx->SubItem() == 1;
    grx->SetSubItem(1);
    return again;
}

void TLseTexniko::ReCalcLimits()
{
    const double w = fTexType == 0 ? fWidth : fDiameter, h = fTexType == 0 ? fHeight : fDiameter;
    SetminX(fCenter.X - w / 2);
    SetmaxX(fCenter.X + w / 2);
    SetminY(fCenter.Y - h / 2);
    SetmaxY(fCenter.Y + h / 2);
    TBoundedGrxItem::ReCalcLimits();
}

// ---- drawing ----

void TLseTexniko::Shape(const polyra::vcTVector2& Base, bool) const
{
    using namespace polyra;
    const double hw = SkewHalfWidth();
    if (fTexType == 0) {
        vcRectangleOutline(Base.X - hw, Base.Y, Base.X + hw, Base.Y + fHeight);
        DrawPointMarker(Base.X, Base.Y + fHeight / 2, 1);
    } else if (fTexType == 1) {
        DrawPointMarker(Base.X, Base.Y + fDiameter / 2, 1);
        vcEllipseOutline(Base.X, Base.Y + fDiameter / 2, hw, fDiameter / 2);
    }
}

void TLseTexniko::Draw()
{
    using namespace polyra;
    const TGrx* grx = GetGrx();
    const bool current = grx && grx->CurrentItem() == this;
    // While the current structure is being placed or moved in preview, PreDraw shows it at the
    // trial point, and its stored place is left undrawn.
    if (current && grx->PreviewMode && (grx->CurrentData.PreMode == 0 || grx->CurrentData.PreMode == 1))
        return;
    vcPushState(vcsmColor | vcsmLine);
    if (current)
        vcSetColor4f(0, 0.5f, 1, 1);
    else
        vcSetColor4f(1, 1, 1, 1);
    Shape(fCenter, true);
    const TGrxLseViewVars* vars = grx && ViewVarsOf ? ViewVarsOf(*grx) : nullptr;
    // fLeft and fRight have meaning only while fCalculated is set. They are drawn faintly with the
    // same section as the middle, the left one dashed as well.
    if (fCalculated && (!vars || vars->TexnikaFrontBack)) {
        vcSetColor4f(1, 1, 1, 0.2f);
        Shape(fRight, true);
        vcSetLinePattern(vcLinePatternDash4());
        vcSetLinePatternScale(0.1);
        Shape(fLeft, true);
    }
    vcPopState();
}

// ---- printing ----

namespace {

// Fixed notation with '.' whatever the locale. Negative decs count as 0, and a number too long for
// the buffer gives an empty text.
std::string FixedDecs(double v, int decs)
{
    char buffer[64];
    const auto res = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decs < 0 ? 0 : decs);
    return res.ec == std::errc() ? std::string(buffer, res.ptr) : std::string();
}

}  // namespace

void TLseTexniko::Print()
{
    const TLse* lse = Lse();
    // The profile's own print output goes first; the drawing's is the fallback, and with neither
    // nothing is printed.
    TGenericOutput* out = lse ? lse->Printing.Prn : nullptr;
    if (!out)
        if (TGrx* grx = GetGrx())
            out = grx->Prn;
    if (out)
        PrintTo(*out);
}

void TLseTexniko::PrintTo(TGenericOutput& Output) const
{
    const TLse* lse = Lse();
    if (!lse || !lse->TexnikaProps.PrintLine)
        return;
    const TLineHeader& h = lse->TexnikaProps;
    Output.SetLayer(h.Layer);
    Output.PrnSetPen(h.Color, h.LWidth, h.LType, 1.0, false);
    // A DXF file carries the sheet's shift and the height ratio in its levels.
    const bool dxf = Output.Driver == 3;
    const double R = lse->Printing.PRatio;
    const double dy = lse->Sections.Empty() ? 0 : lse->Sections.SectionDy(fCenter.X);
    // For DXF the shift is added before the ratio is applied: level 100 with a shift of -5 and a
    // ratio of 10 comes out at 950. The shift is taken once, at fCenter.X, so bottom and top move
    // together and the section keeps its shape.
    const auto y = [&](double v) { return dxf ? (v + dy) * R : v; };
    const double hw = SkewHalfWidth();
    if (fTexType == 0)
        Output.PrnRectangle(fCenter.X - hw, y(fCenter.Y), fCenter.X + hw, y(fCenter.Y + fHeight), false);
    else if (fTexType == 1) {
        // A radius is a length, not a level, so it takes the ratio but not the shift.
        if (dxf)
            Output.PrnEllipse(fCenter.X, y(fCenter.Y + fDiameter / 2), hw, fDiameter / 2 * R, 0, false);
        else
            Output.PrnEllipse(fCenter.X, fCenter.Y + fDiameter / 2, hw, fDiameter / 2, 0, false);
    }
}

void TLseTexniko::PrintText(TGenericOutput& Output) const
{
    const TLse* lse = Lse();
    if (!lse)
        return;
    const TLineHeader* style = lse->Printing.DefPrints.ByCode(34);
    if (!style || !style->Visible || !lse->TexnikaProps.PrintLine)
        return;
    const double S = lse->Printing.PrintScaleX, R = lse->Printing.PRatio;
    const double dy = lse->Sections.Empty() ? 0 : lse->Sections.SectionDy(fCenter.X);
    Output.SetLayer(style->Layer);
    // A rectangular section reads as name, width X height; a circular one gives the diameter times
    // 100 without decimals, so 0.8 is written as 80.
    const std::string text =
        fTexType == 0
            ? fName + " - " + FixedDecs(fWidth, style->AxisDecs) + " X " + FixedDecs(fHeight, style->AxisDecs)
            : fName + " " + TranslateText("Φ#Structure Diameter#") + FixedDecs(fDiameter * 100, 0);
    const polyra::vcTVector2 e = Output.PrnStringSize(text, style->AxisFont, {}, style->AxisFontSize, 0);
    const double yb = (fCenter.Y + dy) * R;
    const double top = fCenter.Y + SectionHeight();
    // The texts are turned by 90 degrees and anchored at their middle, so yT lies half the first
    // text's length above the section's top, plus a small gap. With e.X = 40 and S = 100 that is
    // 20 + 0.5.
    const double yT = (top + dy) * R + e.X * 0.01 * S * 0.5 + S * 0.005;
    Output.PrnStringF(text, polyra::vcalBottomMiddle, style->AxisFont, {}, style->Color, style->AxisFontSize, 90,
                      fCenter.X - S * 0.001, yT, 0);
    Output.PrnStringF(TranslateText("Χ.Θ.") + " " + ChainageText(TLse::StartKilometerOf(this) + fCenter.X),
                      polyra::vcalTopMiddle, style->AxisFont, {}, style->Color, style->AxisFontSize, 90,
                      fCenter.X + S * 0.001, yT, 0);
    Output.PrnSetPen(style->Color, style->LWidth, 2, 1.0, false);
    // 0.005 is the 0.01 * 0.5 of yT: the line starts at the section's bottom and ends level with
    // the far end of the first text, running between the two texts, which stand S * 0.001 to
    // either side.
    Output.PrnLine(fCenter.X, yb, fCenter.X, yT + e.X * 0.005 * S);
    // Elevation mark with its tip at (x0, y0), sized in steps of u so that it follows the print
    // scale. The polyline draws the stem, the bar under the number and the left half of the
    // arrowhead; the filled triangle is the right half.
    const double x0 = fCenter.X + fWidth * 0.5 + S * 0.002, y0 = (fCenter.Y + dy) * R, u = S * 0.001;
    Output.PrnSetPen(style->Color, style->LWidth, 1, 1.0, false);
    Output.PrnPolylineBegin(false);
    for (const auto& [px, py] : {std::pair{x0 + 3 * u, y0 + 4 * u}, {x0, y0 + 4 * u}, {x0, y0}, {x0 - u, y0 + 3 * u},
                                 {x0, y0 + 3 * u}})
        Output.PrnPolyPoint(px, py);
    Output.PrnPolylineEnd(0);
    Output.PrnSetBrush(style->Color, &SolidPolygonPattern(), 0, 0, 0, 1.0);
    Output.PrnTriangle(x0, y0, x0 + u, y0 + 3 * u, x0, y0 + 3 * u, true);
    Output.PrnSetBrush(style->Color, nullptr, 0, 0, 0, 1.0);
    // The number written is the structure's own level, without the shift or ratio that place the
    // mark.
    Output.PrnStringF(FixedDecs(fCenter.Y, style->AxisDecs), polyra::vcalMiddleLeft, style->AxisFont, {},
                      style->Color, style->AxisFontSize, 0, x0 + 3.5 * u, y0 + 4 * u, 0);
}

// ---- the inspector ----

void TLseTexniko::Edited()
{
    if (TLse* lse = Lse())
        lse->Change();
}

void TLseTexniko::LseSetName(const std::string& Value) { fName = Value; }

void TLseTexniko::LseSetType(int32_t Value)
{
    // Without this return, setting the same type again would replace a name the user has typed,
    // because a change of type brings in the standard name of the new one.
    if (Value == fTexType)
        return;
    fTexType = Value;
    if (Value == 0)
        fName = TranslateText("Κιβωτοειδής οχετός");
    else if (Value == 1)
        fName = TranslateText("Σωληνωτός οχετός");
    Edited();
}

// As with height, diameter, position, level and slope, the end sections no longer fit the new
// value, so clearing fCalculated keeps Draw from showing them.
void TLseTexniko::LseSetWidth(double Value)
{
    fWidth = Value;
    fCalculated = false;
    Edited();
}

void TLseTexniko::LseSetHeight(double Value)
{
    fHeight = Value;
    fCalculated = false;
    Edited();
}

void TLseTexniko::LseSetDiameter(double Value)
{
    fDiameter = Value;
    fCalculated = false;
    Edited();
}

double TLseTexniko::LseGetKmPos() const { return fCenter.X + TLse::StartKilometerOf(this); }

// The inspector shows the chainage, while fCenter.X counts from the profile's start: with a start
// of 1000, entering 1250 stores 250.
void TLseTexniko::LseSetKmPos(double Value)
{
    fCenter.X = Value - TLse::StartKilometerOf(this);
    fCalculated = false;
    Edited();
}

void TLseTexniko::LseSetBaseAltitude(double Value)
{
    fCenter.Y = Value;
    fCalculated = false;
    Edited();
}

void TLseTexniko::LseSetSlope(double Value)
{
    fSlope = Value;
    fCalculated = false;
    Edited();
}

// The outlines of Shape do not use this value, nor the two set below, so fCalculated stays as it
// is.
void TLseTexniko::LseSetKoronidaH(double Value)
{
    fKoronidaH = Value;
    Edited();
}

void TLseTexniko::LseSetPlakaH(double Value)
{
    fPlakaH = Value;
    Edited();
}

void TLseTexniko::LseSetKoronidaPer(double Value)
{
    fKoronidaPer = Value;
    Edited();
}

void TLseTexniko::RegisterProperties(TObjectInspector& oi)
{
    oi.OpenPage(TranslateText("Γενικά#Standard#"));
    oi.Open(TranslateText("Διάφορα"));
    oi.AddString(TranslateText("Όνομα"), &fName, MakeSetter<&TLseTexniko::LseSetName>(this));
    oi.AddReal(TranslateText("Χ.Θ."), MakeGetter<&TLseTexniko::LseGetKmPos>(this),
               MakeSetter<&TLseTexniko::LseSetKmPos>(this));
    if (auto* l = dynamic_cast<TListProperty*>(oi.Add(TranslateText("Τύπος"), PropertyClassOf<TListProperty>(),
                                                      &fTexType, MakeSetter<&TLseTexniko::LseSetType>(this))))
        l->SetStrings({TranslateText("Κιβωτοειδής οχετός"), TranslateText("Σωληνωτός οχετός")});
    // Only the dimensions of the present type get rows; a structure of type -1 shows neither
    // group.
    if (fTexType == 0) {
        oi.AddReal(TranslateText("Πλάτος (καθαρό)"), &fWidth, MakeSetter<&TLseTexniko::LseSetWidth>(this));
        oi.AddReal(TranslateText("Ύψος (καθαρό)"), &fHeight, MakeSetter<&TLseTexniko::LseSetHeight>(this));
    }
    if (fTexType == 1)
        oi.AddReal(TranslateText("Διάμετρος"), &fDiameter, MakeSetter<&TLseTexniko::LseSetDiameter>(this));
    oi.AddReal(TranslateText("Υψόμετρο άξονα"), &fCenter.Y, MakeSetter<&TLseTexniko::LseSetBaseAltitude>(this));
    oi.AddReal(TranslateText("Κλίση (%)"), &fSlope, MakeSetter<&TLseTexniko::LseSetSlope>(this));
    oi.AddReal(TranslateText("Ύψος κορωνίδας"), &fKoronidaH, MakeSetter<&TLseTexniko::LseSetKoronidaH>(this));
    oi.AddReal(TranslateText("Πάχος πλάκας"), &fPlakaH, MakeSetter<&TLseTexniko::LseSetPlakaH>(this));
    oi.AddReal(TranslateText("Περιθώριο κορωνίδας"), &fKoronidaPer,
               MakeSetter<&TLseTexniko::LseSetKoronidaPer>(this));
    oi.Close();
    oi.ClosePage();
}

std::string TLseTexniko::ObjectName(bool Plural, const TFloatData&) const
{
    if (Plural)
        return TranslateText("Τεχνικά");
    return TranslateTextFmt("Τεχνικό (%s)", {fName});
}

// ---- storage and deletion ----

void TLseTexniko::SaveToStream(TStream& St) const
{
    StreamBeginRecord(St);
    TFieldWriter w(St);
    WriteFields(w, *this);
    StreamEndRecord(St);
}

bool TLseTexniko::LoadStructure(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return false;
    // Starts from the present values, so that a shorter record changes only the fields it holds.
    TLseTexnikoData d = *this;
    TFieldReader r(St, length);
    const bool ok = ReadFields(r, d);
    // Called before the result is looked at, so that a refused record is closed as well.
    StreamEndRecord(St);
    if (!ok)
        return false;
    static_cast<TLseTexnikoData&>(*this) = std::move(d);
    // The loaded position and sizes make the stored limits out of date.
    SetLimitsInvalidated(true);
    return true;
}

// The result is dropped: after a refused record the structure simply keeps its values.
void TLseTexniko::LoadFromStream(TStream& St) { LoadStructure(St); }

void TLseTexniko::DeleteItem()
{
    TBoundedGrxItem::DeleteItem();
    // Removal from the profile comes last, after the base class has done its part, and no member
    // is used after it.
    if (TLse* lse = Lse())
        lse->RemoveItem(this);
}

}  // namespace vialtro
