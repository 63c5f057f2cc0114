/*
 * Runs the three drop-down pickers for colour, line type and line width. The combo box items are
 * blank; the content lives in a parallel Rows vector that Fill builds from the shared tables and
 * the project, so Options must be set before Fill. The closed field and the open list both draw
 * through DrawRow, with RowName and NameRect supplying the text and its place to the size
 * calculation too. Selecting a descriptor finds its row, adding one for an unlisted colour or
 * width, and the GetSelected functions turn the row back into a descriptor. Picking an "other" row
 * asks the user for a value and falls back to StoredItemIndex when none comes.
 */
#include "ui/controls/vialtro_selectors.h"

#include "core/global_texts.h"
#include "core/shared_tools.h"
#include "core/translate.h"
#include "document/project.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/line_pattern.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/viewport.h"
#include "graphics/line_type.h"
#include "ui/controls/drawing_tables.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QInputDialog>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QStyleOptionComboBox>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace vialtro {

namespace {

// Draws list rows by passing them back to the picker. The picker is also its QObject parent, so Qt
// deletes the delegate with it and the reference stays valid for the delegate's lifetime.
class TSelectorDelegate : public QStyledItemDelegate {
public:
    explicit TSelectorDelegate(TStyleSelector& Selector) : QStyledItemDelegate(&Selector), FSelector(Selector) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        FSelector.DrawRow(*painter, index.row(), option.rect, option.state & QStyle::State_Selected);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {option.rect.width(), FSelector.RowHeight(index.row())};
    }

private:
    TStyleSelector& FSelector;
};

// Rounds to the nearest pixel, with halves going to the even number in the default rounding mode:
// 2 at a scale of 1.25 is 2.5 and gives 2.
int32_t Scaled(double v, double s) { return static_cast<int32_t>(std::nearbyint(v * s)); }

void FillBackground(QPainter& p, const QRect& r, bool selected)
{
    p.fillRect(r, QApplication::palette().color(selected ? QPalette::Highlight : QPalette::Base));
}

// Disabled wins over selected, so a greyed picker stays grey even on a highlighted row.
void DrawName(QPainter& p, const QRect& r, const std::string& text, bool selected, bool enabled)
{
    const QPalette& pal = QApplication::palette();
    p.setPen(!enabled ? pal.color(QPalette::Disabled, QPalette::Text)
                      : selected ? pal.color(QPalette::HighlightedText) : QColor(Qt::black));
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(text));
}

// A sample rendered by the engine in a gamma of 2.2: the background raised
// to 2.2 before drawing (black stays black), the picture brought back after.
QImage EngineSample(int32_t w, int32_t h, const QColor& background, int32_t scissorInset,
                    const std::function<void(int32_t, int32_t)>& draw)
{
    // At least one pixel each way, because a very narrow field can leave no room for the sample
    // and an image of size 0 would be null.
    QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    std::unique_ptr<polyra::vcTSurface> surface;
    polyra::vcTViewport* viewport = nullptr;
    // The two pushes are undone in reverse order below, and the viewport is unset between the
    // pops. All of it must happen before return, when the local surface the viewport draws on is
    // destroyed.
    polyra::vcPushState(polyra::vcsmViewport);
    polyra::vcCreateSurfaceViewport(surface, image.width(), image.height(), viewport);
    polyra::vcSetViewport(viewport);
    polyra::vcPushState(polyra::vcsmAll);
    polyra::vcSetTransformation(false);
    // A channel of 128 becomes 56 here and the table further down turns 56 back into 128, so the
    // background matches the palette colour around the sample; 0 and 255 map to themselves.
    const auto lin = [](int c) { return static_cast<uint32_t>(std::lround(std::pow(c / 255.0, 2.2) * 255)); };
    surface->Fill(0xFF000000u | (lin(background.red()) << 16) | (lin(background.green()) << 8) | lin(background.blue()), 1);
    // The inset trims the left and right ends, so a callback may draw over the full width and
    // still leave a margin.
    viewport->SetScissor(scissorInset, 0, image.width() - scissorInset, image.height());
    draw(image.width(), image.height());
    polyra::vcPopState();
    polyra::vcSetViewport(nullptr);
    polyra::vcPopState();
    // Only 256 inputs exist, so the power is worked out once for each value rather than three
    // times for each pixel.
    uint8_t back[256];
    for (int i = 0; i < 256; ++i)
        back[i] = static_cast<uint8_t>(std::lround(std::pow(i / 255.0, 1 / 2.2) * 255));
    for (int y = 0; y < image.height(); ++y) {
        // Source and target rows are each looked up by y, so the two buffers need not have the
        // same row length.
        const uint8_t* src = surface->GetScanlineOffset(y);
        auto* dst = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const uint32_t px = reinterpret_cast<const uint32_t*>(src)[x];
            // The top byte is forced to FF, which Format_RGB32 expects, whatever the engine left
            // there.
            dst[x] = 0xFF000000u | (uint32_t(back[(px >> 16) & 0xFF]) << 16) | (uint32_t(back[(px >> 8) & 0xFF]) << 8) |
                     back[px & 0xFF];
        }
    }
    return image;
}

