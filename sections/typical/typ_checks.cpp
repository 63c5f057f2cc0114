// The order in which the points of a carriageway can be computed: level by
// level from the top, module by module, point by point, the generic level
// last; a point may only be defined from points computed before it.
#include "core/translate.h"
#include "sections/typical/typ_lookup.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_records.h"

namespace vialtro {

namespace {

constexpr int32_t GenericLevelOrder = 10000;

}  // namespace

int32_t TTypOdostrosia::LevelOrder(const TTypLevel* lvl) const
{
    if (!lvl)
        return -1;
    if (lvl == GenericLevel.get())
        return GenericLevelOrder;
    return Levels.IndexOf(lvl);
}

std::string TTypOdostrosia::PointsAreValid(const TTypPoint* Cur, const TTypPoint* Ref, bool Ok2MoveModule,
                                           int32_t& ModulesMoved)
{
    if (!Cur)
        return TranslateText("[Κενό σημείο]");
    if (!Ref)
        return TranslateText("[Σημείο αναφοράς κενό]");
    TTypLevel* curLvl = Cur->Level();
    TTypLevel* refLvl = Ref->Level();
    if (!curLvl || !refLvl)
        return std::string();
    const TTypOdostrosia* refOdo = refLvl->Odostr();
    if (refOdo && refLvl != refOdo->GenericLevel.get() && refOdo->Levels.IndexOf(refLvl) < 0)
        return TranslateText("[Σημείο αναφοράς που δεν ανήκει σε επίπεδο]");
    if (Cur == Ref)
        return TranslateText("[Σημείο προσδιορίζεται από τον εαυτό του]");
    const int32_t a = LevelOrder(curLvl);
    const int32_t b = LevelOrder(refLvl);
    TTypModule* curMod = Cur->Module();
    TTypModule* refMod = Ref->Module();
    if (!curMod)
        return b < a ? std::string()
                     : FinishText(TranslateText("[Ο Άξονας του επιπέδου εξαρτάται από το τρέχον ή επομένο επιπέδο]#CSEC#"));
    if (b > a)
        return TranslateText("[Ορισμός σημείου από επόμενο επίπεδο]");
    if (b == a) {
        if (!refMod)
            return std::string();
        const int32_t m = refLvl->Modules.IndexOf(refMod);
        const int32_t n = curLvl->Modules.IndexOf(curMod);
        if (m > n) {
            if (Ok2MoveModule && !refMod->ModuleIsChecked) {
                const int32_t id = refMod->id;
                refLvl->Modules.Extract(refMod);
                refLvl->Modules.Insert(n, refMod);
                refMod->id = id;
                ++ModulesMoved;
                return std::string();
            }
            return TranslateText("[Κυκλική αναφορά στον ορισμό γραμμών]");
        }
        if (m < n)
            return std::string();
        return curMod->Points.IndexOf(Ref) < curMod->Points.IndexOf(Cur)
                   ? std::string()
                   : TranslateText("[Ορισμός σημείου από επόμενό του]");
    }
    if (!refMod)
        return std::string();
    if (refLvl->Modules.IndexOf(refMod) < 0)
        return TranslateText("[Η γραμμή αναφοράς δεν υπάρχει]");
    if (refMod->Points.IndexOf(Ref) < 0)
        return TranslateText("[Το σημείο αναφοράς δεν υπάρχει]");
    return std::string();
}

std::string TTypOdostrosia::CheckPoint(const TTypPoint* Cur, int32_t& ModulesMoved)
{
    if (!Cur)
        return std::string();
    std::string err;
    ForUsedTypRefs(*Cur, true, [&](const TTypPointRec& r) {
        if (err.empty())
            err = PointsAreValid(Cur, Cur->Resolve(r), true, ModulesMoved);
    });
    if (!err.empty())
        return err;
    return std::string();
}

TTypCheckMsg TTypOdostrosia::SortModules()
{
    TTypCheckMsg result;
    if (TTypLevel* last = Level(Levels.Count() - 1))
        if (TTypModule* bottom = last->Module(0); bottom && bottom->eCode != 2)
            bottom->eCode = 2;
    std::string err;
    const TTypPoint* failed = nullptr;
    const TTypLevel* failedLevel = nullptr;
    int32_t moved = 0;
    const auto pass = [&](TTypLevel& lvl) {
        failedLevel = &lvl;
        failed = lvl.LevelAxis();
        err = CheckPoint(failed, moved);
        if (!err.empty())
            return;
        lvl.FindModuleDependencies();
        int32_t i = 0;
        while (err.empty() && i < lvl.Modules.Count()) {
            moved = 0;
            TTypModule* m = lvl.Module(i);
            if (!m->ModuleIsChecked) {
                for (const TTypRoot* p : m->Points) {
                    failed = static_cast<const TTypPoint*>(p);
                    err = CheckPoint(failed, moved);
                    if (!err.empty())
                        break;
                }
                if (err.empty())
                    m->ModuleIsChecked = true;
            }
            i = moved == 0 ? i + 1 : 0;
        }
    };
    for (TTypRoot* l : Levels) {
        if (!err.empty())
            break;
        pass(*static_cast<TTypLevel*>(l));
    }
    if (err.empty() && GenericLevel)
        pass(*GenericLevel);
    if (err.empty())
        return result;
    result.Owner = TypikhOf(this);
    result.Data1 = const_cast<TTypPoint*>(failed);
    const int32_t levelPos = failedLevel == GenericLevel.get() ? -1 : Levels.IndexOf(failedLevel);
    result.Mess = err + "  " + TranslateTextFmt("Επίπεδο : %s#CSEC#", {std::to_string(levelPos)});
    if (const TTypModule* m = failed ? failed->Module() : nullptr) {
        result.Mess += ", " + TranslateTextFmt("Γραμμή : %s", {std::to_string(failedLevel->Modules.IndexOf(m))});
        result.Mess += ", " + TranslateTextFmt("Σημείο : %s", {std::to_string(m->Points.IndexOf(failed))});
    }
    return result;
}

}  // namespace vialtro
