/*
 * Draws the application's menus in its own look: an orange-tinted icon column, a text part, bold
 * shortcuts, and tall rows for recent files. Sizes are given for 96 ppi and scaled through
 * TMenuMetrics, while colours are mixed from the palette through TMenuColors. TMenuStyle uses both
 * to measure and paint ordinary items, and SetMenuOwnerDraw puts the shared style on a menu and
 * its submenus. A recent-file row is a widget made by its action, which paints itself with the
 * same metrics and colours and handles its own mouse input. Measuring and painting must agree on
 * the same columns and gaps, or text gets cut off.
 */
#include "app/menu_painting.h"

#include "app/file_list.h"
#include "ui/form_translation.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionMenuItem>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace vialtro {

// Under the default rounding mode halves go to the even number: at 144 ppi, 5 gives 7.5 and so 8,
// but 3 gives 4.5 and so 4.
int ScaleToPpi(int n, double ppi) { return static_cast<int>(std::nearbyint(n * ppi / 96.0)); }

TMenuMetrics TMenuMetrics::ForPpi(double ppi)
{
    TMenuMetrics m;
    // Scales the start values in place through pointers. A metric left out of this list keeps its
    // 96 ppi value on every screen.
    for (int* v : {&m.TopLevelInset, &m.IconColumnWidth, &m.IconTextGap, &m.RightMargin, &m.ItemHeight,
                   &m.SeparatorTextWidth, &m.SeparatorHeight, &m.ItemMinWidth, &m.ShortcutGap, &m.NoShortcutWidth})
        *v = ScaleToPpi(*v, ppi);
    return m;
}

// An item without a shortcut reserves NoShortcutWidth in place of the text and its gap. The sum
// follows the columns that drawControl paints, from left to right, and is then raised to
// ItemMinWidth if it is narrower.
QSize MeasureMenuItem(const TMenuMetrics& m, int captionWidth, int shortcutWidth)
{
    const int shortcut = shortcutWidth <= 0 ? m.NoShortcutWidth : shortcutWidth + m.ShortcutGap;
    const int width = m.IconColumnWidth + m.IconTextGap + captionWidth + shortcut + m.RightMargin;
    return {std::max(width, m.ItemMinWidth), m.ItemHeight};
}

// Takes a fixed text width and is not raised to ItemMinWidth, so a separator by itself does not
// set the menu's width to that minimum.
QSize MeasureMenuSeparator(const TMenuMetrics& m)
{
    return {m.IconColumnWidth + m.IconTextGap + m.SeparatorTextWidth + m.RightMargin, m.SeparatorHeight};
}

int MeasureMenuTopLevel(const TMenuMetrics& m, int captionWidth) { return captionWidth + 2 * m.TopLevelInset; }

// At 144 ppi the factor is 1.5 and the row is 576 by 240 pixels. The height has to hold the rows
// stacked in TRecentFileItemWidget::paintEvent: at 96 ppi the date starts at 24 + 16 + 104 = 144,
// which leaves 16 pixels for it.
QSize MeasureRecentFileMenuItem(double ppi)
{
    const double s = ppi / 96.0;
    return {static_cast<int>(std::lround(384 * s)), static_cast<int>(std::lround(160 * s))};
}

// The marker "@B" asks for bold type. Mnemonic signs are removed before the test, so "&@BOpen" and
// "@B&Open" both give a bold "Open". A bold caption thus loses its mnemonic, while any other
// caption is returned with its "&" for the painter to underline.
TMenuCaption MenuCaptionStyle(const QString& caption)
{
    QString plain = caption;
    plain.remove('&');
    if (plain.startsWith("@B"))
        return {plain.mid(2), true};
    return {caption, false};
}

// Keeps the end of the path, where the file name is. 48 characters pass unchanged; 49 or more
// become three dots and the last 45, again 48 in all.
QString ShortenedMenuPath(const QString& path)
{
    if (path.size() <= 48)
        return path;
    return "..." + path.right(45);
}

