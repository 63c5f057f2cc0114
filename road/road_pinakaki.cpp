// The vertex table item: its place, its frame on the plan, picking, the
// drag that moves or turns it, and its inspector page.
#include "road/road_pinakaki.h"

#include "core/translate.h"
#include "engine/immediate_2d.h"
#include "document/project.h"
#include "geometry/plane_geometry.h"
#include "graphics/grx.h"
#include "graphics/screen_drawing.h"
#include "graphics/turned_frame_pick.h"
#include "properties/object_inspector.h"
#include "properties/property_procs.h"
#include "road/road.h"
#include "road/road_draw_pinakakia.h"
#include "road/road_pi.h"

#include <limits>

namespace vialtro {

// Keeps the centre and angle of one vertex table and draws, picks, moves and turns it as an item
// owned by that vertex. The size is not stored: it is asked of the road through PI() and Road(),
// so a table without a road has zero size. Picking and drawing share one frame, half the width and
// height around the centre. A drag runs PreCreate, PreInsert and PreDone, with PreDraw showing the
// pending place from the view's current data until PreDone stores it. Edits made through the
// setters also mark the project changed.
TPinakaki::TPinakaki(TRoadPI* aOwner) : TBoundedGrxItem(aOwner) {}

TPinakaki& TPinakaki::operator=(const TPinakakiPlace& Place)
{
    X = Place.X;
    Y = Place.Y;
    Angle = Place.Angle;
    // Angle is taken as it comes, so the caller must hand over a value already in 0..360. The
    // project is not marked changed here.
    SetLimitsInvalidated(true);
    return *this;
}

// Null when the owner is missing or is no vertex. Road() passes that null on, so a road that was
// found also proves that PI() is valid.
TRoadPI* TPinakaki::PI() const { return dynamic_cast<TRoadPI*>(Owner); }

TRoad* TPinakaki::Road() const
{
    const TRoadPI* pi = PI();
    return pi ? pi->Road() : nullptr;
}

double TPinakaki::Width() const
{
    TRoad* road = Road();
    if (!road)
        return 0;
    // The metrics must be ready before the width is read, so this getter may set off a measurement
    // in the road.
    road->PreparePinakakiMetrics();
    return road->PinakakiWidth(PI()->Index());
}

double TPinakaki::Height() const
{
    TRoad* road = Road();
    if (!road)
        return 0;
    road->PreparePinakakiMetrics();
    return road->PinakakiHeight(PI()->Index());
}

bool TPinakaki::isFirstOrLast() const
{
    const TRoad* road = Road();
    return road && road->PinakakiIsFirstOrLast(PI()->Index());
}

bool TPinakaki::isDouble() const
{
    const TRoad* road = Road();
    return road && road->PinakakiIsDouble(PI()->Index());
}

void TPinakaki::Changed()
{
    SetLimitsInvalidated(true);
    if (TProject* project = Project())
        project->Change();
}

void TPinakaki::SetX(double value)
{
    X = value;
    Changed();
}

void TPinakaki::SetY(double value)
{
    Y = value;
    Changed();
}

void TPinakaki::SetAngle(double value)
{
    // Values outside the circle are brought back: -30 is stored as 330.
    Angle = NormalizeAngle360(value);
    Changed();
}

// Only true is handed on to the road. ReCalcLimits passes false for this table alone, which says
// nothing about whether the road's own extent is up to date.
void TPinakaki::SetLimitsInvalidated(bool value)
{
    TBoundedGrxItem::SetLimitsInvalidated(value);
    // The road's extent follows its tables.
    if (TRoad* road = Road(); road && value)
        road->SetLimitsInvalidated(true);
}

void TPinakaki::Draw()
{
    TRoad* road = Road();
    if (road && road->Calculated)
        DrawPinakaki(*road, PI()->Index(), X, Y, Angle, true, PI()->TopLabel, 0, 0);
}

void TPinakaki::DrawSelected()
{
    TRoad* road = Road();
    if (!road)
        return;
    DrawPinakaki(*road, PI()->Index(), X, Y, Angle, false, {}, 0, 0);
    const TGrx* grx = GetGrx();
    // Sub-item 1 is the rotation handle: it is white while it is the active part of the current
    // table and blue otherwise.
    if (grx && grx->CurrentItem() == this && grx->CurrentData.Item == 1)
        polyra::vcSetColor4f(1, 1, 1, 1);
    else
        polyra::vcSetColor4f(0, 0, 1, 1);
    DrawRotatedAxesMark(X, Y, X + Width() / 2, Y + Height() / 2, Angle);
}

void TPinakaki::ReCalcLimits()
{
    // The size is used in full on each side and Angle plays no part. A table of 60 by 20 at (100,
    // 50) gives limits of 40 to 160 in X and 30 to 70 in Y.
    const double w = Width(), h = Height();
    ClearLimits();
    ExpandLimits(X - w, Y - h);
    ExpandLimits(X + w, Y + h);
    SetLimitsInvalidated(false);
    TGrxItem::ReCalcLimits();
}

double TPinakaki::DistFromItem(double xi, double yi, TFloatData&)
{
    const TRoad* road = Road();
    if (!road || !road->Calculated)
        return std::numeric_limits<double>::infinity();
    const TGrx* grx = GetGrx();
    // The frame must match the one in SelectItemAt, or a click could act on another part than the
    // one found here.
    return TurnedFrameDistance(*this, {X, Y, Angle, Width() / 2, Height() / 2}, xi, yi,
                               grx ? grx->MouseClickNearX / 20 : 0);
}

bool TPinakaki::SelectItemAt(double xi, double yi)
{
    return TurnedFrameSelectAt(*this, {X, Y, Angle, Width() / 2, Height() / 2}, xi, yi);
}

void TPinakaki::RegisterProperties(TObjectInspector& oi)
{
    oi.OpenPage(TranslateText("Γενικά#Standard#"));
    oi.Open(TranslateText("Θέση"));
    // Each row pairs a field with its setter, so a typed value also marks the limits and the
    // project, and a typed angle is normalized.
    oi.AddReal(TranslateText("X Κέντρου"), &X, MakeSetter<&TPinakaki::SetX>(this));
    oi.AddReal(TranslateText("Y Κέντρου"), &Y, MakeSetter<&TPinakaki::SetY>(this));
    oi.AddReal(TranslateText("Γωνία"), &Angle, MakeSetter<&TPinakaki::SetAngle>(this));
    oi.Close();
    oi.ClosePage();
}

std::string TPinakaki::ObjectName(bool Plural, const TFloatData&) const
{
    if (Plural)
        return TranslateText("Πίνακες κορυφών");
    const TRoad* road = Road();
    return TranslateText("Πίνακας κορυφής") + " (" + (road ? road->Name() : std::string()) + ")";
}

void TPinakaki::Translate(double XOff, double YOff, double ZOff)
{
    TBoundedGrxItem::Translate(XOff, YOff, ZOff);
    X += XOff;
    Y += YOff;
}

// Takes the direction to the point less the direction of the unturned corner, negated because
// Angle grows clockwise. For a square table the corner lies at 45 degrees: a point straight to the
// right gives 45, and one straight above gives -45, stored as 315.
double TPinakaki::AngleTowards(double px, double py) const
{
    return NormalizeAngle360(-(AngleOfVector(px - X, py - Y) - AngleOfVector(Width() / 2, Height() / 2)));
}

int TPinakaki::PreCreate(int mode)
{
    const int r = TGrxItem::PreCreate(mode);
    if (r != 0)
        return r;
    // Phase -2 means that no pointer position has come in yet, and PreDraw draws nothing until it
    // changes.
    GetGrx()->CurrentData.PrePhase = -2;
    return mode == 0 || mode == 2 ? 1 : -4;
}

int TPinakaki::PreInsert(double px, double py, bool pfinal)
{
    return TurnedFrameFollowPointer(*this, px, py, pfinal);
}

void TPinakaki::PreDraw()
{
    const TGrx* grx = GetGrx();
    TRoad* road = Road();
    if (!grx || !road || grx->CurrentData.PrePhase == -2)
        return;
    const TCurrentData& data = grx->CurrentData;
    // Turning keeps the centre and previews a new angle; any other drag keeps the angle and
    // previews a new centre. PreDone makes the same choice, so what is shown is what gets stored.
    if (data.PreMode == 3 && data.Item == 1)
        DrawPinakaki(*road, PI()->Index(), X, Y, AngleTowards(data.PreX, data.PreY), false, {}, 0, 0);
    else
        DrawPinakaki(*road, PI()->Index(), data.PreX, data.PreY, Angle, false, {}, 0, 0);
}

int TPinakaki::PreDone()
{
    TGrx* grx = GetGrx();
    const int r = TGrxItem::PreDone();
    if (r != 0)
        return r;
    const TCurrentData& data = grx->CurrentData;
    const bool placed = data.PreMode == 0 || data.PreMode == 2;
    int result;
    // Without a final point the place stays as it was, and only the result code tells the caller
    // so: -2 for placing and -1 for moving or turning, against -3 and -4 on success.
    if (data.PrePhase <= 0) {
        result = placed ? -2 : -1;
    } else {
        if (data.PreMode == 3 && data.Item == 1) {
            Angle = AngleTowards(data.PreX, data.PreY);
        } else {
            X = data.PreX;
            Y = data.PreY;
        }
        result = placed ? -3 : -4;
    }
    SetLimitsInvalidated(true);
    return result;
}

std::unique_ptr<TCloneable> TPinakaki::NewClone(TCloneable* aOwner) const
{
    // Without a new owner the copy belongs to the same vertex as this table.
    return std::make_unique<TPinakaki>(dynamic_cast<TRoadPI*>(aOwner ? aOwner : Owner));
}

void TPinakaki::AssignTo(TCloneable& clone) const
{
    TBoundedGrxItem::AssignTo(clone);
    // The clone must be a TPinakaki, as the reference cast throws otherwise. The fields are
    // written directly because the setters would mark the project changed.
    auto& c = dynamic_cast<TPinakaki&>(clone);
    c.X = X;
    c.Y = Y;
    c.Angle = Angle;
}

}  // namespace vialtro
