/*
 * Keeps two lists, limits and colours, as the edited state and derives what is visible from them.
 * A handler that changes a list or an index ends in UpdateControls, which rebuilds ColorScale,
 * refills the three grids, repaints the strip and sets the buttons. RealIndex and ColorIndex carry
 * the selection across a refresh, and FRefreshing keeps the selection signals of that refresh from
 * changing them. A list marked System is locked against the buttons that edit single entries,
 * while the dialogs can still replace it whole.
 */
#include "terrain/ui/color_scale_definition_frame.h"

#include "core/translate.h"
#include "terrain/ui/color_scale_library_form.h"
#include "terrain/ui/numerical_scale_creation_form.h"
#include "terrain/ui/numerical_scale_library_form.h"
#include "terrain/ui/scale_library_grids.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

QString Tx(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// The paint box of the shade strip.
class TShadeStrip : public QWidget {
public:
    // The strip only forwards its paint event: the picture depends on the scale and on the scroll
    // position of the grid beside it, which the frame knows. The strip is a descendant of the
    // frame and dies with it, so a reference is enough.
    TShadeStrip(QWidget* Parent, const TColorScaleDefinitionFrame& AFrame) : QWidget(Parent), Frame(AFrame) {}
    const TColorScaleDefinitionFrame& Frame;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        Frame.PaintShades(p);
    }
};

QString LimitText(double V, const QString& Minus, const QString& Plus)
{
    if (std::isinf(V))
        return V < 0 ? Minus : Plus;
    return QString::number(V, 'f', 2);
}

QToolButton* Tool(QWidget* Parent, const char* Name, const char* Glyph, const char* Hint)
{
    auto* b = new QToolButton(Parent);
    b->setObjectName(Name);
    b->setText(QString::fromUtf8(Glyph));
    b->setToolTip(Tx(Hint));
    b->setFixedSize(26, 24);
    return b;
}

// Builds a grid whose width is fixed to its columns, one for each entry of Widths, so it needs no
// horizontal scroll bar.
QTableWidget* FixedGrid(QWidget* Parent, const char* Name, std::initializer_list<int> Widths)
{
    QTableWidget* g = ScaleLibraryGrid(Parent, Name, static_cast<int>(Widths.size()));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setDefaultSectionSize(16);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    int c = 0, total = 0;
    for (int w : Widths) {
        g->setColumnWidth(c++, w);
        total += w;
    }
    // The columns whole beside the vertical scroll bar a long list shows.
    const int bar = g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g);
    // (A column narrower than the header's smallest section takes that.)
    total = std::max(total, g->horizontalHeader()->length());
    // isHidden tells whether the row header was hidden on purpose; isVisible would be false for
    // any header here, because the grid is not on screen yet. Widths of 64, 16 and 64 put 144 into
    // the sum, or more when the header's smallest section is wider than a column.
    g->setFixedWidth(total + 2 * g->frameWidth() + bar + (g->verticalHeader()->isHidden() ? 0 : g->verticalHeader()->width()));
    return g;
}

}  // namespace