// Mixes each channel in a straight line: t = 0 gives a, t = 1 gives b. Alpha is not carried over,
// so the result is opaque. A grey of 0.8 mixed halfway with the orange (1, 0.5, 0) gives (0.9,
// 0.65, 0.4).
QColor LerpColor(const QColor& a, const QColor& b, double t)
{
    auto mix = [t](double x, double y) { return x + t * (y - x); };
    return QColor::fromRgbF(static_cast<float>(mix(a.redF(), b.redF())), static_cast<float>(mix(a.greenF(), b.greenF())),
                            static_cast<float>(mix(a.blueF(), b.blueF())));
}

TMenuColors TMenuColors::From(const QPalette& palette)
{
    const QColor orange = QColor::fromRgbF(1, 0.5f, 0);
    const QColor blue = QColor::fromRgbF(0, 0, 1);
    // The colours of enabled items, also for a disabled one.
    const QColor face = palette.color(QPalette::Active, QPalette::Button);
    TMenuColors c;
    c.Accent = LerpColor(face, orange, 0.5);
    c.AccentDark = LerpColor(face, orange, 0.75);
    c.Menu = palette.color(QPalette::Active, QPalette::Base);
    // Needs c.Menu from the line before. On a white menu this gives (0.5, 0.5, 1).
    c.Select = LerpColor(c.Menu, blue, 0.5);
    return c;
}

namespace {

double ScreenPpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

// The icon column and the text part of an item's rectangle.
void DrawMenuItemBackground(QPainter& p, const TMenuMetrics& m, const TMenuColors& c, const QRect& r, bool selected)
{
    const QRect icon(r.left(), r.top(), m.IconColumnWidth, r.height());
    const QRect text(r.left() + m.IconColumnWidth, r.top(), r.width() - m.IconColumnWidth, r.height());
    if (!selected) {
        p.fillRect(icon, c.Accent);
        p.fillRect(text, c.Menu);
        return;
    }
    // A selected row is tinted a quarter of the way to the selection colour and outlined at three
    // quarters. The icon part lacks a right line and the text part a left one, so the two outlines
    // join into one frame around the row.
    p.fillRect(icon, LerpColor(c.Accent, c.Select, 0.25));
    p.fillRect(text, LerpColor(c.Menu, c.Select, 0.25));
    p.setPen(LerpColor(c.Accent, c.Select, 0.75));
    p.drawLine(icon.bottomLeft(), icon.bottomRight());
    p.drawLine(icon.topLeft(), icon.bottomLeft());
    p.drawLine(icon.topLeft(), icon.topRight());
    p.setPen(LerpColor(c.Menu, c.Select, 0.75));
    p.drawLine(text.topLeft(), text.topRight());
    p.drawLine(text.topRight(), text.bottomRight());
    p.drawLine(text.bottomLeft(), text.bottomRight());
}

// An item's icon as drawn: transparent where the colour key magenta is, in
// grey at half strength unless selected.
QImage MakeMenuGlyph(const QImage& source, bool selected)
{
    // The loop reads each row as QRgb values, which needs this 32-bit layout. Its alpha is not
    // premultiplied, so the colour key and the grey average work on the true colours.
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            QRgb px = row[x];
            // The mask leaves alpha out of the comparison, so magenta of any opacity counts as the
            // key.
            if ((px & 0xFFFFFF) == 0xFF00FF) {
                row[x] = 0;
                continue;
            }
            if (!selected) {
                // The plain average of the channels: (200, 100, 30) gives 330 / 3 = 110. Alpha is
                // kept; the half strength comes from the painter's opacity in drawControl.
                const int grey = (qRed(px) + qGreen(px) + qBlue(px)) / 3;
                px = qRgba(grey, grey, grey, qAlpha(px));
            }
            row[x] = px;
        }
    }
    return image;
}

QFont BoldOf(QFont font)
{
    font.setBold(true);
    return font;
}

}  // namespace

