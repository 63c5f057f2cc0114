#include "sections/catalogue/catalogue_texts.h"

#include "sections/works_catalogue.h"

#include <cmath>
#include <cstdio>

namespace vialtro {

std::string FactorText(double Factor, const std::string& Name)
{
    const std::string sign = Factor >= 0 ? "+" : "-";
    const double a = std::fabs(Factor);
    if (a <= 0.001)
        return sign + " 0 x " + Name;
    if (a != 1) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.10g", a);
        return sign + buf + " x " + Name;
    }
    return sign + " " + Name;
}

std::string WorkNodeText(const TErgasiaItem& Work, const TErgasies& Catalogue)
{
    std::string text = Work.Name;
    if (Work.SeSthlh.Count() == 0)
        return text;
    text += "    [";
    for (int32_t i = 0; i < Work.SeSthlh.Count(); ++i) {
        if (i > 0)
            text += ", ";
        text += Catalogue.Sthlh(Work.SeSthlh.Item(i)->sCode).Name;
    }
    return text + "] ";
}

int32_t DropIndex(int32_t Dragged, int32_t Target, bool LowerHalf, int32_t Count)
{
    if (Target < 0 || Target >= Count || Dragged < 0 || Dragged >= Count || Target == Dragged)
        return -1;
    // The place among all rows, the dragged one still in the list.
    int32_t at = Target + (LowerHalf ? 1 : 0);
    // Taking the dragged row out first moves the rows after it up.
    if (at > Dragged)
        --at;
    return at == Dragged ? -1 : at;
}

}  // namespace vialtro
