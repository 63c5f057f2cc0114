// A chainage group given a typical section takes its id and its twelve
// default ids, in their places, and keeps its range, states and branches.
#include "sections/typical/group_typikh.h"

#include <gtest/gtest.h>

using namespace vialtro;

TEST(GroupTypikh, TheGroupTakesTheTypicalsIdAndItsTwelveDefaultsInTheirPlaces)
{
    TTypikh t;
    t.id = 7;
    int32_t v = 100;
    for (int32_t* f : {&t.DefOdosEL, &t.DefOdosER, &t.DefOdosOL, &t.DefOdosOR, &t.DefOdosELes, &t.DefOdosERes,
                       &t.DefOdosOLes, &t.DefOdosORes, &t.DefPranOrygL, &t.DefPranEpixL, &t.DefPranOrygR,
                       &t.DefPranEpixR})
        *f = v++;
    TXThGroupItem g;
    g.XThStart = 10;
    g.XThEnd = 20;
    g.StateL = 1;
    g.DyoKladoi = true;
    ChangeTypikh(g, t);
    EXPECT_EQ(g.TypId, 7);
    EXPECT_EQ(g.DefOdosEL, 100);
    EXPECT_EQ(g.DefOdosOR, 103);
    EXPECT_EQ(g.DefOdosELes, 104);
    EXPECT_EQ(g.DefOdosORes, 107);
    EXPECT_EQ(g.DefPranOrygL, 108);
    EXPECT_EQ(g.DefPranEpixL, 109);
    EXPECT_EQ(g.DefPranOrygR, 110);
    EXPECT_EQ(g.DefPranEpixR, 111);
    EXPECT_EQ(g.XThStart, 10);
    EXPECT_EQ(g.XThEnd, 20);
    EXPECT_EQ(g.StateL, 1);
    EXPECT_TRUE(g.DyoKladoi);
}
