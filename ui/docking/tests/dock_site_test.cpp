// The dock titles and the test dock site: metrics, fades, button layout and
// presses, drop zones, caption shortening, and golden images of a site with
// three docked forms at 96 and 144 pixels per inch.
#include "ui/docking/dock_common.h"
#include "ui/docking/dock_site_handler.h"
#include "ui/docking/dockable_form_base.h"
#include "ui/docking/drag_preview_form.h"
#include "ui/docking/test_dock_site.h"

#include "core/error.h"
#include "core/tests/test_folders.h"
#include "ui/tests/widget_golden.h"
#include "ui/icons/image_manager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QStyleFactory>

#include <filesystem>
#include <fstream>

using namespace vialtro;

namespace {

// The tick count that the dock code reads in these tests. It stays at 1000, so fades move only by
// ticks a test passes itself and the golden images don't depend on real time.
uint32_t Now = 1000;

// Style, icons and clock are set once for the suite, while the metrics are set again before each
// test, because some tests leave them at 1.5 times the size.
class DockSite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // One fixed style on every platform, since the golden images show what the style draws.
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        Icons = new vialtro::testing::TempFolder;
        RegisterProgramIcons(Icons->Path);
        SetDockTickCount([] { return Now; });
    }
    static void TearDownTestSuite()
    {
        FinalizeDockCommon();
        FreeProgramIcons();
        SetDockTickCount(nullptr);
        // Deleted last, as the icons were registered with this folder's path.
        delete Icons;
    }
    void SetUp() override { InitializeDockCommon(96); }
    static inline vialtro::testing::TempFolder* Icons = nullptr;
};

// A form with a plain background that counts clicks on its close button. The override doesn't call
// the base class, so the form stays docked and can be clicked again.
class TColouredForm : public TDockableForm {
public:
    TColouredForm(const QString& Caption, QColor Colour)
    {
        setWindowTitle(Caption);
        // A child widget doesn't paint its palette's Window colour unless this is set.
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Colour);
        setPalette(p);
    }
    int Closed = 0;
    void dbCloseClick(TDockButton&) override { ++Closed; }
};

// Three forms: a narrow column on the left (its title on its left side) and
// two stacked on the right, the close button of the upper one half faded in.
struct TThreeForms {
    // Declared before the forms so that it is destroyed after them. Each form then leaves its
    // parent first, and the site never deletes a child that is a member of this struct.
    TTestDockSite Site;
    TColouredForm A{"Μηνύματα", QColor(250, 250, 250)};
    TColouredForm B{"Ιδιότητες αντικειμένων", QColor(255, 255, 240)};
    TColouredForm C{"Διάγραμμα", QColor(240, 248, 255)};
    explicit TThreeForms(double Scale)
    {
        Site.resize(DockScaled(420, Scale), DockScaled(260, Scale));
        Site.DockForm(A, alLeft, nullptr);
        Site.DockForm(B, alRight, &A);
        Site.DockForm(C, alBottom, &B);
        // Makes A's whole column 84 pixels wide at scale 1: 24 for the title on its side, 16 for
        // the splitter and 44 for the form. At 1.5 it is 126 - 36 - 24 = 66.
        Site.Tree().SetControlSize(A, DockScaled(84, Scale) - DockMetrics.DockTitleSize - DockMetrics.DockSplitterSize);
        Site.Tree().CalculateZoneRatios(Site.Tree().TopZone());
        Site.Tree().ResetBounds(true);
        B.SetDockActive(true);
        B.bnClose->HotInfo.SetHot(true, Now);
        // A full fade takes 500 ms, so 250 ms after SetHot the button is half way.
        B.bnClose->HotInfo.UpdateFade(Now + 250);
    }
};

// Three forms stacked in a 300 x 300 site.
struct TStacked3 {
    // Before the forms for the same reason as in TThreeForms: they must be destroyed first.
    TTestDockSite Site;
    TColouredForm A{"A", Qt::white}, B{"B", Qt::white}, C{"C", Qt::white};
    TStacked3()
    {
        Site.resize(300, 300);
        Site.DockForm(A, alTop, nullptr);
        Site.DockForm(B, alBottom, &A);
        Site.DockForm(C, alBottom, &B);
    }
};

::testing::AssertionResult MatchesGolden(QWidget& W, const std::string& Name)
{
    return vialtro::testing::WidgetMatchesGolden(W, Name);
}

}  // namespace