// The by-layer band of a line sample: short diagonal strokes 3 pixels
// apart from the right, inside a thin outline 4 pixels high.
void ByLayerBand(QPainter& p, const QRect& r)
{
    const int mid = r.center().y();
    const QRect band(r.left() + 4, mid - 2, r.width() - 8, 4);
    p.setPen(Qt::black);
    p.drawRect(band);
    // Each stroke runs 4 pixels to the left on its way down, and the condition stops before one
    // would cross the left edge. For a sample 50 wide starting at 0, the band spans 4 to 45 and
    // the strokes start at 44, 41 and so on to 11.
    for (int x = band.right() - 1; x - 4 > band.left(); x -= 3)
        p.drawLine(x, band.top(), x - 4, band.bottom());
}

}  // namespace

TStyleSelector::TStyleSelector(QWidget* Parent) : QComboBox(Parent)
{
    setItemDelegate(new TSelectorDelegate(*this));
}

// 96 dots per inch is a scale of 1; at 144 the scale is 1.5 and a 16 pixel row becomes 24. Without
// a screen the sizes stay unscaled.
double TStyleSelector::DPIScale() const
{
    const QScreen* s = screen();
    return s ? s->logicalDotsPerInch() / 96.0 : 1.0;
}

// The style decides how much of the control the frame and arrow take, so the room for a row is
// asked for, not computed.
QRect TStyleSelector::FieldRect() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
}

void TStyleSelector::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // With nothing chosen, only the frame and arrow are shown.
    if (currentIndex() < 0)
        return;
    const QRect field = FieldRect();
    // Keeps samples and long names from running over the arrow.
    painter.setClipRect(field);
    DrawRow(painter, currentIndex(), field, false);
}

// The items are blank, so the base class hint knows nothing of the names' widths. The widest need
// among the rows is measured here and the frame's share added to it.
QSize TStyleSelector::sizeHint() const
{
    QSize hint = QComboBox::sizeHint();
    // The frame and the arrow around the field, and the field's height.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // 400 is a trial width: what the style takes from it is the frame's share. If the field comes
    // out 376 wide, the share is 24, and names needing 120 give a hint of 144.
    option.rect = QRect(0, 0, 400, hint.height());
    const QRect sample = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The narrowest field whose every row shows its name whole there.
    const QFontMetrics metrics = fontMetrics();
    int field = 0;
    for (int32_t i = 0; i < count(); ++i) {
        const int text = metrics.horizontalAdvance(QString::fromStdString(RowName(i)));
        int w = text;
        // NameRect is the picker's own rule, so the width is found by trying rather than by
        // inverting it. With the colour picker at scale 1 and a field 16 high, the name gets w -
        // 23 pixels, so a 50 pixel name needs 73. The limit of 1024 ends the search if a row never
        // offers enough room.
        while (w < text + 1024 && NameRect(i, QRect(0, 0, w, sample.height())).width() < text)
            ++w;
        field = std::max(field, w);
    }
    hint.setWidth(std::max(hint.width(), field + 400 - sample.width()));
    return hint;
}

// Equal to the hint, so a layout that respects minimum sizes cannot cut a name.
QSize TStyleSelector::minimumSizeHint() const { return sizeHint(); }

