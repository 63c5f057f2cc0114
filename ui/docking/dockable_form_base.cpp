/*
 * Makes a Qt widget usable as a client of the dock tree and adds the behaviour of a tool window
 * that can be docked, tabbed or floating. When the tree lays out a zone it calls UpdateDockBounds,
 * which copies the title rectangle, refreshes the title buttons and then places them. The site's
 * mouse position and a timer drive the hot state of those buttons, and their clicks go back to the
 * tree as maximise, minimise and restore calls. Title and button rectangles are in site
 * coordinates, not form coordinates, so repaints go through the host site. Undocking leaves the
 * tab control or zone first and only then changes the widget's parent. The free functions at the
 * end decide where a dragged form may drop.
 */
#include "ui/docking/dockable_form_base.h"

#include "core/log.h"
#include "core/translate.h"
#include "ui/docking/dock_panel.h"
#include "ui/docking/dockable_tab_host_form.h"
#include "ui/docking/dockable_window_manager.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCloseEvent>

#include <QMenu>
#include <QScreen>

namespace vialtro {

namespace {

// SetDockButtonTags tests for these in ascending order and AddDockButton numbers the buttons by
// position, so for the set {0, 1, 2, 3} that TDockableForm asks for, each button's Tag equals its
// constant here. Keep the values and the order of those tests in step.
constexpr int32_t TagSystem = 0, TagClose = 1, TagMaximize = 2, TagMinimize = 3, TagMaximizePanel = 4;

}  // namespace

// Takes the form out of the zone tree only; giving the widget a new parent is left to
// TDockableFormBase::Undock.
void IDockFormSite::UndockForm(TDockableFormBase& Form) { SiteDockTree().RemoveControl(Form); }

TDockableFormBase::TDockableFormBase(QWidget* Parent) : QWidget(Parent)
{
    // The cast yields null when there is no application object or it is not a QApplication; the
    // form then simply gets no focus tracking.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        FFocusConnection = connect(app, &QApplication::focusChanged, this, &TDockableFormBase::FocusChanged);
}

// Reacts only when the focus crosses the form's border. Moving between two edits inside it gives
// was = is = true and nothing is repainted.
void TDockableFormBase::FocusChanged(QWidget* Old, QWidget* Now)
{
    // A null widget, which Qt passes when the focus comes from or goes to nowhere in this
    // application, counts as outside. isAncestorOf also answers false for a child that is a window
    // of its own.
    auto inside = [this](const QWidget* w) { return w && (w == this || isAncestorOf(w)); };
    const bool was = inside(Old), is = inside(Now);
    if (is != was)
        SetDockActive(is);
}

TDockableFormBase::~TDockableFormBase()
{
    // The widget's own destruction moves the focus: no longer this form's concern.
    disconnect(FFocusConnection);
    // A docked form that goes away leaves its zone first.
    try {
        // Without this the tree would keep a client pointer to a destroyed form. Exceptions are
        // caught and logged because one leaving a destructor would end the program.
        if (IDockFormSite* site = HostSite())
            site->UndockForm(*this);
    } catch (const std::exception& e) {
        LogLine(std::string("Dockable form: ") + e.what());
    }
}

// The list owns the buttons through unique_ptr, so the returned reference and the bn pointers stay
// valid while the list grows; they end when the list is cleared.
TDockButton& TDockableFormBase::AddDockButton()
{
    auto button = std::make_unique<TDockButton>();
    button->Tag = static_cast<int32_t>(DockButtons.size());
    button->Align = TDockButtonAlign::baEnd;
    button->Control = this;
    button->Width = DockMetrics.DockButtonWidth;
    button->Height = DockMetrics.DockButtonHeight;
    DockButtons.push_back(std::move(button));
    return *DockButtons.back();
}

// Rebuilds the whole button set. The order of the tests is also the layout order: the first
// end-aligned button added, close, sits nearest the end of the title and the later ones line up
// inwards from it.
void TDockableFormBase::SetDockButtonTags(const TDockButtonTags& Tags)
{
    DockButtons.clear();
    // Clearing the list has just destroyed the buttons, so the pointers are reset at once. A
    // button not in Tags stays null, which is why its users test the pointer first.
    bnSystem = bnClose = bnMaximize = bnMinimize = bnMaximizePanel = nullptr;
    if (Tags.count(TagSystem)) {
        bnSystem = &AddDockButton();
        bnSystem->Align = TDockButtonAlign::baStart;
        bnSystem->Hint = TranslateText("Παράθυρο#System#");
        bnSystem->Images = DockImageSets[3];
        bnSystem->OnClick = [this](TDockButton& b) { dbSystemClick(b); };
    }
    if (Tags.count(TagClose)) {
        bnClose = &AddDockButton();
        bnClose->Hint = TranslateText("Κλείσιμο");
        bnClose->OnClick = [this](TDockButton& b) { dbCloseClick(b); };
    }
    if (Tags.count(TagMaximize)) {
        bnMaximize = &AddDockButton();
        bnMaximize->OnClick = [this](TDockButton& b) { dbMaximizeClick(b); };
    }
    if (Tags.count(TagMinimize)) {
        bnMinimize = &AddDockButton();
        bnMinimize->OnClick = [this](TDockButton& b) { dbMinimizeClick(b); };
    }
    if (Tags.count(TagMaximizePanel)) {
        bnMaximizePanel = &AddDockButton();
        bnMaximizePanel->OnClick = [this](TDockButton& b) { dbMaximizePanelClick(b); };
    }
    FDockButtonTags = Tags;
}

// For callers that know the button exists: a missing tag throws, while GetDockButtonFromPos
// returns null for a miss.
TDockButton& TDockableFormBase::GetDockButtonFromTag(int32_t Tag)
{
    for (auto& b : DockButtons)
        if (b->Tag == Tag)
            return *b;
    throw EVialtroError(std::string(metaObject()->className()) + ".GetDockButtonFromTag: Button not found");
}

TDockButton* TDockableFormBase::GetDockButtonFromPos(const QPoint& Pos)
{
    for (auto& b : DockButtons)
        if (b->Visible && b->BoundsRect().contains(Pos))
            return b.get();
    return nullptr;
}

// Tag 0 is a real button, hence -1 for a miss. The const_cast only reaches the non-const lookup,
// which changes nothing.
int32_t TDockableFormBase::DockButtonAt(int32_t X, int32_t Y) const
{
    TDockButton* b = const_cast<TDockableFormBase*>(this)->GetDockButtonFromPos(QPoint(X, Y));
    return b ? b->Tag : -1;
}

// Looks at the direct parent only. A form whose direct parent is not a site, as can be the case
// inside a tab control, has no host site here, and GetZone then gives null.
IDockFormSite* TDockableFormBase::HostSite() const { return dynamic_cast<IDockFormSite*>(parentWidget()); }

void TDockableFormBase::Undock()
{
    // The tab control may be several parents up, so the whole chain is walked. HostSite is asked
    // again afterwards rather than before, since it reads the parent of that moment.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* pages = dynamic_cast<TDockablePageControl*>(w)) {
            pages->RemoveDockClient(*this);
            break;
        }
    if (IDockFormSite* site = HostSite())
        site->UndockForm(*this);
    if (!isWindow()) {
        // Read before the form is reparented, as the docked size is the fallback for the floating
        // one. A floating size already known is kept.
        const QSize size = this->size();
        // It floats above the window it belongs to, whose menu shortcuts
        // (Save, Undo, Exit) then go on working while it is active.
        setParent(FloatParent(), Qt::Tool);
        if (UndockWidth <= 0 || UndockHeight <= 0)
            UndockWidth = size.width(), UndockHeight = size.height();
    }
}