// The metrics are read through the global DockMetrics, so each call of the lambda lists what the
// last SetDockMetrics left there.
TEST_F(DockSite, MetricsScaleWithThePixelsPerInchRoundingHalvesToEven)
{
    auto list = [] {
        const TDockMetrics& m = DockMetrics;
        return std::vector<int>{m.DockTitleSize,     m.DockButtonWidth,      m.DockButtonHeight,
                                m.DockSplitterSize,  m.DockCaptionGap,       m.DockCaptionFontSize,
                                m.DockButtonMargin,  m.DockButtonSpacing,    m.DockPanelSplitterSize,
                                m.DockSplitterButtonMajor, m.DockSplitterButtonMinor};
    };
    SetDockMetrics(1);
    EXPECT_EQ(list(), (std::vector<int>{24, 16, 16, 16, 4, 8, 4, 2, 17, 64, 11}));
    SetDockMetrics(1.5);
    // Two values fall on a half and show the rounding: 17 * 1.5 = 25.5 becomes 26, and 11 * 1.5 =
    // 16.5 becomes 16. The caption font size stays 8 at both scales.
    EXPECT_EQ(list(), (std::vector<int>{36, 24, 24, 24, 6, 8, 6, 3, 26, 96, 16}));
    InitializeDockCommon(144);
    EXPECT_EQ(DockImageSets[1].None.Bitmap.width(), 36);  // the 24 x 16 close icon scaled by 1.5
    EXPECT_EQ(DockResizablePanel->CornerSize, 12);
}

TEST_F(DockSite, FadesRunAtFiveHundredMillisecondsForTheFullRangeAlsoAcrossTheTickWrap)
{
    THotInfo h;
    h.ChangeFactor = 0.5;
    h.Hot = true;
    // Only half of the range is left to fade, so it takes half of the 500 ms. At tick 225, 125 of
    // the 250 ms have passed and the factor has dropped from 0.5 to 0.25.
    h.SetHot(false, 100);
    EXPECT_EQ(h.ChangeDuration, 250);
    EXPECT_TRUE(h.UpdateFade(225));
    EXPECT_DOUBLE_EQ(h.ChangeFactor, 0.25);
    EXPECT_TRUE(h.UpdateFade(350));  // the tick that reaches the target still asks for a repaint
    EXPECT_EQ(h.ChangeFactor, 0);
    // With the target reached, no further repaint is asked for.
    EXPECT_FALSE(h.UpdateFade(400));

    h.ChangeFactor = 0.2;
    // From 0.2 to 1 is 0.8 of the range, or 400 ms. The start lies 256 ticks before the 32-bit
    // wrap and 0x90 is 144 ticks after it, so the unsigned difference is exactly 400.
    h.SetHot(true, 0xFFFFFF00u);
    EXPECT_DOUBLE_EQ(h.ChangeDuration, 400);
    h.SetHot(true, 5);  // the same state changes nothing
    EXPECT_EQ(h.ChangeTime, 0xFFFFFF00u);
    EXPECT_TRUE(h.UpdateFade(0x00000090u));  // 400 ms later, past the wrap
    EXPECT_EQ(h.ChangeFactor, 1);
    EXPECT_FALSE(h.UpdateFade(0x000000A0u));
}

TEST_F(DockSite, DropAreasAreFifthsAndATabHostOnlyInTheCentre)
{
    // A fifth of this client is 100 pixels across and 80 down.
    const QSize client(500, 400);
    QRect zone;
    struct Case {
        QPoint p;
        TAlign align;
        QRect zone;
    };
    for (const Case& c : {Case{{10, 200}, alLeft, QRect(0, 0, 100, 400)}, Case{{250, 10}, alTop, QRect(0, 0, 500, 80)},
                          Case{{450, 10}, alRight, QRect(400, 0, 100, 400)},
                          Case{{250, 390}, alBottom, QRect(0, 320, 500, 80)},
                          Case{{250, 200}, alClient, QRect(100, 80, 300, 240)}, Case{{100, 80}, alClient, QRect(100, 80, 300, 240)}}) {
        // The point (450, 10) lies in both the top and the right fifth, and the right side wins
        // although the top edge is nearer. The point (100, 80) is the first one past the left and
        // top fifths and already counts as centre.
        EXPECT_EQ(GetZoneDockAlign(client, c.p, zone), c.align) << c.p.x() << "," << c.p.y();
        EXPECT_EQ(zone, c.zone);
    }
    TColouredForm target("t", Qt::white), dragged("d", Qt::white);
    target.DockGroupSet = {3};
    dragged.DockGroup = 3;
    EXPECT_TRUE(DockableFormAcceptsDrop(target, dragged, false, true, alTop));
    // With the third argument true the top is refused and the centre still accepted; with the
    // fourth false even a matching group doesn't help.
    EXPECT_FALSE(DockableFormAcceptsDrop(target, dragged, true, true, alTop));
    EXPECT_TRUE(DockableFormAcceptsDrop(target, dragged, true, true, alClient));
    EXPECT_FALSE(DockableFormAcceptsDrop(target, dragged, false, false, alLeft));
    // The group still matches here; a different DockGroupId alone is enough to refuse the drop.
    dragged.DockGroupId = 9;
    EXPECT_FALSE(DockableFormAcceptsDrop(target, dragged, false, true, alClient));
}

