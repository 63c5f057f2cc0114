/*
 * Builds the layers of a pavement level by level from the top, turning modules into scratch lines
 * and copying these into curves of the section. Left lines are converted from the axis outwards
 * and reversed on copying, so that finished curves run from left to right. Each curve is recorded
 * with its module while it is built. Ids are rearranged after the loop, and snapping is resolved
 * last because it stores those final ids.
 */
#include "sections/pipeline/pavement.h"

#include "core/translate.h"
#include "sections/diatomh.h"
#include "sections/pipeline/module_curve.h"
#include "sections/typical/typ_typikh.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vialtro {

namespace {

TRefRec RefOf(const TTypOdostrosia& odo, const TTypLevel& lvl, const TTypModule& mod)
{
    return {odo.id, lvl.id, mod.id};
}

// The points of from appended to to (in reverse with reversed), taking
// to's codes and keeping their typical links, marks and side.
void AppendPoints(TCurve& to, const TCurve& from, bool reversed, int32_t isWhat, int32_t isWhatSide)
{
    // Reversed, three points are copied in the order 2, 1, 0. An isWhat of -2 leaves the marks of
    // the copied points alone; another value overwrites both marks on each of them.
    const int32_t n = from.Count();
    for (int32_t k = 0; k < n; ++k) {
        const TSecPoint& org = from.Point(reversed ? n - 1 - k : k);
        TSecPoint* p = to.NewPoint(-1, org);
        p->fCode = to.fCode;
        p->eCode = to.eCode();
        p->eId = to.id;
        p->Klados = to.Klados;
        if (isWhat != -2) {
            p->IsWhat = isWhat;
            p->IsWhatSide = isWhatSide;
        }
    }
}

// The ids are handed round within the group, 11, 12, 13 becoming 13, 12, 11, so no new id arises
// and none occurs twice. Pointers stay valid, but an id stored elsewhere before the call is stale
// after it.
void ReverseIds(const std::vector<TCurve*>& curves)
{
    std::vector<int32_t> ids;
    for (const TCurve* c : curves)
        ids.push_back(c->id);
    std::reverse(ids.begin(), ids.end());
    for (size_t k = 0; k < curves.size(); ++k)
        curves[k]->id = ids[k];
}

// Serves a single call of AddOdostrosia, so Warning and Made start empty. Made holds one entry for
// each module and curve pair; a curve joined from both sides therefore appears in it twice.
class TPavementBuilder {
public:
    TPavementBuilder(TDiatomh& section, TTypikh& typ, int32_t aKlados) : S(section), T(typ), Klados(aKlados) {}

    TSecMsg Build(int32_t& OdostrosiaL, int32_t& OdostrosiaR);

private:
    struct TMade {
        TCurve* curve;
        TTypModule* mod;
    };

    // The central line of a level as a scratch curve; nullptr when the
    // level has no modules or the line has fewer than two points.
    std::unique_ptr<TCurve> CentralLine(TTypLevel* lvl, int32_t side, int32_t levelNo, std::string& err);
    void Warn(const std::string& w)
    {
        // The first warning is kept and later ones are dropped.
        if (Warning.empty())
            Warning = w;
    }
    TCurve* AddCurve(int32_t eCode, int32_t side)
    {
        TCurve* c = S.NewCurveByEKS(eCode, Klados, side);
        c->AutoRemove = true;
        c->UsedState = 0;
        return c;
    }
    void Record(TCurve* c, TTypModule* mod)
    {
        // This id is provisional: Build reverses ids later and then writes the final one into the
        // module again.
        mod->CurveId = c->id;
        mod->CurveTmp = c;
        Made.push_back({c, mod});
    }
    void CopyToMods(const TCurve& c)
    {
        TCurve* m = S.NewModByEKS(c.eCode(), c.Klados, c.Side());
        c.CopyPropertiesTo(m);
        c.CopyPointsTo(m);
    }
    // The further modules of one side's level; false on a conversion error
    // (err set).
    bool FurtherModules(TTypOdostrosia& odo, TTypLevel& lvl, int32_t side, int32_t levelNo,
                        std::vector<TCurve*>& levelCurves, TCurve*& lastFurther, std::string& err);

