#pragma once
// The carriageways of a typical section: a carriageway is a stack of
// levels (the first on top) and a generic level after them; a level is a
// list of modules with an axis point; a module is one line of works given
// as an ordered list of typical points. The order of levels, modules and
// points is the order in which points can be computed.
#include "sections/typ_root.h"
#include "sections/typical/typ_point.h"
#include "sections/typical/typ_slopes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vialtro {

class TStream;
class TTypOdostrosia;

// What the ordering of modules reports: the first reference that cannot be
// satisfied (empty Mess, no objects and Item1 -1 when all can).
struct TTypCheckMsg {
    std::string Mess;
    TCloneable* Owner = nullptr;
    TCloneable* Data1 = nullptr;
    int32_t Item1 = -1;
};

// The id of a carriageway's generic level and the position its lookup gives.
inline constexpr int32_t GenericLevelId = -5;
inline constexpr int32_t GenericLevelIndex = -10;

class TTypModule : public TTypRoot {
public:
    explicit TTypModule(TCloneable* aOwner = nullptr) : TTypRoot(aOwner) {}
    // Working mark of the ordering pass; never stored.
    bool ModuleIsChecked = false;
    // 0 free, 1 stands on the module named below, 2 shapes the layers.
    int32_t SnapTo = 0;
    int32_t Oid2SnapTo = -1;
    int32_t Mid2SnapTo = -1;
    int32_t Lid2SnapTo = 0;
    int32_t eCode = 0;
    int32_t fCode = 0;
    int32_t CurveId = 0;
    // The section line built from the module while a section is built;
    // never stored.
    void* CurveTmp = nullptr;
    TTypRootList Points;
    int32_t SSide = 1;

    bool Undoable() const override { return true; }
    // The name of the module's work in the section set's catalogue; empty
    // outside a section set.
    std::string Name() const;
    int32_t Side() const;
    TTypLevel* OwnerLevel() const;
    TTypOdostrosia* Odostr() const;

    TTypPoint* NewPoint(int32_t index);
    TTypPoint* Point(int32_t index) const;
    // Pid 0: the level's axis with index -1.
    TTypPoint* PointById(int32_t Pid, int32_t& index) const;
    // nullptr after the last; the first when cur is not here.
    TTypPoint* Next(const TTypPoint* cur) const;
    // nullptr for the first and for a point not here.
    TTypPoint* Prev(const TTypPoint* cur) const;
    // The whole line moved in the view: the first point's offsets (when it
    // is placed by offset and height) and every drawn position.
    void Move(double Xoff, double YOff);
    void CopyTo(TTypModule& tMod) const;
    bool IsSameWith(const TTypModule* aVal, const TConvArray& eConv) const;
    void ConvertErgasies(const TConvArray& eConv) { eCode = ConvertCode(eConv, eCode); }
    // False when no record follows.
    bool LoadFromStream(TStream& St);
    void SaveToStream(TStream& St) const;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;
};

class TTypLevel : public TTypRoot {
public:
    explicit TTypLevel(TCloneable* aOwner = nullptr);
    TTypPointRec LevelAxisRec{{0, 0, 0}, 0};
    double Paxos = 0.2;
    TTypRootList Modules;
    bool Eniaio = false;
    std::unique_ptr<TTypPoint> LevelAxisPnt;

    bool Undoable() const override { return true; }
    TTypPoint* LevelAxis() const;
    void SetLevelAxis(const TTypPoint* p) { SetTypPointRef(p, LevelAxisRec); }
    int32_t Side() const;
    TTypOdostrosia* Odostr() const;

    TTypModule* NewModule(int32_t index);
    TTypModule* Module(int32_t index) const;
    TTypModule* ModuleById(int32_t Mid, int32_t& index) const;
    void FindModuleDependencies();
    // The level's own id is not copied.
    void CopyTo(TTypLevel& tLvl) const;
    bool IsSameWith(const TTypLevel* aVal, const TConvArray& eConv) const;
    void ConvertErgasies(const TConvArray& eConv);
    // False when no record follows.
    bool LoadFromStream(TStream& St);
    void SaveToStream(TStream& St) const;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;
};

class TTypOdostrosia : public TTypRoot {
public:
    explicit TTypOdostrosia(TCloneable* aOwner = nullptr);
    TTypPointRec AutoZAKPntRec;
    TTypPointRec MSOExtraDxPntRec;
    double MSOExtraDx = 0.7;
    bool AutoZAK = false;
    double AutoZAKDx = 0;
    std::unique_ptr<TTypLevel> GenericLevel;
    int32_t SyzygesId = -1;
    std::unique_ptr<TTypEpendysh> Ependysh;
    TTypRootList Levels;
    // 1 left branch, 2 right branch, 3 the only branch.
    int32_t Klados = 1;
    // 1 left, 2 right, 3 both.
    int32_t Side = 1;
    std::string Name;

