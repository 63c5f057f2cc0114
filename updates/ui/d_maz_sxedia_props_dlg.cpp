/*
 * Asks where a new section line of a layer, solid or wall work is placed and turns the answers
 * into fields of a TDCurveParams. The constructor builds the three pages at once; SetTab then
 * looks up the work's family in aErg, keeps it in fCode, brings up the matching page and fills its
 * list of works. SetControlStates disables the boxes whose radio button is off. GetParams reads
 * the page that belongs to fCode, so the order is constructor, aErg, SetTab, exec, GetParams.
 */
#include "updates/ui/d_maz_sxedia_props_dlg.h"

#include "core/translate.h"
#include "sections/works_catalogue.h"
#include "ui/controls/numeric_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Tr(const char* text) { return QString::fromStdString(TranslateText(text)); }

// The position selected counts from 0 and GetParams adds 1 to it, so the order of the captions is
// part of the stored result: "Δεξιά" at index 1 becomes side 2, "Κέντρο" at index 2 becomes side
// 3.
QComboBox* List(QWidget* parent, std::initializer_list<const char*> items, int selected)
{
    auto* box = new QComboBox(parent);
    for (const char* item : items)
        box->addItem(Tr(item));
    box->setCurrentIndex(selected);
    return box;
}

// The dialog's height at 96 dpi, scaled to the screen.
int ScaledHeight(const QWidget& w, int height)
{
    const QScreen* screen = w.screen();
    // Without a screen the factor is 96 / 96 = 1. Adding 0.5 before the cast rounds to the nearest
    // pixel: 280 at 110 dpi is 320.83 and gives 321.
    const double dpi = screen ? screen->logicalDotsPerInch() : 96;
    return static_cast<int>(height * dpi / 96 + 0.5);
}

}  // namespace

