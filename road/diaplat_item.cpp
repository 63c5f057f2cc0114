// A widening as an item of the plan: its symbol triangle and end arrows,
// its print marks, picking inside the symbol, its rows in the object
// inspector, and its placing with the mouse with the chain of widenings
// that follow it on the other lines of its side.
#include "road/diaplat.h"

#include "core/road_options.h"
#include "core/translate.h"
#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_stack.h"
#include "geometry/plane_geometry.h"
#include "graphics/generic_output.h"
#include "graphics/grx.h"
#include "graphics/screen_drawing.h"
#include "properties/object_inspector.h"
#include "properties/property_procs.h"
#include "properties/value_kinds.h"
#include "road/horiz.h"
#include "road/intersection_view.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/pointing_steps.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <cmath>

namespace vialtro {

namespace {

// Cross product of a→b and a→p: positive when p lies left of the directed edge, negative on its
// right, zero on its line. With a (0,0), b (1,0) and p (0,2) it gives 1·2 − 0·0 = 2.
double PointSign(TRealPoint p, TRealPoint a, TRealPoint b)
{
    return (b.xi - a.xi) * (p.yi - a.yi) - (b.yi - a.yi) * (p.xi - a.xi);
}

// The line's point at a station, when it has one there.
bool LinePoint(const TParLine& line, double Xth, TRealPoint& P)
{
    double w = 0;
    return line.GetWidthXYAtXth(Xth, w, P);
}

void SetLineColour(const TParLine& line, float alpha) { SetPackedRGB(line.ParColor(), alpha); }

}  // namespace

// Gives the symbol's three corners in plan coordinates. On false the corners are not set, so
// drawing, picking and limits each test the answer before using them.
bool TDiaplat::SymbolTriangle(TRealPoint& A, TRealPoint& B, TRealPoint& C) const
{
    const TRoad* road = Road();
    const TParLine* line = road ? road->ParLineByID(ParID) : nullptr;
    if (!line)
        return false;
    const double w1 = line->GetWidthAtXth(Xth1), w2 = line->GetWidthAtXth(Xth2);
    double mx = 0, my = 0;
    int koryfi = -1, element = -1;
    // The symbol sits halfway between the end stations at the mean of the two line offsets: ends
    // at 100 and 140 with offsets 3 and 4 put it at station 120, offset 3.5.
    const double a = road->PointPerpToAxis((Xth1 + Xth2) / 2, (w1 + w2) / 2, mx, my, koryfi, element, 0);
    // koryfi still at -1 means that the axis gave no position for the station; a non-finite
    // coordinate would spoil the drawing and the limits.
    if (koryfi < 0 || a == Undefined || !std::isfinite(mx) || !std::isfinite(my))
        return false;
    // The base is shifted half a unit across the axis, by the sign of the start offset. The third
    // corner stands over the end corner for a positive width and over the start corner otherwise,
    // and ParID picks the side. For w1 = 3, _Width = 1 and a positive ParID the local corners are
    // (-1,-0.5), (1,-0.5) and (1,-1.5); with _Width = -1 the last becomes (-1,-1.5).
    const double b = w1 > 0 ? -0.5 : (w1 < 0 ? 0.5 : 0);
    const double sx = _Width > 0 ? 1 : -1, sy = ParID < 0 ? 1 : -1;
    const double c = std::cos(DegToRad(a)), s = std::sin(DegToRad(a));
    // x along the axis, y to its left.
    const auto local = [&](double u, double v) { return TRealPoint{mx + u * c - v * s, my + u * s + v * c}; };
    A = local(-1, b);
    B = local(1, b);
    C = local(sx, sy + b);
    return true;
}

void TDiaplat::Draw()
{
    TRoad* road = Road();
    if (!road)
        return;
    // The view flags come through an optional service; without it the default flags apply.
    const auto& flagsOf = RoadServices().JunctionViewFlags;
    const TJunctionViewFlags flags = flagsOf ? flagsOf(*road) : TJunctionViewFlags{};
    // Turning widenings off hides just those with a CreatedBy; the others stay drawn.
    if (!flags.DiaplatVisible && CreatedBy)
        return;
    // Outside the debug view, a widening made by an intersection with a connected road is left out
    // when it lies less than 2 from SecXth: with SecXth 100, station 101.5 is hidden and 102 is
    // drawn.
    if (!flags.DebugVisible)
        if (const auto* x = dynamic_cast<const TIntersection*>(CreatedBy);
            x && x->ConnectedRoad && std::abs(_Xth - x->SecXth) < 2)
            return;
    const TParLine* line = road->ParLineByID(ParID);
    if (!line)
        return;
    polyra::vcPushState(polyra::vcsmColor);
    // A valid widening takes the colour of its line, an invalid one a half-transparent yellow.
    // DrawSymbol sets no colour of its own, so it must be chosen before the call.
    if (Valid)
        SetLineColour(*line, 0.9f);
    else
        polyra::vcSetColor4f(1, 1, 0, 0.5f);
    DrawSymbol(true);
    polyra::vcPopState();
}

void TDiaplat::DrawSelected()
{
    const TRoad* road = Road();
    if (!road || !road->ParLineByID(ParID))
        return;
    polyra::vcPushState(polyra::vcsmColor);
    polyra::vcSetColor4f(0, 0, 1, 0.5f);
    DrawSymbol(false);
    polyra::vcPopState();
}

// ArrowsOnLine decides what happens at an end station where the line has no point: true leaves
// that arrow out, false places it at the line's computed offset from the axis. The selection uses
// false, so its highlight can show an end that the normal drawing omits.
void TDiaplat::DrawSymbol(bool ArrowsOnLine)
{
    const TRoad* road = Road();
    const TParLine* line = road ? road->ParLineByID(ParID) : nullptr;
    if (!line)
        return;
    for (int end = 0; end < 2; ++end) {
        const double xth = end == 0 ? Xth1 : Xth2;
        TRealPoint P;
        if (!LinePoint(*line, xth, P)) {
            if (ArrowsOnLine)
                continue;
            int koryfi = -1, element = -1;
            road->PointPerpToAxis(xth, line->GetWidthAtXth(xth), P.xi, P.yi, koryfi, element, 0);
            if (koryfi < 0)
                continue;
        }
        double x = 0, y = 0;
        int koryfi = -1, element = -1;
        const double dir = road->ItemsofAxis(xth, x, y, koryfi, element, 0);
        if (koryfi < 0)
            continue;
        // The start arrow is turned by 180 so that the two arrows point away from each other along
        // the axis: with a direction of 30 they get -150 and 30.
        DrawArrowSymbol(P.xi, P.yi, end == 0 ? dir - 180 : dir, 1, 0.5, 0);
    }
    TRealPoint A, B, C;
    if (SymbolTriangle(A, B, C)) {
        polyra::vcBegin(polyra::vcpmLineLoop);
        for (const TRealPoint& p : {A, B, C})
            polyra::vcVertex2(p.xi, p.yi);
        polyra::vcEnd();
    }
}

void TDiaplat::Print()
{
    const TRoad* road = Road();
    const TGrx* grx = GetGrx();
    TGenericOutput* out = grx ? grx->Prn : nullptr;
    const TParLine* line = road ? road->ParLineByID(ParID) : nullptr;
    // Nothing is printed for an invalid widening, and the triangle stays on the screen: paper gets
    // a small circle at each end that lies on the line.
    if (!out || !line || !Valid)
        return;
    for (double xth : {Xth1, Xth2}) {
        TRealPoint P;
        if (LinePoint(*line, xth, P))
            out->PrnPoint(P.xi, P.yi, 0, 0.1, psCircle);
    }
}

// Picking is all or nothing: 0 inside the triangle, 1e100 elsewhere or when there is no symbol.
// The comparisons are strict, so a point exactly on an edge counts as outside.
double TDiaplat::DistFromItem(double xi, double yi, TFloatData&)
{
    TRealPoint A, B, C;
    if (!SymbolTriangle(A, B, C))
        return 1e100;
    const TRealPoint P{xi, yi};
    const double d1 = PointSign(P, A, B), d2 = PointSign(P, B, C), d3 = PointSign(P, C, A);
    // Both signs must be accepted because the corners run counterclockwise for a negative ParID
    // and clockwise for a positive one.
    const bool inside = (d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0);
    return inside ? 0 : 1e100;
}

bool TDiaplat::SelectItemAt(double xi, double yi) { return SelectAsWhole(*this, xi, yi); }

// Limits are cleared before anything is added, so a widening that is invalid, or whose road is not
// calculated, contributes no corner or end point. The invalidated flag is reset in either case.
void TDiaplat::ReCalcLimits()
{
    ClearLimits();
    const TRoad* road = Road();
    const TParLine* line = road ? road->ParLineByID(ParID) : nullptr;
    if (road && road->Calculated && Valid && line) {
        TRealPoint A, B, C;
        if (SymbolTriangle(A, B, C))
            for (const TRealPoint& p : {A, B, C})
                ExpandLimits(p.xi, p.yi);
        for (double xth : {Xth1, Xth2}) {
            TRealPoint P;
            if (LinePoint(*line, xth, P))
                ExpandLimits(P.xi, P.yi);
        }
    }
    SetLimitsInvalidated(false);
    TBoundedGrxItem::ReCalcLimits();
}

// ---- the inspector ----

double TDiaplat::Chainage() const
{
    const TRoad* road = Road();
    // _Xth counts from the start of the road, while the inspector shows the road's own chainage:
    // with a start of 1000, _Xth 250 reads as 1250. SetChainage subtracts the same start.
    return _Xth + (road ? road->StartKilometer() : 0);
}

void TDiaplat::SetChainage(double value)
{
    TRoad* road = Road();
    SetXth(value - (road ? road->StartKilometer() : 0));
    if (road)
        road->DiaplatChanged();
    // A widening moved by hand leaves its chain. Both pointers are cleared together, so the former
    // master does not keep pointing here; this widening's own Slave link is left as it is.
    if (Master) {
        Master->Slave = nullptr;
        Master = nullptr;
    }
    InspectorChanged();
}

void TDiaplat::SetWidthRow(double value)
{
    SetWidth(value);
    InspectorChanged();
}

void TDiaplat::SetLengthRow(double value)
{
    SetLength(value);
    // Two tangent lengths may not add up to more than the length. When the new length is too
    // short, it wins and is split evenly: length 40 with tangents 25 and 20 gives 20 and 20.
    if (_DiaplType == DiaplParabolas && _R1 + _R2 > value) {
        SetR1(value / 2);
        SetR2(value / 2);
    }
    InspectorChanged();
}

void TDiaplat::SetTypeRow(int32_t value)
{
    SetDiaplType(value);
    InspectorChanged();
}

void TDiaplat::SetR1Row(double value)
{
    SetR1(value);
    // Here the edited tangent wins and the length grows instead: with length 40 and the other
    // tangent 20, entering 25 makes the length 45. SetR2Row keeps the same rule.
    if (_DiaplType == DiaplParabolas && _R1 + _R2 > _Length)
        SetLength(_R1 + _R2);
    InspectorChanged();
}

void TDiaplat::SetR2Row(double value)
{
    SetR2(value);
    if (_DiaplType == DiaplParabolas && _R1 + _R2 > _Length)
        SetLength(_R1 + _R2);
    InspectorChanged();
}

// Each inspector setter calls this last, with its values already in place, as it passes on the end
// station and the side. A road whose owner is not a THoriz has no interchanges to mark.
void TDiaplat::InspectorChanged()
{
    TRoad* road = Road();
    if (auto* plan = road ? dynamic_cast<THoriz*>(road->Owner) : nullptr)
        plan->MarkForRecalcInterchanges(*road, Xth2, ParID < 0 ? -1 : 1);
}

void TDiaplat::RegisterProperties(TObjectInspector& oi)
{
    oi.OpenPage(TranslateText("Γενικά#Standard#"));
    oi.Open(TranslateText("Διάφορα"));
    oi.AddReal(TranslateText("Χιλιομέτρηση"), MakeGetter<&TDiaplat::Chainage>(this),
               MakeSetter<&TDiaplat::SetChainage>(this));
    oi.AddReal(TranslateText("Πλάτος"), &_Width, MakeSetter<&TDiaplat::SetWidthRow>(this));
    oi.AddReal(TranslateText("Μήκος"), &_Length, MakeSetter<&TDiaplat::SetLengthRow>(this));
    if (auto* l = dynamic_cast<TListProperty*>(oi.Add(TranslateText("Τύπος"), PropertyClassOf<TListProperty>(),
                                                      &_DiaplType, MakeSetter<&TDiaplat::SetTypeRow>(this)))) {
        std::vector<std::string> texts;
        for (const char* t : {"Κανονική#Widening#", "Εσωτ. Στροφής#Widening#", "Τετρ. παραβολή#Widening#",
                              "Κυβ. Παραβολή#Widening#", "Μικτή#Widening#"})
            texts.push_back(TranslateText(t));
        l->SetStrings(std::move(texts));
    }
    // _R1 and _R2 serve two meanings, radii for arcs and tangent lengths for parabolas, hence the
    // different captions. The other types get no rows for them.
    if (_DiaplType == DiaplArcs) {
        oi.AddReal(TranslateText("Ακτίνα 1"), &_R1, MakeSetter<&TDiaplat::SetR1Row>(this));
        oi.AddReal(TranslateText("Ακτίνα 2"), &_R2, MakeSetter<&TDiaplat::SetR2Row>(this));
    } else if (_DiaplType == DiaplParabolas) {
        oi.AddReal(TranslateText("Μήκος Εφαπτομένης 1"), &_R1, MakeSetter<&TDiaplat::SetR1Row>(this));
        oi.AddReal(TranslateText("Μήκος Εφαπτομένης 2"), &_R2, MakeSetter<&TDiaplat::SetR2Row>(this));
    }
    oi.Close();
}

// ---- placing ----

int TDiaplat::PreCreate(int mode) { return PreCreateByClicks(*this, mode); }

std::string TDiaplat::PrePrompt() { return TranslateText("Δώστε θέση διαπλάτυνσης"); }

// Follows the mouse to a station and side. An answer of 1 means that the widening cannot stand
// there; a final click that passes returns 0 and sets PrePhase to 1, which PreDone needs to accept
// the placing.
int TDiaplat::PreInsert(double px, double py, bool pfinal)
{
    int answer = TBoundedGrxItem::PreInsert(px, py, pfinal);
    TGrx* grx = GetGrx();
    TRoad* road = Road();
    if (!grx || !road)
        return answer;
    grx->CurrentData.PreX = px;
    grx->CurrentData.PreY = py;
    double offset = 0;
    const double xth = road->KmPosOfPoint(TRealPoint{px, py}, offset);
    if (xth != Undefined)
        SetXth(xth);
    if (!grx->PreviewMode)
        road->DiaplatChanged();
    // The side of the pointer gives the sign of the id: 51 at offset -3 becomes -51, and offset 0
    // gives the positive id. Id 240 keeps the sign it had.
    if (std::abs(ParID) != 240)
        ParID = offset < 0 ? -std::abs(ParID) : std::abs(ParID);
    // The test short-circuits, so the rest is not calculated when the point has no station on the
    // road.
    if (xth == Undefined || !CalcDiaplatRest())
        answer = 1;
    if (pfinal && answer != 1) {
        grx->CurrentData.PrePhase = 1;
        return 0;
    }
    return answer;
}

void TDiaplat::PreDraw()
{
    const TRoad* road = Road();
    if (!road || road->PICount() == 0)
        return;
    polyra::vcPushState(polyra::vcsmColor);
    if (Valid)
        polyra::vcSetColor4f(0, 0.8f, 0, 1);
    else
        polyra::vcSetColor4f(0.8f, 0.8f, 0, 1);
    // The preview is limited to stations between 0 and the last PI; the PICount test above
    // guarantees that there is one to ask.
    if (_Xth >= 0 && _Xth <= road->iPI(-1)->KKiloPos) {
        polyra::vcBegin(polyra::vcpmLineLoop);
        polyra::vcVertex2(X1, Y1);
        polyra::vcVertex2(X2, Y2);
        polyra::vcVertex2(X3, Y3);
        polyra::vcEnd();
    }
    polyra::vcPopState();
}

int TDiaplat::PreDone()
{
    TGrx* grx = GetGrx();
    // Phase and mode are read before the base call, so nothing it does to the placing data can
    // change the decisions below.
    const int phase = grx ? grx->CurrentData.PrePhase : -1;
    const int mode = grx ? grx->CurrentData.PreMode : 0;
    const int base = TBoundedGrxItem::PreDone();
    if (phase <= 0)
        return mode != 0 ? -1 : -2;
    if (mode != 0)
        return base;
    TRoad* road = Road();
    if (!road)
        return base;
    // The followers go on the same side as this widening: -51 brings -101 and -245. Id 240 starts
    // the longer chain only while OriogrFollowAxes is off, and ids other than these two have no
    // followers.
    const int side = ParID < 0 ? -1 : 1;
    std::vector<int> chain;
    if (std::abs(ParID) == 240 && !road->Options.OriogrFollowAxes)
        chain = {51, 101, 245};
    else if (std::abs(ParID) == 51)
        chain = {101, 245};
    TDiaplat* master = this;
    for (int id : chain) {
        TDiaplat* slave = road->NewDiaplat(side * id);
        // A line that gets no widening is passed over, and the next follower is linked to the last
        // one that was made, so the chain has no gap.
        if (!slave)
            continue;
        slave->_Width = _Width;
        slave->_Length = _Length;
        slave->SetXth(_Xth);
        // Copied after SetXth, so the follower ends with the validity of the placed widening.
        slave->Valid = Valid;
        slave->Master = master;
        master->Slave = slave;
        master = slave;
    }
    // The road is told once, when the whole chain is linked, rather than for each follower.
    road->DiaplatChanged();
    InspectorChanged();
    road->UpdateBuildInfo();
    return -3;
}

}  // namespace vialtro
