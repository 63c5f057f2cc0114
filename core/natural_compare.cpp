#include "core/natural_compare.h"

#include "core/case_fold.h"

namespace vialtro {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The digit run at s[i], without its leading zeros; i moves past the run.
std::u16string_view DigitRun(std::u16string_view s, size_t& i)
{
    size_t start = i;
    while (i < s.size() && IsDigit(s[i]))
        ++i;
    std::u16string_view run = s.substr(start, i - start);
    while (run.size() > 1 && run.front() == u'0')
        run.remove_prefix(1);
    return run;
}

}  // namespace

int LogicalStringCompare(std::string_view a, std::string_view b)
{
    const std::u16string fa = FoldCase16(a), fb = FoldCase16(b);
    std::u16string_view x = fa, y = fb;
    size_t i = 0, j = 0;
    while (i < x.size() && j < y.size()) {
        if (IsDigit(x[i]) && IsDigit(y[j])) {
            std::u16string_view p = DigitRun(x, i), q = DigitRun(y, j);
            if (p.size() != q.size())
                return p.size() < q.size() ? -1 : 1;
            if (int c = p.compare(q))
                return c < 0 ? -1 : 1;
            continue;
        }
        char16_t c = x[i++], d = y[j++];
        if (c != d)
            return c < d ? -1 : 1;
    }
    if (i < x.size())
        return 1;
    if (j < y.size())
        return -1;
    return 0;
}

int LogicalStringListCompare(const std::vector<std::string>& list, size_t index1, size_t index2)
{
    return LogicalStringCompare(list.at(index1), list.at(index2));
}

}  // namespace vialtro