// Reports what paintEvent shows, using the same name and rectangle functions; Cut is set when the
// name is wider than its room.
std::vector<TPaintedText> TStyleSelector::PaintedTexts() const
{
    if (currentIndex() < 0)
        return {};
    const QString text = QString::fromStdString(RowName(currentIndex()));
    const QRect room = NameRect(currentIndex(), FieldRect());
    return {{text, room, fontMetrics().horizontalAdvance(text) > room.width()}};
}

// Must follow every change to the number of rows, since an item's index is its index in Rows.
// Signals are blocked so that emptying and refilling does not look like a new choice; a caller
// that cares about the selection has to set it again afterwards.
void TStyleSelector::SyncItems(int32_t Count)
{
    const QSignalBlocker block(this);
    QComboBox::clear();
    for (int32_t i = 0; i < Count; ++i)
        addItem(QString());
}

// ---- colours ------------------------------------------------------------------

TColorSelector::TColorSelector(QWidget* Parent) : TStyleSelector(Parent)
{
    // Qt emits activated for the user's choices only, so selecting a row from code does not run
    // Chosen or open the dialog.
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &TColorSelector::Chosen);
    PickColor = [this](uint32_t& rgb) {
        const QColor c = QColorDialog::getColor(QColor::fromRgb(rgb), this);
        // A cancelled dialog gives an invalid colour; rgb is then left untouched and false tells
        // Chosen to go back.
        if (!c.isValid())
            return false;
        rgb = static_cast<uint32_t>(c.rgb() & 0xFFFFFF);
        return true;
    };
}

// The picker's own unlisted colour is not forgotten: the next Fill brings its row back.
void TColorSelector::Clear()
{
    Rows.clear();
    SyncItems(0);
}

// The order is fixed: by-layer first, so its index is 0, then the table, the project's colours,
// the picker's own unlisted colour, and the "other" row last.
void TColorSelector::BuildRows()
{
    const double s = DPIScale();
    Rows.clear();
    ByLayerIndex = -1;
    if (Options & clsIncludeByLayer) {
        ByLayerIndex = 0;
        Rows.push_back({clsByLayer, Scaled(16, s), ByLayerText, ByLayerColor});
    }
    for (const TDrawingColor& c : DrawingColors)
        Rows.push_back({clsColor, Scaled(16, s), c.Name, c.RGB});
    if (Project)
        for (const TDrawingColor& c : Project->CustomColors)
            Rows.push_back({clsColor, Scaled(16, s), c.Name, c.RGB});
    if (CustomColorValid)
        Rows.push_back({clsColor, Scaled(16, s), CustomColorName, CustomColor});
    if (Options & clsIncludeOtherColor)
        Rows.push_back({clsOtherColor, Scaled(32, s), TranslateText("Άλλο χρώμα") + "...", 0});
    SyncItems(static_cast<int32_t>(Rows.size()));
}

void TColorSelector::Fill(TProject* AProject)
{
    // The pointer is kept for later selections, which may add to the project, so the project must
    // stay alive while the picker is used. Null is allowed and leaves out the project's rows.
    Project = AProject;
    BuildRows();
}

void TColorSelector::SelectColorDescriptor(int32_t ColorDescriptor)
{
    if (ColorDescriptor == -1) {
        if (ByLayerIndex < 0)
            throw ESelectorError("TColorSelector.SelectColorDescriptor: ByLayer not included");
        setCurrentIndex(ByLayerIndex);
        StoredItemIndex = currentIndex();
        return;
    }
    // The top byte is dropped, so 0xFF123456 and 0x123456 find the same row.
    const uint32_t c = static_cast<uint32_t>(ColorDescriptor) & 0xFFFFFF;
    // Black and white are one entry: asking for either matches a row holding 0 or 0xFFFFFF. Other
    // colours must match exactly, and the first match wins.
    const bool blackWhite = c == 0 || c == 0xFFFFFF;
    const auto find = [&] {
        for (size_t i = 0; i < Rows.size(); ++i)
            if (Rows[i].Tag == clsColor &&
                (blackWhite ? Rows[i].Color == 0 || Rows[i].Color == 0xFFFFFF : Rows[i].Color == c))
                return static_cast<int32_t>(i);
        return -1;
    };
    int32_t row = find();
    // An unlisted colour goes to the project if the option asks for it and there is one, otherwise
    // into the picker's single slot, overwriting what was there. After the rebuild the second
    // search finds the colour just added.
    if (row < 0) {
        if ((Options & clsAddCustomColors) && Project) {
            Project->CustomColors.push_back({RGBText(c), c});
        } else {
            CustomColorValid = true;
            CustomColor = c;
            CustomColorName = RGBText(c);
        }
        BuildRows();
        row = find();
    }
    setCurrentIndex(row);
    StoredItemIndex = currentIndex();
}

