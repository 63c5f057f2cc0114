/*
 * Edits copies of the project's colour scales: ImportColorScales takes them in, ExportColorScales
 * writes them back, and closing without an export leaves the project as it was. ColorScaleIndex
 * picks the scale on show; an edit changes its stops and then calls Refresh, which redraws the
 * zones from them. A stop holds a zone's lower limit, colour and mark, and the upper limit is the
 * next stop's value. The marks (Specified), toggled by left clicks, choose what deletion and
 * grading act on.
 */
#include "terrain/ui/color_scale_form.h"

#include "core/program_settings.h"
#include "core/translate.h"
#include "document/project.h"
#include "geometry/kor_element.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "ui/context_help.h"
#include "ui/controls/string_split.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vialtro {

namespace {

QString Tx(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// The word has to fill the whole box, in upper or lower case; with a blank beside it, it does not
// count.
bool IsMinusInf(const QString& Text) { return Text.compare("-INF", Qt::CaseInsensitive) == 0; }

QString Limit(double v) { return QString::fromStdString(FixedText(v, 2)); }

}  // namespace

namespace {

// A zone's colour patch: the left and right button report to the dialog.
class TZoneSwatch : public QFrame {
public:
    TZoneSwatch(QWidget* Parent, std::function<void(bool)> OnClick) : QFrame(Parent), FOnClick(std::move(OnClick))
    {
        setFrameShape(QFrame::Box);
        setAutoFillBackground(true);
    }
    // The colour lives in the palette's Window role, which autoFillBackground paints and Color
    // reads back.
    void SetColor(const QColor& C)
    {
        QPalette p = palette();
        p.setColor(QPalette::Window, C);
        setPalette(p);
    }
    QColor Color() const { return palette().color(QPalette::Window); }

protected:
    void mousePressEvent(QMouseEvent* E) override
    {
        if (E->button() == Qt::LeftButton || E->button() == Qt::RightButton)
            FOnClick(E->button() == Qt::RightButton);
        E->accept();
    }

private:
    std::function<void(bool)> FOnClick;
};

}  // namespace

// The window hints leave a title bar without a close button, so the dialog is left through OK,
// Cancel or Escape.
TColorScaleForm::TColorScaleForm(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("ColorScaleForm");
    setWindowTitle(Tx("Ρύθμιση Χρωματικών Κλιμάκων"));
    SetHelpContext(*this, 2222);
    auto* box = new QVBoxLayout(this);
    cbColorScale = new QComboBox(this);
    cbColorScale->setObjectName("cbColorScale");
    cbColorScale->setEditable(false);
    cbColorScale->setToolTip(Tx("Διαθέσιμες χρωματικές κλίμακες"));
    box->addWidget(cbColorScale);

    gbZones = new QGroupBox(Tx("Χρωματικές Ζώνες"), this);
    gbZones->setObjectName("gbZones");
    for (int32_t k = 0; k < MaxZones; ++k) {
        Shapes[static_cast<size_t>(k)] = new TZoneSwatch(gbZones, [this, k](bool right) { SwatchClick(k, right); });
        Shapes[static_cast<size_t>(k)]->setToolTip(
            Tx(k == 0 ? "Δεξί κουμπί για αλλαγή χρώματος"
                      : "Δεξί κουμπί για αλλαγή χρώματος, αριστερό για επιλογή προς διαγραφή ή διαβάθμιση"));
    }
    const auto grid = [this](const char* name, int x) {
        auto* g = new QTableWidget(6, 3, gbZones);
        g->setObjectName(name);
        g->horizontalHeader()->hide();
        g->horizontalHeader()->setMinimumSectionSize(1);
        g->verticalHeader()->hide();
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionMode(QAbstractItemView::NoSelection);
        g->setFocusPolicy(Qt::NoFocus);
        g->setShowGrid(false);
        g->setFrameShape(QFrame::NoFrame);
        g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QFont f = g->font();
        f.setPointSize(9);
        g->setFont(f);
        // The given widths, or what the font needs for the widest text.
        const QFontMetrics m(f);
        // At 96 dpi the widths are at least 44, 8 and 54, which with the 2 to start from make a
        // grid of 108.
        const int widths[3] = {std::max(Scaled(44), m.horizontalAdvance("-" + Tx("Άπειρο")) + 14),
                               std::max(Scaled(8), m.horizontalAdvance("-") + 6),
                               std::max(Scaled(54), m.horizontalAdvance("+" + Tx("Άπειρο")) + 14)};
        int width = 2;
        for (int c = 0; c < 3; ++c) {
            g->setColumnWidth(c, widths[c]);
            width += widths[c];
        }
        for (int r = 0; r < 6; ++r)
            g->setRowHeight(r, Scaled(24));
        g->setGeometry(x, Scaled(30), width, Scaled(6 * 24 + 2));
        return g;
    };
    // At 96 dpi and its least width of 108 this grid ends at 169; 169 + 6 = 175 is below 186, so
    // the right column stays at 186. A grid 130 wide would end at 191 and push that column to 197.
    sgLeft = grid("sgLeft", Scaled(62));
    // The second column of swatches at 186, or after a wider first grid.
    FRightColumn = std::max(Scaled(186), sgLeft->geometry().right() + Scaled(6));
    // The same 30 pixels as between the left swatches at 32 and the left grid at 62.
    sgRight = grid("sgRight", FRightColumn + Scaled(30));
    gbZones->setFixedSize(sgRight->geometry().right() + Scaled(12), Scaled(216));
    edLimit = new QLineEdit(gbZones);
    edLimit->setObjectName("edLimit");
    edLimit->setPlaceholderText(Tx("Εισαγωγή ορίου"));
    edLimit->setToolTip(Tx("Εισαγωγή ορίου"));
    edLimit->setGeometry(Scaled(32), Scaled(184), Scaled(80), Scaled(22));
    bnInsertZone = new QPushButton(Tx("Εισαγωγή ζώνης"), gbZones);
    bnInsertZone->setObjectName("bnInsertZone");
    bnInsertZone->setGeometry(Scaled(120), Scaled(183), Scaled(120), Scaled(24));
    box->addWidget(gbZones);

    auto* tools = new QHBoxLayout;
    bnDeleteZone = new QPushButton(Tx("Διαγραφή ζώνης"), this);
    bnDeleteZone->setObjectName("bnDeleteZone");
    bnReverse = new QPushButton(Tx("Αντιστροφή"), this);
    bnReverse->setObjectName("bnReverse");
    bnGrade = new QPushButton(Tx("Διαβάθμιση"), this);
    bnGrade->setObjectName("bnGrade");
    for (QPushButton* b : {bnDeleteZone, bnReverse, bnGrade}) {
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter would press
        // one of them.
        b->setAutoDefault(false);
        tools->addWidget(b);
    }
    box->addLayout(tools);

    auto* buttons = new QHBoxLayout;
    bnOk = new QPushButton(Tx("ΟΚ"), this);
    bnOk->setObjectName("bnOk");
    bnCancel = new QPushButton(Tx("Άκυρο"), this);
    bnCancel->setObjectName("bnCancel");
    for (QPushButton* b : {bnOk, bnCancel, bnInsertZone})
        b->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(bnOk);
    buttons->addWidget(bnCancel);
    box->addLayout(buttons);

    connect(cbColorScale, &QComboBox::currentIndexChanged, this, [this](int i) { cbColorScaleChange(i); });
    connect(edLimit, &QLineEdit::textChanged, this, [this] { Refresh(); });
    connect(bnInsertZone, &QPushButton::clicked, this, [this] { bnInsertZoneClick(); });
    connect(bnDeleteZone, &QPushButton::clicked, this, [this] { bnDeleteZoneClick(); });
    connect(bnReverse, &QPushButton::clicked, this, [this] { bnReverseClick(); });
    connect(bnGrade, &QPushButton::clicked, this, [this] { bnGradeClick(); });
    connect(bnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog sees every key before the focused control does.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // Covers keys sent to the dialog itself, which findChildren does not return.
    installEventFilter(this);
    Refresh();
}

// Turns a length given for 96 dpi into one for the screen: 44 becomes 55 at 120 dpi.
int TColorScaleForm::Scaled(int Pixels) const { return static_cast<int>(std::lround(Pixels * logicalDpiX() / 96.0)); }

// Stops hold channels from 0 to 1 without the display's gamma; the power of 1 / DisplayGamma gives
// the share of 255 to show. The clamp comes first because pow of a negative base gives NaN and a
// value over 1 would pass 255.
QColor TColorScaleForm::DisplayColor(const TColorScaleStop& Zone)
{
    const auto shown = [](double c) {
        return static_cast<int>(std::lround(255.0 * std::pow(std::clamp(c, 0.0, 1.0), 1.0 / DisplayGamma)));
    };
    return QColor(shown(Zone.R), shown(Zone.G), shown(Zone.B));
}

// The inverse of DisplayColor: a byte stored here is shown as the same byte again. The zone's
// limit and mark are left alone.
void TColorScaleForm::StoreColor(const QColor& Shown, TColorScaleStop& Zone)
{
    const auto stored = [](int d) { return std::pow(d / 255.0, DisplayGamma); };
    Zone.R = stored(Shown.red());
    Zone.G = stored(Shown.green());
    Zone.B = stored(Shown.blue());
}

// The pointer goes into ColorScales, so it holds only until that vector changes. It is nullptr
// while there are no scales, as before an import and after an export.
TColorScale* TColorScaleForm::Shown()
{
    if (ColorScaleIndex < 0 || ColorScaleIndex >= static_cast<int32_t>(ColorScales.size()))
        return nullptr;
    return &ColorScales[static_cast<size_t>(ColorScaleIndex)];
}

void TColorScaleForm::ImportColorScales(const TProject& Project)
{
    ColorScales.clear();
    for (const TColorScale& s : Project.ColorScales) {
        TColorScale copy;
        copy.CopyFrom(s);
        ColorScales.push_back(std::move(copy));
    }
    ColorScaleIndex = 0;
    // Adding the first item makes the combo box select it, which would call cbColorScaleChange in
    // the middle of the filling. The flag holds that off, and one Refresh follows at the end.
    FFilling = true;
    cbColorScale->clear();
    for (const TColorScale& s : ColorScales)
        cbColorScale->addItem(QString::fromStdString(s.Name));
    cbColorScale->setCurrentIndex(ColorScales.empty() ? -1 : 0);
    FFilling = false;
    Refresh();
}

void TColorScaleForm::ExportColorScales(TProject& Project)
{
    Project.ColorScales.clear();
    for (TColorScale& s : ColorScales) {
        TColorScale copy;
        copy.CopyFrom(s);
        Project.ColorScales.push_back(std::move(copy));
    }
    // The dialog is empty from here on: Shown answers nullptr, and more editing needs a new
    // import.
    ColorScales.clear();
    // The project already holds the new scales when the hook, the current terrain and Change are
    // called, so whatever they set off finds the new colours. Without a terrain set or a current
    // terrain that step is skipped.
    if (ForgetRoadSlopeColouring)
        ForgetRoadSlopeColouring(Project);
    if (auto* set = dynamic_cast<TTerrainSet*>(Project.TerrainSet.get()); set && set->CurrentTerrain)
        set->CurrentTerrain->InvalidateStreams();
    Project.Change();
}

bool TColorScaleForm::ValidLimit() const
{
    const QString text = edLimit->text();
    if (IsMinusInf(text))
        return true;
    double v = 0;
    // The finite test also turns away an infinity or NaN that the number reader might accept;
    // minus infinity has only the one spelling above.
    return TryReadNumber(text.toStdString(), v) && std::isfinite(v);
}

void TColorScaleForm::Refresh()
{
    const TColorScale* s = Shown();
    const int32_t n = s ? s->Count() : 0;
    bool marked = false;
    for (int32_t k = 0; k < MaxZones; ++k) {
        auto* swatch = static_cast<TZoneSwatch*>(Shapes[static_cast<size_t>(k)]);
        // Six zones to a column: zone 7 goes to row 1 of the right grid.
        QTableWidget* g = k <= 5 ? sgLeft : sgRight;
        const int row = k % 6;
        if (k >= n) {
            swatch->hide();
            // A null item deletes the old one, which clears the text of a zone that is gone.
            for (int c = 0; c < 3; ++c)
                g->setItem(row, c, nullptr);
            continue;
        }
        const TColorScaleStop& z = s->Stops[static_cast<size_t>(k)];
        marked = marked || z.Specified;
        const int x = k <= 5 ? Scaled(32) : FRightColumn, y = Scaled(32 + 24 * row);
        // A marked swatch is 4 pixels smaller each way and moved in by 2, so it shrinks around the
        // same centre.
        if (z.Specified)
            swatch->setGeometry(x + Scaled(2), y + Scaled(2), Scaled(21), Scaled(13));
        else
            swatch->setGeometry(x, y, Scaled(25), Scaled(17));
        swatch->SetColor(DisplayColor(z));
        swatch->show();
        // Stops at minus infinity, 10 and 20 give three rows: minus infinity to 10.00, 10.00 to
        // 20.00, and 20.00 to plus infinity. A finite first stop is shown as its number.
        const QString from = k == 0 && std::isinf(z.Value) ? "-" + Tx("Άπειρο") : Limit(z.Value);
        const QString to = k + 1 < n ? Limit(s->Stops[static_cast<size_t>(k + 1)].Value) : "+" + Tx("Άπειρο");
        const QString cells[3] = {from, "-", to};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(c == 1 ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignRight | Qt::AlignTop);
            g->setItem(row, c, item);
        }
    }
    // A zone beyond the twelfth mark counts too.
    for (int32_t k = MaxZones; k < n; ++k)
        marked = marked || s->Stops[static_cast<size_t>(k)].Specified;
    bnInsertZone->setEnabled(s && ValidLimit() && n < MaxZones);
    edLimit->setEnabled(s && n < MaxZones);
    bnDeleteZone->setEnabled(marked);
    bnGrade->setEnabled(marked);
    bnReverse->setEnabled(true);
}

void TColorScaleForm::bnInsertZoneClick()
{
    TColorScale* s = Shown();
    if (!s || s->Count() >= MaxZones || !ValidLimit())
        return;
    const QString text = edLimit->text();
    // Returns the colour by value, so it is read before Insert moves the stops. The empty case
    // comes first because clamp would otherwise get an upper bound of -1.
    const auto color = [s](int32_t k) {
        if (s->Stops.empty())
            return TColorScaleRgb{};
        const TColorScaleStop& z = s->Stops[static_cast<size_t>(std::clamp(k, 0, s->Count() - 1))];
        return TColorScaleRgb{z.R, z.G, z.B};
    };
    if (IsMinusInf(text)) {
        s->Insert(0, -std::numeric_limits<double>::infinity(), color(0));
    } else {
        double v = 0;
        // ValidLimit has already read the same text, so the result is not tested again.
        TryReadNumber(text.toStdString(), v);
        const int32_t n = s->Count();
        if (n == 0 || v < s->Stops[0].Value) {
            // Below every zone: the new limit leads, so the values keep rising.
            s->Insert(0, v, color(0));
        } else {
            // The place before the first higher limit, or the end. With stops at 10, 20 and 30, a
            // 25 gets p = 2 and the colour of zone 1, which it splits; a 35 gets p = 3. A limit
            // equal to an existing one goes behind it.
            int32_t p = n;
            for (int32_t i = 1; i < n; ++i)
                if (s->Stops[static_cast<size_t>(i)].Value > v) {
                    p = i;
                    break;
                }
            s->Insert(p, v, color(p - 1));
        }
    }
    edLimit->clear();
    Refresh();
}

void TColorScaleForm::bnDeleteZoneClick()
{
    if (TColorScale* s = Shown()) {
        // Runs from the last zone down to 1, so a deletion does not shift zones still to be
        // tested. Zone 0 stays and merely loses its mark. Deleting 20 out of 10, 20 and 30 lets
        // the first zone run up to 30.
        for (int32_t k = s->Count(); k-- > 1;)
            if (s->Stops[static_cast<size_t>(k)].Specified)
                s->Delete(k);
        if (!s->Stops.empty())
            s->Stops[0].Specified = false;
    }
    Refresh();
}

void TColorScaleForm::bnGradeClick()
{
    if (TColorScale* s = Shown()) {
        std::vector<TColorScaleStop>& z = s->Stops;
        const int32_t n = s->Count();
        int32_t i = 0;
        while (i < n && !z[static_cast<size_t>(i)].Specified)
            ++i;
        // Each pass grades the zones between two neighbouring marks, i and j, and j then starts
        // the next pass. Zones before the first mark and after the last keep their colours, so a
        // lone mark changes none.
        while (i < n) {
            int32_t j = i + 1;
            while (j < n && !z[static_cast<size_t>(j)].Specified)
                ++j;
            if (j >= n)
                break;
            const TColorScaleStop &a = z[static_cast<size_t>(i)], &b = z[static_cast<size_t>(j)];
            for (int32_t k = i + 1; k < j; ++k) {
                // With marks on zones 1 and 4 and reds of 0.2 and 0.8, zones 2 and 3 get t = 1/3
                // and 2/3, hence 0.4 and 0.6. The blend uses the stored values, not the shown
                // bytes.
                const double t = static_cast<double>(k - i) / (j - i);
                TColorScaleStop& c = z[static_cast<size_t>(k)];
                c.R = a.R + (b.R - a.R) * t;
                c.G = a.G + (b.G - a.G) * t;
                c.B = a.B + (b.B - a.B) * t;
            }
            i = j;
        }
        for (TColorScaleStop& c : z)
            c.Specified = false;
    }
    Refresh();
}

void TColorScaleForm::bnReverseClick()
{
    if (TColorScale* s = Shown()) {
        std::vector<TColorScaleStop>& z = s->Stops;
        // b is one past the partner, so an empty list needs no subtraction from an unsigned 0.
        // Four stops swap 0 with 3 and 1 with 2. Limits and marks keep their places; only the
        // colours move.
        for (size_t a = 0, b = z.size(); a + 1 < b; ++a, --b) {
            std::swap(z[a].R, z[b - 1].R);
            std::swap(z[a].G, z[b - 1].G);
            std::swap(z[a].B, z[b - 1].B);
        }
    }
    Refresh();
}

void TColorScaleForm::cbColorScaleChange(int Index)
{
    // An emptied combo box reports -1. Marks are kept in the stops, so they survive a change to
    // another scale and back.
    if (FFilling || Index < 0)
        return;
    ColorScaleIndex = Index;
    Refresh();
}

void TColorScaleForm::SwatchClick(int32_t Zone, bool Right)
{
    TColorScale* s = Shown();
    if (!s || Zone < 0 || Zone >= std::min(s->Count(), MaxZones))
        return;
    TColorScaleStop& z = s->Stops[static_cast<size_t>(Zone)];
    if (!Right) {
        z.Specified = !z.Specified;
    } else {
        const QColor shown = DisplayColor(z);
        std::optional<QColor> picked;
        // A hook in PickColor takes the place of the colour dialog. No colour from the hook, or an
        // invalid one from the dialog, means Cancel, and the zone keeps its exact stored values.
        if (PickColor) {
            picked = PickColor(shown);
        } else {
            const QColor c = QColorDialog::getColor(shown, this);
            if (c.isValid())
                picked = c;
        }
        if (picked)
            StoreColor(*picked, z);
    }
    Refresh();
}

bool TColorScaleForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(Event);
        // Delete acts on the marked zones wherever the focus is, the limit box included.
        if (key->key() == Qt::Key_Delete) {
            bnDeleteZoneClick();
            return true;
        }
        if (Watched == edLimit && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // Enter stops here even when the limit cannot be inserted.
            if (bnInsertZone->isEnabled())
                bnInsertZoneClick();
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

}  // namespace vialtro
