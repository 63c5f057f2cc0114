// Splitters: the neighbour found on the aligned side, live and line drags,
// snapping, Escape, and the dock splitter's button.
#include "ui/docking/splitter_ex.h"

#include "core/tests/test_folders.h"
#include "ui/icons/image_manager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace vialtro;

namespace {

// P is in the widget's coordinates at the moment of sending. A live drag moves the splitter, so
// the same P sent twice means two different places on the screen. Button is the one that changed
// and Buttons those still held, which is why a move passes NoButton with LeftButton.
void Send(QWidget& W, QEvent::Type Type, QPoint P, Qt::MouseButton Button, Qt::MouseButtons Buttons)
{
    QMouseEvent e(Type, QPointF(P), QPointF(W.mapToGlobal(P)), Button, Buttons, Qt::NoModifier);
    QApplication::sendEvent(&W, &e);
}

// After a live move the release at To lies further along on the screen than the move did; the
// tests expect it to end the drag without sizing again.
void Drag(QWidget& W, QPoint From, QPoint To)
{
    Send(W, QEvent::MouseButtonPress, From, Qt::LeftButton, Qt::LeftButton);
    Send(W, QEvent::MouseMove, To, Qt::NoButton, Qt::LeftButton);
    Send(W, QEvent::MouseButtonRelease, To, Qt::LeftButton, Qt::NoButton);
}

// Stands for the panel behind the splitter's button, using the width as its extent. Widget must be
// set before a call, as the methods use it unchecked.
struct TPanel : IDockSplitterPanel {
    QWidget* Widget = nullptr;
    int Kept = 0;
    void Minimize() override
    {
        // The width is saved before it is set to 0, or Restore would have nothing to go back to.
        Kept = Widget->width();
        Widget->resize(0, Widget->height());
    }
    void Restore() override { Widget->resize(Kept, Widget->height()); }
    bool HasExtent() const override { return Widget->width() > 0; }
};

// Panel, splitter and client are children of Host, which deletes them, so the raw pointers need no
// cleanup. Host has to stay the first member because the others are created with it as parent.
struct THost {
    TAlignedHost Host;
    QWidget* Panel = new QWidget(&Host);
    TDockSplitter* Splitter;
    QWidget* Client = new QWidget(&Host);
    TPanel PanelLink;
    THost()
    {
        Host.resize(400, 300);
        Panel->resize(100, 300);
        SetControlAlign(*Panel, alLeft);
        Splitter = new TDockSplitter(&Host);
        Splitter->SetAlign(alLeft);
        Splitter->resize(17, 300);
        SetControlAlign(*Client, alClient);
        PanelLink.Widget = Panel;
        // The link is set before UpdateDockBounds, which brings the button's hint and arrow in
        // line with the panel.
        Splitter->Panel = &PanelLink;
        Host.Realign();
        Splitter->UpdateDockBounds();
    }
};

class Splitters : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Set up once for the whole suite and undone in reverse order, with the folder going last
        // because the icons were registered with its path.
        Icons = new vialtro::testing::TempFolder;
        RegisterProgramIcons(Icons->Path);
        InitializeDockCommon(96);
    }
    static void TearDownTestSuite()
    {
        FinalizeDockCommon();
        FreeProgramIcons();
        delete Icons;
    }
    static inline vialtro::testing::TempFolder* Icons = nullptr;
};

}  // namespace

TEST_F(Splitters, TheButtonOfAWideSplitterSitsInItsMiddle)
{
    TDockSplitter s;
    s.SetAlign(alTop);
    s.resize(100, 17);
    // The thickness is 17 less 3 on either side, 11, and the 64 long button is centred: (100 - 64)
    // / 2 = 18. On a vertical splitter the two axes swap.
    EXPECT_EQ(s.GetButtonRect(), QRect(18, 3, 64, 11));
    s.SetAlign(alLeft);
    s.resize(17, 100);
    EXPECT_EQ(s.GetButtonRect(), QRect(3, 18, 11, 64));
}

