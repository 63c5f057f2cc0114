// Arbitrary text as a section-lines file (creation and update, by name and
// by chainage), as a percentages file and, read as "name x y z" lines, as
// the XYH point lists: bad lines are skipped, nothing crashes, and the set
// never holds two sections within 0.0005 of each other.
#include "sections/diatomh.h"
#include "sections/sec_set.h"
#include "sections/section_index.h"
#include "sections/works/section_text.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace vialtro;

namespace {

void CheckStations(const TSec& set)
{
    for (int32_t i = 1; i < set.SecIndex.Count(); ++i)
        if (set.SecIndex.GetItem(i)->KmAA - set.SecIndex.GetItem(i - 1)->KmAA < 0.0005) {
            std::fputs("two sections within 0.0005\n", stderr);
            std::abort();
        }
    if (set.SecIndex.Count() == 0) {
        std::fputs("the set lost every section\n", stderr);
        std::abort();
    }
}

// "name x y z" lines into point lists, a new list at each new name.
std::vector<TXYZDiat> PointLists(std::string_view text)
{
    std::vector<TXYZDiat> lists;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        std::vector<std::string_view> t;
        size_t p = 0;
        while (p < line.size()) {
            size_t q = line.find(' ', p);
            if (q == std::string_view::npos)
                q = line.size();
            if (q > p)
                t.push_back(line.substr(p, q - p));
            p = q + 1;
        }
        if (t.size() != 4)
            continue;
        double v[3];
        bool ok = true;
        for (int k = 0; k < 3; ++k)
            ok = ok && std::from_chars(t[k + 1].data(), t[k + 1].data() + t[k + 1].size(), v[k]).ec == std::errc();
        if (!ok)
            continue;
        if (lists.empty() || lists.back().name != t[0]) {
            lists.emplace_back();
            lists.back().name = std::string(t[0]);
        }
        lists.back().NewPnt(v[0], v[1], v[2]);
    }
    return lists;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const TDCurveParams params{};
    const TDDiagOpts shift{};
    TSec set;
    ImportAsciiText(set, text, 1, imCreate, params, shift, FindByName);
    CheckStations(set);
    for (int32_t by : {FindByName, FindByChainage})
        for (int32_t work : {1, 2, 4}) {
            ImportAsciiText(set, text, work, imUpdate, params, shift, by);
            CheckStations(set);
        }
    ImportPosostaText(set, text, FindByName);
    ImportPosostaText(set, text, FindByChainage);
    (void)ExportPosostaText(set, true);
    (void)ExportPosostaText(set, false);
    const std::vector<TXYZDiat> lists = PointLists(text);
    ImportAsciiXYH(set, lists, 1, imUpdate, params, shift, false, FindByChainage);
    CheckStations(set);
    ImportAsciiXYH(set, lists, 1, imCreate, params, shift, true, FindByName);
    CheckStations(set);
    return 0;
}
