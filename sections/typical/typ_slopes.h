#pragma once
// The side slopes of a typical section and the lining laid on them: slope
// steps, slope sets (named tables of up to 30 steps for cut or for fill
// with the parameters of the slope computation), the slope lining of a
// carriageway, and drawing lists of modules.
#include "sections/typ_root.h"
#include "sections/typical/typ_point.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TStream;
class TTypLevel;
class TTypModule;

// Work codes of one catalogue translated into another: indexed by a code of
// the source catalogue, the code of the same work in the target; empty when
// codes are taken as they are.
using TConvArray = std::vector<int32_t>;
// The converted code; a code the table does not cover (negative works
// among them) stays as it is.
int32_t ConvertCode(const TConvArray& eConv, int32_t code);
// Whether a source code and a target code name the same work.
bool SameWorkCode(const TConvArray& eConv, int32_t code, int32_t target);

// One row of a slope table: a slope and the extent over which it applies.
class TTypKlish : public TCloneable {
public:
    explicit TTypKlish(TCloneable* aOwner = nullptr) : TCloneable(aOwner) {}
    double Klish = 0;
    int32_t KlishF = 0;
    int32_t KlishCalcCode = 0;
    // A height in a slope set, a width in a lining.
    double D = 0;
    int32_t DF = 0;
    int32_t DCalcCode = 0;
    bool Required = false;
    // A berm; set by the cut-slope computation, never stored.
    bool Pagina = false;
    TDimSet DimSet = 0;

    void ZeroKlish();
    void CopyTo(TTypKlish& tKlis) const;
    bool IsSameWith(const TTypKlish* aKlis) const;
    // False when no record follows.
    bool LoadFromStream(TStream& St);
    void SaveToStream(TStream& St) const;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;
};

inline constexpr int32_t TypKliseisMax = 30;

// The 30 steps of a table, created with it and owned by it.
class TTypKliseisArray {
public:
    explicit TTypKliseisArray(TCloneable* aOwner);
    TTypKlish& operator[](int32_t i) { return *FSteps[static_cast<size_t>(i)]; }
    const TTypKlish& operator[](int32_t i) const { return *FSteps[static_cast<size_t>(i)]; }
    void CopyTo(TTypKliseisArray& t) const;
    bool IsSameWith(const TTypKliseisArray& t) const;
    // Steps 0 to count - 1 stored one by one.
    void Save(TStream& St, int32_t count) const;
    // Reads the stored count of step records (bounded by the records that
    // follow); the steps beyond the table are read and dropped. The count in
    // use: at most 30.
    int32_t Load(TStream& St, int32_t count);

private:
    std::array<std::unique_ptr<TTypKlish>, TypKliseisMax> FSteps;
};

class TTypPranes : public TTypRoot {
public:
    explicit TTypPranes(TCloneable* aOwner = nullptr) : TTypRoot(aOwner), KliseisDy(this) {}
    // 0 cut, 1 fill.
    int32_t Kind = 1;
    std::string Name;
    TTypKliseisArray KliseisDy;
    double Bfac = 2.0;
    double Tfac = 1.5;
    double Bmax = 3.0;
    double Tmax = 3.0;
    double Hlim = 2.0;
    bool Rounded = false;
    int32_t Count = 0;
    // 0 classic, 1 the constant-width method.
    int32_t CalcMode = 0;
    double DyLimmit = 0.1;

    bool Undoable() const override { return true; }
    void CopyTo(TTypPranes& tPran) const;
    // Names are not compared; every step is, also those beyond Count.
    bool IsSameWith(const TTypPranes* aPran) const;
    void RefreshAllNames();
    // False when no record follows.
    bool LoadFromStream(TStream& St);
    void SaveToStream(TStream& St) const;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;
};

// The lining of a carriageway's slopes.
class TTypEpendysh : public TCloneable {
public:
    explicit TTypEpendysh(TCloneable* aOwner = nullptr) : TCloneable(aOwner), KliseisDx(this) {}
    // Working reference for the drawing of dimensions: not owned, stored
    // or copied.
    TTypPoint* DimPnt = nullptr;
    // Laid automatically.
    bool Valid = false;
    bool UseOdo = false;
    int32_t eCode = 10;
    // Where the lining starts; its carriageway id follows the carriageway's.
    TTypPointRec Ref;
    // 2 parallel to the slopes, 3 by its own steps.
    int32_t Kind = 2;
    double Paxos = 0.3;
    int32_t Count = 0;
    bool EpiklFromOdo = true;
    double Epikl = -7.0;
    TTypKliseisArray KliseisDx;
    TDimSet DimSet = 0;

    bool Undoable() const override { return true; }
    TTypPoint* RefPoint() const;
    void SetRefPoint(const TTypPoint* p) { SetTypPointRef(p, Ref); }
    // The target keeps the carriageway id of its Ref.
    void CopyTo(TTypEpendysh& tEpend) const;
    bool IsSameWith(const TTypEpendysh* aVal, const TConvArray& eConv) const;
    void ConvertErgasies(const TConvArray& eConv) { eCode = ConvertCode(eConv, eCode); }
    // False when no record follows.
    bool LoadFromStream(TStream& St);
    void SaveToStream(TStream& St) const;
};

// A list of modules with an id.
class TTypEpilSxedia : public TTypRoot {
public:
    explicit TTypEpilSxedia(TCloneable* aOwner = nullptr) : TTypRoot(aOwner) { id = 0; }
    TTypRootList Modules;

    TTypModule* NewModule(int32_t index);
    TTypModule* Module(int32_t index) const;
    TTypModule* ModuleById(int32_t Mid, int32_t& index) const;
    // Copies of every module appended to tLvl.
    void CopyTo(TTypLevel& tLvl) const;
    bool IsSameWith(const TTypEpilSxedia* aVal, const TConvArray& eConv) const;
    void ConvertErgasies(const TConvArray& eConv);
    // False when no record follows.
    bool LoadFromStream(TStream& St);
    void SaveToStream(TStream& St) const;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;
};

}  // namespace vialtro