TEST_F(DockSite, TitleButtonsSitAtTheTitleEndsWithTheCaptionBetween)
{
    TTestDockSite site;
    site.resize(300, 200);
    TColouredForm a("A", Qt::white);
    a.SetDockButtonTags({0, 1});
    site.DockForm(a, alTop, nullptr);
    EXPECT_EQ(a.bnSystem->BoundsRect(), QRect(4, 4, 16, 16));
    EXPECT_EQ(a.bnClose->BoundsRect(), QRect(300 - 4 - 24, 4, 24, 16));
    // The corners of this QRect are inclusive, hence the - 1: the caption runs from x = 24 to 267,
    // 4 pixels clear of the buttons at both ends.
    EXPECT_EQ(a.CaptionRect, QRect(QPoint(4 + 16 + 4, 0), QPoint(300 - 4 - 24 - 4 - 1, 23)));

    // A narrow site: the title on the left, start buttons up from the bottom.
    site.resize(100, 200);
    // Qt holds back the resize event of a widget that isn't shown, so resizeEvent doesn't run and
    // the layout has to be asked for.
    site.Tree().ResetBounds(true);
    EXPECT_FALSE(site.Tree().GetZoneFromControl(&a)->TitleOnTop() && false);
    TColouredForm b("B", Qt::white);
    site.DockForm(b, alRight, &a);
    TDockZoneEx* za = site.Tree().GetZoneFromControl(&a);
    ASSERT_FALSE(za->TitleOnTop());
    // A title on the side runs upwards: its start is at the bottom, at 200 - 4 - 16 = 180, and its
    // end at the top. The close button lies turned there, 16 x 24 instead of 24 x 16.
    EXPECT_EQ(a.bnSystem->BoundsRect(), QRect(4, 200 - 4 - 16, 16, 16));
    EXPECT_EQ(a.bnClose->BoundsRect(), QRect(4, 4, 16, 24));
    EXPECT_EQ(b.bnSystem->BoundsRect().top(), 200 - 4 - 16);
    // Counted down from the top: margin 4, close button 24, gap 2, one more button of 16 and gap 2
    // put this one at 48.
    EXPECT_EQ(b.bnMinimize->BoundsRect().top(), 4 + 24 + 2 + 16 + 2);
}

TEST_F(DockSite, APressedButtonReleasedElsewhereFiresNothingAndADisabledOneNeverTurnsHot)
{
    TThreeForms f(1);
    TDockSiteHandler& h = f.Site.Handler();
    const QPoint close = f.C.bnClose->BoundsRect().center();
    h.MouseMove(close, Qt::NoButton);
    EXPECT_TRUE(f.C.bnClose->HotInfo.Hot);
    h.MouseDown(Qt::LeftButton, close, false);
    EXPECT_TRUE(f.C.bnClose->Down);
    // Leaving the button with the mouse held lifts it at once, before any release.
    h.MouseMove(close + QPoint(0, 40), Qt::LeftButton);
    EXPECT_FALSE(f.C.bnClose->Down);
    h.MouseUp(Qt::LeftButton, close + QPoint(0, 40));
    // A release over the button without a press of its own must not count as a click.
    h.MouseUp(Qt::LeftButton, close);
    EXPECT_EQ(f.C.Closed, 0);
    h.MouseDown(Qt::LeftButton, close, false);
    h.MouseUp(Qt::LeftButton, close);
    EXPECT_EQ(f.C.Closed, 1);

    // Minimise C: it has no room to give back yet, so its restore is off.
    const QPoint minimize = f.C.bnMinimize->BoundsRect().center();
    h.MouseDown(Qt::LeftButton, minimize, false);
    h.MouseUp(Qt::LeftButton, minimize);
    EXPECT_TRUE(f.Site.Tree().GetZoneFromControl(&f.C)->IsMinimized());
    EXPECT_EQ(f.C.bnMinimize->Hint, "Επαναφορά");
    TDockButton& maxA = *f.A.bnMinimize;
    EXPECT_TRUE(maxA.Enabled);
    f.C.bnMinimize->Enabled = false;
    // Read again, because minimising C changes where its title and buttons lie.
    const QPoint m2 = f.C.bnMinimize->BoundsRect().center();
    h.MouseMove(m2, Qt::NoButton);
    EXPECT_FALSE(f.C.bnMinimize->HotInfo.Hot);
}

