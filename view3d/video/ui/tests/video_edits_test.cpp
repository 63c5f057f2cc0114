/*
 * Puts sample texts into line edits and checks two helpers on each: one colours the text black or
 * grey, the other writes the caller's variable only when the text is a number in the given range.
 * Integers and floating-point numbers get the same pair of checks.
 */
#include "view3d/video/ui/video_edits.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace vialtro {
namespace {

TEST(VideoEdits, InvalidOrOutOfRangeTextTurnsGreyAndKeepsTheValue)
{
    QLineEdit e;
    struct Case {
        const char* text;
        bool valid;
        int32_t value;
    };
    // 0 and 61 lie one step outside 1 to 60, and 99999999999 does not fit in 32 bits. A refused
    // row expects 7, the value the variable holds before the read.
    for (const Case& c : {Case{"25", true, 25}, Case{"0", false, 7}, Case{"61", false, 7}, Case{"2 5", false, 7},
                          Case{"", false, 7}, Case{"1e1", false, 7}, Case{"99999999999", false, 7}}) {
        e.setText(c.text);
        ValidateIntegerEdit(e, 1, 60);
        EXPECT_EQ(e.palette().color(QPalette::Text), c.valid ? QColor(Qt::black) : QColor(Qt::gray)) << c.text;
        int32_t v = 7;
        ReadIntegerEdit(e, 1, 60, v);
        EXPECT_EQ(v, c.value) << c.text;
    }
    // A comma is no decimal point here, and 0 lies below the minimum of 0.1.
    for (auto [text, valid, value] : {std::tuple{"180.5", true, 180.5}, std::tuple{"180,5", false, 1.0},
                                      std::tuple{"nan", false, 1.0}, std::tuple{"0", false, 1.0}}) {
        e.setText(text);
        ValidateFloatEdit(e, 0.1, 1000);
        EXPECT_EQ(e.palette().color(QPalette::Text), valid ? QColor(Qt::black) : QColor(Qt::gray)) << text;
        double v = 1.0;
        ReadFloatEdit(e, 0.1, 1000, v);
        EXPECT_EQ(v, value) << text;
    }
}

}  // namespace
}  // namespace vialtro
