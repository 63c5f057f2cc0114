// The calculation outline of the volume dialog: its file, the repeated end
// of a closed line, and the state and plane its points give.
#include "terrain/terrain_volume_outline.h"

#include "terrain/terrain_ascii_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace vialtro;

TEST(VolumeOutline, TheFileGivesPointsWithAnOptionalHeightAndAClosedEndIsDropped)
{
    std::istringstream in(" 1 , 10.5, 20 ,3\r\n2,30,20\n3, 30 , 40, -1.25e1\n4,10.5000001,20.00000005,9\n");
    const TVolumeOutline o = ReadVolumeOutline(in, "o.txt");
    ASSERT_EQ(o.size(), 3u);
    EXPECT_DOUBLE_EQ(o[0].X, 10.5);
    EXPECT_DOUBLE_EQ(o[0].Z, 3);
    EXPECT_DOUBLE_EQ(o[1].Z, 0);  // no Z: height 0
    EXPECT_DOUBLE_EQ(o[2].Z, -12.5);
    // Both repeated ends go, one point is always left.
    TVolumeOutline twice{{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0, 0, 1}, {0, 0, 2}};
    DropRepeatedEnd(twice);
    EXPECT_EQ(twice.size(), 3u);
    TVolumeOutline same{{1, 1, 0}, {1, 1, 0}};
    DropRepeatedEnd(same);
    EXPECT_EQ(same.size(), 1u);
}

TEST(VolumeOutline, ALineThatIsNotNumberXYAndZNamesFileAndLine)
{
    const char* bad[] = {"1,2\n", "x,1,2\n", "1.5,1,2\n", "1,a,2\n", "1,2,3,q\n", "\n", "1,,3\n"};
    for (const char* text : bad) {
        std::istringstream in(std::string("1,0,0,0\n") + text);
        try {
            ReadVolumeOutline(in, "o.txt");
            ADD_FAILURE() << text;
        } catch (const ETerrainAsciiFileError& e) {
            EXPECT_EQ(e.Line, 2) << text;
            EXPECT_EQ(e.FileName, "o.txt");
        }
    }
}

TEST(VolumeOutline, StatesOfTheOutlineAndThePlaneThroughItsFirstThreePoints)
{
    std::array<double, 4> plane{9, 9, 9, 9};
    EXPECT_EQ(ProcessVolumeOutline({{0, 0, 0}, {1, 0, 0}}, plane), voTooFewPoints);
    EXPECT_EQ(plane[0], 9);  // kept
    EXPECT_EQ(VolumeOutlineStateText(voTooFewPoints, plane), "Χρειάζονται τρία σημεία για τον ορισμό του επιπέδου");
    // Four points of z = 100 + x / 10 with different heights: usable.
    const TVolumeOutline square{{0, 0, 100}, {10, 0, 101}, {10, 10, 101}, {0, 10, 100}};
    EXPECT_EQ(ProcessVolumeOutline(square, plane), voUsable);
    const double n = std::sqrt(1 + 0.01);
    EXPECT_NEAR(plane[0] / plane[2], -0.1, 1e-12);
    EXPECT_NEAR(std::abs(plane[2]), 1 / n, 1e-12);
    EXPECT_NEAR(plane[3] / plane[2], -100, 1e-9);
    EXPECT_EQ(VolumeOutlineStateText(voUsable, {0.5, -0.25, 1, -100}), "Επίπεδο (0.50, -0.25, 1.00, -100.00)");
    // The fourth off the plane by more than 1e-7: not planar, the plane of
    // the first three still stored.
    TVolumeOutline off = square;
    off[3].Z += 2e-7;
    plane = {9, 9, 9, 9};
    EXPECT_EQ(ProcessVolumeOutline(off, plane), voNotPlanar);
    EXPECT_NEAR(plane[3] / plane[2], -100, 1e-9);
    EXPECT_EQ(VolumeOutlineStateText(voNotPlanar, plane), "Τα σημεία του ορίου υπολογισμού δεν είναι συνεπίπεδα");
    off[3].Z -= 1.5e-7;
    EXPECT_EQ(ProcessVolumeOutline(off, plane), voUsable);
    // A repeated point, a point on a side, a bow tie.
    plane = {9, 9, 9, 9};
    EXPECT_EQ(ProcessVolumeOutline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 0, 0}}, plane), voRepeatedPoint);
    EXPECT_EQ(ProcessVolumeOutline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, 0, 0}, {0, 10, 0}}, plane),
              voRepeatedPoint);
    EXPECT_EQ(ProcessVolumeOutline({{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}}, plane), voCrossingSides);
    EXPECT_EQ(plane[0], 9);
    EXPECT_EQ(ProcessVolumeOutline({{0, 0, 0}, {std::nan(""), 1, 0}, {1, 1, 0}}, plane), voRepeatedPoint);
    // A triangle and a long outline are usable.
    EXPECT_EQ(ProcessVolumeOutline({{0, 0, 5}, {10, 0, 5}, {0, 10, 5}}, plane), voUsable);
    TVolumeOutline circle;
    for (int i = 0; i < 20000; ++i)
        circle.push_back({1000 * std::cos(i * 2 * M_PI / 20000), 1000 * std::sin(i * 2 * M_PI / 20000), 7});
    EXPECT_EQ(ProcessVolumeOutline(circle, plane), voUsable);
}
