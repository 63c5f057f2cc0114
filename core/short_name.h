#pragma once
// TShortName: a name in 8 bytes, a quarter of a std::string, for objects
// that come by the hundred thousand or the million (terrain points, profile
// stations), most of them with no name or a short one. A name of up to 7
// bytes without a zero byte is kept in place; a longer one in a block of its
// own (its length, then its bytes). Any bytes are kept as they came, zero
// bytes too. It reads as a std::string_view and converts to a std::string.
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

class TShortName {
    static_assert(std::endian::native == std::endian::little, "the name's layout assumes a little-endian machine");

public:
    static constexpr size_t InPlace = 7;

    TShortName() = default;
    explicit TShortName(std::string_view s) { Assign(s); }
    TShortName(const TShortName& o) { Assign(o.View()); }
    TShortName(TShortName&& o) noexcept
    {
        std::memcpy(FBytes, o.FBytes, sizeof FBytes);
        std::memset(o.FBytes, 0, sizeof o.FBytes);
    }
    ~TShortName() { Free(); }
    TShortName& operator=(const TShortName& o)
    {
        if (this != &o)
            *this = o.View();
        return *this;
    }
    TShortName& operator=(TShortName&& o) noexcept
    {
        if (this != &o) {
            Free();
            std::memcpy(FBytes, o.FBytes, sizeof FBytes);
            std::memset(o.FBytes, 0, sizeof o.FBytes);
        }
        return *this;
    }
    TShortName& operator=(std::string_view s)
    {
        // s may lie in this name's own block.
        TShortName n(s);
        return *this = std::move(n);
    }
    TShortName& operator=(const std::string& s) { return *this = std::string_view(s); }
    TShortName& operator=(const char* s) { return *this = std::string_view(s); }

    // The name of the n bytes at s, where 8 bytes can be read from s
    // whatever n is (the bytes past n are not looked at): a name of up to 7
    // bytes goes in place in a few operations on one word instead of byte
    // by byte, for names made by the hundred thousand from a buffer.
    void AssignPadded(const char* s, size_t n)
    {
        if (n == 0 || n > InPlace) {
            AssignElsewhere(s, n);
            return;
        }
        uint64_t word = 0;
        std::memcpy(&word, s, sizeof word);
        AssignWord(word & (~uint64_t{0} >> (64 - 8 * n)), n);
    }
    // The name of n bytes (up to 7) gathered in word, its first byte in the
    // lowest and the bytes past n zero.
    [[gnu::always_inline]] void AssignWord(uint64_t word, size_t n)
    {
        // A zero byte among the name's (the ones past it read as 0xFF)
        // sends the name to a block.
        if (n == 0) {
            Free();
            return;
        }
        const uint64_t v = word | (~uint64_t{0} << (8 * n));
        if (((v - 0x0101010101010101) & ~v & 0x8080808080808080) != 0) {
            char bytes[sizeof word];
            std::memcpy(bytes, &word, sizeof word);
            AssignElsewhere(bytes, n);
            return;
        }
        Free();
        word = (word << 8) | (n << 1) | 1;
        std::memcpy(FBytes, &word, sizeof word);
    }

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

    friend bool operator==(const TShortName& a, const TShortName& b) { return a.View() == b.View(); }
    friend bool operator==(const TShortName& a, std::string_view b) { return a.View() == b; }
    friend std::string operator+(const TShortName& a, std::string_view b)
    {
        std::string s(a.View());
        s += b;
        return s;
    }
    friend std::string operator+(std::string_view a, const TShortName& b)
    {
        std::string s(a);
        s += b.View();
        return s;
    }
    friend std::ostream& operator<<(std::ostream& o, const TShortName& n) { return o << n.View(); }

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
    // The slow way of the assignments above: an empty name, or one in a
    // block.
    [[gnu::noinline]] void AssignElsewhere(const char* s, size_t n) { *this = std::string_view(s, n); }
    // Into an empty name.
    void Assign(std::string_view s)
    {
        if (s.empty())
            return;
        if (s.size() <= InPlace) {
            // The 8 bytes gathered in a register, the zero test on the way:
            // names are made by the hundred thousand, and a call of the
            // library for a few bytes costs more than the bytes.
            uint64_t word = (s.size() << 1) | 1;
            bool zero = false;
            for (size_t i = 0; i < s.size(); ++i) {
                const auto b = static_cast<unsigned char>(s[i]);
                word |= static_cast<uint64_t>(b) << (8 * (i + 1));
                zero |= b == 0;
            }
            if (!zero) {
                std::memcpy(FBytes, &word, sizeof word);
                return;
            }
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
static_assert(sizeof(TShortName) == 8);

}  // namespace vialtro
