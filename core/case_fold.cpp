/*
 * Folds text one UTF-16 unit at a time, so that two names match when their folded forms are equal.
 * Pure ASCII skips the way through UTF-16 and gets the same result from a byte loop. The
 * comparison for ASCII case alone uses none of this folding.
 */
#include "core/case_fold.h"

#include "core/codepage.h"

namespace vialtro {

namespace {

char16_t FoldUnit(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return static_cast<char16_t>(c + 32);
    if (c < 0x80)
        return c;
    // 0xD7 is the multiplication sign; adding 32 would turn it into the division sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<char16_t>(c + 32);
    // Accented capitals have no common distance: 0x0386 moves by 38, 0x038C by 64.
    switch (c) {
    case 0x0386: return 0x03AC;
    case 0x0388: return 0x03AD;
    case 0x0389: return 0x03AE;
    case 0x038A: return 0x03AF;
    case 0x038C: return 0x03CC;
    case 0x038E: return 0x03CD;
    case 0x038F: return 0x03CE;
    case 0x03C2: return 0x03C3;  // final sigma matches the capital as the other does
    default: break;
    }
    // U+03A2 is unassigned, hence two ranges.
    if ((c >= 0x0391 && c <= 0x03A1) || (c >= 0x03A3 && c <= 0x03AB))
        return static_cast<char16_t>(c + 32);
    return c;
}

bool IsAscii(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

}  // namespace

std::u16string FoldCase16(std::string_view text)
{
    std::u16string s = Utf8ToUtf16(text);
    for (char16_t& c : s)
        c = FoldUnit(c);
    return s;
}

std::string FoldCase(std::string_view text)
{
    if (IsAscii(text)) {  // the common case of keys and section names
        std::string s(text);
        for (char& c : s)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c + 32);
        return s;
    }
    return Utf16ToUtf8(FoldCase16(text));
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) { return a == b || FoldCase(a) == FoldCase(b); }

bool SameTextIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    // Changing ASCII case keeps the byte count, so texts of different lengths cannot match.
    if (a.size() != b.size())
        return false;
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i]))
            return false;
    return true;
}

}  // namespace vialtro
