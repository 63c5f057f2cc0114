/*
 * Copies values field by field between the program's types and libharu's records, keeping no state
 * between calls.
 */
#include "graphics/pdf/haru_utils.h"

#include <algorithm>
#include <ctime>

namespace vialtro {

std::string HaruTextToString(const char* AText) { return AText ? std::string(AText) : std::string(); }

const char* StringToHaruText(const std::string& AString, const char* AFallback)
{
    return AString.empty() ? AFallback : AString.c_str();
}

HPDF_BOOL BoolToHaruBool(bool AValue) { return AValue ? HPDF_TRUE : HPDF_FALSE; }

HPDF_Rect RectFToHaruRect(const TRectF& ARect)
{
    HPDF_Rect r;
    r.left = ARect.Left;
    // Edges are matched by name without reordering, so Top 20 and Bottom 70 give bottom 70 and top
    // 20.
    r.bottom = ARect.Bottom;
    r.right = ARect.Right;
    r.top = ARect.Top;
    return r;
}

HPDF_Point PointFToHaruPoint(const TPointF& APoint)
{
    HPDF_Point p;
    p.x = APoint.X;
    p.y = APoint.Y;
    return p;
}

HPDF_Date DateTimeToHaruDate(std::chrono::system_clock::time_point ATime)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(ATime);
    std::tm local{};
    localtime_r(&t, &local);
    HPDF_Date d;
    // std::tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    d.year = local.tm_year + 1900;
    d.month = local.tm_mon + 1;
    d.day = local.tm_mday;
    d.hour = local.tm_hour;
    d.minutes = local.tm_min;
    // tm_sec can be 60 in a leap second; it becomes 59.
    d.seconds = std::min(local.tm_sec, 59);
    d.ind = ' ';
    d.off_hour = 0;
    d.off_minutes = 0;
    return d;
}

}  // namespace vialtro