// Returns the colour stored in the row, so the shared black and white row gives the same answer
// whichever of the two was asked for. No selection and the "other" row both give 0.
int32_t TColorSelector::GetSelectedColorDescriptor() const
{
    const int i = currentIndex();
    if (i < 0 || i >= static_cast<int>(Rows.size()))
        return 0;
    const TColorSelectorRow& r = Rows[static_cast<size_t>(i)];
    return r.Tag == clsByLayer ? -1 : r.Tag == clsColor ? static_cast<int32_t>(r.Color) : 0;
}

void TColorSelector::Chosen(int Index)
{
    if (Index < 0 || Index >= static_cast<int>(Rows.size()))
        return;
    if (Rows[static_cast<size_t>(Index)].Tag != clsOtherColor) {
        StoredItemIndex = Index;
        return;
    }
    // While this is set, the "other" row shows a prompt in place of its name, so the field tells
    // the user what is awaited.
    SelectingOtherColor = true;
    // The dialog opens on black. What it returns has no top byte, so it can never be mistaken for
    // the by-layer value -1.
    uint32_t rgb = 0;
    if (PickColor && PickColor(rgb))
        SelectColorDescriptor(static_cast<int32_t>(rgb));
    else
        setCurrentIndex(StoredItemIndex);
    SelectingOtherColor = false;
    // Whichever way the question ended, the row now shown is the one a later cancel returns to.
    StoredItemIndex = currentIndex();
}

int32_t TColorSelector::RowHeight(int32_t Index) const
{
    return Index >= 0 && Index < static_cast<int32_t>(Rows.size()) ? Rows[static_cast<size_t>(Index)].Height : 16;
}

void TColorSelector::DrawRow(QPainter& p, int32_t Index, const QRect& R, bool Selected) const
{
    FillBackground(p, R, Selected);
    if (Index < 0 || Index >= static_cast<int32_t>(Rows.size()))
        return;
    const TColorSelectorRow& row = Rows[static_cast<size_t>(Index)];
    const double s = DPIScale();
    const int s2 = Scaled(2, s), s1 = Scaled(1, s);
    const QRect text = NameRect(Index, R);
    if (row.Tag == clsOtherColor) {
        if (SelectingOtherColor) {
            p.setPen(Qt::black);
            p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(TranslateText("Επιλέξτε χρώμα...")));
        } else {
            p.setPen(Qt::black);
            // The line along the top sets this row apart from the colours above it.
            p.drawLine(R.topLeft(), R.topRight());
            DrawName(p, text, row.Text, Selected, isEnabled());
        }
        return;
    }
    // The corners are inclusive: a row 16 high at 0, 0 and scale 1 gets a swatch from 2, 1 to 16,
    // 14. NameRect counts on its right edge being at the row's height.
    const QRect swatch(QPoint(R.left() + s2, R.top() + s1), QPoint(R.left() + R.height(), R.bottom() - s1));
    const bool split = row.Tag == clsColor && (row.Color == 0 || row.Color == 0xFFFFFF);
    if (row.Tag == clsByLayer && !(Options & clsByLayerInstantiated)) {
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.drawRect(swatch);
        // The strokes start 5, 8, 11 and 14 pixels left of the right edge and end near it 4, 7, 10
        // and 13 pixels down. These steps are in plain pixels and do not follow the screen scale.
        for (int i = 1; i <= 4; ++i)
            p.drawLine(swatch.right() - (3 * i + 2), swatch.top(), swatch.right() - 1, swatch.top() + 3 * i + 1);
    } else if (split) {
        // The two triangles share the diagonal from top left to bottom right; the lower is white,
        // the upper black, and the outline goes on last to cover their edges.
        const QPolygon lower({swatch.topLeft(), swatch.bottomLeft(), swatch.bottomRight()});
        const QPolygon upper({swatch.topLeft(), swatch.topRight(), swatch.bottomRight()});
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(lower);
        p.setBrush(Qt::black);
        p.drawPolygon(upper);
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.drawRect(swatch);
    } else {
        // For an instantiated by-layer row the colour is read at drawing time, not from the copy
        // made when the rows were built.
        const uint32_t c = row.Tag == clsByLayer ? ByLayerColor : row.Color;
        p.setPen(Qt::black);
        p.setBrush(QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
        p.drawRect(swatch);
        p.setBrush(Qt::NoBrush);
    }
    DrawName(p, text, row.Text, Selected, isEnabled());
}