TDockingScope::~TDockingScope()
{
    // The scope also ends when the docking work throws, so an exception from DockingEnds must not
    // escape during that unwinding.
    try {
        FForm.DockingEnds();
    } catch (const std::exception& e) {
        LogLine(std::string("Docking: ") + e.what());
    }
}

// Undocks the form and shows it at a screen rectangle. The final show is needed because Qt hides a
// widget whose parent or window flags change.
void TDockableFormBase::ManualFloat(const QRect& ScreenRect)
{
    TDockingScope docking(*this);
    Undock();
    if (!(windowFlags() & Qt::Tool))
        setWindowFlags(Qt::Tool);
    setGeometry(ScreenRect);
    FloatPlaced = true;
    show();
}

QRect TDockableFormBase::FloatRect() const
{
    // Where the form sits now: its zone (title included) when docked in a
    // zone tree, else its own place; the size it floats with.
    QPoint topLeft = parentWidget() ? parentWidget()->mapToGlobal(pos()) : pos();
    // The zone's corner includes the title strip, whereas pos() is the form's own corner below or
    // beside it.
    if (const TDockZoneEx* zone = GetZone()) {
        const TDockPoint p = zone->ClientToScreen({0, 0});
        topLeft = QPoint(p.X, p.Y);
    }
    return QRect(topLeft, QSize(UndockWidth > 0 ? UndockWidth : width(), UndockHeight > 0 ? UndockHeight : height()));
}

