/*
 * Keeps one program-wide set of dialog handlers and runs the specifications handler when one is
 * registered.
 */
#include "road/intersection_dialogs.h"

namespace vialtro {

TIntersectionDialogs& IntersectionDialogs()
{
    static TIntersectionDialogs dialogs;
    return dialogs;
}

void ShowIntersectionSpecifications(TIntersection& Intersection)
{
    if (const auto& show = IntersectionDialogs().ShowSpecifications)
        show(Intersection);
}

}  // namespace vialtro
