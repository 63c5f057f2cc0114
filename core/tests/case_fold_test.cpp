// Letter-case comparisons: the full folding of Latin and Greek letters, and
// the narrower one that ignores the case of A to Z only.
#include "core/case_fold.h"

#include <gtest/gtest.h>

using namespace vialtro;

TEST(CaseFold, AsciiComparisonLeavesOtherLettersExact)
{
    struct TCase {
        const char* A;
        const char* B;
        bool Ascii;  // SameTextIgnoringAsciiCase
        bool Full;   // SameTextIgnoringCase
    };
    const TCase cases[] = {
        {"Continuous", "CONTINUOUS", true, true},
        {"en", "EN", true, true},
        {"Αξονική", "ΑΞΟΝΙΚΉ", false, true},
        {"Café", "CAFÉ", false, true},
        {"Café", "CAFé", true, true},
        {"[x]", "[X]", true, true},
        {"@", "`", false, false},  // the bytes beside the letters do not match
        {"EN", "ENG", false, false},
        {"", "", true, true},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(SameTextIgnoringAsciiCase(c.A, c.B), c.Ascii) << c.A << " / " << c.B;
        EXPECT_EQ(SameTextIgnoringCase(c.A, c.B), c.Full) << c.A << " / " << c.B;
    }
}
