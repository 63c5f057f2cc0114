#pragma once
// Keyed items and lists unique by key, as the cross-section model keeps
// them: an item's key refers to one of its own fields, and a list refuses
// an item whose key equals that of an item it already holds.
#include "core/container_error.h"

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace vialtro {

// A cast of a list's item to a class it is not of.
class EInvalidCast : public EVialtroError {
public:
    using EVialtroError::EVialtroError;
};

class TKeyItem {
public:
    using TKey = std::variant<std::monostate, const int32_t*, const double*, const std::string*>;

    TKeyItem() = default;
    explicit TKeyItem(const void* aOwner) : Owner(aOwner) {}
    virtual ~TKeyItem() = default;
    TKeyItem(const TKeyItem&) = delete;
    TKeyItem& operator=(const TKeyItem&) = delete;

    const void* Owner = nullptr;
    // The keyed value, a field of the item itself.
    TKey Key;
};

// Key types: integers, reals equal within a tolerance, texts.
inline constexpr int32_t ktInteger = 0;
inline constexpr int32_t ktReal = 1;
inline constexpr int32_t ktString = 2;

// A list that owns its items, unique by key.
class TUniqueList {
public:
    explicit TUniqueList(int32_t keyType, double tolerance = 1e-5) : FKeyType(keyType), FTolerance(tolerance) {}

    // Appends the item unless one with an equal key is there; its position,
    // or -1 and the item freed.
    int32_t Add(std::unique_ptr<TKeyItem> item);
    // The same at index (appended when index is negative or past the end).
    int32_t Insert(int32_t index, std::unique_ptr<TKeyItem> item);
    // nullptr outside the list.
    TKeyItem* GetItem(int32_t index) const;
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    // The position of the item of that integer key; -1 when none.
    int32_t IndexOfKey(int32_t key) const;
    // Frees the item at index; nothing outside the list.
    void Delete(int32_t index);
    void Clear() { FItems.clear(); }
    // Sorted by less; items of equal rank keep their order.
    void Sort(const std::function<bool(const TKeyItem&, const TKeyItem&)>& less);
    int32_t KeyType() const { return FKeyType; }
    double Tolerance() const { return FTolerance; }

private:
    bool SameKey(const TKeyItem& a, const TKeyItem& b) const;
    int32_t FKeyType;
    double FTolerance;
    std::vector<std::unique_ptr<TKeyItem>> FItems;
};

}  // namespace vialtro
