#pragma once
// The conversions between the program's values and libharu's: texts as
// UTF-8, truth values as 1 and 0, rectangles (left, top, right, bottom)
// as libharu rectangles (left, bottom, right, top of the same values),
// points and dates.
#include <hpdf.h>

#include <chrono>
#include <string>

namespace vialtro {

// A rectangle of four singles: left, top, right, bottom.
struct TRectF {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
    float Width() const { return Right - Left; }
    float Height() const { return Bottom - Top; }
};
struct TPointF {
    float X = 0, Y = 0;
};

// The library's zero-terminated UTF-8 text; empty for null.
std::string HaruTextToString(const char* AText);
// The UTF-8 text of AString, valid as long as AString; AFallback (unchanged)
// for the empty string.
const char* StringToHaruText(const std::string& AString, const char* AFallback = nullptr);
HPDF_BOOL BoolToHaruBool(bool AValue);
HPDF_Rect RectFToHaruRect(const TRectF& ARect);
HPDF_Point PointFToHaruPoint(const TPointF& APoint);
// Year to second of the local time of ATime (milliseconds dropped), the
// sign " " and both offsets 0.
HPDF_Date DateTimeToHaruDate(std::chrono::system_clock::time_point ATime);

}  // namespace vialtro