TColorScaleDefinitionFrame::TColorScaleDefinitionFrame(QWidget* Owner)
    : QFrame(Owner)
{
    setObjectName("ColorScaleDefinitionFrame");
    auto* preview = new QGroupBox(Tx("Προεπισκόπηση"), this);
    pbColorScale = new TShadeStrip(preview, *this);
    pbColorScale->setObjectName("pbColorScale");
    pbColorScale->setFixedWidth(24);
    sgColorScale = FixedGrid(preview, "sgColorScale", {64, 16, 64});
    sgColorScale->setSelectionMode(QAbstractItemView::NoSelection);
    auto* p = new QHBoxLayout(preview);
    p->addWidget(pbColorScale);
    p->addWidget(sgColorScale);

    auto* definition = new QGroupBox(Tx("Ορισμός"), this);
    edValue = new QLineEdit(definition);
    edValue->setObjectName("edValue");
    edValue->setToolTip(Tx("Τιμή προς εισαγωγή"));
    edValue->setFixedWidth(72);
    // A line edit lets Enter pass on to its dialog, which could press the default button; the
    // filter catches it first.
    edValue->installEventFilter(this);
    bnInsertValue = Tool(definition, "bnInsertValue", "+", "Εισαγωγή τιμής");
    bnDeleteValue = Tool(definition, "bnDeleteValue", "−", "Διαγραφή τιμής");
    bnDefineValues = Tool(definition, "bnDefineValues", "≡", "Δημιουργία κλίμακας ίσων διαστημάτων");
    bnNumericalLibrary = Tool(definition, "bnNumericalLibrary", "…", "Εμφάνιση βιβλιοθήκης αριθμητικών κλιμάκων");
    sgListOfReals = FixedGrid(definition, "sgListOfReals", {64, 8, 64});
    dgListOfColors = ScaleLibraryGrid(definition, "dgListOfColors", 1);
    dgListOfColors->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgListOfColors->verticalHeader()->setDefaultSectionSize(16);
    dgListOfColors->horizontalHeader()->setStretchLastSection(true);
    // setItemDelegate does not take ownership, so the grid is given as the parent.
    auto* swatches = new TColorSwatchDelegate(dgListOfColors);
    swatches->Inset = static_cast<int>(std::lround(16 * logicalDpiX() / 96.0));
    dgListOfColors->setItemDelegate(swatches);
    bnInsertColor = Tool(definition, "bnInsertColor", "+", "Εισαγωγή νέου χρώματος");
    bnDeleteColor = Tool(definition, "bnDeleteColor", "−", "Διαγραφή χρώματος");
    bnMoveUp = Tool(definition, "bnMoveUp", "▲", "Μετακίνηση προς την αρχή");
    bnMoveDown = Tool(definition, "bnMoveDown", "▼", "Μετακίνηση προς το τέλος");
    bnReverse = Tool(definition, "bnReverse", "⇅", "Αντιστροφή κλίμακας");
    bnColorLibrary = Tool(definition, "bnColorLibrary", "…", "Εμφάνιση βιβλιοθήκης χρωματικών κλιμάκων");
    const auto bar = [](std::initializer_list<QWidget*> Items) {
        auto* b = new QHBoxLayout;
        b->setSpacing(2);
        for (QWidget* w : Items)
            b->addWidget(w);
        b->addStretch(1);
        return b;
    };
    auto* d = new QGridLayout(definition);
    d->addLayout(bar({edValue, bnInsertValue, bnDeleteValue, bnDefineValues, bnNumericalLibrary}), 0, 0);
    d->addLayout(bar({bnInsertColor, bnDeleteColor, bnMoveUp, bnMoveDown, bnReverse, bnColorLibrary}), 0, 1);
    d->addWidget(sgListOfReals, 1, 0);
    d->addWidget(dgListOfColors, 1, 1);
    // Six buttons of 26 pixels with a spacing of 2 for each make 168, about the width of the
    // button row above.
    dgListOfColors->setFixedWidth(6 * 28);

    cbContinuous = new QCheckBox(Tx("Συνεχής"), this);
    cbContinuous->setObjectName("cbContinuous");
    cbBoundaries = new QCheckBox(Tx("Όρια"), this);
    cbBoundaries->setObjectName("cbBoundaries");
    auto* checks = new QHBoxLayout;
    checks->addWidget(cbContinuous);
    checks->addWidget(cbBoundaries);
    checks->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(preview);
    top->addWidget(definition, 1);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->addLayout(top, 1);
    all->addLayout(checks);

    connect(bnInsertValue, &QPushButton::clicked, this, [this] { InsertValueClick(); });
    connect(bnDeleteValue, &QPushButton::clicked, this, [this] { DeleteValueClick(); });
    connect(bnDefineValues, &QPushButton::clicked, this, [this] { DefineValuesClick(); });
    connect(bnNumericalLibrary, &QPushButton::clicked, this, [this] { NumericalLibraryClick(); });
    connect(bnInsertColor, &QPushButton::clicked, this, [this] { InsertColorClick(); });
    connect(bnDeleteColor, &QPushButton::clicked, this, [this] { DeleteColorClick(); });
    connect(bnMoveUp, &QPushButton::clicked, this, [this] { MoveColorClick(-1); });
    connect(bnMoveDown, &QPushButton::clicked, this, [this] { MoveColorClick(1); });
    connect(bnReverse, &QPushButton::clicked, this, [this] { ReverseClick(); });
    connect(bnColorLibrary, &QPushButton::clicked, this, [this] { ColorLibraryClick(); });
    connect(dgListOfColors, &QTableWidget::cellDoubleClicked, this, [this] { ColorDoubleClick(); });
    // The insert button is on only while the text reads as a value, so each edit has to refresh.
    connect(edValue, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
    // Selection changes made by UpdateControls itself are ignored: they would overwrite RealIndex
    // and call UpdateControls again from inside. An empty selection keeps the last index.
    connect(sgListOfReals, &QTableWidget::itemSelectionChanged, this, [this] {
        if (!FRefreshing && !sgListOfReals->selectedItems().isEmpty()) {
            RealIndex = sgListOfReals->selectedItems().front()->row();
            UpdateControls();
        }
    });
    connect(dgListOfColors, &QTableWidget::itemSelectionChanged, this, [this] {
        if (!FRefreshing && !dgListOfColors->selectedItems().isEmpty()) {
            ColorIndex = dgListOfColors->selectedItems().front()->row();
            UpdateControls();
        }
    });
    // The strip is a separate widget, so scrolling the grid would leave its shades at the old
    // rows.
    connect(sgColorScale->verticalScrollBar(), &QScrollBar::valueChanged, pbColorScale,
            [this] { pbColorScale->update(); });
    PickColor = [this](polyra::vcTColor3& Color) { return PickColorInDialog(this, Color); };
    // Two limits and one grey, so that the first refresh already has an interval and a colour to
    // build ColorScale from.
    ListOfReals.Append(-std::numeric_limits<double>::infinity());
    ListOfReals.Append(std::numeric_limits<double>::infinity());
    ListOfColors.Append(polyra::vcTColor3{0.5, 0.5, 0.5});
    UpdateControls();
}

bool TColorScaleDefinitionFrame::eventFilter(QObject* Watched, QEvent* Event)
{
    // Enter in the value box inserts a valid value and goes no further.
    if (Watched == edValue && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter is swallowed even when the text is no valid value, so a typing error does not
            // act on the surrounding dialog.
            if (bnInsertValue->isEnabled())
                InsertValueClick();
            return true;
        }
    }
    return QFrame::eventFilter(Watched, Event);
}

