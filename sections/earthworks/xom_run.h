#pragma once
// One run of an earthworks table over the sections of a set in station
// order: for every selected section the computed values of the table's
// mass columns become the row values of its columns and sub-columns, by
// applicable lengths or by mean areas, with the class shares, the running
// totals of the sub-columns and, when asked, the earth movement between
// the positive and the negative column of the catalogue. Rows and totals
// go to a target (a drawing, a spreadsheet, a text grid).
//
// Every quantity is rounded as the table shows it: written with XomDecs
// decimals and read back (R2).
#include "geometry/section_constants.h"
#include "sections/diatomh.h"
#include "sections/earthworks/xom_pinakas.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vialtro {

// The sections a run walks, in station order.
class TXomSections {
public:
    virtual ~TXomSections() = default;
    virtual int32_t Count() const = 0;
    virtual std::string Name(int32_t i) const = 0;
    virtual double Chainage(int32_t i) const = 0;
    virtual bool Selected(int32_t i) const = 0;
    // The section's computed value of a mass column, nullptr when none.
    virtual const TCalcedSthlh* CalcedValue(int32_t i, int32_t sCode) const = 0;
    // The section's percentages of the five material classes.
    virtual TPosostaArray Pososta(int32_t i) const = 0;
    // Why the section has no earthworks to show (it has no ground under
    // it), empty when it has them.
    virtual std::string Missing(int32_t) const { return {}; }
    // Whether the section is not computed (it failed, or changed after its
    // computation): its row counts the values it holds, marked.
    virtual bool NotComputed(int32_t) const { return false; }
};

// The first computed value of that column code of a section, nullptr
// when none.
const TCalcedSthlh* CalcedValue(const TDiatomh& section, int32_t sCode);
// Why a section has no earthworks to show: no ground under it and no
// computed value (the batch could not compute it); empty otherwise.
std::string MissingEarthworks(const TDiatomh& section);
// A section with earthworks to show that is not computed (taken from a
// composite set, it holds what the composite gave).
bool EarthworksNotComputed(const TDiatomh& section);

// Sections held in memory, in station order, each with its check mark.
class TXomDiatomhList : public TXomSections {
public:
    struct TEntry {
        const TDiatomh* Section = nullptr;
        bool Selected = false;
    };
    std::vector<TEntry> Entries;

    int32_t Count() const override { return static_cast<int32_t>(Entries.size()); }
    std::string Name(int32_t i) const override { return Entries[static_cast<size_t>(i)].Section->Name(); }
    double Chainage(int32_t i) const override { return Entries[static_cast<size_t>(i)].Section->GetKmPos(); }
    bool Selected(int32_t i) const override { return Entries[static_cast<size_t>(i)].Selected; }
    const TCalcedSthlh* CalcedValue(int32_t i, int32_t sCode) const override
    {
        return vialtro::CalcedValue(*Entries[static_cast<size_t>(i)].Section, sCode);
    }
    TPosostaArray Pososta(int32_t i) const override { return Entries[static_cast<size_t>(i)].Section->Pososta; }
    std::string Missing(int32_t i) const override
    {
        return MissingEarthworks(*Entries[static_cast<size_t>(i)].Section);
    }
    bool NotComputed(int32_t i) const override
    {
        return EarthworksNotComputed(*Entries[static_cast<size_t>(i)].Section);
    }
};

class TSec;
struct TXomRow;

// The sections of a set's station index, each selected by its entry's
// check mark; an entry whose section is not in memory has no values.
class TXomSetSections : public TXomSections {
public:
    explicit TXomSetSections(const TSec& set) : Set(set) {}
    const TSec& Set;
    int32_t Count() const override;
    std::string Name(int32_t i) const override;
    double Chainage(int32_t i) const override;
    bool Selected(int32_t i) const override;
    const TCalcedSthlh* CalcedValue(int32_t i, int32_t sCode) const override;
    TPosostaArray Pososta(int32_t i) const override;
    std::string Missing(int32_t i) const override;
    bool NotComputed(int32_t i) const override;
};

// The name of a row as the table writes it: marked "*" when its section
// is not computed.
std::string XomRowName(const TXomRow& row);
// What the table says below its totals of the sections not computed it
// counted (at most a dozen named); empty when there are none.
std::string XomNotComputedNote(const std::vector<std::string>& names);

