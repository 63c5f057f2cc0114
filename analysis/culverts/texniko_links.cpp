/*
 * Carries culverts between a road and its profile in both directions, and draws one into a cross
 * section. Each sync walks its own side, finds or makes the partner through the fLseID and fOrzID
 * pair, copies the values across, and then removes partners left without a counterpart. Both ids
 * have to be set or cleared together, because the removal steps judge by them. Culverts that Item
 * turns away are not written by either sync.
 */
#include "analysis/culverts/texniko_links.h"

#include "analysis/culverts/orz_texniko_item.h"
#include "analysis/culverts/texniko_section_outline.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "engine/vectors.h"
#include "graphics/grx.h"
#include "profile/model/lse.h"
#include "profile/model/lse_texniko.h"
#include "road/horiz.h"
#include "road/road.h"
#include "sections/curve.h"
#include "sections/diatomh.h"

#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <vector>

namespace vialtro {

namespace {

// Distance in plan, without the height and without a sign; the caller adds the sign.
double From(const polyra::vcTVector3& p, const polyra::vcTVector2& c) { return std::hypot(p.X - c.X, p.Y - c.Y); }

// Gives null for a null pointer, for another class and for a kept culvert, so one test in the
// callers covers all three.
TOrzTexnikoItem* Item(TOrzTexniko* t)
{
    auto* item = dynamic_cast<TOrzTexnikoItem*>(t);
    return item && !item->Kept() ? item : nullptr;
}

}  // namespace

void OrzToLseTexniko(const TOrzTexnikoItem& Culvert, TLseTexniko& p)
{
    const TOrzTexnikoData& c = Culvert.Data();
    const TOrzTexnikoState& s = c.fState;
    // Positions along the culvert with the centre at 0 and the left side negative.
    const double xBL = -From(s.fBottomL, s.fCenter), xTL = -From(s.fTopL, s.fCenter), xTR = From(s.fTopR, s.fCenter);
    const double zBL = s.fBottomL.Z, zBR = s.fBottomR.Z;
    p.fCenter = polyra::vcVector2(c.fKmPos, s.fAxisAltitude);
    p.fName = c.fName;
    p.fWidth = c.fWidth;
    p.fHeight = c.fHeight;
    p.fDiameter = c.fDiameter;
    p.fTexType = c.fTexType;
    p.fKoronidaH = c.fKoronidaH;
    p.fPlakaH = c.fPlakaH;
    p.fKoronidaPer = c.fKoronidaPer;
    p.fSlope = s.fSlope;
    p.fPhi = c.fPhi;
    // The invert level is carried along the slope from the left invert end to the point under the
    // top end. With zBL 100, slope 2, xBL -12 and xTL -8 it is 100 + 0.02 * 4 = 100.08. A side of
    // another type leaves the end point untouched.
    if (s.fLeftSideType == 0)
        p.fLeft = polyra::vcVector2(s.fLeftKmPos, zBL + s.fSlope / 100 * (xTL - xBL));
    else if (s.fLeftSideType == 1)
        p.fLeft = polyra::vcVector2(s.fLeftKmPos, zBL);
    if (s.fRightSideType == 0)
        p.fRight = polyra::vcVector2(s.fRightKmPos, zBL + s.fSlope / 100 * (xTR - xBL));
    else if (s.fRightSideType == 1)
        p.fRight = polyra::vcVector2(s.fRightKmPos, zBR);
    p.fCalculated = s.fCalcLevel == 3;
    p.SetLimitsInvalidated(true);
}

bool SyncRoadTexnikaToLse(TRoad& Road)
{
    TProject* project = Road.Project();
    auto* lse = project ? dynamic_cast<TLse*>(project->LseByRoadSetId(Road.RoadSetID)) : nullptr;
    if (!lse)
        return false;
    for (const auto& t : Road.Texnika) {
        TOrzTexnikoItem* c = Item(t.get());
        if (!c)
            continue;
        TOrzTexnikoData& d = c->EditData();
        // An id of -1 means no link. An id the profile no longer knows also gives null, and a
        // complete culvert then gets a new structure.
        TLseTexniko* p = d.fLseID != -1 ? lse->TexnikoByID(d.fLseID) : nullptr;
        if (c->CalcLevel() != 3) {
            // Not shown on the profile until it is complete: both sides
            // forget the link, so that the way back does not take the
            // structure's removal for the user's deletion.
            if (p)
                p->fOrzID = -1;
            d.fLseID = -1;
            continue;
        }
        if (!p) {
            p = lse->NewTexniko();
            p->fOrzID = d.fID;
            d.fLseID = p->fID;
        }
        OrzToLseTexniko(*c, *p);
    }
    // Runs after the culverts, whose loop has just cleared the links of incomplete ones, and
    // backwards so that deleting does not shift the entries still to be checked. A structure still
    // at -1 is deleted too, so one newly placed on the profile must reach the road through
    // SyncLseTexnikaToRoad first.
    for (int64_t i = lse->Texnika.Count() - 1; i >= 0; --i) {
        const int64_t orz = lse->Texnika[i]->fOrzID;
        if (orz == -1 || !Road.TexnikoByID(orz))
            lse->Texnika.Delete(i);
    }
    return true;
}

void LseToOrzTexniko(const TLseTexniko& p, TOrzTexnikoItem& Culvert)
{
    TOrzTexnikoData& c = Culvert.EditData();
    // A differing type is taken over even from a structure marked as calculated.
    if (p.fCalculated && p.fTexType == c.fTexType)
        return;
    c.fName = p.fName;
    c.fWidth = p.fWidth;
    c.fHeight = p.fHeight;
    c.fDiameter = p.fDiameter;
    c.fTexType = p.fTexType;
    c.fKoronidaH = p.fKoronidaH;
    c.fKoronidaPer = p.fKoronidaPer;
    c.fPlakaH = p.fPlakaH;
    c.fState.fSlope = p.fSlope;
    c.fKmPos = p.fCenter.X;
    TTexnikoCalculator* calc = Culvert.Calc();
    if (!calc)
        return;
    const int32_t fixed = c.fFixedPoint;
    // With the slope as the fixed quantity, setting the axis level shifts the whole invert line
    // and keeps the slope just copied. The user's own choice is put back afterwards, whether or
    // not the calculation succeeded.
    c.fFixedPoint = 3;
    if (calc->CalcTexnikoAuto())
        calc->SetAltitude(p.fCenter.Y);
    c.fFixedPoint = fixed;
    Culvert.SetLimitsInvalidated(true);
}

bool SyncLseTexnikaToRoad(TLse& Profile)
{
    TProject* project = Profile.Project();
    auto* plan = project ? dynamic_cast<THoriz*>(project->Horiz.get()) : nullptr;
    TRoad* road = plan ? plan->RoadByRoadSetID(Profile.RoadSetId()) : nullptr;
    if (!road)
        return false;
    for (const auto& p : Profile.Texnika) {
        TOrzTexnikoItem* c = Item(road->TexnikoByID(p->fOrzID));
        if (!c) {
            if (p->fOrzID != -1 && road->TexnikoByID(p->fOrzID))
                continue;  // a culvert kept as it was stored is not written
            c = Item(road->NewTexniko());
            if (!c)
                continue;
            c->EditData().fLseID = p->fID;
            p->fOrzID = c->ID();
        }
        LseToOrzTexniko(*p, *c);
    }
    // Only a culvert whose structure the user deleted goes.
    std::vector<TOrzTexniko*> gone;
    // Collected first and removed later, because erasing from the list while walking it would
    // invalidate the loop.
    for (const auto& t : road->Texnika)
        if (TOrzTexnikoItem* c = Item(t.get()); c && c->Data().fLseID != -1 && !Profile.TexnikoByID(c->Data().fLseID))
            gone.push_back(c);
    if (gone.empty())
        return true;
    // The view holds plain pointers to items, so they are dropped before the culverts go. One
    // affected culvert is enough to clear the whole selection.
    if (TGrx* grx = road->GetGrx()) {
        bool shown = false;
        for (TOrzTexniko* c : gone)
            shown = shown || grx->CurrentItem() == c ||
                    std::find(grx->SelectedItems.begin(), grx->SelectedItems.end(), c) != grx->SelectedItems.end();
        if (shown) {
            grx->ClearSelected();
            grx->SetCurrentItem(nullptr);
        }
    }
    // Must come before the removal, while the culverts are still on the road; the call at the end
    // cuts the lines again for those that remain.
    road->ResetPranhForTexnika();
    // With a history the removal is left to its delete actions. Without one the culvert is erased
    // from the road's list, which destroys it.
    if (TUndo* undo = road->GetUndo()) {
        undo->NewBlock(TranslateText("Διαγραφή τεχνικών"));
        for (TOrzTexniko* c : gone)
            undo->AddAction(atDeleted, c);
        undo->BlockDone();
    } else {
        for (TOrzTexniko* c : gone) {
            auto at = std::find_if(road->Texnika.begin(), road->Texnika.end(),
                                   [c](const std::unique_ptr<TOrzTexniko>& t) { return t.get() == c; });
            if (at != road->Texnika.end())
                road->Texnika.erase(at);
        }
    }
    road->FixPranhForTexnika();
    return true;
}

bool TexnikoToSec(TDiatomh& Section, const TOrzTexnikoItem& Culvert)
{
    constexpr int32_t WorkCode = 16;
    const TOrzTexnikoData& d = Culvert.Data();
    const auto curve = [&](std::initializer_list<polyra::vcTVector2> points) {
        TCurve* c = Section.NewCurveByEKS(WorkCode, 0, 0);
        if (c)
            for (const polyra::vcTVector2& p : points)
                c->NewPoint(-1, 1, p.X, p.Y, 0);
    };
    // The first and last nodes are left out: of five nodes, 1, 2 and 3 are visited. A node marked
    // Invalid adds no point, and the loop stops if a curve cannot be made.
    if (d.fPranes.size() >= 2) {
        TCurve* c = Section.NewCurveByEKS(WorkCode, 0, 0);
        for (size_t i = 1; c && i + 1 < d.fPranes.size(); ++i) {
            const TTexnikoCurveNode& n = d.fPranes[i];
            if (n.Invalid)
                c = Section.NewCurveByEKS(WorkCode, 0, 0);
            else
                c->NewPoint(-1, 1, n.X, n.Y, 0);
        }
    }
    const TTexnikoSectionOutline o = SectionOutline(d);
    // The first corner is repeated to close the slab's outline.
    curve({o.BottomSlab[0], o.BottomSlab[1], o.BottomSlab[2], o.BottomSlab[3], o.BottomSlab[0]});
    curve({o.TopSlab[0], o.TopSlab[1], o.TopSlab[2], o.TopSlab[3], o.TopSlab[0]});
    curve({o.H0Line[0], o.H0Line[1]});
    curve({o.TopLine[0], o.TopLine[1]});
    if (o.LeftCoping)
        curve({o.LeftCopingMark[0], o.LeftCopingMark[1]});
    if (o.RightCoping)
        curve({o.RightCopingMark[0], o.RightCopingMark[1]});
    return true;
}

}  // namespace vialtro
