// The tab strip: shrink-to-fit, the selection's bounds and wrap-round, the
// first visible tab following the selection, deleting the selected tab, and
// the modern pop-out look.
#include "ui/propgrid/tab_set.h"
#include "core/tests/test_folders.h"

#include "ui/propgrid/inspector_drawing.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vialtro {
namespace {

std::vector<std::string> Captions(int n)
{
    std::vector<std::string> c;
    for (int i = 0; i < n; ++i)
        c.push_back("Σελίδα " + std::to_string(i));
    return c;
}

TEST(TabSet, ShrinkToFitTakesFromTheWidestFirstThenFromAllAlike)
{
    EXPECT_EQ(ShrinkToFitCap({100, 60, 60}, 30), 70);
    EXPECT_EQ(ShrinkToFitCap({60, 100, 60}, 50), 56);
    EXPECT_EQ(ShrinkToFitCap({100, 60, 60}, 0), 100);
    EXPECT_EQ(ShrinkToFitCap({}, 10), 0);
    // An overflow beyond every width ends, the tabs one pixel wide.
    EXPECT_EQ(ShrinkToFitCap({3, 2}, 100), 1);
}

TEST(TabSet, TheSelectionStaysInItsBoundsAndWrapsRound)
{
    TTabSet tabs;
    tabs.SetTabs(Captions(3));
    EXPECT_EQ(tabs.TabIndex(), 0);
    int clicks = 0;
    tabs.OnClick = [&] { ++clicks; };
    try {
        tabs.SetTabIndex(3);
        FAIL() << "no error";
    } catch (const ETabSetError& e) {
        EXPECT_STREQ(e.what(), "Tab index out of bounds");
    }
    EXPECT_EQ(tabs.TabIndex(), 0);
    tabs.SelectNext(false);
    EXPECT_EQ(tabs.TabIndex(), 2);
    tabs.SelectNext(true);
    EXPECT_EQ(tabs.TabIndex(), 0);
    EXPECT_EQ(clicks, 2);
    // A refused change keeps the selection.
    tabs.OnChange = [](int, bool& allow) { allow = false; };
    tabs.SetTabIndex(1);
    EXPECT_EQ(tabs.TabIndex(), 0);
    tabs.OnChange = nullptr;
    // Deleting the selected last tab selects the new last one.
    tabs.SetTabIndex(2);
    clicks = 0;
    tabs.Delete(2);
    EXPECT_EQ(tabs.TabIndex(), 1);
    EXPECT_EQ(clicks, 1);
    // An insertion before the selection moves it along.
    tabs.Insert(0, "Νέα");
    EXPECT_EQ(tabs.TabIndex(), 2);
}

TEST(TabSet, SelectingAHiddenTabMakesItTheLastWholeVisibleOne)
{
    TTabSet tabs;
    tabs.setFont(QFont("DejaVu Sans", 8));
    tabs.SetTabs(Captions(10));
    // Room for four tabs and the scroller.
    const int width = tabs.StartMargin + 2 + 4 * (tabs.ItemWidth(0) + 2) + 28 + tabs.EndMargin + 4;
    tabs.resize(width, tabs.sizeHint().height());
    tabs.show();
    tabs.grab();
    EXPECT_EQ(tabs.FirstIndex(), 0);
    EXPECT_TRUE(tabs.ScrollerVisible());
    tabs.SetTabIndex(5);
    tabs.grab();
    EXPECT_EQ(tabs.FirstIndex(), 2);
    EXPECT_FALSE(tabs.ItemRect(5).isEmpty());
    EXPECT_TRUE(tabs.ItemRect(1).isEmpty());
    // A click on a visible tab selects it.
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.ItemRect(3).center());
    EXPECT_EQ(tabs.TabIndex(), 3);
    // The scroller's back half steps the first visible tab.
    const QPoint back(tabs.ScrollerRect().left() + 4, tabs.ScrollerRect().center().y());
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, back);
    EXPECT_EQ(tabs.FirstIndex(), 1);
}

std::string ReadFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(TabSet, TheModernPopoutStripMatchesItsGolden)
{
    TTabSet tabs;
    tabs.setFont(QFont("DejaVu Sans", 8));
    tabs.StartMargin = 2;
    tabs.TabGradientStartColor = QColor(0xF0, 0xF0, 0xF0);
    tabs.TabGradientEndColor = QColor(0xD0, 0xD0, 0xD0);
    tabs.SelectedTabGradientStartColor = Qt::white;
    tabs.SelectedTabGradientEndColor = QColor(0xEF, 0xEF, 0xEF);
    tabs.LineColor = QColor(0xC0, 0xC0, 0xC0);
    tabs.SelectedTextColor = InspectorColors().AccentColor;
    tabs.SetTabs({"Γενικά", "Γεωμετρία", "Πρόσθετα", "Εκτύπωση", "Σημεία"});
    tabs.resize(260, tabs.sizeHint().height());
    tabs.SetTabIndex(1);
    const QImage image = tabs.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto drawn = vialtro::testing::OutputFolder() / "tab_set_modern_popout.png";
    image.save(QString::fromStdString(drawn.string()), "PNG");
    const auto golden = std::filesystem::path(VIALTRO_TEST_DATA) / "tab_set_modern_popout.png";
    if (const char* update = std::getenv("VIALTRO_UPDATE_GOLDEN"); update && std::string(update) == "1")
        std::filesystem::copy_file(drawn, golden, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(ReadFile(drawn), ReadFile(golden)) << "the drawn one is " << drawn;
    // The selected tab pops out 2 pixels on either side and 1 up.
    EXPECT_FALSE(tabs.ItemRect(1).isEmpty());
}

}  // namespace
}  // namespace vialtro
