// Typed per-item properties of the grid index. Each class bit has its own
// set of at most 32 property slots laid out in a per-item block (a Boolean
// takes 1 byte, an integer 4, a real 8, in the order of definition); one
// handle numbers a property in every class it was made for.
#include "geometry/uniform_grid.h"

#include <bit>
#include <cstring>

namespace vialtro {

namespace {

// Handles are numbered across the classes, and the lookup table has one row of this length for
// each of the 32 class bits, 32768 entries in all.
constexpr int32_t MaxPropertyHandles = 1024;
constexpr int32_t MaxPropertiesPerClass = 32;

int32_t TypeSize(int32_t type)
{
    // An unknown type has size 0, so it would add nothing to a block.
    switch (type) {
    case gdBoolean: return 1;
    case gdInteger: return 4;
    case gdReal: return 8;
    default: return 0;
    }
}

// Calls f with the number of each set bit, lowest first: class 5 gives bits 0 and 2, and class 0
// gives no call. The unsigned cast lets bit 31 be tested like the others.
template <class F>
void ForEachBit(int32_t itemClass, F f)
{
    for (int32_t i = 0; i < 32; ++i)
        if ((static_cast<uint32_t>(itemClass) >> i) & 1u)
            f(i);
}

}  // namespace

int32_t gdTGrid2D::PropertySlot(int32_t bit, int32_t handle) const
{
    // The table stays empty until the first property is created. That case, an argument out of
    // range and a handle not made for this class all give -1, so callers need one test.
    if (PropertyIndexing.empty() || bit < 0 || bit >= 32 || handle < 0 || handle >= MaxPropertyHandles)
        return -1;
    // Rows are class bits and columns are handles: bit 2 with handle 7 is entry 2 * 1024 + 7 =
    // 2055.
    return PropertyIndexing[static_cast<size_t>(bit) * MaxPropertyHandles + static_cast<size_t>(handle)];
}

int32_t gdTGrid2D::CheckedSlot(int32_t bit, int32_t handle, int32_t type) const
{
    // PropertySlot also rejects a bit outside 0 to 31, so the access to PropertySets below is
    // reached with a valid bit.
    const int32_t slot = PropertySlot(bit, handle);
    if (slot < 0)
        throw EContainerError("Property not found");
    // The types must match exactly, with no conversion: reading a 4-byte integer as a real would
    // take in 4 bytes of whatever follows it in the block.
    if (PropertySets[static_cast<size_t>(bit)].Type[static_cast<size_t>(slot)] != type)
        throw EContainerError("Type mismatch");
    return slot;
}

void gdTGrid2D::CreatePropertyFor(int32_t ItemClass, int32_t& PropertyHandle, int32_t PropertyType)
{
    if (NextPropertyHandle >= MaxPropertyHandles)
        throw EContainerError("Too many properties");
    // The limits are tested for each class before anything changes. A failure at the second class
    // would otherwise leave the property defined in the first.
    ForEachBit(ItemClass, [&](int32_t i) {
        if (PropertySets[static_cast<size_t>(i)].Count >= MaxPropertiesPerClass)
            throw EContainerError("Too many properties");
    });
    if (PropertyIndexing.empty())
        PropertyIndexing.assign(static_cast<size_t>(32) * MaxPropertyHandles, -1);
    // The handle is shared by the classes, but the slot is not: a property can be slot 0 in one
    // class and slot 3 in another, which the table records.
    PropertyHandle = NextPropertyHandle++;
    ForEachBit(ItemClass, [&](int32_t i) {
        TPropertySet& set = PropertySets[static_cast<size_t>(i)];
        const size_t slot = static_cast<size_t>(set.Count);
        PropertyIndexing[static_cast<size_t>(i) * MaxPropertyHandles + static_cast<size_t>(PropertyHandle)] =
            static_cast<int16_t>(slot);
        set.Handle[slot] = PropertyHandle;
        set.Type[slot] = PropertyType;
        // Offsets follow one another without padding: a Boolean, an integer and a real get offsets
        // 0, 1 and 5 and make a block of 13 bytes. Numbers may therefore lie unaligned, and they
        // are copied with memcpy instead of being read through a typed pointer.
        set.Offset[slot] = set.BlockSize;
        // A property created without a default thus reads as false or zero.
        set.Default[slot].fill(0);
        set.BlockSize += TypeSize(PropertyType);
        ++set.Count;
    });
}

void gdTGrid2D::CreateProperty(int32_t ItemClass, int32_t& PropertyHandle, int32_t PropertyType)
{
    CreatePropertyFor(ItemClass, PropertyHandle, PropertyType);
}

void gdTGrid2D::CreateProperty(int32_t ItemClass, int32_t& PropertyHandle, int32_t PropertyType, bool PropertyDefault)
{
    CreatePropertyFor(ItemClass, PropertyHandle, PropertyType);
    // The C++ type of the default picks the overload, and SetPropertyDefault then requires the
    // matching PropertyType. A mismatch throws when the property already exists and PropertyHandle
    // has been set.
    SetPropertyDefault(ItemClass, PropertyHandle, PropertyDefault);
}

void gdTGrid2D::CreateProperty(int32_t ItemClass, int32_t& PropertyHandle, int32_t PropertyType,
                               int32_t PropertyDefault)
{
    CreatePropertyFor(ItemClass, PropertyHandle, PropertyType);
    SetPropertyDefault(ItemClass, PropertyHandle, PropertyDefault);
}

void gdTGrid2D::CreateProperty(int32_t ItemClass, int32_t& PropertyHandle, int32_t PropertyType,
                               double PropertyDefault)
{
    CreatePropertyFor(ItemClass, PropertyHandle, PropertyType);
    SetPropertyDefault(ItemClass, PropertyHandle, PropertyDefault);
}

// Every class is checked before any default is written.
void gdTGrid2D::SetDefaultBytes(int32_t ItemClass, int32_t handle, int32_t type, const void* value, size_t size)
{
    ForEachBit(ItemClass, [&](int32_t i) { CheckedSlot(i, handle, type); });
    ForEachBit(ItemClass, [&](int32_t i) {
        TPropertySet& set = PropertySets[static_cast<size_t>(i)];
        auto& d = set.Default[static_cast<size_t>(PropertySlot(i, handle))];
        d.fill(0);
        // Items without a block see a new default at their next read. Blocks that already hold the
        // property keep the value they have.
        std::memcpy(d.data(), value, size);
    });
}

void gdTGrid2D::SetPropertyDefault(int32_t ItemClass, int32_t PropertyHandle, bool PropertyDefault)
{
    // Stored as exactly 1 or 0, because the reading methods compare the byte with 1.
    const uint8_t b = PropertyDefault ? 1 : 0;
    SetDefaultBytes(ItemClass, PropertyHandle, gdBoolean, &b, 1);
}

void gdTGrid2D::SetPropertyDefault(int32_t ItemClass, int32_t PropertyHandle, int32_t PropertyDefault)
{
    SetDefaultBytes(ItemClass, PropertyHandle, gdInteger, &PropertyDefault, 4);
}

void gdTGrid2D::SetPropertyDefault(int32_t ItemClass, int32_t PropertyHandle, double PropertyDefault)
{
    SetDefaultBytes(ItemClass, PropertyHandle, gdReal, &PropertyDefault, 8);
}

void gdTGrid2D::GetPropertyDefault(int32_t ItemClass, int32_t PropertyHandle, bool& PropertyDefault)
{
    // A default is read from one class, picked by gdLowestClassBit, whereas setting one writes to
    // each class in the mask.
    const int32_t bit = gdLowestClassBit(ItemClass);
    const int32_t slot = CheckedSlot(bit, PropertyHandle, gdBoolean);
    PropertyDefault = PropertySets[static_cast<size_t>(bit)].Default[static_cast<size_t>(slot)][0] == 1;
}

void gdTGrid2D::GetPropertyDefault(int32_t ItemClass, int32_t PropertyHandle, int32_t& PropertyDefault)
{
    const int32_t bit = gdLowestClassBit(ItemClass);
    const int32_t slot = CheckedSlot(bit, PropertyHandle, gdInteger);
    std::memcpy(&PropertyDefault, PropertySets[static_cast<size_t>(bit)].Default[static_cast<size_t>(slot)].data(), 4);
}

void gdTGrid2D::GetPropertyDefault(int32_t ItemClass, int32_t PropertyHandle, double& PropertyDefault)
{
    const int32_t bit = gdLowestClassBit(ItemClass);
    const int32_t slot = CheckedSlot(bit, PropertyHandle, gdReal);
    std::memcpy(&PropertyDefault, PropertySets[static_cast<size_t>(bit)].Default[static_cast<size_t>(slot)].data(), 8);
}

// A block too short for the class's properties (made before later ones
// were defined) grows, its new properties at their defaults.
void gdTGrid2D::FillDefaults(std::vector<uint8_t>& block, int32_t bit) const
{
    const TPropertySet& set = PropertySets[static_cast<size_t>(bit)];
    const size_t old = block.size();
    if (old >= static_cast<size_t>(set.BlockSize))
        return;
    block.resize(static_cast<size_t>(set.BlockSize), 0);
    for (int32_t s = 0; s < set.Count; ++s) {
        const size_t offset = static_cast<size_t>(set.Offset[static_cast<size_t>(s)]);
        // Offsets only grow as properties are added, so one at or past the old end is new to this
        // block. A block of 5 bytes holding a Boolean and an integer grows to 13 when a real is
        // added; the real at offset 5 gets its default and the first two keep their values.
        if (offset >= old)
            std::memcpy(block.data() + offset, set.Default[static_cast<size_t>(s)].data(),
                        static_cast<size_t>(TypeSize(set.Type[static_cast<size_t>(s)])));
    }
}

// Finds the bytes of one property for the setters and getters. With writing false the result may
// point at the class default itself, so it must not be written through.
uint8_t* gdTGrid2D::PropertyBytes(int32_t ItemId, int32_t ItemClass, int32_t handle, int32_t type, bool writing)
{
    if (std::popcount(static_cast<uint32_t>(ItemClass)) > 1)
        throw EContainerError("Only one class can be specified");
    gdTItem& item = Item[static_cast<size_t>(ItemIndexOf(ItemId, ItemClass))];
    const int32_t bit = gdLowestClassBit(ItemClass);
    TPropertySet& set = PropertySets[static_cast<size_t>(bit)];
    const int32_t slot = CheckedSlot(bit, handle, type);
    // PropertySet counts from 1: the value 1 means PropertyBlocks[0], and 0 means that the item
    // has no block yet.
    if (item.PropertySet <= 0 || item.PropertySet > static_cast<int64_t>(PropertyBlocks.size())) {
        // Reading does not create a block, so items that were never written cost no block and
        // follow later changes of the default.
        if (!writing)
            return set.Default[static_cast<size_t>(slot)].data();
        PropertyBlocks.emplace_back();
        item.PropertySet = static_cast<int64_t>(PropertyBlocks.size());
    }
    // The reference is taken after the append above, which may move the blocks to new storage.
    std::vector<uint8_t>& block = PropertyBlocks[static_cast<size_t>(item.PropertySet - 1)];
    // This runs for reads too: a property defined after the block was made would otherwise have an
    // offset beyond the block's end.
    FillDefaults(block, bit);
    return block.data() + set.Offset[static_cast<size_t>(slot)];
}

void gdTGrid2D::SetProperty(int32_t ItemId, int32_t ItemClass, int32_t PropertyHandle, bool PropertyValue)
{
    *PropertyBytes(ItemId, ItemClass, PropertyHandle, gdBoolean, true) = PropertyValue ? 1 : 0;
}

void gdTGrid2D::SetProperty(int32_t ItemId, int32_t ItemClass, int32_t PropertyHandle, int32_t PropertyValue)
{
    std::memcpy(PropertyBytes(ItemId, ItemClass, PropertyHandle, gdInteger, true), &PropertyValue, 4);
}

void gdTGrid2D::SetProperty(int32_t ItemId, int32_t ItemClass, int32_t PropertyHandle, double PropertyValue)
{
    std::memcpy(PropertyBytes(ItemId, ItemClass, PropertyHandle, gdReal, true), &PropertyValue, 8);
}

void gdTGrid2D::GetProperty(int32_t ItemId, int32_t ItemClass, int32_t PropertyHandle, bool& PropertyValue)
{
    PropertyValue = *PropertyBytes(ItemId, ItemClass, PropertyHandle, gdBoolean, false) == 1;
}

void gdTGrid2D::GetProperty(int32_t ItemId, int32_t ItemClass, int32_t PropertyHandle, int32_t& PropertyValue)
{
    std::memcpy(&PropertyValue, PropertyBytes(ItemId, ItemClass, PropertyHandle, gdInteger, false), 4);
}

void gdTGrid2D::GetProperty(int32_t ItemId, int32_t ItemClass, int32_t PropertyHandle, double& PropertyValue)
{
    std::memcpy(&PropertyValue, PropertyBytes(ItemId, ItemClass, PropertyHandle, gdReal, false), 8);
}

void gdTGrid2D::CreatePropertySet(int32_t ItemClass)
{
    std::vector<uint8_t> block;
    FillDefaults(block, gdLowestClassBit(ItemClass));
    // The new block has its defaults in place but belongs to no item yet; its number, counted from
    // 1, is left in PendingPropertySet.
    PropertyBlocks.push_back(std::move(block));
    PendingPropertySet = static_cast<int64_t>(PropertyBlocks.size());
}

// Unlike CheckedSlot this does not throw: an unknown class bit or handle gives -1, which cannot be
// mistaken for an offset, as the first property has offset 0.
int32_t gdTGrid2D::PropertyOffset(int32_t ClassBit, int32_t PropertyHandle) const
{
    const int32_t slot = PropertySlot(ClassBit, PropertyHandle);
    return slot < 0 ? -1 : PropertySets[static_cast<size_t>(ClassBit)].Offset[static_cast<size_t>(slot)];
}

int32_t gdTGrid2D::PropertyBlockSize(int32_t ClassBit) const
{
    return ClassBit < 0 || ClassBit >= 32 ? 0 : PropertySets[static_cast<size_t>(ClassBit)].BlockSize;
}

}  // namespace vialtro
