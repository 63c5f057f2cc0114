#pragma once
// TTerrainPointName: the name of a terrain point in 8 bytes, a quarter of a
// std::string: a network holds a million points or more, most of them with
// no name or a short one. A name of up to 7 bytes without a zero byte is kept
// in place; a longer one in a block of its own (its length, then its bytes).
// Any bytes are kept as they came, zero bytes too. It reads as a
// std::string_view and converts to a std::string.
//
// Layout (little-endian): in place, byte 0 holds (length << 1) | 1 and
// bytes 1 to 7 the name; otherwise the 8 bytes are the block's address,
// which is even, or zero for the empty name.
#include <bit>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace vialtro {

class TTerrainPointName {
    static_assert(std::endian::native == std::endian::little, "the name's layout assumes a little-endian machine");

public:
    static constexpr size_t InPlace = 7;

    TTerrainPointName() = default;
    explicit TTerrainPointName(std::string_view s) { Assign(s); }
    TTerrainPointName(const TTerrainPointName& o) { Assign(o.View()); }
    TTerrainPointName(TTerrainPointName&& o) noexcept
    {
        std::memcpy(FBytes, o.FBytes, sizeof FBytes);
        std::memset(o.FBytes, 0, sizeof o.FBytes);
    }
    ~TTerrainPointName() { Free(); }
    TTerrainPointName& operator=(const TTerrainPointName& o)
    {
        if (this != &o)
            *this = o.View();
        return *this;
    }
    TTerrainPointName& operator=(TTerrainPointName&& o) noexcept
    {
        if (this != &o) {
            Free();
            std::memcpy(FBytes, o.FBytes, sizeof FBytes);
            std::memset(o.FBytes, 0, sizeof o.FBytes);
        }
        return *this;
    }
    TTerrainPointName& operator=(std::string_view s)
    {
        // s may lie in this name's own block.
        TTerrainPointName n(s);
        return *this = std::move(n);
    }
    TTerrainPointName& operator=(const std::string& s) { return *this = std::string_view(s); }
    TTerrainPointName& operator=(const char* s) { return *this = std::string_view(s); }

    void clear() { Free(); }
    bool empty() const { return size() == 0; }
    size_t size() const
    {
        if (InPlaceForm())
            return FBytes[0] >> 1;
        const char* b = Block();
        if (!b)
            return 0;
        uint32_t n = 0;
        std::memcpy(&n, b, sizeof n);
        return n;
    }
    const char* data() const
    {
        if (InPlaceForm())
            return reinterpret_cast<const char*>(FBytes + 1);
        const char* b = Block();
        return b ? b + sizeof(uint32_t) : "";
    }
    std::string_view View() const { return std::string_view(data(), size()); }
    bool starts_with(std::string_view prefix) const { return View().starts_with(prefix); }
    operator std::string_view() const { return View(); }
    operator std::string() const { return std::string(View()); }
    std::string str() const { return std::string(View()); }

    friend bool operator==(const TTerrainPointName& a, const TTerrainPointName& b) { return a.View() == b.View(); }
    friend bool operator==(const TTerrainPointName& a, std::string_view b) { return a.View() == b; }
    friend std::string operator+(const TTerrainPointName& a, std::string_view b)
    {
        std::string s(a.View());
        s += b;
        return s;
    }
    friend std::string operator+(std::string_view a, const TTerrainPointName& b)
    {
        std::string s(a);
        s += b.View();
        return s;
    }
    friend std::ostream& operator<<(std::ostream& o, const TTerrainPointName& n) { return o << n.View(); }

private:
    bool InPlaceForm() const { return (FBytes[0] & 1) != 0; }
    char* Block() const
    {
        char* b = nullptr;
        std::memcpy(&b, FBytes, sizeof b);
        return b;
    }
    void Free()
    {
        if (!InPlaceForm())
            delete[] Block();
        std::memset(FBytes, 0, sizeof FBytes);
    }
    // Into an empty name.
    void Assign(std::string_view s)
    {
        if (s.empty())
            return;
        if (s.size() <= InPlace && std::memchr(s.data(), 0, s.size()) == nullptr) {
            FBytes[0] = static_cast<unsigned char>((s.size() << 1) | 1);
            std::memcpy(FBytes + 1, s.data(), s.size());
            return;
        }
        // The block's address is even, which tells it from a name in place.
        static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= 2);
        const uint32_t n = static_cast<uint32_t>(s.size());
        char* b = new char[sizeof n + s.size()];
        std::memcpy(b, &n, sizeof n);
        std::memcpy(b + sizeof n, s.data(), s.size());
        std::memcpy(FBytes, &b, sizeof b);
    }

    alignas(8) unsigned char FBytes[8] = {};
};
static_assert(sizeof(TTerrainPointName) == 8);

}  // namespace vialtro
