#pragma once
// A retaining-wall table: the standard cantilever walls of one slope and
// soil stress, kept in ascending order of the height each is designed for,
// and the choice of the wall that fits a section.
#include "geometry/unique_list.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vialtro {

class TCurve;
class TLibGfx;
class TStream;

// One wall; all dimensions in metres.
class TToixioItem : public TKeyItem {
public:
    TToixioItem() { Key = &Hact; }

    // The total height: stem, footing edge and footing rise.
    double GetH() const { return h1 + d1 + d2; }
    // One record of the eight values; false when none follows. A record cut
    // short keeps the values it lacks.
    bool LoadFromStream(TStream& St) override;
    void SaveToStream(TStream& St) const override;

    double Hact = 0;  // the height the wall is designed for; the key
    double h1 = 0;    // stem above the footing
    double b0 = 0;    // stem width at its top
    double bu = 0;    // stem width at its base
    double b1 = 0;    // footing projection on the stem's vertical face
    double b2 = 0;    // footing projection on the other side
    double d1 = 0;    // footing thickness at its outer edges
    double d2 = 0;    // footing rise from its edges to the stem
};

// Walls in ascending Hact (within 0.00001); equal heights keep the order in
// which they came.
class TToixiaItemList : public TSortedList {
public:
    TToixiaItemList() : TSortedList(ktReal) {}
    TToixioItem* GetItem(int32_t Index) const { return static_cast<TToixioItem*>(TSortedList::GetItem(Index)); }
    void SetItem(int32_t Index, TToixioItem* AObject) { TSortedList::SetItem(Index, AObject); }

private:
    // Only walls go in.
    using TSortedList::SetItem;
};

// The result of the wall choice besides the wall.
struct RToixioChoice {
    int32_t aEpixOryg = -1;  // 0 cut, 1 fill, -1 not known
    double dy = -98765;      // the height to retain
    double dyp = -98765;     // in a cut, the height of the ground outline above the design outline
    double dfree = 0;        // in a cut, the free height of the wall above the design line
};

class TToixioMatrix {
public:
    TToixioMatrix() = default;

    // "Κλίση πρανούς <yota> -  Τάση εδάφους <sigma>", translated, the numbers
    // with up to 12 significant digits.
    std::string GetName() const;
    TToixioItem* NewToixioItem(double aHact, double ah1, double ab0, double abu, double ab1, double ab2, double ad1,
                               double ad2);
    // The table record and then its walls' records; loading appends the
    // walls read and stops where the records end. False when no table
    // record follows; Complete tells whether every wall counted came.
    bool LoadFromStream(TStream& St, bool* Complete = nullptr);
    void SaveToStream(TStream& St) const;

    // The wall that fits the height between ground and design at offset x
    // of a section: ff the ground line, tt the design line, fp and tp the
    // ground and design outlines (their limits brought up to date), aSide
    // the wall's side (1, 2), margin the additional wall height. nullptr
    // when the heights are not found there, the height is below 0.01 or the
    // table has no usable wall; the first wall, in ascending height, that
    // retains the height and stands on ground, else the last one. Walls
    // without stem height are passed over.
    TToixioItem* FindToixioByHact(double margin, double x, double dxFactor, int32_t aSide, TCurve& ff, TCurve& tt,
                                  TCurve& fp, TCurve& tp, RToixioChoice& out) const;
    // Appends one drawing per wall, in table order, to the library.
    void ConvertToSxedia(TLibGfx& sLib) const;

    int32_t id = -1;
    double yota = 0;
    double sigma = 0;
    TToixiaItemList Toixia;
};

}  // namespace vialtro