    bool Undoable() const override { return true; }
    std::string NameSide() const;
    TTypPoint* AutoZAKPoint() const;
    TTypPoint* MSOExtraDxPoint() const;
    void SetAutoZAKPoint(const TTypPoint* p) { SetTypPointRef(p, AutoZAKPntRec); }
    void SetMSOExtraDxPoint(const TTypPoint* p) { SetTypPointRef(p, MSOExtraDxPntRec); }

    TTypLevel* Level(int32_t index) const;
    // The generic level by its id (index -10), else the first level of
    // that id and its position; nullptr and -1 when none.
    TTypLevel* LevelById(int32_t Lid, int32_t& index) const;
    TTypModule* ModuleById(int32_t Lid, int32_t Mid, int32_t& index) const;
    TTypPoint* PointById(int32_t Lid, int32_t Mid, int32_t Pid, int32_t& index) const;
    // A level at index (appended outside the list) with its axis bound.
    TTypLevel* NewLevel(int32_t index);
    // The generic level (id -5, thickness 0, its axis bound to itself),
    // made anew.
    TTypLevel& NewGenericLevel();
    TTypOdostrosia* Syzyghs() const;
    void SetBothNames(const std::string& aName);
    void RefreshAllNames();
    bool IsSameWith(const TTypOdostrosia* aVal, const TConvArray& eConv) const;
    void ConvertErgasies(const TConvArray& eConv);

    // Whether Cur may be defined from Ref in the order of computation:
    // empty when it may, else the (translated) reason. With Ok2MoveModule a
    // later module of the same level that is not yet checked is moved
    // before Cur's module, counted in ModulesMoved.
    std::string PointsAreValid(const TTypPoint* Cur, const TTypPoint* Ref, bool Ok2MoveModule,
                               int32_t& ModulesMoved);
    // The first reason against the references Cur's kind uses.
    std::string CheckPoint(const TTypPoint* Cur, int32_t& ModulesMoved);
    // Orders the modules of every level (the generic level last) so that
    // each point comes after the points it is defined from, and makes the
    // bottom line the earthworks line; the first reference that cannot be
    // satisfied ends it.
    TTypCheckMsg SortModules();
    // A level's position for the order: its index, 10000 for the generic
    // level, -1 for a level of another carriageway or none.
    int32_t LevelOrder(const TTypLevel* lvl) const;

    // DstLev (a new level below SrcLev) made a copy of SrcLev that refers
    // to itself where SrcLev did, rests on SrcLev, and carries the level
    // below it.
    void CopyLevel(const TTypLevel& SrcLev, TTypLevel& DstLev);
    // Before DelLev goes: every reference of CurLev into DelLev turned into
    // a definition from ReplLev's axis or from the point before, keeping
    // the last computed positions.
    void FixLevelForDeletion(TTypLevel& CurLev, const TTypLevel& DelLev, const TTypLevel& ReplLev);

    // The build-up of this carriageway copied into tod with the references
    // mapped by position (mirroring) or keeping their ids and changing only
    // their carriageway (duplication); side-coded diagram codes change sign
    // when the sides differ. tod's name, side, branch and pair stay.
    void MirrorTo(TTypOdostrosia& tod);
    // tPnt placed already in its module of the target carriageway.
    void MirrorPoint(const TTypPoint& fPnt, TTypPoint& tPnt);
    // tE not valid when its start point has no counterpart in its own
    // carriageway.
    void MirrorEpendysh(const TTypEpendysh& fE, TTypEpendysh& tE);
    void DuplicateTo(TTypOdostrosia& tod);
    void DuplicateLevel(const TTypLevel& fLev, TTypLevel& tLev);
    // Nothing when either is absent.
    void DuplicatePoint(const TTypPoint* fPnt, TTypPoint* tPnt);
    void DuplicateEpendysh(TTypEpendysh& tE);
    // False when no record follows.
    bool LoadFromStream(TStream& St);
    void SaveToStream(TStream& St) const;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;

private:
    void BindAxis(TTypLevel& lvl);
    // The settings of the automatic devices, their references moved to tod.
    void CopyDevicesTo(TTypOdostrosia& tod) const;
    void MirrorLevel(const TTypLevel& S, TTypOdostrosia& tod, TTypLevel& T);
    // The point of the target that stands where R stands in the source.
    const TTypPoint* MapByPosition(const TTypPoint* R, const TTypPoint& fPnt, const TTypPoint& tPnt) const;
};

}  // namespace vialtro