TDockZoneEx* TDockableFormBase::GetZone() const
{
    IDockFormSite* site = HostSite();
    return site ? site->SiteDockTree().GetZoneFromControl(const_cast<TDockableFormBase*>(this)) : nullptr;
}

// TDockRect excludes its right and bottom edges, while QRect::right() is the last pixel inside.
// Left 10 and width 100 must give Right 110, not the 109 of QRect::right().
TDockRect TDockableFormBase::DockBounds() const
{
    const QRect g = geometry();
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void TDockableFormBase::SetDockBounds(const TDockRect& R)
{
    // A zone smaller than its title can leave a negative extent, which is cut to 0.
    setGeometry(R.Left, R.Top, std::max(0, R.Width()), std::max(0, R.Height()));
}

// The order matters: UpdateDockButtons may change the close button's size from its image, and
// UpdateDockButtonBounds needs that size as well as TitleRect.
void TDockableFormBase::UpdateDockBounds(TDockZoneEx& Zone)
{
    const TDockRect& t = Zone.TitleRect();
    TitleRect = QRect(t.Left, t.Top, t.Width(), t.Height());
    UpdateDockButtons(Zone);
    UpdateDockButtonBounds(Zone);
}

void TDockableFormBase::UpdateDockButtons(TDockZoneEx& Zone)
{
    if (bnClose) {
        bnClose->Images = DockImageSets[Zone.TitleOnTop() ? 1 : 2];
        // Without a bitmap the button keeps the size AddDockButton gave it.
        if (!bnClose->Images.None.Bitmap.isNull()) {
            bnClose->Width = bnClose->Images.None.Bitmap.width();
            bnClose->Height = bnClose->Images.None.Bitmap.height();
        }
    }
    // Both buttons are toggles. While the zone is in the button's state it offers the way back,
    // enabled only if the tree has a stored size to restore.
    const bool minimized = Zone.IsMinimized(), maximized = Zone.IsMaximized();
    if (bnMinimize) {
        bnMinimize->Enabled = minimized ? Zone.CanBeRestored() : Zone.CanBeMinimized();
        bnMinimize->Hint = minimized ? TranslateText("Επαναφορά") : TranslateText("Ελαχιστοποίηση");
        bnMinimize->Images = DockImageSets[minimized ? 6 : 5];
    }
    if (bnMaximize) {
        bnMaximize->Enabled = maximized ? Zone.CanBeRestored() : Zone.CanBeMaximized();
        bnMaximize->Hint = maximized ? TranslateText("Επαναφορά") : TranslateText("Μεγιστοποίηση");
        bnMaximize->Images = DockImageSets[maximized ? 3 : 4];
    }
}

// Places buttons from both ends of the title and leaves the caption what lies between. For a title
// from 0 to 200 with margin 4, width 16, spacing 2 and gap 6, the first end button gets Left 180
// and the second 162, and the caption then ends at 156.
void TDockableFormBase::UpdateDockButtonBounds(TDockZoneEx& Zone)
{
    const TDockMetrics& m = DockMetrics;
    const int32_t L = TitleRect.left(), T = TitleRect.top(), R = L + TitleRect.width(), B = T + TitleRect.height();
    const int32_t H = m.DockButtonHeight;
    if (Zone.TitleOnTop()) {
        int32_t start = L + m.DockButtonMargin, end = R - m.DockButtonMargin;
        const int32_t top = T + (B - T - H) / 2;
        int32_t capLeft = L + m.DockCaptionGap, capRight = R - m.DockCaptionGap;
        for (auto& b : DockButtons) {
            if (b->Align == TDockButtonAlign::baStart) {
                b->Left = start;
                b->Top = top;
                capLeft = start + b->Width + m.DockCaptionGap;
                start += b->Width + m.DockButtonSpacing;
            } else {
                b->Left = end - b->Width;
                b->Top = top;
                capRight = end - b->Width - m.DockCaptionGap;
                end -= b->Width + m.DockButtonSpacing;
            }
        }
        // The two-point QRect constructor takes inclusive corners, hence the -1 on the exclusive
        // right and bottom edges.
        CaptionRect = QRect(QPoint(capLeft, T), QPoint(capRight - 1, B - 1));
    } else {
        // A title beside the window reads from bottom to top, so start is the bottom edge and
        // moves up, while end is the top edge and moves down.
        int32_t start = B - m.DockButtonMargin, end = T + m.DockButtonMargin;
        const int32_t left = L + (R - L - H) / 2;
        int32_t capBottom = B - m.DockCaptionGap, capTop = T + m.DockCaptionGap;
        for (auto& b : DockButtons) {
            if (b->Align == TDockButtonAlign::baStart) {
                b->Left = left;
                b->Top = start - b->Height;
                capBottom = start - b->Height - m.DockCaptionGap;
                start -= b->Height + m.DockButtonSpacing;
            } else {
                b->Left = left;
                b->Top = end;
                capTop = end + b->Height + m.DockCaptionGap;
                end += b->Height + m.DockButtonSpacing;
            }
        }
        CaptionRect = QRect(QPoint(L, capTop), QPoint(R - 1, capBottom - 1));
    }
}

// The title strip lies on the site outside the form's own widget, so updating the form would not
// repaint it. A form without a site has nothing to repaint.
void TDockableFormBase::InvalidateTitle(const QRect& R)
{
    if (IDockFormSite* site = HostSite())
        site->InvalidateSiteRect(R);
}

// MousePos is a site point. Only parts whose state changes are repainted, so this can run on each
// mouse move.
void TDockableFormBase::UpdateDockButtonState(const QPoint& MousePos)
{
    const uint32_t now = DockTickCount();
    const bool inTitle = TitleRect.contains(MousePos);
    if (TitleHotInfo.Hot != inTitle) {
        TitleHotInfo.SetHot(inTitle, now);
        InvalidateTitle(TitleRect);
    }
    for (auto& b : DockButtons) {
        if (!b->Visible)
            continue;
        const bool inside = b->BoundsRect().contains(MousePos);
        const int32_t state = b->GetState();
        // Leaving a button also drops its pressed state, so coming back makes it hot but not down.
        if ((state & (bsHot | bsDown)) && !inside) {
            b->HotInfo.SetHot(false, now);
            b->Down = false;
            InvalidateTitle(b->BoundsRect());
        } else if (state == 0 && inside) {
            b->HotInfo.SetHot(true, now);
            InvalidateTitle(b->BoundsRect());
        }
    }
}

// Resets the title and its visible buttons without needing a mouse position, repainting just those
// that were hot or down.
void TDockableFormBase::ClearDockButtonState()
{
    const uint32_t now = DockTickCount();
    if (TitleHotInfo.Hot) {
        TitleHotInfo.SetHot(false, now);
        InvalidateTitle(TitleRect);
    }
    for (auto& b : DockButtons)
        if (b->Visible && (b->HotInfo.Hot || b->Down)) {
            b->HotInfo.SetHot(false, now);
            b->Down = false;
            InvalidateTitle(b->BoundsRect());
        }
}

// Advances the fades and repaints only where UpdateFade reports true. A hidden button's fade is
// not advanced.
void TDockableFormBase::DoHotTimer()
{
    const uint32_t now = DockTickCount();
    if (TitleHotInfo.UpdateFade(now))
        InvalidateTitle(TitleRect);
    for (auto& b : DockButtons)
        if (b->Visible && b->HotInfo.UpdateFade(now))
            InvalidateTitle(b->BoundsRect());
}

// Drops the title's hot state at once, bypassing SetHot and its time stamp, so that no fade runs
// on across the change. The whole site is repainted, not just this title.
void TDockableFormBase::SetDockActive(bool Active)
{
    TitleHotInfo.Hot = false;
    TitleHotInfo.ChangeFactor = 0;
    DockActive = Active;
    if (IDockFormSite* site = HostSite())
        site->InvalidateSiteRect(site->SiteWidget()->rect());
}

// ---------------------------------------------------------------------------

TDockableForm::TDockableForm(QWidget* Parent) : TDockableFormBase(Parent)
{
    SetDockButtonTags({TagSystem, TagClose, TagMaximize, TagMinimize});
}

TDockableForm::~TDockableForm() = default;

// The menu is created once, owned by the form, and refilled on each use. Its entries call the same
// handlers as the title buttons, so the checks on the zone's state live there and not here.
void TDockableForm::BuildSystemMenu()
{
    if (!FSystemMenu)
        FSystemMenu = new QMenu(this);
    FSystemMenu->clear();
    auto item = [&](const std::string& caption, auto handler) {
        FSystemMenu->addAction(QString::fromStdString(caption), this, handler);
    };
    item(TranslateText("Μεγιστοποίηση"), [this] {
        if (bnMaximize)
            dbMaximizeClick(*bnMaximize);
    });
    item(TranslateText("Ελαχιστοποίηση"), [this] {
        if (bnMinimize)
            dbMinimizeClick(*bnMinimize);
    });
    item(TranslateText("Αποσύνδεση"), [this] {
        if (HostSite())
            ManualFloat(FloatRect());
    });
    FSystemMenu->addSeparator();
    item(TranslateText("Κλείσιμο"), [this] {
        if (bnClose)
            dbCloseClick(*bnClose);
    });
}

// Gives a site point: to the right of a title standing beside the window, level with the button,
// or under a title on top. AlignRight tells the caller that the point is the menu's right edge,
// not its left.
QPoint TDockableForm::SystemMenuPoint(const TDockButton& Button, bool& AlignRight) const
{
    AlignRight = false;
    if (TDockZoneEx* zone = GetZone(); zone && !zone->TitleOnTop())
        return QPoint(TitleRect.left() + TitleRect.width(), Button.Top);
    AlignRight = Button.Align == TDockButtonAlign::baEnd;
    const int32_t bottom = TitleRect.top() + TitleRect.height();
    return AlignRight ? QPoint(TitleRect.left() + TitleRect.width(), bottom) : QPoint(TitleRect.left(), bottom);
}

void TDockableForm::dbSystemClick(TDockButton& Button)
{
    // The menu is filled before sizeHint is read below, since its width depends on the entries.
    BuildSystemMenu();
    IDockFormSite* site = HostSite();
    if (!site)
        return;
    bool right = false;
    // The menu point is in site coordinates, so the button's corner is subtracted to make it
    // relative to the button. With the title ending at 200 and the button at 180, x becomes 20.
    QPoint p = Button.ClientToScreen(SystemMenuPoint(Button, right) - Button.BoundsRect().topLeft());
    if (right)
        p.rx() -= FSystemMenu->sizeHint().width();
    FSystemMenu->popup(p);
}

void TDockableForm::dbCloseClick(TDockButton&) { close(); }

void TDockableForm::closeEvent(QCloseEvent* E)
{
    if (WindowManager && Window)
        Window->Visible = false;
    TDockableFormBase::closeEvent(E);
}

// Centres the form over its visible owner window, else on the screen. Over a 1000 by 800 owner at
// 0,0 a form of 300 by 200 lands at 350,300, before ClampFrameToScreens has its say.
void TDockableForm::PlaceFloating()
{
    QRect area;
    if (const QWidget* parent = FloatParent(); parent && parent->isVisible())
        area = parent->frameGeometry();
    else if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    if (!area.isEmpty()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(area.center());
        setGeometry(ClampFrameToScreens(frame));
    }
    // Set even when no area was found, so placing is tried only once and a position the user chose
    // later is not overwritten.
    FloatPlaced = true;
}

void TDockableForm::MakeVisible()
{
    if (isWindow() && !FloatPlaced)
        PlaceFloating();
    // Shown floating, the form keeps its place for the next time.
    FloatPlaced = FloatPlaced || isWindow();
    // The attribute is on only around this show; left set, it would keep later ordinary shows from
    // activating the window too.
    if (ShowNoActivate) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        show();
        setAttribute(Qt::WA_ShowWithoutActivating, false);
    } else {
        show();
        if (isWindow()) {
            raise();
            activateWindow();
        }
    }
}

