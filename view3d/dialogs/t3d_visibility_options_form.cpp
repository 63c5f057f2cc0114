/*
 * Shows and edits the visibility settings of the view's current object, with a preview of up to
 * twelve zones of a colour scale. ImportSettings fills the list and the check boxes, and
 * ShowColorScale redraws the preview from the list's index, both at import and when the user picks
 * another scale. The controls hold the edits until ExportSettings copies them into the settings,
 * rebuilds the graphs and redraws the view. The project and the view are kept as plain pointers,
 * and either may be null.
 */
#include "view3d/dialogs/t3d_visibility_options_form.h"

#include "core/translate.h"
#include "document/color_scale.h"
#include "document/project.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/project/grx3d_road_passes.h"
#include "view3d/scene/project/project_road_model.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// The zone rows and swatches are laid out on a 96-dpi grid, enlarged by a
// quarter for the wider fonts of this platform.
constexpr double Scale = 1.25;
// Halves round away from zero: 54 gives 67.5 and so 68, 10 gives 13. A row of 24 gives exactly 30,
// so rounding adds no drift from row to row.
int Px(double V) { return int(std::lround(V * Scale)); }
const int RowHeight = Px(24);
const int FirstRowTop = Px(27);
const int ValueWidth = Px(54);
const int DashWidth = Px(10);

// Zone cells: the text 2 pixels below the cell's top, the values 8 pixels
// from the cell's right edge.
class TZoneCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        QStyleOptionViewItem o = Option;
        // The dash column keeps its full width: it is 13 pixels wide, and taking the 10 pixels of
        // Px(8) from it would leave 3 for the dash.
        o.rect = Option.rect.adjusted(0, Px(2), Index.column() == 1 ? 0 : -Px(8), 0);
        QStyledItemDelegate::paint(Painter, o, Index);
    }
};

QTableWidget* ZoneGrid(QWidget* Parent, const char* Name, int Left)
{
    auto* g = new QTableWidget(6, 3, Parent);
    g->setObjectName(Name);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setShowGrid(false);
    g->setFrameShape(QFrame::NoFrame);
    g->setFocusPolicy(Qt::NoFocus);
    g->setSelectionMode(QAbstractItemView::NoSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setColumnWidth(0, ValueWidth);
    g->setColumnWidth(1, DashWidth);
    g->setColumnWidth(2, ValueWidth);
    for (int r = 0; r < 6; ++r) {
        g->setRowHeight(r, RowHeight);
        for (int c = 0; c < 3; ++c) {
            // Every cell gets its item here, because ShowColorScale calls setText on item(row, c)
            // without a null check.
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(c == 1 ? (Qt::AlignHCenter | Qt::AlignTop) : (Qt::AlignRight | Qt::AlignTop));
            g->setItem(r, c, item);
        }
    }
    g->setStyleSheet("QTableWidget { background: transparent; border: none; }");
    // A view does not own its delegate; the grid as parent deletes it.
    g->setItemDelegate(new TZoneCellDelegate(g));
    // The size is exactly the sum of the columns and rows, 149 by 180 pixels, as the scroll bars
    // are off and nothing outside could be reached.
    g->setGeometry(Left, FirstRowTop, 2 * ValueWidth + DashWidth, 6 * RowHeight);
    return g;
}

QString Value2(double V) { return QString::number(V, 'f', 2); }

}  // namespace