void TColorScaleDefinitionFrame::UpdateControls()
{
    FRefreshing = true;
    if (ListOfReals.IntervalCount() > 0 && ListOfColors.Count() > 0) {
        ColorScale.SetValues(ListOfReals);
        ColorScale.SetColors(ListOfColors);
    }
    // A list may have shrunk or been replaced, so the indexes are pulled back into it. The inner
    // max keeps clamp's upper bound from falling below 0 for an empty list; the index is then 0
    // with no row behind it, hence the count test before selectRow.
    RealIndex = std::clamp(RealIndex, 0, std::max(0, ListOfReals.Count() - 1));
    ColorIndex = std::clamp(ColorIndex, 0, std::max(0, ListOfColors.Count() - 1));
    sgListOfReals->setRowCount(ListOfReals.Count());
    for (int i = 0; i < ListOfReals.Count(); ++i) {
        const double v = ListOfReals.GetValue(i);
        const QString text = std::isinf(v) ? (v < 0 ? "-" : "+") + Tx("Άπειρο") : QString::number(v, 'f', 2);
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sgListOfReals->setItem(i, 2, item);
    }
    if (ListOfReals.Count() > 0)
        sgListOfReals->selectRow(RealIndex);
    FillColorGrid(*dgListOfColors, &ListOfColors, ColorIndex);
    // Taken from the scale and not from the limits, so when the rebuild above was skipped the
    // preview still shows the last scale that was built.
    const int intervals = ColorScale.IntervalCount();
    sgColorScale->setRowCount(intervals);
    for (int i = 0; i < intervals; ++i) {
        const TRealInterval in = ColorScale.GetInterval(i);
        const QString cells[3] = {LimitText(in.Lo, Tx("-Άπειρο"), Tx("+Άπειρο")), "..",
                                  LimitText(in.Hi, Tx("-Άπειρο"), Tx("+Άπειρο"))};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment((c == 1 ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter);
            sgColorScale->setItem(i, c, item);
        }
    }
    pbColorScale->update();
    FRefreshing = false;

    // The buttons that open dialogs are not switched here: they replace a whole list, so a locked
    // one does not stop them.
    const bool reals = !ListOfReals.System, colors = !ListOfColors.System;
    edValue->setEnabled(reals);
    bnInsertValue->setEnabled(reals &&
                              TNumericalScaleLibraryForm::ReadValue(edValue->text().trimmed().toStdString()).has_value());
    // One interval has to stay. Limits of -10, 0 and 10 allow a deletion; with the two that are
    // left the button goes off.
    bnDeleteValue->setEnabled(reals && ListOfReals.IntervalCount() > 1);
    bnInsertColor->setEnabled(colors);
    bnDeleteColor->setEnabled(colors && ListOfColors.Count() > 1);
    bnMoveUp->setEnabled(colors && ColorIndex > 0);
    bnMoveDown->setEnabled(colors && ColorIndex < ListOfColors.Count() - 1);
    bnReverse->setEnabled(colors && ListOfColors.Count() > 1);
}