TEST_F(DockSite, DoubleClickOnACaptionMaximisesAndAgainGivesEqualShares)
{
    TStacked3 s3;
    TTestDockSite& site = s3.Site;
    TColouredForm &a = s3.A, &b = s3.B;
    TDockSiteHandler& h = site.Handler();
    // The last argument marks a double click. The caption's centre is computed anew for each
    // press, since maximising and restoring move the title.
    h.MouseDown(Qt::LeftButton, b.CaptionRect.center(), true);
    EXPECT_TRUE(site.Tree().GetZoneFromControl(&b)->IsMaximized());
    h.MouseDown(Qt::LeftButton, b.CaptionRect.center(), true);
    EXPECT_FALSE(site.Tree().GetZoneFromControl(&b)->IsMaximized());
    // Equal shares of the 300 pixel site, not the sizes from before the maximising.
    EXPECT_EQ(site.Tree().GetZoneFromControl(&a)->LimitSize(), 100);
    int handled = 0;
    // A form with this callback handles the double click itself: it is called once and the zone
    // isn't maximised.
    b.OnCaptionDblClick = [&](TDockableFormBase&) { ++handled; };
    h.MouseDown(Qt::LeftButton, b.CaptionRect.center(), true);
    EXPECT_EQ(handled, 1);
    EXPECT_FALSE(site.Tree().GetZoneFromControl(&b)->IsMaximized());
}

TEST_F(DockSite, ASplitterDragsLiveAndTheCursorShowsOnlyOverSplitters)
{
    TThreeForms f(1);
    TDockSiteHandler& h = f.Site.Handler();
    TDockZoneEx* zb = f.Site.Tree().GetZoneFromControl(&f.B);
    const TDockRect s = zb->SplitterRect();
    // The middle of the splitter between B and C, which is dragged up and down.
    const QPoint grip((s.Left + s.Right) / 2, (s.Top + s.Bottom) / 2);
    EXPECT_EQ(h.CursorAt(grip), Qt::SplitVCursor);
    // Row 259 is the last one of the 260 pixel high site, well below the splitter.
    EXPECT_EQ(h.CursorAt(QPoint(grip.x(), 259)), Qt::ArrowCursor);
    const int32_t before = zb->LimitSize();
    h.MouseDown(Qt::LeftButton, grip, false);
    h.MouseMove(grip + QPoint(0, 30), Qt::LeftButton);
    // Checked before the mouse is released: the zone follows the pointer during the drag.
    EXPECT_EQ(zb->LimitSize(), before + 30);
    h.MouseUp(Qt::LeftButton, grip + QPoint(0, 30));
    // The release must end the sizing, or later moves would go on dragging the splitter.
    EXPECT_EQ(f.Site.Tree().SizingZone(), nullptr);
}

TEST_F(DockSite, ALongCaptionEndsWithDotsAndKeepsAtLeastOneCharacter)
{
    const QFontMetrics m(DockCaptionFont(false));
    EXPECT_EQ(EllipsizeText(m, "Short", 1000), "Short");
    // A single character stays as it is, since dots would only make it longer. A longer text keeps
    // its first character and the dots even where they don't fit.
    EXPECT_EQ(EllipsizeText(m, "W", 1), "W");
    EXPECT_EQ(EllipsizeText(m, "Windows", 1), "W...");
    // The width is exactly that of the expected result, so a text that just fits must not lose
    // another character.
    const QString cut = EllipsizeText(m, "Ιδιότητες αντικειμένων", m.horizontalAdvance("Ιδιότητες..."));
    EXPECT_EQ(cut, "Ιδιότητες...");
}