TT3dVisibilityOptionsForm::TT3dVisibilityOptionsForm(QWidget* Owner) : QDialog(Owner)
{
    setObjectName("T3dVisibilityOptionsForm");
    setWindowTitle(Tr("Επιλογές Ορατότητας"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* show = new QGroupBox(Tr("Εμφάνιση"), this);
    show->setObjectName("gbShow");
    cbGraph = new QCheckBox(Tr("Γράφημα"), show);
    cbGraph->setObjectName("cbGraph");
    cbOnCamera = new QCheckBox(Tr("Χιλιομετρική θέση κάμερας"), show);
    cbOnCamera->setObjectName("cbOnCamera");
    cbColorScale = new QCheckBox(Tr("Χρωματική κλίμακα"), show);
    cbColorScale->setObjectName("cbColorScale");
    auto* sv = new QVBoxLayout(show);
    sv->addWidget(cbGraph);
    sv->addWidget(cbOnCamera);
    sv->addWidget(cbColorScale);

    gbColorScale = new QGroupBox(Tr("Χρωματική κλίμακα"), this);
    gbColorScale->setObjectName("gbColorScale");
    gbColorScale->setFixedSize(Px(320), Px(212));
    for (size_t i = 0; i < Shapes.size(); ++i) {
        auto* s = new QFrame(gbColorScale);
        s->setObjectName(QString("Shape%1").arg(i + 1));
        s->setFrameShape(QFrame::Box);
        // Without this the frame would not paint the palette's Window colour, which is how
        // ShowColorScale colours a swatch.
        s->setAutoFillBackground(true);
        const int row = int(i % 6);
        // The first six swatches stand beside the left grid, the rest beside the right one. Index
        // 7 is row 1 on the right: x 210, y Px(51) = 64, the same as the top of grid row 1 at 34 +
        // 30.
        s->setGeometry(Px(i < 6 ? 16 : 168), Px(27 + 24 * row), Px(25), Px(17));
        s->hide();
        Shapes[i] = s;
    }
    sgColorScaleGridL = ZoneGrid(gbColorScale, "sgColorScaleGridL", Px(44));
    sgColorScaleGridR = ZoneGrid(gbColorScale, "sgColorScaleGridR", Px(196));
    coColorScale = new QComboBox(gbColorScale);
    coColorScale->setObjectName("coColorScale");
    coColorScale->setGeometry(Px(16), Px(176), Px(200), Px(22));
    cbColorScaleContinuous = new QCheckBox(Tr("Συνεχής"), gbColorScale);
    cbColorScaleContinuous->setObjectName("cbColorScaleContinuous");
    cbColorScaleContinuous->setGeometry(Px(226), Px(176), Px(90), Px(22));
    connect(coColorScale, &QComboBox::currentIndexChanged, this, [this] { ShowColorScale(); });

    bnOk = new QPushButton(Tr("Εντάξει"), this);
    bnOk->setObjectName("bnOk");
    bnOk->setDefault(true);
    bnCancel = new QPushButton(Tr("Άκυρο"), this);
    bnCancel->setObjectName("bnCancel");
    // Accept only closes the dialog with its result; the settings are written by a separate call
    // of ExportSettings.
    connect(bnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bnOk);
    buttons->addWidget(bnCancel);

    auto* all = new QVBoxLayout(this);
    all->addWidget(show);
    all->addWidget(gbColorScale);
    all->addLayout(buttons);
    all->setSizeConstraint(QLayout::SetFixedSize);
}

void TT3dVisibilityOptionsForm::ImportSettings(TProject* AProject, TGrx3d* AGrx)
{
    Project = AProject;
    Grx = AGrx;
    {
        // Clearing and filling the list would fire currentIndexChanged and redraw the preview from
        // a half-filled list.
        const QSignalBlocker quiet(coColorScale);
        coColorScale->clear();
        if (Project)
            for (const TColorScale& s : Project->ColorScales)
                coColorScale->addItem(QString::fromStdString(s.Name));
        coColorScale->setCurrentIndex(coColorScale->count() > 0 ? 0 : -1);
    }
    if (const TT3dObjectViewSettings* s = Grx ? Grx->GetT3dObjectViewSettings() : nullptr) {
        const TT3dVisibilityViewSettings& v = s->Road.Visibility;
        cbGraph->setChecked(v.Graph);
        cbOnCamera->setChecked(v.OnCamera);
        cbColorScale->setChecked(v.ColorScale);
        const QSignalBlocker quiet(coColorScale);
        // A stored index that the list does not reach leaves the first scale chosen: 7 with five
        // scales shows scale 0.
        if (v.ColorScaleIndex >= 0 && v.ColorScaleIndex < coColorScale->count())
            coColorScale->setCurrentIndex(v.ColorScaleIndex);
        cbColorScaleContinuous->setChecked(v.ColorScaleContinuous);
    }
    // The signals were blocked above, so the preview has to be drawn by hand, also when there is
    // no project or view.
    ShowColorScale();
}

void TT3dVisibilityOptionsForm::ShowColorScale()
{
    const int index = coColorScale->currentIndex();
    // The list was filled in the order of ColorScales, so its index is also the index there; -1
    // means an empty list and gives no scale.
    const TColorScale* scale =
        Project && index >= 0 && index < int(Project->ColorScales.size()) ? &Project->ColorScales[size_t(index)] : nullptr;
    const int32_t count = scale ? std::min(scale->Count(), ShownZones) : 0;
    for (int32_t i = 0; i < ShownZones; ++i) {
        QTableWidget* grid = i < 6 ? sgColorScaleGridL : sgColorScaleGridR;
        const int row = i % 6;
        QFrame* swatch = Shapes[size_t(i)];
        if (i >= count) {
            swatch->hide();
            for (int c = 0; c < 3; ++c)
                grid->item(row, c)->setText({});
            continue;
        }
        const TColorScaleStop& z = scale->Stops[size_t(i)];
        QPalette p = swatch->palette();
        // The components are scaled from 0..1 to 0..255 and rounded to the nearest whole number:
        // 0.5 gives 127.5 and so 128.
        p.setColor(QPalette::Window, QColor(int(std::nearbyint(z.R * 255)), int(std::nearbyint(z.G * 255)),
                                            int(std::nearbyint(z.B * 255))));
        swatch->setPalette(p);
        swatch->show();
        grid->item(row, 0)->setText(Value2(z.Value));
        grid->item(row, 1)->setText("-");
        // The end of a zone is the start of the next stop. The test uses the scale's full count,
        // not the shown one, so the twelfth zone of a longer scale still ends at the thirteenth
        // value. Stops 0, 2.5 and 5 read 0.00 - 2.50, 2.50 - 5.00 and 5.00 - Άπειρο.
        grid->item(row, 2)->setText(i + 1 < scale->Count() ? Value2(scale->Stops[size_t(i) + 1].Value)
                                                           : Tr("Άπειρο"));
    }
}

void TT3dVisibilityOptionsForm::ExportSettings()
{
    // The settings are asked for anew, so they are those of the object current now, not at import.
    TT3dObjectViewSettings* s = Grx ? Grx->GetT3dObjectViewSettings() : nullptr;
    if (!s)
        return;
    TT3dVisibilityViewSettings& v = s->Road.Visibility;
    v.Graph = cbGraph->isChecked();
    v.OnCamera = cbOnCamera->isChecked();
    v.ColorScale = cbColorScale->isChecked();
    // With an empty list the stored index stays as it was instead of becoming -1.
    if (coColorScale->currentIndex() >= 0)
        v.ColorScaleIndex = coColorScale->currentIndex();
    v.ColorScaleContinuous = cbColorScaleContinuous->isChecked();
    // Comes after the settings are written, since the graphs are made from them, and before the
    // redraw that shows them.
    RegenerateRoadModelGraphs(*Grx);
    Grx->ChangeWorld();
}

}  // namespace vialtro
