// The print pages in the profile view: placed at a click, moved up or down
// by the pointer, cancelled without a trace, and laid out and lined up when
// the profile enters its print layout.
#include "profile/print/lektyp.h"
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/model/tests/profile_test_view.h"
#include "profile/print/printing_page.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vialtro;
using vialtro::profileprint::TPrintingPage;

namespace {

// The profile of a test view with its print job.
struct TPagesInView : ::testing::Test {
    TPagesInView() : View((RegisterProfilePrintJob(), std::make_unique<vialtro::testing::TProfileInView>())) {}
    ~TPagesInView() override { TLse::NewPrintJob = nullptr; }
    TLEktyp& Job() const { return dynamic_cast<TLEktyp&>(View->Lse->Printing); }
    TPrintingPage& Page(double x, double y)
    {
        TPrintingPage* p = Job().NewPrintingPage();
        p->SetWidth(42);
        p->SetHeight(29.7);
        p->SetXc(x);
        p->SetYc(y);
        return *p;
    }
    std::unique_ptr<vialtro::testing::TProfileInView> View;
};

TEST_F(TPagesInView, AMovedPageFollowsThePointerVerticallyOnlyAndACancelledMoveChangesNothing)
{
    TPrintingPage& page = Page(500, 100);
    TGrx& g = *View->View;
    g.SetCurrentItem(&page);
    // Grabbed 4 m above its centre, let go at (530, 110): the centre goes
    // to 106 and keeps its station.
    g.CurrentData.PreX = 510;
    g.CurrentData.PreY = 104;
    ASSERT_EQ(page.PreCreate(3), -4);
    EXPECT_EQ(TPrintingPage::DragOfsY, 4);
    page.PreInsert(520, 108, false);
    EXPECT_EQ(page.PreInsert(530, 110, true), 0);
    EXPECT_EQ(page.PreDone(), -4);
    EXPECT_EQ(page.Xc(), 500);
    EXPECT_EQ(page.Yc(), 106);
    EXPECT_EQ(TPrintingPage::DragOfsX, 0);
    EXPECT_EQ(TPrintingPage::DragOfsY, 0);
    // Ended before any point: nothing to do, the page stays.
    ASSERT_EQ(page.PreCreate(3), -4);
    EXPECT_EQ(page.PreDone(), -1);
    EXPECT_EQ(page.Yc(), 106);
    EXPECT_EQ(Job().Count(), 1);
}

TEST_F(TPagesInView, APlacedPageTakesTheClickedCentreAndAnUnplacedOneIsThrownAway)
{
    TPrintingPage& page = Page(0, 0);
    TGrx& g = *View->View;
    g.SetCurrentItem(&page);
    for (int mode : {0, 2}) {
        ASSERT_EQ(page.PreCreate(mode), 1);
        EXPECT_EQ(page.PreDone(), -2) << "no point: the new page is deleted";
    }
    ASSERT_EQ(page.PreCreate(0), 1);
    page.PreInsert(200, 90, true);
    EXPECT_EQ(page.PreDone(), -3);
    EXPECT_EQ(page.Xc(), 200);
    EXPECT_EQ(page.Yc(), 90);
    // The page of another item's turn answers as the base does.
    g.SetCurrentItem(nullptr);
    EXPECT_EQ(page.PreCreate(0), -1);
}

TEST_F(TPagesInView, EnteringThePrintLayoutLaysOutAndLinesUpThePagesOnceOnly)
{
    TLse& lse = *View->Lse;
    TMhkoLine* ground = lse.NewMLine();
    for (int i = 0; i <= 50; ++i) {
        lse.NewSection(-1)->x = 20.0 * i;
        ground->Addpoint(-1, 100 + i % 7, true);
    }
    ASSERT_TRUE(lse.SetMode(1));
    ASSERT_GT(Job().Count(), 2) << Job().Message;
    for (int32_t i = 1; i < Job().Count(); ++i)
        EXPECT_EQ(Job().PrintingPage(i)->Yc(), Job().PrintingPage(0)->Yc());
    // Pages kept from before are neither laid out again nor lined up.
    TPrintingPage* first = Job().PrintingPage(0);
    Job().PrintingPage(1)->SetYc(first->Yc() + 7);
    ASSERT_TRUE(lse.SetMode(0));
    ASSERT_TRUE(lse.SetMode(1));
    EXPECT_EQ(Job().PrintingPage(0), first);
    EXPECT_EQ(Job().PrintingPage(1)->Yc(), first->Yc() + 7);
    lse.LineupPrintPages();
    EXPECT_EQ(Job().PrintingPage(1)->Yc(), first->Yc());
    // The view finds the pages through the profile.
    EXPECT_EQ(lse.Printing.PageCount(), Job().Count());
    EXPECT_EQ(lse.Printing.PageItem(1), Job().PrintingPage(1));
    EXPECT_EQ(lse.Printing.PageItem(Job().Count()), nullptr);
}

}  // namespace