// A ppi of zero or less means the primary screen's value. The metrics are fixed here, so a later
// change of resolution does not reach an existing style.
TMenuStyle::TMenuStyle(double ppi) : QProxyStyle() { FMetrics = TMenuMetrics::ForPpi(ppi > 0 ? ppi : ScreenPpi()); }

QSize TMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                   const QWidget* widget) const
{
    if (type == CT_MenuItem) {
        if (const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            if (mi->menuItemType == QStyleOptionMenuItem::Separator)
                return MeasureMenuSeparator(FMetrics);
            // Qt hands over caption and shortcut in one string, parted by a tab. With no tab the
            // second part is empty and counts as width 0.
            const QString caption = mi->text.section('\t', 0, 0);
            const QString shortcut = mi->text.section('\t', 1);
            QString shown = caption;
            shown.remove('&');
            const int t = mi->fontMetrics.horizontalAdvance(shown);
            // Measured in bold because drawControl draws the shortcut of an enabled item in bold,
            // which is usually wider.
            const int s = shortcut.isEmpty() ? 0 : QFontMetrics(BoldOf(mi->font)).horizontalAdvance(shortcut);
            return MeasureMenuItem(FMetrics, t, s);
        }
    }
    if (type == CT_MenuBarItem) {
        if (const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            QString shown = mi->text;
            shown.remove('&');
            // The height is the larger of Qt's proposal and the font height plus 8 pixels, so tall
            // fonts are not clipped.
            return {MeasureMenuTopLevel(FMetrics, mi->fontMetrics.horizontalAdvance(shown)),
                    std::max(size.height(), mi->fontMetrics.height() + 8)};
        }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

// Handles the menu bar and menu items completely and passes everything else to the base style.
// Each branch that calls save has to call restore before it returns, since the painter is shared
// with the caller.
void TMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    const TMenuColors colors = TMenuColors::From(option->palette);
    const QPalette& pal = option->palette;
    if (element == CE_MenuBarEmptyArea) {
        painter->fillRect(option->rect, pal.color(QPalette::Button));
        return;
    }
    if (element == CE_MenuBarItem) {
        const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (!mi)
            return;
        const QRect r = option->rect;
        const bool open = option->state & State_Sunken;
        // An open top-level item can be both selected and sunken; open wins, so the accent colour
        // marks only an item that is hovered or chosen but not dropped down.
        const bool hot = (option->state & State_Selected) && !open;
        const bool enabled = option->state & State_Enabled;
        painter->save();
        painter->fillRect(r, pal.color(QPalette::Button));
        if (open) {
            painter->fillRect(r, colors.Menu);
            painter->setPen(pal.color(QPalette::Dark));
            // Left, top and right only. The bottom stays open so that the item runs into the menu
            // below it.
            painter->drawLine(r.bottomLeft(), r.topLeft());
            painter->drawLine(r.topLeft(), r.topRight());
            painter->drawLine(r.topRight(), r.bottomRight());
        }
        const QRect text = r.adjusted(FMetrics.TopLevelInset, 0, -FMetrics.TopLevelInset, 0);
        painter->setPen(!enabled ? pal.color(QPalette::Disabled, QPalette::WindowText)
                        : hot    ? colors.Accent
                                 : pal.color(QPalette::WindowText));
        painter->setFont(mi->font);
        painter->drawText(text, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, mi->text);
        painter->restore();
        return;
    }
    if (element == CE_MenuItem) {
        const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (!mi)
            return;
        const QRect r = option->rect;
        const bool selected = option->state & State_Selected;
        const bool enabled = option->state & State_Enabled;
        painter->save();
        if (mi->menuItemType == QStyleOptionMenuItem::EmptyArea) {
            painter->fillRect(r, colors.Menu);
            painter->restore();
            return;
        }
        // Disabled items and separators get the plain background even when they are the selected
        // one.
        DrawMenuItemBackground(*painter, FMetrics, colors, r, selected && enabled &&
                                                              mi->menuItemType != QStyleOptionMenuItem::Separator);
        if (mi->menuItemType == QStyleOptionMenuItem::Separator) {
            painter->setPen(QColor(0xC0, 0xC0, 0xC0));
            const int y = r.top() + r.height() / 2;
            painter->drawLine(r.left() + FMetrics.IconColumnWidth + FMetrics.IconTextGap, y,
                              r.right() - FMetrics.RightMargin, y);
            painter->restore();
            return;
        }
        if (!mi->icon.isNull()) {
            // Leaves 4 pixels free on each side of the column and 2 above and below; the tighter
            // of the two limits sets the square.
            const int side = std::min(FMetrics.IconColumnWidth - 8, r.height() - 4);
            const QImage glyph = MakeMenuGlyph(mi->icon.pixmap(QSize(side, side)).toImage(), selected);
            if (glyph.width() > 1) {
                painter->setOpacity(selected ? 1.0 : 128.0 / 255.0);
                painter->drawImage(QPoint(r.left() + (FMetrics.IconColumnWidth - glyph.width()) / 2,
                                          r.top() + (r.height() - glyph.height()) / 2),
                                   glyph);
                // Caption and shortcut are drawn later with the same painter and would otherwise
                // come out half transparent.
                painter->setOpacity(1.0);
            }
        } else if (mi->checked) {
            // The tick is drawn only for an item without an icon, since both use the same column.
            painter->setPen(QPen(pal.color(QPalette::Text), 2));
            const int cx = r.left() + FMetrics.IconColumnWidth / 2, cy = r.center().y();
            painter->drawLine(cx - 5, cy, cx - 1, cy + 4);
            painter->drawLine(cx - 1, cy + 4, cx + 6, cy - 4);
        }
        const QRect text(r.left() + FMetrics.IconColumnWidth + FMetrics.IconTextGap, r.top(),
                         r.width() - FMetrics.IconColumnWidth - FMetrics.IconTextGap - FMetrics.RightMargin,
                         r.height());
        const TMenuCaption caption = MenuCaptionStyle(mi->text.section('\t', 0, 0));
        // Bold applies to the caption alone; the font is set again for the shortcut below.
        painter->setFont(caption.Bold ? BoldOf(mi->font) : mi->font);
        painter->setPen(enabled ? pal.color(QPalette::Text) : pal.color(QPalette::Disabled, QPalette::Text));
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                          caption.Text);
        const QString shortcut = mi->text.section('\t', 1);
        if (!shortcut.isEmpty()) {
            painter->setFont(enabled ? BoldOf(mi->font) : mi->font);
            painter->setPen(enabled ? colors.Accent : pal.color(QPalette::Disabled, QPalette::Text));
            // Shares the rectangle of the caption, aligned to the other end. They stay apart
            // because MeasureMenuItem adds ShortcutGap to the width.
            painter->drawText(text, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, shortcut);
        }
        if (mi->menuItemType == QStyleOptionMenuItem::SubMenu) {
            // The arrow of a submenu, in the right margin.
            const int cx = r.right() - FMetrics.RightMargin / 2, cy = r.center().y();
            painter->setPen(Qt::NoPen);
            painter->setBrush(enabled ? pal.color(QPalette::Text) : pal.color(QPalette::Disabled, QPalette::Text));
            const QPoint arrow[3] = {{cx - 2, cy - 4}, {cx + 2, cy}, {cx - 2, cy + 4}};
            painter->drawPolygon(arrow, 3);
        }
        painter->restore();
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void TMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    if (element == PE_PanelMenu || element == PE_FrameMenu) {
        painter->fillRect(option->rect, TMenuColors::From(option->palette).Menu);
        if (element == PE_FrameMenu) {
            painter->setPen(option->palette.color(QPalette::Dark));
            // A one-pixel pen draws the right and bottom lines just outside the rectangle, so it
            // is made one pixel smaller to keep the frame inside.
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        }
        return;
    }
    if (element == PE_PanelMenuBar) {
        painter->fillRect(option->rect, option->palette.color(QPalette::Button));
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int TMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_MenuHMargin:
    case PM_MenuVMargin:
    case PM_MenuBarItemSpacing:
    case PM_MenuBarHMargin:
    case PM_MenuBarVMargin:
        // No margins, so the icon column and the selection reach the menu's edge. The panel width
        // of 1 below leaves room for the frame line from drawPrimitive.
        return 0;
    case PM_MenuPanelWidth:
    case PM_MenuBarPanelWidth:
        return 1;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int TMenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const
{
    if (hint == SH_Menu_FlashTriggeredItem || hint == SH_Menu_FadeOutOnHide)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

TMenuStyle& MainMenuStyle()
{
    // Made on first use and never deleted, because setStyle does not take ownership and widgets
    // may hold the pointer until the program ends. The first call needs a running QGuiApplication,
    // as the constructor asks for the screen.
    static TMenuStyle* style = new TMenuStyle();
    return *style;
}

// Works down through the submenus present at the time of the call; one added later needs a call of
// its own. Null is ignored.
void SetMenuOwnerDraw(QWidget* menu)
{
    if (!menu)
        return;
    menu->setStyle(&MainMenuStyle());
    // The click that closes a menu does not reach the window under it.
    if (qobject_cast<QMenu*>(menu))
        menu->setAttribute(Qt::WA_NoMouseReplay);
    for (QAction* a : menu->actions())
        if (QMenu* sub = a->menu())
            SetMenuOwnerDraw(sub);
}

// ---------------------------------------------------------------------------

namespace {

// The row of one recent file: name, shortened path, picture, then date and shortcut. It covers its
// place in the menu, so it has to report hovering and clicks to the menu and the action itself.
class TRecentFileItemWidget : public QWidget {
public:
    TRecentFileItemWidget(TRecentFileMenuItem* action, QWidget* parent) : QWidget(parent), FAction(action)
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
        const QFileInfo info(QString::fromStdString(action->FileName().string()));
        // The date is read once, when the row is made. For a file that does not exist it stays
        // empty and the row is drawn without it.
        if (info.exists())
            FDate = InterfaceLocale().toString(info.lastModified(), QLocale::LongFormat);
    }

    QSize sizeHint() const override { return MeasureRecentFileMenuItem(logicalDpiX()); }

protected:
    // Works from top to bottom by moving the top edge of one text rectangle, whose bottom stays
    // put. At 144 ppi the steps are 36, 24 and 152 pixels, so the date starts at 212 of the row's
    // 240.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const double s = logicalDpiX() / 96.0;
        const TMenuMetrics m = TMenuMetrics::ForPpi(logicalDpiX());
        const TMenuColors colors = TMenuColors::From(palette());
        const bool selected = Selected();
        const bool enabled = FAction->isEnabled();
        const QRect r = rect();
        const QColor bar = palette().color(QPalette::Highlight).lighter(170);
        p.fillRect(QRect(r.left(), r.top(), m.IconColumnWidth, r.height()), selected ? bar : colors.Accent);
        p.fillRect(QRect(r.left() + m.IconColumnWidth, r.top(), r.width() - m.IconColumnWidth, r.height()),
                   selected ? bar : colors.Menu);
        QRect text(r.left() + m.IconColumnWidth + m.IconTextGap, r.top(),
                   r.width() - m.IconColumnWidth - m.IconTextGap - m.RightMargin, r.height());
        const QColor ink = enabled ? palette().color(QPalette::Text) : palette().color(QPalette::Disabled, QPalette::Text);
        const QString path = QString::fromStdString(FAction->FileName().string());
        QFont name = font();
        name.setBold(true);
        name.setPointSize(10);
        p.setFont(name);
        p.setPen(ink);
        p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   QString::fromStdString(FAction->FileName().filename().string()));
        text.setTop(text.top() + static_cast<int>(std::lround(24 * s)));
        QFont small = font();
        small.setPointSize(8);
        p.setFont(small);
        p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, ShortenedMenuPath(path));
        text.setTop(text.top() + static_cast<int>(std::lround(16 * s)));
        // The picture of the project, as the start page shows it; its place
        // holder for a file without one.
        const QRect picture(text.left(), text.top(), static_cast<int>(std::lround(128 * s)),
                            static_cast<int>(std::lround(96 * s)));
        if (!FPictureRead) {
            // Set before the attempt, so a file without a picture is not read again at each
            // repaint.
            FPictureRead = true;
            std::string message;
            if (const std::optional<TRgbImage> thumbnail = welcome::ReadProjectThumbnail(FAction->FileName(), message)) {
                FPicture = QImage(thumbnail->Width, thumbnail->Height, QImage::Format_RGB888);
                // Copied row by row because QImage pads each line to a multiple of 4 bytes while
                // the source is packed: a width of 5 takes 15 bytes in the source and 16 in the
                // image.
                for (int y = 0; y < thumbnail->Height; ++y)
                    std::memcpy(FPicture.scanLine(y), thumbnail->Pixels.data() + size_t(y) * thumbnail->Width * 3,
                                size_t(thumbnail->Width) * 3);
            }
        }
        p.setPen(colors.AccentDark);
        p.setBrush(colors.Accent);
        if (FPicture.isNull()) {
            p.drawRect(picture);
        } else {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(picture, FPicture);
            // Without this the frame would be filled with the accent colour and cover the picture
            // just drawn.
            p.setBrush(Qt::NoBrush);
            p.drawRect(picture);
        }
        // The 8 pixels below the picture are not scaled; only the 96 of the picture's height are.
        text.setTop(text.top() + static_cast<int>(std::lround(96 * s + 8)));
        p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, FDate);
        const QString shortcut = FAction->ShortcutText;
        QFont sc = small;
        sc.setBold(enabled);
        p.setFont(sc);
        p.setPen(enabled ? colors.Accent : palette().color(QPalette::Disabled, QPalette::Text));
        p.drawText(text, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, shortcut);
    }

    void enterEvent(QEnterEvent*) override
    {
        // Makes the hovered row the menu's active one, which Selected reads when painting, so
        // mouse and keyboard share one highlight.
        if (auto* menu = qobject_cast<QMenu*>(parentWidget()))
            menu->setActiveAction(FAction);
        update();
    }
    void leaveEvent(QEvent*) override { update(); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // A release outside the row cancels the click, and a disabled row leaves the menus open.
        if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint()) || !FAction->isEnabled())
            return;
        // The menus close first, as for any item.
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* menu = qobject_cast<QMenu*>(w))
                menu->close();
        // Comes last: nothing of this widget is used after it, whatever the action's handlers do
        // to the menu.
        FAction->trigger();
    }

private:
    // In a menu the active action decides, so keyboard selection counts too. In any other parent
    // only the mouse position does.
    bool Selected() const
    {
        if (const auto* menu = qobject_cast<const QMenu*>(parentWidget()))
            return menu->activeAction() == FAction;
        return underMouse();
    }

    TRecentFileMenuItem* FAction;
    QString FDate;
    // The project's picture, read when the item is first drawn.
    bool FPictureRead = false;
    QImage FPicture;
};

}  // namespace

TRecentFileMenuItem::TRecentFileMenuItem(const std::filesystem::path& file, QObject* parent)
    : QWidgetAction(parent), FFile(file)
{
    setText(QString::fromStdString(file.string()));
}

// Qt calls this for each menu the action is put in, so one action can have several rows, each with
// its own date and picture.
QWidget* TRecentFileMenuItem::createWidget(QWidget* parent) { return new TRecentFileItemWidget(this, parent); }

}  // namespace vialtro
