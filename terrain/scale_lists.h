#pragma once
// Named value lists and colour lists, in folders that nest to any depth.
// A value list holds ascending limits that cut the real axis into
// intervals (the first may be minus infinity, the last plus infinity); a
// colour list holds colours in the user's order. A system flag separates
// built-in items from the user's own. And the helpers that lay evenly
// stepped limits over a value range.
//
// Errors are EScaleList exceptions carrying fixed English texts.
#include "engine/colors.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

class EScaleList : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

bool IsNegInfinity(double Value);
bool IsPosInfinity(double Value);

struct TRealInterval {
    double Lo = 0, Hi = 0;
};

template <class TList>
class TScaleListGroup;
class TListOfReals;
class TListOfColors;
using TListOfRealsGroup = TScaleListGroup<TListOfReals>;
using TListOfColorsGroup = TScaleListGroup<TListOfColors>;

class TListOfReals {
public:
    explicit TListOfReals(TListOfRealsGroup* AOwner = nullptr) : Owner(AOwner) {}

    TListOfRealsGroup* Owner;
    std::string Name;
    bool System = false;

    int32_t Count() const { return int32_t(FValues.size()); }
    const std::vector<double>& Values() const { return FValues; }
    double GetValue(int32_t Index) const { return FValues.at(size_t(Index)); }
    void SetValue(int32_t Index, double AValue) { FValues.at(size_t(Index)) = AValue; }
    TRealInterval GetInterval(int32_t Index) const { return {GetValue(Index), GetValue(Index + 1)}; }
    int32_t IntervalCount() const { return Count() < 2 ? 0 : Count() - 1; }

    void Clear() { FValues.clear(); }
    // At the end, unsorted, duplicates allowed.
    void Append(double Value) { FValues.push_back(Value); }
    // Sorted: minus infinity first, plus infinity last, no equal limits.
    void Insert(double Value);
    int32_t FindInsertIndex(double Value) const;
    void InsertAt(int32_t Index, double Value);
    void DeleteValue(int32_t Index);
    // The upper limit of the interval removed, joining it to the next.
    void DeleteInterval(int32_t Index);

    bool IncludesNegInfinity() const;
    bool IncludesPosInfinity() const;
    bool IsSingleInfiniteInterval() const;
    // The interval holding Value, -1 when none. An interval holds its
    // lower limit; the last one also its finite upper limit.
    int32_t GetIndexFromValue(double Value) const;
    // From 0 at the first limit to IntervalCount at the last; -1 when no
    // interval holds Value. Quantums > 0 steps the position within an
    // interval.
    double GetPositionFromValue(double Value, int32_t Quantums) const;
    // The smallest and largest finite limits.
    double MinRealValue() const;
    double MaxRealValue() const;

    void CopyFrom(const TListOfReals& List);
    void MergeWith(const TListOfReals& List);
    // A copy in the same folder; EScaleList without one.
    TListOfReals& Clone() const;
    // The span of the finite limits; false when there is none.
    bool GetRangeOfRealInterval(double& Range) const;
    // The length of the finite span that makes its smallest finite
    // interval MinIntervalSize long.
    bool GetRequiredRealSize(double MinIntervalSize, double& RequiredRealSize) const;

private:
    std::vector<double> FValues;
};

class TListOfColors {
public:
    explicit TListOfColors(TListOfColorsGroup* AOwner = nullptr) : Owner(AOwner) {}

    TListOfColorsGroup* Owner;
    std::string Name;
    bool System = false;

    int32_t Count() const { return int32_t(FColors.size()); }
    const std::vector<polyra::vcTColor3>& Colors() const { return FColors; }
    polyra::vcTColor3 GetColor(int32_t Index) const { return FColors.at(size_t(Index)); }
    void SetColor(int32_t Index, const polyra::vcTColor3& AColor) { FColors.at(size_t(Index)) = AColor; }

    void Clear() { FColors.clear(); }
    void Insert(int32_t Index, const polyra::vcTColor3& Color);
    void Insert(const polyra::vcTColor3& Color) { Append(Color); }
    void Append(const polyra::vcTColor3& Color) { FColors.push_back(Color); }
    void Delete(int32_t Index);
    void Exchange(int32_t Index1, int32_t Index2);
    // Colours k and k + 1 blended by the fraction of Position (k its
    // floor); the last colour from the last index on, the first below 0;
    // black for an empty list.
    polyra::vcTColor3 GetColorFromPosition(double Position) const;

    void CopyFrom(const TListOfColors& List);
    void MergeWith(const TListOfColors& List);
    TListOfColors& Clone() const;

private:
    std::vector<polyra::vcTColor3> FColors;
};

// A folder of lists of one kind and of sub-folders.
template <class TList>
class TScaleListGroup {
public:
    explicit TScaleListGroup(TScaleListGroup* AOwner = nullptr) : Owner(AOwner) {}
    TScaleListGroup(const TScaleListGroup&) = delete;
    TScaleListGroup& operator=(const TScaleListGroup&) = delete;
    virtual ~TScaleListGroup() = default;

    TScaleListGroup* Owner;
    std::string Name;
    bool System = false;

    int32_t GroupCount() const { return int32_t(Groups.size()); }
    int32_t ListCount() const { return int32_t(Lists.size()); }
    void Clear();
    TScaleListGroup& NewGroup();
    TList& NewList();
    void DeleteGroup(int32_t Index);
    void DeleteList(int32_t Index);
    TScaleListGroup& GetGroup(int32_t Index) const { return *Groups.at(size_t(Index)); }
    TList& GetList(int32_t Index) const { return *Lists.at(size_t(Index)); }
    // The first of that name, the ASCII letters compared ignoring case;
    // nullptr when none.
    TScaleListGroup* GetGroup(std::string_view AName) const;
    TList* GetList(std::string_view AName) const;
    // Without Append the group takes Group's name and flag and is emptied
    // first; copies of Group's sub-groups and lists are appended.
    void CopyFrom(const TScaleListGroup& Group, bool Append);
    // Folders join by name; lists of a new name are added, user lists of
    // an existing name merge with the loaded one, system lists keep theirs.
    void MergeWith(const TScaleListGroup& Group);
    // The folders holding items of that kind somewhere below, and the
    // lists of that kind.
    void ExtractFrom(const TScaleListGroup& Group, bool ASystem);
    TScaleListGroup& Clone() const;
    bool ContainsSystem(bool ASystem) const;
    void SetSystemRecursively(bool ASystem);

    std::vector<std::unique_ptr<TScaleListGroup>> Groups;
    std::vector<std::unique_ptr<TList>> Lists;
};

// X truncated toward zero when it lies within Tolerance of that integer.
double SnapToInteger(double X, double Tolerance);
// Limits on multiples of Step around [Min, Max] and their interval count.
void IntervalsFromStep(double Min, double Max, double Step, double& Lo, double& Hi, int32_t& Count);
// The step of Count intervals over [Min, Max] (with AdjustStep the
// nearest of 1, 2, 2.5, 5 and 10 times a power of ten), and its limits.
void IntervalsFromCount(double Min, double Max, bool AdjustStep, int32_t Count, double& Lo, double& Hi, double& Step);

}  // namespace vialtro
