// The band ordering frame: the bands listed by their order, ticks and rows
// written back, rows moved by a drop, and how it looks.
#include "profile/ui/sort_axes_frame.h"
#include "core/tests/test_folders.h"

#include "profile/model/line_header.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

struct SortAxesFrame : ::testing::Test {
    SortAxesFrame()
    {
        // Stored out of order; "Κλίσεις" not printed.
        const struct {
            const char* Name;
            int Order;
            bool Printed;
        } bands[] = {{"Υψόμετρα Εδάφους", 2, true}, {"Χιλιομετρική Θέση", 0, true}, {"Κλίσεις", 5, false},
                     {"Διατομές", 1, true},         {"Αποστάσεις", 3, true}};
        for (const auto& b : bands) {
            auto h = std::make_unique<TLineHeader>();
            h->AxisName = b.Name;
            h->AxisOrder = b.Order;
            h->PrintAxis = b.Printed;
            Axes.Add(std::move(h));
        }
        Frame.resize(300, 220);
        Frame.sfAxes = &Axes;
        Frame.show();
        Frame.SetDataToFrame();
        QApplication::processEvents();
    }
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> v;
        for (int i = 0; i < Frame.ListView1->topLevelItemCount(); ++i)
            v.push_back(Frame.ListView1->topLevelItem(i)->text(0).toStdString());
        return v;
    }
    QRect Row(int i) const { return Frame.ListView1->visualItemRect(Frame.ListView1->topLevelItem(i)); }
    TLineAxesList Axes;
    TL_SortAxesFrame Frame;
};

}  // namespace

TEST_F(SortAxesFrame, BandsAreListedByOrderAndComeBackWithTheirTicksAndTheOrdersTheyHadWhenNoRowMoved)
{
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Χιλιομετρική Θέση", "Διατομές", "Υψόμετρα Εδάφους", "Αποστάσεις",
                                                "Κλίσεις"}));
    EXPECT_EQ(Frame.ListView1->topLevelItem(4)->checkState(0), Qt::Unchecked);
    Frame.ListView1->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    Frame.GetDataFromFrame();
    // The list itself is sorted, so its order is the rows' order; with no
    // row moved every band keeps the order it came with (OK untouched
    // writes nothing new; a move numbers them from zero, below).
    const int stored[] = {0, 1, 2, 3, 5};
    for (size_t i = 0; i < Axes.Count(); ++i) {
        EXPECT_EQ(Axes.GetItem(int64_t(i))->AxisOrder, stored[i]);
        EXPECT_EQ(Axes.GetItem(int64_t(i))->AxisName, Rows()[i]);
    }
    EXPECT_FALSE(Axes.GetItem(1)->PrintAxis) << "an unticked band keeps its place";
    EXPECT_FALSE(Axes.GetItem(4)->PrintAxis);
    EXPECT_TRUE(Axes.GetItem(0)->PrintAxis);
}

TEST_F(SortAxesFrame, ADropMovesTheRowOntoOrAfterTheRowUnderThePointer)
{
    const std::vector<std::string> start = Rows();
    // Onto itself: nothing.
    EXPECT_FALSE(Frame.DropAt(2, Row(2).center()));
    EXPECT_EQ(Rows(), start);
    // The upper half of row 1: the row goes before it.
    EXPECT_TRUE(Frame.DropAt(3, QPoint(10, Row(1).top() + 2)));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Χιλιομετρική Θέση", "Αποστάσεις", "Διατομές", "Υψόμετρα Εδάφους",
                                                "Κλίσεις"}));
    // The lower half of the last row: to the end.
    EXPECT_TRUE(Frame.DropAt(0, QPoint(10, Row(4).bottom() - 2)));
    EXPECT_EQ(Rows().back(), "Χιλιομετρική Θέση");
    // Below the last row: after the nearest row above the pointer.
    EXPECT_TRUE(Frame.DropAt(0, QPoint(10, Row(4).bottom() + 3 * Row(4).height())));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Διατομές", "Υψόμετρα Εδάφους", "Κλίσεις", "Χιλιομετρική Θέση",
                                                "Αποστάσεις"}));
    EXPECT_EQ(Frame.ListView1->currentItem(), Frame.ListView1->topLevelItem(4)) << "the moved row is current";
    const auto order = [&](const std::string& name) {
        for (size_t i = 0; i < Axes.Count(); ++i)
            if (Axes.GetItem(int64_t(i))->AxisName == name)
                return Axes.GetItem(int64_t(i))->AxisOrder;
        return -1;
    };
    EXPECT_EQ(order("Αποστάσεις"), 3) << "the bands change only when written back";
    Frame.GetDataFromFrame();
    EXPECT_EQ(order("Διατομές"), 0);
    EXPECT_EQ(order("Χιλιομετρική Θέση"), 3);
    EXPECT_EQ(order("Αποστάσεις"), 4);
}

TEST_F(SortAxesFrame, LooksAsCommitted)
{
    const QImage picture = Frame.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString file = QString(VIALTRO_TEST_DATA) + "/golden/sort_axes_frame.png";
    if (std::getenv("VIALTRO_UPDATE_GOLDEN"))
        picture.save(file, "PNG");
    const QImage expected = QImage(file).convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(expected.isNull());
    if (expected != picture)
        picture.save(QString::fromStdString(vialtro::testing::OutputFolder().string()) + "/sort_axes_frame_actual.png");
    EXPECT_TRUE(expected == picture);
}