TD_MazSxediaPropsDlg::TD_MazSxediaPropsDlg(QWidget* Owner) : QDialog(Owner)
{
    setWindowTitle(Tr("Ιδιότητες"));
    auto* layout = new QVBoxLayout(this);
    // Pages are reached by the order in which they are added below: layer 0, solid 1, wall 2.
    // SetTab uses these numbers, so a page inserted between them shifts its cases.
    Pages = new QStackedWidget(this);
    layout->addWidget(Pages);

    // "Στρώσης"
    auto* layer = new QWidget(Pages);
    layer->setObjectName("Στρώσης");
    auto* lg = new QGridLayout(layer);
    lg->addWidget(new QLabel(Tr("Κλάδος"), layer), 0, 0);
    cbLayerKlados = List(layer, {"Αριστερός", "Δεξιός", "Μοναδικός"}, 2);
    lg->addWidget(cbLayerKlados, 0, 1, 1, 2);
    lg->addWidget(new QLabel(Tr("Πλευρά"), layer), 1, 0);
    cbLayerSide = List(layer, {"Αριστερή", "Δεξιά", "Κέντρο"}, 2);
    lg->addWidget(cbLayerSide, 1, 1, 1, 2);
    // Radio buttons exclude one another through their common parent, so each pair has to be a
    // child of its own page.
    rbLayerLast = new QRadioButton(Tr("Υπολογίζεται τελευταία"), layer);
    rbLayerAfter = new QRadioButton(Tr("Υπολογίζεται μετά την"), layer);
    rbLayerLast->setChecked(true);
    lg->addWidget(rbLayerLast, 2, 0, 1, 3);
    lg->addWidget(rbLayerAfter, 3, 0, 1, 3);
    cbLayerWork = new QComboBox(layer);
    lg->addWidget(cbLayerWork, 4, 0, 1, 2);
    auto* layerNo = new QHBoxLayout;
    layerNo->addWidget(new QLabel(Tr("Α/Α"), layer));
    edLayerNo = new QLineEdit(layer);
    EditSetInt(edLayerNo, 1);
    layerNo->addWidget(edLayerNo);
    lg->addLayout(layerNo, 4, 2);
    // The empty last row takes the spare height and keeps the controls together at the top.
    lg->setRowStretch(5, 1);
    Pages->addWidget(layer);

    // "Στερεού"
    auto* solid = new QWidget(Pages);
    solid->setObjectName("Στερεού");
    auto* sg = new QGridLayout(solid);
    sg->addWidget(new QLabel(Tr("Κλάδος"), solid), 0, 0);
    cbSolidKlados = List(solid, {"Αριστερός", "Δεξιός", "Μοναδικός"}, 2);
    sg->addWidget(cbSolidKlados, 0, 1, 1, 2);
    sg->addWidget(new QLabel(Tr("Πλευρά"), solid), 1, 0);
    cbSolidSide = List(solid, {"Αριστερή", "Δεξιά", "Κέντρο"}, 2);
    sg->addWidget(cbSolidSide, 1, 1, 1, 2);
    rbSolidShapes = new QRadioButton(Tr("Διαμορφώνει τις στρώσεις"), solid);
    rbSolidRests = new QRadioButton(Tr("Πατά στη στρώση"), solid);
    rbSolidShapes->setChecked(true);
    sg->addWidget(rbSolidShapes, 2, 0, 1, 3);
    sg->addWidget(rbSolidRests, 3, 0, 1, 3);
    cbSolidWork = new QComboBox(solid);
    sg->addWidget(cbSolidWork, 4, 0, 1, 2);
    auto* solidNo = new QHBoxLayout;
    solidNo->addWidget(new QLabel(Tr("Α/Α"), solid));
    edSolidNo = new QLineEdit(solid);
    EditSetInt(edSolidNo, 1);
    solidNo->addWidget(edSolidNo);
    sg->addLayout(solidNo, 4, 2);
    sg->setRowStretch(5, 1);
    Pages->addWidget(solid);

    // "Τοιχίου"
    auto* wall = new QWidget(Pages);
    wall->setObjectName("Τοιχίου");
    auto* wg = new QGridLayout(wall);
    wg->addWidget(new QLabel(Tr("Πλευρά"), wall), 0, 0);
    // A wall has no centre and no branch list: its side is stored as 1 or 2, and Klados stays as
    // the caller had it.
    cbWallSide = List(wall, {"Αριστερή", "Δεξιά"}, 0);
    wg->addWidget(cbWallSide, 0, 1, 1, 2);
    rbWallFill = new QRadioButton(Tr("Επιχώματος (Αντιστήριξης)"), wall);
    rbWallCut = new QRadioButton(Tr("Ορύγματος (Υποστήριξης)"), wall);
    rbWallFill->setChecked(true);
    wg->addWidget(rbWallFill, 1, 0, 1, 3);
    wg->addWidget(rbWallCut, 2, 0, 1, 3);
    wg->addWidget(new QLabel(Tr("Κλίση πρανών"), wall), 3, 0);
    edWallSlope = new QLineEdit(wall);
    edWallSlope->setText("100.00");
    wg->addWidget(edWallSlope, 3, 1);
    wg->addWidget(new QLabel("%", wall), 3, 2);
    wg->setRowStretch(4, 1);
    Pages->addWidget(wall);

    auto* buttons = new QHBoxLayout;
    cbMandatory = new QCheckBox(Tr("Υποχρ."), this);
    // Neither SetTab nor GetParams touches this box; a caller that shows it has to read it as
    // well.
    cbMandatory->setVisible(false);
    buttons->addWidget(cbMandatory);
    buttons->addStretch();
    btnOk = new QPushButton(Tr("Εντάξει"), this);
    btnCancel = new QPushButton(Tr("Άκυρο"), this);
    btnOk->setDefault(true);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    // A trial read into a throwaway record: while a needed box does not read, the dialog stays
    // open. The caller's own record is filled by a second GetParams after exec.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        TDCurveParams probe;
        if (GetParams(probe))
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Both buttons of a pair emit toggled on one click, so SetControlStates runs twice; it does
    // nothing but copy the checks to the enabled states, so the repeat changes nothing.
    for (QRadioButton* r : {rbLayerLast, rbLayerAfter, rbSolidShapes, rbSolidRests, rbWallFill, rbWallCut})
        connect(r, &QRadioButton::toggled, this, [this] { SetControlStates(); });
    // textEdited comes from the user's typing, not from setText. The value read is dropped here;
    // GetParams reads the box again.
    connect(edWallSlope, &QLineEdit::textEdited, this, [this] {
        double v = 0;
        EditGetFloat(edWallSlope, v, true, 2);
    });
    // The lambda copies the pointer, since box itself is gone once the loop ends.
    for (QLineEdit* box : {edLayerNo, edSolidNo})
        connect(box, &QLineEdit::textEdited, this, [box] {
            int32_t v = 0;
            EditGetInt(box, v, true);
        });
    // The defaults were checked before the signals were connected, so the first states have to be
    // set by hand.
    SetControlStates();
}