namespace {

TDockablePageControl* PageControlOf(const QWidget& Form)
{
    for (QWidget* w = Form.parentWidget(); w; w = w->parentWidget())
        if (auto* pages = dynamic_cast<TDockablePageControl*>(w))
            return pages;
    return nullptr;
}

// Opens the enclosing levels from the outside in: the panel or host form first, then the tab, and
// last the panel's fit to the form that is now the shown page.
void BringUpTabHost(TDockablePageControl& Pages, TDockableFormBase& Form)
{
    auto* host = dynamic_cast<TDockableTabHostForm*>(Pages.parentWidget());
    auto* panel = host ? dynamic_cast<TDockPanel*>(host->parentWidget()) : nullptr;
    if (panel)
        panel->UpdatePanelState(true, host);
    else if (host)
        host->show();
    Pages.ShowTab(Form);
    if (panel)
        panel->FitShownClient(Form);
}

}  // namespace

// Brings the form to view wherever it lives: docked in a panel, on a tab page or floating.
void TDockableForm::View()
{
    auto* panel = dynamic_cast<TDockPanel*>(parentWidget());
    TDockablePageControl* pages = PageControlOf(*this);
    // A form can be unhidden and still out of sight when its panel is minimised, so that case goes
    // on to the opening steps below. Here a page is brought to the front and a docked form fitted;
    // a floating form already shown is left as it is.
    if (!isHidden() && !(panel && panel->IsMinimized())) {
        if (pages)
            BringUpTabHost(*pages, *this);
        else if (panel)
            panel->FitShownClient(*this);
        return;
    }
    if (panel) {
        show();
        panel->UpdatePanelState(true, this);
        panel->FitShownClient(*this);
        return;
    }
    // A form on a tab page is not a window, so MakeVisible then only shows it and neither places
    // nor activates it.
    if (pages)
        BringUpTabHost(*pages, *this);
    MakeVisible();
}