// Has to agree with what DrawRow writes, because the picker's width is worked out from this text.
std::string TColorSelector::RowName(int32_t Index) const
{
    if (Index < 0 || Index >= static_cast<int32_t>(Rows.size()))
        return {};
    const TColorSelectorRow& row = Rows[static_cast<size_t>(Index)];
    return row.Tag == clsOtherColor && SelectingOtherColor ? TranslateText("Επιλέξτε χρώμα...") : row.Text;
}

// The "other" row has no swatch, so its name starts near the left edge and has almost the full
// width.
QRect TColorSelector::NameRect(int32_t Index, const QRect& R) const
{
    const double s = DPIScale();
    const int s2 = Scaled(2, s), s4 = Scaled(4, s);
    if (Index >= 0 && Index < static_cast<int32_t>(Rows.size()) && Rows[static_cast<size_t>(Index)].Tag == clsOtherColor)
        return {R.left() + s2, R.top(), R.width() - s2, R.height()};
    // Beside the swatch, which is as wide as the row is high.
    const int swatchRight = R.left() + R.height();
    return {swatchRight + s2 + s4, R.top(), R.right() - swatchRight - s2 - s4, R.height()};
}

// ---- line types ----------------------------------------------------------------

TLineTypeSelector::TLineTypeSelector(QWidget* Parent) : TStyleSelector(Parent) {}

void TLineTypeSelector::Clear()
{
    Rows.clear();
    SyncItems(0);
}

void TLineTypeSelector::Fill(TProject* AProject)
{
    Project = AProject;
    const int32_t h = Scaled(24, DPIScale());
    Rows.clear();
    ByLayerIndex = -1;
    if (Options & ltsIncludeByLayer) {
        ByLayerIndex = 0;
        Rows.push_back({ltsByLayer, h, ByLayerText, LineTypeByNumber(ByLayerLineType)});
    }
    // The rows hold plain pointers into the shared list, so a picker must be filled again if that
    // list is freed or rebuilt.
    for (const auto& lt : LineTypes())
        Rows.push_back({ltsLineType, h, lt->Name, lt.get()});
    SyncItems(static_cast<int32_t>(Rows.size()));
}

// By-layer is 0 here, unlike the -1 of the colour and width pickers, since line types are numbered
// from 1.
void TLineTypeSelector::SelectLineTypeDescriptor(int32_t LineTypeDescriptor)
{
    if (LineTypeDescriptor == 0) {
        if (ByLayerIndex < 0)
            throw ESelectorError("TLineTypeSelector.SelectLineTypeDescriptor: ByLayer not included");
        setCurrentIndex(ByLayerIndex);
        return;
    }
    // A line type the list does not hold has no row to select.
    const TLineType* lt = LineTypeByNumber(LineTypeDescriptor);
    // An unknown number gives a null pointer, which skips the loop and ends in the error with the
    // selection unchanged.
    for (size_t i = 0; lt && i < Rows.size(); ++i)
        if (Rows[i].Tag == ltsLineType && Rows[i].LineType == lt) {
            setCurrentIndex(static_cast<int>(i));
            return;
        }
    throw ESelectorError("TLineTypeSelector.SelectLineTypeDescriptor: Custom linetypes not supported");
}

