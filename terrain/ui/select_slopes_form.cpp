/*
 * Asks for the ground terrain and the cut and fill slopes, and lets OK through only when all three
 * are usable. Each showing refills the terrain list from TerrainSet, so the set has to be assigned
 * before the dialog is shown. The slopes stay as typed text in row 1 of the two grids; the
 * delegate and SlopeOf parse that text with SlopeFromText whenever they need a number. A
 * successful OK stores the ground in LastSlopeTerrain, which the next showing prefers.
 */
#include "terrain/ui/select_slopes_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "terrain/clipping/terrain_from_line_slope.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vialtro {

TTerrain* LastSlopeTerrain = nullptr;

namespace {

QString Tx(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// A cell filled, its text 3 right and 5 below the corner; a slope row shows
// its value too.
class TSlopeCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        const bool header = Index.row() == 0;
        P->fillRect(Option.rect, header ? Option.palette.button() : Option.palette.base());
        QString text = Index.data().toString();
        double v = 0;
        // The value is added to the painted text only, so the cell's data stays "2/3" while "2/3 =
        // 0.6667" is shown. Text that does not parse is painted without a value.
        if (!header && SlopeFromText(text.toStdString(), v)) text += " = " + QString::number(v, 'f', 4);
        P->setPen(Option.palette.color(QPalette::Text));
        const QFontMetrics fm(Option.font);
        P->drawText(Option.rect.left() + 3, Option.rect.top() + 5 + fm.ascent(), text);
    }
};

QTableWidget* SlopeGrid(QWidget* Parent, const char* Name, const char* Header)
{
    auto* g = new QTableWidget(2, 1, Parent);
    g->setObjectName(Name);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setColumnWidth(0, 128);
    g->setItemDelegate(new TSlopeCellDelegate(g));
    auto* head = new QTableWidgetItem(Tx(Header));
    // Enabled only: the heading can be neither selected nor edited, which leaves row 1 as the one
    // input cell.
    head->setFlags(Qt::ItemIsEnabled);
    g->setItem(0, 0, head);
    g->setItem(1, 0, new QTableWidgetItem("2/3"));
    g->setFixedSize(132, 2 * g->rowHeight(0) + 4);
    return g;
}

}  // namespace

TSelectSlopesForm::TSelectSlopesForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("SelectSlopesForm");
    setWindowTitle(Tx("Επιλογές πρανών"));
    auto* box = new QVBoxLayout(this);
    Label1 = new QLabel(Tx("Πρανή μέχρι το Έδαφος:"), this);
    Label1->setObjectName("Label1");
    cbGround1 = new QComboBox(this);
    cbGround1->setObjectName("cbGround1");
    box->addWidget(Label1);
    box->addWidget(cbGround1);
    auto* grids = new QHBoxLayout;
    gdValuesCut = SlopeGrid(this, "gdValuesCut", "Όρυγμα");
    gdValuesFill = SlopeGrid(this, "gdValuesFill", "Επίχωμα");
    grids->addWidget(gdValuesCut);
    grids->addWidget(gdValuesFill);
    box->addLayout(grids);
    auto* buttons = new QHBoxLayout;
    Button1 = new QPushButton(Tx("Εντάξει"), this);
    Button1->setObjectName("Button1");
    Button1->setDefault(true);
    Button2 = new QPushButton(Tx("Άκυρο"), this);
    Button2->setObjectName("Button2");
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    box->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &TSelectSlopesForm::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

TTerrain* TSelectSlopesForm::Ground() const
{
    const int i = cbGround1->currentIndex();
    // The combo box index doubles as the index into TerrainSet, since FormShow adds one entry per
    // terrain in the set's order.
    if (!TerrainSet || i < 0 || i >= TerrainSet->Count()) return nullptr;
    return TerrainSet->GetTerrain(i);
}

bool TSelectSlopesForm::SlopeOf(const QTableWidget& Grid, double& Value)
{
    const QTableWidgetItem* item = Grid.item(1, 0);
    return item && SlopeFromText(item->text().toStdString(), Value);
}

void TSelectSlopesForm::FormShow()
{
    cbGround1->clear();
    if (!TerrainSet) return;
    int select = -1, last = -1;
    for (int32_t i = 0; i < TerrainSet->Count(); ++i) {
        cbGround1->addItem(QString::fromStdString(TerrainSet->GetTerrainName(i)));
        if (TerrainSet->GetTerrain(i) == LastSlopeTerrain) last = i;
        if (TerrainSet->GetTerrain(i) == TerrainSet->CurrentTerrain) select = i;
    }
    // A remembered ground wins over the set's current terrain. When it is no longer in the set,
    // the first terrain is taken, not the current one. The remembered pointer is only compared,
    // never followed.
    if (LastSlopeTerrain) select = last >= 0 ? last : 0;
    if (select < 0 && TerrainSet->Count() > 0) select = 0;
    cbGround1->setCurrentIndex(select);
}

void TSelectSlopesForm::showEvent(QShowEvent* Event)
{
    // The list is refilled before the base class handles the event, so terrains added or removed
    // since the last showing are taken into account.
    FormShow();
    QDialog::showEvent(Event);
}

void TSelectSlopesForm::accept()
{
    double cut = 0, fill = 0;
    if (!Ground()) {
        ShowMessageBox(TranslateText("Επιλέξτε το έδαφος των πρανών."), TMsgKind::Warning);
        return;
    }
    if (!SlopeOf(*gdValuesCut, cut) || !SlopeOf(*gdValuesFill, fill)) {
        ShowMessageBox(TranslateText("Οι κλίσεις των πρανών πρέπει να είναι αριθμοί μεγαλύτεροι του μηδενός (π.χ. 2/3)."),
                       TMsgKind::Warning);
        return;
    }
    // Reached only after every check has passed, so a refused OK or a cancel leaves the remembered
    // ground alone.
    LastSlopeTerrain = Ground();
    QDialog::accept();
}

}  // namespace vialtro