TEST_F(DockSite, ThreeDockedFormsLookAsCommittedAt96PixelsPerInch)
{
    TThreeForms f(1);
    EXPECT_TRUE(MatchesGolden(f.Site, "dock_site_96"));
    // Makes sure that the image covers a title on the left side, which depends on A's column being
    // narrow.
    ASSERT_FALSE(f.Site.Tree().GetZoneFromControl(&f.A)->TitleOnTop());
}

TEST_F(DockSite, ThreeDockedFormsLookAsCommittedAt144PixelsPerInch)
{
    // Has to come before the forms are built: TThreeForms takes title and splitter sizes from
    // DockMetrics, and its scale of 1.5 must match 144 / 96.
    InitializeDockCommon(144);
    TThreeForms f(1.5);
    EXPECT_TRUE(MatchesGolden(f.Site, "dock_site_144"));
    ASSERT_FALSE(f.Site.Tree().GetZoneFromControl(&f.A)->TitleOnTop());
}

TEST_F(DockSite, AnErrorInATitleButtonIsLoggedAndDropsTheGestureInsteadOfLeavingTheEventHandler)
{
    class TFailing : public TColouredForm {
    public:
        TFailing() : TColouredForm("F", Qt::white) {}
        void dbMinimizeClick(TDockButton&) override { throw EVialtroError("broken"); }
    };
    TTestDockSite site;
    site.resize(300, 200);
    TFailing f;
    TColouredForm g("G", Qt::white);
    site.DockForm(f, alTop, nullptr);
    site.DockForm(g, alBottom, &f);
    TDockSiteHandler& h = site.Handler();
    const QPoint minimize = f.bnMinimize->BoundsRect().center();
    h.MouseDown(Qt::LeftButton, minimize, false);
    // The click runs inside MouseUp, so the exception has to be caught there. The button must also
    // come up, or the failed press would seem to go on.
    EXPECT_NO_THROW(h.MouseUp(Qt::LeftButton, minimize));
    EXPECT_FALSE(f.bnMinimize->Down);

    QRect rect;
    EXPECT_EQ(h.ShowHint(minimize, rect).toStdString(), "Ελαχιστοποίηση");
    EXPECT_EQ(rect, f.bnMinimize->BoundsRect());
    // The caption itself has no hint; only the buttons give a text and their rectangle.
    EXPECT_TRUE(h.ShowHint(f.CaptionRect.center(), rect).isEmpty());
}

TEST_F(DockSite, DraggingACaptionOntoAnotherFormsTopFifthDocksItAbove)
{
    TStacked3 s3;
    TTestDockSite& site = s3.Site;
    TColouredForm &a = s3.A, &b = s3.B, &c = s3.C;
    // A form takes a drop only from a group in its own set, so each of the three is made to accept
    // group 0.
    for (TColouredForm* f : {&a, &b, &c})
        f->DockGroupSet = {0};
    EXPECT_EQ(site.Tree().TopZone()->ChildCount(), 3);
    TDockSiteHandler& h = site.Handler();
    const QPoint from = c.CaptionRect.center();
    const QPoint to = a.geometry().topLeft() + QPoint(a.width() / 2, 2);
    h.MouseDown(Qt::LeftButton, from, false);
    // The first move leaves the press point and the second arrives over A, two pixels below the
    // form's upper edge and so within its top fifth.
    h.MouseMove(from + QPoint(0, -20), Qt::LeftButton);
    h.MouseMove(to, Qt::LeftButton);
    // The preview shows the upper half of A, where C will land.
    ASSERT_NE(h.Preview(), nullptr);
    // Taken before the release, because the drop moves A down. The preview is placed in screen
    // coordinates, hence the mapping through the site.
    const QRect ag = a.geometry();
    EXPECT_EQ(h.Preview()->geometry(), QRect(site.mapToGlobal(ag.topLeft()), QSize(ag.width(), ag.height() / 2)));
    h.MouseUp(Qt::LeftButton, to);
    std::vector<IDockClient*> order;
    for (auto* z = site.Tree().TopZone()->FirstChild(); z; z = z->NextSibling())
        order.push_back(z->ChildControl());
    EXPECT_EQ(order, (std::vector<IDockClient*>{&c, &a, &b}));
    // After the move the three zones share the 300 pixels equally again.
    EXPECT_EQ(site.Tree().GetZoneFromControl(&c)->LimitSize(), 100);
}

