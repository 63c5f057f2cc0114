// A name made from a buffer that can be read 8 bytes on must be the same as
// one assigned from its bytes alone, whatever lies past them: a zero byte
// within the name still sends it to a block, and bytes past it never show.
#include "core/short_name.h"

#include <gtest/gtest.h>

#include <string>

using namespace vialtro;

TEST(ShortName, PaddedAssignmentIsTheNameOfItsBytesAloneWhateverFollowsThem)
{
    const std::string names[] = {"",        "1",       "Σ9",       "ABCDEFG", "Σ99999",
                                 "ABCDEFGH", "Σ100000", std::string("A\0B", 3), std::string("\0", 1),
                                 std::string("ABCDEF\0", 7), std::string(40, 'y')};
    for (const std::string& name : names) {
        for (const char past : {'\0', 'z', '\xFF'}) {
            SCOPED_TRACE(std::to_string(name.size()) + " bytes, then " + std::to_string(past));
            std::string room = name + std::string(8, past);
            TShortName a("old name, in a block");
            a.AssignPadded(room.data(), name.size());
            TShortName b("old");
            b.AssignPadded(room.data(), name.size());
            EXPECT_EQ(a.str(), name);
            EXPECT_EQ(b.str(), name);
            EXPECT_EQ(a, TShortName(name));
            // A copy reads only the name's bytes.
            EXPECT_EQ(TShortName(a).str(), name);
        }
    }
}
