/*
 * Collects printable bands in order, measures text in a style's font and reads stored styles back
 * from a job's record. ReadStyleLists takes its counts as given, so StyleCountsFit belongs before
 * it; it reads each style through ReadStyleRecord and stops at the first failure. The lists own
 * the styles, while PrintedBands returns bare pointers into its list.
 */
#include "profile/print/job_styles.h"

#include "core/log.h"
#include "core/stream.h"
#include "graphics/measure_text.h"

#include <algorithm>
#include <memory>

namespace vialtro::profileprint {

std::vector<TLineHeader*> PrintedBands(const TLineAxesList& DefAxes)
{
    std::vector<TLineHeader*> axes;
    for (size_t i = 0; i < DefAxes.Count(); ++i) {
        TLineHeader* h = DefAxes.GetItem(static_cast<int64_t>(i));
        if (h->PrintAxis)
            axes.push_back(h);
    }
    // The sort must be stable: bands with orders 2, 1, 2 come out as second, first, third.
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

bool StyleCountsFit(TStream& st, const char* Job, int32_t nAxes, int32_t nPrints)
{
    const int64_t left = st.Size() - st.Position();
    // Dividing and then subtracting avoids overflowing an int32 sum of the counts. With room for
    // ten records, six bands leave at most four print items.
    if (nAxes >= 0 && nPrints >= 0 && nAxes <= left / StyleRecordBytes && nPrints <= left / StyleRecordBytes - nAxes)
        return true;
    LogLine(std::string(Job) + ": " + std::to_string(nAxes) + " bands and " + std::to_string(nPrints) +
            " print items stored in " + std::to_string(left) + " bytes");
    return false;
}

bool ReadStyleLists(TStream& st, TCloneable* Owner, int32_t nAxes, int32_t nPrints, bool UniqueBands,
                    TLineAxesList& Axes, TLineAxesList& Prints)
{
    for (int32_t i = 0; i < nAxes; ++i) {
        auto h = std::make_unique<TLineHeader>(Owner);
        if (!ReadStyleRecord(st, *h))
            return false;
        // A dropped duplicate has still been read, so the stream stands at the next record.
        if (!UniqueBands || !Axes.ByCode(h->code))
            Axes.Add(std::move(h));
    }
    for (int32_t i = 0; i < nPrints; ++i) {
        auto h = std::make_unique<TLineHeader>(Owner);
        if (!ReadStyleRecord(st, *h))
            return false;
        if (!Prints.ByCode(h->code))
            Prints.Add(std::move(h));
    }
    return true;
}

}  // namespace vialtro::profileprint