void TColorScaleDefinitionFrame::PaintShades(QPainter& Painter) const
{
    const double scale = logicalDpiY() / 96.0;
    const auto s = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    // Used as the index of the top visible row, which holds while the grid scrolls row by row.
    const int top = sgColorScale->verticalScrollBar()->value();
    // The division drops a partly visible last row, so the loop runs to r <= rows. A viewport 100
    // high with rows of 16 gives 6, and r goes from 0 to 6.
    const int rows = sgColorScale->viewport()->height() / std::max(1, sgColorScale->verticalHeader()->defaultSectionSize());
    // Distance from the strip's top to the grid's first row, less the 3 that each rectangle adds
    // again. It goes through the frame's coordinates because the two widgets are siblings and
    // mapTo works only towards a parent.
    const int offset = sgColorScale->mapTo(this, QPoint(0, 0)).y() - pbColorScale->mapTo(this, QPoint(0, 0)).y() +
                       sgColorScale->viewport()->y() - s(3);
    const TListOfColors& shades = ColorScale.Shades();
    Painter.setPen(Qt::black);
    for (int r = 0; r <= rows && top + r < shades.Count(); ++r) {
        const polyra::vcTColor3 c = shades.GetColor(top + r);
        Painter.setBrush(QColor::fromRgb(SwatchRgb(c)));
        // At 96 dpi row 0 covers offset + 3 to offset + 16 and row 1 covers offset + 19 to offset
        // + 32, so the shades keep a pitch of 16.
        Painter.drawRect(QRect(QPoint(0, offset + s(16 * r + 3)), QPoint(pbColorScale->width() - 1, offset + s(16 * r + 17) - 1)));
    }
}

bool TColorScaleDefinitionFrame::Run(QDialog& Dialog, QAbstractButton* Button)
{
    // Right edge on the button's right edge, top on its top.
    const QPoint corner = Button->mapToGlobal(QPoint(Button->width(), 0));
    // The size has to be settled before the move, which subtracts the width: a button edge at 900
    // and a dialog 300 wide give 600.
    Dialog.adjustSize();
    Dialog.move(corner.x() - Dialog.width(), corner.y());
    return RunDialog ? RunDialog(Dialog) : Dialog.exec() == QDialog::Accepted;
}

void TColorScaleDefinitionFrame::InsertValueClick()
{
    const std::optional<double> v = TNumericalScaleLibraryForm::ReadValue(edValue->text().trimmed().toStdString());
    // The button's state covers this too, but the handler is public and can be called directly.
    if (ListOfReals.System || !v)
        return;
    ListOfReals.Insert(*v);
    edValue->clear();
    UpdateControls();
}

void TColorScaleDefinitionFrame::DeleteValueClick()
{
    if (ListOfReals.System || ListOfReals.IntervalCount() < 2 || RealIndex < 0 || RealIndex >= ListOfReals.Count())
        return;
    ListOfReals.DeleteValue(RealIndex);
    // Deleting the last of four limits moves the selection from 3 to 2; elsewhere the index stays
    // and now names the following limit.
    RealIndex = std::min(RealIndex, ListOfReals.Count() - 1);
    UpdateControls();
}

