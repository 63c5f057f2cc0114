// The drawable-item base: limits, notifications, property hooks and copies.
#include "graphics/grx_item.h"

#include "document/project.h"

#include <gtest/gtest.h>

using namespace vialtro;

namespace {

// The smallest concrete bounded item. NewClone makes a blank item for the given owner and copies
// no state into it.
class TItem : public TBoundedGrxItem {
public:
    using TBoundedGrxItem::TBoundedGrxItem;
    std::string ObjectIdentifier() const override { return "Item"; }

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override { return std::make_unique<TItem>(aOwner); }
};

// Derives from the base directly, with a constant box of 0 to 2 by 0 to 4 and setters that drop
// their value, so the tests meet the base's own answers.
class TPlainItem : public TGrxItem {
public:
    bool GetSelected() const override { return false; }
    void SetSelected(bool) override {}
    double GetmaxX() const override { return 2; }
    double GetmaxY() const override { return 4; }
    double GetminX() const override { return 0; }
    double GetminY() const override { return 0; }
    bool GetLimitsInvalidated() const override { return false; }
    void SetLimitsInvalidated(bool) override {}
    std::string ObjectIdentifier() const override { return "Plain"; }
};

TEST(GrxItem, NewBoundedItemHasEmptyLimitsAndIgnoresUndefinedCoordinates)
{
    TItem item;
    // Empty limits are an inverted box, so the first coordinate becomes both ends: after x = 3,
    // minimum and maximum are both 3.
    EXPECT_EQ(item.minX(), 1e100);
    EXPECT_EQ(item.maxX(), -1e100);
    item.ExpandLimits(3, Undefined);
    EXPECT_EQ(item.minX(), 3);
    EXPECT_EQ(item.maxX(), 3);
    EXPECT_EQ(item.minY(), 1e100);
    item.ExpandLimits(-1, 7);
    EXPECT_EQ(item.minX(), -1);
    EXPECT_EQ(item.maxY(), 7);
    // The box is now -1 to 3 by 7 to 7. Its edge counts as inside, so y = 7 passes and y = 8 does
    // not.
    EXPECT_TRUE(item.InLimits(0, 7));
    EXPECT_FALSE(item.InLimits(0, 8));
    item.Translate(1, 1, 0);
    EXPECT_EQ(item.minX(), 0);
    EXPECT_EQ(item.maxY(), 8);
    double xc, yc;
    // The answer is false although xc is filled in, here with the middle of 0 to 4.
    EXPECT_FALSE(item.GetSubObjectCenter(xc, yc));
    EXPECT_EQ(xc, 2);
    item.ClearLimits();
    EXPECT_EQ(item.minY(), 1e100);
}

TEST(GrxItem, PlainItemRefusesStoredPropertiesAndHasNoDistance)
{
    TPlainItem plain;
    EXPECT_THROW(plain.SetSecondaryZIndex(1), EGrxItemError);
    EXPECT_THROW(plain.SetRenderingMode(1), EGrxItemError);
    EXPECT_THROW(plain.SetHelpId(5), EGrxItemError);
    // -1 is what a plain item already answers, so setting it needs no storage and is accepted.
    EXPECT_NO_THROW(plain.SetHelpId(-1));
    EXPECT_EQ(plain.GetHelpId(), -1);
    EXPECT_FALSE(plain.IsOnItem(0, 0, 98764));
    EXPECT_EQ(plain.GetBarycenter().yi, 2);
    EXPECT_EQ(plain.GetGrxView(), nullptr);
    TItem bounded;
    bounded.SetHelpId(1520);
    bounded.SetSecondaryZIndex(3);
    EXPECT_EQ(bounded.GetHelpId(), 1520);
    EXPECT_EQ(bounded.GetSecondaryZIndex(), 3);
}

TEST(GrxItem, ItemsOfAProjectNotifyItAndCopiesTakeOnlyTheLimits)
{
    TProject project;
    int changes = 0;
    project.OnChange = [&changes] { ++changes; };
    TItem item(&project);
    item.ExpandLimits(1, 2);
    EXPECT_GT(changes, 0);
    // SetminX writes the limit without telling the project, unlike ExpandLimits, so the count must
    // stand still from here.
    const int before = changes;
    item.SetminX(-5);
    EXPECT_EQ(changes, before);
    item.SetSelected(true);
    item.SetHelpId(9);
    TItem copy(&project);
    item.CloneObject(copy);
    // The limits travel to the copy, while the selection and the help id keep the values of a new
    // item.
    EXPECT_EQ(copy.minX(), -5);
    EXPECT_FALSE(copy.GetSelected());
    EXPECT_EQ(copy.GetHelpId(), 0);
    // Only nothing unbinds the item from the project's view.
    item.SetGrxView(nullptr);
    EXPECT_EQ(item.GetGrxView(), nullptr);
}

}  // namespace