// Puts back the earlier flag value rather than false, so a caller that had already set
// ShowNoActivate keeps it.
void TDockableForm::ViewWithoutActivating()
{
    const bool quiet = ShowNoActivate;
    ShowNoActivate = true;
    View();
    ShowNoActivate = quiet;
}

// Picks the nearer end of the form along the panel's length. In a top or bottom panel with a form
// 300 wide, x = 100 gives alLeft; x = 150 is a tie and gives alRight.
TAlign TDockableForm::GetDockEdge(const QPoint& MousePos) const
{
    if (isWindow())
        return alNone;
    if (auto* panel = dynamic_cast<TDockPanel*>(parentWidget())) {
        switch (panel->Align()) {
        case alTop:
        case alBottom: return MousePos.x() < width() - MousePos.x() ? alLeft : alRight;
        case alLeft:
        case alRight: return MousePos.y() < height() - MousePos.y() ? alTop : alBottom;
        default: return alNone;
        }
    }
    return alNone;
}

// Null for a form without a Window record; it then floats with no owner window, and PlaceFloating
// uses the screen.
QWidget* TDockableForm::FloatParent() const { return Window ? Window->PopupParent : nullptr; }

void TDockableForm::dbMaximizePanelClick(TDockButton&)
{
    if (auto* panel = dynamic_cast<TDockPanel*>(parentWidget()))
        panel->MaximizeRestore();
}

