#pragma once
// The look of the main window's menus: a coloured icon column on the left
// of every drop-down, a blue-tinted selection frame, shortcut texts in bold
// accent colour, bold captions marked by the prefix "@B", and large
// recent-file items with a project's picture, name, path and date.
//
// TMenuStyle paints the menu bar and the drop-downs of every widget it is
// set on; TRecentFileMenuItem is one recent-file item. The metrics are
// sizes at 96 pixels per inch scaled by the screen's, halves rounded to
// even.
#include <QProxyStyle>
#include <QWidgetAction>

#include <filesystem>

namespace vialtro {

struct TMenuMetrics {
    int TopLevelInset = 4;
    int IconColumnWidth = 32;
    int IconTextGap = 8;
    int RightMargin = 16;
    int ItemHeight = 24;
    int SeparatorTextWidth = 64;
    int SeparatorHeight = 16;
    int ItemMinWidth = 64;
    int ShortcutGap = 32;
    int NoShortcutWidth = 0;

    static TMenuMetrics ForPpi(double ppi);
};

// n at 96 pixels per inch scaled to ppi, halves to even.
int ScaleToPpi(int n, double ppi);

// The measures of the items: caption width T and shortcut width S (0 or
// less: no shortcut) in pixels.
QSize MeasureMenuItem(const TMenuMetrics& m, int captionWidth, int shortcutWidth);
QSize MeasureMenuSeparator(const TMenuMetrics& m);
int MeasureMenuTopLevel(const TMenuMetrics& m, int captionWidth);
QSize MeasureRecentFileMenuItem(double ppi);

// The caption shown and whether it is bold: "@B" at the start of the
// caption with its ampersands removed makes the rest bold.
struct TMenuCaption {
    QString Text;
    bool Bold = false;
};
TMenuCaption MenuCaptionStyle(const QString& caption);

// A path for a recent-file item: whole up to 48 characters, else "..." and
// its last 45.
QString ShortenedMenuPath(const QString& path);

// The menu colours, from the palette's button and base colours.
struct TMenuColors {
    QColor Accent, AccentDark, Menu, Select;
    static TMenuColors From(const QPalette& palette);
};
QColor LerpColor(const QColor& a, const QColor& b, double t);

class TMenuStyle;
// The style of the main windows' menus, made at its first use for the
// primary screen's pixels per inch; it lives to the end of the program.
TMenuStyle& MainMenuStyle();
// Gives the menu and all its sub-menus that style.
void SetMenuOwnerDraw(QWidget* menu);

class TMenuStyle : public QProxyStyle {
    Q_OBJECT
public:
    // ppi 0: the primary screen's at first use.
    explicit TMenuStyle(double ppi = 0);

    const TMenuMetrics& Metrics() const { return FMetrics; }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;

private:
    TMenuMetrics FMetrics;
};

// One recent project file in a menu. The caption holds the full path; the
// item paints its name, path, picture, date and shortcut itself. A click
// triggers the action.
class TRecentFileMenuItem : public QWidgetAction {
    Q_OBJECT
public:
    TRecentFileMenuItem(const std::filesystem::path& file, QObject* parent);

    const std::filesystem::path& FileName() const { return FFile; }
    // The shortcut the item shows ("Ctrl+1"); the File menu's items also
    // answer it, the drop-down's only show it.
    QString ShortcutText;

protected:
    QWidget* createWidget(QWidget* parent) override;

private:
    std::filesystem::path FFile;
};

}  // namespace vialtro
