/*
 * Only scales and words a ratio already stored on the road: the total available curve and its
 * ratio have to be computed before this is called. A refusal comes back as Error with its text,
 * never as an exception of its own.
 */
#include "road/sight/sight_share.h"

#include "core/real_point.h"
#include "core/translate.h"
#include "road/road.h"

#include <cmath>
#include <cstdio>

namespace vialtro::sight {

TSightShareMessage SightShareMessage(const TRoad& Road, bool Left, bool Both)
{
    TSightShareMessage m;
    if (Both) {
        m.Error = true;
        m.Text = TranslateText("Θα πρέπει να επιλέξετε μία από τις δύο κατευθύνσεις κίνησης");
        return m;
    }
    const auto& curve = Left ? Road.TtlAvailableVisLengthL : Road.TtlAvailableVisLengthR;
    const double ratio = Left ? Road.AvailToNeededRatioL : Road.AvailToNeededRatioR;
    // A ratio still Undefined, infinite or NaN counts as not computed, so none of them is printed
    // as a number.
    if (!curve || ratio == Undefined || !std::isfinite(ratio)) {
        m.Error = true;
        m.Text = TranslateText("Θα πρέπει να γίνει υπολογισμός του διαθέσιμου μήκους ορατότητας");
        return m;
    }
    char percent[64];
    // A ratio of 0.8 is written as 80.00. The multiplier's %g drops trailing zeros, so 1.50
    // becomes 1.5.
    std::snprintf(percent, sizeof percent, "%.2f", 100 * ratio);
    char mul[64];
    std::snprintf(mul, sizeof mul, "%g", Road.Options.NeededVisLengthMul);
    m.Text = TranslateTextFmt(Left ? "Μήκη ορατότητας κατά %s φορές μεγαλύτερα από τα ελάχιστα απαιτούμενα στο #13 %s "
                                     "της οδού (τέλος προς αρχη)"
                                   : "Μήκη ορατότητας κατά %s φορές μεγαλύτερα από τα ελάχιστα απαιτούμενα στο #13 %s "
                                     "της οδού (αρχή προς τέλος)",
                              {std::string(mul), std::string(percent)});
    return m;
}

}  // namespace vialtro::sight