// Works as a toggle. Leaving the maximised state goes through ResizeZones, which names no zone,
// while dbMinimizeClick restores just this form's zone.
void TDockableForm::dbMaximizeClick(TDockButton&)
{
    IDockFormSite* site = HostSite();
    TDockZoneEx* zone = GetZone();
    if (!site || !zone)
        return;
    // As the title button allows: a zone alone in its tree has no size to
    // give or take (the system menu offers the entry all the same).
    if (zone->IsMaximized())
        site->SiteDockTree().ResizeZones(false);
    else if (zone->CanBeMaximized())
        site->SiteDockTree().MaximizeZone(*this);
}

void TDockableForm::dbMinimizeClick(TDockButton&)
{
    IDockFormSite* site = HostSite();
    TDockZoneEx* zone = GetZone();
    if (!site || !zone)
        return;
    if (zone->IsMinimized())
        site->SiteDockTree().RestoreZone(*this);
    else if (zone->CanBeMinimized())
        site->SiteDockTree().MinimizeZone(*this);
}

void TDockableForm::dbRestoreClick(TDockButton&)
{
    if (IDockFormSite* site = HostSite(); site && GetZone())
        site->SiteDockTree().RestoreZone(*this);
}

// ---------------------------------------------------------------------------

TAlign GetZoneDockAlign(const QSize& Client, const QPoint& P, QRect& Zone)
{
    const int32_t W = Client.width(), H = Client.height(), w = W / 5, h = H / 5;
    auto inside = [&](int32_t l, int32_t t, int32_t r, int32_t b) { return P.x() >= l && P.x() < r && P.y() >= t && P.y() < b; };
    auto rect = [](int32_t l, int32_t t, int32_t r, int32_t b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); };
    if (inside(0, 0, w, H)) {
        Zone = rect(0, 0, w, H);
        return alLeft;
    }
    // The hit area lies between the side bands, but the highlighted strip spans the full width;
    // the bottom band does the same.
    if (inside(w, 0, 4 * w, h)) {
        Zone = rect(0, 0, W, h);
        return alTop;
    }
    // Right and bottom bands run to W and H, so they take the remainder of the division: a width
    // of 503 gives a band from 400 to 503. Below a width of 5, w is 0 and this band covers the
    // whole area.
    if (inside(4 * w, 0, W, H)) {
        Zone = rect(4 * w, 0, W, H);
        return alRight;
    }
    if (inside(w, 4 * h, 4 * w, H)) {
        Zone = rect(0, 4 * h, W, H);
        return alBottom;
    }
    if (inside(w, h, 4 * w, 4 * h)) {
        Zone = rect(w, h, 4 * w, 4 * h);
        return alClient;
    }
    Zone = QRect();
    return alNone;
}

// Decides whether a form may be dropped on another. The target's group set must hold the dragged
// form's group and both group ids must match; the set is checked in that direction only.
bool DockableFormAcceptsDrop(const TDockableFormBase& Target, const TDockableFormBase& Dragged, bool DraggedIsTabHost,
                             bool TargetInPanel, TAlign Zone)
{
    if (!Target.DockGroupSet.count(Dragged.DockGroup) || Dragged.DockGroupId != Target.DockGroupId)
        return false;
    if (Zone == alNone)
        return false;
    // A target in a panel takes a plain form on any side or in the centre. A tab host, or a target
    // outside a panel, leaves only the centre.
    if (TargetInPanel && !DraggedIsTabHost)
        return true;
    return Zone == alClient;
}

}  // namespace vialtro