// -1 means that nothing is selected or the type is no longer listed. The number is found by name,
// ignoring case, so of two types with the same name the first one's number is returned.
int32_t TLineTypeSelector::GetSelectedLineTypeDescriptor() const
{
    const int i = currentIndex();
    if (i < 0 || i >= static_cast<int>(Rows.size()))
        return -1;
    const TLineTypeSelectorRow& r = Rows[static_cast<size_t>(i)];
    if (r.Tag == ltsByLayer)
        return 0;
    const QString name = QString::fromStdString(r.LineType ? r.LineType->Name : std::string());
    const auto& list = LineTypes();
    for (size_t k = 0; k < list.size(); ++k)
        if (QString::fromStdString(list[k]->Name).compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int32_t>(k) + 1;
    return -1;
}

int32_t TLineTypeSelector::RowHeight(int32_t) const { return Scaled(24, DPIScale()); }

void TLineTypeSelector::DrawRow(QPainter& p, int32_t Index, const QRect& R, bool Selected) const
{
    if (Index < 0 || Index >= static_cast<int32_t>(Rows.size())) {
        FillBackground(p, R, Selected);
        return;
    }
    const TLineTypeSelectorRow& row = Rows[static_cast<size_t>(Index)];
    const double s = DPIScale();
    const int s4 = Scaled(4, s);
    const QRect sample(R.left(), R.top(), SampleWidth(R.width()), R.height());
    const QColor back = QApplication::palette().color(Selected ? QPalette::Highlight : QPalette::Base);
    const TLineType* lt = row.LineType;
    if (row.Tag == ltsByLayer && !(Options & ltsByLayerInstantiated)) {
        p.fillRect(sample, back);
        ByLayerBand(p, sample);
    } else {
        // The callback runs before EngineSample returns, so the captured pointer is used only
        // while the row is still there.
        const QImage image = EngineSample(sample.width(), sample.height(), back, s4, [lt](int32_t w, int32_t h) {
            if (lt && lt->Pattern)
                polyra::vcSetLinePattern(*lt->Pattern);
            else
                polyra::vcSetLinePatternIndex(0xFFFFFFFF);
            polyra::vcSetLinePatternScale(2);
            polyra::vcSetLinePatternOffset(0);
            polyra::vcSetLinePatternInvert(false);
            polyra::vcSetLineFilter(0);
            polyra::vcSetColor4f(0, 0, 0, 1);
            // Drawn from edge to edge; the scissor inset passed above cuts both ends.
            polyra::vcLine(0, h / 2.0, w, h / 2.0);
        });
        p.drawImage(sample.topLeft(), image);
    }
    // Starts one pixel after the sample and covers exactly what remains of the row, so the
    // background does not paint over the sample.
    const QRect name(sample.right() + 1, R.top(), R.right() - sample.right(), R.height());
    FillBackground(p, name, Selected);
    DrawName(p, NameRect(Index, R), row.Text, Selected, isEnabled());
}

std::string TLineTypeSelector::RowName(int32_t Index) const
{
    return Index >= 0 && Index < static_cast<int32_t>(Rows.size()) ? Rows[static_cast<size_t>(Index)].Text : std::string();
}

QRect TLineTypeSelector::NameRect(int32_t, const QRect& R) const
{
    const int left = R.left() + SampleWidth(R.width()) + Scaled(4, DPIScale());
    return {left, R.top(), R.right() + 1 - left, R.height()};
}

// ---- line widths ---------------------------------------------------------------

TLineWidthSelector::TLineWidthSelector(QWidget* Parent) : TStyleSelector(Parent)
{
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &TLineWidthSelector::Chosen);
    // Another row chosen: the given width is no longer what it shows.
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int Index) {
        // The test on the row lets a repeated signal for the same row pass without losing the
        // given descriptor.
        if (Index != FGivenRow)
            FGivenRow = -1;
    });
    AskLineWidth = [this](std::string& text) {
        bool ok = false;
        const QString t = QInputDialog::getText(this, QString::fromStdString(TranslateText("Εισάγωγη πάχους γραμμής")),
                                                QString::fromStdString(TranslateText("Πάχος γραμμής") + " (mm)"),
                                                QLineEdit::Normal, QString(), &ok);
        text = t.toStdString();
        return ok;
    };
}

void TLineWidthSelector::Clear()
{
    Rows.clear();
    SyncItems(0);
}

