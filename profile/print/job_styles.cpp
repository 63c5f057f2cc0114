#include "profile/print/job_styles.h"

#include "document/stream.h"
#include "graphics/measure_text.h"

#include <algorithm>

namespace vialtro::profileprint {

std::vector<TLineHeader*> PrintedBands(const TLineAxesList& DefAxes)
{
    std::vector<TLineHeader*> axes;
    for (size_t i = 0; i < DefAxes.Count(); ++i) {
        TLineHeader* h = DefAxes.GetItem(static_cast<int64_t>(i));
        if (h->PrintAxis)
            axes.push_back(h);
    }
    std::stable_sort(axes.begin(), axes.end(),
                     [](const TLineHeader* a, const TLineHeader* b) { return a->AxisOrder < b->AxisOrder; });
    return axes;
}

bool ReadStyleRecord(TStream& st, TLineHeader& h)
{
    const int64_t before = st.Position();
    if (st.Size() - before < 4)
        return false;
    h.LoadFromStream(st);
    return st.Position() > before;
}

double AxisTextLengthCm(const std::string& text, const TLineHeader& style)
{
    double w = 0, h = 0;
    MeasureText(text, style.AxisFont, polyra::vcTFontStyles{}, style.AxisFontSize, 100, w, h);
    return w;
}

}  // namespace vialtro::profileprint