TEST_F(Splitters, ALiveDragResizesTheNeighbourOnTheAlignedSideWithoutSnapping)
{
    THost h;
    EXPECT_EQ(h.Splitter->FindControl(), h.Panel);
    Drag(*h.Splitter, QPoint(8, 20), QPoint(48, 20));
    EXPECT_EQ(h.Panel->width(), 140);
    EXPECT_EQ(h.Splitter->x(), 140);
    // The move is 208 to the left, more than the 140 available, so the width stops at 0.
    Drag(*h.Splitter, QPoint(8, 20), QPoint(-200, 20));
    EXPECT_EQ(h.Panel->width(), 0);  // MinSize 0, no snapping
    EXPECT_FALSE(h.Splitter->Sizing());
}

TEST_F(Splitters, AutoSnapCollapsesBelowTheMinimumAndEscapeEndsALineDragWithoutChange)
{
    THost h;
    TSplitterEx& s = *h.Splitter;
    s.AutoSnap = true;
    s.MinSize = 30;
    Drag(s, QPoint(8, 20), QPoint(-62, 20));  // 100 - 70 = 30: at the minimum, snapped
    EXPECT_EQ(h.Panel->width(), 0);
    h.Panel->resize(100, 300);
    // Resizing the panel by hand leaves the splitter where the last drag put it; Realign brings it
    // back beside the panel before the next press.
    h.Host.Realign();
    Drag(s, QPoint(8, 20), QPoint(-60, 20));  // 32 stays
    EXPECT_EQ(h.Panel->width(), 32);
    Drag(s, QPoint(8, 20), QPoint(-200, 20));  // clamped to 30, then snapped
    EXPECT_EQ(h.Panel->width(), 0);

    h.Panel->resize(100, 300);
    h.Host.Realign();
    s.AutoSnap = false;
    s.ResizeStyle = TResizeStyle::rsPattern;
    // Declared after h, so it is destroyed first and leaves its parent before Host deletes its
    // children.
    QWidget focus(&h.Host);
    focus.setFocusPolicy(Qt::StrongFocus);
    h.Host.show();
    // Focus must be in place before the press, since that is when the drag picks the widget whose
    // Escape it will heed.
    focus.setFocus();
    QApplication::processEvents();
    Send(s, QEvent::MouseButtonPress, QPoint(8, 20), Qt::LeftButton, Qt::LeftButton);
    Send(s, QEvent::MouseMove, QPoint(58, 20), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(h.Panel->width(), 100);  // a line drag changes nothing before the release
    // Some platforms give a test window no focus; there StopSizing ends the drag in place of the
    // key.
    if (QApplication::focusWidget()) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &esc);
        EXPECT_FALSE(s.Sizing());
    } else {
        s.StopSizing();
    }
    // The release follows a drag already ended, so the 50 pixels moved are not applied and the
    // panel stays at 100, not 150.
    Send(s, QEvent::MouseButtonRelease, QPoint(58, 20), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(h.Panel->width(), 100);
}