void TLineWidthSelector::BuildRows()
{
    const int32_t h = Scaled(24, DPIScale());
    // One decimal is for display only and two rows can read alike: 0.35 is stored slightly below
    // its value and shows as "0.3 mm", like 0.3. Rows are told apart by LineWidth, not by this
    // text.
    const auto text = [](double w) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f mm", w);
        return std::string(buf);
    };
    Rows.clear();
    // Row numbers may shift and SyncItems blocks the signal that would otherwise clear this, so it
    // is cleared by hand.
    FGivenRow = -1;
    ByLayerIndex = -1;
    if (Options & lwsIncludeByLayer) {
        ByLayerIndex = 0;
        Rows.push_back({lwsByLayer, h, ByLayerText, ByLayerLineWidth});
    }
    for (double w : LineWidths)
        Rows.push_back({lwsLineWidth, h, text(w), w});
    if (Project)
        for (double w : Project->CustomLineWidths)
            Rows.push_back({lwsLineWidth, h, text(w), w});
    if (CustomLineWidthValid)
        Rows.push_back({lwsLineWidth, h, text(CustomLineWidth), CustomLineWidth});
    if (Options & lwsIncludeOtherLineWidth)
        Rows.push_back({lwsOtherLineWidth, h, TranslateText("Άλλο πάχος γραμμής..."), 0});
    SyncItems(static_cast<int32_t>(Rows.size()));
}

void TLineWidthSelector::Fill(TProject* AProject)
{
    Project = AProject;
    BuildRows();
}

void TLineWidthSelector::SelectLineWidthDescriptor(int32_t LineWidthDescriptor)
{
    FGivenRow = -1;
    if (LineWidthDescriptor == -1) {
        if (ByLayerIndex < 0)
            throw ESelectorError("TLineWidthSelector.SelectLineWidthDescriptor: ByLayer not included");
        setCurrentIndex(ByLayerIndex);
        StoredItemIndex = currentIndex();
        return;
    }
    double w = LineWidthDescriptor / 100.0;
    // Zero, thin and other negative descriptors are all raised to 0.1 mm, so no row is ever added
    // below that width.
    if (w <= 0.1)
        w = 0.1;
    const auto find = [&] {
        for (size_t i = 0; i < Rows.size(); ++i)
            if (Rows[i].Tag == lwsLineWidth && Rows[i].LineWidth == w)
                return static_cast<int32_t>(i);
        return -1;
    };
    int32_t row = find();
    if (row < 0) {
        if ((Options & lwsAddCustomLineWidths) && Project) {
            Project->CustomLineWidths.push_back(w);
        } else {
            CustomLineWidthValid = true;
            CustomLineWidth = w;
        }
        BuildRows();
        row = find();
    }
    setCurrentIndex(row);
    StoredItemIndex = currentIndex();
    FGivenDescriptor = LineWidthDescriptor;
    // Must come after setCurrentIndex, whose signal clears the given row when the index changes.
    FGivenRow = currentIndex();
}

int32_t TLineWidthSelector::GetSelectedLineWidthDescriptor() const
{
    const int i = currentIndex();
    if (i < 0 || i >= static_cast<int>(Rows.size()))
        return 0;
    // Checked before the row's own width, so a descriptor of 5 shown on the 0.1 mm row comes back
    // as 5 and not as 10.
    if (i == FGivenRow)
        return FGivenDescriptor;
    const TLineWidthSelectorRow& r = Rows[static_cast<size_t>(i)];
    // Rounding matters here: 0.29 * 100 is slightly below 29 and truncation would give 28.
    return r.Tag == lwsByLayer ? -1 : r.Tag == lwsLineWidth ? static_cast<int32_t>(std::lround(r.LineWidth * 100)) : 0;
}

void TLineWidthSelector::TypedLineWidth(const std::string& Text)
{
    double v = 0;
    const auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), v);
    // The whole text must be a number with a decimal point, whatever the locale: "0,35" stops at
    // the comma and is refused. Requiring v >= 0 keeps "-0.01" from becoming -1, the by-layer
    // value, and the upper limit keeps v * 100 within 32 bits.
    if (ec == std::errc() && end == Text.data() + Text.size() && std::isfinite(v) && v >= 0 && v < 1e6)
        SelectLineWidthDescriptor(static_cast<int32_t>(std::lround(v * 100)));
    else
        setCurrentIndex(StoredItemIndex);
}