    TDiatomh& S;
    TTypikh& T;
    int32_t Klados;
    std::string Warning;
    std::vector<TMade> Made;
};

std::unique_ptr<TCurve> TPavementBuilder::CentralLine(TTypLevel* lvl, int32_t side, int32_t levelNo, std::string& err)
{
    // A null result has two meanings: with err empty the level simply has no usable line on this
    // side, with err set the conversion failed and Build stops.
    if (!lvl || lvl->Modules.Count() == 0)
        return nullptr;
    TTypModule* mod = lvl->Module(0);
    if (mod->eCode == 0)
        Warn(TranslateTextFmt("Η κεντρική γραμμή του επιπέδου Νο %s δεν έχει συγκεκριμένη Εργασία.#CSEC#",
                              {std::to_string(levelNo)}));
    std::unique_ptr<TCurve> line = S.NewCurveByEKSNoAdd(mod->eCode, Klados, side);
    err = ConvertModuleToCurve(S, T, mod, line.get());
    if (!err.empty())
        return nullptr;
    line->SetSide(side);
    line->Klados = Klados;
    if (line->Count() < 2)
        return nullptr;
    CopyToMods(*line);
    return line;
}

bool TPavementBuilder::FurtherModules(TTypOdostrosia& odo, TTypLevel& lvl, int32_t side, int32_t levelNo,
                                      std::vector<TCurve*>& levelCurves, TCurve*& lastFurther, std::string& err)
{
    // Module 0 is the central line and is handled by CentralLine, so the further ones start at 1.
    for (int32_t k = 1; k < lvl.Modules.Count(); ++k) {
        TTypModule* mod = lvl.Module(k);
        if (mod->eCode == 0)
            Warn(side == 1 ? TranslateTextFmt("Η %sη αριστερή γραμμή του επιπέδου Νο %s δεν έχει συγκεκριμένη "
                                              "Εργασία.#CSEC#",
                                              {std::to_string(k + 1), std::to_string(levelNo)})
                           : TranslateTextFmt("Η %sη δεξιά γραμμή του επιπέδου Νο %s δεν έχει συγκεκριμένη "
                                              "Εργασία.#CSEC#",
                                              {std::to_string(k + 1), std::to_string(levelNo)}));
        // The module is converted into a scratch line first; the section gets its curve after that
        // has succeeded, so a module that fails leaves no half-filled curve behind.
        std::unique_ptr<TCurve> line = S.NewCurveByEKSNoAdd(mod->eCode, Klados, side);
        err = ConvertModuleToCurve(S, T, mod, line.get());
        if (!err.empty())
            return false;
        TCurve* c = AddCurve(mod->eCode, side);
        c->SetSnapTo(line->SnapTo());
        c->EpendAuto = line->EpendAuto;
        c->EpendKind = line->EpendKind;
        c->Ref.Norm = RefOf(odo, lvl, *mod);
        AppendPoints(*c, *line, side == 1, -2, 0);
        Record(c, mod);
        CopyToMods(*c);
        levelCurves.push_back(c);
        lastFurther = c;
    }
    return true;
}

TSecMsg TPavementBuilder::Build(int32_t& OdostrosiaL, int32_t& OdostrosiaR)
{
    TSecMsg msg;
    msg.Owner = &S;
    // The typical section is tied to this station and section before its points are placed below.
    T.KmAA = S.KmAA();
    T.CurDia = &S;
    TTypOdostrosia* L = T.OdostrosiaById(OdostrosiaL);
    TTypOdostrosia* R = T.OdostrosiaById(OdostrosiaR);
    if (!L) {
        msg.Mess = TranslateText("Δεν βρέθηκε οδοστρωσία αριστερά.");
        return msg;
    }
    if (!R) {
        msg.Mess = TranslateText("Δεν βρέθηκε οδοστρωσία δεξιά.");
        return msg;
    }
    L->Klados = Klados;
    R->Klados = Klados;
    T.Axes = S.Axes;
    // A carriageway that cannot be sorted ends the call here, before a curve is made and with both
    // ids unchanged.
    for (TTypOdostrosia* o : {L, R})
        if (const TTypCheckMsg m = o->SortModules(); !m.Mess.empty()) {
            msg.Mess = m.Mess;
            return msg;
        }

    bool leftFailed = false, rightFailed = false;
    // A carriageway with fewer levels than the other lacks the deeper ones:
    // that level is built from the other side alone.
    const int32_t levels = std::max(L->Levels.Count(), R->Levels.Count());
    // Branches 1, 2 and 3 take the axes at index 0, 1 and 2; the clamp keeps another value within
    // the array.
    const TDRealPoint axis = S.Axes[static_cast<size_t>(std::clamp(Klados, 1, 3) - 1)];
    // An error ends this loop but not the method: curves already made still get their final ids,
    // order and snapping below.
    for (int32_t i = 0; i < levels && msg.Mess.empty(); ++i) {
        TTypLevel* lvlL = L->Level(i);
        TTypLevel* lvlR = R->Level(i);
        const bool last = i == levels - 1;
        for (TTypLevel* lvl : {lvlL, lvlR}) {
            if (!lvl)
                continue;
            // The top level starts from the branch's axis in the section; the axis points of
            // deeper levels are resolved from their own definitions.
            if (i == 0) {
                lvl->LevelAxisPnt->X = axis.X;
                lvl->LevelAxisPnt->Y = axis.Y;
            } else {
                double x = 0, y = 0;
                if (std::string err = T.FindXYfromTypPoint(x, y, *lvl->LevelAxisPnt); !err.empty()) {
                    msg.Mess = err;
                    (lvl == lvlL ? leftFailed : rightFailed) = true;
                }
            }
        }
        if (!msg.Mess.empty())
            break;

        std::string errL, errR;
        // Both sides are converted before either error is looked at, so one message can give both
        // reasons and each failed side is flagged.
        std::unique_ptr<TCurve> lineL = CentralLine(lvlL, 1, i + 1, errL);
        std::unique_ptr<TCurve> lineR = CentralLine(lvlR, 2, i + 1, errR);
        if (!errL.empty() || !errR.empty()) {
            msg.Mess = errL + " + " + errR;
            leftFailed = leftFailed || !errL.empty();
            rightFailed = rightFailed || !errR.empty();
            break;
        }

        const bool unified = (lvlL && lvlL->Eniaio) || (lvlR && lvlR->Eniaio);
        std::vector<TCurve*> levelCurves;
        TCurve* mainCurve = nullptr;
        if (lineL && lineR) {
            TTypModule* modL = lvlL->Module(0);
            TTypModule* modR = lvlR->Module(0);
            TCurve* c = nullptr;
            // The last level reuses the section's design line when there is one: the curve object
            // stays and its points are replaced. It is kept out of levelCurves, so its id takes no
            // part in the reversals. This needs a line on both sides; a one-sided last level gets
            // a curve of its own.
            if (last && (c = S.Tex()) != nullptr) {
                c->ClearPoints();
                c->AutoRemove = true;
                c->UsedState = 0;
            } else {
                c = AddCurve(modL->eCode, 3);
                levelCurves.push_back(c);
            }
            c->SetSide(3);
            c->Ref.Norm = RefOf(*L, *lvlL, *modL);
            // The joined curve stands for two modules: Norm refers to the left one and Aux to the
            // right one.
            c->Ref.Aux = RefOf(*R, *lvlR, *modR);
            c->SetSnapTo(lineL->SnapTo());
            AppendPoints(*c, *lineL, true, 0, 1);
            // The left line's inner end, last in the joined order.
            const TSecPoint& lEnd = lineL->Point(0);
            const TSecPoint& rStart = lineR->Point(0);
            // The two lines may start from the same axis point; within 0.00001 in X and Y they
            // count as meeting there.
            const bool shared = std::fabs(lEnd.X() - rStart.X()) <= 0.00001 && std::fabs(lEnd.Y() - rStart.Y()) <= 0.00001;
            const int32_t before = c->Count();
            AppendPoints(*c, *lineR, false, 0, 2);
            if (shared) {
                // One of the two coinciding points has to go. With 4 left and 3 right points,
                // before is 4: the right line's first point at index 4 is deleted, 6 remain, and
                // index 3 becomes the joint, marked with the branch instead of a side.
                c->DeletePoint(before);
                TSecPoint& joint = c->Point(before - 1);
                joint.IsWhat = 2;
                joint.IsWhatSide = Klados;
            }
            if (unified)
                c->isMainStrosi = true;
            Record(c, modL);
            // The right module shares the curve, which gives c its second entry in Made.
            modR->CurveId = c->id;
            modR->CurveTmp = c;
            Made.push_back({c, modR});
            mainCurve = c;
        } else if (lineL || lineR) {
            const bool left = lineL != nullptr;
            TCurve& line = left ? *lineL : *lineR;
            TTypOdostrosia& odo = left ? *L : *R;
            TTypLevel& lvl = left ? *lvlL : *lvlR;
            TTypModule* mod = lvl.Module(0);
            TCurve* c = AddCurve(mod->eCode, left ? 1 : 2);
            c->Ref.Norm = RefOf(odo, lvl, *mod);
            c->SetSnapTo(line.SnapTo());
            // A point just below the line's first point closes its inner end.
            auto full = S.NewCurveByEKSNoAdd(mod->eCode, Klados, left ? 1 : 2);
            const TSecPoint& first = line.Point(0);
            TSecPoint* below = full->NewPoint(-1, first);
            // The added point is a copy of the first one, 0.001 lower. Its typical link and DimSet
            // are cleared so that it does not pass for the module's point. A right line of 3
            // points gives a curve of 4 that begins with it; on the left the reversal puts it
            // last.
            below->SetY(first.Y() - 0.001);
            below->TypPointRec = {};
            below->DimSet = 0;
            AppendPoints(*full, line, false, -2, 0);
            AppendPoints(*c, *full, left, -2, 0);
            if (unified)
                c->isMainStrosi = true;
            Record(c, mod);
            levelCurves.push_back(c);
            mainCurve = c;
        }

        TCurve* lastFurtherL = nullptr;
        TCurve* lastFurtherR = nullptr;
        std::string err;
        if (lvlL && !FurtherModules(*L, *lvlL, 1, i + 1, levelCurves, lastFurtherL, err)) {
            msg.Mess = err;
            leftFailed = true;
        }
        // The right side is tried even when the left has failed, so that both reasons can be
        // reported, one to a line.
        if (lvlR && !FurtherModules(*R, *lvlR, 2, i + 1, levelCurves, lastFurtherR, err)) {
            msg.Mess = msg.Mess.empty() ? err : msg.Mess + "\n" + err;
            rightFailed = true;
        }
        // Branch 2 faces the other branch with its left side, branch 1 with its right. In a merged
        // level that has further lines on that side, the last of them takes the level's index in
        // place of the central curve.
        if (Klados == 2 && lvlL && lvlL->Eniaio && lvlL->Modules.Count() > 1 && lastFurtherL)
            mainCurve = lastFurtherL;
        if (Klados == 1 && lvlR && lvlR->Eniaio && lvlR->Modules.Count() > 1 && lastFurtherR)
            mainCurve = lastFurtherR;
        // Only a level merged across the branches is joined with the other
        // branch's afterwards; a split level keeps a curve in each branch.
        if ((Klados == 1 || Klados == 2) && mainCurve && unified)
            mainCurve->EniaiaIdx = i;
        // First of two reversals. Take ids 10, 11, 12 for the main, left and right curves of the
        // top level and 13, 14 for the next. This step gives 12, 11, 10 and 14, 13; the one over
        // all curves then gives 12, 13, 14 and 10, 11. Deeper levels end up with the lower ids,
        // while the order within each level is as created.
        ReverseIds(levelCurves);
    }
    // The -1 goes back through the caller's own variable; the side that did not fail keeps its id.
    if (leftFailed)
        OdostrosiaL = -1;
    if (rightFailed)
        OdostrosiaR = -1;

    // Every curve made here, deeper levels first.
    std::vector<TCurve*> created;
    const TCurve* design = S.Tex();
    // The design line keeps its id and is left out, and a curve shared by two modules is taken
    // once; listed twice, it would upset the exchange of ids.
    for (const TMade& m : Made)
        if (m.curve != design && std::find(created.begin(), created.end(), m.curve) == created.end())
            created.push_back(m.curve);
    // ReverseIds pairs by position, so the list must be in id order for the lowest id to change
    // places with the highest.
    std::sort(created.begin(), created.end(), [](const TCurve* a, const TCurve* b) { return a->id < b->id; });
    ReverseIds(created);
    for (TCurve* c : created)
        c->_CalcOrder = c->id;
    // The ids stored by Record are out of date after the reversals, so each module is given its
    // curve's final id.
    for (const TMade& m : Made)
        m.mod->CurveId = m.curve->id;

    // Only the curves of this call: a module's curve of an earlier one may
    // be gone.
    const auto curveOf = [&](const TTypModule* mod) -> TCurve* {
        for (const TMade& m : Made)
            if (m.mod == mod)
                return m.curve;
        return nullptr;
    };
    // Snapping waits until here because the target may belong to a level built later and its id
    // has only now settled. For a joined curve the right module comes second, so its mode, unless
    // 0, replaces the left one's. When the target has no curve from this call, the mode is set but
    // no target id is written.
    for (const TMade& m : Made) {
        if (m.mod->SnapTo == 0)
            continue;
        m.curve->SetSnapTo(m.mod->SnapTo);
        int32_t at = -1;
        TTypOdostrosia* odo = m.mod->Odostr();
        const TTypModule* target = odo ? odo->ModuleById(m.mod->Lid2SnapTo, m.mod->Mid2SnapTo, at) : nullptr;
        if (TCurve* t = target ? curveOf(target) : nullptr)
            m.curve->Setid2SnapTo(t->id);
    }

    if (!Warning.empty())
        msg.Mess = msg.Mess.empty() ? Warning : msg.Mess + "  " + Warning;
    return msg;
}

}  // namespace

TSecMsg AddOdostrosia(TDiatomh& section, TTypikh& typ, int32_t& OdostrosiaL, int32_t& OdostrosiaR, int32_t aKlados)
{
    return TPavementBuilder(section, typ, aKlados).Build(OdostrosiaL, OdostrosiaR);
}

}  // namespace vialtro