// A drag keeps the widget it sizes and the widget that had the focus (for
// its Escape) from the press to the release. Either may go in between (a
// window closed or refilled by a timer or a deferred delete while the button
// is held): the drag then ends at the release without touching it, and the
// splitter sizes its panel again afterwards.
TEST_F(Splitters, AWidgetOfADragDeletedBeforeTheReleaseIsNotTouched)
{
    for (const bool panelGoes : {false, true}) {
        SCOPED_TRACE(panelGoes ? "the panel sized" : "the focused widget");
        THost h;
        TSplitterEx& s = *h.Splitter;
        s.AutoSnap = false;
        // Created on the heap so that one case can delete it in mid drag; in the other, Host
        // deletes it.
        auto* focus = new QWidget(&h.Host);
        focus->setFocusPolicy(Qt::StrongFocus);
        h.Host.show();
        focus->setFocus();
        QApplication::processEvents();
        // Without real focus the drag would hold no such widget and the first case would prove
        // nothing, so the test stops here.
        ASSERT_EQ(QApplication::focusWidget(), focus);
        s.ResizeStyle = TResizeStyle::rsUpdate;
        Send(s, QEvent::MouseButtonPress, QPoint(8, 20), Qt::LeftButton, Qt::LeftButton);
        ASSERT_TRUE(s.Sizing());
        Send(s, QEvent::MouseMove, QPoint(28, 20), Qt::NoButton, Qt::LeftButton);
        if (panelGoes) {
            delete h.Panel;
            h.Panel = nullptr;
            // TPanel uses Widget unchecked, so the link must not keep the deleted panel.
            h.PanelLink.Widget = nullptr;
        } else {
            delete focus;
        }
        Send(s, QEvent::MouseMove, QPoint(48, 20), Qt::NoButton, Qt::LeftButton);
        Send(s, QEvent::MouseButtonRelease, QPoint(48, 20), Qt::LeftButton, Qt::NoButton);
        EXPECT_FALSE(s.Sizing());
        if (!panelGoes) {
            // 100 + 20, then 40 past the press from where the splitter went.
            EXPECT_EQ(h.Panel->width(), 160);
            // A new drag of 20 to the left, 160 to 140, shows that the splitter still works after
            // losing the focused widget.
            Drag(s, QPoint(8, 20), QPoint(-12, 20));
            EXPECT_EQ(h.Panel->width(), 140);
        }
    }
}

TEST_F(Splitters, TheButtonCollapsesThePanelAndPressingItAndDraggingOffDoesNothing)
{
    THost h;
    TDockSplitter& s = *h.Splitter;
    const QPoint button = s.GetButtonRect().center();
    EXPECT_EQ(s.bnMinimize.Hint, "Minimize");
    Send(s, QEvent::MouseButtonPress, button, Qt::LeftButton, Qt::LeftButton);
    // The button is 64 high around its centre, so 100 below is well outside it, and the release
    // there must not count as a click.
    Send(s, QEvent::MouseMove, button + QPoint(0, 100), Qt::NoButton, Qt::LeftButton);
    Send(s, QEvent::MouseButtonRelease, button + QPoint(0, 100), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(h.Panel->width(), 100);

    Send(s, QEvent::MouseButtonPress, button, Qt::LeftButton, Qt::LeftButton);
    Send(s, QEvent::MouseButtonRelease, button, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(h.Panel->width(), 0);
    s.UpdateDockBounds();
    EXPECT_EQ(s.bnMinimize.Hint, "Restore");
    EXPECT_EQ(s.bnMinimize.Images.None.Surface, DockImageSets[12].None.Surface);  // the arrow points right
}

TEST_F(Splitters, TheButtonPressedAgainRestoresThePanelItCollapsed)
{
    THost h;
    TDockSplitter& s = *h.Splitter;
    // Asks for the button's place at each click, in the splitter's own coordinates, so it holds
    // wherever the splitter has moved.
    const auto click = [&] {
        const QPoint button = s.GetButtonRect().center();
        Send(s, QEvent::MouseButtonPress, button, Qt::LeftButton, Qt::LeftButton);
        Send(s, QEvent::MouseButtonRelease, button, Qt::LeftButton, Qt::NoButton);
    };
    click();
    ASSERT_EQ(h.Panel->width(), 0);
    EXPECT_EQ(s.bnMinimize.Hint, "Restore");
    EXPECT_EQ(s.bnMinimize.Images.None.Surface, DockImageSets[12].None.Surface);
    // This press finds the panel without extent and restores the 100 that TPanel kept at the first
    // one; set 11 is the arrow of the open panel, 12 that of the collapsed one.
    click();
    EXPECT_EQ(h.Panel->width(), 100);
    EXPECT_EQ(s.bnMinimize.Hint, "Minimize");
    EXPECT_EQ(s.bnMinimize.Images.None.Surface, DockImageSets[11].None.Surface);
}
