// The colours and hints of the operating-speed table's criteria at their
// thresholds, for both road categories.
#include "road/sight/safety_criteria.h"

#include <gtest/gtest.h>

namespace vialtro::sight {
namespace {

TEST(SafetyCellLook, CriteriaTakeTheirQualityAtTheThresholds)
{
    // The colour and hint are compared only when coloured is true, so the 0 and empty hint of the
    // uncoloured rows assert nothing.
    struct Case {
        int column;
        double value;
        int roadType;
        bool coloured;
        uint32_t color;
        const char* hint;
    };
    // The limits belong to the better class: 10.0 is still good and -0.04 still fair. 20.4 rounds
    // to 20 and keeps the fair colour, while the unrounded value is past 20 and gets the hint for
    // not acceptable. Column 17 is not rounded that way, since -0.0401 already turns bad.
    const Case cases[] = {
        // The colour rounds, the hint does not: 10.4 is green but fair.
        {13, 10.4, 1, true, CriterionGood, "Κριτήριο Ασφαλείας I: Μέτρια ποιότητα σχεδιασμού"},
        {13, 10.0, 1, true, CriterionGood, "Κριτήριο Ασφαλείας I: Καλή ποιότητα σχεδιασμού"},
        {13, 10.6, 1, true, CriterionFair, "Κριτήριο Ασφαλείας I: Μέτρια ποιότητα σχεδιασμού"},
        {13, 20.4, 1, true, CriterionFair, "Κριτήριο Ασφαλείας I: Μη αποδεκτή ποιότητα σχεδιασμού"},
        {14, 25.0, 1, true, CriterionBad, "Κριτήριο Ασφαλείας II: Μη αποδεκτή ποιότητα σχεδιασμού"},
        {14, 3.0, 1, true, CriterionGood, "Κριτήριο Ασφαλείας II: Καλή ποιότητα σχεδιασμού"},
        // Category 0 leaves criteria I and II alone.
        {13, 25.0, 0, false, 0, ""},
        {14, 25.0, 0, false, 0, ""},
        {17, 0.0, 0, true, CriterionGood, "Κριτήριο Ασφαλείας III: Καλή ποιότητα σχεδιασμού"},
        {17, -0.04, 0, true, CriterionFair, "Κριτήριο Ασφαλείας III: Μέτρια ποιότητα σχεδιασμού"},
        {17, -0.0401, 1, true, CriterionBad, "Κριτήριο Ασφαλείας III: Μη αποδεκτή ποιότητα σχεδιασμού"},
        // An undefined cell and another column are never coloured.
        {17, -98765, 1, false, 0, ""},
        {13, -98765, 1, false, 0, ""},
        {11, 30.0, 1, false, 0, ""},
    };
    for (const Case& c : cases) {
        // The expectations below are shared by the whole table, so a failure needs the column and
        // value to show which row it came from.
        SCOPED_TRACE(::testing::Message() << "column " << c.column << " value " << c.value);
        const TSafetyCellLook look = SafetyCellLook(c.column, c.value, c.roadType, 0);
        EXPECT_EQ(look.Coloured, c.coloured);
        if (c.coloured) {
            EXPECT_EQ(look.Color, c.color);
            EXPECT_EQ(look.Hint, c.hint);
        }
    }
}

// The length stays at 120 in the coloured calls, so the look can differ only through the last two
// arguments.
TEST(SafetyCellLook, TangentLengthFollowsTheKindOfTangent)
{
    EXPECT_EQ(SafetyCellLook(3, 120, 0, 1).Hint, "Εξαρτημένη Ευθυγραμμία");
    EXPECT_EQ(SafetyCellLook(3, 120, 0, 1).Color, 0x400000u);
    EXPECT_EQ(SafetyCellLook(3, 120, 1, 2).Hint, "Ανεξάρτητη Ευθυγραμμία");
    EXPECT_EQ(SafetyCellLook(3, 120, 1, 2).Color, 0xFF0000u);
    EXPECT_EQ(SafetyCellLook(3, 120, 1, 3).Hint, "Μερικώς Ανεξάρτητη Ευθυγραμμία");
    EXPECT_EQ(SafetyCellLook(3, 120, 1, 3).Color, 0x900000u);
    // Kind 0 has no name of its own and gets a question mark as its hint rather than an empty one.
    EXPECT_EQ(SafetyCellLook(3, 120, 1, 0).Hint, "?");
    // An undefined length wins over a valid kind.
    EXPECT_FALSE(SafetyCellLook(3, -98765, 1, 2).Coloured);
}

}  // namespace
}  // namespace vialtro::sight