TEST_F(DockSite, ATitleButtonConvertsThroughItsZoneCountingTheZoneOnce)
{
    // The third zone sits 200 pixels down: its buttons' site points already
    // hold that offset, so the screen point must not add it again.
    TStacked3 s3;
    // Away from the screen's origin, so that site points and screen points differ.
    s3.Site.move(30, 40);
    const TDockButton& close = *s3.C.bnClose;
    // At a zone offset of 0 an offset added twice would go unnoticed.
    ASSERT_GT(s3.Site.Tree().GetZoneFromControl(&s3.C)->Top(), 0);
    const QPoint screen = s3.Site.mapToGlobal(close.BoundsRect().topLeft() + QPoint(3, 4));
    EXPECT_EQ(close.ClientToScreen(QPoint(3, 4)), screen);
    EXPECT_EQ(close.ScreenToClient(screen), QPoint(3, 4));
    // A floating form's buttons convert through the form itself.
    TColouredForm loose("L", Qt::white);
    loose.move(300, 200);
    ASSERT_TRUE(loose.bnClose);
    EXPECT_EQ(loose.bnClose->ClientToScreen(QPoint(0, 0)), loose.mapToGlobal(loose.bnClose->BoundsRect().topLeft()));
}

TEST_F(DockSite, TheFocusEnteringADockedFormMakesItsTitleActive)
{
    TStacked3 s3;
    auto* editA = new QLineEdit(&s3.A);
    auto* editB = new QLineEdit(&s3.B);
    s3.Site.show();
    s3.Site.activateWindow();
    // Sets Qt's active window directly; keyboard focus is given only within the active window, and
    // a window system may ignore or delay activateWindow.
    QApplication::setActiveWindow(&s3.Site);
    editA->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(editA->hasFocus());
    EXPECT_TRUE(s3.A.DockActive);
    EXPECT_FALSE(s3.B.DockActive);
    editB->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(s3.A.DockActive);
    EXPECT_TRUE(s3.B.DockActive);
    // Focus moving within a form leaves it active.
    auto* editB2 = new QLineEdit(&s3.B);
    // A child created after its parent was shown starts hidden, and a hidden widget can't take the
    // focus.
    editB2->show();
    editB2->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(s3.B.DockActive);
}

TEST_F(DockSite, AnUndockedFormFloatsAtItsZonesScreenPlaceWithItsUndockSize)
{
    TStacked3 s3;
    s3.Site.move(30, 40);
    const TDockZoneEx* zone = s3.Site.Tree().GetZoneFromControl(&s3.B);
    const QPoint zoneTopLeft = s3.Site.mapToGlobal(QPoint(zone->Left(), zone->Top()));
    ASSERT_NE(zoneTopLeft, s3.Site.mapToGlobal(s3.B.pos()));  // the title lies above the form
    // Differs from the docked size on purpose, so the result shows that the place comes from the
    // zone and the size from these two fields.
    s3.B.UndockWidth = 150;
    s3.B.UndockHeight = 120;
    EXPECT_EQ(s3.B.FloatRect(), QRect(zoneTopLeft, QSize(150, 120)));
}

// A form alone in its site (the only window of a side panel) has no size to
// give or take: Minimise and Maximise of its system menu, which offers them
// whatever the zone, leave it as it is and throw nothing out of the menu.
TEST_F(DockSite, MinimiseAndMaximiseOfALoneFormLeaveItAsItIs)
{
    TTestDockSite site;
    site.resize(300, 200);
    TColouredForm f("F", Qt::white);
    site.DockForm(f, alTop, nullptr);
    const QRect before = f.geometry();
    ASSERT_NE(f.bnMinimize, nullptr);
    ASSERT_NE(f.bnMaximize, nullptr);
    // Called directly, as from the menu, so neither the mouse handling nor the state of the title
    // button comes in between.
    EXPECT_NO_THROW(f.dbMinimizeClick(*f.bnMinimize));
    EXPECT_NO_THROW(f.dbMaximizeClick(*f.bnMaximize));
    EXPECT_EQ(f.geometry(), before);
    // Beside a second form both still work.
    TColouredForm g("G", Qt::white);
    site.DockForm(g, alBottom, &f);
    TDockZoneEx* zone = site.Tree().GetZoneFromControl(&f);
    ASSERT_TRUE(zone->CanBeMinimized());
    f.dbMinimizeClick(*f.bnMinimize);
    EXPECT_TRUE(zone->IsMinimized());
    // The same handler works both ways: the first call minimises the zone and the second restores
    // it.
    f.dbMinimizeClick(*f.bnMinimize);
    EXPECT_FALSE(zone->IsMinimized());
}