void TD_MazSxediaPropsDlg::SetControlStates()
{
    cbLayerWork->setEnabled(rbLayerAfter->isChecked());
    edLayerNo->setEnabled(rbLayerAfter->isChecked());
    cbSolidWork->setEnabled(rbSolidRests->isChecked());
    edSolidNo->setEnabled(rbSolidRests->isChecked());
    edWallSlope->setEnabled(rbWallCut->isChecked());
}

// May be called again for another work: page, list, caption and height are set anew. Without a
// catalogue fCode is 0, the layer page shows with no works listed and GetParams succeeds without
// writing.
void TD_MazSxediaPropsDlg::SetTab(int32_t eCode)
{
    fCode = aErg ? aErg->Ergasia(eCode).fCode() : 0;
    int page = 0, height = 280;
    switch (fCode) {
    case 8: page = 1; break;
    case 12: page = 2, height = 240; break;
    default: page = 0; break;
    }
    Pages->setCurrentIndex(page);
    if (fCode == 6 || fCode == 8) {
        QComboBox* list = fCode == 6 ? cbLayerWork : cbSolidWork;
        // Cleared first so that a second call does not list the works twice.
        list->clear();
        if (aErg)
            for (int32_t family : {6, 1})
                for (int32_t i = 0; i < aErg->ErgasiaByFamilyCount(family); ++i)
                    if (const TErgasiaItem* w = aErg->ErgasiaByFamily(family, i))
                        list->addItem(QString::fromStdString(w->Name + " [" + aErg->Family(w->fCode()).Name + "]"),
                                      w->eCode());
        // Family 6 is listed before family 1, so the last entry is the last work of family 1 if
        // there is one. With three works of family 6 and two of family 1, index 4 is selected; an
        // empty list gives -1, Qt's "no selection".
        list->setCurrentIndex(list->count() - 1);
    }
    if (aErg)
        setWindowTitle(QString::fromStdString(TranslateTextFmt("Ιδιότητες της \"%s\"", {aErg->Ergasia(eCode).Name})));
    setFixedHeight(ScaledHeight(*this, height));
}

// Each case reads its edit box into a local before the first write to P, which is what leaves the
// record untouched on failure.
bool TD_MazSxediaPropsDlg::GetParams(TDCurveParams& P)
{
    switch (fCode) {
    case 6: {
        int32_t no = 0;
        // The number counts just when its radio button is on; text left in the disabled box cannot
        // block the dialog.
        if (rbLayerAfter->isChecked() && !EditGetInt(edLayerNo, no, true))
            return false;
        P.Klados = cbLayerKlados->currentIndex() + 1;
        P.Side = cbLayerSide->currentIndex() + 1;
        if (rbLayerLast->isChecked()) {
            // -1 in both fields stands for "computed last"; otherwise they hold the chosen work's
            // code and the number typed.
            P.eCodeCalcOrder = P.NoCalcOrder = -1;
        } else {
            P.eCodeCalcOrder = cbLayerWork->currentData().toInt();
            P.NoCalcOrder = no;
        }
        return true;
    }
    case 8: {
        int32_t no = 0;
        if (rbSolidRests->isChecked() && !EditGetInt(edSolidNo, no, true))
            return false;
        P.Klados = cbSolidKlados->currentIndex() + 1;
        P.Side = cbSolidSide->currentIndex() + 1;
        // SnapTo is 2 for a solid that shapes the layers and 1 for one that rests on a layer. Each
        // branch leaves the other's fields alone: eCode2SnapTo and No2SnapTo are written just for
        // 1, the two order fields just for 2.
        if (rbSolidShapes->isChecked()) {
            P.SnapTo = 2;
            P.eCodeCalcOrder = P.NoCalcOrder = 0;
        } else {
            P.SnapTo = 1;
            P.eCode2SnapTo = cbSolidWork->currentData().toInt();
            P.No2SnapTo = no;
        }
        return true;
    }
    case 12: {
        double slope = 0;
        if (rbWallCut->isChecked() && !EditGetFloat(edWallSlope, slope, true, 2))
            return false;
        P.Side = cbWallSide->currentIndex() + 1;
        // OrygEpix is 1 for a fill wall and 0 for a cut wall. The slope belongs to the cut wall,
        // so for a fill wall ToixioKlish keeps the caller's value.
        if (rbWallFill->isChecked()) {
            P.OrygEpix = 1;
        } else {
            P.OrygEpix = 0;
            P.ToixioKlish = slope;
        }
        return true;
    }
    default: return true;
    }
}

}  // namespace vialtro
