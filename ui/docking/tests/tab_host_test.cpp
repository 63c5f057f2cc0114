// Tab hosts: tabs shown only for more than one form, middle clicks, closing
// the host closes its forms, and a host left without forms goes away.
#include "ui/docking/dockable_tab_host_form.h"

#include "core/tests/test_folders.h"
#include "ui/icons/image_manager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTabBar>

using namespace vialtro;

namespace {

// Forms that a test keeps on the stack must be detached with setParent(nullptr) before their host
// is deleted, or Qt would delete them as its children.
class TForm : public TDockableForm {
public:
    explicit TForm(const char* Caption) { setWindowTitle(Caption); }
};

// Runs several passes, since handling one event can post another. Deferred deletes stay queued
// when processEvents is called outside an event loop, so the tests send those themselves.
void Pump()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Sends press and release straight to the widget, so no real pointer is needed; sendEvent returns
// once the event is handled, which lets both events live on the stack.
void MiddleClick(QWidget& W, QPoint P)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(P), QPointF(W.mapToGlobal(P)), Qt::MiddleButton,
                      Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(&W, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(P), QPointF(W.mapToGlobal(P)), Qt::MiddleButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&W, &release);
}

}  // namespace

TEST(TabHost, TabsShowForMoreThanOneFormAndAMiddleClickClosesThatTab)
{
    TDockableTabHostForm host;
    auto* a = new TForm("A");
    auto* b = new TForm("B");
    host.DockToPageControl(*a);
    host.show();
    EXPECT_FALSE(host.PageControl->tabBar()->isVisible());
    host.DockToPageControl(*b);
    Pump();
    EXPECT_TRUE(host.PageControl->tabBar()->isVisible());
    EXPECT_EQ(host.windowTitle(), "B");
    EXPECT_EQ(host.PageControl->GetPageIndexFromTabIndex(1), 1);

    MiddleClick(*host.PageControl->tabBar(), host.PageControl->tabBar()->tabRect(0).center());
    Pump();
    // The closed form keeps its page and only the tab is hidden, so B stays page 1 but becomes tab
    // 0, and tab 1 maps to -1.
    EXPECT_FALSE(host.PageControl->isTabVisible(0));
    EXPECT_EQ(host.PageControl->GetPageIndexFromTabIndex(0), 1);
    EXPECT_EQ(host.PageControl->GetPageIndexFromTabIndex(1), -1);
    EXPECT_FALSE(host.PageControl->tabBar()->isVisible());
    EXPECT_EQ(host.windowTitle(), "B");
    // A middle click beside the tabs does nothing special.
    MiddleClick(*host.PageControl->tabBar(), QPoint(host.PageControl->tabBar()->width() - 1, 1));
    Pump();
    EXPECT_TRUE(host.PageControl->isTabVisible(1));
}

TEST(TabHost, ClosingTheHostClosesItsFormsAndAHostWithoutFormsGoesAway)
{
    QPointer<TDockableTabHostForm> host = new TDockableTabHostForm;
    TForm a("A"), b("B");
    host->DockToPageControl(a);
    host->DockToPageControl(b);
    host->show();
    host->close();
    Pump();
    // Closing is expected to leave the host object alive and merely without visible forms; it is
    // emptied and deleted further down.
    EXPECT_EQ(host->PageControl->VisibleDockClientCount(), 0);
    ASSERT_FALSE(host.isNull());
    EXPECT_EQ(host->windowTitle(), "<None>");

    QPointer<TDockableTabHostForm> second = new TDockableTabHostForm;
    second->show();
    TForm c("C");
    second->DockToPageControl(c);
    second->UndockControls();
    c.setParent(nullptr);
    Pump();
    // An emptied host is destroyed through a deferred delete, which Pump leaves queued; the
    // QPointer turns null once it has run.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    host->UndockControls();
    a.setParent(nullptr);
    b.setParent(nullptr);
    Pump();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(host.isNull());
}

TEST(TabHost, AnotherTabHostsFormsMoveOverAndOnlyMatchingGroupsMayDrop)
{
    TDockableTabHostForm target, source;
    TForm a("A"), b("B");
    source.DockToPageControl(a);
    source.DockToPageControl(b);
    // Passing a tab host instead of a plain form hands over the forms inside it, so two arrive and
    // the source ends empty.
    target.DockToPageControl(source);
    EXPECT_EQ(target.PageControl->DockClientCount(), 2);
    EXPECT_EQ(source.PageControl->DockClientCount(), 0);
    target.UndockControls();
    a.setParent(nullptr);
    b.setParent(nullptr);

    target.DockGroupSet = {2};
    TForm d("D");
    d.DockGroup = 2;
    EXPECT_TRUE(target.TabHostDockOver(d));
    // DockGroup still matches the set here, so the refusal has to come from DockGroupId alone.
    d.DockGroupId = 5;
    EXPECT_FALSE(target.TabHostDockOver(d));
    EXPECT_FALSE(target.TabHostDockOver(source));
}