void TColorScaleDefinitionFrame::DefineValuesClick()
{
    TNumericalScaleCreationForm dialog(this);
    // Set before InitializeControls, so that the preset is in place when the controls are set up.
    dialog.OnInitialize = OnDefineValues;
    dialog.InitializeControls();
    if (!Run(dialog, bnDefineValues))
        return;
    ListOfReals.CopyFrom(dialog.ListOfReals);
    RealIndex = 0;
    UpdateControls();
}

void TColorScaleDefinitionFrame::NumericalLibraryClick()
{
    TNumericalScaleLibraryForm dialog(this);
    dialog.ImportLists();
    if (!Run(dialog, bnNumericalLibrary))
        return;
    // Cancel has already returned, so changes made in the library are dropped. After OK they are
    // exported whether or not a scale is selected.
    dialog.ExportLists();
    // The pointer comes from the dialog, so the list is copied before the dialog goes out of
    // scope. System is cleared on the copy, which makes it editable here even when the library's
    // scale was locked.
    if (const TListOfReals* chosen = dialog.GetSelectedScale()) {
        ListOfReals.CopyFrom(*chosen);
        ListOfReals.System = false;
    }
    RealIndex = 0;
    UpdateControls();
}

void TColorScaleDefinitionFrame::InsertColorClick()
{
    if (ListOfColors.System)
        return;
    ListOfColors.Append(polyra::vcTColor3{0.5, 0.5, 0.5});
    UpdateControls();
}

void TColorScaleDefinitionFrame::DeleteColorClick()
{
    if (ListOfColors.System || ListOfColors.Count() < 2 || ColorIndex < 0 || ColorIndex >= ListOfColors.Count())
        return;
    ListOfColors.Delete(ColorIndex);
    ColorIndex = std::min(ColorIndex, ListOfColors.Count() - 1);
    UpdateControls();
}

void TColorScaleDefinitionFrame::MoveColorClick(int Step)
{
    const int32_t to = ColorIndex + Step;
    if (ListOfColors.System || to < 0 || to >= ListOfColors.Count())
        return;
    ListOfColors.Exchange(ColorIndex, to);
    // The selection follows the moved colour, so repeated clicks carry the same one along: from 3,
    // a step of -1 swaps 3 and 2 and selects 2.
    ColorIndex = to;
    UpdateControls();
}

void TColorScaleDefinitionFrame::ReverseClick()
{
    if (ListOfColors.System || ListOfColors.Count() < 2)
        return;
    for (int32_t i = 0, j = ListOfColors.Count() - 1; i < j; ++i, --j)
        ListOfColors.Exchange(i, j);
    // Keeps the same colour selected at its mirrored place: in a list of five, 1 becomes 3.
    ColorIndex = ListOfColors.Count() - 1 - ColorIndex;
    UpdateControls();
}

void TColorScaleDefinitionFrame::ColorDoubleClick()
{
    polyra::vcTColor3 c{};
    // The first press of the double click has already selected the row, so ColorIndex names it.
    // The picker is handed black, not the listed colour, and the list changes only when it answers
    // true.
    if (ColorIndex < 0 || ColorIndex >= ListOfColors.Count() || !PickColor || !PickColor(c))
        return;
    ListOfColors.SetColor(ColorIndex, c);
    UpdateControls();
}

void TColorScaleDefinitionFrame::ColorLibraryClick()
{
    TColorScaleLibraryForm dialog(this);
    dialog.ImportLists();
    if (!Run(dialog, bnColorLibrary))
        return;
    // As with the limits, Cancel leaves everything alone, while OK exports the library first and
    // then copies and unlocks the chosen colours.
    dialog.ExportLists();
    if (const TListOfColors* chosen = dialog.GetSelectedScale()) {
        ListOfColors.CopyFrom(*chosen);
        ListOfColors.System = false;
    }
    ColorIndex = 0;
    UpdateControls();
}

}  // namespace vialtro