void TLineWidthSelector::Chosen(int Index)
{
    if (Index < 0 || Index >= static_cast<int>(Rows.size()))
        return;
    if (Rows[static_cast<size_t>(Index)].Tag != lwsOtherLineWidth) {
        // The plain choice is remembered as the row to return to if a later question is cancelled.
        StoredItemIndex = Index;
        return;
    }
    // Swaps the row's name for a prompt while the question is open, as in the colour picker.
    SelectingOtherLineWidth = true;
    std::string text;
    if (AskLineWidth && AskLineWidth(text))
        TypedLineWidth(text);
    else
        setCurrentIndex(StoredItemIndex);
    SelectingOtherLineWidth = false;
    StoredItemIndex = currentIndex();
}

int32_t TLineWidthSelector::RowHeight(int32_t) const { return Scaled(24, DPIScale()); }

void TLineWidthSelector::DrawRow(QPainter& p, int32_t Index, const QRect& R, bool Selected) const
{
    if (Index < 0 || Index >= static_cast<int32_t>(Rows.size())) {
        FillBackground(p, R, Selected);
        return;
    }
    const TLineWidthSelectorRow& row = Rows[static_cast<size_t>(Index)];
    const QRect sample(R.left(), R.top(), SampleWidth(R.width()), R.height());
    const QColor back = QApplication::palette().color(Selected ? QPalette::Highlight : QPalette::Base);
    if (row.Tag == lwsOtherLineWidth) {
        FillBackground(p, R, Selected);
        p.setPen(Qt::black);
        p.drawLine(R.topLeft(), R.topRight());
        DrawName(p, NameRect(Index, R), RowName(Index), Selected, isEnabled());
        return;
    }
    if (row.Tag == lwsByLayer && !(Options & lwsByLayerInstantiated)) {
        p.fillRect(sample, back);
        ByLayerBand(p, sample);
    } else {
        // An instantiated by-layer row uses the width copied in when the rows were built, so a
        // later change of ByLayerLineWidth shows only after another Fill.
        const double mm = row.LineWidth;
        const QImage image = EngineSample(sample.width(), sample.height(), back, 4, [mm](int32_t w, int32_t h) {
            // Five pixels a millimetre, rounded up so that the thinnest line is still visible: 0.1
            // mm gives 1 pixel, 0.7 gives 4, 2.5 gives 13. In a row 24 high the 4 pixel bar starts
            // at 10.
            const int bar = static_cast<int>(std::ceil(mm * 5));
            polyra::vcSetColor4f(0, 0, 0, 1);
            const int top = (h - bar) / 2;
            polyra::vcRectangleFilledi(6, top, w - 6, top + bar);
        });
        p.drawImage(sample.topLeft(), image);
    }
    const QRect name(sample.right() + 1, R.top(), R.right() - sample.right(), R.height());
    FillBackground(p, name, Selected);
    DrawName(p, NameRect(Index, R), row.Text, Selected, isEnabled());
}

std::string TLineWidthSelector::RowName(int32_t Index) const
{
    if (Index < 0 || Index >= static_cast<int32_t>(Rows.size()))
        return {};
    const TLineWidthSelectorRow& row = Rows[static_cast<size_t>(Index)];
    return row.Tag == lwsOtherLineWidth && SelectingOtherLineWidth ? TranslateText("Εισάγετε πάχος...") : row.Text;
}

// The "other" row has no sample, so its name takes the whole row except a small left margin; the
// others start 4 pixels after the sample.
QRect TLineWidthSelector::NameRect(int32_t Index, const QRect& R) const
{
    if (Index >= 0 && Index < static_cast<int32_t>(Rows.size()) && Rows[static_cast<size_t>(Index)].Tag == lwsOtherLineWidth)
        return R.adjusted(Scaled(2, DPIScale()), 0, 0, 0);
    const int left = R.left() + SampleWidth(R.width()) + 4;
    return {left, R.top(), R.right() + 1 - left, R.height()};
}

}  // namespace vialtro