class TXomRun;
// What the table says below its totals of how its earth movement is
// reckoned: the positive column's volumes of each class times its bulking
// factor and its suitable share, where the profile's mass haul takes the
// volumes as they are; empty without the earth movement.
std::string XomEarthMovementNote(const TXomRun& run);

// x rounded as the table shows it: formatted with decs decimals and read
// back; a value that does not read back stays as it was.
void RoundValue(double& x, int32_t digits, int32_t decs);

// v written with decs decimals and '.' as the decimal point.
std::string XomFixed(double v, int32_t decs);
// A header text split at its first backslash; the second part empty when
// it has none.
std::pair<std::string, std::string> SplitXomHeader(const std::string& text);

class TXomRun;
// The five earth-movement headers in column order: the positive column's
// name and the bulking header, the haul, the two surpluses each with its
// column's name, the cumulative volume.
std::array<std::string, 5> EarthMovementHeaders(const TXomRun& run);
// The heading of a table column: the catalogue column's first heading
// line, then a backslash and its second line when it has one.
std::string XomColumnHeading(const TErgasies& catalogue, int32_t sCode);

// One row of a run.
struct TXomRow {
    int32_t ListPos = 0;
    std::string Name;
    double Chainage = 0;
    double DMinus = 0;  // distance to the previous section (rounded)
    double DPlus = 0;   // distance to the next section (rounded)
    double L = 0;       // applicable length (shown with applicable lengths)
    // Why the section has no earthworks (no ground under it): the row
    // shows the reason and no value, no applicable length and no earth
    // movement. Empty for a section that has them.
    std::string Missing;
    // Its section is not computed: the row shows what it holds, marked.
    bool NotComputed = false;
    // The row shows no value: its section has none, or, with mean areas,
    // the section before it has none (no volume between them).
    bool Blank = false;
    // Per table column, its sub-columns' values in their order (empty
    // on a blank row).
    std::vector<std::vector<double>> Values;
    // With the earth movement: U, H, S+, S-, cumulative volume.
    bool HasEarth = false;
    std::array<double, 5> Earth{};
    // The distance to the next section of the row before (0 on the first
    // row), for the carried totals of a page break.
    double PrevDPlus = 0;
};

// The totals row.
struct TXomTotals {
    // Per table column, per sub-column: the total, shown only for the
    // totalled codes (XomCodeTotalled).
    std::vector<std::vector<double>> Totals;
    std::vector<std::vector<bool>> Shown;
    // The sections not computed whose rows the totals count, by name.
    std::vector<std::string> NotComputed;
    bool HasEarth = false;
    double SumEpipl = 0;  // under U
    double SumMetaf = 0;  // under H
    double VApArxis = 0;  // under the cumulative volume
    double LastDPlus = 0;
};

class TXomRun;

// Where a run's rows go.
class TXomTarget {
public:
    virtual ~TXomTarget() = default;
    // Before the first row: the table's titles and header are due.
    virtual void Begin(const TXomRun&) {}
    virtual void Row(const TXomRun&, const TXomRow& row) = 0;
    virtual void Totals(const TXomRun&, const TXomTotals& totals) = 0;
};

// The state of a run of one table.
class TXomRun {
public:
    TXomRun(TXomPinakas& table, const TErgasies& catalogue) : tXom(table), Catalogue(catalogue) {}

    TXomPinakas& tXom;
    const TErgasies& Catalogue;
    // The set's suitability percentages and bulking factors of the classes.
    TPosostaArray PosostaKatal{};
    TPosostaArray SyntelEpipl{};
    // Non-selected sections take part in the distances.
    bool Participation = true;
    // Earth movement on.
    bool Gaies = false;
    int32_t SynCode = 0, PlinCode = 0;
    std::string SynStr, PlinStr;
    double VApArxis = 0;
    double SumMetaf = 0;
    double SumEpipl = 0;
    int32_t XomDigits = 9, XomDecs = 2;

    // The last positive (SynPlin 1) and negative (SynPlin 0) column of the
    // catalogue in list order; without one of a sign, what was there stays.
    void FindEarthMovementColumns();
    // False, nothing done, when no section is selected; else runs the
    // table, every sub-column total starting at 0, and gives the rows and
    // the totals to target.
    bool DoCalculations(const TXomSections& sections, TXomTarget& target);

private:
    double R2(double x) const
    {
        RoundValue(x, XomDigits, XomDecs);
        return x;
    }
};

}  // namespace vialtro
