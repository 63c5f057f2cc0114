// One page of a profile printed by the page loop: the profile's lines, the
// datum line, the names column and the band table in its order.
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/model/poly_line.h"
#include "profile/print/lektyp.h"
#include "profile/print/printing_page.h"
#include "profile/print/tests/band_recorder.h"
#include "profile/print/tests/world_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace vialtro;
using vialtro::testing::TBandRecorder;
using vialtro::testing::TWorldFixture;

namespace {

bool Contains(const std::vector<std::string>& v, const std::string& s)
{
    for (const std::string& t : v)
        if (t == s)
            return true;
    return false;
}

}  // namespace

TEST_F(TWorldFixture, FirstPageShowsTheNamesColumnAndEveryBandTitleInOrder)
{
    ASSERT_GE(Job().Count(), 2);
    profileprint::TPrintingPage& page = *Job().PrintingPage(0);
    Job().PrintWorld(page, true);
    // Titles in the band order, below the datum line.
    std::vector<std::string> titles;
    for (TLineHeader* h : Job().Axes)
        if (h->AxisH != -98765)
            titles.push_back(h->AxisName);
    ASSERT_FALSE(titles.empty());
    const std::vector<std::string> texts = Out.TextsOnly();
    size_t at = 0;
    for (const std::string& t : titles) {
        auto it = std::find(texts.begin() + static_cast<std::ptrdiff_t>(at), texts.end(), t);
        ASSERT_NE(it, texts.end()) << t;
        at = static_cast<size_t>(it - texts.begin());
    }
    EXPECT_EQ(Job().FromX_Pl, page.WX1());
    EXPECT_DOUBLE_EQ(Job().FromX, page.WX1() + Job().AxesNamesBox.W);
    // The datum line at the page's datum.
    const double D = page.AxisH * Job().PRatio;
    bool datum = false;
    for (const auto& l : Out.Lines)
        datum = datum || (l.X1 == Job().FromX_Pl && l.Y1 == D && l.Y2 == D);
    EXPECT_TRUE(datum);
    EXPECT_TRUE(Contains(texts, "H = " + std::string("98.00")) || Contains(texts, "H = 97.00") ||
                Contains(texts, "H = 96.00"))
        << ::testing::PrintToString(texts);

    const auto golden = std::filesystem::path(VIALTRO_TEST_DATA) / "page_one_calls.txt";
    const std::string text = Out.Log.str();
    if (!std::filesystem::exists(golden) || std::getenv("VIALTRO_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << text;
        ADD_FAILURE() << "wrote the golden file " << golden;
    }
    std::ifstream in(golden, std::ios::binary);
    std::stringstream was;
    was << in.rdbuf();
    EXPECT_EQ(text, was.str());
}

TEST_F(TWorldFixture, LaterPageWithoutTheNamesColumnWritesNoTitles)
{
    ASSERT_GE(Job().Count(), 2);
    profileprint::TPrintingPage& page = *Job().PrintingPage(1);
    Job().PrintWorld(page, false);
    for (TLineHeader* h : Job().Axes)
        EXPECT_FALSE(Contains(Out.TextsOnly(), h->AxisName)) << h->AxisName;
    EXPECT_DOUBLE_EQ(Job().FromX, page.WX1());
    EXPECT_FALSE(Out.Texts.empty());
}

TEST_F(TWorldFixture, AStyleOfNoBandDrawsNothing)
{
    profileprint::TPrintingPage& page = *Job().PrintingPage(0);
    Job().PrintWorld(page, true);
    const std::string plain = Out.Log.str();
    TLineHeader* odd = Job().DefAxes.ByCode(2);
    ASSERT_NE(odd, nullptr);
    odd->code = 99;
    Out.Log.str("");
    Job().PrintWorld(page, true);
    EXPECT_EQ(Out.Log.str().find(odd->AxisName), std::string::npos);
    EXPECT_LT(Out.Log.str().size(), plain.size());
}
